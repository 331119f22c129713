// Transactions and undo: steps, the redo count, selection state, and a
// model-based run of random edits undone one step at a time.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/tests/data_sheet_test_support.h"

namespace {

using ds_test::snapshot;
using ds_test::text;

// Starts from the cell's present record so that style, flags and spans stay as they are, then goes
// through replace_cells, which records the undo step. A failing ASSERT leaves this helper only;
// the calling test runs on.
void set_with_undo(data_sheet& sheet, int row, int column, const char* value) {
  ds_cell_s cell;
  sheet.get_cell_record(row, column, &cell);
  cell.text = const_cast<char*>(value);
  ASSERT_EQ(sheet.replace_cells(row, column, &cell, 1, 0), 0);
}

TEST(DataSheetUndo, StepsAndCounters) {
  data_sheet sheet;
  ds_test::fill(sheet, 2, 2);
  // An undo list that is not enabled and one that is empty give the same answer, ERROR_EOD.
  EXPECT_EQ(sheet.undo_last(), ERROR_EOD);
  unsigned long changes = 0, total = 0;
  sheet.undo_enable(&changes, &total);
  EXPECT_EQ(sheet.undo_last(), ERROR_EOD);
  sheet.transaction_enable(1);
  sheet.transaction_open(0);
  set_with_undo(sheet, 0, 0, "a");
  set_with_undo(sheet, 1, 1, "b");
  // Transactions do not nest: while one is open, a second open is refused and the first goes on.
  EXPECT_EQ(sheet.transaction_open(0), ERROR_CONTEXT);
  sheet.transaction_close();
  // The counter counts steps, not edits: two replaced cells in one transaction make 1.
  EXPECT_EQ(changes, 1u);
  ASSERT_EQ(sheet.undo_last(), 0);
  EXPECT_EQ(text(sheet, 0, 0), "r0c0");
  EXPECT_EQ(text(sheet, 1, 1), "r1c1");
  // The redo count, unlike the change counter, counts records, so undoing the single step leaves
  // 2.
  EXPECT_EQ(sheet.undo_get_redo_count(), 2);
  EXPECT_EQ(changes, 0u);
  sheet.redo_last();
  EXPECT_EQ(changes, 1u);

  // With transaction processing off every open starts its own step.
  sheet.transaction_enable(0);
  sheet.transaction_open(0);
  set_with_undo(sheet, 0, 0, "one");
  EXPECT_EQ(sheet.undo_get_redo_count(), 0);
  // No close is needed before this open, which would give ERROR_CONTEXT with transactions on. It
  // ends the step of "one", so the undo below takes back "two" alone.
  sheet.transaction_open(0);
  set_with_undo(sheet, 0, 1, "two");
  sheet.undo_last();
  EXPECT_EQ(text(sheet, 0, 0), "one");
  EXPECT_EQ(text(sheet, 0, 1), "r0c1");
  // Flushing drops the undo records and sets the change counter to 0 but leaves the running total
  // alone.
  sheet.transaction_flush_undo();
  EXPECT_EQ(changes, 0u);
  EXPECT_NE(total, 0u);
  EXPECT_EQ(sheet.undo_get_undo_count(), 0);
}

TEST(DataSheetUndo, SelectionComesBack) {
  data_sheet sheet;
  ds_test::fill(sheet, 3, 3);
  std::vector<ds_select_s> selection = {{0, 0}, {1, 1}, {2, 2}};
  uint32_t mode = 5;
  int32_t type = DS_SELECT_CELLS, current_row = 2;
  // The sheet is given pointers to the selection state and works on these variables directly; undo
  // writes its saved values back through them.
  sheet.selection_list = &selection;
  sheet.selection_mode = &mode;
  sheet.selection_type = &type;
  sheet.selection_values[0] = &current_row;
  sheet.undo_enable(nullptr, nullptr);
  sheet.transaction_enable(1);
  sheet.transaction_open(0x20000);
  set_with_undo(sheet, 2, 2, "new");
  sheet.transaction_close();
  // The state is spoiled only after the transaction has closed, so what undo brings back must come
  // from its own saved copy.
  selection.clear();
  mode = 0;
  current_row = 0;
  ASSERT_EQ(sheet.undo_last(), 0);
  ASSERT_EQ(selection.size(), 3u);
  EXPECT_EQ(selection[2].column, 2);
  EXPECT_EQ(mode, 5u);
  EXPECT_EQ(current_row, 2);
}

TEST(DataSheetUndo, SkippedAndInvalidRecords) {
  data_sheet sheet;
  ds_test::fill(sheet, 2, 2);
  sheet.undo_enable(nullptr, nullptr);
  sheet.transaction_open(0);
  int32_t entry = -1;
  // A record made by hand that undo has to pass over: the step still succeeds and the cells stay
  // as they were.
  ds_undo_s skipped{};
  skipped.type = 0x20003 | 0x100;
  skipped.size = 4;
  sheet.undo_add_record(&skipped, &entry);
  ASSERT_EQ(sheet.undo_last(), 0);
  EXPECT_EQ(text(sheet, 0, 0), "r0c0");
  sheet.transaction_open(0);
  ds_undo_s invalid{};
  invalid.type = 10;
  sheet.undo_add_record(&invalid, nullptr);
  // A record type that undo does not know fails the step and empties both lists, so no half-undone
  // step is left to undo or redo.
  EXPECT_EQ(sheet.undo_last(), ERROR_CONDITION);
  EXPECT_EQ(sheet.undo_get_undo_count(), 0);
  EXPECT_EQ(sheet.undo_get_redo_count(), 0);
}

TEST(DataSheetUndo, RowAndColumnDeletionsComeBack) {
  data_sheet sheet;
  ds_test::fill(sheet, 3, 4);
  // Row records must exist before the deletion, as row 2 with its height of 33 is among the
  // deleted rows and has to come back with it.
  sheet.row_array_initialize(0, 4);
  sheet.row_record(2)->caller_data = 0;
  sheet.row_record(2)->height = 33;
  sheet.set_cell_text(1, 1, "");  // a null position among the deleted ones
  sheet.null_position(1, 1);
  std::string before = snapshot(sheet);
  sheet.undo_enable(nullptr, nullptr);
  sheet.transaction_enable(1);
  sheet.transaction_open(0);
  // The end is exclusive: rows 1 and 2 go.
  ASSERT_EQ(sheet.row_delete_rows(1, 3), 0);
  sheet.transaction_close();
  sheet.transaction_open(0);
  ASSERT_EQ(sheet.column_delete_columns(0, 2), 0);
  sheet.transaction_close();
  // Steps come back in reverse order, first the columns and then the rows.
  ASSERT_EQ(sheet.undo_last(), 0);
  ASSERT_EQ(sheet.undo_last(), 0);
  EXPECT_EQ(snapshot(sheet), before);
  // The snapshot shows a null position and an empty text alike, so the null position is checked by
  // itself.
  EXPECT_TRUE(sheet.is_null_position(1, 1));
  EXPECT_EQ(sheet.row_record(2)->height, 33);
  EXPECT_EQ(sheet.check_sheet_integrity(), 0);
}

// Random cell, row, column, merge and clone edits, one transaction each;
// after each the sheet is whole, and undoing walks back through every
// snapshot.
TEST(DataSheetUndo, ModelBasedRandomEdits) {
  // The seeds are fixed and each one starts from a fresh sheet, so the seed and step in a failure
  // message are enough to find the run again.
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    data_sheet sheet;
    ds_test::fill(sheet, 4, 4);
    sheet.undo_enable(nullptr, nullptr);
    sheet.transaction_enable(1);
    std::vector<std::string> history = {snapshot(sheet)};
    for (int step = 0; step < 40; ++step) {
      // Gives 0 for an empty range, which avoids a remainder by zero when there is nothing to
      // choose from.
      auto pick = [&](int n) { return n > 0 ? static_cast<int>(random() % n) : 0; };
      ASSERT_EQ(sheet.transaction_open(0), 0);
      int rows = sheet.row_count, columns = sheet.column_count;
      int result = 0;
      switch (pick(7)) {
        case 0:
        case 1:
          if (rows > 0) {
            std::string value = "v" + std::to_string(seed) + "_" + std::to_string(step);
            set_with_undo(sheet, pick(rows), pick(columns), value.c_str());
          }
          break;
        case 2:
          // The limits keep the sheet small: from 11 rows at most 2 are added, giving 13.
          // Inserting at pick(rows + 1) also tries the place after the last row.
          result = rows < 12 ? sheet.row_insert_empty_rows(pick(rows + 1), 1 + pick(2), 0) : 0;
          break;
        case 3:
          // pick(1) is always 0, so the deletion runs to the last row. The start is at most rows -
          // 2, so at least two rows go, and a start of 0 empties the sheet; the other cases check
          // the row count for that reason.
          result = rows > 1 ? sheet.row_delete_rows(pick(rows - 1), rows - pick(1)) : 0;
          break;
        case 4:
          result = columns < 8 ? sheet.column_insert_empty_columns(pick(columns + 1), 1) : 0;
          break;
        case 5:
          // At least two columns remain after a deletion.
          if (columns > 2) {
            int first = pick(columns - 1);
            result = sheet.column_delete_columns(first, first + 1);
          }
          break;
        case 6:
          if (rows > 1 && columns > 2) {
            if (pick(2) == 0) {
              result = sheet.set_cell_merge(pick(rows), 0, 2, 1);
              // The cell may already have the span asked for. Nothing changes then, so this
              // refusal counts as success.
              if (result == (ERROR_SOFT | 4)) result = 0;
            } else {
              ds_clone_s clone{sizeof(ds_clone_s), DC_CLONE_REGION, 0, 0, 1, 2, pick(rows), 1};
              result = sheet.clone_cells(&clone);
            }
          }
          break;
      }
      sheet.transaction_close();
      ASSERT_EQ(result, 0) << "seed " << seed << " step " << step;
      ASSERT_EQ(sheet.check_sheet_integrity(), 0);
      std::string now = snapshot(sheet);
      if (now == history.back()) {
        // Nothing changed: a step with no records has nothing to undo.
        if (sheet.undo_get_undo_count() == 0 || sheet.undo_record_list().back().u_id != uint32_t(sheet.u_id)) continue;
      }
      history.push_back(now);
    }
    while (history.size() > 1) {
      // The last entry is the present state, so it goes first and the one below it is what the
      // undo must restore. As there is one entry for each step, the list must be used up exactly
      // when the loop ends.
      history.pop_back();
      ASSERT_EQ(sheet.undo_last(), 0) << "seed " << seed;
      ASSERT_EQ(snapshot(sheet), history.back()) << "seed " << seed;
      ASSERT_EQ(sheet.check_sheet_integrity(), 0);
    }
    EXPECT_EQ(sheet.undo_last(), ERROR_EOD);
    EXPECT_GT(sheet.undo_get_redo_count(), 0);
  }
}

}  // namespace
