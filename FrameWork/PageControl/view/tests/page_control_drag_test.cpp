// The drag tools, driven by posted mouse messages with a watchdog that ends
// every drag: guides added, moved, merged and deleted, the sidebar
// partition, auto-scrolling with an injected clock, the arithmetic of
// column pairs and image grips, and the view's OLE answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "FrameWork/PageControl/view/pc_drag_measures.h"
#include "FrameWork/PageControl/view/tests/caret_page_fixture.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "Platform/key_state.h"
#include "Platform/win/tests/posted_messages.h"

namespace {

using namespace caret_page_testing;

HWND watched_view = nullptr;
// Ends a drag that the posted messages did not end.
void release_watchdog(HWND, UINT, UINT_PTR, DWORD) { PostMessageA(watched_view, WM_LBUTTONUP, 0, 0); }

class DragTools : public CaretPage {
 protected:
  void SetUp() override {
    CaretPage::SetUp();
    open_page("<HTML><BODY>\r\n<P>text</P>\r\n</BODY></HTML>\r\n", {{RO_TEXT_RUN, 3, 1, 7, 1, 0, 300, 2000, 240}},
              100000);
    watched_view = window;
    watchdog = SetTimer(nullptr, 0, 2000, release_watchdog);
  }
  void TearDown() override {
    KillTimer(nullptr, watchdog);
    platform::release_all_keys();
    win_testing::drop_posted_messages();
    page_control::drag_clock = saved_clock;
    CaretPage::TearDown();
  }
  // Posts moves (left button held) and the release for the next drag.
  void post_drag(std::initializer_list<POINT> moves) {
    for (POINT p : moves) PostMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(0, 0));
  }
  // The page x of a client pixel, as the guide tool reads it.
  int32_t page_x(int px) const { return px * view->hundred_px_lu / 100 + view->scroll_x - view->page_left; }
  UINT_PTR watchdog = 0;
  uint64_t (*saved_clock)() = page_control::drag_clock;
};

TEST_F(DragTools, NewGuidesAreAddedMovedAndDroppedOverTheEdge) {
  view->options.display_flags = (view->options.display_flags & ~0x7000000u) | (1u << 24);  // Points
  POINT start{5, 5};
  // A new guide dragged in and left at 60 pixels, in whole points.
  post_drag({{60, 5}});
  ASSERT_EQ(view->drag_guide(&start, -1), 0);
  ASSERT_EQ(view->guides.size(), 1u);
  EXPECT_TRUE(view->guides_shown);
  const pc_guide_measure expected = pc_guide_measure_at(page_x(60), MEASURE_POINTS, 100, true);
  EXPECT_EQ(view->guides[0].measure, expected.measure);
  EXPECT_EQ(view->guides[0].measure & MEASURE_VALUE_MASK, (expected.measure & MEASURE_VALUE_MASK) / 100 * 100);
  // A new guide dragged back over the left edge leaves none behind.
  post_drag({{60, 5}, {-3, 5}});
  EXPECT_EQ(view->drag_guide(&start, -1), 0);
  EXPECT_EQ(view->guides.size(), 1u);
  // A second guide, then the first dropped onto it: one guide is left.
  post_drag({{120, 5}});
  ASSERT_EQ(view->drag_guide(&start, -1), 0);
  ASSERT_EQ(view->guides.size(), 2u);
  const int32_t second = view->guides[1].x;
  POINT on_first{60, 5};
  post_drag({{90, 5}, {120, 5}});
  EXPECT_EQ(view->drag_guide(&on_first, 1), 0);
  ASSERT_EQ(view->guides.size(), 1u);
  EXPECT_EQ(view->guides[0].x, second);
  // An existing guide dragged over the edge is deleted.
  post_drag({{60, 5}, {0, 5}});
  EXPECT_EQ(view->drag_guide(&on_first, 1), 0);
  EXPECT_TRUE(view->guides.empty());
  EXPECT_EQ(view->drag_guide(&on_first, 3), static_cast<int>(ERROR_RANGE));
}

TEST_F(DragTools, ShiftKeepsTheUnroundedPoints) {
  view->guide_default_measure = MEASURE_POINTS;
  POINT start{5, 5};
  for (bool shift : {false, true}) {
    view->guides.clear();
    platform::set_key_down(VK_SHIFT, shift);
    post_drag({{61, 5}});
    ASSERT_EQ(view->drag_guide(&start, -1), 0);
    const double points = page_x(61) / 20.0;
    const uint32_t stored = view->guides[0].measure & MEASURE_VALUE_MASK;
    if (shift) {
      EXPECT_EQ(stored, static_cast<uint32_t>(std::llround(points * 100)));
      EXPECT_EQ(view->guides[0].x, page_x(61));
    } else {
      EXPECT_EQ(stored, static_cast<uint32_t>(std::lround(points)) * 100);
      EXPECT_EQ(view->guides[0].x, static_cast<int32_t>(std::lround(points)) * 20);
    }
  }
}

TEST_F(DragTools, GuideMeasuresRoundByUnitAndZoom) {
  struct { uint32_t unit; int zoom; int32_t x; uint32_t stored; const char* text; } cases[] = {
      {MEASURE_POINTS, 100, 745, 3700, "37pt"},       // 37.25pt
      {MEASURE_POINTS, 200, 745, 3730, "37.3pt"},     // a tenth from 200 percent
      {MEASURE_PICAS, 100, 745, 310, "3.1pc"},        // 3.104pc
      {MEASURE_INCH_FRACTION, 100, 1600, 11250, "1.125in"},  // to an eighth
      {MEASURE_INCH_FRACTION, 200, 1540, 10625, "1.0625in"},  // to a sixteenth
      {MEASURE_PIXELS, 100, 752, 5000, "50px"},
      {MEASURE_MM, 200, 1440, 2540, "25.4mm"},
  };
  for (const auto& c : cases) {
    const pc_guide_measure m = pc_guide_measure_at(c.x, c.unit, c.zoom, true);
    EXPECT_EQ(m.measure, c.unit | c.stored) << c.text;
    EXPECT_EQ(m.text, c.text);
  }
}

TEST_F(DragTools, ThePartitionDragSwitchesTheSidebar) {
  view->options.display_flags &= ~0x4u;
  view->options.sidebar_width = 0;
  POINT start{2, 5};
  post_drag({{40, 5}});
  heard_notices().clear();
  ASSERT_EQ(view->drag_partition(&start), 0);
  EXPECT_EQ(view->options.sidebar_width, 40);
  EXPECT_EQ(view->options.display_flags & 0x4u, 0x4u);
  EXPECT_EQ(heard_notices().back(), PCN_STATUS_CHANGED);
  // Dragged to nothing (not below 0), the sidebar is switched off again.
  post_drag({{10, 5}, {-20, 5}});
  ASSERT_EQ(view->drag_partition(&start), 0);
  EXPECT_EQ(view->options.sidebar_width, 0);
  EXPECT_EQ(view->options.display_flags & 0x4u, 0u);
}

uint64_t fake_later = 0;
int fake_calls = 0;
// The first reading starts the far distance; later readings are that much later.
uint64_t fake_clock() { return fake_calls++ == 0 ? 0 : fake_later; }

TEST_F(DragTools, AutoScrollQuickensTheLongerThePointerStaysFarOut) {
  struct { int far, bar; unsigned interval; } paces[] = {
      {100, 17, 16}, {17, 17, 48}, {9, 17, 48}, {8, 17, 80}, {0, 17, 80}};
  for (const auto& p : paces) EXPECT_EQ(pc_auto_scroll_interval(p.far, p.bar), p.interval) << p.far;
  // 100 pixels below the view, the tick scrolls a 24th, an 18th after 1.5 s, a 12th after 3 s.
  struct { uint64_t held; int divisor; } cases[] = {{0, 24}, {1499, 24}, {1500, 18}, {2999, 18}, {3000, 12}};
  RECT client{};
  GetClientRect(window, &client);
  for (const auto& c : cases) {
    view->scroll_y = 0;
    fake_calls = 0;
    fake_later = c.held;
    page_control::drag_clock = fake_clock;
    POINT start{20, 20};
    // Out below the view; the release comes after the first ticks.
    PostMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, client.bottom + 100));
    const UINT_PTR stop = SetTimer(nullptr, 0, 120, release_watchdog);
    ASSERT_EQ(view->drag_select(&start, &start), 0);
    KillTimer(nullptr, stop);
    win_testing::drop_posted_messages();
    // Each tick read the clock once, after the far move's first reading.
    const int ticks = fake_calls - 1;
    ASSERT_GT(ticks, 0) << c.held;
    EXPECT_EQ(view->scroll_y, ticks * (view->view_height_lu / c.divisor)) << c.held;
  }
  EXPECT_EQ(pc_auto_scroll_divisor(10000), 12);
}

TEST_F(DragTools, AHeldButtonsMoveStartsTheDragOfItsRegion) {
  SetFocus(window);
  page_control::click_series_reset();
  const int y = (300 + 120 - view->scroll_y) / view->pixel_lu;
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, y));
  // Over text: the selection drag, which tells the parent when it is done.
  post_drag({{40, y}});
  heard_notices().clear();
  SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(6, y));
  EXPECT_NE(std::find(heard_notices().begin(), heard_notices().end(), PCN_DRAG_SELECT_DONE), heard_notices().end());
  // The button counts as released: a further move starts nothing.
  heard_notices().clear();
  SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8, y));
  EXPECT_TRUE(heard_notices().empty());
}

TEST_F(DragTools, ColumnPairsKeepTheirSumInWholePercents) {
  const uint32_t P = MEASURE_PERCENT;
  struct { const char* what; int new_left_px; int left, right; } cases[] = {
      {"30/70 moved right by 30 of 300 px", 330, 33, 67},
      {"moved left", 200, 20, 80},
      {"halves round down, the lost percent goes left", 315, 32, 68},  // 31.5 and 68.5
      {"never below 1 percent", 1, 1, 99},
      {"nor on the right", 999, 99, 1},
  };
  for (const auto& c : cases) {
    const pc_column_pair r = pc_column_pair_resize(P | 3000, P | 7000, 300, 700, c.new_left_px);
    ASSERT_TRUE(r.ok) << c.what;
    EXPECT_EQ(r.left, P | static_cast<uint32_t>(c.left * 100)) << c.what;
    EXPECT_EQ(r.right, P | static_cast<uint32_t>(c.right * 100)) << c.what;
    EXPECT_EQ((r.left & MEASURE_VALUE_MASK) + (r.right & MEASURE_VALUE_MASK), 10000u) << c.what;
  }
  // Pixel widths are not dragged: nothing changes.
  const pc_column_pair pixels = pc_column_pair_resize(MEASURE_PIXELS | 30000, P | 7000, 300, 700, 330);
  EXPECT_FALSE(pixels.ok);
  EXPECT_EQ(pixels.left, MEASURE_PIXELS | 30000);
}

TEST_F(DragTools, ImageGripsChangeTheirSides) {
  const uint32_t px100 = MEASURE_PIXELS | 10000, px50 = MEASURE_PIXELS | 5000;
  struct { int grip, dx, dy; uint32_t width, height; int outline_dx; } cases[] = {
      {17, 30, 0, MEASURE_PIXELS | 7000, px50, -30},   // left grip 30 px right: 70px
      {13, 30, 7, MEASURE_PIXELS | 13000, px50, 30},   // right: only the width
      {11, 9, 10, px100, MEASURE_PIXELS | 4000, 0},    // top: only the height, inverted
      {14, 5, 5, MEASURE_PIXELS | 10500, MEASURE_PIXELS | 5500, 5},
      {16, -200, 0, MEASURE_PIXELS | 30000, px50, 200},
      {10, 150, 0, MEASURE_PIXELS | 100, px50, -99},    // kept at least 1 pixel
  };
  for (const auto& c : cases) {
    const pc_image_size s = pc_image_resize(c.grip, px100, px50, c.dx, c.dy);
    ASSERT_TRUE(s.ok) << c.grip;
    EXPECT_EQ(s.width, c.width) << c.grip;
    EXPECT_EQ(s.height, c.height) << c.grip;
    EXPECT_EQ(s.dx, c.outline_dx) << c.grip;
  }
  EXPECT_FALSE(pc_image_resize(18, px100, px50, 1, 1).ok);
  // A percent width stays as written while the outline follows.
  const pc_image_size percent = pc_image_resize(13, MEASURE_PERCENT | 5000, px50, 30, 0);
  EXPECT_EQ(percent.width, MEASURE_PERCENT | 5000);
  EXPECT_TRUE(percent.follow_x);
  EXPECT_EQ(pc_measure_text(MEASURE_PIXELS | 7000), "70px");
}

// A page whose line 1 holds a 100 by 50 pixel image.
class ImageGripDrag : public CaretPage {
 protected:
  void SetUp() override {
    CaretPage::SetUp();
    page_object image{RO_IMAGE, 3, 1, 44, 1, 300, 300, 1500, 750};
    open_page("<HTML><BODY>\r\n<P><IMG SRC=\"x.bmp\" WIDTH=\"100\" HEIGHT=\"50\"></P>\r\n</BODY></HTML>\r\n",
              {image}, 3000);
    watched_view = window;
    watchdog = SetTimer(nullptr, 0, 2000, release_watchdog);
  }
  void TearDown() override {
    KillTimer(nullptr, watchdog);
    win_testing::drop_posted_messages();
    CaretPage::TearDown();
  }
  UINT_PTR watchdog = 0;
};

TEST_F(ImageGripDrag, TheLeftGripMovedRightNarrowsTheImage) {
  mouse_region_s grip{};
  grip.ox = ox_of(0);
  grip.r_type = 20;
  grip.id = 17;
  POINT start{20, 30};
  PostMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(35, 30));
  PostMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 30));
  PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(50, 30));
  ASSERT_EQ(view->drag_image(&start, &grip), 0);
  std::vector<char> text(MD_MAX_LINE_LENGTH + 1, 0);
  int length = 0;
  ASSERT_GE(document.read_line(1, text.data(), &length), 0);
  std::string line(text.data(), static_cast<size_t>(length));
  std::transform(line.begin(), line.end(), line.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
  EXPECT_NE(line.find("width=\"70px\""), std::string::npos) << line;
  EXPECT_NE(line.find("height=\"50px\""), std::string::npos) << line;
  // The outline's left edge moved right by the 30 pixels, and is hidden again.
  EXPECT_EQ(view->outline.x, 300 + 30 * view->pixel_lu);
  EXPECT_FALSE(view->outline.visible);
  // A grip that is not one of the eight starts nothing.
  grip.id = 9;
  EXPECT_EQ(view->drag_image(&start, &grip), static_cast<int>(ERROR_SOFT));
}

TEST_F(DragTools, OleDragsAreRefusedAndTheCapturedTableStaysEmpty) {
  POINT at{10, 10};
  EXPECT_EQ(view->begin_ole_drag(at, 0), static_cast<int>(ERROR_CANCEL));
  EXPECT_EQ(view->check_for_internal_drag(), static_cast<int>(ERROR_CANCEL));
  EXPECT_EQ(view->ddw_drag_target_enter(), 0);
  EXPECT_TRUE(view->drop_target_active);
  for (int r : {view->ddw_drag_target_over(), view->ddw_drag_target_drop(), view->ddw_drag_target_scroll(),
                view->ddw_drag_target_leave()})
    EXPECT_EQ(r, 0);
  EXPECT_EQ(view->ddw_drag_render_clip_format(1), nullptr);
  EXPECT_TRUE(view->drag_formats_captured);
  EXPECT_EQ(clipboard::hk_param, view);
  clipboard::hk_fake_open = 0;
  clipboard::hk_param = nullptr;
  clipboard::hk_set_data = nullptr;
  // The delayed hook keeps at most 16 formats.
  int data = 0;
  for (unsigned f = 1; f <= 16; ++f) EXPECT_EQ(page_control::ddw_hook_set_data_delayed(f, &data, view), &data);
  EXPECT_EQ(page_control::ddw_hook_set_data_delayed(17, &data, view), nullptr);
  EXPECT_EQ(page_control::ddw_hook_set_data_delayed(1, &data, nullptr), nullptr);
  EXPECT_EQ(view->ddw_drag_render_clip_format(5), &data);
}

}  // namespace
