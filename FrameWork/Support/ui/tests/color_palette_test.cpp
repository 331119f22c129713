// The colour palette: names, hexadecimal and functional texts, HSL, the
// nearest standard colour and colour-table records.
#include "FrameWork/Support/ui/color_palette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "FrameWork/Support/core/result_codes.h"

namespace {

struct text_case {
  const char* text;
  int result;
  unsigned long colour;
};

TEST(ColorPalette, StringToRgb) {
  const text_case cases[] = {
      {"#f0a", 0, 0xAA00FF},        {"F0A", CP_ERROR_UNKNOWN_NAME, 0},
      {"0F0A00", 0, 0x000A0F},      {"ff0000", CP_ERROR_UNKNOWN_NAME, 0},
      {"#12345", CP_ERROR_FORM, 0}, {"#GG0000", CP_ERROR_FORM, 0},
      {"Red", 0, 0x0000FF},         {"darkorange", 0, 0x008CFF},
  };
  for (const text_case& c : cases) {
    unsigned long colour = 0;
    EXPECT_EQ(color_palette::string_to_rgb(c.text, &colour, 0), c.result) << c.text;
    if (c.result == 0) {
      EXPECT_EQ(colour, c.colour) << c.text;
    }
  }
  unsigned long colour = 0;
  EXPECT_EQ(color_palette::string_to_rgb("rgb(1,2,3)", &colour, 2), 0);
  EXPECT_EQ(colour, 0x030201u);
  EXPECT_EQ(color_palette::string_to_rgb("rgb(1,2,3)", &colour, 0), CP_ERROR_UNKNOWN_NAME);
}

TEST(ColorPalette, NameTable) {
  int count = 0;
  const color_name_s* names = color_palette::name_table(&count);
  EXPECT_EQ(count, 142);
  EXPECT_STREQ(names[0].name, "AliceBlue");
  EXPECT_STREQ(names[141].name, "YellowGreen");
  const struct {
    const char* name;
    int result;
    unsigned long colour;
    int index;
  } cases[] = {
      {"aliceblue", 0, 0xFFF8F0, 0},      {"grey", CP_ERROR_UNKNOWN_NAME, 0, -1},
      {"LIGHTGREY", 0, 0xD3D3D3, -1},     {"lightgray", CP_ERROR_UNKNOWN_NAME, 0, -1},
      {"LightSlateBlue", 0, 0xFF7084, -1}, {"VioletRed", 0, 0x9020D0, -1},
      {"MediumPurple", 0, 0xD87093, -1},  {"yellowgreen", 0, 0x32CD9A, 141},
      {"", CP_ERROR_UNKNOWN_NAME, 0, -1}, {"zzz", CP_ERROR_UNKNOWN_NAME, 0, -1},
  };
  for (const auto& c : cases) {
    unsigned long colour = 0;
    int index = -1;
    EXPECT_EQ(color_palette::name_to_rgb(c.name, &colour, &index), c.result) << c.name;
    if (c.result != 0) continue;
    EXPECT_EQ(colour, c.colour) << c.name;
    if (c.index >= 0) {
      EXPECT_EQ(index, c.index) << c.name;
    }
  }
  // Every name is found at its own position.
  for (int i = 0; i < count; ++i) {
    int index = -1;
    ASSERT_EQ(color_palette::name_to_rgb(names[i].name, nullptr, &index), 0) << names[i].name;
    EXPECT_EQ(index, i);
  }
}

TEST(ColorPalette, RgbToName) {
  const struct {
    unsigned long colour;
    int type;
    int result;
    const char* text;
  } cases[] = {
      {0xFFFF00, 3, 0, "Aqua"},          {0xFF00FF, 3, 0, "Fuchsia"},
      {0x123456, 3, 0, "rgb(86,52,18)"}, {0x123456, 0, 0, "#563412"},
      {0x123456, 2, 0, "rgb(86,52,18)"}, {0xFF000000, 0, ERROR_SOFT, ""},
      {0xFF000000, 1, 0, "transparent"}, {0xFF000000, 3, 0, "transparent"},
      {0x123456, 4, ERROR_PARAMETER | 3, ""},
  };
  for (const auto& c : cases) {
    char text[64] = "junk";
    EXPECT_EQ(color_palette::rgb_to_name(c.colour, text, c.type), c.result) << c.type;
    EXPECT_STREQ(text, c.text);
  }
}

TEST(ColorPalette, FunctionalForms) {
  const text_case rgb[] = {
      {"RGB (255, 50%, 0)", 0, 0x007FFF}, {"rgb(256,0,0)", ERROR_EOD, 0},
      {"rgb(1,2,3", CP_ERROR_FORM, 0},    {"rgb(1,2,3,)", 0, 0x030201},
      {"rgb(1,2,3),", CP_ERROR_FORM, 0},  {"rgb(1,2,3) ", CP_ERROR_FORM, 0},
      {"rgb(1,,3)", CP_ERROR_EMPTY, 0},   {"rgb(1 ,2,3)", CP_ERROR_FORM, 0},
      {"rgb(101%,0,0)", ERROR_EOD, 0},    {"rgba(1,2,3)", CP_ERROR_FORM, 0},
      {"rgb(1,2,3)", 0, 0x030201},        {"rgb(1,2,3,\")\")", 0, 0x030201},
  };
  for (const text_case& c : rgb) {
    unsigned long colour = 0;
    EXPECT_EQ(color_palette::decimal_to_rgb(c.text, &colour), c.result) << c.text;
    if (c.result == 0) {
      EXPECT_EQ(colour, c.colour) << c.text;
    }
  }
  std::string long_text = "rgb(" + std::string(130, '1') + ")";
  EXPECT_EQ(color_palette::decimal_to_rgb(long_text.c_str(), nullptr), CP_ERROR_TOO_LONG);

  const text_case rgba[] = {
      {"rgba(255,0,0,0.5)", 0, 0x800000FF}, {"rgba(255,0,0,2)", 0, 0xFF0000FF},
      {"rgba(0,0,0,x)", CP_ERROR_FORM, 0},  {"rgb(1,2,3)", CP_ERROR_FORM, 0},
  };
  for (const text_case& c : rgba) {
    unsigned long colour = 0;
    EXPECT_EQ(color_palette::string_to_rgba(c.text, &colour), c.result) << c.text;
    if (c.result == 0) {
      EXPECT_EQ(colour, c.colour) << c.text;
    }
  }
  char component[] = "50%";
  EXPECT_EQ(color_palette::decimal_to_rgb_color(component), 127);
  EXPECT_STREQ(component, "50");
}

TEST(ColorPalette, Hsl) {
  const struct {
    const char* text;
    int result;
    float hue, saturation, lightness, alpha;
  } cases[] = {
      {"hsl(-90, 100%, 50%)", 0, 270, 100, 50, 1},
      {"hsl(720, 10%, 20%)", 0, 0, 10, 20, 1},
      {"hsl(0, 100, 50%)", CP_ERROR_FORM, 0, 0, 0, 0},
      {"hsl(0, , 50%)", CP_ERROR_EMPTY, 0, 0, 0, 0},
      {"hsla(10, 150%, 50%, 1.5)", 0, 10, 100, 50, 1},
      {"hsla(10, 50%, 50%, )", CP_ERROR_EMPTY, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    color_hsl_s hsl{};
    EXPECT_EQ(color_palette::string_to_hsl(c.text, &hsl), c.result) << c.text;
    if (c.result != 0) continue;
    EXPECT_FLOAT_EQ(hsl.hue, c.hue) << c.text;
    EXPECT_FLOAT_EQ(hsl.saturation, c.saturation) << c.text;
    EXPECT_FLOAT_EQ(hsl.lightness, c.lightness) << c.text;
    EXPECT_FLOAT_EQ(hsl.alpha, c.alpha) << c.text;
  }
  // A hue of a hundred digits still comes into 0 to 360, by its exact
  // remainder (the number read lies 256 past a multiple of 360).
  const std::string digits(100, '1');
  for (const auto& [sign, hue] : {std::pair{"", 256.0f}, std::pair{"-", 104.0f}}) {
    const std::string text = "hsl(" + std::string(sign) + digits + ", 10%, 20%)";
    color_hsl_s hsl{};
    ASSERT_EQ(color_palette::string_to_hsl(text.c_str(), &hsl), 0) << text;
    EXPECT_FLOAT_EQ(hsl.hue, hue) << text;
  }
  unsigned long colour = 0;
  color_hsl_s cyan{180, 100, 50, 1}, red{0, 100, 50, 1}, bad{400, 100, 50, 1};
  EXPECT_EQ(color_palette::hsl_to_rgb(&cyan, &colour), 0);
  EXPECT_EQ(colour, 0xFFFF00u);
  EXPECT_EQ(color_palette::hsl_to_rgb(&red, &colour), 0);
  EXPECT_EQ(colour, 0x0000FFu);
  EXPECT_EQ(color_palette::hsl_to_rgb(&bad, &colour), ERROR_SOFT);

  unsigned long pure_red = 0x0000FF;
  color_hsl_s hsl{};
  EXPECT_EQ(color_palette::rgb_to_hsl(&pure_red, &hsl), 0);
  EXPECT_FLOAT_EQ(hsl.hue, 0);
  EXPECT_FLOAT_EQ(hsl.saturation, 100);
  EXPECT_FLOAT_EQ(hsl.lightness, 50);
  // A round trip through HSL keeps every standard colour.
  unsigned long palette[16];
  color_palette::load_html_16_color_palette(palette);
  for (unsigned long c : palette) {
    color_palette::rgb_to_hsl(&c, &hsl);
    unsigned long back = 0;
    EXPECT_EQ(color_palette::hsl_to_rgb(&hsl, &back), 0);
    EXPECT_EQ(back, c);
  }
}

TEST(ColorPalette, StandardColours) {
  EXPECT_EQ(color_palette::color_to_standard_index(0x0000FE), 11);
  EXPECT_EQ(color_palette::color_to_standard_index(0x404040), 0);
  EXPECT_EQ(color_palette::color_to_standard_index(0x01C0C0C0), 12);
  char name[32];
  EXPECT_EQ(color_palette::ta_color_to_name(33, name), 0);
  EXPECT_STREQ(name, "Aqua");
  std::strcpy(name, "x");
  EXPECT_EQ(color_palette::ta_color_to_name(17, name), ERROR_RANGE);
  EXPECT_STREQ(name, "");
}

TEST(ColorPalette, ParseColor) {
  act_ent_s entry;
  EXPECT_EQ(color_palette::parse_color("Aqua\xFF\xFF#00FFFF\xFF\xFF" "1", &entry), 0);
  EXPECT_STREQ(entry.name, "Aqua");
  EXPECT_STREQ(entry.value, "#00FFFF");
  EXPECT_EQ(entry.standard, 1);
  EXPECT_EQ(color_palette::parse_color("Red\xFF\xFF#FF0000", &entry), 0);
  EXPECT_STREQ(entry.value, "#FF0000");
  EXPECT_EQ(entry.standard, 0);
  // A single 0xFF skips the byte after it, so "\xFF\xFF" right after it is not a pair.
  EXPECT_EQ(color_palette::parse_color("a\xFFz\xFF\xFFv", &entry), 0);
  EXPECT_STREQ(entry.name, "a\xFFz");
  EXPECT_EQ(color_palette::parse_color("no pair", &entry), ERROR_EOD);
  std::string long_name(100, 'n');
  EXPECT_EQ(color_palette::parse_color((long_name + "\xFF\xFFv").c_str(), &entry), 0);
  EXPECT_EQ(std::strlen(entry.name), 63u);
}

}  // namespace
