// The forms over user calls that register code makes into instructions of
// its own (integer arithmetic over calls, "fib(n - 1) + fib(n - 2)", a
// call's result stored, "k = kind_of(i)"), and the operation list's
// take-over of such a statement after one of its calls, with the calls'
// results and the control block's words as the list would hold them.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_bound_elements.h"
#include "FrameWork/Support/script/script_bound_integer.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_evaluate.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"
#include "FrameWork/Support/script/script_evaluate_words.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

constexpr int FORM_MOST_RULES = 64;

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

// The calls' result blocks and the control block's words as the operation
// list would hold them after rule done: the blocks rebuilt from the calls'
// integers, but for the last call's when it returned another type (odd);
// the words from the request, with the debug bytes the calls handed back.
[[gnu::cold, gnu::noinline]] void settle_words(script& object, const sl_evaluate_s& request,
                                                const sl_bound_rule_s* rules, size_t done, const int64_t* results,
                                                const sp_result_s* odd, const sl_op_control_s& calls_words,
                                                sp_result_s* calls, sl_op_rule_s* word_rule, sl_op_control_s* words,
                                                uint32_t text_rules) {
  for (size_t k = 0; k < done; ++k) {
    if (rules[k].action != SL_BOUND_USER_CALL) continue;
    sp_result_s& made = calls[rules[k].call_slot];
    if (odd != nullptr && k + 1 == done) {
      made = *odd;
    } else if (k < 32 && ((text_rules >> k) & 1) != 0) {
      // A built-in's text, where the working pool holds it.
      made = sp_result_s{};
      made.result_type = VP_BASE_ASTRING;
      made.string_result_index = sl_text_place_index(results[k]);
      made.string_result_length = sl_text_place_length(results[k]);
    } else {
      made = sp_result_s{};
      made.result_type = VP_BASE_INTEGER;
      made.integer_result = results[k];
    }
  }
  sl_control_for_request(request, word_rule, words);
  words->debug_mode[0] = calls_words.debug_mode[0];
  words->debug_mode[1] = calls_words.debug_mode[1];
  words->debug_changed = calls_words.debug_changed;
  // Each rule writes the words as its run would (a text result leaves the
  // integer and the truth of the rule before).
  for (size_t k = 0; k < done; ++k) {
    if (rules[k].action == SL_BOUND_USER_CALL)
      script_evaluate::take_call_result(object, words, 0, calls[rules[k].call_slot]);
    else
      script_evaluate::integer_result(words, 0, results[k]);
  }
}

// A text argument the calls pass where it lies: a text literal, a plain
// string variable, or an element of a one-axis string array by one integer
// subscript (a literal, a plain variable or, among the rules, an earlier
// rule's integer).
bool plain_text_argument(const sl_bound_operand_s& operand, bool results_allowed) {
  if (operand.kind != SL_BOUND_TEXT) return false;
  if (operand.source == SL_BOUND_LITERAL) return !operand.subscripted;
  if (operand.source != SL_BOUND_GLOBAL && operand.source != SL_BOUND_LOCAL) return false;
  if (!operand.subscripted) return true;
  const sl_bound_value_s& subscript = operand.subscript;
  return operand.more_subscripts == 0 && subscript.kind == SL_BOUND_INTEGER &&
         (subscript.source == SL_BOUND_LITERAL || subscript.source == SL_BOUND_GLOBAL ||
          subscript.source == SL_BOUND_LOCAL || (results_allowed && subscript.source == SL_BOUND_RESULT));
}

}  // namespace

int sl_bound::resume_after_call(script& object, const sl_evaluate_s& request, const sl_bound_form_s& form,
                                size_t done, const int64_t* results, const sp_result_s* odd,
                                const sl_op_control_s& words, sl_statement_value_s* value, uint32_t text_rules) {
  sp_result_s* const calls =
      static_cast<sp_result_s*>(__builtin_alloca(sizeof(sp_result_s) * size_t(std::max(form.user_calls, 1))));
  sl_op_rule_s word_rule;
  sl_op_control_s settled;
  settle_words(object, request, form.rules.data(), done, results, odd, words, calls, &word_rule, &settled, text_rules);
  return resume_integers(object, request, form, done, results, calls, settled, value);
}

bool sl_bound::integer_calls_form(const sl_bound_form_s& form) {
  if (form.integer_calls >= 0) return form.integer_calls != 0;
  bool plain = form.user_calls > 0 && !form.lone_text && !form.builtin_calls && !form.rules.empty() &&
               form.rules.size() <= size_t(FORM_MOST_RULES);
  for (size_t i = 0; plain && i < form.rules.size(); ++i) {
    const sl_bound_rule_s& rule = form.rules[i];
    if (rule.action == SL_BOUND_USER_CALL) {
      for (int a = 0; plain && a < rule.argument_count; ++a) {
        const sl_bound_operand_s& argument = form.arguments[size_t(rule.first_argument + a)];
        // (A handle variable goes as the variable with its handle.)
        // (A float literal or variable goes to a string function by its
        // bits.)
        plain = plain_integer_operand(argument, false) || plain_text_argument(argument, true) ||
                (argument.kind == SL_BOUND_FLOAT && !argument.subscripted &&
                 (argument.source == SL_BOUND_LITERAL || argument.source == SL_BOUND_GLOBAL ||
                  argument.source == SL_BOUND_LOCAL)) ||
                (argument.kind == SL_BOUND_HANDLE && !argument.subscripted &&
                 (argument.source == SL_BOUND_GLOBAL || argument.source == SL_BOUND_LOCAL));
      }
      continue;
    }
    if (rule.call_store) {
      // The last rule (bind has checked that), storing the call just before
      // into a plain int or string variable, or a text into an element of
      // a string array of one to three axes by int subscripts or keys held
      // in text literals or string variables.
      plain = rule.left.subscripted
                  ? rule.left.kind == SL_BOUND_TEXT && rule.left.more_subscripts <= 2
                  : rule.left.kind == SL_BOUND_INTEGER || rule.left.kind == SL_BOUND_TEXT;
      for (int axis = 0; plain && rule.left.subscripted && axis <= rule.left.more_subscripts; ++axis) {
        const sl_bound_value_s& subscript = form.axis_of(rule.left, axis);
        plain = subscript.kind == SL_BOUND_INTEGER
                    ? subscript.source != SL_BOUND_CALL_RESULT
                    : subscript.kind == SL_BOUND_TEXT &&
                          (subscript.source == SL_BOUND_LITERAL || subscript.source == SL_BOUND_GLOBAL ||
                           subscript.source == SL_BOUND_LOCAL);
      }
      continue;
    }
    // An integer operation, or as the last rule (bind has checked that) one
    // stored into a plain variable ("t = t + f(n)", "t += f(n)").
    const bool store = rule.action == SL_BOUND_STORE && rule.has_left && !rule.left.subscripted &&
                       (rule.left.source == SL_BOUND_GLOBAL || rule.left.source == SL_BOUND_LOCAL);
    plain = rule.kind == SL_BOUND_INTEGER && !rule.text &&
            (rule.action == SL_BOUND_COMPUTE || rule.action == SL_BOUND_SINGLE || store) &&
            plain_integer_operand(rule.right, true) && (!rule.has_left || plain_integer_operand(rule.left, !store));
  }
  form.integer_calls = plain ? 1 : 0;
  return plain;
}
