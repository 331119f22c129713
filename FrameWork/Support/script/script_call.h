// The call record of one script-function call: the argument slots the
// executor fills and the result block a handler writes (numbers, strings,
// handles and cluster text), with the value-type codes both sides share.
#pragma once
#include <cstddef>
#include <cstdint>

#include "FrameWork/Support/script/variable_pool.h"

// Value types are the pool's base types (VP_BASE_INTEGER ...); type 0 in a
// slot ends the argument list.
constexpr uint32_t SP_TYPE_END = 0;

// The low 24 bits of a slot's variable index are its entry in the pool;
// the high byte selects the pool.
constexpr int SP_ENTRY_MASK = 0x00FFFFFF;

// Argument kinds.
constexpr uint32_t SP_KIND_VARIABLE = 0x1;     // the pool and index fields are valid
constexpr uint32_t SP_KIND_ARRAY = 0x2;        // that variable is an array
constexpr uint32_t SP_KIND_UNADDRESSABLE = 0x4;

// Cluster writer flags.
constexpr uint32_t SP_CLUSTER_STARTED = 0x1;
constexpr uint32_t SP_CLUSTER_TABLE = 0x2;
constexpr uint32_t SP_CLUSTER_CUBE = 0x4;
constexpr uint32_t SP_CLUSTER_ROW_OPEN = 0x10;
constexpr uint32_t SP_CLUSTER_LAYER_OPEN = 0x20;
constexpr uint32_t SP_CLUSTER_NO_KEYS = 0x40;
// Set by the executor before a call whose value is assigned to a whole
// 8-bit string array: a text table result may go into it without text.
constexpr uint32_t SP_CLUSTER_DIRECT = 0x80;
constexpr uint32_t SP_CLUSTER_DECIMAL = 0x10000;

constexpr int SP_PARAMETER_SLOTS = 32;
constexpr int SP_LAYER_KEY_SIZE = 80;  // 79 characters and the terminator

// One argument. The executor zeroes the slot and fills the field of its type.
struct sp_parameter_s {
  uint32_t type;
  uint32_t kind;
  int64_t integer_value;
  uint64_t date_value;
  double float_value;
  int32_t string_index;   // in the script's working pool
  int32_t string_length;
  void* handle_value;
  variable_pool* pool;    // null for a plain value
  int32_t variable_index;
  vp_subscript_s subscript;
  // The executor's own calls of user functions may pass a string argument
  // where it lies instead of in the working pool: string_length bytes,
  // staying in place until the callee's parameters are bound. A call site
  // of the register machine does so for a built-in that only reads its
  // texts, with a text that ends with a NUL (the parameter readers give
  // the text from there).
  const char* direct_text;
};

// Whether the slots hold exactly count arguments, each a plain integer: the
// call the short entries and register code take. The end mark is looked at
// last: a call of fewer arguments ends at its own mark, and the slots past
// it are not written.
inline bool sp_integer_arguments(const sp_parameter_s* slots, int count) {
  for (int i = 0; i < count; ++i)
    if (slots[i].type != VP_BASE_INTEGER || (slots[i].kind & SP_KIND_ARRAY)) return false;
  return slots[count].type == SP_TYPE_END;
}

// The caller's context and the result. Everything from result_type_fixed on
// is cleared before each call, but for the layer key past its first byte,
// which the machine's calls leave as it was (every reader stops at its
// NUL); the first four fields are written by it.
struct sp_result_s {
  int32_t statement;
  int32_t call_depth;
  char* function_name;
  variable_pool* local_pool;
  int32_t result_type_fixed;  // a result already there that setters keep
  uint32_t result_type;
  int64_t integer_result;
  uint64_t date_result;
  double float_result;
  int32_t string_result_index;
  int32_t string_result_length;
  void* handle_result;
  // Cluster writer state.
  int32_t cluster_index;  // 0: no cluster text yet
  uint32_t cluster_flags;
  int32_t group_items;    // also the next automatic key
  int32_t current_row;
  int32_t current_layer;
  int32_t rows;
  int32_t columns;
  int32_t layers;
  char layer_key[SP_LAYER_KEY_SIZE];
  int32_t variables_changed;
  int32_t handle_not_owned;  // the returned handle stays with its owner
};
static_assert(offsetof(sp_result_s, result_type_fixed) == 24, "the executor clears the block after 24 bytes");

// The result block comes first, beside the caller's header (sl_function_s)
// and before the slots: what every call writes lies in the record's first
// few hundred bytes, and the slots a call leaves unfilled at its end, so a
// record of a few arguments touches one page, and a record that needs no
// slot past its end mark can be kept without them (see sl_lean_record_s).
struct sp_call_s {
  sp_result_s result;
  sp_parameter_s parameter[SP_PARAMETER_SLOTS];
};

// Clears bytes bytes (a size known when compiled) at to with 16-byte
// stores. Every call clears its record's header and result block; a memset
// of that size is compiled into a string instruction whose start-up takes
// longer than the stores themselves.
template <size_t bytes>
inline void sp_clear_fixed(void* to) {
  typedef char block_16 __attribute__((vector_size(16), may_alias, aligned(1)));
  char* const at = static_cast<char*>(to);
  size_t done = 0;
#pragma GCC unroll 64
  for (; done + 16 <= bytes; done += 16) *reinterpret_cast<block_16*>(at + done) = block_16{};
  if constexpr (bytes % 16 != 0) __builtin_memset(at + done, 0, bytes % 16);
}

// Characters a string conversion of a value may give (the room for it holds
// one more, the terminator).
constexpr int FORCED_TEXT_LIMIT = 524286;

// The parameter error codes of the handler conventions.
constexpr int SP_ERROR_MISSING = static_cast<int>(0x80000FE7u);
constexpr int SP_ERROR_TYPE = static_cast<int>(0x80000FE8u);
constexpr int SP_ERROR_TOO_LONG = static_cast<int>(0x80000FE9u);
constexpr int SP_ERROR_EXTRA = static_cast<int>(0x80000FEAu);
constexpr int SP_ERROR_RANGE = static_cast<int>(0x80000FEBu);
constexpr int SP_ERROR_ADDRESS = static_cast<int>(0x80000FF4u);
constexpr int SP_ERROR_NOT_ARRAY = static_cast<int>(0x80000FF5u);
constexpr int SP_ERROR_SUBSCRIPTED = static_cast<int>(0x80000FF6u);
constexpr int SP_ERROR_RESULT_TYPE = static_cast<int>(0x80000FFBu);
constexpr int SP_ERROR_RESULT_SIZE = static_cast<int>(0x80000FFCu);
constexpr int SP_ERROR_SUBSCRIPT = static_cast<int>(0x80001071u);
constexpr int SP_ERROR_POOL_MEMORY = static_cast<int>(0x800016A9u);
