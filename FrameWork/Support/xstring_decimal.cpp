// Strict decimal reading for 8-bit and UTF-16 texts: one template serves
// both, so that the two forms cannot drift apart.
#include "FrameWork/Support/xstring_decimal.h"

#include <cstdint>

#include "FrameWork/Support/result_codes.h"

namespace xString {

namespace {

template <typename Char>
int read_decimal(const Char* text, int* value) {
  if (text == nullptr) return ERROR_SYNTAX;
  bool negative = false;
  if (*text == '-') {
    negative = true;
    ++text;
  }
  if (*text == 0) return ERROR_SYNTAX;
  // The magnitude may reach 2^31 for a negative value; stop before any
  // 64-bit wrap on very long digit runs.
  const int64_t limit = negative ? 2147483648LL : 2147483647LL;
  int64_t magnitude = 0;
  bool overflow = false;
  for (; *text; ++text) {
    if (*text < '0' || *text > '9') return ERROR_SYNTAX;
    if (!overflow) {
      magnitude = magnitude * 10 + (*text - '0');
      if (magnitude > limit) overflow = true;
    }
  }
  if (overflow) return ERROR_OVERFLOW;
  if (value) *value = static_cast<int>(negative ? -magnitude : magnitude);
  return 0;
}

}  // namespace

int decimal_to_int(const char* text, int* value) { return read_decimal(text, value); }

int decimal_to_int(const wchar16* text, int* value) { return read_decimal(text, value); }

int decimal_to_int(const char* text, unsigned short* value) {
  if (text == nullptr || *text == 0) return ERROR_SYNTAX;
  uint32_t number = 0;
  bool overflow = false;
  for (; *text; ++text) {
    if (*text < '0' || *text > '9') return ERROR_SYNTAX;
    if (!overflow) {
      number = number * 10 + static_cast<uint32_t>(*text - '0');
      if (number > 65535) overflow = true;
    }
  }
  if (overflow) return ERROR_OVERFLOW;
  if (value) *value = static_cast<unsigned short>(number);
  return 0;
}

}  // namespace xString
