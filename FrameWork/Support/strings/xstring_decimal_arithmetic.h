// Exact arithmetic on decimal numbers written as text ("-1234.50"), so that
// money amounts and XBRL fact values never pass through binary floating point.
#pragma once

namespace xString {

// Operands and results hold at most SM_MAX characters (sign and point
// included); out buffers must hold SM_MAX + 1 bytes.
constexpr int SM_MAX = 63;

// Every function below that writes a text returns 0, ERROR_PARAMETER for a
// null text (or a null out buffer where one is required) and ERROR_OVERFLOW,
// with an empty out text, when the result would not fit in SM_MAX characters.
// A null out buffer on the strip, normalise and round functions means "in place".

// Keeps digits and "-" only, then removes leading zeros.
int sm_strip_format(char* text, char* out = nullptr);
// Keeps digits, "-" and ".", then removes leading zeros.
int sm_strip_format_decimal(char* text, char* out = nullptr);
// As sm_strip_format_decimal, with "(" written as "-" and ")" dropped.
int sm_strip_format_accounting(char* text, char* out = nullptr);

// The number with exactly `decimals` decimals: truncated or padded with "0".
int sm_normalize(char* text, int decimals, char* out = nullptr);

int sm_add(const char* a, const char* b, char* out);
int sm_subtract(const char* a, const char* b, char* out);
// ERROR_OVERFLOW also when an operand holds 64 characters or more.
int sm_multiply(const char* a, const char* b, char* out);

// 1 when a < b (a = b; the text is zero), else 0. A null text reads as "".
int sm_lessthan(const char* a, const char* b);
int sm_equal(const char* a, const char* b);
int sm_is_zero(const char* text);

// The characters after the "." (trailing non-number characters skipped).
int sm_get_decimal_count(const char* text);

// Trailing zeros after the "." removed, and the "." when nothing follows.
int sm_remove_trailing_precision(char* text, char* out = nullptr);

// Rounded to `decimals` decimals, halves away from zero.
int sm_round(char* text, int decimals, char* out = nullptr);
// Rounded to a whole number, exact halves to the even neighbour.
int sm_round(char* text, char* out = nullptr);

}  // namespace xString
