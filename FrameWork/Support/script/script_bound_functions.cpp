// Function bodies as steps: a called function whose body holds only if
// tests without else, expression statements and returns that the short path
// runs is compiled on a call into one step per statement. A call then goes
// from step to step with the bookkeeping run_statements does for each (the
// same block, pool and value words) and none of its look-ups; whatever a
// step cannot run goes to the executor's loop from that statement.
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_bound_integer.h"
#include "FrameWork/Support/script/script_frames.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

bool is_else(script& object, int statement) {
  const uint32_t keyword = object.execute_keyword_of(statement);
  return keyword == SL_KEYWORD_ELSE || keyword == SL_KEYWORD_ELSEIF;
}

}  // namespace

// The steps of a body, or FUNCTION_NONE for a body with anything else in it.
// A body is compiled once: what it holds does not change while the program
// stands (its statements' forms are found as they are first run).
int32_t sl_bound::compile_function(script& object, int first_statement) {
  const sl_statement_plan_s* declaration = plan_of(object, first_statement);
  const sl_statement_s* entry = object.program.epm.at(first_statement);
  if (declaration == nullptr || entry == nullptr || (entry->word & SEP_KIND_MASK) != SEP_DECLARATION)
    return sl_statement_plan_s::FUNCTION_NONE;
  const int count = object.program.epm.count();
  sl_function_unit_s unit;
  unit.body_first = first_statement + 1;
  unit.body_end = declaration->closing;
  if (unit.body_end <= unit.body_first || unit.body_end >= count) return sl_statement_plan_s::FUNCTION_NONE;
  for (int statement = unit.body_first; statement < unit.body_end; ++statement) {
    sl_function_step_s step;
    const uint32_t word = object.program.epm.at(statement)->word;
    const uint32_t kind = word & SEP_KIND_MASK;
    if (kind == 0 || (word & SEP_SKIP_MASK)) {
      unit.steps.push_back(step);
      continue;
    }
    if (kind == SEP_DECLARATION) return sl_statement_plan_s::FUNCTION_NONE;
    const sl_statement_plan_s* plan = plan_of(object, statement);
    if (plan == nullptr) return sl_statement_plan_s::FUNCTION_NONE;
    if (plan->short_path == SHORT_UNKNOWN) {
      plan_short_path(object, statement);
      plan = plan_of(object, statement);
    }
    // The next statements as run_statements finds them; the look-ups may
    // move the plans, so each is read before them.
    const uint8_t what = plan->short_path;
    const uint32_t keyword = plan->keyword;
    const int32_t closing = plan->closing;
    if (what == SHORT_TEST && keyword == SL_KEYWORD_IF) {
      const int after = object.run_skip_else(closing + 1);
      if (closing <= statement || closing >= unit.body_end || after < 0 || after >= count || is_else(object, after))
        return sl_statement_plan_s::FUNCTION_NONE;
      step.kind = SL_FUNCTION_IF;
      step.closing = closing;
      step.next = after;
    } else if (what == SHORT_IF_END) {
      const int after = object.run_skip_else(statement + 1);
      if (after < 0 || after >= count || is_else(object, after)) return sl_statement_plan_s::FUNCTION_NONE;
      step.kind = SL_FUNCTION_IF_END;
      step.next = after;
    } else if (what == SHORT_STATEMENT) {
      step.kind = SL_FUNCTION_STATEMENT;
    } else if (what == SHORT_RETURN) {
      step.kind = SL_FUNCTION_RETURN;
    } else {
      return sl_statement_plan_s::FUNCTION_NONE;
    }
    unit.steps.push_back(step);
  }
  sl_bound_program_s& program = *object.execute.bound;
  unit.forms = program.forms.data();
  program.functions.push_back(std::move(unit));
  return static_cast<int32_t>(program.functions.size() - 1);
}

int sl_bound::run_body(script& object, sl_call_state_s& state) {
  sl_bound_program_s* program = object.execute.bound.get();
  const int first = state.call->first_statement;
  if (program == nullptr || state.call->depth == 0 || state.statement != first + 1 || first < 0 ||
      size_t(first) >= program->plans.size())
    return object.execute_loop(state);
  return run_steps(object, state, program->plans[size_t(first)]);
}

int sl_bound::run_steps(script& object, sl_call_state_s& state, const sl_statement_plan_s& plan) {
  int32_t unit = plan.function_unit;
  if (unit == sl_statement_plan_s::FUNCTION_UNKNOWN) {
    const int first = state.call->first_statement;
    unit = compile_function(object, first);
    object.execute.bound->plans[size_t(first)].function_unit = unit;
  }
  if (unit < 0 || !short_path_open(object, state)) return object.execute_loop(state);
  // A body of ints alone gets its register code once its forms are found,
  // for the calls after this one. A recursive function's statements are
  // bound as its first calls return, so the tries are spaced out (at calls
  // 1, 2, 4, ...); from the 64th a statement still not run twice is left to
  // the executor, where it is reached.
  if (plan.register_function == sl_statement_plan_s::FUNCTION_UNKNOWN) {
    const int first = state.call->first_statement;
    const uint32_t calls = ++object.execute.bound->plans[size_t(first)].register_calls;
    if ((calls & (calls - 1)) == 0) {
      const int32_t made = compile_registers(object, first, unit, state.function_entry, calls >= 64);
      if (made != sl_statement_plan_s::FUNCTION_UNKNOWN) object.execute.bound->plans[size_t(first)].register_function = made;
    }
  }
  return run_function_steps(object, state, unit);
}

// The steps from the call's entry on. Each does what run_statements does for
// its statement; a step that cannot leaves the statement to the executor's
// loop untouched.
int sl_bound::run_function_steps(script& object, sl_call_state_s& state, int32_t index) {
  sl_bound_program_s* const program = object.execute.bound.get();
  sl_function_unit_s& unit = program->functions[size_t(index)];
  // The unit's forms lie in the table it was made with.
  const sl_bound_form_s* const forms = program->forms.data();
  if (unit.forms != forms) return object.execute_loop(state);
  // Held apart from the state, whose byte stores would make the compiler
  // read them again after each.
  sl_function_step_s* const steps = unit.steps.data();
  const int body_first = unit.body_first, body_end = unit.body_end;
  variable_pool* const globals = object.globals.get();
  variable_pool* const locals = state.frame != nullptr ? state.frame->pool : nullptr;
  xStringPool* const working = object.working_pool();
  int statement = state.statement;
  while (statement >= body_first && statement < body_end) {
    sl_function_step_s& step = steps[statement - body_first];
    const uint8_t kind = step.kind;
    if (kind == SL_FUNCTION_SKIP) {
      state.statement = ++statement;
      continue;
    }
    if (kind == SL_FUNCTION_IF_END) {
      // As run_statements closes an if block that ran to its end.
      if (state.level <= 1) break;
      state.previous = statement;
      state.call_debug[0] = state.call_debug[1] = 0;
      --state.level;
      state.statement = statement = step.next;
      continue;
    }
    if (kind == SL_FUNCTION_IF && state.level + 1 >= SL_BLOCK_LEVELS) break;
    const sl_bound_form_s* form = step.form;
    if (form == nullptr) {
      sl_statement_plan_s& plan = program->plans[size_t(statement)];
      form = plan.short_table == forms ? plan.short_found : short_form(*program, plan);
      if (form == nullptr) break;
      step.form = form;
    }
    const int before = working->get_pool_size();
    if (kind == SL_FUNCTION_RETURN) {
      bool finished = false;
      const int result = run_return(object, state, *form, before, &finished);
      if (result < 0 || finished) return result;
      break;
    }
    // If tests and statements of the integer path alone: one whose form
    // calls or converts goes to the executor, which runs it as before.
    if (!form->plain_integer) break;
    const int outcome = sl_bound_integer::run_rules(globals, locals, *form, &state.value);
    if (outcome == HAND_OVER || outcome == RUN_IN_FULL) break;
    state.previous = statement;
    if (outcome < 0) return object.execute_fail(state, statement, outcome);
    state.call_debug[0] = state.call_debug[1] = 0;
    state.pool_mark = before;
    const int next = step.next;
    const int32_t closing = step.closing;
    const bool warned = state.value.truncated != 0;
    const bool truth = state.value.truth != 0;
    if (kind == SL_FUNCTION_IF) {
      // The block opened and, for a false test, closed again.
      const int level = state.level + 1;
      state.blocks[level] = sl_brace_s{truth ? SL_KEYWORD_IF : 0u, 0, statement, {static_cast<uint32_t>(closing), 0}};
      state.block_opened = true;
      state.level = truth ? level : level - 1;
      statement = truth ? statement + 1 : next;
    } else {
      state.block_opened = false;
      ++statement;
    }
    state.statement = statement;
    // Integer rules put nothing into the working pool: it is as before.
    if (warned) {
      object.execute_warn_truncated(state.previous);
      if (!short_path_open(object, state)) break;
    }
  }
  return object.execute_loop(state);
}
