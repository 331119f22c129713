// The executor's short path: runs of statements whose evaluations all have
// bound integer forms (integer expression statements, for and while tests,
// a for loop's closing brace with its increment) go here, with the block,
// for-loop and working-pool bookkeeping the executor does for each but
// without its general layers. Anything else goes back to the executor.
// With the register machine on it runs top-level code alone: a call's
// statements are the executor's, its loops entered on the machine from
// enter_machine_loop.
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
  // (A case or default label is reached as a statement when a case above
  // it falls through: the executor's step evaluates it and checks its block.)
  if ((word & SEP_KIND_MASK) == SEP_CONDITION &&
      (plan.keyword == SL_KEYWORD_BREAK || plan.keyword == SL_KEYWORD_CONTINUE || plan.keyword == SL_KEYWORD_SWITCH ||
       plan.keyword == SL_KEYWORD_ELSEIF || plan.keyword == SL_KEYWORD_CASE || plan.keyword == SL_KEYWORD_DEFAULT)) {
    plan.short_path = SHORT_KEYWORD;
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

// What run_statements keeps through one run. The plans are made for every
// statement at once, so they stay where they are while the program stands.
struct short_run_s {
  sl_bound_program_s* program;
  sl_statement_plan_s* plans;
  size_t planned;  // how many there are: none until the first is made
  variable_pool* globals;
  variable_pool* locals;
  xStringPool* working;
  int count;
  // The working pool's size as the last statement left it, while known
  // (integer rules put nothing into it), else -1.
  int pool_size;
};

void take_plans(short_run_s& run, sl_bound_program_s* program) {
  run.program = program;
  run.plans = program->plans.data();
  run.planned = program->plans.size();
}

// A test's block opened as execute_statement opens it.
inline void open_test_block(sl_call_state_s& state, const sl_statement_plan_s& plan, int statement, int before) {
  ++state.level;
  state.blocks[state.level] = sl_brace_s{0, 0, statement, {static_cast<uint32_t>(plan.closing), 0}};
  state.block_opened = true;
  state.pool_mark = before;
}

// A closing brace as execute_close_brace leaves its block: the statement
// the run goes on at.
int close_block(script& object, sl_call_state_s& state, const sl_statement_plan_s& plan, int statement) {
  if (state.level > 0) --state.level;
  switch (plan.short_path) {
    case sl_bound::SHORT_FOR_END:
    case sl_bound::SHORT_WHILE_END:  // back to the loop's statement
      return plan.opener;
    case sl_bound::SHORT_IF_END:  // past the rest of the if chain with its blocks
      return plan.chain_known ? plan.chain_next : sl_bound::chain_end(object, statement);
    default: return statement + 1;
  }
}

}  // namespace

namespace {

// A bound form the short path runs: any but a lone text literal. A user or
// built-in function it calls may start the debugger or the trace, or load
// again, so after a statement that called one the path checks again whether
// it may go on. A return ends the call whatever its form did, so any bound
// form will do there.
bool usable(const sl_bound_form_s& slot, const sl_statement_plan_s& plan) {
  return slot.state == sl_bound_form_s::BOUND && slot.first_rule == plan.short_first &&
         slot.end_rule == plan.short_end &&
         (slot.plain_integer || plan.short_path == sl_bound::SHORT_RETURN || !slot.lone_text);
}

// The form found before: a bound form stays usable while its table stands.
inline const sl_bound_form_s* known_short_form(const sl_bound_program_s& program, const sl_statement_plan_s& plan) {
  return plan.short_table == program.forms.data() ? plan.short_found : nullptr;
}

}  // namespace

void sl_bound::find_false_way(script& object, int statement) {
  const sl_statement_plan_s* found = plan_of(object, statement);
  if (found == nullptr) return;
  const int closing = found->closing;
  const int count = object.program.epm.count();
  int8_t way = sl_statement_plan_s::FALSE_GENERAL;
  int32_t else_closing = -1;
  const int after = closing < 0 ? -1 : object.run_skip_else(closing + 1);
  if (after >= 0 && after < count) {
    const uint32_t keyword = object.execute_keyword_of(after);
    if (keyword == SL_KEYWORD_ELSEIF) {
      way = sl_statement_plan_s::FALSE_ELSEIF;
    } else if (keyword != SL_KEYWORD_ELSE || !(object.program.epm.at(after)->word & SEP_OPEN_BLOCK)) {
      way = sl_statement_plan_s::FALSE_PAST;
    } else {
      else_closing = object.execute_closing_of(after);
      if (else_closing > after) way = sl_statement_plan_s::FALSE_ELSE;
    }
  }
  // (The look-ups may have made plans, which stay where they are.)
  sl_statement_plan_s& plan = object.execute.bound->plans[size_t(statement)];
  plan.false_way = way;
  plan.if_false_next = after;
  plan.false_else_closing = else_closing;
}

int32_t sl_bound::chain_end(script& object, int statement) {
  int next = object.run_skip_else(statement + 1);
  while (next >= 0) {
    const uint32_t keyword = object.execute_keyword_of(next);
    if (keyword != SL_KEYWORD_ELSE && keyword != SL_KEYWORD_ELSEIF) break;
    const int closing = object.execute_closing_of(next);
    if (closing < 0) break;
    next = object.run_skip_else(closing + 1);
  }
  if (plan_of(object, statement) != nullptr) {
    sl_statement_plan_s& plan = object.execute.bound->plans[size_t(statement)];
    plan.chain_known = true;
    plan.chain_next = next;
  }
  return next;
}

bool sl_bound::take_false_way(script& object, sl_call_state_s& state, sl_statement_plan_s& plan) {
  if (plan.false_way == sl_statement_plan_s::FALSE_UNKNOWN) {
    const int statement = state.statement;
    find_false_way(object, statement);
    return take_false_way(object, state, object.execute.bound->plans[size_t(statement)]);
  }
  if (plan.false_way == sl_statement_plan_s::FALSE_GENERAL) return false;
  // The block opened for the test is closed again.
  --state.level;
  state.statement = plan.if_false_next;
  if (plan.false_way == sl_statement_plan_s::FALSE_ELSEIF) {
    state.elseif_allowed = true;
  } else if (plan.false_way == sl_statement_plan_s::FALSE_ELSE) {
    ++state.level;
    state.blocks[state.level] = sl_brace_s{SL_KEYWORD_ELSE, 0, state.statement,
                                           {static_cast<uint32_t>(plan.false_else_closing), 0}};
    ++state.statement;
  }
  return true;
}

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
      plan.short_pool_kept = true;
      for (const sl_bound_rule_s& rule : slots[k].rules)
        if (rule.step == SL_STEP_TEXT_COMPARE) plan.short_pool_kept = false;
      return &slots[k];
    }
  }
  return nullptr;
}

// A switch, or an elseif reached from a false test, whose value is a plain
// integer form: evaluated on the integer path, then the executor's steps
// for its block and for the switch or the true or false test; anything
// else is the executor's step.
int sl_bound::run_test(script& object, sl_call_state_s& state, uint32_t keyword, bool* finished) {
  const int statement = state.statement;
  const sl_statement_s* entry = object.program.epm.at(statement);
  sl_bound_program_s* program = object.execute.bound.get();
  const bool elseif = keyword == SL_KEYWORD_ELSEIF;
  if ((elseif && !state.elseif_allowed) || !(entry->word & SEP_OPEN_BLOCK) || state.level + 1 >= SL_BLOCK_LEVELS ||
      program == nullptr || size_t(statement) >= program->plans.size())
    return object.execute_run_statement(state, entry->word, finished);
  sl_statement_plan_s& plan = program->plans[size_t(statement)];
  const sl_bound_form_s* form = known_short_form(*program, plan);
  if (form == nullptr) form = short_form(*program, plan);
  if (form == nullptr || (!form->plain_integer && !elseif)) return object.execute_run_statement(state, entry->word, finished);
  const int before = object.working_pool()->get_pool_size();
  variable_pool* locals = state.frame != nullptr ? state.frame->pool : nullptr;
  int outcome = 0;
  if (form->plain_integer) {
    outcome = sl_bound_integer::run_rules(object.globals.get(), locals, *form, &state.value);
  } else {
    // An elseif of any other form runs as run_statements runs an if test's.
    outcome = run_short_form(object, state, *form, statement);
  }
  if (outcome == HAND_OVER || outcome == RUN_IN_FULL) return object.execute_run_statement(state, entry->word, finished);
  if (outcome < 0) return object.execute_fail(state, statement, outcome);
  state.value.debug_mode[0] = state.value.debug_mode[1] = 0;
  open_test_block(state, plan, statement, before);
  // A switch value stays until the switch has taken it.
  object.execute_after_evaluation(state, elseif ? before : -1);
  if (!elseif) return object.execute_switch(state);
  state.elseif_allowed = false;
  if (state.value.truth == 0) {
    // (A call that loaded the script again leaves the way to the executor.)
    if (object.execute.bound.get() != program || !take_false_way(object, state, program->plans[size_t(statement)]))
      return object.execute_false_condition(state, finished);
    return 0;
  }
  state.blocks[state.level].keyword = SL_KEYWORD_ELSEIF;
  return object.execute_leave_block(state, statement + 1, finished);
}

// A keyword statement as execute_statement goes on with nothing watching
// it: a break or continue that has a block to leave jumps as the executor
// does; anything else takes the executor's own step for the statement.
int sl_bound::run_keyword(script& object, sl_call_state_s& state, uint32_t keyword, bool* finished) {
  const int statement = state.statement;
  state.previous = statement;
  state.call_debug[0] = state.call_debug[1] = 0;
  const sl_statement_s* entry = object.program.epm.at(statement);
  const sl_op_rule_s* first = entry->first_rule >= 0 ? object.program.orm.at(entry->first_rule) : nullptr;
  const bool jump = (keyword == SL_KEYWORD_BREAK || keyword == SL_KEYWORD_CONTINUE) &&
                    !(entry->word & SEP_OPEN_BLOCK) && (first == nullptr || first->o_type == SL_RULE_END);
  const int parent = !jump                         ? -1
                     : keyword == SL_KEYWORD_BREAK ? script::run_find_break_parent(state.blocks, state.level)
                                                   : script::run_find_continue_parent(state.blocks, state.level);
  if (keyword == SL_KEYWORD_ELSEIF || keyword == SL_KEYWORD_SWITCH) return run_test(object, state, keyword, finished);
  if (parent < 0) return object.execute_run_statement(state, entry->word, finished);
  // Steps 8.1 to 8.4 leave nothing for a statement that evaluates nothing.
  state.block_opened = false;
  state.value = sl_statement_value_s{};
  state.pool_mark = object.working_pool()->get_pool_size();
  state.level = parent - 1;
  const sl_brace_s& left = state.blocks[parent];
  int next = left.opener;
  if (keyword == SL_KEYWORD_BREAK) {
    object.execute_clear_for(state, left);
    next = static_cast<int>(left.spare[0]) + 1;
  } else if (left.keyword == SL_KEYWORD_FOR) {
    // The loop's increment first.
    const int before = object.working_pool()->get_pool_size();
    const int result = object.execute_evaluate_for(state, next, 2);
    if (result < 0) return object.execute_fail(state, statement, result);
    object.execute_after_evaluation(state, before);
  }
  return object.execute_leave_block(state, next, finished);
}

int sl_bound::enter_machine_loop(script& object, sl_call_state_s& state) {
  sl_bound_program_s* program = object.execute.bound.get();
  const int statement = state.statement;
  if (program == nullptr) return LOOP_NOT_RUN;
  if (size_t(statement) >= program->plans.size() || program->plans[size_t(statement)].short_path == SHORT_UNKNOWN) {
    if (object.program.epm.at(statement)->word & SEP_SKIP_MASK) return LOOP_NOT_RUN;
    plan_short_path(object, statement);
    program = object.execute.bound.get();
    if (program == nullptr || size_t(statement) >= program->plans.size()) return LOOP_NOT_RUN;
  }
  const sl_statement_plan_s& plan = program->plans[size_t(statement)];
  if (plan.short_path != SHORT_TEST || plan.keyword == SL_KEYWORD_IF || plan.machine_arrivals == UINT32_MAX)
    return LOOP_NOT_RUN;
  if (state.level + 1 >= SL_BLOCK_LEVELS || (plan.keyword == SL_KEYWORD_FOR && !sl_for_started(state, statement)) ||
      !short_path_open(object, state))
    return LOOP_NOT_RUN;
  return run_machine_loop(object, state, statement);
}

int sl_bound::run_statements(script& object, sl_call_state_s& state, bool* finished) {
  sl_bound_program_s* program = object.execute.bound.get();
  // The statements run here call nothing that could start the debugger,
  // the trace or the break key, but for the truncation warning's log and
  // the user functions they call: the check is made again after those.
  if (program == nullptr || !short_path_open(object, state)) return 0;
  short_run_s walk;
  take_plans(walk, program);
  walk.globals = object.globals.get();
  walk.locals = state.frame != nullptr ? state.frame->pool : nullptr;
  walk.working = object.working_pool();
  walk.count = object.program.epm.count();
  walk.pool_size = -1;
  // A called function may load the script again, which drops the forms
  // and plans: they are kept until the run ends.
  std::shared_ptr<sl_bound_program_s> hold;
  while (state.statement < walk.count) {
    const int statement = state.statement;
    // A statement planned for this path has passed the checks below before
    // (a statement's word does not change while the program runs).
    if (size_t(statement) >= walk.planned || walk.plans[statement].short_path <= SHORT_NEVER) [[unlikely]] {
      if (size_t(statement) < walk.planned && walk.plans[statement].short_path == SHORT_NEVER) return 0;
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
        if (size_t(statement) < walk.planned) walk.plans[statement].short_path = SHORT_NEVER;
        return 0;
      }
      plan_short_path(object, statement);
      take_plans(walk, object.execute.bound.get());
      if (size_t(statement) >= walk.planned) return 0;
    }
    sl_statement_plan_s& plan = walk.plans[statement];
    const uint8_t what = plan.short_path;
    if (what <= SHORT_NEVER) return 0;
    // Whatever would send the statement back to the executor is checked
    // before its evaluation, which is the first thing done: a statement
    // whose form is not a bound integer form is left untouched.
    if (what == SHORT_KEYWORD) [[unlikely]] {
      walk.pool_size = -1;
      // A call the statement makes may load the script again.
      hold = object.execute.bound;
      const int result = run_keyword(object, state, plan.keyword, finished);
      if (result < 0 || *finished) return result;
      if (object.execute.bound.get() != walk.program || !short_path_open(object, state)) return 0;
      continue;
    }
    if (what == SHORT_TEST) {
      if (state.level + 1 >= SL_BLOCK_LEVELS) return 0;
      if (plan.keyword == SL_KEYWORD_FOR && !sl_for_started(state, statement)) return 0;
    } else if (what != SHORT_STATEMENT && what != SHORT_RETURN) {
      if (state.call->depth != 0 && state.level <= 1) return 0;
    }
    const int before = walk.pool_size >= 0 ? walk.pool_size : walk.working->get_pool_size();
    walk.pool_size = -1;
    // The value is written only when the form runs to its end.
    const sl_bound_form_s* form = nullptr;
    bool integer = true;  // a plain integer form, or nothing evaluated
    bool called = false;  // the form calls user functions
    if (plan.short_evaluates) {
      form = known_short_form(*walk.program, plan);
      if (form == nullptr) form = short_form(*walk.program, plan);
      if (form == nullptr) return 0;
      if (what == SHORT_RETURN) return run_return(object, state, *form, before, finished);
      int outcome = 0;
      if (form->plain_integer) [[likely]] {
        outcome = sl_bound_integer::run_rules(walk.globals, walk.locals, *form, &state.value);
      } else {
        integer = false;
        called = form->user_calls > 0 || form->builtin_calls;
        if (called) hold = object.execute.bound;
        outcome = run_short_form(object, state, *form, plan.short_statement);
      }
      if (outcome != 0) [[unlikely]] {
        if (outcome == HAND_OVER || outcome == RUN_IN_FULL) return 0;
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
    if (what == SHORT_TEST) {
      open_test_block(state, plan, statement, before);
    } else if (what == SHORT_STATEMENT) {
      state.block_opened = false;
      state.pool_mark = before;
    } else {
      next = close_block(object, state, plan, statement);
    }
    // As execute_after_evaluation, whose steps for an integer value, which
    // leaves no text and no debugger change, are these.
    bool warned = false;
    if (!integer) {
      object.execute_after_evaluation(state, before);
      warned = true;
    } else if (what == SHORT_STATEMENT || what == SHORT_TEST || what == SHORT_FOR_END) {
      // Integer rules put nothing into the working pool (but a string read
      // of a variable of another type may): its end and the terminator
      // there are as the last statement left them.
      if (form == nullptr || plan.short_pool_kept) {
        walk.pool_size = before;
      } else {
        const int after = walk.working->get_pool_size();
        if (before < after) walk.working->set_last_position_and_truncate(before);
        walk.pool_size = before < after ? before : after;
      }
      if (state.value.truncated) [[unlikely]] {
        object.execute_warn_truncated(statement);
        warned = true;
        walk.pool_size = -1;
      }
    }
    // (A call that loaded the script again leaves the rest to the executor.)
    const bool reloaded = called && object.execute.bound != hold;
    if (what == SHORT_TEST) {
      sl_brace_s& block = state.blocks[state.level];
      if (state.value.truth != 0) {
        block.keyword = plan.keyword;
      } else if (plan.keyword == SL_KEYWORD_IF) {
        // Past the block to an else, an elseif or what follows.
        if (plan.false_way == sl_statement_plan_s::FALSE_PAST && !reloaded) [[likely]] {
          --state.level;
          state.statement = plan.if_false_next;
        } else if (reloaded || !take_false_way(object, state, plan)) {
          walk.pool_size = -1;
          const int result = object.execute_false_condition(state, finished);
          if (result < 0 || *finished) return result;
        } else if (plan.false_way != sl_statement_plan_s::FALSE_PAST) {
          walk.pool_size = -1;
        }
        if (reloaded || ((warned || called) && !short_path_open(object, state))) return 0;
        continue;
      } else {
        if (plan.keyword == SL_KEYWORD_FOR) sl_for_clear(state, statement);
        if (state.level > 0) --state.level;
        next = static_cast<int>(block.spare[0]) + 1;
      }
    } else if (what == SHORT_IF_END) {
      walk.pool_size = -1;
    }
    if (next < 0 || next >= walk.count) return object.execute_leave_block(state, next, finished);
    state.statement = next;
    // After a user call the executor goes on when it loaded the script
    // again or turned on what watches each statement; after a warning,
    // when the log turned on the like.
    if ((warned || called) && (reloaded || !short_path_open(object, state))) return 0;
  }
  return 0;
}
