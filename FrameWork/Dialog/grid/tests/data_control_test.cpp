// The grid of the demonstration template, made offscreen and driven by its
// messages and the client functions: answers and error codes, row strings,
// shape changes with undo, merging, clearing, cloning, states, names, radio
// groups, paint locks, protection overrides and the demonstration dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Dialog/grid/tests/grid_fixture.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Dialog/grid/dialog_templates.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "Platform/win_error.h"

using namespace win;

using grid_testing::GRID;
using grid_testing::GridTest;

// These tests send the grid its numbered messages, or call the client functions that wrap them,
// and compare the 32-bit answers and the state left in the sheet. Most use the fixture's dialog
// and reach into the grid object to set up or check what no message shows. The others create their
// own windows: the demonstration dialog, which is closed from a timer, and a bare parent that
// records notifications. In many tables the cases share one sheet, so a refused request must leave
// it as it was for the next.
TEST_F(GridTest, StartsWithItsDefaultsInADialog) {
  EXPECT_EQ(object->sheet, &object->own_sheet);
  EXPECT_EQ(object->scroll_extra_rows, 1);
  EXPECT_EQ(object->scroll_extra_width, 0);
  EXPECT_TRUE(object->grid_flags & DC_DIALOG_CONTROL_FRAME);
  EXPECT_EQ(object->select_back_color_inactive, object->select_back_color);
  EXPECT_EQ(object->own_sheet.default_row_height, 16);
  EXPECT_EQ(object->highlight_colors[DCC_SCH_ROSE], 0x7B88FFu);
  EXPECT_EQ(send(2320), reinterpret_cast<LRESULT>(object));
  EXPECT_EQ(send(WM_GETDLGCODE), DLGC_WANTARROWS | DLGC_WANTCHARS);
  dc_click_pos_s click{};
  // Values other than 0 show that the call really writes both results.
  int row = 9, column = 9;
  EXPECT_EQ(dc_ctrl::get_click_position(dialog, GRID, &row, &column), 0);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(dc_ctrl::get_click_position_data(dialog, GRID, &click), 0);
  EXPECT_EQ(click.size, sizeof click);
}

TEST_F(GridTest, AnswersItsMessagesAsTheContractSays) {
  add("a\tb\tc");
  add("d\te\tf");
  // x is the column and y the row, so {0, 2} names row 2, the first one beyond a sheet of two
  // rows.
  POINT cell{1, 0}, outside{0, 2};
  struct row {
    const char* what;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    uint32_t answer;
  } rows[] = {
      {"constant", 3240, 0, 0, 8},
      {"row count", 3255, 0, 0, 2},
      {"column count", 3238, 0, 0, 3},
      {"text length raw", 3228, reinterpret_cast<WPARAM>(&cell), 0, 1},
      {"text length processed", 3226, reinterpret_cast<WPARAM>(&cell), 0, 0x20000001},
      {"null cell pointer", 3226, 0, 0, 0xC6000001},
      {"set text outside the sheet", 3324, reinterpret_cast<WPARAM>(&outside), reinterpret_cast<LPARAM>("x"), 0x81000000},
      {"set type outside the sheet", 3326, reinterpret_cast<WPARAM>(&outside), 1, 0x81000000},
      {"cell name into a null buffer", 3220, reinterpret_cast<WPARAM>(&cell), 0, 0xC6000002},
      {"state record of a wrong size", 3262, 0, 0, 0xC6000002},
      {"wheel mode 2", 3350, 2, 0, 0xC6000001},
      {"wheel mode query", 3350, static_cast<WPARAM>(-1), 0, 0x20000000},
      {"delete selection without one", 3188, 0, 0, 0xC8000000},
      {"delete rows past the end", 3190, 1, 5, 0x87000004},
      {"delete rows from beyond the rows", 3190, 2, 1, 0x87000003},
      {"delete columns with a 64-bit count", 3189, 0, static_cast<LPARAM>(int64_t(1) << 40), 0x87000001},
      {"sheet size no columns", 3374, 0, 5, 0xC6000001},
      {"sheet size no rows", 3374, 3, 0, 0xC6000002},
      {"sheet size 64-bit", 3374, static_cast<WPARAM>(int64_t(1) << 33), 2, 0xC6000000},
      {"transaction of another kind", 3284, 7, 0, 0x87000000},
      {"pre-allocate no rows", 3173, 0, 4, 0x87000001},
      {"pre-allocate no columns", 3173, 4, 0, 0x87000002},
      {"icon table of no icons", 3342, 0, 1, 0xC6000001},
      {"heading sizes too wide", 3344, 201, 10, 0xC6000001},
      {"heading sizes too tall", 3344, 10, 201, 0xC6000002},
      {"column caption without a heading", 3329, 0, reinterpret_cast<LPARAM>("x"), 0x8A000000},
      {"editor paste without an editor", 3200, 0, 0, 0x82000000},
      {"status window of no window", 3375, 0, 0, 0x80000000},
      {"integer array of no entries", 3396, 0, 1, 0xC6000001},
      {"integer array without the array", 3398, 2, 0, 0xC6000002},
      {"mark dirty of another kind", 3276, 9, 0, 0xC6000001},
      {"dirty parts of another kind", 3404, 4, 0, 0xC6000001},
      {"accepted", 3292, 0, 0, 0x20000000},
      {"unknown private message", 3407, 0, 0, 0x86000000},
      {"list-box message 387", 387, 0, 0, 0xFFFFFFFF},
      {"current selection in cell mode", LB_GETCURSEL, 0, 0, 0xFFFFFFFF},
      {"list-box count", LB_GETCOUNT, 0, 0, 2},
  };
  // The 64-bit cases need the full width of the parameter: 1 << 40 and 1 << 33 both become 0 when
  // cut to 32 bits. Deleting tells its two range errors apart: a start at row 2 of two rows gives
  // 0x87000003, a valid start with too many rows 0x87000004.
  for (const row& r : rows) EXPECT_EQ(send32(r.message, r.wparam, r.lparam), r.answer) << r.what;
  EXPECT_EQ(object->sheet->row_count, 2) << "no refusal changed the sheet";
  EXPECT_EQ(object->sheet->column_count, 3);
}

TEST_F(GridTest, ListBoxErrorsSetTheThreadsLastError) {
  // A string of n tabs makes n + 1 cells, so this one is a single cell over the limit and the next
  // one exactly at it.
  std::string many(DC_ROW_CELL_LIMIT, '\t');  // 512 cells
  EXPECT_EQ(send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(many.c_str())), LB_ERR);
  // LB_ERR is the one value a list-box message has for failure, so the cause has to be read from
  // the thread's last error.
  EXPECT_EQ(static_cast<uint32_t>(GetLastError()), 0x83000000u);
  std::string most(DC_ROW_CELL_LIMIT - 1, '\t');  // 511 cells
  EXPECT_EQ(send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(most.c_str())), 0);
  EXPECT_EQ(object->sheet->column_count, DC_ROW_CELL_LIMIT);
}

TEST_F(GridTest, ClientFunctionsAnswerByTheirWay) {
  add("x\ty");
  // A grid: each way gives its value.
  EXPECT_EQ(dc_ctrl::get_row_count(dialog, GRID), 1);                      // raw
  EXPECT_EQ(dc_ctrl::set_grid_mode(dialog, GRID, 3), 0);                   // safe
  EXPECT_EQ(dc_ctrl::get_cell_size(dialog, GRID, 0, 1), 1);                // checked
  EXPECT_EQ(dc_ctrl::delete_row(dialog, GRID, 9), 0);                      // 0
  // The OK button is no grid: raw 0, safe ERROR_SOFT, checked ERROR_CONDITION
  // after the internal report.
  EXPECT_EQ(dc_ctrl::get_row_count(dialog, IDOK), 0);
  // Error codes have the top bit set and come back as negative ints; the cast lets them be
  // compared with the unsigned constants.
  EXPECT_EQ(static_cast<uint32_t>(dc_ctrl::set_grid_mode(dialog, IDOK, 3)), 0x80000000u);
  uint64_t boxes = platform::ui_box_count();
  EXPECT_EQ(static_cast<uint32_t>(dc_ctrl::get_cell_size(dialog, IDOK, 0, 0)), 0xC8000000u);
  EXPECT_GE(platform::ui_box_count(), boxes);
  EXPECT_EQ(dc_ctrl::get_data_sheet(dialog, IDOK), nullptr);
  EXPECT_EQ(dc_ctrl::get_data_sheet(dialog, GRID), object->sheet);
  // merge_cells refuses before sending.
  EXPECT_EQ(static_cast<uint32_t>(dc_ctrl::merge_cells(dialog, GRID, -1, 0, 2)), 0x87000002u);
  EXPECT_EQ(static_cast<uint32_t>(dc_ctrl::merge_cells(dialog, GRID, 0, -1, 2)), 0x87000003u);
  EXPECT_EQ(static_cast<uint32_t>(dc_ctrl::merge_cells(dialog, GRID, 0, 0, 1)), 0x87000004u);
  // disable_measuring: flag 0 sets the fixed-size switch, 1 clears it.
  dc_ctrl::disable_measuring(dialog, GRID, 0);
  EXPECT_TRUE(object->grid_flags & DC_FIXED_SIZE_CELLS);
  dc_ctrl::disable_measuring(dialog, GRID, 1);
  EXPECT_FALSE(object->grid_flags & DC_FIXED_SIZE_CELLS);
  // An empty first row loads nothing.
  const char* empty[] = {"", "a", nullptr};
  // The list ends at the null pointer. Loading stops at the empty text, so the "a" behind it is
  // not added either and the count below stays 1.
  EXPECT_EQ(dc_ctrl::load_list(dialog, GRID, empty), 0);
  EXPECT_EQ(dc_ctrl::get_row_count(dialog, GRID), 1);
}

TEST_F(GridTest, RowStringsBecomeCells) {
  struct row {
    const char* text;
    int format;
    int cells;
    const char* joined;
  } rows[] = {
      {"a\tb\t", 0, 3, "a|b|"},
      {"", 0, 1, ""},
      {"one,\"two, three\",", static_cast<int>(DC_ROW_FORMAT_CSV), 3, "one|two, three|"},
  };
  for (const row& r : rows) {
    int slots[DC_ROW_CELL_LIMIT + 1];
    // The call fills slots with indexes into the sheet's cell array, not with texts. A separator
    // at the end opens one more, empty cell, which is why "a\tb\t" gives three. In the CSV format
    // a comma inside quotes does not separate.
    int count = object->dispatch_string_to_cells(r.format, r.text, slots, DC_ROW_CELL_LIMIT + 1);
    ASSERT_EQ(count, r.cells) << r.text;
    std::string joined;
    for (int i = 0; i < count; ++i) {
      // An empty cell may have a null text, from which a std::string must not be built.
      const char* t = object->sheet->cell_array()[slots[i]].text;
      joined += (i ? "|" : "") + std::string(t ? t : "");
    }
    EXPECT_EQ(joined, r.joined) << r.text;
  }
}

TEST_F(GridTest, RowsAndColumnsChangeShape) {
  add("a\tb\tc");
  add("d\te\tf");
  // Five cells into three columns: two columns first.
  add("1\t2\t3\t4\t5");
  EXPECT_EQ(object->sheet->column_count, 5);
  // The rows already there are filled up with empty cells when the sheet grows from three to five
  // columns.
  EXPECT_EQ(row_text(0), "a|b|c||");
  EXPECT_EQ(row_text(2), "1|2|3|4|5");
  // Rows 0 and 2 change places. The insertions and deletions that follow bring the sheet back to
  // three rows and five columns, with "d", "e" and "f" in row 1 again.
  EXPECT_EQ(send32(3393, 0, 2), 0x20000000u);
  EXPECT_EQ(row_text(0), "1|2|3|4|5");
  EXPECT_EQ(send32(3272, 2, 1), 0x20000000u);
  EXPECT_EQ(object->sheet->row_count, 5);
  EXPECT_EQ(send32(3270, 1, 0), 0x20000000u);
  EXPECT_EQ(object->sheet->column_count, 6);
  EXPECT_EQ(send32(3189, 0, 1), 0x20000000u);
  EXPECT_EQ(send32(3190, 1, 2), 0x20000000u);
  EXPECT_EQ(object->sheet->row_count, 3);
  EXPECT_EQ(row_text(1), "d|e|f||");
  // Refused sizes change nothing.
  EXPECT_EQ(send32(3374, 0, 9), 0xC6000001u);
  EXPECT_EQ(object->sheet->row_count, 3);
  // The column count goes in wparam and the row count in lparam.
  EXPECT_EQ(send32(3374, 4, 7), 0x20000000u);
  EXPECT_EQ(object->sheet->row_count, 7);
  EXPECT_EQ(object->sheet->column_count, 4);
  // Resetting with all set leaves one column.
  EXPECT_EQ(send(LB_RESETCONTENT, 1, 0), 0);
  EXPECT_EQ(object->sheet->row_count, 0);
}

TEST_F(GridTest, SelectedRowsAreDeletedInRunsFromTheEnd) {
  for (int i = 0; i < 10; ++i) add(std::to_string(i).c_str());
  object->caret_row = 8;
  // Rows 2 to 4 form one run and row 7 another. Deleting row 7 first leaves the numbers 2 to 4
  // valid; the other way round, the old row 7 would by then be row 4.
  select(DS_SELECT_ROWS, {{2, -1}, {3, -1}, {4, -1}, {7, -1}});
  EXPECT_EQ(send32(3188), 0x20000000u);
  ASSERT_EQ(object->sheet->row_count, 6);
  std::string left;
  for (int r = 0; r < 6; ++r) left += text(r, 0);
  EXPECT_EQ(left, "015689");
  EXPECT_EQ(object->caret_row, 4) << "moved up by the four rows above it";
  // A selection of cells deletes nothing.
  select(DS_SELECT_CELLS, {{0, 0}});
  EXPECT_EQ(send32(3188), 0x20000000u);
  EXPECT_EQ(object->sheet->row_count, 6);
}

TEST_F(GridTest, TheCaretFollowsARangeOfDeletedRowsOrColumns) {
  // Five rows of four columns; the caret where the row says, then a range
  // deleted: the caret stays on its row or column, or the nearest left.
  const struct {
    const char* what;
    UINT message;
    WPARAM first;
    LPARAM count;
    int row, column;                  // the caret before
    int row_after, column_after;
  } rows[] = {
      {"a list row above the caret", LB_DELETESTRING, 0, 0, 1, 0, 0, 0},
      {"the last list row under the caret", LB_DELETESTRING, 4, 0, 4, 0, 3, 0},
      {"a list row below the caret", LB_DELETESTRING, 3, 0, 2, 0, 2, 0},
      {"rows above the caret", 3190, 1, 2, 4, 0, 2, 0},
      {"rows from the caret on", 3190, 2, 2, 3, 0, 2, 0},
      {"the last rows, the caret among them", 3190, 3, 2, 4, 0, 2, 0},
      {"a column before the caret", 3189, 0, 1, 0, 3, 0, 2},
      {"the last columns, the caret among them", 3189, 2, 2, 0, 3, 0, 1},
  };
  for (const auto& r : rows) {
    // Each case needs all five rows back, since the one before deleted some.
    send(LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < 5; ++i) add("a\tb\tc\td");
    object->caret_row = r.row;
    object->caret_column = r.column;
    // LB_DELETESTRING answers a plain number and the private messages a success code, so the test
    // checks only the sign: as a signed 32-bit value an error code is negative.
    EXPECT_GE(static_cast<int32_t>(send(r.message, r.first, r.count)), 0) << r.what;
    // With rows 1 and 2 deleted, a caret on row 4 moves to 2 and stays with its row. With rows 3
    // and 4 deleted its own row is gone, and it lands on row 2, the last one left.
    EXPECT_EQ(object->caret_row, r.row_after) << r.what;
    EXPECT_EQ(object->caret_column, r.column_after) << r.what;
  }
}

TEST_F(GridTest, PixelsBecomePvaluesOfTheTargetsUnit) {
  struct row {
    uint32_t unit;
    int pixels;
    uint32_t expected;
  } rows[] = {
      {PT_MM, 10, PT_MM | 264},   {PT_CM, 10, PT_CM | 26},  {PT_IN_100, 72, PT_IN_100 | 75},
      {PT_PX, 10, PT_PX | 1000},  {PT_IN, 72, PT_IN | 7500}, {PT_PC, 12, PT_PC | 75},
      {PT_PT, 10, PT_PT | 750},   {PT_PERCENT, 10, PT_PX | 1000}, {0, 3, PT_PX | 300},
  };
  for (const row& r : rows) {
    // The value goes in with a unit and a number. The unit chooses the conversion, and the 5 has
    // to be replaced, not added to.
    unsigned long value = r.unit | 5;
    EXPECT_EQ(object->pixels_to_pvalue(r.pixels, &value), 0);
    // The expected numbers follow from 96 pixels to the inch and drop any remainder. Ten pixels
    // are 2.6458 mm, stored in hundredths as 264; 72 pixels are 0.75 inch, which is 7500 in PT_IN
    // but 75 in PT_IN_100. A percentage or a missing unit turns into pixels, also in hundredths.
    EXPECT_EQ(static_cast<uint32_t>(value), r.expected) << std::hex << r.unit;
  }
}

TEST_F(GridTest, EachChangeIsRevertedByOneUndoStep) {
  add("a\tb");
  add("c\td");
  add("e\tf");
  ASSERT_EQ(send32(3210), 0x20000000u);
  POINT cell{1, 1};
  // Cells.
  ASSERT_EQ(send32(3324, reinterpret_cast<WPARAM>(&cell), reinterpret_cast<LPARAM>("new")), 0x20000000u);
  EXPECT_EQ(text(1, 1), "new");
  // Message 3394 takes back one recorded step. Each block below makes one change and sends it
  // once, so a change recorded in several steps would come back only in part.
  send(3394);
  EXPECT_EQ(text(1, 1), "d");
  // Rows deleted.
  select(DS_SELECT_ROWS, {{0, -1}, {2, -1}});
  ASSERT_EQ(send32(3188), 0x20000000u);
  EXPECT_EQ(object->sheet->row_count, 1);
  send(3394);
  ASSERT_EQ(object->sheet->row_count, 3);
  EXPECT_EQ(row_text(0) + "/" + row_text(2), "a|b/e|f");
  // Columns deleted.
  select(DS_SELECT_COLUMNS, {{0, 0}, {1, 0}, {2, 0}});
  ASSERT_EQ(send32(3188), 0x20000000u);
  EXPECT_EQ(object->sheet->column_count, 1);
  send(3394);
  ASSERT_EQ(object->sheet->column_count, 2);
  EXPECT_EQ(row_text(1), "c|d");
  // Sizes: the column widths recorded before measuring.
  object->sheet->column_array_alloc(0);
  object->sheet->set_column_width(0, 33, PT_PX | 3300);
  ASSERT_EQ(send32(3278, 0), 0x20000000u);
  // The width is changed behind the grid's back, after message 3278 has recorded the sizes; the
  // undo has to bring back the recorded 33.
  object->sheet->column_store()[0].width = 99;
  send(3394);
  EXPECT_EQ(object->sheet->column_store()[0].width, 33);
}

TEST_F(GridTest, MergingJoinsTextsAndSplittingRestoresTheCells) {
  // Three tabs make four cells, so the region from column 1 to 3 fits inside the sheet.
  for (int i = 0; i < 3; ++i) add("\t\t\t");
  POINT a{1, 2}, b{3, 2};
  object->set_cell_text(2, 1, "a");
  object->set_cell_text(2, 3, "b");
  EXPECT_EQ(send32(3282, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b)), 0x20000000u);
  // The texts are joined by one space, and the empty cell between them adds nothing.
  EXPECT_EQ(text(2, 1), "a b");
  ds_cell_s merged{};
  object->sheet->get_cell_record(2, 1, &merged);
  // The span counts the further columns, not the first: columns 1 to 3 give 2.
  EXPECT_EQ(merged.span_across, 2);
  EXPECT_TRUE(object->sheet->is_cell_merged(2, 2));
  EXPECT_TRUE(object->sheet->is_cell_merged(2, 3));
  EXPECT_EQ(send32(3384, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&a)), 0x20000000u);
  EXPECT_FALSE(object->sheet->is_cell_merged(2, 2));
  // Splitting frees the cells but does not take the joined text apart; it stays in the first one.
  EXPECT_EQ(text(2, 1), "a b");
  struct row {
    const char* what;
    POINT first, last;
    UINT message;
    uint32_t answer;
  } refusals[] = {
      {"a single cell", {0, 0}, {0, 0}, 3282, 0x80000004},
      {"across two rows", {0, 0}, {1, 1}, 3282, 0x80000002},
      {"a cell that is not merged", {0, 0}, {0, 0}, 3384, 0x80000001},
      {"a region wider than 256 columns", {INT32_MIN + 5, 0}, {100, 0}, 3282, 0x80000003},
      {"a region left of the sheet", {-2, 0}, {1, 0}, 3282, 0x80000002},
  };
  // For the region starting at INT32_MIN + 5, the width up to column 100 does not fit in a signed
  // 32-bit integer, and the answer still has to be "too wide". The region from column -2 to 1 is
  // narrow enough to pass that check and is refused for lying outside the sheet.
  for (row& r : refusals)
    EXPECT_EQ(send32(r.message, reinterpret_cast<WPARAM>(&r.first), reinterpret_cast<LPARAM>(&r.last)), r.answer)
        << r.what;
  EXPECT_EQ(send32(3282), 0x80000001u) << "no region selection";
}

TEST_F(GridTest, ClearingKeepsControlsAndCloningCopiesRows) {
  add("1\tlist\ttext");
  add("r3\tr3b\tr3c");
  add("r4\tr4b\tr4c");
  object->set_cell_type(0, 0, DS_CF_DISPLAY_CHECKBOX);
  object->set_cell_type(0, 1, DS_CF_DISPLAY_LISTBOX);
  EXPECT_STREQ(object->sheet->get_cell_attributes(0, 1), ",,,,,,,,");
  select(DS_SELECT_ROWS, {{0, -1}});
  EXPECT_EQ(send32(3182, 0), 0x20000000u);
  // Clearing a check box leaves "0" and not an empty text, the list box keeps its text, and only
  // the plain text cell is emptied.
  EXPECT_EQ(row_text(0), "0|list|");

  object->sheet->set_cell_style_index(1, 0, 0);
  dc_clone_s bad{};
  // The size field is compared with the record's real size, so 28 is refused before the rest of
  // the record counts.
  bad.size = 28;
  EXPECT_EQ(send32(3186, 0, reinterpret_cast<LPARAM>(&bad)), 0xC6000000u);
  dc_clone_s clone{};
  clone.size = sizeof clone;
  clone.flags = DC_CLONE_ROWS | DC_CLONE_NO_STYLE;
  clone.source_row = 1;
  clone.rows = 2;
  // Row 3 is just past the three rows, so the sheet grows to five to take the two copies.
  clone.target_row = 3;
  EXPECT_EQ(send32(3186, 0, reinterpret_cast<LPARAM>(&clone)), 0x20000000u);
  ASSERT_EQ(object->sheet->row_count, 5);
  EXPECT_EQ(row_text(3), "r3|r3b|r3c");
  EXPECT_EQ(row_text(4), "r4|r4b|r4c");
  EXPECT_EQ(object->sheet->get_cell_style_index(3, 0), 0);
  clone.flags = DC_CLONE_COLUMNS;
  clone.rows = 0;
  clone.columns = 1;
  EXPECT_EQ(send32(3186, 0, reinterpret_cast<LPARAM>(&clone)), 0x20000000u) << "column clones place nothing";
  ASSERT_EQ(object->sheet->row_count, 5);
  ASSERT_EQ(object->sheet->column_count, 3);
  EXPECT_EQ(row_text(1), "r3|r3b|r3c");
  EXPECT_EQ(row_text(4), "r4|r4b|r4c");
}

TEST_F(GridTest, StatesNamesAndRadioGroups) {
  add("a\tb");
  add("c\td");
  object->row_initialize(0, -1);
  POINT cell{0, 0};
  EXPECT_EQ(send32(3322, reinterpret_cast<WPARAM>(&cell), 5), 0x20000000u);
  uint32_t data = 0, flags = 0;
  object->sheet->get_cell_flags(0, 0, &data, &flags);
  EXPECT_EQ(flags & (DS_CF_DISABLED | DS_CF_HIDDEN), DS_CF_DISABLED | DS_CF_HIDDEN);
  EXPECT_EQ(send32(3366, 1, 5), 0x20000000u);
  // The value read back sits in the low bits under the success code 0x20000000: 2 after state 5
  // was set, 0 after state 0.
  EXPECT_EQ(send32(3258, 1), 0x20000002u);
  EXPECT_EQ(send32(3366, 1, 0), 0x20000000u);
  EXPECT_EQ(send32(3258, 1), 0x20000000u);
  POINT empty{1, 1};
  object->sheet->set_sheet_size(3, 2, 0);
  POINT bare{2, 1};
  EXPECT_EQ(send32(3312, reinterpret_cast<WPARAM>(&bare)), 0x20000000u) << "no record: no tip";
  EXPECT_EQ(send32(3314, reinterpret_cast<WPARAM>(&empty), DCC_SCH_GOLD), 0x20000000u);
  EXPECT_EQ(send32(3316, reinterpret_cast<WPARAM>(&empty)), 0x20000000u | DCC_SCH_GOLD);

  EXPECT_EQ(send32(3320, reinterpret_cast<WPARAM>(&cell), reinterpret_cast<LPARAM>("Total")), 0x20000000u);
  char name[32];
  // The low bits give the length of the name, five characters for "Total".
  EXPECT_EQ(send32(3220, reinterpret_cast<WPARAM>(&cell), reinterpret_cast<LPARAM>(name)), 0x20000005u);
  EXPECT_STREQ(name, "Total");
  char buffer[16];
  dc_cell_by_name_s by_name{};
  by_name.size = sizeof by_name;
  by_name.name = "Total";
  by_name.text = buffer;
  by_name.length = sizeof buffer;
  // Only the top byte, which carries success, is compared; the bits below may hold a value.
  EXPECT_EQ(send32(3218, 0, reinterpret_cast<LPARAM>(&by_name)) >> 24, 0x20u);
  EXPECT_EQ(by_name.row, 0);
  EXPECT_EQ(by_name.column, 0);
  EXPECT_STREQ(buffer, "a");

  struct group_row {
    const char* data;
    int type;
    const char* group;  // null: no group
  } groups[] = {
      {"a||b|Colours", DS_CF_DISPLAY_RADIO_AUTO, "Colours"},
      {"x|sizes", DS_CF_DISPLAY_RADIO_AUTO, "sizes"},
      {"plain", DS_CF_DISPLAY_RADIO_AUTO, nullptr},
      {"x|ignored", DS_CF_DISPLAY_RADIO, nullptr},
  };
  object->sheet->set_sheet_size(4, 2, 0);
  // A group name is the part after the last single '|' of an automatic radio button's data. Text
  // without a separator has no group, and neither has a button of the plain radio type, whatever
  // its data.
  for (int i = 0; i < 4; ++i) {
    object->set_cell_type(1, i, groups[i].type);
    object->sheet->set_cell_attributes(1, i, groups[i].data);
  }
  // The group list is built from the cells' types and data, so it is refreshed once both are in
  // place.
  object->group_refresh();
  std::vector<std::string> names;
  for (const auto& entry : object->radio_groups) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Colours", "sizes"}));
  // Group names are found without regard to case.
  EXPECT_EQ(object->group_find("COLOURS"), 0);
  EXPECT_EQ(static_cast<uint32_t>(object->group_find("none")), 0x81000000u);
  // The doubled '|' at 1 and 2 stands for a character of the text and is passed over; the single
  // one at 4 is the separator.
  EXPECT_EQ(data_control::group_find_delimeter("a||b|c"), 4);
}

TEST_F(GridTest, ProtectedCellsRefuseAndTheOverrideLetsThemGo) {
  add("a");
  add("b");
  uint32_t flags = DS_CF_PROTECTED;
  object->sheet->set_cell_flags(0, 0, nullptr, &flags);
  // The refusal's text reaches the error stream only while quiet mode is off. The mode is turned
  // on again right after the capture, so later messages stay silent.
  platform::ui_set_quiet(false);
  testing::internal::CaptureStderr();
  select(DS_SELECT_CELLS, {{0, 0}});
  EXPECT_EQ(send32(3182, 1), 0x82000000u);
  EXPECT_EQ(send32(3190, 0, 1), 0x82000000u);
  std::string said = testing::internal::GetCapturedStderr();
  platform::ui_set_quiet(true);
  EXPECT_NE(said.find("is protected and cannot be modified"), std::string::npos) << said;
  EXPECT_EQ(object->sheet->row_count, 2);
  EXPECT_EQ(text(0, 0), "a");
  {
    dc_protect_override outer;
    ASSERT_EQ(outer.override(grid), 0);
    {
      dc_protect_override inner;
      ASSERT_EQ(inner.override(grid), 0);
      // The inner object found the override already on and remembers that, so its end must not
      // switch protection back on while the outer one is still alive.
      EXPECT_EQ(inner.saved_state, 1);
    }
    EXPECT_TRUE(object->grid_flags & DC_OVERRIDE_PROTECT) << "the inner override restores on";
    // This is the same request that was refused above; only the override differs.
    EXPECT_EQ(send32(3190, 0, 1), 0x20000000u);
  }
  EXPECT_FALSE(object->grid_flags & DC_OVERRIDE_PROTECT);
  EXPECT_EQ(object->sheet->row_count, 1);
}

TEST_F(GridTest, PaintLocksNest) {
  {
    dc_paint_lock first;
    ASSERT_EQ(first.lock(grid), 0);
    {
      dc_paint_lock second;
      ASSERT_EQ(second.lock(grid), 0);
      EXPECT_EQ(object->paint_lock_count, 2);
      // Moving hands over the lock without taking another. The emptied source releases nothing, so
      // the end of this block lowers the count from 2 to 1 and not to 0.
      dc_paint_lock moved(std::move(second));
      EXPECT_EQ(second.grid, nullptr);
    }
    EXPECT_EQ(object->paint_lock_count, 1);
    EXPECT_TRUE(object->is_paint_lockout());
    EXPECT_EQ(static_cast<uint32_t>(first.lock(grid)), 0xC8000000u) << "already holds a grid";
  }
  EXPECT_EQ(object->paint_lock_count, 0);
  EXPECT_FALSE(object->is_paint_lockout());
  EXPECT_EQ(send32(3346, 0, 0), 0x20000000u) << "never below 0";
  dc_paint_lock button;
  EXPECT_EQ(static_cast<uint32_t>(button.lock(GetDlgItem(dialog, IDOK))), 0xC8000000u);
  // The refused lock keeps no window, which leaves its destructor nothing to release.
  EXPECT_EQ(button.grid, nullptr);
}

namespace {

// Runs as a timer callback inside the dialog's own message loop, because the call that shows the
// dialog returns only once it is closed. It looks up the dialog by its title and checks the grid
// while it exists. OK is posted even when the grid was not found, since otherwise the loop would
// go on.
void end_jig(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  HWND box = FindWindowExA(nullptr, nullptr, nullptr, "Data Control Jig");
  HWND grid = box ? GetDlgItem(box, GRID) : nullptr;
  data_control* object = grid ? data_control::from_window(grid) : nullptr;
  if (object) {
    EXPECT_EQ(object->sheet->row_count, 13);
    EXPECT_STREQ(object->sheet->get_cell_text(4, 3), "Vechicle");
    EXPECT_STREQ(object->sheet->get_cell_text(12, 2), "Caymon");
    int type = -1;
    object->sheet->get_cell_type(6, 0, &type);
    EXPECT_EQ(type, static_cast<int>(DS_CF_DISPLAY_CHECKBOX_AUTO));
  } else {
    ADD_FAILURE() << "the jig's grid was not found";
  }
  if (box) PostMessageA(box, WM_COMMAND, IDOK, 0);
}

// Ends the message loop if the dialog is still open after five seconds, so that a failure cannot
// hang the whole run.
void jig_watchdog(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(99); }

}  // namespace

TEST(GridJig, ShowsItsThirteenRows) {
  // The last argument 0 keeps a platform already set in the environment; without one, Qt draws
  // offscreen and needs no display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui_set_quiet(true);
  dialog_module::register_window_classes();
  UINT_PTR watchdog = SetTimer(nullptr, 0, 5000, jig_watchdog);
  // The callback comes from the loop that the next call starts, so the timer has to be set first.
  // Its id is not kept here, because the callback gets it and kills the timer itself.
  SetTimer(nullptr, 0, 50, end_jig);
  EXPECT_EQ(dc_ctrl::dc_test_jig(), 0);
  KillTimer(nullptr, watchdog);
  platform::ui_set_quiet(false);
}

namespace {

// A parent that records the grid's notifications and answers the ones it
// is told to with a notify return code.
struct notice_log {
  std::vector<int> codes;
  // 0 means that the parent records notifications without answering them.
  int answer_code = 0;
};
// The window procedure has no parameter for the test's log and finds it here. While the pointer is
// null, commands go to the default procedure.
notice_log* notices = nullptr;

LRESULT parent_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND && notices) {
    int code = HIWORD(wparam);
    notices->codes.push_back(code);
    // Sent back to the grid from inside its notification, while the grid is still waiting, so the
    // code is in place when notify_parent goes on. A posted message would arrive too late.
    if (notices->answer_code) SendMessageA(reinterpret_cast<HWND>(lparam), 3352, notices->answer_code, 0);
    return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

// The parent is not shown; it exists to receive WM_COMMAND. Each caller gives a class name of its
// own, since a class can be registered only once under a name.
HWND make_parent(const char* class_name) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = parent_procedure;
  wc.lpszClassName = class_name;
  RegisterClassExA(&wc);
  return CreateWindowExA(0, class_name, "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

TEST(GridWindow, NotifiesItsParentByItsStyle) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  dialog_module::register_window_classes();
  HWND parent = make_parent("grid_test_parent");
  ASSERT_NE(parent, nullptr);
  notice_log log;
  notices = &log;
  struct row {
    DWORD style;
    bool focus_only;
    UINT multiple;
  } rows[] = {{0, true, 0}, {LBS_NOTIFY, false, 0}, {LBS_NOTIFY | LBS_MULTIPLESEL, false, DCC_SELECT_MODE_MULTIPLE}};
  for (const row& r : rows) {
    log.codes.clear();
    HWND grid = CreateWindowExA(0, "data_control", "", WS_CHILD | r.style, 0, 0, 100, 80, parent,
                                reinterpret_cast<HMENU>(7), nullptr, nullptr);
    ASSERT_NE(grid, nullptr);
    data_control* object = data_control::from_window(grid);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->select_mode & DCC_SELECT_MODE_MULTIPLE, r.multiple);
    EXPECT_EQ(object->scroll_extra_rows, 5) << "outside a dialog";
    EXPECT_EQ(object->scroll_extra_width, 50);
    // Sent directly, so the test does not depend on which window really has the focus.
    SendMessageA(grid, WM_SETFOCUS, 0, 0);
    SendMessageA(grid, WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(object->notify_parent(DCN_DOUBLE_CLICK, -1), 0);
    // Focus changes are reported whatever the style; the double click reaches the parent only with
    // LBS_NOTIFY.
    std::vector<int> expected = {DCN_SET_FOCUS, DCN_KILL_FOCUS};
    if (!r.focus_only) expected.push_back(DCN_DOUBLE_CLICK);
    EXPECT_EQ(log.codes, expected) << r.style;
    DestroyWindow(grid);
  }
  // The log is a local of this test, so the pointer is cleared before the parent receives its last
  // messages.
  notices = nullptr;
  DestroyWindow(parent);
}

TEST_F(GridTest, ADialogsHandlerAnswersANotification) {
  // The template's grid sits in a dialog; its parent's handler sets the
  // notify return code while it handles the notification.
  HWND parent = make_parent("grid_test_answerer");
  notice_log log;
  log.answer_code = 42;
  notices = &log;
  // Redirects the notifications by changing the grid's record of its parent; the window itself
  // stays in the dialog. The dialog is put back before the test parent is destroyed, so the
  // fixture's cleanup does not meet a dead window.
  object->parent_window = parent;
  EXPECT_EQ(object->notify_parent(DCN_EDIT_CONTROL_ACTIVATE, -1), 42);
  log.answer_code = 0;
  EXPECT_EQ(object->notify_parent(DCN_EDIT_CONTROL_ACTIVATE, -1), 0) << "cleared before each notification";
  notices = nullptr;
  object->parent_window = dialog;
  DestroyWindow(parent);
}

TEST_F(GridTest, TimersRepaintOnlyWhenARepaintIsDue) {
  // Set by hand, so the two timer messages can be told apart by whether they clear it.
  object->grid_flags |= DC_DIRTY_UPDATE_OUTSTANDING;
  SendMessageA(grid, WM_TIMER, 256, 0);
  EXPECT_TRUE(object->grid_flags & DC_DIRTY_UPDATE_OUTSTANDING) << "timer 256 is the drag timer";
  SendMessageA(grid, WM_TIMER, 4096, 0);
  EXPECT_FALSE(object->grid_flags & DC_DIRTY_UPDATE_OUTSTANDING);
}

TEST_F(GridTest, StyleRecordsRowColoursAndUnchangedAttributes) {
  add("a");
  ds_style_info_s info{};
  info.info_size = sizeof info;
  std::strcpy(info.style_name, "Second");
  info.background_color = 0x123456;
  object->sheet->style_add_record(&info);
  std::strcpy(info.style_name, "Third");
  object->sheet->style_add_record(&info);
  int count = object->sheet->style_get_record_count();
  ASSERT_GE(count, 3);
  ds_style_s record{};
  record.info_size = sizeof record;
  // Style numbers start at 0, so "#" with the count itself is one past the last record.
  std::string past = "#" + std::to_string(count);
  struct row {
    const char* name;
    uint32_t answer;
  } rows[] = {
      {nullptr, 0x20000000},       {"#1", 0x20000000}, {past.c_str(), 0x87000001},
      {"#x", 0xC6000001},          {"#", 0xC6000001},  {"Second", 0x20000000},
  };
  // All requests share one record. The refusals come before the last row, which is why the record
  // holds "Second" afterwards.
  for (const row& r : rows)
    EXPECT_EQ(send32(3385, reinterpret_cast<WPARAM>(r.name), reinterpret_cast<LPARAM>(&record)), r.answer)
        << (r.name ? r.name : "null");
  EXPECT_STREQ(record.style_name, "Second");
  ds_style_s wrong{};
  EXPECT_EQ(send32(3385, 0, reinterpret_cast<LPARAM>(&wrong)), 0xC6000002u);
  EXPECT_EQ(send32(3386, 0, reinterpret_cast<LPARAM>(&record)), 0x86000000u) << "no style is changed: said so";

  // A row colour reaches every cell of a row of 200 columns.
  ASSERT_EQ(send32(3374, 200, 1), 0x20000000u);
  ASSERT_EQ(send32(3358, 0, 0x00FF00), 0x20000000u);
  // Samples both ends of the row and the neighbours 127 and 128 in its middle.
  for (int c : {0, 127, 128, 199}) {
    ds_style_s used{};
    object->sheet->get_style(object->sheet->get_cell_style_index(0, c), &used);
    EXPECT_EQ(used.background_color, 0x00FF00u) << c;
  }
  EXPECT_EQ(send32(3358, 1, 0x00FF00), 0xC6000001u) << "a row beyond the rows";

  // Attributes that change nothing leave the record as it was.
  ds_attributes same;
  same.set_attribute_string("x,y,Name");
  char canonical[256];
  ASSERT_GE(same.get_attribute_string(canonical, sizeof canonical), 0);
  // The text is stored in the form that the attribute object itself writes, so setting the same
  // attributes again gives an identical string.
  object->sheet->set_cell_attributes(0, 0, canonical);
  const char* before = object->sheet->get_cell_attributes(0, 0);
  POINT cell{0, 0};
  EXPECT_EQ(send32(3178, reinterpret_cast<WPARAM>(&cell), reinterpret_cast<LPARAM>(&same)), 0x20000000u);
  // Compares the pointers, not the texts: an equal address shows that the stored string was not
  // replaced by a copy.
  EXPECT_EQ(object->sheet->get_cell_attributes(0, 0), before);
}

TEST_F(GridTest, RecordsOfAWrongSizeAreRefusedAndChangeNothing) {
  add("a\tb");
  add("c\td");
  // One buffer, its first word a size no record has.
  alignas(8) uint8_t record[1024] = {};
  const uint32_t wrong = 7;
  // Each of these records begins with its size, so one zeroed buffer with a 7 in front can stand
  // in for them all. It is aligned to 8 bytes for the records that hold pointers.
  std::memcpy(record, &wrong, sizeof wrong);
  LPARAM bad = reinterpret_cast<LPARAM>(record);
  POINT cell{0, 0};
  struct row {
    const char* what;
    UINT message;
    WPARAM wparam;
    uint32_t answer;
  } rows[] = {
      {"changing text", 3230, 0, 0xC6000001},
      {"selection block", 3244, 0, 0xC6000002},
      {"state record", 3262, 0, 0xC6000002},
      {"attribute request", 3304, 0, 0xC6000002},
      {"find request", 3212, 0, 0xC6000002},
      {"cell style read", 3388, 0, 0xC6000003},
      {"cell style write", 3389, 0, 0xC6000003},
      {"cell update", 3402, 0, 0xC6000002},
      {"attribute set read", 3176, reinterpret_cast<WPARAM>(&cell), 0xC6000003},
      {"attribute set write", 3178, reinterpret_cast<WPARAM>(&cell), 0xC6000002},
      {"style record", 3385, 0, 0xC6000002},
  };
  // The sizes are the only fault in these requests: the two attribute messages get a valid cell,
  // so their refusal does not come from the cell pointer.
  for (const row& r : rows) EXPECT_EQ(send32(r.message, r.wparam, bad), r.answer) << r.what;
  EXPECT_EQ(row_text(0) + "/" + row_text(1), "a|b/c|d");
  dc_cell_by_name_s by_name{};
  by_name.size = 36;
  EXPECT_EQ(send32(3218, 0, reinterpret_cast<LPARAM>(&by_name)), 0xC6000000u);
  EXPECT_EQ(send32(3306, 0, reinterpret_cast<LPARAM>(&by_name)), 0xC6000000u);
}

TEST_F(GridTest, NamedCellsAreListedInAPool) {
  add("a\tb");
  add("c\td");
  object->set_cell_name(0, 1, "First");
  object->set_cell_name(1, 0, "Second");
  xStringPool pool;
  // The pool is passed without an index and the grid sets one up. The answer carries the number of
  // names, 2, in its low bits, and the 77 is copied into the entries as their value.
  EXPECT_EQ(send32(3248, 77, reinterpret_cast<LPARAM>(&pool)), 0x20000002u);
  int used = 0;
  // The entries belong to the pool and come row by row, so "First" in row 0 is ahead of "Second"
  // in row 1.
  auto* entries = static_cast<dc_named_cell_s*>(pool.index_get_pointer(&used));
  ASSERT_EQ(used, 2);
  EXPECT_STREQ(entries[0].name, "First");
  EXPECT_EQ(entries[0].row, 0);
  EXPECT_EQ(entries[0].column, 1);
  EXPECT_EQ(entries[0].value, 77u);
  EXPECT_STREQ(entries[1].name, "Second");
  xStringPool other;
  other.index_initialize(4, 8);
  EXPECT_EQ(send32(3248, 0, reinterpret_cast<LPARAM>(&other)), 0xC6000001u) << "an index of another entry size";
}
