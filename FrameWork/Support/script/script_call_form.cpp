// Integer expressions over calls of user functions ("fib(n - 1) + fib(n - 2)",
// "bump(i) > 6"), run from their bound form with each call made straight
// from it: integer arguments in, the integer result out, no rule bookkeeping
// between. Whatever is not plain (a guard that fails, a result of another
// type, an arithmetic error) goes to sl_bound::run before the first call,
// and to the operation list, from the rule reached, after it.
#include <cstddef>
#include <cstring>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_evaluate.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"
#include "FrameWork/Support/script/script_evaluate_words.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

constexpr int MOST_RULES = 64;

// An integer operand the form reads in place: a literal, a plain variable,
// an earlier rule's integer or a call's result.
bool plain_integer_operand(const sl_bound_operand_s& operand, bool call_result_allowed) {
  if (operand.subscripted) return false;
  switch (operand.source) {
    case SL_BOUND_LITERAL:
    case SL_BOUND_GLOBAL:
    case SL_BOUND_LOCAL:
    case SL_BOUND_RESULT: return operand.kind == SL_BOUND_INTEGER;
    case SL_BOUND_CALL_RESULT: return call_result_allowed;
  }
  return false;
}

}  // namespace

bool sl_bound::integer_calls_form(const sl_bound_form_s& form) {
  if (form.integer_calls >= 0) return form.integer_calls != 0;
  bool plain = form.user_calls > 0 && !form.lone_text && !form.builtin_calls && !form.rules.empty() &&
               form.rules.size() <= size_t(MOST_RULES);
  for (size_t i = 0; plain && i < form.rules.size(); ++i) {
    const sl_bound_rule_s& rule = form.rules[i];
    if (rule.action == SL_BOUND_USER_CALL) {
      for (int a = 0; plain && a < rule.argument_count; ++a)
        plain = plain_integer_operand(form.arguments[size_t(rule.first_argument + a)], false);
      continue;
    }
    plain = rule.kind == SL_BOUND_INTEGER && !rule.text && !rule.call_store &&
            (rule.action == SL_BOUND_COMPUTE || rule.action == SL_BOUND_SINGLE) &&
            plain_integer_operand(rule.right, true) && (!rule.has_left || plain_integer_operand(rule.left, true));
  }
  form.integer_calls = plain ? 1 : 0;
  return plain;
}

int sl_bound::run_integer_calls(script& object, const sl_evaluate_s& request, const sl_bound_form_s& form,
                                sl_statement_value_s* value) {
  variable_pool* globals = object.globals.get();
  variable_pool* locals = request.local_pool;
  const size_t count = form.rules.size();
  int64_t results[MOST_RULES];
  // The calls' results: the type and the integer, or the whole block when it
  // holds another type (the operation list takes those over).
  sp_result_s calls[sl_bound_form_s::MAX_USER_CALLS];
  // The control block words the operation list would hold, for the calls
  // and for a take-over.
  sl_op_rule_s word_rule{};
  sl_op_control_s words;
  sl_control_for_request(request, &word_rule, &words);
  int calls_made = 0;
  // The words as the rules before done left them: every rule here sets the
  // type, the integer and the truth, so the last one alone counts.
  auto settle_words = [&](size_t done) {
    if (done == 0) return;
    const sl_bound_rule_s& last = form.rules[done - 1];
    if (last.action == SL_BOUND_USER_CALL)
      script_evaluate::take_call_result(object, &words, 0, calls[last.call_slot]);
    else
      script_evaluate::integer_result(&words, 0, results[done - 1]);
  };
  // Before any call nothing has changed and run takes the whole statement;
  // after one the operation list goes on from rule done.
  auto stop = [&](size_t done) -> int {
    if (calls_made == 0) return RUN_IN_FULL;
    settle_words(done);
    return resume_integers(object, request, form, done, results, calls, words, value);
  };
  auto read = [&](const sl_bound_operand_s& operand, int64_t* out) -> bool {
    switch (operand.source) {
      case SL_BOUND_LITERAL: *out = operand.literal; return true;
      case SL_BOUND_RESULT: *out = results[operand.index]; return true;
      case SL_BOUND_CALL_RESULT: *out = results[operand.index]; return true;  // an integer (checked at the call)
      default: {
        variable_pool* pool = operand.source == SL_BOUND_GLOBAL ? globals : locals;
        vp_entry_s* entry = pool != nullptr ? pool->get_record(operand.index) : nullptr;
        // The guard: the variable still has the type it was bound with.
        if (entry == nullptr || entry->native_type != operand.native) return false;
        const uint32_t storage = entry->class_word & VP_CLASS_MASK;
        if (storage != VP_CLASS_INTEGER && storage != 0) return false;
        *out = entry->value.integer;
        return true;
      }
    }
  };
  // The callee's record, reused by the form's calls one after another; the
  // executor reads the header, the argument slots up to the end mark and
  // the result block. The block is cleared once: a call's return writes its
  // type words and the value of its type, an end without return the type
  // words alone, and nothing writes the rest of it.
  sl_function_s callee;
  {
    auto* block = reinterpret_cast<unsigned char*>(&callee.call.result);
    std::memset(block + offsetof(sp_result_s, result_type_fixed), 0,
                sizeof(sp_result_s) - offsetof(sp_result_s, result_type_fixed));
    callee.call.result.statement = words.statement;
    callee.call.result.call_depth = words.call_depth;
    callee.call.result.function_name = const_cast<char*>(words.function_name);
    callee.call.result.local_pool = words.local_pool;
  }
  for (size_t i = 0; i < count; ++i) {
    const sl_bound_rule_s& rule = form.rules[i];
    if (rule.action == SL_BOUND_USER_CALL) {
      const int arguments = rule.argument_count;
      const sl_bound_operand_s* bound = form.arguments.data() + rule.first_argument;
      sp_call_s* record = &callee.call;
      for (int a = 0; a < arguments; ++a) {
        sp_parameter_s& slot = record->parameter[a];
        if (!read(bound[a], &slot.integer_value)) return stop(i);
        slot.type = VP_BASE_INTEGER;
        const bool variable = bound[a].source == SL_BOUND_GLOBAL || bound[a].source == SL_BOUND_LOCAL;
        slot.kind = variable ? SP_KIND_VARIABLE : 0;
        slot.pool = variable ? (bound[a].source == SL_BOUND_GLOBAL ? globals : locals) : nullptr;
        slot.variable_index = variable ? bound[a].index : 0;
      }
      record->parameter[arguments].type = SP_TYPE_END;
      callee.debug_flags = 0;
      record->result.result_type_fixed = 0;
      record->result.result_type = 0;
      ++calls_made;
      const int result = script_evaluate::call_user_function(object, &words, static_cast<int>(rule.code), &callee);
      if (result < 0) {
        settle_words(i);
        sl_value_from_control(words, value);
        return result;
      }
      sp_result_s& made = calls[rule.call_slot];
      const sp_result_s& returned = record->result;
      // A result of another type is the operation list's to read.
      if (returned.result_type != VP_BASE_INTEGER) {
        made = returned;
        return stop(i + 1);
      }
      made.result_type = VP_BASE_INTEGER;
      made.integer_result = returned.integer_result;
      results[i] = returned.integer_result;
      continue;
    }
    int64_t left = 0, right = 0, made = 0;
    if ((rule.has_left && !read(rule.left, &left)) || !read(rule.right, &right)) return stop(i);
    if (rule.action == SL_BOUND_SINGLE) {
      made = right;
    } else if (rule.op == sl_op::NOT) {
      made = right == 0;
    } else if (rule.op == sl_op::COMPLEMENT) {
      made = ~right;
    } else {
      int error = 0;
      if (!script_evaluate::integer_operation(rule.op, left, right, rule.logical_shift, &made, &error) || error < 0)
        return stop(i);
    }
    results[i] = made;
  }
  settle_words(count);
  sl_value_from_control(words, value);
  return 0;
}
