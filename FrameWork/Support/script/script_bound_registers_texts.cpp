// Texts on the register machine: text operands read where they lie (a text
// of the code, a string local of the call's frame, a string global) and
// compared there, and joins of such texts built in one builder kept from
// join to join, stored into a string local or global or returned from a
// string function, and such a text copied into a string variable, exactly
// as the bound forms' general runner compares, joins, stores and returns
// them; and a switch's case found by such a text, as the executor's switch
// table finds it.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_bound_machine.h"
#include "FrameWork/Support/script/script_bound_elements.h"
#include "FrameWork/Support/script/script_bound_integer.h"
#include "FrameWork/Support/script/script_evaluate_words.h"
#include "FrameWork/Support/script/script_execute.h"
#include "FrameWork/Support/script/script_frames.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

// The subscripts of an element operand (its array's operand at `slot`, the
// subscripts after it; the axis count in the array's low bits) as the
// registers hold them: false for one below zero or past the int range.
bool read_subscripts(const sl_register_function_s& code, int32_t slot, const int64_t* registers,
                     vp_subscript_s* subscript) {
  const sl_register_operand_s& array = code.arguments[size_t(slot)];
  subscript->count = static_cast<int32_t>(array.value & 3);
  for (int k = 0; k < subscript->count; ++k) {
    const sl_register_operand_s& each = code.arguments[size_t(slot) + 1 + size_t(k)];
    const int64_t index = each.immediate ? each.value : registers[each.slot];
    if (index < 0 || index > 0x7FFFFFFF) return false;
    subscript->index[k] = static_cast<int32_t>(index);
  }
  return true;
}

// Whether the value of a text's store is read as a number after it: by
// anything of its statement but its end (a test's branch, say). A
// statement's value is read by nothing else once it has ended (the
// executor reads a statement's truth at its keyword, and starts the next
// statement afresh), so the text is read as a number only then.
[[gnu::always_inline]] inline bool number_read_after(const sl_register_function_s& code,
                                                     const sl_register_instruction_s& at) {
  const sl_register_instruction_s* const next = &at + 1;
  if (next >= code.code.data() + code.code.size()) return true;
  return next->statement == at.statement && next->op != SL_REGISTER_END_STATEMENT &&
         next->op != SL_REGISTER_END_JUMP;
}

}  // namespace

namespace {

// The text joins build, kept for the next one's storage (a join calls
// nothing, so no other join can run while one is built). A very long text's
// storage is not kept.
thread_local std::string join_builder;

// A part's bytes copied into the builder: the short parts markup is made of
// (a tag, a class, a word) in two moves that may overlap, without the
// library's call; a long one by memcpy.
[[gnu::always_inline]] inline void copy_part(char* out, const char* in, size_t n) {
  if (n >= 8 && n <= 16) {
    uint64_t head, tail;
    std::memcpy(&head, in, 8);
    std::memcpy(&tail, in + n - 8, 8);
    std::memcpy(out, &head, 8);
    std::memcpy(out + n - 8, &tail, 8);
  } else if (n >= 4 && n < 8) {
    uint32_t head, tail;
    std::memcpy(&head, in, 4);
    std::memcpy(&tail, in + n - 4, 4);
    std::memcpy(out, &head, 4);
    std::memcpy(out + n - 4, &tail, 4);
  } else if (n > 0 && n < 4) {
    out[0] = in[0];
    out[n / 2] = in[n / 2];
    out[n - 1] = in[n - 1];
  } else if (n > 16) {
    std::memcpy(out, in, n);
  }
}

}  // namespace

bool sl_bound::read_register_text(variable_pool* globals, const sl_register_function_s& code, variable_local* frame,
                                  const sl_register_operand_s& operand, std::string_view* out) {
  if (operand.immediate) {
    *out = code.texts[size_t(operand.value)];
    return true;
  }
  variable_pool* pool = operand.value != 0 ? globals : frame->pool;
  if (pool == nullptr) {
    // A frame not taken yet: a text parameter where the caller's argument
    // lies, any other local from the pool, taken now.
    if (sl_machine::deferred_frame::of(frame)->text_of(operand.slot, out)) return true;
    int error = 0;
    if ((pool = sl_machine::frame_pool(frame, &error)) == nullptr) return false;
  }
  const vp_entry_s* variable = pool->get_record(operand.slot);
  if (variable == nullptr) return false;
  if (sl_bound_elements::read_string(pool, variable, out)) return true;
  const uint32_t storage = variable->class_word & VP_CLASS_MASK;
  if (storage != VP_CLASS_STRING && storage != 0) return false;
  static vp_subscript_s none{};  // no subscript: never written
  const char* text = nullptr;
  int length = 0;
  if (pool->get_value(operand.slot, &none, &text, &length) < 0) return false;
  *out = text != nullptr && length > 0 ? std::string_view(text, strnlen(text, size_t(length))) : std::string_view();
  return true;
}

namespace {

// The unbound form kept for a statement's evaluated rules whose mark `kept`
// reads, or null.
template <typename Kept>
const sl_bound_form_s* unbound_form_kept(const sl_bound_program_s& program, const sl_statement_plan_s& plan,
                                         Kept kept) {
  for (int k = 0; k < sl_bound_program_s::FORMS_PER_STATEMENT; ++k) {
    const sl_bound_form_s* slot = program.form_slot(plan.evaluated_statement, k);
    if (slot == nullptr || slot->state == sl_bound_form_s::UNSEEN) break;
    if (kept(*slot) && slot->state == sl_bound_form_s::UNBOUND && slot->first_rule == plan.evaluated_first &&
        slot->end_rule == plan.evaluated_end)
      return slot;
  }
  return nullptr;
}

}  // namespace

const sl_bound_form_s* sl_bound::returned_variable_form(const sl_bound_program_s& program,
                                                        const sl_statement_plan_s& plan) {
  return unbound_form_kept(program, plan, [](const sl_bound_form_s& slot) { return slot.returns_variable; });
}

const sl_bound_form_s* sl_bound::stored_call_text_form(const sl_bound_program_s& program,
                                                       const sl_statement_plan_s& plan) {
  return unbound_form_kept(program, plan, [](const sl_bound_form_s& slot) { return slot.stores_call_text; });
}

const sl_bound_form_s* sl_bound::returned_call_text_form(const sl_bound_program_s& program,
                                                         const sl_statement_plan_s& plan) {
  return unbound_form_kept(program, plan, [](const sl_bound_form_s& slot) { return slot.returns_call_text; });
}

const sl_bound_form_s* sl_bound::keyed_by_calls_form(const sl_bound_program_s& program,
                                                     const sl_statement_plan_s& plan) {
  return unbound_form_kept(program, plan, [](const sl_bound_form_s& slot) { return slot.keys_by_calls; });
}

const sl_bound_form_s* sl_bound::keyed_by_joins_form(const sl_bound_program_s& program,
                                                     const sl_statement_plan_s& plan) {
  return unbound_form_kept(program, plan, [](const sl_bound_form_s& slot) { return slot.keys_by_joins; });
}

int32_t sl_bound::switch_register_text(variable_pool* globals, const sl_register_function_s& code,
                                      variable_local* frame, const sl_register_instruction_s& at) {
  // The value as the switch copies it: up to its first NUL, cut at the
  // switch's limit, as each case's text was.
  std::string_view text;
  if (!read_register_text(globals, code, frame, at.right, &text)) return -1;
  text = text.substr(0, size_t(sl_execute::SWITCH_TEXT_LIMIT));
  const sl_register_function_s::text_switch_s& table = code.text_switches[size_t(at.function)];
  const auto found = std::lower_bound(
      table.cases.begin(), table.cases.end(), text,
      [](const std::pair<std::string, int32_t>& a, std::string_view v) { return std::string_view(a.first) < v; });
  return found != table.cases.end() && found->first == text ? found->second : table.otherwise;
}

namespace {

// A text as a comparison reads it: its bytes up to n, and for a variable's
// text up to its first NUL before that too (a literal is read whole).
struct compared_text_s {
  const char* text;
  size_t n;
  bool cut_at_nul;
  bool at_end(size_t i) const { return i >= n || (cut_at_nul && text[i] == 0); }
};

// The text of an operand where it lies, without looking for its end: 1
// when read, 0 when the variable holds no text, -1 for a variable of
// another native type (read_register_text reads it as the bound forms do).
[[gnu::always_inline]] inline int compared_text(variable_pool* globals, const sl_register_function_s& code,
                                                variable_local* frame, const sl_register_operand_s& operand,
                                                compared_text_s* out) {
  if (operand.immediate) {
    const std::string& text = code.texts[size_t(operand.value)];
    *out = {text.data(), text.size(), false};
    return 1;
  }
  variable_pool* const pool = operand.value != 0 ? globals : frame->pool;
  const vp_entry_s* variable = pool->get_record(operand.slot);
  if (variable == nullptr) return 0;
  const uint32_t storage = variable->class_word & VP_CLASS_MASK;
  if (variable->native_type != static_cast<uint32_t>(VP_TYPE_STRING) ||
      (storage != VP_CLASS_STRING && storage != 0)) [[unlikely]]
    return -1;
  const vp_string_s& string = variable->value.string;
  const char* text = string.offset > 0 && string.length > 0 ? pool->get_string_pointer(string.offset) : nullptr;
  *out = text != nullptr ? compared_text_s{text, size_t(string.length), !string.nul_free}
                         : compared_text_s{"", 0, false};
  return 1;
}

// An element read by a first key its KEY did not find: the empty text, as
// the fetch reads it, making no key, once the fetch takes the int
// subscripts after the key (0 to 0x7FFFFFFF); false for the pool's own
// path to refuse them.
[[gnu::cold]] bool missing_element(const sl_register_function_s& code, const sl_register_operand_s& operand,
                                   const int64_t* registers, std::string_view* out) {
  const sl_register_operand_s* const axes = code.arguments.data() + operand.slot + 1;
  const int64_t marks = code.arguments[size_t(operand.slot)].value;
  const int64_t count = marks & 3;
  for (int64_t k = 0; k < count; ++k) {
    const int64_t index = axes[k].immediate ? axes[k].value : registers[axes[k].slot];
    if ((index < 0 || index > 0x7FFFFFFF) && !((marks & (SL_TEXT_ELEMENT_MISSING_EMPTY << k)) != 0 && index == -2))
      return false;
  }
  *out = std::string_view("", 0);
  return true;
}

// Whether an element operand's subscripts hold a key its KEY did not find
// (-2, sl_bound::KEY_MISSING) on an axis that reads it as the empty text.
[[gnu::always_inline]] inline bool by_missing_key(const sl_register_function_s& code,
                                                  const sl_register_operand_s& operand, const int64_t* registers) {
  const int64_t marks = code.arguments[size_t(operand.slot)].value;
  if ((marks & SL_TEXT_ELEMENT_MISSING_AXES) == 0) [[likely]]
    return false;
  const sl_register_operand_s* const axes = code.arguments.data() + operand.slot + 1;
  for (int64_t k = 0; k < (marks & 3); ++k)
    if ((marks & (SL_TEXT_ELEMENT_MISSING_EMPTY << k)) != 0 && !axes[k].immediate && registers[axes[k].slot] == -2)
      return true;
  return false;
}

// A TEXT_COMPARE's element operand (SL_TEXT_OPERAND_ELEMENT) read where it
// lies in its array, up to its first NUL: false for anything the pool's own
// path is to take (a subscript past the array's end, which the executor
// grows the array by or refuses; another type or shape).
// (With the number of its array's record among the run's records, -1 for
// none: the element found through it.)
bool compared_element(variable_pool* globals, const sl_register_function_s& code, variable_local* frame,
                      const sl_register_operand_s& operand, const int64_t* registers, std::string_view* out,
                      sl_machine::text_records_s* records = nullptr, int32_t kept = -1) {
  const sl_register_operand_s& array = code.arguments[size_t(operand.slot)];
  // (A list's element by a key its KEY did not find, -2 there as
  // sl_bound::KEY_MISSING: the empty text, as the fetch reads it, making
  // no key.)
  if (by_missing_key(code, operand, registers)) [[unlikely]]
    return missing_element(code, operand, registers, out);
  variable_pool* pool = (array.value & 4) != 0 ? frame->pool : globals;
  if (kept >= 0 && pool != nullptr && records != nullptr) {
    const vp_string_s* const string = sl_machine::recorded_text(*records, kept, pool, array.slot,
                                                                code.arguments.data() + operand.slot + 1, registers);
    if (string == nullptr) return false;
    *out = sl_bound_elements::stored_text<true>(pool, *string);
    return true;
  }
  int error = 0;
  if (pool == nullptr && (pool = sl_machine::frame_pool(frame, &error)) == nullptr) return false;
  vp_subscript_s subscript{};
  if (!read_subscripts(code, operand.slot, registers, &subscript)) return false;
  return sl_bound_elements::placed_text(pool, pool->get_record(array.slot), subscript, out);
}

// The order of two texts as std::string_view orders them (bytes unsigned, a
// text that is the other's start first): by their first bytes when those
// differ, as most words that are compared do, else by their common start
// read as big-endian words (two that may overlap for 8 to 16 bytes, two
// halves for 4 to 7: the first word that differs holds the first byte
// that does), byte by byte below 4, by memcmp past 16, then by length.
// (The swap to big-endian words is a little-endian machine's.)
static_assert(std::endian::native == std::endian::little, "text_order reads words as a little-endian machine");
[[gnu::always_inline]] inline int word_order(uint64_t a, uint64_t b) { return a < b ? -1 : 1; }
[[gnu::always_inline]] inline int text_order(std::string_view l, std::string_view r) {
  if (!l.empty() && !r.empty() && l[0] != r[0])
    return static_cast<unsigned char>(l[0]) < static_cast<unsigned char>(r[0]) ? -1 : 1;
  const size_t n = std::min(l.size(), r.size());
  const char* const a = l.data();
  const char* const b = r.data();
  if (n >= 8 && n <= 16) {
    uint64_t x, y;
    std::memcpy(&x, a, 8), std::memcpy(&y, b, 8);
    if (x != y) return word_order(__builtin_bswap64(x), __builtin_bswap64(y));
    std::memcpy(&x, a + n - 8, 8), std::memcpy(&y, b + n - 8, 8);
    if (x != y) return word_order(__builtin_bswap64(x), __builtin_bswap64(y));
  } else if (n >= 4 && n < 8) {
    uint32_t x, y;
    std::memcpy(&x, a, 4), std::memcpy(&y, b, 4);
    if (x != y) return word_order(__builtin_bswap32(x), __builtin_bswap32(y));
    std::memcpy(&x, a + n - 4, 4), std::memcpy(&y, b + n - 4, 4);
    if (x != y) return word_order(__builtin_bswap32(x), __builtin_bswap32(y));
  } else if (n < 4) {
    for (size_t k = 0; k < n; ++k)
      if (a[k] != b[k]) return static_cast<unsigned char>(a[k]) < static_cast<unsigned char>(b[k]) ? -1 : 1;
  } else if (const int order = std::memcmp(a, b, n); order != 0) {
    return order;
  }
  return l.size() < r.size() ? -1 : l.size() > r.size() ? 1 : 0;
}

// An order comparison's value (GT, LT, GE or LE) by the texts' order.
[[gnu::always_inline]] inline int64_t ordered(uint32_t op, int order) {
  switch (op) {
    case sl_op::GT: return order > 0;
    case sl_op::LT: return order < 0;
    case sl_op::GE: return order >= 0;
    default: return order <= 0;  // LE
  }
}

}  // namespace

namespace {

// A compared side as most comparisons find it, read where it lies: a text
// of the code (whole), a string variable's text up to its first NUL (a
// text parameter of a frame not taken yet where the caller's argument
// lies), or an element as its comparison's plan has it
// (sl_machine::text_side_e): by one subscript through its array's one-axis
// record, or without a record where the pool's steps find it. False, with
// nothing changed but the element's reach, for anything else, which
// compare_texts_generally reads.
[[gnu::always_inline]] inline bool quick_side(variable_pool* globals, const sl_register_function_s& code,
                                              variable_local* frame, const sl_register_instruction_s& at,
                                              const sl_register_operand_s& operand, int which,
                                              const int64_t* registers, sl_machine::text_records_s& records,
                                              std::string_view* out) {
  if (operand.immediate) {
    *out = code.texts[size_t(operand.value)];
    return true;
  }
  // (An element's descriptor or a variable's, then its text read by one
  // copy of the reading.)
  variable_pool* pool;
  const vp_string_s* string;
  if (operand.value == SL_TEXT_OPERAND_ELEMENT) {
    const int32_t kind = sl_machine::text_side_of(at.record, which);
    if (kind != sl_machine::TEXT_SIDE_ELEMENT) {
      if (kind != sl_machine::TEXT_SIDE_ELEMENT_FOUND) return false;
      // (Where the pool's steps find it. The view read into one of its own,
      // so that the caller's stay in registers.)
      std::string_view found;
      if (!compared_element(globals, code, frame, operand, registers, &found)) return false;
      *out = found;
      return true;
    }
    const sl_register_operand_s& array = code.arguments[size_t(operand.slot)];
    const sl_register_operand_s& subscript = code.arguments[size_t(operand.slot) + 1];
    pool = (array.value & 4) != 0 ? frame->pool : globals;
    if (pool == nullptr) return false;
    const int64_t index = subscript.immediate ? subscript.value : registers[subscript.slot];
    string = sl_machine::recorded_text_element((at.record >> (8 * which)) & 0xFF, records.one, pool, array.slot, index);
    if (string == nullptr) return false;
  } else {
    pool = operand.value != 0 ? globals : frame->pool;
    if (pool == nullptr) return sl_machine::deferred_frame::of(frame)->text_of(operand.slot, out);
    const vp_entry_s* const variable = pool->get_record(operand.slot);
    if (variable == nullptr) return false;
    const uint32_t storage = variable->class_word & VP_CLASS_MASK;
    if (variable->native_type != static_cast<uint32_t>(VP_TYPE_STRING) ||
        (storage != VP_CLASS_STRING && storage != 0))
      return false;
    string = &variable->value.string;
  }
  *out = sl_bound_elements::stored_text<true>(pool, *string);
  return true;
}

}  // namespace

int64_t sl_bound::compare_register_texts(variable_pool* globals, const sl_register_function_s& code,
                                         variable_local* frame, const sl_register_instruction_s& at,
                                         const int64_t* registers, sl_machine::text_records_s& records) {
  // Both sides read where they lie, and the value by the comparison's plan;
  // the rest out of line, as the bound forms compare texts. (A comparison
  // another step hands on has no plan: its record is -1 or an
  // instruction's place, below TEXT_PLANNED.)
  using namespace sl_machine;
  static_assert(TEXT_PLANNED == 1 << 30);
  std::string_view left, right;
  if ((at.record >> 30) != 1 || !quick_side(globals, code, frame, at, at.left, 0, registers, records, &left) ||
      !quick_side(globals, code, frame, at, at.right, 1, registers, records, &right)) [[unlikely]]
    return compare_texts_generally(globals, code, frame, at, registers, records);
  // By sameness alone for == and !=, else by the order (-1, 0 or 1: the
  // bit for less, the same or more).
  const int32_t values = at.record >> TEXT_VALUE_SHIFT;
  if ((values & TEXT_VALUE_BY_SAMENESS) != 0) return same_bytes(left, right) ? (values >> 1) & 1 : values & 1;
  const int order = text_order(left, right);
  return (values >> ((order > 0) - (order < 0) + 1)) & 1;
}

int64_t sl_bound::compare_texts_generally(variable_pool* globals, const sl_register_function_s& code,
                                          variable_local* frame, const sl_register_instruction_s& at,
                                          const int64_t* registers, sl_machine::text_records_s& records) {
  // A frame not taken yet: each side read as read_register_text reads it
  // (its text parameters where they lie), compared as the bound forms
  // compare texts.
  // An element, through its array's record, in line, when it has one (a
  // global's, with a frame not taken yet too).
  auto element = [&](const sl_register_operand_s& operand, int which, std::string_view* out) {
    // (The records of its elements' arrays: a TEXT_COMPARE's own; the steps
    // that come here for what their own way does not take keep other things
    // in their record.)
    const int32_t packed = at.op == SL_REGISTER_TEXT_COMPARE ? at.record : -1;
    const sl_register_operand_s& array = code.arguments[size_t(operand.slot)];
    if (by_missing_key(code, operand, registers)) return missing_element(code, operand, registers, out);
    variable_pool* const pool = (array.value & 4) != 0 ? frame->pool : globals;
    if (const int32_t kept = sl_machine::text_record_of(packed, which); kept >= 0 && pool != nullptr) {
      const vp_string_s* const string = sl_machine::recorded_text(records, kept, pool, array.slot,
                                                                  code.arguments.data() + operand.slot + 1, registers);
      if (string == nullptr) return false;
      *out = sl_bound_elements::stored_text<true>(pool, *string);
      return true;
    }
    return compared_element(globals, code, frame, operand, registers, out);
  };
  if (frame != nullptr && frame->pool == nullptr) {
    const sl_machine::deferred_frame* const deferred = sl_machine::deferred_frame::of(frame);
    auto side = [&](const sl_register_operand_s& operand, std::string_view* out, int which) {
      if (operand.immediate) {
        *out = code.texts[size_t(operand.value)];
        return true;
      }
      if (operand.value == SL_TEXT_OPERAND_ELEMENT) return element(operand, which, out);
      return (operand.value == 0 && deferred->text_of(operand.slot, out)) ||
             read_register_text(globals, code, frame, operand, out);
    };
    std::string_view left, right;
    if (!side(at.left, &left, 0) || !side(at.right, &right, 1)) return -1;
    if (at.code == sl_op::EQ || at.code == sl_op::NE)
      return sl_machine::same_bytes(left, right) == (at.code == sl_op::EQ);
    return ordered(at.code, text_order(left, right));
  }
  compared_text_s l, r;
  auto side = [&](const sl_register_operand_s& operand, compared_text_s* out, int which) {
    if (operand.value == SL_TEXT_OPERAND_ELEMENT && !operand.immediate) [[unlikely]] {
      std::string_view text;
      if (!element(operand, which, &text)) return false;
      *out = {text.data(), text.size(), false};
      return true;
    }
    const int read = compared_text(globals, code, frame, operand, out);
    if (read >= 0) return read > 0;
    std::string_view text;
    if (!read_register_text(globals, code, frame, operand, &text)) return false;
    *out = {text.data(), text.size(), false};
    return true;
  };
  if (!side(at.left, &l, 0) || !side(at.right, &r, 1)) return -1;
  // Each side as the comparison reads it (a variable's text up to its first
  // NUL, measured a word at a time), then equality by the lengths first and
  // the bytes a word at a time, and the order as the bytes' (unsigned, a
  // text that is the other's start first).
  auto exact = [](const compared_text_s& text) {
    return std::string_view(text.text, text.cut_at_nul ? sl_bound_elements::held_length(text.text, text.n) : text.n);
  };
  const std::string_view left = exact(l), right = exact(r);
  if (at.code == sl_op::EQ || at.code == sl_op::NE)
    return sl_machine::same_bytes(left, right) == (at.code == sl_op::EQ);
  return ordered(at.code, text_order(left, right));
}

namespace {

// An element part of a join (its array a string local of the frame, or
// with the operand's value 3 a global), read where it lies in the array up
// to its first NUL by the subscript (a literal or a register): false for
// anything the pool's own path is to take (a subscript past the array's
// end, which the executor grows it by or refuses).
[[gnu::noinline]] bool element_part(variable_pool* globals, variable_local* frame, const sl_register_operand_s& array,
                  const sl_register_operand_s& subscript, const int64_t* registers, std::string_view* out) {
  variable_pool* pool = (array.value & 1) != 0 ? globals : frame->pool;
  int error = 0;
  if (pool == nullptr && (pool = sl_machine::frame_pool(frame, &error)) == nullptr) return false;
  vp_entry_s* entry = pool->get_record(array.slot);
  if (entry == nullptr || entry->native_type != static_cast<uint32_t>(VP_TYPE_STRING)) return false;
  const int64_t position = subscript.immediate ? subscript.value : registers[subscript.slot];
  return position >= 0 && position <= 0x7FFFFFFF && sl_bound_elements::read_text(pool, entry, position, out);
}

}  // namespace

namespace {

// The end of a held text's copy that calls out (a tail call, so that the
// copy keeps no registers of its own): a text longer than two words moved,
// and the value of a text that may start a number.
[[gnu::noinline]] sl_machine::held_copy_s held_text_value(const char* stored) {
  return {true, sl_text_as_integer(stored)};
}

[[gnu::noinline]] sl_machine::held_copy_s held_text_moved(char* to, const char* from, size_t length) {
  std::memmove(to, from, length);
  to[length] = 0;
  return {true, static_cast<unsigned char>(to[0]) <= '9' ? sl_text_as_integer(to) : 0};
}

// A plain string variable's descriptor; null for another type or class.
[[gnu::always_inline]] inline vp_string_s* plain_string(variable_pool* pool, int32_t slot, bool empty_too) {
  vp_entry_s* const variable = pool->get_record(slot);
  if (variable == nullptr || variable->native_type != static_cast<uint32_t>(VP_TYPE_STRING)) return nullptr;
  const uint32_t storage = variable->class_word & VP_CLASS_MASK;
  if (storage != VP_CLASS_STRING && !(empty_too && storage == 0)) return nullptr;
  return &variable->value.string;
}

}  // namespace

sl_machine::held_copy_s sl_machine::copy_held_text(script& object, const sl_register_function_s& code,
                                                   const sl_register_instruction_s& at, deferred_frame* frame) {
  constexpr held_copy_s not_copied{false, 0};
  const sl_register_operand_s& operand = code.arguments[size_t(at.first_argument)];
  // A held text local or parameter into a string local: held as the same
  // text, nothing copied (the text's value 0: it starts no number).
  if (at.left.value == 0) {
    const bool same = !operand.immediate && operand.value == 0 && at.left.slot >= 0 && at.left.slot < 64 &&
                      ((code.text_slots >> at.left.slot) & 1) != 0 && frame->hold_same(at.left.slot, operand.slot);
    return {same, 0};
  }
  if (!frame->texts_stay_for_globals()) return not_copied;
  std::string_view part;
  if (operand.immediate)
    part = code.texts[size_t(operand.value)];
  else if (operand.value != 0 || !frame->text_of(operand.slot, &part))
    return not_copied;
  // A string global holding a text whose storage the text fits, as
  // variable_pool::store_string stores it in place.
  variable_pool* const globals = object.global_pool();
  vp_entry_s* const target = globals->get_record(at.left.slot);
  if (target == nullptr || target->class_word != VP_CLASS_STRING ||
      target->native_type != static_cast<uint32_t>(VP_TYPE_STRING))
    return not_copied;
  vp_string_s& string = target->value.string;
  const size_t length = part.size();
  if (string.offset <= 0 || length >= static_cast<size_t>(string.allocated)) return not_copied;
  char* const to = globals->get_string_pointer(string.offset);
  if (to == nullptr) return not_copied;
  // A store that makes it longer counted without a branch (the lengths of
  // the words a script stores one after another go up and down as they
  // please): the sign of the old length less the new one.
  vp_count_growth(&string,
                  static_cast<uint32_t>((static_cast<uint64_t>(static_cast<uint32_t>(string.length)) - length) >> 63));
  string.length = static_cast<int32_t>(length);
  // (A held text is read up to its first NUL; a literal is whole.)
  string.nul_free = !operand.immediate || vp_nul_free(part.data(), length);
  string.number_read = 0;
  const char* const from = part.data();
  if (length > 16) return held_text_moved(to, from, length);
  // (The first byte read from the source, not from the copy just written.)
  const unsigned char first = length != 0 ? static_cast<unsigned char>(from[0]) : 0xFF;
  sl_machine::copy_short(to, from, length);
  to[length] = 0;
  if (first <= '9') return held_text_value(to);
  return {true, 0};
}

int sl_bound::copy_text_straight(script& object, const sl_register_function_s& code,
                                 const sl_register_instruction_s& at, variable_local* frame, int64_t* value) {
  variable_pool* const globals = object.globals.get();
  const sl_register_operand_s& operand = code.arguments[size_t(at.first_argument)];
  variable_pool* into;
  std::string_view part;
  if (frame->pool == nullptr) [[likely]] {
    // A frame not taken yet (a copy into a local is held by the join's
    // way, which leaves the frame untaken): a text of the code, or a text
    // parameter where the caller's argument lies (not among the globals'
    // texts), into a global, unless a text it holds lies where the store
    // may change or move it (the join's way takes it then).
    const sl_machine::deferred_frame* const deferred = sl_machine::deferred_frame::of(frame);
    if (at.left.value == 0 || deferred->texts_may_move(globals)) return COPY_NOT_STRAIGHT;
    into = globals;
    if (operand.immediate)
      part = code.texts[size_t(operand.value)];
    else if (operand.value != 0 || !deferred->text_of(operand.slot, &part))
      return COPY_NOT_STRAIGHT;
  } else {
    into = at.left.value != 0 ? globals : frame->pool;
    if (operand.immediate) {
      part = code.texts[size_t(operand.value)];
    } else {
      if ((operand.value != 0 ? globals : frame->pool) == into) return COPY_NOT_STRAIGHT;
      if (!read_register_text(globals, code, frame, operand, &part)) return COPY_REFUSED;
    }
  }
  // As the join's store: a target that is not a string holding a text or
  // nothing is the executor's.
  vp_entry_s* const target = into->get_record(at.left.slot);
  const uint32_t storage = target != nullptr ? target->class_word & VP_CLASS_MASK : 0;
  if (target == nullptr || target->native_type != static_cast<uint32_t>(VP_TYPE_STRING) ||
      (storage != VP_CLASS_STRING && storage != 0))
    return COPY_REFUSED;
  // (The pool's store of a text into a plain string variable, which is never
  // cut.)
  if (into->store_string(at.left.slot, target, part.data() != nullptr ? part.data() : "",
                         static_cast<int>(part.size())) < 0)
    return sl_machine::forget_refused_store(object), COPY_REFUSED;
  // The text read as a number (0 for a text that cannot start one), from
  // where it is stored now, with its terminator.
  *value = 0;
  if (!part.empty() && static_cast<unsigned char>(part[0]) <= '9') {
    const vp_string_s& kept = target->value.string;
    const char* const text = kept.offset > 0 ? into->get_string_pointer(kept.offset) : nullptr;
    *value = sl_text_as_integer(text != nullptr ? text : "");
  }
  return COPY_STORED;
}

int32_t sl_bound::run_join(script& object, const sl_register_function_s& code, const sl_register_instruction_s& at,
                           uint64_t* marks, int64_t* test, int* previous, sl_statement_value_s* value,
                           variable_local* frame, int entry, sl_function_s* call, int* result) {
  return join_parts<false>(object, code, at, nullptr, marks, test, previous, value, frame, entry, call, result);
}

bool sl_bound::plain_join_in_place(variable_pool* globals, const sl_register_function_s& code,
                                   const sl_register_instruction_s& at, variable_local* frame, int64_t* value) {
  variable_pool* const into = at.left.value != 0 ? globals : frame->pool;
  vp_string_s* const string = plain_string(into, at.left.slot, false);
  if (string == nullptr || string->offset <= 0) return false;
  const sl_register_operand_s* const parts = code.arguments.data() + at.first_argument;
  std::string_view read[3];
  size_t total = 0;
  const int count = at.argument_count;
  for (int k = 0; k < count; ++k) {
    if (!read_register_text(globals, code, frame, parts[k], &read[k])) return false;
    total += read[k].size();
  }
  if (total >= static_cast<size_t>(string->allocated)) return false;
  char* const to = into->text_in_place(string->offset);
  if (to == nullptr) return false;
  // (Written where the target's text lies, as the pool's in-place store
  // writes a text that fits, when no part lies there.)
  const char* const end = to + string->allocated;
  for (int k = 0; k < count; ++k)
    if (!read[k].empty() && read[k].data() + read[k].size() > to && read[k].data() < end) return false;
  char* out = to;
  for (int k = 0; k < count; ++k) {
    copy_part(out, read[k].data(), read[k].size());
    out += read[k].size();
  }
  *out = 0;
  if (static_cast<int32_t>(total) > string->length) vp_count_growth(string, 1);
  // (No NUL in it: each variable's text is read up to its first, a literal
  // holds none.)
  string->nul_free = 1;
  string->number_read = 0;
  string->length = static_cast<int32_t>(total);
  *value = static_cast<unsigned char>(to[0]) - 1u < unsigned('9') ? sl_text_as_integer(to) : 0;
  return true;
}

bool sl_bound::join_keeps_records(const sl_register_instruction_s& made) {
  return made.op == SL_REGISTER_JOIN_STORE && (made.code & JOIN_KEEPS_RECORDS) != 0;
}

// The store of one text (a text of the code, a string variable's text or an
// element's) into a string element or a plain string variable whose storage
// it fits, copied straight from where it lies into that storage as the
// pool's in-place store writes it: no builder, no element lookup by the
// pool. False, with nothing stored, for anything else (a text that needs
// new storage, which may move the text read, a subscript outside the array
// as it is, a literal holding a NUL), which the join's way takes.
int sl_bound::moved_elements(const sl_register_function_s& code, const sl_register_instruction_s& made) {
  // (As the join statement's step and move_one_text take it.)
  if (made.op != SL_REGISTER_JOIN_STORE || made.argument_count > 5 || made.left.slot < 0 ||
      (made.code & (JOIN_ELEMENT_PARTS | JOIN_INTO_ELEMENT)) == 0 || (made.code & JOIN_VALUE_ONLY) != 0)
    return 0;
  int moved = (made.code & JOIN_INTO_ELEMENT) != 0 ? 1 : 0;
  const sl_register_operand_s& part = code.arguments[size_t(made.first_argument)];
  if (made.argument_count == 2 && !part.immediate && (part.value == 2 || part.value == 3)) moved |= 2;
  if (!part.immediate && part.value == SL_JOIN_ELEMENT_AXES &&
      made.argument_count == 2 + (code.arguments[size_t(part.slot)].value & 3))
    moved |= 2;
  return moved;
}

int32_t sl_bound::move_plan(const sl_register_function_s& code, const sl_register_instruction_s& made) {
  using namespace sl_machine;
  if (made.record >= 0 && (made.record & ~0xFFFF) != 0) return made.record;
  // The source's kind and the target's as move_text_unplanned would find
  // them, of the kinds move_one_text reads by the plan.
  const sl_register_operand_s& part = code.arguments[size_t(made.first_argument)];
  int32_t from = TEXT_SIDE_OTHER, into = TEXT_SIDE_OTHER;
  if (part.immediate) {
    if (made.argument_count == 1 && (made.code & JOIN_LITERAL_NUL) == 0) from = TEXT_SIDE_LITERAL;
  } else if (part.value >= 2 && part.value != SL_JOIN_ELEMENT_AXES) {
    const int32_t kept = text_record_of(made.record, 1);
    if (made.argument_count == 2)
      from = kept < 0 ? TEXT_SIDE_ELEMENT_FOUND : (kept & TWO_AXES_RECORD) == 0 ? TEXT_SIDE_ELEMENT : from;
  } else if (part.value < 2 && made.argument_count == 1) {
    from = TEXT_SIDE_VARIABLE;
  } else if (part.value == SL_JOIN_ELEMENT_AXES && made.argument_count == 3 &&
             (code.arguments[size_t(part.slot)].value & 3) == 1) {
    from = TEXT_SIDE_KEYED;
  }
  if (const int32_t kept = text_record_of(made.record, 0); kept >= 0) {
    into = (kept & TWO_AXES_RECORD) == 0 ? TEXT_SIDE_ELEMENT : TEXT_SIDE_CELL;
  } else if ((made.code & JOIN_INTO_ELEMENT) != 0) {
    if (made.right.immediate || made.right.value != SL_JOIN_ELEMENT_AXES)
      into = TEXT_SIDE_ELEMENT_FOUND;
    else if ((code.arguments[size_t(made.right.slot)].value & 3) == 1)
      into = TEXT_SIDE_KEYED;
  } else {
    into = TEXT_SIDE_VARIABLE;
  }
  if (from == TEXT_SIDE_OTHER || into == TEXT_SIDE_OTHER) return made.record;
  return TEXT_PLANNED | from << TEXT_SIDE_SHIFT | into << (TEXT_SIDE_SHIFT + TEXT_SIDE_BITS) |
         (made.record < 0 ? 0xFFFF : made.record);
}

namespace {

// The value of a text just stored that may start a number, out of line.
[[gnu::noinline]] int64_t stored_number(const char* stored) { return sl_text_as_integer(stored); }

// A moved text into its target's storage when it fits there, as the pool's
// store in place writes it, and the text read as a number, as a store
// leaves it; false (nothing written) when it does not fit.
[[gnu::always_inline]] inline bool store_in_place(variable_pool* into, vp_string_s* string, std::string_view part,
                                                  int64_t* value) {
  const size_t length = part.size();
  if (string->offset <= 0 || length >= static_cast<size_t>(string->allocated)) return false;
  char* const to = into->text_in_place(string->offset);
  if (to == nullptr) return false;
  if (static_cast<int32_t>(length) > string->length) vp_count_growth(string, 1);
  // (No NUL in it: a move reads each text up to its first NUL, a literal
  // only when it holds none.)
  string->nul_free = 1;
  string->number_read = 0;
  // (The first byte read from the source, not from the copy just written;
  // source and target may be one text, an element stored into itself,
  // which both copies allow.)
  const unsigned char first = length != 0 ? static_cast<unsigned char>(part[0]) : 0xFF;
  if (length <= 16) [[likely]]
    sl_machine::copy_short(to, part.data(), length);
  else
    std::memmove(to, part.data(), length);
  to[length] = 0;
  string->length = static_cast<int32_t>(length);
  *value = first <= '9' ? stored_number(to) : 0;
  return true;
}

// A string variable a moved text does not fit yet (no storage of its own,
// a local's first store in a call, or too little): the pool's store gives it
// storage, as the join's store would, from a copy of the text, which may lie
// in the storage that store grows or moves. False (the variable as it was)
// for a text too long for the copy, or a store refused, which the join's way
// makes again and reports.
[[gnu::noinline]] bool store_anew(variable_pool* into, int32_t slot, vp_entry_s* target, std::string_view part,
                                  int64_t* value) {
  char held[256];
  const size_t length = part.size();
  if (length >= sizeof held) return false;
  if (length != 0) std::memcpy(held, part.data(), length);
  held[length] = 0;
  if (into->store_string(slot, target, held, static_cast<int>(length), 1) < 0) return false;
  *value = static_cast<unsigned char>(held[0]) - 1u < unsigned('9') ? stored_number(held) : 0;
  return true;
}

// Whether the move into a plain string variable's entry (target) is
// store_anew's: a string holding nothing yet, or a text whose storage is too
// small for length bytes and their NUL.
[[gnu::always_inline]] inline bool wants_storage(const vp_entry_s* target, size_t length) {
  if (target->native_type != static_cast<uint32_t>(VP_TYPE_STRING)) return false;
  const uint32_t storage = target->class_word & VP_CLASS_MASK;
  if (storage == 0) return true;
  return storage == VP_CLASS_STRING &&
         (target->value.string.offset <= 0 || length >= static_cast<size_t>(target->value.string.allocated));
}

// The string a move stores into, by its variable's entry (target): an
// element by one subscript of an array without a record (element), inside
// the array as it is, or the string variable itself; null for what the
// move's general way is to take.
[[gnu::always_inline]] inline vp_string_s* moved_into(variable_pool* into, vp_entry_s* target,
                                                      const sl_register_instruction_s& at, const int64_t* registers,
                                                      bool element) {
  if (element) {
    const int64_t position = at.right.immediate ? at.right.value : registers[at.right.slot];
    if (position < 0 || position > 0x7FFFFFFF) return nullptr;
    return reinterpret_cast<vp_string_s*>(
        sl_bound_elements::element_of<static_cast<uint32_t>(VP_TYPE_STRING), int64_t(sizeof(vp_string_s))>(
            into, target, position));
  }
  if ((target->class_word & VP_CLASS_MASK) != VP_CLASS_STRING ||
      target->native_type != static_cast<uint32_t>(VP_TYPE_STRING))
    return nullptr;
  return &target->value.string;
}

// A one-axis string element by the position after its array's operand (a
// key's, TEXT_SIDE_KEYED), inside the array as it is, its depth raised as
// placed_string raises it; null for a position outside it (a key not
// there, -2), which the join's way reads or refuses.
[[gnu::always_inline]] inline vp_string_s* keyed_string(variable_pool* globals, variable_pool* frame_pool,
                                                        const sl_register_function_s& code, int32_t slot,
                                                        const int64_t* registers, variable_pool** pool) {
  const sl_register_operand_s& array = code.arguments[size_t(slot)];
  const sl_register_operand_s& subscript = code.arguments[size_t(slot) + 1];
  *pool = (array.value & 4) != 0 ? frame_pool : globals;
  vp_entry_s* const entry = (*pool)->get_record(array.slot);
  if (entry == nullptr) return nullptr;
  const int64_t position = subscript.immediate ? subscript.value : registers[subscript.slot];
  return reinterpret_cast<vp_string_s*>(
      sl_bound_elements::element_of<static_cast<uint32_t>(VP_TYPE_STRING), int64_t(sizeof(vp_string_s))>(
          *pool, entry, position));
}

// A move's target of that kind: the array left names (in into), by the
// position after its operand in right, as the join's store finds it.
[[gnu::always_inline]] inline vp_string_s* keyed_target(variable_pool* into, const sl_register_function_s& code,
                                                        const sl_register_instruction_s& at,
                                                        const int64_t* registers) {
  vp_entry_s* const entry = into->get_record(at.left.slot);
  if (entry == nullptr) return nullptr;
  const sl_register_operand_s& subscript = code.arguments[size_t(at.right.slot) + 1];
  const int64_t position = subscript.immediate ? subscript.value : registers[subscript.slot];
  return reinterpret_cast<vp_string_s*>(
      sl_bound_elements::element_of<static_cast<uint32_t>(VP_TYPE_STRING), int64_t(sizeof(vp_string_s))>(
          into, entry, position));
}

}  // namespace

bool sl_bound::move_one_text(variable_pool* globals, const sl_register_function_s& code,
                             const sl_register_instruction_s& at, const int64_t* registers, variable_local* frame,
                             int64_t* value, sl_machine::text_records_s& records) {
  // The move most statements make, its source and target read by the kinds
  // its plan gives them: a literal without a NUL, a string variable's text,
  // or an element's by one subscript (through its array's record when it
  // has one), into a plain string variable or an element by one subscript.
  // A move without a plan out of line.
  using namespace sl_machine;
  if ((at.record >> 30) != 1) [[unlikely]]
    return move_text_unplanned(globals, code, at, registers, frame, value, records);
  static_assert(TEXT_PLANNED == 1 << 30);
  const sl_register_operand_s* const parts = code.arguments.data() + at.first_argument;
  const sl_register_operand_s& operand = parts[0];
  const int32_t from_kind = text_side_of(at.record, 0);
  std::string_view part;
  if (from_kind == TEXT_SIDE_LITERAL) {
    part = code.texts[size_t(operand.value)];
  } else if (from_kind == TEXT_SIDE_ELEMENT) {
    variable_pool* const from_pool = (operand.value & 1) != 0 ? globals : frame->pool;
    const int64_t position = parts[1].immediate ? parts[1].value : registers[parts[1].slot];
    const vp_string_s* const from =
        recorded_text_element((at.record >> 8) & 0xFF, records.one, from_pool, operand.slot, position);
    if (from == nullptr) return false;
    part = sl_bound_elements::stored_text<true>(from_pool, *from);
  } else if (from_kind == TEXT_SIDE_VARIABLE) {
    variable_pool* const from_pool = operand.value != 0 ? globals : frame->pool;
    const vp_entry_s* const variable = from_pool->get_record(operand.slot);
    const uint32_t storage = variable != nullptr ? variable->class_word & VP_CLASS_MASK : VP_CLASS_MASK;
    if (variable == nullptr || (storage != VP_CLASS_STRING && storage != 0) ||
        variable->native_type != static_cast<uint32_t>(VP_TYPE_STRING)) [[unlikely]]
      return move_text_generally(globals, code, at, registers, frame, value, records);
    part = sl_bound_elements::stored_text<true>(from_pool, variable->value.string);
  } else if (from_kind == TEXT_SIDE_KEYED) {
    variable_pool* from_pool;
    const vp_string_s* const from = keyed_string(globals, frame->pool, code, operand.slot, registers, &from_pool);
    if (from == nullptr) return false;
    part = sl_bound_elements::stored_text<true>(from_pool, *from);
  } else {
    std::string_view found;
    if (!element_part(globals, frame, operand, parts[1], registers, &found)) return false;
    part = found;
  }
  variable_pool* const into = at.left.value != 0 ? globals : frame->pool;
  const int32_t into_kind = text_side_of(at.record, 1);
  vp_string_s* string;
  if (into_kind == TEXT_SIDE_ELEMENT) {
    const int64_t position = at.right.immediate ? at.right.value : registers[at.right.slot];
    string = recorded_text_element(at.record & 0xFF, records.one, into, at.left.slot, position);
    if (string == nullptr) return false;
  } else if (into_kind == TEXT_SIDE_CELL) {
    // (The table's operand, then its two subscripts.)
    string = recorded_text(records, at.record & 0xFF, into, at.left.slot, code.arguments.data() + at.right.slot + 1,
                           registers);
    if (string == nullptr) return false;
  } else if (into_kind == TEXT_SIDE_KEYED) {
    string = keyed_target(into, code, at, registers);
    if (string == nullptr) return false;
  } else if (vp_entry_s* const target = into->get_record(at.left.slot); target == nullptr) {
    return false;
  } else if (into_kind != TEXT_SIDE_ELEMENT_FOUND && wants_storage(target, part.size())) {
    return store_anew(into, at.left.slot, target, part, value);
  } else if (string = moved_into(into, target, at, registers, into_kind == TEXT_SIDE_ELEMENT_FOUND);
             string == nullptr) {
    return false;
  }
  return store_in_place(into, string, part, value);
}

namespace {

// A pool's text at offset where text_in_place finds it, or null where that
// would report a fault or the pool keeps fixed text: no call, so that the
// short move keeps no registers of its own (the general way reports it).
[[gnu::always_inline]] inline char* text_or_null(variable_pool* pool, int32_t offset) {
  xStringPool& strings = pool->strings;
  mem_acd_s* const memory = strings.memory;
  if (!mem::is_allocated(&strings.string_memory) || (strings.pool_flags & xStringPool::POOL_FIXED_TEXT) != 0 ||
      !mem::is_allocated(memory) || offset > memory->allocated)
    return nullptr;
  strings.data = static_cast<char*>(memory->pointer);
  return strings.data + offset;
}

// A string descriptor's text for the short move: false for one it leaves to
// move_one_text (longer than 64 bytes, or than 16 that may hold a NUL, a
// NUL among its bytes, storage it cannot reach without a call).
// (known: a pool text_or_null has just found sound, whose checks hold for
// its other texts but their offsets.)
[[gnu::always_inline]] inline bool short_text(variable_pool* pool, const vp_string_s& string, const char** text,
                                              size_t* length, variable_pool* known = nullptr) {
  if (string.offset <= 0 || string.length <= 0) {
    *length = 0;
    return true;
  }
  const size_t held = static_cast<uint32_t>(string.length);
  if (held > (string.nul_free ? 64u : 16u)) return false;
  const char* at;
  if (pool == known) {
    if (string.offset > known->strings.memory->allocated) return false;
    at = known->strings.data + string.offset;
  } else {
    at = text_or_null(pool, string.offset);
  }
  if (at == nullptr || (!string.nul_free && !vp_nul_free(at, held))) return false;
  *text = at;
  *length = held;
  return true;
}

// The descriptor of a string element by one subscript: through its
// one-axis record when the subscript lies within its reach, else found in
// the array as it is, the depth raised, and the record found again and
// widened as reach_text_element does, without a call; null when the
// element does not lie in the array.
// (The finding is out of line and cold, so that the moves through a record
// keep few registers to save.)
[[gnu::noinline, gnu::cold]] vp_string_s* short_element_found(sl_machine::element_record_s& record,
                                                              variable_pool* pool, int32_t slot, int64_t index) {
  constexpr int64_t width = int64_t(sizeof(vp_string_s));
  vp_entry_s* const entry = pool->get_record(slot);
  if (entry == nullptr || entry->class_word != VP_CLASS_ARRAY ||
      entry->native_type != static_cast<uint32_t>(VP_TYPE_STRING))
    return nullptr;
  vp_array_s& array = entry->value.array;
  if ((array.axis_byte & VP_AXIS_COUNT_MASK) != 1 || array.storage_bytes < 0 || array.axis[0].size < 0)
    return nullptr;
  uint8_t* const base =
      static_cast<uint8_t*>(array.block != nullptr ? array.block->get_pointer() : pool->shared.pointer);
  if (base == nullptr) return nullptr;
  uint8_t* const data = base + array.storage_offset;
  const uint64_t limit = static_cast<uint64_t>(std::min<int64_t>(array.axis[0].size, array.storage_bytes / width));
  if (static_cast<uint64_t>(index) >= limit) return nullptr;
  int32_t& depth = array.axis[0].depth;
  if (index > depth) depth = static_cast<int32_t>(index);
  record.data = data;
  record.limit = limit;
  record.depth = &depth;
  record.reached = std::min<uint64_t>(static_cast<uint64_t>(int64_t(depth) + 1), limit);
  return reinterpret_cast<vp_string_s*>(data + index * width);
}

[[gnu::always_inline]] inline vp_string_s* short_element(sl_machine::element_record_s& record, variable_pool* pool,
                                                         int32_t slot, int64_t index) {
  if (static_cast<uint64_t>(index) < record.reached) [[likely]]
    return reinterpret_cast<vp_string_s*>(record.data + index * int64_t(sizeof(vp_string_s)));
  return short_element_found(record, pool, slot, index);
}

// Up to 64 bytes copied without a call: the two texts are one (an element
// stored into itself) or lie apart, never partly over each other.
[[gnu::always_inline]] inline void copy_up_to_64(char* to, const char* from, size_t n) {
  if (n <= 16) [[likely]] {
    sl_machine::copy_short(to, from, n);
    return;
  }
  for (size_t done = 0; done + 16 < n; done += 16) sl_machine::copy_short(to + done, from + done, 16);
  sl_machine::copy_short(to + n - 16, from + n - 16, 16);
}

}  // namespace

namespace {

// A short move's source by its kind: its text of up to 64 bytes, false for
// one the short move leaves.
template <int32_t From>
[[gnu::always_inline]] inline bool short_source(variable_pool* globals, const sl_register_function_s& code,
                                                const sl_register_instruction_s& at, const int64_t* registers,
                                                variable_pool* frame_pool, sl_machine::text_records_s& records,
                                                const char** from, size_t* length, variable_pool* known) {
  using namespace sl_machine;
  const sl_register_operand_s* const parts = code.arguments.data() + at.first_argument;
  const sl_register_operand_s& operand = parts[0];
  if constexpr (From == TEXT_SIDE_LITERAL) {
    const std::string& literal = code.texts[size_t(operand.value)];
    if (literal.size() > 64) return false;
    *from = literal.data();
    *length = literal.size();
    return true;
  } else if constexpr (From == TEXT_SIDE_VARIABLE) {
    variable_pool* const pool = operand.value != 0 ? globals : frame_pool;
    const vp_string_s* const string = plain_string(pool, operand.slot, true);
    return string != nullptr && short_text(pool, *string, from, length, known);
  } else if constexpr (From == TEXT_SIDE_ELEMENT_FOUND) {
    // (An array without a record, found where element_part finds it: a
    // loop that joins or calls forgets its records at every turn, and its
    // moves out of an array are still the commonest.)
    variable_pool* const pool = (operand.value & 1) != 0 ? globals : frame_pool;
    vp_entry_s* const entry = pool->get_record(operand.slot);
    if (entry == nullptr) return false;
    const int64_t position = parts[1].immediate ? parts[1].value : registers[parts[1].slot];
    const uint8_t* const element =
        sl_bound_elements::element_of<static_cast<uint32_t>(VP_TYPE_STRING), int64_t(sizeof(vp_string_s))>(
            pool, entry, position);
    return element != nullptr &&
           short_text(pool, *reinterpret_cast<const vp_string_s*>(element), from, length, known);
  } else if constexpr (From == TEXT_SIDE_KEYED) {
    variable_pool* pool;
    const vp_string_s* const string = keyed_string(globals, frame_pool, code, operand.slot, registers, &pool);
    return string != nullptr && short_text(pool, *string, from, length, known);
  } else {
    static_assert(From == TEXT_SIDE_ELEMENT);
    variable_pool* const pool = (operand.value & 1) != 0 ? globals : frame_pool;
    const int64_t position = parts[1].immediate ? parts[1].value : registers[parts[1].slot];
    const vp_string_s* const string =
        short_element(records.one[(at.record >> 8) & 0xFF], pool, operand.slot, position);
    return string != nullptr && short_text(pool, *string, from, length, known);
  }
}

// A short move's target by its kind: the descriptor, null for one the
// short move leaves.
template <int32_t Into>
[[gnu::always_inline]] inline vp_string_s* short_target(variable_pool* into, const sl_register_function_s& code,
                                                        const sl_register_instruction_s& at, const int64_t* registers,
                                                        sl_machine::text_records_s& records) {
  using namespace sl_machine;
  if constexpr (Into == TEXT_SIDE_VARIABLE) {
    return plain_string(into, at.left.slot, false);
  } else if constexpr (Into == TEXT_SIDE_CELL) {
    // (Within the record's reach only: a cell past it is move_one_text's,
    // which widens the reach.)
    const axes_record_s& record = records.two[(at.record & 0xFF) & ~TWO_AXES_RECORD];
    const sl_register_operand_s* const subscripts = code.arguments.data() + at.right.slot + 1;
    const int64_t first = subscripts[0].immediate ? subscripts[0].value : registers[subscripts[0].slot];
    const int64_t second = subscripts[1].immediate ? subscripts[1].value : registers[subscripts[1].slot];
    if (static_cast<uint64_t>(first) >= record.reached[0] || static_cast<uint64_t>(second) >= record.reached[1])
      return nullptr;
    return reinterpret_cast<vp_string_s*>(record.data +
                                          (first * record.columns + second) * int64_t(sizeof(vp_string_s)));
  } else if constexpr (Into == TEXT_SIDE_KEYED) {
    return keyed_target(into, code, at, registers);
  } else if constexpr (Into == TEXT_SIDE_ELEMENT_FOUND) {
    // (An element of an array without a record, found inside the array as
    // it is, its depth raised, as move_one_text finds it.)
    vp_entry_s* const entry = into->get_record(at.left.slot);
    if (entry == nullptr) return nullptr;
    const int64_t position = at.right.immediate ? at.right.value : registers[at.right.slot];
    return reinterpret_cast<vp_string_s*>(
        sl_bound_elements::element_of<static_cast<uint32_t>(VP_TYPE_STRING), int64_t(sizeof(vp_string_s))>(
            into, entry, position));
  } else {
    static_assert(Into == TEXT_SIDE_ELEMENT);
    const int64_t position = at.right.immediate ? at.right.value : registers[at.right.slot];
    return short_element(records.one[at.record & 0xFF], into, at.left.slot, position);
  }
}

// One pair of kinds of the short move (sl_bound::move_text_short), each its
// own leaf, so that none holds the registers of the others' ways.
template <int32_t From, int32_t Into>
[[gnu::noinline]] char* move_short(variable_pool* globals, const sl_register_function_s& code, const sl_register_instruction_s& at,
                 const int64_t* registers, variable_pool* frame_pool, sl_machine::text_records_s& records) {
  // (The target first: one without storage of its own, a local's first
  // store in a call, say, is left at once.)
  variable_pool* const into = at.left.value != 0 ? globals : frame_pool;
  vp_string_s* const string = short_target<Into>(into, code, at, registers, records);
  if (string == nullptr || string->offset <= 0) return nullptr;
  // (The target's text found first: a source in the same pool, the
  // commonest, is then found without the pool's checks again.)
  char* const to = text_or_null(into, string->offset);
  if (to == nullptr) return nullptr;
  const char* from = nullptr;
  size_t length = 0;
  if (!short_source<From>(globals, code, at, registers, frame_pool, records, &from, &length, into) ||
      length >= static_cast<size_t>(string->allocated))
    return nullptr;
  // (As store_in_place writes it.)
  if (static_cast<int32_t>(length) > string->length) vp_count_growth(string, 1);
  string->nul_free = 1;
  string->number_read = 0;
  copy_up_to_64(to, from, length);
  to[length] = 0;
  string->length = static_cast<int32_t>(length);
  return to;
}

}  // namespace

[[gnu::optimize("no-jump-tables")]] char* sl_bound::move_text_short(
    variable_pool* globals, const sl_register_function_s& code, const sl_register_instruction_s& at,
    const int64_t* registers, variable_pool* frame_pool, sl_machine::text_records_s& records) {
  // move_one_text's common move without a call: a planned one of a text
  // of up to 64 bytes between literals, string variables and elements by
  // one subscript through their records (or into a cell through its
  // table's record), into storage that holds it, by its pair of kinds.
  // Anything else is left before a byte is written.
  // (Tested one pair after another, the commonest first: direct branches,
  // which the processor predicts by the moves before, where a table's one
  // jump would not be. An element of an array without a record into a
  // plain string variable is tested last, in a leaf of its own, so that
  // the pairs before it pay nothing for it; so is a string variable's text
  // into such an element, after it.)
  using namespace sl_machine;
  if ((at.record >> 30) != 1) return nullptr;
  const int32_t kinds = (at.record >> TEXT_SIDE_SHIFT) & 0xFF;
  constexpr int32_t bits = TEXT_SIDE_BITS;
#define SL_SHORT_MOVE(from, into)                   \
  if (kinds == ((from) | (into) << bits))           \
    return move_short<from, into>(globals, code, at, registers, frame_pool, records);
  SL_SHORT_MOVE(TEXT_SIDE_ELEMENT, TEXT_SIDE_VARIABLE)
  SL_SHORT_MOVE(TEXT_SIDE_VARIABLE, TEXT_SIDE_ELEMENT)
  SL_SHORT_MOVE(TEXT_SIDE_ELEMENT, TEXT_SIDE_ELEMENT)
  SL_SHORT_MOVE(TEXT_SIDE_LITERAL, TEXT_SIDE_VARIABLE)
  SL_SHORT_MOVE(TEXT_SIDE_LITERAL, TEXT_SIDE_ELEMENT)
  SL_SHORT_MOVE(TEXT_SIDE_VARIABLE, TEXT_SIDE_VARIABLE)
  SL_SHORT_MOVE(TEXT_SIDE_LITERAL, TEXT_SIDE_CELL)
  SL_SHORT_MOVE(TEXT_SIDE_VARIABLE, TEXT_SIDE_CELL)
  SL_SHORT_MOVE(TEXT_SIDE_ELEMENT, TEXT_SIDE_CELL)
  SL_SHORT_MOVE(TEXT_SIDE_ELEMENT_FOUND, TEXT_SIDE_VARIABLE)
  SL_SHORT_MOVE(TEXT_SIDE_VARIABLE, TEXT_SIDE_ELEMENT_FOUND)
  SL_SHORT_MOVE(TEXT_SIDE_KEYED, TEXT_SIDE_VARIABLE)
  SL_SHORT_MOVE(TEXT_SIDE_VARIABLE, TEXT_SIDE_KEYED)
  SL_SHORT_MOVE(TEXT_SIDE_KEYED, TEXT_SIDE_KEYED)
  SL_SHORT_MOVE(TEXT_SIDE_LITERAL, TEXT_SIDE_KEYED)
#undef SL_SHORT_MOVE
  return nullptr;
}

namespace {

// The int steps a swap's moves may have between them: operators that
// cannot fail over registers and literals, bitwise ones among them, and
// moves into a register, each writing its result alone.
bool swap_step(uint8_t op) {
  return op == SL_REGISTER_ADD || op == SL_REGISTER_SUB || op == SL_REGISTER_MUL || op == SL_REGISTER_MOVE ||
         (op >= SL_REGISTER_ADD_RR && op <= SL_REGISTER_MOD_RI) || op == SL_REGISTER_MOVE_R ||
         op == SL_REGISTER_MOVE_I || (op >= SL_REGISTER_AND_RR && op <= SL_REGISTER_USHR_RI);
}

// A planned one-text move of the kinds from and into (sl_machine::text_side_e;
// TEXT_SIDE_ELEMENT an element by one subscript through its record or
// without one), its code's bits under mask those of want.
bool planned_move(const sl_register_instruction_s& made, int32_t from, int32_t into, uint32_t mask, uint32_t want) {
  using namespace sl_machine;
  auto kind = [](int32_t side, int32_t wanted) {
    return side == wanted || (wanted == TEXT_SIDE_ELEMENT && side == TEXT_SIDE_ELEMENT_FOUND);
  };
  return made.op == SL_REGISTER_JOIN_STORE && (made.code & mask) == want && (made.record >> 30) == 1 &&
         kind(text_side_of(made.record, 0), from) && kind(text_side_of(made.record, 1), into);
}

// The string elements of a one-axis string array that lie within the depth
// already reached (nothing raised), their count in *reach: null for any
// other array.
vp_string_s* strings_within_depth(variable_pool* pool, int32_t slot, uint64_t* reach) {
  vp_entry_s* const entry = pool->get_record(slot);
  if (entry == nullptr || entry->class_word != VP_CLASS_ARRAY ||
      entry->native_type != static_cast<uint32_t>(VP_TYPE_STRING))
    return nullptr;
  vp_array_s& array = entry->value.array;
  if ((array.axis_byte & VP_AXIS_COUNT_MASK) != 1 || array.axis[0].depth < 0 || array.axis[0].size < 0 ||
      array.storage_bytes < 0)
    return nullptr;
  void* const base = array.block != nullptr ? array.block->get_pointer() : pool->shared.pointer;
  if (base == nullptr) return nullptr;
  *reach = std::min({static_cast<uint64_t>(array.axis[0].depth) + 1, static_cast<uint64_t>(array.axis[0].size),
                     static_cast<uint64_t>(array.storage_bytes) / sizeof(vp_string_s)});
  return reinterpret_cast<vp_string_s*>(static_cast<uint8_t*>(base) + array.storage_offset);
}

// A string element by one subscript without its array's record, where it
// lies in the array within the depth already reached (nothing raised):
// null for any other.
vp_string_s* element_within_depth(variable_pool* pool, int32_t slot, uint64_t index) {
  uint64_t reach = 0;
  vp_string_s* const strings = strings_within_depth(pool, slot, &reach);
  return strings != nullptr && index < reach ? strings + index : nullptr;
}

bool same_swap_operand(const sl_register_operand_s& a, const sl_register_operand_s& b) {
  return a.immediate == b.immediate && (a.immediate ? a.value == b.value : a.slot == b.slot);
}

// The place past the int steps from at (at most a few), or the list's end.
size_t past_swap_steps(const std::vector<sl_register_instruction_s>& list, size_t at) {
  for (size_t steps = 0; at < list.size() && swap_step(list[at].op); ++at)
    if (++steps > 8) return list.size();
  return at;
}

// The values of a straight run of int steps, each numbered by what it
// works out (its operator over its operands' numbers), so that two
// registers holding one value by the same steps are seen to hold it.
struct step_values {
  std::vector<std::pair<int32_t, int64_t>> held;  // (register, its value's number)
  std::vector<std::tuple<uint8_t, uint32_t, int64_t, int64_t>> made;  // what each number past the inputs' stands for
  int64_t inputs = 0;

  // A register's value before the run: a number of its own.
  int64_t register_value(int32_t slot) {
    for (const auto& [at, value] : held)
      if (at == slot) return value;
    held.emplace_back(slot, --inputs);
    return inputs;
  }
  // An operand's number: a literal's stands for the literal.
  int64_t of(const sl_register_operand_s& operand) {
    return operand.immediate ? number(SL_REGISTER_MOVE_I, 0, operand.value, 0) : register_value(operand.slot);
  }
  int64_t number(uint8_t op, uint32_t code, int64_t left, int64_t right) {
    const auto key = std::make_tuple(op, code, left, right);
    for (size_t k = 0; k < made.size(); ++k)
      if (made[k] == key) return int64_t(k) + 1;
    made.push_back(key);
    return int64_t(made.size());
  }
  void run(const sl_register_instruction_s& step) {
    int64_t value;
    if (step.op == SL_REGISTER_MOVE || step.op == SL_REGISTER_MOVE_R || step.op == SL_REGISTER_MOVE_I)
      value = of(step.right);
    else
      value = number(step.op, step.code, of(step.left), of(step.right));
    register_value(step.result);
    for (auto& [at, kept] : held)
      if (at == step.result) kept = value;
  }
};

// The instructions a jump or a switch of the code may go on at.
std::vector<bool> swap_entries(const sl_register_function_s& code) {
  std::vector<bool> entered(code.code.size() + 1, false);
  auto mark = [&entered](int64_t place) {
    if (place >= 0 && size_t(place) < entered.size()) entered[size_t(place)] = true;
  };
  for (const sl_register_instruction_s& made : code.code) {
    mark(made.target);
    if (made.op == SL_REGISTER_IF_TEXT) mark(made.record);
  }
  for (const auto& table : code.switches) {
    mark(table.otherwise);
    for (const auto& [value, place] : table.cases) mark(place);
  }
  for (const auto& table : code.text_switches) {
    mark(table.otherwise);
    for (const auto& [text, place] : table.cases) mark(place);
  }
  return entered;
}

}  // namespace

namespace {

// A keyed element's array by a move's part (its array's operand): its
// variable and whether the frame holds it.
std::pair<int32_t, bool> keyed_array(const sl_register_function_s& code, const sl_register_operand_s& part) {
  const sl_register_operand_s& array = code.arguments[size_t(part.slot)];
  return {array.slot, (array.value & 4) != 0};
}

// The KEY among list[from, to) that writes register slot, or -1 (also when
// anything but KEYs lies there, or another KEY writes it too).
int64_t key_writing(const std::vector<sl_register_instruction_s>& list, size_t from, size_t to, int32_t slot) {
  int64_t found = -1;
  for (size_t k = from; k < to; ++k) {
    if (list[k].op != SL_REGISTER_KEY) return -1;
    if (list[k].result == slot) {
      if (found >= 0) return -1;
      found = int64_t(k);
    }
  }
  return found;
}

// Whether two KEYs look the same key up in the same array on the same axis.
bool same_key_of(const sl_register_instruction_s& a, const sl_register_instruction_s& b) {
  return a.function == b.function && a.prefix == b.prefix && a.code == b.code &&
         same_swap_operand(a.left, b.left) && a.left.value == b.left.value && same_swap_operand(a.right, b.right);
}

// A keyed swap through a string variable, "t = kv[a]; kv[a] = kv[b]; kv[b]
// = t;" (one-axis arrays of one pool), with nothing but their KEYs between
// the moves: the last move's KEY looks up the key the middle move's source
// was found by, with nothing between that makes a key. (swap_keyed_texts
// checks what the KEYs found as they run.)
bool keyed_swap_at(const sl_register_function_s& code, size_t i, uint32_t mask, uint32_t want) {
  using namespace sl_machine;
  const std::vector<sl_register_instruction_s>& list = code.code;
  const sl_register_instruction_s& first = list[i];
  const sl_register_operand_s& from = code.arguments[size_t(first.first_argument)];
  const auto [a_slot, a_frame] = keyed_array(code, from);
  size_t second_at = i + 1;
  while (second_at < list.size() && list[second_at].op == SL_REGISTER_KEY && second_at - i <= 4) ++second_at;
  if (second_at >= list.size()) return false;
  const sl_register_instruction_s& second = list[second_at];
  if (!planned_move(second, TEXT_SIDE_KEYED, TEXT_SIDE_KEYED, mask, want) ||
      second.argument_count != 3 || second.left.slot != a_slot || (second.left.value == 0) != a_frame)
    return false;
  const sl_register_operand_s& other = code.arguments[size_t(second.first_argument)];
  const auto [b_slot, b_frame] = keyed_array(code, other);
  if (b_frame != a_frame) return false;
  size_t third_at = second_at + 1;
  while (third_at < list.size() && list[third_at].op == SL_REGISTER_KEY && third_at - second_at <= 2) ++third_at;
  if (third_at >= list.size() || third_at != second_at + 2) return false;
  const sl_register_instruction_s& third = list[third_at];
  if (!planned_move(third, TEXT_SIDE_VARIABLE, TEXT_SIDE_KEYED, mask, want) ||
      third.argument_count != 1 || third.left.slot != b_slot || (third.left.value == 0) != b_frame)
    return false;
  const sl_register_operand_s& back = code.arguments[size_t(third.first_argument)];
  if (back.immediate || (back.value != 0) != (first.left.value != 0) || back.slot != first.left.slot) return false;
  // (The positions of the middle move and the last by KEYs just before
  // them, b's read after a's store, which may make a key.)
  const sl_register_operand_s& y = code.arguments[size_t(other.slot) + 1];
  const sl_register_operand_s& into = code.arguments[size_t(second.right.slot) + 1];
  const sl_register_operand_s& back_into = code.arguments[size_t(third.right.slot) + 1];
  if (y.immediate || into.immediate || back_into.immediate) return false;
  const int64_t read_b = key_writing(list, i + 1, second_at, y.slot);
  const int64_t store_b = key_writing(list, second_at + 1, third_at, back_into.slot);
  const int64_t store_a = key_writing(list, i + 1, second_at, into.slot);
  if (read_b < 0 || store_b < 0 || store_a < 0 || store_a > read_b) return false;
  const sl_register_instruction_s& read = list[size_t(read_b)];
  const sl_register_instruction_s& store = list[size_t(store_b)];
  return read.function == b_slot && read.prefix == b_frame && same_key_of(read, store) && store.argument_count == 0 &&
         read.argument_count == 0;
}

// In a keyed swap (the first move at i, the middle one at middle), a's
// store KEY after "t = kv[a]" looks up the key the read's KEY just looked
// up, in the register it wrote: when that found the key (a position, not
// -2 for one not there) the store finds it there too, the first move
// making no key and changing no key variable but t. So the store KEY takes
// that register's position (its record is its own register) and looks up
// only a key the read did not find, which it makes.
void keep_read_position(sl_register_function_s& code, size_t i, size_t middle, const std::vector<bool>& entered) {
  std::vector<sl_register_instruction_s>& list = code.code;
  const sl_register_instruction_s& first = list[i];
  const sl_register_operand_s& read_by = code.arguments[size_t(code.arguments[size_t(first.first_argument)].slot) + 1];
  if (i == 0 || read_by.immediate || entered[i]) return;
  const sl_register_instruction_s& read = list[i - 1];
  if (read.op != SL_REGISTER_KEY || read.result != read_by.slot || read.argument_count != 0) return;
  for (size_t k = i + 1; k < middle; ++k) {
    sl_register_instruction_s& store = list[k];
    if (entered[k]) return;
    if (store.result != read_by.slot) continue;
    if (store.record >= 0 || store.argument_count != 0 || !same_key_of(read, store)) return;
    // (t is not the key's own variable: "a = kv[a]" changes the key.)
    const sl_register_operand_s& key = store.left;
    if (!key.immediate && key.slot == first.left.slot && (key.value != 0) == (first.left.value != 0)) return;
    // (Its callee, when it has one, needs no write on the taking way: the
    // read KEY's callee is the same key's, written with the same position.)
    store.record = store.result;
    return;
  }
}

}  // namespace

void sl_bound::mark_text_swaps(sl_register_function_s& code) {
  using namespace sl_machine;
  std::vector<sl_register_instruction_s>& list = code.code;
  auto planned_move = [](const sl_register_instruction_s& made, int32_t from, int32_t into) {
    return ::planned_move(made, from, into, JOIN_ONE_MOVE | JOIN_VALUE_ONLY | JOIN_SWAP, JOIN_ONE_MOVE);
  };
  std::vector<bool> entered;
  for (size_t i = 0; i < list.size(); ++i) {
    const sl_register_instruction_s& first = list[i];
    if (planned_move(first, TEXT_SIDE_KEYED, TEXT_SIDE_VARIABLE) && first.argument_count == 3) {
      if (keyed_swap_at(code, i, JOIN_ONE_MOVE | JOIN_VALUE_ONLY | JOIN_SWAP, JOIN_ONE_MOVE)) {
        // (No jump may go on between the first move and the last.)
        if (entered.empty()) entered = swap_entries(code);
        size_t k = i + 1;
        while (k < list.size() && !entered[k] && list[k].op == SL_REGISTER_KEY) ++k;
        if (k < list.size() && !entered[k] && !entered[k + 1] && !entered[k + 2]) {
          list[k].code |= JOIN_SWAP;
          keep_read_position(code, i, k, entered);
        }
      }
      continue;
    }
    if (!planned_move(first, TEXT_SIDE_ELEMENT, TEXT_SIDE_VARIABLE) || first.argument_count != 2) continue;
    // t = a[x]: the variable (left), the array and its subscript (the parts).
    const sl_register_operand_s& from = code.arguments[size_t(first.first_argument)];
    const bool global_array = (from.value & 1) != 0;
    const size_t second_at = past_swap_steps(list, i + 1);
    if (second_at >= list.size()) continue;
    sl_register_instruction_s& second = list[second_at];
    // a[x] = b[y], b in a's pool.
    if (!planned_move(second, TEXT_SIDE_ELEMENT, TEXT_SIDE_ELEMENT) || second.argument_count != 2 ||
        (second.left.value != 0) != global_array || second.left.slot != from.slot)
      continue;
    const sl_register_operand_s& other = code.arguments[size_t(second.first_argument)];
    if (((other.value & 1) != 0) != global_array) continue;
    // b[y] = t.
    const size_t third_at = past_swap_steps(list, second_at + 1);
    if (third_at >= list.size()) continue;
    const sl_register_instruction_s& third = list[third_at];
    if (!planned_move(third, TEXT_SIDE_VARIABLE, TEXT_SIDE_ELEMENT) || third.argument_count != 1) continue;
    const sl_register_operand_s& back = code.arguments[size_t(third.first_argument)];
    if (back.immediate || (back.value != 0) != (first.left.value != 0) || back.slot != first.left.slot ||
        (third.left.value != 0) != global_array || third.left.slot != other.slot)
      continue;
    // The subscripts by their values over the int steps from the first
    // move's own (those no jump passes by) to the third move: x the same
    // at the first two moves, y at the last two, and the steps before the
    // third move writing what their registers hold at the second, so that
    // the swap may go on past them. No jump goes on between the first
    // move and the second.
    if (entered.empty()) entered = swap_entries(code);
    size_t start = i;
    while (start > 0 && i - start < 8 && swap_step(list[start - 1].op) && !entered[start]) --start;
    bool between = false;
    for (size_t k = i + 1; k <= second_at; ++k) between = between || entered[k];
    if (between) continue;
    step_values values;
    for (size_t k = start; k < i; ++k) values.run(list[k]);
    const int64_t x = values.of(code.arguments[size_t(first.first_argument) + 1]);
    for (size_t k = i + 1; k < second_at; ++k) values.run(list[k]);
    if (values.of(second.right) != x) continue;
    const int64_t y = values.of(code.arguments[size_t(second.first_argument) + 1]);
    std::vector<int64_t> held_at_second;
    for (size_t k = second_at + 1; k < third_at; ++k) held_at_second.push_back(values.register_value(list[k].result));
    for (size_t k = second_at + 1; k < third_at; ++k) values.run(list[k]);
    bool same = values.of(third.right) == y;
    for (size_t k = second_at + 1; same && k < third_at; ++k)
      same = values.register_value(list[k].result) == held_at_second[k - second_at - 1];
    if (same) second.code |= JOIN_SWAP;
  }
}

namespace {

// Two elements' descriptors exchanged when both hold a text with storage
// of its own and known to hold no NUL, as the moves would read them.
[[gnu::always_inline]] inline bool exchanged(vp_string_s* left, vp_string_s* right) {
  if (left->offset <= 0 || right->offset <= 0 || !left->nul_free || !right->nul_free) return false;
  // (One pool's storage: each text stays where it lies, only its owner
  // changes, as the two copies would leave the texts.)
  std::swap(*left, *right);
  return true;
}

// A swap's two elements, a's (at into) and b's (at from), exchanged where
// the moves would find them: through their records' reach, or, of an
// array without a record, within the depth reached. False, nothing
// written, for any other.
[[gnu::noinline]] bool exchanged_anywhere(const sl_register_function_s& code, const sl_register_instruction_s& at,
                                          uint64_t into, uint64_t from, variable_pool* globals,
                                          variable_pool* frame_pool, sl_machine::text_records_s& records) {
  using namespace sl_machine;
  variable_pool* const pool = at.left.value != 0 ? globals : frame_pool;
  vp_string_s* left;
  vp_string_s* right;
  if (text_side_of(at.record, 1) == TEXT_SIDE_ELEMENT) {
    const element_record_s& a = records.one[at.record & 0xFF];
    if (into >= a.reached) return false;
    left = reinterpret_cast<vp_string_s*>(a.data) + into;
  } else if (left = element_within_depth(pool, at.left.slot, into); left == nullptr) {
    return false;
  }
  if (text_side_of(at.record, 0) == TEXT_SIDE_ELEMENT) {
    const element_record_s& b = records.one[(at.record >> 8) & 0xFF];
    if (from >= b.reached) return false;
    right = reinterpret_cast<vp_string_s*>(b.data) + from;
  } else if (right = element_within_depth(pool, code.arguments[size_t(at.first_argument)].slot, from);
             right == nullptr) {
    return false;
  }
  return exchanged(left, right);
}

// The middle move of a keyed swap (see keyed_swap_at), "kv[a] = kv[b]"
// after "t = kv[a]" and before "kv[b] = t": the two elements exchanged
// when b was found (the last move's KEY then finds it where it lies) and
// a's element holds the variable's text (what the move back would store
// into b's: a key found by the first move, or one made since that is as
// empty as the text the first move read for it), the last KEY's register
// written as it writes it, and on past the last move. Null, nothing
// written, for any other, which the moves take.
[[gnu::noinline]] const sl_register_instruction_s* swap_keyed_texts(const sl_register_function_s& code,
                                                                    const sl_register_instruction_s& at,
                                                                    int64_t* registers, variable_pool* globals,
                                                                    variable_pool* frame_pool) {
  const sl_register_operand_s& source = code.arguments[size_t(at.first_argument)];
  const int64_t other = registers[code.arguments[size_t(source.slot) + 1].slot];
  const int64_t into = registers[code.arguments[size_t(at.right.slot) + 1].slot];
  if (other < 0 || into < 0) return nullptr;
  variable_pool* const pool = at.left.value != 0 ? globals : frame_pool;
  // (A swap within one array finds it once.)
  const int32_t other_slot = code.arguments[size_t(source.slot)].slot;
  uint64_t reach = 0;
  vp_string_s* const strings = strings_within_depth(pool, at.left.slot, &reach);
  if (strings == nullptr || static_cast<uint64_t>(into) >= reach) return nullptr;
  vp_string_s* const left = strings + into;
  vp_string_s* right = nullptr;
  if (other_slot == at.left.slot) {
    if (static_cast<uint64_t>(other) >= reach) return nullptr;
    right = strings + other;
  } else if (right = element_within_depth(pool, other_slot, static_cast<uint64_t>(other)); right == nullptr) {
    return nullptr;
  }
  if (left->offset <= 0 || !left->nul_free) return nullptr;
  const sl_register_instruction_s* first = &at - 1;
  while (first->op == SL_REGISTER_KEY) --first;
  variable_pool* const held_pool = first->left.value != 0 ? globals : frame_pool;
  const vp_string_s* const held = plain_string(held_pool, first->left.slot, false);
  if (held == nullptr || held->offset <= 0 || held->length != left->length || !held->nul_free) return nullptr;
  // (Both hold no NUL: their stored bytes whole.)
  const std::string_view kept = sl_bound_elements::stored_text<true>(pool, *left);
  const std::string_view moved = sl_bound_elements::stored_text<true>(held_pool, *held);
  if (!sl_machine::same_bytes(kept, moved)) return nullptr;
  if (!exchanged(left, right)) return nullptr;
  const sl_register_instruction_s* const key = &at + 1;
  registers[key->result] = other;
  // (And the register a KEY that keeps its position writes: what it holds
  // there is b's position already, or nothing yet.)
  if (key->callee >= 0) registers[key->callee] = other;
  return key + 2;
}

}  // namespace

const sl_register_instruction_s* sl_bound::swap_texts(const sl_register_function_s& code,
                                                      const sl_register_instruction_s& at, int64_t* registers,
                                                      variable_pool* globals, variable_pool* frame_pool,
                                                      sl_machine::text_records_s& records) {
  // (at: "a[x] = b[y]" after "t = a[x]", before the same int steps again
  // and "b[y] = t"; the variable holds a[x]'s text.)
  using namespace sl_machine;
  auto read = [registers](const sl_register_operand_s& operand) {
    const int64_t held = registers[operand.slot];
    return operand.immediate ? operand.value : held;
  };
  auto place = [&](const sl_register_operand_s& operand) { return static_cast<uint64_t>(read(operand)); };
  const sl_register_operand_s& into = at.right;
  const sl_register_operand_s& from = code.arguments[size_t(at.first_argument) + 1];
  // Both elements within their records' reach (found by the move before,
  // or by an earlier turn's); arrays without records, and keyed elements,
  // out of line.
  constexpr int32_t by_records = TEXT_SIDE_ELEMENT | TEXT_SIDE_ELEMENT << TEXT_SIDE_BITS;
  constexpr int32_t keyed = TEXT_SIDE_KEYED | TEXT_SIDE_KEYED << TEXT_SIDE_BITS;
  const int32_t kinds = (at.record >> TEXT_SIDE_SHIFT) & 0xFF;
  if (kinds == by_records) [[likely]] {
    const element_record_s& a = records.one[at.record & 0xFF];
    const element_record_s& b = records.one[(at.record >> 8) & 0xFF];
    if (place(into) >= a.reached || place(from) >= b.reached ||
        !exchanged(reinterpret_cast<vp_string_s*>(a.data) + place(into),
                   reinterpret_cast<vp_string_s*>(b.data) + place(from)))
      return nullptr;
  } else if (kinds == keyed) {
    return swap_keyed_texts(code, at, registers, globals, frame_pool);
  } else if (!exchanged_anywhere(code, at, place(into), place(from), globals, frame_pool, records)) {
    return nullptr;
  }
  // On past the int steps, which would write what they hold already, and
  // the move back, whose value the variable's text already is.
  const sl_register_instruction_s* past = &at + 1;
  while (past->op != SL_REGISTER_JOIN_STORE) ++past;
  return past + 1;
}

bool sl_bound::append_one_part(variable_pool* globals, const sl_register_function_s& code,
                               const sl_register_instruction_s& at, const int64_t* registers, variable_local* frame,
                               int64_t* value) {
  variable_pool* const into = at.left.value != 0 ? globals : frame->pool;
  vp_entry_s* const target = into->get_record(at.left.slot);
  // (A text whose stored bytes may hold a NUL is read up to it by the join:
  // its way.)
  if (target == nullptr || target->native_type != static_cast<uint32_t>(VP_TYPE_STRING) ||
      (target->class_word & VP_CLASS_MASK) != VP_CLASS_STRING || target->value.string.offset <= 0)
    return false;
  if (!target->value.string.nul_free) {
    const char* const held = into->get_string_pointer(target->value.string.offset);
    if (held == nullptr || std::memchr(held, 0, size_t(target->value.string.length)) != nullptr) return false;
  }
  const sl_register_operand_s* const parts = code.arguments.data() + at.first_argument;
  const sl_register_operand_s& operand = parts[1];
  std::string_view part;
  if (operand.immediate || operand.value < 2 ||
      !(operand.value == SL_JOIN_ELEMENT_AXES ? compared_element(globals, code, frame, operand, registers, &part)
                                              : element_part(globals, frame, operand, parts[2], registers, &part)))
    return false;
  // (The pool's append takes bytes that lie among its own texts, an
  // element of an array of the same pool's among them, where they lie
  // after its storage moves.)
  return part.size() <= size_t(INT32_MAX / 2) &&
         sl_append_reading(into, &target->value.string, part.data(), static_cast<int>(part.size()), value);
}

bool sl_bound::move_text_unplanned(variable_pool* globals, const sl_register_function_s& code,
                                   const sl_register_instruction_s& at, const int64_t* registers,
                                   variable_local* frame, int64_t* value, sl_machine::text_records_s& records) {
  // The move most statements make, in line: a literal, a string variable's
  // text, or an element's by one subscript (through its array's record
  // when it has one), into a plain string variable or an element by one
  // subscript. Anything else (a literal holding a NUL, an element by many
  // subscripts or through a two-axis record) out of line.
  const sl_register_operand_s* const parts = code.arguments.data() + at.first_argument;
  const sl_register_operand_s& operand = parts[0];
  // (The source's descriptor found, an element's or a variable's, then its
  // text read by one copy of the reading.)
  std::string_view part;
  variable_pool* from_pool;
  const vp_string_s* from;
  if (operand.immediate) {
    // (A literal alone, without a NUL: the step's code says whether its
    // literals hold one.)
    if (at.argument_count != 1) return false;
    if ((at.code & JOIN_LITERAL_NUL) != 0) [[unlikely]]
      return move_text_generally(globals, code, at, registers, frame, value, records);
    part = code.texts[size_t(operand.value)];
    goto read;
  }
  if (operand.value == SL_JOIN_ELEMENT_AXES) [[unlikely]]
    return move_text_generally(globals, code, at, registers, frame, value, records);
  if (operand.value >= 2) {
    if (at.argument_count != 2) return false;
    const int32_t kept = sl_machine::text_record_of(at.record, 1);
    if (kept < 0) {
      std::string_view found;
      if (!element_part(globals, frame, operand, parts[1], registers, &found)) return false;
      part = found;
      goto read;
    }
    from_pool = (operand.value & 1) != 0 ? globals : frame->pool;
    const int64_t position = parts[1].immediate ? parts[1].value : registers[parts[1].slot];
    from = sl_machine::recorded_text_element(kept, records.one, from_pool, operand.slot, position);
    if (from == nullptr) return false;
  } else {
    if (at.argument_count != 1) return false;
    from_pool = operand.value != 0 ? globals : frame->pool;
    const vp_entry_s* const variable = from_pool->get_record(operand.slot);
    const uint32_t storage = variable != nullptr ? variable->class_word & VP_CLASS_MASK : VP_CLASS_MASK;
    if (variable == nullptr || (storage != VP_CLASS_STRING && storage != 0) ||
        variable->native_type != static_cast<uint32_t>(VP_TYPE_STRING)) [[unlikely]]
      return move_text_generally(globals, code, at, registers, frame, value, records);
    from = &variable->value.string;
  }
  part = sl_bound_elements::stored_text<true>(from_pool, *from);
read:
  variable_pool* const into = at.left.value != 0 ? globals : frame->pool;
  const int32_t kept = sl_machine::text_record_of(at.record, 0);
  vp_string_s* string;
  if (kept >= 0 && (kept & sl_machine::TWO_AXES_RECORD) == 0) {
    const int64_t position = at.right.immediate ? at.right.value : registers[at.right.slot];
    string = sl_machine::recorded_text_element(kept, records.one, into, at.left.slot, position);
    if (string == nullptr) return false;
  } else if (kept >= 0 || ((at.code & JOIN_INTO_ELEMENT) != 0 && !at.right.immediate &&
                           at.right.value == SL_JOIN_ELEMENT_AXES)) [[unlikely]] {
    // (A cell through its table's record, an element by many subscripts.)
    return move_text_generally(globals, code, at, registers, frame, value, records);
  } else if (vp_entry_s* const target = into->get_record(at.left.slot); target == nullptr) {
    return false;
  } else if ((at.code & JOIN_INTO_ELEMENT) == 0 && wants_storage(target, part.size())) {
    return store_anew(into, at.left.slot, target, part, value);
  } else if (string = moved_into(into, target, at, registers, (at.code & JOIN_INTO_ELEMENT) != 0);
             string == nullptr) {
    return false;
  }
  return store_in_place(into, string, part, value);
}

bool sl_bound::move_text_generally(variable_pool* globals, const sl_register_function_s& code,
                                   const sl_register_instruction_s& at, const int64_t* registers,
                                   variable_local* frame, int64_t* value, sl_machine::text_records_s& records) {
  const sl_register_operand_s* parts = code.arguments.data() + at.first_argument;
  const sl_register_operand_s& operand = parts[0];
  std::string_view part;
  if (operand.immediate) {
    const std::string& text = code.texts[size_t(operand.value)];
    if (text.find('\0') != std::string::npos) return false;
    part = std::string_view(text.data(), text.size());
  } else if (operand.value == SL_JOIN_ELEMENT_AXES) {
    // (By many subscripts or keys: the array's operand and its subscripts
    // after it, as a comparison reads them.)
    if (at.argument_count != 2 + (parts[1].value & 3) ||
        !compared_element(globals, code, frame, operand, registers, &part, &records,
                          sl_machine::text_record_of(at.record, 1)))
      return false;
  } else if (operand.value >= 2) {
    if (at.argument_count != 2) return false;
    // (Through its array's record when it has one; the frame is taken.)
    if (const int32_t kept = sl_machine::text_record_of(at.record, 1); kept >= 0) {
      variable_pool* const pool = (operand.value & 1) != 0 ? globals : frame->pool;
      const int64_t position = parts[1].immediate ? parts[1].value : registers[parts[1].slot];
      const vp_string_s* const string = sl_machine::recorded_text_element(kept, records.one, pool, operand.slot, position);
      if (string == nullptr) return false;
      part = sl_bound_elements::stored_text<true>(pool, *string);
    } else if (!element_part(globals, frame, operand, parts[1], registers, &part)) {
      return false;
    }
  } else if (at.argument_count != 1) {
    return false;
  } else {
    // A plain string variable's text read in line (the frame is taken),
    // anything else as read_register_text reads it.
    variable_pool* const pool = operand.value != 0 ? globals : frame->pool;
    const vp_entry_s* const variable = pool != nullptr ? pool->get_record(operand.slot) : nullptr;
    if ((variable == nullptr || !sl_bound_elements::read_string(pool, variable, &part)) &&
        !read_register_text(globals, code, frame, operand, &part))
      return false;
  }
  if (operand.immediate && at.argument_count != 1) return false;
  variable_pool* const into = at.left.value != 0 ? globals : frame->pool;
  if (into == nullptr) return false;
  vp_string_s* string;
  const int32_t kept = sl_machine::text_record_of(at.record, 0);
  vp_entry_s* const target = kept >= 0 ? nullptr : into->get_record(at.left.slot);
  const bool by_axes = !at.right.immediate && at.right.value == SL_JOIN_ELEMENT_AXES;
  if (kept >= 0 && (kept & sl_machine::TWO_AXES_RECORD) == 0) {
    // (An element by one subscript, through its array's record.)
    const int64_t position = at.right.immediate ? at.right.value : registers[at.right.slot];
    string = sl_machine::recorded_text_element(kept, records.one, into, at.left.slot, position);
    if (string == nullptr) return false;
  } else if (kept >= 0) {
    // (A cell, through its table's record: the table's operand, then its
    // subscripts.)
    string = sl_machine::recorded_text(records, kept, into, at.left.slot, code.arguments.data() + at.right.slot + 1,
                                       registers);
    if (string == nullptr) return false;
  } else if (target == nullptr) {
    return false;
  } else if ((at.code & JOIN_INTO_ELEMENT) != 0 && by_axes) {
    // By many subscripts or keys: the element they name inside the array
    // as it is, as the join's store finds it.
    vp_subscript_s subscript{};
    if (!read_subscripts(code, at.right.slot, registers, &subscript)) return false;
    string = sl_bound_elements::placed_string(into, target, subscript);
    if (string == nullptr) return false;
  } else if ((at.code & JOIN_INTO_ELEMENT) != 0) {
    const int64_t position = at.right.immediate ? at.right.value : registers[at.right.slot];
    if (position < 0 || position > 0x7FFFFFFF) return false;
    uint8_t* const element =
        sl_bound_elements::element_of<static_cast<uint32_t>(VP_TYPE_STRING), int64_t(sizeof(vp_string_s))>(
            into, target, position);
    if (element == nullptr) return false;
    string = reinterpret_cast<vp_string_s*>(element);
  } else if (wants_storage(target, part.size())) {
    return store_anew(into, at.left.slot, target, part, value);
  } else {
    if ((target->class_word & VP_CLASS_MASK) != VP_CLASS_STRING ||
        target->native_type != static_cast<uint32_t>(VP_TYPE_STRING))
      return false;
    string = &target->value.string;
  }
  return store_in_place(into, string, part, value);
}

// A JOIN_HELD_MOVE on a frame not taken yet: the element's text held by
// the frame in its own storage as join_parts holds the one text it joins,
// the statement's value and marks as it leaves them; the join's way for
// what it is to take (a read it refuses, a text the frame cannot hold, a
// read that took the frame), nothing done before.
int32_t sl_bound::held_element_move(script& object, const sl_register_function_s& code,
                                    const sl_register_instruction_s& at, const int64_t* registers, uint64_t* marks,
                                    int64_t* test, int* previous, sl_statement_value_s* value, variable_local* frame,
                                    int entry, sl_function_s* call, int* result) {
  using sl_machine::CLOSED, sl_machine::FULL, sl_machine::VALUED;
  const sl_register_operand_s* const parts = code.arguments.data() + at.first_argument;
  variable_pool* const globals = object.globals.get();
  std::string_view part;
  sl_machine::deferred_frame* const deferred = sl_machine::deferred_frame::of(frame);
  if ((parts[0].value == SL_JOIN_ELEMENT_AXES ? compared_element(globals, code, frame, parts[0], registers, &part)
                                              : element_part(globals, frame, parts[0], parts[1], registers, &part)) &&
      frame->pool == nullptr && deferred->hold_copy(at.left.slot, part)) [[likely]] {
    *previous = at.statement;
    *value = sl_statement_value_s{};
    value->type = VP_BASE_INTEGER;
    if (number_read_after(code, at)) {
      // (The held copy ends with its terminator, as the builder's text.)
      std::string_view held;
      deferred->text_of(at.left.slot, &held);
      value->integer = sl_text_as_integer(held.data());
    }
    value->truth = value->integer != 0;
    *test = value->integer;
    *marks |= CLOSED | VALUED | FULL;
    return static_cast<int32_t>(&at - code.code.data()) + 1;
  }
  return join_parts<true>(object, code, at, registers, marks, test, previous, value, frame, entry, call, result);
}

int32_t sl_bound::taken_element_move(script& object, const sl_register_function_s& code,
                                     const sl_register_instruction_s& at, const int64_t* registers, uint64_t* marks,
                                     int64_t* test, int* previous, sl_statement_value_s* value, variable_local* frame,
                                     int entry, sl_function_s* call, int* result) {
  const sl_register_operand_s* const parts = code.arguments.data() + at.first_argument;
  variable_pool* const globals = object.globals.get();
  variable_pool* const into = frame->pool;
  // (A global array's element only: its text never lies in the pool the
  // store may grow.)
  const bool axes = parts[0].value == SL_JOIN_ELEMENT_AXES;
  const bool global = axes ? (code.arguments[size_t(parts[0].slot)].value & 4) == 0 : (parts[0].value & 1) != 0;
  std::string_view part;
  vp_entry_s* const target = into != nullptr && global && (at.code & JOIN_ELEMENT_PARTS) != 0 &&
                                     at.left.value == 0 && at.left.slot >= 0
                                 ? into->get_record(at.left.slot)
                                 : nullptr;
  const uint32_t storage = target != nullptr ? target->class_word & VP_CLASS_MASK : 0;
  if (target == nullptr || target->native_type != static_cast<uint32_t>(VP_TYPE_STRING) ||
      (storage != VP_CLASS_STRING && storage != 0) ||
      !(axes ? compared_element(globals, code, frame, parts[0], registers, &part)
             : element_part(globals, frame, parts[0], parts[1], registers, &part)))
    return run_join_elements(object, code, at, registers, marks, test, previous, value, frame, entry, call, result);
  // (The pool's store of a text into a plain string variable, as the
  // join's way ends; no NUL lies in a text read up to its first.)
  const int stored = into->store_string(at.left.slot, target, part.data(), static_cast<int>(part.size()), 1);
  if (stored < 0) return sl_machine::forget_refused_store(object), at.function;
  int64_t number = 0;
  if (number_read_after(code, at)) {
    std::string_view held;
    if (read_register_text(globals, code, frame, at.left, &held)) number = sl_text_as_integer(held.data());
  }
  *value = sl_statement_value_s{};
  return plain_text_stored(object, code, at, stored, number, marks, test, previous, value, call);
}

int sl_bound::return_local_copy(script& object, const sl_register_function_s& code,
                                const sl_register_instruction_s& at, variable_local* frame, sl_function_s* call,
                                sl_straight_text_s* wish, sl_statement_value_s* value) {
  const sl_register_operand_s& lone = code.arguments[size_t(at.first_argument)];
  std::string_view part;
  if (frame->pool == nullptr ? !sl_machine::deferred_frame::of(frame)->text_of(lone.slot, &part)
                             : !read_register_text(object.globals.get(), code, frame, lone, &part))
    return 1;
  // (The held text dies with the frame: the caller reads the builder's.)
  std::string& made = join_builder;
  try {
    made.assign(part.data(), part.size());
  } catch (const std::bad_alloc&) {
    return 1;
  }
  *value = sl_statement_value_s{};
  const int32_t read = static_cast<int32_t>(made.size());
  if (wish != nullptr) {
    wish->literal_returned = made.c_str();
    wish->literal_read = read;
    return sl_machine::straight_return(object, wish);
  }
  call->literal_returned = made.c_str();
  call->literal_read = read;
  return object.stack_pop();
}

int32_t sl_bound::run_join_elements(script& object, const sl_register_function_s& code,
                                    const sl_register_instruction_s& at, const int64_t* registers, uint64_t* marks,
                                    int64_t* test, int* previous, sl_statement_value_s* value, variable_local* frame,
                                    int entry, sl_function_s* call, int* result) {
  return join_parts<true>(object, code, at, registers, marks, test, previous, value, frame, entry, call, result);
}

int32_t sl_bound::hold_join_store(const sl_register_function_s& code, const sl_register_instruction_s& at,
                                  uint64_t* marks, int64_t* test, int* previous, sl_statement_value_s* value,
                                  variable_local* frame) {
  using sl_machine::CLOSED, sl_machine::FULL, sl_machine::VALUED;
  const std::string& text = code.texts[size_t(code.arguments[size_t(at.first_argument)].value)];
  sl_machine::deferred_frame::of(frame)->hold_stored(at.left.slot, text);
  // As run_join leaves a store of the text (never cut).
  *previous = at.statement;
  *value = sl_statement_value_s{};
  value->type = VP_BASE_INTEGER;
  // (An empty text, a local cleared with "", is 0 without the number reader.)
  value->integer = text.empty() ? 0 : sl_text_as_integer(text.c_str());
  value->truth = value->integer != 0;
  *test = value->integer;
  *marks |= CLOSED | VALUED | FULL;
  return static_cast<int32_t>(&at - code.code.data()) + 1;
}

namespace {

// A join's part that could not be read hands the statement over. (A read
// that takes the frame may be refused by the memory: the name the pool
// gave that failure is not left over for the executor's own error.)
int32_t refused_read(script& object, const sl_register_instruction_s& at) {
  sl_machine::forget_refused_store(object);
  return at.function;
}

// The string element a join stored into an element (JOIN_INTO_ELEMENT)
// names, where it lies inside the array as it is (as the store finds it),
// with its pool in *into: null when the store is the executor's.
vp_string_s* joined_element_text(variable_pool* globals, const sl_register_function_s& code,
                                 const sl_register_instruction_s& at, const int64_t* registers, variable_local* frame,
                                 variable_pool** into) {
  *into = at.left.value != 0 ? globals : frame->pool;
  vp_entry_s* const target = *into != nullptr ? (*into)->get_record(at.left.slot) : nullptr;
  if (target == nullptr) return nullptr;
  if (!at.right.immediate && at.right.value == SL_JOIN_ELEMENT_AXES) {
    vp_subscript_s subscript{};
    if (!read_subscripts(code, at.right.slot, registers, &subscript)) return nullptr;
    return sl_bound_elements::placed_string(*into, target, subscript);
  }
  const int64_t position = at.right.immediate ? at.right.value : registers[at.right.slot];
  if (position < 0 || position > 0x7FFFFFFF) return nullptr;
  return reinterpret_cast<vp_string_s*>(
      sl_bound_elements::element_of<static_cast<uint32_t>(VP_TYPE_STRING), int64_t(sizeof(vp_string_s))>(
          *into, target, position));
}

}  // namespace

int32_t sl_bound::store_joined_element(script& object, const sl_register_function_s& code,
                                       const sl_register_instruction_s& at, const int64_t* registers,
                                       const std::string& made, uint64_t* marks, int64_t* test, int* previous,
                                       sl_statement_value_s* value, variable_local* frame) {
  constexpr uint64_t FULL = uint64_t(1) << 60, VALUED = uint64_t(1) << 61, CLOSED = uint64_t(1) << 63;
  // The element as the store's fetch finds it: inside the array as it is
  // (its axis depth raised), else the executor's, which grows the array or
  // refuses the subscript; so is a text with a NUL in it.
  variable_pool* const into = at.left.value != 0 ? object.globals.get() : frame->pool;
  vp_entry_s* const target = into != nullptr ? into->get_record(at.left.slot) : nullptr;
  if (target == nullptr ||
      ((at.code & JOIN_LITERAL_NUL) != 0 && std::memchr(made.data(), 0, made.size()) != nullptr))
    return at.function;
  int64_t position = -1;
  if (!at.right.immediate && at.right.value == SL_JOIN_ELEMENT_AXES) {
    // By many subscripts or keys: the element they name inside the array.
    vp_subscript_s subscript{};
    if (!read_subscripts(code, at.right.slot, registers, &subscript)) return at.function;
    position = subscript.count == 1
                   ? (sl_bound_elements::element_of<static_cast<uint32_t>(VP_TYPE_STRING),
                                                    int64_t(sizeof(vp_string_s))>(into, target, subscript.index[0]) !=
                              nullptr
                          ? subscript.index[0]
                          : -1)
                   : sl_bound_elements::text_item(target, subscript);
    if (position < 0) return at.function;
  } else {
    position = at.right.immediate ? at.right.value : registers[at.right.slot];
    if (position < 0 || position > 0x7FFFFFFF ||
        sl_bound_elements::element_of<static_cast<uint32_t>(VP_TYPE_STRING), int64_t(sizeof(vp_string_s))>(
            into, target, position) == nullptr)
      return at.function;
  }
  // (The pool's store of a text into a string element, which is never cut.)
  if (into->set_value_in_array(at.left.slot, static_cast<uint32_t>(position), made.data(),
                               static_cast<int>(made.size())) < 0)
    return sl_machine::forget_refused_store(object), at.function;
  *previous = at.statement;
  *value = sl_statement_value_s{};
  value->type = VP_BASE_INTEGER;
  value->integer = number_read_after(code, at) ? sl_text_as_integer(made.c_str()) : 0;
  value->truth = value->integer != 0;
  *test = value->integer;
  *marks |= CLOSED | VALUED | FULL;
  return static_cast<int32_t>(&at - code.code.data()) + 1;
}

namespace {

// A statement value cleared field by field: in a function kept small (a
// cold one), the compiler makes the clearing of the whole a string store,
// whose start costs more than a dropped return's other steps.
void clear_value_by_fields(sl_statement_value_s* value) {
  static_assert(sizeof(sl_statement_value_s) == 64, "every field of the statement value cleared below");
  value->type = 0;
  value->integer = 0;
  value->date = 0;
  value->real = 0.0;
  value->string_position = 0;
  value->string_length = 0;
  value->handle = nullptr;
  value->truth = 0;
  value->truncated = 0;
  value->variables_changed = 0;
  value->debug_changed = 0;
  value->debug_mode[0] = 0;
  value->debug_mode[1] = 0;
}

}  // namespace

int32_t sl_bound::dropped_return(script& object, const sl_register_function_s& code,
                                 const sl_register_instruction_s& at, const int64_t* registers,
                                 sl_statement_value_s* value, variable_local* frame, sl_function_s* call,
                                 sl_straight_text_s* wish, int* result) {
  const sl_register_operand_s* const parts = code.arguments.data() + at.first_argument;
  const bool elements = (at.code & JOIN_ELEMENT_PARTS) != 0;
  variable_pool* const globals = object.globals.get();
  for (int k = 0; k < at.argument_count; ++k) {
    const sl_register_operand_s& operand = parts[k];
    std::string_view part;
    if (operand.immediate) continue;
    if (elements && operand.value == SL_JOIN_ELEMENT_AXES) {
      if (!compared_element(globals, code, frame, operand, registers, &part)) return at.function;
      k += 1 + static_cast<int>(parts[k + 1].value & 3);
    } else if (elements && operand.value >= 2 ? !element_part(globals, frame, operand, parts[++k], registers, &part)
                                              : !read_register_text(globals, code, frame, operand, &part)) {
      return refused_read(object, at);
    }
  }
  // As join_parts hands its builder to a caller that takes it at once.
  clear_value_by_fields(value);
  int popped = 0;
  if (wish != nullptr) {
    wish->literal_returned = "";
    wish->literal_read = 0;
    popped = sl_machine::straight_return(object, wish);
  } else {
    call->literal_returned = "";
    call->literal_read = 0;
    popped = object.stack_pop();
  }
  *result = popped < 0 ? popped : REGISTER_CALL_HANDED;
  return -1;
}

template <bool ELEMENTS>
int32_t sl_bound::hand_global_back(script& object, const sl_register_function_s& code,
                                   const sl_register_instruction_s& at, const int64_t* registers,
                                   sl_statement_value_s* value, variable_local* frame, sl_function_s* call,
                                   int* result) {
  const sl_register_operand_s* const parts = code.arguments.data() + at.first_argument;
  const sl_register_operand_s& lone = parts[0];
  if (lone.immediate) return 0;
  // (One part: an element by one subscript, or by keys or axes, or a global.)
  if constexpr (ELEMENTS) {
    if (lone.value == 3 ? at.argument_count != 2
                        : lone.value != SL_JOIN_ELEMENT_AXES ||
                              at.argument_count != 2 + static_cast<int>(parts[1].value & 3) ||
                              (parts[1].value & 4) != 0)
      return 0;
  } else if (lone.value != 1 || at.argument_count != 1) {
    return 0;
  }
  sl_straight_text_s* const wish = sl_machine::straight_wish_on(object, call);
  if ((at.code & JOIN_LITERAL_NUL) != 0 || (wish == nullptr && call->literal_wanted == 0)) return 0;
  // (The globals' texts stay as they are through the callee's return and
  // its frame's give-back; the caller's store copies them first when it
  // may move them, as for a text parameter, `words[j] = pick(i);`.)
  variable_pool* const globals = object.globals.get();
  std::string_view part;
  if constexpr (ELEMENTS) {
    if (lone.value == 3 ? !element_part(globals, frame, lone, parts[1], registers, &part)
                        : !compared_element(globals, code, frame, lone, registers, &part))
      return 0;
  } else if (!read_register_text(globals, code, frame, lone, &part)) {
    return 0;
  }
  // (Given with a NUL after it, as a caller reads a handed-back text.)
  const char* const lies = part.empty() ? "" : part.data();
  if (lies[part.size()] != 0) [[unlikely]]
    return 0;
  *value = sl_statement_value_s{};
  const int32_t read = static_cast<int32_t>(part.size());
  if (wish == nullptr) call->held_in_place = 1;
  const int popped = sl_machine::hand_held_back(object, call, wish, lies, read);
  *result = popped < 0 ? popped : REGISTER_CALL_HANDED;
  return -1;
}

template <bool ELEMENTS>
[[gnu::always_inline]] inline int32_t sl_bound::join_parts(script& object, const sl_register_function_s& code,
                                                           const sl_register_instruction_s& at,
                                                           const int64_t* registers, uint64_t* marks, int64_t* test,
                                                           int* previous, sl_statement_value_s* value,
                                                           variable_local* frame, int entry, sl_function_s* call,
                                                           int* result) {
  constexpr uint64_t FULL = uint64_t(1) << 60, VALUED = uint64_t(1) << 61, CLOSED = uint64_t(1) << 63;
  // A lone global's text returned: hand_global_back.
  if (at.op == SL_REGISTER_JOIN_RETURN && at.argument_count <= (ELEMENTS ? 5 : 1)) [[unlikely]] {
    const sl_register_operand_s& lone = code.arguments[size_t(at.first_argument)];
    if (!lone.immediate && (ELEMENTS ? lone.value == 3 || lone.value == SL_JOIN_ELEMENT_AXES : lone.value == 1) &&
        hand_global_back<ELEMENTS>(object, code, at, registers, value, frame, call, result) < 0)
      return -1;
  }
  // A join appended onto the variable it starts from ("s += t + u") whose
  // other parts fit the room its storage has: written there, no builder.
  if constexpr (!ELEMENTS) {
    const sl_register_operand_s& first = code.arguments[size_t(at.first_argument)];
    if (at.op != SL_REGISTER_JOIN_RETURN && at.left.slot >= 0 && (at.code & JOIN_LITERAL_NUL) == 0 &&
        at.argument_count >= 2 && !first.immediate && first.value == at.left.value && first.slot == at.left.slot)
      if (const int32_t next = append_parts_in_place(object, code, at, marks, test, previous, value, frame); next >= 0)
        return next;
  }
  std::string& made = join_builder;
  struct keep_s {
    std::string& made;
    bool trim = true;  // false: the text is handed to the caller, which reads it first
    ~keep_s() {
      if (trim) sl_trim_kept_text(made);
    }
  } keep{made};
  // The parts into the builder as the general runner joins them: the first
  // two side by side, then each next one after the text so far, read up to
  // its first NUL as a join reads an earlier join's value. A part whose
  // variable holds no text is the executor's.
  // Only a literal part may hold a NUL (a variable's text is read up to its
  // first): without one nothing is ever cut.
  const sl_register_operand_s* parts = code.arguments.data() + at.first_argument;
  const bool nul_held = (at.code & JOIN_LITERAL_NUL) != 0;
  auto add = [&](std::string_view part, int n) __attribute__((always_inline)) {
    if (nul_held && n >= 2) {
      const void* nul = std::memchr(made.data(), 0, made.size());
      if (nul != nullptr) made.resize(size_t(static_cast<const char*>(nul) - made.data()));
    }
    made.append(part);
  };
  made.clear();
  // A join stored into the variable it starts from ("s = s + t", "s +=
  // a[k]"), that variable's text held whole where it lies: the builder takes
  // the parts after it, appended onto the stored text (never the text
  // copied again at each append).
  int first = 0;
  vp_entry_s* onto = nullptr;
  const bool element_first = ELEMENTS && (at.code & JOIN_INTO_ELEMENT) != 0 && at.left.slot >= 0 && !nul_held &&
                             at.argument_count >= 2 && !parts[0].immediate;
  // (A first part by keys or subscripts of the target's own array is set
  // aside however short: when it is the target element's text, appending
  // onto it costs less than the element's store of the whole.)
  const bool own_array_first =
      element_first && parts[0].value == SL_JOIN_ELEMENT_AXES &&
      code.arguments[size_t(parts[0].slot)].slot == at.left.slot &&
      ((code.arguments[size_t(parts[0].slot)].value & 4) != 0) == (at.left.value == 0);
  if (own_array_first) {
    if (const int32_t next = append_element_in_place(object, code, at, registers, marks, test, previous, value, frame);
        next >= 0)
      return next;
  }
  std::string_view first_part;
  bool first_set_aside = false;
  if (at.op != SL_REGISTER_JOIN_RETURN && at.left.slot >= 0 && !nul_held && at.argument_count >= 2 &&
      (!ELEMENTS || (at.code & JOIN_INTO_ELEMENT) == 0) && !parts[0].immediate && parts[0].value == at.left.value &&
      parts[0].slot == at.left.slot) [[unlikely]] {
    onto = self_append_target(object, code, at, frame);
    first = onto != nullptr ? 1 : 0;
  }
  // A text the process's memory cannot hold is the executor's from the
  // statement's start (nothing is stored before the builder is done), which
  // reports the working pool's memory error when it cannot make it either.
  try {
    if constexpr (!ELEMENTS) {
      // Without a NUL to cut at, the parts of a join of many are read first
      // and copied into the builder once it has their whole length (a text
      // parameter of a frame not taken yet read where the caller's argument
      // lies); a join of a few is appended part by part, which costs less.
      constexpr int FEWEST_READ_FIRST = 4, MOST_READ_FIRST = 16;
      if (!nul_held && at.argument_count >= FEWEST_READ_FIRST && at.argument_count <= MOST_READ_FIRST) {
        // (Left unset until read: a part is read once, and only these.)
        struct part_s {
          const char* data;
          size_t size;
        } read[MOST_READ_FIRST];
        size_t total = 0;
        const sl_machine::deferred_frame* deferred =
            frame->pool == nullptr ? sl_machine::deferred_frame::of(frame) : nullptr;
        for (int k = first; k < at.argument_count; ++k) {
          const sl_register_operand_s& operand = parts[k];
          std::string_view part;
          if (operand.immediate) {
            const std::string& text = code.texts[size_t(operand.value)];
            part = std::string_view(text.data(), text.size());
          } else if (deferred != nullptr && operand.value == 0) {
            if (!deferred->text_of(operand.slot, &part)) [[unlikely]] {
              // A local other than a held text parameter takes the frame:
              // taken now and every part read again, so that no text read
              // before stays in use across the take.
              int error = 0;
              if (sl_machine::frame_pool(frame, &error) == nullptr) return refused_read(object, at);
              deferred = nullptr;
              total = 0;
              k = first - 1;
              continue;
            }
          } else if (!read_register_text(object.globals.get(), code, frame, operand, &part)) {
            return refused_read(object, at);
          }
          read[k] = part_s{part.data(), part.size()};
          total += part.size();
        }
        // (A long text is appended as it is, not cleared first.)
        constexpr size_t MOST_FILLED = 1024;
        if (total <= MOST_FILLED) {
          made.resize(total);
          char* out = made.data();
          for (int k = first; k < at.argument_count; ++k) {
            copy_part(out, read[k].data, read[k].size);
            out += read[k].size;
          }
        } else {
          for (int k = first; k < at.argument_count; ++k) made.append(read[k].data, read[k].size);
        }
      } else {
        for (int k = first; k < at.argument_count; ++k) {
          const sl_register_operand_s& operand = parts[k];
          std::string_view part;
          if (operand.immediate)
            part = code.texts[size_t(operand.value)];
          else if (!read_register_text(object.globals.get(), code, frame, operand, &part))
            return refused_read(object, at);
          add(part, k);
        }
      }
    } else {
      // With elements among the parts, each followed by its subscript.
      // (Into an element, the first part is set aside: when it is the
      // element's own text, the others are appended onto it.)
      for (int k = first, n = first; k < at.argument_count; ++k, ++n) {
        const sl_register_operand_s& operand = parts[k];
        std::string_view part;
        if (operand.immediate) {
          part = code.texts[size_t(operand.value)];
        } else if (operand.value == SL_JOIN_ELEMENT_AXES) {
          if (!compared_element(object.globals.get(), code, frame, operand, registers, &part)) return at.function;
          k += 1 + static_cast<int>(parts[k + 1].value & 3);
        } else if (operand.value >= 2
                       ? !element_part(object.globals.get(), frame, operand, parts[++k], registers, &part)
                       : !read_register_text(object.globals.get(), code, frame, operand, &part)) {
          return refused_read(object, at);
        }
        if (n == 0 && element_first && (own_array_first || part.size() >= size_t(SELF_APPEND_LEAST))) {
          first_part = part;
          first_set_aside = true;
          continue;
        }
        add(part, n);
      }
    }
  } catch (const std::bad_alloc&) {
    return at.function;
  }
  *value = sl_statement_value_s{};
  if (at.op == SL_REGISTER_JOIN_RETURN) {
    // A caller that takes the text at once (it stores it) is handed the
    // builder's text as it is, as a lone literal's return hands it: it reads
    // it before any other join runs, and the working pool is left as that
    // caller would leave it after a copy there. (Code called straight on
    // its caller's record, a held text call's, hands it to its own wish:
    // the record's is the caller's. Any other code that joins runs on a
    // record of its own.)
    // (Read whole: no NUL lies in it unless a literal part brought one, as
    // every other part is read up to its first.)
    sl_straight_text_s* const wish = sl_machine::straight_wish_on(object, call);
    if (wish != nullptr || call->literal_wanted != 0) {
      const int32_t read = nul_held ? -1 : static_cast<int32_t>(made.size());
      if (wish != nullptr) {
        wish->literal_returned = made.c_str();
        wish->literal_read = read;
      } else {
        call->literal_returned = made.c_str();
        call->literal_read = read;
      }
      keep.trim = false;
      const int popped = wish != nullptr ? sl_machine::straight_return(object, wish) : object.stack_pop();
      *result = popped < 0 ? popped : REGISTER_CALL_HANDED;
      return -1;
    }
    // Else the joined value in the working pool as a join's statement value
    // is put there (an empty text as its terminator), then the return.
    xStringPool* const working = object.working_pool();
    const int before = working->get_pool_size();
    int offset = 0;
    if (working->put_string(made.c_str(), made.empty() ? 1 : static_cast<int>(made.size()), &offset) < 0)
      return at.function;
    value->type = VP_BASE_ASTRING;
    value->string_position = offset;
    value->string_length = static_cast<int32_t>(made.size());
    value->truth = offset != 0;
    *previous = at.statement;
    // (A string function's code on a record of its own: straight code
    // handed its text to its wish above.)
    const int returned =
        return_form_value(object, code, call, call->depth, frame, entry, at.statement, *value, before);
    *result = returned < 0 ? returned : REGISTER_CALL_HANDED;
    return -1;
  }
  if constexpr (ELEMENTS) {
    if (at.left.slot < 0) {
      // A case label fallen into (a text alone, not stored): its text in
      // the working pool is the statement's value, as the literal's
      // evaluation leaves it.
      int offset = 0;
      if (object.working_pool()->put_string(made.c_str(), made.empty() ? 1 : static_cast<int>(made.size()), &offset) <
          0)
        return at.function;
      value->type = VP_BASE_ASTRING;
      value->string_position = offset;
      value->string_length = static_cast<int32_t>(made.size());
      *previous = at.statement;
      *test = 0;
      *marks |= CLOSED | VALUED | FULL;
      return static_cast<int32_t>(&at - code.code.data()) + 1;
    }
  }
  if constexpr (ELEMENTS) {
    if ((at.code & JOIN_INTO_ELEMENT) != 0) {
      if (first_set_aside) {
        variable_pool* into = nullptr;
        if (vp_string_s* const element = joined_element_text(object.globals.get(), code, at, registers, frame, &into);
            element != nullptr && element->offset > 0 && first_part.size() == size_t(element->length) &&
            first_part.data() == into->get_string_pointer(element->offset))
          return append_joined(object, code, at, into, element, made, marks, test, previous, value);
        try {
          made.insert(0, first_part);
        } catch (const std::bad_alloc&) {
          return at.function;
        }
      }
      return store_joined_element(object, code, at, registers, made, marks, test, previous, value, frame);
    }
  }
  // Into a string local of a frame not taken yet: held by the frame in its
  // own storage while it fits there (a plain string local's store is never
  // cut), else the frame taken now and the text stored.
  if (at.left.value == 0 && frame->pool == nullptr) {
    if (nul_held && std::memchr(made.data(), 0, made.size()) != nullptr) return at.function;
    sl_machine::deferred_frame* const deferred = sl_machine::deferred_frame::of(frame);
    if (((code.text_slots >> (at.left.slot & 63)) & 1) != 0 && deferred->hold_copy(at.left.slot, made)) {
      *previous = at.statement;
      value->type = VP_BASE_INTEGER;
      value->integer = number_read_after(code, at) ? sl_text_as_integer(made.c_str()) : 0;
      value->truth = value->integer != 0;
      *test = value->integer;
      *marks |= CLOSED | VALUED | FULL;
      return static_cast<int32_t>(&at - code.code.data()) + 1;
    }
    int error = 0;
    if (sl_machine::frame_pool(frame, &error) == nullptr) return at.function;
  }
  // A store of the joined (or copied) text: a text with a NUL in it, or a
  // target that is not a string holding a text or nothing, is the
  // executor's. The target is a string local, or with left's value 1 a
  // string global.
  variable_pool* const into = at.left.value != 0 ? object.globals.get() : frame->pool;
  if (onto != nullptr) [[unlikely]]
    return append_joined(object, code, at, into, &onto->value.string, made, marks, test, previous, value);
  vp_entry_s* target = into->get_record(at.left.slot);
  const uint32_t storage = target != nullptr ? target->class_word & VP_CLASS_MASK : 0;
  if (target == nullptr || target->native_type != static_cast<uint32_t>(VP_TYPE_STRING) ||
      (storage != VP_CLASS_STRING && storage != 0) || (nul_held && std::memchr(made.data(), 0, made.size()) != nullptr))
    return at.function;
  // (The pool's store of a text into a plain string variable: what set_value
  // does once the variable's type and class are known. No NUL lies in it.)
  const int stored = into->store_string(at.left.slot, target, made.data(), static_cast<int>(made.size()), 1);
  if (stored < 0) return sl_machine::forget_refused_store(object), at.function;
  return plain_text_stored(object, code, at, stored,
                           number_read_after(code, at) ? sl_text_as_integer(made.c_str()) : 0, marks, test, previous,
                           value, call);
}
