// Strict decimal reading: the value is written only on success, and the
// 32-bit range is checked at both ends.
#include "FrameWork/Support/xstring_decimal.h"

#include <gtest/gtest.h>

#include "FrameWork/Support/result_codes.h"

TEST(DecimalToInt, CasesIn8BitAndUtf16) {
  struct Case {
    const char* text;
    const char16_t* wide;
    int result;
    int value;
  } cases[] = {
      {"0", u"0", 0, 0},
      {"-12", u"-12", 0, -12},
      {"2147483647", u"2147483647", 0, 2147483647},
      {"-2147483648", u"-2147483648", 0, -2147483647 - 1},
      {"2147483648", u"2147483648", ERROR_OVERFLOW, 77},
      {"-2147483649", u"-2147483649", ERROR_OVERFLOW, 77},
      {"99999999999999999999999", u"99999999999999999999999", ERROR_OVERFLOW, 77},
      {"", u"", ERROR_SYNTAX, 77},
      {"-", u"-", ERROR_SYNTAX, 77},
      {"+5", u"+5", ERROR_SYNTAX, 77},
      {" 5", u" 5", ERROR_SYNTAX, 77},
      {"5 ", u"5 ", ERROR_SYNTAX, 77},
      {"12a", u"12a", ERROR_SYNTAX, 77},
      {"--1", u"--1", ERROR_SYNTAX, 77},
  };
  for (const Case& c : cases) {
    int value = 77;
    EXPECT_EQ(xString::decimal_to_int(c.text, &value), c.result) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    value = 77;
    EXPECT_EQ(xString::decimal_to_int(c.wide, &value), c.result) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(DecimalToInt, NullTextAndNullValue) {
  EXPECT_EQ(xString::decimal_to_int(static_cast<const char*>(nullptr), static_cast<int*>(nullptr)), ERROR_SYNTAX);
  EXPECT_EQ(xString::decimal_to_int("42", static_cast<int*>(nullptr)), 0);
  // A full-width digit is no ASCII digit.
  EXPECT_EQ(xString::decimal_to_int(u"\xFF11", nullptr), ERROR_SYNTAX);
}

TEST(DecimalToInt, SixteenBitForm) {
  struct Case {
    const char* text;
    int result;
    int value;
  } cases[] = {
      {"0", 0, 0},       {"0042", 0, 42},          {"65535", 0, 65535},
      {"65536", ERROR_OVERFLOW, 77}, {"99999999999999999999", ERROR_OVERFLOW, 77},
      {"", ERROR_SYNTAX, 77},        {"-1", ERROR_SYNTAX, 77}, {"1x", ERROR_SYNTAX, 77},
  };
  for (const Case& c : cases) {
    unsigned short value = 77;
    EXPECT_EQ(xString::decimal_to_int(c.text, &value), c.result) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  EXPECT_EQ(xString::decimal_to_int(static_cast<const char*>(nullptr), static_cast<unsigned short*>(nullptr)), ERROR_SYNTAX);
}
