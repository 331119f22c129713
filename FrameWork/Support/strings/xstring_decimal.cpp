// Strict decimal reading for 8-bit and UTF-16 texts and every integer width:
// one digit loop serves all, so that the forms cannot drift apart.
#include "FrameWork/Support/strings/xstring_decimal.h"

#include <limits>
#include <type_traits>

#include "FrameWork/Support/core/result_codes.h"

namespace xString {

namespace {

// Reads decimal text into integers through one loop, read_digits, which takes the sign, checks
// each character and builds an unsigned magnitude. read_narrow checks the range once the text is
// read and writes only on success. The two 64-bit readers instead store the value after each digit
// through the step callback, so after a failure their output holds the digits accepted so far. The
// public overloads only choose a reader by output type.
constexpr unsigned long long SIGNED_64_LIMIT = 9223372036854775808ull;  // 2^63

// The sign and the magnitude of a strict decimal text; `step` sees the
// magnitude after every digit and may stop the reading with a code.
template <typename Char, typename Step>
int read_digits(const Char* text, bool* negative, unsigned long long* magnitude, Step step) {
  if (text == nullptr || *text == 0) return ERROR_SYNTAX;
  *negative = *text == '-';
  if (*negative) ++text;
  *magnitude = 0;
  for (; *text; ++text) {
    // Blanks, a plus sign and trailing characters all end here; nothing is skipped.
    if (*text < '0' || *text > '9') return ERROR_SYNTAX;
    const unsigned digit = static_cast<unsigned>(*text - '0');
    // Tested before the multiplication, because unsigned arithmetic would wrap silently. The 5 is
    // the last digit of 18446744073709551615, the largest 64-bit magnitude.
    if (*magnitude > DIGIT_GUARD || (*magnitude == DIGIT_GUARD && digit > 5)) return ERROR_OVERFLOW;
    *magnitude = *magnitude * 10 + digit;
    const int code = step(*negative, *magnitude);
    if (code < 0) return code;
  }
  return 0;
}

// The outputs of 32 bits and less: range checked at the end, written only
// on success.
template <typename Char, typename Out>
int read_narrow(const Char* text, Out* value) {
  bool negative = false;
  unsigned long long magnitude = 0;
  int result = read_digits(text, &negative, &magnitude, [](bool, unsigned long long) { return 0; });
  if (result < 0) return result;
  // A char output holds -128 to 127 whatever the platform's char sign.
  using limits = std::numeric_limits<std::conditional_t<std::is_same_v<Out, char>, signed char, Out>>;
  if (negative) {
    // Unsigned outputs refuse any minus, even "-0".
    if (!limits::is_signed) return ERROR_SYNTAX;
    // The magnitude of the lowest value, negated as unsigned because the type itself cannot hold
    // it: 128 for a char, so "-128" passes and "-129" overflows.
    const unsigned long long lowest = 0ull - static_cast<unsigned long long>(static_cast<long long>(limits::min()));
    // The zero test makes "-0" an ERROR_OVERFLOW for signed outputs.
    if (magnitude == 0 || magnitude > lowest) return ERROR_OVERFLOW;
  } else if (magnitude > static_cast<unsigned long long>(limits::max())) {
    return ERROR_OVERFLOW;
  }
  // Subtracting from zero gives the two's complement pattern, which the cast narrows to the output
  // type. A null output only checks the text.
  if (value) *value = static_cast<Out>(negative ? 0ull - magnitude : magnitude);
  return 0;
}

template <typename Char>
int read_long_long(const Char* text, long long* value) {
  long long scratch = 0;
  long long& out = value ? *value : scratch;
  // Cleared before reading, so a null or empty text leaves 0.
  out = 0;
  bool negative = false;
  unsigned long long magnitude = 0;
  return read_digits(text, &negative, &magnitude, [&out](bool minus, unsigned long long m) {
    // 2^63 is allowed only with a minus. Without one, "9223372036854775808" fails at its last
    // digit and leaves 922337203685477580 in the output.
    if (m > SIGNED_64_LIMIT || (!minus && m == SIGNED_64_LIMIT)) return ERROR_OVERFLOW;
    // Negated as unsigned, since 2^63 has no positive signed form.
    out = static_cast<long long>(minus ? 0ull - m : m);
    return 0;
  });
}

template <typename Char>
int read_unsigned_long_long(const Char* text, unsigned long long* value) {
  unsigned long long scratch = 0;
  unsigned long long& out = value ? *value : scratch;
  out = 0;
  bool negative = false;
  unsigned long long magnitude = 0;
  return read_digits(text, &negative, &magnitude, [&out](bool minus, unsigned long long m) {
    // A minus is accepted here and wraps, unlike in the narrower unsigned forms: "-1" gives
    // 18446744073709551615.
    out = minus ? 0ull - m : m;
    return 0;
  });
}

}  // namespace

int decimal_to_int(const char* text, char* value) { return read_narrow(text, value); }
int decimal_to_int(const char* text, unsigned char* value) { return read_narrow(text, value); }
int decimal_to_int(const char* text, short* value) { return read_narrow(text, value); }
int decimal_to_int(const char* text, unsigned short* value) { return read_narrow(text, value); }
int decimal_to_int(const char* text, int* value) { return read_narrow(text, value); }
int decimal_to_int(const char* text, uint32_t* value) { return read_narrow(text, value); }
int decimal_to_int(const wchar16* text, char* value) { return read_narrow(text, value); }
int decimal_to_int(const wchar16* text, unsigned char* value) { return read_narrow(text, value); }
int decimal_to_int(const wchar16* text, short* value) { return read_narrow(text, value); }
int decimal_to_int(const wchar16* text, unsigned short* value) { return read_narrow(text, value); }
int decimal_to_int(const wchar16* text, int* value) { return read_narrow(text, value); }
int decimal_to_int(const wchar16* text, uint32_t* value) { return read_narrow(text, value); }

int decimal_to_int(const char* text, long long* value) { return read_long_long(text, value); }
int decimal_to_int(const char* text, unsigned long long* value) { return read_unsigned_long_long(text, value); }
int decimal_to_int(const wchar16* text, long long* value) { return read_long_long(text, value); }
int decimal_to_int(const wchar16* text, unsigned long long* value) { return read_unsigned_long_long(text, value); }

// A plain nullptr would fit every pointer overload equally well and be ambiguous. The text is
// checked against the int range, so "3000000000" gives ERROR_OVERFLOW.
int decimal_to_int(const char* text, std::nullptr_t) { return read_narrow(text, static_cast<int*>(nullptr)); }
int decimal_to_int(const wchar16* text, std::nullptr_t) { return read_narrow(text, static_cast<int*>(nullptr)); }

}  // namespace xString
