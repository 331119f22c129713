// The insert dialogs and "Column Widths" offscreen with posted input: what
// they show, the counts they accept and refuse, what OK inserts, the width
// tools and typed cells, and the current column's cells highlighted.
#include <algorithm>
#include <functional>

#include "FrameWork/Format/tables/tests/table_page_driver.h"

using namespace table_driver;

namespace {

// Opening tags are counted by their first letters: "<th" does not match "</th>", but it would
// match "<thead" as well. The search moves on by one character after a hit, so overlapping hits
// count too, as "aa" does twice in "aaa".
size_t count_of(const std::string& text, const std::string& needle) {
  size_t n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

// The text may be any part of any box, so the order and number of boxes do not matter. With no
// boxes the answer is false.
bool any_box(const std::vector<std::string>& boxes, const char* text) {
  return std::any_of(boxes.begin(), boxes.end(),
                     [text](const std::string& b) { return b.find(text) != std::string::npos; });
}

TEST_F(TableDialogs, InsertTableShowsTheRecordAndBuildsWhatWasTyped) {
  load("<p>before</p>\n");
  caret("before", 0, 3);
  table tool;
  const char* caption = "Insert Table";
  std::string heading, body, columns, widths, total;
  // The command in the last lambda opens the page, and the steps work on that page through its
  // caption. The result is what the command returns once the page has been closed by OK or Cancel.
  const int result = page_driver::run(caption,
                                      {[&] {
                                         HWND page = current_page(caption);
                                         // The fields must be read before anything is typed,
                                         // because the checks below are about the values the page
                                         // opens with.
                                         heading = text_of(page, 1004);
                                         body = text_of(page, 1006);
                                         columns = text_of(page, 1008);
                                         widths = text_of(page, 1010);
                                         total = text_of(page, 1012);
                                         // The column count is left at the 3 shown, so 1 heading
                                         // row gives 3 heading cells and 2 body rows give 6 body
                                         // cells.
                                         type(page, 1004, "1");
                                         type(page, 1006, "2");
                                       },
                                       ok_of(caption)},
                                      [&] { return tool.insert_table(&exchange); });
  ASSERT_EQ(result, 0) << (shown().empty() ? "" : shown().back());
  EXPECT_EQ(heading, "0");
  EXPECT_EQ(body, "5");
  EXPECT_EQ(columns, "3");
  EXPECT_EQ(widths, "As Percentage");
  EXPECT_EQ(total, "100%");
  const std::string written = lower(text());
  EXPECT_EQ(count_of(written, "<th"), 3u) << written;
  EXPECT_EQ(count_of(written, "<td"), 6u) << written;
  // Three columns cannot share 100% evenly in whole numbers: 33, 33 and 34. A single 34% also
  // shows that the widths are written on one row and not on both body rows.
  EXPECT_EQ(count_of(written, "width: 34%"), 1u) << written;
}

TEST_F(TableDialogs, InsertTableCountsAcceptedAndRefused) {
  struct row {
    const char* name;
    const char* heading;
    const char* body;
    bool accepted;
    // A piece of the message expected for a refused count, naming the field at fault. It is null
    // where the count is accepted.
    const char* field;
  } rows[] = {
      {"100 heading rows", "100", "1", true, nullptr},
      {"101 heading rows", "101", "1", false, "Heading Rows"},
      {"0 body rows", "1", "0", false, "Body Rows"},
      {"not a number", "two", "1", false, "Heading Rows"},
  };
  const char* caption = "Insert Table";
  for (const row& r : rows) {
    load("<p>before</p>\n");
    caret("before", 0, 3);
    // The list of boxes carries over from row to row. Without clearing it, the message of an
    // earlier refusal could satisfy the check of a later one.
    shown().clear();
    table tool;
    bool open_after_ok = false;
    std::vector<step> steps = {[&] {
                                 HWND page = current_page(caption);
                                 type(page, 1004, r.heading);
                                 type(page, 1006, r.body);
                               },
                               ok_of(caption)};
    // A refused OK leaves the page open, so these rows need two more steps: one to see that the
    // window is still there, and a Cancel to end the dialog. In the accepted rows OK has already
    // closed it.
    if (!r.accepted) {
      steps.push_back([&] { open_after_ok = win::FindWindowA(nullptr, caption) != nullptr; });
      steps.push_back(cancel_of(caption));
    }
    const int result = page_driver::run(caption, steps, [&] { return tool.insert_table(&exchange); });
    if (r.accepted) {
      EXPECT_EQ(result, 0) << r.name;
      // The columns are not typed, so the 3 the page opens with apply: 100 heading rows of 3 cells
      // make 300.
      EXPECT_EQ(count_of(lower(text()), "<th"), 300u) << r.name;
    } else {
      EXPECT_EQ(result, ERROR_CANCEL) << r.name;
      EXPECT_TRUE(open_after_ok) << r.name;
      EXPECT_TRUE(any_box(shown(), r.field)) << r.name << ": " << (shown().empty() ? "" : shown()[0]);
      EXPECT_EQ(text(), "<p>before</p>\n") << r.name;
    }
  }
}

// Tests compare the whole text with this constant after a cancelled or empty command, so its line
// breaks, the last one included, are part of the expectation.
const char* const GRID_2X2 = "<p>x</p>\n<table>\n<tr><td>a1</td><td>a2</td></tr>\n<tr><td>b1</td><td>b2</td></tr>\n</table>\n";

TEST_F(TableDialogs, InsertRowColumnAndCellDialogs) {
  struct row {
    const char* name;
    const char* caption;
    const char* at;
    // The lambdas capture nothing and so convert to a plain function pointer. The tool is passed
    // in because each row of the table gets a new one inside the loop.
    int (*command)(table&, edit_data_exchange*);
    std::function<void(HWND)> input;
    const char* expected;
  } rows[] = {
      {"two rows above", "Insert Table Row", "b1",
       [](table& t, edit_data_exchange* x) { return t.insert_row(x, 0); },
       [](HWND page) {
         // In these cases 201 puts the new rows above or the new column before the caret's cell,
         // 202 puts the new cells after it, and 203 takes the count.
         press(page, 201);
         type(page, 203, "2");
       },
       "<tr><td>&nbsp;</td><td>&nbsp;</td></tr>\n<tr><td>&nbsp;</td><td>&nbsp;</td></tr>\n<tr><td>b1"},
      {"a column before", "Insert Column", "a2",
       [](table& t, edit_data_exchange* x) { return t.insert_column(x, 0); },
       [](HWND page) {
         press(page, 201);
         type(page, 203, "1");
       },
       "<td>&nbsp;</td><td>a2</td>"},
      {"two cells after", "Insert Cell(s)", "b2",
       [](table& t, edit_data_exchange* x) { return t.insert_cell(x, 0); },
       [](HWND page) {
         press(page, 202);
         type(page, 203, "2");
       },
       "<td>b2</td>"},
  };
  for (const row& r : rows) {
    load(GRID_2X2);
    caret(r.at);
    shown().clear();
    table tool;
    // The earlier text is kept because the expected piece alone is not enough: "<td>b2</td>" of
    // the last case is in the table from the start, so a change has to be shown as well.
    const std::string before = text();
    const int result = page_driver::run(r.caption, {[&] { r.input(current_page(r.caption)); }, ok_of(r.caption)},
                                        [&] { return r.command(tool, &exchange); });
    EXPECT_EQ(result, 0) << r.name << (shown().empty() ? "" : ": " + shown()[0]);
    EXPECT_NE(text(), before) << r.name;
    EXPECT_NE(lower(text()).find(r.expected), std::string::npos) << r.name << ":\n" << text();
  }
}

TEST_F(TableDialogs, InsertColumnNeedsACountAndTheRuleDialogChangesNothing) {
  load(GRID_2X2);
  caret("a2");
  table tool;
  bool still_open = false;
  // The count is emptied before OK. The page must then stay open and name the field, and it is the
  // Cancel step that ends the command with ERROR_CANCEL.
  const int result = page_driver::run(
      "Insert Column",
      {[] { type(current_page("Insert Column"), 203, ""); }, ok_of("Insert Column"),
       [&] { still_open = win::FindWindowA(nullptr, "Insert Column") != nullptr; }, cancel_of("Insert Column")},
      [&] { return tool.insert_column(&exchange, 0); });
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_TRUE(still_open);
  EXPECT_TRUE(any_box(shown(), "Number of Columns")) << (shown().empty() ? "" : shown()[0]);
  EXPECT_EQ(text(), GRID_2X2);
  table rule;
  // The page is found by its exact caption, so the two asterisks belong to it. OK returns 0 here
  // and still leaves the text as it was. The cancelled column insert changed nothing either, so
  // the same document serves both halves.
  EXPECT_EQ(page_driver::run("Insert Table Row Rule**", {ok_of("Insert Table Row Rule**")},
                             [&] { return rule.insert_table_rule(&exchange); }),
            0);
  EXPECT_EQ(text(), GRID_2X2);
}

TEST_F(TableDialogs, ATransactionThatCannotOpenLeavesTheDocumentAlone) {
  // The exchange names a window the document does not list.
  struct row {
    const char* name;
    int (*command)(table&, edit_data_exchange*);
  } rows[] = {
      {"table properties", [](table& t, edit_data_exchange* x) { return t.table_properties(x); }},
      {"column widths", [](table& t, edit_data_exchange* x) { return t.table_column_widths(x); }},
      {"insert cell", [](table& t, edit_data_exchange* x) { return t.insert_cell(x, 2); }},
      {"insert column", [](table& t, edit_data_exchange* x) { return t.insert_column(x, 2); }},
      {"table width", [](table& t, edit_data_exchange* x) { return t.table_width(x); }},
  };
  for (const row& r : rows) {
    load("<p>x</p>\n<table style=\"width: 50%\">\n<tr><td style=\"width: 20px\">a1</td><td>a2</td></tr>\n</table>\n");
    // This has to follow load(), which sets the exchange up from the document again for each row.
    // After it the document no longer knows the window that the exchange goes on naming.
    document.remove_window(exchange.window);
    params("NoQuery: true");
    caret("a1");
    const std::string before = text();
    table tool;
    // The code differs from the ERROR_CANCEL of a refusal or a cancelled page: here the command
    // was allowed but could not begin its change.
    EXPECT_EQ(r.command(tool, &exchange), ERROR_CONDITION) << r.name;
    EXPECT_EQ(text(), before) << r.name;
  }
}

// The widths stand on the first row alone and add up to 400px, so in percent they are 100/400 =
// 25% and 300/400 = 75%.
const char* const WIDTHS =
    "<p>x</p>\n<table>\n<tr><td style=\"width: 100px\">a1</td><td style=\"width: 300px\">a2</td></tr>\n"
    "<tr><td>b1</td><td>b2</td></tr>\n</table>\n";

// Reads from the first grid row, the one holding the widths. The buffer starts as an empty string,
// so a call that writes nothing gives "".
std::string cell(HWND page, int column) {
  char text[256] = "";
  dc_ctrl::get_cell_text(page, col_widths_page::GRID, 0, column, text);
  return text;
}

TEST_F(TableDialogs, ColumnWidthsConvertsAndWritesTheWidthsAndTheTableWidth) {
  load(WIDTHS);
  caret("b1");
  // The regions are worked out before the command starts, while the text still has its 300px
  // style. They are the two cells of the second column, a2 and b2.
  const table_pages::edit_region_s second_cells[2] = {region("<td style=\"width: 300px", "a2</td>"),
                                                      region("<td>b2", "b2</td>")};
  table tool;
  const char* caption = "Column Widths";
  std::string shown_widths, converted, table_width, summary;
  std::vector<heard_s> highlight;
  const int result = page_driver::run(caption,
                                      {[&] {
                                         HWND page = current_page(caption);
                                         shown_widths = cell(page, 0) + " " + cell(page, 1);
                                         // Messages sent while the page was opening are dropped
                                         // here, so that what is heard next comes from the move to
                                         // the second column.
                                         table_driver::heard().clear();
                                         // The position is set before the change notice is sent,
                                         // so the page finds column 1 current when it handles the
                                         // notice.
                                         dc_ctrl::set_position(page, col_widths_page::GRID, 0, 1);
                                         press(page, col_widths_page::GRID, DCN_SELECT_CHANGE);
                                         // The copy is taken before the conversion runs, so
                                         // messages the tool may cause cannot mix with those of
                                         // the move.
                                         highlight = table_driver::heard();
                                         auto* widths = page_object<col_widths_page>(page);
                                         // A failed ASSERT inside a lambda leaves this step and
                                         // not the test, so the OK step still follows and closes
                                         // the page.
                                         ASSERT_NE(widths, nullptr);
                                         EXPECT_EQ(widths->run_tool(14075, 0), 0);
                                         converted = cell(page, 0) + " " + cell(page, 1);
                                         table_width = text_of(page, 201);
                                         summary = text_of(page, 204);
                                       },
                                       ok_of(caption)},
                                      [&] { return tool.table_column_widths(&exchange); });
  ASSERT_EQ(result, 0) << (shown().empty() ? "" : shown().back());
  EXPECT_EQ(shown_widths, "100px 300px");
  EXPECT_EQ(converted, "25% 75%");
  EXPECT_EQ(table_width, "100%");
  EXPECT_EQ(summary, "100%");
  // One message is expected for the move, listing the column's cells from the top row down.
  ASSERT_EQ(highlight.size(), 1u);
  EXPECT_EQ(highlight[0].word, table_pages::SELECT_LIST | 2);
  ASSERT_EQ(highlight[0].regions.size(), 2u);
  EXPECT_EQ(highlight[0].regions[0], second_cells[0]);
  EXPECT_EQ(highlight[0].regions[1], second_cells[1]);
  const std::string written = lower(text());
  EXPECT_NE(written.find("width: 25%"), std::string::npos) << written;
  EXPECT_NE(written.find("width: 75%"), std::string::npos) << written;
  // The source table has no width of its own. The 100% shown on the page after the conversion is
  // written as a new style on the TABLE tag.
  EXPECT_NE(written.find("<table style=\"width: 100%"), std::string::npos) << written;
}

TEST_F(TableDialogs, ColumnWidthsTypedCells) {
  struct row {
    const char* name;
    // The index matters when the typed value has no unit: with entry 7 a plain 20 becomes 20%,
    // with entry 3 it becomes 20px. A value such as 2in keeps its own unit.
    int unit;  // the Default Units entry
    const char* typed;
    bool accepted;
    // Null for an accepted value means there is no new width to look for, and it is enough that
    // the old 100px is gone.
    const char* written;
  } rows[] = {
      {"percent by default", 7, "20", true, "width: 20%"},
      {"pixels by default", 3, "20", true, "width: 20px"},
      {"a unit of its own", 7, "2in", true, "width: 2in"},
      {"(def) removes it", 7, "(DEF)", true, nullptr},
      {"garbage", 7, "wide", false, nullptr},
  };
  const char* caption = "Column Widths";
  for (const row& r : rows) {
    load(WIDTHS);
    caret("b1");
    shown().clear();
    table tool;
    bool still_open = false;
    std::vector<step> steps = {[&] {
                                 HWND page = current_page(caption);
                                 win::SendDlgItemMessageA(page, 202, win::CB_SETCURSEL, static_cast<WPARAM>(r.unit), 0);
                                 dc_ctrl::set_cell_text(page, col_widths_page::GRID, 0, 0, r.typed);
                               },
                               ok_of(caption)};
    if (!r.accepted) {
      steps.push_back([&] { still_open = win::FindWindowA(nullptr, caption) != nullptr; });
      steps.push_back(cancel_of(caption));
    }
    const int result = page_driver::run(caption, steps, [&] { return tool.table_column_widths(&exchange); });
    const std::string written = lower(text());
    if (!r.accepted) {
      EXPECT_EQ(result, ERROR_CANCEL) << r.name;
      EXPECT_TRUE(still_open) << r.name;
      // The message counts columns from 1 while the grid counts from 0, so the cell typed at
      // column 0 is reported as column 1.
      EXPECT_TRUE(any_box(shown(), "Syntax error in value \"wide\" for column 1.")) << r.name;
      EXPECT_EQ(text(), WIDTHS) << r.name;
      continue;
    }
    EXPECT_EQ(result, 0) << r.name;
    // Every accepted value replaces the 100px of the first column, and the 300px of the column
    // nobody typed in must come through unchanged.
    EXPECT_EQ(written.find("width: 100px"), std::string::npos) << r.name << ": " << written;
    if (r.written) { EXPECT_NE(written.find(r.written), std::string::npos) << r.name << ": " << written; }
    EXPECT_NE(written.find("width: 300px"), std::string::npos) << r.name << ": " << written;
  }
}

}  // namespace

namespace {

TEST_F(TableDialogs, ColumnWidthsToolsFromTheGridsMenu) {
  struct row {
    const char* name;
    // The column is made current before the tool runs. "default" at column 0 resets that cell
    // alone, whereas "clear all" empties both cells although column 1 is current.
    int function, column;
    const char* shown;    // the two cells after the tool
    // The two percent tools refuse pixel widths: they say so in a box and leave both cells as they
    // were. Null marks the tools that are expected to do their work.
    const char* message;  // or the tool's message
  } rows[] = {
      {"default", 14074, 0, "(def) 300px", nullptr},
      {"clear all", 14073, 1, "(def) (def)", nullptr},
      {"restore", 14079, 0, "100px 300px", nullptr},
      {"remainder of pixels", 14078, 1, "100px 300px", "All values must be percent type to use this function."},
      {"reapportion pixels", 14077, 0, "100px 300px", "All cells must have percentage measurements."},
  };
  const char* caption = "Column Widths";
  for (const row& r : rows) {
    load(WIDTHS);
    caret("b1");
    shown().clear();
    table tool;
    std::string after;
    const int result = page_driver::run(caption,
                                        {[&] {
                                           HWND page = current_page(caption);
                                           // The 50px is there for the restore tool, which must
                                           // bring back 100px from the document. For the other
                                           // tools the next line puts 100px back, so they start
                                           // from the loaded widths.
                                           dc_ctrl::set_cell_text(page, col_widths_page::GRID, 0, 0, "50px");
                                           if (r.function != 14079) dc_ctrl::set_cell_text(page, col_widths_page::GRID, 0, 0, "100px");
                                           dc_ctrl::set_position(page, col_widths_page::GRID, 0, r.column);
                                           press(page, col_widths_page::GRID, r.function);
                                           after = cell(page, 0) + " " + cell(page, 1);
                                         },
                                         cancel_of(caption)},
                                        [&] { return tool.table_column_widths(&exchange); });
    // Every row leaves through Cancel, so the tools are judged by the grid's cells, and the
    // document must stay as loaded even where the cells were changed.
    EXPECT_EQ(result, ERROR_CANCEL) << r.name;
    EXPECT_EQ(after, r.shown) << r.name;
    bool said = false;
    for (const std::string& box : shown())
      if (r.message && box.find(r.message) != std::string::npos) said = true;
    EXPECT_EQ(said, r.message != nullptr) << r.name;
    EXPECT_EQ(text(), WIDTHS) << r.name << ": Cancel writes nothing";
  }
}

}  // namespace
