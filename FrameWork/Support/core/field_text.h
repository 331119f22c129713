// Copying a text into a record's fixed-size text field: a text longer than
// the field keeps as many characters as the field holds and always ends, so
// a cut that the record's size demands is written as one, not left to chance.
#pragma once
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

namespace support {

// A field known by its address and size in bytes; a field of no size is
// left alone (it has no room even for the end).
inline void copy_to_field(char* field, size_t size, const char* text) {
  if (size == 0) return;
  std::snprintf(field, size, "%.*s", size - 1 < size_t(INT_MAX) ? int(size - 1) : INT_MAX, text ? text : "");
}

// A text held as a string: its bytes as they stand, cut as above.
inline void copy_to_field(char* field, size_t size, const std::string& text) {
  if (size == 0) return;
  const size_t length = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(field, text.data(), length);
  field[length] = 0;
}

template <size_t N>
inline void copy_to_field(char (&field)[N], const char* text) {
  static_assert(N > 0, "a field holds at least its end");
  copy_to_field(field, N, text);
}

}  // namespace support
