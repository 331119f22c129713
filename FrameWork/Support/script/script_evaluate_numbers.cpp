// Integer and float operators of the evaluator: arithmetic, comparisons,
// logic, bitwise operators, increments and assignments into variables.

#include "FrameWork/Support/script/script.h"  // first: its log class before <cmath>

#include <cmath>
#include "FrameWork/Support/script/script_evaluate.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"
#include "FrameWork/Support/script/script_operand_store.h"

using namespace script_evaluate;

namespace {

// Only the low 16 bits of o_type name the operator, so whatever the upper half holds must be
// masked off before comparing with sl_op values.
uint32_t op_of(const sl_op_rule_s& rule) { return rule.o_type & 0xFFFF; }

// The sum is formed on unsigned values because signed overflow is undefined in C++. The largest
// value plus 1 comes out as INT64_MIN.
int64_t wrap_add(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); }
int64_t wrap_sub(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b)); }

// Binary operators that need their left operand.
bool needs_left(uint32_t op) {
  // ADD and SUB are left out on purpose: with no left operand they act as signs on a left value of
  // 0, so a lone minus on 5 computes 0 - 5 = -5.
  return op == sl_op::AND || op == sl_op::OR || sl_op::is_comparison(op) || op == sl_op::MUL ||
         op == sl_op::DIV || op == sl_op::MOD || (op >= sl_op::BIT_AND && op <= sl_op::SHR);
}

// Decides how ">>" fills from the top. With all 64 bits set, a shift by 63 gives 1 for a QWORD
// variable and -1 for anything else. A missing left operand has a null pool and counts as signed.
bool is_qword_variable(const sl_op_term_s& operand) {
  return operand.pool != nullptr && operand.pool->get_type(operand.index) == VP_TYPE_QWORD;
}

// A store's positive result (the value was fitted to the variable) is noted.
int note_store(sl_op_control_s* control, int result) {
  // The flag is only ever set here, so one fitted store marks the whole run of the control block.
  // Positive codes then become 0, and callers need to test only for negatives.
  if (result > 0) control->truncated = 1;
  return result < 0 ? result : 0;
}

}  // namespace


namespace {

// The store comes before the result, so a failed write leaves the rule's result untouched. With an
// old value of 7, "++" stores 8 and yields 8 as a prefix, 7 as a postfix.
int integer_increment(sl_op_control_s* control, int rule, const sl_op_term_s& operand, bool up) {
  const sl_op_rule_s& r = control->rules[rule];
  int64_t old = operand.integer;
  int64_t now = up ? wrap_add(old, 1) : wrap_sub(old, 1);
  int result = script_operand_store::write(operand.pool, operand.index, const_cast<vp_subscript_s*>(&operand.subscript), now);
  if ((result = note_store(control, result)) < 0) return result;
  integer_result(control, rule, (r.e & SL_RULE_PREFIX) ? now : old);
  return 0;
}

// Same order as integer_increment, but in double arithmetic: from 2.5, "--" stores 1.5. Beyond
// 2^53 a step of 1.0 may round away and leave the value unchanged.
int float_increment(sl_op_control_s* control, int rule, const sl_op_term_s& operand, bool up) {
  const sl_op_rule_s& r = control->rules[rule];
  double old = operand.real;
  double now = up ? old + 1.0 : old - 1.0;
  int result = script_operand_store::write(operand.pool, operand.index, const_cast<vp_subscript_s*>(&operand.subscript), now);
  if ((result = note_store(control, result)) < 0) return result;
  float_result(control, rule, (r.e & SL_RULE_PREFIX) ? now : old);
  return 0;
}

}  // namespace

int script::process_operation_integer(sl_op_control_s* control, int rule) {
  if (control == nullptr || rule < 0) return ERROR_PARAMETER;
  const sl_op_rule_s& r = control->rules[rule];
  uint32_t op = op_of(r);
  bool assignment = is_assignment_operator(op) != 0;
  operands_s o;
  int result = fetch_operands(*this, control, rule, VP_BASE_INTEGER, assignment, &o);
  if (result < 0) return result;
  if (op == sl_op::INCREMENT || op == sl_op::DECREMENT) {
    // A rule with a single datum has it fetched into the right operand, so that is where the
    // variable is found when there is no left one.
    result = integer_increment(control, rule, o.has_left ? o.left : o.right, op == sl_op::INCREMENT);
    return result < 0 ? result : process_operation_result_to_terms(control, rule);
  }
  int64_t l = o.has_left ? o.left.integer : 0, rv = o.right.integer, value = 0;
  if (op == sl_op::NOT || op == sl_op::COMPLEMENT) {
    // NOT and COMPLEMENT take one operand. A rule with two data is refused here before any value
    // is computed.
    if (o.has_left) return sl_eval::SINGLE_EXPECTED;
    value = op == sl_op::NOT ? (rv == 0) : ~rv;
  } else if (op == sl_op::ASSIGN) {
    value = rv;
  } else if (op >= sl_op::ANGLE_NE && op <= sl_op::NOT_IDENTICAL) {
    value = 0;
  } else {
    if (!o.has_left && needs_left(op)) return sl_eval::OPERAND_MISSING;
    int error = 0;
    if (!integer_operation(op, l, rv, is_qword_variable(o.left), &value, &error)) return sl_eval::OPERATOR_NOT_ALLOWED;
    // A zero divisor still returns true above, since the operator itself is known. The failure
    // shows only in error and must be tested separately.
    if (error < 0) return error;
  }
  if (assignment) {
    result = script_operand_store::write(o.left.pool, o.left.index, &o.left.subscript, value);
    if ((result = note_store(control, result)) < 0) return result;
    // The result is the value computed, not one read back from the variable. Assignments return
    // without the hand-over to the terms that other operators end with.
    integer_result(control, rule, value);
    return 0;
  }
  integer_result(control, rule, value);
  return process_operation_result_to_terms(control, rule);
}

namespace script_evaluate {

// Negative zero compares equal to 0.0 and is therefore false.
bool truthy(double value) { return value != 0.0 || std::isnan(value); }

// The value of "left op right" for the float operators; false for those the
// table does not hold.
bool float_operation(uint32_t op, double l, double r, double* out, int* error) {
  switch (op) {
    // Logic and comparisons store a bool into a double, so they give exactly 1.0 or 0.0.
    case sl_op::AND: *out = truthy(l) && truthy(r); return true;
    case sl_op::OR: *out = truthy(l) || truthy(r); return true;
    case sl_op::EQ: *out = l == r; return true;
    case sl_op::NE: *out = l != r; return true;
    case sl_op::GT: *out = l > r; return true;
    case sl_op::LT: *out = l < r; return true;
    case sl_op::GE: *out = l >= r; return true;
    case sl_op::LE: *out = l <= r; return true;
    case sl_op::ADD: case sl_op::ADD_ASSIGN: *out = l + r; return true;
    case sl_op::SUB: case sl_op::SUB_ASSIGN: *out = l - r; return true;
    case sl_op::MUL: case sl_op::MUL_ASSIGN: *out = l * r; return true;
    case sl_op::DIV: case sl_op::DIV_ASSIGN:
      // Negative zero is caught as well. True is returned with *out unwritten, so the caller must
      // look at *error before using the value.
      if (r == 0.0) return *error = sl_eval::DIVIDE_BY_ZERO, true;
      *out = l / r;
      return true;
    case sl_op::MOD:
      if (r == 0.0) return *error = sl_eval::DIVIDE_BY_ZERO, true;
      *out = std::fmod(l, r);
      // The remainder takes the sign of the left operand: -7.5 and 2.0 give -1.5.
      return true;
    default: return false;
  }
}

}  // namespace script_evaluate

// Follows the same path as process_operation_integer with operands fetched as floats. The result
// type stays float even for comparisons, so 2.5 > 1.0 leaves 1.0 in the rule and a true truth
// word.
int script::process_operation_float(sl_op_control_s* control, int rule) {
  if (control == nullptr || rule < 0) return ERROR_PARAMETER;
  const sl_op_rule_s& r = control->rules[rule];
  uint32_t op = op_of(r);
  bool assignment = is_assignment_operator(op) != 0;
  operands_s o;
  int result = fetch_operands(*this, control, rule, VP_BASE_FLOAT, assignment, &o);
  if (result < 0) return result;
  if (op == sl_op::INCREMENT || op == sl_op::DECREMENT) {
    result = float_increment(control, rule, o.has_left ? o.left : o.right, op == sl_op::INCREMENT);
    return result < 0 ? result : process_operation_result_to_terms(control, rule);
  }
  double l = o.has_left ? o.left.real : 0.0, rv = o.right.real, value = 0.0;
  if (op == sl_op::NOT) {
    value = !truthy(rv);
  } else if (op == sl_op::ASSIGN) {
    value = rv;
  } else {
    int error = 0;
    if (!float_operation(op, l, rv, &value, &error)) return sl_eval::OPERATOR_NOT_ALLOWED;
    if (error < 0) return error;
  }
  if (assignment) {
    result = script_operand_store::write(o.left.pool, o.left.index, &o.left.subscript, value);
    if ((result = note_store(control, result)) < 0) return result;
    float_result(control, rule, value);
    return 0;
  }
  float_result(control, rule, value);
  return process_operation_result_to_terms(control, rule);
}
