// Scrolling: the vertical and horizontal requests in page units with their
// limits, the bars that mirror the position, and the caret that waits out of
// view until a scroll brings its line back.
#include <gtest/gtest.h>

#include <vector>

#include "FrameWork/PageControl/view/tests/caret_page_fixture.h"
#include "Platform/win/caret.h"

namespace {

using namespace caret_page_testing;

const char* const SCROLL_PAGE_TEXT =
    "<HTML><BODY>\r\n"
    "<P>first</P>\r\n"
    "<P>second</P>\r\n"
    "</BODY></HTML>\r\n";

class Scrolling : public CaretPage {
 protected:
  // A page of the given height; the first run near the top, the second far below.
  void open_tall_page(int32_t height) {
    open_page(SCROLL_PAGE_TEXT,
              {{RO_TEXT_RUN, 3, 1, 8, 1, 0, 300, 900, 240}, {RO_TEXT_RUN, 3, 2, 9, 2, 0, height - 600, 900, 240}},
              height);
    view->vscroll_window = parent;  // the parent's control bar stands for a scroll-bar control
    view->hscroll_window = parent;
  }
  void vertical(UINT code) { SendMessageA(window, WM_VSCROLL, code, 0); }
  void horizontal(UINT code) { SendMessageA(window, WM_HSCROLL, code, 0); }
  int bar_position() const {
    SCROLLINFO info{28, SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(parent, SB_CTL, &info);
    return info.nPos;
  }
};

TEST_F(Scrolling, AShortDocumentNeverScrolls) {
  open_tall_page(1000);
  ASSERT_GT(view->view_height_lu, 1000 + view->scroll_step_y);
  for (UINT code : {SB_LINEDOWN, SB_PAGEDOWN, SB_BOTTOM, SB_THUMBTRACK, SB_LINEUP, SB_TOP}) {
    vertical(code);
    EXPECT_EQ(view->scroll_y, 0) << code;
  }
  view->scrollbar_update();
  EXPECT_EQ(bar_position(), 0);
}

TEST_F(Scrolling, VerticalRequestsMoveByTheirStepsWithinTheLimit) {
  open_tall_page(20000);
  const int32_t h = 20000;
  struct {
    const char* what;
    int32_t view_height, step, from;
    UINT code;
    int32_t to;
  } cases[] = {
      {"page down: 400 rounded down to steps of 15", 500, 15, 0, SB_PAGEDOWN, 390},
      {"page up from 1000", 500, 15, 1000, SB_PAGEUP, 610},
      {"line up at the top", 500, 15, 0, SB_LINEUP, 0},
      {"line down", 500, 240, 0, SB_LINEDOWN, 240},
      {"line up below a step", 500, 240, 100, SB_LINEUP, 0},
      {"bottom stops at H + step - height", 500, 240, 0, SB_BOTTOM, h + 240 - 500},
      {"line down at the limit", 500, 240, h + 240 - 500, SB_LINEDOWN, h + 240 - 500},
      {"top", 500, 240, 7000, SB_TOP, 0},
      {"thumb position changes nothing", 500, 240, 700, SB_THUMBPOSITION, 700},
      {"end scroll changes nothing", 500, 240, 700, SB_ENDSCROLL, 700},
  };
  for (const auto& c : cases) {
    view->view_height_lu = c.view_height;
    view->scroll_step_y = c.step;
    view->scroll_y = c.from;
    vertical(c.code);
    EXPECT_EQ(view->scroll_y, c.to) << c.what;
  }
  // The bar follows in units of the step; a step of 0 stops vertical scrolling.
  view->scroll_step_y = 240;
  view->scroll_y = 0;
  vertical(SB_PAGEDOWN);
  EXPECT_EQ(bar_position(), view->scroll_y / 240);
  const int32_t before = view->scroll_y;
  view->scroll_step_y = 0;
  vertical(SB_LINEDOWN);
  EXPECT_EQ(view->scroll_y, before);
}

TEST_F(Scrolling, TheThumbTrackReadsTheBar) {
  open_tall_page(20000);
  view->scroll_step_y = 240;
  set_scroll_track_position(parent, SB_CTL, 10);
  vertical(SB_THUMBTRACK);
  EXPECT_EQ(view->scroll_y, 2400);
  EXPECT_EQ(bar_position(), 10);
}

TEST_F(Scrolling, LineLeftAtZeroGoesNegativeAndTheNextThumbDragResetsIt) {
  open_tall_page(20000);
  const int32_t step = view->scroll_step_x;
  ASSERT_GT(step, 0);
  horizontal(SB_LINEUP);
  EXPECT_EQ(view->scroll_x, -10 * step);
  set_scroll_track_position(parent, SB_CTL, 3);
  horizontal(SB_THUMBTRACK);
  EXPECT_EQ(view->scroll_x, 3 * step);
  struct {
    UINT code;
    int32_t to;
  } cases[] = {
      {SB_LINEDOWN, 13 * step},
      {SB_PAGEDOWN, 13 * step + view->view_width_lu / 8},
      {SB_PAGEUP, 13 * step},
      {SB_TOP, 0},
      {SB_THUMBPOSITION, 0},
  };
  for (const auto& c : cases) {
    horizontal(c.code);
    EXPECT_EQ(view->scroll_x, c.to) << c.code;
  }
  // The right end is the end of the bar's range.
  horizontal(SB_BOTTOM);
  EXPECT_EQ(view->scroll_x, 9000 + 4500 + view->page_left - view->view_width_lu);
}

TEST_F(Scrolling, TheCaretWaitsOutOfViewAndComesBackAtItsPosition) {
  open_tall_page(20000);
  view->scroll_step_y = 240;
  ASSERT_EQ(view->set_caret_position(5, 1, 0), 0);
  ASSERT_EQ(view->caret_mode, CARET_SHOWN);
  // Far enough down that the first run leaves the view.
  view->scroll_y = 0;
  for (int i = 0; i < 40 && view->scroll_y < 300 + 240 + view->view_height_lu; ++i) vertical(SB_PAGEDOWN);
  EXPECT_EQ(view->caret_mode, CARET_SCROLLED_OUT);
  EXPECT_FALSE(win::caret_state().shown);
  EXPECT_EQ(view->status.caret_x, 5);
  // A horizontal scroll leaves it waiting.
  horizontal(SB_LINEDOWN);
  EXPECT_EQ(view->caret_mode, CARET_SCROLLED_OUT);
  horizontal(SB_TOP);
  vertical(SB_TOP);
  EXPECT_EQ(view->caret_mode, CARET_SHOWN);
  EXPECT_TRUE(win::caret_state().shown);
  EXPECT_EQ(view->status.caret_x, 5);
  EXPECT_EQ(view->status.caret_y, 1);
}

}  // namespace
