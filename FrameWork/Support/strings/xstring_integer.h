// The forgiving whole-number reader behind settings, result codes and size
// fields: blanks around the number, "0x" hexadecimal, leading-zero octal,
// thousands commas and size suffixes ("2 kb", "50 %").
#pragma once
#include <cstdint>

namespace xString {

// The value is set to 0 first. Leading white space is skipped; "0x" hands
// the text to the hexadecimal reader and a leading "0" to the octal reader
// (their results come back as they are). Otherwise an optional sign, digits
// with commas between them, white space, and optionally one size suffix
// ("%", "bytes", "k", "kb", "m", "mb", "g", "gb", "t", "tb", any case)
// followed only by white space. A '-' negates modulo 2^64. 0; ERROR_EOD
// when the text holds no digit and ends (blank, a lone sign); ERROR_SYNTAX
// for other text; ERROR_OVERFLOW past 64 bits or for more than 61 digits.
int text_to_int(const char* text, unsigned long long* value);

// Typed forms: the same reading, then the output's range; a '-' on an
// unsigned output is ERROR_SYNTAX, and "-0" on a signed one ERROR_OVERFLOW.
int text_to_int(const char* text, short* value);
int text_to_int(const char* text, unsigned short* value);
int text_to_int(const char* text, int* value);
int text_to_int(const char* text, uint32_t* value);
int text_to_int(const char* text, long long* value);

}  // namespace xString
