// Numbers written for people: thousands commas.
#pragma once
#include <cstdint>

namespace xString {

// Commas between groups of three digits left of the decimal point. out null:
// the text is changed in place (its buffer must hold the commas). 0, or
// ERROR_EOD (text copied unchanged) for an empty text or one holding other
// characters than digits and '.'.
int number_with_comma(char* number, char* out);
// The value in decimal, then as above; a negative value comes back unchanged
// with ERROR_EOD.
int number_with_comma(int64_t value, char* out);

}  // namespace xString
