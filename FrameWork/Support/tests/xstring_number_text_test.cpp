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
