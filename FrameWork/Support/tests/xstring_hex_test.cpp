// Hexadecimal digits and 64-bit hexadecimal numbers.
#include <gtest/gtest.h>

#include "FrameWork/Support/result_codes.h"
#include "FrameWork/Support/xstring_hex.h"

namespace {

TEST(XStringHex, SixtyFourBitNumbers) {
  struct Case {
    const char* text;
    int result;
    unsigned long long value;
  } cases[] = {
      {"0x1F", 0, 0x1F},
      {"0XfF", 0, 0xFF},
      {"", 0, 0},
      {"0x", 0, 0},
      {"FFFFFFFFFFFFFFFF", 0, 0xFFFFFFFFFFFFFFFFull},
      {"0000FFFFFFFFFFFFFFFF", 0, 0xFFFFFFFFFFFFFFFFull},  // leading zeros are not significant
      {"1FFFFFFFFFFFFFFFF", ERROR_OVERFLOW, 0x1FFFFFFFFFFFFFFFull},
      {"12z4", ERROR_SYNTAX, 0x12},
      {" 12", ERROR_SYNTAX, 0},
      {nullptr, ERROR_SYNTAX, 0},
  };
  for (const Case& c : cases) {
    unsigned long long value = 99;
    EXPECT_EQ(c.result, xString::hex_to_int(c.text, &value)) << (c.text ? c.text : "(null)");
    EXPECT_EQ(c.value, value) << (c.text ? c.text : "(null)");
  }
  EXPECT_EQ(0, xString::hex_to_int("abc", nullptr));
  EXPECT_EQ(11, xString::hex_char_to_nybble('b'));
  EXPECT_EQ(ERROR_SYNTAX, xString::hex_char_to_nybble('g'));
}

}  // namespace
