// Floating-point texts written with a fixed number of decimals and read
// back, and cardinal numbers read from words.
#include "FrameWork/Support/strings/xstring_number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"

// With no format given, extra decimals are dropped and not rounded: 1.999 with 2 decimals gives
// 1.99. A format is printed first and rounds by itself, so 0.126 through "%0.2f" gives 0.13.
// Decimals of 0 remove trailing zeros, which turns the 12.500 of "%.3f" into 12.5, and the rows
// with -1 and 11 both come out with ten decimals. Exponent texts stay as printed.
TEST(FloatToString, DecimalsPaddedOrCut) {
  struct Case {
    double value;
    int decimals;
    const char* format;
    const char* text;
  } cases[] = {
      {2.5, 3, nullptr, "2.500"},          {1.23456, 2, nullptr, "1.23"},   {7.0, 0, nullptr, "7"},
      {1.5, 0, nullptr, "1.5"},            {12.5, 0, "%.3f", "12.5"},       {100.0, 0, nullptr, "100"},
      {-0.5, 0, nullptr, "-0.5"},          {1.999, 2, nullptr, "1.99"},     {-3.0, 2, nullptr, "-3.00"},
      {0.5, -1, nullptr, "0.5000000000"},  {0.5, 11, nullptr, "0.5000000000"},
      {0.126, 2, "%0.2f", "0.13"},         {1500.0, 0, "%e", "1.500000e+03"}, {1.0, 2, "%.0e", "1e+00"},
  };
  for (const Case& c : cases) {
    char output[64];
    EXPECT_EQ(xString::float_to_string(c.value, output, c.decimals, c.format), 0) << c.text;
    EXPECT_STREQ(output, c.text);
  }
}

TEST(FloatToString, ValuesItCannotWrite) {
  // The "x" makes the empty-text checks count, because only a call that clears the buffer on
  // failure can pass them.
  char output[64] = "x";
  EXPECT_EQ(xString::float_to_string(std::nan(""), output), ERROR_CONTEXT);
  EXPECT_STREQ(output, "");
  std::strcpy(output, "x");
  EXPECT_EQ(xString::float_to_string(HUGE_VAL, output, 2), ERROR_CONTEXT);
  EXPECT_STREQ(output, "");
  // 1e300 prints 300-odd digits: too long for the scratch text, not an overrun.
  std::strcpy(output, "x");
  EXPECT_EQ(xString::float_to_string(1e300, output), ERROR_OVERFLOW);
  EXPECT_STREQ(output, "");
  // 56 digits print within 63 characters, but not with ten decimals added.
  EXPECT_EQ(xString::float_to_string(1e55, output, 10), ERROR_OVERFLOW);
  EXPECT_STREQ(output, "");
  // Ten decimals would need 56 digits, a point and 10 more, 67 characters in all. With decimals 0
  // the same value stays at its 56 digits and fits.
  EXPECT_EQ(xString::float_to_string(1e55, output, 0), 0);
  EXPECT_EQ(std::strlen(output), 56u);
  EXPECT_EQ(xString::float_to_string(1.0, nullptr), ERROR_PARAMETER);
}

TEST(DecimalToFloat, PlainAndScientificTexts) {
  // A value of 9 marks rows where the caller's variable must stay as it was. Too large a number is
  // an error, while one too small to hold becomes zero and succeeds. "0.001e311" is read although
  // 311 alone is past a double's exponent range, because the whole number is 1e308.
  struct Case {
    const char* text;
    int scientific;
    int result;
    double value;
  } cases[] = {
      {"1.5", 0, 0, 1.5},          {"-0.25", 0, 0, -0.25},          {"42", 0, 0, 42.0},
      {".5", 0, 0, 0.5},           {"3.", 0, 0, 3.0},               {"1.2.3", 0, ERROR_SYNTAX, 9},
      {"", 0, ERROR_SYNTAX, 9},    {"-", 0, ERROR_SYNTAX, 9},       {".", 0, ERROR_SYNTAX, 9},
      {"+1", 0, ERROR_SYNTAX, 9},  {" 1", 0, ERROR_SYNTAX, 9},      {"1.5e-3", 0, ERROR_SYNTAX, 9},
      {"1.5e-3", 1, 0, 1.5e-3},    {"-2E+2", 1, 0, -200.0},         {"7", 1, 0, 7.0},
      {"1e", 1, ERROR_SYNTAX, 9},  {"e5", 1, ERROR_SYNTAX, 9},      {"1e5x", 1, ERROR_SYNTAX, 9},
      {"1e999", 1, ERROR_OVERFLOW, 9},    {"1e-999", 1, 0, 0.0},          {"-1e-999", 1, 0, -0.0},
      {"0.00001e-400", 1, 0, 0.0},        {"123456e-400", 1, 0, 0.0},     {"0.001e311", 1, 0, 1e308},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double value = 9;
    EXPECT_EQ(xString::decimal_to_float(c.text, &value, c.scientific), c.result);
    EXPECT_EQ(value, c.value);
    // Widening byte by byte is enough because the texts are ASCII. Both character widths must give
    // the same result and value for each row.
    std::u16string wide(c.text, c.text + std::strlen(c.text));
    value = 9;
    EXPECT_EQ(xString::decimal_to_float(wide.c_str(), &value, c.scientific), c.result);
    EXPECT_EQ(value, c.value);
  }
}

TEST(DecimalToFloat, FloatOutputsAndNulls) {
  float value = 0;
  EXPECT_EQ(xString::decimal_to_float("2.25", &value, 0), 0);
  EXPECT_EQ(value, 2.25f);
  EXPECT_EQ(xString::decimal_to_float(u"-0.5", &value, 0), 0);
  EXPECT_EQ(value, -0.5f);
  EXPECT_EQ(xString::decimal_to_float("1e39", &value, 1), ERROR_OVERFLOW);  // fits a double only
  // 1e-50 lies below the smallest float, so it is stored as zero with success, unlike 1e39 above,
  // which is refused.
  EXPECT_EQ(xString::decimal_to_float("1e-50", &value, 1), 0);
  EXPECT_EQ(value, 0.0f);
  // The cast picks the char form, since a bare nullptr would fit the UTF-16 form as well. A null
  // text counts as a syntax error, not a parameter error.
  EXPECT_EQ(xString::decimal_to_float(static_cast<const char*>(nullptr), &value, 0), ERROR_SYNTAX);
  // A null output is allowed, so a text can be checked without storing its value.
  EXPECT_EQ(xString::decimal_to_float("1.5", static_cast<double*>(nullptr), 0), 0);
  // A UTF-16 digit outside ASCII is no digit.
  EXPECT_EQ(xString::decimal_to_float(u"\xFF11", &value, 0), ERROR_SYNTAX);
}

TEST(CardinalStringToInt, NumbersInWords) {
  struct Case {
    const char* text;
    int result;
    unsigned long long value;
  } cases[] = {
      {"zero", 0, 0},
      {"Two", 0, 2},
      {"forty-two", 0, 42},
      {"two hundred five", 0, 205},
      {"one million three thousand one", 0, 1003001},
      {"nine hundred ninety-nine trillion nine hundred ninety-nine billion", 0, 999999000000000ull},
      {"twelve hundred", 0, 1200},
      {"", 0, 0},
      {"and", ERROR_SYNTAX, 77},
      {"five apples", ERROR_SYNTAX, 77},
      {"thousand", ERROR_SYNTAX, 77},
      {"5", 0, 5},
      {"two thousand thousand", ERROR_SYNTAX, 77},
  };
  for (const Case& c : cases) {
    // 77 shows whether the call wrote anything: failed rows must keep it, while the empty text
    // succeeds and stores 0.
    unsigned long long value = 77;
    EXPECT_EQ(xString::cardinal_string_to_int(c.text, &value), c.result) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}
