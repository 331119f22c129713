// Numbers written for people: format_number's reading and shaping, and
// thousands commas for texts and integers.
#include "FrameWork/Support/strings/xstring_number_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"

TEST(NumberWithComma, TextsAndIntegers) {
  struct comma_case {
    const char* text;
    int result;
    const char* written;
  } cases[] = {
      {"1234567", 0, "1,234,567"}, {"123", 0, "123"},        {"1234.5678", 0, "1,234.5678"},
      {".5", 0, ".5"},             {"", ERROR_EOD, ""},      {"-1234", ERROR_EOD, "-1234"},
      {"12a4", ERROR_EOD, "12a4"},
  };
  for (const auto& c : cases) {
    char text[32], out[32];
    std::snprintf(text, sizeof text, "%s", c.text);
    EXPECT_EQ(xString::number_with_comma(text, out), c.result) << c.text;
    EXPECT_STREQ(out, c.written) << c.text;
    EXPECT_EQ(xString::number_with_comma(text, nullptr), c.result) << c.text;  // in place
    EXPECT_STREQ(text, c.written) << c.text;
  }
  char out[32];
  EXPECT_EQ(xString::number_with_comma(int64_t{16384}, out), 0);
  EXPECT_STREQ(out, "16,384");
  EXPECT_EQ(xString::number_with_comma(int64_t{-5000}, out), ERROR_EOD);
  EXPECT_STREQ(out, "-5000");
}

TEST(NumberWithComma, LastPointAndWideText) {
  char text[32] = "1234567.1234";
  char out[32];
  EXPECT_EQ(xString::number_with_comma(text, out), 0);
  EXPECT_STREQ(out, "1,234,567.1234");
  // Only the digits after the last point stay ungrouped.
  std::strcpy(text, "1234.5678.9");
  EXPECT_EQ(xString::number_with_comma(text, out), 0);
  EXPECT_STREQ(out, "1,234.5,678.9");

  char16_t wide[32] = u"1234567.25";
  char16_t wide_out[32];
  EXPECT_EQ(xString::number_with_comma(wide, wide_out), 0);
  EXPECT_EQ(std::u16string(wide_out), u"1,234,567.25");
  EXPECT_EQ(xString::number_with_comma(wide, nullptr), 0);
  EXPECT_EQ(std::u16string(wide), u"1,234,567.25");
  char16_t bad[8] = u"-12";
  EXPECT_EQ(xString::number_with_comma(bad, wide_out), ERROR_EOD);
  EXPECT_EQ(std::u16string(wide_out), u"-12");
  EXPECT_EQ(xString::number_with_comma(static_cast<char*>(nullptr), out), ERROR_PARAMETER);
}

namespace {

using namespace xString;

constexpr uint32_t US2R = FN_US_FORMAT | FN_ROUND_HALF_EVEN | 2;  // the script's default

TEST(FormatNumber, ShapesNumberTexts) {
  struct Case {
    const char* text;
    uint32_t options;
    const char* written;
  } cases[] = {
      {"1234567.891", US2R, "1,234,567.89"},
      {"1234567.891", FN_EU_FORMAT | FN_ROUND_HALF_EVEN | 2, "1.234.567,89"},
      {"1.234,5", FN_EU_SOURCE | FN_STRIP_FORMAT | 1, "1234.5"},
      {"-1234.5", FN_NEGATIVE_PAREN | FN_US_FORMAT | 2, "(1,234.50)"},
      {"-1234.5", FN_NEGATIVE_TRAILING_DASH | FN_US_FORMAT | 2, "1,234.50-"},
      {"1234.5", FN_NEGATIVE_PAREN | FN_US_FORMAT | 2, "1,234.50"},
      {"-1234.5", 0x30 | FN_US_FORMAT | 2, "1,234.50"},  // the unused style marks nothing
      {"0.125", FN_PERCENT | FN_ROUND_HALF_EVEN | 1, "12.5%"},
      {"12.5%", FN_US_FORMAT | 2, "12.50%"},
      {"-0.5", FN_PERCENT | FN_NEGATIVE_PAREN, "(50%)"},
      {"1234.5", FN_PERCENT, "123450%"},  // no group separators
      {"12x.5", FN_STRIP_FORMAT | 1, "12.5"},
      {"$1,234.00", US2R, "1,234.00"},
      {"", US2R, "0.00"},
      {"999.995", US2R, "1,000.00"},
      {"999999.5", FN_EU_FORMAT | FN_ROUND_HALF_EVEN, "1.000.000"},
      {"-9.96", FN_NEGATIVE_PAREN | FN_ROUNDING_MASK | 1, "(10.0)"},
      {"2.5", FN_ROUND_HALF_EVEN, "3"},
      {"2.4", FN_ROUND_HALF_EVEN, "2"},
      {"2.99", FN_TRUNCATE_NUMBER | 1, "2.9"},
      {"5", FN_US_FORMAT | 3, "5.000"},
      {"1234", FN_GE_FORMAT, "1234"},
      {"0001234", FN_US_FORMAT, "1,234"},
      {"1234-", FN_US_FORMAT, "-1,234"},
      {"\x96" "5", 0, "-5"},
      {"7.5)", FN_NEGATIVE_PAREN | 1, "(7.5)"},
      {"(1234)", FN_US_FORMAT, "-1,234"},
  };
  for (const Case& c : cases) {
    char out[FN_OUT_SIZE] = "junk";
    EXPECT_EQ(format_number(c.text, out, c.options), 0) << c.text;
    EXPECT_STREQ(out, c.written) << c.text;
  }
}

TEST(FormatNumber, RefusesWhatItCannotRead) {
  const std::string digits64(64, '9');
  const std::string digits63(63, '9');
  struct Case {
    std::string text;
    int result;
  } cases[] = {
      {"12.5x", ERROR_SYNTAX},        {"12-3", ERROR_SYNTAX},   {"12%3", ERROR_SYNTAX},
      {"1.5%x", ERROR_SYNTAX},        {"1.2.3", ERROR_SYNTAX},  {digits64, ERROR_OVERFLOW},
      {"1." + digits64, ERROR_OVERFLOW},
  };
  for (const Case& c : cases) {
    char out[FN_OUT_SIZE] = "junk";
    EXPECT_EQ(format_number(c.text.c_str(), out, US2R), c.result) << c.text;
    EXPECT_STREQ(out, "") << c.text;
  }
  // 63 integer digits fit, with their 20 commas and a carry into a 64th.
  char out[FN_OUT_SIZE];
  EXPECT_EQ(format_number((digits63 + ".5").c_str(), out, FN_US_FORMAT | FN_ROUND_HALF_EVEN), 0);
  EXPECT_EQ(std::strlen(out), 64u + 21u);
  // A percent whose product outgrows the decimal arithmetic.
  EXPECT_EQ(format_number((digits63).c_str(), out, FN_PERCENT), ERROR_OVERFLOW);
}

TEST(FormatNumber, IntegersAndDoubles) {
  char out[FN_OUT_SIZE];
  EXPECT_EQ(format_number(int64_t{-1234567}, out, FN_US_FORMAT), 0);
  EXPECT_STREQ(out, "-1,234,567");
  EXPECT_EQ(format_number(INT64_MIN, out, FN_US_FORMAT), 0);
  EXPECT_STREQ(out, "-9,223,372,036,854,775,808");
  EXPECT_EQ(format_number(1234.5678, out, US2R), 0);
  EXPECT_STREQ(out, "1,234.57");
  EXPECT_EQ(format_number(-0.125, out, FN_PERCENT | FN_ROUND_HALF_EVEN | 1), 0);
  EXPECT_STREQ(out, "-12.5%");
  EXPECT_EQ(format_number(1e300, out, US2R), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(format_number(std::nan(""), out, US2R), ERROR_SYNTAX);
  EXPECT_EQ(format_number(static_cast<const char*>(nullptr), out, 0), ERROR_PARAMETER);
}

}  // namespace
