// The grid's view: bringing cells into view by placement rule, the top row,
// keeping the caret visible, frozen rows, and repaints queued once.
#include <gtest/gtest.h>

#include "FrameWork/Dialog/grid/tests/grid_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/controls_detail.h"
#include "Platform/win/input.h"

using namespace win;
using grid_testing::GRID;
using grid_testing::GridTest;

namespace {

class GridView : public GridTest {
 protected:
  void rows(int n) {
    for (int i = 0; i < n; ++i) add("r\tx");
    object->view_height = object->sheet_area.bottom - object->sheet_area.top;
  }
};

TEST_F(GridView, FreezingKeepsTheViewportHeightFromTheClient) {
  rows(30);
  const int full = object->client_height;
  EXPECT_EQ(static_cast<uint32_t>(send(3215, 21)), 0x87000001u);
  EXPECT_EQ(object->frozen_rows, 0);
  EXPECT_EQ(send32(3215, 3), 0x20000000u);
  EXPECT_EQ(object->frozen_rows, 3);
  EXPECT_EQ(object->frozen_height, 48);
  EXPECT_EQ(object->view_height, full - 48);
  // Freezing again does not take the frozen height off twice.
  EXPECT_EQ(send32(3215, 3), 0x20000000u);
  EXPECT_EQ(object->view_height, full - 48);
  EXPECT_EQ(send32(3215, 0), 0x20000000u);
  EXPECT_EQ(object->frozen_height, 0);
  EXPECT_EQ(object->view_height, full);
  // -1 changes nothing.
  send(3215, 2);
  EXPECT_EQ(send32(3215, static_cast<WPARAM>(-1)), 0x20000000u);
  EXPECT_EQ(object->frozen_rows, 2);
}

TEST_F(GridView, CellsComeIntoViewByTheirPlacementRule) {
  rows(100);
  object->rows_in_view = 10;
  struct {
    const char* what;
    int row;
    uint32_t flags;
    int top;
  } cases[] = {
      {"middle", 50, 0, 45},
      {"bottom", 80, 1, 80 - object->view_height / 16 + 1},
      {"top", 60, 4, 60},
      {"first row with 0x100", 70, 3 | 0x100, 0},
      {"no scrolling", 80, 2, 0},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(object->update_position(k.row, -1, k.flags), 1) << k.what;
    EXPECT_EQ(object->viewport.top_row, std::max(k.top, 0)) << k.what;
  }
  // A visible cell needs nothing unless forced.
  object->set_viewport_top_row(0);
  EXPECT_EQ(object->update_position(1, -1, 4), 0);
  EXPECT_EQ(object->update_position(1, -1, 4 | 0x20000000u), 1);
  EXPECT_EQ(object->viewport.top_row, 1);
  EXPECT_EQ(static_cast<uint32_t>(object->update_position(101, -1, 0)), 0x81000000u);
  // The top row past the end shows the last row at the top.
  object->set_viewport_top_row(500);
  EXPECT_EQ(object->viewport.top_row, 99);
  EXPECT_EQ(object->viewport.v_position, 99 * 16);
}

TEST_F(GridView, TheCaretIsKeptVisible) {
  rows(20);
  object->set_viewport_top_row(2);
  object->caret_row = 1;
  EXPECT_EQ(object->adjust_viewport_to_caret(), 0);
  EXPECT_EQ(object->viewport.top_row, 0);
  object->set_viewport_top_row(10);
  object->caret_row = 9;
  object->adjust_viewport_to_caret();
  EXPECT_EQ(object->viewport.top_row, 6);
}

TEST_F(GridView, ADialogGridQueuesOneRepaint) {
  rows(3);
  ShowWindow(dialog, SW_SHOW);
  UpdateWindow(grid);
  EXPECT_FALSE(object->grid_flags & DC_WINDOW_UPDATE_OUTSTANDING);
  object->update_window(0, 0);
  EXPECT_TRUE(object->grid_flags & DC_WINDOW_UPDATE_OUTSTANDING);
  object->update_window(0, 0);
  UpdateWindow(grid);
  EXPECT_FALSE(object->grid_flags & DC_WINDOW_UPDATE_OUTSTANDING);
}

}  // namespace

namespace {

// A dialog grid whose style asks for scroll bars shows its own, inside its
// frame at its right and bottom edges, and the sheet gives up their room;
// the bars scroll it as a user works them, and follow a resize.
TEST_F(GridView, ADialogGridWithScrollStylesShowsItsOwnBars) {
  constexpr int BARRED = 202;
  HWND barred = CreateWindowExA(0, "data_control", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL,
                                7, 7, 200, 120, dialog, reinterpret_cast<HMENU>(static_cast<intptr_t>(BARRED)),
                                nullptr, nullptr);
  ASSERT_NE(barred, nullptr);
  data_control* bars_grid = data_control::from_window(barred);
  ASSERT_NE(bars_grid, nullptr);
  for (int i = 0; i < 40; ++i) ASSERT_GE(dc_ctrl::add_string(dialog, BARRED, "row\twide text\tmore"), 0);
  HWND vertical = bars_grid->vscroll_window, horizontal = bars_grid->hscroll_window;
  ASSERT_NE(vertical, nullptr);
  ASSERT_NE(horizontal, nullptr);
  EXPECT_EQ(GetParent(vertical), barred);
  const int across = GetSystemMetrics(SM_CXVSCROLL), high = GetSystemMetrics(SM_CYHSCROLL);
  auto place = [&](HWND bar) {
    RECT r{};
    GetWindowRect(bar, &r);
    POINT corner{r.left, r.top};
    ScreenToClient(barred, &corner);
    return RECT{corner.x, corner.y, corner.x + (r.right - r.left), corner.y + (r.bottom - r.top)};
  };
  struct {
    const char* name;
    int width, height;
  } sizes[] = {{"as made", 200, 120}, {"resized", 260, 150}};
  for (auto& size : sizes) {
    SCOPED_TRACE(size.name);
    SetWindowPos(barred, nullptr, 0, 0, size.width, size.height, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(place(vertical).right, size.width - 1);
    EXPECT_EQ(place(vertical).left, size.width - 1 - across);
    EXPECT_EQ(place(horizontal).bottom, size.height - 1);
    EXPECT_EQ(place(horizontal).right, size.width - 1 - across) << "the corner is left to neither";
    EXPECT_EQ(bars_grid->client_width, size.width - 1 - across);
    EXPECT_EQ(bars_grid->client_height, size.height - 1 - high);
    EXPECT_EQ(bars_grid->sheet_area.right, bars_grid->client_width);
  }
  // The bar's down arrow scrolls a row; its thumb dragged to the end shows the last rows.
  RECT bar = place(vertical);
  const int bar_height = bar.bottom - bar.top;
  SendMessageA(vertical, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, bar_height - 3));
  EXPECT_EQ(bars_grid->viewport.v_position, bars_grid->sheet->default_row_height);
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(vertical, SB_CTL, &info));
  EXPECT_EQ(info.nPos, bars_grid->viewport.v_position) << "the bar follows the grid";
  detail::scroll_bar_pieces pieces = detail::scroll_layout(RECT{0, 0, across, bar_height}, true, info);
  const int middle = (pieces.thumb.top + pieces.thumb.bottom) / 2;
  SendMessageA(vertical, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, middle));
  SendMessageA(vertical, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5000));
  SendMessageA(vertical, WM_LBUTTONUP, 0, MAKELPARAM(5, 5000));
  EXPECT_GT(bars_grid->viewport.top_row, 25);
  // The demonstration grid, without the styles, has none.
  EXPECT_EQ(FindWindowExA(grid, nullptr, "ScrollBar", nullptr), nullptr);
}

}  // namespace
