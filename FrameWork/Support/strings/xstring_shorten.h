// Padding, reversing, trailing dots and path shortening of NUL-terminated
// texts, mostly in place, for fixed-width displays and messages.
#pragma once

namespace xString {

// Bytes of a double-zero list before its closing pair of NULs; 0 for an
// empty or null list.
int get_double_zero_string_length(const char* list);

// Appends the fill string, character by character and again and again, until
// the text has end_length characters (the buffer holds end_length + 1).
// 0, also when the text is already that long; ERROR_SOFT for an empty fill.
int pad(char* text, const char* fill, int end_length);
int pad(char16_t* text, const char* fill, int end_length);
// Pads with BS placeholders, TABs and spaces so that, once the BS characters
// are deleted and TABs expanded at tab_width, the text ends at end_column.
// 0; ERROR_PARAMETER for a tab width below 1 or a null text.
int pad_with_tab_fill(char* text, int end_column, int tab_width);

// Writes the text reversed; a null output reverses in place, where a text
// of 1024 characters or more gives ERROR_OVERFLOW and stays unchanged.
int reverse(const char* text, char* output);
int reverse(const char16_t* text, char16_t* output);

// "..." and the last size - 4 characters (size - 1 in all). 0; ERROR_SOFT
// when the text is shorter than size or size is below 5 (the copying form
// then copies what fits in size bytes).
int trail_before(char* text, int size);
int trail_before(const char* text, char* output, int size);
// In place: a text of size characters or more becomes its first size - 4
// characters and "..."; 0. ERROR_SOFT for a shorter or empty text or a size
// below 5.
int trail_off(char* text, int size);
// Copy into size bytes: a text of size - 3 characters or more becomes its
// first size - 7 characters and "..." (0); a shorter one is copied whole
// (ERROR_SOFT). A size below 8 copies what fits and gives ERROR_SOFT. The
// UTF-16 form narrows (units above 255 become '?').
int trail_off(const char* text, char* output, int size);
int trail_off(const char16_t* text, char* output, int size);
// Cuts the text to size - 1 characters and puts "..." over its last three,
// whether anything was cut or not. 0; ERROR_SOFT for a size below 5 or a text
// of fewer than three characters.
int trail_off_always(char* text, int size);

// Shortens a path-like text in place to about max_length characters: the
// part between a front separator and the last one becomes "...", or without
// such a part the middle third's first characters. 0; ERROR_SOFT for a max
// below 5 or a shorter text. The text never grows.
int shorten(char* text, char separator, int max_length);

}  // namespace xString
