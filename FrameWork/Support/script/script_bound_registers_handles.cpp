// Handles compared and copied on the register machine ("if (h == 0)",
// "elseif (h != other)", "copy = h", "copy = 0"): a statement of that one
// handle rule over handle variables (the frame's or globals) and int
// literals, run as the handle routine runs it, as the bound forms' general
// runner does.
#include <cstdint>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_bound_machine.h"
#include "FrameWork/Support/script/script_frames.h"
#include "FrameWork/Support/script/script_operand_store.h"
#include "FrameWork/Support/script/variable_pool.h"

bool sl_bound::compile_handle_rule(const sl_bound_form_s& form, int statement, bool test,
                                   sl_register_function_s& code, sl_register_instruction_s* made) {
  if (form.state != sl_bound_form_s::BOUND || form.rules.size() != 1 || form.user_calls > 0 || form.builtin_calls)
    return false;
  const sl_bound_rule_s& rule = form.rules[0];
  if (rule.kind != SL_BOUND_HANDLE || !rule.has_left) return false;
  // (A copy made in a test is left to the form.)
  const bool store = rule.action == SL_BOUND_STORE;
  if (store ? rule.op != sl_op::ASSIGN || test
            : rule.action != SL_BOUND_COMPUTE || (rule.op != sl_op::EQ && rule.op != sl_op::NE))
    return false;
  // An int literal, a handle global, or a handle local the frame holds.
  auto operand = [&](const sl_bound_operand_s& bound, sl_register_operand_s* out) {
    if (bound.subscripted) return false;
    if (bound.source == SL_BOUND_LITERAL) {
      if (bound.kind != SL_BOUND_INTEGER) return false;
      *out = {true, 0, bound.literal};
      return true;
    }
    if (bound.kind != SL_BOUND_HANDLE || bound.index < 0 || bound.native != static_cast<uint32_t>(VP_TYPE_HANDLE))
      return false;
    if (bound.source == SL_BOUND_GLOBAL) {
      *out = {false, bound.index, 1};
      return true;
    }
    if (bound.source != SL_BOUND_LOCAL || bound.index >= code.variables ||
        ((code.frame_slots >> bound.index) & 1) == 0)
      return false;
    *out = {false, bound.index, 0};
    return true;
  };
  sl_register_operand_s left, right;
  if (!operand(rule.left, &left) || !operand(rule.right, &right) || (store && left.immediate)) return false;
  *made = sl_register_instruction_s{};
  made->op = SL_REGISTER_HANDLE_RULE;
  made->statement = statement;
  made->form = &form;
  made->code = rule.op;
  made->unary = test;
  made->left = left;
  made->right = right;
  return true;
}

int32_t sl_bound::run_register_handle_rule(script& object, const sl_register_function_s& code,
                                           const sl_register_instruction_s& at, uint64_t* marks, int64_t* test,
                                           int* previous, sl_statement_value_s* value, variable_local* frame,
                                           int* result) {
  using sl_machine::CLOSED, sl_machine::FULL, sl_machine::VALUED;
  variable_pool* const globals = object.globals.get();
  auto pool_of = [&](const sl_register_operand_s& operand) { return operand.value != 0 ? globals : frame->pool; };
  // Both operands fetched as handles: a variable that is no longer a plain
  // handle variable hands the statement over, nothing done.
  auto read = [&](const sl_register_operand_s& operand, void** out) {
    if (operand.immediate) {
      *out = reinterpret_cast<void*>(static_cast<uintptr_t>(operand.value));
      return true;
    }
    return handle_of(pool_of(operand)->get_record(operand.slot), out);
  };
  void* left = nullptr;
  void* right = nullptr;
  if (!read(at.left, &left) || !read(at.right, &right)) return at.function;
  void* made = right;
  *previous = at.statement;
  if (at.code == sl_op::ASSIGN) {
    // Stored as the handle routine stores a copy: not marked not-owned.
    static thread_local vp_subscript_s none{};  // no subscript: never written
    const int stored = script_operand_store::write(pool_of(at.left), at.left.slot, &none, right, 0);
    if (stored < 0) {
      *result = sl_machine::failed_at(object, at.statement, stored);
      return -1;
    }
  } else {
    made = reinterpret_cast<void*>(static_cast<uintptr_t>((at.code == sl_op::EQ) == (left == right) ? 1 : 0));
  }
  // The statement's value: the rule's handle, its truth whether that is
  // not null.
  *value = sl_statement_value_s{};
  value->type = VP_BASE_HANDLE;
  value->handle = made;
  value->truth = made != nullptr;
  *test = 0;
  const int32_t next = static_cast<int32_t>(&at - code.code.data()) + 1;
  if (!at.unary) {
    *marks |= CLOSED | VALUED | FULL;
    return next;
  }
  *marks = (*marks & ~CLOSED) | VALUED | FULL;
  return made != nullptr ? next : at.target;
}
