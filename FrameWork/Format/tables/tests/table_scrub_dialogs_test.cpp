// The "Table to Text" and "Scrub Table Code" dialogs offscreen with posted
// input: the mode list and the options shown, what OK and Cancel do, and
// the selected cells' form of the scrub dialog.
#include "FrameWork/Format/tables/tests/table_page_driver.h"

using namespace table_driver;

namespace {

// The fields do not follow the order of the dialog's boxes: the sixth value is 0, while the sixth
// box, 207, is shown checked.
const table_scrub_s first_scrub_options{1, 1, 1, 1, 1, 0, 1, 1, 0};

bool checked(HWND page, int control) {
  return win::SendDlgItemMessageA(page, control, win::BM_GETCHECK, 0, 0) != 0;
}
// Sets the mark only; a button sends its page no notification for BM_SETCHECK.
void set_check(HWND page, int control, bool on) {
  win::SendDlgItemMessageA(page, control, win::BM_SETCHECK, on ? 1 : 0, 0);
}
bool enabled(HWND page, int control) { return win::IsWindowEnabled(win::GetDlgItem(page, control)) != 0; }

class TableScrubDialogs : public TableDialogs {
 public:
  // Options and mode are kept by the class and changed by these tests, so each test starts from
  // known values.
  void SetUp() override {
    TableDialogs::SetUp();
    table::scrub_options() = first_scrub_options;
    table::table_to_text_mode() = 2;
  }
  // The selection may point at a local variable of the test body, which no longer exists at this
  // point. It is dropped before the base class does its own clean-up.
  void TearDown() override {
    exchange.selection = nullptr;
    exchange.select_count = 0;
    TableDialogs::TearDown();
  }
};

TEST_F(TableScrubDialogs, TableToTextListsTheModesAndTakesTheChosenOne) {
  load("<table>\n<tr><td>a</td><td>b</td></tr>\n</table>\n<p>after</p>");
  // The "<" keeps the needle from matching the "a" in "<table>".
  caret("a<");
  // Neither start value can pass the checks below: the list must have items, and -1 is also what
  // CB_GETCURSEL returns when nothing is selected.
  int items = 0, shown_mode = -1;
  std::string first, last;
  table tool;
  const char* caption = "Table to Text";
  const int result = page_driver::run(
      caption,
      {[&] {
         HWND page = current_page(caption);
         items = static_cast<int>(win::SendDlgItemMessageA(page, 201, win::CB_GETCOUNT, 0, 0));
         shown_mode = static_cast<int>(win::SendDlgItemMessageA(page, 201, win::CB_GETCURSEL, 0, 0));
         char text[128] = "";
         // CB_GETLBTEXT takes no buffer size, so the array has to be larger than the longest
         // entry.
         win::SendDlgItemMessageA(page, 201, win::CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
         first = text;
         win::SendDlgItemMessageA(page, 201, win::CB_GETLBTEXT, 6, reinterpret_cast<LPARAM>(text));
         last = text;
         // CB_SETCURSEL sends no change notification either, so the page must read the list when
         // OK is pressed. Index 5 is stored as mode 5, without any shift.
         win::SendDlgItemMessageA(page, 201, win::CB_SETCURSEL, 5, 0);
       },
       ok_of(caption)},
      [&] { return tool.table_to_text(&exchange); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(items, 7);
  EXPECT_EQ(shown_mode, 2) << "the first mode is Rows to Blocks";
  EXPECT_EQ(first, "Remove Table Frame");
  EXPECT_EQ(last, "Make ANSI Print Image");
  EXPECT_EQ(table::table_to_text_mode(), 5);
  // Mode 5 replaces the table with its texts, a tab between the cells of a row.
  EXPECT_NE(text().find("a\tb"), std::string::npos) << text();
  // Cancel keeps the table.
  load("<table>\n<tr><td>a</td><td>b</td></tr>\n</table>");
  caret("a<");
  table again;
  EXPECT_LT(page_driver::run(caption, {cancel_of(caption)}, [&] { return again.table_to_text(&exchange); }), 0);
  EXPECT_EQ(text(), "<table>\n<tr><td>a</td><td>b</td></tr>\n</table>");
  // Still the 5 stored by the confirmed run: Cancel touches neither the table nor the mode.
  EXPECT_EQ(table::table_to_text_mode(), 5);
}

TEST_F(TableScrubDialogs, TheScrubDialogShowsTheOptionsAndStoresWhatWasConfirmed) {
  load("<table id=\"t1\">\n<tr><td><p>a</p></td></tr>\n</table>");
  caret("a<");
  const char* caption = "Scrub Table Code";
  std::vector<bool> shown;
  table tool;
  const int result = page_driver::run(caption,
                                      {[&] {
                                         HWND page = current_page(caption);
                                         // Nine boxes are read in order of their numbers. If the
                                         // step never ran, the vector would be empty and the
                                         // comparison below would fail.
                                         for (int id = 202; id <= 210; ++id) shown.push_back(checked(page, id));
                                         set_check(page, 206, false);  // keep the IDs
                                       },
                                       ok_of(caption)},
                                      [&] { return tool.scrub_table(&exchange); });
  EXPECT_EQ(result, 0);
  // 202-206 and 207, 208 on; 209 (wrap) and 210 (all properties) off.
  EXPECT_EQ(shown, (std::vector<bool>{true, true, true, true, true, true, true, false, false}));
  EXPECT_EQ(table::scrub_options().remove_ids, 0);
  // The ID survives because its box was cleared, while the paragraph goes because block removal
  // stayed on: the scrub uses the confirmed values, not those first shown.
  EXPECT_NE(lower(text()).find("id=\"t1\""), std::string::npos) << text();
  EXPECT_EQ(lower(text()).find("<p>"), std::string::npos) << text();
}

TEST_F(TableScrubDialogs, SelectedCellsFixTheCodeLayout) {
  const char* html = "<table><tr><td><b>a</b></td><td>b</td></tr></table>";
  load(html);
  // The offset 5 is the length of "</td>", so the range runs from the cell's start tag to just
  // after its end tag.
  const text_at start = find("<td>"), end = find("</td>", 0, 5);
  // The order is line, column, line, column. The exchange keeps only a pointer to it, so the
  // variable has to live until the scrub returns.
  edx_select_s range{start.y, start.x, end.y, end.x, 0};
  exchange.selection = &range;
  exchange.select_count = 1;
  exchange.select_mode = 3;
  exchange.select_sub_mode = 6;
  const char* caption = "Scrub Table Code";
  std::string status;
  bool layout_enabled = true, wrap_checked = false;
  table tool;
  const int result = page_driver::run(caption,
                                      {[&] {
                                         HWND page = current_page(caption);
                                         status = text_of(page, 201);
                                         // The three layout boxes are joined with "or", so a
                                         // single enabled one fails the test.
                                         layout_enabled = enabled(page, 207) || enabled(page, 208) || enabled(page, 209);
                                         // Wrapping is off in the stored options, yet the box is
                                         // checked here: for selected cells the dialog shows a
                                         // fixed layout, not the stored one.
                                         wrap_checked = checked(page, 209);
                                       },
                                       cancel_of(caption)},
                                      [&] { return tool.scrub_table(&exchange); });
  EXPECT_LT(result, 0);
  EXPECT_EQ(status, "Selected Cells");
  EXPECT_FALSE(layout_enabled);
  EXPECT_TRUE(wrap_checked);
  EXPECT_EQ(text(), html);
}

}  // namespace
