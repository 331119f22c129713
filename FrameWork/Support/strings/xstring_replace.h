// Replacing every occurrence of a literal string, in place or into an
// output buffer, in 8-bit and UTF-16 forms.
#pragma once

namespace xString {

// Mode value that compares with case; every other mode folds ASCII letters.
constexpr int REPLACE_WITH_CASE = 1;

// Replaces every occurrence of search by replacement, scanning left to
// right; replaced text is not scanned again. With a null output the text is
// replaced in place (its buffer must hold the result) and is left as it
// was when nothing matched. With an output, size (in characters, 0 for no
// limit) bounds it. Answers the number of replacements; ERROR_EOD when
// there was none; ERROR_OVERFLOW when the output was cut (still ended);
// ERROR_PARAMETER + 2 for an empty search string, ERROR_PARAMETER for null
// arguments; ERROR_MEMORY when the in-place result cannot be built.
int replace_in_string(char* text, const char* search, const char* replacement, int mode, char* output,
                      int size);
int replace_in_string(char16_t* text, const char16_t* search, const char16_t* replacement, int mode,
                      char16_t* output, int size);

}  // namespace xString
