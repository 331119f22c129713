// In-place editing of NUL-terminated 8-bit strings: the caller's buffer is
// changed where it stands, so the caller answers for its room.
#pragma once

namespace xString {

// Inserts the whole text into target at position, moving the rest of target
// (terminator included) behind it; a position equal to target's length
// appends. 0; ERROR_SOFT (nothing changed) for a position outside target;
// ERROR_PARAMETER for a null target. A null text inserts nothing.
int insert_string(char* target, const char* text, int position);

}  // namespace xString
