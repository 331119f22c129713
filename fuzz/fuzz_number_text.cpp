// Fuzzes the number text conversions: readers of every width, the forgiving
// reader, column letters, cell addresses, Roman numerals, float reading and
// writing, format_number, commas, money strings and byte units. Outputs
// stay in their stated sizes, and what reads back must give the same value.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_require.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring.h"
#include "Platform/user_interface.h"

namespace {

// A heap block of exactly `size` bytes, so that ASan sees any overrun.
std::vector<char> block(size_t size) { return std::vector<char>(size, 'x'); }

// The narrow and wide readers must agree on the result code and, on success, the value. That value
// is then printed and read back.
void check_strict_readers(const char* text, const std::u16string& wide) {
  int value = 0, wide_value = 0;
  const int result = xString::decimal_to_int(text, &value);
  require(xString::decimal_to_int(wide.c_str(), &wide_value) == result);
  if (result == 0) {
    require(value == wide_value);
    // Sixteen bytes hold the longest int, "-2147483648", which takes 11 characters and the NUL.
    char printed[16];
    std::snprintf(printed, sizeof printed, "%d", value);
    int again = 0;
    require(xString::decimal_to_int(printed, &again) == 0 && again == value);
  }
  char c = 0;
  unsigned char uc = 0;
  short s = 0;
  unsigned short us = 0;
  uint32_t u = 0;
  long long ll = 0;
  unsigned long long ull = 0;
  // The checks below index this array by position: 0 char, 2 short, 4 uint32_t, 5 long long, 6
  // unsigned long long. Keep the order when adding a width.
  const int results[] = {xString::decimal_to_int(text, &c),  xString::decimal_to_int(text, &uc),
                         xString::decimal_to_int(text, &s),  xString::decimal_to_int(text, &us),
                         xString::decimal_to_int(text, &u),  xString::decimal_to_int(text, &ll),
                         xString::decimal_to_int(text, &ull)};
  // A value that fits a narrow width fits the wider ones as the same number.
  if (results[0] == 0) require(result == 0 && value == static_cast<signed char>(c));
  if (results[2] == 0) require(result == 0 && value == s);
  if (result == 0) require(results[5] == 0 && ll == value);
  // Compared with the unsigned 64-bit reading only, since a uint32_t such as 4000000000 does not
  // fit the int in value.
  if (results[4] == 0) require(results[6] == 0 && ull == u);
}

void check_forgiving_reader(const char* text) {
  unsigned long long wide_value = 0;
  const int result = xString::text_to_int(text, &wide_value);
  int value = 0;
  // The cast keeps the low 32 bits, so a negative int can match its unsigned reading: -5 matches
  // 18446744073709551611.
  if (xString::text_to_int(text, &value) == 0) require(result == 0 && static_cast<int>(wide_value) == value);
  uint32_t u = 0;
  if (xString::text_to_int(text, &u) == 0) require(result == 0 && wide_value == u);
  short s = 0;
  unsigned short us = 0;
  long long ll = 0;
  // These results go unchecked; the calls only exercise the remaining widths.
  xString::text_to_int(text, &s);
  xString::text_to_int(text, &us);
  xString::text_to_int(text, &ll);
}

void check_letters(const char* text, const std::u16string& wide) {
  int n = 0, wide_n = 0;
  const int result = xString::alpha_to_int(text, &n);
  require(xString::alpha_to_int(wide.c_str(), &wide_n) == result);
  if (result == 0) {
    require(n == wide_n && n >= 0);
    std::vector<char> out = block(9);
    require(xString::int_to_alpha(n, out.data()) == 0);
    // Starts at -1, a value n cannot have here, so a reader that reports success without storing
    // anything fails the check.
    int again = -1;
    require(xString::alpha_to_int(out.data(), &again) == 0 && again == n);
  }
  if (xString::alpha_to_int_ob(text, &n) == 0) require(n >= 1);

  int row = 0, column = 0;
  // The round trip compares indexes and not texts, so another spelling of the same cell still
  // passes.
  if (xString::cell_address_to_index(text, &row, &column) == 0) {
    require(row >= 0 && column >= 0);
    std::vector<char> out = block(20);
    require(xString::cell_index_to_address(row, column, out.data()) == 0);
    int row2 = -1, column2 = -1;
    require(xString::cell_address_to_index(out.data(), &row2, &column2) == 0);
    require(row2 == row && column2 == column);
  }

  if (xString::roman_to_int(text, &n) == 0) {
    // Room for eight letters and the NUL, which 88 as "lxxxviii" fills exactly.
    std::vector<char> out = block(9);
    require(xString::int_to_roman(n, out.data()) == 0);
    // The output is compared with the lower-cased input letter for letter, so roman_to_int may
    // accept only the spelling int_to_roman writes. If "iiii" were read as 4, the "iv" written
    // back would fail.
    std::string lower = text;
    for (char& ch : lower)
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    require(lower == out.data());
  }
  xString::roman_to_int(wide.c_str(), &n);
}

void check_floats(const char* text, const std::u16string& wide, const uint8_t* data, size_t size) {
  for (int scientific = 0; scientific < 2; ++scientific) {
    double value = 0, wide_value = 0;
    const int result = xString::decimal_to_float(text, &value, scientific);
    require(xString::decimal_to_float(wide.c_str(), &wide_value, scientific) == result);
    // Finiteness is tested first; a NaN would also fail the equality, as it never equals itself.
    if (result == 0) require(std::isfinite(value) && value == wide_value);
    float f = 0;
    xString::decimal_to_float(text, &f, scientific);
  }
  // Eight bytes make the double and the ninth the decimals.
  if (size < 9) return;
  double value = 0;
  std::memcpy(&value, data, sizeof value);
  // Read as signed, so negative counts are tried too: byte 0xFF gives -1, and the range is -128 to
  // 127.
  const int decimals = static_cast<int8_t>(data[8]);
  std::vector<char> out = block(64);
  const int result = xString::float_to_string(value, out.data(), decimals);
  // The block is filled with 'x' and holds no NUL, so an unterminated output sends strlen past the
  // end, where ASan reports it.
  require(std::strlen(out.data()) < 64);
  if (result < 0) require(out[0] == 0);
}

void check_formatting(const char* text, const uint8_t* data, size_t size) {
  uint32_t options = 0;
  // The same leading bytes also serve as text and as the numbers below; with fewer than four,
  // options stays 0.
  if (size >= 4) std::memcpy(&options, data, sizeof options);
  std::vector<char> out = block(xString::FN_OUT_SIZE);
  int result = xString::format_number(text, out.data(), options);
  require(std::strlen(out.data()) < static_cast<size_t>(xString::FN_OUT_SIZE));
  if (result < 0) require(out[0] == 0);
  if (size >= 8) {
    int64_t integer = 0;
    double real = 0;
    std::memcpy(&integer, data, sizeof integer);
    std::memcpy(&real, data, sizeof real);
    xString::format_number(integer, out.data(), options);
    xString::format_number(real, out.data(), options);
    require(std::strlen(out.data()) < static_cast<size_t>(xString::FN_OUT_SIZE));
  }

  const size_t length = std::strlen(text);
  if (length <= 767) {
    std::vector<char> copy(text, text + length + 1);
    // One comma for every three characters, the NUL and one spare: "1234567" gets 7 + 2 + 2 = 11
    // bytes, and "1,234,567" uses 10.
    std::vector<char> commas = block(length + length / 3 + 2);
    xString::number_with_comma(copy.data(), commas.data());
    std::vector<char> money = block(length + 1);
    xString::money_to_number(copy.data(), money.data());
    // Overwrites the money_to_number output, so the length check below measures this call's text
    // alone.
    xString::money_remove_trailing_zeros(copy.data(), money.data());
    require(std::strlen(money.data()) <= length);
  }
}

void check_byte_units(const uint8_t* data, size_t size) {
  // Eight bytes for the count, then four for the options.
  if (size < 12) return;
  uint64_t count = 0;
  int options = 0;
  std::memcpy(&count, data, sizeof count);
  std::memcpy(&options, data + 8, sizeof options);
  std::vector<char> out = block(64);
  xString::int_to_binary_units(count, out.data(), options);
  xString::int_to_binary_combo(count, out.data(), options);
  require(std::strlen(out.data()) < 64);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  if (size > 4096) return 0;
  // The string itself keeps every byte; the cut comes from c_str() readers stopping at the NUL.
  // The checks given data and size still see what follows it.
  const std::string text(reinterpret_cast<const char*>(data), size);  // cut at the first NUL
  std::u16string wide;
  // Through unsigned char, so byte 0xE9 widens to 0x00E9 and is not sign-extended to 0xFFE9.
  for (const char* p = text.c_str(); *p; ++p) wide.push_back(static_cast<unsigned char>(*p));
  check_strict_readers(text.c_str(), wide);
  check_forgiving_reader(text.c_str());
  check_letters(text.c_str(), wide);
  check_floats(text.c_str(), wide, data, size);
  check_formatting(text.c_str(), data, size);
  check_byte_units(data, size);
  return 0;
}
