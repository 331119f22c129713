// Table tabs on a real pane (offscreen): the header's defaults, loading CSV
// lines with bad and blank ones skipped and record numbers running on,
// inserted rows first, the selection's caller values, the availability
// callback, the ends of next and previous, the clipboard's CSV lines, the
// table search and the checks that refuse other windows.
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/InfoView/pane/iv_find.h"
#include "FrameWork/InfoView/pane/iv_table_proc.h"
#include "FrameWork/InfoView/pane/tests/pane_jig.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/ui/clipboard.h"

using namespace win;
using pane_jig::box_answers;
using pane_jig::box_texts;

namespace {

// Drives table tabs through the static info_view calls and then checks the result in the grid, the
// row store and the recorded message boxes. Each test makes its own tab, and the helpers read the
// grid by message, so what they see is what the grid holds and not what the store holds. Cached
// fields such as current_row are read after refresh_state. The search state outlives a tab and is
// therefore put back after every test.
class TableTabTest : public pane_jig::PaneTest {
 protected:
  // The name list ends at the empty string, which gives two columns. Null widths and flags ask for
  // the defaults that the first test checks.
  HWND make_table() {
    HWND view = nullptr;
    EXPECT_EQ(info_view::tab_new(1, "Table", nullptr, &view, 0), 0);
    const char* names[] = {"Date", "Mode", ""};
    EXPECT_EQ(info_view::table_set_header(view, names, nullptr, nullptr), 0);
    return view;
  }
  void TearDown() override {
    // The search text, its case setting and the last position are shared by all tabs; left as they
    // were, they would carry over into the next test.
    iv_find_state() = iv_find_state_s{{}, 0, -1};
    pane_jig::PaneTest::TearDown();
  }
  // Counts grid rows, which can differ from store_count once the table has been reset.
  static int rows(HWND view) { return static_cast<int>(SendMessageA(info_view::table_get_class_pointer(view)->grid, LB_GETCOUNT, 0, 0)); }
  static std::string cell(HWND view, int row, int column) {
    char text[256] = "";
    // The point carries the column as x and the row as y, the reverse of this helper's argument
    // order.
    POINT at{column, row};
    SendMessageA(info_view::table_get_class_pointer(view)->grid, 3226, reinterpret_cast<WPARAM>(&at),
                 reinterpret_cast<LPARAM>(text));
    return text;
  }
  // Reading the value selects the row, and that selection stays in place for the checks that
  // follow.
  static uint32_t value_of_row(HWND view, int row) {
    info_view::table_select_row(view, row);
    return info_view::table_get_select_table_dword(view);
  }
};

TEST_F(TableTabTest, TheHeaderTakesItsDefaults) {
  HWND view = make_table();
  iv_table_proc* t = info_view::table_get_class_pointer(view);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(info_view::table_check_handle(view), 1);
  EXPECT_EQ(t->sheet->column_count, 2);
  auto* columns = reinterpret_cast<ds_column_s*>(SendMessageA(t->grid, 3236, 0, 0));
  ASSERT_NE(columns, nullptr);
  for (int i = 0; i < 2; i++) {
    EXPECT_EQ(columns[i].width, 80);
    EXPECT_EQ(columns[i].flags, 0x400u);
  }
  EXPECT_STREQ(columns[0].name, "Date");
  EXPECT_STREQ(columns[1].name, "Mode");
  const int widths[] = {120, 40};
  const uint32_t flags[] = {1, 2};
  const char* three[] = {"A", "B", "C", ""};
  // A second header replaces the first: the count becomes 3, not 5.
  EXPECT_EQ(info_view::table_set_header(view, three, nullptr, nullptr), 0);
  EXPECT_EQ(t->sheet->column_count, 3);
  const char* two[] = {"A", "B", ""};
  EXPECT_EQ(info_view::table_set_header(view, two, widths, flags), 0);
  // The column array is asked for again because the header has been set twice since the pointer
  // was taken.
  columns = reinterpret_cast<ds_column_s*>(SendMessageA(t->grid, 3236, 0, 0));
  EXPECT_EQ(columns[0].width, 120);
  EXPECT_EQ(columns[1].flags, 2u);
}

TEST_F(TableTabTest, LoadingSkipsBadAndBlankLinesWithRecordNumbersRunningOn) {
  HWND view = make_table();
  // Three of the seven lines are kept. The blank ones, the one with "bad" as its value and the one
  // with "notanumber" as its column are dropped; the last has no cells at all and still makes a
  // row.
  const char* text =
      "0x0000002A,file.txt,0,0,Date,Status\n"
      "\n"
      "bad,file.txt,0,0,Skipped,Row\n"
      "   \n"
      "7,\"other, file.txt\",3,4,Later,Row\n"
      "8,x.txt,notanumber,1,Skipped,Too\n"
      "9,y.txt,1,2\n";
  // Skipped lines do not make the load fail; it still answers 0.
  ASSERT_EQ(info_view::table_load(view, text), 0);
  ASSERT_EQ(rows(view), 3);
  EXPECT_EQ(cell(view, 0, 0), "Date");
  EXPECT_EQ(cell(view, 1, 0), "Later");
  iv_table_proc* t = info_view::table_get_class_pointer(view);
  // Record numbers run on from 1 over the lines kept.
  EXPECT_EQ(SendMessageA(t->grid, 3259, 0, 0), 1);
  // "Later" is the fifth line of the text but record 2, because dropped lines use up no number.
  EXPECT_EQ(SendMessageA(t->grid, 3259, 1, 0), 2);
  EXPECT_EQ(SendMessageA(t->grid, 3259, 2, 0), 3);
  // The value 0x0000002A is read as hexadecimal, while the 7 below is plain decimal.
  EXPECT_EQ(value_of_row(view, 0), 0x2Au);
  EXPECT_EQ(value_of_row(view, 1), 7u);
  // The quotes keep the comma inside the target, so the position is still read from the fields
  // after it.
  EXPECT_STREQ(t->store_target(t->row_record(1)), "other, file.txt");
  EXPECT_EQ(t->row_record(1)->column, 3);
  EXPECT_EQ(t->row_record(1)->line, 4);
  // A reload starts the numbers again.
  ASSERT_EQ(info_view::table_load(view, "5,a.txt,0,0,One\n"), 0);
  EXPECT_EQ(rows(view), 1);
  EXPECT_EQ(t->store_count(), 1);
}

TEST_F(TableTabTest, InsertedRowsStandFirstAndResetKeepsTheStore) {
  HWND view = make_table();
  ASSERT_EQ(info_view::table_load(view, "1,a.txt,0,0,A\n2,b.txt,0,0,B\n"), 0);
  ASSERT_EQ(info_view::table_insert_row(view, 99, "new.txt", 5, 6, "New,Row"), 0);
  ASSERT_EQ(rows(view), 3);
  EXPECT_EQ(cell(view, 0, 0), "New");
  EXPECT_EQ(value_of_row(view, 0), 99u);
  // Row 0 is selected here because value_of_row has just selected it.
  EXPECT_EQ(info_view::table_get_select_actual_index(view), 0);
  iv_table_proc* t = info_view::table_get_class_pointer(view);
  // The new record goes to the end of the store although its row stands first in the grid, so row
  // order and record order now differ.
  EXPECT_EQ(t->store_count(), 3);
  ASSERT_EQ(info_view::table_reset(view), 0);
  EXPECT_EQ(rows(view), 0);
  ASSERT_EQ(info_view::table_insert_row(view, 100, "", -1, -1, "After,Reset"), 0);
  // Three records were left by the reset, so the next one gets number 4.
  EXPECT_EQ(SendMessageA(t->grid, 3259, 0, 0), 4);  // the store kept its records
}

TEST_F(TableTabTest, TheSelectionsCallerValues) {
  HWND view = make_table();
  ASSERT_EQ(info_view::table_load(view, "10,a,0,0,A\n20,b,0,0,B\n30,c,0,0,C\n"), 0);
  // The rows are given out of order on purpose: the values must come back as 30, 10, in selection
  // order and not in grid order.
  const int two[] = {2, 0};
  ASSERT_EQ(info_view::table_select_rows(view, two, 2), 0);
  EXPECT_EQ(info_view::table_get_select_count(view), 2);
  // With two rows selected there is no single value or index, and both calls answer 0x80000000
  // instead.
  EXPECT_EQ(info_view::table_get_select_table_dword(view), 0x80000000u);
  EXPECT_EQ(info_view::table_get_select_actual_index(view), static_cast<int>(0x80000000u));
  // A null array only asks for the count, which lets a caller size the array before the second
  // call.
  EXPECT_EQ(info_view::table_get_select_table_dwords(view, nullptr), 2);
  uint32_t values[2] = {};
  EXPECT_EQ(info_view::table_get_select_table_dwords(view, values), 2);
  EXPECT_EQ(values[0], 30u);
  EXPECT_EQ(values[1], 10u);
  const int* count = info_view::table_get_select_state_pointer(view);
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(*count, 2);
}

TEST_F(TableTabTest, ChecksRefuseOtherWindows) {
  HWND log_view = nullptr;
  ASSERT_EQ(info_view::tab_new(0, "Log", nullptr, &log_view, 0), 0);
  // Calls on a window of another kind fail in three ways: this code, ERROR_EOD for loading and
  // sorting, and null for those that return a pointer.
  const int refused = static_cast<int>(0xC6000001u);
  EXPECT_EQ(info_view::table_check_handle(log_view), 0);
  EXPECT_EQ(info_view::table_get_class_pointer(log_view), nullptr);
  EXPECT_EQ(info_view::table_get_select_count(log_view), refused);
  EXPECT_EQ(info_view::table_insert_row(log_view, 1, "", 0, 0, "x"), refused);
  EXPECT_EQ(info_view::table_set_popup(log_view, nullptr), refused);
  EXPECT_EQ(info_view::table_get_select_state_pointer(log_view), nullptr);
  EXPECT_EQ(info_view::table_select_row(log_view, 0), refused);  // no message for these
  EXPECT_EQ(info_view::table_load(log_view, "1,a,0,0,A"), ERROR_EOD);
  EXPECT_EQ(info_view::table_set_sort(log_view, 0, 1), ERROR_EOD);
  int column = 0, direction = 0;
  EXPECT_EQ(info_view::table_get_sort(log_view, &column, &direction), ERROR_EOD);
  EXPECT_EQ(info_view::table_check_handle(nullptr), 0);
}

TEST_F(TableTabTest, TheAvailabilityCallbackGoesFirst) {
  HWND view = make_table();
  iv_table_proc* t = info_view::table_get_class_pointer(view);
  ASSERT_EQ(info_view::table_load(view, "1,a,0,0,A\n2,b,0,0,B\n"), 0);
  // Called by hand because the row count and the selection are cached fields that loading through
  // the static call is not relied on to update.
  t->refresh_state();
  EXPECT_EQ(t->is_function_available(11018), 1);
  EXPECT_EQ(t->is_function_available(11009), 0);  // nothing selected
  // The callback answers 0 for 11018 and -1 for every other number, so both outcomes can be
  // checked with one function.
  ASSERT_EQ(info_view::table_set_is_function_available(view, [](HWND, int id) { return id == 11018 ? 0 : -1; }), 0);
  EXPECT_EQ(t->is_function_available(11018), 0);   // the callback disables it
  EXPECT_EQ(t->is_function_available(11091), 1);   // -1 leaves the built-in answer
  // An unknown number stays unavailable even though the callback leaves it to the built-in answer.
  EXPECT_EQ(t->is_function_available(99999), 0);
}

TEST_F(TableTabTest, NextAndPreviousStopAtTheEnds) {
  HWND view = make_table();
  iv_table_proc* t = info_view::table_get_class_pointer(view);
  ASSERT_EQ(info_view::table_load(view, "1,,0,0,A\n2,,0,0,B\n"), 0);
  support::app()->open_file = [](void*) { return 0; };
  info_view::table_select_row(view, 1);
  EXPECT_EQ(t->infoview_message_next(), ERROR_CANCEL);
  ASSERT_FALSE(box_texts().empty());
  EXPECT_EQ(box_texts().back(), "At end of messages.");
  t->refresh_state();
  EXPECT_EQ(t->current_row, 1);  // nothing changed
  EXPECT_EQ(t->infoview_message_previous(), 0);
  // current_row is a cached copy; without the refresh it would still show the row from before the
  // move.
  t->refresh_state();
  EXPECT_EQ(t->current_row, 0);
  EXPECT_EQ(t->infoview_message_previous(), ERROR_CANCEL);
  EXPECT_EQ(box_texts().back(), "At start of messages.");
}

TEST_F(TableTabTest, CopyPutsCsvLinesAndTheRowTexts) {
  HWND view = make_table();
  iv_table_proc* t = info_view::table_get_class_pointer(view);
  ASSERT_EQ(info_view::table_load(view, "1,\"/d/a, b.txt\",2,3,Date,\"Odd, Status\"\n"), 0);
  // An empty selection is an error and not an empty copy.
  EXPECT_EQ(t->edit_clipboard_copy(0), ERROR_EOD);  // nothing selected
  info_view::table_select_row(view, 0);
  ASSERT_EQ(t->edit_clipboard_copy(0), 0);
  clipboard board;
  ASSERT_GE(board.open_existing(view), 0);
  xStringPool csv;
  ASSERT_GE(board.get_csv(&csv), 0);
  char buffer[512] = "";
  ASSERT_GE(board.get_ansi(buffer, sizeof buffer), 0);
  board.close();
  // Target, column, line, then every cell, each as the CSV writer encloses it.
  EXPECT_EQ(std::string(csv.get_string_pointer(0)), "\"/d/a, b.txt\",\"2\",\"3\",\"Date\",\"Odd, Status\"\r\n");
  // Only the presence of the cell texts is checked, so the separators of the plain text form stay
  // open.
  EXPECT_NE(std::string(buffer).find("Date"), std::string::npos) << buffer;
  EXPECT_NE(std::string(buffer).find("Odd, Status"), std::string::npos) << buffer;
}

TEST_F(TableTabTest, FindSearchesRowTextsAndAsksToContinue) {
  HWND view = make_table();
  iv_table_proc* t = info_view::table_get_class_pointer(view);
  ASSERT_EQ(info_view::table_load(view, "1,a,0,0,Alpha,One\n2,b,0,0,Beta,Two\n3,c,0,0,Gamma,Three\n"), 0);
  // With 0 as the second argument case is ignored, so "beta" finds "Beta" in row 1.
  iv_find_enter("beta", 0);
  EXPECT_EQ(t->edit_find_again(), 0);
  t->refresh_state();
  EXPECT_EQ(t->current_row, 1);
  EXPECT_EQ(info_view::table_get_select_actual_index(view), 1);
  // Again from the row after the last found: wraps with the question.
  box_answers() = {mb::IDYES};
  // The search goes on at row 2, finds nothing in "Gamma", asks once and, after the yes, comes
  // round to row 1 again.
  EXPECT_EQ(t->edit_find_again(), 0);
  EXPECT_EQ(box_texts().size(), 1u);
  t->refresh_state();
  EXPECT_EQ(t->current_row, 1);
  iv_find_enter("BETA", 1);  // case-sensitive now
  // Emptied so that the count below covers only the next search.
  box_texts().clear();
  info_view::table_select_row(view, 0);
  EXPECT_EQ(t->edit_find_again(), ERROR_EOD);
  // A single box means that the failed search went straight to its message without asking whether
  // to continue.
  ASSERT_EQ(box_texts().size(), 1u);
  EXPECT_EQ(box_texts()[0], "Search string \"BETA\" not found.");
}

}  // namespace
