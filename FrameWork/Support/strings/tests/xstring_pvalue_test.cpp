// Reading packed measures: classes by unit, scaling to hundredths (inches
// to ten-thousandths), signs, "!important" and each kind of failure.
#include "FrameWork/Support/strings/xstring_pvalue.h"

#include "FrameWork/Support/core/result_codes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <ios>

using namespace xString;

namespace {
// Gives the 26-bit two's complement form of a signed value. For -300 that is 0x4000000 - 300 =
// 0x3FFFED4; without the mask the upper bits of the negative number would run into the class and
// flag bits.
constexpr uint32_t field(int value) { return static_cast<uint32_t>(value) & PT_VALUE_MASK; }
}  // namespace

TEST(StringToPvalue, ReadsMeasures) {
  // The expected word is the class, the scaled number and perhaps the flag joined by OR: "12pt" is
  // PT_PT with 12 * 100 = 1200, and "1.5in" is PT_IN with 1.5 * 10000 = 15000.
  struct Case {
    const char* text;
    uint32_t word;
  } cases[] = {
      {"12", PT_INT | 1200},
      {"  12  ", PT_INT | 1200},
      {"+3", PT_SIGNED_INT | 300},
      {"-3", PT_SIGNED_INT | field(-300)},
      {".5", PT_INT | 50},
      {"1.239", PT_INT | 123},  // truncated to hundredths
      {"12pt", PT_PT | 1200},
      {"12 PT", PT_PT | 1200},
      {"1.5em", PT_EM | 150},
      {"-2px", PT_PX | field(-200)},
      {"50%", PT_PERCENT | 5000},
      {"50&#37;", PT_PERCENT | 5000},
      {"3khz", PT_KHZ | 300},
      {"90deg", PT_DEG | 9000},
      {"2s", PT_S | 200},
      {"1.5in", PT_IN | 15000},  // ten-thousandths of an inch
      {"-0.25in", PT_IN | field(-2500)},
      {"10px !important", PT_PX | 1000 | PT_IMPORTANT},
      {"10px!IMPORTANT", PT_PX | 1000 | PT_IMPORTANT},
      {"671088.63", PT_INT | 0x3FFFFFF},  // a plain number may use all 26 bits
  };
  for (const Case& c : cases) {
    // The start value has bits set all over, so a reader that only added its bits to the old word
    // would fail the comparison.
    uint32_t word = 0xDEADBEEF;
    EXPECT_EQ(string_to_pvalue(c.text, &word), 0) << c.text;
    EXPECT_EQ(word, c.word) << c.text;
  }
}

TEST(StringToPvalue, FailuresLeaveTheOutputAlone) {
  // Classes with a sign have half the range of a plain number. 335544.32 scales to 33554432, which
  // is the sign bit itself, so it cannot be a positive value; the negative of the same size is
  // refused as well.
  struct Case {
    const char* text;
    int result;
  } cases[] = {
      {"", PV_ERROR_SYNTAX},
      {"auto", PV_ERROR_SYNTAX},
      {"5.", PV_ERROR_SYNTAX},
      {".", PV_ERROR_SYNTAX},
      {"1.2.3", PV_ERROR_SYNTAX},
      {"134217729", PV_ERROR_OVERFLOW},  // a digit after 13,421,772
      {"-335544.32", PV_ERROR_OVERFLOW},
      {"335544.32pt", PV_ERROR_OVERFLOW},  // would read back as negative
      {"12parsec", PV_ERROR_UNKNOWN_UNITS},
      {"12qq", PV_ERROR_UNKNOWN_UNITS},
      {"12 px x", PV_ERROR_UNKNOWN_UNITS},
      {"12px !urgent", PV_ERROR_KEYWORD},
      {"12px !", PV_ERROR_KEYWORD},
  };
  for (const Case& c : cases) {
    // The marker must survive each failure, so a caller can keep a default in the variable and
    // ignore a bad text.
    uint32_t word = 0xDEADBEEF;
    EXPECT_EQ(string_to_pvalue(c.text, &word), c.result) << c.text;
    EXPECT_EQ(word, 0xDEADBEEFu) << c.text;
  }
  EXPECT_EQ(string_to_pvalue(nullptr, nullptr), PV_ERROR_SYNTAX);
}

TEST(StringToPvalue, LongFractionsAreCutNotRejected) {
  uint32_t word = 0;
  EXPECT_EQ(string_to_pvalue("13421773.123456789", &word), PV_ERROR_OVERFLOW);  // 1342177312 > 2^26
  // Digits after the second decimal are dropped before they can count towards an overflow, so the
  // long fraction still reads as 100 hundredths.
  EXPECT_EQ(string_to_pvalue("1.00000000000000000000001", &word), 0);
  EXPECT_EQ(word, PT_INT | 100);
}

// Writing a measure back gives a text that reads as the same measure.
TEST(PvalueToString, WritesNumberAndUnit) {
  // The two texts are the same in every row because each input is already in its shortest form.
  // "-0.1pt" matters: it is stored as -10, whose whole part is 0, so the minus sign has to be
  // written separately.
  struct Case {
    const char* text;
    const char* written;
  } cases[] = {
      {"1", "1"},       {"1.5", "1.5"},   {"0.25", "0.25"}, {"-2", "-2"},     {"+3", "+3"},
      {"12pt", "12pt"}, {"-1.5em", "-1.5em"}, {"50%", "50%"}, {"1.2345in", "1.2345in"},
      {"671088.63", "671088.63"}, {"0", "0"}, {"-1.5pt", "-1.5pt"}, {"0.125in", "0.125in"},
      {"+12", "+12"}, {"-0.1pt", "-0.1pt"}, {"3in !important", "3in !important"},
  };
  for (const Case& c : cases) {
    uint32_t value = 0;
    // A failed read ends the test here, as there would be no measure worth writing back.
    ASSERT_EQ(xString::string_to_pvalue(c.text, &value), 0) << c.text;
    char output[32];
    EXPECT_EQ(xString::pvalue_to_string(value, output), 0);
    EXPECT_STREQ(output, c.written) << c.text;
  }
  // A null output is refused even though the word itself is a valid one.
  EXPECT_EQ(xString::pvalue_to_string(0, nullptr), ERROR_PARAMETER);
}

// Words whose text is not a number: markers, keywords, colours, characters,
// flags and error kinds, with the result each answers.
TEST(PvalueToString, WritesSpecialWords) {
  // A text is expected beside every result, since an error does not mean that nothing was written.
  // Colours keep red in the lowest byte, so 0x00563412 is written as #123456. Error kinds count in
  // steps of 0x00400000: 0x03C00000 is kind 15, and the PT_IMPORTANT bit adds 16, which leads to
  // the general "(error)".
  struct Case {
    uint32_t word;
    const char* written;
    int result;
  } cases[] = {
      {PT_IMPLIED, "(default)", 0},
      {PT_MIXED, "(mixed)", 0},
      {PT_KEYWORD | PT_AUTO, "auto", 0},
      {PT_KEYWORD | PT_INHERIT | PT_IMPORTANT, "inherit !important", 0},
      {PT_KEYWORD | PT_NONE, "none", 0},
      {PT_KEYWORD | 1, "", ERROR_FUNCTION_NOT_SUPPORTED},
      {PT_RGB | 0xFF, "#FF0000", 0},
      {PT_RGB | 0x00563412, "#123456", 0},
      {PT_RGB | PT_RGB_HEAP_FLAG | 0xFF, "", ERROR_EOD},
      {PT_CHAR | 65, "A", 0},
      {PT_BOOL | 1, "true", 0},
      {PT_BOOL, "false", 0},
      {PT_ERROR | 0x00400000, "(error-syntax)", ERROR_SOFT},
      {PT_ERROR | 0x03C00000, "(error-sharthand)", ERROR_SOFT},
      {PT_ERROR | PT_IMPORTANT | 0x00400000, "(error)", ERROR_SOFT},  // kind 17
      {PT_IN_100 | 150, "1.5in", 0},
      {PT_SCALAR | 100, "1", ERROR_FUNCTION_NOT_SUPPORTED},  // the number stays
      {0x78000000u | 200, "2", ERROR_FUNCTION_NOT_SUPPORTED},  // unnamed class
      {PT_UNTRANSLATED, "-0.03", ERROR_FUNCTION_NOT_SUPPORTED},
  };
  for (const Case& c : cases) {
    // Starting from "junk" proves that the rows with an empty text really had it written.
    char output[32] = "junk";
    EXPECT_EQ(pvalue_to_string(c.word, output), c.result) << std::hex << c.word;
    EXPECT_STREQ(output, c.written) << std::hex << c.word;
  }
}

TEST(StringToPvalue, SpacesCapitalsAndImportant) {
  // A unit must match as a whole, so "12pixel" is not read as "px" with a tail, and "!imp" is not
  // enough for the keyword. Spaces may stand on either side of the "!".
  struct Case {
    const char* text;
    int result;
    uint32_t word;
  } cases[] = {
      {"12 PX", 0, PT_PX | 1200},
      {"12pixel", PV_ERROR_UNKNOWN_UNITS, 0},
      {"12pt! IMPORTANT", 0, PT_PT | 1200 | PT_IMPORTANT},
      {"12pt !imp", PV_ERROR_KEYWORD, 0},
      {"12pt x", PV_ERROR_UNKNOWN_UNITS, 0},
      {"3in !important", 0, PT_IN | 30000 | PT_IMPORTANT},
      {"\v12", PV_ERROR_SYNTAX, 0},  // VT is not white space here
  };
  for (const Case& c : cases) {
    uint32_t word = 0;
    EXPECT_EQ(string_to_pvalue(c.text, &word), c.result) << c.text;
    // The word column is only a filler in the failing rows, so it is compared after a success
    // alone.
    if (c.result == 0) {
      EXPECT_EQ(word, c.word) << c.text;
    }
  }
}

// The number texts against the printf form they replace ("%lld.%0*lld",
// trailing zeros and a bare point taken off): every field value near the
// edges and a stride through the rest, for a plain, a signed, an inch and a
// point class.
TEST(PvalueToString, NumbersMatchThePrintfForm) {
  auto reference = [](uint32_t word) {
    const uint32_t unit_class = word & PT_MASK;
    const uint32_t value_field = word & PT_VALUE_MASK;
    long long number = value_field;
    // In every class but PT_INT the upper half of the field is negative: 0x3FFFFFF reads as -1
    // there and as 67108863 in a plain number.
    if (unit_class != PT_INT && (value_field & PT_SIGN_BIT)) number = static_cast<long long>(value_field) - 0x4000000LL;
    const bool inches = unit_class == PT_IN;
    const long long scale = inches ? 10000 : 100;
    // The sign is taken off first because integer division loses it: -50 / 100 is 0, and "-0.5"
    // would come out as "0.5".
    const long long magnitude = number < 0 ? -number : number;
    char text[48];
    // The fraction is padded with zeros to its full width, so 5 hundredths give "0.05" and not
    // "0.5".
    int length = std::snprintf(text, 24, "%s%lld.%0*lld", number < 0 ? "-" : "", magnitude / scale, inches ? 4 : 2,
                               magnitude % scale);
    while (length > 0 && text[length - 1] == '0') text[--length] = 0;
    // The point goes last, after the zeros. It also stops the loop above from eating into the
    // whole part: "100.00" becomes "100." and then "100".
    if (length > 0 && text[length - 1] == '.') text[--length] = 0;
    std::string out = text;
    // Zero gets no plus sign, even in the signed class.
    if (unit_class == PT_SIGNED_INT && number > 0) out = "+" + out;
    return out;
  };
  int checked = 0;
  for (const uint32_t unit_class : {PT_INT, PT_SIGNED_INT, PT_IN, PT_PT}) {
    std::string suffix;
    {
      // The unit text is learned from one sample by cutting off the number: 100 in PT_PT is
      // written "1pt", the reference gives "1", and "pt" remains.
      char unit[40];
      ASSERT_EQ(pvalue_to_string(unit_class | 100, unit), 0);
      suffix = unit + reference(unit_class | 100).size();
    }
    // Steps of 1 cover 20000 values at the bottom, at the top and on both sides of the sign bit,
    // where borrowing and sign errors would show; the rest goes in steps of 997.
    for (uint32_t f = 0; f <= PT_VALUE_MASK; f += (f < 20000 || f > PT_VALUE_MASK - 20000 ||
                                                    (f > PT_SIGN_BIT - 20000 && f < PT_SIGN_BIT + 20000))
                                                       ? 1
                                                       : 997) {
      char text[40];
      // ASSERT ends the test at the first difference, where EXPECT could print a message for each
      // of many thousands of values.
      ASSERT_EQ(pvalue_to_string(unit_class | f, text), 0) << std::hex << (unit_class | f);
      ASSERT_EQ(std::string(text), reference(unit_class | f) + suffix) << std::hex << (unit_class | f);
      ++checked;
    }
  }
  // Guards against a loop that ends early: the steps give about 147,000 values for each class,
  // some 589,000 in all.
  EXPECT_GT(checked, 300000);
}
