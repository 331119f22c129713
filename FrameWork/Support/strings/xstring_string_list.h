// Splitting one list text (lines, comma fields or words) into the items of
// an indexed string pool, for the script's list set operations.
#pragma once

class xStringPool;

namespace xString {

// Separator codes written through string_to_list's third argument.
constexpr int STRING_LIST_SINGLE = 0;
constexpr int STRING_LIST_WORDS = 32;
constexpr int STRING_LIST_COMMAS = 44;
constexpr int STRING_LIST_LINES = 13;

// Appends the trimmed items of text to the pool's index (initialised with
// 4-byte entries when the pool has none) and reports the form chosen in
// *separator (may be null). The number of items appended, or the pool's
// negative result; items appended before a failure stay.
int string_to_list(const char* text, xStringPool* pool, int* separator);

}  // namespace xString
