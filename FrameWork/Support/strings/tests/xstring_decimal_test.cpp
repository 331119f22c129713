// Strict decimal reading: the value is written only on success, and the
// 32-bit range is checked at both ends.
#include "FrameWork/Support/strings/xstring_decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"

// No blanks, plus sign or trailing characters are accepted. A minus followed by no digits, or by
// zero, gives ERROR_OVERFLOW in this width. 77 is a value no case yields, so it shows that
// failures leave the variable alone.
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
      {"-", u"-", ERROR_OVERFLOW, 77},
      {"-0", u"-0", ERROR_OVERFLOW, 77},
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
    // Set back so that the UTF-16 read can't pass on the value left by the 8-bit read.
    value = 77;
    EXPECT_EQ(xString::decimal_to_int(c.wide, &value), c.result) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(DecimalToInt, NullTextAndNullValue) {
  // The casts pick the overload, since a bare nullptr fits several text and value types. With a
  // null value pointer the text is still checked.
  EXPECT_EQ(xString::decimal_to_int(static_cast<const char*>(nullptr), static_cast<int*>(nullptr)), ERROR_SYNTAX);
  EXPECT_EQ(xString::decimal_to_int("42", static_cast<int*>(nullptr)), 0);
  // A full-width digit is no ASCII digit.
  EXPECT_EQ(xString::decimal_to_int(u"\xFF11", nullptr), ERROR_SYNTAX);
}

// The unsigned short form takes no sign at all, so "-1" is ERROR_SYNTAX and not a range failure.
// Leading zeros are accepted and don't count towards the range.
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

// Each width's edges: one case per row, read into the width named by kind.
TEST(DecimalToInt, EveryWidthAtItsEdges) {
  enum Kind { S8, U8, S16, U16, U32 };
  struct Case {
    Kind kind;
    const char* text;
    int result;
    // long long holds the values of all five widths, including 4294967295.
    long long value;
  } cases[] = {
      {S8, "-128", 0, -128},          {S8, "127", 0, 127},
      {S8, "128", ERROR_OVERFLOW, 0}, {S8, "-129", ERROR_OVERFLOW, 0},
      {S8, "-0", ERROR_OVERFLOW, 0},  {U8, "255", 0, 255},
      {U8, "300", ERROR_OVERFLOW, 0}, {U8, "-1", ERROR_SYNTAX, 0},
      {S16, "-32768", 0, -32768},     {S16, "-32769", ERROR_OVERFLOW, 0},
      {S16, "32768", ERROR_OVERFLOW, 0}, {U16, "-1", ERROR_SYNTAX, 0},
      {U32, "4294967295", 0, 4294967295LL}, {U32, "4294967296", ERROR_OVERFLOW, 0},
      {U32, "-5", ERROR_SYNTAX, 0},   {U32, "", ERROR_SYNTAX, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::u16string wide(c.text, c.text + std::strlen(c.text));
    long long got = 0, got_wide = 0;
    int result = 0, result_wide = 0;
    // The type of the argument picks the overload, so one body serves each width. Results go to
    // the outer variables because the typed values end with the lambda. Both values start at 0,
    // which is what a failed read must leave.
    auto read = [&](auto zero) {
      auto value = zero, value_wide = zero;
      result = xString::decimal_to_int(c.text, &value);
      result_wide = xString::decimal_to_int(wide.c_str(), &value_wide);
      got = value;
      got_wide = value_wide;
    };
    switch (c.kind) {
      // The 8-bit signed form takes plain char, so the -128 case needs a platform where char is
      // signed.
      case S8: read(static_cast<char>(0)); break;
      case U8: read(static_cast<unsigned char>(0)); break;
      case S16: read(static_cast<short>(0)); break;
      case U16: read(static_cast<unsigned short>(0)); break;
      case U32: read(static_cast<uint32_t>(0)); break;
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(result_wide, c.result);
    EXPECT_EQ(got, c.value);  // untouched (0) on failure
    EXPECT_EQ(got_wide, c.value);
  }
}

// These forms write as they go, unlike the narrower ones: on failure the variable holds the digits
// taken so far. "12x" leaves 12, and 9223372036854775808 leaves the number without its last digit.
// "-" alone succeeds with 0.
TEST(DecimalToInt, SixtyFourBitForms) {
  struct Case {
    const char* text;
    int result;
    // The lowest value is written as a subtraction because 9223372036854775808 doesn't fit a
    // signed literal.
    long long value;
  } signed_cases[] = {
      {"9223372036854775807", 0, 9223372036854775807LL},
      {"-9223372036854775808", 0, -9223372036854775807LL - 1},
      {"9223372036854775808", ERROR_OVERFLOW, 922337203685477580LL},
      {"-9223372036854775809", ERROR_OVERFLOW, -922337203685477580LL},
      {"-", 0, 0},
      {"12x", ERROR_SYNTAX, 12},
  };
  for (const Case& c : signed_cases) {
    SCOPED_TRACE(c.text);
    long long value = 77;
    EXPECT_EQ(xString::decimal_to_int(c.text, &value), c.result);
    EXPECT_EQ(value, c.value);  // partial on failure
  }
  struct UCase {
    const char* text;
    int result;
    // The unsigned form accepts a minus and wraps, so "-1" is the largest value. In the 21-digit
    // case the first 20 digits are exactly that maximum, and the last one overflows.
    unsigned long long value;
  } unsigned_cases[] = {
      {"18446744073709551615", 0, 18446744073709551615ull},
      {"18446744073709551616", ERROR_OVERFLOW, 1844674407370955161ull},
      {"184467440737095516150", ERROR_OVERFLOW, 18446744073709551615ull},
      {"-1", 0, 18446744073709551615ull},
      {"", ERROR_SYNTAX, 0},
  };
  for (const UCase& c : unsigned_cases) {
    SCOPED_TRACE(c.text);
    unsigned long long value = 77;
    EXPECT_EQ(xString::decimal_to_int(c.text, &value), c.result);
    EXPECT_EQ(value, c.value);
    // Without a place for the value the result code is the same, failures included.
    EXPECT_EQ(xString::decimal_to_int(c.text, static_cast<unsigned long long*>(nullptr)), c.result);
  }
  long long value = 0;
  EXPECT_EQ(xString::decimal_to_int(u"-42", &value), 0);
  EXPECT_EQ(value, -42);
}
