// The built-in evaluation of a statement's operation list: the request is
// run through the expression evaluator on a control block bound to the
// statement, and its result words are handed back to the executor.
#include <cstring>

#include "FrameWork/Support/result_codes.h"
#include "FrameWork/Support/script.h"
#include "FrameWork/Support/script_evaluate.h"

int script::execute_evaluate_operations(const sl_evaluate_s& request, sl_statement_value_s* value) {
  const sl_statement_s* entry = program.epm.at(request.statement);
  if (entry == nullptr || entry->first_rule < 0) return 0;
  // A list of only the zero rule (break, return without a value) has no value.
  const sl_op_rule_s* first = program.orm.at(entry->first_rule + request.first_rule);
  if (first == nullptr || first->o_type == SL_RULE_END) return 0;
  sl_op_control_s control{};
  int result = process_operations_bind(&control, request.statement, request.local_pool);
  if (result < 0) return result;
  control.call_depth = static_cast<int32_t>(request.call_depth);
  control.function_name = request.function_name;
  control.debug_mode[0] = request.debug_mode[0];
  control.debug_mode[1] = request.debug_mode[1];
  result = process_operations(&control, request.first_rule, request.end_rule);
  value->type = control.result_type;
  value->integer = control.integer_result;
  value->date = control.date_result;
  value->real = control.float_result;
  value->string_position = control.string_position;
  value->string_length = control.string_length;
  value->handle = control.handle_result;
  value->truth = control.truth;
  value->truncated = control.truncated;
  value->variables_changed = control.variables_changed;
  value->debug_changed = control.debug_changed;
  value->debug_mode[0] = control.debug_mode[0];
  value->debug_mode[1] = control.debug_mode[1];
  return result;
}
