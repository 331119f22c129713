// At most 16 bytes copied in a few loads and stores instead of a library
// call: the texts the string pool and the script engine move are mostly a
// word long.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace support {

// n (at most 16) bytes from `from` to `to`. Each copy reads all its bytes
// before it writes any, as memmove would, so the two may overlap.
[[gnu::always_inline]] inline void copy_short(char* to, const char* from, size_t n) {
  if (n >= 8) {
    uint64_t first, last;
    std::memcpy(&first, from, 8);
    std::memcpy(&last, from + n - 8, 8);
    std::memcpy(to, &first, 8);
    std::memcpy(to + n - 8, &last, 8);
  } else if (n >= 4) {
    uint32_t first, last;
    std::memcpy(&first, from, 4);
    std::memcpy(&last, from + n - 4, 4);
    std::memcpy(to, &first, 4);
    std::memcpy(to + n - 4, &last, 4);
  } else if (n > 0) {
    const char first = from[0], middle = from[n / 2], last = from[n - 1];
    to[0] = first;
    to[n / 2] = middle;
    to[n - 1] = last;
  }
}

}  // namespace support
