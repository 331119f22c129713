// Word lists behind the number tests (see xstring_number_data.cpp).
#pragma once

namespace xString::number_data {

// Code `index` of the currency codes (0 to currency_code_count - 1), or null.
const char* currency_code(int index);
inline constexpr int currency_code_count = 180;
extern const char* const ordinal_suffixes[4];
extern const unsigned char footnote_marks[];  // ended by 0
extern const char* const roman_tens[10];
extern const char* const roman_units[10];

}  // namespace xString::number_data
