// The "Merge Rows", "Split Table" and "Column/Row Structure" dialogs
// offscreen with posted input: the options shown and kept, the forced-breaks
// box offered only with block removal, what OK and Cancel do to the
// document, and the structure's rows with the chosen row shown in the edit
// window.
#include "FrameWork/Format/tables/tests/table_page_driver.h"

using namespace table_driver;

namespace {

// Any nonzero state counts, so an indeterminate box would read as checked too.
bool is_checked(HWND page, int control) {
  return win::SendDlgItemMessageA(page, control, win::BM_GETCHECK, 0, 0) != 0;
}
bool is_enabled(HWND page, int control) { return win::IsWindowEnabled(win::GetDlgItem(page, control)) != 0; }
// IsWindowVisible also takes the parents into account, so a control counts as visible only while
// its page is shown; lying offscreen does not hide it.
bool is_visible(HWND page, int control) { return win::IsWindowVisible(win::GetDlgItem(page, control)) != 0; }

// Only a2 sits in a block, so merging the first two rows has exactly one paragraph to remove or
// keep. After Cancel the document must equal this string byte for byte.
const char* const three_rows =
    "<table>\n<tr><td>a1</td><td><p>a2</p></td></tr>\n<tr><td>b1</td><td>b2</td></tr>\n<tr><td>c1</td><td>c2</td></tr>\n"
    "</table>";

TEST_F(TableDialogs, MergeRowsOffersBreaksOnlyWithBlockRemoval) {
  // The options belong to the class, not to a tool, so without this line the boxes could show what
  // an earlier run stored.
  table::row_merge_options() = {1, 1};
  load(three_rows);
  select("a1", "b2");
  const char* caption = "Merge Rows";
  // Each flag starts as the opposite of what is expected, so the test fails if the step on the
  // page never runs.
  bool shown_blocks = false, shown_breaks = false, breaks_after_uncheck = true;
  table tool;
  const int result = page_driver::run(caption,
                                      {[&] {
                                         HWND page = current_page(caption);
                                         shown_blocks = is_checked(page, 204);
                                         shown_breaks = is_checked(page, 205) && is_enabled(page, 205);
                                         // BM_SETCHECK changes the mark without notifying the
                                         // page. The press that follows is what lets the page
                                         // react and disable 205.
                                         win::SendDlgItemMessageA(page, 204, win::BM_SETCHECK, 0, 0);
                                         press(page, 204);
                                         breaks_after_uncheck = is_enabled(page, 205);
                                       },
                                       ok_of(caption)},
                                      [&] { return tool.merge_rows(&exchange); });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(shown_blocks);
  EXPECT_TRUE(shown_breaks);
  EXPECT_FALSE(breaks_after_uncheck);
  EXPECT_EQ(table::row_merge_options().remove_blocks, 0);
  // The blocks stay in the merged cell.
  const std::string html = lower(text());
  EXPECT_NE(html.find("<p>a2</p>"), std::string::npos) << html;
  // Row b has lost its own start tag: its cells now continue the cells of row a.
  EXPECT_EQ(html.find("<tr><td>b1"), std::string::npos) << html;
  // Cancel leaves the rows.
  load(three_rows);
  select("a1", "b2");
  table again;
  EXPECT_LT(page_driver::run(caption, {cancel_of(caption)}, [&] { return again.merge_rows(&exchange); }), 0);
  EXPECT_EQ(text(), three_rows);
}

TEST_F(TableDialogs, SplitTableTakesTheParagraphChoiceAndHidesTheHeadingRepeat) {
  table::split_options() = {1, 0, 1};
  load(three_rows);
  caret("b1");
  const char* caption = "Split Table";
  bool paragraph = false, heading_visible = true;
  table tool;
  const int result = page_driver::run(caption,
                                      {[&] {
                                         HWND page = current_page(caption);
                                         paragraph = is_checked(page, 201);
                                         heading_visible = is_visible(page, 202) || is_visible(page, 204);
                                         // No press follows here: OK reads the box as it stands,
                                         // which the stored 0 below confirms.
                                         win::SendDlgItemMessageA(page, 201, win::BM_SETCHECK, 0, 0);
                                       },
                                       ok_of(caption)},
                                      [&] { return tool.split_table(&exchange); });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(paragraph);
  EXPECT_FALSE(heading_visible);
  EXPECT_EQ(table::split_options().empty_paragraph, 0);
  EXPECT_EQ(table::split_progress_windows(), 0);
  const std::string html = lower(text());
  // The loaded table has no such entity, so one found here could only come from the paragraph that
  // was switched off.
  EXPECT_EQ(html.find("&nbsp;"), std::string::npos) << html;
  // The first end tag after a2 must not be the last one in the document. With a single table both
  // searches would give the same position and the check would fail.
  EXPECT_NE(html.find("</table>", html.find("a2")), html.rfind("</table>")) << "two tables: " << html;
}

TEST_F(TableDialogs, ColumnStructureMarksTheOddRowAndShowsTheChosenRow) {
  // The rows hold 2, 2 and 3 cells. Two rows agree on 2, which gives "2 columns for 2 rows", and
  // the third is the odd one, listed as ">>  3".
  load("<table>\n<tr><td>a1</td><td>a2</td></tr>\n<tr><td>b1</td><td>b2</td></tr>\n"
       "<tr><td>c1</td><td>c2</td><td>c3</td></tr>\n</table>");
  caret("a1");
  const char* caption = "Column/Row Structure";
  std::string summary, third_cols, third_content;
  table tool;
  const int result = page_driver::run(caption,
                                      {[&] {
                                         HWND page = current_page(caption);
                                         summary = text_of(page, 202);
                                         char cell[512] = "";
                                         // Rows count from 0, so row 2 is the third. Its column 2
                                         // holds the cell count and its column 1 the contents,
                                         // joined by two spaces.
                                         dc_ctrl::get_cell_text(page, 201, 2, 2, cell);
                                         third_cols = cell;
                                         dc_ctrl::get_cell_text(page, 201, 2, 1, cell);
                                         third_content = cell;
                                         // The row is selected before the notification is sent,
                                         // because the notification names no row and the page has
                                         // to find the new one in the control.
                                         dc_ctrl::set_row_selection(page, 201, 2);
                                         press(page, 201, DCN_SELECT_CHANGE);
                                       },
                                       ok_of(caption)},
                                      [&] { return tool.show_column_structure(&exchange); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(summary, "Base size 2 columns for 2 rows");
  EXPECT_EQ(third_cols, ">>  3");
  EXPECT_EQ(third_content, "c1  c2  c3");
  const auto carets = heard(table_pages::WM_EDIT_SET_CARET_POS);
  const auto selects = heard(table_pages::WM_EDIT_SELECT);
  // back() on an empty vector is undefined, so these assertions must stop the test before the
  // newest message is read.
  ASSERT_FALSE(carets.empty());
  EXPECT_EQ(carets.back().x, find("c1").x);
  EXPECT_EQ(carets.back().y, find("c1").y);
  ASSERT_FALSE(selects.empty());
  ASSERT_EQ(selects.back().regions.size(), 1u);
  // The 2 picks the third end tag, counting from 0, and the 5 steps over the length of "</tr>", so
  // the region covers the whole row. The caret goes elsewhere: to the text c1, eight columns after
  // the row's start tag.
  const text_at row_start = find("<tr><td>c1"), row_end = find("</tr>", 2, 5);
  EXPECT_EQ(selects.back().regions[0], (table_pages::edit_region_s{row_start.y, row_start.x, row_end.y, row_end.x, 0}));
  EXPECT_EQ(text().find("c3</td></tr>") != std::string::npos, true) << "the structure changes nothing";
}

}  // namespace
