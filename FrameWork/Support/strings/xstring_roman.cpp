// Roman numerals for list numbering: one numeral per number below 100, built
// from the tens and units parts of the number tables.
#include "FrameWork/Support/strings/xstring_roman.h"

#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_number_data.h"

namespace xString {

namespace {

constexpr int ROMAN_LONGEST = 8;  // "lxxxviii" and the NUL fit 9 bytes
constexpr int WIDE_ROMAN_LIMIT = 32;

void write_numeral(int n, char* out) {
  std::strcpy(out, number_data::roman_tens[n / 10]);
  std::strcat(out, number_data::roman_units[n % 10]);
}

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

int part_index(const char* const* parts, const char* text) {
  for (int i = 0; i < 10; ++i)
    if (std::strcmp(parts[i], text) == 0) return i;
  return -1;
}

// The numeral the text spells, 1 to 99, or 0. The tens are written with x, l
// and c only and the units start with i or v, so a numeral splits into its
// two parts where its first other letter stands.
int find_numeral(const char* text) {
  char folded[ROMAN_LONGEST + 1];
  size_t length = 0;
  for (; text[length]; ++length) {
    if (length == ROMAN_LONGEST) return 0;
    folded[length] = lower_ascii(text[length]);
  }
  folded[length] = 0;
  const size_t split = std::strspn(folded, "xlc");
  const int unit = part_index(number_data::roman_units, folded + split);
  if (unit < 0) return 0;
  folded[split] = 0;
  const int ten = part_index(number_data::roman_tens, folded);
  return ten < 0 ? 0 : ten * 10 + unit;
}

}  // namespace

int int_to_roman(int n, char* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  if (n < 1 || n > 99) {
    std::strcpy(out, "--");
    return ERROR_EOD;
  }
  write_numeral(n, out);
  return 0;
}

int roman_to_int(const char* text, int* n) {
  if (n) *n = -1;
  if (text == nullptr) return ERROR_EOD;
  const int found = find_numeral(text);
  if (found == 0) return ERROR_EOD;
  if (n) *n = found;
  return 0;
}

int roman_to_int(const wchar16* text, int* n) {
  if (n) *n = -1;
  if (text == nullptr) return ERROR_EOD;
  char narrow[WIDE_ROMAN_LIMIT + 1];
  int length = 0;
  for (; text[length]; ++length) {
    if (length == WIDE_ROMAN_LIMIT) return ERROR_EOD;
    narrow[length] = text[length] > 255 ? '?' : static_cast<char>(text[length]);
  }
  narrow[length] = 0;
  return roman_to_int(narrow, n);
}

}  // namespace xString
