// Border lines over every style, side and mitre, with fuzzed positions,
// extents, minimums and colours (extremes included) drawn into a small
// memory bitmap. The drawing must end without a fault, raise the extents to
// the minimum, and ink no pixel farther from the line's rectangle than its
// thickness reaches.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FrameWork/Dialog/controls/control_support.h"
#include "FrameWork/Support/ui/gdi_object.h"
#include "Platform/win/gdi.h"
#include "fuzz_require.h"

using namespace win;

namespace {

constexpr int kSide = 64;
constexpr COLORREF kPaper = RGB(255, 255, 255);

int32_t word(const uint8_t* p) {
  int32_t v = 0;
  std::memcpy(&v, p, 4);
  return v;
}

// Small values most of the time, so that lines land on the bitmap; any
// 32-bit value now and then.
int32_t shaped(int32_t raw, uint8_t shape) {
  if (shape & 1) return raw;
  return raw % 80 - 8;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static HDC dc = [] {
    HDC memory = CreateCompatibleDC(nullptr);
    SelectObject(memory, CreateBitmap(kSide, kSide, 1, 32, nullptr));
    return memory;
  }();
  static HBRUSH paper = CreateSolidBrush(kPaper);
  for (size_t at = 0; at + 22 <= size; at += 22) {
    const uint8_t* p = data + at;
    RECT all{0, 0, kSide, kSide};
    FillRect(dc, &all, paper);
    draw_border_line_s line{};
    line.style = static_cast<int16_t>(p[0] % 13) - 1;
    line.flags = p[1];
    line.minimum = static_cast<int8_t>(p[2]) % 4;
    line.color = static_cast<COLORREF>(word(p + 3)) & 0xFFFFFF;
    if (line.color == kPaper) line.color = 0;
    uint8_t shape = p[7];
    line.x = shaped(word(p + 8), shape);
    line.y = shaped(word(p + 12), shape >> 1);
    line.rect_width = shaped(word(p + 16), shape >> 2);
    const uint32_t height = uint32_t(p[20] | (p[21] << 8)) * ((shape & 0x80) ? 65537u : 1u);
    line.rect_height = shaped(static_cast<int32_t>(height), shape >> 3);
    // A run of dots costs one shape per dot: keep runs to what a screen holds.
    int32_t length = std::max(line.rect_width, line.rect_height);
    int32_t thickness = std::max(std::min(line.rect_width, line.rect_height), 1);
    if ((line.style == 3 || line.style == 4) && length / thickness > 4096) {
      line.rect_width = std::min(line.rect_width, 4096);
      line.rect_height = std::min(line.rect_height, 4096);
    }
    const int32_t minimum = line.minimum;
    gdi_object gdi;
    gdi.set_up_dc(dc, kSide, kSide);
    line.gdi = (shape & 0x40) ? nullptr : &gdi;
    line.hdc = dc;
    require(control_support::draw_border_line(&line) == 0);
    require(line.rect_width >= minimum && line.rect_height >= minimum);
    // The reach: double and shaded lines lie above y (or left of x) by their
    // thickness, and mitres move ends by it. A negative extent (a minimum
    // below 1 lets one through) lays the rectangle the other way from x or y.
    const int64_t w = line.rect_width, h = line.rect_height;
    int64_t t = std::max<int64_t>(std::max(std::llabs(w), std::llabs(h)), 1);
    int64_t left = std::min<int64_t>(line.x, line.x + w) - t - 1, top = std::min<int64_t>(line.y, line.y + h) - t - 1;
    int64_t right = std::max<int64_t>(line.x, line.x + w) + t + 1, bottom = std::max<int64_t>(line.y, line.y + h) + t + 1;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        if (GetPixel(dc, x, y) != kPaper) require(x >= left && x <= right && y >= top && y <= bottom);
  }
  return 0;
}
