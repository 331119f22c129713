// Numbers written as text and read back from words: floating-point values
// with their trailing zeros removed.
#pragma once

namespace xString {

// Writes the value with the printf format ("%1.6f" when null; it must take
// one double) and, unless decimals is 0, removes the trailing zeros of the
// fraction and a point left bare. 0; a value that is not a number gives an
// empty text and ERROR_CONTEXT; ERROR_PARAMETER for a null output. The
// output needs room for the formatted number (320 bytes for any double
// with the default format).
int float_to_string(double value, char* output, int decimals = -1, const char* format = nullptr);

}  // namespace xString
