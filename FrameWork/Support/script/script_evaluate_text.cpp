// ANSI and wide string operators and handle operators of the evaluator:
// comparisons, concatenation into the working pool, and stores into
// string and handle variables.
#include <cstring>
#include <new>
#include <string>
#include <type_traits>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_evaluate.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"
#include "FrameWork/Support/script/script_model.h"
#include "FrameWork/Support/script/script_operand_steps.h"
#include "FrameWork/Support/script/script_operand_store.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_integer.h"

using namespace script_evaluate;

namespace {

template <typename C>
struct text_traits;
template <>
struct text_traits<char> {
  using unit = unsigned char;
  static constexpr uint32_t type = VP_BASE_ASTRING;
  static const char* at(xStringPool* pool, int offset) { return pool->get_string_pointer(offset); }
  static int put(xStringPool* pool, const std::string& text, int* offset) {
    // An empty text goes in as its terminator, an entry of its own.
    return pool->put_string(text.c_str(), text.empty() ? 1 : static_cast<int>(text.size()), offset);
  }
  static int integer_value(const std::string& text) {
    unsigned long long value = 0;
    xString::text_to_int(text.c_str(), &value);
    return static_cast<int>(value);
  }
};
template <>
struct text_traits<char16_t> {
  using unit = char16_t;
  static constexpr uint32_t type = VP_BASE_WSTRING;
  static const char16_t* at(xStringPool* pool, int offset) { return pool->get_w_string_pointer(offset); }
  static int put(xStringPool* pool, const std::u16string& text, int* offset) {
    return pool->put_w_string(text.c_str(), text.empty() ? 1 : static_cast<int>(text.size()), offset);
  }
  static int integer_value(const std::u16string& text) {
    uint64_t value = 0;
    script::process_string_to_int(text.c_str(), &value);
    return static_cast<int>(value);
  }
};

// The operand's text, copied out of the working pool (which may move).
template <typename C>
std::basic_string<C> text_of(script& object, const sl_op_term_s& operand) {
  if (!operand.present) return {};
  const C* text = text_traits<C>::at(object.working_pool(), operand.string_position);
  return text ? std::basic_string<C>(text) : std::basic_string<C>();
}

// Compares unit by unit as unsigned values; a prefix is the smaller.
template <typename C>
int compare(const std::basic_string<C>& a, const std::basic_string<C>& b) {
  using unit = typename text_traits<C>::unit;
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    unit x = static_cast<unit>(a[i]), y = static_cast<unit>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

template <typename C>
int store(sl_op_control_s* control, sl_op_term_s& target, const std::basic_string<C>& text) {
  int result = script_operand_store::write(target.pool, target.index, &target.subscript, text.data(),
                                           static_cast<int>(text.size()));
  if (result > 0) control->truncated = 1;
  return result < 0 ? result : 0;
}

// The stored ANSI text of an append's target (a string variable or an
// element of a string array) when it is the left operand's text whole, as
// fetched (`held` its length, no NUL inside): its descriptor, else null.
vp_string_s* appendable_text(sl_op_term_s& target, size_t held) {
  variable_pool* const pool = target.pool;
  vp_entry_s* const record = pool != nullptr ? pool->get_record(target.index) : nullptr;
  if (record == nullptr || record->native_type != static_cast<uint32_t>(VP_TYPE_STRING)) return nullptr;
  vp_string_s* string = nullptr;
  if (target.subscript.count > 0) {
    uint32_t item = 0;
    if ((record->class_word & VP_CLASS_MASK) != VP_CLASS_ARRAY || pool->get_array_offset(record, &target.subscript, &item) < 0)
      return nullptr;
    string = pool->array_get_string_control(target.index, item);
  } else if ((record->class_word & VP_CLASS_MASK) == VP_CLASS_STRING) {
    string = &record->value.string;
  }
  if (string == nullptr || string->offset <= 0 || string->length < 0 || size_t(string->length) != held) return nullptr;
  return string;
}

// Whether an append's joined text is read as a text after its rule: by a
// later rule, or as the value a return or a switch takes. Any other
// statement reads only its value's truth and number, which the append's
// number gives; its text is then not copied into the working pool.
bool joined_text_read(script& object, const sl_op_control_s* control, int rule) {
  if (rule + 1 >= SL_MAX_TERMS || control->rules[rule + 1].o_type != 0) return true;
  const uint32_t keyword = object.execute_keyword_of(control->statement);
  return keyword == SL_KEYWORD_RETURN || keyword == SL_KEYWORD_SWITCH;
}

// The words an append onto a stored text leaves: its number, and the whole
// text (where it lies in pool) put into the working pool as the statement's
// text when that is read.
int appended_words(script& object, sl_op_control_s* control, int rule, variable_pool* pool, const vp_string_s& onto,
                   int64_t number) {
  integer_result(control, rule, static_cast<int>(number));
  if (!joined_text_read(object, control, rule)) return 0;
  const char* const whole = pool->get_string_pointer(onto.offset);
  int offset = 0;
  const int length = onto.length;
  if (object.working_pool()->put_string(whole, length == 0 ? 1 : length, &offset) < 0)
    return working_pool_error(object, control);
  control->result_type = VP_BASE_ASTRING;
  control->string_position = offset;
  control->string_length = length;
  return 0;
}

// "s += t" onto the stored text where it lies: t's bytes written after it
// (its storage grown by half as much again when full), the whole read as a
// number from what the text was known to read as, and its words. False,
// with nothing done, for the general way.
bool append_in_place(script& object, sl_op_control_s* control, int rule, sl_op_term_s& target,
                     const std::string& left, const std::string& right, int* result) {
  vp_string_s* const onto = appendable_text(target, left.size());
  if (onto == nullptr || right.size() > size_t(INT32_MAX / 2)) return false;
  variable_pool* const pool = target.pool;
  // (Both texts were read up to their first NUL and the target's is whole.)
  int64_t number = 0;
  if (!sl_append_reading(pool, onto, right.data(), static_cast<int>(right.size()), &number)) return false;
  *result = appended_words(object, control, rule, pool, *onto, number);
  return true;
}

// "s += t" onto a plain string variable whose stored text is whole (no NUL
// inside): the target fetched as the rule fetches it, but its text read
// where it lies rather than copied into the working pool, then t fetched
// and its bytes appended (append_in_place), so that a text built by
// appends is not copied whole at each one. 1 done (*result set), 0 for the
// general way (the target's fetch, which changes nothing, made again there).
int append_onto_variable(script& object, sl_op_control_s* control, int rule, int* result) {
  const sl_op_rule_s& r = control->rules[rule];
  if (r.size != 2) return 0;
  const sl_op_data_s& data = control->data[r.dx];
  if ((data.od_type & SL_DATA_SOURCE_MASK) != SL_DATA_VARIABLE ||
      (control->terms[data.term].w_flags & SL_TERM_REPLACED))
    return 0;
  const script_operand::source_s source = script_operand::locate(control, r.dx);
  if (source.kind != script_operand::SOURCE_VARIABLE || source.subscripts != 0) return 0;
  sl_op_term_s target{};
  target.type = VP_BASE_ASTRING;
  if (script_operand::prepare_variable(object, control, rule, r.dx, source, &target, 1) != 0) return 0;
  const vp_entry_s* const record = target.pool->get_record(target.index);
  if (record == nullptr || (record->class_word & VP_CLASS_MASK) != VP_CLASS_STRING) return 0;
  const vp_string_s& held = record->value.string;
  const char* const text = held.offset > 0 ? target.pool->get_string_pointer(held.offset) : nullptr;
  // (A text not known to hold no NUL is looked through once: the append
  // marks the whole as holding none.)
  if (text == nullptr || held.length < 0 ||
      (!held.nul_free && held.length > 0 && std::memchr(text, 0, size_t(held.length)) != nullptr))
    return 0;
  vp_string_s* const onto = appendable_text(target, size_t(held.length));
  if (onto == nullptr) return 0;
  sl_op_term_s right{};
  right.type = VP_BASE_ASTRING;
  if (const int fetched = object.process_operation_get_term(control, rule, r.dx + 1, &right, 0); fetched < 0) {
    *result = fetched;
    return 1;
  }
  // (Read up to its first NUL, as the rule reads it; the working pool does
  // not hold the target's text, so the fetch moved nothing of it.)
  const char* const piece = object.working_pool()->get_string_pointer(right.string_position);
  const size_t length = piece != nullptr ? std::strlen(piece) : 0;
  if (length > size_t(INT32_MAX / 2)) return 0;
  int64_t number = 0;
  if (!sl_append_reading(target.pool, onto, piece != nullptr ? piece : "", static_cast<int>(length), &number)) {
    // The pool's memory refused: the variable keeps its text, and the
    // rule's store of the whole meets the refusal and reports it. (Its
    // text read again where it lies now: the right side's fetch and the
    // refused append need not have left the pool's block where it was.)
    const char* const kept = target.pool->get_string_pointer(onto->offset);
    if (kept == nullptr) return 0;
    std::string stored;
    stored.reserve(size_t(onto->length) + length);
    stored.assign(kept, size_t(onto->length));
    stored.append(piece != nullptr ? piece : "", length);
    if ((*result = store(control, target, stored)) < 0) return 1;
    integer_result(control, rule, text_traits<char>::integer_value(stored));
    int offset = 0;
    if (text_traits<char>::put(object.working_pool(), stored, &offset) < 0) {
      *result = working_pool_error(object, control);
      return 1;
    }
    control->result_type = VP_BASE_ASTRING;
    control->string_position = offset;
    control->string_length = static_cast<int>(stored.size());
    return 1;
  }
  *result = appended_words(object, control, rule, target.pool, *onto, number);
  return 1;
}

template <typename C>
int string_rule(script& object, sl_op_control_s* control, int rule) {
  using traits = text_traits<C>;
  uint32_t op = control->rules[rule].o_type & 0xFFFF;
  bool assignment = script::is_assignment_operator(op) != 0 || op == sl_op::DOT_ASSIGN;
  int result = 0;
  if constexpr (std::is_same_v<C, char>) {
    if ((op == sl_op::ADD_ASSIGN || op == sl_op::DOT_ASSIGN) && append_onto_variable(object, control, rule, &result))
      return result;
  }
  operands_s o;
  result = fetch_operands(object, control, rule, traits::type, assignment, &o);
  if (result < 0) return result;
  std::basic_string<C> left = text_of<C>(object, o.left), right = text_of<C>(object, o.right);
  int64_t value = 0;
  switch (op) {
    case sl_op::EQ: value = left == right; break;
    case sl_op::NE: value = left != right; break;
    case sl_op::GT: value = compare(left, right) > 0; break;
    case sl_op::LT: value = compare(left, right) < 0; break;
    case sl_op::GE: value = compare(left, right) >= 0; break;
    case sl_op::LE: value = compare(left, right) <= 0; break;
    case sl_op::NOT: value = 0; break;
    case sl_op::ADD: {
      int offset = 0;
      // (A join longer than any variable holds is refused where it is made,
      // not by whichever copy of it the memory refuses first.)
      if (left.size() + right.size() > size_t(VP_TEXT_MAX_LENGTH)) return working_pool_error(object, control);
      std::basic_string<C> joined = left + right;
      if (traits::put(object.working_pool(), joined, &offset) < 0) return working_pool_error(object, control);
      sl_op_rule_s& r = control->rules[rule];
      sl_rule_result::set_type(r, traits::type);
      sl_rule_result::set_bits(r, static_cast<uint64_t>(offset));
      sl_rule_result::set_string(r, offset, static_cast<int>(joined.size()));
      control->result_type = traits::type;
      control->string_position = offset;
      control->string_length = static_cast<int>(joined.size());
      control->truth = offset != 0;
      return object.process_operation_result_to_terms(control, rule);
    }
    case sl_op::ASSIGN:
    case sl_op::ADD_ASSIGN:
    case sl_op::DOT_ASSIGN: {
      if constexpr (std::is_same_v<C, char>) {
        if (op != sl_op::ASSIGN && append_in_place(object, control, rule, o.left, left, right, &result)) return result;
      }
      std::basic_string<C> stored = op == sl_op::ASSIGN ? right : left + right;
      if ((result = store(control, o.left, stored)) < 0) return result;
      value = traits::integer_value(stored);
      integer_result(control, rule, value);
      if (op != sl_op::ASSIGN) {
        // The joined text is the statement's string value.
        int offset = 0;
        if (traits::put(object.working_pool(), stored, &offset) < 0) return working_pool_error(object, control);
        control->result_type = traits::type;
        control->string_position = offset;
        control->string_length = static_cast<int>(stored.size());
      }
      return 0;
    }
    default: return sl_eval::OPERATOR_NOT_ALLOWED;
  }
  integer_result(control, rule, value);
  return object.process_operation_result_to_terms(control, rule);
}

// The rule with its texts' copies and joins made on the heap: a join that
// the process's memory cannot hold is the working pool's memory error at
// the statement, as when the pool itself cannot grow, never an escaping
// exception.
template <typename C>
int guarded_string_rule(script& object, sl_op_control_s* control, int rule) {
  try {
    return string_rule<C>(object, control, rule);
  } catch (const std::bad_alloc&) {
    return working_pool_error(object, control);
  }
}

}  // namespace

int script::process_operation_string(sl_op_control_s* control, int rule) {
  if (control == nullptr || rule < 0) return ERROR_PARAMETER;
  return guarded_string_rule<char>(*this, control, rule);
}

int script::process_operation_wstring(sl_op_control_s* control, int rule) {
  if (control == nullptr || rule < 0) return ERROR_PARAMETER;
  return guarded_string_rule<char16_t>(*this, control, rule);
}

int script::process_operation_handle(sl_op_control_s* control, int rule) {
  if (control == nullptr || rule < 0) return ERROR_PARAMETER;
  uint32_t op = control->rules[rule].o_type & 0xFFFF;
  operands_s o;
  int result = fetch_operands(*this, control, rule, VP_BASE_HANDLE, op == sl_op::ASSIGN, &o);
  if (result < 0) return result;
  void* value = nullptr;
  if (op == sl_op::EQ || op == sl_op::NE) {
    bool equal = o.left.handle == o.right.handle;
    value = reinterpret_cast<void*>(static_cast<uintptr_t>((op == sl_op::EQ) == equal ? 1 : 0));
  } else if (op == sl_op::ASSIGN) {
    result = script_operand_store::write(o.left.pool, o.left.index, &o.left.subscript, o.right.handle,
                                         control->handle_not_owned);
    if (result < 0) return result;
    value = o.right.handle;
  } else {
    return sl_eval::OPERATOR_NOT_ALLOWED;
  }
  sl_op_term_s out{};
  out.type = VP_BASE_HANDLE;
  out.handle = value;
  operand_to_result(control, rule, out);
  control->truth = value != nullptr;
  return op == sl_op::ASSIGN ? 0 : process_operation_result_to_terms(control, rule);
}
