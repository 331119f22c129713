// In-place editing of NUL-terminated 8-bit strings: the caller's buffer is
// changed where it stands, so the caller answers for its room.
#pragma once

namespace xString {

// Inserts the whole text into target at position, moving the rest of target
// (terminator included) behind it; a position equal to target's length
// appends. 0; ERROR_SOFT (nothing changed) for a position outside target;
// ERROR_PARAMETER for a null target. A null text inserts nothing.
int insert_string(char* target, const char* text, int position);

// Copies text into buffer at *position (the buffer's length without a
// pointer), advances the position and terminates. limit (0: none) is the
// buffer's size: ERROR_OVERFLOW, buffer untouched, when the text, the
// position and the terminator do not fit. ERROR_CONDITION after an internal
// error when text and buffer are the same. A null text appends nothing.
int append_string(const char* text, char* buffer, int* position, int limit);

// Trims in place: trailing BS, TAB, LF, CR and blanks, then leading BS,
// TAB, LF, FF, CR and blanks. length 0 or less: up to the terminator. The
// new length; ERROR_SOFT for an empty (or null) text.
int trim_padding(char* text, int length = 0);

// Copies the text into output (size bytes with the terminator) with every
// run of white space (BS, TAB, LF, FF, CR, space) reduced to one space.
// 0; ERROR_OVERFLOW when the size cuts the copy (output holds the cut
// text); ERROR_PARAMETER for a null text or output or a size below 1.
int copy_to_single_spaces(const char* text, char* output, int size);

}  // namespace xString
