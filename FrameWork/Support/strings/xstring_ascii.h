// ASCII case folding and the word-space test shared by the base library's
// text readers (library-internal). Case is folded for A-Z only, whatever the
// character set of the text.
#pragma once

namespace xString::detail {

// Word space: BS, TAB, LF, FF, CR and space (not VT).
inline bool is_white(char c) { return c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == ' '; }

template <typename Char>
constexpr Char ascii_lower(Char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<Char>(c + ('a' - 'A')) : c;
}

// Whole-text comparison without ASCII case; `word` is an 8-bit text whose
// bytes compare as the same numeric codes in a UTF-16 text.
template <typename Char>
bool equal_no_case(const Char* text, const char* word) {
  for (;; ++text, ++word) {
    Char w = static_cast<Char>(static_cast<unsigned char>(*word));
    if (ascii_lower(*text) != ascii_lower(w)) return false;
    if (*text == 0) return true;
  }
}

// <0, 0 or >0 as strcmp, with ASCII letters folded; other bytes compare as
// unsigned values.
inline int compare_no_case(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(ascii_lower(*a)), y = static_cast<unsigned char>(ascii_lower(*b));
    if (x != y || !x) return int(x) - int(y);
  }
}

}  // namespace xString::detail
