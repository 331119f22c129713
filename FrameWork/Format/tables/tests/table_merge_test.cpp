// Merging and splitting cells over a headless exchange with "NoQuery": the
// joined contents, spans and widths of a merge, its refusals, and the two
// cells of a split with their spans, widths and open markup.
#include "FrameWork/Format/tables/tests/table_fixture.h"

namespace {

// The loop wraps the cells in table and tr tags, so a case holds just what goes between them. The
// expected text is searched for inside the whole document, so it may be a single cell or carry the
// tr tags to pin the entire row.
struct merge_case {
  const char* name;
  const char* row;  // the cells of a one-row table
  const char* caret;
  const char* parameters;
  // Zero when the merge is done, otherwise the refusal code; the expected text is then the row as
  // it was loaded.
  int result;
  const char* expected;  // the row after the merge
};

TEST_F(TableTool, MergingCellsAtTheCaret) {
  // Spans add, a cell without colspan counting as 1, so 2 and 3 give 5. Widths add when both cells
  // have one in the same unit: 20% and 30% give 50%, while 20% with 3in, or with no width beside
  // it, leaves the merged cell without a width. Texts are joined by a space, except before the
  // percent sign and the closing parenthesis, and a lone non-breaking space adds nothing.
  // NoSpanValue joins the text but keeps the first cell's colspan and width as loaded.
  const merge_case cases[] = {
      {"second of four", "<td>a</td><td>b</td><td>c</td><td>d</td>", "b</td>", "", 0,
       "<td>a</td><td colspan=\"2\">b c</td><td>d</td>"},
      {"spans add up", "<td colspan=2>a</td><td colspan=3>b</td>", "a</td>", "", 0, "<td colspan=\"5\">a b</td>"},
      {"percent", "<td>10</td><td>%</td>", "10", "", 0, "<td colspan=\"2\">10%</td>"},
      {"parenthesis", "<td>(5</td><td>)</td>", "(5", "", 0, "<td colspan=\"2\">(5)</td>"},
      {"a space cell adds nothing", "<td>a</td><td>&nbsp;</td>", "a</td>", "", 0, "<td colspan=\"2\">a</td>"},
      {"two space cells", "<td>&nbsp;</td><td>&nbsp;</td>", "&nbsp;", "", 0, "<td colspan=\"2\">&nbsp;</td>"},
      {"widths add", "<td style=\"width: 20%\">a</td><td style=\"width: 30%\">b</td>", "a</td>", "", 0,
       "<td colspan=\"2\" style=\"width: 50%\">a b</td>"},
      {"mixed units", "<td style=\"width: 20%\">a</td><td style=\"width: 3in\">b</td>", "a</td>", "", 0,
       "<tr><td colspan=\"2\">a b</td></tr>"},
      {"one width", "<td style=\"width: 20%\">a</td><td>b</td>", "a</td>", "", 0,
       "<tr><td colspan=\"2\">a b</td></tr>"},
      {"all to the right from the last", "<td>a</td><td>b</td>", "b</td>", "CellCount: -1", TABLE_CANCEL_MERGE,
       "<td>a</td><td>b</td>"},
      {"all to the right", "<td>a</td><td>b</td><td>c</td>", "a</td>", "CellCount: -1", 0,
       "<td colspan=\"3\">a b c</td>"},
      {"from the left", "<td>a</td><td>b</td><td>c</td>", "c</td>", "MergeFromLeft: 1", 0,
       "<td>a</td><td colspan=\"2\">b c</td>"},
      {"content only", "<td colspan=2 style=\"width: 20%\">a</td><td style=\"width: 30%\">b</td>", "a</td>",
       "NoSpanValue: 1", 0, "<td colspan=2 style=\"width: 20%\">a b</td>"},
  };
  for (const merge_case& c : cases) {
    load(std::string("<table><tr>") + c.row + "</tr></table>");
    caret(c.caret);
    params((std::string("NoQuery: true; ") + c.parameters).c_str());
    // The options are reached through the class, not the tool, so every case sets the same four
    // values before its merge rather than rely on what the case before left.
    table::merge_options() = {0, 1, 0, 0};
    table tool;
    EXPECT_EQ(tool.merge_cells(&exchange), c.result) << c.name;
    // Both sides are lowercased, so the letter case in which the command writes its tags does not
    // matter.
    const std::string row = lower(text());
    EXPECT_NE(row.find(lower(c.expected)), std::string::npos) << c.name << ": " << row;
  }
}

TEST_F(TableTool, MergedWidthsGoBackOnTheWidthRow) {
  load("<table>\n<tr><td style=\"width: 20%\">a</td><td style=\"width: 30%\">b</td><td style=\"width: 50%\">c</td>"
       "</tr>\n<tr><td>d</td><td>e</td><td>f</td></tr>\n</table>");
  caret("a</td>");
  params("NoQuery: true");
  table tool;
  ASSERT_EQ(tool.merge_cells(&exchange), 0);
  const std::string html = lower(text());
  // The first row now spans; the widths move to the row of discrete cells.
  EXPECT_NE(html.find("a b</td>"), std::string::npos) << html;
  // The pattern runs from the width straight into the cell's text, which ties the 20% to d and not
  // just to some cell of the table.
  EXPECT_NE(html.find("width: 20%\">d"), std::string::npos) << html;
  EXPECT_NE(html.find("width: 30%\">e"), std::string::npos) << html;
}

TEST_F(TableTool, MergingARegionWritesTheBottomRowFirst) {
  load("<table>\n<tr><td>a1</td><td>a2</td><td>a3</td></tr>\n<tr><td>b1</td><td>b2</td><td>b3</td></tr>\n</table>");
  const text_at a = find("a1"), b = find("b1");
  // Each range covers only the two characters of the first cell's text, yet a1 is joined with a2
  // and b1 with b2: a row whose range stays within one cell takes in the next cell to the right.
  edx_select_s ranges[2] = {{a.y, a.x, a.y, a.x + 2, 0}, {b.y, b.x, b.y, b.x + 2, 0}};
  exchange.selection = ranges;
  exchange.select_count = 2;
  exchange.select_mode = 3;
  exchange.select_sub_mode = 6;
  params("NoQuery: true");
  table tool;
  EXPECT_EQ(tool.merge_cells(&exchange), 0);
  // The exchange holds a bare pointer to the local array, so it is cleared before that array goes
  // out of scope.
  exchange.selection = nullptr;
  exchange.select_count = 0;
  // The whole document is compared, so the third column and the line breaks must come through
  // unchanged as well.
  EXPECT_EQ(lower(text()),
            "<table>\n<tr><td colspan=\"2\">a1 a2</td><td>a3</td></tr>\n"
            "<tr><td colspan=\"2\">b1 b2</td><td>b3</td></tr>\n</table>");
}

TEST_F(TableTool, MergeRefusesOtherSelectModes) {
  load("<table><tr><td>a</td><td>b</td></tr></table>");
  exchange.select_mode = 2;
  table tool;
  // The count is read first, so the check is for exactly one more box, whatever was raised
  // earlier.
  const uint64_t before = boxes();
  EXPECT_EQ(tool.merge_cells(&exchange), TABLE_CANCEL_MODE);
  EXPECT_EQ(boxes(), before + 1);
  EXPECT_NE(last_box().find("while merging cells."), std::string::npos) << last_box();
  caret_at(0, 0);
  load("<p>no table</p>");
  table other;
  EXPECT_EQ(other.merge_cells(&exchange), TABLE_CANCEL_ROW);
  EXPECT_NE(last_box().find("Table cell or cells could not be located"), std::string::npos) << last_box();
}

struct split_case {
  const char* name;
  const char* html;
  const char* caret;  // the caret goes right after this text
  // Compared with the lowercased document without being lowercased itself, so it has to be written
  // in lowercase.
  const char* expected;
};

TEST_F(TableTool, SplittingTheCellAtTheCaret) {
  // The left cell keeps a span of 1 and the right one takes the rest: 3 becomes 1 and 2, and 2
  // becomes 1 and 1 with no colspan written. The right cell starts a new line indented to the
  // column of the cell split, four spaces where it follows a tr tag at the line start. An empty
  // left half gets a non-breaking space, and bold open at the caret is closed and reopened.
  const split_case cases[] = {
      {"span 3", "<table>\n<tr>\n  <td colspan=3>abcd</td></tr>\n<tr><td>x</td><td>y</td><td>z</td></tr>\n</table>",
       ">ab", "<tr>\n  <td>ab</td>\n  <td colspan=\"2\">cd</td></tr>\n<tr><td>x</td><td>y</td><td>z</td></tr>"},
      {"span 2", "<table>\n<tr><td colspan=2>abcd</td></tr>\n</table>", ">ab", "<tr><td>ab</td>\n    <td>cd</td></tr>"},
      {"at the start", "<table>\n<tr><td colspan=2>abcd</td></tr>\n</table>", "colspan=2>",
       "<tr><td>&nbsp;</td>\n    <td>abcd</td></tr>"},
      {"in bold", "<table>\n<tr><td colspan=2><b>abcd</b></td></tr>\n</table>", "<b>ab",
       "<tr><td><b>ab</b></td>\n    <td><b>cd</b></td></tr>"},
  };
  for (const split_case& c : cases) {
    load(c.html);
    // The offset is the length of the text, so with ">ab" the caret moves 3 characters and stands
    // between b and c.
    caret(c.caret, 0, static_cast<int>(std::string(c.caret).size()));
    params("NoQuery: true");
    table tool;
    EXPECT_EQ(tool.split_cell(&exchange), 0) << c.name;
    const std::string html = lower(text());
    EXPECT_NE(html.find(c.expected), std::string::npos) << c.name << ": " << html;
  }
}

// With no span to share out, the split adds a column, so the cell below, g, must span 2 to keep
// the rows aligned. The width is divided between the halves: 40% gives 20% and 20%, and 3pt gives
// whole points, 2 and 1.
TEST_F(TableTool, SplittingAnUnspannedCellWidensTheColumn) {
  struct row {
    const char* width;
    const char* first;
    const char* second;
  } rows[] = {
      {"40%", "20%", "20%"},
      {"3pt", "2pt", "1pt"},
  };
  for (const row& r : rows) {
    load(std::string("<table>\n<tr><td>a</td><td style=\"width: ") + r.width +
         "\">bcd</td><td>e</td></tr>\n<tr><td>f</td><td>g</td><td>h</td></tr>\n</table>");
    caret("bcd", 0, 1);
    params("NoQuery: true");
    table tool;
    ASSERT_EQ(tool.split_cell(&exchange), 0) << r.width;
    const std::string html = lower(text());
    EXPECT_NE(html.find("<td colspan=\"2\">g</td>"), std::string::npos) << html;
    EXPECT_NE(html.find(std::string("width: ") + r.first), std::string::npos) << html;
    EXPECT_NE(html.find(std::string("width: ") + r.second), std::string::npos) << html;
    EXPECT_NE(html.find(">b</td>"), std::string::npos) << html;
    EXPECT_NE(html.find(">cd</td>"), std::string::npos) << html;
  }
}

TEST_F(TableTool, SplitRefusals) {
  struct row {
    const char* name;
    const char* html;
    const char* caret;
    const char* message;
  } rows[] = {
      {"rowspan", "<table><tr><td rowspan=2>ab</td></tr><tr></tr></table>", "b</", "Cannot vertically split cell."},
      {"anchor", "<table><tr><td><a href=x>ab</a></td></tr></table>", "b</", "Cannot split inside of an anchor tag"},
      {"no table", "<p>ab</p>", "b</", "Table cell could not be located"},
  };
  for (const row& r : rows) {
    load(r.html);
    caret(r.caret);
    table tool;
    // The refusals share one return code, so only the message tells which check stopped the split.
    EXPECT_EQ(tool.split_cell(&exchange), TABLE_CANCEL_AUTO) << r.name;
    EXPECT_NE(last_box().find(r.message), std::string::npos) << r.name << ": " << last_box();
    // Compared without lowercasing: a refusal must leave the text exactly as loaded.
    EXPECT_EQ(text(), r.html) << r.name;
  }
  load("<table><tr><td>ab</td></tr></table>");
  // A selection is refused even when it lies inside a single cell.
  select("a", "b");
  table tool;
  EXPECT_EQ(tool.split_cell(&exchange), TABLE_CANCEL_AUTO);
  EXPECT_NE(last_box().find("Deselect prior to splitting a cell."), std::string::npos) << last_box();
}

}  // namespace

namespace {

// One point cannot be divided into two whole points, so each half counts as 1 and the row becomes
// 1, 1, 1 and 2, five parts in all. Each part is 20%, which gives cd 20% and e 40%.
TEST_F(TableTool, SplittingAOnePointColumnTurnsTheWidthsIntoPercentages) {
  load("<table>\n<tr><td style=\"width: 1pt\">a</td><td style=\"width: 1pt\">bcd</td><td style=\"width: 2pt\">e</td>"
       "</tr>\n</table>");
  caret("bcd", 0, 1);
  params("NoQuery: true");
  table tool;
  ASSERT_EQ(tool.split_cell(&exchange), 0);
  const std::string html = lower(text());
  // No tag or cell text here contains these two letters, so finding them would mean a width was
  // left in points.
  EXPECT_EQ(html.find("pt"), std::string::npos) << html;
  EXPECT_NE(html.find("width: 40%\">e"), std::string::npos) << html;
  EXPECT_NE(html.find("width: 20%\">cd"), std::string::npos) << html;
}

}  // namespace

namespace {

TEST_F(TableTool, ASplitOnALongLineIsNotIndentedToItsColumn) {
  // A document written on one line: the second cell's line takes the line's
  // own indent, not thousands of spaces.
  const std::string filler(3000, 'x');
  // The cell to split starts at column 3018, while the line itself has no indent, so the new line
  // is expected to begin with the td tag.
  load("<p>" + filler + "</p><table><tr><td colspan=2>abcd</td></tr></table>");
  caret(">ab", 0, 3);
  params("NoQuery: true");
  table tool;
  ASSERT_EQ(tool.split_cell(&exchange), 0);
  const std::string html = lower(text());
  EXPECT_NE(html.find("<td>ab</td>\n<td>cd</td>"), std::string::npos) << html.substr(3000);
}

}  // namespace
