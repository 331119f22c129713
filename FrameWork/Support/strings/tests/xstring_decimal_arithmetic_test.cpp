// Decimal string arithmetic: strip, normalise, add, subtract, multiply,
// compare and round numbers held as text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring.h"

namespace {

using Binary = int (*)(const char*, const char*, char*);

// The result is compared as text, so leading zeros, trailing zeros and a missing "0" before the
// point all count.
struct BinaryCase {
  const char* a;
  const char* b;
  const char* result;
};

// Add, subtract and multiply share one signature, so one loop serves them by function pointer. The
// buffer starts with "junk" to show that the result replaces old text, and SM_MAX + 1 leaves room
// for the terminator.
void check_binary(Binary op, const char* name, const BinaryCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    char out[xString::SM_MAX + 1] = "junk";
    EXPECT_EQ(0, op(cases[i].a, cases[i].b, out)) << name << " " << cases[i].a << ", " << cases[i].b;
    EXPECT_STREQ(cases[i].result, out) << name << " " << cases[i].a << ", " << cases[i].b;
  }
}

// The longer fraction sets the number of decimals, and trailing zeros stay: 99.5 + 0.5 is "100.0".
// Operands with the same sign keep their leading zeros, as in "008". With different signs the
// digits are subtracted and leading zeros go, so 0.75 + -0.25 is ".50".
TEST(XStringDecimalArithmetic, AddCarriesAndSigns) {
  const BinaryCase cases[] = {
      {"0.1", "0.2", "0.3"},     {"-5", "3", "-2"},       {"999", "1", "1000"},
      {"1.005", "2", "3.005"},   {"99.5", "0.5", "100.0"}, {".5", ".5", "1.0"},
      {"-2", "-3", "-5"},        {"5", "-7", "-2"},        {"5", "-5", "0"},
      {"007", "1", "008"},       {"0.75", "-0.25", ".50"}, {"1", "0.001", "1.001"},
  };
  check_binary(xString::sm_add, "add", cases, std::size(cases));
}

// Different signs turn into an addition: 2 - -3 is 5. Leading zeros of a difference are dropped up
// to the point, so 10.5 - 10.5 is ".0", while 5 - 5, with no point, keeps one "0".
TEST(XStringDecimalArithmetic, SubtractBorrowsAndSigns) {
  const BinaryCase cases[] = {
      {"3", "5", "-2"},        {"5", "5", "0"},         {"0.75", "0.25", ".50"},
      {"10.5", "10.5", ".0"},  {"1000", "1", "999"},    {"100.00", "0.01", "99.99"},
      {"-2", "-5", "3"},       {"-2", "3", "-5"},       {"2", "-3", "5"},
      {"-5", "-2", "-3"},      {"1", "0.001", ".999"}, {"0.5", "1.25", "-.75"},
  };
  check_binary(xString::sm_subtract, "subtract", cases, std::size(cases));
}

// The product has as many decimals as both operands together, untrimmed: 0.5 * 0.2 has one and one
// and gives "0.10".
TEST(XStringDecimalArithmetic, MultiplySignsAndPointPlacement) {
  const BinaryCase cases[] = {
      {"-2", "-3", "6"},          {"-0.5", "4", "-2.0"},     {"0.01", "0.01", "0.0001"},
      {"12.5", "100", "1250.0"},  {"0.5", "0.2", "0.10"},    {"99", "99", "9801"},
      {"3", "-7", "-21"},         {"0", "123", "0"},         {"123456789", "987654321", "121932631112635269"},
  };
  check_binary(xString::sm_multiply, "multiply", cases, std::size(cases));
}

// SM_MAX is 63. An operand that is too long and a result that is too long both return
// ERROR_OVERFLOW and leave the output empty.
TEST(XStringDecimalArithmetic, ResultsBeyondTheBufferOverflow) {
  char out[xString::SM_MAX + 1];
  // 64 characters or more in an operand
  std::string too_long(xString::SM_MAX + 1, '1');
  EXPECT_EQ(ERROR_OVERFLOW, xString::sm_multiply(too_long.c_str(), "-2", out));
  EXPECT_STREQ("", out);
  // 63 nines times 10 gives 64 digits, and 63 nines plus 1 as well
  std::string nines(xString::SM_MAX, '9');
  EXPECT_EQ(ERROR_OVERFLOW, xString::sm_multiply(nines.c_str(), "10", out));
  EXPECT_STREQ("", out);
  EXPECT_EQ(ERROR_OVERFLOW, xString::sm_add(nines.c_str(), "1", out));
  EXPECT_STREQ("", out);
  std::string eights(xString::SM_MAX, '8');
  // An operand of full length is allowed. Nothing carries out of the first digit here, so the sum
  // still has 63 digits.
  EXPECT_EQ(0, xString::sm_add(eights.c_str(), "1", out));
  EXPECT_EQ(std::string(xString::SM_MAX - 1, '8') + "9", out);
}

TEST(XStringDecimalArithmetic, NullArgumentsAreRefused) {
  char out[xString::SM_MAX + 1];
  EXPECT_EQ(ERROR_PARAMETER, xString::sm_add(nullptr, "1", out));
  EXPECT_EQ(ERROR_PARAMETER, xString::sm_subtract("1", "1", nullptr));
  EXPECT_EQ(ERROR_PARAMETER, xString::sm_multiply("1", nullptr, out));
  EXPECT_EQ(ERROR_PARAMETER, xString::sm_strip_format(nullptr));
  EXPECT_EQ(ERROR_PARAMETER, xString::sm_round(nullptr, 2));
  // A comparison returns a truth value and no error code, so null texts come back as 0, not less.
  EXPECT_EQ(0, xString::sm_lessthan(nullptr, nullptr));
}

// Decimals are compared as if padded with zeros, so 2.5 equals 2.50, and a missing whole part
// counts as 0. Between two negatives the order turns round: -2.5 is less than -2.45. Leading zeros
// do count towards the length of the whole part, so "7" is less than "007" and not equal to it.
TEST(XStringDecimalArithmetic, Comparisons) {
  struct Case {
    const char* a;
    const char* b;
    int less;
    int equal;
  } cases[] = {
      {"-5", "-3", 1, 0},   {"-3", "-5", 0, 0},  {"2.5", "2.50", 0, 1}, {".5", "0.50", 0, 1},
      {"-1", "0", 1, 0},    {"0", "-1", 0, 0},   {"9", "10", 1, 0},     {"1.5", "1.49", 0, 0},
      {"7", "007", 1, 0},   {"-.5", "-0.5", 0, 1}, {"-2.5", "-2.45", 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.less, xString::sm_lessthan(c.a, c.b)) << c.a << " < " << c.b;
    EXPECT_EQ(c.equal, xString::sm_equal(c.a, c.b)) << c.a << " = " << c.b;
  }
}

// Text without digits, such as "" or "-", counts as zero, but a second point makes it no zero.
// Decimals are counted from the first point to the next character that is no digit: two in
// "12.50%", one in "0.0.0".
TEST(XStringDecimalArithmetic, ZeroTestAndDecimalCount) {
  struct Case {
    const char* text;
    int zero;
    int decimals;
  } cases[] = {
      {"-0.000", 1, 3}, {"0.0.0", 0, 1}, {"", 1, 0},     {"-", 1, 0},    {"0", 1, 0},
      {"0.01", 0, 2},   {"12.50%", 0, 2}, {"12.", 0, 0}, {"12", 0, 0},   {".5", 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.zero, xString::sm_is_zero(c.text)) << c.text;
    EXPECT_EQ(c.decimals, xString::sm_get_decimal_count(c.text)) << c.text;
  }
  // The text has 65 characters, above SM_MAX, and is counted as having no decimals.
  std::string long_text = "1." + std::string(xString::SM_MAX, '5');
  EXPECT_EQ(0, xString::sm_get_decimal_count(long_text.c_str()));
}

using Transform = int (*)(char*, char*);

// The three forms differ in what they keep. The plain one drops even the point, so "$1,234.50"
// becomes "123450"; the decimal one keeps it; the accounting one also turns parentheses into a
// minus. Leading zeros go down to one digit, but behind a minus the plain form leaves them.
TEST(XStringDecimalArithmetic, StripFormats) {
  struct Case {
    Transform strip;
    const char* text;
    const char* result;
  } cases[] = {
      {xString::sm_strip_format, "0012", "12"},
      {xString::sm_strip_format, "000", "0"},
      {xString::sm_strip_format, "$1,234.50", "123450"},
      {xString::sm_strip_format, "-007", "-007"},
      {xString::sm_strip_format_decimal, "00.50", "0.50"},
      {xString::sm_strip_format_decimal, "$ 1,234.50", "1234.50"},
      {xString::sm_strip_format_decimal, "000", "0"},
      {xString::sm_strip_format_accounting, "(1,234.50)", "-1234.50"},
      {xString::sm_strip_format_accounting, "$(0.25)", "-0.25"},
  };
  for (const Case& c : cases) {
    char out[xString::SM_MAX + 1];
    // The cast lets string literals in: with a separate output the source is just read.
    EXPECT_EQ(0, c.strip(const_cast<char*>(c.text), out)) << c.text;
    EXPECT_STREQ(c.result, out) << c.text;
  }
  char in_place[] = "0,012";
  EXPECT_EQ(0, xString::sm_strip_format(in_place));
  EXPECT_STREQ("12", in_place);
}

// Normalising cuts or pads to the number of decimals and never rounds: "1,234.5" with 0 gives
// "1234". It puts a 0 before a bare point and drops characters that aren't part of a number.
TEST(XStringDecimalArithmetic, NormalizeAndTrailingPrecision) {
  struct Case {
    const char* text;
    int decimals;
    const char* normalized;
  } cases[] = {
      {"12.345", 1, "12.3"}, {"12", 2, "12.00"}, {".5", 2, "0.50"}, {"-", 1, "-0.0"},
      {"1,234.5", 0, "1234"}, {"-.25", 3, "-0.250"}, {"1.2x3", 2, "1.23"},
  };
  for (const Case& c : cases) {
    char out[xString::SM_MAX + 1];
    EXPECT_EQ(0, xString::sm_normalize(const_cast<char*>(c.text), c.decimals, out)) << c.text;
    EXPECT_STREQ(c.normalized, out) << c.text;
  }
  char wide[xString::SM_MAX + 1] = "1";
  // One digit, the point and 63 decimals make 65 characters, so the text is emptied.
  EXPECT_EQ(ERROR_OVERFLOW, xString::sm_normalize(wide, xString::SM_MAX));
  EXPECT_STREQ("", wide);
  char huge[xString::SM_MAX + 1] = "1.5";
  EXPECT_EQ(ERROR_OVERFLOW, xString::sm_normalize(huge, 1 << 30));

  // Trimming works behind the point only, so "100" keeps its zeros. The point goes once no decimal
  // is left, and ".0" becomes empty.
  struct Trim {
    const char* text;
    const char* result;
  } trims[] = {{"12.500", "12.5"}, {"12.00", "12"}, {".0", ""}, {"100", "100"}, {"100.0", "100"}};
  for (const Trim& t : trims) {
    char buffer[xString::SM_MAX + 1];
    std::strcpy(buffer, t.text);
    EXPECT_EQ(0, xString::sm_remove_trailing_precision(buffer));
    EXPECT_STREQ(t.result, buffer) << t.text;
  }
}

// Rounding works on the decimal digits, so 0.995 is an exact half and gives 1.00, which a binary
// double would miss. A carry can lengthen the number, as 9.96 to 10.0. Text with no more decimals
// than asked stays as it is, without padding, even for a huge count.
TEST(XStringDecimalArithmetic, RoundToDecimalsHalvesAwayFromZero) {
  struct Case {
    const char* text;
    int decimals;
    const char* result;
  } cases[] = {
      {"2.45", 1, "2.5"},  {"9.96", 1, "10.0"}, {"-1.25", 1, "-1.3"}, {"1.24", 1, "1.2"},
      {"1.5", 3, "1.5"},   {"2.5", 0, "3"},     {"-2.5", 0, "-3"},    {"2.4", 0, "2"},
      {"0.995", 2, "1.00"}, {"7", 2, "7"},           {"1.25", 1 << 30, "1.25"},
  };
  for (const Case& c : cases) {
    char out[xString::SM_MAX + 1];
    EXPECT_EQ(0, xString::sm_round(const_cast<char*>(c.text), c.decimals, out)) << c.text;
    EXPECT_STREQ(c.result, out) << c.text << " to " << c.decimals;
  }
}

// Without a count the number is rounded to a whole in place, and an exact half goes to the even
// neighbour: 2.5 to 2, 3.5 to 4. "2.500" is still a half, "2.51" is above it. The form above with
// 0 decimals gives 3 for 2.5.
TEST(XStringDecimalArithmetic, RoundToWholeHalvesToEven) {
  struct Case {
    const char* text;
    const char* result;
  } cases[] = {
      {"2.5", "2"},   {"3.5", "4"},  {"-3.5", "-4"}, {"-2.5", "-2"}, {"2.51", "3"},
      {"-1.7", "-2"}, {"2.49", "2"}, {"2.500", "2"}, {"9.5", "10"},  {"4.000", "4"},
      {"12", "12"},
  };
  for (const Case& c : cases) {
    char buffer[xString::SM_MAX + 1];
    std::strcpy(buffer, c.text);
    EXPECT_EQ(0, xString::sm_round(buffer));
    EXPECT_STREQ(c.result, buffer) << c.text;
  }
}

}  // namespace
