// The executor's short path: runs of statements whose evaluations all have
// bound integer forms (integer expression statements, for and while tests,
// a for loop's closing brace with its increment) go here, with the block,
// for-loop and working-pool bookkeeping the executor does for each but
// without its general layers. Anything else goes back to the executor.
#include <cstddef>
#include <memory>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_bound_integer.h"
#include "FrameWork/Support/script/script_bound_numbers.h"
#include "FrameWork/Support/script/script_frames.h"
#include "FrameWork/Support/script/variable_pool.h"

// A statement the short path runs: one without a keyword that opens no
// block, a for (once started) or while statement that opens one, a for or
// while loop's closing brace. What each evaluates is what the executor
// evaluates for it (execute_run_statement, execute_evaluate_for).
void sl_bound::plan_short_path(script& object, int statement) {
  const sl_statement_s* entry = object.program.epm.at(statement);
  const sl_statement_plan_s* found = plan_of(object, statement);
  if (entry == nullptr || found == nullptr) return;
  // The opener's plan first: making it may move the plans.
  const sl_statement_plan_s* opener = (entry->word & SEP_CLOSE_BLOCK) ? plan_of(object, found->opener) : nullptr;
  sl_statement_plan_s& plan = object.execute.bound->plans[size_t(statement)];
  plan.short_path = SHORT_NEVER;
  plan.short_evaluates = false;
  plan.short_truth = 0;
  plan.short_statement = statement;
  plan.short_first = plan.short_end = 0;
  const uint32_t word = entry->word;
  // A for statement's part (the condition 1, the increment 2).
  auto for_part = [&](int owner, const sl_statement_plan_s& owner_plan, int part) {
    const sl_statement_s* owner_entry = object.program.epm.at(owner);
    const sl_term_s* keyword = owner_entry ? object.program.esm.at(owner_entry->first_term + 1) : nullptr;
    plan.short_statement = owner;
    plan.short_truth = part == 1 ? 1 : 0;
    if (keyword == nullptr || owner_entry->first_rule < 0) return;
    plan.short_first = owner_plan.part_first[part];
    plan.short_end = owner_plan.part_end[part];
    plan.short_evaluates = plan.short_end > plan.short_first;
  };
  if (word & SEP_CLOSE_BLOCK) {
    if (opener == nullptr) return;
    // As execute_close_brace tells the owners apart.
    switch (plan.owner) {
      case SL_KEYWORD_FOR:
        for_part(plan.opener, *opener, 2);
        plan.short_path = SHORT_FOR_END;
        break;
      case SL_KEYWORD_DO:
      case SL_KEYWORD_WHILE: plan.short_path = SHORT_WHILE_END; break;
      case SL_KEYWORD_IF:
      case SL_KEYWORD_ELSEIF: plan.short_path = SHORT_IF_END; break;
      default: plan.short_path = SHORT_BLOCK_END; break;
    }
    return;
  }
  if (entry->first_rule < 0) return;
  if (plan.keyword == 0) {
    if (word & SEP_OPEN_BLOCK) return;
    plan.short_evaluates = true;
    plan.short_path = SHORT_STATEMENT;
  } else if (plan.keyword == SL_KEYWORD_FOR || plan.keyword == SL_KEYWORD_WHILE || plan.keyword == SL_KEYWORD_IF) {
    if ((word & SEP_KIND_MASK) != SEP_CONDITION || !(word & SEP_OPEN_BLOCK)) return;
    if (plan.keyword == SL_KEYWORD_FOR)
      for_part(statement, plan, 1);
    else
      plan.short_evaluates = true;
    plan.short_path = SHORT_TEST;
  } else if (plan.keyword == SL_KEYWORD_RETURN) {
    if ((word & SEP_KIND_MASK) != SEP_CONDITION || (word & SEP_OPEN_BLOCK)) return;
    plan.short_evaluates = true;
    plan.short_path = SHORT_RETURN;
  }
}

namespace {

// A bound form the short path runs: an integer form, or one that calls no
// built-in function (a built-in may start the debugger or the trace, or load
// again). A user function may do the same, so after a statement that called
// one the path checks again whether it may go on. A return ends the call
// whatever its form did, so any bound form will do there.
bool usable(const sl_bound_form_s& slot, const sl_statement_plan_s& plan) {
  return slot.state == sl_bound_form_s::BOUND && slot.first_rule == plan.short_first &&
         slot.end_rule == plan.short_end &&
         (slot.plain_integer || plan.short_path == sl_bound::SHORT_RETURN ||
          (!slot.lone_text && !slot.builtin_calls));
}

// The form found before: a bound form stays usable while its table stands.
inline const sl_bound_form_s* known_short_form(const sl_bound_program_s& program, const sl_statement_plan_s& plan) {
  return plan.short_table == program.forms.data() ? plan.short_found : nullptr;
}

}  // namespace

const sl_bound_form_s* sl_bound::short_form(sl_bound_program_s& program, sl_statement_plan_s& plan) {
  const size_t at = size_t(plan.short_statement) * sl_bound_program_s::FORMS_PER_STATEMENT;
  if (at + sl_bound_program_s::FORMS_PER_STATEMENT > program.forms.size()) return nullptr;
  const sl_bound_form_s* slots = &program.forms[at];
  // The slots are taken in order, as form_of takes them.
  for (int k = 0; k < sl_bound_program_s::FORMS_PER_STATEMENT; ++k) {
    if (slots[k].state == sl_bound_form_s::UNSEEN) return nullptr;
    if (usable(slots[k], plan)) {
      plan.short_slot = static_cast<int8_t>(k);
      plan.short_found = &slots[k];
      plan.short_table = program.forms.data();
      return &slots[k];
    }
  }
  return nullptr;
}

int sl_bound::run_statements(script& object, sl_call_state_s& state, bool* finished) {
  sl_bound_program_s* program = object.execute.bound.get();
  if (program == nullptr) return 0;
  variable_pool* globals = object.globals.get();
  variable_pool* locals = state.frame != nullptr ? state.frame->pool : nullptr;
  xStringPool* working = object.working_pool();
  const int count = object.program.epm.count();
  // The statements run here call nothing that could start the debugger,
  // the trace or the break key, but for the truncation warning's log.
  if (!short_path_open(object, state)) return 0;
  // The working pool's size as the last statement left it, while known
  // (integer rules put nothing into it), else -1.
  int pool_size = -1;
  while (state.statement < count) {
    const int statement = state.statement;
    // A statement planned for this path has passed the checks below before
    // (a statement's word does not change while the program runs).
    const bool planned = size_t(statement) < program->plans.size() &&
                         program->plans[size_t(statement)].short_path > SHORT_NEVER;
    if (!planned) {
      const uint32_t word = object.program.epm.at(statement)->word;
      const uint32_t kind = word & SEP_KIND_MASK;
      // The statements the executor passes by.
      if (kind == 0 || (word & SEP_SKIP_MASK)) {
        ++state.statement;
        continue;
      }
      // A declaration is the executor's (a function's first statement is
      // one): it is not tried here again.
      if (kind == SEP_DECLARATION) {
        if (size_t(statement) < program->plans.size()) program->plans[size_t(statement)].short_path = SHORT_NEVER;
        return 0;
      }
      if (size_t(statement) >= program->plans.size() ||
          program->plans[size_t(statement)].short_path == SHORT_UNKNOWN) {
        plan_short_path(object, statement);
        program = object.execute.bound.get();
        if (size_t(statement) >= program->plans.size()) return 0;
      }
    }
    sl_statement_plan_s& plan = program->plans[size_t(statement)];
    const uint8_t what = plan.short_path;
    if (what <= SHORT_NEVER) return 0;
    // Whatever would send the statement back to the executor is checked
    // before its evaluation, which is the first thing done: a statement
    // whose form is not a bound integer form is left untouched.
    if (what == SHORT_TEST) {
      if (state.level + 1 >= SL_BLOCK_LEVELS) return 0;
      if (plan.keyword == SL_KEYWORD_FOR && !sl_for_started(state, statement)) return 0;
    } else if (what != SHORT_STATEMENT && what != SHORT_RETURN) {
      if (state.call->depth != 0 && state.level <= 1) return 0;
    }
    // A loop whose statements are all integer statements (but for calls
    // passed back here) runs as one unit, from its test or after a call.
    int ran = LOOP_NOT_RUN;
    int after = 0;
    if (plan.entry_loop >= 0)
      ran = run_loop_from(object, state, plan, &after);
    else if (what == SHORT_TEST && plan.loop != sl_statement_plan_s::LOOP_NONE && plan.keyword != SL_KEYWORD_IF)
      ran = run_loop(object, state, statement, &after);
    if (ran != LOOP_NOT_RUN) {
      if (ran == LOOP_STOPPED) return 0;
      program = object.execute.bound.get();
      pool_size = -1;
      if (ran == LOOP_PASSED) continue;
      if (after < 0 || after >= count) return object.execute_leave_block(state, after, finished);
      state.statement = after;
      if (ran == LOOP_WARNED && !short_path_open(object, state)) return 0;
      continue;
    }
    const int before = pool_size >= 0 ? pool_size : working->get_pool_size();
    pool_size = -1;
    bool integer = true;
    std::shared_ptr<sl_bound_program_s> hold;
    if (plan.short_evaluates) {
      // The value is written only when the form runs to its end.
      const sl_bound_form_s* form = known_short_form(*program, plan);
      if (form == nullptr) form = short_form(*program, plan);
      if (form == nullptr) return 0;
      if (what == SHORT_RETURN) return run_return(object, state, *form, before, finished);
      integer = form->plain_integer;
      // A called function may load the script again, which drops the forms
      // and plans: they are kept until this statement is done.
      if (form->user_calls > 0) hold = object.execute.bound;
      int outcome = 0;
      if (integer) {
        outcome = sl_bound_integer::run_rules(globals, locals, *form, &state.value);
      } else {
        outcome = sl_bound_numbers::run_numbers(globals, locals, *form, &state.value);
        if (outcome == RUN_IN_FULL) {
          sl_evaluate_s request{};
          request.statement = plan.short_statement;
          request.first_rule = plan.short_first;
          request.end_rule = plan.short_end;
          request.call_depth = state.call->depth + 1;
          request.function_name = state.call->name;
          request.local_pool = locals;
          outcome = run(object, request, *form, &state.value);
        }
      }
      if (outcome == HAND_OVER || outcome == RUN_IN_FULL) return 0;
      if (outcome < 0) {
        // As the executor meets it: logged at the statement, the call ends.
        state.previous = statement;
        return object.execute_fail(state, statement, outcome);
      }
    } else if (what == SHORT_TEST || what == SHORT_FOR_END) {
      state.value = sl_statement_value_s{};
      state.value.truth = plan.short_truth;
    }
    state.previous = statement;
    state.call_debug[0] = state.call_debug[1] = 0;
    int next = statement + 1;
    bool warned = false;
    switch (what) {
      case SHORT_STATEMENT:
        state.block_opened = false;
        state.pool_mark = before;
        break;
      case SHORT_TEST:
        ++state.level;
        state.blocks[state.level] = sl_brace_s{0, 0, statement, {static_cast<uint32_t>(plan.closing), 0}};
        state.block_opened = true;
        state.pool_mark = before;
        break;
      case SHORT_FOR_END:
      case SHORT_WHILE_END:  // back to the loop's statement
        if (state.level > 0) --state.level;
        next = plan.opener;
        break;
      case SHORT_IF_END:  // past the rest of the if chain with its blocks
        if (state.level > 0) --state.level;
        pool_size = -1;
        next = object.run_skip_else(statement + 1);
        while (next >= 0) {
          const uint32_t keyword = object.execute_keyword_of(next);
          if (keyword != SL_KEYWORD_ELSE && keyword != SL_KEYWORD_ELSEIF) break;
          const int closing = object.execute_closing_of(next);
          if (closing < 0) break;
          next = object.run_skip_else(closing + 1);
        }
        break;
      default:
        if (state.level > 0) --state.level;
        break;
    }
    // As execute_after_evaluation, whose steps for an integer value, which
    // leaves no text and no debugger change, are these.
    if (!integer) {
      object.execute_after_evaluation(state, before);
      warned = true;
    } else if (what == SHORT_STATEMENT || what == SHORT_TEST || what == SHORT_FOR_END) {
      // Integer rules put nothing into the working pool: its end and the
      // terminator there are as the last statement left them.
      const int after = working->get_pool_size();
      if (before < after) working->set_last_position_and_truncate(before);
      pool_size = before < after ? before : after;
      if (state.value.truncated) {
        object.execute_warn_truncated(statement);
        warned = true;
        pool_size = -1;
      }
    }
    if (what == SHORT_TEST) {
      sl_brace_s& block = state.blocks[state.level];
      if (state.value.truth != 0) {
        block.keyword = plan.keyword;
      } else if (plan.keyword == SL_KEYWORD_IF) {
        // Past the block to an else, an elseif or what follows.
        pool_size = -1;
        // (A call in the test that loaded the script again leaves it to the executor.)
        const bool same_program = !hold || object.execute.bound == hold;
        if (same_program && plan.if_false_next == sl_statement_plan_s::NEXT_UNKNOWN) {
          // As execute_false_condition finds it; the look-ups may move the plans.
          const int after = object.run_skip_else(plan.closing + 1);
          int32_t found = sl_statement_plan_s::NEXT_GENERAL;
          if (after >= 0 && after < count) {
            const uint32_t keyword = object.execute_keyword_of(after);
            if (keyword != SL_KEYWORD_ELSE && keyword != SL_KEYWORD_ELSEIF) found = after;
          }
          program = object.execute.bound.get();
          program->plans[size_t(statement)].if_false_next = found;
        }
        const int32_t plain_next =
            same_program ? program->plans[size_t(statement)].if_false_next : sl_statement_plan_s::NEXT_GENERAL;
        if (plain_next >= 0) {
          // The block opened above is closed again and the run goes on past it.
          --state.level;
          state.statement = plain_next;
        } else {
          const int result = object.execute_false_condition(state, finished);
          if (result < 0 || *finished) return result;
        }
        if (hold && object.execute.bound != hold) return 0;
        if ((warned || hold) && !short_path_open(object, state)) return 0;
        continue;
      } else {
        if (plan.keyword == SL_KEYWORD_FOR) sl_for_clear(state, statement);
        if (state.level > 0) --state.level;
        next = static_cast<int>(block.spare[0]) + 1;
      }
    }
    if (next < 0 || next >= count) return object.execute_leave_block(state, next, finished);
    state.statement = next;
    if (hold) {
      // After a user call: the executor goes on when it loaded the script
      // again or turned on what watches each statement.
      if (object.execute.bound != hold || !short_path_open(object, state)) return 0;
      continue;
    }
    if (warned && !short_path_open(object, state)) return 0;
  }
  return 0;
}
