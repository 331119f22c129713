// Joins of texts, over user and built-in calls ("<tr>" + tag("td", a) +
// FormatString("%d", n) + "</tr>") or none, and a text copied, run from their
// bound form as the general runner runs them: each call made in the form's
// order with its arguments passed as the call rule passes them (a joined
// text and a call made inside the brackets among them: label(w + "-" +
// number(i))), each join appended to one builder instead of copying the
// text so far, the value put into the working pool or stored into a string
// variable, or the calls' int results worked on and stored. What it cannot
// start goes to the general runner; what it cannot finish after a call (a
// result that is not a text, a guard that fails, a store refused) goes to
// the operation list from the rule reached, with the texts each join made.
#include <cstddef>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_bound_elements.h"
#include "FrameWork/Support/script/script_bound_integer.h"
#include "FrameWork/Support/script/script_bound_machine.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_evaluate.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"
#include "FrameWork/Support/script/script_evaluate_words.h"
#include "FrameWork/Support/script/script_execute.h"
#include "FrameWork/Support/script/script_operand_steps.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

constexpr size_t MOST_RULES = 64;

// An int subscript of an element part: a literal, a plain variable, or an
// earlier int rule's value.
bool integer_subscript(const sl_bound_form_s& form, const sl_bound_value_s& value, size_t rule) {
  if (value.kind != SL_BOUND_INTEGER) return false;
  switch (value.source) {
    case SL_BOUND_LITERAL:
    case SL_BOUND_GLOBAL:
    case SL_BOUND_LOCAL: return true;
    case SL_BOUND_RESULT: {
      if (value.index < 0 || size_t(value.index) >= rule) return false;
      const sl_bound_rule_s& earlier = form.rules[size_t(value.index)];
      return earlier.kind == SL_BOUND_INTEGER && !earlier.text && earlier.action == SL_BOUND_COMPUTE;
    }
    default: return false;
  }
}

// A part of a join or a text argument: a literal, a plain string variable,
// or (parts alone, of rule) a user call's result or an element of a
// one-axis string array by an int subscript.
bool text_part(const sl_bound_form_s& form, const sl_bound_operand_s& operand, bool call_result_allowed,
               size_t rule = 0) {
  if (operand.kind != SL_BOUND_TEXT || operand.index < 0) return false;
  if (operand.subscripted)
    return call_result_allowed && operand.more_subscripts == 0 &&
           (operand.source == SL_BOUND_GLOBAL || operand.source == SL_BOUND_LOCAL) &&
           operand.native == static_cast<uint32_t>(VP_TYPE_STRING) && integer_subscript(form, operand.subscript, rule);
  switch (operand.source) {
    case SL_BOUND_LITERAL: return size_t(operand.index) < form.texts.size();
    case SL_BOUND_GLOBAL:
    case SL_BOUND_LOCAL: return true;
    case SL_BOUND_CALL_RESULT:
      return call_result_allowed && size_t(operand.index) < form.rules.size() &&
             form.rules[size_t(operand.index)].action == SL_BOUND_USER_CALL;
    default: return false;
  }
}

// An int operand: a literal, a plain variable, or an earlier int rule's value.
bool integer_operand(const sl_bound_form_s& form, const sl_bound_operand_s& operand, size_t rule) {
  return !operand.subscripted && integer_subscript(form, operand, rule);
}

// The builder of each level of joins under way on the thread (a call made
// by a join may run joins of its own), kept with its storage for the next
// join of that level; beside it the texts its user calls handed back as
// they were (a callee's join or lone literal), by call slot.
class builder_level {
 public:
  builder_level() {
    if (depth == levels.size()) levels.emplace_back();
    level_s& level = levels[depth++];
    text = &level.text;
    handed = level.handed;
    text->clear();
  }
  ~builder_level() {
    if (!handed_back) sl_trim_kept_text(*text);
    for (uint32_t used = handed_to; used != 0; used &= used - 1)
      sl_trim_kept_text(handed[__builtin_ctz(used)]);
    --depth;
  }
  builder_level(const builder_level&) = delete;
  builder_level& operator=(const builder_level&) = delete;
  std::string* text;
  std::string* handed;
  // The text is handed back to a caller, which reads it before any other
  // join of this level runs: its storage is kept until then.
  bool handed_back = false;
  uint32_t handed_to = 0;  // the call slots whose texts were handed

 private:
  struct level_s {
    std::string text;
    std::string handed[sl_bound_form_s::MAX_USER_CALLS];
  };
  static thread_local std::deque<level_s> levels;  // references stay valid as it grows
  static thread_local size_t depth;
};
thread_local std::deque<builder_level::level_s> builder_level::levels;
thread_local size_t builder_level::depth = 0;

// An element part where it lies in its array, up to its first NUL, by
// its int subscript (results: the int rules' values): false for anything
// the pool's own path is to take, which is the list's.
[[gnu::noinline]] bool read_element(variable_pool* pool, vp_entry_s* entry, const sl_bound_value_s& subscript,
                                    variable_pool* globals, variable_pool* locals, const int64_t* results,
                                    std::string_view* out) {
  int64_t position = 0;
  if (subscript.source == SL_BOUND_LITERAL)
    position = subscript.literal;
  else if (subscript.source == SL_BOUND_RESULT)
    position = results[subscript.index];
  else if (!sl_bound_integer::read_integer_variable(subscript, globals, locals, &position))
    return false;
  return position >= 0 && position <= 0x7FFFFFFF && sl_bound_elements::read_text(pool, entry, position, out);
}


// An int operand of a join over calls' step or call: a literal, a
// register, an int global read now (after the calls before it), or an int
// step's value; false when the global's guard fails.
inline bool read_given_integer(const sl_register_operand_s& given, const int64_t* registers, variable_pool* globals,
                               const int64_t* integers, int64_t* out) {
  if (given.immediate) {
    *out = given.value;
    return true;
  }
  switch (given.value) {
    case 0: *out = registers[given.slot]; return true;
    case 1: *out = integers[given.slot]; return true;
    default: {
      const vp_entry_s* const entry = globals->get_record(given.slot);
      if (entry == nullptr || entry->native_type != static_cast<uint32_t>(VP_TYPE_INT)) return false;
      const uint32_t storage = entry->class_word & VP_CLASS_MASK;
      if (storage != VP_CLASS_INTEGER && storage != 0) return false;
      *out = entry->value.integer;
      return true;
    }
  }
}

// An int step of such a join: the arithmetic of its rule (worked, at rule)
// over its right and left operands (given), as the general runner works it
// out, into integers[rule]; false for what the list is to take (a divisor
// of 0, a guard that fails).
[[gnu::noinline]] bool work_out_integer(const sl_bound_rule_s& worked, int32_t rule, const sl_register_operand_s* given,
                                        const int64_t* registers, variable_pool* globals, int64_t* integers) {
  int64_t left = 0, right = 0, made = 0;
  int error = 0;
  if (!read_given_integer(given[0], registers, globals, integers, &right) ||
      (worked.has_left && !read_given_integer(given[1], registers, globals, integers, &left)))
    return false;
  if (worked.op == sl_op::NOT)
    made = right == 0;
  else if (worked.op == sl_op::COMPLEMENT)
    made = ~right;
  else if (!script_evaluate::integer_operation(worked.op, left, right, worked.logical_shift, &made, &error) ||
           error < 0)
    return false;
  integers[rule] = made;
  return true;
}

}  // namespace

bool sl_bound::join_calls_form(const sl_bound_form_s& form) {
  if (form.join_calls >= 0) return form.join_calls != 0;
  const size_t count = form.rules.size();
  bool plain = !form.lone_text && count > 0 && count <= MOST_RULES;
  int32_t last_join = -1;  // the join the text under way ends at, or -1
  bool joined = false, copied = false;
  // A user call's result read as an int (its type is checked when made).
  auto call_result = [&](const sl_bound_operand_s& operand, size_t rule) {
    return !operand.subscripted && operand.source == SL_BOUND_CALL_RESULT && operand.index >= 0 &&
           size_t(operand.index) < rule && form.rules[size_t(operand.index)].action == SL_BOUND_USER_CALL;
  };
  auto integer_value = [&](const sl_bound_operand_s& operand, size_t rule) {
    return integer_operand(form, operand, rule) || call_result(operand, rule);
  };
  for (size_t i = 0; plain && i < count; ++i) {
    const sl_bound_rule_s& rule = form.rules[i];
    const bool last = i + 1 == count;
    if (rule.action == SL_BOUND_USER_CALL) {
      plain = rule.call_slot >= 0 && rule.call_slot < sl_bound_form_s::MAX_USER_CALLS &&
              rule.argument_count <= SP_PARAMETER_SLOTS;
      for (int a = 0; plain && a < rule.argument_count; ++a) {
        const sl_bound_operand_s& argument = form.arguments[size_t(rule.first_argument + a)];
        if (integer_operand(form, argument, i) || text_part(form, argument, false)) continue;
        // A user function may also be given a joined text, which ends the
        // text under way, and a call's result made inside its brackets.
        plain = !rule.builtin && (call_result(argument, i) || (!argument.subscripted &&
                                                               argument.source == SL_BOUND_RESULT &&
                                                               argument.index >= 0 && argument.index == last_join));
        if (plain && argument.source == SL_BOUND_RESULT) last_join = -1;
      }
      continue;
    }
    // Int arithmetic, over the calls' results too.
    if (!rule.text && rule.kind == SL_BOUND_INTEGER && rule.action == SL_BOUND_COMPUTE) {
      plain = integer_value(rule.right, i) && (!rule.has_left || integer_value(rule.left, i));
      continue;
    }
    if (rule.text && rule.kind == SL_BOUND_TEXT && rule.action == SL_BOUND_COMPUTE && rule.op == sl_op::ADD &&
        rule.has_left) {
      // A join whose left side is a part starts a text of its own; one
      // whose left side is the join before goes on with that one's.
      plain = (text_part(form, rule.left, true, i) ||
               (!rule.left.subscripted && rule.left.source == SL_BOUND_RESULT && rule.left.index >= 0 &&
                rule.left.index == last_join)) &&
              text_part(form, rule.right, true, i);
      last_join = static_cast<int32_t>(i);
      joined = true;
      continue;
    }
    // The last rule alone may store: the last join, or one part copied,
    // into a plain string variable; an int into a plain int variable; or
    // the call just before's result, converted as its type asks.
    const bool into_variable = rule.action == SL_BOUND_STORE && rule.has_left && !rule.left.subscripted &&
                               (rule.left.source == SL_BOUND_GLOBAL || rule.left.source == SL_BOUND_LOCAL);
    plain = last && into_variable;
    if (!plain) break;
    if (rule.call_store) {
      plain = rule.kind != SL_BOUND_HANDLE && call_result(rule.right, i) && size_t(rule.right.index) + 1 == i;
    } else if (!rule.text) {
      plain = rule.kind == SL_BOUND_INTEGER && rule.left.kind == SL_BOUND_INTEGER && integer_value(rule.right, i);
    } else {
      copied = !joined;
      plain = rule.op == sl_op::ASSIGN && rule.left.native == static_cast<uint32_t>(VP_TYPE_STRING) &&
              (copied ? text_part(form, rule.right, true, i) && rule.right.source != SL_BOUND_CALL_RESULT
                      : !rule.right.subscripted && rule.right.source == SL_BOUND_RESULT && last_join >= 0 &&
                            rule.right.index == last_join);
    }
  }
  // Something joined or copied; the value is a store's, the last join's,
  // or with calls the last rule's.
  const sl_bound_rule_s& back = form.rules.back();
  plain = plain && (joined || copied) &&
          (back.action == SL_BOUND_STORE || size_t(last_join) + 1 == count || form.user_calls > 0);
  // Only a literal may hold a NUL (a variable's, an element's and a call's
  // text are read up to their first): without one no join is ever cut.
  bool nul_held = false;
  for (const std::string& text : form.texts) nul_held = nul_held || text.find('\0') != std::string::npos;
  form.join_calls = !plain ? 0 : nul_held ? sl_bound_form_s::JOINS_CUT : sl_bound_form_s::JOINS_WHOLE;
  return plain;
}

int sl_bound::run_join_calls(script& object, const sl_evaluate_s& request, const sl_bound_form_s& form,
                             sl_statement_value_s* value, variable_local* held) {
  variable_pool* const globals = object.globals.get();
  variable_pool* locals = request.local_pool;
  // A frame not taken yet holds the text locals (which nothing the calls
  // run can move: see texts_may_move); it is taken before the general
  // runner or the operation list reads the pool.
  const sl_machine::deferred_frame* const holder =
      held != nullptr && held->pool == nullptr ? sl_machine::deferred_frame::of(held) : nullptr;
  static thread_local vp_subscript_s none{};  // no subscript: never written
  const size_t count = form.rules.size();
  sp_result_s calls[sl_bound_form_s::MAX_USER_CALLS];
  // With calls, the control block's words as the list keeps them.
  const bool calling = form.user_calls > 0;
  sl_op_rule_s word_rule{};
  sl_op_control_s words;
  if (calling) sl_control_for_request(request, &word_rule, &words);
  int64_t last_integer = 0;
  int calls_made = 0;
  int truncated = 0;
  // The texts so far, one after another in the builder: join k's is its
  // bytes from starts[k] to ends[k], but for those cut at a NUL by the join
  // after them (kept whole in uncut). A join whose left side is a part
  // starts a text at the builder's end.
  builder_level level;
  std::string& made = *level.text;
  // A user call whose text result is read as a join's part is handed it as
  // its code returns it (the caller's wish, as a store at once has it),
  // into handed[slot], instead of a copy in the working pool; anything else
  // that reads it finds it put there first (into_pool), as the call's
  // return would have left it.
  std::string* const handed = level.handed;
  uint32_t handed_slots = 0;
  int term_slot = -1;  // the call whose result the words' value holds, or -1
  auto into_pool = [&](int slot) -> int {
    if (((handed_slots >> slot) & 1) == 0) return 0;
    handed_slots &= ~(uint32_t(1) << slot);
    xStringPool* const working = object.working_pool();
    const std::string& text = handed[slot];
    const int length = static_cast<int>(text.size());
    int offset = 0;
    if (working->put_string(text.c_str(), length == 0 ? 1 : length, &offset) < 0)
      return script_evaluate::working_pool_error(object, &words);
    sp_result_s& result = calls[slot];
    result.result_type_fixed = result.result_type = VP_BASE_ASTRING;
    result.string_result_index = offset;
    result.string_result_length = length > 0 ? length : 1;
    // (Later temporaries of the statement must not overwrite it.)
    const int end = offset + result.string_result_length + 1;
    if (end > working->get_pool_size()) working->set_last_position(end);
    if (slot == term_slot) script_evaluate::take_call_result(object, &words, 0, result);
    return 0;
  };
  auto all_into_pool = [&]() -> int {
    while (handed_slots != 0)
      if (const int put = into_pool(__builtin_ctz(handed_slots)); put < 0) return put;
    return 0;
  };
  const bool nul_held = form.join_calls != sl_bound_form_s::JOINS_WHOLE;
  int32_t starts[MOST_RULES], ends[MOST_RULES];
  int64_t integers[MOST_RULES];  // the int rules' values
  int32_t last_join = -1;
  std::vector<std::pair<int32_t, std::string>> uncut;
  // A join's text, as a later rule reads it: up to its first NUL.
  auto join_text = [&](int32_t k) {
    std::string_view text(made.data() + starts[k], size_t(ends[k] - starts[k]));
    if (nul_held) text = text.substr(0, strnlen(text.data(), text.size()));
    return text;
  };
  // Before any call nothing has changed and the general runner runs the
  // whole statement; after one, the list takes over at the rule reached.
  auto stop = [&](size_t done) -> int {
    sl_evaluate_s taken = request;
    if (holder != nullptr && held->pool == nullptr) {
      if (const int made = sl_machine::deferred_frame::of(held)->take(); made < 0)
        return calling ? (sl_value_from_control(words, value), made) : made;
      taken.local_pool = locals = held->pool;
      words.local_pool = locals;
    }
    if (calls_made == 0) return run_general(object, taken, form, value);
    if (const int put = all_into_pool(); put < 0) return sl_value_from_control(words, value), put;
    words.truncated = words.truncated || truncated;
    std::vector<std::string> joined(done);
    for (size_t k = 0; k < done; ++k) {
      const sl_bound_rule_s& rule = form.rules[k];
      if (rule.action == SL_BOUND_USER_CALL || rule.kind != SL_BOUND_TEXT) continue;
      joined[k] = made.substr(size_t(starts[k]), size_t(ends[k] - starts[k]));
    }
    for (const auto& [k, text] : uncut)
      if (size_t(k) < done) joined[size_t(k)] = text;
    return resume_joins(object, taken, form, done, integers, calls, words, joined, value);
  };
  // A part's text as the general runner reads it: a literal whole, a
  // variable's text up to its first NUL, a call's text result up to its
  // first NUL where it lies in the working pool.
  auto read_part = [&](const sl_bound_operand_s& operand, std::string_view* out) __attribute__((always_inline)) -> bool {
    switch (operand.source) {
      case SL_BOUND_LITERAL: *out = form.texts[size_t(operand.index)]; return true;
      case SL_BOUND_CALL_RESULT: {
        const int slot = form.rules[size_t(operand.index)].call_slot;
        if (((handed_slots >> slot) & 1) != 0) {
          *out = std::string_view(handed[slot].c_str());
          return true;
        }
        const sp_result_s& result = calls[slot];
        if (result.result_type != VP_BASE_ASTRING) return false;
        const char* text = object.working_pool()->get_string_pointer(result.string_result_index);
        *out = text != nullptr ? std::string_view(text) : std::string_view();
        return true;
      }
      default: {
        variable_pool* pool = operand.source == SL_BOUND_GLOBAL ? globals : locals;
        // (A local never stored is not held: the pool's to read.)
        if (pool == nullptr && holder != nullptr && !operand.subscripted) return holder->text_of(operand.index, out);
        vp_entry_s* entry = pool != nullptr ? pool->get_record(operand.index) : nullptr;
        if (entry == nullptr || entry->native_type != operand.native) return false;
        if (operand.subscripted) return read_element(pool, entry, operand.subscript, globals, locals, integers, out);
        const uint32_t storage = entry->class_word & VP_CLASS_MASK;
        if (storage != VP_CLASS_STRING && storage != 0) return false;
        if (sl_bound_elements::read_string(pool, entry, out)) return true;
        char* text = nullptr;
        int length = 0;
        if (pool->get_value(operand.index, &none, &text, &length) < 0) return false;
        *out = text != nullptr && length > 0 ? std::string_view(text, strnlen(text, size_t(length)))
                                             : std::string_view();
        return true;
      }
    }
  };
  // An int operand as the general runner reads it; a variable of another
  // class (a float) is the general runner's or the list's to convert.
  auto read_integer = [&](const sl_bound_operand_s& operand, int64_t* out) -> bool {
    switch (operand.source) {
      case SL_BOUND_LITERAL: *out = operand.literal; return true;
      case SL_BOUND_RESULT: *out = integers[operand.index]; return true;
      case SL_BOUND_CALL_RESULT: {
        // A call's int result; another type is the list's to convert.
        const sp_result_s& result = calls[form.rules[size_t(operand.index)].call_slot];
        *out = result.integer_result;
        return result.result_type == VP_BASE_INTEGER;
      }
      default: return sl_bound_integer::read_integer_variable(operand, globals, locals, out);
    }
  };
  // A built-in's call kept for the joins after it, as the call rule makes
  // it: its arguments all read first (a guard that fails leaves nothing
  // done), a text that is not a literal copied out, then each slot filled
  // (texts copied into the working pool, where an earlier call's text
  // lies), the call made and its result kept.
  auto call_builtin = [&](const sl_bound_rule_s& rule) -> int {
    static thread_local std::string copies;  // read only until the slots are filled
    const int argument_count = rule.argument_count;
    const sl_bound_operand_s* bound = form.arguments.data() + rule.first_argument;
    int64_t numbers[SP_PARAMETER_SLOTS];
    std::string_view texts[SP_PARAMETER_SLOTS];
    size_t copied_at[SP_PARAMETER_SLOTS];
    copies.clear();
    for (int a = 0; a < argument_count; ++a) {
      const sl_bound_operand_s& operand = bound[a];
      if (operand.kind == SL_BOUND_INTEGER) {
        if (!read_integer(operand, &numbers[a])) return 0;
        continue;
      }
      if (!read_part(operand, &texts[a])) return 0;
      if (operand.source == SL_BOUND_LITERAL) continue;
      copied_at[a] = copies.size();
      copies.append(texts[a]);
    }
    sl_call_records::lease record(object.execute.call_records, argument_count);
    sp_call_s* made = &record.get()->call;
    script_evaluate::prepare_result(&words, made);
    for (int a = 0; a < argument_count; ++a) {
      const sl_bound_operand_s& operand = bound[a];
      sp_parameter_s& slot = made->parameter[a];
      if (operand.source == SL_BOUND_GLOBAL || operand.source == SL_BOUND_LOCAL) {
        slot.pool = operand.source == SL_BOUND_GLOBAL ? globals : locals;
        slot.variable_index = operand.index;
        slot.kind = SP_KIND_VARIABLE;
      }
      if (operand.kind == SL_BOUND_INTEGER) {
        slot.type = VP_BASE_INTEGER;
        slot.integer_value = numbers[a];
        continue;
      }
      slot.type = VP_BASE_ASTRING;
      const char* text = operand.source == SL_BOUND_LITERAL ? texts[a].data() : copies.data() + copied_at[a];
      sl_op_term_s put{};
      const int result = script_operand::put_text(object, &words, text, static_cast<int>(texts[a].size()), &put);
      if (result < 0) return result;
      slot.string_index = put.string_position;
      slot.string_length = put.string_length;
    }
    ++calls_made;
    const int result = script_evaluate::guarded_dispatch(object, rule.code, made);
    if (result < 0) return result;
    words.variables_changed = made->result.variables_changed;
    words.handle_not_owned = made->result.handle_not_owned;
    calls[rule.call_slot] = made->result;
    script_evaluate::take_call_result(object, &words, 0, calls[rule.call_slot]);
    term_slot = -1;
    return 1;
  };
  // A user call as the call rule makes it: the slots filled from the
  // arguments (texts where they lie), the function run, its result kept.
  // 1: made; 0: a guard failed, nothing done; else the call's error.
  sl_execute_s& execute = object.execute;
  // A function whose code can be entered straight (direct_code), with no
  // debug mode to hand on: its arguments read as the slots would be filled
  // (ints fitted, texts where they lie) and its code entered with them.
  // 1: made; 0: a guard failed or it cannot be entered so, nothing done;
  // else the call's error.
  auto enter_direct = [&](const sl_bound_rule_s& rule, sl_function_s* callee) -> int {
    const int argument_count = rule.argument_count;
    const sl_bound_operand_s* bound = form.arguments.data() + rule.first_argument;
    if (words.debug_mode[0] != 0 || words.debug_mode[1] != 0 || argument_count > sl_machine::MOST_REGISTERS) return 0;
    int64_t parameters[sl_machine::MOST_REGISTERS];
    sl_text_argument_s texts[sl_machine::MOST_REGISTERS];
    uint64_t text_arguments = 0;  // a bit by text argument
    for (int a = 0; a < argument_count; ++a) {
      const sl_bound_operand_s& operand = bound[a];
      if (operand.kind == SL_BOUND_INTEGER) {
        // (A call made inside the brackets is passed by its result's type.)
        if (operand.source == SL_BOUND_CALL_RESULT || !read_integer(operand, &parameters[a])) return 0;
        parameters[a] = sl_machine::fit_int(parameters[a]);
        continue;
      }
      text_arguments |= uint64_t(1) << a;
      // (A call's text that lies in the working pool goes the record's way:
      // the callee's frame not taken yet takes it for one that cannot move,
      // and its built-ins' copies may move the pool under it.)
      if (operand.source == SL_BOUND_CALL_RESULT &&
          ((handed_slots >> form.rules[size_t(operand.index)].call_slot) & 1) == 0)
        return 0;
      std::string_view text;
      if (operand.source == SL_BOUND_RESULT)
        text = join_text(operand.index);
      else if (!read_part(operand, &text))
        return 0;
      // (Only a literal may hold a NUL, and none of the form's does
      // without nul_held.)
      texts[a] = sl_text_argument_s{text.data() != nullptr ? text.data() : "", static_cast<int32_t>(text.size()),
                                    operand.source == SL_BOUND_GLOBAL,
                                    !nul_held || operand.source != SL_BOUND_LITERAL};
    }
    const vp_entry_s* const function = globals->get_record(static_cast<int>(rule.code));
    const sl_register_function_s* const code =
        direct_code(object, argument_count, text_arguments, function, static_cast<uint32_t>(words.call_depth));
    if (code == nullptr) return 0;
    ready_direct_call(callee, *function, words.statement, words);
    if (!short_path_open(object, *callee)) return 0;
    int called = 0;
    // (Not entered, nothing of it has run.)
    if (!enter_code(object, *code, callee, static_cast<int>(rule.code), parameters, texts, nullptr, &called)) return 0;
    ++calls_made;
    if (called < 0) return called;
    script_evaluate::user_call_returned(object, &words, *callee);
    return 1;
  };
  // A user call made: its result kept, a text its code handed back (a
  // join's or a lone literal, as the caller's wish has it) kept beside the
  // builder instead of a copy in the working pool.
  auto took = [&](const sl_bound_rule_s& rule, const sl_function_s& callee, const std::string* text) -> int {
    const int slot = rule.call_slot;
    calls[slot] = callee.call.result;
    if (text != nullptr) {
      handed[slot].assign(*text);
      handed_slots |= uint32_t(1) << slot;
      level.handed_to |= uint32_t(1) << slot;
      calls[slot].result_type_fixed = calls[slot].result_type = VP_BASE_ASTRING;
      // The statement's value, when the call is its last rule, is the
      // call's text where the working pool holds it.
      if (&rule == &form.rules.back())
        if (const int put = into_pool(slot); put < 0) return put;
    }
    script_evaluate::take_call_result(object, &words, 0, calls[slot]);
    term_slot = slot;
    return 1;
  };
  auto call = [&](const sl_bound_rule_s& rule) -> int {
    if (rule.builtin) return call_builtin(rule);
    const int argument_count = rule.argument_count;
    const sl_bound_operand_s* bound = form.arguments.data() + rule.first_argument;
    sl_function_s callee;
    const sl_function_s* const outer_wish = execute.literal_wanted;
    const std::string* const outer_text = execute.literal_returned;
    execute.literal_wanted = &callee;
    execute.literal_returned = nullptr;
    const int direct = enter_direct(rule, &callee);
    if (direct != 0) {
      const std::string* const text = execute.literal_returned;
      execute.literal_wanted = outer_wish;
      execute.literal_returned = outer_text;
      return direct < 0 ? direct : took(rule, callee, text);
    }
    execute.literal_wanted = outer_wish;
    execute.literal_returned = outer_text;
    ready_user_call(&callee, argument_count, words);
    sp_call_s* record = &callee.call;
    for (int a = 0; a < argument_count; ++a) {
      const sl_bound_operand_s& operand = bound[a];
      sp_parameter_s& slot = record->parameter[a];
      if (operand.kind == SL_BOUND_INTEGER) {
        if (operand.source == SL_BOUND_CALL_RESULT) [[unlikely]] {
          // A call made inside the brackets, passed by its result's type.
          const int made_in = form.rules[size_t(operand.index)].call_slot;
          if (const int put = into_pool(made_in); put < 0) return put;
          if (!pass_call_result(calls[made_in], &slot)) return 0;
          continue;
        }
        slot.type = VP_BASE_INTEGER;
        if (!read_integer(operand, &slot.integer_value)) return 0;
      } else if (operand.source == SL_BOUND_RESULT) [[unlikely]] {
        // A joined text, where it lies in the builder (a join the call
        // makes has a builder of its own).
        const std::string_view text = join_text(operand.index);
        slot.type = VP_BASE_ASTRING;
        slot.direct_text = text.data();
        slot.string_length = static_cast<int32_t>(text.size());
        continue;
      } else {
        slot.type = VP_BASE_ASTRING;
        std::string_view text;
        if (!read_part(operand, &text)) return 0;
        slot.direct_text = text.data() != nullptr ? text.data() : "";
        slot.string_length = static_cast<int32_t>(text.size());
      }
      if (operand.source == SL_BOUND_GLOBAL || operand.source == SL_BOUND_LOCAL) {
        slot.pool = operand.source == SL_BOUND_GLOBAL ? globals : locals;
        slot.variable_index = operand.index;
        slot.kind = SP_KIND_VARIABLE;
      }
    }
    ++calls_made;
    execute.literal_wanted = &callee;
    execute.literal_returned = nullptr;
    const int result = script_evaluate::call_user_function(object, &words, static_cast<int>(rule.code), &callee);
    const std::string* const text = execute.literal_returned;
    execute.literal_wanted = outer_wish;
    execute.literal_returned = outer_text;
    if (result < 0) return result;
    return took(rule, callee, text);
  };
  for (size_t i = 0; i < count; ++i) {
    const sl_bound_rule_s& rule = form.rules[i];
    if (rule.action == SL_BOUND_USER_CALL) {
      const int outcome = call(rule);
      if (outcome == 0) return stop(i);
      if (outcome < 0) return sl_value_from_control(words, value), outcome;
      continue;
    }
    if (rule.call_store) {
      // The call just before's result stored into a plain variable as the
      // assignment converts it (its target's guard first); the form's last.
      if (const int put = into_pool(form.rules[size_t(rule.right.index)].call_slot); put < 0)
        return sl_value_from_control(words, value), put;
      variable_pool* pool = rule.left.source == SL_BOUND_GLOBAL ? globals : locals;
      const vp_entry_s* target = pool != nullptr ? pool->get_record(rule.left.index) : nullptr;
      if (target == nullptr || target->native_type != rule.left.native) return stop(i);
      words.truncated = words.truncated || truncated;
      const int stored =
          store_call_result(object, pool, rule, calls[form.rules[size_t(rule.right.index)].call_slot], &words, nullptr);
      sl_value_from_control(words, value);
      return stored;
    }
    if (!rule.text && rule.action == SL_BOUND_STORE) {
      // An int stored into a plain variable, the form's last rule, as the
      // integer path stores it (a value cut to its type warns).
      int64_t stored = 0, left = 0;
      int error = 0;
      if (!read_integer(rule.right, &stored)) return stop(i);
      if (rule.op != sl_op::ASSIGN &&
          (!sl_bound_integer::read_integer_variable(rule.left, globals, locals, &left) ||
           !script_evaluate::integer_operation(rule.op, left, stored, rule.logical_shift, &stored, &error) ||
           error < 0))
        return stop(i);
      const sl_bound_integer::integer_run_s run{globals, locals, integers};
      const int outcome = sl_bound_integer::store_operand(run, rule.left, true, stored);
      if (outcome < 0) return stop(i);
      if (outcome > 0) truncated = 1;
      last_integer = stored;
      if (calling) script_evaluate::integer_result(&words, 0, stored), term_slot = -1;
      break;
    }
    if (!rule.text) {
      // Int arithmetic, as the general runner computes it (an error, a
      // divisor of 0, is the list's to report).
      int64_t left = 0, right = 0, made_integer = 0;
      int error = 0;
      if ((rule.has_left && !read_integer(rule.left, &left)) || !read_integer(rule.right, &right)) return stop(i);
      if (rule.op == sl_op::NOT)
        made_integer = right == 0;
      else if (rule.op == sl_op::COMPLEMENT)
        made_integer = ~right;
      else if (!script_evaluate::integer_operation(rule.op, left, right, rule.logical_shift, &made_integer, &error) ||
               error < 0)
        return stop(i);
      integers[i] = last_integer = made_integer;
      if (calling) script_evaluate::integer_result(&words, 0, made_integer), term_slot = -1;
      continue;
    }
    if (rule.action == SL_BOUND_STORE) {
      // The last join, or one part copied, stored: its target read as the
      // assignment's fetch reads it; a text holding a NUL, which the fetch
      // cuts, is the list's.
      size_t start = made.size();
      if (rule.right.source == SL_BOUND_RESULT) {
        start = size_t(starts[last_join]);
      } else {
        std::string_view copied;
        if (!read_part(rule.right, &copied)) return stop(i);
        made.append(copied);
      }
      std::string_view target;
      const size_t length = made.size() - start;
      if (!read_part(rule.left, &target) || (nul_held && std::memchr(made.data() + start, 0, length) != nullptr))
        return stop(i);
      // (Its type and class known, the pool's store of a text into it.)
      variable_pool* pool = rule.left.source == SL_BOUND_GLOBAL ? globals : locals;
      const int stored = pool->store_string(rule.left.index, pool->get_record(rule.left.index), made.data() + start,
                                            static_cast<int>(length));
      if (stored < 0) return stop(i);
      if (stored > 0) truncated = 1;
      last_integer = sl_text_as_integer(made.c_str() + start);
      if (calling) script_evaluate::integer_result(&words, 0, last_integer), term_slot = -1;
      break;
    }
    // A join: the first one's two parts side by side, each next one's part
    // after the text so far read up to its first NUL.
    std::string_view left, right;
    const bool goes_on = rule.left.source == SL_BOUND_RESULT;
    if (!goes_on && !read_part(rule.left, &left)) return stop(i);
    if (!read_part(rule.right, &right)) return stop(i);
    if (!goes_on) {
      starts[i] = static_cast<int32_t>(made.size());
      made.append(left);
    } else {
      // (The join before ends the builder's text.)
      const size_t start = size_t(starts[last_join]);
      starts[i] = starts[last_join];
      const void* nul = nul_held ? std::memchr(made.data() + start, 0, made.size() - start) : nullptr;
      if (nul != nullptr) {
        uncut.emplace_back(last_join, made.substr(start));
        made.resize(size_t(static_cast<const char*>(nul) - made.data()));
      }
    }
    made.append(right);
    ends[i] = static_cast<int32_t>(made.size());
    last_join = static_cast<int32_t>(i);
  }
  const bool stores = form.rules.back().action == SL_BOUND_STORE;
  if (calling) {
    words.truncated = words.truncated || truncated;
    sl_value_from_control(words, value);
  } else {
    // The value the general runner leaves: the last int (a stored text's
    // number), the request's debug words.
    *value = sl_statement_value_s{};
    value->type = VP_BASE_INTEGER;
    value->integer = last_integer;
    value->truth = last_integer != 0;
    value->truncated = truncated;
    value->debug_mode[0] = request.debug_mode[0];
    value->debug_mode[1] = request.debug_mode[1];
  }
  // With calls, a last rule that is not a join left its value in the words.
  if (stores || last_join < 0 || size_t(last_join) + 1 != count) return 0;
  // A return whose caller takes the text at once (it stores it) hands it
  // the builder's text as it is, when that is the whole builder.
  if (object.execute.join_return_request == &request && !value->truncated && !value->debug_changed &&
      starts[last_join] == 0 && size_t(ends[last_join]) == made.size()) {
    object.execute.literal_returned = &made;
    level.handed_back = true;
    return 0;
  }
  // The joined value into the working pool as the join rule puts it (an
  // empty text as its terminator); its truth word is its position's.
  const char* const text = made.c_str() + starts[last_join];
  const int length = ends[last_join] - starts[last_join];
  int offset = 0;
  if (object.working_pool()->put_string(text, length == 0 ? 1 : length, &offset) < 0)
    return calling ? script_evaluate::working_pool_error(object, &words) : HAND_OVER;
  value->type = VP_BASE_ASTRING;
  value->string_position = offset;
  value->string_length = length;
  value->truth = offset != 0;
  return 0;
}

// What a join over calls the machine makes (FORM_JOIN_CALLS) hands the operation list when it cannot finish after a
// call: the frame taken, the int locals written into it, the list on at
// rule done with the calls' results (a text handed back put into the
// working pool first, as its return would have left it there) and the text
// of the last join ended (last_join, or -1; term: the call whose result the
// words' value is, or -1), the statement then ended as run_form ends it.
// The instruction it goes on at, or -1 with the outcome in *result.
int32_t sl_bound::join_calls_taken_over(script& object, const sl_register_function_s& code,
                                        const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                        int64_t* test, int* previous, sl_statement_value_s* value,
                                        variable_local* frame, uint32_t depth, int entry, sl_function_s* call,
                                        size_t done, int32_t last_join, const std::string& made,
                                        sp_result_s* results, uint32_t handed_slots, const std::string* handed,
                                        int term, const int64_t* integers, const sl_op_control_s& calls_words,
                                        int before, int* result) {
  using sl_machine::CLOSED, sl_machine::FULL, sl_machine::VALUED;
  const sl_bound_form_s& form = *at.form;
  int outcome = 0;
  auto failed = [&](int code_) {
    *result = sl_machine::failed_at(object, at.statement, code_);
    return -1;
  };
  if (frame->pool == nullptr && (outcome = sl_machine::deferred_frame::of(frame)->take()) < 0) return failed(outcome);
  variable_pool* const pool = frame->pool;
  if ((outcome = sl_machine::write_locals(pool, registers, marks, at.locals, code.parameters)) < 0)
    return failed(outcome);
  const sl_evaluate_s request = sl_machine::form_request(at.statement, form, depth, call->name, pool);
  sl_op_rule_s word_rule{};
  sl_op_control_s words;
  sl_control_for_request(request, &word_rule, &words);
  words.debug_mode[0] = calls_words.debug_mode[0];
  words.debug_mode[1] = calls_words.debug_mode[1];
  words.debug_changed = calls_words.debug_changed;
  xStringPool* const working = object.working_pool();
  for (; handed_slots != 0; handed_slots &= handed_slots - 1) {
    const int slot = __builtin_ctz(handed_slots);
    const int length = static_cast<int>(handed[slot].size());
    int offset = 0;
    if (working->put_string(handed[slot].c_str(), length == 0 ? 1 : length, &offset) < 0)
      return failed(sl_eval::WORKING_POOL_MEMORY);
    sl_machine::returned(results[slot], VP_BASE_ASTRING, 0, offset, length > 0 ? length : 1);
    // (Later temporaries of the statement must not overwrite it.)
    const int end = offset + results[slot].string_result_length + 1;
    if (end > working->get_pool_size()) working->set_last_position(end);
  }
  if (term >= 0) script_evaluate::take_call_result(object, &words, 0, results[term]);
  std::vector<std::string> joined(done);
  if (last_join >= 0 && size_t(last_join) < done) joined[size_t(last_join)] = made;
  sl_statement_value_s& v = *value;
  v = sl_statement_value_s{};
  outcome = resume_joins(object, request, form, done, integers, results, words, joined, &v);
  *previous = at.statement;
  if (outcome < 0) return failed(outcome);
  if (at.prefix) {
    const int returned = return_form_value(object, code, call, frame, entry, at.statement, v, before);
    *result = returned < 0 ? returned : sl_machine::HANDED;
    return -1;
  }
  if (before <= working->get_pool_size()) {
    if (v.variables_changed) {
      char* const text = working->get_string_pointer(0);
      const int end = working->get_pool_size();
      if (text != nullptr && end > before) std::memset(text + before, 0, static_cast<size_t>(end - before));
      frame->clear_flag = 1;
    }
    working->set_last_position_and_truncate(before);
  }
  if (v.truncated) object.execute_warn_truncated(at.statement);
  sl_machine::read_locals(pool, registers, marks, at.locals, code.parameters);
  *test = v.integer;
  *marks |= CLOSED | VALUED | FULL;
  if (object.execute.bound.get() != code.owner || !short_path_open(object, *call)) return at.callee;
  return static_cast<int32_t>(&at - code.code.data()) + 1;
}

int32_t sl_bound::run_join_over_calls(script& object, const sl_register_function_s& code,
                                      const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                      int64_t* test, int* previous, sl_statement_value_s* value,
                                      variable_local* frame, uint32_t depth, int entry, sl_function_s* call,
                                      int* result) {
  using sl_machine::CLOSED, sl_machine::FULL, sl_machine::VALUED;
  variable_pool* const globals = object.globals.get();
  // A frame not taken yet is read where it holds its texts while the calls
  // cannot move them (texts_may_move); else it is taken first.
  // (run_registers has taken it already but for a FORM_FRAME_FREE return.)
  if (frame->pool == nullptr &&
      ((at.code & FORM_FRAME_FREE) == 0 || sl_machine::deferred_frame::of(frame)->texts_may_move(globals))) {
    if (const int taken = sl_machine::deferred_frame::of(frame)->take(); taken < 0) {
      *result = sl_machine::failed_at(object, at.statement, taken);
      return -1;
    }
  }
  const sl_bound_form_s& form = *at.form;
  const bool nul_held = (at.code & FORM_JOIN_NUL) != 0;
  xStringPool* const working = object.working_pool();
  const int before = working->get_pool_size();
  sl_execute_s& execute = object.execute;
  // The join's own builder and the calls' texts handed back beside it (a
  // call may run joins of its own meanwhile).
  builder_level level;
  std::string& made = *level.text;
  std::string* const handed = level.handed;
  uint32_t handed_slots = 0;
  sp_result_s results[sl_bound_form_s::MAX_USER_CALLS];
  // The words a call reads and hands back, as run_user_call gives them.
  sl_op_control_s words;
  words.statement = at.statement;
  words.local_pool = frame->pool;
  words.call_depth = static_cast<int32_t>(depth + 1);
  words.function_name = call->name;
  words.debug_mode[0] = words.debug_mode[1] = 0;
  words.debug_changed = 0;
  int calls_made = 0, term = -1;
  int32_t last_join = -1;
  int64_t integers[MOST_RULES];  // the int steps' values, by rule
  // A string variable's text (a frame's local, held or in its pool, or a
  // global) as the join reads it, up to its first NUL: false when it holds
  // no text. A local a frame not taken yet does not hold takes it.
  int taken = 0;
  auto read_variable = [&](bool global, int32_t index, std::string_view* out) __attribute__((always_inline)) {
    if (!global && frame->pool == nullptr) {
      if (sl_machine::deferred_frame::of(frame)->text_of(index, out)) return true;
      if ((taken = sl_machine::deferred_frame::of(frame)->take()) < 0) return false;
      words.local_pool = frame->pool;
    }
    variable_pool* const from = global ? globals : frame->pool;
    const vp_entry_s* const entry = from->get_record(index);
    if (entry == nullptr || entry->native_type != static_cast<uint32_t>(VP_TYPE_STRING)) return false;
    return sl_bound_elements::read_string(from, entry, out);
  };
  // What cannot go on: before any call, nothing is done and the statement
  // is the executor's; after one, the list's from the rule reached.
  auto refused = [&](size_t rule) -> int32_t {
    if (taken < 0) {
      *result = sl_machine::failed_at(object, at.statement, taken);
      return -1;
    }
    if (calls_made == 0) return at.function;
    return join_calls_taken_over(object, code, at, registers, marks, test, previous, value, frame, depth, entry, call,
                                 rule, last_join, made, results, handed_slots, handed, term, integers, words, before,
                                 result);
  };

  made.clear();
  const sl_register_operand_s* const steps = code.arguments.data() + at.first_argument;
  for (int k = 0, n = 0; k < at.argument_count; k += 2) {
    const sl_register_operand_s& operand = steps[k];
    const sl_register_operand_s& rule = steps[k + 1];
    std::string_view text;
    if (operand.immediate) {
      text = code.texts[size_t(operand.value)];
    } else if (operand.value < 4) {
      if (!read_variable(operand.value != 0, operand.slot, &text)) return refused(size_t(rule.slot));
    } else if (operand.value == 5) {
      // A call's text, up to its first NUL: as its code handed it back, or
      // where the working pool holds it.
      const int slot = operand.slot;
      if (((handed_slots >> slot) & 1) != 0) {
        text = std::string_view(handed[slot].c_str());
      } else {
        const char* const in_pool = working->get_string_pointer(results[slot].string_result_index);
        text = in_pool != nullptr ? std::string_view(in_pool) : std::string_view();
      }
    } else if (operand.value == 6) {
      // Int arithmetic as the general runner works it out (a divisor of 0
      // is the list's error, or the executor's before any call).
      k += 2;
      if (!work_out_integer(form.rules[size_t(rule.slot)], rule.slot, steps + k, registers, globals, integers))
        return refused(size_t(rule.slot));
      term = -1;
      continue;
    } else {
      // A call, as the call rule makes it: its arguments read first (a
      // guard that fails leaves it to the list), the callee's code entered
      // straight when it can be, else through its record.
      const sl_register_instruction_s& made_call = code.join_calls[size_t(operand.slot)];
      const sl_bound_rule_s& call_rule = form.rules[size_t(made_call.site)];
      const sl_bound_operand_s* const bound = form.arguments.data() + call_rule.first_argument;
      const sl_register_operand_s* const given = steps + k + 2;
      const int count = made_call.argument_count;
      k += count;
      int64_t ints[sl_machine::MOST_REGISTERS];
      sl_text_argument_s texts[sl_machine::MOST_REGISTERS];
      uint64_t text_arguments = 0;
      for (int a = 0; a < count; ++a) {
        const sl_bound_operand_s& argument = bound[a];
        if (argument.kind == SL_BOUND_INTEGER) {
          if (!read_given_integer(given[a], registers, globals, integers, &ints[a]))
            return refused(size_t(made_call.site));
          continue;
        }
        ints[a] = 0;
        text_arguments |= uint64_t(1) << a;
        std::string_view passed;
        const bool global = argument.source == SL_BOUND_GLOBAL;
        if (argument.source == SL_BOUND_LITERAL)
          passed = form.texts[size_t(argument.index)];
        else if (!read_variable(global, argument.index, &passed))
          return refused(size_t(made_call.site));
        texts[a] = sl_text_argument_s{passed.data() != nullptr ? passed.data() : "",
                                      static_cast<int32_t>(passed.size()), global,
                                      argument.source != SL_BOUND_LITERAL || given[a].value == 0};
      }
      // (A frame taken by a read above: the texts read before it lie where
      // the caller holds them, which taking the frame does not move.)
      words.local_pool = frame->pool;
      sl_function_s callee;
      const vp_entry_s* const function = globals->get_record(made_call.function);
      const sl_function_s* const outer_wish = execute.literal_wanted;
      const std::string* const outer_literal = execute.literal_returned;
      execute.literal_wanted = &callee;
      execute.literal_returned = nullptr;
      bool entered = false;
      int called = 0;
      // (The callee's code kept in the call's instruction, found again when
      // the program, the function or its code changes, as a USER_CALL keeps
      // its own.)
      const sl_register_function_s* direct = made_call.callee_code;
      if (!sl_machine::kept_code_holds(direct, object.execute.bound.get(), function)) [[unlikely]]
        made_call.callee_code = direct = direct_code_of(object, count, text_arguments, function);
      if (direct != nullptr && !sl_machine::direct_entry_open(object, depth + 1)) direct = nullptr;
      if (direct != nullptr) {
        ready_direct_call(&callee, *function, at.statement, words);
        if (short_path_open(object, callee)) {
          // (Each int fitted into its int parameter as the entry fits it; the
          // record's way, should the code not be entered, fits it the same.)
          const uint64_t all = count >= 64 ? ~uint64_t(0) : (uint64_t(1) << count) - 1;
          for (uint64_t fitted = all & ~text_arguments; fitted != 0; fitted &= fitted - 1)
            ints[__builtin_ctzll(fitted)] = sl_machine::fit_int(ints[__builtin_ctzll(fitted)]);
          // (The running code, of the same program, holds the program.)
          entered = enter_code(object, *direct, &callee, made_call.function, ints, texts, nullptr, &called, true);
          if (entered && called >= 0) script_evaluate::user_call_returned(object, &words, callee);
        }
      }
      if (!entered) {
        ready_user_call(&callee, count, words);
        for (int a = 0; a < count; ++a) {
          const sl_bound_operand_s& argument = bound[a];
          sp_parameter_s& slot = callee.call.parameter[a];
          if (argument.kind == SL_BOUND_INTEGER) {
            slot.type = VP_BASE_INTEGER;
            slot.integer_value = ints[a];
            if ((argument.source == SL_BOUND_LOCAL && frame->pool != nullptr) || argument.source == SL_BOUND_GLOBAL) {
              slot.pool = argument.source == SL_BOUND_GLOBAL ? globals : frame->pool;
              slot.variable_index = argument.index;
              slot.kind = SP_KIND_VARIABLE;
            }
            continue;
          }
          slot.type = VP_BASE_ASTRING;
          slot.direct_text = texts[a].at;
          slot.string_length = texts[a].length;
          if (argument.source == SL_BOUND_GLOBAL || (argument.source == SL_BOUND_LOCAL && frame->pool != nullptr)) {
            slot.pool = argument.source == SL_BOUND_GLOBAL ? globals : frame->pool;
            slot.variable_index = argument.index;
            slot.kind = SP_KIND_VARIABLE;
          }
        }
        called = script_evaluate::call_user_function(object, &words, made_call.function, &callee);
      }
      const std::string* const literal = execute.literal_returned;
      execute.literal_wanted = outer_wish;
      execute.literal_returned = outer_literal;
      ++calls_made;
      if (called < 0) {
        *result = sl_machine::failed_at(object, at.statement, called);
        return -1;
      }
      // Its text kept for the join that reads it: as its code handed it
      // back (a join's builder, or a literal) copied beside the builder,
      // else where the working pool holds it; another type is the list's
      // from the rule after the call.
      const int slot = call_rule.call_slot;
      term = slot;
      if (literal != nullptr) {
        handed[slot].assign(*literal);
        handed_slots |= uint32_t(1) << slot;
        level.handed_to |= uint32_t(1) << slot;
      } else {
        results[slot] = callee.call.result;
        if (callee.call.result.result_type != VP_BASE_ASTRING) return refused(size_t(made_call.site) + 1);
      }
      continue;
    }
    // Each part after the first join's two, after the text so far read up
    // to its first NUL.
    if (nul_held && n >= 2) {
      const void* nul = std::memchr(made.data(), 0, made.size());
      if (nul != nullptr) made.resize(size_t(static_cast<const char*>(nul) - made.data()));
    }
    ++n;
    made.append(text);
    if (rule.value > 0) last_join = static_cast<int32_t>(rule.value - 1), term = -1;
  }
  *previous = at.statement;
  *value = sl_statement_value_s{};
  value->debug_mode[0] = words.debug_mode[0];
  value->debug_mode[1] = words.debug_mode[1];
  value->debug_changed = words.debug_changed;
  if (at.prefix) {
    // A caller that takes the text at once (it stores it) is handed the
    // builder's text as it is; it reads it before another join of this
    // level runs.
    if (execute.literal_wanted == call && words.debug_changed == 0) {
      execute.literal_returned = &made;
      level.handed_back = true;
      const int popped = object.stack_pop();
      *result = popped < 0 ? popped : REGISTER_CALL_HANDED;
      return -1;
    }
    // Else the text in the working pool as a join's value is put there, and
    // the executor's return with it.
    int offset = 0;
    if (working->put_string(made.c_str(), made.empty() ? 1 : static_cast<int>(made.size()), &offset) < 0) {
      *result = sl_machine::failed_at(object, at.statement, sl_eval::WORKING_POOL_MEMORY);
      return -1;
    }
    value->type = VP_BASE_ASTRING;
    value->string_position = offset;
    value->string_length = static_cast<int32_t>(made.size());
    value->truth = offset != 0;
    int returned = frame->pool == nullptr ? sl_machine::deferred_frame::of(frame)->take() : 0;
    if (returned >= 0) returned = return_form_value(object, code, call, frame, entry, at.statement, *value, before);
    *result = returned < 0 ? returned : REGISTER_CALL_HANDED;
    return -1;
  }
  // The store as a join's: a text with a NUL, or a target that is not a
  // string holding a text or nothing, is the list's.
  const size_t store_rule = form.rules.size() - 1;
  variable_pool* const into = at.left.value != 0 ? globals : frame->pool;
  vp_entry_s* const target = into != nullptr ? into->get_record(at.left.slot) : nullptr;
  const uint32_t storage = target != nullptr ? target->class_word & VP_CLASS_MASK : 0;
  if (target == nullptr || target->native_type != static_cast<uint32_t>(VP_TYPE_STRING) ||
      (storage != VP_CLASS_STRING && storage != 0) || (nul_held && std::memchr(made.data(), 0, made.size()) != nullptr))
    return refused(store_rule);
  const int stored = into->store_string(at.left.slot, target, made.data(), static_cast<int>(made.size()));
  if (stored < 0) return refused(store_rule);
  value->type = VP_BASE_INTEGER;
  value->integer = sl_text_as_integer(made.c_str());
  value->truth = value->integer != 0;
  value->truncated = stored > 0 ? 1 : 0;
  *test = value->integer;
  *marks |= CLOSED | VALUED | FULL;
  if (before <= working->get_pool_size()) working->set_last_position_and_truncate(before);
  if (value->truncated) object.execute_warn_truncated(at.statement);
  // After the calls the executor goes on when the script was loaded again
  // or what watches each statement was turned on.
  if (object.execute.bound.get() != code.owner || !short_path_open(object, *call)) return at.callee;
  return static_cast<int32_t>(&at - code.code.data()) + 1;
}
