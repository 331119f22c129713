// Parameter access for script-function handlers: typed readers over the call
// record's argument slots, with the handler conventions' parameter errors
// ("Parameter n, detail.") and the cursor left on a failing slot.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_call_table.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_integer.h"

namespace {

// None of these three limits counts the terminator, so a buffer filled up to one of them needs one
// more element than the limit.
constexpr int FORCED_NUMBER_LIMIT = 128;     // characters of a number as wide text
// Also sizes the scratch array in which the wide forced reader prints integers, dates and floats
// before widening them.
constexpr int FORCED_HANDLE_LIMIT = 256;
// Wide text read as an integer is looked at no further than this many characters.
constexpr int NARROWED_LIMIT = 63;

// The slot n, or null past the record (a full record has no end marker).
const sp_parameter_s* slot_at(const sp_call_s* call, int n) {
  if (call == nullptr || n < 0 || n >= SP_PARAMETER_SLOTS) return nullptr;
  return &call->parameter[n];
}

// Gives SP_TYPE_END for a null call and for an index outside the record too, so callers can test a
// type without checking the index first, and a scan for the end also stops on a full record.
uint32_t type_at(const sp_call_s* call, int n) {
  const sp_parameter_s* slot = slot_at(call, n);
  return slot ? slot->type : SP_TYPE_END;
}

// The upper bits beyond `width` all zero or all one: the low bits stand.
bool fits_width(int64_t value, int width) {
  // With width 16, 65535 leaves 0 and -1 leaves -1, so both pass, while 65536 leaves 1 and fails.
  // A value may thus be written as signed or unsigned. The width must stay below 64, since
  // shifting a 64-bit value by 64 is undefined.
  int64_t upper = value >> width;
  return upper == 0 || upper == -1;
}

// Float to integer without undefined conversions: NaN gives 0, values past
// the range the nearest end.
int64_t truncate_to_int64(double value) {
  if (value != value) return 0;  // NaN
  // The bound is 2^63, which a double holds exactly. INT64_MAX itself has no exact double, so the
  // comparison is with the first value that no longer fits.
  if (value >= 9223372036854775808.0) return INT64_MAX;
  if (value <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(value);
}

uint64_t truncate_to_uint64(double value) {
  if (value != value) return 0;  // NaN
  if (value >= 18446744073709551616.0) return UINT64_MAX;
  if (value > -1.0 && value < 0.0) return 0;
  // Converting a negative double straight to an unsigned type is undefined, so it goes through
  // int64_t and keeps the two's complement bits: -3.0 gives 18446744073709551613.
  if (value < 0.0) return static_cast<uint64_t>(truncate_to_int64(value));
  return static_cast<uint64_t>(value);
}

uint64_t handle_bits(const void* handle) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle)); }

}  // namespace

// ---- Slot texts ----

namespace {

// The pool text of a string slot; "" when the pool holds none there.
const char* pool_text(xStringPool* pool, const sp_parameter_s& slot) {
  // The index is checked against the pool's size before the look-up, and a null answer becomes ""
  // below, so callers can measure or copy the text without a null test.
  if (!pool->is_pool_allocated() || slot.string_index < 0 || slot.string_index >= pool->get_pool_size())
    return "";
  const char* text = pool->get_string_pointer(slot.string_index);
  return text ? text : "";
}

// A string slot's text: where it lies when the caller gave it so, else in
// the pool.
[[gnu::always_inline]] inline const char* slot_text(xStringPool* pool, const sp_parameter_s& slot) {
  // Direct text wins over string_index. The pointer is handed on without a copy, so it is good
  // only as long as the caller's text or the pool's storage stays in place.
  return slot.direct_text != nullptr ? slot.direct_text : pool_text(pool, slot);
}

// Wide slots are looked up in the pool alone; direct_text is a char pointer and serves ANSI slots.
const wchar16* slot_w_text(xStringPool* pool, const sp_parameter_s& slot) {
  if (!pool->is_pool_allocated() || slot.string_index < 0 || slot.string_index >= pool->get_pool_size())
    return u"";
  const wchar16* text = pool->get_w_string_pointer(slot.string_index);
  return text ? text : u"";
}

// Counts 16-bit units, not characters: a surrogate pair counts as two. That is the unit in which
// the wide reader's buffer size is measured.
int w_length(const wchar16* text) {
  int length = 0;
  while (text[length]) ++length;
  return length;
}

}  // namespace

// ---- Type tests and counts ----

int script::is_base_type_string(uint32_t type) { return type == VP_BASE_ASTRING || type == VP_BASE_WSTRING; }
int script::is_base_type_astring(uint32_t type) { return type == VP_BASE_ASTRING; }
int script::is_base_type_wstring(uint32_t type) { return type == VP_BASE_WSTRING; }
// A date passes this test, yet read_integer takes VP_BASE_INTEGER alone, so a true answer here
// doesn't promise that the plain integer readers accept the slot. The forced numeric readers take
// both types.
int script::is_base_type_integer(uint32_t type) { return type == VP_BASE_INTEGER || type == VP_BASE_DATE; }
int script::is_base_type_float(uint32_t type) { return type == VP_BASE_FLOAT; }
int script::is_base_type_handle(uint32_t type) { return type == VP_BASE_HANDLE; }
// The forms taking an index go through type_at, so an index outside the record is tested as
// SP_TYPE_END and no slot is read.
int script::is_base_type_string(sp_call_s* call, int n) { return is_base_type_string(type_at(call, n)); }
int script::is_base_type_astring(sp_call_s* call, int n) { return is_base_type_astring(type_at(call, n)); }
int script::is_base_type_wstring(sp_call_s* call, int n) { return is_base_type_wstring(type_at(call, n)); }
int script::is_base_type_integer(sp_call_s* call, int n) { return is_base_type_integer(type_at(call, n)); }
int script::is_base_type_float(sp_call_s* call, int n) { return is_base_type_float(type_at(call, n)); }
int script::is_base_type_handle(sp_call_s* call, int n) { return is_base_type_handle(type_at(call, n)); }

// Counts the slots before the first end mark: an integer, a string and an end mark give 2. A null
// call gives 0, and a record without an end mark gives SP_PARAMETER_SLOTS.
int script::get_parameter_count(sp_call_s* call) {
  int count = 0;
  while (type_at(call, count) != SP_TYPE_END) ++count;
  return count;
}

// (get_parameter_base_type, is_last_parameter and check_last_parameter are
// in line in script.h.)

// ---- Errors ----

int script::parameter_missing_or_type(sp_call_s* call, int n, const sp_detail_s& detail) {
  // An index outside the record counts as missing, as an end mark does; any other type that
  // brought the caller here is a wrong type. The detail goes through "%s" so that a percent sign
  // in it is not taken as a format.
  if (type_at(call, n) == SP_TYPE_END) {
    set_parameter_error(n, "%s", detail.missing);
    return SP_ERROR_MISSING;
  }
  set_parameter_error(n, "%s", detail.wrong_type);
  return SP_ERROR_TYPE;
}

// ---- Strings into the caller's buffers ----

int script::get_parameter(sp_call_s* call, int* n, char* buffer, int size) {
  if (call == nullptr || n == nullptr || buffer == nullptr || size < 0) return ERROR_PARAMETER;
  // Cleared before the type check, so a missing or wrong parameter leaves an empty string. The
  // buffer must therefore hold at least one character, even when size is 0.
  buffer[0] = 0;
  if (type_at(call, *n) != VP_BASE_ASTRING) return parameter_missing_or_type(call, *n, sp_details::astring);
  const char* text = slot_text(working_pool(), call->parameter[*n]);
  size_t length = std::strlen(text);
  // The terminator needs a place too, so a length equal to size is already too long. With size 4
  // and "abcd", the buffer gets "abc" and its terminator, the call returns SP_ERROR_TOO_LONG, and
  // the cursor stays on the slot. Size 0 turns the check off.
  if (size != 0 && length >= static_cast<size_t>(size)) {
    std::memcpy(buffer, text, static_cast<size_t>(size) - 1);
    buffer[size - 1] = 0;
    // Here the detail text is itself the format and takes size as its argument, unlike the integer
    // readers' range details, which are printed through "%s".
    set_parameter_error(*n, sp_details::astring.out_of_range, size);
    return SP_ERROR_TOO_LONG;
  }
  // Copies the terminator along with the text. With size 0 nothing has compared the length with
  // the buffer, so the caller must know that the text fits.
  std::memcpy(buffer, text, length + 1);
  ++*n;
  return 0;
}

int script::get_parameter(sp_call_s* call, int* n, wchar16* buffer, int size) {
  if (call == nullptr || n == nullptr || buffer == nullptr || size < 0) return ERROR_PARAMETER;
  buffer[0] = 0;
  if (type_at(call, *n) != VP_BASE_WSTRING) return parameter_missing_or_type(call, *n, sp_details::wstring);
  const wchar16* text = slot_w_text(working_pool(), call->parameter[*n]);
  int length = w_length(text);
  if (size != 0 && length >= size) {
    // The size is in wchar16 units while memcpy counts bytes, hence the factor; one unit is kept
    // back for the terminator.
    std::memcpy(buffer, text, sizeof(wchar16) * static_cast<size_t>(size - 1));
    buffer[size - 1] = 0;
    set_parameter_error(*n, sp_details::wstring.out_of_range, size);
    return SP_ERROR_TOO_LONG;
  }
  std::memcpy(buffer, text, sizeof(wchar16) * static_cast<size_t>(length + 1));
  ++*n;
  return 0;
}

// ---- Integers ----

// The integer readers' check: an integer slot whose value fits `width` bits
// by the all-zero-or-all-one rule (64: no range). The cursor is not moved.
int script::read_integer(sp_call_s* call, int n, const sp_detail_s& detail, int width, int64_t* value) {
  // Returns before writing *value, so a missing or mistyped slot leaves the caller's variable
  // alone. A date slot is a wrong type here.
  if (type_at(call, n) != VP_BASE_INTEGER) return parameter_missing_or_type(call, n, detail);
  *value = call->parameter[n].integer_value;
  // Width 64 must skip the test, as fits_width can't shift by the full width. On a range error
  // *value has already been written, which is why the narrower readers pass a local and copy it
  // out only on success.
  if (width < 64 && !fits_width(*value, width)) {
    set_parameter_error(n, "%s", detail.out_of_range);
    return SP_ERROR_RANGE;
  }
  return 0;
}

int script::get_parameter(sp_call_s* call, int* n, unsigned char* out) {
  if (call == nullptr || n == nullptr || out == nullptr) return ERROR_PARAMETER;
  int64_t value = 0;
  // Asks for no range check and makes its own below, because the rule of fits_width would let
  // negatives through: -1 shifted right by 8 is still -1. A byte has to lie in 0 to 255.
  int result = read_integer(call, *n, sp_details::byte, 64, &value);
  if (result < 0) return result;
  if (value < 0 || value > 255) {
    set_parameter_error(*n, "%s", sp_details::byte.out_of_range);
    return SP_ERROR_RANGE;
  }
  *out = static_cast<unsigned char>(value);
  ++*n;
  return 0;
}

int script::get_parameter(sp_call_s* call, int* n, uint16_t* out) {
  if (call == nullptr || n == nullptr || out == nullptr) return ERROR_PARAMETER;
  int64_t value = 0;
  // Both readings of 16 bits are taken: -1 is stored as 65535, and 65535 as itself, while 65536 is
  // a range error that leaves *out unchanged.
  int result = read_integer(call, *n, sp_details::word, 16, &value);
  if (result < 0) return result;
  *out = static_cast<uint16_t>(value);
  ++*n;
  return 0;
}

int script::get_parameter(sp_call_s* call, int* n, uint32_t* out) {
  if (call == nullptr || n == nullptr || out == nullptr) return ERROR_PARAMETER;
  int64_t value = 0;
  int result = read_integer(call, *n, sp_details::dword, 32, &value);
  if (result < 0) return result;
  *out = static_cast<uint32_t>(value);
  ++*n;
  return 0;
}

int script::get_parameter_full(sp_call_s* call, int* n, int* out) {
  if (call == nullptr || n == nullptr || out == nullptr) return ERROR_PARAMETER;
  int64_t value = 0;
  // An unsigned 32-bit value is accepted and stored by its bits, so a script's 4294967295 arrives
  // as -1.
  int result = read_integer(call, *n, sp_details::int32, 32, &value);
  if (result < 0) return result;
  *out = static_cast<int>(static_cast<uint32_t>(value));
  ++*n;
  return 0;
}

int script::get_parameter_full(sp_call_s* call, int* n, int64_t* out) {
  if (call == nullptr || n == nullptr || out == nullptr) return ERROR_PARAMETER;
  // Can write straight into *out: at width 64 there is no range error, so the one failure left is
  // the type check, which comes before the write.
  int result = read_integer(call, *n, sp_details::int64, 64, out);
  if (result < 0) return result;
  ++*n;
  return 0;
}

int script::get_parameter(sp_call_s* call, int* n, uint64_t* out) {
  if (call == nullptr || n == nullptr || out == nullptr) return ERROR_PARAMETER;
  int64_t value = 0;
  // Negative values are not refused; their bits are kept, so -1 becomes UINT64_MAX.
  int result = read_integer(call, *n, sp_details::qword, 64, &value);
  if (result < 0) return result;
  *out = static_cast<uint64_t>(value);
  ++*n;
  return 0;
}

int script::get_parameter(sp_call_s* call, int* n, FILETIME* out) {
  if (call == nullptr || n == nullptr || out == nullptr) return ERROR_PARAMETER;
  int64_t value = 0;
  int result = read_integer(call, *n, sp_details::filetime, 64, &value);
  if (result < 0) return result;
  // The value is split into halves by its bits: 0x0000000100000002 gives a high part of 1 and a
  // low part of 2. It is made unsigned before the shift so that no sign bits come down.
  out->dwHighDateTime = static_cast<uint32_t>(static_cast<uint64_t>(value) >> 32);
  out->dwLowDateTime = static_cast<uint32_t>(value);
  ++*n;
  return 0;
}

// ---- Floats and handles ----

int script::get_parameter(sp_call_s* call, int* n, double* out) {
  // An integer slot is converted, so a script may write 3 where 3.0 is meant; beyond 2^53 the
  // conversion may round. Dates and texts are type errors here and need the forced reader.
  if (call == nullptr || n == nullptr || out == nullptr) return ERROR_PARAMETER;
  uint32_t type = type_at(call, *n);
  if (type == VP_BASE_FLOAT)
    *out = call->parameter[*n].float_value;
  else if (type == VP_BASE_INTEGER)
    *out = static_cast<double>(call->parameter[*n].integer_value);
  else
    return parameter_missing_or_type(call, *n, sp_details::real);
  ++*n;
  return 0;
}

// Besides a handle slot, the integer 0 is taken as the null handle. Any other integer is a type
// error, so a number can't pass for a handle.
int script::get_parameter(sp_call_s* call, int* n, void** out) {
  if (call == nullptr || n == nullptr || out == nullptr) return ERROR_PARAMETER;
  uint32_t type = type_at(call, *n);
  if (type == VP_BASE_HANDLE)
    *out = call->parameter[*n].handle_value;
  else if (type == VP_BASE_INTEGER && call->parameter[*n].integer_value == 0)
    *out = nullptr;
  else
    return parameter_missing_or_type(call, *n, sp_details::handle);
  ++*n;
  return 0;
}

int script::get_parameter(sp_call_s* call, int* n, HWND* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  // An HWND* can't be passed as a void**, so the value goes through a local, and the caller's
  // handle changes only when the read succeeds.
  void* handle = *out;
  int result = get_parameter(call, n, &handle);
  if (result >= 0) *out = static_cast<HWND>(handle);
  return result;
}

// ---- Strings by pointer ----

// (An ANSI text given where it lies, which the register machine's sites
// give, is read in line in script.h.)
int script::get_parameter_string_full(sp_call_s* call, int* n, char** a, wchar16** w) {
  // Both outputs are cleared first, and a successful read sets at most the one for the slot's
  // type, so the caller can tell ANSI from wide text by which pointer is not null. If the matching
  // output wasn't asked for, the slot is still consumed.
  if (a) *a = nullptr;
  if (w) *w = nullptr;
  if (call == nullptr || n == nullptr) return ERROR_PARAMETER;
  uint32_t type = type_at(call, *n);
  if (type == VP_BASE_ASTRING) {
    if (a) *a = const_cast<char*>(slot_text(working_pool(), call->parameter[*n]));
  } else if (type == VP_BASE_WSTRING) {
    if (w) *w = const_cast<wchar16*>(slot_w_text(working_pool(), call->parameter[*n]));
  } else {
    return parameter_missing_or_type(call, *n, sp_details::any_string);
  }
  ++*n;
  return 0;
}

// Does not look at the slot's type; the caller must already know that it holds ANSI text.
const char* script::ansi_slot_text(const sp_parameter_s& slot) { return slot_text(working_pool(), slot); }

// Returns the text itself and reports through *error, which is 0 on success. Null comes back only
// on failure, since slot_text turns an absent pool text into "". The text still belongs to the
// pool or to the call's owner and must not be freed.
char* script::get_parameter_as_astring_full(sp_call_s* call, int* n, int* error) {
  int code = 0;
  char* text = nullptr;
  if (call == nullptr || n == nullptr) {
    code = ERROR_PARAMETER;
  } else if (type_at(call, *n) != VP_BASE_ASTRING) {
    code = parameter_missing_or_type(call, *n, sp_details::as_astring);
  } else {
    text = const_cast<char*>(slot_text(working_pool(), call->parameter[*n]));
    ++*n;
  }
  if (error) *error = code;
  return text;
}

// Works as the ANSI form does, for wide slots; neither converts between the two kinds, so the
// other kind of text is a type error.
wchar16* script::get_parameter_as_wstring(sp_call_s* call, int* n, int* error) {
  int code = 0;
  wchar16* text = nullptr;
  if (call == nullptr || n == nullptr) {
    code = ERROR_PARAMETER;
  } else if (type_at(call, *n) != VP_BASE_WSTRING) {
    code = parameter_missing_or_type(call, *n, sp_details::as_wstring);
  } else {
    text = const_cast<wchar16*>(slot_w_text(working_pool(), call->parameter[*n]));
    ++*n;
  }
  if (error) *error = code;
  return text;
}

// ---- Variable references ----

variable_pool* script::get_parameter(sp_call_s* call, int* n, int* index, vp_subscript_s* subscript, int* error) {
  if (error) *error = 0;
  if (call == nullptr || n == nullptr) {
    if (error) *error = ERROR_PARAMETER;
    return nullptr;
  }
  const sp_parameter_s* slot = slot_at(call, *n);
  // The slot must refer to a variable, not merely carry a value. A literal passed where a variable
  // is needed is reported as missing, just like an absent parameter.
  if (slot == nullptr || slot->type == SP_TYPE_END || !(slot->kind & SP_KIND_VARIABLE) || slot->pool == nullptr) {
    set_parameter_error(*n, "%s", sp_details::variable.missing);
    if (error) *error = SP_ERROR_MISSING;
    return nullptr;
  }
  // The variable's place is given in three pieces: the pool returned, the index in it and the
  // subscript. Either output may be null when the caller doesn't need it.
  if (index) *index = slot->variable_index;
  if (subscript) *subscript = slot->subscript;
  ++*n;
  return slot->pool;
}

// ---- Optional parameters ----

int script::get_optional_parameter(sp_call_s* call, int* n, char* buffer, int size) {
  // An absent parameter returns 1 and leaves the cursor and the buffer as they were, so a default
  // put there beforehand stands. A parameter that is present but of the wrong type is still an
  // error, and a null n goes on to the reader, which rejects it.
  if (n != nullptr && type_at(call, *n) == SP_TYPE_END) return 1;
  return get_parameter(call, n, buffer, size);
}

int script::get_optional_parameter(sp_call_s* call, int* n, uint32_t* out) {
  if (n != nullptr && type_at(call, *n) == SP_TYPE_END) return 1;
  return get_parameter(call, n, out);
}

int script::get_optional_parameter_full(sp_call_s* call, int* n, int* out) {
  // (The in-line reader has taken the end mark and an int that fits where the
  // slot lies.)
  if (n != nullptr && out != nullptr && type_at(call, *n) == SP_TYPE_END) return 1;
  // A null out comes this way even at the end mark, and gets ERROR_PARAMETER rather than 1.
  return get_parameter_full(call, n, out);
}

int script::get_optional_parameter(sp_call_s* call, int* n, double* out) {
  if (n != nullptr && type_at(call, *n) == SP_TYPE_END) return 1;
  return get_parameter(call, n, out);
}

// Absent and null are told apart: the end mark returns 1 with *out untouched, while an integer 0
// returns 0 with *out set to null.
int script::get_optional_parameter(sp_call_s* call, int* n, void** out) {
  if (n != nullptr && type_at(call, *n) == SP_TYPE_END) return 1;
  return get_parameter(call, n, out);
}

int script::get_optional_parameter(sp_call_s* call, int* n, uint64_t* out) {
  if (n != nullptr && type_at(call, *n) == SP_TYPE_END) return 1;
  return get_parameter(call, n, out);
}

// ---- Text to integer ----

int script::process_string_to_int(const char* text, uint64_t* value) {
  if (value == nullptr) return ERROR_PARAMETER;
  // A local of the exact type text_to_int takes, since uint64_t may be a different type of the
  // same width. It starts at 0, and the converter's own result is not looked at: any text, even
  // null, returns 0 here.
  unsigned long long read = 0;
  xString::text_to_int(text ? text : "", &read);
  *value = read;
  return 0;
}

int script::process_string_to_int(const wchar16* text, uint64_t* value) {
  char narrow[NARROWED_LIMIT + 1];
  int i = 0;
  // Characters above 255 become '?' instead of losing their high byte, which could turn them into
  // digits: U+0131 cut to a byte would be 0x31, the digit 1. Null text leaves an empty string.
  for (; text != nullptr && text[i] && i < NARROWED_LIMIT; ++i)
    narrow[i] = text[i] > 255 ? '?' : static_cast<char>(text[i]);
  narrow[i] = 0;
  return process_string_to_int(narrow, value);
}

// ---- Forced reads ----

namespace {

// A forced read's common start: 0 with the slot, or the missing-value error.
const sp_parameter_s* forced_slot(sp_call_s* call, int* n) {
  // The callers have ruled out null arguments before this, so for them a null result means an
  // index outside the record, which they report as missing, like an end mark.
  if (call == nullptr || n == nullptr) return nullptr;
  return slot_at(call, *n);
}

}  // namespace

// The forced readers convert what the slot holds instead of insisting on one type, so a missing
// value is the error left for the numeric ones. No range is checked: an integer -1 is stored as
// UINT64_MAX.
int script::get_parameter_force(sp_call_s* call, int* n, uint64_t* out) {
  if (call == nullptr || n == nullptr || out == nullptr) return ERROR_PARAMETER;
  const sp_parameter_s* slot = forced_slot(call, n);
  if (slot == nullptr || slot->type == SP_TYPE_END) return parameter_missing_or_type(call, *n, sp_details::forced);
  switch (slot->type) {
    case VP_BASE_INTEGER: *out = static_cast<uint64_t>(slot->integer_value); break;
    case VP_BASE_DATE: *out = slot->date_value; break;
    case VP_BASE_FLOAT: *out = truncate_to_uint64(slot->float_value); break;
    case VP_BASE_ASTRING: process_string_to_int(slot_text(working_pool(), *slot), out); break;
    case VP_BASE_HANDLE: *out = handle_bits(slot->handle_value); break;
    default: break;
  }
  ++*n;
  return 0;
}

int script::get_parameter_force(sp_call_s* call, int* n, uint32_t* out) {
  if (call == nullptr || n == nullptr || out == nullptr) return ERROR_PARAMETER;
  const sp_parameter_s* slot = forced_slot(call, n);
  if (slot == nullptr || slot->type == SP_TYPE_END) return parameter_missing_or_type(call, *n, sp_details::forced);
  uint64_t value = 0;
  switch (slot->type) {
    case VP_BASE_INTEGER: value = static_cast<uint64_t>(slot->integer_value); break;
    case VP_BASE_DATE: value = slot->date_value; break;
    // Goes through the signed conversion and then keeps the low 32 bits: -1.0 gives 4294967295,
    // and 4294967301.0 gives 5.
    case VP_BASE_FLOAT: value = static_cast<uint64_t>(truncate_to_int64(slot->float_value)); break;
    case VP_BASE_ASTRING: process_string_to_int(slot_text(working_pool(), *slot), &value); break;
    case VP_BASE_WSTRING: process_string_to_int(slot_w_text(working_pool(), *slot), &value); break;
    case VP_BASE_HANDLE: value = handle_bits(slot->handle_value); break;
    // Returns from inside the switch because the common path below would write the initial 0 over
    // *out. The slot still counts as read.
    default: ++*n; return 0;
  }
  *out = static_cast<uint32_t>(value);
  ++*n;
  return 0;
}

int script::get_parameter_force(sp_call_s* call, int* n, double* out) {
  if (call == nullptr || n == nullptr || out == nullptr) return ERROR_PARAMETER;
  const sp_parameter_s* slot = forced_slot(call, n);
  if (slot == nullptr || slot->type == SP_TYPE_END) return parameter_missing_or_type(call, *n, sp_details::forced);
  uint64_t read = 0;
  switch (slot->type) {
    case VP_BASE_INTEGER: *out = static_cast<double>(slot->integer_value); break;
    case VP_BASE_DATE: *out = static_cast<double>(slot->date_value); break;
    case VP_BASE_FLOAT: *out = slot->float_value; break;
    case VP_BASE_ASTRING:
      // The 64 bits read are then taken as signed, so a result with all bits set becomes -1.0 and
      // not about 1.8e19.
      process_string_to_int(slot_text(working_pool(), *slot), &read);
      *out = static_cast<double>(static_cast<int64_t>(read));
      break;
    case VP_BASE_HANDLE: *out = static_cast<double>(handle_bits(slot->handle_value)); break;
    default: break;
  }
  ++*n;
  return 0;
}

// *out works in both directions. On entry it may hold a buffer of at least FORCED_TEXT_LIMIT + 1
// characters, into which other types are printed. For an ANSI slot it is replaced by a pointer to
// the slot's own text and the buffer stays unused, so the caller must read through *out afterwards
// and not through its buffer.
int script::get_parameter_force(sp_call_s* call, int* n, char** out) {
  if (call == nullptr || n == nullptr || out == nullptr) return ERROR_PARAMETER;
  const sp_parameter_s* slot = forced_slot(call, n);
  if (slot == nullptr || slot->type == SP_TYPE_END) return parameter_missing_or_type(call, *n, sp_details::forced);
  // A cluster has no text form, so it is refused as a wrong type and the cursor stays on it.
  if (slot->type == VP_BASE_CLUSTER) return parameter_missing_or_type(call, *n, sp_details::forced);
  if (slot->type == VP_BASE_ASTRING) {
    *out = const_cast<char*>(slot_text(working_pool(), *slot));
    ++*n;
    return 0;
  }
  char* buffer = *out;
  constexpr size_t room = FORCED_TEXT_LIMIT + 1;
  // Without a buffer nothing is printed, but the slot is still consumed and the call returns 0, so
  // *out stays null.
  if (buffer != nullptr) {
    switch (slot->type) {
      case VP_BASE_INTEGER: std::snprintf(buffer, room, "%" PRId64, slot->integer_value); break;
      case VP_BASE_DATE: std::snprintf(buffer, room, "%" PRIu64, slot->date_value); break;
      case VP_BASE_FLOAT: std::snprintf(buffer, room, "%f", slot->float_value); break;
      case VP_BASE_HANDLE: std::snprintf(buffer, room, "0x%" PRIX64, handle_bits(slot->handle_value)); break;
      case VP_BASE_WSTRING: {
        const wchar16* text = slot_w_text(working_pool(), *slot);
        int i = 0;
        for (; text[i] && i < FORCED_TEXT_LIMIT; ++i) buffer[i] = text[i] > 255 ? '?' : static_cast<char>(text[i]);
        buffer[i] = 0;
        break;
      }
      default: break;
    }
  }
  ++*n;
  return 0;
}

namespace {

// Writes up to limit characters and a terminator, so out needs limit + 1 places. The cast to
// unsigned char prevents sign extension where char is signed: byte 0xE9 becomes 0x00E9, not
// 0xFFE9.
void widen(const char* text, wchar16* out, int limit) {
  int i = 0;
  for (; text[i] && i < limit; ++i) out[i] = static_cast<unsigned char>(text[i]);
  out[i] = 0;
}

}  // namespace

// Mirrors the ANSI form: a wide slot replaces *out with its own text, and other types are written
// into the buffer passed in. That buffer needs FORCED_TEXT_LIMIT + 1 places for text and
// FORCED_NUMBER_LIMIT + 1 for numbers.
int script::get_parameter_force(sp_call_s* call, int* n, wchar16** out) {
  if (call == nullptr || n == nullptr || out == nullptr) return ERROR_PARAMETER;
  const sp_parameter_s* slot = forced_slot(call, n);
  if (slot == nullptr || slot->type == SP_TYPE_END) return parameter_missing_or_type(call, *n, sp_details::forced);
  if (slot->type == VP_BASE_CLUSTER) return parameter_missing_or_type(call, *n, sp_details::forced);
  if (slot->type == VP_BASE_WSTRING) {
    *out = const_cast<wchar16*>(slot_w_text(working_pool(), *slot));
    ++*n;
    return 0;
  }
  wchar16* buffer = *out;
  // Numbers are printed here as char first, as snprintf doesn't write 16-bit characters, and then
  // widened.
  char number[FORCED_HANDLE_LIMIT + 1] = "";
  if (buffer != nullptr) {
    switch (slot->type) {
      case VP_BASE_INTEGER: std::snprintf(number, sizeof number, "%" PRId64, slot->integer_value); break;
      case VP_BASE_DATE: std::snprintf(number, sizeof number, "%" PRIu64, slot->date_value); break;
      case VP_BASE_FLOAT: std::snprintf(number, sizeof number, "%f", slot->float_value); break;
      case VP_BASE_HANDLE:
        std::snprintf(number, sizeof number, "0x%" PRIX64, handle_bits(slot->handle_value));
        widen(number, buffer, FORCED_HANDLE_LIMIT);
        break;
      case VP_BASE_ASTRING: widen(slot_text(working_pool(), *slot), buffer, FORCED_TEXT_LIMIT); break;
      default: break;
    }
    // Handles and texts were widened in the switch with their own limits, so only the plain
    // numbers remain. The limit matters for large floats: 1e200 prints as 201 digits, a point and
    // six decimals, and is cut to its first 128 characters.
    if (slot->type == VP_BASE_INTEGER || slot->type == VP_BASE_DATE || slot->type == VP_BASE_FLOAT)
      widen(number, buffer, FORCED_NUMBER_LIMIT);
  }
  ++*n;
  return 0;
}
