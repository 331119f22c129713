// Numbers written as text and read back from words: floating-point values
// with their trailing zeros removed, and cardinal numbers in English words.
#pragma once

namespace xString {

// Writes the value with the printf format ("%1.6f" when null; it must take
// one double) and, unless decimals is 0, removes the trailing zeros of the
// fraction and a point left bare. 0; a value that is not a number gives an
// empty text and ERROR_CONTEXT; ERROR_PARAMETER for a null output. The
// output needs room for the formatted number (320 bytes for any double
// with the default format).
int float_to_string(double value, char* output, int decimals = -1, const char* format = nullptr);

// Reads a number written in English words, without case, up to the
// trillions ("two hundred and five", "forty-two", "one million three
// thousand"): units and tens, "hundred", the scale words and "and" between
// groups, separated by spaces, hyphens or commas. 0 with the value
// written; ERROR_SYNTAX for any other word, an empty text or a value
// beyond 64 bits.
int cardinal_string_to_int(const char* text, unsigned long long* value);

}  // namespace xString
