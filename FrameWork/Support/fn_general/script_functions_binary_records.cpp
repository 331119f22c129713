// Binary records of the scripts: a list of variables laid back to back as
// one record, read from or written to a byte area or a Data Object.
#include <cstring>

#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/fn_general/script_functions_binary.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

constexpr int RANGE_POSITION = static_cast<int>(0x87000002u);
constexpr const char* TEXT_NOT_FIT = "Record plus position exceeds buffer size";
constexpr const char* TEXT_NEGATIVE = "Invalid position, must be 0 or larger";
constexpr const char* TEXT_HANDLE = "Handle must be Data or File Object";

// A declared scalar that was never given a value holds no value of its
// class yet: it gets its zero, so that the record can read into it.
void give_class(variable_pool* pool, int entry, vp_entry_s* record) {
  if ((record->class_word & VP_CLASS_MASK) != VP_CLASS_SYMBOL) return;
  switch (static_cast<int>(record->native_type)) {
    case VP_TYPE_BOOL:
    case VP_TYPE_CHAR:
    case VP_TYPE_WCHAR:
    case VP_TYPE_BYTE:
    case VP_TYPE_SHORT:
    case VP_TYPE_WORD:
    case VP_TYPE_INT:
    case VP_TYPE_DWORD:
    case VP_TYPE_LONG:
    case VP_TYPE_QWORD: pool->set_value(entry, nullptr, int64_t(0)); break;
    case VP_TYPE_FLOAT: pool->set_value(entry, nullptr, 0.0); break;
    default: break;
  }
}

// Storage and size of one field variable: 0, or the detail of its fault.
const char* field_of(variable_pool* pool, int entry, void** data, int* size) {
  vp_entry_s* record = pool->get_record(entry);
  if (record == nullptr) return "data type not allowed";
  give_class(pool, entry, record);
  record = pool->get_record(entry);
  int type = static_cast<int>(record->native_type);
  switch (record->class_word & VP_CLASS_MASK) {
    case VP_CLASS_INTEGER:
    case VP_CLASS_FLOAT:
    case VP_CLASS_HANDLE:
      *size = variable_pool::get_type_size(type);
      *data = &record->value;
      return *size > 0 ? nullptr : "data type not allowed";
    case VP_CLASS_ARRAY: {
      if (record->value.array.block != nullptr) return "must be fixed size";
      int axes = record->value.array.axis_byte & VP_AXIS_COUNT_MASK;
      int64_t elements = 1;
      for (int axis = 0; axis < axes; ++axis) elements *= record->value.array.axis[axis].size;
      int64_t bytes = elements * variable_pool::get_type_size(type);
      *data = pool->get_value_pointer(entry, nullptr);
      if (*data == nullptr || bytes <= 0 || bytes > record->value.array.storage_bytes) return "data type not allowed";
      *size = static_cast<int>(bytes);
      return nullptr;
    }
    default: return "data type not allowed";
  }
}

// An integer variable keeps a 64-bit value: a narrower field read into it
// is widened by its type's sign, else the value's upper bytes would stay
// (a short of -2 read as 65534).
void widen_field(const sl_map_var_s* field) {
  vp_entry_s* record = field->pool->get_record(field->index);
  if (record == nullptr || (record->class_word & VP_CLASS_MASK) != VP_CLASS_INTEGER || field->size >= 8) return;
  uint64_t value = 0;
  std::memcpy(&value, field->data, static_cast<size_t>(field->size));
  int bits = field->size * 8;
  bool is_signed = field->type == VP_TYPE_CHAR || field->type == VP_TYPE_SHORT || field->type == VP_TYPE_INT;
  if (is_signed && (value >> (bits - 1)) & 1) value |= ~uint64_t(0) << bits;
  std::memcpy(field->data, &value, sizeof value);
}

void copy_fields_in(const sl_map_var_s* map, const uint8_t* record) {
  for (; map->data != nullptr; ++map) {
    std::memmove(map->data, record + map->offset, static_cast<size_t>(map->size));
    widen_field(map);
  }
}

void copy_fields_out(const sl_map_var_s* map, uint8_t* record) {
  for (; map->data != nullptr; ++map) std::memmove(record + map->offset, map->data, static_cast<size_t>(map->size));
}

}  // namespace

int script::map_binary_variables(sp_call_s* call, int* n, sl_map_var_s* map) {
  int64_t offset = 0;
  int count = 0;
  while (*n < SP_PARAMETER_SLOTS && count < SL_MAP_VARIABLES - 1 && call->parameter[*n].type != SP_TYPE_END) {
    sp_parameter_s& slot = call->parameter[*n];
    if (!(slot.kind & SP_KIND_VARIABLE) || slot.pool == nullptr) {
      set_parameter_error(*n, "expected a variable");
      return SP_ERROR_TYPE;
    }
    int entry = slot.variable_index & SP_ENTRY_MASK;
    int type = slot.pool->get_variable_native_type(entry);
    if (type == VP_TYPE_STRING || type == VP_TYPE_WSTRING) {
      set_parameter_error(*n, "string, wstring not allowed");
      return SP_ERROR_TYPE;
    }
    void* data = nullptr;
    int size = 0;
    if (const char* fault = field_of(slot.pool, entry, &data, &size)) {
      set_parameter_error(*n, "%s", fault);
      return SP_ERROR_TYPE;
    }
    if (offset + size > INT32_MAX) {
      set_parameter_error(*n, "must be fixed size");
      return SP_ERROR_TYPE;
    }
    map[count++] = sl_map_var_s{static_cast<int32_t>(offset), data, entry, type, size, slot.pool};
    offset += size;
    ++*n;
  }
  map[count] = sl_map_var_s{};
  return static_cast<int>(offset);
}

int script::binary_read_record(sp_call_s* call) {
  sl_byte_area_s source;
  int result = binary_object_or_read_view(call, 0, &source);
  if (result < 0) return result;
  if (!source.is_handle) sl_binary::apply_string_rule(&source);
  int n = 1;
  int position = 0;
  if ((result = get_parameter(call, &n, &position)) < 0) return result;
  sl_map_var_s map[SL_MAP_VARIABLES];
  int size = map_binary_variables(call, &n, map);
  if (size < 0) return size;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // File Objects are not part of this program: only Data Objects answer.
  if (source.is_handle && source.object == nullptr) return binary_fail(call, SL_BINARY_BAD_HANDLE, TEXT_HANDLE, 1);
  if (position < 0) return binary_fail(call, RANGE_POSITION, TEXT_NEGATIVE, 1);
  if (int64_t(position) + size > source.length) {
    if (source.is_handle) return binary_fail(call, RANGE_POSITION, "Outside of Data Object last position", 1);
    return binary_fail(call, SL_BINARY_OVERFLOW, TEXT_NOT_FIT, 1);
  }
  copy_fields_in(map, source.data + position);
  return set_return_value(call, size);
}

int script::binary_write_record(sp_call_s* call) {
  sl_byte_area_s target;
  int result = binary_object_or_write_view(call, 0, &target);
  if (result < 0) return result;
  sl_binary::refuse_text_descriptors(&target);
  if (!target.is_handle) sl_binary::apply_string_rule(&target);
  int n = 1;
  int position = 0;
  if ((result = get_parameter(call, &n, &position)) < 0) return result;
  sl_map_var_s map[SL_MAP_VARIABLES];
  int size = map_binary_variables(call, &n, map);
  if (size < 0) return size;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  int64_t at = position;
  if (target.is_handle) {
    if (target.object == nullptr) return binary_fail(call, SL_BINARY_BAD_HANDLE, TEXT_HANDLE, 1);
    if (at == -1) at = target.length;
    if (at < 0) return binary_fail(call, SL_BINARY_RANGE, TEXT_NOT_FIT, 1);
    if (at + size + 10 > sl_binary::object_capacity(target.object)) {
      int grown = sl_binary::grow_object(target.object, at + size + 10);
      if (grown < 0) return binary_fail(call, grown, "Error reallocating Data Object", 1);
    }
    target.data = static_cast<uint8_t*>(target.object->pointer);
    target.length = sl_binary::object_capacity(target.object);
  } else if (at == -1) {
    if (target.axes != 1) return binary_fail(call, SL_BINARY_RANGE, TEXT_NOT_FIT, 1);
    at = target.pool->array_get_axis_depth(target.entry, 0);
  }
  // A position below -1 is refused before any byte is written.
  if (at < 0) return binary_fail(call, SL_BINARY_RANGE, TEXT_NOT_FIT, 1);
  if (at + size > target.length) return binary_fail(call, SL_BINARY_OVERFLOW, TEXT_NOT_FIT, 1);
  copy_fields_out(map, target.data + at);
  if (target.object != nullptr) sl_binary::extend_object(target.object, at + size);
  sl_binary::extend_array(target, at + size, true);
  return set_return_value(call, size);
}
