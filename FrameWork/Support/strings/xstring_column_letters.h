// Column letters of spreadsheet-style tables in two schemes, and cell
// addresses such as "B12" made of column letters and a row number.
#pragma once

#include "Platform/win_types.h"

namespace xString {

// Main scheme, bijective base 26 with A standing for 0: A..Z are 0..25, AA
// is 26, ZZ 701, AAA 702. The letters of the magnitude of n, with "-" in
// front when n is negative; out holds at least 9 bytes. 0.
int int_to_alpha(int n, char* out);
// The main-scheme value of the letters (an empty text gives 0); letters are
// A-Z, a-z and the Windows-1252 letters. ERROR_SYNTAX for any other
// character or 256 letters or more, ERROR_OVERFLOW past the int range. A
// null n only validates; n is written only on success.
int alpha_to_int(const char* text, int* n);
int alpha_to_int(const wchar16* text, int* n);

// Second scheme: plain base 26 with A as the digit 0, the first letter
// lowered by one when there are several (26 is AA, 675 YZ, 676 AAA).
// ERROR_PARAMETER (and an empty text) for a negative n.
int int_to_alpha_ob(int n, char* out);
// One to four letters, each valued 1 (a) to 26 (z): the writer's number
// plus one. ERROR_SYNTAX for a non-letter, an empty text or more than four
// letters; a null n only validates, and then an empty text passes.
int alpha_to_int_ob(const char* text, int* n);

// Zero-based row and column of an address such as "B12": at most 31
// letters, then one or more digits and nothing else. ERROR_SYNTAX (no
// letters, no digits, other characters, row number 0) or ERROR_OVERFLOW;
// row and column may be null and are written only on success.
int cell_address_to_index(const char* address, int* row, int* column);
// The address of a zero-based row and column ("AB1" for row 0, column 27);
// out holds at least 20 bytes. ERROR_SYNTAX with an empty text when either
// index is negative.
int cell_index_to_address(int row, int column, char* out);

}  // namespace xString
