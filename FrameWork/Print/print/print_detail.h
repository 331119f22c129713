// Small text helpers shared by the print library's sources.
#pragma once
#include <cstddef>

namespace print_detail {

// Copies at most size - 1 characters and ends the copy; a null source
// gives an empty text.
void copy_text(char* out, int size, const char* text);
// Whole texts equal with ASCII letters folded.
bool same_text_no_case(const char* a, const char* b);

}  // namespace print_detail
