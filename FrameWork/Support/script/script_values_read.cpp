// Reading variables and array elements in the five value forms (64-bit
// integer, double, ANSI text, wide text, handle), converted by native type.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/script/variable_pool_types.h"

using namespace vp_detail;

namespace {

// An element of an integer type, widened by its width and signedness.
bool read_integer_element(const uint8_t* at, int type, int64_t* value) {
  switch (type) {
    case VP_TYPE_BOOL:
    case VP_TYPE_CHAR:
    case VP_TYPE_BYTE: *value = *at; return true;
    case VP_TYPE_WCHAR:
    case VP_TYPE_WORD: {
      uint16_t word;
      std::memcpy(&word, at, sizeof word);
      *value = word;
      return true;
    }
    case VP_TYPE_SHORT: {
      int16_t word;
      std::memcpy(&word, at, sizeof word);
      *value = word;
      return true;
    }
    case VP_TYPE_INT: {
      int32_t word;
      std::memcpy(&word, at, sizeof word);
      *value = word;
      return true;
    }
    case VP_TYPE_DWORD: {
      uint32_t word;
      std::memcpy(&word, at, sizeof word);
      *value = word;
      return true;
    }
    case VP_TYPE_LONG:
    case VP_TYPE_QWORD: std::memcpy(value, at, sizeof *value); return true;
    default: return false;
  }
}

// The integer conversion of a native type to a double; false for other types.
bool integer_to_double(int type, uint64_t value, double* out) {
  switch (type) {
    case VP_TYPE_BOOL:
    case VP_TYPE_CHAR:
    case VP_TYPE_BYTE: *out = static_cast<double>(value & 0xFF); return true;
    case VP_TYPE_WCHAR:
    case VP_TYPE_WORD: *out = static_cast<double>(value & 0xFFFF); return true;
    case VP_TYPE_SHORT: *out = static_cast<int16_t>(value & 0xFFFF); return true;
    case VP_TYPE_INT: *out = static_cast<int32_t>(value & 0xFFFFFFFFu); return true;
    case VP_TYPE_DWORD: *out = static_cast<double>(value & 0xFFFFFFFFu); return true;
    case VP_TYPE_LONG: *out = static_cast<double>(static_cast<int64_t>(value)); return true;
    case VP_TYPE_QWORD: *out = static_cast<double>(value); return true;
    default: return false;
  }
}

// A float read as an integer: truncated toward zero into 32 bits; a value
// outside that range (or not a number) gives the lowest 32-bit value.
int64_t float_to_int32(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(std::trunc(value));
}

char empty_text[2] = {0, 0};

}  // namespace

// ---- Shared helpers ----

uint8_t* variable_pool::element_address(vp_entry_s* entry, uint32_t item) {
  uint8_t* storage = array_storage(entry);
  int size = get_type_size(native_type(entry));
  if (storage == nullptr || size <= 0) return nullptr;
  if ((int64_t(item) + 1) * size > entry->value.array.storage_bytes) return nullptr;
  return storage + int64_t(item) * size;
}

// The character at the last subscript of a string variable or of a string
// element; 0 at or beyond the text's length.
int variable_pool::character_at(int entry, vp_subscript_s* subscript, int64_t* value) {
  vp_entry_s* record = entry_at(entry);
  vp_string_s string{};
  int position = 0;
  if (is_array_entry(record)) {
    int axes = axis_count(record);
    vp_subscript_s element = *subscript;
    element.count = axes;
    uint32_t item = 0;
    int result = get_array_offset(entry, &element, &item, 0);
    if (result < 0) return result;
    vp_string_s* control = array_get_string_control(entry, item);
    if (control == nullptr) return ERROR_CONDITION;
    string = *control;
    position = subscript->index[axes];
  } else {
    string = record->value.string;
    position = subscript->index[0];
  }
  *value = 0;
  if (position < 0 || position >= string.length || string.offset <= 0) return 0;
  if (native_type(record) == VP_TYPE_WSTRING) {
    const char16_t* text = get_w_string_pointer(string.offset);
    if (text) *value = text[position];
  } else {
    const char* text = get_string_pointer(string.offset);
    if (text) *value = static_cast<unsigned char>(text[position]);
  }
  return 0;
}

// ---- Element readers ----

int variable_pool::get_value_in_array(int entry, uint32_t item, int64_t* value) {
  vp_entry_s* record = entry_at(entry);
  uint8_t* at = is_array_entry(record) ? element_address(record, item) : nullptr;
  if (at == nullptr || !read_integer_element(at, native_type(record), value)) {
    mb::internal("variable_pool::get_value_in_array", 1, -1);
    return ERROR_CONDITION;
  }
  return 0;
}

int variable_pool::get_value_in_array(int entry, uint32_t item, double* value) {
  vp_entry_s* record = entry_at(entry);
  uint8_t* at = is_array_entry(record) ? element_address(record, item) : nullptr;
  int type = at ? native_type(record) : -1;
  if (type == VP_TYPE_FLOAT) {
    std::memcpy(value, at, sizeof *value);
    return 0;
  }
  int64_t integer = 0;
  if (at && read_integer_element(at, type, &integer) && integer_to_double(type, uint64_t(integer), value)) return 0;
  mb::internal("variable_pool::get_value_in_array", 2, -1);
  log_add_extended_data("[Unsupported Dimensional Reference]");
  return VP_ERROR_NOT_SUPPORTED;
}

int variable_pool::get_value_in_array(int entry, uint32_t item, void** value) {
  vp_entry_s* record = entry_at(entry);
  uint8_t* at = is_array_entry(record) ? element_address(record, item) : nullptr;
  if (at == nullptr || native_type(record) != VP_TYPE_HANDLE) {
    mb::internal("variable_pool::get_value_in_array", 3, -1);
    return VP_ERROR_NOT_SUPPORTED;
  }
  std::memcpy(value, at, sizeof *value);
  return 0;
}

// ---- Integers ----

int variable_pool::get_value(int entry, vp_subscript_s* subscript, int64_t* value) {
  vp_entry_s* record = entry_at(entry);
  if (record == nullptr) return ERROR_RANGE;
  if (value == nullptr) return ERROR_PARAMETER;
  int type = native_type(record);
  uint32_t storage = storage_class(record);
  if (!has_subscript(subscript)) {
    if (storage == VP_CLASS_FLOAT) {
      *value = float_to_int32(record->value.real);
      return 0;
    }
    if (storage == VP_CLASS_STRING || storage == VP_CLASS_HANDLE) return name_error(record, VP_ERROR_MUST_BE_INTEGER);
    if (storage == VP_CLASS_ARRAY) return name_error(record, VP_ERROR_NEEDS_SUBSCRIPT);
    if (is_function_class(record)) return name_error(record, VP_ERROR_FUNCTION_AS_VARIABLE);
    if (get_base_type(type) != VP_BASE_INTEGER) return name_error(record, VP_ERROR_MUST_BE_INTEGER);
    *value = record->value.integer;
    return 0;
  }
  bool string_type = is_complex_type(type) != 0;
  if (is_array_entry(record)) {
    if (string_type && subscript->count == axis_count(record) + 1 && subscript->count <= VP_MAX_AXES)
      return character_at(entry, subscript, value);
    if (get_base_type(type) != VP_BASE_INTEGER) return name_error(record, VP_ERROR_MUST_BE_INTEGER);
    uint32_t item = 0;
    int result = get_array_offset(entry, subscript, &item, 0);
    if (result < 0) return result;
    return get_value_in_array(entry, item, value);
  }
  if (string_type && subscript->count == 1) return character_at(entry, subscript, value);
  log_add_extended_data("[Unsupported Dimensional Reference]");
  return VP_ERROR_NOT_SUPPORTED;
}

// ---- Doubles ----

int variable_pool::base_int_to_float(int entry, uint64_t value, double* out) {
  vp_entry_s* record = entry_at(entry);
  if (record == nullptr) return ERROR_RANGE;
  if (out == nullptr) return ERROR_PARAMETER;
  if (integer_to_double(native_type(record), value, out)) return 0;
  return name_error(record, VP_ERROR_MUST_BE_FLOAT);
}

int variable_pool::get_value(int entry, vp_subscript_s* subscript, double* value) {
  vp_entry_s* record = entry_at(entry);
  if (record == nullptr) return ERROR_RANGE;
  if (value == nullptr) return ERROR_PARAMETER;
  uint32_t storage = storage_class(record);
  if (!has_subscript(subscript)) {
    if (storage == VP_CLASS_INTEGER) return base_int_to_float(entry, uint64_t(record->value.integer), value);
    if (storage == VP_CLASS_STRING || storage == VP_CLASS_HANDLE) return name_error(record, VP_ERROR_MUST_BE_FLOAT);
    if (storage == VP_CLASS_ARRAY) return name_error(record, VP_ERROR_NEEDS_SUBSCRIPT);
    if (is_function_class(record)) return name_error(record, VP_ERROR_FUNCTION_AS_VARIABLE);
    if (get_base_type(native_type(record)) != VP_BASE_FLOAT) return name_error(record, VP_ERROR_MUST_BE_FLOAT);
    *value = record->value.real;
    return 0;
  }
  // A subscript on anything but an array reads nothing.
  if (!is_array_entry(record)) return 0;
  uint32_t item = 0;
  int result = get_array_offset(entry, subscript, &item, 0);
  if (result < 0) return result;
  return get_value_in_array(entry, item, value);
}

// ---- Texts ----

// The ANSI (width 1) and wide (width 2) reads share their steps.
int variable_pool::get_text(int entry, vp_subscript_s* subscript, void** text, int* length, int width,
                            bool writable) {
  if (text == nullptr || length == nullptr) return ERROR_PARAMETER;
  *text = nullptr;
  *length = 0;
  vp_entry_s* record = entry_at(entry);
  if (record == nullptr) return ERROR_RANGE;
  int string_type = width == 1 ? VP_TYPE_STRING : VP_TYPE_WSTRING;
  int character_type = width == 1 ? VP_TYPE_CHAR : VP_TYPE_WCHAR;
  int type = native_type(record);
  uint32_t storage = storage_class(record);
  if (has_subscript(subscript)) {
    if (!is_array_entry(record)) {
      log_add_variable_name(record->name);
      return VP_ERROR_NOT_SUPPORTED;
    }
    if (type != string_type) return name_error(record, VP_ERROR_MUST_BE_STRING);
    uint32_t item = 0;
    int result = get_array_offset(entry, subscript, &item, 0);
    if (result < 0) return result;
    vp_string_s* control = array_get_string_control(entry, item);
    if (control == nullptr) return ERROR_CONDITION;
    void* address = control->offset > 0 ? static_cast<void*>(get_string_pointer(control->offset)) : nullptr;
    *text = address ? address : empty_text;
    *length = control->length;
    if (writable) control->nul_free = 0;
    return 0;
  }
  if (storage == VP_CLASS_INTEGER || storage == VP_CLASS_FLOAT || storage == VP_CLASS_HANDLE)
    return name_error(record, VP_ERROR_MUST_BE_STRING);
  if (is_function_class(record)) return name_error(record, VP_ERROR_FUNCTION_AS_VARIABLE);
  if (is_array_entry(record)) {
    if (type != character_type || axis_count(record) != 1) return name_error(record, VP_ERROR_NEEDS_SUBSCRIPT);
    if (record->value.array.axis_byte & VP_AXIS_NO_POINTER) return VP_SYNTAX_NO_ACCESS;
    *text = array_storage(record);
    *length = get_array_item_size(record, nullptr);
    return 0;
  }
  if (type != string_type) return name_error(record, VP_ERROR_MUST_BE_STRING);
  vp_string_s& string = record->value.string;
  void* address = string.offset > 0 ? static_cast<void*>(get_string_pointer(string.offset)) : nullptr;
  *text = address ? address : empty_text;
  *length = string.length;
  if (writable) string.nul_free = 0;
  return 0;
}

int variable_pool::get_value(int entry, vp_subscript_s* subscript, char** text, int* length) {
  void* address = nullptr;
  int result = get_text(entry, subscript, &address, length, 1, true);
  if (text) *text = static_cast<char*>(address);
  return result;
}

int variable_pool::get_value(int entry, vp_subscript_s* subscript, char16_t** text, int* length) {
  void* address = nullptr;
  int result = get_text(entry, subscript, &address, length, 2, true);
  if (text) *text = static_cast<char16_t*>(address);
  return result;
}

int variable_pool::get_value(int entry, vp_subscript_s* subscript, const char** text, int* length) {
  void* address = nullptr;
  int result = get_text(entry, subscript, &address, length, 1, false);
  if (text) *text = static_cast<const char*>(address);
  return result;
}

int variable_pool::get_value(int entry, vp_subscript_s* subscript, const char16_t** text, int* length) {
  void* address = nullptr;
  int result = get_text(entry, subscript, &address, length, 2, false);
  if (text) *text = static_cast<const char16_t*>(address);
  return result;
}

// Descriptors are those of string values only: a character-array row has
// no descriptor to copy, so it is refused like any other non-string.
int variable_pool::get_value(int entry, vp_subscript_s* subscript, vp_string_s* string) {
  if (string == nullptr) return ERROR_PARAMETER;
  std::memset(string, 0, sizeof *string);
  vp_entry_s* record = entry_at(entry);
  if (record == nullptr) return ERROR_RANGE;
  bool string_type = is_complex_type(native_type(record)) != 0;
  uint32_t storage = storage_class(record);
  if (!has_subscript(subscript)) {
    if (string_type && (storage == VP_CLASS_STRING || storage == VP_CLASS_SYMBOL)) {
      *string = record->value.string;
      return 0;
    }
    return name_error(record, VP_ERROR_MUST_BE_STRING);
  }
  if (!is_array_entry(record) || !string_type || subscript->count != axis_count(record))
    return name_error(record, VP_ERROR_MUST_BE_STRING);
  uint32_t item = 0;
  int result = get_array_offset(entry, subscript, &item, 1);
  if (result < 0) return result;
  vp_string_s* control = array_get_string_control(entry, item);
  if (control == nullptr) return ERROR_CONDITION;
  *string = *control;
  return 0;
}

// ---- Handles ----

int variable_pool::get_value(int entry, vp_subscript_s* subscript, void** handle) {
  vp_entry_s* record = entry_at(entry);
  if (record == nullptr) return ERROR_RANGE;
  if (handle == nullptr) return ERROR_PARAMETER;
  uint32_t storage = storage_class(record);
  if (!has_subscript(subscript)) {
    if (storage == VP_CLASS_INTEGER || storage == VP_CLASS_FLOAT || storage == VP_CLASS_STRING)
      return name_error(record, VP_ERROR_MUST_BE_HANDLE);
    if (storage == VP_CLASS_ARRAY) return name_error(record, VP_ERROR_NEEDS_SUBSCRIPT);
    if (native_type(record) != VP_TYPE_HANDLE) return name_error(record, VP_ERROR_MUST_BE_HANDLE);
    *handle = record->value.handle.object;
    return 0;
  }
  if (!is_array_entry(record)) return 0;
  if (native_type(record) != VP_TYPE_HANDLE) {
    mb::internal("variable_pool::get_value_in_array", 3, -1);
    log_add_extended_data("[Unsupported Dimensional Reference]");
    return VP_ERROR_NOT_SUPPORTED;
  }
  uint32_t item = 0;
  int result = get_array_offset(entry, subscript, &item, 0);
  if (result < 0) return result;
  return get_value_in_array(entry, item, handle);
}

// ---- Storage address and size ----

void* variable_pool::get_value_pointer(int entry, vp_subscript_s* subscript) {
  vp_entry_s* record = entry_at(entry);
  if (record == nullptr || has_subscript(subscript)) return nullptr;
  switch (storage_class(record)) {
    case VP_CLASS_STRING: {
      char* text = record->value.string.offset > 0 ? get_string_pointer(record->value.string.offset) : nullptr;
      record->value.string.nul_free = 0;  // handed out writable
      return text ? text : empty_text;
    }
    case VP_CLASS_INTEGER:
    case VP_CLASS_FLOAT:
    case VP_CLASS_HANDLE: return &record->value;
    case VP_CLASS_ARRAY:
      if (!is_array_entry(record) || (record->value.array.axis_byte & VP_AXIS_NO_STORAGE)) return nullptr;
      return storage_handed_out(record);
    default: return nullptr;
  }
}

int variable_pool::get_value_size(int entry, vp_subscript_s* subscript) {
  vp_entry_s* record = entry_at(entry);
  if (record == nullptr || has_subscript(subscript)) return 0;
  switch (storage_class(record)) {
    case VP_CLASS_STRING:
      return record->value.string.allocated * (native_type(record) == VP_TYPE_WSTRING ? 2 : 1);
    case VP_CLASS_INTEGER:
    case VP_CLASS_FLOAT:
    case VP_CLASS_HANDLE: return std::max(get_type_size(native_type(record)), 0);
    case VP_CLASS_ARRAY:
      if (!is_array_entry(record) || (record->value.array.axis_byte & VP_AXIS_NO_STORAGE)) return 0;
      return record->value.array.storage_bytes;
    default: return 0;
  }
}
