// Expression evaluation: the control block of one statement's evaluation,
// the record of one fetched operand, and the result words that each
// operation rule keeps in its executor bytes.
#pragma once
#include <cstdint>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script_model.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/xstring_next_word.h"

// The evaluation of one statement (or a part of one, such as a for
// condition). The executor owns it and hands it to every routine.
struct sl_op_control_s {
  sl_op_rule_s* rules;  // the statement's rules, data and working terms
  sl_op_data_s* data;
  sl_term_s* terms;
  int32_t statement;
  variable_pool* local_pool;  // null in the implied entry
  uint32_t result_type;
  int64_t integer_result;
  uint64_t date_result;
  double float_result;
  int32_t string_position;
  int32_t string_length;
  void* handle_result;
  int32_t handle_not_owned;  // from the last built-in call's result block
  variable_pool* last_pool;  // the variable last fetched
  int32_t last_index;
  int32_t truth;
  int32_t truncated;
  int32_t variables_changed;
  int32_t call_depth;
  uint8_t debug_mode[2];
  uint8_t debug_changed;
  const char* function_name;
};

// Clears a control block field by field: a whole-record clear compiles to a
// string instruction whose start-up cost showed on every statement. The size
// check catches a field added without its line here.
static_assert(sizeof(sl_op_control_s) == 136, "every field of a control block is cleared below");
inline void sl_clear_control(sl_op_control_s* control) {
  control->rules = nullptr;
  control->data = nullptr;
  control->terms = nullptr;
  control->statement = 0;
  control->local_pool = nullptr;
  control->result_type = 0;
  control->integer_result = 0;
  control->date_result = 0;
  control->float_result = 0.0;
  control->string_position = 0;
  control->string_length = 0;
  control->handle_result = nullptr;
  control->handle_not_owned = 0;
  control->last_pool = nullptr;
  control->last_index = 0;
  control->truth = 0;
  control->truncated = 0;
  control->variables_changed = 0;
  control->call_depth = 0;
  control->debug_mode[0] = control->debug_mode[1] = 0;
  control->debug_changed = 0;
  control->function_name = nullptr;
}
// The words a user call reads and hands back, as run_user_call sets them
// for the called function's statements (the other fields are the call's).
inline void sl_call_words(sl_op_control_s* words, int32_t statement, variable_pool* pool, int depth,
                          const char* function_name) {
  words->statement = statement;
  words->local_pool = pool;
  words->call_depth = static_cast<int32_t>(depth + 1);
  words->function_name = function_name;
  words->debug_mode[0] = words->debug_mode[1] = 0;
  words->debug_changed = 0;
}

// One fetched operand. Zeroed before each fetch except the requested type.
struct sl_op_term_s {
  uint32_t type;         // requested type on entry (0: its own), delivered on return
  uint32_t native_type;  // set by the cluster fetch
  int32_t present;
  variable_pool* pool;
  int32_t index;
  vp_subscript_s subscript;  // reserved byte: the access flags below
  int64_t integer;
  uint64_t date;
  double real;
  int32_t string_position;
  int32_t string_length;
  void* handle;
  int32_t cluster_position;
};

// The subscript record's mark and flag bytes.
constexpr uint8_t SL_AXIS_KEY_MISSING = 4;
constexpr uint8_t SL_ACCESS_READ = 0x1;
constexpr uint8_t SL_ACCESS_KEY_MISSING = 0x2;

// Bits the executor keeps in a working term's w_flags.
constexpr uint8_t SL_TERM_REPLACED = 0x10;
constexpr uint8_t SL_TERM_CALL_RESULT = 0x20;
constexpr uint8_t SL_TERM_EXECUTOR_BITS = 0xF0;

// A term the executor has replaced by the result of the rule w_orx names.
inline bool sl_term_replaced(const sl_term_s& term) { return (term.w_flags & SL_TERM_REPLACED) && term.w_orx >= 0; }

// Operator codes the evaluator tests by name.
namespace sl_op {
constexpr uint32_t NOT = NW_RESULT_LOGICAL_NOT, AND = NW_RESULT_LOGICAL_AND, OR = NW_RESULT_LOGICAL_OR;
constexpr uint32_t EQ = NW_RESULT_EQUAL_TO, NE = NW_RESULT_NOT_EQUAL_TO;
constexpr uint32_t GT = NW_RESULT_GREATER, LT = NW_RESULT_LESS;
constexpr uint32_t GE = NW_RESULT_GREATER_EQUAL, LE = NW_RESULT_LESS_EQUAL;
constexpr uint32_t ASSIGN = NW_RESULT_MATH_ASSIGN, ADD = NW_RESULT_MATH_PLUS, SUB = NW_RESULT_MATH_MINUS;
constexpr uint32_t MUL = NW_RESULT_MATH_MULTIPLY, DIV = NW_RESULT_MATH_DIVIDE, MOD = NW_RESULT_MATH_MODULUS;
constexpr uint32_t COMPLEMENT = NW_RESULT_MATH_INVERT;
constexpr uint32_t BIT_AND = NW_RESULT_MATH_AND, BIT_OR = NW_RESULT_MATH_OR, BIT_XOR = NW_RESULT_MATH_XOR;
constexpr uint32_t SHL = NW_RESULT_SHIFT_LEFT, SHR = NW_RESULT_SHIFT_RIGHT;
constexpr uint32_t INCREMENT = NW_RESULT_INCREMENT, DECREMENT = NW_RESULT_DECREMENT;
constexpr uint32_t ADD_ASSIGN = NW_RESULT_ASSIGN_PLUS, SUB_ASSIGN = NW_RESULT_ASSIGN_MINUS;
constexpr uint32_t MUL_ASSIGN = NW_RESULT_ASSIGN_MULTIPLY, DIV_ASSIGN = NW_RESULT_ASSIGN_DIVIDE;
constexpr uint32_t MOD_ASSIGN = NW_RESULT_ASSIGN_MODULUS, AND_ASSIGN = NW_RESULT_ASSIGN_AND;
constexpr uint32_t OR_ASSIGN = NW_RESULT_ASSIGN_OR, XOR_ASSIGN = NW_RESULT_ASSIGN_XOR;
constexpr uint32_t SHL_ASSIGN = NW_RESULT_ASSIGN_SHIFT_LEFT, SHR_ASSIGN = NW_RESULT_ASSIGN_SHIFT_RIGHT;
constexpr uint32_t ANGLE_NE = NW_RESULT_NC_NOT_EQUAL, DOT_ASSIGN = NW_RESULT_NC_ASSIGN_CAT;
constexpr uint32_t IDENTICAL = NW_RESULT_NC_EQUAL_TYPE, NOT_IDENTICAL = NW_RESULT_NC_NOT_EQUAL_TYPE;
// The six comparisons, whatever their order in the code table.
constexpr bool is_comparison(uint32_t op) {
  return op == EQ || op == NE || op == GT || op == LT || op == GE || op == LE;
}
}  // namespace sl_op

// Script errors of evaluation (message id in the low 16 bits).
namespace sl_eval {
constexpr int OPERATOR_NOT_ALLOWED = result_code(0x8400102Du);   // 4141
constexpr int SINGLE_EXPECTED = result_code(0x8400102Eu);        // 4142
constexpr int OPERAND_MISSING = result_code(0x8400102Fu);        // 4143
constexpr int LEFT_NOT_VARIABLE = result_code(0x84001030u);      // 4144
constexpr int OPERAND_COUNT = result_code(0x84001031u);          // 4145
constexpr int DIVIDE_BY_ZERO = result_code(0x84001035u);         // 4149
constexpr int UNARY_TYPE = result_code(0x84001037u);             // 4151
constexpr int DIMENSIONS_MISMATCH = result_code(0x80001038u);    // 4152
constexpr int MUST_BE_INTEGER = result_code(0x8000104Bu);        // 4171
constexpr int MUST_BE_FLOAT = result_code(0x8000104Du);          // 4173
constexpr int MUST_BE_STRING = result_code(0x8000104Eu);         // 4174
constexpr int MUST_BE_HANDLE = result_code(0x8000104Fu);         // 4175
constexpr int MUST_BE_CLUSTER = result_code(0x80001050u);        // 4176
constexpr int BAD_DIMENSIONAL = result_code(0x84001052u);        // 4178
constexpr int NOT_DIMENSIONAL = result_code(0x80001053u);        // 4179
constexpr int TRANSLATE_WARNING = result_code(0x80001056u);      // 4182, logged only
constexpr int CLUSTER_NOT_SINGLE = result_code(0x80001057u);     // 4183
constexpr int MUST_BE_WSTRING = result_code(0x8000105Bu);        // 4187
constexpr int CALL_EXCEPTION = result_code(0x80001061u);         // 4193
constexpr int SUBSCRIPT_INTEGER = result_code(0x80001069u);      // 4201
constexpr int SUBSCRIPT_OVERFLOW = result_code(0x8000106Au);     // 4202
constexpr int SUBSCRIPT_UNEXPECTED = result_code(0x8400106Bu);   // 4203
constexpr int KEY_EMPTY = result_code(0x8000106Cu);              // 4204
constexpr int KEY_TOO_LONG = result_code(0x8000106Du);           // 4205
constexpr int KEY_INVALID = result_code(0x80001072u);            // 4210
constexpr int NOT_FUNCTION = result_code(0x8400101Du);           // 4125
constexpr int STACK_DEPTH = result_code(0x800010B0u);            // 4272
constexpr int NO_BODY = result_code(0x840010B9u);                // 4281
constexpr int RESULT_NOT_INTEGER = result_code(0x800010C3u);     // 4291
constexpr int RESULT_NOT_FLOAT = result_code(0x800010C4u);       // 4292
constexpr int RESULT_NOT_STRING = result_code(0x800010C5u);      // 4293
constexpr int RESULT_NOT_HANDLE = result_code(0x800010C6u);      // 4294
constexpr int RESULT_NOT_CLUSTER = result_code(0x800010C7u);     // 4295
constexpr int TOO_MANY_PARAMETERS = result_code(0x80000FF1u);  // 4081
constexpr int RESULT_TOO_LARGE = result_code(0x80000FFCu);       // 4092
constexpr int WORKING_POOL_MEMORY = result_code(0x800016A9u);    // 5801
constexpr int NOT_SUPPORTED = result_code(0x8000170Eu);          // 5902
constexpr int CLUSTER_INTERNAL = result_code(0x8400170Fu);       // 5903

constexpr int MAX_CALL_DEPTH = 100;
// A user-defined function's call code: top two bits 10, the global index low.
constexpr uint32_t USER_CALL_MASK = 0xC0000000u;
constexpr uint32_t USER_CALL = 0x80000000u;
}  // namespace sl_eval

// The result words of a rule in its executor bytes: type (4 bytes), value
// (8), string position (4), string length (4).
namespace sl_rule_result {
inline uint32_t type(const sl_op_rule_s& rule) {
  uint32_t t;
  std::memcpy(&t, rule.executor, 4);
  return t;
}
inline void set_type(sl_op_rule_s& rule, uint32_t t) { std::memcpy(rule.executor, &t, 4); }
inline uint64_t bits(const sl_op_rule_s& rule) {
  uint64_t v;
  std::memcpy(&v, rule.executor + 4, 8);
  return v;
}
inline void set_bits(sl_op_rule_s& rule, uint64_t v) { std::memcpy(rule.executor + 4, &v, 8); }
inline int64_t integer(const sl_op_rule_s& rule) { return static_cast<int64_t>(bits(rule)); }
inline double real(const sl_op_rule_s& rule) {
  double d;
  uint64_t v = bits(rule);
  std::memcpy(&d, &v, 8);
  return d;
}
inline void set_real(sl_op_rule_s& rule, double d) {
  uint64_t v;
  std::memcpy(&v, &d, 8);
  set_bits(rule, v);
}
inline void* handle(const sl_op_rule_s& rule) { return reinterpret_cast<void*>(static_cast<uintptr_t>(bits(rule))); }
inline int32_t string_position(const sl_op_rule_s& rule) {
  int32_t p;
  std::memcpy(&p, rule.executor + 12, 4);
  return p;
}
inline int32_t string_length(const sl_op_rule_s& rule) {
  int32_t n;
  std::memcpy(&n, rule.executor + 16, 4);
  return n;
}
inline void set_string(sl_op_rule_s& rule, int32_t position, int32_t length) {
  std::memcpy(rule.executor + 12, &position, 4);
  std::memcpy(rule.executor + 16, &length, 4);
}
}  // namespace sl_rule_result
