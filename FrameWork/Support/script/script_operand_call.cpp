// Call rules: the call record filled from the rule's operands, dispatch of
// built-in and extension functions (guarded against exceptions), calls of
// user-defined functions, and the result made the rule's result.
#include <cstddef>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "FrameWork/Support/script/script.h"  // first: its log class before <cmath>

#include <cmath>
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"
#include "FrameWork/Support/script/script_operand_steps.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

// The exception code a guarded call reports for a C++ exception.
constexpr uint32_t CPP_EXCEPTION_CODE = 0xE06D7363u;

}  // namespace

namespace {

// Step 2 for one operand: the slot by the operand's own type.
int fill_slot(script& object, sl_op_control_s* control, int rule, int data, sp_parameter_s* slot) {
  sl_op_term_s operand{};
  int result = object.process_operation_get_term(control, rule, data, &operand, 0);
  if (result < 0) return result;
  slot->type = operand.type;
  if (operand.pool != nullptr) {
    slot->pool = operand.pool;
    slot->variable_index = operand.index;
    slot->subscript = operand.subscript;
    bool array = operand.type == VP_BASE_CLUSTER ||
                 (operand.pool->get_record(operand.index) &&
                  (operand.pool->get_record(operand.index)->class_word & VP_CLASS_MASK) == VP_CLASS_ARRAY);
    slot->kind = array ? (SP_KIND_VARIABLE | SP_KIND_ARRAY) : SP_KIND_VARIABLE;
  }
  switch (operand.type) {
    case VP_BASE_INTEGER: slot->integer_value = operand.integer; break;
    case VP_BASE_DATE: slot->date_value = operand.date; break;
    case VP_BASE_FLOAT: slot->float_value = operand.real; break;
    case VP_BASE_HANDLE: slot->handle_value = operand.handle; break;
    case VP_BASE_ASTRING:
    case VP_BASE_WSTRING:
      slot->string_index = operand.string_position;
      slot->string_length = operand.string_length;
      break;
    case VP_BASE_CLUSTER: {
      // A char or byte array goes as its text; other arrays as the variable.
      int type = static_cast<int>(operand.native_type);
      if (operand.pool != nullptr && (type == VP_TYPE_CHAR || type == VP_TYPE_BYTE)) {
        sl_op_term_s text{};
        text.type = VP_BASE_ASTRING;
        if (type == VP_TYPE_CHAR) {
          result = object.process_operation_get_astring(control, rule, data, &text, 0);
        } else {
          // The value reader takes no byte array as text: its bytes up to the
          // first NUL are the text, and handlers reach the whole storage
          // through the variable.
          vp_subscript_s whole = operand.subscript;
          const char* bytes = static_cast<const char*>(operand.pool->get_array_item_pointer(operand.index, &whole));
          int size = bytes ? operand.pool->get_array_item_size(operand.index, &whole) : 0;
          size_t length = 0;
          while (length < static_cast<size_t>(size > 0 ? size : 0) && bytes[length] != 0) length++;
          std::string copy(bytes ? bytes : "", length);
          result = script_operand::put_text(object, control, copy.data(), static_cast<int>(copy.size()), &text);
        }
        if (result < 0) return result;
        slot->type = VP_BASE_ASTRING;
        slot->string_index = text.string_position;
        slot->string_length = text.string_length;
      } else if (operand.pool == nullptr) {
        slot->string_index = operand.cluster_position;
        slot->string_length = operand.string_length;
      }
      break;
    }
    default: break;
  }
  return 0;
}

}  // namespace

namespace script_evaluate {

namespace {

// A built-in's call with a C++ exception it lets out made its error.
template <typename Dispatch>
int guarded(script& object, Dispatch&& dispatch) {
  if (object.run_flags & script::RF_UNGUARDED_CALLS) return dispatch();
  try {
    return dispatch();
  } catch (...) {
    return call_exception(object);
  }
}

}  // namespace

int call_exception(script& object) {
  object.set_extended_error_data("[Exception 0x%08X]", CPP_EXCEPTION_CODE);
  return sl_eval::CALL_EXCEPTION;
}

int guarded_dispatch(script& object, uint32_t code, sp_call_s* call) {
  return guarded(object, [&] { return object.function_dispatch(code, call); });
}

int guarded_dispatch(script& object, uint32_t code, int (script::*handler)(sp_call_s*), sp_call_s* call) {
  return guarded(object, [&] { return object.dispatch_to(code, handler, call); });
}

// Step 5: the call's result as the rule's result and the control's words.
void take_call_result(script& object, sl_op_control_s* control, int rule, const sp_result_s& result) {
  (void)object;
  sl_op_term_s out{};
  out.type = result.result_type;
  switch (result.result_type) {
    case VP_BASE_INTEGER:
      out.integer = result.integer_result;
      control->truth = static_cast<int32_t>(result.integer_result);
      break;
    case VP_BASE_DATE:
      out.date = result.date_result;
      control->truth = static_cast<int32_t>(result.date_result);
      break;
    case VP_BASE_FLOAT:
      out.real = result.float_result;
      control->truth = script_evaluate::truncate_32(result.float_result);
      break;
    case VP_BASE_ASTRING:
    case VP_BASE_WSTRING:
      out.string_position = result.string_result_index;
      out.string_length = result.string_result_length;
      break;
    case VP_BASE_HANDLE: out.handle = result.handle_result; break;
    case VP_BASE_CLUSTER:
      out.cluster_position = result.cluster_index;
      out.string_length = result.string_result_length;
      break;
    default: break;
  }
  script_evaluate::operand_to_result(control, rule, out);
}

// Whether the call's value is the right side of the next rule and that rule
// assigns it to a whole two-axis 8-bit string array: then a text table the
// call returns may go straight into the array.
bool assigned_to_whole_table(script& object, sl_op_control_s* control, int rule) {
  const int next = rule + 1;
  if (control->rules == nullptr || control->data == nullptr || control->terms == nullptr || next >= SL_MAX_TERMS)
    return false;
  const sl_op_rule_s& r = control->rules[next];
  if (r.o_type == 0 || (r.o_type & SL_RULE_CLASS_MASK) != SL_RULE_BINARY || (r.o_type & 0xFFFF) != sl_op::ASSIGN ||
      r.size != 2)
    return false;
  const sl_op_data_s& left = control->data[r.dx];
  const sl_op_data_s& right = control->data[r.dx + 1];
  if ((left.od_type & SL_DATA_SOURCE_MASK) != SL_DATA_VARIABLE || (left.od_type & 3) != 0) return false;
  const sl_term_s& target = control->terms[left.term];
  if (target.w_flags & SL_TERM_REPLACED) return false;
  // The right side stands for this call: its result, or the call's own
  // function term (or the argument group after it) about to be replaced.
  const int function_term = static_cast<int>(control->rules[rule].o_type & 0xFFFF);
  const uint32_t source = right.od_type & SL_DATA_SOURCE_MASK;
  const bool this_call = source == SL_DATA_RESULT ? right.rule == rule
                         : source == SL_DATA_FUNCTION ? right.term == rule
                                                      : right.term == function_term || right.term == function_term + 1;
  if (!this_call) return false;
  return whole_table_target(script_evaluate::term_pool(object, control, target), static_cast<int>(target.index));
}

bool whole_table_target(variable_pool* pool, int index) {
  if (pool == nullptr) return false;
  vp_entry_s* entry = pool->get_record(index);
  return entry != nullptr && (entry->class_word & VP_CLASS_MASK) == VP_CLASS_ARRAY &&
         variable_pool::get_base_type(pool->get_variable_native_type(index)) == VP_BASE_ASTRING &&
         pool->get_array_axes(index) == 2;
}

// Marks the function term and its argument group as replaced by the call.
void mark_call_terms(sl_op_control_s* control, int rule) {
  int term = static_cast<int>(control->rules[rule].o_type & 0xFFFF);
  for (int t = term; t <= term + 1 && t < SL_MAX_TERMS; ++t) {
    control->terms[t].w_flags |= SL_TERM_REPLACED | SL_TERM_CALL_RESULT;
    control->terms[t].w_orx = rule;
  }
}

}  // namespace script_evaluate

using script_evaluate::guarded_dispatch;
using script_evaluate::mark_call_terms;
using script_evaluate::take_call_result;

int script::dispatch_for_table(uint32_t code, sp_call_s* call, sl_op_control_s* control, int rule, bool direct) {
  direct_table.reset();
  // A call made while this one runs has its own assignment.
  struct outer_call {
    script& object;
    sl_op_control_s* control;
    int rule;
    ~outer_call() {
      object.direct_call_control = control;
      object.direct_call_rule = rule;
    }
  } restore{*this, direct_call_control, direct_call_rule};
  if (direct) call->result.cluster_flags |= SP_CLUSTER_DIRECT;
  direct_call_control = direct ? control : nullptr;
  direct_call_rule = direct ? rule : -1;
  return guarded_dispatch(*this, code, call);
}

int script::process_operation_function(sl_op_control_s* control, int rule) {
  if (control == nullptr || rule < 0) return ERROR_PARAMETER;
  const sl_op_rule_s& r = control->rules[rule];
  // The record is the one of this level of calls, filled in place for a
  // user function or a built-in alike (script_execute.h says what it clears).
  bool user = (r.e & sl_eval::USER_CALL_MASK) == sl_eval::USER_CALL;
  // Slots past the 32 the record holds would overrun it.
  if (r.size > SP_PARAMETER_SLOTS - 1) return sl_eval::TOO_MANY_PARAMETERS;
  // (A user function's record holds the slots the call fills alone.)
  sl_call_records::lease record(execute.call_records, r.size > 0 ? r.size : 0, !user);
  sl_function_s* callee = record.get();
  sp_call_s* call = &callee->call;
  script_evaluate::prepare_result(control, call);
  for (int i = 0; i < r.size; ++i) {
    int result = fill_slot(*this, control, rule, r.dx + i, &call->parameter[i]);
    if (result < 0) return result;
  }
  int result = 0;
  if (user) {
    result = script_evaluate::call_user_function(*this, control, static_cast<int>(r.e & 0xFFFF), callee);
    if (result < 0) return result;
  } else {
    // A text table this call leaves goes to the assignment after it.
    result = dispatch_for_table(r.e, call, control, rule + 1,
                                script_evaluate::assigned_to_whole_table(*this, control, rule));
    if (result < 0) return result;
    control->variables_changed = call->result.variables_changed;
    control->handle_not_owned = call->result.handle_not_owned;
  }
  take_call_result(*this, control, rule, call->result);
  mark_call_terms(control, rule);
  return 0;
}
