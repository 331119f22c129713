// Steps shared by the evaluator's routines: operands of a rule, the pool of
// a variable term, and writing a rule's result into the rule and the
// control block.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_evaluate.h"
#include "FrameWork/Support/script/script_names.h"

class script;
struct sp_call_s;
struct sp_result_s;
struct sl_function_s;

namespace script_evaluate {

int run_operator(script& object, sl_op_control_s* control, int rule);

// The global pool, or the running function's for a local variable term.
variable_pool* term_pool(script& object, sl_op_control_s* control, const sl_term_s& term);

// The operands of a rule converted to type: the left one (fetched as a
// target for assignments) when the rule has two data, and the right one.
struct operands_s {
  sl_op_term_s left;
  sl_op_term_s right;
  bool has_left;
  bool left_is_variable;
};
int fetch_operands(script& object, sl_op_control_s* control, int rule, uint32_t type, bool assignment,
                   operands_s* out);

// The operand's value as the rule's result and the control block's words.
void operand_to_result(sl_op_control_s* control, int rule, const sl_op_term_s& operand);
void integer_result(sl_op_control_s* control, int rule, int64_t value);
void float_result(sl_op_control_s* control, int rule, double value);

// Truncation toward zero of a double to 32 bits (outside: INT32_MIN) and to
// 64 bits (outside or NaN: INT64_MIN), as the processor's conversion gives.
int32_t truncate_32(double value);
int64_t truncate_64(double value);

// Runs the user-defined function of that global index with the call block
// whose record is filled; its result is left in the record's result block.
int call_user_function(script& object, sl_op_control_s* control, int index, sl_function_s* callee);
// What call_user_function does once its callee has run: the debug mode
// handed back to the control block, and a returned text kept safe in the
// working pool.
void user_call_returned(script& object, sl_op_control_s* control, const sl_function_s& callee);

// The caller's context written into a call's result block: the statement,
// the call's depth, the function's name and its frame's pool.
inline void set_caller_context(sp_result_s* result, int32_t statement, int32_t depth, const char* function_name,
                               variable_pool* pool) {
  result->statement = statement;
  result->call_depth = depth;
  result->function_name = const_cast<char*>(function_name);
  result->local_pool = pool;
}
// A built-in call's first step: its result block emptied, with the caller's
// context from the control block (the slots come clear from the level's
// record, sl_call_records). Inline: every call from the bound forms makes
// one. (The machine's own calls empty theirs with sl_machine::ready_result,
// which leaves the layer key past its first byte, where every reader stops.)
inline void prepare_result_block(const sl_op_control_s* control, sp_result_s* result) {
  auto* block = reinterpret_cast<unsigned char*>(result);
  sp_clear_fixed<sizeof(sp_result_s) - offsetof(sp_result_s, result_type_fixed)>(
      block + offsetof(sp_result_s, result_type_fixed));
  set_caller_context(result, control->statement, control->call_depth, control->function_name, control->local_pool);
}
inline void prepare_result(const sl_op_control_s* control, sp_call_s* call) {
  prepare_result_block(control, &call->result);
}
int guarded_dispatch(script& object, uint32_t code, sp_call_s* call);
// The same through the handler script::find_builtin_handler gave for code.
int guarded_dispatch(script& object, uint32_t code, int (script::*handler)(sp_call_s*), sp_call_s* call);
void take_call_result(script& object, sl_op_control_s* control, int rule, const sp_result_s& result);
// Marks the call's function term and argument group as replaced by the rule.
void mark_call_terms(sl_op_control_s* control, int rule);
// Whether an array may take a call's text table straight: a whole two-axis
// 8-bit string array.
bool whole_table_target(variable_pool* pool, int index);
// The cluster assignment's steps once its operands are fetched: a cluster
// text (or a call's text table, kept for control's rule) into the array or
// the part of it that left names; assign_call_cluster first checks that
// left is an array, for a built-in's cluster result stored into one.
int assign_cluster(script& object, sl_op_control_s* control, int rule, const sl_op_term_s& left,
                   const sl_op_term_s& right);
int assign_call_cluster(script& object, sl_op_control_s* control, int rule, const sl_op_term_s& left,
                        const sl_op_term_s& right);

// Private copies of one statement's rules, data and terms, for a run that
// must not write into the program's own (a recursive evaluation, the
// binder, a bound form handing over part way). The copies are kept per
// thread for the next one.
class statement_copy {
 public:
  statement_copy();
  ~statement_copy();
  statement_copy(const statement_copy&) = delete;
  statement_copy& operator=(const statement_copy&) = delete;
  // Points the control block's rules, data and terms at copies of the
  // statement's own.
  void attach(script& object, int statement, sl_op_control_s* control);
  struct set_s;

 private:
  std::unique_ptr<set_s> set;
};

// Logs 5801 at the statement: the logged working-pool memory error.
int working_pool_error(script& object, sl_op_control_s* control);

// As every built-in function but the error queries starts (the dispatch,
// the register machine's call sites and its own measures and look-ups, at
// every call, so in line): the last error clear and without the logs kept
// from the last RunScript child. (A template: script is not complete here,
// and its callers know it.)
template <typename Script>
[[gnu::always_inline]] inline void start_builtin(Script& object, uint32_t code) {
  if (!(code & SL_CODE_KEEP_LAST_ERROR)) {
    // (clear_last_error's two stores, without its call.)
    object.last_error_code = 0;
    object.last_error_text[0] = 0;
    // (Reset only when kept: most calls find none, and write nothing then.)
    if (object.functions.last_error_log) [[unlikely]]
      object.functions.last_error_log.reset();
    if (object.functions.last_default_log) [[unlikely]]
      object.functions.last_default_log.reset();
  }
}

// The error a guarded call of a built-in reports for a C++ exception the
// built-in let out (its extended error data set).
int call_exception(script& object);

// The value of "left op right" for the integer operators that compute one
// (wrapping arithmetic; logical_shift for ">>" of an unsigned 64-bit left
// side); false for the operators it does not hold. *error gets the
// divide-by-zero code. Always inline: the bound forms and the register
// machine run it for every rule, and the machine's loop, grown past the
// compiler's inlining budget, called it out of line (int loops +6 %).
[[gnu::always_inline]] inline bool integer_operation(uint32_t op, int64_t l, int64_t r, bool logical_shift, int64_t* out, int* error) {
  const uint64_t ul = static_cast<uint64_t>(l), ur = static_cast<uint64_t>(r);
  switch (op) {
    case sl_op::AND: *out = (l != 0 && r != 0); return true;
    case sl_op::OR: *out = (l != 0 || r != 0); return true;
    case sl_op::EQ: *out = l == r; return true;
    case sl_op::NE: *out = l != r; return true;
    case sl_op::GT: *out = l > r; return true;
    case sl_op::LT: *out = l < r; return true;
    case sl_op::GE: *out = l >= r; return true;
    case sl_op::LE: *out = l <= r; return true;
    case sl_op::ADD: case sl_op::ADD_ASSIGN: *out = static_cast<int64_t>(ul + ur); return true;
    case sl_op::SUB: case sl_op::SUB_ASSIGN: *out = static_cast<int64_t>(ul - ur); return true;
    case sl_op::MUL: case sl_op::MUL_ASSIGN: *out = static_cast<int64_t>(ul * ur); return true;
    // Truncating toward zero; the smallest value by -1 wraps to itself
    // (quotient) and 0 (remainder) instead of trapping.
    case sl_op::DIV: case sl_op::DIV_ASSIGN:
      if (r == 0) return *error = sl_eval::DIVIDE_BY_ZERO, true;
      *out = r == -1 ? static_cast<int64_t>(0 - ul) : l / r;
      return true;
    case sl_op::MOD: case sl_op::MOD_ASSIGN:
      if (r == 0) return *error = sl_eval::DIVIDE_BY_ZERO, true;
      *out = r == -1 ? 0 : l % r;
      return true;
    case sl_op::BIT_AND: case sl_op::AND_ASSIGN: *out = l & r; return true;
    case sl_op::BIT_OR: case sl_op::OR_ASSIGN: *out = l | r; return true;
    case sl_op::BIT_XOR: case sl_op::XOR_ASSIGN: *out = l ^ r; return true;
    case sl_op::SHL: case sl_op::SHL_ASSIGN: *out = static_cast<int64_t>(ul << (r & 63)); return true;
    // ">>" is arithmetic for signed values, logical when asked.
    case sl_op::SHR:
      *out = logical_shift ? static_cast<int64_t>(ul >> (r & 63)) : l >> (r & 63);
      return true;
    case sl_op::SHR_ASSIGN: *out = l >> (r & 63); return true;
    default: return false;
  }
}

// A float's truth: not zero, or not a number.
bool truthy(double value);

// The value of "left op right" for the float operators that compute one;
// false for the operators it does not hold. *error gets the divide-by-zero
// code.
bool float_operation(uint32_t op, double l, double r, double* out, int* error);

// "++" and "--" wrap as the other integer operators do.
inline int64_t increment_of(int64_t value, bool up) {
  return static_cast<int64_t>(static_cast<uint64_t>(value) + (up ? uint64_t(1) : ~uint64_t(0)));
}

}  // namespace script_evaluate
