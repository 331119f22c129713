// The reference linkbase of an XBRL Object: reference items by concept or
// index with their parts, the reference links, arcs and locators as loaded,
// and the role references the taxonomy's linkbases declare.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/script/sgml_xbrl_records.h"

using namespace sgml_frame;
using namespace sgml_xbrl;

namespace {

// Room for 256 characters and the closing null when an index is handed over as text.
constexpr int INDEX_TEXT_SIZE = 257;

// The first reference item of a concept, or the look-up's failure recorded.
int first_reference(script* owner, xbrl_model* model, const char* name) {
  // Both look-ups by concept name come through here. The result, index or failure, goes into the
  // last error before it is returned, so a caller that gets a negative value has nothing left to
  // record and just answers with an empty cluster.
  const int found = model->find_reference(name);
  // ERROR_CONTEXT is the one failure that gets a message of its own; other failures carry their
  // code alone.
  if (found == ERROR_CONTEXT) owner->set_last_error("%s", "Post process must be run.");
  owner->set_last_error(found);
  return found;
}

// A decimal index text: the number, or -1 when the text is not one.
bool decimal_index(const char* text, int* out) {
  // Empty text is refused here because the loop below would not run for it and would give 0, a
  // valid index. On each false return out stays untouched, so the caller's index keeps its
  // starting value.
  if (text[0] == 0) return false;
  long long number = 0;
  // Digits alone are accepted: a sign, a blank or a hex prefix ends the parse with false, while
  // leading zeros do no harm, so "007" gives 7.
  for (const char* c = text; *c; ++c) {
    if (*c < '0' || *c > '9') return false;
    number = number * 10 + (*c - '0');
    // The limit is tested after each digit, so number is at most 2147483647 before the next
    // multiplication and cannot overflow a long long. "2147483647" passes; "2147483648" fails on
    // its last digit. The cast to int below relies on this.
    if (number > 0x7FFFFFFF) return false;
  }
  *out = static_cast<int>(number);
  return true;
}

}  // namespace

// Writes one reference item into whatever record or row is current on the call, through a writer
// of its own that takes the terse option from the model. sk_xbrl_get_reference uses it for a
// single record, and sk_xbrl_get_references calls it after opening each row. The index parameter
// is unnamed because no key needs it.
int sgml::sk_xbrl_r_item_set_fields(script* owner, sp_call_s* call, xbrl_model* model, int,
                                    const xm_r_item_p_s* item) {
  record_writer out(owner, call, is_terse(model));
  out.text("concept", item->concept_);
  out.number("concept_pos", item->concept_pos);
  out.text("label", item->label);
  out.text("role", item->role);
  out.text("title", item->title);
  out.text("type", item->type);
  out.text("language", item->language);
  out.number("f_data_index", item->f_data_index);
  // The four source keys carry the terse mark: a full record has 14 keys, a terse one 10. Scripts
  // that run under both settings should therefore look keys up by name and not by place.
  out.number("s_dx", item->s_dx, true);
  out.number("s_lx", item->s_lx, true);
  out.number("o_sx", item->o_sx, true);
  out.number("o_sy", item->o_sy, true);
  out.number("ref_count", item->ref_count);
  // The flag word goes out in decimal as a signed number: 0x00010000 reads as 65536, and a word
  // with its top bit set reads as negative. The arcs and role references below write theirs in hex
  // instead.
  out.number("ri_flags", static_cast<int>(item->ri_flags));
  return out.result();
}

// The link counterpart of the item writer above, with the same split of work: the caller opens the
// row, this fills it. Terse output drops from 13 keys to 9.
int sgml::sk_xbrl_r_link_set_fields(script* owner, sp_call_s* call, xbrl_model* model, int,
                                    const xm_r_link_p_s* link) {
  record_writer out(owner, call, is_terse(model));
  out.text("id", link->id);
  out.text("role", link->role);
  out.text("title", link->title);
  out.text("type", link->type);
  out.number("f_loc_index", link->f_loc_index);
  out.number("f_arc_index", link->f_arc_index);
  out.number("f_reference_index", link->f_reference_index);
  out.number("s_dx", link->s_dx, true);
  out.number("s_lx", link->s_lx, true);
  out.number("o_sx", link->o_sx, true);
  out.number("o_sy", link->o_sy, true);
  out.number("ref_count", link->ref_count);
  out.number("rl_flags", static_cast<int>(link->rl_flags));
  return out.result();
}

int sgml::sk_xbrl_get_reference_count(script* owner, sp_call_s* call) {
  return count_result(owner, call, [](xbrl_model* model) { return model->get_reference_item_count(); });
}

int sgml::sk_xbrl_get_reference_link_c(script* owner, sp_call_s* call) {
  return count_result(owner, call, [](xbrl_model* model) { return model->get_reference_link_count(); });
}

int sgml::sk_xbrl_get_role_reference_count(script* owner, sp_call_s* call) {
  return count_result(owner, call, [](xbrl_model* model) { return model->role_references.count(); });
}

int sgml::sk_xbrl_get_reference(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  int index = -1;
  bool by_concept = false;
  char name[CONCEPT_SIZE] = "";
  // The second parameter may be a concept name or an index. Its type is tested at the current slot
  // before it is read, and by_concept carries the choice out of the lambda to the code after the
  // opening.
  const int result = open_model_call(owner, call, &model, [&](int* n) {
    by_concept = owner->is_base_type_string(call, *n) != 0;
    return by_concept ? owner->get_parameter(call, n, name, CONCEPT_SIZE) : owner->get_parameter(call, n, &index);
  });
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  // The assignment inside the condition runs for a name alone, so an index given as a number is
  // kept. A failed look-up returns the empty cluster directly, since first_reference has already
  // recorded the error and fail_with_record would record another.
  if (by_concept && (index = first_reference(owner, model, name)) < 0) return owner->set_empty_cluster(call);
  xm_r_item_p_s item{};
  // The range is tested before the read, so get_reference_item is not called with an index outside
  // the table. An index found by name goes through the same test.
  if (index < 0 || index >= model->get_reference_item_count() || model->get_reference_item(index, &item) < 0)
    return fail_with_record(owner, call, RANGE_2);
  return sk_xbrl_r_item_set_fields(owner, call, model, index, &item);
}

int sgml::sk_xbrl_get_references(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  char name[CONCEPT_SIZE] = "";
  // The concept is optional. An empty string given by the script leaves name empty too, and so
  // lists all items just as a missing parameter does.
  const int result = open_model_call(owner, call, &model,
                                     [&](int* n) { return owner->get_optional_parameter(call, n, name, CONCEPT_SIZE); });
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  const int count = model->get_reference_item_count();
  if (count == 0) return fail_with_record(owner, call, ERROR_EOD, "The instance does not contain any reference items.");
  int first = 0;
  if (name[0] != 0 && (first = first_reference(owner, model, name)) < 0) return owner->set_empty_cluster(call);
  // This writer is used for rows and the table's end; the keys of each row come from the item
  // writer, which applies the terse option itself.
  record_writer table(owner, call, false);
  for (int i = first; i < count; ++i) {
    xm_r_item_p_s item{};
    // Skipped before row() is called, so an item that cannot be read leaves no blank row behind.
    if (model->get_reference_item(i, &item) < 0) continue;
    // With a name given, the walk stops at the first item of another concept. This relies on the
    // items of one concept lying next to each other: if items 4 to 6 match and 7 does not, rows 4,
    // 5 and 6 are returned and a match at 9 would not be reached. A null concept compares as empty
    // text.
    if (name[0] != 0 && std::strcmp(item.concept_ != nullptr ? item.concept_ : "", name) != 0) break;
    table.row();
    sk_xbrl_r_item_set_fields(owner, call, model, i, &item);
  }
  table.end();
  return 0;
}

int sgml::sk_xbrl_get_reference_data(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  int index = -1;
  bool as_text = false;
  char text[INDEX_TEXT_SIZE] = "";
  // The index may come as a number or as decimal text, so "12" and 12 select the same part.
  const int result = open_model_call(owner, call, &model, [&](int* n) {
    as_text = owner->is_base_type_string(call, *n) != 0;
    return as_text ? owner->get_parameter(call, n, text, INDEX_TEXT_SIZE) : owner->get_parameter(call, n, &index);
  });
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  if (as_text && !decimal_index(text, &index))
    return fail_with_record(owner, call, ERROR_RANGE, "Syntax error in index string.");
  const int count = model->get_reference_data_count();
  if (count == 0) return fail_with_record(owner, call, ERROR_EOD, "The taxonomy does not contain any reference 'data'.");
  if (index < 0 || index >= count) return fail_with_record(owner, call, ERROR_RANGE, "The index position is out of range.");
  xm_r_data_p_s part{};
  // The starting part is probed before any row is opened, so a start on a terminator gives
  // ERROR_EOD with its message and not a table without rows.
  if (model->get_reference_data(index, &part) < 0 || (part.rd_flags & TERMINATOR))
    return fail_with_record(owner, call, ERROR_EOD, "Last record.");
  record_writer table(owner, call, false);
  for (int i = index; i < count; ++i) {
    // One run of parts ends at its terminator, which is not written itself. With parts 0 to 2 and
    // a terminator at 3, a start at 1 gives two rows, and a start at 3 has already been answered
    // above. The first pass reads the starting part again.
    if (model->get_reference_data(i, &part) < 0 || (part.rd_flags & TERMINATOR)) break;
    table.row();
    table.text("tag", part.tag);
    table.text("content", part.content);
    table.number("s_dx", part.s_dx);
    table.number("s_lx", part.s_lx);
    table.number("o_sx", part.o_sx);
    table.number("o_sy", part.o_sy);
    if (table.result() < 0) return table.result();
  }
  table.end();
  return 0;
}

int sgml::sk_xbrl_get_reference_link(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  int index = -1;
  const int result =
      open_model_call(owner, call, &model, [&](int* n) { return owner->get_parameter(call, n, &index); });
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  xm_r_link_p_s link{};
  // The order of the three tests matters: the read comes last, once the index is known to lie in
  // the table, and link is filled before it is written out.
  if (index < 0 || index >= model->get_reference_link_count() || model->get_reference_link(index, &link) < 0)
    return fail_with_record(owner, call, RANGE_2);
  return sk_xbrl_r_link_set_fields(owner, call, model, index, &link);
}

int sgml::sk_xbrl_get_reference_links(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  const int result = open_model_call(owner, call, &model, no_more);
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  const int count = model->get_reference_link_count();
  if (count == 0) return fail_with_record(owner, call, ERROR_EOD, "The instance does not contain any reference links.");
  record_writer table(owner, call, false);
  for (int i = 0; i < count; ++i) {
    xm_r_link_p_s link{};
    // As with the items, an unreadable link is passed over before its row is opened, so row
    // numbers can fall behind link indexes.
    if (model->get_reference_link(i, &link) < 0) continue;
    table.row();
    sk_xbrl_r_link_set_fields(owner, call, model, i, &link);
  }
  table.end();
  return 0;
}

int sgml::sk_xbrl_get_reference_arcs(script* owner, sp_call_s* call) {
  return model_table(
      owner, call, "The taxonomy does not contain any reference arcs.",
      [](xbrl_model* model) { return model->get_reference_arc_count(); },
      [](xbrl_model* model, record_writer& out, int i) {
        xm_arc_p_s arc{};
        // model_table has already opened the row when this runs, so an arc that cannot be read
        // leaves its row without keys. Answering 0 lets the table go on, and rows stay in step
        // with arc indexes.
        if (model->get_reference_arc(i, &arc) < 0) return 0;
        out.text("arcrole", arc.arcrole);
        out.text("from", arc.from);
        // The temporary string lives until the end of this statement, so the pointer holds for the
        // whole write. An absent order (-1) is written as empty text, not as a number.
        out.text("order", order_text(arc.order).c_str());
        out.text("show", arc.show);
        out.text("title", arc.title);
        out.text("to", arc.to);
        out.number("s_dx", arc.s_dx);
        out.number("s_lx", arc.s_lx);
        out.number("o_sx", arc.o_sx);
        out.number("o_sy", arc.o_sy);
        out.number("ref_cnt", arc.ref_cnt);
        out.word("arc_flags", arc.arc_flags);
        return out.result();
      });
}

int sgml::sk_xbrl_get_reference_lctrs(script* owner, sp_call_s* call) {
  return model_table(
      owner, call, "The taxonomy does not contain any reference locators.",
      [](xbrl_model* model) { return model->get_reference_locator_count(); },
      [](xbrl_model* model, record_writer& out, int i) {
        xm_locator_p_s locator{};
        if (model->get_reference_locator(i, &locator) < 0) return 0;
        // The flag adds "s_dx" and "s_lx" after "label"; without it the shared row writer leaves
        // them out.
        write_locator_row(out, locator, LOC_SOURCE_INDEX);
        return out.result();
      });
}

int sgml::sk_xbrl_get_role_references(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  // -1 stands for no filter, so a script that passes -1 gets the same rows as one that leaves the
  // parameter out.
  int source = -1;
  const int result =
      open_model_call(owner, call, &model, [&](int* n) { return owner->get_optional_parameter(call, n, &source); });
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  const int count = model->role_references.count();
  if (count == 0) return fail_with_record(owner, call, ERROR_EOD, "The taxonomy does not contain any role references.");
  record_writer table(owner, call, false);
  for (int i = 0; i < count; ++i) {
    xm_role_ref_p_s ref{};
    if (model->role_ref_get_record(i, &ref) < 0) continue;
    // Filtered records are dropped before row(), which keeps the row count equal to the matches;
    // the test after the loop depends on that.
    if (source != -1 && ref.src_type != source) continue;
    table.row();
    table.text("role_uri", ref.role_uri);
    table.text("href", ref.href);
    table.number("src_type", ref.src_type);
    // This is the position stored in the record, which need not equal the row number once a source
    // filter has dropped records.
    table.number("position", ref.position);
    table.number("s_dx", ref.s_dx);
    table.number("s_lx", ref.s_lx);
    table.number("o_sx", ref.o_sx);
    table.number("o_sy", ref.o_sy);
    table.number("ref_count", ref.ref_count);
    table.word("rr_flags", ref.rr_flags);
    if (table.result() < 0) return table.result();
  }
  // Differs from the empty-table answer above: references exist, but none was written. No row()
  // call was made, so no table has been started and the empty record can still be returned.
  if (table.rows() == 0) return fail_with_record(owner, call, ERROR_EOD, "No matching role reference records.");
  table.end();
  return 0;
}
