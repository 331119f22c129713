// Integer expressions over calls of user functions ("fib(n - 1) + fib(n - 2)",
// "bump(i) > 6"), and a call's result stored into a plain variable
// ("k = kind_of(i)", its text into a string), run from their bound form with
// each call made straight from it: integer arguments in, the result out, no
// rule bookkeeping between. Whatever is not plain (a guard that fails, a
// result of another type, an arithmetic error) goes to sl_bound::run before
// the first call, and to the operation list, from the rule reached, after it.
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

constexpr int MOST_RULES = 64;
constexpr int8_t LAST_RULE_STORES = sl_bound_form_s::LAST_RULE_STORES;
constexpr int8_t ONE_CALL_STORED = sl_bound_form_s::ONE_CALL_STORED;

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

// A call's result block cleared from result_type_fixed on, with the
// caller's context: in blocks of 56 bytes, each of which compiles to a few
// wide stores (a whole-block clear compiles to a string instruction that
// costs more).
inline void clear_result_block(sp_result_s* result, const sl_evaluate_s& request) {
  constexpr size_t first = offsetof(sp_result_s, result_type_fixed);
  constexpr size_t part = (sizeof(sp_result_s) - first) / 3;
  static_assert(first + 3 * part == sizeof(sp_result_s), "the cleared bytes are three equal parts");
  auto* block = reinterpret_cast<unsigned char*>(result) + first;
  std::memset(block, 0, part);
  std::memset(block + part, 0, part);
  std::memset(block + 2 * part, 0, part);
  result->statement = request.statement;
  result->call_depth = static_cast<int32_t>(request.call_depth);
  result->function_name = const_cast<char*>(request.function_name);
  result->local_pool = request.local_pool;
}

// The control block the calls are made from: the fields a call reads (the
// statement, the depth, the debug bytes) and hands back (the debug bytes, a
// stop in the callee), and the request's context. The value words are made
// only when the operation list takes over (settle_words).
void words_for_calls(const sl_evaluate_s& request, sl_op_control_s* words) {
  words->rules = nullptr;
  words->data = nullptr;
  words->terms = nullptr;
  sl_control_context(request, words);
  words->debug_changed = 0;
}

// The calls' result blocks and the control block's words as the operation
// list would hold them after rule done: the blocks rebuilt from the calls'
// integers, but for the last call's when it returned another type (odd);
// the words from the request, with the debug bytes the calls handed back.
[[gnu::cold, gnu::noinline]] void settle_words(script& object, const sl_evaluate_s& request,
                                                const sl_bound_rule_s* rules, size_t done, const int64_t* results,
                                                const sp_result_s* odd, const sl_op_control_s& calls_words,
                                                sp_result_s* calls, sl_op_rule_s* word_rule, sl_op_control_s* words) {
  for (size_t k = 0; k < done; ++k) {
    if (rules[k].action != SL_BOUND_USER_CALL) continue;
    sp_result_s& made = calls[rules[k].call_slot];
    if (odd != nullptr && k + 1 == done) {
      made = *odd;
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

// An integer argument's slot as the call rule fills it: a literal, or a
// plain variable behind its guard (its type unchanged, an integer or not yet
// stored); false for anything else.
inline bool fill_integer_slot(variable_pool* globals, variable_pool* locals, const sl_bound_operand_s& argument,
                              sp_parameter_s* slot) {
  if (argument.source == SL_BOUND_LITERAL) {
    slot->integer_value = argument.literal;
    slot->type = VP_BASE_INTEGER;
    slot->kind = 0;
    slot->pool = nullptr;
    slot->variable_index = 0;
    return true;
  }
  if (argument.source != SL_BOUND_GLOBAL && argument.source != SL_BOUND_LOCAL) return false;
  variable_pool* pool = argument.source == SL_BOUND_GLOBAL ? globals : locals;
  const vp_entry_s* entry = pool != nullptr ? pool->get_record(argument.index) : nullptr;
  if (entry == nullptr || entry->native_type != argument.native) return false;
  const uint32_t storage = entry->class_word & VP_CLASS_MASK;
  if (storage != VP_CLASS_INTEGER && storage != 0) return false;
  slot->integer_value = entry->value.integer;
  slot->type = VP_BASE_INTEGER;
  slot->kind = SP_KIND_VARIABLE;
  slot->pool = pool;
  slot->variable_index = argument.index;
  return true;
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

// A text argument's slot as the general runner fills it, the text passed
// where it lies (nothing moves it before the callee's parameters are
// bound): a literal of the form, a string variable's text, or an element's
// inside its array's size with its subscript and the array kind. results:
// the earlier rules' integers, for a subscript that is one. False, with the
// slot cleared, for anything else (another class or type, a subscript the
// pool is to check): the general runner then passes it.
bool fill_text_slot(variable_pool* globals, variable_pool* locals, const sl_bound_form_s& form,
                    const sl_bound_operand_s& argument, const int64_t* results, sp_parameter_s* slot) {
  std::memset(static_cast<void*>(slot), 0, sizeof *slot);
  slot->type = VP_BASE_ASTRING;
  std::string_view text;
  if (argument.source == SL_BOUND_LITERAL) {
    if (argument.index < 0 || size_t(argument.index) >= form.texts.size()) return false;
    text = form.texts[size_t(argument.index)];
  } else {
    variable_pool* pool = argument.source == SL_BOUND_GLOBAL ? globals : locals;
    vp_entry_s* entry = pool != nullptr ? pool->get_record(argument.index) : nullptr;
    if (entry == nullptr || entry->native_type != argument.native) return false;
    if (!argument.subscripted) {
      if (!sl_bound_elements::read_string(pool, entry, &text)) return false;
    } else {
      const sl_bound_value_s& subscript = argument.subscript;
      int64_t position = 0;
      if (subscript.source == SL_BOUND_LITERAL) {
        position = subscript.literal;
      } else if (subscript.source == SL_BOUND_RESULT) {
        if (results == nullptr || subscript.index < 0) return false;
        position = results[subscript.index];
      } else {
        variable_pool* from = subscript.source == SL_BOUND_GLOBAL ? globals : locals;
        const vp_entry_s* held = from != nullptr ? from->get_record(subscript.index) : nullptr;
        if (held == nullptr || held->native_type != subscript.native) return false;
        const uint32_t storage = held->class_word & VP_CLASS_MASK;
        if (storage != VP_CLASS_INTEGER && storage != 0) return false;
        position = held->value.integer;
      }
      if (position < 0 || position > 0x7FFFFFFF || !sl_bound_elements::read_text(pool, entry, position, &text))
        return false;
      slot->subscript.count = 1;
      slot->subscript.reserved = SL_ACCESS_READ;
      slot->subscript.index[0] = static_cast<int32_t>(position);
      slot->kind = SP_KIND_ARRAY;
    }
    slot->kind |= SP_KIND_VARIABLE;
    slot->pool = pool;
    slot->variable_index = argument.index;
  }
  slot->direct_text = text.data() != nullptr ? text.data() : "";
  slot->string_length = static_cast<int32_t>(text.size());
  return true;
}

// A store's target, a plain variable, behind its guard and holding its own
// kind (or nothing yet), or null: the operation list then fetches it.
inline vp_entry_s* store_target(variable_pool* pool, const sl_bound_operand_s& target, uint32_t storage_class) {
  vp_entry_s* entry = pool != nullptr ? pool->get_record(target.index) : nullptr;
  if (entry == nullptr || entry->native_type != target.native) return nullptr;
  const uint32_t storage = entry->class_word & VP_CLASS_MASK;
  return storage == storage_class || storage == 0 ? entry : nullptr;
}

// A text result stored into a string variable's record, as the assignment
// stores it: the text up to its first NUL, where the call left it in the
// working pool. The store's outcome, and the value (the text read as a
// number) in *integer.
inline int store_text_result(script& object, variable_pool* pool, vp_entry_s* entry, int index,
                             const sp_result_s& made, int64_t* integer) {
  const char* text = object.working_pool()->get_string_pointer(made.string_result_index);
  if (text == nullptr) text = "";
  const int result = pool->store_string(index, entry, text, static_cast<int>(std::strlen(text)));
  *integer = sl_text_as_integer(text);
  return result;
}

// The value of a statement whose last rule stores: the stored integer and
// its truth, over the words the last call (made) left.
inline void store_value(sl_statement_value_s* value, int64_t stored, int truncated, const sp_result_s& made,
                        const sl_op_control_s& words) {
  value->type = VP_BASE_INTEGER;
  value->integer = stored;
  value->date = 0;
  value->real = 0.0;
  const bool text = made.result_type == VP_BASE_ASTRING;
  value->string_position = text ? made.string_result_index : 0;
  value->string_length = text ? made.string_result_length : 0;
  value->handle = nullptr;
  value->truth = stored != 0;
  value->truncated = truncated;
  value->variables_changed = 0;
  value->debug_changed = words.debug_changed;
  value->debug_mode[0] = words.debug_mode[0];
  value->debug_mode[1] = words.debug_mode[1];
}

}  // namespace

int sl_bound::resume_after_call(script& object, const sl_evaluate_s& request, const sl_bound_form_s& form,
                                size_t done, const int64_t* results, const sp_result_s* odd,
                                const sl_op_control_s& words, sl_statement_value_s* value) {
  sp_result_s calls[sl_bound_form_s::MAX_USER_CALLS];
  sl_op_rule_s word_rule;
  sl_op_control_s settled;
  settle_words(object, request, form.rules.data(), done, results, odd, words, calls, &word_rule, &settled);
  return resume_integers(object, request, form, done, results, calls, settled, value);
}

bool sl_bound::integer_calls_form(const sl_bound_form_s& form) {
  if (form.integer_calls >= 0) return form.integer_calls != 0;
  bool plain = form.user_calls > 0 && !form.lone_text && !form.builtin_calls && !form.rules.empty() &&
               form.rules.size() <= size_t(MOST_RULES);
  for (size_t i = 0; plain && i < form.rules.size(); ++i) {
    const sl_bound_rule_s& rule = form.rules[i];
    if (rule.action == SL_BOUND_USER_CALL) {
      for (int a = 0; plain && a < rule.argument_count; ++a) {
        const sl_bound_operand_s& argument = form.arguments[size_t(rule.first_argument + a)];
        plain = plain_integer_operand(argument, false) || plain_text_argument(argument, true);
      }
      continue;
    }
    if (rule.call_store) {
      // The last rule (bind has checked that), storing the call just before
      // into a plain int or string variable.
      plain = !rule.left.subscripted && (rule.left.kind == SL_BOUND_INTEGER || rule.left.kind == SL_BOUND_TEXT);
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
  const bool stores = plain && form.rules.back().action == SL_BOUND_STORE;
  const bool one_call = stores && form.rules.size() == 2 && form.rules[0].action == SL_BOUND_USER_CALL &&
                        form.rules[1].call_store;
  form.integer_calls = plain ? (one_call ? ONE_CALL_STORED : stores ? LAST_RULE_STORES : 1) : 0;
  return plain;
}

// One call with plain integer arguments whose result is stored into a plain
// variable ("k = kind_of(i)", "n = twice(m)"), the commonest statement over
// a call: run_integer_calls's steps for that shape alone.
int sl_bound::run_call_store(script& object, const sl_evaluate_s& request, const sl_bound_form_s& form,
                             sl_statement_value_s* value) {
  variable_pool* const globals = object.globals.get();
  variable_pool* const locals = request.local_pool;
  const sl_bound_rule_s& call = form.rules[0];
  const sl_bound_rule_s& store = form.rules[1];
  sl_function_s callee;
  sp_call_s* const record = &callee.call;
  const sl_bound_operand_s* bound = form.arguments.data() + call.first_argument;
  const int argument_count = call.argument_count;
  for (int a = 0; a < argument_count; ++a)
    if (bound[a].kind == SL_BOUND_TEXT ? !fill_text_slot(globals, locals, form, bound[a], nullptr, &record->parameter[a])
                                       : !fill_integer_slot(globals, locals, bound[a], &record->parameter[a]))
      return run_general(object, request, form, value);
  record->parameter[argument_count].type = SP_TYPE_END;
  callee.debug_flags = 0;
  clear_result_block(&record->result, request);
  sl_op_control_s words;
  words_for_calls(request, &words);
  int result = script_evaluate::call_user_function(object, &words, static_cast<int>(call.code), &callee);
  const sp_result_s& made = record->result;
  const bool called = result >= 0;
  if (called) {
    variable_pool* pool = store.left.source == SL_BOUND_GLOBAL ? globals : locals;
    if (store.text) {
      vp_entry_s* entry =
          made.result_type == VP_BASE_ASTRING ? store_target(pool, store.left, VP_CLASS_STRING) : nullptr;
      if (entry != nullptr && store.left.native == static_cast<uint32_t>(VP_TYPE_STRING)) {
        int64_t integer = 0;
        result = store_text_result(object, pool, entry, store.left.index, made, &integer);
        if (result >= 0) {
          store_value(value, integer, result > 0, made, words);
          return 0;
        }
      }
    } else if (made.result_type == VP_BASE_INTEGER) {
      vp_entry_s* entry = store_target(pool, store.left, VP_CLASS_INTEGER);
      const int64_t stored = made.integer_result;
      if (entry != nullptr && store.left.native == static_cast<uint32_t>(VP_TYPE_INT) && stored >= INT32_MIN &&
          stored < 4294967296LL) {
        entry->class_word = VP_CLASS_INTEGER;
        entry->value.integer = stored;
        store_value(value, stored, 0, made, words);
        return 0;
      }
    }
  }
  // An error of the call (nothing made) or of the store (the call made), or
  // the store handed to the operation list.
  const int64_t results[1] = {made.integer_result};
  const size_t done = called ? 1 : 0;
  sp_result_s calls[sl_bound_form_s::MAX_USER_CALLS];
  sl_op_rule_s word_rule;
  sl_op_control_s settled;
  settle_words(object, request, form.rules.data(), done, results, called ? &made : nullptr, words, calls, &word_rule,
               &settled);
  if (result < 0) {
    sl_value_from_control(settled, value);
    return result;
  }
  return resume_integers(object, request, form, done, results, calls, settled, value);
}

int sl_bound::run_integer_calls(script& object, const sl_evaluate_s& request, const sl_bound_form_s& form,
                                sl_statement_value_s* value) {
  variable_pool* const globals = object.globals.get();
  variable_pool* const locals = request.local_pool;
  const sl_bound_rule_s* const rules = form.rules.data();
  const sl_bound_operand_s* const arguments = form.arguments.data();
  const size_t count = form.rules.size();
  // Each rule's integer; a call's is its result's.
  int64_t results[MOST_RULES];
  int calls_made = 0;
  sl_op_control_s words;
  words_for_calls(request, &words);
  // The callee's record, reused by the form's calls one after another; the
  // executor reads the header, the argument slots up to the end mark and
  // the result block. The block is cleared once: a call's return writes its
  // type words and the value of its type, an end without return the type
  // words alone, and nothing writes the rest of it.
  sl_function_s callee;
  sp_call_s* const record = &callee.call;
  clear_result_block(&record->result, request);
  // The rare ways out: an error of a call (done rules made, the words as
  // they left them), and a stop at rule done, where the operation list
  // takes over once a call has been made (before one, nothing has changed
  // and the general runner takes the whole statement).
  sp_result_s calls[sl_bound_form_s::MAX_USER_CALLS];
  sl_op_rule_s word_rule;
  sl_op_control_s settled;
  auto leave = [&](size_t done, int error, bool odd) __attribute__((always_inline)) -> int {
    if (error == 0 && calls_made == 0) return run_general(object, request, form, value);
    settle_words(object, request, rules, done, results, odd ? &record->result : nullptr, words, calls, &word_rule,
                 &settled);
    if (error < 0) {
      sl_value_from_control(settled, value);
      return error;
    }
    return resume_integers(object, request, form, done, results, calls, settled, value);
  };
  // An operand read in place; false when a variable's guard fails (its type
  // has changed) or it holds another class.
  auto read = [&](const sl_bound_operand_s& operand, int64_t* out) -> bool {
    switch (operand.source) {
      case SL_BOUND_LITERAL: *out = operand.literal; return true;
      case SL_BOUND_RESULT:
      case SL_BOUND_CALL_RESULT: *out = results[operand.index]; return true;  // a call's: checked an integer
      default: return sl_bound_integer::read_integer_variable(operand, globals, locals, out);
    }
  };
  // A text result into a string variable; an integer result into an int
  // variable whose value it fits, as the pool's integer store keeps it.
  // Anything else is the operation list's.
  auto text_into = [&](size_t i) -> int {
    const sl_bound_operand_s& target = rules[i].left;
    variable_pool* pool = target.source == SL_BOUND_GLOBAL ? globals : locals;
    vp_entry_s* entry = store_target(pool, target, VP_CLASS_STRING);
    if (entry == nullptr || target.native != static_cast<uint32_t>(VP_TYPE_STRING)) return leave(i, 0, true);
    int64_t integer = 0;
    const int result = store_text_result(object, pool, entry, target.index, record->result, &integer);
    if (result < 0) return leave(i, result, true);
    store_value(value, integer, result > 0, record->result, words);
    return 0;
  };
  auto integer_into = [&](size_t i) -> int {
    const sl_bound_operand_s& target = rules[i].left;
    vp_entry_s* entry = store_target(target.source == SL_BOUND_GLOBAL ? globals : locals, target, VP_CLASS_INTEGER);
    const int64_t stored = results[i - 1];
    if (entry == nullptr || target.native != static_cast<uint32_t>(VP_TYPE_INT) || stored < INT32_MIN ||
        stored >= 4294967296LL)
      return leave(i, 0, true);
    entry->class_word = VP_CLASS_INTEGER;
    entry->value.integer = stored;
    store_value(value, stored, 0, record->result, words);
    return 0;
  };
  // The last rule's store of its operation into a plain variable, as the
  // integer path stores (a store that fails is the operation list's, one
  // whose value was cut warns).
  auto store_operation = [&](size_t i, int64_t stored) -> int {
    const sl_bound_integer::integer_run_s run{globals, locals, results};
    const int outcome = sl_bound_integer::store_operand(run, rules[i].left, true, stored);
    if (outcome < 0) return leave(i, 0, false);
    store_value(value, stored, outcome, record->result, words);
    return 0;
  };
  // An integer operation over its operands; false when an operand's guard
  // fails or the operation list is to report an error (a zero divisor).
  auto operate = [&](const sl_bound_rule_s& rule, int64_t* out) __attribute__((always_inline)) -> bool {
    int64_t left = 0, right = 0, made = 0;
    if ((rule.has_left && !read(rule.left, &left)) || !read(rule.right, &right)) return false;
    const uint64_t ul = static_cast<uint64_t>(left), ur = static_cast<uint64_t>(right);
    switch (rule.step) {
      case SL_STEP_SINGLE: made = right; break;
      case SL_STEP_NOT: made = right == 0; break;
      case SL_STEP_COMPLEMENT: made = ~right; break;
      case SL_STEP_EQ: made = left == right; break;
      case SL_STEP_NE: made = left != right; break;
      case SL_STEP_GT: made = left > right; break;
      case SL_STEP_LT: made = left < right; break;
      case SL_STEP_GE: made = left >= right; break;
      case SL_STEP_LE: made = left <= right; break;
      case SL_STEP_ADD: case SL_STEP_STORE_ADD: made = static_cast<int64_t>(ul + ur); break;
      case SL_STEP_SUB: case SL_STEP_STORE_SUB: made = static_cast<int64_t>(ul - ur); break;
      case SL_STEP_MUL: case SL_STEP_STORE_MUL: made = static_cast<int64_t>(ul * ur); break;
      case SL_STEP_ASSIGN: made = right; break;
      default: {
        // Division and the rest as integer_operation.
        int error = 0;
        if (!script_evaluate::integer_operation(rule.op, left, right, rule.logical_shift, &made, &error) || error < 0)
          return false;
      }
    }
    *out = made;
    return true;
  };
  // The last rule of a form that stores runs after the others.
  const bool last_stores = form.integer_calls == LAST_RULE_STORES;
  const size_t end = last_stores ? count - 1 : count;
  for (size_t i = 0; i < end; ++i) {
    const sl_bound_rule_s& rule = rules[i];
    if (rule.action == SL_BOUND_USER_CALL) {
      const int argument_count = rule.argument_count;
      const sl_bound_operand_s* bound = arguments + rule.first_argument;
      for (int a = 0; a < argument_count; ++a) {
        sp_parameter_s& slot = record->parameter[a];
        const sl_bound_operand_s& argument = bound[a];
        if (argument.kind == SL_BOUND_TEXT) {
          if (!fill_text_slot(globals, locals, form, argument, results, &slot)) return leave(i, 0, false);
          continue;
        }
        if (!read(argument, &slot.integer_value)) return leave(i, 0, false);
        slot.type = VP_BASE_INTEGER;
        if (argument.source == SL_BOUND_GLOBAL || argument.source == SL_BOUND_LOCAL) {
          slot.kind = SP_KIND_VARIABLE;
          slot.pool = argument.source == SL_BOUND_GLOBAL ? globals : locals;
          slot.variable_index = argument.index;
        } else {
          slot.kind = 0;
          slot.pool = nullptr;
          slot.variable_index = 0;
        }
      }
      record->parameter[argument_count].type = SP_TYPE_END;
      callee.debug_flags = 0;
      record->result.result_type_fixed = 0;
      record->result.result_type = 0;
      ++calls_made;
      const int result = script_evaluate::call_user_function(object, &words, static_cast<int>(rule.code), &callee);
      if (result < 0) [[unlikely]]
        return leave(i, result, false);
      const sp_result_s& returned = record->result;
      if (returned.result_type != VP_BASE_INTEGER) {
        // A text stored into a string variable is the store's; another type
        // is the operation list's to read.
        if (returned.result_type == VP_BASE_ASTRING && i + 2 == count && rules[i + 1].call_store && rules[i + 1].text)
          return text_into(i + 1);
        return leave(i + 1, 0, true);
      }
      results[i] = returned.integer_result;
      continue;
    }
    int64_t made = 0;
    if (!operate(rule, &made)) return leave(i, 0, false);
    results[i] = made;
  }
  if (last_stores) {
    // The store of the call before, or of the rule's own operation.
    const size_t i = count - 1;
    const sl_bound_rule_s& rule = rules[i];
    if (rule.call_store) return rule.text ? leave(i, 0, true) : integer_into(i);
    int64_t made = 0;
    if (!operate(rule, &made)) return leave(i, 0, false);
    return store_operation(i, made);
  }
  // The words the rules leave: the last one's integer and truth (a call's
  // truth is its result's low 32 bits, as the call rule takes it), with the
  // debug bytes of the last call.
  const int64_t last = results[count - 1];
  value->type = VP_BASE_INTEGER;
  value->integer = last;
  value->date = 0;
  value->real = 0.0;
  value->string_position = 0;
  value->string_length = 0;
  value->handle = nullptr;
  value->truth = rules[count - 1].action == SL_BOUND_USER_CALL ? static_cast<int32_t>(last) : last != 0;
  value->truncated = 0;
  value->variables_changed = 0;
  value->debug_changed = words.debug_changed;
  value->debug_mode[0] = words.debug_mode[0];
  value->debug_mode[1] = words.debug_mode[1];
  return 0;
}
