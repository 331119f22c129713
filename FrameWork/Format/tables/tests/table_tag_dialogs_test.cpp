// The single-tag commands' dialogs offscreen with posted input: Table Width
// and the advanced properties on the TABLE tag, Row Properties resetting the
// child cells, Cell Properties with its width caution and its no-wrap box,
// and Cell Padding over two cells.
#include "FrameWork/Format/tables/tests/table_page_driver.h"

using namespace table_driver;

namespace {

TEST_F(TableDialogs, TableWidthShowsPixelsAndDefaultRemovesBothForms) {
  load("<p>x</p>\n<table width=600>\n<tr><td>a</td></tr>\n</table>\n");
  caret("a");
  table tool;
  std::string shown_width;
  // The steps work on the open dialog while the last argument runs the command that opens it. What
  // a step reads goes out through locals captured by reference, because the page is gone by the
  // time the checks run.
  const int result = page_driver::run("Table Width",
                                      {[&] {
                                         HWND page = current_page("Table Width");
                                         shown_width = text_of(page, 201);
                                         // Choosing the default means having no width at all, so
                                         // the attribute is removed rather than rewritten.
                                         type(page, 201, "(default)");
                                       },
                                       ok_of("Table Width")},
                                      [&] { return tool.table_width(&exchange); });
  ASSERT_EQ(result, 0);
  EXPECT_EQ(shown_width, "600px");
  // Searching the whole text is enough, as the word occurs nowhere else in the document. Lowering
  // the case first keeps the check independent of how tags are written.
  EXPECT_EQ(lower(text()).find("width"), std::string::npos) << text();
}

TEST_F(TableDialogs, AdvancedPropertiesWithAnEmptyTitleRemoveIt) {
  load("<p>x</p>\n<table title=\"old\" summary=\"s\">\n<tr><td>a</td></tr>\n</table>\n");
  caret("a");
  table tool;
  std::string title_shown;
  const char* caption = "Table Advanced Properties";
  const int result = page_driver::run(caption,
                                      {[&] {
                                         HWND page = current_page(caption);
                                         title_shown = text_of(page, 201);
                                         // The fields cover three outcomes: the emptied title
                                         // loses its attribute, the id typed below is added, and
                                         // the summary, which no step touches, must survive the
                                         // rewrite.
                                         tc::set(page, 201, "");
                                         tc::set(page, 203, "main");
                                       },
                                       ok_of(caption)},
                                      [&] { return tool.table_advanced_properties(&exchange); });
  ASSERT_EQ(result, 0);
  EXPECT_EQ(title_shown, "old");
  const std::string written = lower(text());
  EXPECT_EQ(written.find("title="), std::string::npos) << written;
  EXPECT_NE(written.find("summary=\"s\""), std::string::npos) << written;
  EXPECT_NE(written.find("id=\"main\""), std::string::npos) << written;
}

TEST_F(TableDialogs, RowPropertiesResetChildCellsButNotANestedTable) {
  // The first cell has its own height and alignment to lose. The second holds a nested table whose
  // aligned cell lies inside the row's text but does not belong to the row.
  load("<p>x</p>\n<table>\n<tr><td height=20 align=right>a</td>"
       "<td><table><tr><td align=center>n</td></tr></table></td></tr>\n</table>\n");
  // Here the caret is in the row's own start tag, not in one of its cells.
  caret("<tr", 0, 2);
  table tool;
  const char* caption = "Row Properties";
  const int result = page_driver::run(caption,
                                      {[&] {
                                         HWND page = current_page(caption);
                                         // List indexes start at 0, so 2 picks the third entry,
                                         // the one that resets the child cells. Setting the
                                         // selection by message raises no CBN_SELCHANGE, so the
                                         // page gets the choice by reading the control.
                                         win::SendDlgItemMessageA(page, 224, win::CB_SETCURSEL, 2, 0);
                                         type(page, 201, "30pt");
                                       },
                                       ok_of(caption)},
                                      [&] { return tool.table_properties_row(&exchange); });
  ASSERT_EQ(result, 0);
  const std::string written = lower(text());
  // The height goes into the style with the unit as typed, 30pt.
  EXPECT_NE(written.find("<tr style=\"height: 30pt\">"), std::string::npos) << written;
  EXPECT_NE(written.find("<td>a</td>"), std::string::npos) << written;
  EXPECT_NE(written.find("<td align=center>n"), std::string::npos) << "the nested cell is left alone: " << written;
}

TEST_F(TableDialogs, CellPropertiesWidthCautionAndNoWrap) {
  load("<p>x</p>\n<table>\n<tr><td style=\"width: 20%\">a</td><td>b</td></tr>\n</table>\n");
  caret("a</td>");
  table tool;
  const char* caption = "Cell Properties";
  // Starting at -1 keeps a state that was never read from passing for 0 or 1.
  int states[3] = {-1, -1, -1};
  const int result = page_driver::run(caption,
                                      {[&] {
                                         HWND page = current_page(caption);
                                         // The cell already has a width of 20%; changing it for
                                         // this one cell is what brings up the caution checked
                                         // below.
                                         type(page, 202, "40%");
                                         states[0] = bc::get(page, 218);
                                         press(page, 218);
                                         states[1] = bc::get(page, 218);
                                         press(page, 218);
                                         states[2] = bc::get(page, 218);
                                         // The third press matters for the result: the box goes 0,
                                         // 1, 0 and then back to 1, so the page is accepted with
                                         // no-wrap on and the style must be written.
                                         press(page, 218);
                                       },
                                       ok_of(caption)},
                                      [&] { return tool.table_properties_cell(&exchange); });
  ASSERT_EQ(result, 0);
  EXPECT_EQ(states[0], 0);
  EXPECT_EQ(states[1], 1) << "not mixed: the box toggles";
  EXPECT_EQ(states[2], 0);
  bool caution = false;
  // The whole list is searched, not just the last entry, so the check does not depend on the order
  // in which boxes came up.
  for (const std::string& box : shown())
    if (box.find("Changing the width of a single cell") != std::string::npos) caution = true;
  EXPECT_TRUE(caution);
  const std::string written = lower(text());
  EXPECT_NE(written.find("width: 40%"), std::string::npos) << written;
  EXPECT_NE(written.find("white-space: nowrap"), std::string::npos) << written;
  // The neighbour was not selected and must keep its bare tag, with neither the width nor the
  // no-wrap style.
  EXPECT_NE(written.find("<td>b</td>"), std::string::npos) << written;
}

TEST_F(TableDialogs, CellPaddingOverTwoCells) {
  load("<p>x</p>\n<table>\n<tr><td style=\"padding-left: 2pt\">a</td><td style=\"padding-left: 4pt\">b</td></tr>\n"
       "</table>\n");
  // The selection runs from the first cell into the second, so both are collected.
  select("a</td>", "b</td>");
  table tool;
  // The caption contains the number of cells, so finding the page under this name also proves that
  // two were collected.
  const char* caption = "Padding for 2 Cells";
  std::string left_shown;
  const int result = page_driver::run(caption,
                                      {[&] {
                                         HWND page = current_page(caption);
                                         left_shown = text_of(page, 204);
                                         // Only the top padding is typed. The left field stays at
                                         // "(mixed)", because the cells differ with 2pt and 4pt.
                                         type(page, 202, "3pt");
                                       },
                                       ok_of(caption)},
                                      [&] { return tool.cell_padding(&exchange); });
  ASSERT_EQ(result, 0);
  EXPECT_EQ(left_shown, "(mixed)");
  const std::string written = lower(text());
  // A field left mixed must not level the cells: both gain the 3pt top, while the left padding
  // stays 2pt here and 4pt in the next check.
  EXPECT_NE(written.find("padding-top: 3pt; padding-left: 2pt"), std::string::npos) << written;
  EXPECT_NE(written.find("padding-top: 3pt; padding-left: 4pt"), std::string::npos) << written;
}

}  // namespace

namespace {

// Four cells stand in one row and the caret is in b. The count is the number of neighbours to take
// in, not the size of the result: 2 to the right joins b, c and d into a span of 3, and 1 to the
// left joins a and b into a span of 2.
TEST_F(TableDialogs, MergeCellsCountsAndDirection) {
  const char* html = "<p>x</p>\n<table>\n<tr><td>a</td><td>b</td><td>c</td><td>d</td></tr>\n</table>\n";
  // Exactly one of message and merged is set in each row. A null message means that the merge must
  // go through, and the loop chooses its steps and checks by that.
  struct row {
    const char* name;
    int direction;  // the button pressed first
    const char* typed;
    const char* message;  // refused with it, or merged
    const char* merged;
  } rows[] = {
      {"two to the right", 202, "2", nullptr, "<td colspan=\"3\">b c d</td>"},
      {"all to the right", 202, "All to Right", nullptr, "<td colspan=\"3\">b c d</td>"},
      {"one to the left", 201, "1", nullptr, "<td colspan=\"2\">a b</td>"},
      {"no count", 202, "", "Cell count required.", nullptr},
      {"not a number", 202, "two", "Syntax error in cell count.", nullptr},
      {"too many", 202, "2000", "Cell merge count must be from 1 to 1024.", nullptr},
  };
  for (const row& r : rows) {
    load(html);
    caret(">b<", 0, 1);
    // Boxes collect over the whole test, so without this an earlier row's message could satisfy
    // the search for a later one.
    shown().clear();
    table tool;
    bool still_open = false;
    // These lambdas hold references to locals of this pass, which is sound because the run below
    // ends before the pass does.
    std::vector<step> steps = {[&] {
                                 HWND page = current_page("Merge Cells");
                                 press(page, r.direction);
                                 type(page, 203, r.typed);
                               },
                               ok_of("Merge Cells")};
    if (r.message) {
      // A refused count must leave the dialog open for another try. This step looks for the window
      // after OK was pressed, and the cancel step that follows is then needed to end the run.
      steps.push_back([&] { still_open = win::FindWindowA(nullptr, "Merge Cells") != nullptr; });
      steps.push_back(cancel_of("Merge Cells"));
    }
    const int result = page_driver::run("Merge Cells", steps, [&] { return tool.merge_cells(&exchange); });
    if (r.message) {
      // The refusal alone does not end the command; it returns ERROR_CANCEL once the dialog is
      // cancelled, and the document must still be as loaded.
      EXPECT_EQ(result, ERROR_CANCEL) << r.name;
      EXPECT_TRUE(still_open) << r.name;
      bool said = false;
      for (const std::string& box : shown())
        if (box.find(r.message) != std::string::npos) said = true;
      EXPECT_TRUE(said) << r.name;
      EXPECT_EQ(text(), html) << r.name;
    } else {
      EXPECT_EQ(result, 0) << r.name;
      EXPECT_NE(lower(text()).find(r.merged), std::string::npos) << r.name << ": " << text();
    }
  }
}

}  // namespace

namespace {

TEST_F(TableDialogs, CellPropertiesElementPageTurnsTdIntoTh) {
  load("<p>x</p>\n<table>\n<tr><td>a</td><td>b</td></tr>\n</table>\n");
  caret("a</td>");
  table tool;
  const char* caption = "Cell Properties";
  const int result = page_driver::run(caption,
                                      {[&] {
                                         HWND page = show_page(caption, 2);
                                         // Looking the entry up by its text keeps the test
                                         // independent of the list's order. A start of -1 searches
                                         // from the top. If there were no such entry the result
                                         // would be -1, which clears the selection when it is set
                                         // below.
                                         const int index = static_cast<int>(win::SendDlgItemMessageA(
                                             page, 201, win::CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>("TH")));
                                         win::SendDlgItemMessageA(page, 201, win::CB_SETCURSEL,
                                                                  static_cast<WPARAM>(index), 0);
                                       },
                                       ok_of(caption)},
                                      [&] { return tool.table_properties_cell(&exchange); });
  ASSERT_EQ(result, 0);
  // The whole text is compared, so this also proves that the end tag changed along with the start
  // tag, that no attribute was added and that the second cell was left alone.
  EXPECT_EQ(lower(text()), "<p>x</p>\n<table>\n<tr><th>a</th><td>b</td></tr>\n</table>\n");
}

}  // namespace
