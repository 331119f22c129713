// One-character class tests of the string library, in 8-bit (Windows-1252)
// and UTF-16 forms. None consults the process locale: bytes from 0x80 up
// carry their Windows-1252 meaning and every set is a fixed range or mask.
#pragma once
#include <cstdint>

namespace xString {

namespace char_class_detail {

// Builds the 128-bit membership mask of a set of ASCII characters.
constexpr uint64_t mask_half(const char* set, int half) {
  uint64_t mask = 0;
  for (; *set; ++set) {
    const unsigned c = static_cast<unsigned char>(*set);
    if (c / 64 == static_cast<unsigned>(half)) mask |= uint64_t{1} << (c % 64);
  }
  return mask;
}

struct ascii_set {
  uint64_t low, high;
  constexpr explicit ascii_set(const char* set) : low(mask_half(set, 0)), high(mask_half(set, 1)) {}
  constexpr bool has(uint32_t c) const {
    return c < 64 ? ((low >> c) & 1) != 0 : c < 128 ? ((high >> (c - 64)) & 1) != 0 : false;
  }
};

inline constexpr ascii_set expression_set{"\"'!%&()*+,-./:;<=>?[\\]^{|}~"};
inline constexpr ascii_set expression_group_set{"\"'()[]"};
inline constexpr ascii_set expression_math_set{"*+-/="};
inline constexpr ascii_set expression_logic_set{"!&^~|"};
inline constexpr ascii_set object_notation_set{"\"'!%,.:;<=>?[]~"};
inline constexpr ascii_set sentence_delimiter_set{"!.:;?"};
inline constexpr ascii_set draw_set{"*-=_|"};
inline constexpr ascii_set roman_set{"cilmvxCILMVX"};
inline constexpr ascii_set vowel_set{"aeiouAEIOU"};

constexpr uint32_t byte(char c) { return static_cast<unsigned char>(c); }

// The letters of is_alpha for a byte: ASCII and the Windows-1252 letters
// 0xC0-0xFF but for x and the division sign.
constexpr bool is_letter(unsigned char c) {
  return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

}  // namespace char_class_detail

// Letters: ASCII and the Windows-1252 letters 0xC0-0xFF but for x and the
// division sign.
constexpr int is_alpha(char c) {
  const uint32_t b = char_class_detail::byte(c);
  return ((b | 0x20) >= 'a' && (b | 0x20) <= 'z') || (b >= 0xC0 && b != 0xD7 && b != 0xF7);
}
constexpr int is_alpha(char16_t c) {
  return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7);
}
constexpr int is_alpha_strict(char c) {
  const uint32_t b = char_class_detail::byte(c);
  return (b | 0x20) >= 'a' && (b | 0x20) <= 'z';
}
constexpr int is_alpha_strict(char16_t c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
constexpr int is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr int is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }
constexpr int is_alpha_numeric(char c) { return is_alpha(c) || is_digit(c); }
// The UTF-16 form knows ASCII letters and digits only.
constexpr int is_alpha_numeric(char16_t c) { return is_alpha_strict(c) || is_digit(c); }
constexpr int is_alpha_numeric_strict(char c) { return is_alpha_strict(c) || is_digit(c); }
constexpr int is_alpha_numeric_strict(char16_t c) { return is_alpha_strict(c) || is_digit(c); }
constexpr int is_hex(char c) {
  const uint32_t b = char_class_detail::byte(c);
  return is_digit(c) || ((b | 0x20) >= 'a' && (b | 0x20) <= 'f');
}
constexpr int is_hex(char16_t c) { return is_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

// Spaces.
constexpr int is_ansi_space(char c) {
  const uint32_t b = char_class_detail::byte(c);
  return b == 0x08 || b == '\t' || b == ' ' || b == 0xA0;
}
constexpr int is_non_breaking_space(char c) { return char_class_detail::byte(c) == 0xA0; }
constexpr int is_non_breaking_space(char16_t c) { return c == 0xA0; }
constexpr int is_word_space(char16_t c) {
  return c == 0x08 || c == '\t' || c == '\n' || c == 0x0C || c == '\r' || c == ' ';
}
constexpr int is_unicode_space(char16_t c) {
  return c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// Money and amounts: the euro sign 0x80, cent, pound and yen besides '$'.
constexpr int is_currency(char c) {
  const uint32_t b = char_class_detail::byte(c);
  return b == '$' || b == 0x80 || b == 0xA2 || b == 0xA3 || b == 0xA5;
}
constexpr int is_currency(char16_t c) {
  return c == '$' || c == 0x80 || c == 0xA2 || c == 0xA3 || c == 0xA5 || (c >= 0x20A0 && c <= 0x20CF);
}
constexpr int is_financial(char c) { return is_digit(c) || c == ',' || c == '.' || is_currency(c); }
// A dash that stands for a nil amount: hyphen, en dash 0x96, em dash 0x97.
constexpr int is_nil(char c) {
  const uint32_t b = char_class_detail::byte(c);
  return b == '-' || b == 0x96 || b == 0x97;
}
constexpr int is_nil(char16_t c) { return c == '-' || c == 0x96 || c == 0x97 || c == 0x2013 || c == 0x2014; }
constexpr int is_negative(char c) { return is_nil(c); }
int is_negative(char16_t c);
constexpr int is_draw(char c) {
  const uint32_t b = char_class_detail::byte(c);
  return char_class_detail::draw_set.has(b) || b == 0x96 || b == 0x97;
}

// Letters of particular kinds.
constexpr int is_roman(char c) { return char_class_detail::roman_set.has(char_class_detail::byte(c)); }
constexpr int is_vowel(char c) { return char_class_detail::vowel_set.has(char_class_detail::byte(c)); }
constexpr int is_extended_alpha(char c) {
  switch (char_class_detail::byte(c)) {
    case 0xC9: case 0xCF: case 0xD6: case 0xDC: case 0xE9: case 0xEF: case 0xF6: case 0xFC:
      return 1;
    default:
      return 0;
  }
}

// Punctuation.
constexpr int is_sentence_delimiter(char c) {
  const uint32_t b = char_class_detail::byte(c);
  return char_class_detail::sentence_delimiter_set.has(b) || b == 0x85;
}
constexpr int is_sentence_delimiter(char16_t c) { return char_class_detail::sentence_delimiter_set.has(c); }
constexpr int is_punctuation(char c) {
  const uint32_t b = char_class_detail::byte(c);
  if (b < 0x80) {
    return (b >= 0x21 && b <= 0x2F) || (b >= 0x3A && b <= 0x40) || (b >= 0x5B && b <= 0x60) ||
           (b >= 0x7B && b <= 0x7E);
  }
  return b <= 0x89 || b == 0x8B || (b >= 0x91 && b <= 0x99) || b == 0x9B || (b >= 0xA1 && b <= 0xBF) ||
         b == 0xD7 || b == 0xF7;
}
// Adds the Unicode "other punctuation" of U+0100 to U+2CFF (sorted table).
int is_punctuation(char16_t c);
// Orders two 16-bit values for the search of the punctuation table.
int is_punctuation_compare(const void* first, const void* second);

// Program and object-notation characters.
constexpr int is_expression(char c) { return char_class_detail::expression_set.has(char_class_detail::byte(c)); }
constexpr int is_expression(char16_t c) { return char_class_detail::expression_set.has(c); }
constexpr int is_expression_group(char c) {
  return char_class_detail::expression_group_set.has(char_class_detail::byte(c));
}
constexpr int is_expression_group(char16_t c) { return char_class_detail::expression_group_set.has(c); }
constexpr int is_expression_math(char c) {
  return char_class_detail::expression_math_set.has(char_class_detail::byte(c));
}
constexpr int is_expression_math(char16_t c) { return char_class_detail::expression_math_set.has(c); }
constexpr int is_expression_logic(char c) {
  return char_class_detail::expression_logic_set.has(char_class_detail::byte(c));
}
constexpr int is_expression_logic(char16_t c) { return char_class_detail::expression_logic_set.has(c); }
constexpr int is_object_notation(char c) {
  return char_class_detail::object_notation_set.has(char_class_detail::byte(c));
}
constexpr int is_object_notation(char16_t c) { return char_class_detail::object_notation_set.has(c); }

// A word delimiter of `set` (NUL-terminated; null for the default set).
// A set that holds a space also takes BS, TAB, LF, FF and CR.
int is_word_delimiter(char c, const char* set);
// A character of a variable name; flag bit 1 asks about the first one.
constexpr int is_variable_char(char c, uint32_t flags) {
  if (is_alpha(c) || c == '_' || c == '$') return 1;
  return (flags & 1) == 0 && is_digit(c);
}

}  // namespace xString
