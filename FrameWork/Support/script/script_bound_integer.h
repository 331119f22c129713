// The integer path of the bound forms, kept inline so that the executor
// runs a statement's integer rules without a further call: plain
// variables, literals, earlier rules' values, int elements and text
// comparisons read in place behind each variable's guard, and stores that
// fit. Whatever else a rule meets hands the statement back unchanged.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_bound_elements.h"
#include "FrameWork/Support/script/script_evaluate.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace sl_bound_integer {

// The six comparisons of texts, unit by unit as unsigned values (a prefix is
// the smaller), as the string routine compares.
inline int64_t text_comparison(uint32_t op, std::string_view l, std::string_view r) {
  const int order = l.compare(r);
  switch (op) {
    case sl_op::EQ: return order == 0;
    case sl_op::NE: return order != 0;
    case sl_op::GT: return order > 0;
    case sl_op::LT: return order < 0;
    case sl_op::GE: return order >= 0;
    default: return order <= 0;  // LE
  }
}

// An int variable of a form read in place: false when its guard fails (its type has changed) or it holds
// another class (a float is the general runner's or the list's to convert).
inline bool read_integer_variable(const sl_bound_value_s& operand, variable_pool* globals, variable_pool* locals,
                                  int64_t* out) {
  variable_pool* pool = operand.source == SL_BOUND_GLOBAL ? globals : locals;
  const vp_entry_s* entry = pool != nullptr ? pool->get_record(operand.index) : nullptr;
  if (entry == nullptr || entry->native_type != operand.native) return false;
  const uint32_t storage = entry->class_word & VP_CLASS_MASK;
  if (storage != VP_CLASS_INTEGER && storage != 0) return false;
  *out = entry->value.integer;
  return true;
}

// The outcomes besides 0 and an error (sl_bound's HAND_OVER and RUN_IN_FULL).
constexpr int HAND_OVER = 1;
constexpr int RUN_IN_FULL = 2;

// The pools and the earlier rules' results of one integer run.
struct integer_run_s {
  variable_pool* globals;
  variable_pool* locals;
  const int64_t* results;
};

// A bound variable's record when its guard (its native type) holds, with
// its pool.
[[gnu::always_inline]] inline vp_entry_s* guarded_entry(const integer_run_s& run, const sl_bound_value_s& operand,
                                                        variable_pool** pool) {
  *pool = operand.source == SL_BOUND_GLOBAL ? run.globals : run.locals;
  if (*pool == nullptr) return nullptr;
  vp_entry_s* entry = (*pool)->get_record(operand.index);
  return entry != nullptr && entry->native_type == operand.native ? entry : nullptr;
}

// A plain variable's or literal's integer as the integer rules read it: 0,
// or HAND_OVER when the variable's guard fails, RUN_IN_FULL
// when it is stored in another form (the full path converts it).
[[gnu::always_inline]] inline int read_plain(const integer_run_s& run, const sl_bound_value_s& operand,
                                             int64_t* out) {
  if (operand.source == SL_BOUND_LITERAL) {
    *out = operand.literal;
    return 0;
  }
  if (operand.source == SL_BOUND_RESULT) {
    *out = run.results[operand.index];
    return 0;
  }
  variable_pool* pool = nullptr;
  const vp_entry_s* entry = guarded_entry(run, operand, &pool);
  if (entry == nullptr) return HAND_OVER;
  const uint32_t storage = entry->class_word & VP_CLASS_MASK;
  if (storage != VP_CLASS_INTEGER && storage != 0) return RUN_IN_FULL;
  *out = entry->value.integer;
  return 0;
}

// A text operand of a comparison as the operation list fetches it: a
// literal, or a string variable's value up to its first NUL; false when the
// variable's guard fails or it holds another class (the full path then).
inline bool read_plain_text(const integer_run_s& run, const sl_bound_form_s& form, const sl_bound_value_s& operand,
                     std::string_view* out) {
  if (operand.source == SL_BOUND_LITERAL) {
    *out = form.texts[size_t(operand.index)];
    return true;
  }
  variable_pool* pool = nullptr;
  const vp_entry_s* entry = guarded_entry(run, operand, &pool);
  if (entry == nullptr) return false;
  const uint32_t storage = entry->class_word & VP_CLASS_MASK;
  if (storage != VP_CLASS_STRING && storage != 0) return false;
  if (sl_bound_elements::read_string(pool, entry, out)) return true;
  static vp_subscript_s none{};  // no subscript: never written
  const char* text = nullptr;
  int length = 0;
  if (pool->get_value(operand.index, &none, &text, &length) < 0) return false;
  *out = text != nullptr && length > 0 ? std::string_view(text, strnlen(text, size_t(length))) : std::string_view();
  return true;
}

// An element's subscript record as the operation list builds it for one
// integer index: reads are marked as reads, an assignment's target not.
inline int element_subscript(const integer_run_s& run, const sl_bound_operand_s& operand, bool target,
                      vp_subscript_s* subscript) {
  int64_t position = 0;
  const int outcome = read_plain(run, operand.subscript, &position);
  if (outcome != 0) return outcome;
  if (position < 0 || position > 0x7FFFFFFF) return HAND_OVER;
  *subscript = vp_subscript_s{};
  subscript->count = 1;
  subscript->index[0] = static_cast<int32_t>(position);
  subscript->reserved = target ? 0 : SL_ACCESS_READ;
  return 0;
}

[[gnu::noinline]] inline int read_element(const integer_run_s& run, const sl_bound_operand_s& operand, bool target,
                                   int64_t* out) {
  variable_pool* pool = nullptr;
  vp_entry_s* entry = guarded_entry(run, operand, &pool);
  if (entry == nullptr) return HAND_OVER;
  vp_subscript_s subscript;
  const int outcome = element_subscript(run, operand, target, &subscript);
  if (outcome != 0) return outcome;
  if (sl_bound_elements::read_int(pool, entry, subscript.index[0], out)) return 0;
  return pool->get_value(operand.index, &subscript, out) >= 0 ? 0 : HAND_OVER;
}

[[gnu::always_inline]] inline int read_operand(const integer_run_s& run, const sl_bound_operand_s& operand,
                                               bool target, int64_t* out) {
  return operand.subscripted ? read_element(run, operand, target, out) : read_plain(run, operand, out);
}

// The store of the last rule, after every operand has been read: -1 when
// it fails (the statement is handed over as the full path would), 1 when
// the value was cut to the variable's type, else 0.
[[gnu::always_inline]] inline int store_operand(const integer_run_s& run, const sl_bound_operand_s& operand,
                                                bool target, int64_t stored) {
  variable_pool* pool = nullptr;
  vp_entry_s* entry = guarded_entry(run, operand, &pool);
  if (entry == nullptr) return -1;
  int result = 0;
  if (operand.subscripted) {
    vp_subscript_s subscript;
    if (element_subscript(run, operand, target, &subscript) != 0) return -1;
    if (sl_bound_elements::store_int(pool, entry, subscript.index[0], stored)) return 0;
    result = pool->set_value(operand.index, &subscript, stored);
  } else if ((entry->class_word & VP_CLASS_MASK) == VP_CLASS_INTEGER &&
             entry->native_type == static_cast<uint32_t>(VP_TYPE_INT) && stored >= INT32_MIN &&
             stored < 4294967296LL) {
    // store_integer's own short path, with the record already found.
    entry->class_word = VP_CLASS_INTEGER;
    entry->value.integer = stored;
  } else {
    result = pool->store_integer(operand.index, stored);
  }
  return result < 0 ? -1 : result > 0 ? 1 : 0;
}

// One rule of the integer path: 0 with its value in *out, or the run's
// outcome (sl_bound's HAND_OVER or RUN_IN_FULL).
[[gnu::always_inline]] inline int integer_rule(const integer_run_s& run, const sl_bound_form_s& form,
                                               const sl_bound_rule_s& rule, int64_t* out, int* truncated) {
  int64_t left = 0, right = 0, result = 0;
  if (rule.step == SL_STEP_TEXT_COMPARE) [[unlikely]] {
    std::string_view l, r;
    if (!read_plain_text(run, form, rule.left, &l) || !read_plain_text(run, form, rule.right, &r))
      return HAND_OVER;
    *out = text_comparison(rule.op, l, r);
    return 0;
  }
  // The left side of an assignment is fetched as its target.
  int outcome = rule.has_left ? read_operand(run, rule.left, rule.action == SL_BOUND_STORE, &left) : 0;
  if (outcome == 0) outcome = read_operand(run, rule.right, false, &right);
  if (outcome != 0) return outcome;
  const uint64_t ul = static_cast<uint64_t>(left), ur = static_cast<uint64_t>(right);
  switch (rule.step) {
    case SL_STEP_SINGLE: result = right; break;
    case SL_STEP_INCREMENT: {
      const int64_t now = script_evaluate::increment_of(right, rule.op == sl_op::INCREMENT);
      const int stored = store_operand(run, rule.right, false, now);
      if (stored < 0) return HAND_OVER;
      *truncated |= stored;
      result = rule.prefix ? now : right;
      break;
    }
    case SL_STEP_NOT: result = right == 0; break;
    case SL_STEP_COMPLEMENT: result = ~right; break;
    case SL_STEP_EQ: result = left == right; break;
    case SL_STEP_NE: result = left != right; break;
    case SL_STEP_GT: result = left > right; break;
    case SL_STEP_LT: result = left < right; break;
    case SL_STEP_GE: result = left >= right; break;
    case SL_STEP_LE: result = left <= right; break;
    case SL_STEP_ADD: case SL_STEP_STORE_ADD: result = static_cast<int64_t>(ul + ur); break;
    case SL_STEP_SUB: case SL_STEP_STORE_SUB: result = static_cast<int64_t>(ul - ur); break;
    case SL_STEP_MUL: case SL_STEP_STORE_MUL: result = static_cast<int64_t>(ul * ur); break;
    // As integer_operation: a zero divisor is the operation list's error,
    // and -1 never traps.
    case SL_STEP_DIV:
      if (right == 0) return HAND_OVER;
      result = right == -1 ? static_cast<int64_t>(0 - ul) : left / right;
      break;
    case SL_STEP_MOD:
      if (right == 0) return HAND_OVER;
      result = right == -1 ? 0 : left % right;
      break;
    case SL_STEP_ASSIGN: result = right; break;
    case SL_STEP_OTHER:
    case SL_STEP_STORE_OTHER: {
      int error = 0;
      if (!script_evaluate::integer_operation(rule.op, left, right, rule.logical_shift, &result, &error) ||
          error < 0)
        return HAND_OVER;
      break;
    }
    default: return RUN_IN_FULL;
  }
  if (rule.step >= SL_STEP_ASSIGN) {
    const int stored = store_operand(run, rule.left, true, result);
    if (stored < 0) return HAND_OVER;
    *truncated |= stored;
  }
  *out = result;
  return 0;
}

// The forms of one or two rules that the integer path runs without its
// general steps: a plain operand against another ("n < 2", or a lone value),
// and that one's result against a literal ("n % 3 == 0"). No store, element
// or text: what they read is read as integer_rule reads it.
enum integer_shape : int8_t { SHAPE_GENERAL, SHAPE_ONE, SHAPE_TWO };

inline bool shape_step(uint8_t step) { return step == SL_STEP_SINGLE || (step >= SL_STEP_EQ && step <= SL_STEP_MOD); }

inline bool shape_operand(const sl_bound_operand_s& operand) {
  return !operand.subscripted && (operand.source == SL_BOUND_LITERAL || operand.source == SL_BOUND_GLOBAL ||
                                  operand.source == SL_BOUND_LOCAL);
}

inline int8_t shape_of(const sl_bound_form_s& form) {
  const size_t count = form.rules.size();
  if (count == 0 || count > 2) return SHAPE_GENERAL;
  const sl_bound_rule_s& first = form.rules[0];
  if (!shape_step(first.step) || !shape_operand(first.right) || (first.has_left && !shape_operand(first.left)))
    return SHAPE_GENERAL;
  if (count == 1) return SHAPE_ONE;
  const sl_bound_rule_s& second = form.rules[1];
  if (!shape_step(second.step) || !second.has_left || second.left.subscripted ||
      second.left.source != SL_BOUND_RESULT || second.left.index != 0 || second.right.subscripted ||
      second.right.source != SL_BOUND_LITERAL)
    return SHAPE_GENERAL;
  return SHAPE_TWO;
}

// A shape's step on two integers, as integer_rule computes it: false for a
// zero divisor (the operation list's error).
[[gnu::always_inline]] inline bool shape_compute(uint8_t step, int64_t left, int64_t right, int64_t* out) {
  const uint64_t ul = static_cast<uint64_t>(left), ur = static_cast<uint64_t>(right);
  switch (step) {
    case SL_STEP_EQ: *out = left == right; return true;
    case SL_STEP_NE: *out = left != right; return true;
    case SL_STEP_GT: *out = left > right; return true;
    case SL_STEP_LT: *out = left < right; return true;
    case SL_STEP_GE: *out = left >= right; return true;
    case SL_STEP_LE: *out = left <= right; return true;
    case SL_STEP_ADD: *out = static_cast<int64_t>(ul + ur); return true;
    case SL_STEP_SUB: *out = static_cast<int64_t>(ul - ur); return true;
    case SL_STEP_MUL: *out = static_cast<int64_t>(ul * ur); return true;
    case SL_STEP_DIV:
      if (right == 0) return false;
      *out = right == -1 ? static_cast<int64_t>(0 - ul) : left / right;
      return true;
    case SL_STEP_MOD:
      if (right == 0) return false;
      *out = right == -1 ? 0 : left % right;
      return true;
    default: *out = right; return true;  // SL_STEP_SINGLE
  }
}

// A form of SHAPE_ONE or SHAPE_TWO: 0 with its last value in *last, or an outcome.
[[gnu::always_inline]] inline int run_shape(const integer_run_s& run, const sl_bound_form_s& form, int8_t shape,
                                            int64_t* last) {
  const sl_bound_rule_s* rules = form.rules.data();
  int64_t left = 0, right = 0;
  if (rules[0].has_left) {
    const int outcome = read_plain(run, rules[0].left, &left);
    if (outcome != 0) return outcome;
  }
  const int outcome = read_plain(run, rules[0].right, &right);
  if (outcome != 0) return outcome;
  int64_t value = 0;
  if (!shape_compute(rules[0].step, left, right, &value)) return HAND_OVER;
  if (shape == SHAPE_TWO && !shape_compute(rules[1].step, value, rules[1].right.literal, &value)) return HAND_OVER;
  *last = value;
  return 0;
}

// Rules of a statement that run_rules keeps the results of in its own frame;
// a longer statement keeps them in a frame of its own, so that a function's
// steps (which recurse with the script's calls) do not each hold room for
// the longest statement.
constexpr size_t SHORT_RULE_LIST = 16;

// The form's rules in order into results (one for each rule), the last
// one's value in *last.
[[gnu::always_inline]] inline int run_rule_list(variable_pool* globals, variable_pool* locals,
                                                const sl_bound_form_s& form, int64_t* results, int64_t* last,
                                                int* truncated) {
  const integer_run_s run{globals, locals, results};
  const sl_bound_rule_s* rules = form.rules.data();
  const size_t count = form.rules.size();
  for (size_t i = 0; i < count; ++i) {
    const int outcome = integer_rule(run, form, rules[i], last, truncated);
    if (outcome != 0) return outcome;
    results[i] = *last;
  }
  return 0;
}

[[gnu::noinline]] inline int run_long_rule_list(variable_pool* globals, variable_pool* locals,
                                                const sl_bound_form_s& form, int64_t* last, int* truncated) {
  int64_t results[SL_MAX_TERMS];
  return run_rule_list(globals, locals, form, results, last, truncated);
}

// The form's rules in order: 0 with the statement's value, or an outcome.
[[gnu::always_inline]] inline int run_rules(variable_pool* globals, variable_pool* locals, const sl_bound_form_s& form,
                                            sl_statement_value_s* value) {
  int truncated = 0;
  int64_t last = 0;
  const sl_bound_rule_s* rules = form.rules.data();
  int8_t shape = form.integer_shape;
  if (shape < 0) shape = form.integer_shape = shape_of(form);
  if (shape != SHAPE_GENERAL) [[likely]] {
    const integer_run_s run{globals, locals, nullptr};
    const int outcome = run_shape(run, form, shape, &last);
    if (outcome != 0) return outcome;
    *value = sl_statement_value_s{};
    value->type = VP_BASE_INTEGER;
    value->integer = last;
    value->truth = last != 0;
    return 0;
  }
  const size_t count = form.rules.size();
  if (count == 1) {
    // A lone rule (a loop's test or increment, most often) keeps no results.
    const integer_run_s run{globals, locals, nullptr};
    const int outcome = integer_rule(run, form, rules[0], &last, &truncated);
    if (outcome != 0) return outcome;
  } else if (count == 2) {
    // Two rules (a test such as "n % 3 == 0"): the second reads the first's.
    const integer_run_s run{globals, locals, &last};
    int outcome = integer_rule(run, form, rules[0], &last, &truncated);
    if (outcome != 0) return outcome;
    int64_t second = 0;
    outcome = integer_rule(run, form, rules[1], &second, &truncated);
    if (outcome != 0) return outcome;
    last = second;
  } else if (count <= SHORT_RULE_LIST) {
    int64_t results[SHORT_RULE_LIST];
    const int outcome = run_rule_list(globals, locals, form, results, &last, &truncated);
    if (outcome != 0) return outcome;
  } else {
    const int outcome = run_long_rule_list(globals, locals, form, &last, &truncated);
    if (outcome != 0) return outcome;
  }
  *value = sl_statement_value_s{};
  value->type = VP_BASE_INTEGER;
  value->integer = last;
  value->truth = last != 0;
  value->truncated = truncated;
  return 0;
}

}  // namespace sl_bound_integer
