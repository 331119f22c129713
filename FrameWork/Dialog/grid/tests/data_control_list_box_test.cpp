// The grid as a list box: rows added, inserted and deleted with the
// selection following, the row texts in their forms, single and multiple
// selection messages, finding with wrap-around, and tab stops as column
// edges.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/tests/grid_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/dialog.h"
#include "Platform/win_error.h"

using namespace win;
using grid_testing::GRID;
using grid_testing::GridTest;

namespace {

class GridListBox : public GridTest {
 protected:
  LRESULT add_row(const char* text, WPARAM form = 0) { return send(LB_ADDSTRING, form, reinterpret_cast<LPARAM>(text)); }
  std::string item(int row) {
    char buffer[256] = {};
    LRESULT length = send(LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(buffer));
    EXPECT_EQ(length, static_cast<LRESULT>(std::strlen(buffer)));
    EXPECT_EQ(send(LB_GETTEXTLEN, static_cast<WPARAM>(row)), length);
    return buffer;
  }
  std::vector<int> selected_rows() {
    std::vector<int> rows;
    for (const ds_select_s& s : object->selection) rows.push_back(s.row);
    return rows;
  }
};

TEST_F(GridListBox, RowsAreAddedInsertedAndDeletedWithTheSelectionFollowing) {
  EXPECT_EQ(add_row("a\tb"), 0);
  EXPECT_EQ(object->sheet->column_count, 2);
  EXPECT_EQ(add_row("c\td"), 1);
  EXPECT_EQ(add_row("e,f", 0x10000000), 2);  // comma-separated
  EXPECT_EQ(text(2, 1), "f");
  EXPECT_EQ(send(LB_GETCOUNT), 3);
  object->selection = {{0, -1}, {2, -1}};
  EXPECT_EQ(send(LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("new\trow")), 0);
  EXPECT_EQ(selected_rows(), (std::vector<int>{1, 3}));
  EXPECT_EQ(send(LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("last")), 4);
  EXPECT_EQ(send(LB_INSERTSTRING, 99, reinterpret_cast<LPARAM>("beyond")), 5);
  // Deleting row 1 drops its entry and moves the ones below up.
  EXPECT_EQ(send(LB_DELETESTRING, 1), 5);
  EXPECT_EQ(selected_rows(), (std::vector<int>{2}));
  EXPECT_EQ(item(2), "e\tf");
  SetLastError(0);
  EXPECT_EQ(send(LB_DELETESTRING, 9), LB_ERR);
  EXPECT_NE(GetLastError(), 0u);
}

TEST_F(GridListBox, RowTextsSkipEmptyLeadsAndQuoteTheCommaForm) {
  add_row("\tx");
  EXPECT_EQ(item(0), "x");  // no leading tab
  add_row("a\t\"\tb\tc");
  struct {
    uint32_t form;
    const char* expected;
  } forms[] = {{0x00000000, "a\t\"\tb\tc"},
               {0x10000000, "a \" b c"},
               {0x20000000, "\"a\",\"\"\"\",\"b\",\"c\""},
               {0x30000000, "a\"bc"}};
  for (const auto& k : forms) {
    char buffer[128] = {};
    EXPECT_EQ(send32(3256, 1u | k.form, reinterpret_cast<LPARAM>(buffer)) & 0xFF000000u, 0x20000000u) << k.form;
    EXPECT_STREQ(buffer, k.expected) << std::hex << k.form;
  }
  EXPECT_EQ(send(LB_GETTEXT, 5, reinterpret_cast<LPARAM>(nullptr)), LB_ERR);
}

TEST_F(GridListBox, SingleAndMultipleSelection) {
  for (int i = 0; i < 4; ++i) add_row(("row" + std::to_string(i)).c_str());
  object->select_mode = DCC_SELECT_MODE_ROW;
  struct {
    WPARAM row;
    LRESULT answer;
  } single[] = {{2, 2}, {4, LB_ERR}, {static_cast<WPARAM>(-1), LB_ERR}};
  for (const auto& k : single) EXPECT_EQ(send(LB_SETCURSEL, k.row), k.answer) << static_cast<int>(k.row);
  EXPECT_TRUE(object->selection.empty());
  send(LB_SETCURSEL, 1);
  EXPECT_EQ(send(LB_GETCURSEL), 1);
  EXPECT_EQ(object->caret_row, 1);
  EXPECT_EQ(send(LB_SETSEL, 1, 2), LB_ERR);  // single selection: refused

  object->select_mode = DCC_SELECT_MODE_ROW | DCC_SELECT_MODE_MULTIPLE;
  object->selection.clear();
  EXPECT_EQ(send(LB_SETSEL, 1, 3), 0);
  EXPECT_EQ(send(LB_SETSEL, 1, 0), 0);
  EXPECT_EQ(send(LB_SETSEL, 1, 3), 0);  // already selected: nothing
  EXPECT_EQ(send(LB_GETSELCOUNT), 2);
  EXPECT_EQ(send(LB_GETSEL, 3), 1);
  EXPECT_EQ(send(LB_GETSEL, 2), 0);
  EXPECT_EQ(send(LB_GETCURSEL), LB_ERR);
  int rows[8] = {};
  EXPECT_EQ(send(LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(rows)), 2);
  EXPECT_EQ(rows[0], 0);
  EXPECT_EQ(rows[1], 3);
  EXPECT_EQ(send(LB_SETSEL, 0, 3), 0);
  EXPECT_EQ(send(LB_GETSELCOUNT), 1);
  EXPECT_EQ(send(LB_SETSEL, 1, static_cast<LPARAM>(-1)), 0);
  EXPECT_EQ(send(LB_GETSELCOUNT), 4);
  EXPECT_EQ(send(LB_SETSEL, 0, static_cast<LPARAM>(-1)), 0);
  EXPECT_EQ(send(LB_GETSELCOUNT), 0);
  EXPECT_EQ(send(LB_SETSEL, 1, 9), LB_ERR);
}

TEST_F(GridListBox, FindingWrapsAroundFromTheStartRow) {
  const char* names[] = {"alpha", "beta", "Gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota", "kappa"};
  for (const char* n : names) add_row(n);
  struct {
    UINT message;
    WPARAM start;
    const char* text;
    LRESULT found;
  } cases[] = {
      {LB_FINDSTRING, 5, "gam", 2},             // after rows 5 to 9, from the top
      {LB_FINDSTRING, 0, "ETA", 6},             // case-blind prefix
      {LB_FINDSTRING, static_cast<WPARAM>(-1), "z", 5},
      {LB_FINDSTRINGEXACT, 0, "eta", 6},
      {LB_FINDSTRINGEXACT, 0, "et", LB_ERR},
      {LB_FINDSTRING, 3, "none", LB_ERR},
  };
  for (const auto& k : cases)
    EXPECT_EQ(send(k.message, k.start, reinterpret_cast<LPARAM>(k.text)), k.found) << k.text;
  EXPECT_EQ(send(LB_FINDSTRING, 0, 0), LB_ERR);
}

TEST_F(GridListBox, TabStopsAreColumnEdgesAndTheLastColumnReachesTheWindow) {
  add_row("a\tb\tc");
  const int32_t stops[] = {20, 50, 100};
  EXPECT_EQ(send(LB_SETTABSTOPS, 3, reinterpret_cast<LPARAM>(stops)), 1);
  RECT units{0, 0, 20, 0}, second{0, 0, 50, 0};
  MapDialogRect(dialog, &units);
  MapDialogRect(dialog, &second);
  const auto& columns = object->sheet->column_store();
  EXPECT_EQ(columns[0].width, units.right);
  EXPECT_EQ(columns[1].width, second.right - units.right);
  EXPECT_GE(columns[2].x_position + columns[2].width, object->client_width - 8);
  EXPECT_EQ(send(LB_SETTABSTOPS, 0x8001, reinterpret_cast<LPARAM>(stops)), LB_ERR);
  EXPECT_EQ(send(LB_SETTABSTOPS, 2, 0), LB_ERR);
  // More stops than columns add columns.
  const int32_t five[] = {10, 20, 30, 40, 50};
  EXPECT_EQ(send(LB_SETTABSTOPS, 5, reinterpret_cast<LPARAM>(five)), 1);
  EXPECT_EQ(object->sheet->column_count, 5);
  // Stops are held to 0 to 32,767 dialog units and never go back: a stop
  // below the one before gives an empty column, never a negative width or
  // edges past the sheet's range.
  const int32_t wild[] = {INT32_MAX, INT32_MIN, -5, 40, 70000};
  EXPECT_EQ(send(LB_SETTABSTOPS, 5, reinterpret_cast<LPARAM>(wild)), 1);
  RECT most{0, 0, 32767, 0};
  MapDialogRect(dialog, &most);
  std::vector<int> widths;
  for (int c = 0; c < 5; ++c) widths.push_back(columns[static_cast<size_t>(c)].width);
  EXPECT_EQ(widths, (std::vector<int>{static_cast<int>(most.right), 0, 0, 0, 0}));
}

// Message 3300: the row keeps its columns, cells past the new string are
// emptied, surplus cells dropped, and replacing the same row again and again
// reuses the records it gave back instead of growing the sheet's store.
TEST_F(GridListBox, ReplacingARowKeepsItsColumnsAndReusesItsRecords) {
  add_row("a\tb\tc");
  add_row("d\te\tf");
  auto replace = [&](int row, const char* text, WPARAM form = 0) {
    return send32(3300, static_cast<WPARAM>(row) | form, reinterpret_cast<LPARAM>(text));
  };
  EXPECT_EQ(replace(0, "x"), 0x20000000u);
  EXPECT_EQ(row_text(0), "x||");
  EXPECT_EQ(replace(1, "1,\"2,3\",4,5", 0x10000000), 0x20000000u);
  EXPECT_EQ(row_text(1), "1|2,3|4");
  EXPECT_EQ(object->sheet->column_count, 3);
  EXPECT_EQ(replace(2, "beyond"), static_cast<uint32_t>(ERROR_PARAMETER));
  replace(0, "p\tq\tr");
  const int store = object->sheet->cell_store_count();
  for (int i = 0; i < 20; ++i) replace(0, i % 2 ? "p\tq\tr" : "s\tt\tu");
  EXPECT_EQ(object->sheet->cell_store_count(), store);
  EXPECT_EQ(row_text(0), "p|q|r");
  // A string of more than 511 cells is refused and changes nothing.
  EXPECT_EQ(replace(0, std::string(511, '\t').c_str()), static_cast<uint32_t>(ERROR_OVERFLOW));
  EXPECT_EQ(row_text(0), "p|q|r");
  EXPECT_EQ(object->sheet->cell_store_count(), store);
}

// Inside a dialog, a row added more than 300 rows below the top row whose
// number is not a multiple of 512 arms timer 4096 instead of painting; the
// timer paints and clears the mark. A grid outside a dialog always paints.
TEST_F(GridListBox, ManyRowsAddedInADialogRepaintOnATimer) {
  struct {
    int rows_before;
    bool deferred;
  } cases[] = {{300, false}, {301, true}, {511, true}, {512, false}};
  for (const auto& k : cases) {
    send(LB_RESETCONTENT, 1);
    for (int r = 0; r < k.rows_before; ++r) add_row("row");
    KillTimer(grid, 4096);
    object->grid_flags &= ~DC_DIRTY_UPDATE_OUTSTANDING;
    const LRESULT row = add_row("new");  // row number rows_before
    EXPECT_EQ(row, k.rows_before);
    EXPECT_EQ((object->grid_flags & DC_DIRTY_UPDATE_OUTSTANDING) != 0, k.deferred) << "row " << row;
  }
  SendMessageA(grid, WM_TIMER, 4096, 0);
  EXPECT_EQ(object->grid_flags & DC_DIRTY_UPDATE_OUTSTANDING, 0u);

  HWND loose = CreateWindowExA(0, "data_control", "", WS_CHILD, 0, 0, 200, 100, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(loose, nullptr);
  data_control* free_grid = data_control::from_window(loose);
  for (int r = 0; r < 302; ++r) SendMessageA(loose, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("row"));
  EXPECT_EQ(free_grid->grid_flags & DC_DIRTY_UPDATE_OUTSTANDING, 0u);
  DestroyWindow(loose);
}

}  // namespace
