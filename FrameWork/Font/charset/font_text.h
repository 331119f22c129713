// Small text helpers of the font library: names compare with ASCII letters
// folded (never by the process locale), fields are trimmed of blanks and
// texts are cut into fixed-size fields.
#pragma once
#include <cstring>
#include <string>

namespace font_text {

inline char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
inline char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

inline bool equal_no_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (ascii_lower(*a) != ascii_lower(*b)) return false;
  return *a == *b;
}

// The text without leading and trailing spaces, tabs and line ends.
inline std::string trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Copies text (none is taken as empty) into a field of size bytes, cut to
// fit with its terminating zero.
inline void copy_limited(char* target, const char* text, size_t size) {
  size_t length = text ? std::strlen(text) : 0;
  if (length >= size) length = size - 1;
  if (length) std::memcpy(target, text, length);
  target[length] = 0;
}

}  // namespace font_text
