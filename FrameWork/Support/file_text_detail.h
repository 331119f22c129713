// Text comparisons the file library makes without regard to ASCII case
// (extensions, share names, history entries); bytes above 0x7F compare as
// they are, never through the process locale.
#pragma once
#include <cstddef>

namespace file::detail {

inline char fold_ascii(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

// <0, 0 or >0 as strcmp, with ASCII letters folded.
inline int compare_nc(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(fold_ascii(*a)), y = static_cast<unsigned char>(fold_ascii(*b));
    if (x != y || !x) return int(x) - int(y);
  }
}
inline bool equal_nc(const char* a, const char* b) { return compare_nc(a, b) == 0; }

}  // namespace file::detail
