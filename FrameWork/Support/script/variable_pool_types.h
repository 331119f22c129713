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

}  // namespace vp_detail
