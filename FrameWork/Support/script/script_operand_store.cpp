// The evaluator's reads and writes of variables, through the variable
// store's converting accessors.
#include "FrameWork/Support/script/script_operand_store.h"

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace script_operand_store {

// Forwards the evaluator's reads and writes to the pool's get_value and set_value overloads,
// picked by the type of the caller's value. A null pool gives ERROR_PARAMETER, and otherwise the
// pool's own result code comes back unchanged. Each read first resets its outputs, so with a null
// pool the caller gets zero, a null handle or an empty text.
int read(variable_pool* pool, int index, vp_subscript_s* subscript, int64_t* value) {
  *value = 0;
  return pool ? pool->get_value(index, subscript, value) : ERROR_PARAMETER;
}

int read(variable_pool* pool, int index, vp_subscript_s* subscript, double* value) {
  *value = 0.0;
  return pool ? pool->get_value(index, subscript, value) : ERROR_PARAMETER;
}

int read(variable_pool* pool, int index, vp_subscript_s* subscript, const char** text, int* length) {
  // Starts null, so that a null pool, or a get_value that delivers no text, ends in the empty text
  // below and *text is never null for the caller.
  const char* found = nullptr;
  *length = 0;
  int result = pool ? pool->get_value(index, subscript, &found, length) : ERROR_PARAMETER;
  *text = found ? found : "";
  return result;
}

int read(variable_pool* pool, int index, vp_subscript_s* subscript, const char16_t** text, int* length) {
  const char16_t* found = nullptr;
  *length = 0;
  int result = pool ? pool->get_value(index, subscript, &found, length) : ERROR_PARAMETER;
  *text = found ? found : u"";
  return result;
}

int read(variable_pool* pool, int index, vp_subscript_s* subscript, void** value) {
  *value = nullptr;
  return pool ? pool->get_value(index, subscript, value) : ERROR_PARAMETER;
}

// The positive codes for a fitted integer (16) or a cut text (1) pass through too, so callers test
// for a result below 0, not for any non-zero one.
int write(variable_pool* pool, int index, vp_subscript_s* subscript, int64_t value) {
  return pool ? pool->set_value(index, subscript, value) : ERROR_PARAMETER;
}

int write(variable_pool* pool, int index, vp_subscript_s* subscript, double value) {
  return pool ? pool->set_value(index, subscript, value) : ERROR_PARAMETER;
}

int write(variable_pool* pool, int index, vp_subscript_s* subscript, const char* text, int length) {
  return pool ? pool->set_value(index, subscript, text, length) : ERROR_PARAMETER;
}

int write(variable_pool* pool, int index, vp_subscript_s* subscript, const char16_t* text, int length) {
  return pool ? pool->set_value(index, subscript, text, length) : ERROR_PARAMETER;
}

int write(variable_pool* pool, int index, vp_subscript_s* subscript, void* value, int not_owned) {
  return pool ? pool->set_value(index, subscript, value, not_owned) : ERROR_PARAMETER;
}

}  // namespace script_operand_store
