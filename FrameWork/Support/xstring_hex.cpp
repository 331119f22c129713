// Hexadecimal digits and 64-bit hexadecimal numbers in 8-bit text.
#include "FrameWork/Support/xstring_hex.h"

#include "FrameWork/Support/result_codes.h"

namespace xString {

int hex_char_to_nybble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return ERROR_SYNTAX;
}

int hex_to_int(const char* text, unsigned long long* value) {
  unsigned long long scratch = 0;
  unsigned long long& number = value ? *value : scratch;
  number = 0;
  if (!text) return ERROR_SYNTAX;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text += 2;
  int significant = 0;
  for (; *text; ++text) {
    int digit = hex_char_to_nybble(*text);
    if (digit < 0) return ERROR_SYNTAX;
    if (significant || digit) {
      // Leading zeros do not count towards the 16 digits a 64-bit value holds.
      if (++significant > 16) return ERROR_OVERFLOW;
    }
    number = (number << 4) | static_cast<unsigned>(digit);
  }
  return 0;
}

}  // namespace xString
