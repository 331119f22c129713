// The measuring context (line counts, wrapping in place, UTF-8 lines) and
// the bitmap helpers (transparent drawing, brightness).
#include "FrameWork/Support/ui/gdi_device.h"

#include <gtest/gtest.h>

#include <string>

#include "Platform/win/gdi.h"

using namespace win;

namespace {

class GdiDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = CreateFontA(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    ASSERT_NE(device.get_context(nullptr), nullptr);
    device.select_font(font);
  }
  void TearDown() override {
    device.release();
    DeleteObject(font);
  }
  gdi_device device;
  HFONT font = nullptr;
};

TEST_F(GdiDeviceTest, LineCountsAndWidestLines) {
  gdi_wrap_s wrap{};
  int height = device.metrics.tmHeight;
  ASSERT_GT(height, 0);
  struct { const char* text; int lines; } cases[] = {{"ab", 1}, {"ab\r\ncd", 3}, {"ab\ncd\n", 3}, {"", 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(device.measure_text_lines(c.text, &wrap), c.lines * height);
    EXPECT_EQ(wrap.line_count, c.lines);
  }
  device.measure_text_lines("i\nwwww", &wrap);
  EXPECT_EQ(wrap.max_width, device.measure_text_width("wwww", -1));
  // UTF-8 lines measure as their characters when the device allows it.
  device.device_flags = gdi_device::TEXT_MAY_BE_UTF8;
  device.measure_text_lines("\xC3\xA9\xC3\xA9", &wrap);
  EXPECT_EQ(wrap.max_width, device.measure_text_width(u"\u00E9\u00E9", -1));
}

TEST_F(GdiDeviceTest, WrappingTurnsChosenSpacesIntoLineFeeds) {
  int word = device.measure_text_width("alpha beta", -1);
  std::string text = "alpha beta gamma";
  gdi_wrap_s wrap{};
  EXPECT_EQ(device.measure_text_and_wrap(text.data(), word + 1, &wrap), 2 * device.metrics.tmHeight);
  EXPECT_EQ(text, "alpha beta\ngamma");
  EXPECT_EQ(wrap.line_count, 2);
  // A carriage return ends a line by itself; spaces at a line's start never break.
  std::string returns = "alpha\r beta";
  device.measure_text_and_wrap(returns.data(), 1000, &wrap);
  EXPECT_EQ(returns, "alpha\r beta");
  EXPECT_EQ(wrap.line_count, 2);
  // A first word wider than the width stays whole on one line.
  std::string wide = "extraordinarily";
  device.measure_text_and_wrap(wide.data(), 5, &wrap);
  EXPECT_EQ(wide, "extraordinarily");
  EXPECT_EQ(wrap.line_count, 1);
}

TEST(DrawingTest, TransparentBitmapsAndBrightness) {
  EXPECT_EQ(drawing::colorref_to_brightness(0x00FFFFFF), 255);
  EXPECT_EQ(drawing::colorref_to_brightness(0x000000FF), 76);
  // A 4x4 bitmap with a magenta corner colour and a green middle.
  HDC source = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(source, bitmap);
  HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255)), green = CreateSolidBrush(RGB(0, 200, 0));
  RECT all{0, 0, 4, 4}, middle{1, 1, 3, 3};
  FillRect(source, &all, magenta);
  FillRect(source, &middle, green);
  SelectObject(source, old);
  DeleteDC(source);
  HDC target = CreateCompatibleDC(nullptr);
  HBITMAP surface = CreateBitmap(8, 8, 1, 32, nullptr);
  SelectObject(target, surface);
  RECT back{0, 0, 8, 8};
  HBRUSH gray = CreateSolidBrush(RGB(90, 90, 90));
  FillRect(target, &back, gray);
  EXPECT_EQ(drawing::draw_transparent_bmp(target, bitmap, 2, 2, 4, 4, 0xFFFFFFFFu), 0);
  int magenta_pixels = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) magenta_pixels += GetPixel(target, x, y) == RGB(255, 0, 255);
  EXPECT_EQ(magenta_pixels, 0);
  EXPECT_EQ(GetPixel(target, 3, 3), RGB(0, 200, 0));
  EXPECT_EQ(GetPixel(target, 2, 2), RGB(90, 90, 90));
  // The caller's bitmap is left as it was.
  HDC check = CreateCompatibleDC(nullptr);
  SelectObject(check, bitmap);
  EXPECT_EQ(GetPixel(check, 0, 0), RGB(255, 0, 255));
  DeleteDC(check);
  DeleteDC(target);
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(bitmap), static_cast<HGDIOBJ>(surface), magenta, green, gray}) DeleteObject(o);
}

}  // namespace

TEST(DrawingTest, UserDibSectionsAreBottomUpTwentyFourBitRows) {
  HBITMAP bitmap = nullptr;
  void* bits = nullptr;
  ASSERT_EQ(drawing::create_dib_user(nullptr, 5, 2, &bitmap, &bits), 0);
  ASSERT_NE(bits, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT top{0, 0, 5, 1};
  HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
  FillRect(dc, &top, green);
  SelectObject(dc, old);
  DeleteDC(dc);
  // Five pixels of three bytes pad to 16 bytes; the top row is the second in memory.
  auto* bytes = static_cast<uint8_t*>(bits);
  EXPECT_EQ(bytes[16 + 4 * 3 + 1], 200);
  EXPECT_EQ(bytes[4 * 3 + 1], 0);
  DeleteObject(bitmap);
  DeleteObject(green);
  // A size the system refuses answers its error in the soft class.
  EXPECT_EQ(drawing::create_dib_user(nullptr, 0, 2, &bitmap, &bits), static_cast<int>(0x80000000u | ERROR_INVALID_PARAMETER));
  EXPECT_EQ(bitmap, nullptr);
}
