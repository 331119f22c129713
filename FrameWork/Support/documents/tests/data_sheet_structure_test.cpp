// Structure edits and search: size changes, row and column insertion and
// deletion with their notices, merges cut by new columns, clones and finds.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/tests/data_sheet_test_support.h"

namespace {

using ds_test::snapshot;
using ds_test::text;

TEST(DataSheetStructure, SetSheetSize) {
  data_sheet sheet;
  ds_test::fill(sheet, 3, 3);
  // Going from 3 by 3 to 2 columns by 4 rows drops the third column's cells and adds an empty
  // fourth row. In a snapshot a bar parts the cells and a slash ends the row.
  ASSERT_EQ(sheet.set_sheet_size(2, 4, 0), 0);
  EXPECT_EQ(snapshot(sheet), "r0c0|r0c1/r1c0|r1c1/r2c0|r2c1/|/");
  EXPECT_TRUE(sheet.is_null_position(3, 0));
  // With a last argument of 1 the added row gets real cell records; with 0, as above, its
  // positions stay null.
  ASSERT_EQ(sheet.set_sheet_size(2, 5, 1), 0);
  EXPECT_TRUE(sheet.cell_has_record(4, 1));
  EXPECT_EQ(sheet.set_sheet_size(1 << 15, 1 << 15, 0), ERROR_PARAMETER);  // past the position cap
  ds_column_s column;
  sheet.set_sheet_size(4, 5, 0);
  sheet.get_column_record(3, &column);
  EXPECT_EQ(column.number, 3);
  EXPECT_EQ(column.width, 80);
  // A column starts where the widths before it end: 3 * 80 = 240.
  EXPECT_EQ(column.x_position, 240);
}

TEST(DataSheetStructure, InsertAndDeleteRows) {
  data_sheet sheet;
  ds_test::fill(sheet, 2, 3);
  // A row of -1 means the end of the sheet, and a count of -1 adds one row.
  ASSERT_EQ(sheet.row_insert_empty_rows(-1, -1, 0), 0);
  EXPECT_EQ(sheet.row_count, 4);
  // The error code carries the number of the argument at fault: 2 for the zero count here, 1 for
  // the row past the end below.
  EXPECT_EQ(sheet.row_insert_empty_rows(0, 0, 0), ERROR_PARAMETER | 2);
  EXPECT_EQ(sheet.row_insert_empty_rows(9, 1, 0), ERROR_PARAMETER | 1);
  ASSERT_EQ(sheet.row_insert_empty_rows(1, 1, 0), 0);
  EXPECT_EQ(snapshot(sheet), "r0c0|r0c1/|/r1c0|r1c1/r2c0|r2c1/|/");

  data_sheet ten;
  ds_test::fill(ten, 3, 10);
  ten.notify_function = ds_test::record_notice;
  // The notices are kept in one list shared by the tests, so older entries must go before
  // counting.
  ds_test::notices().clear();
  ASSERT_EQ(ten.row_delete_rows(2, 4), 0);
  auto& seen = ds_test::notices();
  // One notice opens the deletion and one closes it, with one per deleted cell between them: 2
  // rows of 3 columns make 6, so 8 in all. The end row 4 is not deleted.
  ASSERT_EQ(seen.size(), 2u + 2 * 3);
  EXPECT_EQ(seen.front().kind, DS_NOTIFY_ROWS_DELETING);
  EXPECT_EQ(seen.front().first, 2);
  EXPECT_EQ(seen.front().end, 4);
  EXPECT_EQ(seen.front().count, 6);
  EXPECT_EQ(seen[1].kind, DS_NOTIFY_ROW_CELL_DELETED);
  EXPECT_EQ(seen[1].old_text, "r2c0");
  EXPECT_EQ(seen.back().kind, DS_NOTIFY_ROWS_DELETED);
  EXPECT_EQ(ten.row_count, 8);
  // Rows 2 and 3 are gone, so the old row 4 has moved up to 2.
  EXPECT_EQ(text(ten, 2, 0), "r4c0");
  // An empty range is blamed on the first argument, an end past the 8 remaining rows on the
  // second.
  EXPECT_EQ(ten.row_delete_rows(3, 3), ERROR_PARAMETER | 1);
  EXPECT_EQ(ten.row_delete_rows(0, 9), ERROR_PARAMETER | 2);
}

// A reset sheet keeps its position map's room: rows added again, at the end
// and between others, land where they belong and the old cells stay gone.
TEST(DataSheetStructure, RowsAddedAfterAReset) {
  data_sheet sheet;
  ds_test::fill(sheet, 2, 6);
  ASSERT_EQ(sheet.reset_content(0), 0);
  EXPECT_EQ(sheet.row_count, 0);
  // The array is zeroed so that only the text is set, and it is refilled for every insertion, so
  // the sheet cannot depend on it after the call returns.
  ds_cell_s cells[2] = {};
  cells[0].text = const_cast<char*>("a0");
  cells[1].text = const_cast<char*>("a1");
  ASSERT_EQ(sheet.row_insert_cells(-1, cells, 2), 0);
  cells[0].text = const_cast<char*>("c0");
  cells[1].text = const_cast<char*>("c1");
  ASSERT_EQ(sheet.row_insert_cells(-1, cells, 2), 0);
  cells[0].text = const_cast<char*>("b0");
  cells[1].text = const_cast<char*>("b1");
  // Row 1 lies between the two rows just added, so this insertion has to shift positions in the
  // map, and the next one shifts all of them.
  ASSERT_EQ(sheet.row_insert_cells(1, cells, 2), 0);
  ASSERT_EQ(sheet.row_insert_empty_rows(0, 1, 0), 0);
  EXPECT_EQ(snapshot(sheet), "|/a0|a1/b0|b1/c0|c1/");
  // The inserted row must have null positions; a value left in the map from before the reset would
  // show up here as an old cell.
  EXPECT_TRUE(sheet.is_null_position(0, 1));
}

TEST(DataSheetStructure, ColumnsAndMerges) {
  data_sheet sheet;
  ds_test::fill(sheet, 5, 2);
  // The merge covers columns 1 to 3. A column inserted at 2 falls inside it, so it widens to four
  // columns, 1 to 4, and the text from column 2 moves to 3.
  ASSERT_EQ(sheet.set_cell_merge(0, 1, 3, 1), 0);
  ASSERT_EQ(sheet.column_insert_empty_columns(2, 1), 0);
  int columns = 0, rows = 0;
  sheet.get_cell_merge(0, 1, &columns, &rows);
  EXPECT_EQ(columns, 4);
  EXPECT_TRUE(sheet.is_cell_merged(0, 4));
  EXPECT_EQ(text(sheet, 1, 3), "r1c2");
  // Deleting columns 0 and 1 takes the merge's first cell with it. The inserted blank column
  // becomes column 0, and r1c2 moves from 3 to 1.
  ASSERT_EQ(sheet.column_delete_columns(0, 2), 0);
  EXPECT_EQ(sheet.column_count, 4);
  EXPECT_EQ(text(sheet, 1, 0), "");
  EXPECT_EQ(text(sheet, 1, 1), "r1c2");
  EXPECT_EQ(sheet.column_delete_columns(2, 2), ERROR_PARAMETER | 1);
  EXPECT_EQ(sheet.column_insert_empty_columns(0, 0), ERROR_PARAMETER | 2);
}

TEST(DataSheetStructure, SwapsAndEmptiness) {
  data_sheet sheet;
  ds_test::fill(sheet, 2, 3);
  ASSERT_EQ(sheet.row_swap_rows(0, 2), 0);
  EXPECT_EQ(text(sheet, 0, 1), "r2c1");
  EXPECT_EQ(sheet.row_swap_rows(0, 3), ERROR_RANGE);
  data_sheet wide;
  wide.initialize_sheet();
  wide.set_sheet_size(512, 2, 0);
  // A row of 512 columns is more than the swap can handle, and it says so with an error.
  EXPECT_EQ(wide.row_swap_rows(0, 1), ERROR_OVERFLOW);
  // Text made only of blanks, tabs and line ends counts as empty, as does a row outside the sheet.
  // A region whose last argument leaves no columns is empty too, even though row 0 has text.
  sheet.set_cell_text(1, 0, " \t\r\n");
  sheet.set_cell_text(1, 1, "");
  EXPECT_EQ(sheet.row_is_empty(1), 1);
  EXPECT_EQ(sheet.row_is_empty(0), 0);
  EXPECT_EQ(sheet.row_is_empty(7), 1);
  EXPECT_EQ(sheet.region_is_empty(1, 0, 1, sheet.column_count), 1);
  EXPECT_EQ(sheet.region_is_empty(0, 1, 2, 0), 1);
  EXPECT_EQ(sheet.column_is_empty(0), 0);
}

TEST(DataSheetStructure, CloneRowsAndRegion) {
  data_sheet sheet;
  ds_test::fill(sheet, 2, 2);
  sheet.set_cell_attributes(0, 0, "\"attr\"");
  // Both rows are copied to the end at row 2. The no-data flag leaves out the cell text, but
  // attributes still come along.
  ds_clone_s request{sizeof(ds_clone_s), DC_CLONE_ROWS | DC_CLONE_NO_COPY_DATA, 0, 0, 2, 0, 2, 0};
  ASSERT_EQ(sheet.clone_cells(&request), 0);
  EXPECT_EQ(sheet.row_count, 4);
  EXPECT_EQ(text(sheet, 2, 0), "");
  EXPECT_STREQ(sheet.get_cell_attributes(2, 0), "\"attr\"");
  // End row 1 and end column 2 are not included, so cells (0, 0) and (0, 1) land at (3, 0) and (3,
  // 1).
  ds_clone_s region{sizeof(ds_clone_s), DC_CLONE_REGION, 0, 0, 1, 2, 3, 0};
  ASSERT_EQ(sheet.clone_cells(&region), 0);
  EXPECT_EQ(text(sheet, 3, 1), "r0c1");
  ds_clone_s bad{sizeof(ds_clone_s), DC_CLONE_ROWS, 0, 0, 1, 1, 0, 0};
  EXPECT_EQ(sheet.clone_cells(&bad), ERROR_PARAMETER);
  EXPECT_EQ(sheet.check_sheet_integrity(), 0);
}

TEST(DataSheetStructure, Find) {
  data_sheet sheet;
  sheet.initialize_sheet();
  sheet.set_sheet_size(3, 3, 0);
  sheet.set_cell_text(1, 1, "TOTAL");
  sheet.set_cell_text(2, 0, "tot al");
  sheet.set_cell_name(0, 2, "Amount");
  // Partial matching finds "tot" in "TOTAL" at 0 to 3, the end not included. Asking for whole
  // words passes over that cell and takes "tot al" in the next row. A miss returns ERROR_EOD under
  // order 0 but 0 under order 3, so there the caller must look for a row of -1. The matched value
  // tells a hit in the text, 1, from one in the name, 4.
  const struct {
    const char* text;
    uint32_t target, order, case_sensitive, whole, partial;
    int result, row, column, start, end, matched;
  } cases[] = {
      {"tot", 0, 0, 0, 0, 1, 0, 1, 1, 0, 3, 1},
      {"tot", 0, 0, 0, 0, 0, ERROR_EOD, -1, -1, -1, -1, -1},
      {"tot", 0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1},
      {"Amount", 4, 0, 1, 0, 0, 0, 0, 2, 0, 6, 4},
      {"nothing", 0, 3, 0, 0, 1, 0, -1, -1, -1, -1, -1},
      {"nothing", 0, 0, 0, 0, 1, ERROR_EOD, -1, -1, -1, -1, -1},
      {"TOT", 1, 3, 1, 0, 1, 0, 1, 1, 0, 3, 1},
  };
  for (const auto& c : cases) {
    ds_find_s request{};
    request.size = sizeof(ds_find_s);
    request.text = c.text;
    request.search_target = c.target;
    request.order = c.order;
    request.case_sensitive = c.case_sensitive;
    request.whole_words = c.whole;
    request.partial = c.partial;
    EXPECT_EQ(sheet.find_cell(&request), c.result) << c.text << c.partial;
    EXPECT_EQ(request.found_row, c.row) << c.text;
    EXPECT_EQ(request.found_column, c.column) << c.text;
    EXPECT_EQ(request.match_start, c.start) << c.text;
    EXPECT_EQ(request.match_end, c.end) << c.text;
    EXPECT_EQ(request.matched, c.matched) << c.text;
  }
  ds_find_s empty{};
  // A request with no text ends as not found, while a text of 1000 characters is refused as too
  // long.
  EXPECT_EQ(sheet.find_cell(&empty), ERROR_EOD);
  std::string long_text(1000, 'x');
  empty.text = long_text.c_str();
  EXPECT_EQ(sheet.find_cell(&empty), ERROR_OVERFLOW);
}

}  // namespace
