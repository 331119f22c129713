// The grid's selection list: whole rows and columns, areas and arrays through
// message 3368 with their refusals, the test whether a cell is selected, the
// entry helpers and the row and column groups.
#include <gtest/gtest.h>

#include <vector>

#include "FrameWork/Dialog/grid/tests/grid_fixture.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"

using namespace win;
using grid_testing::GridTest;

namespace {

// These tests check the grid's selection list, both as message 3368 fills it and through the
// helpers that search, sort, trim and group it. Each starts from five rows of four columns in cell
// mode, so a whole row adds four entries and a whole column five. The list is an ordered vector of
// row and column pairs, and several checks depend on that order as well as on the contents.
class GridSelection : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    for (int r = 0; r < 5; ++r) add("a\tb\tc\td");
    object->select_mode = DCC_SELECT_MODE_CELL;
  }
  // Puts the command in the top four of the low 32 bits and the count in the 28 below: command 2
  // with count 2 is 0x20000002. A negative count would overwrite the command. The fixture's own
  // select, which takes a kind and a list, is hidden by this one.
  uint32_t select(uint32_t command, int count, LPARAM lparam) {
    return send32(3368, (WPARAM{command} << 28) | static_cast<uint32_t>(count), lparam);
  }
  std::vector<std::pair<int, int>> cells() const {
    std::vector<std::pair<int, int>> out;
    for (const ds_select_s& s : object->selection) out.emplace_back(s.row, s.column);
    return out;
  }
};

TEST_F(GridSelection, WholeRowsAndColumnsInCellMode) {
  struct {
    const char* what;
    uint32_t command;
    int first, count;
    uint32_t answer;
    size_t cells;
    int kind;
  } cases[] = {
      {"one row by a count of 0", 1, 2, 0, 0x20000000, 4, DS_SELECT_ROWS},
      {"two rows", 1, 3, 2, 0x20000000, 8, DS_SELECT_ROWS},
      {"rows past the last", 1, 4, 2, 0x80000000, 0, -1},
      {"a row before the first", 1, -1, 1, 0x80000000, 0, -1},
      {"two columns", 2, 1, 2, 0x20000000, 10, DS_SELECT_COLUMNS},
      {"columns past the last", 2, 3, 2, 0x80000000, 0, -1},
  };
  for (const auto& k : cases) {
    // List and kind are both reset, so that a refused case shows an empty list and an accepted one
    // cannot pass on the kind left by the case before.
    object->selection.clear();
    object->select_kind = DS_SELECT_NONE;
    EXPECT_EQ(select(k.command, k.count, k.first), k.answer) << k.what;
    EXPECT_EQ(object->selection.size(), k.cells) << k.what;
    // A kind of -1 marks the refused cases, where only the answer and the empty list are checked.
    if (k.kind >= 0) {
      EXPECT_EQ(object->select_kind, k.kind) << k.what;
    }
  }
  // Columns come in row order; the anchor is the first line's first cell.
  select(2, 2, 1);
  EXPECT_EQ(cells()[0], std::make_pair(0, 1));
  EXPECT_EQ(cells()[1], std::make_pair(0, 2));
  EXPECT_EQ(cells()[2], std::make_pair(1, 1));
  EXPECT_EQ(object->anchor_row, 0);
  EXPECT_EQ(object->anchor_column, 1);
  // Outside cell mode rows are refused and the selection stays.
  object->select_mode = DCC_SELECT_MODE_ROW;
  EXPECT_EQ(select(1, 1, 0), 0x80000000u);
  // The ten entries are the two columns over five rows selected just before.
  EXPECT_EQ(object->selection.size(), 10u);
}

TEST_F(GridSelection, AreasArraysAndTheRefusedCommands) {
  // Each area gives its first row and column, then its last row and column. The first covers row
  // 3, columns 2 to 3, the second rows 0 to 1 of column 0. The list comes out in row order
  // although the lower area is given first.
  edx_select_s areas[2] = {{3, 2, 3, 3, 0}, {0, 0, 1, 0, 0}};
  EXPECT_EQ(select(3, 2, reinterpret_cast<LPARAM>(areas)), 0x20000000u);
  EXPECT_EQ(cells(), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {3, 2}, {3, 3}}));
  EXPECT_EQ(object->select_kind, DS_SELECT_CELLS);
  EXPECT_EQ(select(3, 2, 0), 0xC6000002u);
  ds_select_s given[] = {{4, 1}, {0, 3}};
  // An array request brings its own kind and count, so the count packed into the message can be 0.
  dc_select_array_s request{given, DS_SELECT_ALL_AS_SHEET, 2};
  EXPECT_EQ(select(5, 0, reinterpret_cast<LPARAM>(&request)), 0x20000000u);
  EXPECT_EQ(cells(), (std::vector<std::pair<int, int>>{{4, 1}, {0, 3}}));  // copied as given
  EXPECT_EQ(object->select_kind, DS_SELECT_ALL_AS_SHEET);
  EXPECT_EQ(select(6, 0, 0), 0xC6000001u);
  EXPECT_EQ(select(4, 0, 0), 0x20000000u);
  EXPECT_EQ(object->selection.size(), 20u);
  EXPECT_EQ(select(0, 0, 0), 0x20000000u);
  EXPECT_TRUE(object->selection.empty());
}

TEST_F(GridSelection, EntriesAreFoundTestedAndGrouped) {
  // The list is set directly, so it may name column 5 of a sheet with four columns: the helpers
  // tested here work on the entries alone.
  object->selection = {{1, 5}, {2, 1}, {2, 3}, {4, 2}, {4, 0}};
  struct {
    int row, column;
    int selected;
  } tests[] = {{2, 3, 1}, {2, 2, 0}, {1, 5, 1}, {3, 1, 0}};
  for (const auto& k : tests) EXPECT_EQ(object->is_cell_selected(k.row, k.column), k.selected) << k.row << "," << k.column;
  EXPECT_EQ(object->find_select_entry(4, -1), 3);  // the first entry of row 4, whatever its column
  // A -1 matches any value in its place, and the first match in list order wins. Here that is {2,
  // 1} at index 1.
  EXPECT_EQ(object->find_select_entry(-1, 1), 1);
  EXPECT_EQ(object->find_select_entry(3, 3), ERROR_EOD);
  object->sort_select_array();
  // Sorting orders by row, then by column, so {4, 0} moves ahead of {4, 2} and takes index 3.
  EXPECT_EQ(cells()[3], std::make_pair(4, 0));
  object->delete_select_entry(0);
  EXPECT_EQ(object->selection.size(), 4u);
  object->delete_select_entry(9);  // past the end: nothing
  EXPECT_EQ(object->selection.size(), 4u);

  // Columns 2 and 5 over three rows: two column groups; rows 0 to 2.
  object->selection.clear();
  // Each round appends two entries, so the six entries hold two distinct columns and three
  // distinct rows.
  for (int r = 0; r < 3; ++r) object->selection.insert(object->selection.end(), {{r, 2}, {r, 5}});
  mem_object groups;
  ASSERT_EQ(object->get_select_column_groups(&groups), 2);
  // The groups come back as an array of 32-bit integers inside the mem_object, which has to
  // outlive this pointer.
  const auto* values = static_cast<const int32_t*>(groups.get_pointer());
  EXPECT_EQ(values[0], 2);
  EXPECT_EQ(values[1], 5);
  mem_object row_groups;
  ASSERT_EQ(object->get_select_row_groups(&row_groups), 3);
  values = static_cast<const int32_t*>(row_groups.get_pointer());
  EXPECT_EQ(values[2], 2);
}

}  // namespace
