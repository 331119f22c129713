// Script functions on the keys and sizes of array variables: adding, finding
// and listing the key names of an axis, axis sizes and depths, clearing.
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/fn_general/script_functions_array.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace sl_array_functions {

constexpr int ENTRY_MASK = 0x00FFFFFF;

variable_pool* array_parameter(script* s, sp_call_s* call, int* n, int* entry, int* error) {
  int axes = s->is_parameter_unscripted_array(call, *n, call->result.function_name);
  if (axes < 0) {
    *error = axes;
    return nullptr;
  }
  const sp_parameter_s& slot = call->parameter[*n];
  *entry = slot.variable_index & ENTRY_MASK;
  *error = 0;
  ++*n;
  return slot.pool;
}

int is_plain_array(script* s, variable_pool* pool, int entry) {
  vp_entry_s* record = pool->get_record(entry);
  if (record != nullptr && (record->class_word & VP_CLASS_MASK) == VP_CLASS_ARRAY) return 1;
  pool->log_add_variable_name(entry);
  s->set_last_error(VP_ERROR_NOT_DIMENSIONAL);
  return 0;
}

int optional_axis(script* s, sp_call_s* call, int* n, int* axis) {
  int result = s->get_optional_parameter(call, n, axis);
  return result < 0 ? result : 0;
}

int64_t axes_product(variable_pool* pool, int entry, bool used) {
  int axes = pool->get_array_axes(entry);
  int64_t product = 1;
  for (int axis = 0; axis < axes; ++axis) {
    int value = used ? pool->array_get_axis_depth(entry, axis) : pool->array_get_axis_size(entry, axis);
    if (value < 0) return value;
    product *= value;
  }
  return product;
}

}  // namespace sl_array_functions

namespace {

using namespace sl_array_functions;

// The arguments most key functions take: an array, one text or position,
// and an optional axis; nothing may follow.
struct key_call_s {
  variable_pool* pool = nullptr;
  int entry = 0;
  const char* key = "";
  int position = 0;
  int axis = 0;
};

int read_key_call(script* s, sp_call_s* call, key_call_s* out, bool by_position) {
  int n = 0, error = 0;
  out->pool = array_parameter(s, call, &n, &out->entry, &error);
  if (out->pool == nullptr) return error;
  if (by_position) {
    error = s->get_parameter(call, &n, &out->position);
  } else {
    const char* key = s->get_parameter_as_astring(call, &n, &error);
    if (key != nullptr) out->key = key;
  }
  if (error < 0) return error;
  if ((error = optional_axis(s, call, &n, &out->axis)) < 0) return error;
  return s->check_last_parameter(call, n);
}

// The axis of a size query: -1 for all axes. Fails with -1 as the result.
int size_query(script* s, sp_call_s* call, int default_axis, bool used) {
  int n = 0, error = 0, entry = 0, axis = default_axis;
  variable_pool* pool = array_parameter(s, call, &n, &entry, &error);
  if (pool == nullptr) return error;
  if ((error = optional_axis(s, call, &n, &axis)) < 0) return error;
  if ((error = s->check_last_parameter(call, n)) < 0) return error;
  if (!is_plain_array(s, pool, entry)) return s->set_return_value(call, -1);
  int64_t value = 0;
  if (axis < 0) {
    value = axes_product(pool, entry, used);
  } else if (axis >= pool->get_array_axes(entry)) {
    value = ERROR_RANGE;
  } else {
    value = used ? pool->array_get_axis_depth(entry, axis) : pool->array_get_axis_size(entry, axis);
  }
  if (value < 0) {
    s->set_last_error(static_cast<int>(value));
    return s->set_return_value(call, -1);
  }
  return s->set_return_value(call, static_cast<int64_t>(value));
}

}  // namespace

int script::array_add_key_name(sp_call_s* call) {
  key_call_s k;
  int result = read_key_call(this, call, &k, false);
  if (result < 0) return result;
  if (!variable_pool::is_valid_key_name(k.key)) {
    set_last_error("Check syntax of key name");
    set_last_error(KEY_SYNTAX);
    return set_return_value(call, static_cast<uint32_t>(KEY_SYNTAX));
  }
  int position = k.pool->array_key_get_index(k.entry, k.axis, k.key);
  if (position < 0) set_last_error(position);
  return set_return_value(call, static_cast<uint32_t>(position));
}

int script::array_add_key_names(sp_call_s* call) {
  key_call_s k;
  int result = read_key_call(this, call, &k, false);
  if (result < 0) return result;
  result = add_key_names(this, k.pool, k.entry, k.axis, k.key);
  if (result >= 0) return set_return_value(call, result);
  set_last_error(result);
  return set_return_value(call, static_cast<uint32_t>(result));
}

int script::array_find_key_name(sp_call_s* call) {
  key_call_s k;
  int result = read_key_call(this, call, &k, false);
  if (result < 0) return result;
  int position = k.pool->array_key_get_position(k.entry, k.axis, k.key);
  if (position >= 0) return set_return_value(call, static_cast<uint32_t>(position));
  set_last_error(position);
  return set_return_value(call, -1);
}

int script::array_is_key_name(sp_call_s* call) {
  key_call_s k;
  int result = read_key_call(this, call, &k, false);
  if (result < 0) return result;
  int position = k.pool->array_key_get_position(k.entry, k.axis, k.key);
  set_last_error(position);
  return set_return_value(call, position >= 0 ? 1 : 0);
}

int script::array_has_key_name(sp_call_s* call) {
  key_call_s k;
  int result = read_key_call(this, call, &k, true);
  if (result < 0) return result;
  result = k.pool->array_key_get_name(k.entry, k.axis, k.position, nullptr);
  return set_return_value(call, result >= 0 ? 1u : 0u);
}

int script::array_get_key_name(sp_call_s* call) {
  key_call_s k;
  int result = read_key_call(this, call, &k, true);
  if (result < 0) return result;
  char name[VP_KEY_SIZE] = "";
  result = k.pool->array_key_get_name(k.entry, k.axis, k.position, name);
  if (result < 0) {
    set_last_error(result);
    std::snprintf(name, sizeof name, "%d", k.position);
  }
  return set_return_value(call, static_cast<const char*>(name));
}

int script::array_is_valid_key_name(sp_call_s* call) {
  int n = 0, error = 0;
  const char* key = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  if ((error = check_last_parameter(call, n)) < 0) return error;
  int valid = variable_pool::is_valid_key_name(key);
  set_last_error(valid);
  return set_return_value(call, static_cast<uint32_t>(valid));
}

int script::array_get_axis_size(sp_call_s* call) { return size_query(this, call, -1, false); }

int script::array_get_axis_depth(sp_call_s* call) { return size_query(this, call, 0, true); }

int script::array_get_allocated_size(sp_call_s* call) {
  int n = 0, error = 0, entry = 0, ignored = 0;
  variable_pool* pool = array_parameter(this, call, &n, &entry, &error);
  if (pool == nullptr) return error;
  if ((error = get_optional_parameter(call, &n, &ignored)) < 0) return error;
  if ((error = check_last_parameter(call, n)) < 0) return error;
  int size = pool->array_get_allocated_size(entry);
  if (size >= 0) return set_return_value(call, size);
  set_last_error(size);
  return set_return_value(call, -1);
}

int script::array_clear(sp_call_s* call) {
  int n = 0, error = 0, entry = 0;
  variable_pool* pool = array_parameter(this, call, &n, &entry, &error);
  if (pool == nullptr) return error;
  if ((error = check_last_parameter(call, n)) < 0) return error;
  int result = pool->array_clear(entry, -1, -1);
  if (result < 0) set_last_error(result);
  return set_return_value(call, static_cast<uint32_t>(result));
}

int script::array_get_keys(sp_call_s* call) {
  int n = 0, error = 0, entry = 0, axis = 0;
  variable_pool* pool = array_parameter(this, call, &n, &entry, &error);
  if (pool == nullptr) return error;
  if ((error = optional_axis(this, call, &n, &axis)) < 0) return error;
  if ((error = check_last_parameter(call, n)) < 0) return error;
  const char* none = nullptr;
  if (!is_plain_array(this, pool, entry)) return set_return_cluster_pair(call, nullptr, none, 0);
  int64_t depth = axis < 0 ? axes_product(pool, entry, true)
                           : axis >= pool->get_array_axes(entry) ? ERROR_RANGE : pool->array_get_axis_depth(entry, axis);
  if (depth <= 0) {
    set_last_error(static_cast<int>(depth));
    return set_return_cluster_pair(call, nullptr, none, 0);
  }
  call->result.cluster_flags |= SP_CLUSTER_NO_KEYS;
  int result = 0;
  for (int64_t position = 0; position < depth && result >= 0; ++position) {
    char name[VP_KEY_SIZE] = "";
    pool->array_key_get_name(entry, axis < 0 ? 0 : axis, static_cast<int>(position), name);
    result = set_return_cluster_pair(call, "", static_cast<const char*>(name), 0);
  }
  return result;
}
