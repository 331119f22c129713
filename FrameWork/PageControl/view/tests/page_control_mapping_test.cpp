// The page view's mapping and zoom: the zoom's limits, page units per pixel
// at a zoom, the compose width in pixels or tracking the window, and the
// conversion of page rectangles to pixels.
#include <gtest/gtest.h>

#include "FrameWork/PageControl/view/tests/pc_window_fixture.h"
#include "FrameWork/Support/ui/custom_control_messages.h"
#include "Platform/win/gdi.h"

namespace {

using namespace pc_window_testing;

constexpr UINT WM_ZOOM_WINDOW = 2474;

class PageMapping : public PageWindowTest {
 protected:
  void SetUp() override {
    PageWindowTest::SetUp();
    window = open_view(400, 300);
    view = object_of(window);
    ASSERT_NE(view, nullptr);
  }
  HWND window = nullptr;
  page_control* view = nullptr;
};

// The units of a hundred pixels are 150000 divided by the zoom, rounded down, and pixel_lu is a
// hundredth of that, rounded down again. At 200 this gives 750 and 7, at 800 it gives 187 and 1.
// The hundred-pixel figure therefore keeps a precision that pixel_lu loses.
TEST_F(PageMapping, ZoomIsHeldToItsStepsAndSetsTheUnitsOfAPixel) {
  struct {
    int asked, stored, hundred_px_lu, pixel_lu;
  } cases[] = {
      {40, 50, 3000, 30}, {50, 50, 3000, 30}, {100, 100, 1500, 15}, {200, 200, 750, 7},
      {300, 300, 500, 5}, {800, 800, 187, 1}, {900, 800, 187, 1},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(view->zoom_window(c.asked), 0) << c.asked;
    EXPECT_EQ(view->options.zoom, c.stored) << c.asked;
    EXPECT_EQ(view->hundred_px_lu, c.hundred_px_lu) << c.asked;
    EXPECT_EQ(view->pixel_lu, c.pixel_lu) << c.asked;
    EXPECT_EQ(view->status.pixel_lu, c.pixel_lu) << c.asked;
  }
  // -1 asks for the zoom and changes nothing.
  EXPECT_EQ(view->zoom_window(-1), 800);
  EXPECT_EQ(view->options.zoom, 800);
  // The message: the zoom in lParam.
  EXPECT_EQ(static_cast<uint32_t>(SendMessageA(window, WM_ZOOM_WINDOW, 0, 200)), 0x20000000u);
  EXPECT_EQ(view->options.zoom, 200);
}

TEST_F(PageMapping, ADeviceContextMapsAHundredPixelsLikeTheView) {
  view->zoom_window(200);
  // Both metrics are wiped so that the values checked below can only come from set_map_mode, which
  // must work them out again from the zoom of 200.
  view->hundred_px_lu = view->pixel_lu = 0;
  HDC dc = GetDC(window);
  ASSERT_NE(dc, nullptr);
  ASSERT_EQ(view->set_map_mode(dc, -1), 0);
  EXPECT_EQ(view->hundred_px_lu, 750);
  EXPECT_EQ(view->pixel_lu, 7);
  // The text mapping leaves the metrics alone.
  view->hundred_px_lu = 1;
  ASSERT_EQ(view->set_map_mode(dc, MM_TEXT), 0);
  EXPECT_EQ(view->hundred_px_lu, 1);
  ReleaseDC(window, dc);
}

TEST_F(PageMapping, ZoomReportsItselfInTheStatus) {
  // Any window with a text can take the status report, so a small child of the test's parent
  // stands in and its text is read back.
  HWND position = CreateWindowExA(0, "pc_test_parent", "", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
  view->position_window = position;
  view->zoom_window(150);
  char shown[64] = "";
  GetWindowTextA(position, shown, sizeof shown);
  EXPECT_STREQ(shown, "Zoomed to 150%");
  DestroyWindow(position);
}

TEST_F(PageMapping, ComposeWidthInPixelsOrTrackingTheWindow) {
  const int recomposes = view->recompose_count;
  ASSERT_EQ(view->set_compose_width(640, 0), 0);
  // A width in pixels is stored in hundredths with the 0x40000000 bit set, so 640 becomes 64000
  // plus that bit. In page units it is 640 times 15 at zoom 100.
  EXPECT_EQ(view->options.compose_width, 64000u | 0x40000000u);
  EXPECT_FALSE(view->is_track_width());
  EXPECT_EQ(view->options.compose_width_px, 640);
  EXPECT_EQ(view->options.compose_width_lu, 640 * 15);
  EXPECT_EQ(view->page_left, 150);
  EXPECT_EQ(view->recompose_count, recomposes + 1);

  // Width 0 asks for tracking. The second argument 1 leaves out the recompose, so the count stays
  // where the first call put it.
  ASSERT_EQ(view->set_compose_width(0, 1), 0);
  EXPECT_TRUE(view->is_track_width());
  EXPECT_NE(view->view_flags & PC_VIEW_TRACK_PENDING, 0u);
  EXPECT_EQ(view->page_left, 75);
  EXPECT_EQ(view->recompose_count, recomposes + 1);  // skipped
  // Tracking: the client width less the frame.
  EXPECT_EQ(view->options.compose_width_px, 400 - 10);
}

// The first width is 134217727 pixels, whose hundredths do not fit in 32 bits, so it is cut to
// 671088 pixels and the page units stay positive. In the last case the bit is already set, so
// 32000 is read as hundredths and gives 320 pixels, not 32000.
TEST_F(PageMapping, WidthsOutOfRangeStayWithinTheMeasure) {
  struct {
    const char* what;
    uint32_t width;
    bool tracking;
    int pixels;
  } cases[] = {
      {"the widest pixel value", 0x7FFFFFF, false, 0x3FFFFFF / 100},
      {"the default measure", 0xFFFFFFFFu, true, 390},
      {"a measure of pixels", 0x40000000u | 32000, false, 320},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(view->set_compose_width(c.width, 1), 0) << c.what;
    EXPECT_EQ(view->is_track_width(), c.tracking) << c.what;
    EXPECT_EQ(view->options.compose_width_px, c.pixels) << c.what;
    EXPECT_GE(view->options.compose_width_lu, 0) << c.what;
  }
}

// Page y grows upwards and is negative below the top, so it is negated: -300 becomes 20 at 15
// units a pixel. At zoom 200, 1500 must become 200, which takes the hundred-pixel figure of 750;
// dividing by the rounded pixel_lu of 7 would give 214.
TEST_F(PageMapping, PageRectanglesBecomePixelsWithYDown) {
  RECT rect{1500, -300, 3000, -1500};
  ASSERT_EQ(view->lp_rect_to_dp(&rect), 0);
  EXPECT_EQ(rect.left, 100);
  EXPECT_EQ(rect.top, 20);
  EXPECT_EQ(rect.right, 200);
  EXPECT_EQ(rect.bottom, 100);
  view->zoom_window(200);
  RECT zoomed{1500, 0, 3000, -1500};
  view->lp_rect_to_dp(&zoomed);
  EXPECT_EQ(zoomed.left, 200);
  EXPECT_EQ(zoomed.bottom, 200);
}

TEST_F(PageMapping, LinesOutsideThePaintedRangeAreNotInvalidated) {
  EXPECT_EQ(view->invalidate_lines(0, 10), static_cast<int>(ERROR_EOD));  // nothing painted yet
  // Both ends count as painted, so one shared line is enough: 0 to 20 and 40 to 50 are accepted, 0
  // to 19 and 41 to 50 answer ERROR_EOD.
  view->painted_first_line = 20, view->painted_last_line = 40;
  struct {
    int first, last, result;
  } cases[] = {{0, 19, static_cast<int>(ERROR_EOD)}, {0, 20, 0}, {40, 50, 0}, {41, 50, static_cast<int>(ERROR_EOD)}, {25, 30, 0}};
  for (const auto& c : cases) EXPECT_EQ(view->invalidate_lines(c.first, c.last), c.result) << c.first << "-" << c.last;
}

}  // namespace
