// The presentation side of an XBRL Object: the presentation links with
// their locators and arcs as loaded (whole, or one link's without its
// terminator), and the master presentation index with its entries.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/script/sgml_xbrl_records.h"

using namespace sgml_frame;
using namespace sgml_xbrl;

namespace {

// Marks the entry that closes a run in the index; sk_xbrl_get_presentation_entry_count stops at it
// without counting it.
constexpr uint32_t RUN_END = 0x10000000u;

// Arcs or locators: every one of the model's, or one link's up to its
// terminator.
template <class Get>
int link_parts(script* owner, sp_call_s* call, bool arcs, Get get) {
  // The callback given as get reads item i and writes its row. It returns 0 to go on, whether or
  // not a row was written, 1 at the terminator, and a negative code to abandon the list.
  xbrl_model* model = nullptr;
  // The value -1 asks for the items of the whole model, whether the slot was left out or the
  // script passed -1 itself.
  int link = -1;
  const int result =
      open_model_call(owner, call, &model, [&](int* n) { return owner->get_optional_parameter(call, n, &link); });
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  int start = 0;
  if (link != -1) {
    xm_link_p_s record{};
    // Other negative numbers are refused as out of range. The record is read for its first arc or
    // locator index, which is where the walk begins.
    if (link < 0 || link >= model->get_presentation_link_count() || model->get_presentation_link(link, &record) < 0)
      return fail_with_record(owner, call, RANGE_2, arcs ? nullptr : NO_LINK_TEXT);
    start = arcs ? record.f_arc_index : record.f_loc_index;
  }
  // The upper bound is the model's total, not the link's own number of items, which is not stored
  // here. A single link is ended by its terminator instead.
  const int count = arcs ? model->get_presentation_arc_count() : model->get_presentation_loc_count();
  // An instance with no items at all is told apart from a link that has none, so the two cases get
  // different texts.
  if (count == 0)
    return fail_with_record(owner, call, ERROR_EOD,
                            arcs ? "The instance does not contain any presentation arcs."
                                 : "The instance does not contain any presentation locators.");
  const char* none = arcs ? "The presentation does not contain any arcs." : "The presentation does not contain any locators.";
  // A link without arcs or locators has no first index.
  if (start < 0) return fail_with_record(owner, call, ERROR_EOD, none);
  record_writer table(owner, call, false);
  // With a first index of 12 and the terminator at 15, rows are written for 12, 13 and 14. Without
  // a link the walk starts at 0 and does not stop at terminators, so these are listed as rows too.
  for (int i = start; i < count; ++i) {
    const int written = get(model, i, link != -1, table);
    if (written == 1) break;  // the link's terminator
    if (written < 0) return written;
  }
  // The writer opens its table at the first row, so with no rows nothing has been started and an
  // error record can still be returned.
  if (table.rows() == 0) return fail_with_record(owner, call, ERROR_EOD, none);
  table.end();
  return 0;
}

}  // namespace

int sgml::sk_xbrl_presentation_index_set_fields(script* owner, sp_call_s* call, int index,
                                                const xm_p_index_p_s* item) {
  // Used for a single record and for the rows of a list. It writes to the call's current position,
  // so a list must start a row before calling it.
  record_writer out(owner, call, false);
  out.number("position", index);
  out.text("id", item->id);
  out.text("type", item->type);
  out.text("title", item->title);
  out.text("role", item->role);
  out.text("element", item->element);
  out.text("prefix", item->prefix);
  out.text("concept", item->concept_);
  out.number("le_x", item->le_x);
  out.number("lnk_x", item->lnk_x);
  out.number("loc_x", item->loc_x);
  out.number("arc_x", item->arc_x);
  return out.result();
}

int sgml::sk_xbrl_presentation_entry_set_fields(script* owner, sp_call_s* call, int index,
                                                const xm_p_entry_p_s* entry) {
  record_writer out(owner, call, false);
  out.number("position", index);
  out.text("title", entry->title);
  out.number("m_x", entry->m_x);
  out.number("order", entry->order);
  out.number("indent", entry->indent);
  out.text("element", entry->element);
  out.text("prefix", entry->prefix);
  out.text("concept", entry->concept_);
  out.text("label", entry->label);
  out.text("role", entry->role);
  out.text("parent", entry->parent);
  out.text("arc_to", entry->arc_to);
  // The flags are written as hexadecimal text, unlike the plain numbers above, so a script can
  // read the bits directly.
  out.word("pe_flags", entry->pe_flags);
  return out.result();
}

int sgml::sk_xbrl_presentation_link_set_fields(script* owner, sp_call_s* call, xbrl_model* model, int index,
                                               const xm_link_p_s* link) {
  // For a terse model the link record leaves out its four source index fields. The index and entry
  // records above are written in full whatever the model's setting.
  record_writer out(owner, call, is_terse(model));
  // The flags key is passed in because the same writer serves link records whose flags go by
  // another name.
  write_link_record(out, index, *link, "pl_flags");
  return out.result();
}

int sgml::sk_xbrl_get_presentation_count(script* owner, sp_call_s* call) {
  return count_result(owner, call, [](xbrl_model* model) { return model->get_presentation_count(); });
}

int sgml::sk_xbrl_get_presentation_linkc(script* owner, sp_call_s* call) {
  return count_result(owner, call, [](xbrl_model* model) { return model->get_presentation_link_count(); });
}

int sgml::sk_xbrl_get_presentation_entry_count(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  int start = -1;
  // Records whether the slot was present at all. The value of start cannot tell, since a script
  // may pass -1 itself, and that has to be a range error and not a request for the total.
  bool given = false;
  const int result = open_model_call(owner, call, &model, [&](int* n) {
    given = *n < owner->get_parameter_count(call);
    return owner->get_optional_parameter(call, n, &start);
  });
  if (result < 0) return result;
  if (model == nullptr) return owner->set_return_code_value(call, BAD_HANDLE);
  const int count = model->get_presentation_entry_count();
  if (!given) return owner->set_return_value(call, count);
  // A start equal to the count is already outside, so an empty index refuses any start given.
  if (start < 0 || start >= count) {
    owner->set_last_error(ERROR_RANGE);
    return owner->set_return_code_value(call, ERROR_RANGE);
  }
  int run = 0;
  // The run is counted up only after an entry has passed the test. Starting at 4 with the end mark
  // on entry 7 gives 3, and a start on the marked entry itself gives 0. An entry that cannot be
  // read ends the run as well.
  for (int i = start; i < count; ++i, ++run) {
    xm_p_entry_p_s entry{};
    if (model->get_presentation_entry(i, &entry) < 0 || (entry.pe_flags & RUN_END)) break;
  }
  return owner->set_return_value(call, run);
}

int sgml::sk_xbrl_get_presentation(script* owner, sp_call_s* call) {
  // The first function supplies the count for the index check and the second writes the record for
  // the index that passed. The entry and link handlers below are built the same way.
  return indexed_record(
      owner, call, nullptr, [](xbrl_model* model) { return model->get_presentation_count(); },
      [&](xbrl_model* model, int index) {
        xm_p_index_p_s item{};
        // Reading can fail even for an index within the count, and this is reported with the range
        // text.
        if (model->get_presentation(index, &item) < 0) return fail_with_record(owner, call, RANGE_2);
        return sk_xbrl_presentation_index_set_fields(owner, call, index, &item);
      });
}

int sgml::sk_xbrl_get_presentation_entry(script* owner, sp_call_s* call) {
  return indexed_record(
      owner, call, nullptr, [](xbrl_model* model) { return model->get_presentation_entry_count(); },
      [&](xbrl_model* model, int index) {
        xm_p_entry_p_s entry{};
        if (model->get_presentation_entry(index, &entry) < 0) return fail_with_record(owner, call, RANGE_2);
        return sk_xbrl_presentation_entry_set_fields(owner, call, index, &entry);
      });
}

int sgml::sk_xbrl_get_presentation_link(script* owner, sp_call_s* call) {
  return indexed_record(
      owner, call, nullptr, [](xbrl_model* model) { return model->get_presentation_link_count(); },
      [&](xbrl_model* model, int index) {
        xm_link_p_s link{};
        if (model->get_presentation_link(index, &link) < 0) return fail_with_record(owner, call, RANGE_2);
        return sk_xbrl_presentation_link_set_fields(owner, call, model, index, &link);
      });
}

int sgml::sk_xbrl_get_presentations(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  const int result = open_model_call(owner, call, &model, no_more);
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  const int count = model->get_presentation_count();
  // An empty list is reported as ERROR_EOD with a text, not returned as a table without rows.
  if (count == 0) return fail_with_record(owner, call, ERROR_EOD, "No master presentation index items.");
  record_writer table(owner, call, false);
  for (int i = 0; i < count; ++i) {
    xm_p_index_p_s item{};
    // An entry that cannot be read is left out and the list goes on. The rows may thus be fewer
    // than the count, but "position" still holds the model's index, which is the value to use for
    // a later single read.
    if (model->get_presentation(i, &item) < 0) continue;
    table.row();
    // Starting a row can fail, and fields written after that would have no row to go to, so the
    // list stops here.
    if (table.result() < 0) return table.result();
    const int written = sk_xbrl_presentation_index_set_fields(owner, call, i, &item);
    if (written < 0) return written;
  }
  return table.end();
}

int sgml::sk_xbrl_get_presentation_links(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  const int result = open_model_call(owner, call, &model, no_more);
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  const int count = model->get_presentation_link_count();
  if (count == 0) return fail_with_record(owner, call, ERROR_EOD, "The instance does not contain any presentation links.");
  record_writer table(owner, call, false);
  for (int i = 0; i < count; ++i) {
    xm_link_p_s link{};
    if (model->get_presentation_link(i, &link) < 0) continue;
    table.row();
    if (table.result() < 0) return table.result();
    sk_xbrl_presentation_link_set_fields(owner, call, model, i, &link);
  }
  table.end();
  return 0;
}

int sgml::sk_xbrl_get_presentation_arcs(script* owner, sp_call_s* call) {
  return link_parts(owner, call, true, [&](xbrl_model* model, int i, bool one_link, record_writer& table) {
    xm_arc_p_s arc{};
    // Returning 0 skips an arc that cannot be read without ending the walk.
    if (model->get_presentation_arc(i, &arc) < 0) return 0;
    // The terminator ends the list only when one link was asked for. It is tested before the row
    // is started so that it leaves no empty row behind.
    if (one_link && (arc.arc_flags & TERMINATOR)) return 1;
    table.row();
    if (table.result() < 0) return table.result();
    // The row's fields go through a writer of their own. The table writer keeps count of the rows,
    // and link_parts closes it after the walk.
    record_writer out(owner, call, false);
    // The two part flags add the "actuate" and "preferred_label" keys, which write_arc_row leaves
    // out unless asked.
    write_arc_row(out, arc, ARC_ACTUATE | ARC_PREFERRED_LABEL);
    return out.result();
  });
}

int sgml::sk_xbrl_get_presentation_lctrs(script* owner, sp_call_s* call) {
  return link_parts(owner, call, false, [&](xbrl_model* model, int i, bool one_link, record_writer& table) {
    xm_locator_p_s locator{};
    if (model->get_presentation_locator(i, &locator) < 0) return 0;
    if (one_link && (locator.loc_flags & TERMINATOR)) return 1;
    table.row();
    if (table.result() < 0) return table.result();
    record_writer out(owner, call, false);
    // With no part flags the locator's s_dx and s_lx fields are not written.
    write_locator_row(out, locator, 0);
    return out.result();
  });
}
