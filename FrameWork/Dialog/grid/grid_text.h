// Case-blind text comparison of the grid's sorting, finding and list
// commands, by the Windows-1252 character set.
#pragma once
#include <cstddef>
#include <string>

namespace grid_text {

inline unsigned char lower_1252(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<unsigned char>(c + 0x20);
  if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<unsigned char>(c + 0x10);
  if (c == 0x9F) return 0xFF;
  return c;
}

inline std::string lower_1252(std::string text) {
  for (char& ch : text) ch = static_cast<char>(lower_1252(static_cast<unsigned char>(ch)));
  return text;
}

// -1, 0 or 1 over at most `limit` bytes, without regard to case.
inline int compare_no_case(const char* a, const char* b, size_t limit = static_cast<size_t>(-1)) {
  for (size_t i = 0; i < limit; ++i) {
    const unsigned char x = lower_1252(static_cast<unsigned char>(a[i])), y = lower_1252(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
    if (!x) return 0;
  }
  return 0;
}

}  // namespace grid_text
