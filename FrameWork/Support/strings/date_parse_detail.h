// Helpers shared by the date parsers inside the base library: white space,
// digit runs, name look-ups and the two-digit year rule.
#pragma once

#include <cstddef>

#include "Platform/win_types.h"

namespace date {
namespace detail {

// White space of the token parsers: BS, TAB, LF, FF, CR and space.
inline bool is_white(char c) { return c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// True when the n characters are all digits (and n > 0).
bool all_digits(const char* text, size_t n);
// The value of n digits, capped at 999999 so that over-long runs stay
// out of every range without wrapping.
int digits_value(const char* text, size_t n);

// Month number 1 to 12 of a name (full, press, short; mode 1 full only),
// without case; 0 when none. Names are compared over n characters.
int lookup_month(const char* name, size_t n, int mode);
// Day of the week 0 to 6 of a short day name without case, or -1.
int lookup_short_day(const char* name, size_t n);

// Years 0 to 69 become 2000 on, 70 to 999 1900 on.
inline int complete_year(int year) {
  if (year >= 0 && year < 70) return year + 2000;
  if (year >= 70 && year < 1000) return year + 1900;
  return year;
}

}  // namespace detail
}  // namespace date
