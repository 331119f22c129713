// Colour spaces: the families of colour-space arrays with their kinds,
// palettes and calibrations, conversions to RGB (device, calibrated, Lab,
// Indexed, tint transforms), the loaders' codes for broken arrays, short
// lookups, and spaces that name themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/pdf/tests/pdf_font_support.h"

namespace {

// A colour space array as object 5, loaded.
struct space_run : document_run {
  // The given objects are numbered from 5, so the space comes first and its helpers are 6, 7 and
  // so on. Named spaces are switched off before loading. The load's result is stored, not
  // asserted, because some tests expect a refusal.
  explicit space_run(const std::vector<std::string>& objects, const std::string& resources = "<< >>")
      : document_run("", resources, objects) {
    ext = std::make_unique<pdf_colext_s>();
    r->resources.color_space = -1;
    load_result = r->load_cs_array(object(5), &kind, &initial, ext.get());
  }
  // Converts with the kind and data the load produced. The return code is dropped, so the odd
  // preset value makes a conversion that wrote nothing show up in the comparison. Components past
  // the fourth go through `more`.
  uint32_t rgb(double c1, double c2 = 0, double c3 = 0, double c4 = 0, const double* more = nullptr) {
    uint32_t value = 0xDEADBEEF;
    r->cs_color_to_rgb(kind, &value, ext.get(), c1, c2, c3, c4, more);
    return value;
  }
  int kind = -1;
  uint32_t initial = 0;
  std::unique_ptr<pdf_colext_s> ext;
  int load_result = 0;
};

TEST(PdfColourSpaces, FamiliesKindsAndInitialColours) {
  struct row {
    std::string space;
    int kind;
    uint32_t initial;
  };
  // Colours keep red in the low byte, so palette bytes FF0000 read back as 0x0000FF. An Indexed
  // space starts with its entry 0. ICCBased takes its kind from N, 4 meaning CMYK, and Separation
  // and DeviceN report the kind of their alternate space.
  const row rows[] = {
      {"[/Indexed /DeviceRGB 1 <FF000000FF00>]", PDF_CS_INDEXED, 0x0000FF},
      {"[/ICCBased 6 0 R]", PDF_CS_DEVICE_CMYK, 0},
      {"[/CalCMYK << >>]", PDF_CS_DEVICE_CMYK, 0},
      {"[/CalGray << /WhitePoint [0.9505 1 1.089] >>]", PDF_CS_CAL_GRAY, 0},
      {"[/CalRGB << /WhitePoint [0.9505 1 1.089] >>]", PDF_CS_CAL_RGB, 0},
      {"[/Lab << /WhitePoint [0.9505 1 1.089] >>]", PDF_CS_LAB, 0},
      {"[/Separation /Spot /DeviceCMYK 7 0 R]", PDF_CS_DEVICE_CMYK, 0},
      {"[/DeviceN [/A /B] /DeviceRGB 7 0 R]", PDF_CS_DEVICE_RGB, 0},
      {"[/Indexed [/ICCBased 8 0 R] 0 <80>]", PDF_CS_INDEXED, 0x808080},
      {"[/Pattern]", PDF_CS_PATTERN, 0xFFFFFF},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.space);
    // Every row gets the same helpers: 6 is a four-component profile, 7 a tint function and 8 a
    // one-component profile, which turns the palette byte 80 into 0x808080.
    space_run s({c.space, stream_object("/N 4", ""),
                 "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 0 0 0] /N 1 >>", stream_object("/N 1", "")});
    ASSERT_EQ(s.load_result, 0);
    EXPECT_EQ(s.kind, c.kind);
    EXPECT_EQ(s.initial, c.initial);
  }
  space_run indexed({"[/Indexed /DeviceRGB 1 <FF000000FF00>]"});
  EXPECT_EQ(indexed.ext->highest_index, 1);
  EXPECT_EQ(indexed.rgb(0), 0x0000FFu);
  EXPECT_EQ(indexed.rgb(1), 0x00FF00u);
  // Indexes outside the palette take the nearest entry.
  EXPECT_EQ(indexed.rgb(9), 0x00FF00u);
  EXPECT_EQ(indexed.rgb(-3), 0x0000FFu);
  space_run device_n({"[/DeviceN [/A /B] /DeviceRGB 6 0 R]", "<< /FunctionType 2 /Domain [0 1 0 1] /N 1 >>"});
  // The flag is 2 for DeviceN and 1 for Separation. The inputs match the two colorant names and
  // the two Domain pairs.
  EXPECT_EQ(device_n.ext->tint_flags, 2);
  EXPECT_EQ(device_n.ext->tint_inputs, 2);
}

TEST(PdfColourSpaces, Conversions) {
  const std::string white = "<< /WhitePoint [0.9505 1 1.089] >>";
  space_run gray({"[/CalGray " + white + "]"});
  uint32_t expected = 0;
  // The expected value comes from the converter's own XYZ step, so this checks only how the gray
  // level scales the white point: level 1 must give the white point itself.
  gray.r->cs_xyz_to_rgb(0, &expected, nullptr, 0.9505, 1, 1.089);
  EXPECT_EQ(gray.rgb(1), expected);
  EXPECT_EQ(gray.rgb(0), 0u);
  space_run gamma({"[/CalGray << /WhitePoint [0.9505 1 1.089] /Gamma 2.2 >>]"});
  // Gamma is applied before scaling: 0.5 to the power 2.2 is about 0.218, and each white point
  // coordinate is multiplied by it.
  gamma.r->cs_xyz_to_rgb(0, &expected, nullptr, 0.9505 * std::pow(0.5, 2.2), std::pow(0.5, 2.2),
                         1.089 * std::pow(0.5, 2.2));
  EXPECT_EQ(gamma.rgb(0.5), expected);
  // The matrix lists X, Y, Z for red, then green, then blue. The X values add up to 0.4124 +
  // 0.3576 + 0.1805 = 0.9505, the white point's X, so full components must give white, with one
  // step per channel left for rounding.
  space_run rgb({"[/CalRGB << /WhitePoint [0.9505 1 1.089] /Matrix [0.4124 0.2126 0.0193 0.3576 0.7152 0.1192"
                 " 0.1805 0.0722 0.9505] >>]"});
  const uint32_t rgb_white = rgb.rgb(1, 1, 1);
  for (int shift : {0, 8, 16}) EXPECT_GE((rgb_white >> shift) & 0xFF, 0xFEu);
  EXPECT_EQ(rgb.rgb(1, 0, 0) & 0xFF, 0xFFu);
  space_run lab({"[/Lab " + white + "]"});
  const uint32_t near_white = lab.rgb(100, 0, 0);
  for (int shift : {0, 8, 16}) EXPECT_GE((near_white >> shift) & 0xFF, 0xFEu);
  // a* beyond the range is lowered to its end.
  space_run narrow({"[/Lab << /WhitePoint [0.9505 1 1.089] /Range [-20 20 -100 100] >>]"});
  EXPECT_EQ(narrow.rgb(50, 90, 0), narrow.rgb(50, 20, 0));
  // Without this check, a conversion that ignored a* altogether would pass the line above.
  EXPECT_NE(narrow.rgb(50, 90, 0), narrow.rgb(50, 0, 0));

  space_run cmyk({"[/ICCBased 6 0 R]", stream_object("/N 4", "")});
  EXPECT_EQ(cmyk.rgb(0, 0, 0, 0), 0xFFFFFFu);
  EXPECT_EQ(cmyk.rgb(0, 0, 0, 1), 0u);
  // Full cyan removes red, the low byte, and leaves green and blue at FF.
  EXPECT_EQ(cmyk.rgb(1, 0, 0, 0), 0xFFFF00u);
  // A Separation tint goes through its function, then the alternate's formula.
  space_run spot({"[/Separation /Spot /DeviceCMYK 6 0 R]",
                  "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 0 0 0] /N 1 >>"});
  EXPECT_EQ(spot.ext->tint_flags, 1);
  // Tint 1 yields C1, which is cyan 1 and no other ink, so the result equals the plain CMYK
  // conversion above.
  EXPECT_EQ(spot.rgb(1), 0xFFFF00u);
  EXPECT_EQ(spot.rgb(0), 0xFFFFFFu);
  // DeviceN: components past the fourth come from `more`.
  space_run five({"[/DeviceN [/A /B /C /D /E] /DeviceGray 6 0 R]",
                  stream_object("/FunctionType 4 /Domain [0 1 0 1 0 1 0 1 0 1] /Range [0 1]",
                                "{ 5 1 roll pop pop pop pop }")});
  ASSERT_EQ(five.load_result, 0);
  // The inputs 0 0 0 0 1 are rolled to 1 0 0 0 0, and four pops leave 1, which is white in
  // DeviceGray. Only the fifth component can produce that.
  const double more[] = {1.0};
  EXPECT_EQ(five.rgb(0, 0, 0, 0, more), 0xFFFFFFu);
  // Pattern colours cannot be converted.
  space_run pattern({"[/Pattern]"});
  uint32_t untouched = 7;
  // The call reports an error and must leave the caller's value as it was, hence the 7.
  EXPECT_EQ(uint32_t(pattern.r->cs_color_to_rgb(PDF_CS_PATTERN, &untouched, pattern.ext.get(), 0, 0, 0, 0, nullptr)),
            0x86000000u);
  EXPECT_EQ(untouched, 7u);
}

TEST(PdfColourSpaces, RefusalsOfBrokenArrays) {
  struct row {
    std::string space;
    uint32_t code;
  };
  // The exact code is compared, not just failure. The highest index of an Indexed space must lie
  // in 0 to 255, so 256 and -1 are refused, and neither Pattern nor another Indexed space may be
  // its base.
  const row rows[] = {
      {"[]", 0x81000006},
      {"[5]", 0x81000006},
      {"[/Foo]", 0x8100001E},
      {"[/ICCBased 7 0 R]", 0x86000009},
      {"[/ICCBased 5]", 0x81000007},
      {"[/ICCBased 8 0 R]", 0x81000008},
      {"[/CalGray 5]", 0x81000007},
      {"[/CalGray << >>]", 0x81000008},
      {"[/CalGray << /WhitePoint 5 >>]", 0x81000008},
      {"[/CalGray << /WhitePoint [1 /x 1] >>]", 0x8100000A},
      {"[/CalRGB << /WhitePoint [1 1] >>]", 0x8100000B},
      {"[/Indexed /DeviceGray 256 <00>]", 0x8400000A},
      {"[/Indexed /DeviceGray -1 <00>]", 0x8400000A},
      {"[/Indexed /DeviceGray (1) <00>]", 0x81000009},
      {"[/Indexed /DeviceGray 1]", 0x8100000B},
      {"[/Indexed /DeviceGray 1 5]", 0x8100000B},
      {"[/Indexed /Pattern 1 <00>]", 0x8400000C},
      {"[/Indexed [/Indexed /DeviceGray 0 <00>] 0 <00>]", 0x8400000C},
      {"[/Indexed 5 1 <00>]", 0x81000008},
      {"[/Indexed]", 0x81000007},
      {"[/Separation /Spot /DeviceGray]", 0x81000009},
      {"[/Separation /Spot /DeviceGray 9 0 R]", 0x8100000B},
      {"[/Separation /Spot]", 0x81000007},
      {"[/Separation /Spot 5]", 0x81000008},
      {"[/DeviceN /A /DeviceGray 6 0 R]", 0x8400000A},
      {"[/DeviceN]", 0x81000009},
      {"[/DeviceN [/A] /DeviceGray]", 0x8100000B},
      {"[/DeviceN [/A] /DeviceGray 9 0 R]", 0x8100000F},  // the loader's 0x81000003 with 12
      // Spaces built on themselves end at the nesting limit.
      {"[/Separation /S 5 0 R 6 0 R]", 0x81000008},
      {"[/Indexed 5 0 R 1 <00>]", 0x81000008},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.space.substr(0, 60));
    // Object 6 is a usable function, 7 a profile stream with N 2, 8 a stream without N and 9 a
    // function without a Domain.
    space_run s({c.space, "<< /FunctionType 2 /Domain [0 1] /N 1 >>", stream_object("/N 2", ""),
                 stream_object("", ""), "<< /FunctionType 2 >>"});
    EXPECT_EQ(uint32_t(s.load_result), c.code);
  }
}

TEST(PdfColourSpaces, ShortLookupsAndNamedSpaces) {
  // Entries past the lookup's end are black.
  space_run short_lookup({"[/Indexed /DeviceRGB 2 <FF0000>]"});
  ASSERT_EQ(short_lookup.load_result, 0);
  EXPECT_EQ(short_lookup.rgb(0), 0x0000FFu);
  EXPECT_EQ(short_lookup.rgb(2), 0u);
  // A lookup stream and a base space from the resources.
  space_run named({"[/Indexed /CS1 1 6 0 R]", stream_object("", std::string("\x00\xFF", 2))},
                  "<< /ColorSpace << /CS1 [/DeviceGray] >> >>");
  pdf_resources_s page_resources{};
  // The constructor loaded the array with named spaces switched off, so CS1 was out of reach. The
  // page's resources are put in place first, then the array is loaded again, replacing kind,
  // initial colour and data.
  ASSERT_EQ(named.r->store->read_resource_obj(named.r->pages[0].resources, &page_resources), 0);
  named.r->resources = page_resources;
  ASSERT_EQ(named.r->load_cs_array(named.object(5), &named.kind, &named.initial, named.ext.get()), 0);
  // CS1 is DeviceGray, so each lookup entry is one byte: 00 for index 0 and FF for index 1.
  EXPECT_EQ(named.rgb(1), 0xFFFFFFu);
  EXPECT_EQ(named.rgb(0), 0u);
  uint32_t initial = 0;
  int kind = 0;
  // An unknown name in an existing dictionary and, below, a known name without a dictionary give
  // the same code, 0x81000004.
  EXPECT_EQ(uint32_t(named.r->load_cs_name("Missing", &kind, &initial, named.ext.get())), 0x81000000u | 4);
  named.r->resources.color_space = -1;
  EXPECT_EQ(uint32_t(named.r->load_cs_name("CS1", &kind, &initial, named.ext.get())), 0x81000004u);
}

}  // namespace
