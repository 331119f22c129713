// The evaluator's shared steps: fetching a rule's operands, writing results
// into the rule and the control block, and number truncation.
#include "FrameWork/Support/script/script_evaluate_steps.h"

#include "FrameWork/Support/script/script.h"  // first: its log class before <cmath>

#include <cmath>


namespace script_evaluate {

// Returns null when the term selects neither pool, so callers have to test the result before using
// it.
variable_pool* term_pool(script& object, sl_op_control_s* control, const sl_term_s& term) {
  uint32_t selector = term.kind;
  // An undefined symbol's kind is a symbol kind, not a pool selector, and has to be translated
  // before the comparisons below.
  if (term.type == SL_TERM_UNDEFINED_SYMBOL)
    selector = term.kind == SL_SYMBOL_LOCAL ? SL_POOL_LOCAL : (term.kind == SL_SYMBOL_GLOBAL ? SL_POOL_GLOBAL : 0);
  if (selector == SL_POOL_LOCAL) return control->local_pool;
  if (selector == SL_POOL_GLOBAL) return object.global_pool();
  return nullptr;
}

namespace {

// Clears an operand field by field: the compiler clears the whole record
// with a string instruction, whose start-up cost showed on every operand of
// every rule. The size check catches a field added without a line here.
static_assert(sizeof(sl_op_term_s) == 96, "every field of an operand is cleared below");
void clear_operand(sl_op_term_s* operand) {
  operand->type = 0;
  operand->native_type = 0;
  operand->present = 0;
  operand->pool = nullptr;
  operand->index = 0;
  operand->subscript = vp_subscript_s{};
  operand->integer = 0;
  operand->date = 0;
  operand->real = 0.0;
  operand->string_position = 0;
  operand->string_length = 0;
  operand->handle = nullptr;
  operand->cluster_position = 0;
}

// The operand is cleared before the fetch, so no field survives from an earlier use. present is
// set only on success, which tells a fetched zero from an operand that never arrived.
int fetch_as(script& object, sl_op_control_s* control, int rule, int data, uint32_t type, sl_op_term_s* operand,
             int target) {
  clear_operand(operand);
  operand->type = type;
  int result = object.process_operation_get_term(control, rule, data, operand, target);
  if (result >= 0) operand->present = 1;
  return result;
}

}  // namespace

// A rule's data lie side by side from r.dx. With dx 4 and size 2, data 4 is the left operand and 5
// the right; with size 1, data 4 is the right operand and the left stays cleared. If fetching the
// left one fails, out->right has not been written, so callers must not read it after an error.
int fetch_operands(script& object, sl_op_control_s* control, int rule, uint32_t type, bool assignment,
                   operands_s* out) {
  const sl_op_rule_s& r = control->rules[rule];
  // Both operands are cleared by their fetch; a missing left one here.
  out->has_left = false;
  out->left_is_variable = false;
  clear_operand(&out->left);
  if (r.size != 1 && r.size != 2) {
    clear_operand(&out->right);
    return sl_eval::OPERAND_COUNT;
  }
  int right = r.dx;
  if (r.size == 2) {
    const sl_op_data_s& left = control->data[r.dx];
    const sl_term_s& term = control->terms[left.term];
    out->has_left = true;
    // A variable whose term carries SL_TERM_REPLACED no longer counts as one, so it cannot be
    // assigned to.
    out->left_is_variable = (left.od_type & SL_DATA_SOURCE_MASK) == SL_DATA_VARIABLE &&
                            !(term.w_flags & SL_TERM_REPLACED);
    // Tested before the fetch, so a refused assignment has read neither operand.
    if (assignment && !out->left_is_variable) return sl_eval::LEFT_NOT_VARIABLE;
    int result = fetch_as(object, control, rule, r.dx, type, &out->left, assignment ? 1 : 0);
    if (result < 0) return result;
    right = r.dx + 1;
  }
  return fetch_as(object, control, rule, right, type, &out->right, 0);
}

// The value goes into the rule and into the control block's word for its type, so both agree.
// Unlike integer_result and float_result, this leaves control->truth as it was. A type without a
// case sets only the type words.
void operand_to_result(sl_op_control_s* control, int rule, const sl_op_term_s& operand) {
  sl_op_rule_s& r = control->rules[rule];
  sl_rule_result::set_type(r, operand.type);
  control->result_type = operand.type;
  switch (operand.type) {
    case VP_BASE_INTEGER:
      sl_rule_result::set_bits(r, static_cast<uint64_t>(operand.integer));
      control->integer_result = operand.integer;
      break;
    case VP_BASE_DATE:
      sl_rule_result::set_bits(r, operand.date);
      control->date_result = operand.date;
      break;
    case VP_BASE_FLOAT:
      sl_rule_result::set_real(r, operand.real);
      control->float_result = operand.real;
      break;
    case VP_BASE_ASTRING:
    case VP_BASE_WSTRING:
      sl_rule_result::set_string(r, operand.string_position, operand.string_length);
      // The pool position is also kept as the rule's plain bits, next to the position and length
      // pair.
      sl_rule_result::set_bits(r, static_cast<uint64_t>(operand.string_position));
      control->string_position = operand.string_position;
      control->string_length = operand.string_length;
      break;
    case VP_BASE_HANDLE:
      sl_rule_result::set_bits(r, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(operand.handle)));
      control->handle_result = operand.handle;
      break;
    case VP_BASE_CLUSTER:
      // A cluster shares the string words: its own position goes with string_length, and
      // control->string_position then holds the cluster text's place. Readers must go by
      // result_type to tell the two apart.
      sl_rule_result::set_string(r, operand.cluster_position, operand.string_length);
      sl_rule_result::set_bits(r, static_cast<uint64_t>(operand.cluster_position));
      control->string_position = operand.cluster_position;
      control->string_length = operand.string_length;
      break;
    default: break;
  }
}

// Sets the truth word along with the value, so any non-zero result, -1 included, counts as true.
void integer_result(sl_op_control_s* control, int rule, int64_t value) {
  sl_op_rule_s& r = control->rules[rule];
  sl_rule_result::set_type(r, VP_BASE_INTEGER);
  sl_rule_result::set_bits(r, static_cast<uint64_t>(value));
  control->result_type = VP_BASE_INTEGER;
  control->integer_result = value;
  control->truth = value != 0;
}

void float_result(sl_op_control_s* control, int rule, double value) {
  sl_op_rule_s& r = control->rules[rule];
  sl_rule_result::set_type(r, VP_BASE_FLOAT);
  sl_rule_result::set_real(r, value);
  control->result_type = VP_BASE_FLOAT;
  control->float_result = value;
  // The same test as truthy, so a NaN result is true.
  control->truth = value != 0.0 || std::isnan(value);
}

int32_t truncate_32(double value) {
  // The test is written as a negated range so that NaN, which fails every comparison, also takes
  // this return. The bounds allow for the dropped fraction: -2147483648.5 passes and truncates to
  // -2147483648, and 2147483647.9 gives 2147483647. Casting a value outside the range would be
  // undefined.
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(value);
}

int64_t truncate_64(double value) {
  // Here the lower bound is inclusive, since doubles of this size have no fraction to drop. The
  // largest int64_t has no exact double, so the upper test is against 2^63 itself, which is
  // already out of range.
  if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0)) return INT64_MIN;
  return static_cast<int64_t>(value);
}

int working_pool_error(script& object, sl_op_control_s* control) {
  // Logged against the control block's current statement, so control->statement must be set before
  // this is called. The code returned carries ERROR_REPORTED along with the error.
  object.log_error(control->statement, sl_eval::WORKING_POOL_MEMORY);
  return sl_eval::WORKING_POOL_MEMORY | ERROR_REPORTED;
}

}  // namespace script_evaluate
