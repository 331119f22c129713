// English number words: cardinal words read and written, ordinal words and
// numerals written, and the ordinal suffix of a numeral tested or removed.
#pragma once
#include <cstdint>

namespace xString {

// The whole word, without case, among "zero" ... "nineteen": 0 and the
// value; otherwise ERROR_SYNTAX.
int cardinal_to_int(const char* word, int* value);

// cardinal_string_to_int (unsigned 64-bit form) is declared with the other
// number text readers; this is its 32-bit twin: ERROR_OVERFLOW above
// 4,294,967,295, else the low 32 bits are stored (value may be null).
int cardinal_string_to_int(const char* text, int* value);

// Cardinal words ("one thousand five"); ERROR_OVERFLOW, out untouched,
// above 999,999,999,999,999 or for a negative int. out holds 174 bytes.
int int_to_cardinal_string(unsigned long long value, char* out);
int int_to_cardinal_string(int value, char* out);

// Ordinal words for 0 to 999 ("one hundred twenty-first"); ERROR_OVERFLOW
// for anything else. out holds 30 bytes.
int int_to_ordinal_string(unsigned long long value, char* out);
int int_to_ordinal_string(int value, char* out);

// The suffix of a numeral of this magnitude: "st", "nd", "rd" or "th"; 11 to
// 13 take "th" whatever their hundreds.
const char* ordinal_suffix(unsigned long long magnitude);

// The numeral with its suffix ("21st", "12th"), printed as a signed 64-bit
// number. Always 0. out holds 24 bytes.
int int_to_ordinal_number(unsigned long long value, char* out);
int int_to_ordinal_number(int value, char* out);

// A text of 3 to 25 characters ending in a digit and "st", "nd", "rd" or
// "th" (any case). has_: 1 with the suffix copied out (out may be null),
// else 0. remove_: the numeral without its suffix into out (null: in place)
// and its length, else ERROR_EOD. out is emptied first.
int has_ordinal_suffix(const char* text, char* suffix);
int remove_ordinal_suffix(char* text, char* out);

}  // namespace xString
