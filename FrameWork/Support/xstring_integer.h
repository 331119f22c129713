// Whole numbers written in text, decimal or "0x" hexadecimal, read into 64
// bits: the reader behind result codes and flags written as numbers.
#pragma once
#include <cstdint>

namespace xString {

// The whole text as one number: an optional '-', then decimal digits or
// "0x"/"0X" and hexadecimal digits. 0 with the value set (a '-' gives the
// two's complement); ERROR_SYNTAX for anything else, ERROR_OVERFLOW past 64
// bits; the value is left alone on failure.
int text_to_int(const char* text, unsigned long long* value);

}  // namespace xString
