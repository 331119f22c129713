// Floating-point texts: trailing zeros go unless decimals is 0.
#include "FrameWork/Support/xstring_number_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "FrameWork/Support/result_codes.h"

TEST(FloatToString, TrailingZerosAndFormats) {
  struct Case {
    double value;
    int decimals;
    const char* format;
    const char* text;
  } cases[] = {
      {1.5, -1, nullptr, "1.5"},     {2.0, -1, nullptr, "2"},      {2.0, 0, nullptr, "2.000000"},
      {0.126, 2, "%0.2f", "0.13"},   {100.0, -1, nullptr, "100"},  {-0.5, -1, nullptr, "-0.5"},
  };
  for (const Case& c : cases) {
    char output[400];
    EXPECT_EQ(xString::float_to_string(c.value, output, c.decimals, c.format), 0);
    EXPECT_STREQ(output, c.text);
  }
  char output[8] = "x";
  EXPECT_EQ(xString::float_to_string(std::nan(""), output), ERROR_CONTEXT);
  EXPECT_STREQ(output, "");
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
      {"two hundred and five", 0, 205},
      {"one million, three thousand and one", 0, 1003001},
      {"nine hundred ninety-nine trillion nine hundred ninety-nine billion", 0, 999999000000000ull},
      {"twelve hundred", 0, 1200},
      {"", ERROR_SYNTAX, 77},
      {"and", ERROR_SYNTAX, 77},
      {"five apples", ERROR_SYNTAX, 77},
      {"thousand", ERROR_SYNTAX, 77},
      {"5", ERROR_SYNTAX, 77},
      {"two thousand thousand", ERROR_SYNTAX, 77},
  };
  for (const Case& c : cases) {
    unsigned long long value = 77;
    EXPECT_EQ(xString::cardinal_string_to_int(c.text, &value), c.result) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}
