// The built-in evaluation of a statement's operation list. A list made of
// only the zero rule (break, return without a value) has no value. A
// statement reached again by recursion while its first evaluation waits on a
// call is evaluated on private copies of its rules, data and terms, because
// the evaluator writes its intermediate results into them.
#include <algorithm>
#include <cstring>
#include <memory>

#include "FrameWork/Support/result_codes.h"
#include "FrameWork/Support/script.h"
#include "FrameWork/Support/script_evaluate.h"

namespace {

// Copies at most SL_MAX_TERMS entries of table from first; entries past the
// table's end are zero. Only those are cleared: the copy overwrites the rest.
template <typename T>
std::unique_ptr<T[]> copy_entries(sl_table<T>& table, int first) {
  std::unique_ptr<T[]> copy(new T[SL_MAX_TERMS]);
  int available = table.count() - first;
  int n = std::clamp(available, 0, SL_MAX_TERMS);
  if (n > 0) std::memcpy(copy.get(), table.at(first), sizeof(T) * size_t(n));
  if (n < SL_MAX_TERMS) std::memset(copy.get() + n, 0, sizeof(T) * size_t(SL_MAX_TERMS - n));
  return copy;
}

}  // namespace

int script::execute_evaluate_operations(const sl_evaluate_s& request, sl_statement_value_s* value) {
  const sl_statement_s* entry = program.epm.at(request.statement);
  if (entry == nullptr || entry->first_rule < 0) return 0;
  const sl_op_rule_s* first = program.orm.at(entry->first_rule + request.first_rule);
  if (first == nullptr || first->o_type == SL_RULE_END) return 0;
  std::vector<int32_t>& active = execute.evaluating;
  bool again = std::find(active.begin(), active.end(), request.statement) != active.end();
  active.push_back(request.statement);
  int result = again ? execute_evaluate_copy(request, value) : evaluate_statement(request, value);
  active.pop_back();
  return result;
}

int script::execute_evaluate_copy(const sl_evaluate_s& request, sl_statement_value_s* value) {
  sl_op_control_s control;
  sl_clear_control(&control);
  int result = process_operations_bind(&control, request.statement, request.local_pool);
  if (result < 0) return result;
  const sl_statement_s* entry = program.epm.at(request.statement);
  auto rules = copy_entries(program.orm, entry->first_rule);
  auto data = copy_entries(program.odm, entry->first_datum);
  auto terms = copy_entries(program.esm, entry->first_term);
  control.rules = rules.get();
  control.data = data.get();
  control.terms = terms.get();
  return evaluate_bound(&control, request, value);
}
