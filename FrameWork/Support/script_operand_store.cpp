// The evaluator's reads and writes of variables. Scalars are handled here
// until the variable store's converting accessors take them over.
#include "FrameWork/Support/script_operand_store.h"

#include <cstring>

#include "FrameWork/Support/script_evaluate.h"
#include "FrameWork/Support/variable_pool.h"

namespace script_operand_store {
namespace {

bool subscripted(const vp_subscript_s* subscript) { return subscript != nullptr && subscript->count > 0; }

vp_entry_s* scalar(variable_pool* pool, int index, vp_subscript_s* subscript, int* error) {
  vp_entry_s* entry = pool ? pool->get_record(index & 0xFFFFFF) : nullptr;
  if (entry == nullptr) *error = ERROR_PARAMETER;
  else if (subscripted(subscript)) *error = sl_eval::NOT_SUPPORTED, entry = nullptr;
  return entry;
}

uint32_t storage_class(const vp_entry_s* entry) { return entry->class_word & VP_CLASS_MASK; }

int base_of(const vp_entry_s* entry) { return variable_pool::get_base_type(static_cast<int>(entry->native_type)); }

int mismatch(variable_pool* pool, int index, int code) {
  pool->log_add_variable_name(index & 0xFFFFFF);
  return code;
}

}  // namespace

int read(variable_pool* pool, int index, vp_subscript_s* subscript, int64_t* value) {
  int error = 0;
  vp_entry_s* entry = scalar(pool, index, subscript, &error);
  *value = 0;
  if (entry == nullptr) return error;
  if (storage_class(entry) == VP_CLASS_FLOAT) {
    double real = entry->value.real;
    *value = real > -2147483649.0 && real < 2147483648.0 ? static_cast<int32_t>(real) : INT32_MIN;
    return 0;
  }
  if (base_of(entry) != VP_BASE_INTEGER && base_of(entry) != VP_BASE_DATE)
    return mismatch(pool, index, sl_eval::MUST_BE_INTEGER);
  *value = entry->value.integer;
  return 0;
}

int read(variable_pool* pool, int index, vp_subscript_s* subscript, double* value) {
  int error = 0;
  vp_entry_s* entry = scalar(pool, index, subscript, &error);
  *value = 0;
  if (entry == nullptr) return error;
  if (base_of(entry) == VP_BASE_FLOAT) return *value = entry->value.real, 0;
  if (base_of(entry) != VP_BASE_INTEGER) return mismatch(pool, index, sl_eval::MUST_BE_FLOAT);
  bool unsigned_type = entry->native_type == VP_TYPE_QWORD;
  *value = unsigned_type ? static_cast<double>(static_cast<uint64_t>(entry->value.integer))
                         : static_cast<double>(entry->value.integer);
  return 0;
}

int read(variable_pool* pool, int index, vp_subscript_s* subscript, const char** text, int* length) {
  int error = 0;
  vp_entry_s* entry = scalar(pool, index, subscript, &error);
  *text = "", *length = 0;
  if (entry == nullptr) return error;
  if (entry->native_type != VP_TYPE_STRING) return mismatch(pool, index, sl_eval::MUST_BE_STRING);
  if (entry->value.string.offset == 0) return 0;
  *text = pool->get_string_pointer(entry->value.string.offset);
  *length = entry->value.string.length;
  return 0;
}

int read(variable_pool* pool, int index, vp_subscript_s* subscript, const char16_t** text, int* length) {
  int error = 0;
  vp_entry_s* entry = scalar(pool, index, subscript, &error);
  *text = u"", *length = 0;
  if (entry == nullptr) return error;
  if (entry->native_type != VP_TYPE_WSTRING) return mismatch(pool, index, sl_eval::MUST_BE_STRING);
  if (entry->value.string.offset == 0) return 0;
  *text = pool->get_w_string_pointer(entry->value.string.offset);
  *length = entry->value.string.length;
  return 0;
}

int read(variable_pool* pool, int index, vp_subscript_s* subscript, void** value) {
  int error = 0;
  vp_entry_s* entry = scalar(pool, index, subscript, &error);
  *value = nullptr;
  if (entry == nullptr) return error;
  if (entry->native_type != VP_TYPE_HANDLE) return mismatch(pool, index, sl_eval::MUST_BE_HANDLE);
  *value = entry->value.handle.object;
  return 0;
}

int write(variable_pool* pool, int index, vp_subscript_s* subscript, int64_t value) {
  int error = 0;
  vp_entry_s* entry = scalar(pool, index, subscript, &error);
  if (entry == nullptr) return error;
  if (base_of(entry) != VP_BASE_INTEGER && base_of(entry) != VP_BASE_DATE)
    return mismatch(pool, index, sl_eval::MUST_BE_INTEGER);
  int type = static_cast<int>(entry->native_type);
  int64_t fitted = variable_pool::truncate_value(type, value);
  entry->class_word = (entry->class_word & ~VP_CLASS_MASK) | VP_CLASS_INTEGER;
  entry->value.integer = fitted;
  return fitted != value ? 16 : 0;
}

int write(variable_pool* pool, int index, vp_subscript_s* subscript, double value) {
  int error = 0;
  vp_entry_s* entry = scalar(pool, index, subscript, &error);
  if (entry == nullptr) return error;
  if (base_of(entry) != VP_BASE_FLOAT) return mismatch(pool, index, sl_eval::MUST_BE_INTEGER);
  entry->class_word = (entry->class_word & ~VP_CLASS_MASK) | VP_CLASS_FLOAT;
  entry->value.real = value;
  return 0;
}

int write(variable_pool* pool, int index, vp_subscript_s* subscript, const char* text, int length) {
  int error = 0;
  vp_entry_s* entry = scalar(pool, index, subscript, &error);
  if (entry == nullptr) return error;
  if (entry->native_type != VP_TYPE_STRING) return mismatch(pool, index, sl_eval::MUST_BE_INTEGER);
  vp_string_s string = entry->value.string;
  int result = pool->add_string(&string, text, length, 0);
  if (result < 0) return mismatch(pool, index, VP_ERROR_STRING_MEMORY);
  entry = pool->get_record(index & 0xFFFFFF);
  entry->class_word = (entry->class_word & ~VP_CLASS_MASK) | VP_CLASS_STRING;
  entry->value.string = string;
  return 0;
}

int write(variable_pool* pool, int index, vp_subscript_s* subscript, const char16_t* text, int length) {
  int error = 0;
  vp_entry_s* entry = scalar(pool, index, subscript, &error);
  if (entry == nullptr) return error;
  if (entry->native_type != VP_TYPE_WSTRING) return mismatch(pool, index, sl_eval::MUST_BE_INTEGER);
  vp_string_s string = entry->value.string;
  int result = pool->add_string(&string, text, length, 0);
  if (result < 0) return mismatch(pool, index, VP_ERROR_STRING_MEMORY);
  entry = pool->get_record(index & 0xFFFFFF);
  entry->class_word = (entry->class_word & ~VP_CLASS_MASK) | VP_CLASS_STRING;
  entry->value.string = string;
  return 0;
}

int write(variable_pool* pool, int index, vp_subscript_s* subscript, void* value, int not_owned) {
  int error = 0;
  vp_entry_s* entry = scalar(pool, index, subscript, &error);
  if (entry == nullptr) return error;
  if (entry->native_type != VP_TYPE_HANDLE) return mismatch(pool, index, sl_eval::MUST_BE_INTEGER);
  entry->class_word = (entry->class_word & ~VP_CLASS_MASK) | VP_CLASS_HANDLE;
  entry->value.handle.object = value;
  entry->value.handle.not_owned = not_owned;
  return 0;
}

}  // namespace script_operand_store
