// The fill and border commands over a headless exchange: how far a new
// background clears the ones below it, the borders a repeat applies, Clear
// Borders over a shorthand, and the gridline attributes of the TABLE tag.
#include <functional>
#include <string>

#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/Format/tables/table_pages.h"
#include "FrameWork/Format/tables/tests/table_fixture.h"

namespace {

// The person at the dialogs: each page is handed to a step, or taken as
// loaded.
class scripted_fills : public table {
 public:
  // The step stands for the person's edits while the page is open. The empty default leaves the
  // page as the command loaded it.
  std::function<void(css_page*)> css_step = [](css_page*) {};
  std::function<void(table_borders_page*)> grid_step = [](table_borders_page*) {};
  // Pages of both kinds add to this count, so 0 proves that a command went through without a
  // dialog.
  int shown = 0;
  std::string caption;

 protected:
  // The command calls this in place of opening a window. The step edits the page in place, and the
  // 1 returned counts as OK: the fill or border set by the step is then written to the document.
  int show_css_page(css_page* page, const char* text) override {
    ++shown;
    caption = text;
    css_step(page);
    return 1;
  }
  int show_grid_borders(table_borders_page* page) override {
    ++shown;
    grid_step(page);
    return 1;
  }
};

class TableFills : public TableTool {
 public:
  void SetUp() override {
    TableTool::SetUp();
    // What the commands remember is held outside the single tool object, so it outlives a test.
    // Without this call a repeat could pick up the fill or border that an earlier test's dialog
    // left behind.
    table::forget_fills_and_borders();
  }
};

// A bottom border of the page's current line on every side chosen.
void bottom_line(css_page* page, const char* thickness) {
  // The cast is unchecked, so the helper may be handed nothing but a page that really is a
  // css_border_page, as row_borders shows.
  auto* borders = static_cast<css_border_page*>(page);
  // All sides are cleared first so that nothing the page was loaded with is applied along with the
  // new line. Then sides[2] alone takes the current line, which comes out as border-bottom.
  for (auto& side : borders->sides) side.state = css_border_page::CLEARED;
  borders->line.style = 6;  // double
  std::snprintf(borders->line.thickness, sizeof borders->line.thickness, "%s", thickness);
  std::snprintf(borders->line.color, sizeof borders->line.color, "%s", "red");
  borders->sides[2].state = css_border_page::CURRENT_LINE;
}

// Whole documents are compared, so a change outside the filled element fails too. In the first
// case the colours of the table, row, cell and paragraph go, and so does the background image with
// its repeat, while the second table and the paragraph after it keep theirs.
TEST_F(TableFills, ANewBackgroundClearsWhatItCoversAndNothingElse) {
  struct row {
    const char* name;
    int (table::*command)(edit_data_exchange*);
    const char* html;
    const char* caret;  // or a selection of it
    // When set, the selection runs from the caret text to the end of the first "x" in the
    // document, here "<td>x".
    bool selected;
    const char* expected;
  } rows[] = {
      {"table background", &table::table_background,
       "<table bgcolor=yellow><tr bgcolor=red><td bgcolor=blue><p style=\"background-color: green\">a</p></td>"
       "<td style=\"background-image: url(x.png); background-repeat: no-repeat\">b</td></tr></table>"
       "<table><tr><td bgcolor=blue>c</td></tr></table><p style=\"background-color: green\">d</p>",
       "a</p>", false,
       "<table style=\"background-color: white\"><tr><td><p>a</p></td><td>b</td></tr></table>"
       "<table><tr><td bgcolor=blue>c</td></tr></table><p style=\"background-color: green\">d</p>"},
      {"last row's fill stops at the table's end", &table::table_background_rows,
       "<table><tr><td bgcolor=blue>a</td></tr><tr><td bgcolor=blue>b</td></tr></table>"
       "<p style=\"background-color: green\">after</p>",
       "b</td>", false,
       "<table><tr><td bgcolor=blue>a</td></tr><tr style=\"background-color: white\"><td>b</td></tr></table>"
       "<p style=\"background-color: green\">after</p>"},
      {"row fill stops at the next row", &table::table_background_rows,
       "<table><tr><td bgcolor=blue>a</td></tr><tr><td bgcolor=blue>b</td></tr></table>",
       "a</td>", false,
       "<table><tr style=\"background-color: white\"><td>a</td></tr><tr><td bgcolor=blue>b</td></tr></table>"},
      {"cell fill clears its nested table, not the next cell", &table::table_background_cells,
       "<table><tr><td>x<table><tr><td bgcolor=red>n</td></tr></table></td><td bgcolor=blue>next</td></tr></table>",
       "<td>x<table>", true,  // a caret cannot name a cell that holds a table
       "<table><tr><td style=\"background-color: white\">x<table><tr><td>n</td></tr></table></td>"
       "<td bgcolor=blue>next</td></tr></table>"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    load(r.html);
    if (r.selected)
      select(r.caret, "x");
    else
      caret(r.caret);
    // The colour comes from the parameters and NoQuery keeps the page away, which the count of 0
    // below confirms.
    params("NoQuery: true; BackgroundColor: white");
    scripted_fills tool;
    ASSERT_EQ((tool.*r.command)(&exchange), 0) << last_box();
    EXPECT_EQ(tool.shown, 0);
    EXPECT_EQ(lower(text()), r.expected);
  }
}

TEST_F(TableFills, ADialogFillIsRememberedForARepeat) {
  load("<table><tr><td>a</td><td>b</td></tr></table>");
  caret("a</td>");
  scripted_fills first;
  first.css_step = [](css_page* page) {
    // The cast relies on table_background_cells showing a css_backgnd_page, and the 64 must not be
    // more than background_color holds.
    std::snprintf(static_cast<css_backgnd_page*>(page)->background_color, 64, "%s", "navy");
  };
  ASSERT_EQ(first.table_background_cells(&exchange), 0);
  EXPECT_EQ(first.caption, "Cell Background");
  // The document is not loaded again, so the caret has to be looked up anew: the style written
  // into the first cell has moved "b</td>" along the line.
  caret("b</td>");
  // No colour is given, and the repeat runs on a second tool object. The navy in the second cell
  // can therefore come from nowhere but the remembered choice.
  params("NoQuery: true");
  scripted_fills repeat;
  ASSERT_EQ(repeat.table_background_cells(&exchange), 0);
  EXPECT_EQ(repeat.shown, 0);
  EXPECT_EQ(lower(text()),
            "<table><tr><td style=\"background-color: navy\">a</td><td style=\"background-color: navy\">b</td></tr>"
            "</table>");
}

TEST_F(TableFills, ARepeatOfRowBordersAppliesTheLastDialogsBorders) {
  load("<table><tr><td>a</td></tr><tr><td>b</td></tr></table>");
  caret("a</td>");
  scripted_fills first;
  first.css_step = [](css_page* page) { bottom_line(page, "2pt"); };
  ASSERT_EQ(first.row_borders(&exchange), 0);
  EXPECT_EQ(first.caption, "Row Borders");
  const std::string once = lower(text());
  EXPECT_NE(once.find("<tr style=\"border-bottom: red 2pt double\">"), std::string::npos) << once;

  caret("b</td>");
  // The BorderTop parameter competes with the remembered border and must lose: the second row is
  // expected to carry the red bottom line alone.
  params("NoQuery: true; BorderTop: 5pt solid green");
  scripted_fills repeat;
  // This step must not run. If a page were shown after all, the row would get 9pt and the
  // comparison below would fail as well as the count.
  repeat.css_step = [](css_page* page) { bottom_line(page, "9pt"); };
  ASSERT_EQ(repeat.row_borders(&exchange), 0);
  EXPECT_EQ(repeat.shown, 0);
  const std::string twice = lower(text());
  // The search starts at the first "</tr>", so the hit is the second row's tag. The comparison
  // includes the closing ">", so any further style in that tag fails the test.
  const size_t second_row = twice.find("<tr", twice.find("</tr>"));
  const std::string repeated = "<tr style=\"border-bottom: red 2pt double\">";
  EXPECT_EQ(twice.compare(second_row, repeated.size(), repeated), 0) << twice;
}

TEST_F(TableFills, ClearBordersRemovesTheSideBordersOfEachCellOnly) {
  load("<table style=\"border-bottom: 1pt solid black\"><tr style=\"border-top: 1pt solid black\">"
       "<td style=\"border-bottom: 1pt solid black; color: red\">a</td>"
       "<td style=\"border-left-width: 2px; border-collapse: collapse\">b</td></tr></table>");
  select("a</td>", "b</td>");
  params("NoQuery: true");
  table tool;
  ASSERT_EQ(tool.clear_borders(&exchange), 0) << last_box();
  // The row's and the table's own borders stay. In the cells both the shorthand border-bottom and
  // the single border-left-width go, but border-collapse stays although its name starts with
  // "border" too.
  EXPECT_EQ(lower(text()),
            "<table style=\"border-bottom: 1pt solid black\"><tr style=\"border-top: 1pt solid black\">"
            "<td style=\"color: red\">a</td><td style=\"border-collapse: collapse\">b</td></tr></table>");
}

TEST_F(TableFills, GridlineBordersSetAndRemoveTheTableAttributes) {
  struct row {
    const char* name;
    // A size of -1 with an empty colour takes both BORDER and BORDERCOLOR out of the tag, and
    // FRAME is kept in either case.
    int size;
    const char* color;
    const char* expected;
  } rows[] = {
      {"(default, 0) removes BORDER", -1, "", "<table frame=\"box\"><tr><td>a</td></tr></table>"},
      {"size and colour", 3, "red", "<table border=\"3\" bordercolor=\"red\" frame=\"box\"><tr><td>a</td></tr></table>"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    load("<table border=1 bordercolor=blue frame=box><tr><td>a</td></tr></table>");
    caret("a</td>");
    params("NoQuery: true");
    scripted_fills tool;
    // -2 is neither the loaded size nor one the rows write, so a step that never ran shows up in
    // the check of `seen`.
    int seen = -2;
    std::string seen_color;
    tool.grid_step = [&](table_borders_page* page) {
      // The loaded values are saved before the row's values overwrite them. They must be those of
      // the tag, 1 and blue.
      seen = page->border_size;
      seen_color = page->border_color;
      page->border_size = r.size;
      page->border_color = r.color;
    };
    ASSERT_EQ(tool.table_borders_grid(&exchange), 0);
    EXPECT_EQ(tool.shown, 1);  // shown whatever the parameters
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(seen_color, "blue");
    EXPECT_EQ(lower(text()), r.expected);
  }
}

TEST_F(TableFills, WrongPlacesAreRefusedAndLeaveTheDocument) {
  const std::string html = "<p>x</p><table><tr><td bgcolor=red>a</td></tr></table>";
  struct row {
    const char* name;
    int (table::*command)(edit_data_exchange*);
    bool selection;
    const char* box;
  } rows[] = {
      {"table background outside a table", &table::table_background, false, "could not be located"},
      {"table background with a selection", &table::table_background, true, "Deselect prior"},
      {"gridlines with a selection", &table::table_borders_grid, true, "Deselect prior"},
      {"CSS border outside a table", &table::table_borders, false, "could not be located"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    load(html);
    // Both needles of the selection match the first "a" in the document, the one inside the TABLE
    // tag, so one character is selected.
    if (r.selection)
      select("a", "a");
    else
      caret("x</p>");
    scripted_fills tool;
    // Nothing in the loop resets the box counter, so the difference is what tells that the command
    // showed exactly one box.
    const uint64_t before = boxes();
    EXPECT_EQ((tool.*r.command)(&exchange), ERROR_CANCEL);
    EXPECT_EQ(boxes(), before + 1);
    EXPECT_NE(last_box().find(r.box), std::string::npos) << last_box();
    EXPECT_EQ(tool.shown, 0);
    // The text is compared without lower(), since a refused command may not even change the case
    // of a tag.
    EXPECT_EQ(text(), html);
  }
}

}  // namespace
