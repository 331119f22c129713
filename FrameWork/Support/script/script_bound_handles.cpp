// Handles in the bound forms. A handle variable given to a built-in
// ("GetHandleType(h)", "SGMLNextElement(h)") is passed as the call rule
// passes it: the variable with its handle, behind a guard that it is still
// a plain handle variable. A call's result stored into a handle variable
// ("h = SGMLCreate(name)") is converted and stored as the handle
// assignment does it, the handle keeping the call's not-owned mark. What a
// handle names (its type, an object already closed) is the built-in's to
// check, as it is on the operation list.
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_evaluate.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"
#include "FrameWork/Support/script/script_operand_steps.h"
#include "FrameWork/Support/script/script_operand_store.h"
#include "FrameWork/Support/script/variable_pool.h"

// A plain handle variable, global or the running function's: its value is
// read when the form runs (handle_of is the guard).
bool sl_bound::bind_handle(script& object, sl_op_control_s* control, int data, sl_bound_operand_s* operand) {
  script_operand::source_s source = script_operand::locate(control, data);
  if (source.kind != script_operand::SOURCE_VARIABLE || source.subscripts != 0) return false;
  *operand = sl_bound_operand_s{};
  variable_pool* pool = source_pool(object, control, *source.term, operand);
  if (pool == nullptr) return false;
  const int index = static_cast<int>(source.term->index);
  void* handle = nullptr;
  if (!handle_of(pool->get_record(index), &handle) || pool->get_variable_base_type(index, 0) != VP_BASE_HANDLE)
    return false;
  operand->kind = SL_BOUND_HANDLE;
  operand->index = index;
  operand->native = static_cast<uint32_t>(VP_TYPE_HANDLE);
  return true;
}

// The handle assignment after a call: the target fetched as a handle, the
// result read as the handle fetch reads a call's result (a handle as it
// is, a text as hexadecimal), stored with the call's not-owned mark; the
// value words are the assignment's.
int sl_bound::store_handle_result(script& object, variable_pool* pool, const sl_bound_rule_s& rule,
                                  const sp_result_s& made, sl_op_control_s* control) {
  static thread_local vp_subscript_s none{};  // no subscript: never written
  const int index = rule.left.index;
  void* value = nullptr;
  int result = script_operand_store::read(pool, index, &none, &value);
  if (result < 0) return result;
  xStringPool* working = object.working_pool();
  switch (made.result_type) {
    case VP_BASE_HANDLE: value = made.handle_result; break;
    case VP_BASE_ASTRING:
      result = script_operand::handle_from_text(working->get_string_pointer(made.string_result_index), &value);
      break;
    case VP_BASE_WSTRING:
      result = script_operand::handle_from_wide(working->get_w_string_pointer(made.string_result_index), &value);
      break;
    case VP_BASE_CLUSTER: return sl_eval::CLUSTER_NOT_SINGLE;
    default: return sl_eval::RESULT_NOT_HANDLE;
  }
  if (result < 0) return result;
  result = script_operand_store::write(pool, index, &none, value, control->handle_not_owned);
  if (result < 0) return result;
  sl_op_term_s out{};
  out.type = VP_BASE_HANDLE;
  out.handle = value;
  script_evaluate::operand_to_result(control, 0, out);
  control->truth = value != nullptr;
  return 0;
}

// The register machine's call sites take a whole array or a handle variable
// as an argument here, out of the way of their ints and texts.

// A whole array's guard alone (the built-in reads the array itself), or a
// handle variable's value and guard.
bool sl_bound::variable_argument(script& object, variable_pool* frame_pool,
                                 const sl_register_call_site_s::argument_s& argument, void** handle) {
  variable_pool* const owner = argument.element.frame ? frame_pool : object.globals.get();
  const vp_entry_s* const entry = owner->get_record(argument.element.variable);
  if (argument.source == sl_register_call_site_s::WHOLE_ARRAY) return whole_array_holds(entry, argument.element.native);
  return handle_of(entry, handle);
}

// The slot of such an argument as the call rule passes an array (the
// variable, no value) or a handle variable (the variable with its handle).
void sl_bound::pass_variable(script& object, variable_pool* frame_pool,
                             const sl_register_call_site_s::argument_s& argument, void* handle, sp_parameter_s* slot) {
  slot->pool = argument.element.frame ? frame_pool : object.globals.get();
  slot->variable_index = argument.element.variable;
  if (argument.source == sl_register_call_site_s::WHOLE_ARRAY) {
    slot->type = VP_BASE_CLUSTER;
    slot->kind = SP_KIND_VARIABLE | SP_KIND_ARRAY;
  } else {
    slot->type = VP_BASE_HANDLE;
    slot->handle_value = handle;
    slot->kind = SP_KIND_VARIABLE;
  }
}
