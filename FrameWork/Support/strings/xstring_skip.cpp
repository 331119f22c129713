// Skipping over classes of characters. Each skip is one loop over a class
// test; the pointer and position forms share it.
#include "FrameWork/Support/strings/xstring_skip.h"

#include <type_traits>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_char_class.h"

namespace xString {

namespace {

constexpr bool word_space(unsigned c) { return c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }
bool all_space(char c) { return word_space(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) == 0xA0; }
bool all_space(char16_t c) { return word_space(c) || is_unicode_space(c); }
bool is_word_space8(char c) { return word_space(static_cast<unsigned char>(c)); }
bool is_word_space16(char16_t c) { return word_space(c); }
template <typename C>
bool not_line_ending(C c) {
  return c != '\r' && c != '\n';
}
template <typename C>
bool not_word_space(C c) {
  return !word_space(static_cast<unsigned>(static_cast<std::make_unsigned_t<C>>(c)));
}
bool text_char(char c) { return is_alpha_numeric(c) != 0; }
bool text_char(char16_t c) { return is_alpha_numeric_strict(c) != 0; }

// Index of the first character from `start` that fails the test (the NUL
// always fails).
template <typename C, typename Test>
int skip_while(const C* text, int start, Test test) {
  int i = start;
  while (text[i] != 0 && test(text[i])) ++i;
  return i;
}

template <typename C, typename Test>
int skip_position(const C* text, int* position, Test test, bool eod_at_end) {
  if (text == nullptr || position == nullptr) return ERROR_PARAMETER;
  if (*position < 0) return ERROR_RANGE;
  *position = skip_while(text, *position, test);
  return eod_at_end && text[*position] == 0 ? ERROR_EOD : *position;
}

template <typename C, typename Test>
const C* skip_pointer(const C* text, Test test) {
  return text == nullptr ? nullptr : text + skip_while(text, 0, test);
}

}  // namespace

const char* skip_all_spaces(const char* text) { return skip_pointer(text, [](char c) { return all_space(c); }); }
const char16_t* skip_all_spaces(const char16_t* text) {
  return skip_pointer(text, [](char16_t c) { return all_space(c); });
}
int skip_all_spaces(const char* text, int* position) {
  return skip_position(text, position, [](char c) { return all_space(c); }, false);
}
int skip_all_spaces(const char16_t* text, int* position) {
  return skip_position(text, position, [](char16_t c) { return all_space(c); }, false);
}

const char* skip_word_spaces(const char* text) { return skip_pointer(text, is_word_space8); }
const char16_t* skip_word_spaces(const char16_t* text) { return skip_pointer(text, is_word_space16); }
int skip_word_spaces(const char* text, int* position) { return skip_position(text, position, is_word_space8, false); }
int skip_word_spaces(const char16_t* text, int* position) {
  return skip_position(text, position, is_word_space16, false);
}

int skip_back_word_spaces(const char* text, int* position) {
  if (text == nullptr || position == nullptr) return ERROR_PARAMETER;
  if (*position < 0) return ERROR_RANGE;
  while (*position > 0 && is_word_space8(text[*position])) --*position;
  return *position;
}

const char* skip_to_line_ending(const char* text) { return skip_pointer(text, not_line_ending<char>); }
const char16_t* skip_to_line_ending(const char16_t* text) { return skip_pointer(text, not_line_ending<char16_t>); }
int skip_to_line_ending(const char* text, int* position) {
  return skip_position(text, position, not_line_ending<char>, false);
}
int skip_to_line_ending(const char16_t* text, int* position) {
  return skip_position(text, position, not_line_ending<char16_t>, false);
}

int skip_to_word_space(const char* text, int* position) {
  return skip_position(text, position, not_word_space<char>, true);
}
int skip_to_word_space(const char16_t* text, int* position) {
  return skip_position(text, position, not_word_space<char16_t>, true);
}

int skip_to_non_text(const char* text, int* position) {
  return skip_position(text, position, [](char c) { return text_char(c); }, true);
}
int skip_to_non_text(const char16_t* text, int* position) {
  return skip_position(text, position, [](char16_t c) { return text_char(c); }, true);
}

}  // namespace xString
