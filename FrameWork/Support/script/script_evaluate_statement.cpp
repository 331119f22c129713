// One statement's evaluation for the executor: a control block for the
// request, the operation list run, and the statement's value handed back.
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_evaluate_words.h"

int script::evaluate_statement(const sl_evaluate_s& request, sl_statement_value_s* value) {
  if (value == nullptr) return ERROR_PARAMETER;
  sl_op_control_s control;
  sl_clear_control(&control);
  int result = process_operations_bind(&control, request.statement, request.local_pool);
  if (result < 0) return result;
  return evaluate_bound(&control, request, value);
}

int script::evaluate_bound(sl_op_control_s* control, const sl_evaluate_s& request, sl_statement_value_s* value) {
  control->call_depth = static_cast<int32_t>(request.call_depth);
  control->function_name = request.function_name;
  control->debug_mode[0] = request.debug_mode[0];
  control->debug_mode[1] = request.debug_mode[1];
  int result = process_operations(control, request.first_rule, request.end_rule);
  sl_value_from_control(*control, value);
  return result;
}
