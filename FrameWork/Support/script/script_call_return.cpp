// A return statement on the executor's short path: its bound form evaluated
// as sl_bound::evaluate evaluates it, then the executor's own return, so the
// value, its check against the declared type and every message are the
// executor's.
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_bound_integer.h"
#include "FrameWork/Support/script/script_bound_numbers.h"
#include "FrameWork/Support/script/script_frames.h"
#include "FrameWork/Support/core/string_pool.h"

int sl_bound::run_return(script& object, sl_call_state_s& state, const sl_bound_form_s& form, int before,
                         bool* finished) {
  const int statement = state.statement;
  variable_pool* locals = state.frame != nullptr ? state.frame->pool : nullptr;
  // A called function may load the script again, which drops the forms.
  std::shared_ptr<sl_bound_program_s> hold;
  state.value = sl_statement_value_s{};
  int outcome = 0;
  if (form.plain_integer) {
    // As run_plain_integer, with no debug mode handed on.
    outcome = sl_bound_integer::run_rules(object.globals.get(), locals, form, &state.value);
    if (outcome == 0) state.value.debug_mode[0] = state.value.debug_mode[1] = 0;
  } else if (form.lone_text) {
    const sl_evaluate_s request = short_request(state, form, statement);
    if (!run_lone_text(object, request, form, &state.value, &outcome)) return 0;
  } else {
    if (form.user_calls > 0) hold = object.execute.bound;
    outcome = run_short_form(object, state, form, statement);
  }
  if (outcome == HAND_OVER || outcome == RUN_IN_FULL) return 0;
  // From here on as execute_statement and execute_run_statement go on.
  state.previous = statement;
  state.call_debug[0] = state.call_debug[1] = 0;
  state.block_opened = false;
  if (outcome < 0) return object.execute_fail(state, statement, outcome);
  // The returned value stays in the working pool until the caller takes it.
  state.pool_mark = before;
  // With the pool left as it is, the executor's after-steps are these two.
  if (state.value.debug_changed || state.value.truncated) object.execute_after_evaluation(state, -1);
  *finished = true;
  return object.execute_return(state);
}
