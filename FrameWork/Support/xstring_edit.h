// In-place editing of NUL-terminated 8-bit strings: the caller's buffer is
// changed where it stands, so the caller answers for its room.
#pragma once

namespace xString {

// Inserts the whole text into target at position, moving the rest of target
// (terminator included) behind it; a position equal to target's length
// appends. 0; ERROR_SOFT (nothing changed) for a position outside target;
// ERROR_PARAMETER for a null target. A null text inserts nothing.
int insert_string(char* target, const char* text, int position);

// Copies the text into output (size bytes with the terminator) with every
// run of white space (BS, TAB, LF, FF, CR, space) reduced to one space.
// 0; ERROR_OVERFLOW when the size cuts the copy (output holds the cut
// text); ERROR_PARAMETER for a null text or output or a size below 1.
int copy_to_single_spaces(const char* text, char* output, int size);

}  // namespace xString
