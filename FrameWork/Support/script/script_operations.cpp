// Operation lists: fourteen precedence passes over a compiled statement's
// terms turn its expression into operation rules and data in the order the
// executor evaluates them. Each rule folds the terms it consumes, so later
// passes see its result in their place.
#include "FrameWork/Support/script/script_operations.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/xstring_next_word.h"

using namespace script_operation;

namespace {

// Builds the operation list of a statement in object.program: rules for the operations and data
// for their operands. create_operation_list works through the groups, then the top-level terms;
// process_group cuts them at commas and runs the passes over each segment, and each pass hands
// matching terms to a process method. That method resolves its operands, opens a rule, adds its
// data and folds the terms it used, whose w_orx then names the rule. A rule's data form one run
// from dx on, so they must all be added before the next rule begins.
constexpr int UNDEFINED_NAME_SIZE = 257;

bool is_call_term(const sl_term_s& term) { return (term.w_flags & SL_TERM_CALLED) == SL_TERM_CALLED; }

// Relies on the relational codes lying side by side between these two in their enumeration.
bool is_relational(uint32_t code) { return code >= NW_RESULT_EQUAL_TO && code <= NW_RESULT_LESS; }

// Terms past the working array read as end terms, so a look at a neighbour
// never leaves it.
const sl_term_s& term_at(const sl_program_s& program, int index) {
  static const sl_term_s none{};
  if (index < 0 || index >= SL_MAX_TERMS) return none;
  return program.terms[index];
}

int count_subscripts_after(const sl_program_s& program, int variable) {
  int count = 0;
  while (term_at(program, variable + 1 + count).type == SL_TERM_SUBSCRIPT) ++count;
  return count;
}

// The contiguous run of terms that the rule of a folded term has folded.
int fold_low(const sl_program_s& program, int index) {
  // The index has to be that of a folded term, since w_orx names a rule only there. The walk stops
  // at term 1, so the control term is never taken in.
  int rule = program.terms[index].w_orx;
  while (index > 1 && sl_term_folded(program.terms[index - 1]) && program.terms[index - 1].w_orx == rule) --index;
  return index;
}

int fold_high(const sl_program_s& program, int index) {
  int rule = program.terms[index].w_orx;
  while (index + 1 < SL_MAX_TERMS && sl_term_folded(program.terms[index + 1]) && program.terms[index + 1].w_orx == rule)
    ++index;
  return index;
}

// Only ever widens the span, so one low and high pair can be passed through the fetches of both
// operands. Either pointer may be null for a caller that folds nothing, such as
// process_group_load_args.
void widen(int* low, int* high, int from, int to) {
  if (low && from < *low) *low = from;
  if (high && to > *high) *high = to;
}

// Folds the terms low to high into the rule. The span reaches down over the
// subscripts to their variable, and over a call's argument group to its
// function term, so that the whole operand names the newest rule.
void fold_span(sl_program_s& program, int low, int high, int rule) {
  // Loops because one step can uncover the next: with a[1][2] at terms 1 to 3 and low at 3, low
  // moves to 2 and then to 1, where the variable ends the walk.
  for (;;) {
    const sl_term_s& lowest = term_at(program, low);
    if (lowest.type == SL_TERM_SUBSCRIPT && low > 1) {
      --low;
    } else if (lowest.type == SL_TERM_GROUP && low > 1 && is_call_term(program.terms[low - 1])) {
      low = fold_low(program, low - 1);
    } else {
      break;
    }
  }
  if (high >= SL_MAX_TERMS) high = SL_MAX_TERMS - 1;
  for (int index = low < 1 ? 1 : low; index <= high; ++index) {
    program.terms[index].w_flags |= SL_TERM_FOLDED;
    // Replaces the number of an older rule. In a * b + c the product is rule 0, and once the sum
    // is rule 1 all five terms name rule 1, so a later operand fetch at any of them finds the sum.
    program.terms[index].w_orx = rule;
  }
}

// A new rule at the given number, which must be the next free one and leave
// room for the closing zero rule.
int begin_rule(sl_program_s& program, int rule, uint32_t o_type) {
  if (rule != program.rule_count || rule < 0 || rule >= SL_MAX_TERMS - 1)
    return syntax_error(script_operation::MESSAGE_TOO_MANY_TERMS);
  sl_op_rule_s& made = program.rules[rule];
  std::memset(&made, 0, sizeof made);
  made.o_type = o_type;
  // The rule's data start at the next free datum; size is 0 after the memset and grows with each
  // add_datum.
  made.dx = static_cast<int16_t>(program.data_count);
  return 0;
}

int add_datum(sl_program_s& program, int rule, const sl_op_data_s& datum) {
  // Keeps one slot free for the zero datum that closes the list.
  if (program.data_count >= SL_MAX_TERMS - 1) return syntax_error(script_operation::MESSAGE_TOO_MANY_TERMS);
  program.data[program.data_count++] = datum;
  program.rules[rule].size++;
  return 0;
}

// The rule counts only from here on: when an operand or datum fails earlier, rule_count is
// unchanged. The low and high given here must already span both operands.
int finish_rule(sl_program_s& program, int rule, int low, int high) {
  fold_span(program, low, high, rule);
  program.rule_count = rule + 1;
  return 0;
}

int make_call(script& object, int term, int rule) {
  sl_program_s& program = object.program;
  sl_term_s& called = program.terms[term];
  int result = begin_rule(program, rule, SL_RULE_CALL | static_cast<uint32_t>(term));
  if (result < 0) return result;
  // A built-in function is named by its number, a variable by its index with SL_RULE_CALL_VARIABLE
  // set, so the two kinds of call can be told apart.
  program.rules[rule].e = called.type == SL_TERM_FUNCTION ? called.value : (called.index | SL_RULE_CALL_VARIABLE);
  called.w_flags |= SL_TERM_CALLED;
  called.w_orx = rule;
  // Counted before the arguments are loaded, unlike the other rules, which count in finish_rule.
  // Loading adds data but opens no rule, so the data still belong to this call.
  program.rule_count = rule + 1;
  return object.process_group_load_args(term + 1, rule);
}

// Tells whether an operator here has no left operand. It is so after a keyword, an assignment, a
// comma or an end marker, as in x = -1, and after a relational operator, as in a < -1. After
// another operator, or after an operand as in a - 1, the term is left to the binary passes.
bool is_prefix_position(const sl_term_s& before) {
  switch (before.type) {
    case SL_TERM_KEYWORD:
    case SL_TERM_ASSIGNMENT:
    case SL_TERM_NEXT:
    case SL_TERM_EOS:
      return true;
    case SL_TERM_OPERATOR:
      return is_relational(before.value);
    default:
      return false;
  }
}

bool is_assignment_term(const sl_term_s& term) {
  return (term.type == SL_TERM_ASSIGNMENT || term.type == SL_TERM_OPERATOR) && is_assignment_operator(term.value);
}

// One pass over one comma segment.
int run_pass(script& object, int pass, int first, int count) {
  sl_program_s& program = object.program;
  int end = first + count;
  // In a = b = 1 with terms 1 to 5, the operator at 4 becomes rule 0 and folds 3 to 5; the one at
  // 2 then finds term 3 folded and takes the result of rule 0 as its right side.
  if (pass == PASS_COUNT - 1) {
    // Assignments bind from the right.
    for (int index = end - 1; index >= first; --index) {
      const sl_term_s& term = program.terms[index];
      if (sl_term_folded(term) || !is_assignment_term(term)) continue;
      int result = object.process_pair_right_to_left(index, program.rule_count);
      if (result < 0) return result;
    }
    return 0;
  }
  for (int index = first; index < end; ++index) {
    const sl_term_s& term = program.terms[index];
    if (sl_term_folded(term)) continue;
    int result = 0;
    if (pass == 0) {
      // The neighbour must lie in the same segment. A group right after a name makes it a call,
      // for a variable as well as for a function; a function without one is an error.
      bool grouped = index + 1 < end && program.terms[index + 1].type == SL_TERM_GROUP;
      if ((term.type == SL_TERM_FUNCTION || term.type == SL_TERM_VARIABLE) && grouped)
        result = make_call(object, index, program.rule_count);
      else if (term.type == SL_TERM_FUNCTION)
        result = error(script_operation::MESSAGE_EXPECTED_ARGUMENTS);
    } else if (pass == 2) {
      // The prefix method may return 0 without a rule, when the operator has a left operand. The
      // term then stays unfolded and a later binary pass can take it.
      if (term.type == SL_TERM_OPERATOR && is_prefix_operator(term.value))
        result = object.process_unary_single_prefix(index, program.rule_count);
      else if (term.type == SL_TERM_UNARY && (term.value == NW_RESULT_INCREMENT || term.value == NW_RESULT_DECREMENT))
        result = object.process_unary_pair_pre_postfix(index, program.rule_count);
    } else if (term.type == SL_TERM_OPERATOR && binary_pass_takes(pass, term.value)) {
      result = object.process_pair_left_to_right(index, program.rule_count);
    }
    if (result < 0) return result;
  }
  return 0;
}

// Terms that lie inside a subscript's brackets.
void mark_subscript_insides(const sl_program_s& program, bool* inside) {
  const sl_term_s& control = program.terms[0];
  int first = control.kind_bytes[SL_CONTROL_FIRST_DESCRIPTOR];
  int count = control.kind_bytes[SL_CONTROL_DESCRIPTOR_COUNT];
  for (int n = 0; n < count; ++n) {
    // The descriptor gives the kind of group and the index of its owner; the range of terms inside
    // the brackets is stored in the owner.
    const sl_term_s& descriptor = term_at(program, first + n);
    if (descriptor.kind_bytes[SL_GROUP_KIND] != SL_GROUP_SUBSCRIPT) continue;
    const sl_term_s& owner = term_at(program, descriptor.kind_bytes[SL_DESCRIPTOR_OWNER]);
    int from = owner.kind_bytes[SL_GROUP_FIRST_TERM];
    for (int index = from; index < from + owner.kind_bytes[SL_GROUP_TERM_COUNT] && index < SL_MAX_TERMS; ++index)
      inside[index] = true;
  }
}

// The index of the term that ends the statement's term list (type 0).
int list_end(const sl_program_s& program, int from) {
  // Without an end term the result is SL_MAX_TERMS, so the caller then tests the last entry of the
  // array for the end marker.
  for (int index = from; index < SL_MAX_TERMS; ++index)
    if (program.terms[index].type == SL_TERM_END) return index;
  return SL_MAX_TERMS;
}

int internal_error(int step) {
  mb::internal("script::create_operation_list", step, ERROR_CONDITION);
  return ERROR_CONDITION;
}

// The value a statement delivers must come from a rule: the condition of
// if, elseif, while and switch and the value of return and exit get single
// rules when no operation evaluates them (a for statement's condition is
// seen to part by part). Any other statement without rules evaluates each
// of its values, those inside subscripts belonging to their variable.
int make_value_rules(script& object, int top_end, int before_descriptors) {
  sl_program_s& p = object.program;
  const sl_term_s& first = p.terms[1];
  uint32_t keyword = first.type == SL_TERM_KEYWORD ? first.value : 0;
  const sl_term_s& group = term_at(p, 2);
  switch (keyword) {
    case KEYWORD_FOR:
      return 0;
    case KEYWORD_IF:
    case KEYWORD_ELSEIF:
    case KEYWORD_WHILE:
    case KEYWORD_SWITCH:
      // Without a group after the keyword the statement is treated like any other, by the general
      // part below.
      if (group.type != SL_TERM_GROUP) break;
      return process_value_singles(object, group.kind_bytes[SL_GROUP_FIRST_TERM],
                                   group.kind_bytes[SL_GROUP_TERM_COUNT]);
    case KEYWORD_RETURN:
    case KEYWORD_EXIT:
      // Term 1 is the keyword and top_end - 1 the last term: with top_end 4 the value is terms 2
      // and 3, which is a count of 2.
      return process_value_singles(object, 2, top_end - 2);
    default:
      break;
  }
  // Any rule made so far already uses the statement's values, so singles are added just for a
  // statement that has none.
  if (p.rule_count != 0) return 0;
  bool inside[SL_MAX_TERMS] = {};
  mark_subscript_insides(p, inside);
  for (int index = 1; index < before_descriptors; ++index) {
    const sl_term_s& term = p.terms[index];
    if (inside[index] || sl_term_folded(term)) continue;
    if (term.type != SL_TERM_LITERAL && term.type != SL_TERM_VARIABLE) continue;
    int result = object.process_single(index, p.rule_count);
    if (result < 0) return result;
  }
  return 0;
}

}  // namespace

// ---- The whole list ----

int script::create_operation_list() {
  sl_program_s& p = program;
  p.rule_count = 0;
  p.data_count = 0;
  const sl_term_s& control = p.terms[0];
  if (control.type != SL_TERM_CONTROL) return internal_error(1);
  // Index just behind the last top-level term. With 4, the top level is terms 1 to 3; with 1 it is
  // empty.
  int top_end = control.kind_bytes[SL_CONTROL_END_OF_TOP] - 1;
  int first_descriptor = control.kind_bytes[SL_CONTROL_FIRST_DESCRIPTOR];
  int descriptor_count = control.kind_bytes[SL_CONTROL_DESCRIPTOR_COUNT];
  if (top_end < 1 || !descriptors_fit(p)) return internal_error(2);
  // A statement such as a lone "}" has nothing to evaluate.
  if (top_end == 1) return 0;
  // The last term before the descriptors, or before the list's end when there are none. It must be
  // an end marker, and it bounds the search for values in make_value_rules.
  int before_descriptors = (descriptor_count ? first_descriptor : list_end(p, top_end)) - 1;
  if (term_at(p, before_descriptors).type != SL_TERM_EOS) return internal_error(3);

  // Innermost groups first: groups inside groups were appended later.
  int result = 0;
  if (term_at(p, 1).type == SL_TERM_KEYWORD && term_at(p, 1).value == KEYWORD_FOR)
    result = process_for_groups(*this);
  else
    for (int n = descriptor_count - 1; n >= 0 && result >= 0; --n) {
      const sl_term_s& owner = term_at(p, p.terms[first_descriptor + n].kind_bytes[SL_DESCRIPTOR_OWNER]);
      result = process_group(owner.kind_bytes[SL_GROUP_FIRST_TERM], owner.kind_bytes[SL_GROUP_TERM_COUNT]);
    }
  if (result < 0) return result;
  // The top level comes after the groups, so the rules of its operands in parentheses already
  // stand earlier in the list.
  result = process_group(1, top_end - 1);
  if (result < 0) return result;

  // Has to follow all the passes, since it decides by the rule count and the folded terms whether
  // a value still lacks a rule.
  result = make_value_rules(*this, top_end, before_descriptors);
  if (result < 0) return result;

  // The zero entries close both lists and are included in the counts. begin_rule and add_datum
  // each keep the last slot free for them.
  if (p.rule_count < SL_MAX_TERMS) std::memset(&p.rules[p.rule_count++], 0, sizeof(sl_op_rule_s));
  if (p.data_count < SL_MAX_TERMS) std::memset(&p.data[p.data_count++], 0, sizeof(sl_op_data_s));
  return 0;
}

// Must hold before create_operation_list walks the descriptors, because it indexes terms with
// their numbers directly and not through term_at. A range that ends exactly at SL_MAX_TERMS fits.
bool script_operation::descriptors_fit(const sl_program_s& program) {
  const sl_term_s& control = program.terms[0];
  return control.kind_bytes[SL_CONTROL_FIRST_DESCRIPTOR] + control.kind_bytes[SL_CONTROL_DESCRIPTOR_COUNT] <=
         SL_MAX_TERMS;
}

// ---- Values no operation evaluates ----

int script_operation::process_value_singles(script& object, int first, int count) {
  sl_program_s& p = object.program;
  int end = first;
  while (end < first + count && end < SL_MAX_TERMS && p.terms[end].type != SL_TERM_EOS &&
         p.terms[end].type != SL_TERM_END)
    ++end;
  // One folded term shows that an operation already evaluates the value, so the whole range is
  // left alone, as with return x + 1.
  for (int index = first; index < end; ++index)
    if (sl_term_folded(p.terms[index])) return 0;
  for (int index = first; index < end; ++index) {
    const sl_term_s& term = p.terms[index];
    int result = 0;
    // Goes into nested parentheses, as in if ((x)). An inner group must start behind its own term,
    // so each step moves forward in the array and the recursion ends.
    if (term.type == SL_TERM_LITERAL || term.type == SL_TERM_VARIABLE)
      result = object.process_single(index, p.rule_count);
    else if (term.type == SL_TERM_GROUP && term.kind_bytes[SL_GROUP_FIRST_TERM] > index)
      result = process_value_singles(object, term.kind_bytes[SL_GROUP_FIRST_TERM],
                                     term.kind_bytes[SL_GROUP_TERM_COUNT]);
    if (result < 0) return result;
  }
  return 0;
}

// ---- Precedence passes ----

int script::process_group(int first, int count) {
  // Runs the precedence passes over one list of terms, which ends at its count or at the first end
  // marker. Inner groups must have been processed before, since their rules have to come first.
  // Terms 0 and those past the array are refused as an internal error.
  sl_program_s& p = program;
  if (first < 1 || count < 0 || first + count > SL_MAX_TERMS) {
    mb::internal("script::process_group", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  int end = first;
  while (end < first + count && p.terms[end].type != SL_TERM_EOS && p.terms[end].type != SL_TERM_END) ++end;

  p.segment_count = 0;
  int start = first;
  // Runs up to end itself, so that the last segment is closed without a comma. For a, b + c at
  // terms 1 to 5, the comma at 2 gives {1, 1} and end, 6, gives {3, 3}.
  for (int index = first; index <= end; ++index) {
    if (index < end && p.terms[index].type != SL_TERM_NEXT) continue;
    if (p.segment_count >= SL_MAX_SEGMENTS) return syntax_error(script_operation::MESSAGE_TOO_MANY_TERMS);
    p.segments[p.segment_count++] = {start, index - start};
    start = index + 1;
  }

  for (int n = 0; n < p.segment_count; ++n) {
    sl_comma_segment_s segment = p.segments[n];
    // All passes finish one segment before the next begins, so the rules of the left expression
    // come before those of the right one, whatever their operators.
    for (int pass = 0; pass < PASS_COUNT; ++pass) {
      if (p.rule_count < SL_MAX_TERMS) std::memset(&p.rules[p.rule_count], 0, sizeof(sl_op_rule_s));
      int result = run_pass(*this, pass, segment.first, segment.count);
      if (result < 0) return result;
    }
  }
  return 0;
}

// Adds one datum to the call rule for each argument in the group. The argument's expression must
// be folded already, because just its first term is looked at.
int script::process_group_load_args(int group_term, int rule) {
  sl_program_s& p = program;
  sl_term_s& group = p.terms[group_term];
  int first = group.kind_bytes[SL_GROUP_FIRST_TERM];
  int end = first + group.kind_bytes[SL_GROUP_TERM_COUNT];
  if (end > SL_MAX_TERMS) end = SL_MAX_TERMS;
  bool empty = end <= first || term_at(p, first).type == SL_TERM_EOS;
  if (empty) {
    p.rules[rule].dx = -1;  // 0xFFFF: no data
    p.rules[rule].size = 0;
    group.w_flags |= SL_TERM_FOLDED;
    group.w_orx = rule;
    return 0;
  }
  p.rules[rule].dx = static_cast<int16_t>(p.data_count);
  p.rules[rule].size = 0;
  int argument = first;
  for (int index = first; index <= end; ++index) {
    bool last = index == end || term_at(p, index).type == SL_TERM_EOS;
    if (!last && term_at(p, index).type != SL_TERM_NEXT) continue;
    sl_op_data_s datum{};
    // In f(a + 1, 2) the first argument is folded into a rule, so its first term a yields that
    // rule's result; the second yields a literal. An empty argument, as in f(1,), meets the end
    // marker or a comma here and fails as an unexpected item.
    int result = process_get_term(argument, &datum, nullptr, nullptr);
    if (result >= 0) result = add_datum(p, rule, datum);
    if (result < 0) return result;
    if (last) break;
    argument = index + 1;
  }
  return 0;
}

// Makes a unary rule from an operator and the term after it and returns 1, or returns 0 and
// changes nothing when the operator is not in prefix position.
int script::process_unary_single_prefix(int term, int rule) {
  sl_program_s& p = program;
  if (!is_prefix_position(term_at(p, term - 1))) return 0;
  sl_op_data_s datum{};
  int low = term, high = term;
  int result = process_get_term(term + 1, &datum, &low, &high);
  if (result >= 0) result = begin_rule(p, rule, SL_RULE_UNARY | (p.terms[term].value & 0xFFFF));
  if (result >= 0) result = add_datum(p, rule, datum);
  if (result < 0) return result;
  finish_rule(p, rule, low, high);
  return 1;
}

int script::process_unary_pair_pre_postfix(int term, int rule) {
  sl_program_s& p = program;
  uint32_t before = term_at(p, term - 1).type;
  // A variable or subscript just before the operator makes it a postfix, as in a++ or a[1]++;
  // anything else makes it a prefix, which then needs a variable right after it.
  bool prefix = before != SL_TERM_VARIABLE && before != SL_TERM_SUBSCRIPT;
  sl_op_data_s datum{};
  int low = term, high = term;
  int result;
  if (prefix) {
    if (term_at(p, term + 1).type != SL_TERM_VARIABLE) return error(MESSAGE_INCREMENT_VARIABLE);
    result = process_get_variable(term + 1, &datum, &low, &high);
  } else {
    result = process_get_variable(term - 1, &datum, &low, &high);
  }
  if (result >= 0) result = begin_rule(p, rule, SL_RULE_UNARY | (p.terms[term].value & 0xFFFF));
  if (result >= 0) result = add_datum(p, rule, datum);
  if (result < 0) return result;
  // Set after begin_rule, which clears the rule. It is what later tells ++a from a++, as both have
  // the same operator and datum.
  p.rules[rule].e = prefix ? SL_RULE_PREFIX : 0;
  return finish_rule(p, rule, low, high);
}

// For a - b - c at terms 1 to 5, the operator at 2 makes rule 0 over terms 1 to 3. The one at 4
// then finds term 3 folded, takes the result of rule 0 as its left operand and folds 1 to 5 into
// rule 1, so the subtraction groups from the left.
int script::process_pair_left_to_right(int term, int rule) {
  sl_program_s& p = program;
  sl_op_data_s left{}, right{};
  int low = term, high = term;
  int result = process_get_term(term - 1, &left, &low, &high);
  if (result >= 0) result = process_get_term(term + 1, &right, &low, &high);
  if (result >= 0) result = begin_rule(p, rule, SL_RULE_BINARY | (p.terms[term].value & 0xFFFF));
  if (result >= 0) result = add_datum(p, rule, left);
  if (result >= 0) result = add_datum(p, rule, right);
  if (result < 0) return result;
  return finish_rule(p, rule, low, high);
}

int script::process_pair_right_to_left(int term, int rule) {
  sl_program_s& p = program;
  uint32_t before = term_at(p, term - 1).type;
  // Catches an assignment with nothing on its left, such as one at the start of the list or right
  // after a comma, before the term in front is read as a variable.
  if (term <= 1 || before == SL_TERM_CONTROL || before == SL_TERM_NEXT || before == SL_TERM_EOS)
    return error(MESSAGE_LEFT_VARIABLE);
  sl_op_data_s left{}, right{};
  int low = term, high = term;
  int result = process_get_variable(term - 1, &left, &low, &high);
  if (result >= 0) result = process_get_term(term + 1, &right, &low, &high);
  if (result >= 0) result = begin_rule(p, rule, SL_RULE_BINARY | (p.terms[term].value & 0xFFFF));
  if (result >= 0) result = add_datum(p, rule, left);
  if (result >= 0) result = add_datum(p, rule, right);
  if (result < 0) return result;
  return finish_rule(p, rule, low, high);
}

// Gives a value that no operator uses a rule of its own, with that value as its one datum. A
// variable takes its subscripts along, since the span covers them.
int script::process_single(int term, int rule) {
  sl_program_s& p = program;
  sl_op_data_s datum{};
  int low = term, high = term;
  int result = process_get_term(term, &datum, &low, &high);
  if (result >= 0) result = begin_rule(p, rule, SL_RULE_SINGLE);
  if (result >= 0) result = add_datum(p, rule, datum);
  if (result < 0) return result;
  return finish_rule(p, rule, low, high);
}

// ---- Operands ----

int script::process_get_term(int term, sl_op_data_s* datum, int* low, int* high) {
  sl_program_s& p = program;
  const sl_term_s& operand = term_at(p, term);
  sl_op_data_s described{0, term, 0};
  // Comes before any look at the type: a folded term stands for its rule's result, whatever it
  // was. The span grows to the whole folded run, so that the new rule takes over all of it.
  if (term >= 1 && term < SL_MAX_TERMS && sl_term_folded(operand)) {
    described.od_type = SL_DATA_RESULT;
    described.rule = operand.w_orx;
    widen(low, high, fold_low(p, term), fold_high(p, term));
  } else {
    switch (operand.type) {
      case SL_TERM_FUNCTION:
        described.od_type = SL_DATA_FUNCTION;
        widen(low, high, term, term);
        break;
      case SL_TERM_VARIABLE:
      case SL_TERM_SUBSCRIPT:
        return process_get_variable(term, datum, low, high);
      case SL_TERM_UNDEFINED_SYMBOL:
        // Called before the return so that the symbol's name is already stored as extended data
        // when the error reaches the caller.
        process_report_undefined_symbol(term);
        return error(script_operation::MESSAGE_UNDEFINED_SYMBOL);
      case SL_TERM_LITERAL:
        // The type of the value is added to the flag, so that od_type alone tells what kind of
        // literal it is.
        described.od_type = SL_DATA_LITERAL | sl_literal_value_type(operand.kind_bytes[0]);
        widen(low, high, term, term);
        break;
      case SL_TERM_GROUP:
        // The datum names the group term itself; the rules for what is inside are made separately,
        // from the group's own list of terms.
        described.od_type = SL_DATA_GROUP;
        widen(low, high, term, term);
        break;
      default: {
        char text[64];
        std::snprintf(text, sizeof text, "[%s]", term_type_name(static_cast<int>(operand.type)));
        set_extended_error_data(error(MESSAGE_UNEXPECTED_ITEM), text);
        return error(MESSAGE_UNEXPECTED_ITEM);
      }
    }
  }
  if (datum) *datum = described;
  return 0;
}

int script::process_get_variable(int term, sl_op_data_s* datum, int* low, int* high) {
  sl_program_s& p = program;
  const sl_term_s& operand = term_at(p, term);
  // A folded term goes to process_get_term as a rule's result. The two methods call each other
  // without looping, because that one comes here just for unfolded terms and this one goes back
  // just for folded ones.
  if (term >= 1 && term < SL_MAX_TERMS && sl_term_folded(operand)) return process_get_term(term, datum, low, high);
  int variable = term;
  if (operand.type == SL_TERM_SUBSCRIPT)
    while (variable > 1 && p.terms[variable].type == SL_TERM_SUBSCRIPT) --variable;
  const sl_term_s& found = term_at(p, variable);
  if (found.type != SL_TERM_VARIABLE) return error(MESSAGE_VARIABLE_EXPECTED);
  if (sl_term_folded(found)) return process_get_term(variable, datum, low, high);
  int subscripts = count_subscripts_after(p, variable);
  // The count shares od_type with the variable flag and is read back with a mask of 3, so it has
  // to fit into two bits.
  if (subscripts > MAX_SUBSCRIPTS) return error(script_operation::MESSAGE_TOO_MANY_SUBSCRIPTS);
  if (datum) *datum = {SL_DATA_VARIABLE | static_cast<uint32_t>(subscripts), variable, 0};
  widen(low, high, variable, variable + subscripts);
  return 0;
}

// ---- Undefined symbols ----

int script::process_report_undefined_symbol(int term) {
  char name[UNDEFINED_NAME_SIZE] = "";
  operation_symbol_name(term, name, sizeof name);
  if (name[0] == 0) std::snprintf(name, sizeof name, "--unknown--");
  // The 8 extra bytes hold the brackets, quotes and terminator, so even a name that fills its
  // buffer is not cut here.
  char text[UNDEFINED_NAME_SIZE + 8];
  std::snprintf(text, sizeof text, "('%s')", name);
  // Texts past 252 characters are cut to 249 and "...".
  set_extended_error_data(error(script_operation::MESSAGE_UNDEFINED_SYMBOL), text);
  return 0;
}

int script::operation_symbol_name(int term, char* name, int size) {
  if (!name || size <= 0) return ERROR_PARAMETER;
  // Emptied first, because a symbol that is neither global nor an atom, or has no text, leaves it
  // untouched; the caller then shows its placeholder.
  name[0] = 0;
  const sl_term_s& symbol = term_at(program, term);
  // The same field means two things: the variable's index in the global pool, or the position of
  // the atom's text.
  int index = static_cast<int>(symbol.index);
  if (symbol.kind == SL_SYMBOL_GLOBAL) {
    char global[VP_NAME_SIZE] = "";
    if (global_pool()) global_pool()->get_variable_name(index, global);
    std::snprintf(name, static_cast<size_t>(size), "%s", global);
  } else if (symbol.kind == SL_SYMBOL_ATOM) {
    const char* text = atom_get_string_pointer(index);
    if (text) std::snprintf(name, static_cast<size_t>(size), "%s", text);
  }
  return 0;
}
