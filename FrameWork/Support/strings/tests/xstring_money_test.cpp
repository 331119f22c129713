// Money strings: currency signs and commas dropped, trailing zeros dropped.
#include "FrameWork/Support/strings/xstring_money.h"

#include <gtest/gtest.h>

#include <cstring>

#include "FrameWork/Support/core/result_codes.h"

namespace {

// Runs two clean-up routines for money text over small tables, each once into a separate buffer
// and once in place with a null output. A refused text leaves both the output and the input as
// they were, which the "old" filling shows.
TEST(Money, ToNumber) {
  struct Case {
    const char* text;
    int result;
    const char* written;  // into an out buffer holding "old"
  } cases[] = {
      {"$1,234.50", 0, "1234.50"}, {"1,000", 0, "1000"},       {"$", 0, ""},
      {"-$5", ERROR_SYNTAX, "old"}, {"$ 5", ERROR_SYNTAX, "old"}, {"\x80" "5", ERROR_SYNTAX, "old"},
  };
  for (const Case& c : cases) {
    char text[32], out[32] = "old";
    std::strcpy(text, c.text);
    EXPECT_EQ(xString::money_to_number(text, out), c.result) << c.text;
    EXPECT_STREQ(out, c.written) << c.text;
    EXPECT_EQ(xString::money_to_number(text, nullptr), c.result) << c.text;
    EXPECT_STREQ(text, c.result == 0 ? c.written : c.text) << c.text;  // in place, untouched on failure
  }
  EXPECT_EQ(xString::money_to_number(nullptr, nullptr), ERROR_PARAMETER);
}

// Zeros are dropped only behind a decimal point, and the point goes too when nothing is left after
// it: "12.00" gives "12", "100" stays, and ".000" becomes empty.
TEST(Money, RemoveTrailingZeros) {
  struct Case {
    const char* text;
    const char* written;
  } cases[] = {
      {"12.500", "12.5"}, {"12.00", "12"}, {"100", "100"}, {"0.0", "0"}, {".000", ""}, {"1.05", "1.05"}, {"", ""},
  };
  for (const Case& c : cases) {
    char text[32], out[32];
    std::strcpy(text, c.text);
    EXPECT_EQ(xString::money_remove_trailing_zeros(text, out), 0);
    EXPECT_STREQ(out, c.written) << c.text;
    // The first call must have left text alone, since this one starts from it again.
    EXPECT_EQ(xString::money_remove_trailing_zeros(text, nullptr), 0);
    EXPECT_STREQ(text, c.written) << c.text;
  }
  EXPECT_EQ(xString::money_remove_trailing_zeros(nullptr, nullptr), ERROR_PARAMETER);
}

}  // namespace
