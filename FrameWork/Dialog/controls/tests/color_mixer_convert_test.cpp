// The mixer's colour arithmetic against Python's colorsys over a grid of
// inputs both ways (within one step after truncation), and the edges its
// fields rely on: hue 255 is red again, equal components keep the hue.
#include "FrameWork/Dialog/controls/color_mixer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs a Python program and gives its standard output.
std::string run_python(const std::string& program) {
  std::string command = "python3 -c '" + program + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

std::vector<int> numbers(const std::string& text) {
  std::vector<int> out;
  const char* p = text.c_str();
  char* end = nullptr;
  for (long v = std::strtol(p, &end, 10); end != p; v = std::strtol(p, &end, 10)) {
    out.push_back(static_cast<int>(v));
    p = end;
  }
  return out;
}

}  // namespace

TEST(ColorMixerConvert, FactorsAreTheSinglePrecisionConstants) {
  EXPECT_EQ(std::bit_cast<uint32_t>(color_mixer::to_degrees()), 0x3FB4B4B5u);
  EXPECT_EQ(std::bit_cast<uint32_t>(color_mixer::to_scale()), 0x3F355555u);
}

TEST(ColorMixerConvert, HsvToRgbMatchesColorsys) {
  // Hue, saturation and value on the 0 to 255 scale, every 5th step and the ends.
  const char* program =
      "import colorsys\n"
      "steps = list(range(0, 256, 5)) + [254, 255]\n"
      "for h in steps:\n"
      " for s in steps:\n"
      "  for v in steps:\n"
      "   r, g, b = colorsys.hsv_to_rgb(h / 255.0, s / 255.0, v / 255.0)\n"
      "   print(h, s, v, int(r * 255), int(g * 255), int(b * 255))\n";
  std::vector<int> table = numbers(run_python(program));
  ASSERT_GT(table.size(), 6u * 50 * 50 * 50) << "python3 with colorsys is needed";
  int worst = 0;
  for (size_t i = 0; i + 5 < table.size(); i += 6) {
    COLORREF ours = color_mixer::hsv_to_rgb(static_cast<float>(table[i]), static_cast<float>(table[i + 1]),
                                            static_cast<float>(table[i + 2]));
    int got[3] = {static_cast<int>(ours & 0xFF), static_cast<int>((ours >> 8) & 0xFF),
                  static_cast<int>((ours >> 16) & 0xFF)};
    for (int c = 0; c < 3; ++c) {
      int off = std::abs(got[c] - table[i + 3 + c]);
      worst = std::max(worst, off);
      ASSERT_LE(off, 1) << "hsv " << table[i] << "," << table[i + 1] << "," << table[i + 2] << " component " << c
                        << ": ours " << got[c] << ", colorsys " << table[i + 3 + c];
    }
  }
  EXPECT_LE(worst, 1);
}

TEST(ColorMixerConvert, RgbToHsvMatchesColorsys) {
  const char* program =
      "import colorsys\n"
      "steps = list(range(0, 256, 7)) + [254, 255]\n"
      "for r in steps:\n"
      " for g in steps:\n"
      "  for b in steps:\n"
      "   if r == g == b: continue\n"
      "   h, s, v = colorsys.rgb_to_hsv(r / 255.0, g / 255.0, b / 255.0)\n"
      "   print(r, g, b, int(h * 255), int(s * 255), int(v * 255))\n";
  std::vector<int> table = numbers(run_python(program));
  ASSERT_GT(table.size(), 6u * 30 * 30 * 30) << "python3 with colorsys is needed";
  for (size_t i = 0; i + 5 < table.size(); i += 6) {
    cm_hsv_s hsv{-1, -1, -1};
    color_mixer::rgb_to_hsv(static_cast<COLORREF>(table[i] | table[i + 1] << 8 | table[i + 2] << 16), &hsv);
    int got[3] = {static_cast<int>(hsv.hue), static_cast<int>(hsv.saturation), static_cast<int>(hsv.value)};
    for (int c = 0; c < 3; ++c) {
      int off = std::abs(got[c] - table[i + 3 + c]);
      // A hue just below 360 degrees and one at 0 are the same red.
      if (c == 0) off = std::min(off, std::abs(off - 255));
      ASSERT_LE(off, 1) << "rgb " << table[i] << "," << table[i + 1] << "," << table[i + 2] << " field " << c
                        << ": ours " << got[c] << ", colorsys " << table[i + 3 + c];
    }
  }
}

TEST(ColorMixerConvert, EdgesTheFieldsRelyOn) {
  // 360 degrees typed into H is hue 255 on the scale, which is red again.
  float hue = 360.0f * color_mixer::to_scale();
  EXPECT_EQ(static_cast<int>(hue), 255);
  EXPECT_EQ(color_mixer::hsv_to_rgb(hue, 255, 255), 0x0000FFu);
  EXPECT_EQ(color_mixer::hsv_to_rgb(255, 255, 255), 0x0000FFu);
  // Equal components: saturation 0, value the component, hue as it was.
  cm_hsv_s hsv{123.5f, 200, 10};
  color_mixer::rgb_to_hsv(0x404040, &hsv);
  EXPECT_FLOAT_EQ(hsv.hue, 123.5f);
  EXPECT_FLOAT_EQ(hsv.saturation, 0);
  EXPECT_FLOAT_EQ(hsv.value, 64);
  // Pure red: hue 0, saturation and value full.
  color_mixer::rgb_to_hsv(0x0000FF, &hsv);
  EXPECT_FLOAT_EQ(hsv.hue, 0);
  EXPECT_EQ(static_cast<int>(hsv.saturation), 255);
  EXPECT_EQ(static_cast<int>(hsv.value), 255);
  // Zero saturation gives grey whatever the hue; zero value black.
  EXPECT_EQ(color_mixer::hsv_to_rgb(77, 0, 128), 0x808080u);
  EXPECT_EQ(color_mixer::hsv_to_rgb(77, 255, 0), 0u);
}
