// The "Merge Rows" and "Split Table" dialogs offscreen with posted input:
// the options shown and kept, the forced-breaks box offered only with block
// removal, and what OK and Cancel do to the document.
#include "FrameWork/Format/tables/tests/table_page_driver.h"

using namespace table_driver;

namespace {

bool is_checked(HWND page, int control) {
  return win::SendDlgItemMessageA(page, control, win::BM_GETCHECK, 0, 0) != 0;
}
bool is_enabled(HWND page, int control) { return win::IsWindowEnabled(win::GetDlgItem(page, control)) != 0; }
bool is_visible(HWND page, int control) { return win::IsWindowVisible(win::GetDlgItem(page, control)) != 0; }

const char* const three_rows =
    "<table>\n<tr><td>a1</td><td><p>a2</p></td></tr>\n<tr><td>b1</td><td>b2</td></tr>\n<tr><td>c1</td><td>c2</td></tr>\n"
    "</table>";

TEST_F(TableDialogs, MergeRowsOffersBreaksOnlyWithBlockRemoval) {
  table::row_merge_options() = {1, 1};
  load(three_rows);
  select("a1", "b2");
  const char* caption = "Merge Rows";
  bool shown_blocks = false, shown_breaks = false, breaks_after_uncheck = true;
  table tool;
  const int result = page_driver::run(caption,
                                      {[&] {
                                         HWND page = current_page(caption);
                                         shown_blocks = is_checked(page, 204);
                                         shown_breaks = is_checked(page, 205) && is_enabled(page, 205);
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
  EXPECT_EQ(html.find("&nbsp;"), std::string::npos) << html;
  EXPECT_NE(html.find("</table>", html.find("a2")), html.rfind("</table>")) << "two tables: " << html;
}

}  // namespace
