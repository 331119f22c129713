// The grid's view: bringing cells into view by placement rule, the top row,
// keeping the caret visible, frozen rows, and repaints queued once.
#include <gtest/gtest.h>

#include "FrameWork/Dialog/grid/tests/grid_fixture.h"
#include "FrameWork/Support/core/result_codes.h"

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
