// The byte areas of the binary functions: what a parameter's bytes are (a
// variable's storage, a value's own bytes, a Data Object) and how long.
#include <cstring>

#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/fn_general/script_functions_binary.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {


sp_parameter_s* slot_at(sp_call_s* call, int n) {
  if (call == nullptr || n < 0 || n >= SP_PARAMETER_SLOTS) return nullptr;
  sp_parameter_s* slot = &call->parameter[n];
  return slot->type == SP_TYPE_END ? nullptr : slot;
}

bool is_variable(const sp_parameter_s* slot) { return (slot->kind & SP_KIND_VARIABLE) && slot->pool != nullptr; }

// A variable's storage: a whole variable or array, or one subscripted element.
void variable_area(sp_parameter_s* slot, sl_byte_area_s* area) {
  variable_pool* pool = slot->pool;
  int entry = slot->variable_index & SP_ENTRY_MASK;
  area->pool = pool;
  area->entry = entry;
  area->native_type = pool->get_variable_native_type(entry);
  vp_subscript_s* subscript = &slot->subscript;
  if (subscript->count > 0) {
    if (area->native_type == VP_TYPE_STRING || area->native_type == VP_TYPE_WSTRING) {
      // One string element: its text and its terminator.
      int wide = area->native_type == VP_TYPE_WSTRING;
      void* text = nullptr;
      int length = 0;
      int result = wide ? pool->get_value(entry, subscript, reinterpret_cast<char16_t**>(&text), &length)
                        : pool->get_value(entry, subscript, reinterpret_cast<char**>(&text), &length);
      if (result >= 0 && text != nullptr) {
        area->data = static_cast<uint8_t*>(text);
        area->length = int64_t(length + 1) * (wide ? 2 : 1);
      }
      return;
    }
    area->data = static_cast<uint8_t*>(pool->get_array_item_pointer(entry, subscript));
    area->length = area->data ? pool->get_array_item_size(entry, subscript) : 0;
    if (area->length < 0) area->length = 0;
    return;
  }
  area->data = static_cast<uint8_t*>(pool->get_value_pointer(entry, nullptr));
  area->length = area->data ? pool->get_value_size(entry, nullptr) : 0;
  vp_entry_s* record = pool->get_record(entry);
  if (record != nullptr && (record->class_word & VP_CLASS_MASK) == VP_CLASS_ARRAY)
    area->axes = pool->get_array_axes(entry);
}

}  // namespace

int script::binary_read_view(sp_call_s* call, int n, sl_byte_area_s* area) {
  *area = sl_byte_area_s{};
  sp_parameter_s* slot = slot_at(call, n);
  if (slot == nullptr) {
    set_parameter_error(n, "expected parameter");
    return SP_ERROR_MISSING;
  }
  if (is_variable(slot)) {
    variable_area(slot, area);
    return 0;
  }
  area->native_type = get_parameter_native_type(call, n);
  switch (slot->type) {
    case VP_BASE_INTEGER:
      area->data = reinterpret_cast<uint8_t*>(&slot->integer_value);
      area->length = 8;
      return 0;
    case VP_BASE_DATE:
      area->data = reinterpret_cast<uint8_t*>(&slot->date_value);
      area->length = 8;
      return 0;
    case VP_BASE_FLOAT:
      area->data = reinterpret_cast<uint8_t*>(&slot->float_value);
      area->length = 8;
      return 0;
    case VP_BASE_HANDLE:
      area->data = reinterpret_cast<uint8_t*>(&slot->handle_value);
      area->length = 8;
      return 0;
    case VP_BASE_ASTRING:
    case VP_BASE_WSTRING: {
      char* text = nullptr;
      wchar16* wide = nullptr;
      int cursor = n;
      int result = get_parameter_string(call, &cursor, &text, &wide);
      if (result < 0) return result;
      if (text != nullptr) {
        area->data = reinterpret_cast<uint8_t*>(text);
        area->length = int64_t(std::strlen(text)) + 1;
      } else {
        int64_t units = 0;
        while (wide[units]) ++units;
        area->data = reinterpret_cast<uint8_t*>(wide);
        area->length = (units + 1) * 2;
      }
      return 0;
    }
    default:
      set_parameter_error(n, "data type not allowed");
      return SP_ERROR_TYPE;
  }
}

int script::binary_write_view(sp_call_s* call, int n, sl_byte_area_s* area) {
  *area = sl_byte_area_s{};
  sp_parameter_s* slot = slot_at(call, n);
  if (slot == nullptr) {
    set_parameter_error(n, "expected parameter");
    return SP_ERROR_MISSING;
  }
  if (!is_variable(slot)) {
    set_parameter_error(n, "expected variable as buffer");
    return SP_ERROR_TYPE;
  }
  variable_area(slot, area);
  return 0;
}

// A handle names its Data Object (null when it names none); the caller
// reports an unknown handle after reading the rest of its parameters.
int script::binary_object_or_read_view(sp_call_s* call, int n, sl_byte_area_s* area) {
  sp_parameter_s* slot = slot_at(call, n);
  if (slot == nullptr || slot->type != VP_BASE_HANDLE) return binary_read_view(call, n, area);
  *area = sl_byte_area_s{};
  area->is_handle = 1;
  area->object = find_mem_object(slot->handle_value);
  if (area->object != nullptr) {
    area->data = static_cast<uint8_t*>(area->object->pointer);
    area->length = int64_t(area->object->used) * area->object->element_size;
  }
  return 0;
}

int script::binary_object_or_write_view(sp_call_s* call, int n, sl_byte_area_s* area) {
  sp_parameter_s* slot = slot_at(call, n);
  if (slot == nullptr || slot->type != VP_BASE_HANDLE) return binary_write_view(call, n, area);
  return binary_object_or_read_view(call, n, area);
}

int script::binary_fail(sp_call_s* call, int code, const char* text, int signed_result) {
  set_last_error(code);
  if (text != nullptr) set_last_error("%s", text);
  return signed_result ? set_return_value(call, code) : set_return_code_value(call, code);
}

namespace sl_binary {

void refuse_text_descriptors(sl_byte_area_s* area) {
  if (area->is_handle || area->axes < 1) return;
  if (area->native_type != VP_TYPE_STRING && area->native_type != VP_TYPE_WSTRING) return;
  area->data = nullptr;
  area->length = 0;
  area->axes = 0;
}

void apply_string_rule(sl_byte_area_s* area) {
  if (area->native_type != VP_TYPE_STRING || area->data == nullptr || area->length <= 0) return;
  const void* end = std::memchr(area->data, 0, static_cast<size_t>(area->length));
  if (end != nullptr) area->length = static_cast<const uint8_t*>(end) - area->data;
}

int64_t object_capacity(const mem_acd_s* object) { return int64_t(object->allocated) * object->element_size; }

int grow_object(mem_acd_s* object, int64_t bytes) {
  if (bytes <= object_capacity(object)) return 0;
  int64_t size = object->element_size > 0 ? object->element_size : 1;
  int64_t elements = (bytes + size - 1) / size;
  if (elements > INT32_MAX) return ERROR_MEMORY;
  return mem::realloc(object, -static_cast<int>(elements));
}

void extend_object(mem_acd_s* object, int64_t bytes) {
  int64_t size = object->element_size > 0 ? object->element_size : 1;
  int64_t elements = (bytes + size - 1) / size;
  if (elements > object->used) object->used = static_cast<int32_t>(elements);
}

void extend_array(const sl_byte_area_s& area, int64_t bytes, bool all_arrays) {
  if (area.pool == nullptr || area.axes < 1 || (!all_arrays && area.axes != 1)) return;
  if (bytes > INT32_MAX) return;
  area.pool->array_expand_axis_bytes(area.entry, 0, static_cast<int>(bytes));
}

}  // namespace sl_binary
