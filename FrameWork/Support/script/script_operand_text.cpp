// Operand access for texts, handles and clusters: ANSI and wide strings
// copied into the working pool, handles read from numbers or hexadecimal
// text, and cluster operands that name an array or a cluster text.
#include <cstring>
#include <new>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"
#include "FrameWork/Support/script/script_operand_steps.h"
#include "FrameWork/Support/script/script_operand_store.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_hex.h"

using namespace script_operand;

namespace {

// Fetches an operand of a rule as an 8-bit text, a wide text, a handle or a cluster. Each fetch
// lets locate say where the value comes from and switches on that: texts of literals and variables
// are copied into the working pool, while a rule's text of the right type is already there and is
// passed on by position and length. For a variable, prepare_variable must come first, because it
// fills the pool, index and subscripts that the read uses. Handles can also be parsed from texts,
// by handle_from_text and handle_from_wide.
void take_string(const sl_op_rule_s& r, sl_op_term_s* operand) {
  operand->string_position = sl_rule_result::string_position(r);
  operand->string_length = sl_rule_result::string_length(r);
}

// A non-text literal where a text is needed: logged here at the statement.
int refuse_literal(script& object, sl_op_control_s* control, int code) {
  int syntax = code | static_cast<int>(0x84000000u);
  object.log_error(control->statement, syntax);
  // The error is already in the log at this point; the added ERROR_REPORTED lets the callers see
  // that.
  return syntax | ERROR_REPORTED;
}

}  // namespace

int script::process_operation_get_astring(sl_op_control_s* control, int rule, int data, sl_op_term_s* operand,
                                          int target) try {
  if (control == nullptr || operand == nullptr || data < 0) return ERROR_PARAMETER;
  source_s source = locate(control, data);
  operand->type = VP_BASE_ASTRING;
  switch (source.kind) {
    case SOURCE_LITERAL: {
      // A wide literal is refused here as well, although a wide rule result is narrowed below.
      if (source.term->kind_bytes[0] != SL_LITERAL_STRING) return refuse_literal(*this, control, sl_eval::MUST_BE_STRING);
      const char* text = atom_get_string_pointer(source.term->position);
      if (text == nullptr) text = "";
      return put_text(*this, control, text, static_cast<int>(std::strlen(text)), operand);
    }
    case SOURCE_GROUP:
    case SOURCE_RULE: {
      const sl_op_rule_s& r = control->rules[source.rule];
      uint32_t type = sl_rule_result::type(r);
      if (type == VP_BASE_ASTRING) return take_string(r, operand), 0;
      if (type == VP_BASE_WSTRING) {
        // Read as 8-bit text a wide text would stop at its first unit's
        // high byte: narrow it (units above 255 as '?').
        const char16_t* wide = working_pool()->get_w_string_pointer(sl_rule_result::string_position(r));
        // Collected outside the pool, because put_text may grow the pool and move the text that
        // wide points to. The units 0x0041 and 0x20AC become "A?".
        std::string narrow;
        for (const char16_t* p = wide; p != nullptr && *p; ++p) narrow.push_back(*p > 255 ? '?' : static_cast<char>(*p));
        return put_text(*this, control, narrow.data(), static_cast<int>(narrow.size()), operand);
      }
      // Has to come before the cluster test: a group answers MUST_BE_STRING for a cluster too,
      // while a plain rule gets the more exact error.
      if (source.kind == SOURCE_GROUP) return sl_eval::MUST_BE_STRING;
      if (type == VP_BASE_CLUSTER) return sl_eval::CLUSTER_NOT_SINGLE;
      return wrong_result(source, sl_eval::RESULT_NOT_STRING, sl_eval::MUST_BE_STRING);
    }
    case SOURCE_FUNCTION: return take_string(control->rules[source.rule], operand), 0;
    case SOURCE_VARIABLE: {
      int result = prepare_variable(*this, control, rule, data, source, operand, target);
      // Below 0 is an error; 1 means a missing key, which reads as an empty text. That text is put
      // into the pool as well, so the operand gets a position of its own.
      if (result != 0) return result < 0 ? result : put_text(*this, control, "", 0, operand);
      const char* text = nullptr;
      int length = 0;
      result = script_operand_store::read(operand->pool, operand->index, &operand->subscript, &text, &length);
      if (result < 0) return result;
      // The text may move when the working pool grows: copy it first.
      // A character array's storage need not hold a terminator.
      std::string copy(text ? text : "", static_cast<size_t>(length));
      // Cuts the copy at its first zero byte. A 10-byte array that holds "abc" and zeros comes
      // back with length 10 and leaves here with 3; without a zero byte all 10 stay, since c_str
      // adds the terminator.
      copy.resize(std::strlen(copy.c_str()));
      return put_text(*this, control, copy.data(), static_cast<int>(copy.size()), operand);
    }
    default: return mb::internal("script::process_operation_get_term", 3, ERROR_CONDITION), ERROR_CONDITION;
  }
} catch (const std::bad_alloc&) {
  // A copy of a text the process's memory cannot hold: the working pool's
  // memory error, as when the pool itself cannot grow for it.
  return script_evaluate::working_pool_error(*this, control);
}

// Follows the 8-bit fetch, with the conversion the other way round: 8-bit literals and rule
// results are widened by put_widened, one unit for each byte, so no character has to be replaced.
// Wide literals and variables are copied, and a wide rule result is passed on where it lies.
int script::process_operation_get_wstring(sl_op_control_s* control, int rule, int data, sl_op_term_s* operand,
                                          int target) try {
  if (control == nullptr || operand == nullptr || data < 0) return ERROR_PARAMETER;
  source_s source = locate(control, data);
  operand->type = VP_BASE_WSTRING;
  switch (source.kind) {
    case SOURCE_LITERAL: {
      int literal = source.term->kind_bytes[0];
      if (literal == SL_LITERAL_STRING) {
        const char* text = atom_get_string_pointer(source.term->position);
        if (text == nullptr) text = "";
        std::string copy(text);
        return put_widened(*this, control, copy.data(), static_cast<int>(copy.size()), operand);
      }
      if (literal != SL_LITERAL_WIDE) return refuse_literal(*this, control, sl_eval::MUST_BE_WSTRING);
      const char16_t* text = atom_get_wstring_pointer(source.term->position);
      std::u16string copy(text ? text : u"");
      return put_wide(*this, control, copy.data(), static_cast<int>(copy.size()), operand);
    }
    case SOURCE_GROUP:
    case SOURCE_RULE: {
      const sl_op_rule_s& r = control->rules[source.rule];
      uint32_t type = sl_rule_result::type(r);
      if (type == VP_BASE_WSTRING) return take_string(r, operand), 0;
      if (type == VP_BASE_ASTRING) {
        const char* text = working_pool()->get_string_pointer(sl_rule_result::string_position(r));
        std::string copy(text ? text : "");
        return put_widened(*this, control, copy.data(), static_cast<int>(copy.size()), operand);
      }
      if (source.kind == SOURCE_GROUP) return sl_eval::MUST_BE_STRING;
      if (type == VP_BASE_CLUSTER) return sl_eval::CLUSTER_NOT_SINGLE;
      return wrong_result(source, sl_eval::RESULT_NOT_STRING, sl_eval::MUST_BE_STRING);
    }
    case SOURCE_FUNCTION: return take_string(control->rules[source.rule], operand), 0;
    case SOURCE_VARIABLE: {
      int result = prepare_variable(*this, control, rule, data, source, operand, target);
      if (result != 0) return result < 0 ? result : put_wide(*this, control, u"", 0, operand);
      const char16_t* text = nullptr;
      int length = 0;
      result = script_operand_store::read(operand->pool, operand->index, &operand->subscript, &text, &length);
      if (result < 0) return result;
      std::u16string copy(text ? text : u"", static_cast<size_t>(length));
      // The wide counterpart of the strlen cut: the string built from c_str ends at the first zero
      // unit, and its size is the length to keep.
      copy.resize(std::u16string(copy.c_str()).size());
      return put_wide(*this, control, copy.data(), static_cast<int>(copy.size()), operand);
    }
    default: return mb::internal("script::process_operation_get_term", 3, ERROR_CONDITION), ERROR_CONDITION;
  }
} catch (const std::bad_alloc&) {
  return script_evaluate::working_pool_error(*this, control);
}

namespace script_operand {

// A hexadecimal handle text: empty gives null; more than 32 bits or a text
// that is not hexadecimal fails.
int handle_from_text(const char* text, void** out) {
  *out = nullptr;
  if (text == nullptr || *text == 0) return 0;
  unsigned long long value = 0;
  // Handles are limited to 32 bits: FFFFFFFF passes, 100000000 does not, and *out then stays null.
  if (xString::hex_to_int(text, &value) < 0 || value > 0xFFFFFFFFull) return sl_eval::MUST_BE_HANDLE;
  *out = reinterpret_cast<void*>(static_cast<uintptr_t>(value));
  return 0;
}

// A wide handle text: narrowed (63 units, units above 255 as '?'), an
// optional "0x", hexadecimal digits only.
int handle_from_wide(const char16_t* text, void** out) {
  char narrow[64];
  int n = 0;
  // Stops at 63 units to leave room for the terminator. A '?' is no hexadecimal digit, so a unit
  // above 255 makes the text fail in the loop below instead of passing as some other digit.
  for (; text != nullptr && text[n] && n < 63; ++n) narrow[n] = text[n] > 255 ? '?' : static_cast<char>(text[n]);
  narrow[n] = 0;
  const char* digits = narrow;
  if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits += 2;
  *out = nullptr;
  // Tests the whole text, not the part after the prefix: an empty text is a null handle, while
  // "0x" with nothing behind it is an error.
  if (*narrow == 0) return 0;
  uint64_t value = 0;
  if (*digits == 0) return sl_eval::MUST_BE_HANDLE;
  for (const char* p = digits; *p; ++p) {
    int nybble = xString::hex_char_to_nybble(*p);
    if (nybble < 0) return sl_eval::MUST_BE_HANDLE;
    // For "0x1F" the value goes from 1 to 1 * 16 + 15 = 31.
    value = value * 16 + static_cast<uint64_t>(nybble);
    // Checked after each digit, so that value is at most 0xFFFFFFFF when the next digit multiplies
    // it and the 64-bit sum cannot overflow, however many digits follow.
    if (value > 0xFFFFFFFFull) return sl_eval::MUST_BE_HANDLE;
  }
  *out = reinterpret_cast<void*>(static_cast<uintptr_t>(value));
  return 0;
}

}  // namespace script_operand

// Fetches a handle, starting from null. Integer literals are taken as the handle's number, texts
// from a rule are parsed as hexadecimal, and a variable is converted by the pool's own handle
// read.
int script::process_operation_get_handle(sl_op_control_s* control, int rule, int data, sl_op_term_s* operand,
                                         int target) {
  if (control == nullptr || operand == nullptr || data < 0) return ERROR_PARAMETER;
  source_s source = locate(control, data);
  operand->type = VP_BASE_HANDLE;
  operand->handle = nullptr;
  switch (source.kind) {
    case SOURCE_LITERAL:
      if (source.term->kind_bytes[0] == SL_LITERAL_INTEGER)
        operand->handle = reinterpret_cast<void*>(static_cast<uintptr_t>(source.term->integer));
      return 0;
    case SOURCE_GROUP: {
      const sl_op_rule_s& r = control->rules[source.rule];
      // Stricter than the plain rule below: a group has to deliver a real handle, and a text in it
      // is not parsed.
      if (sl_rule_result::type(r) != VP_BASE_HANDLE) return sl_eval::MUST_BE_HANDLE;
      operand->handle = sl_rule_result::handle(r);
      return 0;
    }
    case SOURCE_RULE: {
      const sl_op_rule_s& r = control->rules[source.rule];
      switch (sl_rule_result::type(r)) {
        case VP_BASE_HANDLE: operand->handle = sl_rule_result::handle(r); return 0;
        case VP_BASE_ASTRING:
          return handle_from_text(working_pool()->get_string_pointer(sl_rule_result::string_position(r)),
                                  &operand->handle);
        case VP_BASE_WSTRING:
          return handle_from_wide(working_pool()->get_w_string_pointer(sl_rule_result::string_position(r)),
                                  &operand->handle);
        case VP_BASE_CLUSTER: return sl_eval::CLUSTER_NOT_SINGLE;
        default: return wrong_result(source, sl_eval::RESULT_NOT_HANDLE, sl_eval::MUST_BE_HANDLE);
      }
    }
    case SOURCE_VARIABLE: {
      int result = prepare_variable(*this, control, rule, data, source, operand, target);
      // With a missing key (1) the operand keeps the null handle set at the start, and the fetch
      // succeeds.
      if (result != 0) return result < 0 ? result : 0;
      return script_operand_store::read(operand->pool, operand->index, &operand->subscript, &operand->handle);
    }
    case SOURCE_FUNCTION: return 0;
    default: return mb::internal("script::process_operation_get_term", 3, ERROR_CONDITION), ERROR_CONDITION;
  }
}

int script::process_operation_get_cluster(sl_op_control_s* control, int rule, int data, sl_op_term_s* operand,
                                          int target) {
  if (control == nullptr || operand == nullptr || data < 0) return ERROR_PARAMETER;
  source_s source = locate(control, data);
  operand->type = VP_BASE_CLUSTER;
  switch (source.kind) {
    case SOURCE_LITERAL:
    case SOURCE_GROUP: return sl_eval::MUST_BE_CLUSTER;
    case SOURCE_RULE: {
      const sl_op_rule_s& r = control->rules[source.rule];
      if (sl_rule_result::type(r) != VP_BASE_CLUSTER)
        return wrong_result(source, sl_eval::RESULT_NOT_CLUSTER, sl_eval::NOT_DIMENSIONAL);
      // A cluster result is a text in the working pool, so its string position becomes the cluster
      // position and its length stays in string_length.
      operand->cluster_position = sl_rule_result::string_position(r);
      operand->string_length = sl_rule_result::string_length(r);
      return 0;
    }
    case SOURCE_VARIABLE: {
      // No value: the pool, index, type code and subscripts name the array.
      int result = prepare_variable(*this, control, rule, data, source, operand, target);
      // Only a real error ends the fetch. A missing key (1) goes on, since the type code below
      // needs just the pool and index.
      if (result < 0) return result;
      operand->native_type = static_cast<uint32_t>(operand->pool->get_type(operand->index));
      return 0;
    }
    case SOURCE_FUNCTION: return 0;
    default: return mb::internal("script::process_operation_get_term", 3, ERROR_CONDITION), ERROR_CONDITION;
  }
}
