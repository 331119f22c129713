// The cluster operator: an array, or a function's cluster text, assigned to
// an array variable or to the part of one that its subscripts select.
#include <new>
#include <string>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_cluster_arrays.h"
#include "FrameWork/Support/script/script_evaluate.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

bool is_array(const sl_op_term_s& operand) {
  if (operand.pool == nullptr) return false;
  vp_entry_s* entry = operand.pool->get_record(operand.index);
  return entry != nullptr && (entry->class_word & VP_CLASS_MASK) == VP_CLASS_ARRAY;
}

int free_axes(const sl_op_term_s& operand) {
  return operand.pool->get_array_axes(operand.index) - operand.subscript.count;
}

// Step 4: the whole array, or the part its first one or two subscripts select.
int clear_target(const sl_op_term_s& target) {
  const vp_subscript_s& at = target.subscript;
  switch (at.count) {
    case 0: return target.pool->array_clear(target.index, -1, -1);
    case 1: return target.pool->array_clear(target.index, at.index[0], -1);
    case 2: return target.pool->array_clear(target.index, at.index[0], at.index[1]);
    default: return sl_eval::BAD_DIMENSIONAL;
  }
}

// A fill's failure as the operator reports it.
int fill_result(script& s, int result) {
  if (result >= 0 || (result & 0xFFFF) > 1000) return result;
  s.set_extended_error_data("[Error %08X]", static_cast<uint32_t>(result));
  return sl_eval::CLUSTER_INTERNAL;
}

// Step 5: the text into the part cleared; the values' kind is the source
// array's when the text came from one.
int load_target(script& s, const sl_op_term_s& target, const sl_op_term_s& source, const std::string& text) {
  const vp_subscript_s& at = target.subscript;
  uint32_t kind = source.pool != nullptr ? static_cast<uint32_t>(source.pool->get_variable_native_type(source.index)) : 0;
  int result = target.pool->cluster_to_array(text.c_str(), target.index, kind, at.count > 0 ? at.index[0] : -1,
                                             at.count > 1 ? at.index[1] : -1);
  return fill_result(s, result);
}

}  // namespace

int script::process_operation_cluster(sl_op_control_s* control, int rule) {
  if (control == nullptr || rule < 0) return ERROR_PARAMETER;
  uint32_t op = control->rules[rule].o_type & 0xFFFF;
  script_evaluate::operands_s o;
  int result = script_evaluate::fetch_operands(*this, control, rule, VP_BASE_CLUSTER, true, &o);
  if (result < 0) return result;
  if (!is_array(o.left)) return sl_eval::NOT_DIMENSIONAL;
  int wanted = free_axes(o.left);
  sl_op_term_s right = o.right;
  if (right.pool != nullptr) {
    if (!is_array(right) || free_axes(right) != wanted) return sl_eval::DIMENSIONS_MISMATCH;
    result = process_operation_translate_cluster(&right, 1);
    if (result < 0) return result;
  }
  if (op != sl_op::ASSIGN) return sl_eval::OPERATOR_NOT_ALLOWED;
  return script_evaluate::assign_cluster(*this, control, rule, o.left, right);
}

// A built-in's cluster result (its rule's value) assigned to a whole array,
// as the operator does it once both operands are fetched.
int script_evaluate::assign_call_cluster(script& object, sl_op_control_s* control, int rule, const sl_op_term_s& left,
                                         const sl_op_term_s& right) {
  if (!is_array(left)) return sl_eval::NOT_DIMENSIONAL;
  return assign_cluster(object, control, rule, left, right);
}

// The cluster text (or a call's text table) assigned to the array or part
// of it that left names.
int script_evaluate::assign_cluster(script& object, sl_op_control_s* control, int rule, const sl_op_term_s& left,
                                    const sl_op_term_s& right) try {
  const int wanted = free_axes(left);
  int result = 0;
  // A call's text table taken straight into the whole array.
  std::unique_ptr<vp_text_table_s> table;
  if (right.pool == nullptr && right.cluster_position == 0) table = object.take_direct_table(control, rule);
  if (table) {
    if (wanted != 2 || left.subscript.count != 0) return sl_eval::DIMENSIONS_MISMATCH;
    result = left.pool->array_clear(left.index, -1, -1);
    if (result >= 0) result = left.pool->text_table_to_astring_array(*table, left.index);
    if ((result = fill_result(object, result)) < 0) return result;
    if (result & VP_STORE_FITTED) control->truncated = 1;
    sl_rule_result::set_type(control->rules[rule], VP_BASE_CLUSTER);
    control->result_type = VP_BASE_CLUSTER;
    control->truth = 0;
    return 0;
  }
  // A copy: clearing the target may move the working pool's storage.
  const char* text = object.working_pool()->get_string_pointer(right.cluster_position);
  std::string cluster(text ? text : "");
  if (!cluster.empty()) {
    vp_cluster_s header{};
    variable_pool::cluster_read_header(cluster.c_str(), &header);
    if (header.axes != wanted) return sl_eval::DIMENSIONS_MISMATCH;
  }
  result = clear_target(left);
  if (result < 0) return result;
  if (!cluster.empty()) {
    result = load_target(object, left, right, cluster);
    if (result < 0) return result;
    if (result & VP_STORE_FITTED) control->truncated = 1;
  }
  sl_rule_result::set_type(control->rules[rule], VP_BASE_CLUSTER);
  control->result_type = VP_BASE_CLUSTER;
  control->truth = 0;
  return 0;
} catch (const std::bad_alloc&) {
  // The copy of the cluster text, or a value read from it, that the
  // process's memory cannot hold: the working pool's memory error, as when
  // the pool itself cannot grow. Elements stored before it stay.
  return working_pool_error(object, control);
}
