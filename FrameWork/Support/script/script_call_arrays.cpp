// Parameter tests on array arguments: whether an argument is an array
// variable, of which element kind, and how many axes its subscripts leave.
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"

namespace {

// The slot when it holds an array variable, else null.
const sp_parameter_s* array_slot(const sp_call_s* call, int n) {
  if (call == nullptr || n < 0 || n >= SP_PARAMETER_SLOTS) return nullptr;
  const sp_parameter_s* slot = &call->parameter[n];
  if (slot->type == SP_TYPE_END || slot->pool == nullptr) return nullptr;
  if ((slot->kind & (SP_KIND_VARIABLE | SP_KIND_ARRAY)) != (SP_KIND_VARIABLE | SP_KIND_ARRAY)) return nullptr;
  return slot;
}

int free_axes(const sp_parameter_s* slot) {
  return slot->pool->get_array_axes(slot->variable_index & SP_ENTRY_MASK) - slot->subscript.count;
}

// An array argument whose native type passes `accept`, and whose free axes
// equal `axes` unless that is 0.
template <typename Accept>
int is_array_of(const sp_call_s* call, int axes, int n, Accept accept) {
  const sp_parameter_s* slot = array_slot(call, n);
  if (slot == nullptr) return 0;
  if (!accept(slot->pool->get_variable_native_type(slot->variable_index & SP_ENTRY_MASK))) return 0;
  return axes == 0 || axes == free_axes(slot) ? 1 : 0;
}

}  // namespace

int script::is_base_type_astring_array(sp_call_s* call, int axes, int n) {
  return is_array_of(call, axes, n, [](int type) { return type == VP_TYPE_STRING; });
}

int script::is_base_type_integer_array(sp_call_s* call, int axes, int n) {
  return is_array_of(call, axes, n,
                     [](int type) { return variable_pool::get_base_type(type) == VP_BASE_INTEGER; });
}

int script::is_base_type_float_array(sp_call_s* call, int axes, int n) {
  return is_array_of(call, axes, n, [](int type) { return type == VP_TYPE_FLOAT; });
}

int script::is_parameter_array(sp_call_s* call, int n, int* axes) {
  const sp_parameter_s* slot = array_slot(call, n);
  if (slot == nullptr) return 0;
  if (axes) *axes = free_axes(slot);
  return 1;
}

int script::is_parameter_unscripted_array(sp_call_s* call, int n, const char* detail) {
  const sp_parameter_s* slot = array_slot(call, n);
  int code = SP_ERROR_NOT_ARRAY;
  if (slot != nullptr) {
    if (slot->subscript.count == 0) return slot->pool->get_array_axes(slot->variable_index & SP_ENTRY_MASK);
    code = SP_ERROR_SUBSCRIPTED;
  }
  if (detail != nullptr) set_parameter_error(n, "%s", detail);
  return code;
}

