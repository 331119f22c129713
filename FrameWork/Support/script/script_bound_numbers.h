// The number path of the bound forms: statements whose rules are integer
// and float arithmetic, comparisons, stores and increments over literals,
// plain variables and earlier rules' values, run with the general path's
// conversions and value words but without its set-up for texts and calls.
// A rule of another kind (a text, a call, an element) sends the form to the
// general path, and whatever else a rule meets (a guard that fails, a class
// the conversions refuse, an operator error) hands the statement back:
// either way unchanged, since only the last rule writes.
#pragma once
#include <cstdint>

#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_evaluate.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"
#include "FrameWork/Support/script/script_frames.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace sl_bound_numbers {

constexpr int HAND_OVER = 1;    // sl_bound's
constexpr int RUN_IN_FULL = 2;  // a rule of another kind: the general path runs the form

// A rule's value: the integer or the float word, by the rule's kind.
struct number_s {
  int64_t integer;
  double real;
};

struct number_run_s {
  variable_pool* globals;
  variable_pool* locals;
  const number_s* results;
};

// A variable's record while its guard (its native type) holds.
[[gnu::always_inline]] inline vp_entry_s* guarded(const number_run_s& run, const sl_bound_value_s& operand,
                                                  variable_pool** pool) {
  *pool = operand.source == SL_BOUND_GLOBAL ? run.globals : run.locals;
  if (*pool == nullptr) return nullptr;
  vp_entry_s* entry = (*pool)->get_record(operand.index);
  return entry != nullptr && entry->native_type == operand.native ? entry : nullptr;
}

inline vp_subscript_s* no_subscript() {
  static vp_subscript_s none{};  // never written
  return &none;
}

// An operand read as an integer: a float literal or result cut as the
// fetch cuts it, a variable of the other class through the pool's
// converting read.
[[gnu::always_inline]] inline bool read_integer(const number_run_s& run, const sl_bound_value_s& operand,
                                                int64_t* out) {
  switch (operand.source) {
    case SL_BOUND_LITERAL:
      *out = operand.kind == SL_BOUND_INTEGER ? operand.literal : script_evaluate::truncate_32(operand.real);
      return true;
    case SL_BOUND_RESULT: {
      const number_s& earlier = run.results[operand.index];
      *out = operand.kind == SL_BOUND_INTEGER ? earlier.integer : script_evaluate::truncate_64(earlier.real);
      return true;
    }
    default: {
      variable_pool* pool = nullptr;
      const vp_entry_s* entry = guarded(run, operand, &pool);
      if (entry == nullptr) return false;
      const uint32_t storage = entry->class_word & VP_CLASS_MASK;
      if (storage == VP_CLASS_INTEGER || (storage == 0 && operand.kind == SL_BOUND_INTEGER)) {
        *out = entry->value.integer;
        return true;
      }
      return storage == VP_CLASS_FLOAT && pool->get_value(operand.index, no_subscript(), out) >= 0;
    }
  }
}

// An operand read as a float: an integer literal as its unsigned value, an
// integer result as its signed one, a variable of the other class through
// the pool's converting read.
[[gnu::always_inline]] inline bool read_float(const number_run_s& run, const sl_bound_value_s& operand, double* out) {
  switch (operand.source) {
    case SL_BOUND_LITERAL:
      *out = operand.kind == SL_BOUND_INTEGER ? static_cast<double>(static_cast<uint64_t>(operand.literal))
                                              : operand.real;
      return true;
    case SL_BOUND_RESULT: {
      const number_s& earlier = run.results[operand.index];
      *out = operand.kind == SL_BOUND_INTEGER ? static_cast<double>(earlier.integer) : earlier.real;
      return true;
    }
    default: {
      variable_pool* pool = nullptr;
      const vp_entry_s* entry = guarded(run, operand, &pool);
      if (entry == nullptr) return false;
      const uint32_t storage = entry->class_word & VP_CLASS_MASK;
      if (storage == VP_CLASS_FLOAT || (storage == 0 && operand.kind == SL_BOUND_FLOAT)) {
        *out = entry->value.real;
        return true;
      }
      return storage == VP_CLASS_INTEGER && pool->get_value(operand.index, no_subscript(), out) >= 0;
    }
  }
}

// A store of the rule's value into a plain variable: -1 when it fails, 1
// when the value was cut to the variable's type, else 0.
[[gnu::always_inline]] inline int store(const number_run_s& run, const sl_bound_value_s& operand, bool real,
                                        const number_s& stored) {
  variable_pool* pool = nullptr;
  if (guarded(run, operand, &pool) == nullptr) return -1;
  const int result = real ? pool->set_value(operand.index, no_subscript(), stored.real)
                          : pool->store_integer(operand.index, stored.integer);
  return result < 0 ? -1 : result > 0 ? 1 : 0;
}

// One integer rule: false when the statement is to be handed over.
[[gnu::always_inline]] inline bool integer_rule(const number_run_s& run, const sl_bound_rule_s& rule, int64_t left,
                                                int64_t right, int64_t* result, int* truncated) {
  int error = 0;
  switch (rule.action) {
    case SL_BOUND_SINGLE: *result = right; return true;
    case SL_BOUND_INCREMENT: {
      const number_s now{script_evaluate::increment_of(right, rule.op == sl_op::INCREMENT), 0.0};
      const int stored = store(run, rule.right, false, now);
      if (stored < 0) return false;
      *truncated |= stored;
      *result = rule.prefix ? now.integer : right;
      return true;
    }
    case SL_BOUND_COMPUTE:
      if (rule.op == sl_op::NOT) {
        *result = right == 0;
        return true;
      }
      if (rule.op == sl_op::COMPLEMENT) {
        *result = ~right;
        return true;
      }
      return script_evaluate::integer_operation(rule.op, left, right, rule.logical_shift, result, &error) &&
             error >= 0;
    default: {  // a store
      if (rule.op == sl_op::ASSIGN)
        *result = right;
      else if (!script_evaluate::integer_operation(rule.op, left, right, rule.logical_shift, result, &error) ||
               error < 0)
        return false;
      const int stored = store(run, rule.left, false, number_s{*result, 0.0});
      if (stored < 0) return false;
      *truncated |= stored;
      return true;
    }
  }
}

// One float rule: false when the statement is to be handed over.
[[gnu::always_inline]] inline bool float_rule(const number_run_s& run, const sl_bound_rule_s& rule, double left,
                                              double right, double* result, int* truncated) {
  int error = 0;
  switch (rule.action) {
    case SL_BOUND_SINGLE: *result = right; return true;
    case SL_BOUND_INCREMENT: {
      const number_s now{0, rule.op == sl_op::INCREMENT ? right + 1.0 : right - 1.0};
      const int stored = store(run, rule.right, true, now);
      if (stored < 0) return false;
      *truncated |= stored;
      *result = rule.prefix ? now.real : right;
      return true;
    }
    case SL_BOUND_COMPUTE:
      // A float's one-operand "+" and "-" take 0 as their left side.
      if (rule.op == sl_op::NOT) {
        *result = !script_evaluate::truthy(right);
        return true;
      }
      return script_evaluate::float_operation(rule.op, rule.has_left ? left : 0.0, right, result, &error) &&
             error >= 0;
    default: {  // a store
      if (rule.op == sl_op::ASSIGN)
        *result = right;
      else if (!script_evaluate::float_operation(rule.op, left, right, result, &error) || error < 0)
        return false;
      const int stored = store(run, rule.left, true, number_s{0, *result});
      if (stored < 0) return false;
      *truncated |= stored;
      return true;
    }
  }
}

// A rule of the number path: integer or float, computing, storing or
// incrementing, over literals, plain variables and earlier rules.
inline bool number_rule(const sl_bound_rule_s& rule) {
  auto plain = [](const sl_bound_operand_s& operand) {
    return !operand.subscripted && operand.kind != SL_BOUND_TEXT && operand.source != SL_BOUND_CALL_RESULT;
  };
  return !rule.text && !rule.call_store && (rule.kind == SL_BOUND_INTEGER || rule.kind == SL_BOUND_FLOAT) &&
         (rule.action == SL_BOUND_COMPUTE || rule.action == SL_BOUND_SINGLE || rule.action == SL_BOUND_STORE ||
          rule.action == SL_BOUND_INCREMENT) &&
         plain(rule.right) && (!rule.has_left || plain(rule.left));
}

// The form's rules in order: 0 with the statement's value (the last integer
// and the last float result, the last rule's truth and type), or HAND_OVER
// or RUN_IN_FULL with nothing changed.
inline int run_numbers(variable_pool* globals, variable_pool* locals, const sl_bound_form_s& form,
                       sl_statement_value_s* value) {
  if (form.lone_text || form.user_calls > 0 || form.builtin_calls || form.rules.empty()) return RUN_IN_FULL;
  number_s results[SL_MAX_TERMS];
  const number_run_s run{globals, locals, results};
  int truncated = 0;
  int64_t last_integer = 0;
  double last_real = 0.0;
  bool truth = false;
  const size_t count = form.rules.size();
  for (size_t i = 0; i < count; ++i) {
    const sl_bound_rule_s& rule = form.rules[i];
    if (!number_rule(rule)) return RUN_IN_FULL;
    number_s result{};
    if (rule.kind == SL_BOUND_INTEGER) {
      int64_t left = 0, right = 0;
      if (rule.has_left && !read_integer(run, rule.left, &left)) return HAND_OVER;
      if (!read_integer(run, rule.right, &right)) return HAND_OVER;
      if (!integer_rule(run, rule, left, right, &result.integer, &truncated)) return HAND_OVER;
      last_integer = result.integer;
      truth = result.integer != 0;
    } else {
      double left = 0.0, right = 0.0;
      if (rule.has_left && !read_float(run, rule.left, &left)) return HAND_OVER;
      if (!read_float(run, rule.right, &right)) return HAND_OVER;
      if (!float_rule(run, rule, left, right, &result.real, &truncated)) return HAND_OVER;
      last_real = result.real;
      truth = script_evaluate::truthy(result.real);
    }
    results[i] = result;
  }
  *value = sl_statement_value_s{};
  value->type = form.rules[count - 1].kind == SL_BOUND_INTEGER ? VP_BASE_INTEGER : VP_BASE_FLOAT;
  value->integer = last_integer;
  value->real = last_real;
  value->truth = truth;
  value->truncated = truncated;
  return 0;
}

}  // namespace sl_bound_numbers
