// Cluster translation: the array an operand names (less the subscripts
// written) turned into cluster text, a list, table or cube, through the
// cluster writers of a local call record.
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

struct translation_s {
  script* object;
  sp_call_s* call;
  variable_pool* pool;
  int index;
  uint32_t value_type;
  vp_subscript_s at;  // the written subscripts and the free ones being walked
  int first_free;
};

// The key of an element on its axis, empty when it has none.
std::string key_of(const translation_s& t, int axis, int element) {
  char key[VP_KEY_SIZE] = "";
  t.pool->array_key_get_name(t.index, axis, element, key);
  return key;
}

// One element at the walked subscripts, named by its key on the last axis.
int write_cell(translation_s& t, const std::string& name) {
  switch (t.value_type) {
    case VP_BASE_INTEGER: {
      int64_t value = 0;
      int result = t.pool->get_value(t.index, &t.at, &value);
      if (result < 0) return result;
      return t.object->set_return_cluster_pair(t.call, name.c_str(), static_cast<uint64_t>(value));
    }
    case VP_BASE_FLOAT: {
      double value = 0.0;
      int result = t.pool->get_value(t.index, &t.at, &value);
      if (result < 0) return result;
      return t.object->set_return_cluster_pair(t.call, name.c_str(), value);
    }
    case VP_BASE_ASTRING: {
      char* text = nullptr;
      int length = 0;
      int result = t.pool->get_value(t.index, &t.at, &text, &length);
      if (result < 0) return result;
      std::string copy(text ? text : "", static_cast<size_t>(length));
      return t.object->set_return_cluster_pair(t.call, name.c_str(), copy.c_str(), 0);
    }
    default: {
      char16_t* text = nullptr;
      int length = 0;
      int result = t.pool->get_value(t.index, &t.at, &text, &length);
      if (result < 0) return result;
      std::u16string copy(text ? text : u"", static_cast<size_t>(length));
      return t.object->set_return_cluster_pair(t.call, name.c_str(), copy.c_str(), 0);
    }
  }
}

// The cells of one row along the last free axis.
int write_cells(translation_s& t, int axis, int count) {
  for (int i = 0; i < count; ++i) {
    t.at.index[axis] = i;
    int result = write_cell(t, key_of(t, axis, i));
    if (result < 0) return result;
  }
  return 0;
}

int write_list(translation_s& t) {
  int axis = t.first_free;
  int count = t.pool->get_array_used_elements(t.index, axis);
  if (count < 0) return count;
  t.at.count = axis + 1;
  return write_cells(t, axis, count);
}

int write_row_start(translation_s& t, int axis, int row, bool cube) {
  std::string key = key_of(t, axis, row);
  if (cube) return key.empty() ? t.object->set_return_cluster_cube_row_start(t.call, row)
                               : t.object->set_return_cluster_cube_row_start(t.call, key.c_str());
  return key.empty() ? t.object->set_return_cluster_table_row_start(t.call, row)
                     : t.object->set_return_cluster_table_row_start(t.call, key.c_str());
}

int write_rows(translation_s& t, int axis, int rows, int columns, bool cube) {
  for (int row = 0; row < rows; ++row) {
    t.at.index[axis] = row;
    int result = write_row_start(t, axis, row, cube);
    if (result >= 0) result = write_cells(t, axis + 1, columns);
    if (result >= 0)
      result = cube ? t.object->set_return_cluster_cube_row_end(t.call) : t.object->set_return_cluster_table_row_end(t.call);
    if (result < 0) return result;
  }
  return 0;
}

int write_table(translation_s& t) {
  int axis = t.first_free;
  int rows = t.pool->array_get_axis_size(t.index, axis), columns = t.pool->array_get_axis_size(t.index, axis + 1);
  if (rows <= 0 || columns <= 0) return rows < 0 ? rows : (columns < 0 ? columns : 1);
  t.at.count = axis + 2;
  int result = t.object->set_return_cluster_table_start(t.call, rows, columns);
  if (result >= 0) result = write_rows(t, axis, rows, columns, false);
  return result < 0 ? result : t.object->set_return_cluster_table_end(t.call);
}

int write_cube(translation_s& t) {
  int axis = t.first_free;
  int layers = t.pool->array_get_axis_size(t.index, axis);
  int rows = t.pool->array_get_axis_size(t.index, axis + 1), columns = t.pool->array_get_axis_size(t.index, axis + 2);
  if (layers <= 0 || rows <= 0 || columns <= 0) return 1;
  t.at.count = axis + 3;
  int result = t.object->set_return_cluster_cube_start(t.call, layers, rows, columns);
  for (int layer = 0; result >= 0 && layer < layers; ++layer) {
    t.at.index[axis] = layer;
    std::string key = key_of(t, axis, layer);
    result = key.empty() ? t.object->set_return_cluster_cube_layer_start(t.call, layer)
                         : t.object->set_return_cluster_cube_layer_start(t.call, key.c_str());
    if (result >= 0) result = write_rows(t, axis + 1, rows, columns, true);
    if (result >= 0) result = t.object->set_return_cluster_cube_layer_end(t.call);
  }
  return result < 0 ? result : t.object->set_return_cluster_cube_end(t.call);
}

}  // namespace

int script::process_operation_translate_cluster(sl_op_term_s* operand, int decimal) try {
  if (operand == nullptr || operand->pool == nullptr) return ERROR_PARAMETER;
  translation_s t{};
  t.object = this;
  t.pool = operand->pool;
  t.index = operand->index;
  t.at = operand->subscript;
  t.first_free = operand->subscript.count;
  int axes = t.pool->get_array_axes(t.index);
  int free_axes = axes - t.first_free;
  if (free_axes < 1 || free_axes > 3) return sl_eval::NOT_SUPPORTED;
  t.value_type = sl_literal_value_type(t.pool->get_type(t.index));
  if (t.value_type != VP_BASE_INTEGER && t.value_type != VP_BASE_FLOAT && t.value_type != VP_BASE_ASTRING &&
      t.value_type != VP_BASE_WSTRING)
    return mb::internal("script::process_operation_translate_cluster", 11, ERROR_CONDITION), ERROR_CONDITION;
  auto call = std::make_unique<sp_call_s>();
  t.call = call.get();
  call->result.cluster_flags = decimal ? SP_CLUSTER_DECIMAL : 0;
  int result = free_axes == 1 ? write_list(t) : (free_axes == 2 ? write_table(t) : write_cube(t));
  if (result < 0) return result;
  operand->type = VP_BASE_CLUSTER;
  if (call->result.cluster_index == 0) {
    // No elements: an empty cluster text.
    int offset = 0;
    if (working_pool()->put_string("", 1, &offset) < 0) return sl_eval::WORKING_POOL_MEMORY;
    operand->cluster_position = offset;
    operand->string_length = 0;
    return 0;
  }
  operand->cluster_position = call->result.cluster_index;
  const char* text = working_pool()->get_string_pointer(call->result.cluster_index);
  operand->string_length = text ? static_cast<int>(std::strlen(text)) : 0;
  return 0;
} catch (const std::bad_alloc&) {
  // A copy of an element's text (or its quoted form) that the process's
  // memory cannot hold: the working pool's memory error, as when the pool
  // cannot grow for the cluster text.
  return sl_eval::WORKING_POOL_MEMORY;
}
