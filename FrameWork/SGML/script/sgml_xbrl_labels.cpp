// Labels of an XBRL Object: added from keyed arrays, counted, found by
// concept (and role) or index, listed through a filter, and the label
// linkbase's arcs, links and locators as loaded.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/script/sgml_xbrl_records.h"
#include "FrameWork/Support/strings/xstring_word.h"

using namespace sgml_frame;
using namespace sgml_xbrl;

namespace {

// Serves the script's calls on the labels of one XBRL Object, in both directions: a keyed array
// becomes a label record for the model to add, and stored labels become records or table rows.
// Single look-up and filtered list write a label through the same function, so their fields stay
// alike. The arcs, links and locators are listed by model_table, which gets a count function and a
// row function from each handler. Adding answers with a return code, whereas the look-ups report
// failure through an empty or failed record and the last error.
constexpr int ROLE_SIZE = 4097;

}  // namespace

// Makes its own writer on the call, so the list handler opens a table row before calling it and
// gives up when the result is negative.
int sgml::sk_xbrl_get_label_set_fields(script* owner, sp_call_s* call, xbrl_model* model, int index,
                                       const xm_label_p_s* label) {
  record_writer out(owner, call, is_terse(model));
  out.position(index);
  out.text("type", label->type);
  out.text("label", label->label);
  out.text("id", label->id);
  out.text("role_url", label->role_url);
  out.text("title", label->title);
  out.text("language", label->language);
  out.text("text", label->text);
  out.text("prefix", label->prefix);
  // concept is a keyword from C++20 on, which the member's trailing underscore avoids; the script
  // sees the plain name.
  out.text("concept", label->concept_);
  out.number("concept_pos", label->concept_pos);
  out.text("role_uri", label->role_uri);
  out.number("s_dx", label->s_dx, true);
  out.number("s_lx", label->s_lx, true);
  out.number("o_sx", label->o_sx, true);
  out.number("o_sy", label->o_sy, true);
  out.word("la_flags", label->la_flags);
  out.number("references", label->references);
  return out.result();
}

int sgml::sk_xbrl_add_label(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  int array = 0;
  int result = open_keyed_call(owner, call, &model, &array);
  // Two kinds of failure part here: a negative result goes back to the caller as it is, while a
  // bad handle or a bad key further down becomes the script function's return value.
  if (result < 0) return result;
  if (model == nullptr) return owner->set_return_code_value(call, BAD_HANDLE);
  // The enumerators index names, values and given, so a new key needs the same place in both
  // lists. TEXTS stays last, as it is the number of keys.
  enum { ID, LABEL, LANGUAGE, ROLE_URL, TEXT, TITLE, TYPE, PREFIX, CONCEPT, ROLE_URI, TEXTS };
  static const char* const names[] = {"id",    "label", "language", "role_url", "text",
                                      "title", "type",  "prefix",   "concept",  "role_uri"};
  std::string values[TEXTS];
  bool given[TEXTS] = {};
  result = read_keyed_array(owner, call, array, "Invalid key name", [&](const char* key, const char* value) {
    return take_text_key(key, value, names, TEXTS, values, given) ? KEY_TAKEN : KEY_UNKNOWN;
  });
  if (result < 0) return owner->set_return_code_value(call, result);
  // Tells a key that was left out, which gives null, from one given with empty text, which gives
  // "". The pointers refer into values, so values must stay unchanged and alive until add_label
  // has returned.
  auto text_of = [&](int slot) { return given[slot] ? values[slot].c_str() : nullptr; };
  xm_label_p_s label{};
  label.id = text_of(ID);
  label.label = text_of(LABEL);
  label.language = text_of(LANGUAGE);
  label.role_url = text_of(ROLE_URL);
  label.text = text_of(TEXT);
  label.title = text_of(TITLE);
  label.type = text_of(TYPE);
  label.prefix = text_of(PREFIX);
  label.concept_ = text_of(CONCEPT);
  label.role_uri = text_of(ROLE_URI);
  // The braces above set these positions to 0, which is a valid index, so they are set to -1 to
  // mark them as having none.
  label.concept_pos = label.s_dx = label.s_lx = label.o_sx = label.o_sy = label.link_x = -1;
  char message[1024] = "";
  // The message buffer starts empty, so finish_add gets an empty text when add_label writes
  // nothing into it.
  return finish_add(owner, call, model->add_label(&label, message, 0), message);
}

int sgml::sk_xbrl_get_label(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  int index = -1;
  bool by_concept = false;
  char concept_name[CONCEPT_SIZE] = "";
  std::string role;
  const int result = open_model_call(owner, call, &model, [&](int* n) {
    by_concept = owner->is_base_type_string(call, *n) != 0;
    // An index ends the reading here, so a role can be given just together with a concept name.
    if (!by_concept) return owner->get_parameter(call, n, &index);
    int read = owner->get_parameter(call, n, concept_name, CONCEPT_SIZE);
    if (read < 0) return read;
    std::string buffer(ROLE_SIZE, '\0');
    read = owner->get_optional_parameter(call, n, buffer.data(), ROLE_SIZE);
    // Assigning through c_str() cuts the text at its first zero byte. Copying the whole buffer
    // would keep all 4097 characters, and role.empty() would be false even when no role was given.
    role = buffer.c_str();
    return read;
  });
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  if (by_concept) {
    // Without a role the search goes by concept alone. The same test picks the message below, so
    // the script can tell which search failed.
    index = role.empty() ? model->find_label(concept_name) : model->find_label(concept_name, role.c_str());
    if (index < 0)
      return fail_with_record(owner, call, index,
                              role.empty() ? "Could not find by Concept Name" : "Could not find by Concept/Role");
  }
  xm_label_p_s label{};
  // Checks both ways of asking: with 5 labels, positions 0 to 4 go on to get_label, and 5 or a
  // negative index is refused before it.
  if (index < 0 || index >= model->get_label_count() || model->get_label(index, &label) < 0)
    return fail_with_record(owner, call, ERROR_RANGE, "Index out of range");
  sk_xbrl_get_label_set_fields(owner, call, model, index, &label);
  // Set last, so that after a search by concept the script finds the label's index in the last
  // error.
  owner->set_last_error(index);
  return 0;
}

int sgml::sk_xbrl_get_label_count(script* owner, sp_call_s* call) {
  return count_result(owner, call, [](xbrl_model* model) { return model->get_label_count(); });
}

int sgml::sk_xbrl_get_labels(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  int array = -1, no_case = 0;
  int result = open_filter_call(owner, call, &model, &array, &no_case);
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  // This order is shared by keys and by the fields array in the loop. A key moved in one of them
  // alone would have its pattern tested against another field.
  enum { TYPE, LABEL_ID, ROLE_URL, LANGUAGE, CONCEPT, ROLE_URI, TEXT, KEYS };
  static const char* const keys[] = {"type", "label_id", "role_url", "language", "concept", "role_uri", "text"};
  std::string values[KEYS];
  bool given[KEYS] = {};
  // Without a filter array nothing is marked as given, so the loop below lets every readable label
  // through.
  if (array >= 0) {
    result = read_keyed_array(owner, call, array, "Invalid parameter name", [&](const char* key, const char* value) {
      return take_text_key(key, value, keys, KEYS, values, given) ? KEY_TAKEN : KEY_UNKNOWN;
    });
    if (result < 0) return owner->set_empty_cluster(call);
  }
  record_writer table(owner, call, false);
  const int count = model->get_label_count();
  for (int i = 0; i < count; ++i) {
    xm_label_p_s label{};
    if (model->get_label(i, &label) < 0) continue;
    // Follows the enumerators, not the order of the record. The "label_id" pattern is matched
    // against label.label, the value written as "label", and not against label.id.
    const char* const fields[] = {label.type, label.label, label.role_url, label.language,
                                  label.concept_, label.role_uri, label.text};
    bool passes = true;
    // The given patterns must all match, and the loop stops at the first that does not. With
    // language "en*" and concept "Assets" given, a label in "de" fails at language and its concept
    // is not compared.
    for (int k = 0; k < KEYS && passes; ++k)
      if (given[k] && !wild(fields[k], values[k].c_str(), no_case != 0)) passes = false;
    if (!passes) continue;
    // The row is opened after the filter has passed, so rejected labels leave no empty rows and
    // rows() counts the matches.
    table.row();
    if (table.result() < 0) return table.result();
    const int written = sk_xbrl_get_label_set_fields(owner, call, model, i, &label);
    if (written < 0) return written;
  }
  // ERROR_EOD tells a filter without matches, or a model without labels, from a failure while the
  // table is written.
  if (table.rows() == 0) return fail_with_record(owner, call, ERROR_EOD, "No matching labels found");
  if (table.end() < 0) owner->set_last_error("%s", "Error retrieving labels"), owner->set_last_error(table.result());
  return 0;
}

int sgml::sk_xbrl_get_label_arcs(script* owner, sp_call_s* call) {
  return model_table(
      owner, call, "The taxonomy does not contain any label arcs.",
      [](xbrl_model* model) { return model->get_label_arc_count(); },
      [](xbrl_model* model, record_writer& out, int i) {
        xm_arc_p_s arc{};
        if (model->get_label_arc(i, &arc) < 0) return 0;
        out.text("actuate", arc.actuate);
        out.text("arcrole", arc.arcrole);
        out.text("from", arc.from);
        // The temporary text from order_text lives until the end of this statement, long enough
        // for the call that takes its pointer.
        out.text("order", order_text(arc.order).c_str());
        // A priority of -1 is written as empty text, which keeps it apart from a real 0, written
        // as a number.
        if (arc.priority == -1)
          out.text("priority", "");
        else
          out.number("priority", arc.priority);
        out.text("show", arc.show);
        out.text("title", arc.title);
        out.text("to", arc.to);
        // 1 gives "optional" and 2 gives "prohibited"; other values, 0 among them, give an empty
        // text, so the field is present in each row.
        out.text("use", arc.use == 1 ? "optional" : arc.use == 2 ? "prohibited" : "");
        out.number("parent_link_x", arc.link_x);
        out.number("s_dx", arc.s_dx);
        out.number("s_lx", arc.s_lx);
        out.number("o_sx", arc.o_sx);
        out.number("o_sy", arc.o_sy);
        out.number("ref_cnt", arc.ref_cnt);
        out.word("arc_flags", arc.arc_flags);
        return out.result();
      });
}

int sgml::sk_xbrl_get_label_links(script* owner, sp_call_s* call) {
  return model_table(
      owner, call, "The taxonomy does not contain any label links.",
      [](xbrl_model* model) { return model->get_label_link_count(); },
      [](xbrl_model* model, record_writer& out, int i) {
        xm_link_p_s link{};
        // A link that cannot be read ends its row function with 0, before a field is written, and
        // so is not passed on as an error.
        if (model->get_label_link(i, &link) < 0) return 0;
        out.text("id", link.id);
        out.text("role", link.role);
        out.text("title", link.title);
        out.text("type", link.type);
        out.number("f_loc_index", link.f_loc_index);
        out.number("f_arc_index", link.f_arc_index);
        out.number("s_dx", link.s_dx);
        out.number("s_lx", link.s_lx);
        out.number("o_sx", link.s_sx);
        out.number("o_sy", link.s_sy);
        out.number("ref_cnt", link.ref_cnt);
        out.word("ll_flags", link.link_flags);
        return out.result();
      });
}

int sgml::sk_xbrl_get_label_locators(script* owner, sp_call_s* call) {
  return model_table(
      owner, call, "The taxonomy does not contain any label locators.",
      [](xbrl_model* model) { return model->get_label_locator_count(); },
      [](xbrl_model* model, record_writer& out, int i) {
        xm_locator_p_s locator{};
        if (model->get_label_locator(i, &locator) < 0) return 0;
        // Uses the same row writer and the same LOC_SOURCE_INDEX choice as the footnote locators,
        // so a change to that writer affects both tables.
        write_locator_row(out, locator, LOC_SOURCE_INDEX);
        return out.result();
      });
}
