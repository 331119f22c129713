// The definition linkbase of an XBRL Object as loaded: links, locators and
// arcs (with the dimension attributes of the arcs), one by index or walked
// from a start index up to the link's terminator.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/script/sgml_xbrl_records.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

using namespace sgml_frame;
using namespace sgml_xbrl;

namespace {

// The closed attribute's word as text; empty for the words of no value.
std::string closed_text(int32_t word) {
  char text[64] = "";
  // Four words, 0, -1, -2 and -4, are treated as no value and never converted. A conversion that
  // fails also ends as empty text, so the caller can write the result without a check.
  if (word != 0 && word != -1 && word != -2 && word != -4 &&
      xString::pvalue_to_string(static_cast<uint32_t>(word), text) < 0)
    text[0] = 0;
  return text;
}

}  // namespace

// Writes one arc as one record for both the read by index and the walk over a link's arcs, which
// keeps their keys identical.
int sgml::sk_xbrl_definition_set_arc(script* owner, sp_call_s* call, xbrl_model* model, int index,
                                     const xm_arc_p_s* arc) {
  record_writer out(owner, call, is_terse(model));
  out.position(index);
  out.text("arcrole", arc->arcrole);
  out.text("from", arc->from);
  out.text("order", order_text(arc->order).c_str());
  out.text("to", arc->to);
  out.text("closed", closed_text(arc->closed).c_str());
  out.text("context_element", arc->context_element);
  // Only -1 stands for a priority that was not stated; a stated priority of 0 is written as 0 and
  // stays distinguishable from it.
  if (arc->priority == -1)
    out.text("priority", "");
  else
    out.number("priority", arc->priority);
  out.text("show", arc->show);
  out.text("title", arc->title);
  // The attribute is held as an ordinal: 1 gives "optional", 2 gives "prohibited", and any other
  // value leaves the text empty.
  out.text("use", arc->use == 1 ? "optional" : arc->use == 2 ? "prohibited" : "");
  out.number("s_dx", arc->s_dx, true);
  out.number("s_lx", arc->s_lx, true);
  out.number("o_sx", arc->o_sx, true);
  out.number("o_sy", arc->o_sy, true);
  out.number("ref_cnt", arc->ref_cnt);
  out.word("arc_flags", arc->arc_flags);
  return out.result();
}

int sgml::sk_xbrl_definition_set_link(script* owner, sp_call_s* call, xbrl_model* model, int index,
                                      const xm_d_link_p_s* link) {
  record_writer out(owner, call, is_terse(model));
  // The fields come from a shared link writer; the last argument is the key under which the flags
  // word of a definition link appears.
  write_link_record(out, index, *link, "dl_flags");
  return out.result();
}

// Writes one locator as one record, shared by the read by index and the walk, as the arc writer
// is.
int sgml::sk_xbrl_definition_set_loc(script* owner, sp_call_s* call, xbrl_model* model, int index,
                                     const xm_locator_p_s* locator) {
  record_writer out(owner, call, is_terse(model));
  out.position(index);
  out.text("href", locator->href);
  out.text("label", locator->label);
  out.number("s_dx", locator->s_dx, true);
  out.number("s_lx", locator->s_lx, true);
  out.number("o_sx", locator->o_sx, true);
  out.number("o_sy", locator->o_sy, true);
  out.number("ref_cnt", locator->ref_cnt);
  out.word("loc_flags", locator->loc_flags);
  return out.result();
}

int sgml::sk_xbrl_get_definition_link_ct(script* owner, sp_call_s* call) {
  return count_result(owner, call, [](xbrl_model* model) { return model->get_definition_count(); });
}

int sgml::sk_xbrl_get_definition_arc(script* owner, sp_call_s* call) {
  // The first callback supplies the number of arcs and the second reads and writes the arc at the
  // index. Both receive the model from indexed_record, so neither looks up the handle itself.
  return indexed_record(
      owner, call, NO_LINK_TEXT, [](xbrl_model* model) { return model->get_definition_arc_count(); },
      [&](xbrl_model* model, int index) {
        xm_arc_p_s arc{};
        // The model can still refuse an index, so its answer is tested before the zeroed record is
        // written out as if it were an arc.
        if (model->get_definition_arc(index, &arc) < 0) return fail_with_record(owner, call, RANGE_2, NO_LINK_TEXT);
        return sk_xbrl_definition_set_arc(owner, call, model, index, &arc);
      });
}

int sgml::sk_xbrl_get_definition_lctr(script* owner, sp_call_s* call) {
  return indexed_record(
      owner, call, NO_LINK_TEXT, [](xbrl_model* model) { return model->get_definition_locator_count(); },
      [&](xbrl_model* model, int index) {
        xm_locator_p_s locator{};
        if (model->get_definition_locator(index, &locator) < 0)
          return fail_with_record(owner, call, RANGE_2, NO_LINK_TEXT);
        return sk_xbrl_definition_set_loc(owner, call, model, index, &locator);
      });
}

int sgml::sk_xbrl_get_definition_link(script* owner, sp_call_s* call) {
  // Unlike the arc and locator reads, this one passes no message text, so a failure here carries
  // only its code.
  return indexed_record(
      owner, call, nullptr, [](xbrl_model* model) { return model->get_definition_count(); },
      [&](xbrl_model* model, int index) {
        xm_link_p_s link{};
        if (model->get_definition_link(index, &link) < 0) return fail_with_record(owner, call, RANGE_2);
        return sk_xbrl_definition_set_link(owner, call, model, index, &link);
      });
}

int sgml::sk_xbrl_get_definition_links(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  const int result = open_model_call(owner, call, &model, no_more);
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  const int count = model->get_definition_count();
  // An instance without links is answered as end of data with a message, not with an empty table.
  if (count == 0) return fail_with_record(owner, call, ERROR_EOD, "The instance does not contain any definition links.");
  record_writer table(owner, call, false);
  for (int i = 0; i < count; ++i) {
    xm_link_p_s link{};
    // A link that cannot be read is passed over before a row is opened for it, so no blank row
    // appears. The index written with each link is its place in the model and may run ahead of the
    // row number.
    if (model->get_definition_link(i, &link) < 0) continue;
    // The row must be open before the link's record is written, and a row that cannot be opened
    // ends the listing with the table's own error.
    table.row();
    if (table.result() < 0) return table.result();
    sk_xbrl_definition_set_link(owner, call, model, i, &link);
  }
  table.end();
  return 0;
}

int sgml::sk_xbrl_get_definition_arcs(script* owner, sp_call_s* call) {
  // The two texts cover two cases: a taxonomy with no arcs at all, and a walk that finds none for
  // the definition asked for.
  return walk_to_terminator(
      owner, call, "The taxonomy does not contain any definition arcs.", "The definition does not contain any arcs.",
      [](xbrl_model* model) { return model->get_definition_arc_count(); },
      [&](xbrl_model* model, int i, bool from_start, record_writer& table) {
        xm_arc_p_s arc{};
        // The callback steers the walk with its return value: 0 for an entry passed over, 1 at the
        // end of the link, negative for an error.
        if (model->get_definition_arc(i, &arc) < 0) return 0;
        // Terminators end the walk only when it began from a start index. With arcs 4 and 5
        // followed by a terminator at 6, a walk from 4 writes two rows and stops; the terminator
        // gets none. Without a start index, flagged entries are written as rows like the rest.
        if (from_start && (arc.arc_flags & TERMINATOR)) return 1;
        table.row();
        if (table.result() < 0) return table.result();
        return sk_xbrl_definition_set_arc(owner, call, model, i, &arc);
      });
}

// Follows the same protocol as sk_xbrl_get_definition_arcs, with the terminator bit read from the
// locator's own flags. A change to how one walk stops belongs in the other as well.
int sgml::sk_xbrl_get_definition_lctrs(script* owner, sp_call_s* call) {
  return walk_to_terminator(
      owner, call, "The taxonomy does not contain any definition locators.",
      "The definition does not contain any locators.",
      [](xbrl_model* model) { return model->get_definition_locator_count(); },
      [&](xbrl_model* model, int i, bool from_start, record_writer& table) {
        xm_locator_p_s locator{};
        if (model->get_definition_locator(i, &locator) < 0) return 0;
        // Tested before the row is opened, so that the terminator does not leave an empty row at
        // the end of the table.
        if (from_start && (locator.loc_flags & TERMINATOR)) return 1;
        table.row();
        if (table.result() < 0) return table.result();
        return sk_xbrl_definition_set_loc(owner, call, model, i, &locator);
      });
}
