// The grid on screen: layout and scrolling, the mouse region table, and the
// paint pass checked by the pixels it leaves in the window.
#include <gtest/gtest.h>

#include "FrameWork/Dialog/grid/tests/grid_fixture.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/gdi.h"

using namespace win;
using grid_testing::GRID;
using grid_testing::GridTest;

namespace {

class GridPaint : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    if (!support::app()->theme) {
      theme_create_for_process();
      made_theme = true;
    }
    ShowWindow(dialog, SW_SHOW);
  }
  void TearDown() override {
    GridTest::TearDown();
    if (made_theme) theme_destroy_for_process();
  }
  // Paints at once and reads a pixel of the sheet area.
  void repaint() {
    InvalidateRect(grid, nullptr, FALSE);
    UpdateWindow(grid);
  }
  COLORREF at(int x, int y) {
    HDC dc = GetDC(grid);
    COLORREF c = GetPixel(dc, x + object->sheet_area.left, y + object->sheet_area.top);
    ReleaseDC(grid, dc);
    return c;
  }
  bool made_theme = false;
};

constexpr COLORREF kWhite = 0xFFFFFF, kGrid = 0xC0C0C0, kRed = 0x0000FF, kBlue = 0xFF0000;

TEST_F(GridPaint, AnEmptySheetPaintsOnlyItsBackground) {
  object->background_color = 0x00FF00;
  object->state_flags |= wfc::WS_FOCUS;
  repaint();
  for (int y = 0; y < 40; y += 3)
    for (int x = 0; x < 200; x += 7) ASSERT_EQ(at(x, y), 0x00FF00u) << x << "," << y;
}

TEST_F(GridPaint, CellsFillsGridLinesAndBorders) {
  add("a\tb\tc");
  add("d\te\tf");
  add("g\th\ti");
  send(3336, 0, DCC_GRID_BOTH);
  ASSERT_GE(dc_ctrl::set_cell_style(dialog, GRID, 0, 1, "background-color: #ff0000", nullptr), 0);
  ASSERT_GE(dc_ctrl::set_cell_style(dialog, GRID, 1, 0, "border-bottom: #0000ff 2px solid", nullptr), 0);
  repaint();
  const ds_column_s& c0 = object->sheet->column_store()[0];
  const int right0 = c0.width + 2;  // the first column's right edge
  // Column 1 of row 0 is red inside; column 0 keeps the background.
  EXPECT_EQ(at(right0 + 20, 8), kRed);
  EXPECT_EQ(at(right0 - 20, 3), kWhite);
  // Grid lines: the vertical one at the column's right, the horizontal one at each row's bottom.
  EXPECT_EQ(at(right0, 24), kGrid);
  EXPECT_EQ(at(right0 + 40, 16), kGrid);
  // The text of a cell is drawn inside it, in the default text colour.
  bool inked = false;
  for (int y = 3; y < 14; ++y)
    for (int x = 3; x < 20; ++x) inked = inked || at(x, y) == 0;
  EXPECT_TRUE(inked);
  // The bordered bottom of row 1, column 0 is blue where a grid line would be;
  // its neighbour's bottom keeps the grid line.
  EXPECT_EQ(at(30, 32), kBlue);
  EXPECT_EQ(at(30, 33), kBlue);
  EXPECT_EQ(at(30, 31), kWhite);
  EXPECT_EQ(at(right0 + 30, 32), kGrid);
}

TEST_F(GridPaint, SelectionHighlightAndTheFocusedCaretCell) {
  add("a\tb");
  add("c\td");
  object->select_mode = DCC_SELECT_MODE_CELL;
  select(DS_SELECT_CELLS, {{1, 1}});
  POINT cell{0, 1};
  send(3314, reinterpret_cast<WPARAM>(&cell), DCC_SCH_YELLOW);
  repaint();
  const int right0 = object->sheet->column_store()[0].width + 2;
  // Unfocused selection colour on the selected cell.
  EXPECT_EQ(at(right0 + 50, 24), object->select_back_color_inactive);
  // A highlight number without background highlighting keeps the style's fill.
  EXPECT_EQ(at(40, 24), kWhite);
  send(3338, 0, 1);
  repaint();
  EXPECT_EQ(at(40, 24), 0x00FFFFu);
  // The focused caret cell's fill leaves two pixels at its top and left
  // (the focus rectangle runs one pixel in).
  object->state_flags |= wfc::WS_FOCUS;
  object->caret_row = 1, object->caret_column = 0;
  repaint();
  EXPECT_EQ(at(40, 16), kWhite);
  EXPECT_EQ(at(40, 18), 0x00FFFFu);
  EXPECT_EQ(at(0, 24), kWhite);
  EXPECT_EQ(at(2, 24), 0x00FFFFu);
  EXPECT_EQ(at(right0 + 50, 24), object->select_back_color);
}

TEST_F(GridPaint, HiddenRowsTakeNoSpaceAndTheRowPaintArrayFollows) {
  add("a\tx");
  add("b\tx");
  add("c\tx");
  send(3362, 1, 20);  // a row array with its own heights
  object->row_paint_list_made = true;
  object->sheet->row_store()[1].flags |= DS_RC_HIDDEN;
  object->sheet->row_update_positions();
  ASSERT_GE(dc_ctrl::set_cell_style(dialog, GRID, 2, 0, "background-color: #ff0000", nullptr), 0);
  repaint();
  ASSERT_GE(object->row_paint_list.size(), 3u);
  EXPECT_EQ(object->row_paint_list[1].row, 1);
  EXPECT_EQ(object->row_paint_list[2].y, 16);  // row 2 where the hidden row would be
  EXPECT_EQ(at(40, 20), kRed);
  RECT edit{};
  EXPECT_EQ(dc_ctrl::get_cell_rect(dialog, GRID, 2, 0, &edit, 1), 0);
  EXPECT_EQ(edit.top, object->sheet_area.top + 16);
  EXPECT_EQ(edit.bottom, object->sheet_area.top + 32);
  // A scrolled-out row has no rectangle; a frozen one keeps it.
  object->viewport.top_row = 2;
  EXPECT_EQ(static_cast<uint32_t>(object->get_cell_edit_rect(0, 0, &edit, 1)), 0x81000000u);
}

TEST_F(GridPaint, ScrollingKeepsItsPlacementRules) {
  // An empty sheet scrolled a page down stays at the top.
  SendMessageA(grid, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(object->viewport.v_position, 0);
  for (int i = 0; i < 100; ++i) add("r");
  object->view_height = 300;
  object->rows_in_view = 19;
  object->scroll_extra_rows = 5;
  SendMessageA(grid, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(object->viewport.v_position, 1450);
  EXPECT_EQ(object->viewport.top_row, 86);
  SendMessageA(grid, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(object->viewport.v_position, 1450 - 86 * 16);
  SendMessageA(grid, WM_VSCROLL, SB_LINEUP, 0);
  SendMessageA(grid, WM_HSCROLL, SB_LINEDOWN, 0);  // ten pixels right, limited by the width
  EXPECT_GE(object->viewport.h_position, 0);
  SendMessageA(grid, WM_HSCROLL, 6, 0);
  EXPECT_EQ(object->viewport.h_position, 0);
}

TEST_F(GridPaint, SizingLaysOutTheSheetArea) {
  add("a");
  object->window_size_set(10, 200);
  EXPECT_EQ(object->view_height, 10);
  EXPECT_EQ(object->sheet_area.bottom, object->client_height);
  EXPECT_EQ(object->rows_in_view, (object->sheet_area.bottom - object->sheet_area.top) / 16 + 1);
  EXPECT_EQ(object->viewport.last_column, object->sheet->column_count);
}

TEST_F(GridPaint, RegionsAnswerHitTestsByPrecedence) {
  POINT p{5, 5};
  EXPECT_EQ(static_cast<uint32_t>(object->mrt_find_region_with_precedence(&p)), 0x81000000u);
  object->mrt_reset();
  ASSERT_EQ(object->add_region(RECT{0, 0, 10, 10}, DC_REGION_COMBO_DROP, 0, -2, 0, 0), 0);
  ASSERT_EQ(object->add_region(RECT{2, 2, 8, 8}, DC_REGION_LIST_ITEM, 3, -2, 0, 0), 0);
  // A list item wins over the drop area registered before it.
  EXPECT_EQ(object->mrt_find_region_with_precedence(&p), 1);
  POINT edge{10, 5}, corner{0, 0};
  EXPECT_LT(object->mrt_find_region_with_precedence(&edge), 0);
  EXPECT_EQ(object->mrt_find_region_with_precedence(&corner), 0);
  EXPECT_EQ(object->mrt_find_region_exact(&p, DC_REGION_COMBO_DROP), 0);
  EXPECT_LT(object->mrt_find_region_exact(&p, DC_REGION_BUTTON), 0);
  // While a region is active the table stays as it is.
  object->active_region = 1;
  object->mrt_reset();
  EXPECT_EQ(object->add_region(RECT{20, 20, 30, 30}, DC_REGION_BUTTON, 0, -1, 0, 0), 0);
  EXPECT_EQ(object->region_count(), 2);
  object->mrt_reset_region();
  EXPECT_EQ(object->active_region, -1);
  // An object reference outside the sheet breaks the table: reported and reset.
  object->region(0)->ox = 7;
  EXPECT_EQ(static_cast<uint32_t>(object->mrt_process_item(0, 3)), 0xC8000000u);
  EXPECT_EQ(object->region_count(), 0);
}

TEST_F(GridPaint, PaintingRebuildsTheRegionTable) {
  add("x\ty");
  POINT button{0, 0}, combo{1, 0};
  send(3326, reinterpret_cast<WPARAM>(&button), DS_CF_DISPLAY_PUSHBUTTON);
  send(3326, reinterpret_cast<WPARAM>(&combo), DS_CF_DISPLAY_COMBOBOX);
  object->sheet->set_cell_attributes(0, 0, "Go");
  repaint();
  const int right0 = object->sheet->column_store()[0].width + 2;
  POINT on_button{10, 8}, on_combo{right0 + 10, 8};
  int b = object->mrt_find_region_with_precedence(&on_button), c = object->mrt_find_region_with_precedence(&on_combo);
  ASSERT_GE(b, 0);
  ASSERT_GE(c, 0);
  EXPECT_EQ(object->region(b)->c_action, static_cast<uint32_t>(DC_REGION_BUTTON));
  EXPECT_EQ(object->region(b)->ox, -1);
  EXPECT_EQ(object->region(c)->c_action, static_cast<uint32_t>(DC_REGION_COMBO_DROP));
  EXPECT_EQ(object->region(c)->column, 1);
}

}  // namespace
