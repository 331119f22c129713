// Octal and hexadecimal digits, numbers of every width, handles and byte
// buffers read from and written to 8-bit and UTF-16 text.
#include "FrameWork/Support/strings/xstring_hex.h"

#include <cinttypes>
#include <cstdio>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_ascii.h"

namespace xString {

namespace {

// Past this value one more digit (hex or octal) leaves the signed 64-bit range.
constexpr unsigned long long SHIFT_LIMIT = 1152921504606846975ull;

// The digit readers tell a digit from an error by its sign, so they depend on ERROR_SYNTAX being
// negative.
template <typename Char>
int nybble_of(Char c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return ERROR_SYNTAX;
}

template <typename Char>
int octal_of(Char c) {
  return c >= '0' && c <= '7' ? static_cast<int>(c - '0') : ERROR_SYNTAX;
}

// value is set to 0 first and follows every digit, so a failure leaves what was read so far: "12G"
// returns ERROR_SYNTAX with 0x12 stored. A null value goes to scratch and only validates.
template <typename Char>
int read_hex(const Char* text, unsigned long long* value) {
  unsigned long long scratch = 0;
  unsigned long long& number = value ? *value : scratch;
  number = 0;
  if (!text) return ERROR_SYNTAX;
  // The prefix is optional. No digit is required after it, so an empty text and "0x" both read as
  // 0 without error.
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text += 2;
  for (; *text; ++text) {
    int digit = nybble_of(*text);
    if (digit < 0) return ERROR_SYNTAX;
    // Tested before the shift, which would otherwise push high bits out. Fifteen F digits reach
    // exactly the limit, so a sixteenth still fits and gives 2^64 - 1; one more digit overflows.
    if (number > SHIFT_LIMIT) return ERROR_OVERFLOW;
    number = (number << 4) | static_cast<unsigned>(digit);
  }
  return 0;
}

// Stricter than read_hex: an empty text is ERROR_SYNTAX and no prefix is skipped. The value is
// likewise updated digit by digit.
template <typename Char>
int read_octal(const Char* text, unsigned long long* value) {
  unsigned long long scratch = 0;
  unsigned long long& number = value ? *value : scratch;
  number = 0;
  if (!text || !*text) return ERROR_SYNTAX;
  for (; *text; ++text) {
    int digit = octal_of(*text);
    if (digit < 0) return ERROR_SYNTAX;
    // An octal digit adds only three bits, so the same limit stops at 2^63 - 1, which is
    // twenty-one 7 digits.
    if (number > SHIFT_LIMIT) return ERROR_OVERFLOW;
    number = (number << 3) | static_cast<unsigned>(digit);
  }
  return 0;
}

// One body per output width: the 64-bit read, then the width's limit.
template <typename Char, typename Out>
int read_hex_narrow(const Char* text, Out* value, unsigned long long limit) {
  // Reading into a local leaves the caller's value untouched on failure, unlike the 64-bit read.
  unsigned long long number = 0;
  int result = read_hex(text, &number);
  if (result < 0) return result;
  // The limit applies to the number, not to the count of digits: with limit 0xFF, "00FF" passes
  // and "1FF" gives ERROR_OVERFLOW.
  if (number > limit) return ERROR_OVERFLOW;
  if (value) *value = static_cast<Out>(number);
  return 0;
}

// The first `count` characters as one value, or ERROR_SYNTAX.
int read_fixed_digits(const char* text, int count) {
  if (!text) return ERROR_SYNTAX;
  // With the counts of 2 and 4 used here the number is at most 0xFFFF, so it never turns negative
  // and cannot be mistaken for an error code. Characters after the count are not looked at.
  int number = 0;
  for (int i = 0; i < count; ++i) {
    int digit = nybble_of(text[i]);  // a NUL ends the text and fails here
    if (digit < 0) return ERROR_SYNTAX;
    number = (number << 4) | digit;
  }
  return number;
}

using detail::is_white;

// Writes exactly `digits` characters, zero-padded, and drops higher bits. text needs digits + 1
// bytes.
int write_digits(unsigned long long value, int digits, char* text) {
  if (!text) return ERROR_PARAMETER;
  // Filled from the right, lowest nybble first: 0x2F in 2 digits stores 'F' at 1, then '2' at 0.
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[i] = hex_nybble_to_char(static_cast<unsigned>(value));
  text[digits] = '\0';
  return 0;
}

}  // namespace

// Each returns the digit's value or ERROR_SYNTAX. The pairs differ only in character width.
int hex_char_to_nybble(char c) { return nybble_of(c); }
int hex_char_to_nybble(wchar16 c) { return nybble_of(c); }
int hex_char_to_int(char c) { return nybble_of(c); }
int hex_char_to_int(wchar16 c) { return nybble_of(c); }
int octal_char_to_nibble(char c) { return octal_of(c); }
int octal_char_to_nibble(wchar16 c) { return octal_of(c); }

int octal_to_int(const char* text, unsigned long long* value) { return read_octal(text, value); }
int octal_to_int(const char16_t* text, unsigned long long* value) { return read_octal(text, value); }

int hex_to_int(const char* text, unsigned long long* value) { return read_hex(text, value); }
int hex_to_int(const char16_t* text, unsigned long long* value) { return read_hex(text, value); }
// A bare nullptr would fit every pointer overload equally well; this one takes it and makes the
// call a pure validation.
int hex_to_int(const char* text, std::nullptr_t) { return read_hex(text, static_cast<unsigned long long*>(nullptr)); }
int hex_to_int(const char16_t* text, std::nullptr_t) {
  return read_hex(text, static_cast<unsigned long long*>(nullptr));
}

// The limits cover the full bit width even for signed outputs, so "FFFF" is accepted for a short
// and stored as -1.
int hex_to_int(const char* text, char* value) { return read_hex_narrow(text, value, 0xFF); }
int hex_to_int(const char* text, unsigned char* value) { return read_hex_narrow(text, value, 0xFF); }
int hex_to_int(const char* text, short* value) { return read_hex_narrow(text, value, 0xFFFF); }
int hex_to_int(const char* text, unsigned short* value) { return read_hex_narrow(text, value, 0xFFFF); }
int hex_to_int(const char* text, int* value) { return read_hex_narrow(text, value, 0xFFFFFFFF); }
int hex_to_int(const char* text, uint32_t* value) { return read_hex_narrow(text, value, 0xFFFFFFFF); }
int hex_to_int(const char16_t* text, char* value) { return read_hex_narrow(text, value, 0xFF); }
int hex_to_int(const char16_t* text, unsigned char* value) { return read_hex_narrow(text, value, 0xFF); }
int hex_to_int(const char16_t* text, short* value) { return read_hex_narrow(text, value, 0xFFFF); }
int hex_to_int(const char16_t* text, unsigned short* value) { return read_hex_narrow(text, value, 0xFFFF); }
int hex_to_int(const char16_t* text, int* value) { return read_hex_narrow(text, value, 0xFFFFFFFF); }
int hex_to_int(const char16_t* text, uint32_t* value) { return read_hex_narrow(text, value, 0xFFFFFFFF); }

// The handle is written even when reading fails, then holding the digits read before the error, so
// the result must be checked before the handle is used.
int hex_to_handle(const char* text, void** handle) {
  unsigned long long number = 0;
  int result = read_hex(text, &number);
  if (handle) *handle = reinterpret_cast<void*>(static_cast<uintptr_t>(number));
  return result;
}

int hex_to_handle(const char16_t* text, void** handle) {
  unsigned long long number = 0;
  int result = read_hex(text, &number);
  if (handle) *handle = reinterpret_cast<void*>(static_cast<uintptr_t>(number));
  return result;
}

// Returns the number itself, not 0: "41BC" gives 65 from its first two characters. On failure
// value keeps its old content.
int hex_two_char_to_int(const char* text, int* value) {
  int number = read_fixed_digits(text, 2);
  if (number >= 0 && value) *value = number;
  return number;
}

int hex_four_char_to_int(const char* text, int* value) {
  int number = read_fixed_digits(text, 4);
  if (number >= 0 && value) *value = number;
  return number;
}

// The stored short and the returned int can differ: "FFFF" stores -1 and returns 65535.
int hex_four_char_to_short(const char* text, short* value) {
  int number = read_fixed_digits(text, 4);
  if (number >= 0 && value) *value = static_cast<short>(number);
  return number;
}

int hex_to_buffer(const char* text, int length, unsigned char* bytes, int size) {
  if (!bytes) return ERROR_PARAMETER;
  if (!text) return ERROR_SYNTAX;
  int written = 0;
  for (int i = 0; i < length && text[i];) {
    // White space is skipped only between pairs. "41 42" reads as two bytes, while in "4 1" the
    // blank is taken as the low digit and fails.
    if (is_white(text[i])) {
      ++i;
      continue;
    }
    // Tested after the white space is skipped, so blanks behind the last byte that fits do not
    // count as overflow.
    if (written >= size) return ERROR_OVERFLOW;
    int high = nybble_of(text[i]);
    if (high < 0) return ERROR_SYNTAX;
    if (i + 1 >= length || !text[i + 1]) {
      bytes[written] = static_cast<unsigned char>(high << 4);  // a lone last digit
      return written;
    }
    int low = nybble_of(text[i + 1]);
    if (low < 0) return ERROR_SYNTAX;
    bytes[written++] = static_cast<unsigned char>((high << 4) | low);
    i += 2;
  }
  return written;
}

int hex_to_buffer(const char* text, unsigned char* bytes, int size) {
  // A null text leaves the length at 0, and the call below reports it.
  int length = 0;
  if (text)
    while (text[length]) ++length;
  return hex_to_buffer(text, length, bytes, size);
}

// The width of the argument fixes the number of digits: -1 gives "FFFFFFFF" as an int and "FFFF"
// as a short. text needs one byte more than the digits, 17 for the 64-bit form.
int hex_int_to_string(unsigned long long value, char* text) { return write_digits(value, 16, text); }
int hex_int_to_string(int value, char* text) { return write_digits(static_cast<uint32_t>(value), 8, text); }
int hex_int_to_string(uint32_t value, char* text) { return write_digits(value, 8, text); }
int hex_int_to_string(short value, char* text) { return write_digits(static_cast<uint16_t>(value), 4, text); }
int hex_int_to_string(unsigned short value, char* text) { return write_digits(value, 4, text); }
int hex_int_to_string(char value, char* text) { return write_digits(static_cast<unsigned char>(value), 2, text); }
int hex_int_to_string(unsigned char value, char* text) { return write_digits(value, 2, text); }

// The mask lets write_digits pass its whole remaining value and keeps the index inside the table.
char hex_nybble_to_char(unsigned value) { return "0123456789ABCDEF"[value & 15]; }

int hex_buffer_to_string(const void* bytes, char* text, int length) {
  if (!text) return ERROR_PARAMETER;
  text[0] = '\0';
  if (!bytes || length <= 0) return 0;
  const unsigned char* in = static_cast<const unsigned char*>(bytes);
  // Each call also writes a terminator, which the next byte's digits overwrite and the last one
  // leaves in place. text therefore needs 2 * length + 1 bytes.
  for (int i = 0; i < length; ++i) write_digits(in[i], 2, text + 2 * i);
  return 2 * length;
}

int hex_to_byte_string(const void* bytes, char* text, int count, int group) {
  if (!text) return ERROR_PARAMETER;
  text[0] = '\0';
  if (!bytes || count <= 0) return 0;
  const unsigned char* in = static_cast<const unsigned char*>(bytes);
  char* out = text;
  for (int i = 0; i < count; ++i) {
    write_digits(in[i], 2, out);
    out += 2;
    *out++ = ' ';
    // Adds a second blank between groups but not after the last byte: 1, 2, 3 with group 2 gives
    // "01 02  03 ", including the blank that follows every byte. With a positive group text needs
    // 3 * count + (count - 1) / group + 1 bytes.
    if (group > 0 && (i + 1) % group == 0 && i + 1 < count) *out++ = ' ';
  }
  *out = '\0';
  return 0;
}

int pointer_to_hex(const void* pointer, char* text) {
  if (!text) return ERROR_PARAMETER;
  // 19 bytes hold "0x", sixteen digits and the terminator. The digits are not padded, so a small
  // pointer gives a short text such as "0x1F", which hex_to_handle reads back.
  snprintf(text, 19, "0x%" PRIX64, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer)));
  return 0;
}

int handle_to_hex(const void* handle, char* text) { return pointer_to_hex(handle, text); }

int size_t_to_decimal(unsigned long long value, char* text) {
  if (!text) return ERROR_PARAMETER;
  // The largest value, 2^64 - 1, has 20 digits, which with the terminator makes the 21 bytes text
  // must hold.
  snprintf(text, 21, "%llu", value);
  return 0;
}

}  // namespace xString
