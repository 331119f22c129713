// The usual arguments of the busiest string functions, read at once for
// their quick ways: an int slot that fits 32 bits, an ANSI text slot's text,
// an int result. A call of any other shape, and every error, is left to the
// handler's full reading, which gives the same answers and messages.
#pragma once
#include <cstdint>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"

namespace sl_strings {

// Whether a slot holds an int whose upper bits are all zero or all one, and
// that int (as the int reader takes it).
[[gnu::always_inline]] inline bool int_slot(const sp_parameter_s& slot, int* out) {
  if (slot.type != VP_BASE_INTEGER || static_cast<uint64_t>((slot.integer_value >> 32) + 1) > 1) return false;
  *out = static_cast<int>(static_cast<uint32_t>(slot.integer_value));
  return true;
}

// Whether the slots from `slot` on end the list at once or after up to two
// ints that fit (into *first, then *second when given; each kept as it was
// when its slot ends the list).
[[gnu::always_inline]] inline bool optional_ints(const sp_parameter_s* slot, int* first, int* second = nullptr) {
  if (slot[0].type == SP_TYPE_END) return true;
  if (!int_slot(slot[0], first)) return false;
  if (slot[1].type == SP_TYPE_END) return true;
  return second != nullptr && int_slot(slot[1], second) && slot[2].type == SP_TYPE_END;
}

// The text of a slot that holds an ANSI string.
[[gnu::always_inline]] inline const char* ansi_text(script& object, const sp_parameter_s& slot) {
  return slot.direct_text != nullptr ? slot.direct_text : object.ansi_slot_text(slot);
}

// An int result; a result the executor fixed to another type is the
// setter's to refuse.
[[gnu::always_inline]] inline int int_result(script& object, sp_call_s* call, int64_t value) {
  if (call->result.result_type_fixed) [[unlikely]] return object.set_return_value(call, value);
  call->result.result_type = VP_BASE_INTEGER;
  call->result.integer_result = value;
  return 0;
}

}  // namespace sl_strings
