// The byte areas the binary built-in functions work on (parameter views and
// Data Objects) and the field descriptors of binary records.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/mem.h"

class variable_pool;

// One byte area: a variable's storage, a value's bytes or a Data Object.
struct sl_byte_area_s {
  uint8_t* data;
  int64_t length;
  int32_t native_type;
  int32_t is_handle;     // the parameter was a handle
  mem_acd_s* object;     // the Data Object it names, or null
  variable_pool* pool;   // a variable's pool, else null
  int32_t entry;
  int32_t axes;          // 0 unless a whole array
};

// One field of a binary record; a null data pointer ends the list.
struct sl_map_var_s {
  int32_t offset;
  void* data;
  int32_t index;
  int32_t type;
  int32_t size;
  variable_pool* pool;
};
constexpr int SL_MAP_VARIABLES = 32;

// Operation failures of the binary functions.
constexpr int SL_BINARY_BAD_HANDLE = static_cast<int>(0x80000006u);
constexpr int SL_BINARY_RANGE = static_cast<int>(0x87000000u);
constexpr int SL_BINARY_OVERFLOW = static_cast<int>(0x83000000u);
constexpr int SL_BINARY_EOD = static_cast<int>(0x81000000u);
constexpr int SL_BINARY_PARAMETER_COUNT = static_cast<int>(0x80000FF0u);

namespace sl_binary {

// A whole string or wstring array's storage holds the pool's descriptors of
// its texts (offset, length, room), not bytes of the script's: a value
// written there would send a text's offset or length anywhere in memory.
// A writer's target sees it as an area of no bytes, so every position is
// outside it; its elements, each a text and its terminator, stay writable.
void refuse_text_descriptors(sl_byte_area_s* area);
// An ANSI string view counts its bytes before the first NUL.
void apply_string_rule(sl_byte_area_s* area);
// A Data Object's allocation in bytes.
int64_t object_capacity(const mem_acd_s* object);
// Grows a Data Object's allocation to at least bytes: 0 or the memory layer's code.
int grow_object(mem_acd_s* object, int64_t bytes);
// Raises a Data Object's size in use to bytes when that is larger.
void extend_object(mem_acd_s* object, int64_t bytes);
// Raises a one-axis array's used depth to cover bytes (all_arrays: any axis count).
void extend_array(const sl_byte_area_s& area, int64_t bytes, bool all_arrays);

}  // namespace sl_binary
