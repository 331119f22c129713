// The theme on the classic path: colours by index, brush and pen caches,
// the dark palette, fonts by number, and the family's drawing looks checked
// by pixels.
#include "FrameWork/Support/ui/theme.h"

#include <gtest/gtest.h>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/gdi.h"
#include "Platform/win/tests/memory_canvas.h"

using namespace win;

namespace {

using canvas = win::testing::memory_canvas;

class ThemeTest : public ::testing::Test {
 protected:
  void TearDown() override {
    support::app()->theme_3x_flag = 0;
    set_sys_color(COLOR_BTNFACE, 0xF0F0F0);
    set_sys_color(COLOR_BTNTEXT, 0);
  }
};

TEST_F(ThemeTest, ClassicPathColoursAndFlags) {
  support::app()->flags = 0;
  theme t;
  EXPECT_EQ(t.isthemed(), 0);
  EXPECT_EQ(t.isvista(), 0);
  t.initialize(nullptr);
  EXPECT_EQ(support::app()->flags & 0xC0000, 0u);  // no visual styles, no window manager
  EXPECT_EQ(t.getsyscolor(2), GetSysColor(2));
  EXPECT_EQ(t.getsyscolor(101), 0xFFC679u);  // classic light
  EXPECT_EQ(t.getsyscolor(112), 0x646F71u);
  EXPECT_EQ(t.iscleartype(), 1);
}

TEST_F(ThemeTest, BrushesAndPensComeFromTheirCaches) {
  theme t;
  EXPECT_EQ(t.getsyscolorbrush(5), GetSysColorBrush(5));  // system brush, no cache slot
  EXPECT_EQ(t.brush_cache[0], nullptr);
  HBRUSH custom = t.getsyscolorbrush(103);
  EXPECT_EQ(t.brush_cache[0], custom);
  EXPECT_EQ(t.getsyscolorbrush(103), custom);
  EXPECT_NE(t.getsyscolorpen(5), nullptr);  // pens always use the cache
  EXPECT_EQ(t.pen_colors[0], GetSysColor(5));
  EXPECT_EQ(t.getsyscolorpen(25), t.getsyscolorpen(25));
  EXPECT_EQ(t.getsyscolorpen(113), nullptr);
  // Twenty distinct colours fill the pen cache; the 21st answer is null.
  COLORREF saved[21];
  for (int i = 0; i < 21; ++i) {
    saved[i] = GetSysColor(i);
    set_sys_color(i, 0x010000u * static_cast<COLORREF>(i + 1) + 7);
  }
  theme fresh;
  for (int i = 0; i < 20; ++i) EXPECT_NE(fresh.getsyscolorpen(i), nullptr) << i;
  EXPECT_EQ(fresh.getsyscolorpen(20), nullptr);
  EXPECT_NE(fresh.getsyscolorpen(3), nullptr);  // a cached colour still answers
  for (int i = 0; i < 21; ++i) set_sys_color(i, saved[i]);
}

TEST_F(ThemeTest, ADarkDesktopChoosesTheDarkColumn) {
  set_sys_color(COLOR_BTNFACE, 0x202020);
  set_sys_color(COLOR_BTNTEXT, 0xFFFFFF);
  theme t;
  t.initialize(nullptr);
  EXPECT_EQ(t.islightondark(), 1);
  EXPECT_EQ(t.getsyscolor(101), 0x003986u);
  support::app()->theme_3x_flag = 1;
  t.set_custom_colors();
  EXPECT_EQ(t.getsyscolor(101), 0x20FF00u);
  canvas c(4, 4);
  RECT r{0, 0, 4, 4};
  t.draw_bg_lightordark(c.dc, &r);
  EXPECT_EQ(GetPixel(c.dc, 2, 2), 0u);
}

TEST_F(ThemeTest, FontsByNumberAreCheckedAndShared) {
  theme t;
  HFONT dialog = t.getfont(0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(t.getfont(0), dialog);
  LOGFONTA lf{};
  GetObjectA(dialog, sizeof lf, &lf);
  EXPECT_EQ(lf.lfHeight, -11);
  HFONT stock = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
  EXPECT_EQ(t.getfont(20), stock);  // outside 0 to 19
  EXPECT_EQ(t.getfont(-1), stock);
  EXPECT_EQ(t.getfont(17), stock);  // no standard font of that number
}

TEST_F(ThemeTest, DrawingLooks) {
  theme t;
  canvas c(20, 9);
  // Classic: the selection fill in colour 103 with a border in colour 102.
  t.draw_rbselect(c.dc, RECT{0, 0, 20, 9}, 0, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR);
  EXPECT_EQ(GetPixel(c.dc, 5, 4), t.getsyscolor(103));
  EXPECT_EQ(GetPixel(c.dc, 0, 0), t.getsyscolor(102));
  EXPECT_EQ(GetPixel(c.dc, 19, 8), t.getsyscolor(102));
  // Modern: two gradients meeting 4 pixels above the bottom of a 9-pixel rectangle.
  support::app()->theme_3x_flag = 1;
  t.set_custom_colors();
  t.draw_rbselect(c.dc, RECT{0, 0, 20, 9}, 1, RGB(0, 0, 0), theme::DEFAULT_COLOR);
  EXPECT_EQ(GetPixel(c.dc, 5, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(c.dc, 5, 5), RGB(0, 0, 0));
  EXPECT_GT(GetRValue(GetPixel(c.dc, 5, 8)), 100);
  // The hover look: white at the top towards the colour at the bottom.
  t.draw_hotlight(c.dc, RECT{0, 0, 20, 9}, 1, RGB(0, 0, 255), theme::DEFAULT_COLOR);
  EXPECT_EQ(GetPixel(c.dc, 3, 0), RGB(255, 255, 255));
  EXPECT_LT(GetRValue(GetPixel(c.dc, 3, 8)), 60);
  // The check-box strip: four boxes of 15 pixels.
  HBITMAP strip = t.getcheckboximage();
  BITMAP bm{};
  GetObjectA(strip, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 60);
  EXPECT_EQ(bm.bmHeight, 15);
  EXPECT_EQ(t.getcheckboximage(), strip);
  EXPECT_EQ(t.drawcontrolbg(c.dc, 0, 0, nullptr, nullptr), ERROR_CONDITION);
  EXPECT_EQ(t.blurwindow(nullptr, nullptr), ERROR_EOD);
  RECT bar{0, 0, 10, 5};
  EXPECT_EQ(t.drawprogresscontrol(c.dc, &bar, 3, 0), 0);
  EXPECT_EQ(GetPixel(c.dc, 2, 2), t.getsyscolor(101));
}

}  // namespace
