// get_numeric_type: a number text split into its currency sign, the number
// as written and what follows it.
#include <cstring>

#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_classify.h"

namespace xString {

namespace {

constexpr size_t PART_LIMIT = 62;  // characters of number and trailer

bool is_currency(unsigned char c) { return c == '$' || c == 0x80 || c == 0xA2 || c == 0xA3 || c == 0xA5; }
bool is_sign(unsigned char c) { return c == '-' || c == 0x96 || c == 0x97; }

// Copies into a part of the record; false (and the bad-format bit) when the
// part would pass its limit.
bool put_part(char* part, uint32_t* length, const char* text, size_t count, uint32_t* code) {
  if (*length + count > PART_LIMIT) {
    *code |= WT_NUMBER_BAD_FORMAT;
    return false;
  }
  std::memcpy(part + *length, text, count);
  *length += static_cast<uint32_t>(count);
  part[*length] = 0;
  return true;
}

}  // namespace

uint32_t get_numeric_type(const char* text, numeric_field_s* out) {
  numeric_field_s local;
  numeric_field_s& f = out ? *out : local;
  std::memset(&f, 0, sizeof f);
  if (!text) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  uint32_t code = 0;
  // Step 1: a leading currency sign.
  if (is_currency(*p)) {
    f.currency[0] = static_cast<char>(*p++);
    f.currency_length = 1;
    code |= WT_NUMBER_CURRENCY;
  }
  // Step 2: the sign, or a parenthesis that opens a word.
  bool paren = false;
  if (is_sign(*p)) {
    code |= WT_NUMBER_NEGATIVE;
    put_part(f.number, &f.number_length, reinterpret_cast<const char*>(p++), 1, &code);
  } else if (*p == '(') {
    if (is_alpha(static_cast<char>(p[1]))) {
      code |= WT_NUMBER_FOOTNOTE;
      const char* rest = reinterpret_cast<const char*>(p);
      put_part(f.trailer, &f.trailer_length, rest, std::strlen(rest), &code);
      f.type = code;
      return code;
    }
    code |= WT_NUMBER_IN_HOLE;
    paren = true;
    put_part(f.number, &f.number_length, reinterpret_cast<const char*>(p++), 1, &code);
  }
  // Step 3: digits, commas and points, and a closing parenthesis.
  const unsigned char* start = p;
  while ((*p >= '0' && *p <= '9') || *p == ',' || *p == '.') ++p;
  if (!put_part(f.number, &f.number_length, reinterpret_cast<const char*>(start), p - start, &code)) {
    f.type = code;
    return code;
  }
  if (*p == ')') {
    if (!paren) code |= WT_NUMBER_BAD_FORMAT;
    put_part(f.number, &f.number_length, ")", 1, &code);
    ++p;
  } else if (paren) {
    code |= WT_NUMBER_BAD_FORMAT;
  }
  // Step 4: the trailer.
  if (*p) {
    code |= WT_NUMBER_FOOTNOTE;
    const char* rest = reinterpret_cast<const char*>(p);
    if (!put_part(f.trailer, &f.trailer_length, rest, std::strlen(rest), &code)) {
      f.type = code;
      return code;
    }
  }
  if (paren) ++f.trailer_length;
  f.type = code;
  return code;
}

}  // namespace xString
