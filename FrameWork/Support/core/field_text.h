// Copying a text into a record's fixed-size text field: a text longer than
// the field keeps as many characters as the field holds and always ends, so
// a cut that the record's size demands is written as one, not left to chance.
#pragma once
#include <cstddef>
#include <cstdio>

namespace support {

template <size_t N>
inline void copy_to_field(char (&field)[N], const char* text) {
  static_assert(N > 0, "a field holds at least its end");
  std::snprintf(field, N, "%.*s", int(N - 1), text ? text : "");
}

}  // namespace support
