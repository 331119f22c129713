// Inside the variable pool: the native type table and helpers shared by the
// pool's source files. Not for callers outside the pool.
#pragma once
#include "FrameWork/Support/script/variable_pool.h"

namespace vp_detail {

struct vp_type_info_s {
  const char* name;
  int base_type;
  int size;  // bytes of storage, -1 none
  int is_signed;
  int is_unsigned;
};

extern const vp_type_info_s vp_type_table[VP_TYPE_LAST + 1];

inline bool is_known_type(int type) { return type >= 0 && type <= VP_TYPE_LAST; }

inline bool is_array_entry(const vp_entry_s* entry) { return entry && entry->class_word == VP_CLASS_ARRAY; }

inline int axis_count(const vp_entry_s* entry) { return entry->value.array.axis_byte & VP_AXIS_COUNT_MASK; }

inline bool has_subscript(const vp_subscript_s* subscript) { return subscript != nullptr && subscript->count > 0; }

inline uint32_t storage_class(const vp_entry_s* entry) { return entry->class_word & VP_CLASS_MASK; }

inline bool is_function_class(const vp_entry_s* entry) { return storage_class(entry) >= VP_CLASS_FUNCTION; }

inline int native_type(const vp_entry_s* entry) { return static_cast<int>(entry->native_type); }

// A result of the memory class (ERROR_MEMORY with any detail).
inline bool is_memory_class(int result) {
  return (static_cast<uint32_t>(result) & 0xFF000000u) == static_cast<uint32_t>(ERROR_MEMORY);
}

// A text past what a descriptor's 32-bit sizes can hold: refused as the
// memory refuses a block past them, so that callers report the memory error.
constexpr int VP_TEXT_PAST_SIZES = ERROR_MEMORY;

// The class name the pool stamps into itself and checks.
constexpr char POOL_CLASS_NAME[] = "variable_pool";

}  // namespace vp_detail
