// The contextual validation of one field: the common steps around the
// field's rule, and the fields that have no rule of their own.
#include <algorithm>
#include <iterator>

#include "Modules/EDGAR/submission/context_rules.h"

namespace {

// Fields whose validation ends at once, and fields that load nothing and go
// straight to the final step.
constexpr int fields_without_rule[] = {28,  35,  36,  38,  41,  42,  44,  45,  46,  51,  72,
                                       81,  82,  95,  98,  99,  100, 108, 110, 111, 114, 116,
                                       121, 133, 136, 137, 138, 145, 178, 183, 184};
constexpr int fields_final_only[] = {3, 18, 19, 24, 47, 75, 76, 77, 90, 91, 159, 160, 161, 162, 172, 173};

qvxedgar::cik_name_test installed_name_test = nullptr;

// A binary search, so both field lists above must stay in ascending order; a number out of place
// may not be found.
bool listed(const int* first, const int* last, int field) { return std::binary_search(first, last, field); }

// Takes the first match from the five family tables. lower_bound needs each table sorted by field,
// and null means that no family has a rule for this one.
const context_rules::rule_row* find_rule(int field) {
  for (context_rules::rule_table table : {context_rules::filer_rules(), context_rules::document_rules(), context_rules::fee_rules(), context_rules::series_rules(), context_rules::cover_rules()}) {
    const context_rules::rule_row* end = table.rows + table.count;
    const context_rules::rule_row* row = std::lower_bound(
        table.rows, end, field, [](const context_rules::rule_row& r, int f) { return r.field < f; });
    if (row != end && row->field == field) return row;
  }
  return nullptr;
}

}  // namespace

// With no test installed the answer is 0, so no name counts as bad.
int context_rules::is_bad_lookup_name(const char* name) { return installed_name_test && installed_name_test(name, nullptr) ? 1 : 0; }

void qvxedgar::set_cik_name_test(cik_name_test test) { installed_name_test = test; }

// Field 45 ends at once, field 3 goes straight to the value check, and field 101 runs its rule
// from the cover table. The answer is a severe code or 0, and handled drops to 0 when no table
// knows the field.
int qvxedgar::validate_context_rules(qvxedgar_validate_s* record, int* handled) {
  *handled = 1;
  record->label[0] = 0;
  if (record->field >= 0 && record->field <= 184)
    qvxedgar_man::get_field_name(record->field, record->label, sizeof record->label);
  record->list_index = 0;
  const int field = record->field;
  if (listed(std::begin(fields_without_rule), std::end(fields_without_rule), field)) return 0;
  int outcome = context_rules::FINAL_STEP;
  if (!listed(std::begin(fields_final_only), std::end(fields_final_only), field)) {
    const context_rules::rule_row* row = find_rule(field);
    if (!row) {
      *handled = 0;
      return 0;
    }
    const qvxedgar_man& forms = qvxedgar_man::instance();
    // The form is null for a negative submission type, so rules must test c.form before using it.
    context_rules::context c{*this, forms, *record, fSubmissionType >= 0 ? forms.get_form(fSubmissionType) : nullptr};
    outcome = row->rule(c);
    if (context_rules::is_severe(outcome)) return outcome;
  }
  // List rules built on each_entry also return FINAL_STEP after checking their entries, so
  // is_field_single decides whether the record is checked here.
  if (outcome != context_rules::FINAL_STEP || !qvxedgar_man::is_field_single(field)) return 0;
  int result = validate_by_field(record);
  return context_rules::is_severe(result) ? result : 0;
}
