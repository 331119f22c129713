// Numbers written for people: format_number (thousands separators, decimals
// with optional rounding, negative styles, European and percent forms) and
// number_with_comma (thousands commas only).
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

namespace xString {

// format_number options (script SDK values).
constexpr uint32_t FN_DECIMALS_MASK = 0x0000000F;
constexpr uint32_t FN_NEGATIVE_MASK = 0x00000030;
constexpr uint32_t FN_NEGATIVE_LEADING_DASH = 0x00000000;
constexpr uint32_t FN_NEGATIVE_TRAILING_DASH = 0x00000010;
constexpr uint32_t FN_NEGATIVE_PAREN = 0x00000020;
constexpr uint32_t FN_ROUNDING_MASK = 0x000000C0;
constexpr uint32_t FN_ROUND_HALF_EVEN = 0x00000080;
constexpr uint32_t FN_TRUNCATE_NUMBER = 0x00000000;
constexpr uint32_t FN_EU_SOURCE = 0x00008000;
constexpr uint32_t FN_OPTIONS_MASK = 0x0000FFF0;
constexpr uint32_t FN_FORMAT_MASK = 0x000F0000;
constexpr uint32_t FN_STRIP_FORMAT = 0x00000000;
constexpr uint32_t FN_US_FORMAT = 0x00010000;
constexpr uint32_t FN_EU_FORMAT = 0x00020000;
constexpr uint32_t FN_GE_FORMAT = 0x00030000;
constexpr uint32_t FN_IN_FORMAT = 0x00040000;
constexpr uint32_t FN_PERCENT = 0x000A0000;

// What format_number's out buffer must hold: a sign mark, 64 digits, 21
// group separators, the decimal mark, 15 decimals, a closing mark, the
// percent sign and the NUL.
constexpr int FN_OUT_SIZE = 105;

// Reads a number text (the decimal mark "." or, with FN_EU_SOURCE, ","; a
// leading "-", "(" or dash, or a trailing "-", ")" or dash, marks it
// negative; "%" marks a percentage; other characters of the integer part
// are skipped) and writes it shaped by the options. 0; ERROR_SYNTAX or
// ERROR_OVERFLOW (63 digits in a part at most) with an empty out.
int format_number(const char* number, char* out, uint32_t options);
// The value in decimal, then as above.
int format_number(int64_t value, char* out, uint32_t options);
// The value with nine decimals, then as above; ERROR_SYNTAX for a value
// that is not finite.
int format_number(double value, char* out, uint32_t options);

// Commas between groups of three digits left of the last decimal point.
// out null: the text is changed in place (its buffer must hold the commas).
// 0, or ERROR_EOD (text copied unchanged) for an empty text or one holding
// other characters than digits and '.'.
int number_with_comma(char* number, char* out);
int number_with_comma(wchar16* number, wchar16* out);
// The value in decimal, then as above; a negative value comes back unchanged
// with ERROR_EOD.
int number_with_comma(int64_t value, char* out);

}  // namespace xString
