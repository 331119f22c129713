// Reading whole numbers written in decimal or hexadecimal text.
#include "FrameWork/Support/xstring_integer.h"

#include "FrameWork/Support/result_codes.h"

namespace xString {

namespace {
int digit_value(char c, unsigned base) {
  unsigned v;
  if (c >= '0' && c <= '9')
    v = unsigned(c - '0');
  else if (c >= 'a' && c <= 'f')
    v = unsigned(c - 'a' + 10);
  else if (c >= 'A' && c <= 'F')
    v = unsigned(c - 'A' + 10);
  else
    return -1;
  return v < base ? int(v) : -1;
}
}  // namespace

int text_to_int(const char* text, unsigned long long* value) {
  if (text == nullptr) return ERROR_SYNTAX;
  const bool negative = *text == '-';
  if (negative) ++text;
  unsigned base = 10;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text += 2;
  }
  if (*text == 0) return ERROR_SYNTAX;
  unsigned long long n = 0;
  for (; *text; ++text) {
    const int d = digit_value(*text, base);
    if (d < 0) return ERROR_SYNTAX;
    if (n > (~0ull - unsigned(d)) / base) return ERROR_OVERFLOW;
    n = n * base + unsigned(d);
  }
  if (value) *value = negative ? 0ull - n : n;
  return 0;
}

}  // namespace xString
