// Reading the library's settings text: key names compared in any ASCII case,
// names with their outer blanks and tabs taken off, and decimal and
// hexadecimal values read as the profile readers read them.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

namespace format_settings {

inline bool same_key(std::string_view a, const char* b) {
  const size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

inline std::string_view trimmed_key(const char* text) {
  std::string_view view = text;
  while (!view.empty() && (view.front() == ' ' || view.front() == '\t')) view.remove_prefix(1);
  while (!view.empty() && (view.back() == ' ' || view.back() == '\t')) view.remove_suffix(1);
  return view;
}

// A decimal value; a text that is no number reads as 0 and one past the
// 32-bit range as its nearest end.
inline int32_t decimal_value(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  int64_t value = 0;
  while (*text >= '0' && *text <= '9' && value < 0x80000000LL) value = value * 10 + (*text++ - '0');
  if (value > 0x7FFFFFFFLL) value = negative ? 0x80000000LL : 0x7FFFFFFFLL;
  return static_cast<int32_t>(negative ? -value : value);
}

// A hexadecimal word ("0x800007D0" or "800007D0"); reading stops at the
// first other character.
inline uint32_t hex_word(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text += 2;
  uint32_t value = 0;
  for (; *text; ++text) {
    const char c = *text;
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else break;
    value = (value << 4) | static_cast<uint32_t>(digit);
  }
  return value;
}

}  // namespace format_settings
