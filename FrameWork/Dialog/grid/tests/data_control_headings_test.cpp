// The grid's column setup: defaults for new and existing cells of a column,
// column flags, and the client function's refusals.
#include <gtest/gtest.h>

#include "FrameWork/Dialog/grid/dialog_templates.h"
#include "FrameWork/Dialog/grid/heading_controls.h"
#include "FrameWork/Dialog/grid/tests/grid_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"

using namespace win;
using grid_testing::GRID;
using grid_testing::GridTest;

namespace {

// Grid columns and headings are tested by sending window messages or calling dc_ctrl functions and
// then reading the sheet's records directly. Tests that drag or paint first create the heading
// windows, with message 3298 or 3334, because the mouse messages go to those windows and not to
// the grid. Drags go through drag_in, which queues the whole gesture before the press. Tests on
// row edges also need a visible dialog and a finished paint, since the positions they use come
// from row_paint_list. This helper reads a cell's flags and drops its data.
uint32_t cell_flags(data_sheet* sheet, int row, int column) {
  uint32_t data = 0, flags = 0;
  sheet->get_cell_flags(row, column, &data, &flags);
  return flags;
}

}  // namespace

TEST_F(GridTest, ColumnDefaultsReachNewAndExistingCells) {
  add("a\tb");
  add("c\td");
  // x is the column and y the row, so this is row 1, column 0, the cell later read back as a
  // radio.
  POINT cell{0, 1};
  send(3326, reinterpret_cast<WPARAM>(&cell), DS_CF_DISPLAY_RADIO);
  // The display type is repeated beside the read-only bit so that the cell stays a radio; the undo
  // check at the end depends on it.
  uint32_t data = 0, read_only = DS_CF_READ_ONLY | DS_CF_DISPLAY_RADIO;
  object->sheet->set_cell_flags(1, 0, &data, &read_only);

  ds_col_style_s defaults{};
  defaults.flags = DS_COL_DEFAULT_FLAGS | DS_COL_DEFAULT_DATA;
  defaults.cell_flags = DS_CF_DISPLAY_CHECKBOX_AUTO;
  defaults.cell_data = 0x55;
  // Column 5 of a two-column sheet: columns 2 to 5 are added.
  EXPECT_EQ(dc_ctrl::set_column_default_props(dialog, GRID, 5, &defaults, 0), 0);
  EXPECT_EQ(object->sheet->column_count, 6);
  ASSERT_TRUE(object->sheet->has_column_array());
  EXPECT_EQ(object->sheet->column_store()[5].cell_defaults, DS_COL_DEFAULT_FLAGS | DS_COL_DEFAULT_DATA);
  // Without 0x10000 the existing cells keep what they have.
  EXPECT_EQ(dc_ctrl::set_column_default_props(dialog, GRID, 0, &defaults, 0), 0);
  EXPECT_EQ(cell_flags(object->sheet, 0, 0) & DS_CF_DISPLAY_TYPE_MASK, DS_CF_DISPLAY_TEXT);

  // A new row's cell takes the defaults, keeping its own display type.
  add("1\tx");
  EXPECT_EQ(cell_flags(object->sheet, 2, 0) & DS_CF_DISPLAY_TYPE_MASK, DS_CF_DISPLAY_TEXT);
  // The type check above would also pass if the defaults had been ignored, so the data is read as
  // well: 0x55 shows that they reached the new cell.
  uint32_t new_data = 0, new_flags = 0;
  object->sheet->get_cell_flags(2, 0, &new_data, &new_flags);
  EXPECT_EQ(new_data, 0x55u);

  // Applied to the existing cells: the type becomes the default's, the
  // texts stay, a read-only cell stays read-only, and one undo step reverts it.
  object->sheet->undo_enable(nullptr, nullptr);
  EXPECT_EQ(dc_ctrl::set_column_default_props(dialog, GRID, 0, &defaults, DC_COL_DEFAULTS_APPLY), 0);
  for (int row = 0; row < 3; ++row)
    EXPECT_EQ(cell_flags(object->sheet, row, 0) & DS_CF_DISPLAY_TYPE_MASK, DS_CF_DISPLAY_CHECKBOX_AUTO) << row;
  // The default's own flags carry no read-only bit, so this bit can only have survived from the
  // cell.
  EXPECT_TRUE(cell_flags(object->sheet, 1, 0) & DS_CF_READ_ONLY);
  EXPECT_EQ(text(1, 0), "c");
  EXPECT_EQ(text(1, 1), "d");
  // One undo has to bring back different types: row 1 returns to radio and row 0 to text.
  send(3394);
  EXPECT_EQ(cell_flags(object->sheet, 1, 0) & DS_CF_DISPLAY_TYPE_MASK, DS_CF_DISPLAY_RADIO);
  EXPECT_EQ(cell_flags(object->sheet, 0, 0) & DS_CF_DISPLAY_TYPE_MASK, DS_CF_DISPLAY_TEXT);
}

// Each refusal must leave the sheet at its two columns. Column 0x8001 matters most here, because a
// valid column past the end makes the sheet grow.
TEST_F(GridTest, ColumnDefaultsAreRefusedBeforeAnythingChanges) {
  add("a\tb");
  ds_col_style_s defaults{};
  struct {
    const char* what;
    int column;
    int options;
    const ds_col_style_s* record;
    uint32_t answer;
  } cases[] = {
      {"column above 0xFFFF", 0x10000, 0, &defaults, 0xC6000003},
      {"option flags in the low half", 1, 0x10001, &defaults, 0xC6000005},
      {"column above the grid's limit", 0x8001, 0, &defaults, 0xC6000001},
      {"no record", 1, 0, nullptr, 0xC6000002},
  };
  // The options case 0x10001 is the valid apply bit 0x10000 plus one low bit, so the low half
  // alone causes that refusal.
  for (const auto& k : cases) {
    // The result is signed and the error codes have their top bit set, so it is cast before it is
    // compared with the unsigned answer.
    EXPECT_EQ(static_cast<uint32_t>(dc_ctrl::set_column_default_props(dialog, GRID, k.column, k.record, k.options)),
              k.answer)
        << k.what;
    EXPECT_EQ(object->sheet->column_count, 2) << k.what;
  }
  // A control that is no grid: the unexpected answer is reported.
  EXPECT_EQ(static_cast<uint32_t>(dc_ctrl::set_column_default_props(dialog, 1, 0, &defaults, 0)), 0xC8000000u);
}

TEST_F(GridTest, ColumnFlagsKeepTheColumnsOwnTopByte) {
  add("a\tb\tc");
  EXPECT_EQ(send32(3332, 0, 0), 0xC6000002u);
  // The column records must exist before column_store()[1] can be written.
  object->sheet->column_array_alloc(0);
  object->sheet->column_store()[1].flags = 0x12000000u | DS_CC_ALLOW_DRAG;
  // Column 1 holds top byte 0x12 and is offered 0xAB: it keeps 0x12 and takes only the lower bits.
  // The exact comparison below also shows that those bits are replaced and not merged, since
  // DS_CC_ALLOW_DRAG is gone.
  uint32_t flags[] = {DS_CC_TEXT_RIGHT, 0xAB000000u | DS_CC_TEXT_CENTER, 0};
  EXPECT_EQ(dc_ctrl::set_column_flags(dialog, GRID, flags), 0x20000000);
  // The reserved bits are masked out, so this check says nothing about their value.
  EXPECT_EQ(object->sheet->column_store()[0].flags & ~DS_CC_RESERVED, DS_CC_TEXT_RIGHT);
  EXPECT_EQ(object->sheet->column_store()[1].flags, 0x12000000u | DS_CC_TEXT_CENTER);
  // A null array is accepted and gives the same success code as a real one.
  EXPECT_EQ(dc_ctrl::set_column_flags(dialog, GRID, nullptr), 0x20000000);
  EXPECT_TRUE(object->grid_flags & DC_RULERS_DISPLAY_FLAT);
}

namespace {

// Ends a drag loop that waits too long.
HWND watched = nullptr;
// The timer belongs to no window and would fire again, so it is killed by its id first. The posted
// button release then lets the modal loop end, and the test fails instead of hanging.
void drag_watchdog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (watched) PostMessageA(watched, WM_LBUTTONUP, 0, 0);
  ADD_FAILURE() << "a drag loop ran into the watchdog";
}

// Packs a point as mouse messages carry it, y in the high word and x in the low: (5, 2) gives
// 0x00020005. The mask keeps a negative x from spilling into y, and the unsigned shift allows a
// negative y.
LPARAM at_point(int x, int y) { return static_cast<LPARAM>((static_cast<uint32_t>(y) << 16) | (x & 0xFFFF)); }

// A press at (x, y), moves posted before it so that the modal drag loop
// reads them, and the release at the last point.
void drag_in(HWND window, int x, int y, std::initializer_list<POINT> moves) {
  // Set before the timer starts, because the watchdog posts its release to this window.
  watched = window;
  UINT_PTR dog = SetTimer(nullptr, 0, 3000, drag_watchdog);
  // With no moves the release falls on the press point, which makes the gesture a plain click.
  POINT last{x, y};
  for (POINT m : moves) {
    PostMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, at_point(m.x, m.y));
    last = m;
  }
  PostMessageA(window, WM_LBUTTONUP, 0, at_point(last.x, last.y));
  // Sent and not posted: the call returns only after the handler and its drag loop have finished,
  // so the timer can be stopped right after it.
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at_point(x, y));
  KillTimer(nullptr, dog);
  watched = nullptr;
}

}  // namespace

TEST_F(GridTest, HeadingsAreMadeOnceAndLayTheSheetAreaOut) {
  add("a\tb\tc");
  // With 0 both headings and the corner are made. Other tests pass 1 when they need the column
  // heading and 2 when they need the row heading.
  EXPECT_EQ(send32(3298, 0, 0), 0x20000000u);
  ASSERT_NE(object->column_header_window, nullptr);
  ASSERT_NE(object->row_header_window, nullptr);
  ASSERT_NE(object->corner_window, nullptr);
  EXPECT_EQ(GetDlgCtrlID(object->column_header_window), 0x8101);
  EXPECT_EQ(GetDlgCtrlID(object->row_header_window), 0x8102);
  EXPECT_EQ(GetDlgCtrlID(object->corner_window), 0x8103);
  EXPECT_EQ(object->sheet_area.top, object->column_legend_height);
  EXPECT_EQ(object->sheet_area.left, object->row_legend_width);
  HWND column = object->column_header_window;
  // Asking again for a heading that exists must keep its window, so the handle is compared with
  // the one saved before.
  EXPECT_EQ(send32(3298, 0, 1), 0x20000000u);
  EXPECT_EQ(object->column_header_window, column);
  // The heading's own messages: a caption beyond the columns is refused.
  EXPECT_EQ(static_cast<uint32_t>(SendMessageA(column, 3081, 3, reinterpret_cast<LPARAM>("x"))), 0x87000001u);
  // Index 2 is the last of the three columns, the highest that can take a caption.
  EXPECT_EQ(static_cast<uint32_t>(SendMessageA(column, 3081, 2, reinterpret_cast<LPARAM>("Third"))), 0x20000000u);
  EXPECT_STREQ(object->sheet->column_store()[2].name, "Third");
  EXPECT_EQ(SendMessageA(column, 3075, 0, 0), 3);
  // Resetting to one column closes the column heading.
  send(LB_RESETCONTENT, 1, 0);
  EXPECT_EQ(object->column_header_window, nullptr);
}

TEST_F(GridTest, HeadingTextsMakeTheirColumnsWithTheirFlags) {
  const char* texts[] = {"One", "Two", "Three"};
  // The low word is the number of texts, 3, and the high word, 0x0400, is the flags value each new
  // column gets.
  EXPECT_EQ(send32(3334, 0x04000003, reinterpret_cast<LPARAM>(texts)), 0x20000000u);
  ASSERT_EQ(object->sheet->column_count, 3);
  for (int c = 0; c < 3; ++c) {
    EXPECT_STREQ(object->sheet->column_store()[c].name, texts[c]);
    EXPECT_EQ(object->sheet->column_store()[c].flags, 0x0400u);
  }
  EXPECT_NE(object->column_header_window, nullptr);
  // The count has to be refused before the texts are read, as the array holds only three.
  EXPECT_EQ(send32(3334, 0x8001, reinterpret_cast<LPARAM>(texts)), 0xC6000001u);
}

TEST_F(GridTest, DraggingAColumnEdgeResizesItInOneUndoStep) {
  add("a\tb");
  send(3298, 0, 1);
  object->sheet->undo_enable(nullptr, nullptr);
  ds_column_s& first = object->sheet->column_store()[0];
  // Width and width_spec are copied now because the reference shows the changed record after the
  // drag.
  const int width = first.width;
  const uint32_t spec = first.width_spec;
  // A column takes up its width plus 2 pixels, so its right end is at width + 2 and the press
  // lands at x = width.
  const int edge = width + 2 - 2;  // two pixels inside the right end
  const int steps = object->sheet->undo_get_undo_count();
  // Both moves are measured from the press point: the column ends 30 pixels wider, not 10 + 30.
  // Column 1 then starts at width + 30 + 2.
  drag_in(object->column_header_window, edge, 5, {{edge + 10, 5}, {edge + 30, 5}});
  EXPECT_EQ(object->sheet->column_store()[0].width, width + 30);
  EXPECT_EQ(object->sheet->column_store()[1].x_position, width + 30 + 2);
  EXPECT_GT(object->sheet->undo_get_undo_count(), steps);
  // A single undo must restore the width and its spec although the drag had two moves.
  send(3394);
  EXPECT_EQ(object->sheet->undo_get_undo_count(), steps);
  EXPECT_EQ(object->sheet->column_store()[0].width, width);
  EXPECT_EQ(object->sheet->column_store()[0].width_spec, spec);
}

TEST_F(GridTest, ClickingASortableHeadingTurnsItsSortOver) {
  add("a\tb");
  send(3298, 0, 1);
  object->sheet->column_store()[1].flags |= 0x10000 | DS_CC_ALLOW_PRESS;
  // 20 pixels into the column keeps the press off the edge, where it would start a resize.
  const int x = object->sheet->column_store()[1].x_position + 20;
  drag_in(object->column_header_window, x, 5, {});
  EXPECT_EQ(object->sort_column, 1);
  EXPECT_EQ(object->sort_mode, 0);
  EXPECT_TRUE(object->sheet->column_store()[1].flags & DS_CC_SORT_ACTIVE);
  // The first click sorts with mode 0; the same click on the column already sorted changes to mode
  // 1 and sets the descending flag.
  drag_in(object->column_header_window, x, 5, {});
  EXPECT_EQ(object->sort_mode, 1);
  EXPECT_TRUE(object->sheet->column_store()[1].flags & DS_CC_SORT_DESCEND);
}

TEST_F(GridTest, ARowDraggedAbovePastItsTopHasNoHeight) {
  add("a");
  add("b");
  send(3298, 0, 2);
  ShowWindow(dialog, SW_SHOW);
  UpdateWindow(grid);  // the paint fills the row paint list the row heading reads
  ASSERT_GE(object->row_paint_list.size(), 2u);
  // The last pixel line of row 0, which is where its edge can be gripped.
  const int bottom = object->row_paint_list[0].y + object->row_paint_list[0].height - 1;
  // The first move shrinks the row by 8 pixels; the second goes 40 up, past the row's top, and the
  // height must stop at 0 instead of turning negative.
  drag_in(object->row_header_window, 5, bottom, {{5, bottom - 8}, {5, bottom - 40}});
  EXPECT_EQ(object->sheet->row_store()[0].height, 0);
}

TEST_F(GridTest, TheColumnHeadingPaintsItsCaptionsAndFrames) {
  const char* texts[] = {"Name", "", nullptr};
  send(3334, 2, reinterpret_cast<LPARAM>(texts));
  ShowWindow(dialog, SW_SHOW);
  HWND heading = object->column_header_window;
  ASSERT_NE(heading, nullptr);
  InvalidateRect(heading, nullptr, FALSE);
  UpdateWindow(heading);
  HDC dc = GetDC(heading);
  RECT client{};
  GetClientRect(heading, &client);
  // This pixel stands for the background. It has to miss the caption's strokes, or plain face
  // would count as ink below.
  const COLORREF face = GetPixel(dc, 30, client.bottom / 2 - 6);
  auto inked = [&](int from, int to) {
    // The top line and the bottom two are left out so that the frame is not taken for text.
    for (int y = 1; y < client.bottom - 2; ++y)
      for (int x = from; x < to; ++x)
        if (GetPixel(dc, x, y) != face) return true;
    return false;
  };
  // Column 0 ends and column 1 begins here, so right0 - 1 is the last pixel of column 0.
  const int right0 = object->sheet->column_store()[0].width + 2;
  EXPECT_TRUE(inked(3, 40));                      // the caption "Name"
  EXPECT_TRUE(inked(right0 + 3, right0 + 40));  // an empty caption shows the column's letter
  // The frame's dark line closes each caption at its right.
  EXPECT_NE(GetPixel(dc, right0 - 1, client.bottom / 2), face);
  ReleaseDC(heading, dc);
}

TEST_F(GridTest, ColumnAndRowEdgesShowTheLibrarysOwnGripPointers) {
  add("a\tb");
  add("c\td");
  send(3298, 0, 0);
  ASSERT_NE(object->column_header_window, nullptr);
  ASSERT_NE(object->row_header_window, nullptr);
  // Rows are resized through their records, laid out by a paint.
  ASSERT_GE(dc_ctrl::set_row_height(dialog, GRID, 0, 20), 0);
  ShowWindow(dialog, SW_SHOW);
  InvalidateRect(grid, nullptr, FALSE);
  UpdateWindow(grid);
  ASSERT_FALSE(object->row_paint_list.empty());
  const int column_edge = object->sheet->column_store()[0].width;
  const int row_edge = object->row_paint_list[0].y + object->row_paint_list[0].height - 1;
  struct {
    const char* name;
    HWND window;
    LPARAM at;
  } cases[] = {{"GRIP_CUR_V", object->column_header_window, at_point(column_edge, 5)},
               {"GRIP_CUR_H", object->row_header_window, at_point(5, row_edge)}};
  for (const auto& k : cases) {
    HCURSOR grip = LoadCursorA(dialog_templates::module(), k.name);
    ASSERT_NE(grip, nullptr) << k.name;
    // The pointer is cleared first, so a grip found afterwards was set by this move.
    SetCursor(nullptr);
    // No button is down in this message, so the heading only picks a pointer and no drag starts.
    SendMessageA(k.window, WM_MOUSEMOVE, 0, k.at);
    EXPECT_EQ(GetCursor(), grip) << k.name;
    // The picture rendered from the SVG: 32 by 32, the hot spot in the
    // middle, opaque dark ink there and clear corners.
    const uint32_t* argb = nullptr;
    int width = 0, height = 0;
    POINT hot{};
    ASSERT_TRUE(cursor_pixels(cursor_shape(grip), &argb, &width, &height, &hot)) << k.name;
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 32);
    EXPECT_EQ(hot.x, 16);
    EXPECT_EQ(hot.y, 16);
    // The top byte is alpha, so 0 means that the top left corner is fully transparent.
    EXPECT_EQ(argb[0] >> 24, 0u) << k.name;
    int ink = 0;
    // Counts opaque dark pixels: 0xFF202020 counts, while white or a half-transparent edge pixel
    // does not.
    for (int i = 0; i < width * height; ++i) ink += (argb[i] >> 24) == 0xFF && (argb[i] & 0xFFFFFF) < 0x404040;
    EXPECT_GT(ink, 40) << k.name;
  }
  // Off the edges the arrow comes back.
  SendMessageA(object->column_header_window, WM_MOUSEMOVE, 0, at_point(column_edge / 2, 5));
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW)));
}
