// Words and segments of a text: the next white-space-separated word, the
// n-th token and the number of tokens, and the next string of a
// zero-separated list or the next field of a delimited line.
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

namespace xString {

// The next word after white space (BS, TAB, LF, FF, CR, space), moving
// *position (null: from 0, nothing reported). Size 0 means no limit; else
// at most size - 2 characters are copied and a longer word returns
// ERROR_OVERFLOW | the count with *position on the first character left.
// The length, or ERROR_EOD when there is no word.
int next_word(const char* text, char* output, int* position, int size);
int next_word(const wchar16* text, wchar16* output, int* position, int size);

// The n-th token (n from 0) of the scanner with the given options, in the
// output (size 0 means 256): its position in the text, or ERROR_EOD.
int get_nth_word(const char* text, int n, char* output, int size, uint32_t options);
int get_nth_word(const wchar16* text, int n, wchar16* output, int size, uint32_t options);
// The number of tokens, ORed into ERROR_OVERFLOW when a token was too long
// for 4,096 characters.
int get_word_count(const char* text, uint32_t options);
int get_word_count(const wchar16* text, uint32_t options);

// The next string of a list of NUL-ended strings ended by an empty one.
// Output may be null (the string is skipped); size 0 means 1,024 (the
// UTF-16 form counts size in bytes). The length, ERROR_EOD at the end of the
// list, or ERROR_OVERFLOW with *position on the character that did not fit.
int next_segment(const char* list, char* output, int* position, int size);
int next_segment(const wchar16* list, wchar16* output, int* position, int size);

// The next field up to the delimiter, LF, CR or NUL; *end_char (optional)
// gets the character that ended it. *position moves past a delimiter and
// stays on a line end. The length, ERROR_EOD at the end of the text, or
// ERROR_OVERFLOW when size (0 means 1,024) cuts the field.
int next_segment(char delimiter, const char* text, char* output, int* position, int size, int* end_char = nullptr);
int next_segment(wchar16 delimiter, const wchar16* text, wchar16* output, int* position, int size,
                 int* end_char = nullptr);
int next_tab_segment(const char* text, char* output, int* position, int size, int* end_char = nullptr);
int next_tab_segment(const wchar16* text, wchar16* output, int* position, int size, int* end_char = nullptr);
int next_vertical_bar_segment(const char* text, char* output, int* position, int size, int* end_char = nullptr);
int next_vertical_bar_segment(const wchar16* text, wchar16* output, int* position, int size,
                              int* end_char = nullptr);

}  // namespace xString
