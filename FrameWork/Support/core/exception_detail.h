// Shared between the exception report's sources: the code-name table and
// the fixed-buffer line builder that is safe inside a signal handler.
#pragma once
#include <cstdint>

namespace exception_detail {

struct code_text {
  uint32_t code;
  const char* text;
};
extern const code_text exception_names[];

// A report line in a fixed buffer: no allocation, no stdio.
class line_builder {
 public:
  static constexpr int SIZE = 512;
  line_builder& text(const char* s) {
    while (s && *s && length < SIZE - 1) buffer[length++] = *s++;
    buffer[length] = 0;
    return *this;
  }
  line_builder& hex(uint64_t value, int digits) {
    char digit[17];
    int n = 0;
    do {
      digit[n++] = "0123456789ABCDEF"[value & 15];
      value >>= 4;
    } while (value && n < 16);
    while (n < digits) digit[n++] = '0';
    while (n && length < SIZE - 1) buffer[length++] = digit[--n];
    buffer[length] = 0;
    return *this;
  }
  line_builder& number(int64_t value, int digits = 1) {
    if (value < 0) {
      text("-");
      value = -value;
    }
    char digit[20];
    int n = 0;
    do {
      digit[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value && n < 19);
    while (n < digits) digit[n++] = '0';
    while (n && length < SIZE - 1) buffer[length++] = digit[--n];
    buffer[length] = 0;
    return *this;
  }
  const char* c_str() const { return buffer; }
  int size() const { return length; }

 private:
  char buffer[SIZE] = {};
  int length = 0;
};

}  // namespace exception_detail
