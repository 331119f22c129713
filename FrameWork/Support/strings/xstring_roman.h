// Lower-case Roman numerals from 1 to 99, the form list numbering writes and
// reads back ("i" ... "xcix").
#pragma once

#include "Platform/win_types.h"

namespace xString {

// The numeral of 1 to 99 into out (at least 8 bytes); any other number
// writes "--" and returns ERROR_EOD.
int int_to_roman(int n, char* out);

// n is first set to -1; the numeral equal to the text without case gives n.
// ERROR_EOD when no numeral matches (also a null text).
int roman_to_int(const char* text, int* n);
// The same over 16-bit text: characters above 255 count as '?'; a text of
// more than 32 characters is ERROR_EOD.
int roman_to_int(const wchar16* text, int* n);

}  // namespace xString
