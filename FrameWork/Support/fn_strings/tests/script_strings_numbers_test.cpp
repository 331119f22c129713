// Number conversions: column letters and cell addresses, words, Roman
// numerals, decimal/hex/octal texts, money, formatted numbers, byte units
// and hexadecimal renderings, with their failure results.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_strings/tests/strings_fixture.h"

namespace {

// These tests turn texts into numbers and numbers into texts, and check the result together with
// last(). Many cases sit in tables run by a loop, and the others are single calls for options,
// limits and wrong parameter types. Unreadable or out-of-range data leaves run at 0 with a neutral
// result, such as 0, -1 or an empty text, so last() must be read to know a failure from a true
// answer. Several pairs are inverses, such as cell addresses and indexes, and share the same
// zero-based counting.
constexpr uint32_t ALPHA_TO_INTEGER = 0x400201;
constexpr uint32_t CARDINAL_TO_INTEGER = 0x400202;
constexpr uint32_t CELL_ADDRESS_GET_COLUMN = 0x400203;
constexpr uint32_t CELL_ADDRESS_GET_ROW = 0x400204;
constexpr uint32_t CELL_ADDRESS_TO_INDEX = 0x400205;
constexpr uint32_t CELL_INDEX_TO_ADDRESS = 0x400206;
constexpr uint32_t DECIMAL_TO_FLOAT = 0x400207;
constexpr uint32_t DECIMAL_TO_INTEGER = 0x400208;
constexpr uint32_t FLOAT_TO_STRING = 0x400209;
constexpr uint32_t FORMATTED_MONEY_TO_NUMBER = 0x400211;
constexpr uint32_t FORMAT_NUMBER_WITH_COMMA = 0x400212;
constexpr uint32_t GET_NUMERIC_DECIMAL_PORTION = 0x400213;
constexpr uint32_t GET_NUMERIC_WHOLE_PORTION = 0x400214;
constexpr uint32_t HEX_BUFFER_TO_BLOCK = 0x400215;
constexpr uint32_t HEX_BUFFER_TO_BYTE_STRING = 0x400216;
constexpr uint32_t HEX_BUFFER_TO_STRING = 0x400217;
constexpr uint32_t FORMAT_NUMBER = 0x40021A;
constexpr uint32_t HEX_TO_INTEGER = 0x400223;
constexpr uint32_t INTEGER_TO_ALPHA = 0x400225;
constexpr uint32_t INTEGER_TO_BINARY_COMBO = 0x400226;
constexpr uint32_t INTEGER_TO_BINARY_UNITS = 0x400227;
constexpr uint32_t INTEGER_TO_CARDINAL = 0x400229;
constexpr uint32_t INTEGER_TO_ORDINAL = 0x400231;
constexpr uint32_t INTEGER_TO_ROMAN = 0x400235;
constexpr uint32_t OCTAL_TO_INTEGER = 0x400237;
constexpr uint32_t MONEY_REMOVE_TRAILING_ZEROS = 0x400238;
constexpr uint32_t ROMAN_TO_INTEGER = 0x400239;
constexpr uint32_t TEXT_TO_INTEGER = 0x400241;

// Letters count from zero, so "az" is (0 + 1) * 26 + 25 = 51 and "BA" is (1 + 1) * 26 + 0 = 52. A
// cell splits the same way: "AB12" is column 27 and row 11, and row 0 is a syntax error because
// rows are written from 1. Roman numerals stop at 99, so "C" is refused. TEXT_TO_INTEGER is the
// loosest reader: it takes leading blanks, commas, a 0x prefix and units, with "2 kb" giving 2 *
// 1024.
TEST(StringNumbers, IntegerResultsOfTexts) {
  struct {
    uint32_t code;
    const char* text;
    // A failure gives -1 for letters and cells, where 0 is a real index, and 0 for the other
    // functions. Values are read as unsigned and handed back in signed form: 18446744073709551615
    // fills 64 bits and shows as -1. Number words keep to 32 bits, so "three billion" wraps to
    // -1294967296 and "five billion" overflows.
    int64_t value;
    // This separates a true 0 from a failed one: "0x" with no digits is 0 without error, while
    // "0xg" is 0 with ERROR_SYNTAX.
    uint32_t last;
  } rows[] = {
      {ALPHA_TO_INTEGER, "A", 0, 0},
      {ALPHA_TO_INTEGER, "az", 51, 0},
      {ALPHA_TO_INTEGER, "BA", 52, 0},
      {ALPHA_TO_INTEGER, "", 0, 0},
      {ALPHA_TO_INTEGER, "A1", -1, uint32_t(ERROR_SYNTAX)},
      {CARDINAL_TO_INTEGER, "one hundred twenty-three", 123, 0},
      {CARDINAL_TO_INTEGER, "five billion", 0, uint32_t(ERROR_OVERFLOW)},
      {CARDINAL_TO_INTEGER, "three billion", int64_t(int32_t(3000000000u)), 0},
      {CELL_ADDRESS_GET_COLUMN, "AB12", 27, 0},
      {CELL_ADDRESS_GET_ROW, "AB12", 11, 0},
      {CELL_ADDRESS_GET_ROW, "A0", -1, uint32_t(ERROR_SYNTAX)},
      {CELL_ADDRESS_GET_COLUMN, "12", -1, uint32_t(ERROR_SYNTAX)},
      {ROMAN_TO_INTEGER, "XLII", 42, 0},
      {ROMAN_TO_INTEGER, "xcix", 99, 0},
      {ROMAN_TO_INTEGER, "C", 0, uint32_t(ERROR_EOD)},
      {DECIMAL_TO_INTEGER, "-42", -42, 0},
      {DECIMAL_TO_INTEGER, "18446744073709551615", -1, 0},
      {DECIMAL_TO_INTEGER, "184467440737095516150", 0, uint32_t(ERROR_OVERFLOW)},
      {DECIMAL_TO_INTEGER, "-", 0, uint32_t(ERROR_SYNTAX)},
      {DECIMAL_TO_INTEGER, "12a", 0, uint32_t(ERROR_SYNTAX)},
      {HEX_TO_INTEGER, "0x", 0, 0},
      {HEX_TO_INTEGER, "0XfF", 255, 0},
      {HEX_TO_INTEGER, "FFFFFFFFFFFFFFFF", -1, 0},
      {HEX_TO_INTEGER, "1FFFFFFFFFFFFFFFF", 0, uint32_t(ERROR_OVERFLOW)},
      {HEX_TO_INTEGER, "0xg", 0, uint32_t(ERROR_SYNTAX)},
      {OCTAL_TO_INTEGER, "777", 511, 0},
      {OCTAL_TO_INTEGER, "", 0, uint32_t(ERROR_SYNTAX)},
      {OCTAL_TO_INTEGER, "8", 0, uint32_t(ERROR_SYNTAX)},
      {TEXT_TO_INTEGER, " 1,234", 1234, 0},
      {TEXT_TO_INTEGER, "2 kb", 2048, 0},
      {TEXT_TO_INTEGER, "0x10", 16, 0},
      {TEXT_TO_INTEGER, "   ", 0, uint32_t(ERROR_EOD)},
      {TEXT_TO_INTEGER, "12 apples", 0, uint32_t(ERROR_SYNTAX)},
  };
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.text);
    EXPECT_EQ(c.run(r.code), 0);
    EXPECT_EQ(c.number(), r.value) << std::hex << r.code << " " << r.text;
    EXPECT_EQ(c.last(), r.last) << std::hex << r.code << " " << r.text;
  }
}

TEST(StringNumbers, TextLimitsAndWideTexts) {
  strings_call c;
  // A text of exactly 128 characters is refused before any letter is looked at, so run fails and
  // last() plays no part.
  c.text(std::string(128, 'A'));
  EXPECT_EQ(c.run(ALPHA_TO_INTEGER), SP_ERROR_TOO_LONG);
  EXPECT_EQ(c.extended(), "Parameter 1, maximum of 128 characters.");
  // TextToInteger reads its text where it lies, under the same limit: 127
  // characters are read (too many digits for a number), 128 refused.
  c.reset().text(std::string(126, ' ') + "7");
  EXPECT_EQ(c.run(TEXT_TO_INTEGER), 0);
  EXPECT_EQ(c.number(), 7);
  c.reset().text(std::string(127, '1'));
  EXPECT_EQ(c.run(TEXT_TO_INTEGER), 0);
  EXPECT_EQ(c.last(), uint32_t(ERROR_OVERFLOW));
  c.reset().text(std::string(127, ' ') + "7");
  EXPECT_EQ(c.run(TEXT_TO_INTEGER), SP_ERROR_TOO_LONG);
  EXPECT_EQ(c.extended(), "Parameter 1, maximum of 128 characters.");
  // Surplus parameters are refused and not ignored.
  c.reset().text("12").integer(1);
  EXPECT_EQ(c.run(TEXT_TO_INTEGER), SP_ERROR_EXTRA);
  c.reset().integer(12);
  EXPECT_EQ(c.run(TEXT_TO_INTEGER), SP_ERROR_TYPE);
  c.reset().wstring(u"0x1F");
  EXPECT_EQ(c.run(HEX_TO_INTEGER), 0);
  EXPECT_EQ(c.number(), 31);
  c.reset().wstring(u"12\u0661");  // a digit outside ASCII is no digit
  EXPECT_EQ(c.run(DECIMAL_TO_INTEGER), 0);
  EXPECT_EQ(c.last(), uint32_t(ERROR_SYNTAX));
  // The second parameter of 1 lets an exponent through. Without it, in the next call, the "e" is a
  // syntax error and the result is 0.0. The value -1500 has an exact binary form, so comparing for
  // equality is sound.
  c.reset().wstring(u"-1.5e3").integer(1);
  EXPECT_EQ(c.run(DECIMAL_TO_FLOAT), 0);
  EXPECT_EQ(c.call->result.float_result, -1500.0);
  c.reset().text("1.5e3");
  EXPECT_EQ(c.run(DECIMAL_TO_FLOAT), 0);
  EXPECT_EQ(c.call->result.float_result, 0.0);
  EXPECT_EQ(c.last(), uint32_t(ERROR_SYNTAX));
}

TEST(StringNumbers, CellAddresses) {
  strings_call c;
  // The row comes first and the column second, both from zero: row 11 is written as 12 and column
  // 27 as AB.
  c.integer(11).integer(27);
  EXPECT_EQ(c.run(CELL_INDEX_TO_ADDRESS), 0);
  EXPECT_EQ(c.str(), "AB12");
  c.reset().integer(0).integer(0);
  EXPECT_EQ(c.run(CELL_INDEX_TO_ADDRESS), 0);
  EXPECT_EQ(c.str(), "A1");
  // A negative index does not fail the call; it gives an empty address with ERROR_SYNTAX.
  c.reset().integer(-1).integer(0);
  EXPECT_EQ(c.run(CELL_INDEX_TO_ADDRESS), 0);
  EXPECT_EQ(c.str(), "");
  EXPECT_EQ(c.last(), uint32_t(ERROR_SYNTAX));
  c.reset().text("AB12");
  EXPECT_EQ(c.run(CELL_ADDRESS_TO_INDEX), 0);
  EXPECT_NE(c.cluster_text().find("Row"), std::string::npos);
  // The row must stand before the column in the cluster, so 11 has to be found ahead of 27.
  EXPECT_LT(c.cluster_text().find("11"), c.cluster_text().find("27"));
  // A column of 32 letters is well formed but far too large for an index, hence ERROR_OVERFLOW and
  // not ERROR_SYNTAX.
  c.reset().text(std::string(32, 'A') + "1");
  EXPECT_EQ(c.run(CELL_ADDRESS_TO_INDEX), 0);
  EXPECT_EQ(c.last(), uint32_t(ERROR_OVERFLOW));
}

// In words, an ordinal changes just the last word: 1200 ends in "two hundredth". In digits, the
// last two decide the suffix, so 11, 111 and 212 take "th" although they end in 1 or 2, while 122
// takes "nd". Roman numerals cover 1 to 99, with ERROR_EOD at 0 and 100. Letters go the way of
// ALPHA_TO_INTEGER back: 701 is 26 * 26 + 25, which is "zz", and a negative number keeps its sign
// before the letters.
TEST(StringNumbers, WordsAndNumerals) {
  struct {
    uint32_t code;
    int64_t value;
    // The meaning depends on the function: 1 asks ordinals for digits with a suffix and letters
    // for lower case, while 0 asks Roman numerals for capitals, which are lower case when it is
    // left off.
    int64_t option;  // -1: left off
    const char* text;
    uint32_t last;
  } rows[] = {
      {INTEGER_TO_CARDINAL, 0, -1, "zero", 0},
      {INTEGER_TO_CARDINAL, 21, -1, "twenty-one", 0},
      {INTEGER_TO_CARDINAL, 1200, -1, "one thousand two hundred", 0},
      {INTEGER_TO_CARDINAL, -1, -1, "", uint32_t(ERROR_OVERFLOW)},
      {INTEGER_TO_ORDINAL, 0, -1, "zeroth", 0},
      {INTEGER_TO_ORDINAL, 22, -1, "twenty-second", 0},
      {INTEGER_TO_ORDINAL, 1000, -1, "one thousandth", 0},
      {INTEGER_TO_ORDINAL, 1200, -1, "one thousand two hundredth", 0},
      {INTEGER_TO_ORDINAL, 2013, -1, "two thousand thirteenth", 0},
      {INTEGER_TO_ORDINAL, -1, -1, "", uint32_t(ERROR_OVERFLOW)},
      {INTEGER_TO_ORDINAL, 13, 1, "13th", 0},
      {INTEGER_TO_ORDINAL, 11, 1, "11th", 0},
      {INTEGER_TO_ORDINAL, 12, 1, "12th", 0},
      {INTEGER_TO_ORDINAL, 111, 1, "111th", 0},
      {INTEGER_TO_ORDINAL, 212, 1, "212th", 0},
      {INTEGER_TO_ORDINAL, 112, 1, "112th", 0},
      {INTEGER_TO_ORDINAL, 122, 1, "122nd", 0},
      {INTEGER_TO_ORDINAL, 21, 1, "21st", 0},
      {INTEGER_TO_ROMAN, 42, -1, "xlii", 0},
      {INTEGER_TO_ROMAN, 99, 0, "XCIX", 0},
      {INTEGER_TO_ROMAN, 100, -1, "", uint32_t(ERROR_EOD)},
      {INTEGER_TO_ROMAN, 0, -1, "", uint32_t(ERROR_EOD)},
      {INTEGER_TO_ALPHA, 26, -1, "AA", 0},
      {INTEGER_TO_ALPHA, 701, 1, "zz", 0},
      {INTEGER_TO_ALPHA, -3, -1, "-D", 0},
  };
  for (const auto& r : rows) {
    strings_call c;
    c.integer(r.value);
    if (r.option >= 0) c.integer(r.option);
    EXPECT_EQ(c.run(r.code), 0);
    EXPECT_EQ(c.str(), r.text) << std::hex << r.code << std::dec << " " << r.value;
    EXPECT_EQ(c.last(), r.last) << std::hex << r.code << std::dec << " " << r.value;
  }
}

TEST(StringNumbers, FloatsAndMoney) {
  strings_call c;
  c.real(12.5);
  EXPECT_EQ(c.run(FLOAT_TO_STRING), 0);
  EXPECT_EQ(c.str(), "12.5");
  // The second parameter is the number of decimal places, and missing ones are filled with zeros.
  c.reset().real(2.0).integer(3);
  EXPECT_EQ(c.run(FLOAT_TO_STRING), 0);
  EXPECT_EQ(c.str(), "2.000");
  c.reset().real(1.23456789).integer(2);
  EXPECT_EQ(c.run(FLOAT_TO_STRING), 0);
  EXPECT_EQ(c.str(), "1.23");  // cut, not rounded
  // An int keeps every digit: no detour through a 32-bit float.
  c.reset().integer(123456789012345678);
  EXPECT_EQ(c.run(FLOAT_TO_STRING), 0);
  EXPECT_EQ(c.str(), "123456789012345678");
  c.reset().integer(16777217).integer(2);
  EXPECT_EQ(c.run(FLOAT_TO_STRING), 0);
  EXPECT_EQ(c.str(), "16777217.00");
  // NaN passes through the sum, so the argument is NaN whatever the first part gives. It has no
  // text form: the result is empty and last() holds a code of its own.
  c.reset().real(0.0 / 0.0 * 0 + __builtin_nan(""));
  EXPECT_EQ(c.run(FLOAT_TO_STRING), 0);
  EXPECT_EQ(c.str(), "");
  EXPECT_EQ(c.last(), 0x8A000000u);
  // A wrong type in this optional place is reported as SP_ERROR_EXTRA and not SP_ERROR_TYPE,
  // though the message speaks of the type.
  c.reset().real(1.0).text("2");
  EXPECT_EQ(c.run(FLOAT_TO_STRING), SP_ERROR_EXTRA);
  EXPECT_EQ(c.extended(), "Parameter 2, must be compatible integer (int).");

  struct {
    uint32_t code;
    const char* text;
    const char* result;
    // The two portion functions leave the count of digits here, without sign, commas or leading
    // zeros: "(1,234.50)" gives "-1234" and 4, "-007.5" gives "-7" and 1. Parentheses mean a
    // negative number, so a minus in front of them is a syntax error, as are a short comma group
    // and a second point. The money and comma functions leave 0 on success.
    uint32_t last;
  } rows[] = {
      {FORMATTED_MONEY_TO_NUMBER, "$1,234.50", "1234.50", 0},
      {FORMATTED_MONEY_TO_NUMBER, "1 234", "", uint32_t(ERROR_SYNTAX)},
      {FORMAT_NUMBER_WITH_COMMA, "1234567.1234", "1,234,567.1234", 0},
      {FORMAT_NUMBER_WITH_COMMA, "-1234", "", uint32_t(ERROR_EOD)},
      {FORMAT_NUMBER_WITH_COMMA, "123", "123", 0},
      {MONEY_REMOVE_TRAILING_ZEROS, "12.50", "12.5", 0},
      {MONEY_REMOVE_TRAILING_ZEROS, "12.00", "12", 0},
      {MONEY_REMOVE_TRAILING_ZEROS, "1200", "1200", 0},
      {GET_NUMERIC_DECIMAL_PORTION, "(1,234.50)", "50", 2},
      {GET_NUMERIC_DECIMAL_PORTION, "1234", "", 0},
      {GET_NUMERIC_WHOLE_PORTION, "(1,234.50)", "-1234", 4},
      {GET_NUMERIC_WHOLE_PORTION, "-007.5", "-7", 1},
      {GET_NUMERIC_WHOLE_PORTION, "1,23", "", uint32_t(ERROR_SYNTAX)},
      {GET_NUMERIC_WHOLE_PORTION, "-(12)", "", uint32_t(ERROR_SYNTAX)},
      {GET_NUMERIC_WHOLE_PORTION, "1.2.3", "", uint32_t(ERROR_SYNTAX)},
  };
  for (const auto& r : rows) {
    // One call object serves the whole table, so reset() has to clear the previous row's text
    // first.
    c.reset().text(r.text);
    EXPECT_EQ(c.run(r.code), 0);
    EXPECT_EQ(c.str(), r.result) << std::hex << r.code << " " << r.text;
    EXPECT_EQ(c.last(), r.last) << std::hex << r.code << " " << r.text;
  }
  // 65 digits are too many for this function; the call succeeds and last() tells it.
  c.reset().text(std::string(65, '1'));
  EXPECT_EQ(c.run(GET_NUMERIC_DECIMAL_PORTION), 0);
  EXPECT_EQ(c.last(), uint32_t(ERROR_RANGE));
}

TEST(StringNumbers, FormatNumber) {
  strings_call c;
  // With no options the number gets commas and two decimals, and it is rounded, where
  // FLOAT_TO_STRING cuts.
  c.real(1234.567);
  EXPECT_EQ(c.run(FORMAT_NUMBER), 0);
  EXPECT_EQ(c.str(), "1,234.57");
  // Under these options the minus is shown as parentheses and the decimals are left out.
  c.reset().integer(-1234).integer(0x00010020);
  EXPECT_EQ(c.run(FORMAT_NUMBER), 0);
  EXPECT_EQ(c.str(), "(1,234)");
  // Here point and comma change places, and the whole number is given two decimals.
  c.reset().integer(1234).integer(0x00020002);
  EXPECT_EQ(c.run(FORMAT_NUMBER), 0);
  EXPECT_EQ(c.str(), "1.234,00");
  // A number may also come as text, even with a percent sign. A handle, tried next, is not
  // accepted.
  c.reset().text("12.5%").integer(0x000A0001);
  EXPECT_EQ(c.run(FORMAT_NUMBER), 0);
  EXPECT_EQ(c.str(), "12.5%");
  c.reset().handle(&c);
  EXPECT_EQ(c.run(FORMAT_NUMBER), SP_ERROR_TYPE);
  EXPECT_EQ(c.extended(), "Parameter 1, parameter must be float, string or int.");
  c.reset();
  EXPECT_EQ(c.run(FORMAT_NUMBER), SP_ERROR_MISSING);
}

TEST(StringNumbers, BinaryUnits) {
  strings_call c;
  // 1048576 is 1024 * 1024, shown as a unit with the exact bytes behind it. 512 is below one
  // kilobyte, so the plain count stands alone.
  c.integer(1048576);
  EXPECT_EQ(c.run(INTEGER_TO_BINARY_COMBO), 0);
  EXPECT_EQ(c.str(), "1mb (1,048,576 bytes)");
  c.reset().integer(512);
  EXPECT_EQ(c.run(INTEGER_TO_BINARY_COMBO), 0);
  EXPECT_EQ(c.str(), "512 bytes");
  c.reset().integer(1536).integer(0x0020);
  EXPECT_EQ(c.run(INTEGER_TO_BINARY_UNITS), 0);
  EXPECT_EQ(c.str(), "1.5kb");
  // 1536 / 1024 is 1.5. These options drop the fraction without rounding up, giving 1, and write
  // the unit in capitals after a blank.
  c.reset().integer(1536).integer(0x0200 | 0x1000);
  EXPECT_EQ(c.run(INTEGER_TO_BINARY_UNITS), 0);
  EXPECT_EQ(c.str(), "1 KB");
}

TEST(StringNumbers, HexRenderings) {
  strings_call c;
  c.text("AB");
  EXPECT_EQ(c.run(HEX_BUFFER_TO_STRING), 0);
  EXPECT_EQ(c.str(), "4142");
  c.reset().text("A");
  EXPECT_EQ(c.run(HEX_BUFFER_TO_BYTE_STRING), 0);
  EXPECT_EQ(c.str(), "");
  EXPECT_EQ(c.last(), uint32_t(ERROR_RANGE));
  // Two bytes form a group: every byte is followed by a blank, and a second blank closes the full
  // group after 42. The trailing blank after 43 is part of the result.
  c.reset().text("ABC").integer(2);
  EXPECT_EQ(c.run(HEX_BUFFER_TO_BYTE_STRING), 0);
  EXPECT_EQ(c.str(), "41 42  43 ");
  c.reset().text("ABC").integer(0).integer(5);
  EXPECT_EQ(c.run(HEX_BUFFER_TO_BYTE_STRING), 0);
  EXPECT_EQ(c.last(), uint32_t(ERROR_RANGE));
  // The address of the test's own call object stands for a handle that is no data object. The call
  // still returns 0, and last() and its text tell the refusal.
  c.reset().handle(&c);
  EXPECT_EQ(c.run(HEX_BUFFER_TO_BYTE_STRING), 0);
  EXPECT_EQ(c.last(), 0x80000006u);
  EXPECT_EQ(c.last_text(), "Invalid Data Object Handle");
  // The third parameter is the address shown for the first byte, 16 or hex 0010. Ten bytes go four
  // to a line, so the addresses rise by 4 and the last line holds two. Line ends stand between
  // lines and not after the last.
  c.reset().text("ABCDEFGHIJ").integer(0).integer(16).integer(0x00010000 | 0x100);
  EXPECT_EQ(c.run(HEX_BUFFER_TO_BLOCK), 0);
  EXPECT_EQ(c.str(), "0010: 41 42 43 44 \r\n0014: 45 46 47 48 \r\n0018: 49 4A ");
  // A second parameter of 5 is out of range for this function.
  c.reset().text("AB").integer(5);
  EXPECT_EQ(c.run(HEX_BUFFER_TO_BLOCK), 0);
  EXPECT_EQ(c.last(), uint32_t(ERROR_RANGE));
}

}  // namespace
