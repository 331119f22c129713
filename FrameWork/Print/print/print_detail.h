// Small text and unit helpers shared by the print library's sources.
#pragma once
#include <cstddef>
#include <cstdint>

namespace print_detail {

// Copies at most size - 1 characters and ends the copy; a null source
// gives an empty text.
void copy_text(char* out, int size, const char* text);
// Whole texts equal with ASCII letters folded.
bool same_text_no_case(const char* a, const char* b);
// A length property value (a margin, a header's place) in twips.
int twips_of(uint32_t property_value);

}  // namespace print_detail
