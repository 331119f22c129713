// The background and border dialogs of the fill commands offscreen with
// posted input: the caption each command gives its page, what the page
// shows of the element and of the last dialog, what OK writes and what
// Cancel leaves, and the repeat that reuses the last dialog's choices.
#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/color_combo.h"
#include "FrameWork/Format/tables/tests/table_page_driver.h"

using namespace table_driver;
using namespace css_controls;

namespace {

// The name is lowered so that a comparison does not depend on how the combo spells a colour.
// Besides colours it can be "(default)" or "(mixed)", and the buffer starts empty.
std::string fills_colour_of(HWND page, int control) {
  char name[64] = "";
  cc_ctrl::get_select_color(page, control, name);
  return lower(name);
}
// A colour chosen in a colour combo and the page told, as the drop-down does.
void fills_pick_colour(HWND page, int control, const char* colour) {
  // The name goes through a local buffer of 64 bytes, which cuts it at 63 characters.
  char text[64];
  std::snprintf(text, sizeof text, "%s", colour);
  cc_ctrl::set_select_color(page, control, text);
  press(page, control);
}
// A combo's row picked by its text and the page told.
int fills_button_state(HWND page, int control) {
  // The button answers 0 for unchecked, 1 for checked and 2 for indeterminate. The border tests
  // below meet 2 for a side loaded from a tag and for sides that differ, and 1 for a side that was
  // pressed.
  return static_cast<int>(win::SendDlgItemMessageA(page, control, win::BM_GETCHECK, 0, 0));
}
// A control counts as visible only while its parents are visible too, so this has to be asked from
// a step, while the dialog is up.
bool fills_visible(HWND page, int control) { return win::IsWindowVisible(win::GetDlgItem(page, control)) != 0; }

// Only d2 has a fill of its own, which shows whether a command clears, keeps or converts it. The
// green paragraph is outside the table and must come through each command unchanged.
const char* const two_rows =
    "<table>\n<tr><td>a1</td><td>b1</td></tr>\n<tr><td>c2</td><td bgcolor=red>d2</td></tr>\n</table>\n"
    "<p style=\"background-color: green\">after</p>";

// The last confirmed choices live in static state of the table class and not in a tool object. The
// tests below rely on that to confirm one dialog and repeat it with another tool.
class TableFillDialogs : public TableDialogs {
 public:
  // The remembered choices outlive a test, so they are dropped before each one. Without this a
  // repeat or a query could start from the fill of an earlier test, and the result would depend on
  // the order of the tests.
  void SetUp() override {
    TableDialogs::SetUp();
    table::forget_fills_and_borders();
  }
  // The command run with the steps posted into the dialog captioned `caption`.
  int run(const char* caption, int (table::*command)(edit_data_exchange*), std::vector<step> steps) {
    // Each run gets a new tool, so whatever one run passes to the next must have come through the
    // remembered state or the document.
    table tool;
    return page_driver::run(caption, std::move(steps), [&] { return (tool.*command)(&exchange); });
  }
  // The command run where no dialog captioned `caption` may open (a
  // repeat): one that does is seen, and cancelled by the watchdog.
  int run_quiet(const char* caption, int (table::*command)(edit_data_exchange*)) {
    // There are no steps to post, since no dialog is expected. The result of the command is handed
    // back even when a dialog was seen, so the caller's own check still runs.
    table tool;
    const int result = page_driver::run(caption, {}, [&] { return (tool.*command)(&exchange); });
    EXPECT_FALSE(page_driver::state().seen) << caption;
    return result;
  }
};

// Table, row and cell each start with a different fill, so the colour shown tells which of them
// the page read. After OK only the table has one: a fill left on the row or the cell would cover
// the teal.
TEST_F(TableFillDialogs, TableBackgroundShowsTheTableFillAndClearsTheFillsInside) {
  const char* caption = "Background for Table";
  const std::string html =
      "<table bgcolor=yellow>\n<tr bgcolor=blue><td bgcolor=red>a1</td></tr>\n</table>\n"
      "<p style=\"background-color: green\">after</p>";
  load(html);
  caret("a1");
  std::string shown_colour;
  const int result = run(caption, &table::table_background,
                         {[&] {
                            // The page exists only while the command runs, so the colour is copied
                            // out here, before the pick replaces it.
                            HWND page = current_page(caption);
                            shown_colour = fills_colour_of(page, BACK_COLOR);
                            fills_pick_colour(page, BACK_COLOR, "Teal");
                          },
                          ok_of(caption)});
  ASSERT_EQ(result, 0) << (shown().empty() ? "" : shown()[0]);
  EXPECT_EQ(shown_colour, "yellow") << "the table's own BGCOLOR";
  EXPECT_EQ(lower(text()),
            "<table style=\"background-color: teal\">\n<tr><td>a1</td></tr>\n</table>\n"
            "<p style=\"background-color: green\">after</p>");

  // Cancel leaves the table and the fill the last OK chose.
  load(html);
  caret("a1");
  EXPECT_EQ(run(caption, &table::table_background,
                {[&] { fills_pick_colour(current_page(caption), BACK_COLOR, "Navy"); }, cancel_of(caption)}),
            ERROR_CANCEL);
  // The comparison is with the exact source and not in lower case, because a cancelled command
  // must not rewrite even the old BGCOLOR form.
  EXPECT_EQ(text(), html);

  // A query starts the page from the remembered fill, not the table's own.
  params("Query: true");
  std::string queried;
  EXPECT_EQ(run(caption, &table::table_background,
                {[&] { queried = fills_colour_of(current_page(caption), BACK_COLOR); }, cancel_of(caption)}),
            ERROR_CANCEL);
  // Teal comes from the confirmed dialog. Yellow would mean the page had read the table, and navy
  // that a cancelled pick was remembered.
  EXPECT_EQ(queried, "teal");
  EXPECT_EQ(text(), html);
  // The parameters go on top of it.
  params("Query: true; BackgroundColor: maroon");
  EXPECT_EQ(run(caption, &table::table_background,
                {[&] { queried = fills_colour_of(current_page(caption), BACK_COLOR); }, cancel_of(caption)}),
            ERROR_CANCEL);
  EXPECT_EQ(queried, "maroon");

  // A repeat without a query fills with it.
  params("NoQuery: true");
  // The fill is teal again and not maroon: parameters shown in a cancelled dialog do not become
  // the remembered fill. The caret is still in a1, as nothing has changed the text since.
  ASSERT_EQ(run_quiet("Background for Table", &table::table_background), 0);
  EXPECT_EQ(lower(text()),
            "<table style=\"background-color: teal\">\n<tr><td>a1</td></tr>\n</table>\n"
            "<p style=\"background-color: green\">after</p>");
}

// The first table is filled through the dialog and the second by a repeat. Both must end with the
// same style, which shows that the image and its repeat are remembered together.
TEST_F(TableFillDialogs, AnImageBelowTheDocumentAndItsRepeatAreKeptForARepeat) {
  page_driver::image_folder folder;
  const std::string html =
      "<table>\n<tr><td>a1</td></tr>\n</table>\n<table>\n<tr><td style=\"background-color: red\">b1</td></tr>\n"
      "</table>";
  load(html);
  // The document gets a name inside the image folder. The list of images is taken from beside the
  // document, and a.png can then be written as a relative name.
  document.current_name = document.caller_local_alloc_data_a(folder.document().c_str(), 0);
  caret("a1");
  const char* caption = "Background for Table";
  std::vector<std::string> listed;
  ASSERT_EQ(run(caption, &table::table_background,
                {[&] {
                   HWND page = current_page(caption);
                   // The list is read before the picks. It starts with the default row, then the
                   // parent and the sub folder in brackets, then the image.
                   listed = page_driver::combo_items(page, BACK_IMAGE);
                   page_driver::pick_combo_item(page, BACK_IMAGE, "a.png");
                   page_driver::pick_combo_item(page, BACK_REPEAT, "No-Repeat (single)");
                 },
                 ok_of(caption)}),
            0)
      << (shown().empty() ? "" : shown()[0]);
  // The images are those beside the document.
  EXPECT_EQ(listed, (std::vector<std::string>{"(default)", "[..]", "[sub]", "a.png"}));
  caret("b1");
  params("NoQuery: true");
  ASSERT_EQ(run_quiet(caption, &table::table_background), 0);
  // The red of b1 goes, because filling a table clears the fills inside it. The quotes around the
  // file name are written as entities within the quoted attribute.
  EXPECT_EQ(lower(text()),
            "<table style=\"background: url(&apos;a.png&apos;) no-repeat\">\n<tr><td>a1</td></tr>\n</table>\n"
            "<table style=\"background: url(&apos;a.png&apos;) no-repeat\">\n<tr><td>b1</td></tr>\n</table>");
}

// The selection from a1 to c2 touches two rows but only three cells, so the same range gives "2
// Rows" or "3 Cells" in the caption. Filling both rows clears the red of d2, which would hide the
// row's fill; filling the three cells leaves d2 alone, as it is not among them.
TEST_F(TableFillDialogs, RowAndCellBackgroundsNameWhatTheyFill) {
  struct row {
    const char* name;
    int (table::*command)(edit_data_exchange*);
    bool selected;  // a1 to c2, else the caret in a1
    const char* caption;
    const char* expected;
  } rows[] = {
      {"one row", &table::table_background_rows, false, "Background for Row",
       "<table>\n<tr style=\"background-color: silver\"><td>a1</td><td>b1</td></tr>\n"
       "<tr><td>c2</td><td bgcolor=red>d2</td></tr>\n</table>\n"},
      {"two rows, their cells cleared", &table::table_background_rows, true, "Background for 2 Rows",
       "<table>\n<tr style=\"background-color: silver\"><td>a1</td><td>b1</td></tr>\n"
       "<tr style=\"background-color: silver\"><td>c2</td><td>d2</td></tr>\n</table>\n"},
      {"one cell", &table::table_background_cells, false, "Cell Background",
       "<table>\n<tr><td style=\"background-color: silver\">a1</td><td>b1</td></tr>\n"
       "<tr><td>c2</td><td bgcolor=red>d2</td></tr>\n</table>\n"},
      {"three cells, the fourth kept", &table::table_background_cells, true, "Background for 3 Cells",
       "<table>\n<tr><td style=\"background-color: silver\">a1</td><td style=\"background-color: silver\">b1</td>"
       "</tr>\n<tr><td style=\"background-color: silver\">c2</td><td bgcolor=red>d2</td></tr>\n</table>\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // SetUp runs once for the whole test, so the fill confirmed in one pass is dropped here before
    // the next.
    table::forget_fills_and_borders();
    load(two_rows);
    if (r.selected)
      select("a1", "c2");
    else
      caret("a1");
    std::string shown_colour;
    const int result = run(r.caption, r.command,
                           {[&] {
                              HWND page = current_page(r.caption);
                              shown_colour = fills_colour_of(page, BACK_COLOR);
                              fills_pick_colour(page, BACK_COLOR, "Silver");
                            },
                            ok_of(r.caption)});
    ASSERT_EQ(result, 0);
    // The red of d2 does not count in the case of two rows: the page reads the row tags, and
    // neither has a fill.
    EXPECT_EQ(shown_colour, "(default)");
    EXPECT_EQ(lower(text()), std::string(r.expected) + "<p style=\"background-color: green\">after</p>");

    // Cancel writes nothing.
    load(two_rows);
    if (r.selected)
      select("a1", "c2");
    else
      caret("a1");
    EXPECT_EQ(run(r.caption, r.command,
                  {[&] { fills_pick_colour(current_page(r.caption), BACK_COLOR, "Navy"); }, cancel_of(r.caption)}),
              ERROR_CANCEL);
    EXPECT_EQ(text(), two_rows);
  }
}

// A mixed value means that nothing was chosen. If OK wrote it as a colour, or took it as no
// colour, d2 would lose its red.
TEST_F(TableFillDialogs, MixedCellsShowMixedAndKeepTheirOwnFillsWhenConfirmedUntouched) {
  load(two_rows);
  // The selection takes b1, c2 and d2: two cells without a fill and one red, so there is no single
  // colour to show.
  select("b1", "d2");
  const char* caption = "Background for 3 Cells";
  std::string shown_colour;
  ASSERT_EQ(run(caption, &table::table_background_cells,
                {[&] { shown_colour = fills_colour_of(current_page(caption), BACK_COLOR); }, ok_of(caption)}),
            0);
  EXPECT_EQ(shown_colour, "(mixed)");
  // Each cell keeps its own fill (the red now written as CSS) and gains none.
  EXPECT_EQ(lower(text()),
            "<table>\n<tr><td>a1</td><td>b1</td></tr>\n<tr><td>c2</td><td style=\"background-color: red\">d2</td>"
            "</tr>\n</table>\n<p style=\"background-color: green\">after</p>");
}

// One confirmed dialog serves two repeats, and both run without opening another. The text is
// checked once at the end, so it also shows that the second repeat left the cells of the first
// alone.
TEST_F(TableFillDialogs, ARepeatFillsWithTheLastDialogOfItsOwnKind) {
  load(two_rows);
  caret("a1");
  ASSERT_EQ(run("Cell Background", &table::table_background_cells,
                {[&] { fills_pick_colour(current_page("Cell Background"), BACK_COLOR, "Silver"); },
                 ok_of("Cell Background")}),
            0);
  // The cell's red goes under the repeated fill; the parameters' colour
  // goes on top of the remembered page.
  caret("d2");
  params("NoQuery: true");
  ASSERT_EQ(run_quiet("Cell Background", &table::table_background_cells), 0);
  caret("b1");
  // The remembered silver is only the start here: BackgroundColor replaces it, and b1 comes out
  // white.
  params("NoQuery: true; BackgroundColor: white");
  ASSERT_EQ(run_quiet("Cell Background", &table::table_background_cells), 0);
  EXPECT_EQ(lower(text()),
            "<table>\n<tr><td style=\"background-color: silver\">a1</td><td style=\"background-color: white\">b1</td>"
            "</tr>\n<tr><td>c2</td><td style=\"background-color: silver\">d2</td></tr>\n</table>\n"
            "<p style=\"background-color: green\">after</p>");
}

// This dialog works on the attributes BORDER, BORDERCOLOR, FRAME and RULES and not on a style. One
// OK covers the three outcomes for an attribute: two are removed, one is kept untouched and one is
// added.
TEST_F(TableFillDialogs, GridlineBordersShowTheTagsValuesAndWriteTheConfirmedOnes) {
  const char* caption = "Table Gridline Borders";
  const std::string html = "<table border=1 bordercolor=blue frame=box>\n<tr><td>a1</td></tr>\n</table>";
  load(html);
  caret("a1");
  std::string size, colour, frame, rules;
  std::vector<std::string> sizes;
  const int result = run(caption, &table::table_borders_grid,
                         {[&] {
                            HWND page = current_page(caption);
                            // The values are read before the picks below change them. Control 201
                            // holds the size, 203 the colour, 204 the frame and 205 the rules.
                            size = text_of(page, 201);
                            sizes = page_driver::combo_items(page, 201);
                            colour = fills_colour_of(page, 203);
                            frame = text_of(page, 204);
                            rules = text_of(page, 205);
                            // The default row is not the same as the row "0": picking it takes
                            // BORDER off the tag and does not write a zero.
                            page_driver::pick_combo_item(page, 201, "(default, 0)");
                            fills_pick_colour(page, 203, "(default)");
                            page_driver::pick_combo_item(page, 205, "rows");
                          },
                          ok_of(caption)});
  ASSERT_EQ(result, 0) << (shown().empty() ? "" : shown()[0]);
  EXPECT_EQ(size, "1");
  EXPECT_EQ(sizes, (std::vector<std::string>{"(default, 0)", "0", "1", "2", "3", "4"}));
  EXPECT_EQ(colour, "blue");
  EXPECT_EQ(lower(frame), "box");
  EXPECT_EQ(lower(rules), "(default)");
  // BORDER and BORDERCOLOR go; FRAME stays and RULES comes.
  const std::string written = lower(text());
  // The tag is cut out up to its first closing bracket and each attribute is looked for by itself,
  // so their order is left open. Both negative searches are needed, as "border=" does not match
  // "bordercolor=".
  const std::string tag = written.substr(0, written.find('>') + 1);
  EXPECT_EQ(tag.find("border="), std::string::npos) << tag;
  EXPECT_EQ(tag.find("bordercolor"), std::string::npos) << tag;
  EXPECT_NE(tag.find(" frame=\"box\""), std::string::npos) << tag;
  EXPECT_NE(tag.find(" rules=\"rows\""), std::string::npos) << tag;
  // Whatever follows the table tag must be the same as before, so the command wrote nothing into
  // the row or the cell.
  EXPECT_EQ(written.substr(tag.size()), "\n<tr><td>a1</td></tr>\n</table>");

  // A repeat's parameters are not consulted: the dialog shows, and Cancel
  // leaves the tag.
  load(html);
  caret("a1");
  params("NoQuery: true");
  EXPECT_EQ(run(caption, &table::table_borders_grid,
                {[&] { page_driver::pick_combo_item(current_page(caption), 201, "3"); }, cancel_of(caption)}),
            ERROR_CANCEL);
  EXPECT_EQ(text(), html);
}

// The table starts with a top border only, and the preset for left and right is pressed. This
// shows both halves of a preset: it sets its own sides and takes off a side that was loaded.
TEST_F(TableFillDialogs, TheTableBorderDialogOffersEveryPreset) {
  const char* caption = "Table Border (CSS)";
  const std::string html = "<table style=\"border-top: 2px solid red\">\n<tr><td>a1</td></tr>\n</table>";
  load(html);
  caret("a1");
  bool presets = false;
  int top = -1;
  const int result = run(caption, &table::table_borders,
                         {[&] {
                            HWND page = current_page(caption);
                            presets = fills_visible(page, BORDER_OUTLINE) && fills_visible(page, BORDER_TOP_BOTTOM) &&
                                      fills_visible(page, BORDER_LEFT_RIGHT);
                            // The state is read before the press, because the preset changes the
                            // top as well.
                            top = fills_button_state(page, BORDER_TOP);
                            press(page, BORDER_LEFT_RIGHT);
                          },
                          ok_of(caption)});
  ASSERT_EQ(result, 0);
  EXPECT_TRUE(presets);
  EXPECT_EQ(top, 2) << "the table's own top border, as loaded";
  const std::string written = lower(text());
  const std::string tag = written.substr(0, written.find('>') + 1);
  // No line was picked in the dialog, so the new sides get black, 1pt and solid, and not the red
  // 2px of the old top.
  EXPECT_NE(tag.find("border-left: black 1pt solid"), std::string::npos) << tag;
  EXPECT_NE(tag.find("border-right: black 1pt solid"), std::string::npos) << tag;
  EXPECT_EQ(tag.find("border-top"), std::string::npos) << "Left/Right clears the other sides: " << tag;

  // Params or not, the dialog shows; Cancel leaves the tag.
  load(html);
  caret("a1");
  params("NoQuery: true");
  EXPECT_EQ(run(caption, &table::table_borders,
                {[&] { press(current_page(caption), BORDER_OUTLINE); }, cancel_of(caption)}),
            ERROR_CANCEL);
  EXPECT_EQ(text(), html);
}

// The only border in the source is the top of the first row. A row command therefore finds it, and
// a cell command does not, although the cells a1 and b1 lie right under it. The one row keeps its
// red top when a bottom is added.
TEST_F(TableFillDialogs, RowAndCellBordersNameWhatTheyRuleAndShowTheLoadedSides) {
  struct row {
    const char* name;
    int (table::*command)(edit_data_exchange*);
    bool selected;
    const char* caption;
    const char* expected;
  } rows[] = {
      {"one row", &table::row_borders, false, "Row Borders",
       "<table>\n<tr style=\"border-bottom: black 1pt solid; border-top: red 2px solid\"><td>a1</td><td>b1</td></tr>\n"
       "<tr><td>c2</td><td>d2</td></tr>\n</table>"},
      {"two rows", &table::row_borders, true, "Borders for 2 Rows",
       "<table>\n<tr style=\"border-bottom: black 1pt solid\"><td>a1</td><td>b1</td></tr>\n"
       "<tr style=\"border-bottom: black 1pt solid\"><td>c2</td><td>d2</td></tr>\n</table>"},
      {"one cell", &table::cell_borders, false, "Cell Borders",
       "<table>\n<tr style=\"border-top: 2px solid red\"><td style=\"border-bottom: black 1pt solid\">a1</td>"
       "<td>b1</td></tr>\n<tr><td>c2</td><td>d2</td></tr>\n</table>"},
      {"three cells", &table::cell_borders, true, "Borders for 3 Cells",
       "<table>\n<tr style=\"border-top: 2px solid red\"><td style=\"border-bottom: black 1pt solid\">a1</td>"
       "<td style=\"border-bottom: black 1pt solid\">b1</td></tr>\n"
       "<tr><td style=\"border-bottom: black 1pt solid\">c2</td><td>d2</td></tr>\n</table>"},
  };
  const std::string html =
      "<table>\n<tr style=\"border-top: 2px solid red\"><td>a1</td><td>b1</td></tr>\n"
      "<tr><td>c2</td><td>d2</td></tr>\n</table>";
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    table::forget_fills_and_borders();
    // The line used for a pressed side is remembered apart from the borders, so it is put back to
    // its initial value too. The expected texts depend on a black 1pt solid line.
    css_border_page::remembered_line() = css_border_page::line_s{};
    load(html);
    if (r.selected)
      select("a1", "c2");
    else
      caret("a1");
    bool presets = false;
    int top = -1;
    const int result = run(r.caption, r.command,
                           {[&] {
                              HWND page = current_page(r.caption);
                              presets = fills_visible(page, BORDER_OUTLINE) && fills_visible(page, BORDER_TOP_BOTTOM) &&
                                        fills_visible(page, BORDER_LEFT_RIGHT);
                              top = fills_button_state(page, BORDER_TOP);
                              // Two rows with different tops show as mixed; a
                              // press clears the top of both.
                              if (r.selected && r.command == &table::row_borders) press(page, BORDER_TOP);
                              // The bottom is pressed in each case. For two rows the top was
                              // pressed just before, so the first row loses its red top and both
                              // end with the bottom alone.
                              press(page, BORDER_BOTTOM);
                            },
                            ok_of(r.caption)});
    ASSERT_EQ(result, 0);
    EXPECT_TRUE(presets);
    const bool row_with_top = r.command == &table::row_borders && !r.selected;
    const bool mixed = r.command == &table::row_borders && r.selected;
    // The condition covers both names before the question mark: 2 for either row case, 0 for the
    // cells. One row shows 2 for its loaded top, two rows because only the first has a top.
    EXPECT_EQ(top, row_with_top || mixed ? 2 : 0) << "the top as loaded";
    EXPECT_EQ(lower(text()), r.expected);

    // The document is loaded afresh so that the cancelled run starts from the original source, and
    // any write by it would show.
    load(html);
    if (r.selected)
      select("a1", "c2");
    else
      caret("a1");
    EXPECT_EQ(run(r.caption, r.command,
                  {[&] { press(current_page(r.caption), BORDER_OUTLINE); }, cancel_of(r.caption)}),
              ERROR_CANCEL);
    EXPECT_EQ(text(), html);
  }
}

// The sides travel from a1 to d2 by a repeat, then to b1 by a query, and are at last cleared from
// the whole table. The steps build on one document, so their order matters.
TEST_F(TableFillDialogs, ARepeatOfCellBordersTakesTheLastDialogsSidesAndClearBordersTakesThemOff) {
  const std::string html =
      "<table>\n<tr><td style=\"border-top: 2px solid red\">a1</td><td>b1</td></tr>\n"
      "<tr><td>c2</td><td style=\"color: navy\">d2</td></tr>\n</table>";
  load(html);
  caret("a1");
  ASSERT_EQ(run("Cell Borders", &table::cell_borders,
                {[&] {
                   HWND page = current_page("Cell Borders");
                   // The colour is picked before the side is pressed, so the bottom is drawn red.
                   // The loaded top keeps its own width of 2px beside the new 1pt.
                   fills_pick_colour(page, BORDER_COLOR, "Red");
                   press(page, BORDER_BOTTOM);
                 },
                 ok_of("Cell Borders")}),
            0);
  // The repeat writes the four sides the dialog left (the loaded top and
  // the new bottom), whatever its parameters say.
  caret("d2");
  // Unlike BackgroundColor in a repeated fill, BorderTop has no effect here: d2 gets the red 2px
  // top of the dialog and not the green 5pt one.
  params("NoQuery: true; BorderTop: 5pt solid green");
  ASSERT_EQ(run_quiet("Cell Borders", &table::cell_borders), 0);
  const std::string repeated = lower(text());
  // The exact text also pins that the navy colour of d2 survives, standing between the two sides
  // that were added.
  EXPECT_EQ(repeated,
            "<table>\n<tr><td style=\"border-bottom: red 1pt solid; border-top: red 2px solid\">a1</td><td>b1</td>"
            "</tr>\n<tr><td>c2</td><td style=\"border-top: red 2px solid; color: navy; border-bottom: red 1pt solid\">"
            "d2</td></tr>\n</table>");

  // A query shows the remembered sides; its Cancel keeps them.
  caret("b1");
  params("Query: true");
  int top = -1, bottom = -1, left = -1;
  EXPECT_EQ(run("Cell Borders", &table::cell_borders,
                {[&] {
                   HWND page = current_page("Cell Borders");
                   top = fills_button_state(page, BORDER_TOP);
                   bottom = fills_button_state(page, BORDER_BOTTOM);
                   left = fills_button_state(page, BORDER_LEFT);
                   // This press is there to be cancelled: a left side in a later result would mean
                   // that it had been remembered.
                   press(page, BORDER_LEFT);
                 },
                 cancel_of("Cell Borders")}),
            ERROR_CANCEL);
  // The remembered top was loaded from a tag and still shows as 2, while the bottom was pressed
  // and shows as 1. The left side was in neither.
  EXPECT_EQ(top, 2);
  EXPECT_EQ(bottom, 1);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(lower(text()), repeated);
  // Confirmed untouched, it writes them.
  ASSERT_EQ(run("Cell Borders", &table::cell_borders, {ok_of("Cell Borders")}), 0);
  EXPECT_NE(lower(text()).find("<td style=\"border-top: red 2px solid; border-bottom: red 1pt solid\">b1</td>"),
            std::string::npos)
      << text();

  // Clear Borders on every cell takes the dialog's sides off and keeps the
  // rest of each style.
  select("a1", "d2");
  params("NoQuery: true");
  ASSERT_EQ(run_quiet("Cell Borders", &table::clear_borders), 0);
  // Where the borders were the whole style, as in a1 and b1, the attribute goes with them and no
  // empty one is left. In d2 the colour remains.
  EXPECT_EQ(lower(text()),
            "<table>\n<tr><td>a1</td><td>b1</td></tr>\n<tr><td>c2</td><td style=\"color: navy\">d2</td></tr>\n"
            "</table>");
}

}  // namespace
