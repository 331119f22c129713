// Small readers of PDF syntax that the parser, the load sequence, the
// accessors, the filters and the security handler share.
#pragma once
#include <cstdint>

namespace pdf_syntax {

// 0 to 15 for a hexadecimal digit of either case, else -1.
inline int hex_value(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A word's decimal value up to its first non-digit, a leading sign read,
// held in 32 bits (larger values stop at the limits).
inline int32_t word_to_int(const char* word) {
  const char* p = word;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  int64_t value = 0;
  for (; *p >= '0' && *p <= '9'; p++) {
    value = value * 10 + (*p - '0');
    if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return int32_t(value);
}

}  // namespace pdf_syntax
