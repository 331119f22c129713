// Handles in the bound forms. A handle variable given to a built-in
// ("GetHandleType(h)", "SGMLNextElement(h)") is passed as the call rule
// passes it: the variable with its handle, behind a guard that it is still
// a plain handle variable. A call's result stored into a handle variable
// ("h = SGMLCreate(name)") is converted and stored as the handle
// assignment does it, the handle keeping the call's not-owned mark. What a
// handle names (its type, an object already closed) is the built-in's to
// check, as it is on the operation list. Handles compared ("h == 0") and
// copied ("copy = h") run as the handle routine runs them.
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_evaluate.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"
#include "FrameWork/Support/script/script_evaluate_words.h"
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

// A rule of handle type, the statement's only one: two handles compared
// ("h == 0", "h != other") or a handle copied into a handle variable
// ("copy = h", "g = 0"). Its operands are plain handle variables and
// literals (an int literal's value the handle, any other literal's null).
bool sl_bound::bind_handle_rule(script& object, sl_op_control_s* control, const sl_op_rule_s& rule,
                                sl_bound_rule_s* bound) {
  const uint32_t op = bound->op;
  if ((rule.o_type & SL_RULE_CLASS_MASK) != SL_RULE_BINARY || rule.size != 2) return false;
  if (op == sl_op::ASSIGN) {
    const sl_op_data_s& target = control->data[rule.dx];
    if ((target.od_type & SL_DATA_SOURCE_MASK) != SL_DATA_VARIABLE ||
        (control->terms[target.term].w_flags & SL_TERM_REPLACED))
      return false;
    bound->action = SL_BOUND_STORE;
  } else if (op == sl_op::EQ || op == sl_op::NE) {
    bound->action = SL_BOUND_COMPUTE;
  } else {
    return false;
  }
  auto handle_operand = [&](int data, sl_bound_operand_s* operand) {
    if (bind_handle(object, control, data, operand)) return true;
    const script_operand::source_s source = script_operand::locate(control, data);
    if (source.kind != script_operand::SOURCE_LITERAL) return false;
    // The handle fetch takes an int literal's value as the handle and any
    // other literal ("h == \"0\"", a float) as the null handle.
    *operand = sl_bound_operand_s{};
    operand->source = SL_BOUND_LITERAL;
    operand->kind = SL_BOUND_INTEGER;
    operand->literal = source.term->kind_bytes[0] == SL_LITERAL_INTEGER ? source.term->integer : 0;
    return true;
  };
  bound->has_left = true;
  if (!handle_operand(rule.dx, &bound->left) || !handle_operand(rule.dx + 1, &bound->right)) return false;
  if (bound->action == SL_BOUND_STORE && bound->left.source == SL_BOUND_LITERAL) return false;
  bound->kind = SL_BOUND_HANDLE;
  return true;
}

// The handle rule as the operation list's handle routine runs it: both
// operands fetched as handles (a handle variable's guard failing hands the
// statement over, nothing done), compared or stored; the statement's value
// is the rule's handle, its truth whether that is not null.
int sl_bound::run_handle_rule(script& object, const sl_evaluate_s& request, const sl_bound_form_s& form,
                              sl_statement_value_s* value) {
  const sl_bound_rule_s& rule = form.rules[0];
  auto pool_of = [&](const sl_bound_operand_s& operand) {
    return operand.source == SL_BOUND_GLOBAL ? object.globals.get() : request.local_pool;
  };
  auto read = [&](const sl_bound_operand_s& operand, void** out) {
    if (operand.source == SL_BOUND_LITERAL) {
      *out = reinterpret_cast<void*>(static_cast<uintptr_t>(operand.literal));
      return true;
    }
    variable_pool* const pool = pool_of(operand);
    return pool != nullptr && handle_of(pool->get_record(operand.index), out);
  };
  void* left = nullptr;
  void* right = nullptr;
  if (!read(rule.left, &left) || !read(rule.right, &right)) return HAND_OVER;
  sl_op_rule_s word_rule{};
  sl_op_control_s words;
  sl_control_for_request(request, &word_rule, &words);
  void* made = right;
  if (rule.action == SL_BOUND_STORE) {
    static thread_local vp_subscript_s none{};  // no subscript: never written
    const int result = script_operand_store::write(pool_of(rule.left), rule.left.index, &none, right,
                                                   words.handle_not_owned);
    if (result < 0) return sl_value_from_control(words, value), result;
  } else {
    made = reinterpret_cast<void*>(static_cast<uintptr_t>((rule.op == sl_op::EQ) == (left == right) ? 1 : 0));
  }
  sl_op_term_s out{};
  out.type = VP_BASE_HANDLE;
  out.handle = made;
  script_evaluate::operand_to_result(&words, 0, out);
  words.truth = made != nullptr;
  sl_value_from_control(words, value);
  return 0;
}
