// Roman numerals 1 to 99, written lower case and read in any case.
#include "FrameWork/Support/strings/xstring_roman.h"

#include <gtest/gtest.h>

#include "FrameWork/Support/core/result_codes.h"

namespace {

// Numbers outside 1 to 99 write "--" as well as returning ERROR_EOD, so the buffer holds a
// printable text either way. The longest numeral, 88, needs nine bytes with its terminator.
TEST(Roman, WritesOneToNinetyNine) {
  struct Case {
    int n;
    int result;
    const char* text;
  } cases[] = {
      {1, 0, "i"},      {4, 0, "iv"},          {9, 0, "ix"},           {40, 0, "xl"},
      {88, 0, "lxxxviii"}, {97, 0, "xcvii"},   {99, 0, "xcix"},        {0, ERROR_EOD, "--"},
      {100, ERROR_EOD, "--"}, {-4, ERROR_EOD, "--"},
  };
  for (const Case& c : cases) {
    char out[16] = "x";
    EXPECT_EQ(xString::int_to_roman(c.n, out), c.result) << c.n;
    EXPECT_STREQ(out, c.text) << c.n;
  }
}

TEST(Roman, ReadsEveryNumeralBack) {
  for (int n = 1; n < 100; ++n) {
    char text[16];
    ASSERT_EQ(xString::int_to_roman(n, text), 0);
    // Zero is no valid result, so a value left unwritten cannot pass for the number.
    int value = 0;
    EXPECT_EQ(xString::roman_to_int(text, &value), 0) << text;
    EXPECT_EQ(value, n);
  }
}

TEST(Roman, ReadsWithoutCaseAndRejectsOtherForms) {
  // A failed read sets the value to -1. The whole text has to be a numeral, so the space after
  // "ix" spoils it, and c alone is refused because 100 is out of range, although it may stand in
  // xc.
  struct Case {
    const char* text;
    const char16_t* wide;
    int result;
    int value;
  } cases[] = {
      {"XLII", u"XLII", 0, 42},         {"xLii", u"xLii", 0, 42},       {"iiii", u"iiii", ERROR_EOD, -1},
      {"", u"", ERROR_EOD, -1},         {"c", u"c", ERROR_EOD, -1},     {"ix ", u"ix ", ERROR_EOD, -1},
      {"lxxxviiii", u"lxxxviiii", ERROR_EOD, -1},
      // The tens and units met in other orders or doubled.
      {"XIX", u"XIX", 0, 19},           {"cx", u"cx", ERROR_EOD, -1},   {"vx", u"vx", ERROR_EOD, -1},
      {"lxc", u"lxc", ERROR_EOD, -1},   {"ivi", u"ivi", ERROR_EOD, -1}, {"xxxx", u"xxxx", ERROR_EOD, -1},
  };
  for (const Case& c : cases) {
    // The 7 is none of the expected values, so it shows whether the call wrote anything. It is set
    // again before the 16-bit call, which would otherwise pass on the narrow call's value.
    int value = 7;
    EXPECT_EQ(xString::roman_to_int(c.text, &value), c.result) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    value = 7;
    EXPECT_EQ(xString::roman_to_int(c.wide, &value), c.result) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  int value = 7;
  // A character above 255 narrows to '?', and 33 characters are too many.
  EXPECT_EQ(xString::roman_to_int(u"x\x0100", &value), ERROR_EOD);
  EXPECT_EQ(xString::roman_to_int(u"iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii", &value), ERROR_EOD);
  EXPECT_EQ(value, -1);
  EXPECT_EQ(xString::roman_to_int(static_cast<const char*>(nullptr), &value), ERROR_EOD);
  // The value pointer may be null when a caller only wants to know whether the text is a numeral.
  EXPECT_EQ(xString::roman_to_int("v", nullptr), 0);
}

}  // namespace
