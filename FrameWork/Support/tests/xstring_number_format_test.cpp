// Thousands commas for number texts and integers.
#include "FrameWork/Support/xstring_number_format.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "FrameWork/Support/result_codes.h"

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
