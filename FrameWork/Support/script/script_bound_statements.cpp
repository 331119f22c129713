// What the executor and the register compiler read about a statement's
// place in its body, found once: the kind of statement it is (an
// expression statement, a for or while test opening its block, a loop's or
// if block's closing brace, a return, a keyword statement) with what it
// evaluates, the statement a false if or elseif test goes on at, where an
// if chain ends; and, with the register machine on, the executor's entry
// into a loop on the machine at its test.
#include <cstddef>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_frames.h"

// The kind of a statement: one without a keyword that opens no block, a
// for, while or if statement that opens one, a closing brace by its
// owner, a return with a value, a keyword statement. What each evaluates is
// what the executor evaluates for it (execute_run_statement,
// execute_evaluate_for).
void sl_bound::plan_statement_kind(script& object, int statement) {
  const sl_statement_s* entry = object.program.epm.at(statement);
  const sl_statement_plan_s* found = plan_of(object, statement);
  if (entry == nullptr || found == nullptr) return;
  // The opener's plan first: making it may move the plans.
  const sl_statement_plan_s* opener = (entry->word & SEP_CLOSE_BLOCK) ? plan_of(object, found->opener) : nullptr;
  sl_statement_plan_s& plan = object.execute.bound->plans[size_t(statement)];
  plan.kind = KIND_NEVER;
  plan.evaluated_statement = statement;
  plan.evaluated_first = plan.evaluated_end = 0;
  const uint32_t word = entry->word;
  // A for statement's part (the condition 1, the increment 2).
  auto for_part = [&](int owner, const sl_statement_plan_s& owner_plan, int part) {
    const sl_statement_s* owner_entry = object.program.epm.at(owner);
    const sl_term_s* keyword = owner_entry ? object.program.esm.at(owner_entry->first_term + 1) : nullptr;
    plan.evaluated_statement = owner;
    if (keyword == nullptr || owner_entry->first_rule < 0) return;
    plan.evaluated_first = owner_plan.part_first[part];
    plan.evaluated_end = owner_plan.part_end[part];
  };
  if (word & SEP_CLOSE_BLOCK) {
    if (opener == nullptr) return;
    // As execute_close_brace tells the owners apart.
    switch (plan.owner) {
      case SL_KEYWORD_FOR:
        for_part(plan.opener, *opener, 2);
        plan.kind = KIND_FOR_END;
        break;
      case SL_KEYWORD_DO:
      case SL_KEYWORD_WHILE: plan.kind = KIND_WHILE_END; break;
      case SL_KEYWORD_IF:
      case SL_KEYWORD_ELSEIF: plan.kind = KIND_IF_END; break;
      default: plan.kind = KIND_BLOCK_END; break;
    }
    return;
  }
  // (A case or default label is reached as a statement when a case above
  // it falls through: the executor's step evaluates it and checks its block.)
  if ((word & SEP_KIND_MASK) == SEP_CONDITION &&
      (plan.keyword == SL_KEYWORD_BREAK || plan.keyword == SL_KEYWORD_CONTINUE || plan.keyword == SL_KEYWORD_SWITCH ||
       plan.keyword == SL_KEYWORD_ELSEIF || plan.keyword == SL_KEYWORD_CASE || plan.keyword == SL_KEYWORD_DEFAULT)) {
    plan.kind = KIND_KEYWORD;
    return;
  }
  if (entry->first_rule < 0) return;
  if (plan.keyword == 0) {
    if (word & SEP_OPEN_BLOCK) return;
    plan.kind = KIND_STATEMENT;
  } else if (plan.keyword == SL_KEYWORD_FOR || plan.keyword == SL_KEYWORD_WHILE || plan.keyword == SL_KEYWORD_IF) {
    if ((word & SEP_KIND_MASK) != SEP_CONDITION || !(word & SEP_OPEN_BLOCK)) return;
    if (plan.keyword == SL_KEYWORD_FOR) for_part(statement, plan, 1);
    plan.kind = KIND_TEST;
  } else if (plan.keyword == SL_KEYWORD_RETURN) {
    if ((word & SEP_KIND_MASK) != SEP_CONDITION || (word & SEP_OPEN_BLOCK)) return;
    plan.kind = KIND_RETURN;
  }
}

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
  return next;
}

namespace {

// The bound form the register compiler takes for what a statement
// evaluates: any but a lone text literal, which only a return's may be.
bool usable(const sl_bound_form_s& slot, const sl_statement_plan_s& plan) {
  return slot.state == sl_bound_form_s::BOUND && slot.first_rule == plan.evaluated_first &&
         slot.end_rule == plan.evaluated_end &&
         (slot.plain_integer || plan.kind == sl_bound::KIND_RETURN || !slot.lone_text);
}

}  // namespace

const sl_bound_form_s* sl_bound::evaluated_form(sl_bound_program_s& program, const sl_statement_plan_s& plan) {
  // The slots are taken in order, as form_of takes them.
  for (int k = 0; k < sl_bound_program_s::FORMS_PER_STATEMENT; ++k) {
    const sl_bound_form_s* slot = program.form_slot(plan.evaluated_statement, k);
    if (slot == nullptr || slot->state == sl_bound_form_s::UNSEEN) return nullptr;
    if (usable(*slot, plan)) return slot;
  }
  return nullptr;
}

int sl_bound::enter_machine_loop(script& object, sl_call_state_s& state) {
  sl_bound_program_s* program = object.execute.bound.get();
  const int statement = state.statement;
  if (program == nullptr) return LOOP_NOT_RUN;
  if (size_t(statement) >= program->plans.size() || program->plans[size_t(statement)].kind == KIND_UNKNOWN) {
    if (object.program.epm.at(statement)->word & SEP_SKIP_MASK) return LOOP_NOT_RUN;
    plan_statement_kind(object, statement);
    program = object.execute.bound.get();
    if (program == nullptr || size_t(statement) >= program->plans.size()) return LOOP_NOT_RUN;
  }
  const sl_statement_plan_s& plan = program->plans[size_t(statement)];
  if (plan.kind != KIND_TEST || plan.keyword == SL_KEYWORD_IF || plan.machine_arrivals == UINT32_MAX)
    return LOOP_NOT_RUN;
  // (A for loop not started yet only when its code runs its initialiser.)
  if (state.level + 1 >= SL_BLOCK_LEVELS || (plan.keyword == SL_KEYWORD_FOR && !sl_for_started(state, statement) &&
                                             plan.machine_code < 0) ||
      !machine_open(object, state))
    return LOOP_NOT_RUN;
  return run_machine_loop(object, state, statement);
}
