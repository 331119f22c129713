// Editing strings by position: deleting, opening gaps, overlaying and
// inserting, in 8-bit, UTF-16 and 32-bit character forms. The caller's
// buffer is changed where it stands, so the caller answers for its room.
#pragma once
#include <cstdint>

namespace xString {

// Removes count characters at position. 0; ERROR_RANGE (nothing changed)
// for a negative position, a count below 1 or a section past the end;
// ERROR_PARAMETER for a null text.
int delete_segment(char* text, int position, int count);
int delete_segment(char16_t* text, int position, int count);

// Inserts a text at position (the 8-bit form is in xstring_edit.h).
// 0; ERROR_SOFT for a position outside the text.
int insert_string(char16_t* text, const char16_t* insert, int position);

// Opens a gap of count characters at position by moving the tail right; the
// gap keeps the characters that were there. At the end of the text the gap
// and a terminator are zeroed instead. 0; ERROR_SOFT for a position outside
// the text; ERROR_PARAMETER for a null text or a negative count.
int insert_string(char* text, int position, int count);
int insert_string(char16_t* text, int position, int count);
int insert_string(uint32_t* text, int position, int count);

// Writes the overlay's characters over the text from position, without a
// terminator. 0; ERROR_RANGE when the overlay would run past the text's
// end or the position is outside it; ERROR_PARAMETER for null texts.
int layer_string(char* text, int position, const char* overlay);
int layer_string(char16_t* text, int position, const char16_t* overlay);

// Removes count characters at position when the section lies within the
// text; otherwise leaves it as it was. Always 0.
int delete_string_section(char* text, int position, int count);
int delete_string_section(char16_t* text, int position, int count);

}  // namespace xString
