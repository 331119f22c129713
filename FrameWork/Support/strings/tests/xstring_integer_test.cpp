// The forgiving whole-number reader: blanks, signs, commas, hex and octal
// prefixes, size suffixes, and the ranges of its typed forms.
#include "FrameWork/Support/strings/xstring_integer.h"

#include <gtest/gtest.h>

#include "FrameWork/Support/core/result_codes.h"

namespace {

TEST(TextToInt, FormsOfNumbers) {
  struct Case {
    const char* text;
    int result;
    unsigned long long value;
  } cases[] = {
      {"2 kb", 0, 2048},
      {"2KB", 0, 2048},
      {"1,234", 0, 1234},
      {"1,234,567", 0, 1234567},
      {"0x1A", 0, 26},
      {"012", 0, 10},
      {"50 %", 0, 50},
      {"  +7 ", 0, 7},
      {"\t3 Bytes\r\n", 0, 3},
      {"1m", 0, 1048576},
      {"3 G", 0, 3221225472ull},
      {"2 tb", 0, 2199023255552ull},
      {"-5", 0, 0ull - 5},
      {"-2 k", 0, 0ull - 2048},
      {"", ERROR_EOD, 0},
      {"   ", ERROR_EOD, 0},
      {"-", ERROR_EOD, 0},
      {"12 apples", ERROR_SYNTAX, 12},
      {"12 BYTES", 0, 12},               // the longest suffix
      {"12 bytesx", ERROR_SYNTAX, 12},   // one longer than any
      {"1,204;due;net", ERROR_SYNTAX, 1204},
      {"12 kb x", ERROR_SYNTAX, 12},
      {"x12", ERROR_SYNTAX, 0},
      {",12", ERROR_SYNTAX, 0},
      {"09", ERROR_SYNTAX, 0},           // octal reader
      {"0x1G", ERROR_SYNTAX, 1},         // hexadecimal reader
      {"-0x10", ERROR_SYNTAX, 0},        // the prefix counts only at the start
      {"16777216 tb", ERROR_OVERFLOW, 16777216},
      {"1234567890123456789012345678901234567890123456789012345678901", ERROR_OVERFLOW, 0},
      {"12345678901234567890123456789012345678901234567890123456789012", ERROR_OVERFLOW, 0},
      {"18446744073709551616", ERROR_OVERFLOW, 0},
      // Plain digits to the end are read at once up to 18 of them; more, or
      // a sign, a zero or anything after them, take the whole reader.
      {"7", 0, 7},
      {"-7", 0, 0ull - 7},
      {"+120", 0, 120},
      {"999999999999999999", 0, 999999999999999999ull},
      {"9999999999999999999", 0, 9999999999999999999ull},
      {"18446744073709551615", 0, 18446744073709551615ull},
      {"-012", 0, 0ull - 12},
      {"12,5", 0, 125},
      {"12 ", 0, 12},
      {"--5", ERROR_SYNTAX, 0},
      {"-x", ERROR_SYNTAX, 0},
      {"1 kbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", ERROR_OVERFLOW, 1},
      // A word after the digits that no suffix starts as, or one that
      // starts as a suffix and is none.
      {"12.34", ERROR_SYNTAX, 12},
      {"3rd", ERROR_SYNTAX, 3},
      {"4 Kx", ERROR_SYNTAX, 4},
      {"5 mB", 0, 5ull << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    unsigned long long value = 77;
    EXPECT_EQ(xString::text_to_int(c.text, &value), c.result);
    EXPECT_EQ(value, c.value);
  }
  EXPECT_EQ(xString::text_to_int(nullptr, static_cast<unsigned long long*>(nullptr)), ERROR_SYNTAX);
}

TEST(TextToInt, TypedFormsCheckTheirRange) {
  short s = 9;
  EXPECT_EQ(xString::text_to_int(" -32,768", &s), 0);
  EXPECT_EQ(s, -32768);
  EXPECT_EQ(xString::text_to_int("32 kb", &s), ERROR_OVERFLOW);
  EXPECT_EQ(s, 0);  // set to 0 first
  EXPECT_EQ(xString::text_to_int("-0", &s), ERROR_OVERFLOW);

  unsigned short us = 9;
  EXPECT_EQ(xString::text_to_int("0xFFFF", &us), 0);
  EXPECT_EQ(us, 0xFFFF);
  EXPECT_EQ(xString::text_to_int(" -1", &us), ERROR_SYNTAX);
  EXPECT_EQ(us, 0);

  int i = 9;
  EXPECT_EQ(xString::text_to_int("1 mb", &i), 0);
  EXPECT_EQ(i, 1048576);
  EXPECT_EQ(xString::text_to_int("2 g", &i), ERROR_OVERFLOW);
  EXPECT_EQ(xString::text_to_int("abc", &i), ERROR_SYNTAX);

  uint32_t u = 9;
  EXPECT_EQ(xString::text_to_int("4,294,967,295", &u), 0);
  EXPECT_EQ(u, 4294967295u);
  EXPECT_EQ(xString::text_to_int("4 g", &u), ERROR_OVERFLOW);

  long long ll = 9;
  EXPECT_EQ(xString::text_to_int("-8 tb", &ll), 0);
  EXPECT_EQ(ll, -8796093022208LL);
  EXPECT_EQ(xString::text_to_int("9223372036854775808", &ll), ERROR_OVERFLOW);
  EXPECT_EQ(xString::text_to_int("-9223372036854775808", &ll), 0);
  EXPECT_EQ(ll, -9223372036854775807LL - 1);
}

}  // namespace
