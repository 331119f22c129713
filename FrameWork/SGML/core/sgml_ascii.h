// ASCII text helpers of the library's subsystems: names, keywords and
// markers compared with the case of ASCII letters folded and every other
// byte as it is, and hexadecimal digits.
#pragma once

#include <cstddef>

#include "FrameWork/Support/strings/xstring_char_class.h"

namespace sgml_ascii {

inline char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool equal_no_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (lower(*a) != lower(*b)) return false;
  return *a == *b;
}

// The text begins with the prefix (an empty prefix begins every text).
inline bool starts_no_case(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix)
    if (lower(*text) != lower(*prefix)) return false;
  return true;
}

// The value of a hexadecimal digit, -1 for any other character.
inline int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte `c` at `index` of a declaration's head ("<!" or "<?" and its
// keyword) ends the keyword: white space, ">" or "[", except a "[" right
// after "<!", which is part of the keyword. The tokenizer and the comment
// pass read the keyword by this one rule.
inline bool ends_declaration_keyword(int c, size_t index) {
  if (index == 2 && c == '[') return false;
  return xString::is_word_space(static_cast<char16_t>(c)) != 0 || c == '>' || c == '[';
}

}  // namespace sgml_ascii
