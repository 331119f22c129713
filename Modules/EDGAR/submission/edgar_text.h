// Small text helpers of the submission model (library-internal): ASCII case
// folding that never consults the locale, and bounded copies into the fixed
// fields of the model's records.
#pragma once
#include <cstddef>
#include <cstring>
#include <string_view>

namespace qvxedgar_text {

constexpr char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

inline bool equal_nc(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

inline bool contains_nc(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return false;
  for (size_t i = 0; i + part.size() <= text.size(); ++i)
    if (equal_nc(text.substr(i, part.size()), part)) return true;
  return false;
}

inline bool starts_with_nc(std::string_view text, std::string_view part) {
  return text.size() >= part.size() && equal_nc(text.substr(0, part.size()), part);
}

// The text without the blanks and control characters (bytes up to ' ')
// at its two ends.
inline std::string_view trim(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(begin, end - begin);
}

// Copies text into a buffer of `size` bytes, cut to fit and ended; nothing
// happens for a null buffer or a size of 0.
inline void copy(char* buffer, size_t size, std::string_view text) {
  if (!buffer || size == 0) return;
  size_t n = text.size() < size - 1 ? text.size() : size - 1;
  if (n) std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
}

template <size_t N>
void copy(char (&field)[N], std::string_view text) {
  copy(field, N, text);
}

}  // namespace qvxedgar_text
