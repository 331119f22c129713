// Questions about text and characters (does it need UTF, is it private use,
// which byte-order mark), the substitution table, and the ISO-2022-JP
// wrapper for double-byte codes.
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/unicode_detail.h"
#include "FrameWork/Support/strings/unicode_tables.h"

namespace unicode {

// Pure ASCII reads the same in UTF-8 and in the 8-bit sets, so one byte from 0x80 up decides the
// answer. A null text gives 0.
int does_buffer_require_utf(const char* text) {
  if (!text) return 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
    if (*p >= 0x80) return 1;
  return 0;
}

int does_buffer_require_utf(const char16_t* text) {
  if (!text) return 0;
  for (; *text; ++text)
    if (*text >= 0x80) return 1;
  return 0;
}

// Asks whether the UTF-8 text holds a character above 255. C3 A9 is 233 and does not count, while
// E2 82 AC is 8364 and returns 1. Bytes that form nothing valid are stepped over singly.
int is_unicode(const char* text) {
  if (!text) return 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    uint32_t value = 0;
    int length = *p >= 0xC0 ? detail::decode_form(p, nullptr, &value) : 0;
    if (length && value > 255) return 1;
    p += length ? length : 1;
  }
  return 0;
}

int is_unicode(const char16_t* text) {
  if (!text) return 0;
  for (; *text; ++text)
    if (*text > 255) return 1;
  return 0;
}

int is_unicode(const char32_t* text) {
  if (!text) return 0;
  for (; *text; ++text)
    if (*text > 255) return 1;
  return 0;
}

int is_private_character(char16_t unit) { return unit >= 0xE000 && unit <= 0xF8FF ? 1 : 0; }

// Besides the U+E000 block this covers planes 15 and 16, which a single UTF-16 unit cannot
// express.
int is_private_character(uint32_t code) {
  return (code >= 0xE000 && code <= 0xF8FF) || (code >= 0xF0000 && code <= 0x10FFFF) ? 1 : 0;
}

// Checks the upper bound only; surrogate codes pass here, though detail::is_scalar refuses them.
int is_in_range(uint32_t code) { return code < 0x110000 ? 1 : 0; }

// The first matching entry wins. A zero "from" ends the list, so code 0 is never substituted, and
// without a match *code keeps its value.
int unicode_character_substition(uint32_t* code) {
  if (!code) return ERROR_PARAMETER;
  for (const tables::code_pair* pair = tables::substitutions; pair->from; ++pair) {
    if (pair->from == *code) {
      *code = pair->to;
      return 0;
    }
  }
  return ERROR_SOFT;
}

int unicode_character_substition(char16_t* unit) {
  if (!unit) return ERROR_PARAMETER;
  uint32_t code = *unit;
  int result = unicode_character_substition(&code);
  if (result == 0) *unit = static_cast<char16_t>(code);
  return result;
}

// Returns 1 for FE FF, 2 for FF FE, 3 for EF BB BF and 0 for no mark. A negative byte_count means
// the length is unknown.
int get_unicode_signature(const void* data, int byte_count) {
  if (!data) return 0;
  const unsigned char* p = static_cast<const unsigned char*>(data);
  // Without a count the marks' bytes are all non-zero, so the test never
  // reads past a terminating zero.
  auto has = [&](int at, unsigned char value) { return (byte_count < 0 || at < byte_count) && p[at] == value; };
  if (has(0, 0xFE) && has(1, 0xFF)) return 1;
  if (has(0, 0xFF) && has(1, 0xFE)) return 2;
  if (has(0, 0xEF) && has(1, 0xBB) && has(2, 0xBF)) return 3;
  return 0;
}

// Units from 256 up are taken as double-byte codes already and written high byte first; no mapping
// from Unicode takes place. An escape is written only where the width changes.
int unicode_to_jsis208(const char16_t* text, char* output, int output_size) {
  if (!output || output_size <= 0) return ERROR_PARAMETER;
  *output = 0;
  if (!text) return ERROR_PARAMETER;
  static const char to_double[3] = {0x1B, 0x24, 0x40};
  static const char to_single[3] = {0x1B, 0x28, 0x42};
  int used = 0;
  bool double_run = false;
  for (; *text; ++text) {
    bool wide = *text >= 256;
    char piece[5];
    int length = 0;
    if (wide != double_run) {
      const char* escape = wide ? to_double : to_single;
      for (int i = 0; i < 3; ++i) piece[length++] = escape[i];
    }
    if (wide) piece[length++] = static_cast<char>(*text >> 8);
    piece[length++] = static_cast<char>(*text & 0xFF);
    // Room is kept for the closing escape of a double-byte run.
    int closing = wide ? 3 : 0;
    // A single wide unit needs 3 + 2 + 3 + 1 = 9 bytes: the escape, the code, the closing escape
    // and the zero.
    if (used + length + closing + 1 > output_size) {
      if (double_run) {
        // These three bytes were reserved when the last wide unit was accepted, so the cut text
        // can still return to single-byte mode.
        for (int i = 0; i < 3; ++i) output[used++] = to_single[i];
      }
      output[used] = 0;
      return ERROR_OVERFLOW;
    }
    for (int i = 0; i < length; ++i) output[used++] = piece[i];
    double_run = wide;
  }
  if (double_run)
    for (int i = 0; i < 3; ++i) output[used++] = to_single[i];
  output[used] = 0;
  return 0;
}

}  // namespace unicode
