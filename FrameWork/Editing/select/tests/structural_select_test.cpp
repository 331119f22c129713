// The structural select commands over small HTML and text documents: the
// selection each leaves (mode, kind and entries) or the message it shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/user_interface.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// Runs the select commands of one editing object over documents built in memory and compares
// result code, selection and message text with fixed expectations. Two static lists stand in for
// the user's side: the dialog runner adds the text of each box, and the window procedure adds the
// wparam of each 2450 message. SetUp empties both lists and installs the runner, load() ties
// document, exchange and window together, and only then can a test call a command. Positions are
// zero-based columns and lines, and the end of an entry is exclusive.
std::vector<std::string>& select_boxes() {
  static std::vector<std::string> shown;
  return shown;
}
int select_record_box(mb::mb_control_s* box) {
  select_boxes().push_back(box->text);
  // Boxes the user may turn off ("ID") are shown again in every test.
  box->remember = 0;
  box->remember_choice = 0;
  // The answer is given at once, so a command that shows a box runs on without a user.
  return mb::IDOK;
}
std::vector<WPARAM>& select_updates() {
  static std::vector<WPARAM> seen;
  return seen;
}
LRESULT select_view_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // The message is noted and still handed to the default procedure. Tests look only at whether the
  // list is empty.
  if (message == 2450) select_updates().push_back(wparam);
  return win::DefWindowProcA(window, message, wparam, lparam);
}

// One entry as {start column, start line, end column, end line}.
using select_area = std::vector<int>;

// Google Test builds a new fixture for each test, so document, exchange and tool start fresh. The
// recorder lists and the dialog runner outlive a test and have to be reset by hand.
class StructuralSelect : public ::testing::Test {
 protected:
  // Registered once for the whole suite, because a second registration of the same class name
  // would fail.
  static void SetUpTestSuite() {
    win::WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = select_view_procedure;
    wc.lpszClassName = "select_recording_view";
    win::RegisterClassExA(&wc);
  }
  void SetUp() override {
    platform::ui_set_quiet(true);
    select_boxes().clear();
    select_updates().clear();
    record = std::make_unique<dll_control_s>();
    record->cs_size = APP_RECORD_SIZE;
    // The fixture keeps ownership of the record. TearDown passes null to keep_app_record before
    // the unique_ptr frees it.
    ASSERT_EQ(editing::set_app_data(record.get()), 0);
    mb::set_dialog_runner(select_record_box);
    // A message-only window is never visible but still receives what is sent to it, which is all
    // the recording procedure needs.
    view = win::CreateWindowExA(0, "select_recording_view", "", 0, 0, 0, 100, 100, win::HWND_MESSAGE, nullptr,
                                nullptr, nullptr);
  }
  // Runs even when an assertion in SetUp failed, so the window may still be null here. The
  // document is closed before the window registered with it is destroyed.
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    document.map_close();
    if (view) win::DestroyWindow(view);
    editing::keep_app_record(nullptr);
  }
  void load(const std::string& text, uint32_t file_type = 6401) {
    // Closing first lets one test load several documents in turn through the same members.
    document.map_close();
    ASSERT_EQ(document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, static_cast<int>(file_type), 0), 0);
    document.file_type = file_type;
    ASSERT_EQ(insert_text_lines(document, text), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    document.register_window(view);
    exchange.window = view;
    caret(0, 0);
  }
  // Sets the caret and the edit position together, so the two cannot disagree when a command is
  // called with -1, -1.
  void caret(int column, int line) {
    exchange.caret_column = exchange.edit_column = column;
    exchange.caret_line = exchange.edit_line = line;
  }
  std::vector<select_area> entries() {
    std::vector<select_area> out;
    // Only the first select_count elements belong to the selection.
    for (int i = 0; i < exchange.select_count; ++i) {
      const edx_select_s& e = exchange.selection[i];
      out.push_back({e.start_column, e.start_line, e.end_column, e.end_line});
    }
    return out;
  }
  // Gives an empty string when no box was shown, so a row that expects "" also proves that the
  // command stayed silent.
  std::string last_box() { return select_boxes().empty() ? "" : select_boxes().back(); }

  std::unique_ptr<dll_control_s> record;
  HWND view = nullptr;
  mapped_data document;
  edit_data_exchange exchange;
  editing tool;
};

// ---- Body, block and page ----

TEST_F(StructuralSelect, SelectAllTakesTheBodyOrTheWholeDocument) {
  load("<html><head><title>t</title></head>\n<body>\n<p>one</p>\n</body>\n</html>");
  ASSERT_EQ(tool.html_select_all(&exchange), 0);
  EXPECT_EQ(exchange.select_mode, 1);
  EXPECT_EQ(exchange.select_sub_mode, EDITING_SELECT_ALL);
  EXPECT_EQ(entries(), (std::vector<select_area>{{0, 2, 0, 3}}));
  EXPECT_TRUE(select_updates().empty()) << "select all does not repaint";

  load("plain words\nand more");
  ASSERT_EQ(tool.html_select_all(&exchange), 0);
  EXPECT_EQ(entries(), (std::vector<select_area>{{0, 0, 0, 2}}));
}

TEST_F(StructuralSelect, SelectBlockFindsTheBlockAroundTheCaret) {
  // The expected columns follow from the tag lengths: the first list item takes 4 + 5 + 5 = 14
  // columns, so the second runs from 14 to 14 + 15 = 29. The last two rows have no complete block
  // around the position and must end in a message.
  struct row {
    const char* name;
    std::string text;
    int x, y;
    int result;
    std::vector<select_area> selected;
  } rows[] = {
      {"a paragraph over two lines", "<html><body>\n<p>one\ntwo</p>\n</body></html>", 1, 2, 0, {{0, 1, 7, 2}}},
      {"a list item in a list", "<ul>\n<li>first</li><li>second</li>\n</ul>", 16, 1, 0, {{14, 1, 29, 1}}},
      {"plain text in a cell", "<table><tr><td>plain text</td></tr></table>", 18, 0, ERROR_CANCEL, {}},
      {"a paragraph without its end", "<div>\n<p>open\n</div>", 2, 2, ERROR_CANCEL, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    load(r.text);
    // Emptied for each row, so that a box from an earlier row cannot satisfy or spoil this one.
    select_boxes().clear();
    EXPECT_EQ(tool.html_select_block(&exchange, r.x, r.y), r.result);
    if (r.result == 0) {
      EXPECT_EQ(exchange.select_mode, 1);
      EXPECT_EQ(exchange.select_sub_mode, EDITING_SELECT_BLOCK);
      EXPECT_EQ(entries(), r.selected);
      EXPECT_TRUE(select_boxes().empty());
    } else {
      EXPECT_EQ(last_box(), "Could not locate block segment to select.");
    }
  }
}

// Five lines without a final line break: the opening comment, the foot, the rule, the head and the
// closing comment. The line numbers in the rows below count on this.
const char SELECT_PAGE_FIELD[] =
    "<!-- Field: Page; Sequence: 1 -->\n<div><p>Foot</p></div>\n<hr style=\"page-break-after: always\">\n"
    "<div><p>Head</p></div>\n<!-- Field: /Page -->";

TEST_F(StructuralSelect, SelectPageRunsBetweenItsMarkers) {
  const std::string field = SELECT_PAGE_FIELD;
  struct row {
    const char* name;
    uint32_t type;
    std::string text;
    int line;
    int result;
    std::vector<select_area> selected;
    const char* box;
  } rows[] = {
      {"between form feeds", 0, "a\n\fb\nc\n\fd\ne", 2, 0, {{0, 1, 0, 3}}, ""},
      {"the last page runs to the end", 0, "a\n\fb\nc\n\fd\ne", 4, 0, {{0, 3, 0, 5}}, ""},
      {"on the form-feed line itself", 0, "a\n\fb\nc\n\fd\ne", 3, 0, {{0, 3, 0, 5}}, ""},
      {"the first page of a text document", 0, "a\nb\n\fc", 1, 0, {{0, 0, 0, 2}}, ""},
      {"no markers at all", 0, "a\nb\nc", 1, ERROR_EOD, {}, "A page start or end marker could not be located."},
      {"HTML: after a page field to the next one", 6401,
       "<body>\n" + field + "\n<p>page two</p>\n<p>more</p>\n" + field + "\n</body>", 7, 0, {{0, 6, 0, 13}}, ""},
      {"HTML: CSS breaks", 6401,
       "<body>\n<p>one</p>\n<p style=\"page-break-before: always\">two</p>\n<p>three</p>\n</body>", 3, 0,
       {{0, 2, 0, 4}}, ""},
      {"inside a page field", 6401, "<body>\n" + field + "\n</body>", 2, ERROR_CANCEL, {},
       "Cannot select page from this position."},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    load(r.text, r.type);
    select_boxes().clear();
    // Starts from no selection, because the failing rows check that the mode is still 0
    // afterwards.
    exchange.select_mode = exchange.select_count = 0;
    // The column is passed as -1 in every row; the line alone picks the page.
    EXPECT_EQ(tool.html_select_page(&exchange, -1, r.line), r.result);
    if (r.result == 0) {
      EXPECT_EQ(exchange.select_mode, 1);
      EXPECT_EQ(exchange.select_sub_mode, EDITING_SELECT_PAGE);
      EXPECT_EQ(entries(), r.selected);
    } else {
      EXPECT_EQ(exchange.select_mode, 0);
    }
    EXPECT_EQ(last_box(), r.box);
  }
}

// ---- Tables ----

const char SELECT_GRID[] =
    "<p>before</p>\n"
    "<table>\n"
    "<tr><td>a1</td><td>b1</td><td>c1</td></tr>\n"             // line 2
    "<tr><td colspan=\"2\">ab2</td><td>c2</td></tr>\n"         // line 3
    "<tr><td>a3</td><td>b3</td><td>c3</td></tr>\n"             // line 4
    "</table>\n"
    "<p>after</p>";
// Cells on lines 2 and 4: 4-15, 15-26, 26-37, the texts at 8, 19, 30; the rows end at 42.
// Line 3: 4-28 (text at 21) and 28-39.

TEST_F(StructuralSelect, SelectTableTakesTheWholeTable) {
  load(SELECT_GRID);
  ASSERT_EQ(tool.html_select_table(&exchange, 10, 3), 0);
  EXPECT_EQ(exchange.select_mode, 1);
  EXPECT_EQ(exchange.select_sub_mode, EDITING_SELECT_TABLE);
  EXPECT_EQ(entries(), (std::vector<select_area>{{0, 1, 8, 5}}));
  EXPECT_FALSE(select_updates().empty());

  // The caret is moved out of the table, and -1, -1 makes the command work from the caret instead
  // of a given position.
  caret(2, 0);
  EXPECT_EQ(tool.html_select_table(&exchange, -1, -1), ERROR_CANCEL);
  EXPECT_EQ(last_box(), "Table table could not be located at this caret/cursor position.");
}

TEST_F(StructuralSelect, AnXhtmlDocumentsBlocksAndCellsAreFound) {
  load("<?xml version='1.0' encoding='utf-8'?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><body>\n"
       "<p>one</p>\n<table><tr><td>a</td><td>b</td></tr></table>\n</body></html>");
  ASSERT_EQ(tool.html_select_block(&exchange, 4, 2), 0) << last_box();
  EXPECT_EQ(entries(), (std::vector<select_area>{{0, 2, 10, 2}}));
  ASSERT_EQ(tool.html_select_table_cell(&exchange, 21, 3, 0), 0) << last_box();
  EXPECT_EQ(entries(), (std::vector<select_area>{{21, 3, 31, 3}}));
}

TEST_F(StructuralSelect, CellsGatherIntoAMultipleSelectionAndToggleOut) {
  load(SELECT_GRID);
  ASSERT_EQ(tool.html_select_table_cell(&exchange, 30, 2, 0), 0);
  EXPECT_EQ(exchange.select_mode, 3);
  EXPECT_EQ(exchange.select_sub_mode, EDITING_SELECT_CELL);
  EXPECT_EQ(entries(), (std::vector<select_area>{{26, 2, 37, 2}}));
  // A second cell, before the first: sorted in.
  ASSERT_EQ(tool.html_select_table_cell(&exchange, 8, 2, 0), 0);
  EXPECT_EQ(entries(), (std::vector<select_area>{{4, 2, 15, 2}, {26, 2, 37, 2}}));
  // The same cell again without toggle: nothing changes.
  ASSERT_EQ(tool.html_select_table_cell(&exchange, 8, 2, 0), 0);
  EXPECT_EQ(exchange.select_count, 2);
  // With toggle: taken out.
  ASSERT_EQ(tool.html_select_table_cell(&exchange, 8, 2, 1), 0);
  EXPECT_EQ(entries(), (std::vector<select_area>{{26, 2, 37, 2}}));
  // Another kind of selection is dropped first.
  exchange.release_working_select_array();
  exchange.set_select(0, 0, 3, 0, 1, EDITING_SELECT_BLOCK);
  ASSERT_EQ(tool.html_select_table_cell(&exchange, 8, 4, 0), 0);
  EXPECT_EQ(exchange.select_sub_mode, EDITING_SELECT_CELL);
  EXPECT_EQ(entries(), (std::vector<select_area>{{4, 4, 15, 4}}));
  // Outside any table.
  EXPECT_EQ(tool.html_select_table_cell(&exchange, 2, 0, 0), ERROR_CANCEL);
  EXPECT_EQ(last_box(), "Table cell could not be located at this caret/cursor position.");
}

// A mode 1 selection of one cell is kept as the first entry when another cell is added, and the
// mode changes to 3.
TEST_F(StructuralSelect, ALinearCellSelectionBecomesMultiple) {
  load(SELECT_GRID);
  exchange.set_select(4, 2, 15, 2, 1, EDITING_SELECT_CELL);
  ASSERT_EQ(tool.html_select_table_cell(&exchange, 19, 2, 0), 0);
  EXPECT_EQ(exchange.select_mode, 3);
  EXPECT_EQ(entries(), (std::vector<select_area>{{4, 2, 15, 2}, {15, 2, 26, 2}}));
}

TEST_F(StructuralSelect, RowsGatherLikeCells) {
  load(SELECT_GRID);
  ASSERT_EQ(tool.html_select_table_row(&exchange, 8, 4, 0), 0);
  EXPECT_EQ(exchange.select_mode, 3);
  EXPECT_EQ(exchange.select_sub_mode, EDITING_SELECT_ROW);
  // The row includes its own tags: 4 columns for the start tag, three cells of 11 and 5 for the
  // end tag make 42.
  EXPECT_EQ(entries(), (std::vector<select_area>{{0, 4, 42, 4}}));
  ASSERT_EQ(tool.html_select_table_row(&exchange, 8, 2, 0), 0);
  EXPECT_EQ(entries(), (std::vector<select_area>{{0, 2, 42, 2}, {0, 4, 42, 4}}));
}

// A cell belongs to the column only if it covers the same grid columns as the cell at the
// position. The cell with colspan 2 covers grid columns 0 and 1, so it is not in the second
// column, and neither a1 nor b1 is in its column.
TEST_F(StructuralSelect, AColumnKeepsTheCellsOfTheSameGridColumns) {
  load(SELECT_GRID);
  struct row {
    const char* name;
    int x, y;
    std::vector<select_area> selected;
  } rows[] = {
      {"the second column skips the spanning cell", 20, 2, {{15, 2, 26, 2}, {15, 4, 26, 4}}},
      {"the third column", 31, 4, {{26, 2, 37, 2}, {28, 3, 39, 3}, {26, 4, 37, 4}}},
      {"the spanning cell's own column", 22, 3, {{4, 3, 28, 3}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // The document is not loaded again between rows, so each call also has to replace the column
    // selected before it.
    ASSERT_EQ(tool.html_select_table_column(&exchange, r.x, r.y), 0);
    EXPECT_EQ(exchange.select_mode, 3);
    EXPECT_EQ(exchange.select_sub_mode, EDITING_SELECT_COLUMN);
    EXPECT_EQ(entries(), r.selected);
  }
  EXPECT_TRUE(select_boxes().empty());
  EXPECT_EQ(tool.html_select_table_column(&exchange, 2, 6), ERROR_CANCEL);
  EXPECT_EQ(last_box(), "Table column could not be located at this caret/cursor position.");
}

// These commands answer 0 although they select nothing; the box is the only sign. Three calls must
// give exactly three boxes.
TEST_F(StructuralSelect, TheUnbuiltCommandsSayNotComplete) {
  load("<p>x</p>");
  EXPECT_EQ(tool.html_select_sentence(&exchange, -1, -1), 0);
  EXPECT_EQ(tool.html_select_division(&exchange, -1, -1), 0);
  EXPECT_EQ(tool.html_select_form(&exchange, -1, -1), 0);
  EXPECT_EQ(select_boxes(), (std::vector<std::string>(3, "Not complete")));
}

}  // namespace
