// A text joined onto a string variable on the register machine ("s += t"):
// the variable's text and the appended one read where they lie (each up to
// its first NUL), joined in a builder kept from one append to the next and
// stored into the variable, as the bound forms' general runner runs the
// string rule's store.
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_bound_machine.h"
#include "FrameWork/Support/script/script_evaluate_words.h"
#include "FrameWork/Support/script/script_frames.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/xstring_ascii.h"

namespace {

// The texts appends build, kept for the next one's storage (an append calls
// nothing, so no other can run while one is built). A very long text's
// storage is not kept.
thread_local std::string append_builder;

// A string variable that holds a text or nothing yet, as the forms' guard
// and the pool's text store take it.
bool holds_text(const vp_entry_s* variable) {
  if (variable == nullptr || variable->native_type != static_cast<uint32_t>(VP_TYPE_STRING)) return false;
  const uint32_t storage = variable->class_word & VP_CLASS_MASK;
  return storage == VP_CLASS_STRING || storage == 0;
}

// What a text's number reading is known to be whatever is appended to it
// (VP_NUMBER_BLANK, VP_NUMBER_NONE or 0), read from its start up to its
// first character past white space, as the number reader skips it (and a
// sign).
uint32_t number_mark(const char* text) {
  while (xString::detail::is_white(*text)) ++text;
  if (*text == 0) return VP_NUMBER_BLANK;
  if (*text == '+' || *text == '-') ++text;
  return *text == 0 || (*text >= '0' && *text <= '9') ? 0 : VP_NUMBER_NONE;
}

}  // namespace

// A text of white space alone reads as the text appended to it, one that
// reads as no number stays so, and only a text not known is read from its
// start.
int64_t sl_appended_number(const char* whole, int held, uint32_t before, vp_string_s* string) {
  if (before == VP_NUMBER_NONE) {
    string->number_read = VP_NUMBER_NONE;
    return 0;
  }
  const char* const from = before == VP_NUMBER_BLANK ? whole + held : whole;
  string->number_read = number_mark(from);
  return string->number_read != 0 ? 0 : sl_text_as_integer(from);
}

vp_entry_s* sl_bound::self_append_target(script& object, const sl_register_function_s& code,
                                         const sl_register_instruction_s& at, variable_local* frame) {
  variable_pool* const into = at.left.value != 0 ? object.globals.get() : frame->pool;
  if (into == nullptr) return nullptr;
  vp_entry_s* const target = into->get_record(at.left.slot);
  // (A short text is copied again for less than the append's own steps.)
  if (target == nullptr || target->native_type != static_cast<uint32_t>(VP_TYPE_STRING) ||
      (target->class_word & VP_CLASS_MASK) != VP_CLASS_STRING || target->value.string.offset <= 0 ||
      target->value.string.length < SELF_APPEND_LEAST)
    return nullptr;
  std::string_view held;
  const sl_register_operand_s& first = code.arguments[size_t(at.first_argument)];
  if (!read_register_text(object.globals.get(), code, frame, first, &held) ||
      held.size() != size_t(target->value.string.length) ||
      held.data() != into->get_string_pointer(target->value.string.offset))
    return nullptr;
  return target;
}

int32_t sl_bound::append_joined(script& object, const sl_register_function_s& code,
                                const sl_register_instruction_s& at, variable_pool* into, vp_string_s* onto,
                                const std::string& made, uint64_t* marks, int64_t* test, int* previous,
                                sl_statement_value_s* value) {
  using sl_machine::CLOSED, sl_machine::FULL, sl_machine::VALUED;
  // (No part holds a NUL: the join's literals hold none, its variables'
  // texts are read up to their first.)
  int64_t number = 0;
  if (made.size() > size_t(INT32_MAX / 2) ||
      !sl_append_reading(into, onto, made.data(), static_cast<int>(made.size()), &number))
    return sl_machine::forget_refused_store(object), at.function;
  *previous = at.statement;
  value->type = VP_BASE_INTEGER;
  value->integer = number;
  value->truth = value->integer != 0;
  *test = value->integer;
  *marks |= CLOSED | VALUED | FULL;
  return static_cast<int32_t>(&at - code.code.data()) + 1;
}

// The parts of a join from `from` on (literals holding no NUL, string
// variables) written straight after the text of string (in into) when its
// storage has room for them all, as append_joined leaves the statement: -1,
// nothing changed, for anything else.
[[gnu::always_inline]] inline int32_t sl_bound::append_rest_in_place(script& object, const sl_register_function_s& code,
                                                                     const sl_register_instruction_s& at, int from,
                                                                     variable_pool* into, vp_string_s& string,
                                                                     uint64_t* marks, int64_t* test, int* previous,
                                                                     sl_statement_value_s* value,
                                                                     variable_local* frame) {
  using sl_machine::CLOSED, sl_machine::FULL, sl_machine::VALUED;
  // (A text known to hold no NUL is the join's first part whole; an element
  // among the other parts is the join's.)
  if (string.offset <= 0 || !string.nul_free || string.length < 0) return -1;
  // Every part read and measured before a byte is written: the target
  // itself among them reads its text as it was.
  // (Left unset until read: only the parts there are.)
  struct part_s {
    const char* data;
    size_t size;
  } read[sl_bound::MOST_APPENDED_IN_PLACE];
  const sl_register_operand_s* const parts = code.arguments.data() + at.first_argument;
  int64_t total = 0;
  for (int k = from; k < at.argument_count; ++k) {
    std::string_view part;
    if (parts[k].immediate)
      part = code.texts[size_t(parts[k].value)];
    else if ((from > 1 && parts[k].value >= 2) || !sl_bound::read_register_text(object.globals.get(), code, frame, parts[k], &part))
      return -1;
    read[k] = part_s{part.data(), part.size()};
    total += static_cast<int64_t>(part.size());
  }
  const int held = string.length;
  if (held + total >= string.allocated) return -1;
  char* const to = into->get_string_pointer(string.offset);
  if (to == nullptr) return -1;
  // (As the pool's append in place writes it; a part never lies in the
  // room past the target's text, which is the target's own.)
  char* out = to + held;
  for (int k = from; k < at.argument_count; ++k) {
    if (read[k].size <= 16)
      sl_machine::copy_short(out, read[k].data, read[k].size);
    else
      std::memcpy(out, read[k].data, read[k].size);
    out += read[k].size;
  }
  *out = 0;
  const uint32_t before = string.number_read;
  if (total > 0) vp_count_growth(&string, 1);
  string.length = held + static_cast<int32_t>(total);
  string.number_read = 0;
  const int64_t number = sl_appended_number(to, held, before, &string);
  *value = sl_statement_value_s{};
  *previous = at.statement;
  value->type = VP_BASE_INTEGER;
  value->integer = number;
  value->truth = value->integer != 0;
  *test = value->integer;
  *marks |= CLOSED | VALUED | FULL;
  return static_cast<int32_t>(&at - code.code.data()) + 1;
}

int32_t sl_bound::append_parts_in_place(script& object, const sl_register_function_s& code,
                                        const sl_register_instruction_s& at, uint64_t* marks, int64_t* test,
                                        int* previous, sl_statement_value_s* value, variable_local* frame) {
  if (frame->pool == nullptr || at.argument_count > MOST_APPENDED_IN_PLACE) return -1;
  variable_pool* const into = at.left.value != 0 ? object.globals.get() : frame->pool;
  vp_entry_s* const target = into->get_record(at.left.slot);
  if (target == nullptr || target->native_type != static_cast<uint32_t>(VP_TYPE_STRING) ||
      (target->class_word & VP_CLASS_MASK) != VP_CLASS_STRING)
    return -1;
  return append_rest_in_place(object, code, at, 1, into, target->value.string, marks, test, previous, value, frame);
}

int32_t sl_bound::append_element_in_place(script& object, const sl_register_function_s& code,
                                          const sl_register_instruction_s& at, const int64_t* registers,
                                          uint64_t* marks, int64_t* test, int* previous,
                                          sl_statement_value_s* value, variable_local* frame) {
  // (The first part an element of the target's own array: one axis on
  // either side, the same element when their positions are one.)
  const sl_register_operand_s* const parts = code.arguments.data() + at.first_argument;
  const sl_register_operand_s* const read_at = code.arguments.data() + parts[0].slot;
  const sl_register_operand_s* const stored_at = code.arguments.data() + at.right.slot;
  if (frame->pool == nullptr || at.argument_count > MOST_APPENDED_IN_PLACE || at.right.immediate ||
      at.right.value != SL_JOIN_ELEMENT_AXES || (read_at[0].value & 3) != 1 || (stored_at[0].value & 3) != 1)
    return -1;
  const int64_t position = read_at[1].immediate ? read_at[1].value : registers[read_at[1].slot];
  const int64_t stored = stored_at[1].immediate ? stored_at[1].value : registers[stored_at[1].slot];
  if (position != stored || position < 0 || position > 0x7FFFFFFF) return -1;
  variable_pool* const into = at.left.value != 0 ? object.globals.get() : frame->pool;
  vp_entry_s* const target = into->get_record(at.left.slot);
  if (target == nullptr) return -1;
  // (Found, its depth raised, as the part's read and the store find it.)
  vp_string_s* const string = reinterpret_cast<vp_string_s*>(
      sl_bound_elements::element_of<static_cast<uint32_t>(VP_TYPE_STRING), int64_t(sizeof(vp_string_s))>(
          into, target, position));
  if (string == nullptr) return -1;
  return append_rest_in_place(object, code, at, 2 + static_cast<int>(parts[1].value & 3), into, *string, marks,
                              test, previous, value, frame);
}

bool sl_bound::compile_text_append(const sl_bound_form_s& form, int statement, sl_register_function_s& code,
                                   sl_register_instruction_s* made) {
  if (form.state != sl_bound_form_s::BOUND || form.rules.empty() || form.rules.size() > 2 || form.user_calls > 0 ||
      form.builtin_calls)
    return false;
  // "s += t", or "s = s + t" (the join, then its copy stored into the
  // variable it started from).
  const sl_bound_rule_s& rule = form.rules[0];
  if (form.rules.size() == 1
          ? !rule.text || rule.action != SL_BOUND_STORE || rule.op != sl_op::ADD_ASSIGN || !rule.has_left ||
                rule.kind != SL_BOUND_INTEGER
          : !rule.text || rule.action != SL_BOUND_COMPUTE || rule.op != sl_op::ADD || !rule.has_left ||
                rule.kind != SL_BOUND_TEXT)
    return false;
  if (form.rules.size() == 2) {
    const sl_bound_rule_s& store = form.rules[1];
    if (!store.text || store.action != SL_BOUND_STORE || store.op != sl_op::ASSIGN || !store.has_left ||
        store.kind != SL_BOUND_INTEGER || store.right.subscripted || store.right.source != SL_BOUND_RESULT ||
        store.right.index != 0 || store.left.subscripted || store.left.source != rule.left.source ||
        store.left.index != rule.left.index)
      return false;
  }
  // A plain string local of the frame, or a string global.
  auto variable = [&](const sl_bound_operand_s& bound, sl_register_operand_s* out) {
    if (bound.subscripted || bound.kind != SL_BOUND_TEXT || bound.index < 0 ||
        bound.native != static_cast<uint32_t>(VP_TYPE_STRING))
      return false;
    if (bound.source == SL_BOUND_GLOBAL) {
      *out = {false, bound.index, 1};
      return true;
    }
    if (bound.source != SL_BOUND_LOCAL || bound.index >= code.variables ||
        ((code.text_slots >> bound.index) & 1) == 0)
      return false;
    *out = {false, bound.index, 0};
    return true;
  };
  sl_register_operand_s target, appended;
  if (!variable(rule.left, &target)) return false;
  const sl_bound_operand_s& right = rule.right;
  if (right.source == SL_BOUND_LITERAL) {
    // (A literal holding a NUL stores a text the forms' own store takes.)
    if (right.subscripted || right.kind != SL_BOUND_TEXT || right.index < 0 ||
        size_t(right.index) >= form.texts.size() || form.texts[size_t(right.index)].find('\0') != std::string::npos)
      return false;
    appended = {true, 0, static_cast<int64_t>(code.texts.size())};
    code.texts.push_back(form.texts[size_t(right.index)]);
  } else if (!variable(right, &appended)) {
    return false;
  }
  *made = sl_register_instruction_s{};
  made->op = SL_REGISTER_TEXT_APPEND;
  made->statement = statement;
  made->form = &form;
  made->left = target;
  made->right = appended;
  return true;
}

int32_t sl_bound::hold_text_append(script& object, const sl_register_function_s& code,
                                   const sl_register_instruction_s& at, uint64_t* marks, int64_t* test, int* previous,
                                   sl_statement_value_s* value, variable_local* frame, sl_function_s* call,
                                   int* outcome) {
  using sl_machine::CLOSED, sl_machine::FULL, sl_machine::VALUED;
  sl_machine::deferred_frame* const deferred = sl_machine::deferred_frame::of(frame);
  variable_pool* const globals = object.globals.get();
  // The text appended as run_text_append reads it: a text of the code, a
  // global's, or another text local the frame holds.
  std::string_view appended;
  bool read = false;
  if (at.right.immediate)
    read = read_register_text(globals, code, frame, at.right, &appended);
  else if (at.right.value != 0)
    read = holds_text(globals->get_record(at.right.slot)) && read_register_text(globals, code, frame, at.right, &appended);
  else
    read = at.right.slot != at.left.slot && deferred->text_of(at.right.slot, &appended);
  if (!read || !deferred->append_held(at.left.slot, appended)) {
    // (Else the frame's way, taken now. A take that fails may have made
    // the frame's pool already, without the held texts: the executor
    // must not go on with it.)
    if (const int taken = deferred->take(); taken < 0) [[unlikely]] {
      *outcome = sl_machine::failed_at(object, at.statement, taken);
      return -1;
    }
    return run_text_append(object, code, at, marks, test, previous, value, frame, call);
  }
  // As run_text_append leaves the store (a plain text local's, never cut).
  *previous = at.statement;
  *value = sl_statement_value_s{};
  value->type = VP_BASE_INTEGER;
  // (Spaces alone, or spaces before what starts no number, read as 0
  // without the number reader: a text of padding is built so.)
  const char* const built = deferred->held_at(at.left.slot);
  const char* first = built;
  while (*first == ' ') ++first;
  value->integer = *first != 0 && static_cast<unsigned char>(*first) <= '9' ? sl_text_as_integer(built) : 0;
  value->truth = value->integer != 0;
  *test = value->integer;
  *marks |= CLOSED | VALUED | FULL;
  return static_cast<int32_t>(&at - code.code.data()) + 1;
}

int32_t sl_bound::run_text_append(script& object, const sl_register_function_s& code,
                                  const sl_register_instruction_s& at, uint64_t* marks, int64_t* test, int* previous,
                                  sl_statement_value_s* value, variable_local* frame, sl_function_s* call) {
  using sl_machine::CLOSED, sl_machine::FULL, sl_machine::VALUED;
  variable_pool* const globals = object.globals.get();
  // Both texts as the general runner reads them (up to their first NUL),
  // behind the guards its own would pass: anything else is the executor's,
  // with nothing of the statement done.
  variable_pool* const into = at.left.value != 0 ? globals : frame->pool;
  vp_entry_s* const target = into->get_record(at.left.slot);
  if (!holds_text(target)) return at.function;
  if (!at.right.immediate &&
      !holds_text((at.right.value != 0 ? globals : frame->pool)->get_record(at.right.slot)))
    return at.function;
  std::string_view held, appended;
  if (!read_register_text(globals, code, frame, at.left, &held) ||
      !read_register_text(globals, code, frame, at.right, &appended))
    return at.function;
  // Onto the stored text where it lies, whole (no NUL inside cuts it): the
  // appended bytes written after it, never the whole copied again.
  if (vp_string_s& string = target->value.string;
      (target->class_word & VP_CLASS_MASK) == VP_CLASS_STRING && string.offset > 0 &&
      held.size() == size_t(string.length) && held.data() == into->get_string_pointer(string.offset)) [[likely]] {
    // (Both read up to their first NUL and the target's whole.)
    int64_t number = 0;
    if (appended.size() > size_t(INT32_MAX / 2) ||
        !sl_append_reading(into, &string, appended.data(), static_cast<int>(appended.size()), &number))
      return sl_machine::forget_refused_store(object), at.function;
    *previous = at.statement;
    *value = sl_statement_value_s{};
    value->type = VP_BASE_INTEGER;
    value->integer = number;
    value->truth = value->integer != 0;
    *test = value->integer;
    *marks |= CLOSED | VALUED | FULL;
    return static_cast<int32_t>(&at - code.code.data()) + 1;
  }
  std::string& made = append_builder;
  struct keep_s {
    std::string& made;
    ~keep_s() {
      sl_trim_kept_text(made);
    }
  } keep{made};
  // (A text the process's memory cannot hold is the executor's too, which
  // reports the working pool's memory error if it cannot make it either.)
  try {
    made.assign(held);
    made.append(appended);
  } catch (const std::bad_alloc&) {
    return at.function;
  }
  // Stored, its value the joined text read as a number, as a join's store
  // on the machine leaves it (SL_REGISTER_JOIN_STORE).
  // (Each read up to its first NUL, a literal whole.)
  const int stored = into->store_string(at.left.slot, target, made.data(), static_cast<int>(made.size()),
                                        !at.right.immediate || vp_nul_free(appended.data(), appended.size()));
  if (stored < 0) return sl_machine::forget_refused_store(object), at.function;
  *value = sl_statement_value_s{};
  return plain_text_stored(object, code, at, stored, sl_text_as_integer(made.c_str()), marks, test, previous, value, call);
}
