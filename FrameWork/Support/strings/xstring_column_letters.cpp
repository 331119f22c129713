// Column letters and cell addresses: the two lettering schemes that tables
// and list numbering use, over 8-bit and 16-bit text.
#include "FrameWork/Support/strings/xstring_column_letters.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_decimal.h"

namespace xString {

namespace {

constexpr int ALPHA_LETTER_LIMIT = 256;
constexpr int OB_LETTER_LIMIT = 4;
constexpr int CELL_LETTER_LIMIT = 31;

// The letter's value, 1 for a/A to 26 for z/Z (Windows-1252 letters beyond,
// by their lower-case code), or 0 for a character that is no letter.
template <typename Char>
int letter_value(Char c) {
  // An 8-bit char is taken unsigned, so that 0xE9 is a letter and not -23.
  using Unit = std::conditional_t<sizeof(Char) == 1, unsigned char, uint32_t>;
  const uint32_t code = static_cast<Unit>(c);
  if (code >= 'A' && code <= 'Z') return static_cast<int>(code - 'A' + 1);
  if (code >= 'a' && code <= 'z') return static_cast<int>(code - 'a' + 1);
  if (code >= 0xC0 && code <= 0xDE && code != 0xD7) return static_cast<int>(code + 0x20 - 'a' + 1);
  if (code >= 0xDF && code <= 0xFF && code != 0xF7) return static_cast<int>(code - 'a' + 1);
  return 0;
}

// The main-scheme value of the first `count` characters.
template <typename Char>
int read_alpha(const Char* text, size_t count, int* n) {
  if (text == nullptr) return ERROR_SYNTAX;
  if (count >= ALPHA_LETTER_LIMIT) return ERROR_SYNTAX;
  for (size_t i = 0; i < count; ++i)
    if (letter_value(text[i]) == 0) return ERROR_SYNTAX;
  // Bijective base 26 counts AA as 27; the scheme's A is 0, so one less.
  int64_t value = 0;
  for (size_t i = 0; i < count; ++i) {
    value = value * 26 + letter_value(text[i]);
    if (value - 1 > INT_MAX) return ERROR_OVERFLOW;
  }
  if (n) *n = count == 0 ? 0 : static_cast<int>(value - 1);
  return 0;
}

template <typename Char>
size_t text_length(const Char* text) {
  size_t length = 0;
  while (text[length]) ++length;
  return length;
}

}  // namespace

int int_to_alpha(int n, char* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  int64_t magnitude = n < 0 ? -static_cast<int64_t>(n) : n;
  char letters[16];
  int count = 0;
  // Bijective base 26 of magnitude + 1, written backwards.
  for (int64_t rest = magnitude + 1; rest > 0; rest = (rest - 1) / 26)
    letters[count++] = static_cast<char>('A' + (rest - 1) % 26);
  char* p = out;
  if (n < 0) *p++ = '-';
  while (count > 0) *p++ = letters[--count];
  *p = 0;
  return 0;
}

int alpha_to_int(const char* text, int* n) {
  return read_alpha(text, text ? text_length(text) : 0, n);
}

int alpha_to_int(const wchar16* text, int* n) {
  return read_alpha(text, text ? text_length(text) : 0, n);
}

int int_to_alpha_ob(int n, char* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  out[0] = 0;
  if (n < 0) return ERROR_PARAMETER;
  char letters[16];
  int count = 0;
  int rest = n;
  do {
    letters[count++] = static_cast<char>('A' + rest % 26);
    rest /= 26;
  } while (rest > 0);
  if (count > 1) --letters[count - 1];
  char* p = out;
  while (count > 0) *p++ = letters[--count];
  *p = 0;
  return 0;
}

int alpha_to_int_ob(const char* text, int* n) {
  if (text == nullptr) return ERROR_SYNTAX;
  const size_t count = text_length(text);
  if (count == 0) return n ? ERROR_SYNTAX : 0;
  if (count > OB_LETTER_LIMIT) return ERROR_SYNTAX;
  int l[OB_LETTER_LIMIT];
  for (size_t i = 0; i < count; ++i)
    if ((l[i] = letter_value(text[i])) == 0) return ERROR_SYNTAX;
  int value = 0;
  switch (count) {
    case 1: value = l[0]; break;
    case 2: value = 26 * l[0] + l[1]; break;
    case 3: value = 676 * l[0] + 26 * l[1] + l[2] - 26; break;
    // 702, not 676: four letters read as the writer's number plus one too.
    default: value = 17576 * l[0] + 676 * l[1] + 26 * l[2] + l[3] - 702; break;
  }
  if (n) *n = value;
  return 0;
}

int cell_address_to_index(const char* address, int* row, int* column) {
  if (address == nullptr) return ERROR_SYNTAX;
  size_t letters = 0;
  while (address[letters] && letter_value(address[letters]) != 0) ++letters;
  if (letters == 0) return ERROR_SYNTAX;
  if (letters > CELL_LETTER_LIMIT) return ERROR_OVERFLOW;
  int column_index = 0;
  int result = read_alpha(address, letters, &column_index);
  if (result < 0) return result;
  const char* digits = address + letters;
  if (*digits == '-') return ERROR_SYNTAX;  // the row is digits only
  int row_number = 0;
  result = decimal_to_int(digits, &row_number);
  if (result < 0) return result;
  if (row_number == 0) return ERROR_SYNTAX;
  if (row) *row = row_number - 1;
  if (column) *column = column_index;
  return 0;
}

int cell_index_to_address(int row, int column, char* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  out[0] = 0;
  if (row < 0 || column < 0) return ERROR_SYNTAX;
  char letters[16];
  int_to_alpha(column, letters);
  char address[40];
  std::snprintf(address, sizeof address, "%s%lld", letters, static_cast<long long>(row) + 1);
  std::strcpy(out, address);
  return 0;
}

}  // namespace xString
