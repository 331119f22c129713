// Appending to delimited text and to segment lists (strings laid end to end,
// each ended by a NUL, the whole ended by a further NUL).
#pragma once

namespace xString {

// Appends item to text, with delimiter (", " when null) before it unless the
// text is empty. size (0: no test) is the buffer's size: ERROR_OVERFLOW and
// nothing written when delimiter, item, text and terminator reach it. A null
// item does nothing. 0.
int cat_with_delimiter(char* text, const char* item, const char* delimiter, int size);

// Adds item as the last segment of list. *position holds the offset of the
// NUL that ends the last segment and is left there for the new one (a null
// position walks the list). size (0: no test): ERROR_OVERFLOW, nothing
// written, when position, item and two NULs reach it. 0.
int cat_segment(char* list, const char* item, int* position, int size);

// As cat_segment, but *position is where the next segment goes (just past
// the last segment's NUL) and is left there again.
int cat_next_segment(char* list, const char* item, int* position, int size);

}  // namespace xString
