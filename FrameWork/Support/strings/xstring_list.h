// Look-ups in lists and tables (whether a word is in a list, and at which
// place) and the plain scans for a character or substring in a string.
// Index forms answer ERROR_EOD when nothing matches.
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

// One entry of a look-up table; a table ends with a null or empty name. The
// look-ups never read `text`: it is for the table's owner.
struct scan_table_s {
  const char* name;
  uint32_t dword_a;
  uint32_t dword_b;
  char text[32];
};

// List forms of scan_list and scan_list_nc; any other value makes the whole
// list one item.
constexpr int SCAN_STRING_AUTO = 0;
constexpr int SCAN_STRING_LINES = 1;
constexpr int SCAN_STRING_COMMA = 2;
constexpr int SCAN_STRING_SPACES = 3;

namespace xString {

// Lists in one text: each item is trimmed (the word is not) and compared
// whole. The item's index, or ERROR_EOD.
int scan_list(const char* list, const char* word, int form);
int scan_list_nc(const char* list, const char* word, int form);
// The first non-empty item that contains the word, ignoring case.
int scan_list_partial(const char* list, const char* word);

// Arrays of string pointers ended by a pointer to an empty string.
int scan_list(const char* const* list, const char* word);
int scan_list_nc(const char* const* list, const char* word);
int scan_list(const char16_t* const* list, const char16_t* word);
int scan_list_nc(const char16_t* const* list, const char16_t* word);

// String-table entries first_id, first_id + 1, ... up to the first missing
// or empty one: the count of entries before the match, ERROR_EOD, or
// ERROR_RESOURCE when the first entry is missing.
int scan_list(HINSTANCE module, int first_id, const char* word);
int scan_list_nc(HINSTANCE module, int first_id, const char* word);

// Values ended by 0.
int scan_list(const uint32_t* list, uint32_t value);

// A run of NUL-terminated strings ended by an empty one.
int scan_list_seg(const char* list, const char* word);
int scan_list_seg_nc(const char* list, const char* word);

int scan_table(const scan_table_s* table, const char* word);
int scan_table_nc(const scan_table_s* table, const char* word);
// The first entry whose name, as a regular expression, matches the whole
// text; an entry with a bad expression does not match.
int scan_table_regex(const scan_table_s* table, const char* text);
int scan_table_dword_a(const scan_table_s* table, uint32_t value);
int scan_table_dword_b(const scan_table_s* table, uint32_t value);

// The position of the first token of the list (separated by white space,
// ',', ';' or '|') that `text` begins with, or ERROR_EOD. The _nc form
// compares with case as well.
int find_token(const char* list, const char* text);
int find_token_nc(const char* list, const char* text);

// Characters: the first position, or ERROR_EOD (always for the zero
// character). scan_nc folds ASCII letters.
int scan(const char* text, char c);
int scan(const char16_t* text, char16_t c);
int scan_nc(const char* text, char c);
int scan_nc(const char16_t* text, char16_t c);

// Substrings: the first start position, or ERROR_EOD (also for an empty
// text or substring). *end, when given, gets start plus the length.
int scan(const char* text, const char* sub, int* end = nullptr);
int scan(const char16_t* text, const char16_t* sub, int* end = nullptr);
int scan_nc(const char* text, const char* sub, int* end = nullptr);
int scan_nc(const char16_t* text, const char16_t* sub, int* end = nullptr);

// with_case non-zero: scan, else scan_nc. 1 or 0; the position or -1.
int is_in_string(const char* text, const char* sub, int with_case);
int is_in_string(const char* text, char c);
int in_string(const char* text, const char* sub, int with_case);
int in_string(const char* text, char c);

// Byte-exact search of the start positions before length - pattern_length:
// a pattern that ends at the block's end is not found. The position or -1.
int in_memory(const void* block, int length, const void* pattern, int pattern_length);

int get_length(const char* text);
int get_length(const char16_t* text);
int get_length(const char32_t* text);
inline int get_string_length(const char* text) { return get_length(text); }
inline int get_string_length(const char16_t* text) { return get_length(text); }
inline int get_string_length(const char32_t* text) { return get_length(text); }

// Appends "'name' text" (or "'name'") to a comma-separated error list held
// in a 256-byte buffer, only when it fits. Always 0.
int css_property_error(char* list, const char* name, const char* text = nullptr);

}  // namespace xString


namespace data_sheet_strings {

// The style-sheet reader's name for the same list builder.
inline int string_to_style_error(char* list, const char* name, const char* text = nullptr) {
  return xString::css_property_error(list, name, text);
}

}  // namespace data_sheet_strings
