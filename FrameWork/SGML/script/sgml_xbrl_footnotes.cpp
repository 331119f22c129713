// Footnotes of an XBRL Object: counted, read by index or label, listed
// through a filter, their arcs and locators as stored, and the footnotes a
// fact reaches through its locators and arcs.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/script/sgml_xbrl_records.h"
#include "FrameWork/Support/strings/xstring_word.h"

using namespace sgml_frame;
using namespace sgml_xbrl;

namespace {

// Answers script calls about one XBRL Object's footnotes with records and tables built from the
// model. The handlers written out here read their parameters first, turn a missing model into a
// BAD_HANDLE result, and then ask the model by position. Single look-up, filtered list and fact
// look-up share one function for a footnote's fields, so a new field added there reaches all
// three. The fact look-up joins three lists by text: the fact id to a locator's href, the
// locator's label to an arc's from, and the arc's to to a footnote's label.
constexpr int LABEL_SIZE = 1024;
constexpr int UNUSED_TEXT_SIZE = 64;
constexpr const char* FOOTNOTE_RETRIEVAL_ERROR = "Error retrieving footnote";
constexpr const char* NONE_TEXT = "No matching footnotes found";

}  // namespace

// Makes its own writer on the call. The table handlers therefore open a row first, and they stop
// when the result here is negative.
int sgml::sk_xbrl_get_footnote_set_fields(script* owner, sp_call_s* call, xbrl_model* model, int index,
                                          const xm_footnote_p_s* note) {
  record_writer out(owner, call, is_terse(model));
  out.position(index);
  out.text("label", note->label);
  out.text("language", note->language);
  out.text("text", note->text);
  out.number("html_flag", note->html_flag);
  out.number("f_sx", note->f_sx, true);
  out.number("f_sy", note->f_sy, true);
  out.number("ref_cnt", note->ref_cnt);
  return out.result();
}

int sgml::sk_xbrl_get_footnote_count(script* owner, sp_call_s* call) {
  return count_result(owner, call, [](xbrl_model* model) { return model->get_footnote_count(); });
}

int sgml::sk_xbrl_get_footnote(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  int index = -1;
  bool by_label = false;
  char label[LABEL_SIZE] = "";
  // The parameter's type is tested at its position before anything is read, because it decides
  // whether a label or an index is fetched.
  const int result = open_model_call(owner, call, &model, [&](int* n) {
    by_label = owner->is_base_type_astring(call, *n) != 0;
    return by_label ? owner->get_parameter(call, n, label, LABEL_SIZE) : owner->get_parameter(call, n, &index);
  });
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  // A failed search leaves its negative code in index, and that code is reported. A found position
  // goes on through the same range check as an index given by the script.
  if (by_label && (index = model->find_footnote(label)) < 0)
    return fail_with_record(owner, call, index, "Could not find by Label");
  xm_footnote_p_s note{};
  // The tests run left to right, so get_footnote is reached with positions from 0 to count - 1.
  // With 3 footnotes, 2 is read, while 3 or -1 ends as ERROR_RANGE.
  if (index < 0 || index >= model->get_footnote_count() || model->get_footnote(index, &note) < 0)
    return fail_with_record(owner, call, ERROR_RANGE, FOOTNOTE_RETRIEVAL_ERROR);
  sk_xbrl_get_footnote_set_fields(owner, call, model, index, &note);
  // The last error carries the position on success, so a script that asked by label learns the
  // index: a footnote found at 2 leaves 2.
  owner->set_last_error(index);
  return 0;
}

int sgml::sk_xbrl_get_footnotes(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  int array = -1, no_case = 0;
  int result = open_filter_call(owner, call, &model, &array, &no_case);
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  // The enumerators index keys, values and given, so their order must match keys. KEYS stays last,
  // as it sizes the arrays.
  enum { LABEL, LANGUAGE, TEXT, HTML, KEYS };
  static const char* const keys[] = {"label", "language", "text", "html_flag"};
  std::string values[KEYS];
  bool given[KEYS] = {};
  // With array still negative no key is marked as given, and every footnote that can be read is
  // listed.
  if (array >= 0) {
    result = read_keyed_array(owner, call, array, "Invalid parameter name", [&](const char* key, const char* value) {
      return take_text_key(key, value, keys, KEYS, values, given) ? KEY_TAKEN : KEY_UNKNOWN;
    });
    if (result < 0) return owner->set_empty_cluster(call);
  }
  // Kept apart from given[HTML], since false is a filter of its own: it selects the footnotes
  // without the flag, while a missing key selects both kinds.
  const bool html_wanted = given[HTML] && xString::is_true(values[HTML].c_str());
  record_writer table(owner, call, false);
  const int count = model->get_footnote_count();
  for (int i = 0; i < count; ++i) {
    xm_footnote_p_s note{};
    if (model->get_footnote(i, &note) < 0) continue;
    if (given[LABEL] && !wild(note.label, values[LABEL].c_str(), no_case != 0)) continue;
    if (given[LANGUAGE] && !wild(note.language, values[LANGUAGE].c_str(), no_case != 0)) continue;
    if (given[TEXT] && !wild(note.text, values[TEXT].c_str(), no_case != 0)) continue;
    // Just the value 1 counts as HTML. A footnote whose flag is 0 or 2 passes when the script asks
    // for false.
    if (given[HTML] && (note.html_flag == 1) != html_wanted) continue;
    table.row();
    if (table.result() < 0) return table.result();
    // The position passed on is the one in the model, not the row number, so it can be handed back
    // to the single look-up even when earlier footnotes were filtered out.
    const int written = sk_xbrl_get_footnote_set_fields(owner, call, model, i, &note);
    if (written < 0) return written;
  }
  if (table.rows() == 0) return fail_with_record(owner, call, ERROR_EOD, NONE_TEXT);
  // The comma operator puts both calls under the if: the text is set first, then the code.
  if (table.end() < 0) owner->set_last_error("%s", FOOTNOTE_RETRIEVAL_ERROR), owner->set_last_error(table.result());
  return 0;
}

int sgml::sk_xbrl_get_footnote_arcs(script* owner, sp_call_s* call) {
  return model_table(
      owner, call, "The instance does not contain any footnote arcs.",
      [](xbrl_model* model) { return model->get_footnote_arc_count(); },
      [](xbrl_model* model, record_writer& out, int i) {
        xm_arc_p_s arc{};
        // An arc that cannot be read returns 0 without writing a field, so it is not reported as
        // an error.
        if (model->get_footnote_arc(i, &arc) < 0) return 0;
        write_arc_row(out, arc, 0);
        return out.result();
      });
}

int sgml::sk_xbrl_get_footnote_locators(script* owner, sp_call_s* call) {
  return model_table(
      owner, call, "The instance does not contain any footnote locators.",
      [](xbrl_model* model) { return model->get_footnote_loc_count(); },
      [](xbrl_model* model, record_writer& out, int i) {
        xm_locator_p_s locator{};
        if (model->get_footnote_locator(i, &locator) < 0) return 0;
        write_locator_row(out, locator, LOC_SOURCE_INDEX);
        return out.result();
      });
}

// Writes one row per pair of matching locator and arc, so a footnote reached by two arcs appears
// twice.
int sgml::sk_xbrl_get_footnotes_for_fact(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  std::string fact_id;
  char unused[UNUSED_TEXT_SIZE] = "";
  int result = open_model_call(owner, call, &model, [&](int* n) {
    int error = 0;
    const char* id = owner->get_parameter_as_astring(call, n, &error);
    if (error < 0) return error;
    fact_id = id != nullptr ? id : "";
    // The optional second parameter is read so that the call accepts it; its text has no effect on
    // the result.
    return owner->get_optional_parameter(call, n, unused, UNUSED_TEXT_SIZE);
  });
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  // Locators keep their href as written, "#" and the fact id in an
  // instance: a bare fact id finds them too.
  int first = model->find_footnote_loc(fact_id.c_str());
  // The second search runs just for a non-empty id without a leading "#": "f1" is retried as
  // "#f1". On success fact_id itself changes, because the walk below compares each href with it.
  if (first < 0 && !fact_id.empty() && fact_id[0] != '#' && model->find_footnote_loc(("#" + fact_id).c_str()) >= 0) {
    fact_id = "#" + fact_id;
    first = model->find_footnote_loc(fact_id.c_str());
  }
  if (first < 0) return fail_with_record(owner, call, first, "Fact ID/href not found in locator list.");
  record_writer table(owner, call, false);
  int arcs_missing = 0, notes_missing = 0;
  const int locators = model->get_footnote_loc_count(), arcs = model->get_footnote_arc_count();
  for (int l = first; l < locators; ++l) {
    xm_locator_p_s locator{};
    // The walk starts at the first match and ends at the first different href, so it relies on
    // equal hrefs standing next to each other.
    if (model->get_footnote_locator(l, &locator) < 0 || !same(locator.href, fact_id.c_str())) break;
    const std::string label = locator.label != nullptr ? locator.label : "";
    const int first_arc = model->find_footnote_arc(label.c_str());
    if (first_arc < 0) {
      ++arcs_missing;
      continue;
    }
    for (int a = first_arc; a < arcs; ++a) {
      xm_arc_p_s arc{};
      if (model->get_footnote_arc(a, &arc) < 0) break;
      // Arcs with one of the low 16 flag bits set are passed over before from is compared, so they
      // do not end the run: 0x0001 is skipped, 0x10000 is not.
      if (arc.arc_flags & 0xFFFF) continue;
      if (!same(arc.from, label.c_str())) break;
      const std::string to = arc.to != nullptr ? arc.to : "";
      const std::string order = order_text(arc.order);
      const std::string role = arc.arcrole != nullptr ? arc.arcrole : "";
      table.row();
      if (table.result() < 0) return table.result();
      record_writer out(owner, call, false);
      out.number("loc_index", l);
      out.text("loc_label", label.c_str());
      out.number("arc_index", a);
      out.text("arc_order", order.c_str());
      out.text("arc_to", to.c_str());
      out.text("arc_role", role.c_str());
      if (out.result() < 0) return out.result();
      // When the target is not found the row stays, with its locator and arc fields but no
      // footnote fields.
      const int note_index = model->find_footnote(to.c_str());
      xm_footnote_p_s note{};
      if (note_index < 0 || model->get_footnote(note_index, &note) < 0) {
        ++notes_missing;
        continue;
      }
      const int written = sk_xbrl_get_footnote_set_fields(owner, call, model, note_index, &note);
      if (written < 0) return written;
    }
  }
  const bool linking = arcs_missing > 0 || notes_missing > 0;
  if (linking)
    owner->set_last_error("XBRL Errors in Arc Linking, %d arcs not found, %d footnotes not found", arcs_missing,
                          notes_missing);
  // The linking message is kept when there is one, and the general text is set just without it.
  // One locator without arcs thus reports 1 arc and 0 footnotes not found, together with
  // ERROR_EOD.
  if (table.rows() == 0) {
    if (!linking) owner->set_last_error("%s", NONE_TEXT);
    owner->set_last_error(ERROR_EOD);
    return owner->set_empty_cluster(call);
  }
  if (table.end() < 0) {
    if (!linking) owner->set_last_error("%s", FOOTNOTE_RETRIEVAL_ERROR);
    owner->set_last_error(table.result());
  }
  return 0;
}
