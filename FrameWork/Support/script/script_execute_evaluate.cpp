// The executor's link to the expression evaluator: one request per statement
// or for part, answered by the evaluator a host set, by the statement's
// bound form, or by the operation list.
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_engine_stats.h"
#include "FrameWork/Support/script/script_frames.h"

int script::execute_evaluate(sl_call_state_s& state, int statement, int first_rule, int end_rule) {
  int result = 0;
  if (sl_bound::evaluate_known(*this, state, statement, first_rule, end_rule, &result)) {
    if (sl_engine_stats::on()) [[unlikely]]
      sl_engine_stats::count_bound_evaluation();
    return result;
  }
  sl_evaluate_s request = sl_bound::execute_request(state, statement, first_rule, end_rule);
  request.debug_mode[0] = state.call_debug[0];
  request.debug_mode[1] = state.call_debug[1];
  if (execute.evaluator != nullptr) return execute.evaluator(this, request, &state.value);
  if (sl_bound::evaluate(*this, request, &state.value, &result)) {
    if (sl_engine_stats::on()) [[unlikely]]
      sl_engine_stats::count_bound_evaluation();
    return result;
  }
  return execute_evaluate_operations(request, &state.value);
}
