// The switch statement: its case chain, built once on the switch's keyword
// term, and the comparison of each case's value with the switch value.
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

// Ends the chain and marks an absent default. In the unsigned kind field it is stored as
// 0xFFFFFFFF, which the casts back to int32_t turn into -1 again, so the walk's at >= 0 test stops
// at once for a switch that has only a default.
constexpr int32_t NONE = -1;

// The switch keyword term keeps: kind the first case, statement the
// default, position the closing brace. A case term keeps its next case.
bool chain_built(const sl_term_s* term) { return term->kind != 0 || term->statement != 0; }

// The switch value, copied so that the cases' evaluation cannot move it.
struct switch_value {
  uint32_t type = 0;
  // Only the member that type selects is filled; the other two stay zero or empty, yet all of them
  // are passed on to the comparisons.
  int64_t integer = 0;
  std::string text;
  std::u16string wide;
};

}  // namespace

sl_term_s* script::execute_keyword_term(int statement) {
  const sl_statement_s* entry = program.epm.at(statement);
  if (entry == nullptr || entry->first_term < 0) return nullptr;
  // The keyword is the statement's second term, after its control term. The pointer leads into the
  // program's own table, so links written through it last from one run of the switch to the next.
  sl_term_s* term = program.esm.at(entry->first_term + 1);
  return term != nullptr && term->type == SL_TERM_KEYWORD ? term : nullptr;
}

// Links the labels of one switch in a single forward pass. With the switch at 10, cases at 11 and
// 14, a default at 17 and the brace at 20, the switch term gets kind 11, statement 17 and position
// 20, case 11 links to 14 and case 14 to -1.
int script::run_create_switch_thread(int statement) {
  sl_term_s* keyword = execute_keyword_term(statement);
  if (keyword == nullptr) return sl_execute::SWITCH_INTERNAL;
  // 1.
  int first = run_skip_else(statement + 1);
  // The first label's depth is the measure for the whole scan: the other labels and the closing
  // brace must have the same one.
  uint32_t word = first >= 0 ? program.epm.at(first)->word : 0;
  uint32_t sub = word & (SEP_KIND_MASK | SEP_SUBKIND_MASK);
  if (sub != SEP_CONDITION_CASE && sub != SEP_CONDITION_DEFAULT) return sl_execute::SWITCH_NEEDS_CASE;
  // 2.
  uint32_t depth = word & SEP_DEPTH_MASK;
  int previous = statement, first_case = NONE, default_at = NONE, closing = NONE;
  int count = program.epm.count();
  for (int n = first; n < count && closing == NONE; ++n) {
    uint32_t w = program.epm.at(n)->word;
    if ((w & SEP_SKIP_MASK) || (w & SEP_KIND_MASK) == 0) continue;
    uint32_t d = w & SEP_DEPTH_MASK;
    // Deeper statements belong to nested blocks, so an inner switch's cases never join this chain.
    if (d > depth) continue;
    if (d < depth) break;
    uint32_t s = w & (SEP_KIND_MASK | SEP_SUBKIND_MASK);
    if (w & SEP_CLOSE_BLOCK) {
      closing = n;
    } else if (s == SEP_CONDITION_CASE) {
      sl_term_s* link = execute_keyword_term(n);
      if (link == nullptr) return sl_execute::SWITCH_INTERNAL;
      // Each case ends the chain until a later one is linked behind it, which also overwrites
      // links left by a build that failed midway.
      link->statement = NONE;
      if (previous == statement) first_case = n;
      else execute_keyword_term(previous)->statement = n;
      previous = n;
    } else if (s == SEP_CONDITION_DEFAULT) {
      if (default_at != NONE) {
        // Logged here because only this loop knows the second default's statement; the caller
        // would report the switch itself.
        log_error(n, sl_execute::SWITCH_TWO_DEFAULTS);
        return sl_execute::SWITCH_TWO_DEFAULTS | ERROR_REPORTED;
      }
      default_at = n;
    }
  }
  // 3.
  if (closing == NONE) return sl_execute::SWITCH_INTERNAL;
  if (first_case == NONE && default_at == NONE) return sl_execute::CASE_OUTSIDE_SWITCH;
  // The switch term is written only after the scan succeeded, so a failed build still counts as
  // not built and is tried again on the next run.
  keyword->kind = static_cast<uint32_t>(first_case);
  keyword->statement = default_at;
  keyword->position = closing;
  return 0;
}

// Expects the evaluated switch expression in state.value and the block already opened.
int script::execute_switch(sl_call_state_s& state) {
  int statement = state.statement;
  bool finished = false;
  // 1.
  switch_value value;
  value.type = state.value.type;
  if (value.type == static_cast<uint32_t>(VP_BASE_INTEGER)) {
    value.integer = state.value.integer;
  } else if (value.type == static_cast<uint32_t>(VP_BASE_ASTRING)) {
    const char* text = working->get_string_pointer(state.value.string_position);
    value.text.assign(text ? text : "", text ? strnlen(text, sl_execute::SWITCH_TEXT_LIMIT) : 0);
  } else if (value.type == static_cast<uint32_t>(VP_BASE_WSTRING)) {
    const char16_t* text = working->get_w_string_pointer(state.value.string_position);
    for (int n = 0; text && text[n] && n < sl_execute::SWITCH_TEXT_LIMIT; ++n) value.wide += text[n];
  } else {
    return execute_fail(state, statement, sl_execute::SWITCH_TYPE);
  }
  // The strings were copied above, since this gives up the pool space they lay in.
  working->set_last_position_and_truncate(state.pool_mark);
  // 2.
  if (!state.block_opened) return execute_fail(state, statement, sl_execute::SWITCH_NEEDS_BLOCK);
  state.blocks[state.level].keyword = SL_KEYWORD_SWITCH;
  // 3.
  sl_term_s* keyword = execute_keyword_term(statement);
  if (keyword == nullptr) return execute_fail(state, statement, sl_execute::SWITCH_INTERNAL);
  if (!chain_built(keyword)) {
    int result = run_create_switch_thread(statement);
    if (result < 0) return execute_fail(state, statement, result);
  }
  // 4 and 5 from the switch's table of constant cases, when it has one.
  sl_bound::switch_answer_s answer;
  if (sl_bound::switch_case(*this, state, statement, static_cast<int32_t>(keyword->kind), value.type, value.integer,
                            value.text, value.wide, &answer)) {
    // The value may still name a string position that the truncation above gave up.
    std::memset(&state.value, 0, sizeof state.value);
    if (answer.error < 0) return execute_fail(state, statement, answer.error);
    if (answer.matched >= 0) return execute_leave_block(state, answer.matched + 1, &finished);
  } else {
    // 4.
    for (int at = static_cast<int32_t>(keyword->kind); at >= 0;) {
      int equal = 0;
      // Cases are tried in source order and the walk ends at the first match, so of two equal
      // cases the earlier wins and later expressions are not evaluated.
      int result = execute_case_matches(state, value.type, value.integer, value.text, value.wide, at, &equal);
      if (result < 0) return execute_fail(state, statement, result);
      if (equal) return execute_leave_block(state, at + 1, &finished);
      sl_term_s* link = execute_keyword_term(at);
      at = link ? link->statement : NONE;
    }
  }
  // 5.
  if (keyword->statement >= 0) return execute_leave_block(state, keyword->statement + 1, &finished);
  // With no match and no default, control goes to the closing brace itself, not to the statement
  // after it as with labels.
  return execute_leave_block(state, keyword->position, &finished);
}

// Evaluates the case at statement and compares it with the switch value.
int script::execute_case_matches(sl_call_state_s& state, uint32_t type, int64_t integer, const std::string& text,
                                 const std::u16string& wide, int statement, int* equal) {
  // Each way out cuts the pool back to this size, so a long chain of string cases does not pile up
  // temporaries.
  int before = working->get_pool_size();
  // A case without rules then shows type 0, not the type left by the case before it.
  std::memset(&state.value, 0, sizeof state.value);
  int result = program.epm.at(statement)->first_rule >= 0 ? execute_evaluate(state, statement, 0, 0) : 0;
  if (result < 0) {
    working->set_last_position_and_truncate(before);
    return result;
  }
  uint32_t got = state.value.type;
  if (got != type) {
    working->set_last_position_and_truncate(before);
    // The error follows the case's own type when that is integer or string, otherwise the
    // switch's. A narrow string against a wide one gives MUST_BE_STRING.
    bool integer_side = got == static_cast<uint32_t>(VP_BASE_INTEGER) ||
                        (got != static_cast<uint32_t>(VP_BASE_ASTRING) &&
                         got != static_cast<uint32_t>(VP_BASE_WSTRING) && type == static_cast<uint32_t>(VP_BASE_INTEGER));
    return integer_side ? sl_execute::MUST_BE_INTEGER : sl_execute::MUST_BE_STRING;
  }
  if (type == static_cast<uint32_t>(VP_BASE_INTEGER)) {
    *equal = state.value.integer == integer;
  } else if (type == static_cast<uint32_t>(VP_BASE_ASTRING)) {
    const char* value = working->get_string_pointer(state.value.string_position);
    // Cut at the same limit as the switch value; otherwise a longer text would not match itself.
    // Texts that differ only past the limit count as equal.
    std::string cut(value ? value : "", value ? strnlen(value, sl_execute::SWITCH_TEXT_LIMIT) : 0);
    *equal = cut == text;
  } else {
    const char16_t* value = working->get_w_string_pointer(state.value.string_position);
    std::u16string cut;
    for (int n = 0; value && value[n] && n < sl_execute::SWITCH_TEXT_LIMIT; ++n) cut += value[n];
    *equal = cut == wide;
  }
  // Must come after the comparison, which reads the case's string from the pool.
  working->set_last_position_and_truncate(before);
  return 0;
}
