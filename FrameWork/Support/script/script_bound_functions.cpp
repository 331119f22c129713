// Function bodies as steps: a called function's body is compiled on a call
// into one step per statement, its if, elseif and else chains resolved to
// the statements each way goes on at. A call then goes from step to step
// with the bookkeeping the executor does for each (the same block, pool and
// value words) and none of its look-ups; whatever a step cannot run goes to
// the executor's loop from that statement.
#include <cstring>
#include <memory>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_bound_integer.h"
#include "FrameWork/Support/script/script_bound_numbers.h"
#include "FrameWork/Support/script/script_frames.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

bool is_else(script& object, int statement) {
  const uint32_t keyword = object.execute_keyword_of(statement);
  return keyword == SL_KEYWORD_ELSE || keyword == SL_KEYWORD_ELSEIF;
}

}  // namespace

// The steps of a body, or FUNCTION_NONE for a body that is not one.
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
    if (kind == SEP_DECLARATION) {
      step.kind = SL_FUNCTION_DECLARATION;
      unit.plain_steps = false;
      unit.steps.push_back(step);
      continue;
    }
    const sl_statement_plan_s* plan = plan_of(object, statement);
    if (plan == nullptr) return sl_statement_plan_s::FUNCTION_NONE;
    if (plan->short_path == SHORT_UNKNOWN) {
      plan_short_path(object, statement);
      plan = plan_of(object, statement);
    }
    // The next statements as the executor finds them; the look-ups may
    // move the plans, so each is read before them.
    const uint8_t what = plan->short_path;
    const uint32_t keyword = plan->keyword;
    const int32_t closing = plan->closing;
    const bool test = (what == SHORT_TEST && keyword == SL_KEYWORD_IF) ||
                      (what == SHORT_KEYWORD && keyword == SL_KEYWORD_ELSEIF && (word & SEP_OPEN_BLOCK) &&
                       (word & SEP_KIND_MASK) == SEP_CONDITION);
    step.kind = SL_FUNCTION_EXECUTOR;
    if (test && closing > statement && closing < unit.body_end) {
      find_false_way(object, statement);
      const sl_statement_plan_s& tested = object.execute.bound->plans[size_t(statement)];
      if (tested.false_way != sl_statement_plan_s::FALSE_GENERAL) {
        step.closing = closing;
        step.next = tested.if_false_next;
        step.next_elseif = tested.false_way == sl_statement_plan_s::FALSE_ELSEIF;
        step.else_closing = tested.false_way == sl_statement_plan_s::FALSE_ELSE ? tested.false_else_closing : -1;
        const bool plain = keyword == SL_KEYWORD_IF && !is_else(object, step.next);
        step.kind = plain ? SL_FUNCTION_IF : keyword == SL_KEYWORD_IF ? SL_FUNCTION_CHAIN_IF : SL_FUNCTION_ELSEIF;
      }
    } else if (what == SHORT_IF_END) {
      const int after = object.run_skip_else(statement + 1);
      if (after >= 0 && after < count && !is_else(object, after)) {
        step.kind = SL_FUNCTION_IF_END;
        step.next = after;
      } else {
        step.next = chain_end(object, statement);
        if (step.next >= 0 && step.next < count) step.kind = SL_FUNCTION_CHAIN_END;
      }
    } else if (what == SHORT_BLOCK_END) {
      step.kind = SL_FUNCTION_BLOCK_END;
      step.next = statement + 1;
    } else if (what == SHORT_STATEMENT) {
      step.kind = SL_FUNCTION_STATEMENT;
    } else if (what == SHORT_RETURN) {
      step.kind = SL_FUNCTION_RETURN;
    }
    if (step.kind > SL_FUNCTION_RETURN) unit.plain_steps = false;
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
  // for the calls after this one: first tried once every statement that has
  // run once has run twice, and again, when that try lacked the forms of
  // statements not run yet, at the call after the last of them is found (a
  // recursive function's statements are bound as its first calls return).
  // From the 64th call (and at each power of two after it) a statement
  // still not run twice is left to the executor, where it is reached.
  if (plan.register_function == sl_statement_plan_s::FUNCTION_UNKNOWN) {
    const int first = state.call->first_statement;
    sl_bound_program_s& program = *object.execute.bound;
    const uint32_t calls = ++program.plans[size_t(first)].register_calls;
    const bool last_tries = calls >= 64;
    sl_function_unit_s& steps = program.functions[size_t(unit)];
    const bool due = last_tries           ? (calls & (calls - 1)) == 0
                     : steps.waits.empty() ? calls >= 2 && !forms_pending(program, steps.body_first, steps.body_end)
                                           : waited_forms_found(program, steps, first);
    if (due) {
      const int32_t made = compile_registers(object, first, unit, state.function_entry, last_tries);
      if (made != sl_statement_plan_s::FUNCTION_UNKNOWN) object.execute.bound->plans[size_t(first)].register_function = made;
    }
  }
  return run_function_steps(object, state, unit);
}


namespace {

// A test's block opened as execute_run_statement opens it.
inline void open_block(sl_call_state_s& state, int statement, int32_t closing) {
  ++state.level;
  state.blocks[state.level] = sl_brace_s{0, 0, statement, {static_cast<uint32_t>(closing), 0}};
  state.block_opened = true;
}

}  // namespace

// The steps from the call's entry on. Each does what the executor does for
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
  // A call a statement makes may load the script again, which drops the
  // steps: they are kept until the run ends, and left after such a call.
  std::shared_ptr<sl_bound_program_s> hold;
  int statement = state.statement;
  while (statement >= body_first && statement < body_end) {
    sl_function_step_s& step = steps[statement - body_first];
    const uint8_t kind = step.kind;
    if (kind == SL_FUNCTION_SKIP) {
      state.statement = ++statement;
      continue;
    }
    if (kind == SL_FUNCTION_DECLARATION) {
      // The executor passes a called function's declarations by.
      if (state.call->depth == 0) break;
      state.statement = ++statement;
      continue;
    }
    if (kind == SL_FUNCTION_IF_END || kind == SL_FUNCTION_CHAIN_END || kind == SL_FUNCTION_BLOCK_END) {
      // As execute_close_brace leaves a block that ran to its end.
      if (state.level <= 1) break;
      state.previous = statement;
      state.call_debug[0] = state.call_debug[1] = 0;
      --state.level;
      state.statement = statement = step.next;
      continue;
    }
    if (kind == SL_FUNCTION_EXECUTOR) break;
    const bool test = kind == SL_FUNCTION_IF || kind == SL_FUNCTION_CHAIN_IF || kind == SL_FUNCTION_ELSEIF;
    if (test && state.level + 1 >= SL_BLOCK_LEVELS) break;
    // An elseif is reached from its chain's false test alone.
    if (kind == SL_FUNCTION_ELSEIF && !state.elseif_allowed) break;
    const sl_bound_form_s* form = step.form;
    if (form == nullptr) {
      sl_statement_plan_s& plan = program->plans[size_t(statement)];
      form = plan.short_table == forms ? plan.short_found : short_form(*program, plan);
      step.form = form;
    }
    const int before = working->get_pool_size();
    if (kind == SL_FUNCTION_RETURN) {
      if (form == nullptr) break;
      bool finished = false;
      const int result = run_return(object, state, *form, before, &finished);
      if (result < 0 || finished) return result;
      break;
    }
    // The evaluation: a plain integer form on the integer path; a form that
    // calls user functions or reads numbers through its runner; anything
    // else (a built-in call, a form not yet bound) through the executor's
    // own request, as its statement step makes it.
    bool plain = form != nullptr && form->plain_integer;
    bool called = false;
    int outcome = 0;
    if (plain) {
      outcome = sl_bound_integer::run_rules(globals, locals, *form, &state.value);
      if (outcome == HAND_OVER || outcome == RUN_IN_FULL) break;
      state.previous = statement;
      if (outcome < 0) return object.execute_fail(state, statement, outcome);
      state.call_debug[0] = state.call_debug[1] = 0;
      // Integer rules put nothing into the working pool, but for a text read
      // of a variable of another type.
      if (working->get_pool_size() > before) working->set_last_position_and_truncate(before);
    } else {
      hold = object.execute.bound;
      if (form != nullptr) {
        called = form->user_calls > 0 || form->builtin_calls;
        outcome = run_short_form(object, state, *form, statement);
        if (outcome == HAND_OVER || outcome == RUN_IN_FULL) break;
        state.previous = statement;
        state.call_debug[0] = state.call_debug[1] = 0;
      } else {
        called = true;
        state.previous = statement;
        state.call_debug[0] = state.call_debug[1] = 0;
        std::memset(&state.value, 0, sizeof state.value);
        outcome = object.execute_evaluate(state, statement, 0, 0);
      }
      if (outcome < 0) return object.execute_fail(state, statement, outcome);
    }
    state.pool_mark = before;
    if (!test) {
      state.block_opened = false;
      ++statement;
    } else {
      open_block(state, statement, step.closing);
    }
    if (!plain) {
      object.execute_after_evaluation(state, before);
    } else if (state.value.truncated) {
      object.execute_warn_truncated(state.previous);
    }
    if (test) {
      if (kind == SL_FUNCTION_ELSEIF) state.elseif_allowed = false;
      if (state.value.truth != 0) {
        state.blocks[state.level].keyword = kind == SL_FUNCTION_ELSEIF ? SL_KEYWORD_ELSEIF : SL_KEYWORD_IF;
        ++statement;
      } else {
        // Past the block to the statement after it, an elseif or an else's block.
        --state.level;
        statement = step.next;
        if (kind != SL_FUNCTION_IF) {
          if (step.else_closing >= 0) {
            ++state.level;
            state.blocks[state.level] = sl_brace_s{SL_KEYWORD_ELSE, 0, statement,
                                                   {static_cast<uint32_t>(step.else_closing), 0}};
            ++statement;
          } else if (step.next_elseif) {
            state.elseif_allowed = true;
          }
        }
      }
    }
    state.statement = statement;
    // After a call or a warning the executor goes on when the script was
    // loaded again or what watches each statement was turned on.
    if ((called || state.value.truncated) && (object.execute.bound.get() != program || !short_path_open(object, state)))
      return object.execute_loop(state);
  }
  return object.execute_loop(state);
}
