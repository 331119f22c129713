// The contextual rules' shared mechanism (library-internal): one field of
// the project validated in the context of the whole submission. A rule
// loads the field's value (or each list entry's in turn) into the record,
// decides whether it is required, runs the value check and adds the
// cross-field messages; each family of rules is a table of field -> rule.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/validation.h"

namespace context_rules {

// What a rule hands back besides a severe result: the field's validation
// ends, or goes on to the final step (the value check of a single field).
constexpr int ENDED = 0;
constexpr int FINAL_STEP = 1;

inline bool is_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }

struct context {
  qvxedgar& project;
  const qvxedgar_man& forms;
  qvxedgar_validate_s& record;
  const edgar_form_s* form;  // null when the project has no known form

  bool on_form(int field) const {
    return project.fSubmissionType >= 0 && forms.is_field_on_form(project.fSubmissionType, field) == 1;
  }
  void set_value(const char* text) { qvxedgar_text::copy(record.value, text ? text : ""); }
  void set_selection(int code) {
    for (int& s : record.selection) s = -1;
    record.selection[0] = code < 0 ? -1 : code;
  }
  // The value check of the record as it stands; a severe result or 0.
  int check() {
    int result = qvxedgar::validate_by_field(&record);
    return is_severe(result) ? result : 0;
  }
  // A message with the record's class, or as a warning or advisory for
  // this one message.
  int write(const char* text, int severity = VALIDATE_ERROR) {
    const int saved = record.severity;
    if (severity != VALIDATE_ERROR) record.severity = severity;
    int result = qvxedgar::validate_write(text, &record);
    record.severity = saved;
    return result;
  }
};

// A list rule: for each entry in order, list_index set, the entry loaded
// and checked; a severe result ends the walk.
template <class Entry, class Load>
int each_entry(context& c, const std::vector<Entry>& list, Load load) {
  for (size_t i = 0; i < list.size(); ++i) {
    c.record.list_index = static_cast<int32_t>(i);
    load(list[i]);
    int result = c.check();
    if (result) return result;
  }
  return FINAL_STEP;
}

using rule_fn = int (*)(context& c);
struct rule_row {
  int field;
  rule_fn rule;
};

// The tables of the families, each sorted by field.
struct rule_table {
  const rule_row* rows;
  size_t count;
};
rule_table filer_rules();
rule_table document_rules();
rule_table fee_rules();
rule_table series_rules();
rule_table cover_rules();

// The look-up failure test for company names (installed by the module).
int is_bad_lookup_name(const char* name);

}  // namespace context_rules
