// Whole-text tests: words of one kind or case, text, empty and padded
// texts, truth values and check boxes, and wildcard patterns. They serve
// settings readers, parameter texts, file filters and the converters.
#pragma once

#include "Platform/win_types.h"

namespace xString {

// Non-empty and every character passes the one-character test of the name.
int is_alpha(const char* text);
int is_alpha(const wchar16* text);
int is_alpha_strict(const char* text);
int is_alpha_numeric(const char* text);
int is_alpha_numeric_strict(const char* text);

// Non-empty and only ASCII letters of the one case.
int is_lower(const char* text);
int is_upper(const char* text);
// Every ASCII letter has the one case, with at least one letter present.
int is_lower_loose(const char* text);
int is_upper_loose(const char* text);

// Non-empty and only letters and the punctuation of running text.
int is_text(const char* text);

// Only spaces (TAB and line ends are content) or nothing.
int is_empty(const char* text);
int is_empty(const wchar16* text);
int is_empty_or_null(const char* text);
int is_empty_or_null(const wchar16* text);
// White space at either end.
int is_string_padded(const char* text);
int is_string_padded(const wchar16* text);
int is_tabbed_string(const char* text);
int has_text(const char* text);
int has_numeric(const char* text);

// Truth words and numbers: a non-zero number is true, 0 is false.
int is_true(const char* text);
int is_true(const wchar16* text);
int is_false(const char* text);
int is_false(const wchar16* text);

// Check boxes as typed in plain text or written as entities.
int is_check_box(const char* text);
int is_check_box(const wchar16* text);
int is_check_box_checked(const char* text);
int is_check_box_checked(const wchar16* text);

// 0 when the whole text matches the pattern ('?' one character, '*' any
// run), ERROR_SOFT when not. The _nc form ignores ASCII case.
int is_wild_match(const char* text, const char* pattern);
int is_wild_match_nc(const char* text, const char* pattern);
int is_wild_string(const char* text);
// 1 when the text matches one pattern of a list separated by ';', CR or LF.
int is_wild_list_match(const char* text, const char* patterns);

}  // namespace xString
