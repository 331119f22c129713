// "Table Properties" offscreen with posted input: the Layout buttons written
// and loaded back, the Spacing page, the Gridline Borders dialog, the Rows
// page highlighting each row and rewriting only the changed one, the
// Columns page sending the selected columns' cells to the edit window and
// storing width and alignment, Cancel, and pictures of two pages.
#include "FrameWork/Format/tables/tests/table_page_driver.h"

using namespace table_driver;

namespace {

// The steps find the dialog by this exact window title, directly through FindWindowA as well as
// through the helpers, so it has to match the real caption.
constexpr const char* CAPTION = "Table Properties";

// Reads the layout a table loads back as, without a dialog.
class layout_reader : public table {
 public:
  // Filled by the override below. The 0 they start from stays if the command gives up before it
  // reaches the dialog, and the comparison with a real button id then fails.
  int align = 0, wrap = 0;
  int show_table_properties(table_properties_s* model) override {
    align = model->align_button;
    wrap = model->wrap_button;
    return 0;
  }
};

// Each case clicks layout buttons in a real dialog, presses OK, then reads the written table back
// through layout_reader. The order of clicks matters: Center then Around ends as Left with Around,
// because Around cannot stay with Center, while Around then Center ends as Center with None.
TEST_F(TableDialogs, LayoutButtonsAreWrittenAndLoadBack) {
  struct row {
    const char* name;
    std::vector<int> clicks;
    int align, wrap;
    // Whether the "Use with caution" box must appear. It goes with the final wrap being Around, so
    // a case that passes through Around and ends on None expects no box.
    bool caution;
  } rows[] = {
      {"right, none", {TP_ALIGN_RIGHT, TP_WRAP_NONE}, TP_ALIGN_RIGHT, TP_WRAP_NONE, false},
      {"right, around", {TP_ALIGN_RIGHT, TP_WRAP_AROUND}, TP_ALIGN_RIGHT, TP_WRAP_AROUND, true},
      {"left, none", {TP_ALIGN_LEFT, TP_WRAP_NONE}, TP_ALIGN_LEFT, TP_WRAP_NONE, false},
      {"center, then around", {TP_ALIGN_CENTER, TP_WRAP_AROUND}, TP_ALIGN_LEFT, TP_WRAP_AROUND, true},
      {"around, then center", {TP_WRAP_AROUND, TP_ALIGN_CENTER}, TP_ALIGN_CENTER, TP_WRAP_NONE, false},
  };
  for (const row& r : rows) {
    load("<p>x</p>\n<table style=\"width: 50%\">\n<tr><td>a</td></tr>\n</table>\n");
    caret("a");
    // The list of boxes outlives a case. Without this, the caution from "right, around" would
    // still be found in "left, none".
    shown().clear();
    table tool;
    bool center_pressed_none = false;
    // The driver gets the caption, the steps to play in order and the call that opens the dialog.
    // That call's result comes back: 0 after OK, ERROR_CANCEL after Cancel.
    const int result = page_driver::run(CAPTION,
                                        {[&] {
                                           HWND page = show_page(CAPTION, 0);
                                           for (int id : r.clicks) press(page, id);
                                           // This must be read inside the step, while the page
                                           // exists. It is true at once when the last click was
                                           // not Center; otherwise the None button must be found
                                           // checked.
                                           center_pressed_none =
                                               r.clicks.back() != TP_ALIGN_CENTER || bc::get(page, TP_WRAP_NONE) == 1;
                                         },
                                         ok_of(CAPTION)},
                                        [&] { return tool.table_properties(&exchange); });
    ASSERT_EQ(result, 0) << r.name;
    EXPECT_TRUE(center_pressed_none) << r.name << ": Center pushes None";
    bool caution = false;
    for (const std::string& box : shown())
      if (box.find("Use with caution") != std::string::npos) caution = true;
    EXPECT_EQ(caution, r.caution) << r.name;
    layout_reader again;
    // The parameters are emptied and the caret is set again because the first run has rewritten
    // the text, and the second run must find the table from scratch.
    params("");
    caret("a");
    again.table_properties(&exchange);
    EXPECT_EQ(again.align, r.align) << r.name << ": " << text();
    EXPECT_EQ(again.wrap, r.wrap) << r.name << ": " << text();
  }
}

// Two pages are changed in one session, and a single OK has to write both. Control ids repeat
// between pages: 201 is the table width on page 0 and the cell spacing on page 1, so each step
// must use the handle of its own page.
TEST_F(TableDialogs, LayoutWidthAndSpacingPage) {
  load("<p>x</p>\n<table style=\"width: 50%\">\n<tr><td>a</td></tr>\n</table>\n");
  caret("a");
  table tool;
  std::string width_shown;
  const int result = page_driver::run(CAPTION,
                                      {[&] {
                                         HWND page = show_page(CAPTION, 0);
                                         // Taken before typing, so it proves that the 50% was
                                         // loaded from the tag.
                                         width_shown = text_of(page, 201);
                                         type(page, 201, "80%");
                                       },
                                       [&] {
                                         HWND page = show_page(CAPTION, 1);
                                         type(page, 201, "4");
                                         // 205 ends up as margin-top and the checked 207 as
                                         // border-collapse, as the expectations below show.
                                         type(page, 205, "6pt");
                                         bc::set(page, 207, 1);
                                       },
                                       ok_of(CAPTION)},
                                      [&] { return tool.table_properties(&exchange); });
  ASSERT_EQ(result, 0);
  EXPECT_EQ(width_shown, "50%");
  // Lowering the text makes the searches independent of the case in which tags and properties are
  // written.
  const std::string written = lower(text());
  EXPECT_NE(written.find("width: 80%"), std::string::npos) << written;
  EXPECT_NE(written.find("cellspacing=\"4\""), std::string::npos) << written;
  EXPECT_NE(written.find("margin-top: 6pt"), std::string::npos) << written;
  EXPECT_NE(written.find("border-collapse: collapse"), std::string::npos) << written;
}

// OK with an unreadable width must show a message and leave the dialog up, so that the user can
// correct it. The third step looks for the window after that OK, and only the fourth step closes
// it.
TEST_F(TableDialogs, ABadWidthKeepsTheDialogOpenAndCancelChangesNothing) {
  const std::string html = "<p>x</p>\n<table style=\"width: 50%\">\n<tr><td>a</td></tr>\n</table>\n";
  load(html);
  caret("a");
  table tool;
  bool still_open = false;
  const int result = page_driver::run(CAPTION,
                                      {[&] { type(show_page(CAPTION, 0), 201, "12 parsecs"); }, ok_of(CAPTION),
                                       [&] { still_open = win::FindWindowA(nullptr, CAPTION) != nullptr; },
                                       cancel_of(CAPTION)},
                                      [&] { return tool.table_properties(&exchange); });
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_TRUE(still_open);
  ASSERT_FALSE(shown().empty());
  // The first box has to name the field that was refused, not merely report an error.
  EXPECT_NE(shown()[0].find("Table Width"), std::string::npos) << shown()[0];
  // Compared whole and without lowering: after Cancel not even the case or spacing of the text may
  // differ.
  EXPECT_EQ(text(), html);
}

// One dialog is opened from within another. A bad border size must keep the inner one open, a good
// size and frame are then accepted, and both dialogs are closed with OK, inner first, before the
// tag is checked.
TEST_F(TableDialogs, GridlineBordersFromTheLayoutPage) {
  load("<p>x</p>\n<table border=\"1\">\n<tr><td>a</td></tr>\n</table>\n");
  caret("a");
  table tool;
  std::string size_shown;
  bool bad_size_kept = false;
  int frames = 0;
  std::string frame_shown;
  const char* borders = "Table Gridline Borders";
  const int result = page_driver::run(
      CAPTION,
      {[&] {
         // Posted: the borders dialog runs its own loop once the step is done.
         HWND page = show_page(CAPTION, 0);
         // A WM_COMMAND with 211 alone in wParam has a zero notification code, which is
         // BN_CLICKED, and lParam carries the button's handle, so the page sees an ordinary click.
         win::PostMessageA(page, win::WM_COMMAND, 211, reinterpret_cast<LPARAM>(win::GetDlgItem(page, 211)));
       },
       [] {},
       [&] {
         HWND page = current_page(borders);
         // Read before the bad value is typed, to show that border="1" was loaded from the tag.
         size_shown = text_of(page, 201);
         type(page, 201, "x");
       },
       ok_of(borders),
       [&] {
         // Runs after the OK on "x", so finding the window means that the value was refused.
         bad_size_kept = win::FindWindowA(nullptr, borders) != nullptr;
         HWND page = current_page(borders);
         type(page, 201, "3");
         // Looked up by its text, so the order of the list doesn't matter; -1 starts the search at
         // the top. If "box" were missing, the index would be CB_ERR, selecting it would clear the
         // combo, and the frame check at the end would fail.
         const int index = static_cast<int>(win::SendDlgItemMessageA(
             page, 204, win::CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("box")));
         frames = static_cast<int>(win::SendDlgItemMessageA(page, 204, win::CB_GETCOUNT, 0, 0));
         frame_shown = text_of(page, 204);
         // CB_SETCURSEL sends the parent no CBN_SELCHANGE, so the choice reaches the tag only if
         // the dialog reads the combo itself at OK.
         win::SendDlgItemMessageA(page, 204, win::CB_SETCURSEL, static_cast<WPARAM>(index), 0);
       },
       ok_of(borders), ok_of(CAPTION)},
      [&] { return tool.table_properties(&exchange); }, 8000);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(size_shown, "1");
  EXPECT_GT(frames, 1) << frame_shown;
  EXPECT_TRUE(bad_size_kept);
  ASSERT_FALSE(shown().empty());
  EXPECT_NE(shown()[0].find("Border Size"), std::string::npos) << shown()[0];
  const std::string written = lower(text());
  EXPECT_NE(written.find("border=\"3\""), std::string::npos) << written;
  EXPECT_NE(written.find("frame=\"box\""), std::string::npos) << written;
}

// Both rows are visited, but only the second is really changed. Its border-top serves as the
// marker: a rewritten row loses it, while the first row must keep its original text.
TEST_F(TableDialogs, RowsPageHighlightsEachRowAndRewritesOnlyTheChangedOne) {
  load("<p>x</p>\n<table>\n<tr style=\"height: 10pt\"><td>a</td></tr>\n"
       "<tr style=\"border-top: 1pt solid red\"><td>b</td></tr>\n</table>\n");
  caret("a");
  table tool;
  std::string first_count, second_count, first_label;
  std::vector<heard_s> at_first;
  const int result = page_driver::run(CAPTION,
                                      {[&] {
                                         HWND page = show_page(CAPTION, 4);
                                         first_count = text_of(page, 221);
                                         first_label = text_of(page, 216);
                                         // Copied now, because moving to the next row sends more
                                         // messages and the last entries would then describe the
                                         // second row.
                                         at_first = table_driver::heard();
                                         // Re-typed to the same value: not a change.
                                         type(page, 201, "10pt");
                                         // Moves on to the next row, which the count going from "1
                                         // of 2 rows" to "2 of 2 rows" confirms.
                                         press(page, 223);
                                       },
                                       [&] {
                                         HWND page = current_page(CAPTION);
                                         second_count = text_of(page, 221);
                                         press(page, 204 + 5);  // middle, center
                                       },
                                       ok_of(CAPTION)},
                                      [&] { return tool.table_properties(&exchange); });
  ASSERT_EQ(result, 0);
  EXPECT_EQ(first_count, "1 of 2 rows");
  EXPECT_EQ(second_count, "2 of 2 rows");
  EXPECT_EQ(first_label, "Default to Parent Settings");
  // The first row: the caret at its start and its end, then the row selected.
  const table_pages::edit_region_s first = region("<tr style=\"height", "</tr>");
  std::vector<heard_s> carets, selects;
  // Splits the messages into two lists by kind and keeps the order within each; whatever is not a
  // caret move lands in selects.
  for (const heard_s& h : at_first) (h.message == table_pages::WM_EDIT_SET_CARET_POS ? carets : selects).push_back(h);
  ASSERT_GE(carets.size(), 2u);
  // Only the last two caret moves are compared, so earlier ones are allowed. They must come as
  // start, then end.
  EXPECT_EQ(carets[carets.size() - 2].x, first.start_column);
  EXPECT_EQ(carets[carets.size() - 2].y, first.start_line);
  EXPECT_EQ(carets.back().x, first.end_column);
  ASSERT_FALSE(selects.empty());
  EXPECT_EQ(selects.back().word, table_pages::SELECT_ONE);
  ASSERT_EQ(selects.back().regions.size(), 1u);
  EXPECT_EQ(selects.back().regions[0], first);
  const std::string written = lower(text());
  EXPECT_NE(written.find("<tr style=\"height: 10pt\"><td>a"), std::string::npos) << written;
  EXPECT_EQ(written.find("border-top"), std::string::npos) << "the changed row loses its borders: " << written;
  EXPECT_NE(written.find("vertical-align: middle"), std::string::npos) << written;
}

TEST_F(TableDialogs, ARowlessTableHasADisabledRowsPage) {
  load("<p>x</p><table style=\"width: 50%\"></table>");
  // With no cell to hold the caret, it is placed by the table tag itself.
  caret("<table", 0, 2);
  table tool;
  // These start as true, so a step that never ran fails the checks below instead of passing them.
  bool height_enabled = true, buttons_enabled = true, tools_enabled = true;
  std::string no_columns, columns_message;
  const int result = page_driver::run(CAPTION,
                                      {[&] {
                                         HWND page = show_page(CAPTION, 4);
                                         height_enabled = win::IsWindowEnabled(win::GetDlgItem(page, 201));
                                         buttons_enabled = win::IsWindowEnabled(win::GetDlgItem(page, 209));
                                         HWND columns = show_page(CAPTION, 5);
                                         char cell[256] = "";
                                         // Grid columns count from 0, so 2 is the third one. Row 0
                                         // holds the placeholder text when the table has no
                                         // columns.
                                         dc_ctrl::get_cell_text(columns, tp_page_01c::GRID, 0, 2, cell);
                                         no_columns = cell;
                                         columns_message = text_of(columns, 223);
                                         tools_enabled = win::IsWindowEnabled(win::GetDlgItem(columns, 231));
                                       },
                                       ok_of(CAPTION)},
                                      [&] { return tool.table_properties(&exchange); });
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(height_enabled);
  EXPECT_FALSE(buttons_enabled);
  EXPECT_EQ(no_columns, "(No Columns)") << "in the third column";
  EXPECT_EQ(columns_message, "(no selection)");
  EXPECT_FALSE(tools_enabled);
  // Counted rather than just searched for: the notice must come exactly once, although two pages
  // that need rows are opened.
  size_t notices = 0;
  for (const std::string& box : shown())
    if (box.find("Unable to locate an appropriate row") != std::string::npos) ++notices;
  EXPECT_EQ(notices, 1u);
  EXPECT_NE(lower(text()).find("<table"), std::string::npos);
}

// Columns are picked in the grid, and the messages sent to the edit window are checked after each
// pick. Then alignment and width are set for the two picked columns, and the written cells are
// checked.
TEST_F(TableDialogs, ColumnsPageHighlightsTheSelectedCellsAndStoresWidthAndAlignment) {
  load("<p>x</p>\n<table>\n<tr><td>a1</td><td>a2</td><td>a3</td></tr>\n"
       "<tr><td>b1</td><td>b2</td><td>b3</td></tr>\n</table>\n");
  caret("a1");
  // Worked out before the dialog runs, since the positions hold only for the text as loaded.
  const std::vector<table_pages::edit_region_s> second_column = {region("<td>a2", "a2</td>"),
                                                                 region("<td>b2", "b2</td>")};
  table tool;
  std::string one_label, positions, several_label, several_positions;
  std::vector<heard_s> after_one, after_two;
  const int result = page_driver::run(
      CAPTION,
      {[&] {
         HWND page = show_page(CAPTION, 5);
         // Drops what opening the page has sent, so that after_one holds the answer to one
         // selection change alone.
         table_driver::heard().clear();
         // Sets all three rows explicitly, so that grid row 1, the second column, is the only one
         // selected whatever the page had chosen at the start.
         for (int row = 0; row < 3; ++row) dc_ctrl::set_row_multiselect_state(page, tp_page_01c::GRID, row, row == 1);
         press(page, tp_page_01c::GRID, DCN_SELECT_CHANGE);
         one_label = text_of(page, 223);
         positions = text_of(page, 224);
         after_one = table_driver::heard();
         table_driver::heard().clear();
         // Row 1 stays selected, so this adds the third column to it.
         dc_ctrl::set_row_multiselect_state(page, tp_page_01c::GRID, 2, 1);
         press(page, tp_page_01c::GRID, DCN_SELECT_CHANGE);
         several_label = text_of(page, 223);
         several_positions = text_of(page, 224);
         after_two = table_driver::heard();
         press(page, 203 + 5);  // middle, center
         type(page, 217, "30%");
       },
       ok_of(CAPTION)},
      [&] { return tool.table_properties(&exchange); });
  ASSERT_EQ(result, 0);
  EXPECT_EQ(one_label, "2 of 3 discrete columns");
  EXPECT_EQ(positions, "Position 2 - Span 1");
  EXPECT_EQ(several_label, "Multiple Columns Selected:");
  // Each entry is position and span: "2-1 3-1" stands for columns 2 and 3, each with span 1.
  EXPECT_EQ(several_positions, "     2-1 3-1");
  ASSERT_EQ(after_one.size(), 1u);
  EXPECT_EQ(after_one[0].message, table_pages::WM_EDIT_SELECT);
  // The number of cells is combined into the word with SELECT_LIST. One column over two rows gives
  // 2; two columns give 4 below.
  EXPECT_EQ(after_one[0].word, table_pages::SELECT_LIST | 2);
  EXPECT_EQ(after_one[0].regions, second_column);
  ASSERT_EQ(after_two.size(), 1u);
  EXPECT_EQ(after_two[0].word, table_pages::SELECT_LIST | 4);
  // The dialog's end clears the highlight.
  const std::vector<heard_s> selects = heard(table_pages::WM_EDIT_SELECT);
  ASSERT_FALSE(selects.empty());
  EXPECT_EQ(selects.back().word, 0u);
  const std::string written = lower(text());
  size_t centred = 0;
  // Counts the matches; the search resumes one character after each hit, so it moves forward and
  // ends at npos.
  for (size_t at = written.find("text-align: center"); at != std::string::npos;
       at = written.find("text-align: center", at + 1))
    ++centred;
  // Two columns times two rows: a2, a3, b2 and b3 are centred, and the first column is not.
  EXPECT_EQ(centred, 4u) << written;
  EXPECT_NE(written.find("width: 30%"), std::string::npos) << written;
  EXPECT_NE(written.find(">a1</td>"), std::string::npos) << written;
}

TEST_F(TableDialogs, ColumnsPageToolsAndTheSelectionLimit) {
  std::string html = "<p>x</p>\n<table>\n<tr>";
  // 130 columns are more than the page lets the user select at once, and the equal widths make the
  // conversion easy to predict.
  for (int i = 0; i < 130; ++i) html += "<td style=\"width: 10px\">c</td>";
  html += "</tr>\n</table>\n";
  load(html);
  caret("c");
  table tool;
  std::string too_many, after_convert;
  const int result = page_driver::run(CAPTION,
                                      {[&] {
                                         HWND page = show_page(CAPTION, 5);
                                         // Fetches the page's C++ object behind the window, so
                                         // that tools can be run and the selection read directly.
                                         auto* columns = page_object<tp_page_01c>(page);
                                         // A failing ASSERT returns only from this lambda; the
                                         // driver still goes on to the OK step.
                                         ASSERT_NE(columns, nullptr);
                                         columns->run_tool(14080);  // select all: too many
                                         too_many = text_of(page, 223);
                                         // Over the limit nothing is selected at all, rather than
                                         // the first columns up to the limit.
                                         EXPECT_TRUE(columns->selection.empty());
                                         columns->run_tool(14075);  // convert to percent
                                         after_convert = columns->row_text(columns->discrete[0]);
                                       },
                                       ok_of(CAPTION)},
                                      [&] { return tool.table_properties(&exchange); });
  ASSERT_EQ(result, 0);
  EXPECT_EQ(too_many, "Too many columns selected");
  // Each column is 10 of 1300 pixels, about 0.77 percent, and is shown as 1%. The eight characters
  // compared are the label "01-1", a tab, "1%" and a tab.
  EXPECT_EQ(after_convert.substr(0, 8), "01-1\t1%\t") << after_convert;
  bool width_notice = false;
  // The table tag had no width of its own. The conversion gives it 100% and tells the user so, and
  // the tag is checked for it below.
  for (const std::string& box : shown())
    if (box.find("changed from \"default\" to \"100%\"") != std::string::npos) width_notice = true;
  EXPECT_TRUE(width_notice);
  EXPECT_NE(lower(text()).find("<table style=\"width: 100%"), std::string::npos) << text().substr(0, 200);
}

// Draws two pages and leaves with Cancel. The checks are coarse, on size and number of colours, so
// they catch an empty picture and not a changed layout.
TEST_F(TableDialogs, PicturesOfTheLayoutAndColumnsPages) {
  load("<p>x</p>\n<table style=\"width: 80%\" align=\"right\">\n"
       "<tr><td style=\"width: 40%; text-align: right\">a1</td><td style=\"width: 60%\">a2</td></tr>\n"
       "<tr><td>b1</td><td>b2</td></tr>\n</table>\n");
  caret("a1");
  const std::string folder = test_folder();
  struct row {
    const char* name;
    int page;
  } rows[] = {{"table_properties_layout", 0}, {"table_properties_columns", 5}};
  for (const row& r : rows) {
    table tool;
    // Filled through pointers by the picture step, so both must be declared outside the steps and
    // outlive the run.
    page_driver::dialog_picture_s picture;
    std::string path;
    const int page = r.page;
    const int result = page_driver::run(CAPTION,
                                        {[page] { show_page(CAPTION, page); }, save_picture(CAPTION, folder, r.name, &picture, &path),
                                         cancel_of(CAPTION)},
                                        [&] { return tool.table_properties(&exchange); });
    EXPECT_EQ(result, ERROR_CANCEL) << r.name;
    EXPECT_TRUE(picture.saved) << r.name;
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_GT(picture.width, 100) << r.name;
    EXPECT_GT(picture.height, 100) << r.name;
    EXPECT_GT(picture.colours, 3) << r.name << ": the page's controls are drawn";
  }
}

}  // namespace
