// Slot tests shared by the array-argument accessors of the script class.
#pragma once
#include "FrameWork/Support/script/script_call.h"

namespace array_args {

constexpr int ENTRY_MASK = 0x00FFFFFF;  // the high byte selects the pool

// The slot when it holds a variable (an array one), else null.
const sp_parameter_s* variable_slot(const sp_call_s* call, int n);
const sp_parameter_s* array_slot(const sp_call_s* call, int n);
inline int entry_of(const sp_parameter_s* slot) { return slot->variable_index & ENTRY_MASK; }

}  // namespace array_args
