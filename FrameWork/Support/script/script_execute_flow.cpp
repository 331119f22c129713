// The executor's flow statements: closing braces, if/elseif/else, loops,
// switch with its case chain, break, continue, return and exit.
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

bool is_loop(uint32_t keyword) {
  return keyword == SL_KEYWORD_DO || keyword == SL_KEYWORD_FOR || keyword == SL_KEYWORD_WHILE;
}

}  // namespace

// ---- Lookups ----

int script::run_skip_else(int statement) {
  // Returns the first statement at or after the given one whose kind bits are set, so entries
  // without a kind are passed over. A negative start counts as 0.
  int count = program.epm.count();
  for (int n = statement < 0 ? 0 : statement; n < count; ++n)
    if ((program.epm.at(n)->word & SEP_KIND_MASK) != 0) return n;
  return ERROR_EOD;
}

// Searches from the innermost block outwards and returns its index in blocks, not a statement. The
// level is clamped to the last entry, 31, to stay inside the array.
int script::run_find_break_parent(const sl_brace_s* blocks, int level) {
  if (blocks == nullptr) return ERROR_EOD;
  for (int n = level < SL_BLOCK_LEVELS ? level : SL_BLOCK_LEVELS - 1; n >= 0; --n)
    if (is_loop(blocks[n].keyword) || blocks[n].keyword == SL_KEYWORD_SWITCH) return n;
  return ERROR_EOD;
}

int script::run_find_continue_parent(const sl_brace_s* blocks, int level) {
  if (blocks == nullptr) return ERROR_EOD;
  // A switch is passed over here, unlike for break: a continue in a switch inside a while finds
  // the while.
  for (int n = level < SL_BLOCK_LEVELS ? level : SL_BLOCK_LEVELS - 1; n >= 0; --n)
    if (is_loop(blocks[n].keyword)) return n;
  return ERROR_EOD;
}

// Continues at next, or ends the call when there is no statement there.
int script::execute_leave_block(sl_call_state_s& state, int next, bool* finished) {
  // A negative next is also what run_skip_else gives when nothing follows, so a chain that ends
  // the script ends the call here.
  if (next < 0 || next >= program.epm.count()) {
    state.statement = program.epm.count();
    *finished = true;
    return execute_end(state);
  }
  state.statement = next;
  return 0;
}

// One part of a for statement (0 initialiser, 1 condition, 2 increment); a
// missing condition counts as true.
int script::execute_evaluate_part(sl_call_state_s& state, int part) {
  return execute_evaluate_for(state, state.statement, part);
}

int script::execute_evaluate_for(sl_call_state_s& state, int statement, int part) {
  const sl_statement_s* entry = program.epm.at(statement);
  const sl_term_s* keyword = entry ? program.esm.at(entry->first_term + 1) : nullptr;
  if (keyword == nullptr || entry->first_rule < 0) {
    // A for without parts reads as true for its condition, so it loops until something leaves it.
    state.value.truth = part == 1 ? 1 : 0;
    return 0;
  }
  // The parts' rules follow each other, so a part starts where the part
  // before it ended (the statement's plan holds where each starts and
  // ends); a missing or empty part evaluates nothing.
  const sl_statement_plan_s* plan = sl_bound::plan_of(*this, statement);
  const int first = plan->part_first[part];
  const int end = plan->part_end[part];
  if (end <= first) {
    // In "for (;;)" the condition's range is empty, so truth is set by hand. The other parts leave
    // the value untouched.
    if (part == 1) state.value.truth = 1;
    return 0;
  }
  return execute_evaluate(state, statement, first, end);
}

// ---- Closing braces ----

int script::execute_close_brace(sl_call_state_s& state, bool* finished) {
  // In a called function level 1 is the body itself, so its brace ends the call. At depth 0 there
  // is no such body, and the brace closes an ordinary block.
  if (state.call->depth != 0 && state.level <= 1) {
    *finished = true;
    return execute_end(state);
  }
  const sl_statement_plan_s* plan = sl_bound::plan_of(*this, state.statement);
  uint32_t owner = plan != nullptr ? plan->owner : 0;
  int opener = plan != nullptr ? plan->opener : -1;
  // The block is left before control moves on, since a loop's opener runs again as a statement
  // from outside its block.
  if (state.level > 0) --state.level;
  switch (owner) {
    case SL_KEYWORD_DO:
    case SL_KEYWORD_WHILE:
      return execute_leave_block(state, opener, finished);
    case SL_KEYWORD_FOR: {
      int before = working->get_pool_size();
      // Cleared so that nothing of the last statement's value is taken for the increment's. The
      // for's started mark stays, which keeps the initialiser from running again on the next turn.
      std::memset(&state.value, 0, sizeof state.value);
      int result = execute_evaluate_for(state, opener, 2);
      if (result < 0) return execute_fail(state, state.statement, result);
      execute_after_evaluation(state, before);
      return execute_leave_block(state, opener, finished);
    }
    case SL_KEYWORD_IF:
    case SL_KEYWORD_ELSEIF: {
      // The rest of the chain is skipped with its blocks.
      int next = run_skip_else(state.statement + 1);
      while (next >= 0) {
        uint32_t keyword = execute_keyword_of(next);
        if (keyword != SL_KEYWORD_ELSE && keyword != SL_KEYWORD_ELSEIF) break;
        int closing = execute_closing_of(next);
        if (closing < 0) break;
        next = run_skip_else(closing + 1);
      }
      return execute_leave_block(state, next, finished);
    }
    default:
      return execute_leave_block(state, state.statement + 1, finished);
  }
}

// ---- Keyword statements ----

int script::execute_keyword(sl_call_state_s& state, uint32_t keyword, bool* finished) {
  int statement = state.statement;
  bool truth = state.value.truth != 0;
  // Bound before any level change, so a loop whose condition is false still reads its own closing
  // statement from this entry after the level has dropped.
  sl_brace_s& block = state.blocks[state.level];
  switch (keyword) {
    case SL_KEYWORD_ELSEIF:
      if (!state.elseif_allowed) return execute_fail(state, statement, sl_execute::ELSE_WITHOUT_IF);
      // The permission that execute_false_condition gives is used up here, so each elseif needs a
      // false condition of its own before it.
      state.elseif_allowed = false;
      [[fallthrough]];
    case SL_KEYWORD_IF:
      if (truth) {
        // The keyword recorded here is what the searches for break and continue look for in the
        // block table.
        if (state.block_opened) block.keyword = keyword;
        return execute_leave_block(state, statement + 1, finished);
      }
      return execute_false_condition(state, finished);
    case SL_KEYWORD_ELSE:
      // An else is never run as a statement in a sound chain: a false condition enters its block
      // past it, and a taken branch skips it.
      return execute_fail(state, statement, sl_execute::ELSE_WITHOUT_IF);
    case SL_KEYWORD_WHILE:
    case SL_KEYWORD_FOR:
    case SL_KEYWORD_DO:
      if (truth || keyword == SL_KEYWORD_DO) {
        if (state.block_opened) block.keyword = keyword;
        return execute_leave_block(state, statement + 1, finished);
      }
      // The loop has ended, so its mark goes; reaching the same for again then runs its
      // initialiser afresh.
      if (keyword == SL_KEYWORD_FOR) sl_for_clear(state, statement);
      if (state.block_opened && state.level > 0) --state.level;
      return execute_leave_block(state, static_cast<int>(block.spare[0]) + 1, finished);
    case SL_KEYWORD_SWITCH:
      return execute_switch(state);
    case SL_KEYWORD_CASE:
    case SL_KEYWORD_DEFAULT:
      // Reached in its own switch block, a case label does nothing, so the statements of the case
      // before it fall through.
      if (block.keyword != SL_KEYWORD_SWITCH) return execute_fail(state, statement, sl_execute::CASE_OUTSIDE_SWITCH);
      return execute_leave_block(state, statement + 1, finished);
    case SL_KEYWORD_BREAK: {
      int found = run_find_break_parent(state.blocks, state.level);
      if (found < 0) return execute_fail(state, statement, sl_execute::BREAK_NO_PARENT);
      execute_clear_for(state, state.blocks[found]);
      // Drops the found block and those nested in it: a break at level 4 whose loop is at level 2
      // goes on at level 1, after the loop's closing statement.
      state.level = found - 1;
      return execute_leave_block(state, static_cast<int>(state.blocks[found].spare[0]) + 1, finished);
    }
    case SL_KEYWORD_CONTINUE: {
      int found = run_find_continue_parent(state.blocks, state.level);
      if (found < 0) return execute_fail(state, statement, sl_execute::CONTINUE_NO_PARENT);
      state.level = found - 1;
      int opener = state.blocks[found].opener;
      if (state.blocks[found].keyword == SL_KEYWORD_FOR) {
        // The jump goes straight to the opener and misses the closing brace, so the increment that
        // the brace would evaluate is evaluated here.
        int before = working->get_pool_size();
        std::memset(&state.value, 0, sizeof state.value);
        int result = execute_evaluate_for(state, opener, 2);
        if (result < 0) return execute_fail(state, statement, result);
        execute_after_evaluation(state, before);
      }
      return execute_leave_block(state, opener, finished);
    }
    case SL_KEYWORD_RETURN:
      *finished = true;
      return execute_return(state);
    case SL_KEYWORD_EXIT:
      exit_value = state.value.truth;
      trace_message("  exit: %08X", static_cast<uint32_t>(exit_value));
      *finished = true;
      return sl_execute::EXIT_REQUESTED;
    default:
      return execute_leave_block(state, statement + 1, finished);
  }
}

// A false if or elseif: past its block; an else there is entered, an elseif
// is allowed to run.
int script::execute_false_condition(sl_call_state_s& state, bool* finished) {
  // Read before the level drops, while the level still names this condition's block.
  int closing = static_cast<int>(state.blocks[state.level].spare[0]);
  if (state.block_opened && state.level > 0) --state.level;
  int next = run_skip_else(closing + 1);
  if (next < 0) return execute_leave_block(state, next, finished);
  uint32_t keyword = execute_keyword_of(next);
  if (keyword == SL_KEYWORD_ELSE && (program.epm.at(next)->word & SEP_OPEN_BLOCK)) {
    // The last usable level is 31, so an else may be entered from level 30 but not from 31.
    if (state.level + 1 >= SL_BLOCK_LEVELS) return ERROR_OVERFLOW;
    ++state.level;
    // The else statement itself is stepped over, so its block entry is filled in here, with the
    // closing statement in spare[0] as for other blocks.
    state.blocks[state.level] =
        sl_brace_s{SL_KEYWORD_ELSE, 0, next, {static_cast<uint32_t>(execute_closing_of(next)), 0}};
    return execute_leave_block(state, next + 1, finished);
  }
  if (keyword == SL_KEYWORD_ELSEIF) state.elseif_allowed = true;
  return execute_leave_block(state, next, finished);
}

void script::execute_clear_for(sl_call_state_s& state, const sl_brace_s& block) {
  if (block.keyword == SL_KEYWORD_FOR) sl_for_clear(state, block.opener);
}

void sl_for_mark(sl_call_state_s& state, int statement) {
  // A second mark for the same loop would outlive sl_for_clear, which removes one, and the loop's
  // next start would skip its initialiser.
  if (sl_for_started(state, statement)) return;
  // Loops nest no deeper than blocks; a full table drops its oldest mark.
  if (state.for_count == SL_BLOCK_LEVELS) {
    std::memmove(state.for_started, state.for_started + 1, sizeof state.for_started - sizeof(int));
    --state.for_count;
  }
  state.for_started[state.for_count++] = statement;
}

void sl_for_clear(sl_call_state_s& state, int statement) {
  for (int i = 0; i < state.for_count; ++i) {
    if (state.for_started[i] != statement) continue;
    // The last mark fills the gap, so order is not kept: clearing 5 from 5, 9, 12 leaves 12, 9.
    state.for_started[i] = state.for_started[--state.for_count];
    return;
  }
}
