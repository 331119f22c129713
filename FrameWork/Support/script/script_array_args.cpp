// Array arguments of script functions: whole one-axis arrays into the
// caller's lists, the shape and keys of an array argument, and single
// elements by position or by key.
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_array_args.h"
#include "FrameWork/Support/script/script_call.h"
#include "Platform/win_error.h"

namespace {

constexpr int DEFAULT_COPY_SIZE = 1048575;

// The axis a vp_axes_s walks: 2 when outer is set, 1 when inner is, else 0.
int walked_axis(const vp_axes_s* axes) { return axes->outer != -1 ? 2 : axes->inner != -1 ? 1 : 0; }

vp_subscript_s by_position(int p0, int p1, int p2) {
  vp_subscript_s s{};
  s.index[s.count++] = p0;
  if (p1 == -1) return s;
  s.index[s.count++] = p1;
  if (p2 != -1) s.index[s.count++] = p2;
  return s;
}

// The positions of a vp_axes_s, which holds them innermost first.
vp_subscript_s by_axes(const vp_axes_s* axes) {
  if (axes->outer != -1) return by_position(axes->outer, axes->inner, axes->position);
  if (axes->inner != -1) return by_position(axes->inner, axes->position, -1);
  return by_position(axes->position, -1, -1);
}

template <typename Out, typename Store>
int read_whole_list(script* self, sp_call_s* call, int* n, Out* list, int capacity, Store store) {
  if (call == nullptr || n == nullptr || list == nullptr) return ERROR_PARAMETER;
  const sp_parameter_s* slot = array_args::variable_slot(call, *n);
  if (slot == nullptr) {
    self->set_parameter_error(*n, "expected variable");
    return SP_ERROR_MISSING;
  }
  int slot_number = (*n)++;
  int entry = array_args::entry_of(slot);
  int axis = slot->subscript.count;
  int count = slot->pool->get_array_used_elements(entry, axis);
  if (count < 0) return count;
  if (count > capacity) {
    self->set_parameter_error(slot_number, "array exceeds expected size");
    return SP_ERROR_TOO_LONG;
  }
  for (int i = 0; i < count; ++i) {
    vp_subscript_s s = by_position(i, -1, -1);
    int result = store(slot->pool, entry, &s, &list[i]);
    if (result < 0) return result;
  }
  return count;
}

}  // namespace

// ---- Shared slot tests ----

namespace array_args {

const sp_parameter_s* variable_slot(const sp_call_s* call, int n) {
  if (call == nullptr || n < 0 || n >= SP_PARAMETER_SLOTS) return nullptr;
  const sp_parameter_s* slot = &call->parameter[n];
  if (slot->type == SP_TYPE_END || !(slot->kind & SP_KIND_VARIABLE) || slot->pool == nullptr) return nullptr;
  return slot;
}

const sp_parameter_s* array_slot(const sp_call_s* call, int n) {
  const sp_parameter_s* slot = variable_slot(call, n);
  if (slot == nullptr || slot->pool->get_array_axes(entry_of(slot)) <= 0) return nullptr;
  return slot;
}

}  // namespace array_args

using array_args::array_slot;
using array_args::entry_of;

// ---- Whole arrays into buffers ----

int script::get_parameter(sp_call_s* call, int* n, char** list, int capacity) {
  return read_whole_list(this, call, n, list, capacity,
                         [](variable_pool* pool, int entry, vp_subscript_s* s, char** out) {
                           int length = 0;
                           *out = nullptr;
                           return pool->get_value(entry, s, out, &length);
                         });
}

int script::get_parameter(sp_call_s* call, int* n, int* values, int capacity) {
  return read_whole_list(this, call, n, values, capacity,
                         [](variable_pool* pool, int entry, vp_subscript_s* s, int* out) {
                           int64_t value = 0;
                           int result = pool->get_value(entry, s, &value);
                           if (result >= 0) *out = static_cast<int>(static_cast<uint32_t>(value));
                           return result;
                         });
}

int script::get_parameter(sp_call_s* call, int* n, uint32_t* values, int capacity) {
  return get_parameter(call, n, reinterpret_cast<int*>(values), capacity);
}

// ---- Shape and keys ----

int script::get_array_elements(sp_call_s* call, int n, int axis) {
  const sp_parameter_s* slot = array_slot(call, n);
  if (slot == nullptr) {
    mb::internal("script::get_array_elements", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  return slot->pool->get_array_used_elements(entry_of(slot), axis);
}

int script::get_array_elements(sp_call_s* call, int n, vp_axes_s* axes) {
  if (axes == nullptr) return ERROR_PARAMETER;
  return get_array_elements(call, n, walked_axis(axes));
}

int script::get_array_dimensions(sp_call_s* call, int n, int* axes) {
  const sp_parameter_s* slot = array_slot(call, n);
  if (axes) *axes = slot ? slot->pool->get_array_axes(entry_of(slot)) : 0;
  return slot ? 0 : ERROR_CONTEXT;
}

int script::get_array_key_name(sp_call_s* call, int n, vp_axes_s* axes, char* out) {
  const sp_parameter_s* slot = array_slot(call, n);
  if (slot == nullptr || axes == nullptr || out == nullptr) return ERROR_PARAMETER;
  return slot->pool->array_key_get_name(entry_of(slot), walked_axis(axes), axes->position, out);
}

// ---- Numeric elements ----

namespace {

bool is_integer_array(const sp_parameter_s* slot) {
  return slot && variable_pool::get_base_type(slot->pool->get_variable_native_type(entry_of(slot))) == VP_BASE_INTEGER;
}

bool is_float_array(const sp_parameter_s* slot) {
  return slot && slot->pool->get_variable_native_type(entry_of(slot)) == VP_TYPE_FLOAT;
}

// The element whose key on axis 0 is `key`: 1 and the subscript, 0 when the
// array has no such key.
int key_subscript(const sp_parameter_s* slot, const char* key, vp_subscript_s* s) {
  if (key == nullptr) return 0;
  int position = slot->pool->array_key_get_position(entry_of(slot), 0, key);
  if (position < 0) return 0;
  *s = by_position(position, -1, -1);
  return 1;
}

}  // namespace

int script::get_array_parameter(sp_call_s* call, int n, int64_t* out, int p0, int p1, int p2) {
  const sp_parameter_s* slot = array_slot(call, n);
  if (!is_integer_array(slot) || out == nullptr) {
    mb::internal("script::get_array_parameter", 1, ERROR_CONDITION);
    return 0;
  }
  vp_subscript_s s = by_position(p0, p1, p2);
  return slot->pool->get_value(entry_of(slot), &s, out);
}

int script::get_array_parameter(sp_call_s* call, int n, uint64_t* out, int p0, int p1, int p2) {
  return get_array_parameter(call, n, reinterpret_cast<int64_t*>(out), p0, p1, p2);
}

int script::get_array_parameter(sp_call_s* call, int n, int* out, int p0, int p1, int p2) {
  int64_t value = 0;
  int result = get_array_parameter(call, n, &value, p0, p1, p2);
  if (result >= 0 && out) *out = static_cast<int>(static_cast<uint32_t>(value));
  return result;
}

int script::get_array_parameter(sp_call_s* call, int n, double* out, int p0, int p1, int p2) {
  const sp_parameter_s* slot = array_slot(call, n);
  if (!is_float_array(slot) || out == nullptr) {
    mb::internal("script::get_array_parameter", 1, ERROR_CONDITION);
    return 0;
  }
  vp_subscript_s s = by_position(p0, p1, p2);
  return slot->pool->get_value(entry_of(slot), &s, out);
}

int script::get_array_parameter(sp_call_s* call, int n, uint64_t* out, const char* key, const char*, const char*) {
  const sp_parameter_s* slot = array_slot(call, n);
  if (!is_integer_array(slot) || out == nullptr) {
    mb::internal("script::get_array_parameter", 2, ERROR_CONDITION);
    return 0;
  }
  vp_subscript_s s{};
  if (!key_subscript(slot, key, &s)) return 0;
  return slot->pool->get_value(entry_of(slot), &s, reinterpret_cast<int64_t*>(out));
}

int script::get_array_parameter(sp_call_s* call, int n, double* out, const char* key, const char*, const char*) {
  const sp_parameter_s* slot = array_slot(call, n);
  if (!is_float_array(slot) || out == nullptr) {
    mb::internal("script::get_array_parameter", 2, ERROR_CONDITION);
    return 0;
  }
  vp_subscript_s s{};
  if (!key_subscript(slot, key, &s)) return 0;
  return slot->pool->get_value(entry_of(slot), &s, out);
}

// ---- Text elements ----

namespace {

bool is_string_array(const sp_parameter_s* slot, int type) {
  return slot && slot->pool->get_variable_native_type(entry_of(slot)) == type;
}

}  // namespace

int script::get_array_parameter(sp_call_s* call, int n, char* buffer, int size, int p0, int p1, int p2) {
  const sp_parameter_s* slot = array_slot(call, n);
  if (!is_string_array(slot, VP_TYPE_STRING) || buffer == nullptr || size < 0) {
    mb::internal("script::get_array_parameter", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  if (size == 0) size = DEFAULT_COPY_SIZE;
  buffer[0] = 0;
  vp_subscript_s s = by_position(p0, p1, p2);
  char* text = nullptr;
  int length = 0;
  int result = slot->pool->get_value(entry_of(slot), &s, &text, &length);
  if (result < 0) return result;
  if (text == nullptr) return 0;
  length = static_cast<int>(std::strlen(text));
  if (length >= size) {
    std::memcpy(buffer, text, size_t(size - 1));
    buffer[size - 1] = 0;
    set_parameter_error(n, "maximum of %d characters", size - 1);
    return SP_ERROR_TOO_LONG;
  }
  std::memcpy(buffer, text, size_t(length) + 1);
  return 0;
}

int script::get_array_parameter(sp_call_s* call, int n, char* buffer, int size, const char* key, const char*,
                                const char*) {
  if (buffer != nullptr && size >= 0) buffer[0] = 0;
  const sp_parameter_s* slot = array_slot(call, n);
  if (!is_string_array(slot, VP_TYPE_STRING) || buffer == nullptr || size < 0) {
    mb::internal("script::get_array_parameter_as_astring", 2, ERROR_CONDITION);
    return 0;
  }
  vp_subscript_s s{};
  if (!key_subscript(slot, key, &s)) return 0;
  return get_array_parameter(call, n, buffer, size, s.index[0], -1, -1);
}

namespace {

template <typename Char>
Char* element_text(variable_pool* pool, int entry, vp_subscript_s* s, int* result) {
  Char* text = nullptr;
  int length = 0;
  *result = pool->get_value(entry, s, &text, &length);
  return *result < 0 ? nullptr : text;
}

}  // namespace

char* script::get_array_parameter_as_astring(sp_call_s* call, int n, int p0, int p1, int p2) {
  const sp_parameter_s* slot = array_slot(call, n);
  if (!is_string_array(slot, VP_TYPE_STRING)) {
    mb::internal("script::get_array_parameter_as_astring", 1, ERROR_CONDITION);
    return nullptr;
  }
  vp_subscript_s s = by_position(p0, p1, p2);
  int result = 0;
  char* text = element_text<char>(slot->pool, entry_of(slot), &s, &result);
  if (result < 0) win_error::set_last(static_cast<uint32_t>(result));
  return text;
}

char* script::get_array_parameter_as_astring(sp_call_s* call, int n, vp_axes_s* axes) {
  if (axes == nullptr) return nullptr;
  vp_subscript_s s = by_axes(axes);
  return get_array_parameter_as_astring(call, n, s.index[0], s.count > 1 ? s.index[1] : -1,
                                        s.count > 2 ? s.index[2] : -1);
}

char* script::get_array_parameter_as_astring(sp_call_s* call, int n, const char* key, const char*, const char*) {
  const sp_parameter_s* slot = array_slot(call, n);
  if (!is_string_array(slot, VP_TYPE_STRING)) {
    mb::internal("script::get_array_parameter_as_astring", 2, ERROR_CONDITION);
    return nullptr;
  }
  vp_subscript_s s{};
  if (!key_subscript(slot, key, &s)) return nullptr;
  return get_array_parameter_as_astring(call, n, s.index[0], -1, -1);
}

wchar16* script::get_array_parameter_as_wstring(sp_call_s* call, int n, int p0, int p1, int p2) {
  const sp_parameter_s* slot = array_slot(call, n);
  if (!is_string_array(slot, VP_TYPE_WSTRING)) {
    mb::internal("script::get_array_parameter_as_wstring", 1, ERROR_CONDITION);
    return nullptr;
  }
  vp_subscript_s s = by_position(p0, p1, p2);
  int result = 0;
  char16_t* text = element_text<char16_t>(slot->pool, entry_of(slot), &s, &result);
  if (result < 0) win_error::set_last(static_cast<uint32_t>(result));
  return reinterpret_cast<wchar16*>(text);
}

wchar16* script::get_array_parameter_as_wstring(sp_call_s* call, int n, vp_axes_s* axes) {
  if (axes == nullptr) return nullptr;
  vp_subscript_s s = by_axes(axes);
  return get_array_parameter_as_wstring(call, n, s.index[0], s.count > 1 ? s.index[1] : -1,
                                        s.count > 2 ? s.index[2] : -1);
}

wchar16* script::get_array_parameter_as_wstring(sp_call_s* call, int n, const char* key, const char*, const char*) {
  const sp_parameter_s* slot = array_slot(call, n);
  if (!is_string_array(slot, VP_TYPE_WSTRING)) {
    mb::internal("script::get_array_parameter_as_wstring", 2, ERROR_CONDITION);
    return nullptr;
  }
  vp_subscript_s s{};
  if (!key_subscript(slot, key, &s)) return nullptr;
  return get_array_parameter_as_wstring(call, n, s.index[0], -1, -1);
}
