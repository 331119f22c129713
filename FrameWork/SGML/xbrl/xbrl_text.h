// Small text helpers of the XBRL model: ASCII case folding and the byte
// order of its sorted tables (unsigned bytes, the shorter text first).
#pragma once
#include <cstring>
#include <string>

namespace xm_text {

inline unsigned char fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

// Equal without regard to ASCII case; a null text is never equal.
inline bool equal_nc(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return false;
  for (;; ++a, ++b) {
    const unsigned char x = fold(static_cast<unsigned char>(*a)), y = fold(static_cast<unsigned char>(*b));
    if (x != y) return false;
    if (x == 0) return true;
  }
}

// -1, 0 or 1 in byte order; a null text counts as equal to anything, as the
// store's comparators treat a text the pool cannot give.
inline int compare(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return 0;
  const int c = std::strcmp(a, b);  // compares as unsigned char
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// The text with ASCII capitals in lower case.
inline std::string folded(std::string text) {
  for (char& c : text) c = static_cast<char>(fold(static_cast<unsigned char>(c)));
  return text;
}

// Where part occurs at start or later without regard to ASCII case, or
// std::string::npos.
inline size_t find_nc(const std::string& text, const std::string& part, size_t start = 0) {
  return folded(text).find(folded(part), start);
}

// The markers of addresses count only after their first character.
inline bool contains_after_first(const std::string& text, const std::string& part) {
  return text.size() >= 2 && find_nc(text, part, 1) != std::string::npos;
}

inline bool is_empty(const char* text) {
  if (text == nullptr) return true;
  for (; *text; ++text)
    if (*text != ' ') return false;
  return true;
}

}  // namespace xm_text
