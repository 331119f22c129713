// Keyed elements on the register machine: a subscript that is a key (a text
// literal, or the text of a string local of the frame or a string global)
// is found on its axis as the subscript fetch finds it, or for a store's
// target made there, into a register that the element instructions then
// take as they take an int subscript. A key the fetch refuses, and one a
// read does not find, go on at the statement's hand-over with nothing of
// the statement done. Making a key is the one thing done before the store
// that follows it: the executor's fetch finds that key again and changes
// nothing, so a hand-over after it leaves the array as the executor would.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_bound_elements.h"
#include "FrameWork/Support/script/script_bound_machine.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"
#include "FrameWork/Support/script/script_frames.h"
#include "FrameWork/Support/script/script_operand_steps.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/ansi_case_table.h"

namespace {

bool joined_parts_of(const sl_bound_form_s& form, const std::vector<const sl_bound_operand_s*>& operands,
                     sl_register_function_s& code, std::vector<sl_register_operand_s>* parts, bool* nul);

// The parts of the join of rule `last` of a form (the chain of joins it
// ends, each one's left side the one before) as a JOIN_KEY's operands:
// false for a part it does not read (anything but a text literal, a string
// local of the frame or a string global).
bool joined_parts(const sl_bound_form_s& form, int32_t last, sl_register_function_s& code,
                  std::vector<sl_register_operand_s>* parts, bool* nul) {
  std::vector<const sl_bound_operand_s*> operands;
  *nul = false;
  // A built-in's call: its mark, its text, then its ints; its text that of
  // another such call (its parts in its place), nested no deeper.
  if (last >= 0 && size_t(last) < form.rules.size() && form.key_join(size_t(last)) &&
      form.rules[size_t(last)].action == SL_BOUND_USER_CALL) {
    const sl_bound_rule_s& call = form.rules[size_t(last)];
    if (!call.builtin || !sl_keyed_text_call(call.code, call.argument_count)) return false;
    parts->push_back({true, SL_KEY_PART_CALL, static_cast<int64_t>(call.code)});
    for (int a = 0; a < call.argument_count; ++a) {
      const sl_bound_operand_s& given = form.arguments[size_t(call.first_argument + a)];
      if (a == 0 && given.source == SL_BOUND_CALL_RESULT) {
        if (parts->size() != 1 || given.subscripted || given.index < 0 || given.index >= last) return false;
        if (!joined_parts(form, given.index, code, parts, nul)) return false;
        if (parts->size() < 3 || !(*parts)[1].immediate || (*parts)[1].slot != SL_KEY_PART_CALL ||
            ((*parts)[2].immediate && (*parts)[2].slot == SL_KEY_PART_CALL))
          return false;
      } else if (a == 0) {
        operands.assign(1, &given);
        std::vector<sl_register_operand_s> text;
        if (!joined_parts_of(form, operands, code, &text, nul)) return false;
        parts->insert(parts->end(), text.begin(), text.end());
      } else if (given.kind == SL_BOUND_INTEGER && !given.subscripted && given.source == SL_BOUND_LITERAL) {
        parts->push_back({true, 0, given.literal});
      } else if (given.kind == SL_BOUND_INTEGER && !given.subscripted && given.source == SL_BOUND_LOCAL &&
                 given.native == static_cast<uint32_t>(VP_TYPE_INT) && sl_machine::held_local(code, given)) {
        parts->push_back({false, given.index, 0});
      } else if (given.kind == SL_BOUND_INTEGER && !given.subscripted && given.source == SL_BOUND_RESULT &&
                 given.index >= 0 && given.index < last) {
        // (An int rule's value, worked out into its register before.)
        parts->push_back({false, code.variables + given.index, 0});
      } else if (!given.subscripted && given.source == SL_BOUND_CALL_RESULT && given.index >= 0 &&
                 given.index < last && form.rules[size_t(given.index)].builtin &&
                 !form.key_join(size_t(given.index))) {
        // (A built-in's int, which its site put into the rule's register.)
        parts->push_back({false, code.variables + given.index, 0});
      } else {
        return false;
      }
    }
    return true;
  }
  for (int32_t r = last;;) {
    if (r < 0 || size_t(r) >= form.rules.size() || !form.key_join(size_t(r))) return false;
    const sl_bound_rule_s& rule = form.rules[size_t(r)];
    operands.push_back(&rule.right);
    if (rule.left.source != SL_BOUND_RESULT) {
      operands.push_back(&rule.left);
      break;
    }
    r = rule.left.index;
  }
  std::reverse(operands.begin(), operands.end());
  return joined_parts_of(form, operands, code, parts, nul);
}

// Texts as a JOIN_KEY's parts.
bool joined_parts_of(const sl_bound_form_s& form, const std::vector<const sl_bound_operand_s*>& operands,
                     sl_register_function_s& code, std::vector<sl_register_operand_s>* parts, bool* nul) {
  for (size_t k = 0; k < operands.size(); ++k) {
    const sl_bound_operand_s& part = *operands[k];
    if (part.subscripted || part.kind != SL_BOUND_TEXT || part.index < 0) return false;
    if (part.source == SL_BOUND_LITERAL) {
      if (size_t(part.index) >= form.texts.size()) return false;
      const std::string& text = form.texts[size_t(part.index)];
      *nul = *nul || text.find('\0') != std::string::npos;
      parts->push_back({true, 0, static_cast<int64_t>(code.texts.size())});
      code.texts.push_back(text);
    } else if (part.native != static_cast<uint32_t>(VP_TYPE_STRING)) {
      return false;
    } else if (part.source == SL_BOUND_GLOBAL) {
      parts->push_back({false, part.index, 1});
    } else if (part.source == SL_BOUND_LOCAL && part.index < code.variables &&
               ((code.text_slots >> part.index) & 1) != 0) {
      parts->push_back({false, part.index, 0});
    } else {
      return false;
    }
  }
  return true;
}

// Whether the joins of rules a and b of a form join the same parts.
bool same_join(const sl_bound_form_s& form, int32_t a, int32_t b) {
  auto same_part = [&](const sl_bound_operand_s& x, const sl_bound_operand_s& y) {
    if (x.source != y.source || x.subscripted || y.subscripted || x.kind != y.kind) return false;
    if (x.source == SL_BOUND_LITERAL)
      return size_t(x.index) < form.texts.size() && size_t(y.index) < form.texts.size() &&
             form.texts[size_t(x.index)] == form.texts[size_t(y.index)];
    return x.index == y.index && x.native == y.native;
  };
  for (;;) {
    if (a < 0 || b < 0 || size_t(a) >= form.rules.size() || size_t(b) >= form.rules.size()) return false;
    const sl_bound_rule_s &x = form.rules[size_t(a)], &y = form.rules[size_t(b)];
    // (Two calls of one built-in given the same values.)
    if (x.action == SL_BOUND_USER_CALL || y.action == SL_BOUND_USER_CALL) {
      if (x.action != y.action || x.code != y.code || x.argument_count != y.argument_count) return false;
      for (int n = 0; n < x.argument_count; ++n) {
        const sl_bound_operand_s& p = form.arguments[size_t(x.first_argument + n)];
        const sl_bound_operand_s& q = form.arguments[size_t(y.first_argument + n)];
        if (p.kind == SL_BOUND_INTEGER ? p.kind != q.kind || p.source != q.source || p.subscripted ||
                                             q.subscripted || p.literal != q.literal || p.index != q.index
                                       : !same_part(p, q))
          return false;
      }
      return true;
    }
    if (!same_part(x.right, y.right) || (x.left.source == SL_BOUND_RESULT) != (y.left.source == SL_BOUND_RESULT))
      return false;
    if (x.left.source != SL_BOUND_RESULT) return same_part(x.left, y.left);
    a = x.left.index;
    b = y.left.index;
  }
}

}  // namespace

bool sl_bound::compile_joined_key(const sl_bound_form_s& form, const sl_bound_operand_s& element, int axis,
                                  bool target, int statement, sl_register_function_s& code, int32_t* scratch,
                                  sl_register_instruction_s* key, const sl_register_operand_s* before) {
  // (Only in a statement whose other calls are built-ins that only read
  // their texts, or that calls nothing: what its checks hand over at is the
  // statement's start, whose operation list joins it again.)
  const sl_bound_value_s& joined = form.axis_of(element, axis);
  if (joined.kind != SL_BOUND_TEXT || (joined.source != SL_BOUND_RESULT && joined.source != SL_BOUND_CALL_RESULT) ||
      !form.keys_by_joins || (!form.key_readers && (form.user_calls > 0 || form.builtin_calls)) ||
      joined.index < 0 || !form.key_join(size_t(joined.index)))
    return false;
  // (A store's key on a later axis after an int that is no literal is
  // left to the operation list, whose way with it costs less than the
  // store's hand-over there.)
  for (int k = 0; target && k < axis; ++k) {
    const sl_bound_value_s& earlier = form.axis_of(element, k);
    if (earlier.kind != SL_BOUND_TEXT && earlier.source != SL_BOUND_LITERAL) return false;
  }
  sl_register_instruction_s join;
  join.op = SL_REGISTER_JOIN_KEY;
  join.statement = statement;
  join.site = joined.index;
  std::vector<sl_register_operand_s> parts;
  bool nul = false;
  if (!joined_parts(form, joined.index, code, &parts, &nul)) return false;
  join.code = nul ? JOIN_LITERAL_NUL : 0;
  // (The last error is the last call's in rule order, a reader's or
  // another key's, whichever instruction comes later: the keys of a
  // target's later axes are called first.)
  for (size_t r = size_t(joined.index) + 1; r < form.rules.size(); ++r)
    if (form.rules[r].action == SL_BOUND_CALL || form.rules[r].builtin) join.code |= JOIN_KEY_QUIET;
  join.left = {true, 0, static_cast<int64_t>(code.texts.size())};
  code.texts.emplace_back();
  join.first_argument = static_cast<int32_t>(code.key_parts.size());
  join.argument_count = static_cast<int32_t>(parts.size());
  if (!key_instruction(form, element, axis, target, statement, code, scratch, key, before, join.left.value))
    return false;
  code.key_parts.insert(code.key_parts.end(), parts.begin(), parts.end());
  code.code.push_back(join);
  return true;
}

bool sl_bound::compile_key_subscript(const sl_bound_form_s& form, const sl_bound_operand_s& element, int axis,
                                     bool target, int statement, sl_register_function_s& code, int32_t* scratch,
                                     sl_register_operand_s* out, const sl_register_operand_s* before) {
  sl_register_instruction_s made;
  // A key that is a join: its text joined by a JOIN_KEY into a text of the
  // code, which the KEY after it reads as a literal.
  const sl_bound_value_s& key = form.axis_of(element, axis);
  if (key.kind == SL_BOUND_TEXT && (key.source == SL_BOUND_RESULT || key.source == SL_BOUND_CALL_RESULT)) {
    if (!compile_joined_key(form, element, axis, target, statement, code, scratch, &made, before)) return false;
  } else if (!key_instruction(form, element, axis, target, statement, code, scratch, &made, before)) {
    return false;
  }
  // A read's key: when its element's LOAD_ELEMENTS follows it alone, a
  // key not there reads as the empty value there, as the fetch reads it
  // once it takes the int subscripts on the other axes (same_key takes the
  // mark off a KEY found again, but for another read of a list's element).
  // (Not a character of a string element.)
  made.number_texts = !target &&
                      (element.more_subscripts == 0 || element.native != static_cast<uint32_t>(VP_TYPE_STRING));
  code.code.push_back(made);
  *out = {false, made.result, 0};
  return true;
}

bool sl_bound::compile_given_join(const sl_bound_form_s& form, int32_t last, int statement,
                                  sl_register_function_s& code, int64_t* text) {
  std::vector<sl_register_operand_s> parts;
  bool nul = false;
  if (!joined_parts(form, last, code, &parts, &nul) || nul || parts.size() < 2) return false;
  sl_register_instruction_s join;
  join.op = SL_REGISTER_JOIN_KEY;
  join.statement = statement;
  join.site = last;
  join.left = {true, 0, static_cast<int64_t>(code.texts.size())};
  code.texts.emplace_back();
  join.first_argument = static_cast<int32_t>(code.key_parts.size());
  join.argument_count = static_cast<int32_t>(parts.size());
  code.key_parts.insert(code.key_parts.end(), parts.begin(), parts.end());
  code.code.push_back(join);
  *text = join.left.value;
  return true;
}

bool sl_bound::key_instruction(const sl_bound_form_s& form, const sl_bound_operand_s& element, int axis, bool target,
                               int statement, sl_register_function_s& code, int32_t* scratch,
                               sl_register_instruction_s* out, const sl_register_operand_s* before, int64_t joined) {
  constexpr int MOST = sl_machine::MOST_REGISTERS;
  const sl_bound_value_s& key = form.axis_of(element, axis);
  if (key.kind != SL_BOUND_TEXT || key.index < 0 || *scratch >= MOST || axis > element.more_subscripts)
    return false;
  const bool frame_array = code.in_frame(element);
  if ((!frame_array && element.source != SL_BOUND_GLOBAL) || element.index < 0) return false;
  // A key made on a later axis follows the fetch of the axes before it,
  // which may refuse them: those must be keys or literals it takes, or
  // ints the KEY checks first.
  bool checks = false;
  for (int k = 0; target && k < axis; ++k) {
    const sl_bound_value_s& earlier = form.axis_of(element, k);
    if (earlier.kind != SL_BOUND_TEXT &&
        (earlier.source != SL_BOUND_LITERAL || earlier.kind != SL_BOUND_INTEGER || earlier.literal < 0 ||
         earlier.literal > 0x7FFFFFFF)) {
      if (before == nullptr || earlier.kind != SL_BOUND_INTEGER) return false;
      checks = true;
    }
  }
  sl_register_instruction_s made;
  made.op = SL_REGISTER_KEY;
  made.statement = statement;
  made.function = element.index;
  made.code = element.native;
  made.prefix = frame_array;
  made.unary = target;
  made.right = {true, 0, axis};
  if (joined >= 0) {
    made.left = {true, SL_KEY_JOINED, joined};
  } else if (key.source == SL_BOUND_LITERAL) {
    if (size_t(key.index) >= form.texts.size()) return false;
    made.left = {true, 0, static_cast<int64_t>(code.texts.size())};
    code.texts.push_back(form.texts[size_t(key.index)]);
  } else if (key.native != static_cast<uint32_t>(VP_TYPE_STRING)) {
    return false;
  } else if (key.source == SL_BOUND_GLOBAL) {
    made.left = {false, key.index, 1};
  } else if (key.source == SL_BOUND_LOCAL && key.index < code.variables && ((code.text_slots >> key.index) & 1) != 0) {
    made.left = {false, key.index, 0};
  } else {
    return false;
  }
  if (checks) {
    made.first_argument = static_cast<int32_t>(code.arguments.size());
    made.argument_count = axis;
    code.arguments.insert(code.arguments.end(), before, before + axis);
  }
  made.result = (*scratch)++;
  made.site = static_cast<int32_t>(code.key_memos.size());
  sl_key_memo_s& memo = code.key_memos.emplace_back();
  code.key_ways.emplace_back();
  memo.seed = variable_pool::key_seed(made.function, axis);
  *out = made;
  return true;
}

int32_t sl_bound::same_key(const sl_bound_form_s& form, const sl_bound_operand_s& element, int axis, int statement,
                           sl_register_function_s& code, bool read_again) {
  const int32_t found = found_same_key(form, element, axis, statement, code);
  // (Its position is read by more than the element after it now.)
  if (found >= 0 && !read_again)
    for (size_t i = code.code.size(); i-- > 0 && code.code[i].statement == statement;)
      if (code.code[i].op == SL_REGISTER_KEY && code.code[i].result == found) code.code[i].number_texts = false;
  return found;
}

int32_t sl_bound::found_same_key(const sl_bound_form_s& form, const sl_bound_operand_s& element, int axis,
                                 int statement, const sl_register_function_s& code) {
  const sl_bound_value_s& key = form.axis_of(element, axis);
  if (key.kind != SL_BOUND_TEXT || key.index < 0 || element.index < 0) return -1;
  const bool frame_array = code.in_frame(element);
  // (Back over the statement's instructions; a call among them, which may
  // change the key's text or the array, ends the search.)
  for (size_t i = code.code.size(); i-- > 0 && code.code[i].statement == statement;) {
    const sl_register_instruction_s& made = code.code[i];
    if (made.op == SL_REGISTER_CALL || made.op == SL_REGISTER_CALL_LATE || made.op == SL_REGISTER_USER_CALL ||
        made.op == SL_REGISTER_BUILTIN || made.op == SL_REGISTER_BUILTIN_IF || made.op == SL_REGISTER_FORM ||
        made.op == SL_REGISTER_FORM_IF)
      return -1;
    if (made.op != SL_REGISTER_KEY || made.function != element.index || made.prefix != frame_array ||
        made.code != element.native || made.right.value != axis)
      continue;
    // (A joined key's KEY reads a text its JOIN_KEY writes: the same key
    // when the two joins join the same parts.)
    const bool joined = made.left.immediate && made.left.slot == SL_KEY_JOINED;
    if (key.source == SL_BOUND_RESULT || (key.source == SL_BOUND_CALL_RESULT && form.key_join(size_t(key.index)))) {
      if (joined && i > 0 && code.code[i - 1].op == SL_REGISTER_JOIN_KEY &&
          same_join(form, code.code[i - 1].site, key.index))
        return made.result;
    } else if (joined) {
      continue;
    } else if (key.source == SL_BOUND_LITERAL) {
      if (made.left.immediate && size_t(key.index) < form.texts.size() &&
          code.texts[size_t(made.left.value)] == form.texts[size_t(key.index)])
        return made.result;
    } else if (!made.left.immediate && made.left.slot == key.index &&
               made.left.value == (key.source == SL_BOUND_GLOBAL ? 1 : 0)) {
      return made.result;
    }
  }
  return -1;
}

namespace {

// A string variable's stored bytes as they lie, a NUL among them or not
// (a key read through them is plain only without one): false when the
// pool is to read the variable (another type or class).
[[gnu::always_inline]] inline bool stored_bytes(variable_pool* pool, const vp_entry_s* entry, std::string_view* out) {
  const uint32_t storage = entry->class_word & VP_CLASS_MASK;
  if ((storage != VP_CLASS_STRING && storage != 0) || entry->native_type != static_cast<uint32_t>(VP_TYPE_STRING))
    return false;
  const vp_string_s& string = entry->value.string;
  const char* text = string.offset > 0 ? pool->text_in_place(string.offset) : nullptr;
  *out = text != nullptr && string.length > 0 ? std::string_view(text, size_t(string.length)) : std::string_view();
  return true;
}

// A text up to its first NUL.
std::string_view up_to_nul(std::string_view text) {
  const void* nul = text.empty() ? nullptr : std::memchr(text.data(), 0, text.size());
  return nul == nullptr ? text : text.substr(0, size_t(static_cast<const char*>(nul) - text.data()));
}

// The element of a key a KEY made for an update, set to its type's empty
// value (the position may hold one still after the axis's depth was set
// back).
bool emptied(variable_pool* pool, const sl_register_instruction_s& at, vp_subscript_s* subscript) {
  subscript->count = 1;
  subscript->reserved = 0;
  return (at.code == static_cast<uint32_t>(VP_TYPE_FLOAT) ? pool->set_value(at.function, subscript, 0.0)
                                                          : pool->set_value(at.function, subscript, int64_t(0))) >= 0;
}

}  // namespace

bool sl_bound::run_key(script& object, const sl_register_function_s& code, const sl_register_instruction_s& at,
                       int64_t* registers, variable_local* frame) {
  // (The register a KEY leaves its position in holds none unless it is
  // found below: a key made, or not there, is looked up again.)
  if (at.callee >= 0) registers[at.callee] = -1;
  variable_pool* const pool = at.prefix ? frame->pool : object.globals.get();
  const vp_entry_s* array = pool->get_record(at.function);
  const int axis = static_cast<int>(at.right.value);
  if (array == nullptr || array->native_type != at.code || array->class_word != VP_CLASS_ARRAY ||
      axis >= (array->value.array.axis_byte & VP_AXIS_COUNT_MASK))
    return false;
  // The key's text as the fetch copies it out: up to its first NUL. A
  // string local of a frame taken, the common key, is read as its bytes
  // lie: a plain key holds no NUL, so what is plain is the text up to it.
  std::string_view text;
  const vp_entry_s* local =
      !at.left.immediate && at.left.value == 0 && frame->pool != nullptr ? frame->pool->get_record(at.left.slot) : nullptr;
  if (!(local != nullptr && stored_bytes(frame->pool, local, &text)) &&
      !read_register_text(object.globals.get(), code, frame, at.left, &text))
    return false;
  // A key of 1 to 79 characters the fetch takes as it is (no control
  // character, no space at either end) is found where its text lies; a
  // read's that no record holds is missing as the fetch finds it so.
  bool plain = sl_machine::plain_key(text);
  const bool whole = plain;
  if (!plain) [[unlikely]] {
    // (A variable's text is read up to its first NUL; a literal's is cut there.)
    text = up_to_nul(text);
    plain = sl_machine::plain_key(text);
  }
  // (KEY_MISSING in the result's register: the register loop's look-up of
  // these bytes, just made, did not find them.)
  if (plain && !(whole && registers[at.result] == KEY_MISSING)) [[likely]] {
    const int position = pool->array_key_text_position(at.function, axis, text.data(), text.size());
    if (position >= 0) {
      registers[at.result] = position;
      // (Kept for the next run when its bytes as they lie were the key.)
      if (whole) sl_machine::remember_key(code, at, pool, position, text.size());
      return true;
    }
  }
  // (Of a list alone, whose element one subscript names.)
  const bool made_for_update =
      at.key_made_for_update() && (array->value.array.axis_byte & VP_AXIS_COUNT_MASK) == 1;
  const bool read = !at.unary && !made_for_update;
  if (plain && read) {
    if (!at.key_missing_reads_empty()) return false;
    registers[at.result] = KEY_MISSING;
    return true;
  }
  // (The ints before a key made, which the fetch checks first.)
  for (int32_t n = 0; n < at.argument_count; ++n) {
    const sl_register_operand_s& earlier = code.arguments[size_t(at.first_argument + n)];
    const int64_t position = earlier.immediate ? earlier.value : registers[earlier.slot];
    if (position < 0 || position > 0x7FFFFFFF) return false;
  }
  char key[VP_KEY_SIZE + 1];
  const int length = script_operand::copy_key(text.empty() ? "" : text.data(), static_cast<int>(text.size()), key);
  vp_subscript_s subscript{};
  subscript.reserved = read ? SL_ACCESS_READ : 0;
  const int32_t depth = array->value.array.axis[axis].depth;
  if (script_operand::key_subscript(object, pool, at.function, axis, key, length, read, &subscript) < 0)
    return false;
  if (subscript.reserved & SL_ACCESS_KEY_MISSING) {
    if (!at.key_missing_reads_empty()) return false;
    registers[at.result] = KEY_MISSING;
    return true;
  }
  // A key made takes the position past the axis's depth: its element
  // emptied, as the read of a key not there reads it whatever the position
  // held before (the store after it writes it again at once).
  if (made_for_update && subscript.index[axis] > depth && !emptied(pool, at, &subscript)) return false;
  registers[at.result] = subscript.index[axis];
  return true;
}

namespace {

// A keyed call given another's text ("MakeLowerCase(GetStringSegment(t,
// 4, n))"): the inner text made first, into a copy of its own, each
// built-in started in its call's order (the last error the outer one's).
// What either refuses is the statement's to make again from its start.
// (quiet: neither started, JOIN_KEY_QUIET.)
template <typename Read>
[[gnu::noinline]] bool nested_key_text(script& object, const sl_register_instruction_s& at,
                                       const sl_register_operand_s* parts, const int64_t* registers,
                                       std::string& made, bool quiet, Read read_part) {
  int32_t next = 3;
  const auto call_text = [&](uint32_t built_in, std::string_view text, std::string* into) {
    text = up_to_nul(text);
    if (built_in == sl_machine::GET_STRING_SEGMENT) {
      if (next + 2 > at.argument_count) return false;
      int64_t given[2];
      for (int n = 0; n < 2; ++n) {
        const sl_register_operand_s& operand = parts[next + n];
        given[n] = operand.immediate ? operand.value : registers[operand.slot];
        if (given[n] < INT32_MIN || given[n] > INT32_MAX) return false;
      }
      next += 2;
      size_t start = 0, length = 0;
      int error = 0;
      if (!sl_segment_of(text, true, static_cast<int>(given[0]), static_cast<int>(given[1]), &start, &length) &&
          (error = sl_segment_past_end(text, true, static_cast<int>(given[0]), &start, &length)) == 0)
        return false;
      into->assign(text.empty() ? "" : text.data() + start, length);
      if (quiet) return true;
      script_evaluate::start_builtin(object, built_in);
      if (error != 0) object.set_last_error(error);
      return true;
    }
    into->resize(text.size());
    xString::map_case(into->data(), text.data(), text.size(),
                      built_in == sl_machine::MAKE_LOWER_CASE ? xString::ansi_case_table().lower
                                                              : xString::ansi_case_table().upper);
    if (!quiet) script_evaluate::start_builtin(object, built_in);
    return true;
  };
  std::string_view text;
  std::string given;
  if (at.argument_count < 3 || !read_part(parts[2], &text) ||
      !call_text(static_cast<uint32_t>(parts[1].value), text, &given) ||
      !call_text(static_cast<uint32_t>(parts[0].value), given, &made))
    return false;
  return next == at.argument_count;
}

}  // namespace

bool sl_bound::join_key_text(script& object, const sl_register_function_s& code, const sl_register_instruction_s& at,
                             const int64_t* registers, variable_local* frame) {
  // (The code's text, written here and read by the KEY just after: no call
  // comes between, so no other run of this code reads it meanwhile.)
  std::string& made = const_cast<std::string&>(code.texts[size_t(at.left.value)]);
  sl_trim_kept_text(made);
  made.clear();
  // As the join rule joins them: the first two side by side, then each
  // next one after the text so far read up to its first NUL (which only a
  // literal part may bring).
  const sl_register_operand_s* const parts = code.key_parts.data() + at.first_argument;
  const bool nul_held = (at.code & JOIN_LITERAL_NUL) != 0;
  variable_pool* const globals = object.globals.get();
  // (A variable of a pool at hand read where its text lies, as
  // read_register_text reads it.)
  auto read_part = [&](const sl_register_operand_s& operand, std::string_view* part) {
    if (operand.immediate) {
      *part = code.texts[size_t(operand.value)];
      return true;
    }
    variable_pool* const pool = operand.value != 0 ? globals : frame->pool;
    const vp_entry_s* const variable = pool != nullptr ? pool->get_record(operand.slot) : nullptr;
    return (variable != nullptr && sl_bound_elements::read_string(pool, variable, part)) ||
           read_register_text(globals, code, frame, operand, part);
  };
  try {
    // A built-in's call: its text made as the built-in makes it, read up
    // to its first NUL (what it refuses is the call's to make, at the
    // statement's start), the built-in started as its call starts.
    if (at.argument_count >= 2 && parts[0].immediate && parts[0].slot == SL_KEY_PART_CALL) {
      const uint32_t built_in = static_cast<uint32_t>(parts[0].value);
      // (A call given another's text: out of line, the common call stays short.)
      if (parts[1].immediate && parts[1].slot == SL_KEY_PART_CALL) [[unlikely]]
        return nested_key_text(object, at, parts, registers, made, (at.code & JOIN_KEY_QUIET) != 0, [&](const sl_register_operand_s& operand,
                                                                        std::string_view* part) {
          return read_part(operand, part);
        });
      std::string_view text;
      if (!read_part(parts[1], &text)) return false;
      text = up_to_nul(text);
      if (built_in == sl_machine::GET_STRING_SEGMENT) {
        if (at.argument_count != 4) return false;
        int64_t given[2];
        for (int n = 0; n < 2; ++n) {
          const sl_register_operand_s& operand = parts[2 + n];
          given[n] = operand.immediate ? operand.value : registers[operand.slot];
          if (given[n] < INT32_MIN || given[n] > INT32_MAX) return false;
        }
        size_t start = 0, length = 0;
        int error = 0;
        if (!sl_segment_of(text, true, static_cast<int>(given[0]), static_cast<int>(given[1]), &start, &length) &&
            (error = sl_segment_past_end(text, true, static_cast<int>(given[0]), &start, &length)) == 0)
          return false;
        made.assign(text.empty() ? "" : text.data() + start, length);
        if (at.code & JOIN_KEY_QUIET) return true;
        script_evaluate::start_builtin(object, built_in);
        if (error != 0) [[unlikely]]
          object.set_last_error(error);
        return true;
      } else {
        made.resize(text.size());
        xString::map_case(made.data(), text.data(), text.size(),
                          built_in == sl_machine::MAKE_LOWER_CASE ? xString::ansi_case_table().lower
                                                                  : xString::ansi_case_table().upper);
      }
      if (!(at.code & JOIN_KEY_QUIET)) script_evaluate::start_builtin(object, built_in);
      return true;
    }
    for (int32_t k = 0; k < at.argument_count; ++k) {
      std::string_view part;
      if (!read_part(parts[k], &part)) return false;
      if (nul_held && k >= 2) made.resize(up_to_nul(made).size());
      made.append(part);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

int sl_segment_past_end(std::string_view text, bool known, int position, size_t* start, size_t* length) {
  if (position < 0) return 0;
  const size_t at = static_cast<size_t>(position);
  const size_t measured = known || text.empty() ? text.size() : strnlen(text.data(), text.size());
  *start = std::min(at, measured);
  *length = at < measured ? measured - at : 0;
  return at < measured ? 2 : 1;
}

bool sl_keyed_text_call(uint32_t code, int argument_count) {
  return ((code == sl_machine::MAKE_LOWER_CASE || code == sl_machine::MAKE_UPPER_CASE) && argument_count == 1) ||
         (code == sl_machine::GET_STRING_SEGMENT && argument_count == 3);
}

int sl_bound::made_target_keys(script& object, const sl_register_function_s& code,
                               const sl_register_call_site_s& site, int64_t* registers, variable_local* frame) {
  // The fetch's order: the axes one by one, an int subscript checked, a key
  // made, so that a refusal leaves no key on a later axis.
  size_t next = 0;
  for (int k = 0; k < site.stored.axes; ++k) {
    if (next == site.target_keys.size() || site.target_keys[next].right.value != k) {
      const sl_register_operand_s& operand = code.arguments[size_t(site.stored.first + k)];
      const int64_t position = operand.immediate ? operand.value : registers[operand.slot];
      if (position < 0 || position > 0x7FFFFFFF) return sl_eval::SUBSCRIPT_OVERFLOW;
      continue;
    }
    const sl_register_instruction_s& at = site.target_keys[next++];
    registers[at.result] = -1;
    if (run_key(object, code, at, registers, frame)) [[likely]]
      continue;
    // Refused: made again as the fetch makes it, for its error.
    variable_pool* const pool = at.prefix ? frame->pool : object.globals.get();
    std::string_view text;
    if (pool == nullptr || !read_register_text(object.globals.get(), code, frame, at.left, &text))
      return sl_eval::SUBSCRIPT_INTEGER;
    text = up_to_nul(text);
    char key[VP_KEY_SIZE + 1];
    const int length = script_operand::copy_key(text.empty() ? "" : text.data(), static_cast<int>(text.size()), key);
    vp_subscript_s subscript{};
    if (const int made = script_operand::key_subscript(object, pool, at.function, k, key, length, false, &subscript);
        made < 0)
      return made;
    registers[at.result] = subscript.index[k];
  }
  return 0;
}

// ArrayFindKeyName and ArrayIsKeyName given a whole array, a text literal or
// string local and at most an int literal axis, and ArrayGetAxisDepth given
// a whole array and at most such an axis, their value an int the statement
// takes (its value, an int local's store, a comparison, the arithmetic
// after it).
void sl_bound::mark_key_query(sl_register_call_site_s* site) {
  using site_s = sl_register_call_site_s;
  site->key_query = site_s::NO_KEY_QUERY;
  const uint8_t query = site->code == 0x100066   ? site_s::FIND_KEY
                        : site->code == 0x10006A ? site_s::IS_KEY
                        : site->code == 0x100069 ? site_s::AXIS_DEPTH
                                                 : 0;
  const size_t count = site->arguments.size();
  // (The depth's axis, when given, comes where a key's text would.)
  const size_t texts = query == site_s::AXIS_DEPTH ? 0 : 1;
  if (query == 0 || count < 1 + texts || count > 2 + texts || site->arguments[0].source != site_s::WHOLE_ARRAY ||
      (texts == 1 && site->arguments[1].source != site_s::TEXT_LITERAL &&
       site->arguments[1].source != site_s::TEXT_LOCAL))
    return;
  if (count == 2 + texts) {
    const site_s::argument_s& axis = site->arguments[1 + texts];
    if (axis.source != site_s::INTEGER || !axis.value.immediate || axis.local >= 0 || axis.value.value < 0 ||
        axis.value.value > 0x7FFFFFFF)
      return;
  }
  if (site->use != site_s::VALUE && site->use != site_s::STORE_INTEGER && site->use != site_s::COMPARE &&
      site->use != site_s::RESULT)
    return;
  site->key_query = query;
  if (query != site_s::AXIS_DEPTH) {
    site->key_seed = variable_pool::key_seed(site->arguments[0].element.variable,
                                             count == 3 ? static_cast<int>(site->arguments[2].value.value) : 0);
    site->key_ways = std::make_unique<sl_key_query_way_s[]>(sl_key_query_way_s::WAYS);
  }
  // A comparison with a literal whose truth the found key's position does
  // not change: its two truths worked out now.
  site->key_answers = 0;
  if (query == site_s::AXIS_DEPTH || site->use != site_s::COMPARE || !site->comparand.immediate) return;
  const uint32_t op = site->compare;
  if (op != sl_op::EQ && op != sl_op::NE && op != sl_op::LT && op != sl_op::GT && op != sl_op::LE &&
      op != sl_op::GE)
    return;
  const int64_t literal = site->comparand.value;
  const auto truth = [&](int64_t value) { return sl_machine::site_compares(op, site->swapped, value, literal); };
  // (Positions are 0 to 0x7FFFFFFF; each operator's truth over them is one
  // way or the other past a single bound, which an == or != must not hold.)
  const bool found = query == site_s::IS_KEY ? truth(1) : truth(0);
  if (query == site_s::FIND_KEY &&
      (truth(0x7FFFFFFF) != found || ((op == sl_op::EQ || op == sl_op::NE) && literal >= 0 && literal <= 0x7FFFFFFF)))
    return;
  const bool missing = truth(query == site_s::IS_KEY ? 0 : -1);
  site->key_below = query == site_s::IS_KEY ? 0 : -1;
  site->key_answers = static_cast<uint8_t>(site_s::KEY_ANSWERED | (found ? 2 : 0) | (missing ? 1 : 0));
}

namespace {

// The way of a key query's site holding a key of 1 or more bytes, the one
// its bytes choose: a key found while its pool has dropped no key, whose
// record holds these bytes still (a text with a NUL among them is never a
// record's name); a key not there by its bytes, while the pool has made no
// key since; else null.
[[gnu::always_inline]] inline const sl_key_query_way_s* way_holding(const sl_register_call_site_s& site,
                                                                    variable_pool* owner, std::string_view text) {
  const sl_key_query_way_s& way = site.key_ways[sl_key_query_way_s::way_of(text.data(), text.size())];
  if (way.epoch == owner->key_epoch() && text.size() == way.length &&
      (way.record >= 0 ? owner->key_record_holds(way.record, text.data(), text.size())
                       : way.made == owner->keys_made() && vp_keys::same_bytes(way.bytes, text.data(), text.size())))
    return &way;
  return nullptr;
}

}  // namespace

// A key query's key that the way its bytes choose does not hold: looked
// up on its array's axis and kept in that way (a key found, or a plain key
// of few bytes not there). (Out of line: a way's answer is the common run,
// and keeps fewer values at hand without it.)
[[gnu::noinline]] int sl_bound::query_looked_up(variable_pool* owner, const sl_register_call_site_s& site,
                                                std::string_view text, bool whole, int64_t* found) {
  const uint64_t epoch = owner->key_epoch();
  sl_key_query_way_s& way = site.key_ways[sl_key_query_way_s::way_of(text.data(), text.size())];
  // (Plain: known to be so, when it is read as it lies.)
  bool plain = false;
  if (!whole && !(plain = sl_machine::plain_key(text))) text = up_to_nul(text);
  const int axis = site.arguments.size() > 2 ? static_cast<int>(site.arguments[2].value.value) : 0;
  // (Its ways hold the keys it found last: the pool's is not tried.)
  const int position =
      owner->array_key_seeded_position(site.arguments[0].element.variable, axis, site.key_seed, text.data(), text.size());
  // (The fetch finds a plain key by this look-up too; it reads a local's
  // text up to its first NUL, as the text is now.)
  if (!(plain || sl_machine::plain_key(text))) return position;
  if (position >= 0) {
    if (found != nullptr) *found = position;
    way.epoch = epoch;
    way.record = owner->last_key_record();
    way.position = position;
    way.length = static_cast<uint32_t>(text.size());
  } else if (text.size() <= sl_key_query_way_s::MOST_KEPT) {
    // (A plain key no record holds: the look-up's ERROR_EOD, kept as such.)
    way.epoch = epoch;
    way.made = owner->keys_made();
    way.record = -1;
    way.position = position;
    way.length = static_cast<uint32_t>(text.size());
    sl_machine::copy_short(way.bytes, text.data(), text.size());
  }
  return position;
}

// The built-in's work as its call would do it: the last error cleared as
// every such call starts, the key found on its axis by the text up to its
// first NUL, the last error its look-up's where the built-in sets it; its
// int value, or NOT_MEASURED, nothing done, when a guard refuses (the
// array no longer one of its type, a string local holding no text where
// the machine reads it) and the call is left to the site. pool: the
// frame's, null when not taken yet. (Inline in its two callers, both in
// this file: a measured query made a call of seven arguments for it.)
[[gnu::always_inline]] inline int64_t sl_bound::query_key(script& object, const sl_register_function_s& code,
                                                          const sl_register_call_site_s& site, variable_local* frame,
                                                          variable_pool* pool, int64_t* found) {
  using site_s = sl_register_call_site_s;
  if (site.key_query == site_s::AXIS_DEPTH) [[unlikely]]
    return query_depth(object, site, pool);
  const site_s::argument_s& array = site.arguments[0];
  variable_pool* const owner = array.element.frame ? pool : object.globals.get();
  if (owner == nullptr) return NOT_MEASURED;
  if (!whole_array_holds(owner->get_record(array.element.variable), array.element.native)) return NOT_MEASURED;
  const site_s::argument_s& key = site.arguments[1];
  std::string_view text;
  // (A local's text is read up to its first NUL, a literal's cut there: a
  // text of no byte below 32 holds none and is taken as its bytes lie.)
  bool whole = false;
  if (key.source == site_s::TEXT_LITERAL) {
    text = code.texts[size_t(key.value.value)];
  } else if (pool == nullptr) {
    if (!sl_machine::deferred_frame::of(frame)->text_of(key.value.slot, &text)) return NOT_MEASURED;
    whole = true;
  } else {
    const vp_entry_s* local = pool->get_record(key.value.slot);
    if (local == nullptr || !stored_bytes(pool, local, &text)) return NOT_MEASURED;
  }
  script_evaluate::start_builtin(object, site.code);
  // A key this query found or did not find, in its way (way_holding); an
  // empty text has none.
  int position;
  if (!text.empty()) [[likely]] {
    if (const sl_key_query_way_s* const way = way_holding(site, owner, text); way != nullptr) [[likely]] {
      position = way->position;
      if (found != nullptr && position >= 0) *found = position;
    } else {
      position = query_looked_up(owner, site, text, whole, found);
    }
  } else {
    position = owner->array_key_text_position(array.element.variable, 0, text.data(), 0);
  }
  // (set_last_error's store, without its call.)
  if (site.key_query == site_s::FIND_KEY) {
    if (position < 0) [[unlikely]] object.last_error_code = position;
    return position >= 0 ? position : -1;
  }
  object.last_error_code = position;
  return position >= 0 ? 1 : 0;
}

namespace {

// A compared key query's truth: from the site's answers when it has them.
[[gnu::always_inline]] inline int64_t query_truth(const sl_register_call_site_s& site, int64_t made,
                                                  const int64_t* registers) {
  if (site.key_answers != 0) [[likely]]
    return (site.key_answers >> (made > site.key_below ? 1 : 0)) & 1;
  const int64_t other = site.comparand.immediate ? site.comparand.value : registers[site.comparand.slot];
  return sl_machine::site_compares(site.compare, site.swapped, made, other) ? 1 : 0;
}

}  // namespace

// As size_query's depth: the last error cleared, a depth the pool refuses
// (an axis past the array's) its last error with -1.
int64_t sl_bound::query_depth(script& object, const sl_register_call_site_s& site, variable_pool* pool) {
  const sl_register_call_site_s::argument_s& array = site.arguments[0];
  variable_pool* const owner = array.element.frame ? pool : object.globals.get();
  if (owner == nullptr) return NOT_MEASURED;
  if (!whole_array_holds(owner->get_record(array.element.variable), array.element.native)) return NOT_MEASURED;
  const int axis = site.arguments.size() > 1 ? static_cast<int>(site.arguments[1].value.value) : 0;
  script_evaluate::start_builtin(object, site.code);
  const int depth = owner->array_get_axis_depth(array.element.variable, axis);
  if (depth >= 0) [[likely]]
    return depth;
  object.set_last_error(depth);
  return -1;
}

namespace {

// A measured query's value as its site takes it, the position found (or
// the look-up's error) given: the last error as the built-in leaves it,
// the position a KEY of the same key takes as found (found: -1 for a key
// it is to find itself), a comparison's truth.
[[gnu::always_inline]] inline int64_t query_answer(script& object, const sl_register_call_site_s& site,
                                                   const sl_register_instruction_s& at, int64_t* registers,
                                                   int position, int64_t found) {
  using site_s = sl_register_call_site_s;
  if (at.record >= 0) registers[at.record] = found;
  int64_t made;
  if (site.key_query == site_s::FIND_KEY) {
    if (position < 0) [[unlikely]] object.last_error_code = position;
    made = position >= 0 ? position : -1;
  } else {
    object.last_error_code = position;
    made = position >= 0 ? 1 : 0;
  }
  if (site.use != site_s::COMPARE) return made;
  return query_truth(site, made, registers);
}

}  // namespace

struct sl_bound::key_query_miss_s {
  script* object;
  const sl_register_call_site_s* site;
  const sl_register_instruction_s* at;
  int64_t* registers;
  variable_pool* owner;
  std::string_view text;
  bool whole;
};

int64_t sl_bound::key_query_missed(const key_query_miss_s& miss) {
  script& object = *miss.object;
  const sl_register_call_site_s& site = *miss.site;
  if (!(site.code & SL_CODE_KEEP_LAST_ERROR)) {
    object.last_error_code = 0;
    object.last_error_text[0] = 0;
  }
  int64_t found = -1;
  const int position = query_looked_up(miss.owner, site, miss.text, miss.whole, &found);
  return query_answer(object, site, *miss.at, miss.registers, position, found);
}

// The query's common run: the array and the key as query_key guards them,
// and the key in the way its bytes choose, answered with nothing called, a
// key its way does not hold by key_query_missed; anything else
// done by measured_key_query_generally from the start, the guards passed
// doing nothing a script sees.
int64_t sl_bound::measured_key_query(script& object, const sl_register_function_s& code,
                                     const sl_register_instruction_s& at, int64_t* registers,
                                     variable_local* frame) {
  // (A TEXT_FIND comes the same way, so that the register loop keeps one
  // step for the measures and queries.)
  if (at.op == SL_REGISTER_TEXT_FIND) return measured_find(object, code, at, registers, frame);
  using site_s = sl_register_call_site_s;
  const site_s& site = code.sites[size_t(at.site)];
  variable_pool* const pool = frame->pool;
  const site_s::argument_s& array = site.arguments[0];
  variable_pool* const owner = array.element.frame ? pool : object.globals.get();
  // (The last error's logs, when kept, are given back by start_builtin's
  // calls.)
  if (site.key_query == site_s::AXIS_DEPTH || owner == nullptr ||
      !whole_array_holds(owner->get_record(array.element.variable), array.element.native) ||
      object.functions.last_error_log || object.functions.last_default_log) [[unlikely]]
    return measured_key_query_generally(object, code, at, registers, frame);
  const site_s::argument_s& key = site.arguments[1];
  std::string_view text;
  bool whole = false;
  if (key.source == site_s::TEXT_LITERAL) {
    text = code.texts[size_t(key.value.value)];
  } else if (pool == nullptr) {
    if (!sl_machine::deferred_frame::of(frame)->text_of(key.value.slot, &text)) [[unlikely]]
      return measured_key_query_generally(object, code, at, registers, frame);
    whole = true;
  } else {
    // (stored_bytes' read, a text not in place or empty left to the
    // general way, which reads it as it lies.)
    const vp_entry_s* local = pool->get_record(key.value.slot);
    if (local == nullptr) [[unlikely]]
      return measured_key_query_generally(object, code, at, registers, frame);
    const uint32_t storage = local->class_word & VP_CLASS_MASK;
    const vp_string_s& string = local->value.string;
    const char* bytes;
    if ((storage != VP_CLASS_STRING && storage != 0) || local->native_type != static_cast<uint32_t>(VP_TYPE_STRING) ||
        string.offset <= 0 || string.length <= 0 || (bytes = pool->text_in_place_unreported(string.offset)) == nullptr)
        [[unlikely]]
      return measured_key_query_generally(object, code, at, registers, frame);
    text = std::string_view(bytes, size_t(string.length));
  }
  if (text.empty()) [[unlikely]]
    return measured_key_query_generally(object, code, at, registers, frame);
  const sl_key_query_way_s* const way = way_holding(site, owner, text);
  if (way == nullptr) return key_query_missed({&object, &site, &at, registers, owner, text, whole});
  if (!(site.code & SL_CODE_KEEP_LAST_ERROR)) {
    object.last_error_code = 0;
    object.last_error_text[0] = 0;
  }
  // (A way holds plain keys alone, each as the fetch takes it.)
  return query_answer(object, site, at, registers, way->position, way->position >= 0 ? way->position : -1);
}

int64_t sl_bound::measured_key_query_generally(script& object, const sl_register_function_s& code,
                                               const sl_register_instruction_s& at, int64_t* registers,
                                               variable_local* frame) {
  using site_s = sl_register_call_site_s;
  const site_s& site = code.sites[size_t(at.site)];
  // (-1 also when the site is to make the call, whose KEY then finds the
  // key itself.)
  int64_t found = -1;
  const int64_t made = query_key(object, code, site, frame, frame->pool, at.record >= 0 ? &found : nullptr);
  if (at.record >= 0) registers[at.record] = found;
  if (made == NOT_MEASURED || site.use != site_s::COMPARE) return made;
  return query_truth(site, made, registers);
}

// The statement then goes on as the call site's does with an int value.
int32_t sl_bound::run_key_query(script& object, const sl_register_function_s& code,
                                const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                int64_t* test, int* previous, sl_statement_value_s* value, variable_local* frame,
                                variable_pool* pool) {
  using site_s = sl_register_call_site_s;
  const site_s& site = code.sites[size_t(at.site)];
  int64_t made = query_key(object, code, site, frame, pool);
  if (made == NOT_MEASURED) return KEY_QUERY_REFUSED;
  *previous = at.statement;
  const int32_t next = static_cast<int32_t>(&at - code.code.data()) + 1;
  if (site.use == site_s::RESULT) {
    registers[at.result] = made;
    return next;
  }
  // The statement's value as the site leaves an int's.
  sl_statement_value_s& v = *value;
  v = sl_statement_value_s{};
  v.type = VP_BASE_INTEGER;
  if (site.use == site_s::COMPARE) {
    made = query_truth(site, made, registers);
  } else if (site.use == site_s::STORE_INTEGER) {
    registers[site.target] = made;
    *marks |= uint64_t(1) << site.target;
  }
  v.integer = made;
  v.truth = site.use == site_s::VALUE ? static_cast<int32_t>(made) : made != 0;
  *test = made;
  using sl_machine::CLOSED, sl_machine::FULL, sl_machine::VALUED;
  // (A KEY_QUERY whose look-up was refused comes here through its site.)
  const bool tested = at.op == SL_REGISTER_BUILTIN_IF || (at.op == SL_REGISTER_KEY_QUERY && at.prefix);
  *marks = tested ? (*marks & ~CLOSED) | VALUED | FULL : *marks | CLOSED | VALUED | FULL;
  return !tested || v.truth ? next : at.target;
}
