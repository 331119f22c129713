// Measures through twips and back, arithmetic on value words, and the word
// tests, with the constants of both conversion directions.
#include <gtest/gtest.h>

#include <climits>

#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// A value word holds its unit in the high bits and, for a measure, a signed 26-bit number below
// them, counted in hundredths: 0x40000000 | 1500 is 15px, which at 15 twips a pixel gives 225. The
// unit 0x68000000 counts in ten-thousandths instead, so 10000 is one inch, 1440 twips.
TEST(PvalueUnits, ToTwips) {
  struct twips_case { uint32_t word; int percent_base; int twips; int rc; };
  const twips_case cases[] = {
      {0x00000000u | 1500, 0, 225, 0},         // plain 15 (as pixels)
      {0x40000000u | 1500, 0, 225, 0},         // 15px
      {0x80000000u | 1200, 0, 240, 0},         // 12pt
      {0x18000000u | 5000, 8640, 4320, 0},     // 50%
      {0x18000000u | 5000, 0, 4320, 0},        // 50% of the default base
      {0x10000000u | 500, 0, 284, 0},          // 5mm
      {0x20000000u | 100, 0, 568, 0},          // 1cm
      {0x68000000u | 10000, 0, 1440, 0},       // 1in, four decimals
      {0x30000000u | 100, 0, 1445, 0},         // the second inch unit
      {0x70000000u | 100, 0, 240, 0},          // 1pc
      {0x50000000u | 100, 0, 480, 0},          // 1em of 12pt
      {0x60000000u | 100, 0, 240, 0},          // 1ex
      {0x38000003u, 0, 45, 0},                 // medium border
      {0x38000009u, 0, 20, 0},
      {0x08000000u | 0x03FFFF9Cu, 0, -15, 0},  // signed -1
      {0xF8000010u, 0, 0, ERROR_FUNCTION_NOT_SUPPORTED},
      {0x90000000u | 100, 0, 150, ERROR_EOD},  // 1deg: no length
  };
  for (const twips_case& c : cases) {
    // Starting at -99 shows that the result is stored even when the call returns an error: 0 for
    // 0xF8000010 and 150 for the degree word.
    int twips = -99;
    EXPECT_EQ(sgml_element::pv_to_twips(c.word, &twips, c.percent_base), c.rc) << std::hex << c.word;
    EXPECT_EQ(twips, c.twips) << std::hex << c.word;
  }
  int pixels = 0;
  sgml_element::pv_to_pixels(0x00000000u | 1500, &pixels);
  EXPECT_EQ(pixels, 15);
}

// Large values must not overflow 32 bits on their way through the constants.
TEST(PvalueUnits, LargeProductsClampInsteadOfWrapping) {
  int twips = 0;
  // 0x01FFFFFF is the largest positive number the 26 bits hold. Times 7227 it is about 242
  // billion, far past 32 bits, though the quotient 484995745 fits an int again, so the product
  // needs 64 bits.
  EXPECT_EQ(sgml_element::pv_to_twips(0x30000000u | 0x01FFFFFFu, &twips), 0);
  EXPECT_EQ(twips, static_cast<int>(int64_t(0x01FFFFFF) * 7227 / 500));
  // This word is about 335544%, so its share of INT_MAX cannot fit an int and the result stops at
  // the limit.
  EXPECT_EQ(sgml_element::pv_to_twips(0x18000000u | 0x01FFFFFFu, &twips, INT_MAX), 0);
  EXPECT_EQ(twips, INT_MAX);
  short small = 0;
  // The same number in points is about 6.7 million twips, so the short and unsigned short
  // overloads each stop at the top of their own type.
  sgml_element::pv_to_twips(0x80000000u | 0x01FFFFFFu, &small);
  EXPECT_EQ(small, 32767);
  unsigned short wide = 0;
  sgml_element::pv_to_twips(0x80000000u | 0x01FFFFFFu, &wide);
  EXPECT_EQ(wide, 65535);
}

// Without rounding the hundredths are cut off, and with it the result is a whole unit: 100 twips
// are 6.66px or 7px, 80 twips 5.33px or 5px. Negative results are masked to 26 bits so that the
// sign does not run into the unit.
TEST(PvalueUnits, FromTwips) {
  struct pv_case { int twips; uint32_t unit; int round; uint32_t word; };
  const pv_case cases[] = {
      {240, 0x80000000u, 0, 0x80000000u | 1200},
      {100, 0x40000000u, 0, 0x40000000u | 666},
      {100, 0x40000000u, 1, 0x40000000u | 700},
      {80, 0x40000000u, 0, 0x40000000u | 533},
      {80, 0x40000000u, 1, 0x40000000u | 500},
      {1440, 0x68000000u, 0, 0x68000000u | 10000},
      {567, 0x20000000u, 0, 0x20000000u | 100},
      {-150, 0x40000000u, 0, 0x40000000u | (static_cast<uint32_t>(-1000) & 0x03FFFFFFu)},
      {100, 0x18000000u, 0, PV_MISMATCH},  // % cannot be made from twips
  };
  for (const pv_case& c : cases)
    EXPECT_EQ(sgml_element::twips_to_pv(c.twips, c.unit, c.round), c.word) << c.twips << " " << std::hex << c.unit;
}

TEST(PvalueUnits, Arithmetic) {
  const uint32_t px10 = 0x40000000u | 1000, mm5 = 0x10000000u | 500, px3 = 0x40000000u | 300;
  EXPECT_EQ(sgml_element::pv_add(px10, mm5), PV_MISMATCH);
  EXPECT_EQ(sgml_element::pv_add(px10, px3), 0x40000000u | 1300);
  // Different units are added by way of twips: 10px is 150 and 5mm is 284, and the sum of 434 is
  // turned back with px10 given as the unit.
  EXPECT_EQ(sgml_element::pv_add_normalize(px10, mm5), sgml_element::twips_to_pv(150 + 284, px10));
  EXPECT_EQ(sgml_element::pv_subtract(px10, 0), px10);
  EXPECT_EQ(sgml_element::pv_subtract(px10, 300), 0x40000000u | 700) << "a plain number subtracts";
  EXPECT_EQ(sgml_element::pv_subtract(px10, mm5), PV_MISMATCH);
  EXPECT_EQ(sgml_element::pv_multiply(px10, 1.5f), 0x40000000u | 1500);
  // The product is far outside the data bits, and the mismatch word is returned rather than a
  // cut-off number.
  EXPECT_EQ(sgml_element::pv_multiply(px10, 1e9f), PV_MISMATCH);
  EXPECT_EQ(sgml_element::pv_divide(px10, 4.0f), 0x40000000u | 250);
  EXPECT_EQ(sgml_element::pv_divide(px10, 0.0f), PV_MISMATCH);
  // Quotients are signed like the data; one past the 28-bit range is not.
  EXPECT_EQ(sgml_element::pv_divide(px10, -1.0f), 0x43FFFC18u) << "-10px";
  EXPECT_EQ(sgml_element::pv_divide(0x43FFFC18u, 2.0f), 0x43FFFE0Cu) << "-5px";
  // The data 0x02000000 is the most negative number, -33554432. Divided by 0.24 it is about -139.8
  // million, below the 28-bit limit of -134217728.
  EXPECT_EQ(sgml_element::pv_divide(0x42000000u, 0.24f), PV_MISMATCH);
  // Dividing by another value word gives a plain int ratio, taken in twips and cut to 3. A zero
  // word as divisor gives 0, unlike the float overload, which reports a mismatch.
  EXPECT_EQ(sgml_element::pv_divide(px10, px3), 150 / 45);
  EXPECT_EQ(sgml_element::pv_divide(px10, 0u), 0);
  int value = 0;
  // The hundredths are dropped towards zero, so -2.50 becomes -2. A word with a unit is refused,
  // and -1 is stored.
  EXPECT_EQ(sgml_element::pv_to_int(0x08000000u | (static_cast<uint32_t>(-250) & 0x03FFFFFFu), &value), 0);
  EXPECT_EQ(value, -2);
  EXPECT_EQ(sgml_element::pv_to_int(px10, &value), ERROR_SOFT);
  EXPECT_EQ(value, -1);
}

TEST(PvalueUnits, WordTests) {
  EXPECT_TRUE(sgml_element::is_whole_units(0x40000000u | 1200));
  EXPECT_FALSE(sgml_element::is_whole_units(0x40000000u | 1250));
  // With four decimals 20000 is exactly 2 inches, so the test has to know the unit's scale.
  EXPECT_TRUE(sgml_element::is_whole_units(0x68000000u | 20000));
  EXPECT_TRUE(sgml_element::is_negative(0x40000000u | 0x03FFFF9Cu));
  // Bit 25 is the sign of a measure but belongs to the data of a colour, so the unit must be
  // looked at before the sign.
  EXPECT_FALSE(sgml_element::is_negative(0x28000000u | 0x02FFFFFFu)) << "a colour";
  EXPECT_TRUE(sgml_element::is_css_bold(0x38000002u));
  EXPECT_TRUE(sgml_element::is_css_bold(0x3800000Cu));
  EXPECT_FALSE(sgml_element::is_css_bold(0x38000001u));
  EXPECT_FALSE(sgml_element::is_css_bold(0x380000FAu)) << "inherit is not a weight";
  EXPECT_FALSE(sgml_element::is_actual_measurement(0x38000001u));
  EXPECT_FALSE(sgml_element::is_actual_measurement(PV_MISMATCH));
  EXPECT_TRUE(sgml_element::is_actual_measurement(0x80000000u | 1200));
  // A mismatch counts as available data although it is no measurement, while the default word
  // counts as no data.
  EXPECT_TRUE(sgml_element::is_data_available(PV_MISMATCH));
  EXPECT_FALSE(sgml_element::is_data_available(PV_DEFAULT));
  EXPECT_TRUE(sgml_element::is_mixed("(MIXED values)"));
  // Auto is recognised both as the bare keyword number 248 (0xF8) and as the full keyword word.
  EXPECT_TRUE(sgml_element::is_auto(248u));
  EXPECT_TRUE(sgml_element::is_auto(0x380000F8u));
}

// The border style is added third, behind two other slots, so a test that looked only at the first
// slot would miss it.
TEST(PvalueUnits, BorderDefinedWhereverTheSlotStands) {
  sgml_element e;
  e.add_parameter(0x70000016u, 1u);  // Background-Color
  e.add_parameter(0x300000ACu, 2u);
  EXPECT_FALSE(e.is_border_defined());
  e.add_parameter(0x7000003Bu, 0x38000005u);  // Border-Top-Style
  EXPECT_TRUE(e.is_border_defined());
  // Deleting only marks the slot, which stays in the array, so the border test has to skip marked
  // slots.
  e.data.parameters[2].flags |= SGML_PARAM_DELETED;
  EXPECT_FALSE(e.is_border_defined());
}

}  // namespace
