// Moving a position over classes of characters: spaces, line endings, words
// and text characters, in 8-bit (Windows-1252) and UTF-16 forms.
#pragma once

namespace xString {

// Pointer forms answer a pointer into the text (null for a null text);
// position forms move *position and answer it, ERROR_PARAMETER for a null
// argument and ERROR_RANGE for a negative position.

// Over the word spaces and the non-breaking space (16-bit: the Unicode spaces).
const char* skip_all_spaces(const char* text);
const char16_t* skip_all_spaces(const char16_t* text);
int skip_all_spaces(const char* text, int* position);
int skip_all_spaces(const char16_t* text, int* position);

// Over BS, TAB, LF, FF, CR and space.
const char* skip_word_spaces(const char* text);
const char16_t* skip_word_spaces(const char16_t* text);
int skip_word_spaces(const char* text, int* position);
int skip_word_spaces(const char16_t* text, int* position);

// Backwards over word spaces; never below position 0.
int skip_back_word_spaces(const char* text, int* position);

// Up to the first CR or LF, or the NUL.
const char* skip_to_line_ending(const char* text);
const char16_t* skip_to_line_ending(const char16_t* text);
int skip_to_line_ending(const char* text, int* position);
int skip_to_line_ending(const char16_t* text, int* position);

// Up to the first word space; ERROR_EOD with the position on the NUL.
int skip_to_word_space(const char* text, int* position);
int skip_to_word_space(const char16_t* text, int* position);

// Up to the first character that is not an ASCII letter or digit (8-bit:
// nor a Windows-1252 letter); ERROR_EOD with the position on the NUL.
int skip_to_non_text(const char* text, int* position);
int skip_to_non_text(const char16_t* text, int* position);

// Non-const twins of the pointer forms.
inline char* skip_all_spaces(char* text) { return const_cast<char*>(skip_all_spaces(static_cast<const char*>(text))); }
inline char16_t* skip_all_spaces(char16_t* text) {
  return const_cast<char16_t*>(skip_all_spaces(static_cast<const char16_t*>(text)));
}
inline char* skip_word_spaces(char* text) { return const_cast<char*>(skip_word_spaces(static_cast<const char*>(text))); }
inline char16_t* skip_word_spaces(char16_t* text) {
  return const_cast<char16_t*>(skip_word_spaces(static_cast<const char16_t*>(text)));
}
inline char* skip_to_line_ending(char* text) {
  return const_cast<char*>(skip_to_line_ending(static_cast<const char*>(text)));
}
inline char16_t* skip_to_line_ending(char16_t* text) {
  return const_cast<char16_t*>(skip_to_line_ending(static_cast<const char16_t*>(text)));
}

}  // namespace xString
