// Subscripts of a variable operand: each subscript's value (a rule's result,
// a literal or a plain variable), positions as 31-bit integers and keys
// looked up (read) or added (target) on their axis.
#include <cstring>
#include <new>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"
#include "FrameWork/Support/script/script_operand_steps.h"
#include "FrameWork/Support/script/script_operand_store.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

// Turns the subscript terms that follow a variable into positions on the axes of its array.
// get_subscripts goes through the axes in order and has process_get_term evaluate each one; an
// integer becomes the position directly, while a text is copied out of the working pool as a key
// and handed to key_subscript. Whether a missing key is marked or added depends on SL_ACCESS_READ
// in subscript->reserved, so the caller must set that field first. The first error ends the walk
// and leaves the later axes unfilled.
bool closes_subscript(const sl_term_s& term) { return term.type == SL_TERM_EOS && term.value == SL_EOS_GROUP; }

// A rule's integer, date, float, string or handle result as a subscript.
void take_result(script& object, const sl_op_rule_s& r, sl_op_term_s* operand) {
  (void)object;
  // The fields are copied whatever the result's type is, so a reader must look at operand->type
  // before it picks one of them.
  operand->type = sl_rule_result::type(r);
  operand->integer = sl_rule_result::integer(r);
  operand->date = sl_rule_result::bits(r);
  operand->real = sl_rule_result::real(r);
  operand->handle = sl_rule_result::handle(r);
  operand->string_position = sl_rule_result::string_position(r);
  operand->string_length = sl_rule_result::string_length(r);
}

// A plain variable's whole value; strings are copied into the working pool.
int take_variable(script& object, sl_op_control_s* control, const sl_term_s& term, sl_op_term_s* operand) {
  variable_pool* pool = script_evaluate::term_pool(object, control, term);
  if (pool == nullptr) return mb::internal("script::process_get_term", 1, ERROR_CONTEXT), ERROR_CONTEXT;
  int index = static_cast<int>(term.index);
  int type = pool->get_variable_base_type(index, 0);
  // A negative type is an error code; it has to leave here, before the cast to unsigned would turn
  // it into a large type number.
  if (type < 0) return type;
  operand->type = static_cast<uint32_t>(type);
  switch (type) {
    case VP_BASE_INTEGER:
    // A date lands in operand->integer but keeps its own type, so get_subscripts still refuses it
    // with SUBSCRIPT_INTEGER.
    case VP_BASE_DATE: return script_operand_store::read(pool, index, nullptr, &operand->integer);
    case VP_BASE_FLOAT: return script_operand_store::read(pool, index, nullptr, &operand->real);
    case VP_BASE_HANDLE: return script_operand_store::read(pool, index, nullptr, &operand->handle);
    case VP_BASE_ASTRING: {
      const char* text = nullptr;
      int length = 0;
      int result = script_operand_store::read(pool, index, nullptr, &text, &length);
      if (result < 0) return result;
      std::string copy(text ? text : "", static_cast<size_t>(length));
      return script_operand::put_text(object, control, copy.data(), length, operand);
    }
    default: return sl_eval::SUBSCRIPT_INTEGER;
  }
}

}  // namespace

int script::process_get_term(sl_op_control_s* control, int term, sl_op_term_s* operand) try {
  // Term 0 is the control term of the list, so operands start at 1.
  if (control == nullptr || operand == nullptr || term < 1 || term >= SL_MAX_TERMS) return ERROR_PARAMETER;
  const sl_term_s& t = control->terms[term];
  int after = term + 1;
  // The term was already evaluated by a rule. Its result is taken, and the neighbours folded into
  // the same rule are skipped, so that the closing check below looks at the first term behind the
  // whole run.
  if (sl_term_replaced(t)) {
    take_result(*this, control->rules[t.w_orx], operand);
    while (after < SL_MAX_TERMS && sl_term_replaced(control->terms[after]) && control->terms[after].w_orx == t.w_orx) ++after;
  } else if (t.type == SL_TERM_SUBSCRIPT || t.type == SL_TERM_GROUP) {
    // A subscript or group term holds no value of its own, just the index of its first inner term.
    // For a[3] with that index 9, the call below evaluates term 9, the literal 3, and then expects
    // the group's end at term 10.
    int inner = t.kind_bytes[SL_GROUP_FIRST_TERM];
    if (inner <= 0 || inner >= SL_MAX_TERMS) return sl_eval::SUBSCRIPT_UNEXPECTED;
    const sl_term_s& inside = control->terms[inner];
    if (!sl_term_replaced(inside)) return process_get_term(control, inner, operand);
    const sl_op_rule_s& r = control->rules[inside.w_orx];
    uint32_t type = sl_rule_result::type(r);
    // Inside the brackets a rule has to deliver an integer or an 8-bit text; a float, date or
    // handle result stops here.
    if (type != VP_BASE_INTEGER && type != VP_BASE_ASTRING) return sl_eval::MUST_BE_STRING;
    take_result(*this, r, operand);
    after = inner + 1;
    while (after < SL_MAX_TERMS && sl_term_replaced(control->terms[after]) && control->terms[after].w_orx == inside.w_orx) ++after;
  } else if (t.type == SL_TERM_LITERAL) {
    int literal = t.kind_bytes[0];
    operand->type = sl_literal_value_type(literal);
    if (literal == SL_LITERAL_INTEGER) operand->integer = t.integer;
    else if (literal == SL_LITERAL_REAL) operand->real = t.real;
    else if (literal == SL_LITERAL_STRING) {
      const char* text = atom_get_string_pointer(t.position);
      std::string copy(text ? text : "");
      int result = script_operand::put_text(*this, control, copy.data(), static_cast<int>(copy.size()), operand);
      if (result < 0) return result;
    }
  } else if (t.type == SL_TERM_VARIABLE) {
    int result = take_variable(*this, control, t, operand);
    if (result < 0) return result;
  } else {
    return sl_eval::SUBSCRIPT_UNEXPECTED;
  }
  // The value must be all there is between the brackets. In a list such as 1, 2 the term after the
  // 1 is a comma and not the group's end, so the subscript is refused.
  if (after >= SL_MAX_TERMS || !closes_subscript(control->terms[after])) return sl_eval::SUBSCRIPT_UNEXPECTED;
  return 0;
} catch (const std::bad_alloc&) {
  // A key's copy the process's memory cannot hold: the working pool's memory
  // error, as when the pool itself cannot grow for it.
  return script_evaluate::working_pool_error(*this, control);
}

namespace {

// Takes the byte as unsigned, so that bytes from 128 up, negative in a signed char, do not count
// as control characters.
bool key_character_bad(unsigned char c) { return c < 32; }
// A space is refused just at the two ends of a key; the other characters here lie below 32 and
// fail at any place.
bool key_edge_bad(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == '\b'; }

// A key's text: 0, or the key error (4210 with the key as extended data).
int check_key(script& object, const char* key, int length) {
  // copy_key reports a longer text as VP_KEY_SIZE with an empty key, which still exceeds this
  // limit by one and so gives the length error, not KEY_EMPTY.
  if (length > VP_KEY_SIZE - 1) return sl_eval::KEY_TOO_LONG;
  if (length == 0) return sl_eval::KEY_EMPTY;
  if (script_operand::key_taken_quietly(key, length)) return 0;
  object.set_extended_error_data("['%s']", key);
  return sl_eval::KEY_INVALID;
}

}  // namespace

// Sets no extended error data, so it can be used as a plain test; check_key calls it last, after
// the length errors that have codes of their own.
bool script_operand::key_taken_quietly(const char* key, int length) {
  if (length <= 0 || length > VP_KEY_SIZE - 1) return false;
  if (key_edge_bad(key[0]) || key_edge_bad(key[length - 1])) return false;
  for (int i = 0; i < length; ++i)
    if (key_character_bad(static_cast<unsigned char>(key[i]))) return false;
  return true;
}

int script::process_operation_get_subscript(sl_op_control_s* control, int rule, int data, vp_subscript_s* subscript) {
  (void)rule;
  if (control == nullptr || subscript == nullptr || data < 0) return ERROR_PARAMETER;
  const sl_op_data_s& d = control->data[data];
  // The low two bits of od_type hold the subscript count that process_get_variable put there when
  // the list was built.
  return script_operand::get_subscripts(*this, control, d.term, static_cast<int>(d.od_type & 3), subscript);
}

int script_operand::get_subscripts(script& object, sl_op_control_s* control, int term, int count,
                                   vp_subscript_s* subscript) {
  if (term < 1 || term >= SL_MAX_TERMS || count < 0 || count > 3) return ERROR_PARAMETER;
  // Read once before the loop, since reserved is also an output: key_subscript adds
  // SL_ACCESS_KEY_MISSING to it.
  bool read = (subscript->reserved & SL_ACCESS_READ) != 0;
  const sl_term_s& variable = control->terms[term];
  variable_pool* pool = script_evaluate::term_pool(object, control, variable);
  if (pool == nullptr) return mb::internal("script::process_operation_get_subscript", 1, ERROR_CONTEXT), ERROR_CONTEXT;
  int entry = static_cast<int>(variable.index);
  subscript->count = count;
  for (int axis = 0; axis < count; ++axis) {
    sl_op_term_s value{};
    int result = object.process_get_term(control, term + 1 + axis, &value);
    if (result < 0) return result;
    subscript->axis_flags[axis] = 0;
    if (value.type == VP_BASE_INTEGER) {
      // The index is a signed 32-bit field: 0x7FFFFFFF passes and 0x80000000 is an overflow.
      // Refusing negative values also keeps -1 free as the mark of a missing key.
      if (value.integer < 0 || value.integer > 0x7FFFFFFF) return sl_eval::SUBSCRIPT_OVERFLOW;
      subscript->index[axis] = static_cast<int32_t>(value.integer);
      continue;
    }
    if (value.type != VP_BASE_ASTRING) return sl_eval::SUBSCRIPT_INTEGER;
    char key[VP_KEY_SIZE + 1] = "";
    xStringPool* pool_text = object.working_pool();
    // The pointer leads into the shared working pool, so the key is measured and copied while the
    // mutex is held, and the lock is released before the variable's pool is searched.
    pool_text->mutex_lock();
    const char* text = pool_text->get_string_pointer(value.string_position);
    const int length = copy_key(text ? text : "", text ? static_cast<int>(std::strlen(text)) : 0, key);
    pool_text->mutex_unlock();
    result = key_subscript(object, pool, entry, axis, key, length, read, subscript);
    if (result < 0) return result;
  }
  return 0;
}

int script_operand::copy_key(const char* text, int length, char* key) {
  if (length <= VP_KEY_SIZE) std::memcpy(key, text, static_cast<size_t>(length));
  key[length <= VP_KEY_SIZE ? length : 0] = 0;
  return length > VP_KEY_SIZE ? VP_KEY_SIZE : length;
}

int script_operand::key_subscript(script& object, variable_pool* pool, int entry, int axis, const char* key, int length,
                                  bool read, vp_subscript_s* subscript) {
  int result = check_key(object, key, length);
  if (result < 0) return result;
  if (read) {
    // A missing key is no error for a read: the result stays 0, the remaining axes are still
    // evaluated, and the caller finds the mark in reserved.
    int position = pool->array_key_get_position(entry, axis, key);
    if (position < 0) {
      subscript->axis_flags[axis] = SL_AXIS_KEY_MISSING;
      subscript->index[axis] = -1;
      subscript->reserved |= SL_ACCESS_KEY_MISSING;
    } else {
      subscript->index[axis] = position;
    }
    return 0;
  }
  int index = pool->array_key_get_index(entry, axis, key);
  if (index < 0) return index;
  subscript->index[axis] = index;
  return 0;
}
