// Numbers written as text and read back: floating-point values written with
// a fixed number of decimals and read from decimal text, and cardinal
// numbers in English words.
#pragma once

namespace xString {

// Writes the value with the printf format ("%1.6f" when null; it must take
// one double), removes the trailing zeros of the fraction (12.500 is 12.5,
// 12.00 is 12) and, when decimals is not 0, gives it exactly that many
// decimals, padded with zeros or cut without rounding (above 10 or negative:
// 10). A text in exponent form keeps its digits. 0; a value that is not a
// number or infinite gives an empty text and ERROR_CONTEXT; ERROR_OVERFLOW
// (empty text) when the printed value passes 63 characters; ERROR_PARAMETER
// for a null output. The output holds 64 bytes.
int float_to_string(double value, char* output, int decimals = 0, const char* format = nullptr);

// Reads a decimal number: an optional '-', digits with at most one '.', and
// at least one digit; with scientific set, also an exponent ("E" or "e", an
// optional sign, digits). 0 with the value written (a null pointer only
// validates); ERROR_SYNTAX for a null, empty or other text; ERROR_OVERFLOW
// beyond the output's range. Read in the C locale.
int decimal_to_float(const char* text, double* value, int scientific);
int decimal_to_float(const char* text, float* value, int scientific);
int decimal_to_float(const char16_t* text, double* value, int scientific);
int decimal_to_float(const char16_t* text, float* value, int scientific);

// Reads a number written in English words without case ("Nineteen
// Hundred Eighty-Four", "twothousandfive", "2.5 million"): units, tens,
// "hundred" and the scale words up to the trillions, singular or plural,
// separated by blanks or hyphens. 0 with the value written (an empty text is
// 0); ERROR_SYNTAX for any other word ("and" included), a scale word
// without a number before it, a tens word after a group that is no whole
// hundred, or a text of 1023 characters or more.
int cardinal_string_to_int(const char* text, unsigned long long* value);

}  // namespace xString
