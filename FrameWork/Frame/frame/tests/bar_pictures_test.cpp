// The bars' pictures rendered from SVG at build time: a bitmap is drawn by
// leaving out its key colour, so each pixel at a picture's outline must be
// one of the drawing's own colours (or a mix of them), never a mix with the
// key that would show as a tinted fringe.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/bar_resources.h"
#include "FrameWork/Frame/frame/tests/frame_jig.h"
#include "Platform/win/gdi.h"
#include "Platform/win/images.h"

using namespace win;

namespace {

// How far colour c lies from the straight mix of a and b (0 on it), in RGB units.
double distance_from_mix(COLORREF c, COLORREF a, COLORREF b) {
  const double p[3] = {double(GetRValue(c)), double(GetGValue(c)), double(GetBValue(c))};
  const double u[3] = {double(GetRValue(a)), double(GetGValue(a)), double(GetBValue(a))};
  const double v[3] = {double(GetRValue(b)) - u[0], double(GetGValue(b)) - u[1], double(GetBValue(b)) - u[2]};
  double along = 0, length = 0;
  for (int i = 0; i < 3; ++i) along += (p[i] - u[i]) * v[i], length += v[i] * v[i];
  const double t = length > 0 ? std::fmin(1.0, std::fmax(0.0, along / length)) : 0.0;
  double square = 0;
  for (int i = 0; i < 3; ++i) square += (p[i] - u[i] - t * v[i]) * (p[i] - u[i] - t * v[i]);
  return std::sqrt(square);
}

// How far colour c lies from every mix of two of the drawing's colours.
double distance_from_palette(COLORREF c, const std::vector<COLORREF>& palette) {
  double best = 1e9;
  for (COLORREF a : palette)
    for (COLORREF b : palette) best = std::fmin(best, distance_from_mix(c, a, b));
  return best;
}

struct keyed_picture_case {
  const char* name;
  COLORREF key;
  std::vector<COLORREF> colours;  // the fills and strokes the SVG file draws with
};

// The files' colours written as COLORREF (0x00BBGGRR).
const keyed_picture_case keyed_picture_cases[] = {
    // A large ribbon picture: white card, dark border, blue person, grey lines.
    {"EDGAR_LIB_EDIT_CIK_L", 0xCC00FF, {RGB(0xFF, 0xFF, 0xFF), RGB(0x40, 0x40, 0x40), RGB(0x50, 0x70, 0xC0),
                                        RGB(0x60, 0x60, 0x60)}},
    // A small one whose key ring has a hole the key colour shows through.
    {"EDGAR_LIB_TOOLS_PASSWORD", 0xCC00FF, {RGB(0xE0, 0xB0, 0x40), RGB(0x60, 0x40, 0x20)}},
    // A toolbar picture, 21 x 21.
    {"BI00102N", 0xCC00FF, {RGB(0x80, 0x60, 0x20), RGB(0xE8, 0xC0, 0x60), RGB(0xF8, 0xD8, 0x78)}},
    // The ribbon's drop arrow, a thin dark shape.
    {"RIBBON_DROP_BTN", 0xCC00FF, {RGB(0x30, 0x30, 0x30)}},
    // A picture keyed on plain magenta.
    {"LOCKANIM_01", 0xFF00FF, {RGB(0x40, 0x40, 0x40), RGB(0xE0, 0xB0, 0x40)}},
};

class BarPicturesTest : public frame_jig::FrameTest {};

// Every pixel is the key or drawn, and each drawn pixel beside the key (the
// outline, where smoothing would mix the two) keeps to the drawing's colours.
TEST_F(BarPicturesTest, OutlinesHoldNoMixWithTheKeyColour) {
  for (const keyed_picture_case& c : keyed_picture_cases) {
    SCOPED_TRACE(c.name);
    HBITMAP picture = static_cast<HBITMAP>(LoadImageA(bar_resources(), c.name, IMAGE_BITMAP, 0, 0, 0));
    ASSERT_NE(picture, nullptr);
    int w = 0, h = 0;
    std::vector<COLORREF> pixels = frame_jig::bitmap_pixels(picture, &w, &h);
    DeleteObject(picture);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(w) * h);
    auto is_key = [&](int x, int y) {
      return x < 0 || y < 0 || x >= w || y >= h || pixels[static_cast<size_t>(y) * w + x] == c.key;
    };
    int keyed = 0, outline = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (is_key(x, y)) {
          ++keyed;
          continue;
        }
        if (!is_key(x - 1, y) && !is_key(x + 1, y) && !is_key(x, y - 1) && !is_key(x, y + 1)) continue;
        ++outline;
        const COLORREF colour = pixels[static_cast<size_t>(y) * w + x];
        EXPECT_LE(distance_from_palette(colour, c.colours), 24.0)
            << "pixel (" << x << ", " << y << ") is 0x" << std::hex << colour;
      }
    EXPECT_TRUE(is_key(0, 0)) << "the top-left pixel names the key";
    EXPECT_GT(keyed, 0);
    EXPECT_GT(outline, 0);
  }
}

}  // namespace
