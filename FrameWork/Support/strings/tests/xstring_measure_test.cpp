// Packed measures as lengths: twips and pixel conversions with their
// truncation and rounding, whole numbers in the word, and arithmetic.
#include "FrameWork/Support/strings/xstring_measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ios>
#include <limits>

#include "FrameWork/Support/core/result_codes.h"

using namespace xString;

namespace {
// Checks conversions between packed measure words and twips, pixels and plain numbers, largely as
// tables of an input and the result wanted. A word joins unit bits to a signed value field,
// counted in hundredths for points, so PT_PT | 1200 is 12 points or 240 twips. field() cuts a
// negative number down to that value field, as its sign bits would otherwise spill into the unit
// bits. Some conversions return a code and write through a pointer; those that return a word
// answer PT_UNTRANSLATED when they have no result.
constexpr uint32_t field(int value) { return static_cast<uint32_t>(value) & PT_VALUE_MASK; }
}  // namespace

// A percentage needs a base: 50.00 percent of 1000 is 500, and a base of zero or less gives 4320,
// half of 8640. The em rows come to twice the font base, with 240 taken for a base of zero.
TEST(PvToTwips, ConvertsEachLengthClass) {
  struct Case {
    uint32_t word;
    int percent_base, font_base;
    int twips;
    int result;
  } cases[] = {
      {PT_PT | 1200, 0, 0, 240, 0},
      {PT_IN | 10000, 0, 0, 1440, 0},
      {PT_IN_100 | 100, 0, 0, 1445, 0},  // the inch-in-hundredths factor is 7227/500
      {PT_EM | 100, 0, 0, 480, 0},
      {PT_EX | 100, 0, 0, 240, 0},
      {PT_EM | 100, 0, 300, 600, 0},
      {PT_PERCENT | 5000, 0, 0, 4320, 0},
      {PT_PERCENT | 5000, -5, 0, 4320, 0},
      {PT_PERCENT | 5000, 1000, 0, 500, 0},
      {PT_MM | 1000, 0, 0, 568, 0},
      {PT_CM | 100, 0, 0, 568, 0},
      {PT_PC | 100, 0, 0, 240, 0},
      {PT_PX | 1333, 0, 0, 200, 0},
      {PT_INT | 1333, 0, 0, 200, 0},
      {PT_PT | field(-1299), 0, 0, -259, 0},  // truncates toward zero
      {PT_PT | field(-0x2000000), 0, 0, -6710886, 0},  // the field's end, no 32-bit wrap
      {PT_STRING | 5, 0, 0, 0, ERROR_FUNCTION_NOT_SUPPORTED},
      {PT_DEG | 1333, 0, 0, 2000, ERROR_EOD},
  };
  for (const Case& c : cases) {
    // Both failing rows expect a write too, so the start value is one that no row expects.
    int twips = 12345;
    EXPECT_EQ(pv_to_twips(c.word, &twips, c.percent_base, c.font_base), c.result) << std::hex << c.word;
    EXPECT_EQ(twips, c.twips) << std::hex << c.word;
  }
  EXPECT_EQ(pv_to_twips(PT_PT | 100, static_cast<int*>(nullptr)), 0);
}

TEST(PvToTwips, NarrowFormsClampAndKeepOutputOnFailure) {
  short s = 7;
  EXPECT_EQ(pv_to_twips(PT_PT | 0x1FFFFFF, &s), 0);
  EXPECT_EQ(s, 32767);
  EXPECT_EQ(pv_to_twips(PT_PT | field(-0x2000000), &s), 0);
  EXPECT_EQ(s, -32768);
  // Set again so that the 7 found after the failure proves the output untouched. The int form
  // differs: it writes a value and then reports the error.
  s = 7;
  EXPECT_EQ(pv_to_twips(PT_DEG | 100, &s), ERROR_EOD);
  EXPECT_EQ(s, 7);

  unsigned short u = 7;
  EXPECT_EQ(pv_to_twips(PT_PT | 0x1FFFFFF, &u), 0);
  EXPECT_EQ(u, 65535);
  EXPECT_EQ(pv_to_twips(PT_PT | field(-500), &u), 0);
  EXPECT_EQ(u, 0);  // a negative length is no unsigned count

  // 12 points are 240 twips, at 15 twips to the pixel.
  EXPECT_EQ(pv_to_pixels(PT_PT | 1200, &s), 0);
  EXPECT_EQ(s, 16);
  EXPECT_EQ(pv_to_pixels(PT_PT | field(-500), &u), 0);
  EXPECT_EQ(u, 0);
  int i = 0;
  EXPECT_EQ(pv_to_pixels(PT_PT | field(-1200), &i), 0);
  EXPECT_EQ(i, -16);
  EXPECT_EQ(pv_to_pixels(PT_DEG | 1333, &i), ERROR_EOD);
  EXPECT_EQ(i, 2000);  // what the twips conversion wrote
}

// Rounding works on the hundredths: 31 twips are 155, and the remainder of 55 takes them up to
// 200. Value bits in the unit argument are ignored, as PT_MM | 12345 shows. Ems and percentages
// give PT_UNTRANSLATED, since the call takes no base for them.
TEST(TwipsToPv, ConvertsAndRoundsToWholeHundreds) {
  struct Case {
    int twips;
    uint32_t unit;
    int round;
    uint32_t word;
  } cases[] = {
      {1440, PT_IN_100, 0, PT_IN_100 | 100},
      {1440, PT_IN, 0, PT_IN | 10000},
      {30, PT_PT, 1, PT_PT | 100},  // 150: exactly 50 rounds down
      {31, PT_PT, 1, PT_PT | 200},  // 155
      {30, PT_PT, 0, PT_PT | 150},
      {-31, PT_PT, 1, PT_PT | field(-100)},  // negative remainders go toward zero
      {567, PT_MM | 12345, 0, PT_MM | 1000},
      {567, PT_CM, 0, PT_CM | 100},
      {15, PT_PX, 0, PT_PX | 100},
      {24, PT_PC, 0, PT_PC | 10},
      {100, PT_EM, 0, PT_UNTRANSLATED},
      {100, PT_PERCENT, 1, PT_UNTRANSLATED},
  };
  for (const Case& c : cases)
    EXPECT_EQ(twips_to_pv(c.twips, c.unit, c.round), c.word) << c.twips << " " << std::hex << c.unit;
}

TEST(PvNumbers, WholeNumbersAndMarkers) {
  int n = 0;
  EXPECT_EQ(pv_to_int(int_to_pv(42), &n), 0);
  EXPECT_EQ(n, 42);
  EXPECT_EQ(int_to_pv(-3), PT_SIGNED_INT | field(-300));
  EXPECT_EQ(pv_to_int(int_to_pv(-3), &n), 0);
  EXPECT_EQ(n, -3);
  EXPECT_EQ(pv_to_int(PT_SIGNED_INT | field(-150), &n), 0);
  EXPECT_EQ(n, -1);  // truncates toward zero
  EXPECT_EQ(pv_to_int(PT_PT | 100, &n), ERROR_SOFT);
  EXPECT_EQ(n, -1);
  // Here -1 and -2 stand for markers and not for numbers; -3 is an ordinary number again.
  EXPECT_EQ(pt_int_to_pv(-1), PT_IMPLIED);
  EXPECT_EQ(pt_int_to_pv(-2), PT_MIXED);
  EXPECT_EQ(pt_int_to_pv(-3), int_to_pv(-3));
  EXPECT_EQ(pv_to_data(PT_PT | field(-250), &n), 0);
  EXPECT_EQ(n, -250);

  EXPECT_EQ(pv_has_data(0), 0);
  EXPECT_EQ(pv_has_data(PT_IMPLIED), 0);
  EXPECT_EQ(pv_has_data(PT_MIXED), 0);
  // The failure marker counts as data, so a failed conversion has to be found by comparing with
  // PT_UNTRANSLATED.
  EXPECT_EQ(pv_has_data(PT_UNTRANSLATED), 1);

  uint32_t word = 0;
  EXPECT_EQ(pixels_to_pv(12, &word), 0);
  EXPECT_EQ(word, PT_PX | 1200);
  EXPECT_EQ(twips_to_pixels(-29, &n), 0);
  EXPECT_EQ(n, -1);

  int first = 0, second = 0;
  uint32_t type = 0;
  // The second number fills bits 11 to 21 as a signed 11-bit value, so 0x7FF reads back as -1. The
  // type bits are returned in place, not shifted down.
  uint32_t scalar = PT_SCALAR | 0x00C00000u | (0x7FFu << 11) | 5;
  EXPECT_EQ(pv_complex_to_values(scalar, &first, &second, &type), 0);
  EXPECT_EQ(first, 5);
  EXPECT_EQ(second, -1);
  EXPECT_EQ(type, 0x00C00000u);
  EXPECT_EQ(pv_complex_to_values(scalar, &first, nullptr, nullptr), 0);
}

// The field holds -2^25 to 2^25 - 1, so the negative end fits where the same positive number
// overflows. A refused number still writes the word, as PT_UNTRANSLATED.
TEST(PvNumbers, FloatAndIntToValueRejectWhatTheFieldCannotHold) {
  struct Case {
    float x;
    int result;
    uint32_t word;
  } cases[] = {
      {2.5f, 0, 2},  // ties to even
      {3.5f, 0, 4},
      {-1.4f, 0, field(-1)},
      {33554431.0f, ERROR_OVERFLOW, PT_UNTRANSLATED},  // rounds to 2^25 in float
      {-33554432.0f, 0, field(-33554432)},
      {std::numeric_limits<float>::infinity(), ERROR_OVERFLOW, PT_UNTRANSLATED},
      {std::nanf(""), ERROR_OVERFLOW, PT_UNTRANSLATED},
      {1e20f, ERROR_OVERFLOW, PT_UNTRANSLATED},
  };
  for (const Case& c : cases) {
    uint32_t word = 0;
    EXPECT_EQ(float_type_to_pv_value(c.x, &word), c.result) << c.x;
    EXPECT_EQ(word, c.word) << c.x;
  }
  uint32_t word = 0;
  EXPECT_EQ(int_type_to_pv_value(0x1FFFFFF, &word), 0);
  EXPECT_EQ(word, 0x1FFFFFFu);
  EXPECT_EQ(int_type_to_pv_value(0x2000000, &word), ERROR_OVERFLOW);
  EXPECT_EQ(word, PT_UNTRANSLATED);
}

// Both words must have one unit, except that a plain whole number takes the unit of the other:
// 5.00 points less 2 leaves 3.00 points.
TEST(PvArithmetic, ClassesRangeAndDivisionByZero) {
  const uint32_t pt5 = PT_PT | 500;
  EXPECT_EQ(pv_add(PT_PT | 100, PT_PX | 100), PT_UNTRANSLATED);
  EXPECT_EQ(pv_add(PT_PT | 100, PT_PT | PT_IMPORTANT | 250), PT_PT | 350);  // flag not carried
  EXPECT_EQ(pv_subtract(pt5, int_to_pv(2)), PT_PT | 300);
  EXPECT_EQ(pv_subtract(pt5, PT_PT | 700), PT_PT | field(-200));
  EXPECT_EQ(pv_subtract(pt5 | PT_IMPORTANT, 0), pt5 | PT_IMPORTANT);
  EXPECT_EQ(pv_subtract(pt5, PT_PX | 100), PT_UNTRANSLATED);

  EXPECT_EQ(pv_divide(PT_PT | 300, 2.0f), PT_PT | 150);
  EXPECT_EQ(pv_divide(PT_PT | 300, 0.0f), PT_UNTRANSLATED);
  EXPECT_EQ(pv_divide(PT_PT | 300, std::nanf("")), PT_UNTRANSLATED);
  EXPECT_EQ(pv_multiply(PT_PT | field(-200), 1.5f), PT_PT | field(-300));
  EXPECT_EQ(pv_multiply(PT_PT | 200, std::numeric_limits<float>::infinity()), PT_UNTRANSLATED);
  EXPECT_EQ(pv_multiply(PT_PT | 0x1000000, 2.0f), PT_UNTRANSLATED);  // past the field

  EXPECT_EQ(pv_normalize_units(PT_PT, PT_PT | PT_IMPORTANT | 100), PT_PT | PT_IMPORTANT | 100);
  // One inch is 1440 twips, or 72.00 points.
  EXPECT_EQ(pv_normalize_units(PT_PT, PT_IN | 10000), PT_PT | 7200);
  EXPECT_EQ(pv_normalize_units(PT_EM, PT_PT | 100), PT_UNTRANSLATED);
}
