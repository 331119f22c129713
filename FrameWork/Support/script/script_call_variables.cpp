// Parameter tests that look at the variable behind an argument: its native
// type and storage size.
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"

int script::get_parameter_native_type(sp_call_s* call, int n) {
  if (call == nullptr || n < 0 || n >= SP_PARAMETER_SLOTS) return VP_TYPE_ERROR;
  const sp_parameter_s& slot = call->parameter[n];
  // A variable behind the argument decides before the slot's own type does. Its index is masked
  // with SP_ENTRY_MASK first, so only the entry part reaches the pool.
  if ((slot.kind & SP_KIND_VARIABLE) && slot.pool != nullptr)
    return slot.pool->get_variable_native_type(slot.variable_index & SP_ENTRY_MASK);
  // A plain value has only its base type, so each base type maps to one native type; anything
  // else, a cluster included, gives VP_TYPE_ERROR.
  switch (slot.type) {
    case VP_BASE_INTEGER: return VP_TYPE_INT;
    case VP_BASE_FLOAT: return VP_TYPE_FLOAT;
    case VP_BASE_ASTRING: return VP_TYPE_STRING;
    case VP_BASE_WSTRING: return VP_TYPE_WSTRING;
    case VP_BASE_HANDLE: return VP_TYPE_HANDLE;
    default: return VP_TYPE_ERROR;
  }
}

int script::get_parameter_type_size(sp_call_s* call, int n) {
  return variable_pool::get_type_size(get_parameter_native_type(call, n));
}
