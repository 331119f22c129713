// Column letters in both schemes and cell addresses built from them.
#include "FrameWork/Support/strings/xstring_column_letters.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"

namespace {

// The writer numbers columns from 0 with no zero letter: Z is 25, and AA follows at 26. ZZ is (25
// + 1) * 26 + 25 = 701, so AAA is 702. A negative number gives a minus and the letters of its
// magnitude, so -3 is "-D". INT_MIN has a magnitude one above INT_MAX, which an int can't hold,
// hence its text ends one letter later.
TEST(ColumnLetters, MainSchemeWriter) {
  struct Case {
    int n;
    const char* text;
  } cases[] = {
      {0, "A"},           {25, "Z"},           {26, "AA"},          {701, "ZZ"},     {702, "AAA"},
      {18278, "AAAA"},    {12356629, "ZZZZZ"}, {12356630, "AAAAAA"}, {-3, "-D"},     {INT_MAX, "FXSHRXX"},
      {INT_MIN, "-FXSHRXY"},
  };
  for (const Case& c : cases) {
    char out[16];
    EXPECT_EQ(xString::int_to_alpha(c.n, out), 0);
    EXPECT_STREQ(out, c.text) << c.n;
  }
}

// The reader takes both letter cases and reads empty text as 0, the same value as "A". It refuses
// a minus, so the writer's negative texts can't be read back.
TEST(ColumnLetters, MainSchemeReader) {
  struct Case {
    const char* text;
    int result;
    int value;
  } cases[] = {
      {"aa", 0, 26},          {"ZZ", 0, 701},         {"A", 0, 0},          {"", 0, 0},
      {"ZZZ", 0, 18277},      {"FXSHRXX", 0, INT_MAX}, {"FXSHRXY", ERROR_OVERFLOW, -9},
      {"A1", ERROR_SYNTAX, -9}, {"-A", ERROR_SYNTAX, -9}, {"A B", ERROR_SYNTAX, -9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // -9 is a value no case yields, so it shows that a failed read leaves the caller's variable
    // alone.
    int value = -9;
    EXPECT_EQ(xString::alpha_to_int(c.text, &value), c.result);
    EXPECT_EQ(value, c.value);
    std::u16string wide(c.text, c.text + std::strlen(c.text));
    value = -9;
    EXPECT_EQ(xString::alpha_to_int(wide.c_str(), &value), c.result);
    EXPECT_EQ(value, c.value);
  }
  // Windows-1252 letters are letters; 256 letters are too many.
  EXPECT_EQ(xString::alpha_to_int("\xE9", nullptr), 0);
  // In Windows-1252 0xD7 is the multiplication sign, which sits among the accented letters but is
  // none.
  EXPECT_EQ(xString::alpha_to_int("\xD7", nullptr), ERROR_SYNTAX);
  EXPECT_EQ(xString::alpha_to_int(u"\x0100", nullptr), ERROR_SYNTAX);
  // The length is judged before the value: 256 letters give ERROR_SYNTAX, while 255 get as far as
  // ERROR_OVERFLOW. A null value pointer just validates.
  EXPECT_EQ(xString::alpha_to_int(std::string(256, 'A').c_str(), nullptr), ERROR_SYNTAX);
  EXPECT_EQ(xString::alpha_to_int(std::string(255, 'A').c_str(), nullptr), ERROR_OVERFLOW);
  EXPECT_EQ(xString::alpha_to_int(static_cast<const char*>(nullptr), nullptr), ERROR_SYNTAX);
}

// The numbers sit where a letter turns over or is added: 702, 18278 and 475254 are the first with
// three, four and five letters.
TEST(ColumnLetters, MainSchemeRoundTrip) {
  for (int n : {0, 1, 25, 26, 27, 675, 676, 701, 702, 703, 18277, 18278, 475253, 475254}) {
    char out[16];
    xString::int_to_alpha(n, out);
    int value = -1;
    EXPECT_EQ(xString::alpha_to_int(out, &value), 0) << out;
    EXPECT_EQ(value, n) << out;
  }
}

// This scheme is plain base 26 with the leading digit of a longer text lowered by one. 675 is 25,
// 25 and becomes "YZ"; 676 is 1, 0, 0 and becomes "AAA", where the main scheme has "ZA".
TEST(ColumnLetters, SecondScheme) {
  struct Case {
    int n;
    const char* text;
  } writes[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {675, "YZ"}, {676, "AAA"}, {17575, "YZZ"}, {17576, "AAAA"}};
  for (const Case& c : writes) {
    char out[16];
    EXPECT_EQ(xString::int_to_alpha_ob(c.n, out), 0);
    EXPECT_STREQ(out, c.text) << c.n;
    // The reader gives the writer's number plus one, four letters included.
    int value = 0;
    EXPECT_EQ(xString::alpha_to_int_ob(out, &value), 0);
    EXPECT_EQ(value, c.n + 1) << out;
  }
  // The old text shows that a refused number empties the buffer.
  char out[16] = "x";
  EXPECT_EQ(xString::int_to_alpha_ob(-1, out), ERROR_PARAMETER);
  EXPECT_STREQ(out, "");

  struct Read {
    const char* text;
    int result;
    int value;
  } reads[] = {
      {"a", 0, 1},        {"aa", 0, 27},     {"Z", 0, 26},  {"abcde", ERROR_SYNTAX, -9},
      {"", ERROR_SYNTAX, -9}, {"a1", ERROR_SYNTAX, -9},
  };
  for (const Read& c : reads) {
    int value = -9;
    EXPECT_EQ(xString::alpha_to_int_ob(c.text, &value), c.result) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  EXPECT_EQ(xString::alpha_to_int_ob("", nullptr), 0);  // validation lets it pass
}

// Addresses are one-based in the row and indexes zero-based, so "B12" is row 11, column 1, and row
// 0 is refused. The row number as written must itself fit an int: 2147483648 overflows, although
// its index would fit. Neither output changes on failure.
TEST(CellAddress, ReadsAddresses) {
  struct Case {
    const char* text;
    int result;
    int row;
    int column;
  } cases[] = {
      {"B12", 0, 11, 1},            {"a1", 0, 0, 0},              {"AB1", 0, 0, 27},
      {"B0", ERROR_SYNTAX, -9, -9}, {"12", ERROR_SYNTAX, -9, -9}, {"B", ERROR_SYNTAX, -9, -9},
      {"B1x", ERROR_SYNTAX, -9, -9}, {"B-1", ERROR_SYNTAX, -9, -9}, {"B 1", ERROR_SYNTAX, -9, -9},
      {"", ERROR_SYNTAX, -9, -9},   {"A2147483648", ERROR_OVERFLOW, -9, -9},
      {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA1", ERROR_OVERFLOW, -9, -9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int row = -9, column = -9;
    EXPECT_EQ(xString::cell_address_to_index(c.text, &row, &column), c.result);
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(column, c.column);
  }
  EXPECT_EQ(xString::cell_address_to_index(nullptr, nullptr, nullptr), ERROR_SYNTAX);
}

TEST(CellAddress, WritesAddresses) {
  char out[32] = "x";
  EXPECT_EQ(xString::cell_index_to_address(0, 27, out), 0);
  EXPECT_STREQ(out, "AB1");
  // The longest address has 7 letters and 10 digits, 18 characters with the terminator.
  EXPECT_EQ(xString::cell_index_to_address(INT_MAX, INT_MAX, out), 0);
  EXPECT_STREQ(out, "FXSHRXX2147483648");
  EXPECT_EQ(xString::cell_index_to_address(-1, 0, out), ERROR_SYNTAX);
  EXPECT_STREQ(out, "");
  // The failure above emptied the buffer, so it is filled again to show that a negative column
  // clears it too.
  std::strcpy(out, "x");
  EXPECT_EQ(xString::cell_index_to_address(0, -1, out), ERROR_SYNTAX);
  EXPECT_STREQ(out, "");
}

}  // namespace
