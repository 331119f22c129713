// Hexadecimal digits and 64-bit hexadecimal numbers.
#include <gtest/gtest.h>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_hex.h"

#include <cstring>
#include <string>

namespace {

// Checks the readers and writers of hexadecimal and octal text, and the hex dump, by tables and
// single calls. The number readers return a code and pass the value out through a pointer; the
// 64-bit form stores what it had read even when it fails, while narrower outputs keep their old
// value. The fixed-width readers return the value itself as well as storing it. hex_dump appends
// to the text already in its output, so that buffer must hold a terminated string before the call.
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
    // Starts at a value no row expects, so the rows with 0 prove that a store took place, even for
    // null text.
    unsigned long long value = 99;
    EXPECT_EQ(c.result, xString::hex_to_int(c.text, &value)) << (c.text ? c.text : "(null)");
    EXPECT_EQ(c.value, value) << (c.text ? c.text : "(null)");
  }
  EXPECT_EQ(0, xString::hex_to_int("abc", nullptr));
  EXPECT_EQ(11, xString::hex_char_to_nybble('b'));
  EXPECT_EQ(ERROR_SYNTAX, xString::hex_char_to_nybble('g'));
}

TEST(XStringHex, WideAndValidationReads) {
  unsigned long long value = 0;
  EXPECT_EQ(0, xString::hex_to_int(u"0x1f", &value));
  EXPECT_EQ(31u, value);
  EXPECT_EQ(0, xString::hex_to_int(u"1F", &value));
  EXPECT_EQ(31u, value);
  EXPECT_EQ(0, xString::hex_to_int(u"0x", &value));
  EXPECT_EQ(0u, value);
  // The stop at "G" leaves the 1 already read in the output.
  EXPECT_EQ(ERROR_SYNTAX, xString::hex_to_int(u"1G", &value));
  EXPECT_EQ(1u, value);  // what was read before the bad digit
  EXPECT_EQ(ERROR_OVERFLOW, xString::hex_to_int(u"FFFFFFFFFFFFFFFFF", nullptr));
  EXPECT_EQ(ERROR_SYNTAX, xString::hex_to_int(static_cast<const char16_t*>(nullptr), &value));
  EXPECT_EQ(11, xString::hex_char_to_int(u'B'));
  // The low byte of this character is 0x61, the letter "a", so a reader that cut it to one byte
  // would wrongly answer 10.
  EXPECT_EQ(ERROR_SYNTAX, xString::hex_char_to_nybble(u'\x0661'));  // not a Latin digit
}

TEST(XStringHex, NarrowOutputsCheckTheirWidth) {
  unsigned char byte = 7;
  // "100" is 256, one more than a byte can hold.
  EXPECT_EQ(ERROR_OVERFLOW, xString::hex_to_int("100", &byte));
  EXPECT_EQ(7, byte);  // untouched on failure
  EXPECT_EQ(0, xString::hex_to_int("FF", &byte));
  EXPECT_EQ(255, byte);
  short word = 0;
  // The check is on the width in bits, not the signed range: FFFF fills a short exactly and reads
  // as -1, while 10000 needs a 17th bit.
  EXPECT_EQ(0, xString::hex_to_int(u"FFFF", &word));
  EXPECT_EQ(-1, word);
  EXPECT_EQ(ERROR_OVERFLOW, xString::hex_to_int("10000", &word));
  int number = 5;
  EXPECT_EQ(0, xString::hex_to_int("FFFFFFFF", &number));
  EXPECT_EQ(-1, number);
  uint32_t dword = 5;
  EXPECT_EQ(ERROR_OVERFLOW, xString::hex_to_int("100000000", &dword));
  EXPECT_EQ(5u, dword);
  // The cast picks the overload, since a bare nullptr has no pointee type.
  EXPECT_EQ(ERROR_SYNTAX, xString::hex_to_int("1x", static_cast<char*>(nullptr)));
  EXPECT_EQ(0, xString::hex_to_int("7F", static_cast<char*>(nullptr)));  // validation only
  void* handle = nullptr;
  EXPECT_EQ(0, xString::hex_to_handle("0x1000", &handle));
  // The handle is only compared as a number and never dereferenced.
  EXPECT_EQ(reinterpret_cast<void*>(0x1000), handle);
}

TEST(XStringHex, OctalReads) {
  // Empty text is an error here, unlike in the hexadecimal reader, which takes it as 0. Twenty-one
  // sevens make 63 bits. A 1 with 21 zeros would be 2^63, so the reader stops one digit earlier
  // and leaves 2^60.
  struct Case {
    const char* text;
    int result;
    unsigned long long value;
  } cases[] = {
      {"17", 0, 15},
      {"8", ERROR_SYNTAX, 0},
      {"", ERROR_SYNTAX, 0},
      {"178", ERROR_SYNTAX, 15},
      {"777777777777777777777", 0, 0x7FFFFFFFFFFFFFFFull},  // the largest signed value
      {"1000000000000000000000", ERROR_OVERFLOW, 0x1000000000000000ull},
  };
  for (const Case& c : cases) {
    unsigned long long value = 99;
    EXPECT_EQ(c.result, xString::octal_to_int(c.text, &value)) << c.text;
    EXPECT_EQ(c.value, value) << c.text;
  }
  EXPECT_EQ(0, xString::octal_to_int(u"17", nullptr));
  EXPECT_EQ(7, xString::octal_char_to_nibble('7'));
  EXPECT_EQ(ERROR_SYNTAX, xString::octal_char_to_nibble(u'8'));
}

TEST(XStringHex, FixedWidthReads) {
  int value = -5;
  EXPECT_EQ(127, xString::hex_two_char_to_int("7F", &value));
  EXPECT_EQ(127, value);
  EXPECT_EQ(ERROR_SYNTAX, xString::hex_two_char_to_int("7", &value));
  EXPECT_EQ(ERROR_SYNTAX, xString::hex_two_char_to_int(nullptr, nullptr));
  // Only the first four characters are read; "cafe" is ignored.
  EXPECT_EQ(0xBEEF, xString::hex_four_char_to_int("beefcafe", &value));
  short word = 0;
  // The return value is the unsigned 0xFFFE, while the same 16 bits stored in a short are -2.
  EXPECT_EQ(0xFFFE, xString::hex_four_char_to_short("FFFE", &word));
  EXPECT_EQ(-2, word);
  EXPECT_EQ(ERROR_SYNTAX, xString::hex_four_char_to_short("FF E", &word));
}

TEST(XStringHex, TextToBytes) {
  // The result counts complete pairs only. "0A1" gives 1, yet the lone last digit is still written
  // as the high half of a second byte, 0x10. Blanks may stand between pairs but not inside one.
  struct Case {
    const char* text;
    int size;
    int result;
    std::string bytes;  // what the output holds afterwards
  } cases[] = {
      {"0A 1b FF", 8, 3, std::string("\x0A\x1B\xFF", 3)},
      {"0A1", 8, 1, std::string("\x0A\x10", 2)},
      {"0 A", 8, ERROR_SYNTAX, ""},
      {"0A 1B FF", 2, ERROR_OVERFLOW, std::string("\x0A\x1B", 2)},
      {"\t0a\r\n1B ", 8, 2, std::string("\x0A\x1B", 2)},
      {"0AZZ", 8, ERROR_SYNTAX, std::string("\x0A", 1)},
      {"", 0, 0, ""},
      {"00", 0, ERROR_OVERFLOW, ""},
  };
  for (const Case& c : cases) {
    unsigned char bytes[8] = {};
    EXPECT_EQ(c.result, xString::hex_to_buffer(c.text, bytes, c.size)) << c.text;
    // Compares just the bytes the row lists, so a row with an empty string checks the result
    // alone.
    EXPECT_EQ(0, std::memcmp(c.bytes.data(), bytes, c.bytes.size())) << c.text;
  }
  unsigned char bytes[4] = {};
  EXPECT_EQ(1, xString::hex_to_buffer("4142", 2, bytes, 4));  // the length ends the text
  EXPECT_EQ(ERROR_PARAMETER, xString::hex_to_buffer("41", nullptr, 4));
}

TEST(XStringHex, Writers) {
  char text[64];
  // The argument's type chooses the number of digits, padded with zeros: 16 for 64 bits, 8 for an
  // int, 4 for a short and 2 for a byte.
  xString::hex_int_to_string(0x0123456789ABCDEFull, text);
  EXPECT_STREQ("0123456789ABCDEF", text);
  xString::hex_int_to_string(-1, text);
  EXPECT_STREQ("FFFFFFFF", text);
  xString::hex_int_to_string(static_cast<short>(0x2A), text);
  EXPECT_STREQ("002A", text);
  xString::hex_int_to_string(static_cast<unsigned char>(0xAB), text);
  EXPECT_STREQ("AB", text);
  // Only the low four bits count, so 0x1C gives "C".
  EXPECT_EQ('C', xString::hex_nybble_to_char(0x1C));

  const unsigned char pair[] = {0x00, 0xAB};
  // Two characters per byte are counted, without the terminator; a negative count gives empty text
  // and 0.
  EXPECT_EQ(4, xString::hex_buffer_to_string(pair, text, 2));
  EXPECT_STREQ("00AB", text);
  EXPECT_EQ(0, xString::hex_buffer_to_string(pair, text, -1));
  EXPECT_STREQ("", text);

  const unsigned char three[] = {0x01, 0x02, 0x03};
  // The last argument is the group size: a second space follows each full group unless the data
  // ends there.
  xString::hex_to_byte_string(three, text, 3, 2);
  EXPECT_STREQ("01 02  03 ", text);
  xString::hex_to_byte_string(three, text, 2, 2);  // no extra space after the last byte
  EXPECT_STREQ("01 02 ", text);
  xString::hex_to_byte_string(three, text, 0, 2);
  EXPECT_STREQ("", text);

  xString::pointer_to_hex(nullptr, text);
  EXPECT_STREQ("0x0", text);
  xString::handle_to_hex(reinterpret_cast<void*>(0xABC0), text);
  EXPECT_STREQ("0xABC0", text);
  // 2^63 is above the largest signed value, so the digits must come from unsigned arithmetic.
  xString::size_t_to_decimal(1ull << 63, text);
  EXPECT_STREQ("9223372036854775808", text);
  EXPECT_EQ(ERROR_PARAMETER, xString::size_t_to_decimal(1, nullptr));
}

TEST(XStringHexDump, UsualDumpOfTwoLines) {
  char text[256] = "";
  EXPECT_EQ(xString::hex_dump("The quick brown fox!", text, 20, xString::HD_16_TEXT, 0, 0), 0);
  // A full line takes 16 * 3 = 48 columns and one space before its characters. The last line has 4
  // * 3 = 12, so 37 spaces bring "fox!" to the same column. Lines are parted by a lone CR unless
  // HD_ADD_LF is set.
  EXPECT_EQ(std::string(text),
            "0000: 54 68 65 20 71 75 69 63 6B 20 62 72 6F 77 6E 20  The quick brown \r"
            "0010: 66 6F 78 21 " + std::string(37, ' ') + "fox!");
}

TEST(XStringHexDump, FlagsShapeTheLines) {
  // The literal is split because a hex escape takes in every hex digit that follows, and "c" is
  // one.
  const char bytes[] = "ab\x01\xE9" "cdefghij";
  struct Case {
    int flags, base, length;
    const char* dump;
  } cases[] = {
      {xString::HD_INDEX_NONE | xString::HD_WIDTH_4, 0, 4, "61 62 01 E9 "},
      {xString::HD_INDEX_8_BITS | xString::HD_WIDTH_4 | xString::HD_ADD_LF, 0x1FE, 6,
       "FE: 61 62 01 E9 \r\n02: 63 64 "},
      {xString::HD_INDEX_32_BITS | xString::HD_WIDTH_8, 0x12345, 2, "0001 2345: 61 62 "},
      {xString::HD_8_TEXT | xString::HD_4_BREAK, 0, 5,  // bytes below 32 only become '.'
       "00: 61 62 01 E9  63           ab.\xE9" "c"},
      {xString::HD_16_TEXT | xString::HD_8_BREAK, 0, 9,  // the character column lines up with a full line
       "0000: 61 62 01 E9 63 64 65 66  67                       ab.\xE9" "cdefg"},
  };
  for (const Case& c : cases) {
    char text[256] = "";
    EXPECT_EQ(xString::hex_dump(bytes, text, c.length, c.flags, c.base, 0), 0) << c.dump;
    EXPECT_STREQ(text, c.dump);
  }
}

TEST(XStringHexDump, AppendsWithinTheSize) {
  char text[32] = "x:";
  const int flags = xString::HD_INDEX_NONE | xString::HD_WIDTH_4;
  // Size 0 sets no limit, and the dump goes after the "x:" already there.
  EXPECT_EQ(xString::hex_dump("abcdefgh", text, 8, flags, 0, 0), 0);
  EXPECT_STREQ(text, "x:61 62 63 64 \r65 66 67 68 ");
  strcpy(text, "keep");
  // Four bytes take 12 characters, more than the 10 allowed, so not even the first line is
  // written.
  EXPECT_EQ(xString::hex_dump("abcd", text, 4, flags, 0, 10), ERROR_OVERFLOW);
  EXPECT_STREQ(text, "keep");
  text[0] = 0;
  // The first line with its CR takes 13 characters and fits; the second would bring the text to
  // 25, over the 20 allowed.
  EXPECT_EQ(xString::hex_dump("abcdefgh", text, 8, flags, 0, 20), ERROR_OVERFLOW);
  EXPECT_STREQ(text, "61 62 63 64 \r");  // the lines already written stay
  EXPECT_EQ(xString::hex_dump("abcd", text, 0, flags, 0, 0), 0);
  // A zero or negative length is an empty dump, not an error.
  EXPECT_EQ(xString::hex_dump("abcd", text, -3, flags, 0, 0), 0);
  EXPECT_STREQ(text, "61 62 63 64 \r");
  EXPECT_EQ(xString::hex_dump(nullptr, text, 4, flags, 0, 0), ERROR_PARAMETER);
  EXPECT_EQ(xString::hex_dump("abcd", nullptr, 4, flags, 0, 0), ERROR_PARAMETER);
}

}  // namespace
