// Inserting tables, rows, columns and cells over a headless exchange with
// parameter text: the table text, the counts the dialog allows, the new
// columns' widths by unit, and the refusals.
#include <span>
#include <vector>

#include "FrameWork/Format/tables/tests/table_fixture.h"
#include "FrameWork/SGML/core/sgml_element.h"

namespace {

// The piece is matched anywhere in the text. "width" therefore counts in any style or attribute,
// while "<td" counts opening tags, as "</td" does not contain it.
size_t insert_count_of(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

TEST_F(TableTool, ABasicTableCarriesItsWidthsOnTheFirstBodyRow) {
  load("<p>one two</p>");
  // The caret stands in front of "two", in the middle of a paragraph, so the insert has to split
  // the paragraph around the table.
  caret("two");
  params("NoQuery: true; Columns: 3; HeadingRows: 1; BodyRows: 2; AddWidths: 1");
  table tool;
  ASSERT_EQ(tool.insert_table(&exchange), 0);
  const std::string html = lower(text());
  // Each search starts one character after the previous row's tag, which gives the rows in
  // document order: heading, first body row, second body row. The text is cut at these places so
  // that the widths can be checked row by row.
  const size_t th_row = html.find("<tr"), first_td_row = html.find("<tr", th_row + 1),
               second_td_row = html.find("<tr", first_td_row + 1);
  ASSERT_NE(second_td_row, std::string::npos) << html;
  const std::string heading = html.substr(th_row, first_td_row - th_row);
  const std::string first = html.substr(first_td_row, second_td_row - first_td_row);
  const std::string second = html.substr(second_td_row);
  EXPECT_EQ(insert_count_of(heading, "<th"), 3u) << html;
  EXPECT_EQ(insert_count_of(heading, "width"), 0u) << html;
  EXPECT_NE(first.find("width: 33%"), std::string::npos) << html;
  EXPECT_NE(first.find("width: 34%"), std::string::npos) << html;
  // 3 times 33 leaves one percent of 100 over, and it goes to the last column, so 33% must come
  // before 34%.
  EXPECT_LT(first.find("width: 33%"), first.find("width: 34%")) << html;
  EXPECT_EQ(insert_count_of(second, "width"), 0u) << html;
  EXPECT_NE(html.find("cellpadding"), std::string::npos) << html;
  EXPECT_NE(html.find("border-collapse: collapse"), std::string::npos) << html;
  // One heading row and two body rows of 3 cells make 9 cells, each filled with a non-breaking
  // space.
  EXPECT_EQ(insert_count_of(html, "&nbsp;"), 9u) << html;
  // The paragraph is closed before the table and reopened after it.
  EXPECT_LT(html.find("one"), html.find("</p>")) << html;
  EXPECT_LT(html.find("</table>"), html.find("two")) << html;
}

TEST_F(TableTool, CountsTheInsertTableDialogAllows) {
  struct row {
    // The limits are tried from both sides: 100 heading rows pass and 101 do not, 256 columns pass
    // and 257 do not, and a table without body rows is refused. A total width that cannot be read
    // also refuses the whole insert.
    const char* parameters;
    int result;
    // Compared with the number of heading cells, which equals the rows where Columns is 1. The
    // 256-column case names no heading rows and expects none, so the 100 of the first case must
    // not carry over.
    int heading_rows;
  } rows[] = {
      {"NoQuery: true; HeadingRows: 100; BodyRows: 1; Columns: 1", 0, 100},
      {"NoQuery: true; HeadingRows: 101; BodyRows: 1; Columns: 1", ERROR_CANCEL, 0},
      {"NoQuery: true; HeadingRows: 0; BodyRows: 0; Columns: 1", ERROR_CANCEL, 0},
      {"NoQuery: true; BodyRows: 1; Columns: 257", ERROR_CANCEL, 0},
      {"NoQuery: true; BodyRows: 1; Columns: 256", 0, 0},
      {"NoQuery: true; BodyRows: 2; TotalWidth: garbage", ERROR_CANCEL, 0},
      {"NoQuery: true; TableType: 2", ERROR_CANCEL, 0},
      {"NoQuery: true; BodyRows: 1; Columns: 1; TotalWidth: 600px", 0, 0},
  };
  for (const row& r : rows) {
    // Loading again for each row keeps an accepted table out of the next case and gives the
    // refused cases a known text to compare with.
    load("<p>x</p>");
    caret("x");
    params(r.parameters);
    table tool;
    EXPECT_EQ(tool.insert_table(&exchange), r.result) << r.parameters;
    if (r.result == 0)
      EXPECT_EQ(insert_count_of(lower(text()), "<th"), static_cast<size_t>(r.heading_rows) * 1) << r.parameters;
    else
      EXPECT_EQ(text(), "<p>x</p>") << r.parameters;
  }
}

TEST_F(TableTool, TableInsertionAsksForNoSelection) {
  load("<p>x y</p>");
  select("x", "y");
  table tool;
  const uint64_t before = boxes();
  EXPECT_EQ(tool.insert_table(&exchange), ERROR_CANCEL);
  EXPECT_EQ(boxes(), before + 1);
  // The wording tells which command refused, as the cell insert ends its message with "while
  // inserting a cell." instead.
  EXPECT_NE(last_box().find("while inserting a table."), std::string::npos) << last_box();
}

TEST_F(TableTool, NewColumnWidthsByUnit) {
  struct row {
    uint32_t unit;
    // The width for one column is divided by the number of new columns: 100px among 3 gives
    // 33.33px. Among 200 it would be 0.50px, which is raised to the floor of 1.00px.
    int count;
    // The unit stays in the high bits with the number below it. Inches are counted in
    // ten-thousandths and the other units here in hundredths, so 5000 is 0.5000in but 50.00pt.
    // 0xFFFFFFFF means that no width is given.
    uint32_t width;
  } rows[] = {
      {0x40000000u, 1, 0x40000000u | 10000},   // 100px
      {0x40000000u, 3, 0x40000000u | 3333},    // 33.33px
      {0x40000000u, 200, 0x40000000u | 100},   // the floor, 1.00px
      {0x00000000u, 2, 5000},                  // no unit as pixels
      {0x50000000u, 1, 0x50000000u | 500},     // 5.00em
      {0x68000000u, 1, 0x68000000u | 5000},    // 0.5000in
      {0x68000000u, 2, 0x68000000u | 2500},    // 0.2500in
      {0x68000000u, 100, 0x68000000u | 100},   // the floor, 0.0100in
      {0x70000000u, 1, 0x70000000u | 600},     // 6.00pc
      {0x80000000u, 1, 0x80000000u | 5000},    // 50.00pt
      {0x10000000u, 1, 0x10000000u | 1000},    // 10.00mm
      {0x18000000u, 4, 0x18000000u | 250},     // 2.50%
      {0x20000000u, 1, 0x20000000u | 100},     // 1.00cm
      {0x60000000u, 1, 0xFFFFFFFFu},           // ex: none
      {0xFF000000u, 1, 0xFFFFFFFFu},           // conflicting units
  };
  for (const row& r : rows) EXPECT_EQ(table::new_column_width(r.unit, r.count), r.width) << std::hex << r.unit;
}

TEST_F(TableTool, AColumnAfterThePixelColumns) {
  load("<table>\n<tr><td style=\"width: 100px\">a</td><td style=\"width: 100px\">b</td></tr>\n"
       "<tr><td>c</td><td>d</td></tr>\n</table>");
  caret("b</td>");
  params("NoQuery: true");
  table tool;
  // Position 2 inserts after the caret's column and 1 before it, and neither needs a dialog.
  ASSERT_EQ(tool.insert_column(&exchange, 2), 0);
  const std::string html = lower(text());
  EXPECT_EQ(insert_count_of(html, "<td"), 6u) << html;
  // Three columns of 100px each, as percentages.
  EXPECT_NE(html.find("34%"), std::string::npos) << html;
  // The three percentages add up to 100 as 33, 33 and 34. They stand on one row only, or these
  // counts would double.
  EXPECT_EQ(insert_count_of(html, "33%"), 2u) << html;
}

// A column insert with the caret at `at`: the text it gives and where it
// leaves the caret; one undo step takes it all back.
struct column_case_s {
  const char* name;
  const char* html;
  const char* at;
  // 1 puts the column before the caret's cell and 2 after it.
  int position;
  const char* expected;
  // Column and line count from 0. The new cell starts a line of its own, indented by 4, and the
  // caret goes behind its tag: 4 plus the 4 characters of "<td>" is 8, and with the 22 characters
  // of a tag carrying "width: 9%" it is 26.
  int caret_x, caret_y;
};

void check_column_inserts(TableTool& t, std::span<const column_case_s> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    t.load(c.html);
    // The flag is set after load(), which maps the document afresh with flags of its own. It must
    // be on before the insert, so that undo() below has a step to take back.
    t.document.state |= MD_MAP_UNDO;
    t.caret(c.at);
    t.params("NoQuery: true");
    table tool;
    // A failed ASSERT returns from this helper, so the remaining cases of the list are not run.
    ASSERT_EQ(tool.insert_column(&t.exchange, c.position), 0);
    EXPECT_EQ(t.text(), c.expected);
    EXPECT_EQ(t.exchange.caret_column, c.caret_x);
    EXPECT_EQ(t.exchange.caret_line, c.caret_y);
    // A single step has to bring back everything the insert touched: the new cells, the rewritten
    // widths and the changed colspan.
    ASSERT_EQ(t.document.undo(1, nullptr), 0);
    EXPECT_EQ(t.text(), c.html);
  }
}

// The text a column insert gives and where it leaves the caret: in the new
// cell of the caret's row, the width row among them, after indented cells
// (the new cell goes at the end of the line before), across a cell spanning
// the new column, beside a cell spanning rows and with a width row that
// moves (a short first row is no width row once the column is in); one undo
// step gives back the table.
TEST_F(TableTool, AColumnAndTheCaretInItsNewCell) {
  // Percentages are scaled back to 100. In the first case a 10% column joins two of 50%, making
  // 110: 50/110 and 10/110 in whole numbers are 45, 9 and 45, and the point left over makes the
  // last one 46. Widths on rows other than the width row are removed.
  const column_case_s cases[] = {
      {"widths, the caret in the width row",
       "<table>\n<tr><td style=\"width: 50%\">a0</td><td style=\"width: 50%\">b0</td></tr>\n<tr><td style=\"width: 50%\">a1</td><td style=\"width: 50%\">b1</td></tr>\n</table>",
       "a0", 2,
       "<table>\n<tr><td style=\"width: 45%\">a0</td>\n    <td style=\"width: 9%\">&nbsp;</td><td style=\"width: 46%\">b0</td></tr>\n<tr><td>a1</td>\n    <td>&nbsp;</td><td>b1</td></tr>\n</table>",
       26, 2},
      {"widths, before the last cell",
       "<table>\n<tr><td style=\"width: 50%\">a0</td><td style=\"width: 50%\">b0</td></tr>\n<tr><td style=\"width: 50%\">a1</td><td style=\"width: 50%\">b1</td></tr>\n</table>",
       "b1", 1,
       "<table>\n<tr><td style=\"width: 45%\">a0</td>\n    <td style=\"width: 9%\">&nbsp;</td><td style=\"width: 46%\">b0</td></tr>\n<tr><td>a1</td>\n    <td>&nbsp;</td><td>b1</td></tr>\n</table>",
       8, 4},
      {"no widths",
       "<table>\n<tr><td>a0</td><td>b0</td></tr>\n<tr><td>a1</td><td>b1</td></tr>\n</table>",
       "a1", 2,
       "<table>\n<tr><td>a0</td>\n    <td>&nbsp;</td><td>b0</td></tr>\n<tr><td>a1</td>\n    <td>&nbsp;</td><td>b1</td></tr>\n</table>",
       8, 4},
      {"a cell spanning rows",
       "<table>\n<tr><td rowspan=\"2\">a0</td><td style=\"width: 50%\">b0</td></tr>\n<tr><td style=\"width: 50%\">b1</td></tr>\n</table>",
       "b1", 1,
       "<table>\n<tr><td rowspan=\"2\">a0</td>\n    <td>&nbsp;</td><td style=\"width: 50%\">b0</td></tr>\n<tr>\n    <td>&nbsp;</td><td>b1</td></tr>\n</table>",
       8, 4},
      {"indented cells",
       "<table>\n<tr>\n  <td style=\"width: 100px\">a0</td>\n  <td style=\"width: 300px\">b0</td>\n</tr>\n</table>",
       "b0", 1,
       "<table>\n<tr>\n  <td style=\"width: 21%\">a0</td>\n    <td style=\"width: 19%\">&nbsp;</td>\n  <td style=\"width: 60%\">b0</td>\n</tr>\n</table>",
       27, 3},
      {"a cell spanning the new column",
       "<table>\n<tr><td colspan=\"2\">a0</td></tr>\n<tr><td style=\"width: 25%\">a1</td><td style=\"width: 75%\">b1</td></tr>\n</table>",
       "b1", 1,
       "<table>\n<tr><td colspan=\"3\">a0</td></tr>\n<tr><td style=\"width: 23%\">a1</td>\n    <td style=\"width: 9%\">&nbsp;</td><td style=\"width: 68%\">b1</td></tr>\n</table>",
       26, 3},
      {"a heading row",
       "<table>\n<tr><th>h0</th><th>h1</th></tr>\n<tr><td style=\"width: 40%\">a1</td><td style=\"width: 60%\">b1</td></tr>\n</table>",
       "h0", 2,
       "<table>\n<tr><th>h0</th>\n    <th>&nbsp;</th><th>h1</th></tr>\n<tr><td style=\"width: 37%\">a1</td>\n    <td style=\"width: 9%\">&nbsp;</td><td style=\"width: 54%\">b1</td></tr>\n</table>",
       8, 2},
      {"a width row that moves",
       "<table>\n<tr><td style=\"width: 20px\">a0</td><td style=\"width: 20px\">b0</td></tr>\n<tr><td style=\"width: 20px\" align=\"right\">a1</td><td style=\"width: 20px\">b1</td><td style=\"width: 20px\">c1</td></tr>\n</table>",
       "a1", 1,
       "<table>\n<tr>\n    <td>&nbsp;</td><td>a0</td><td>b0</td></tr>\n<tr>\n    <td style=\"width: 62%\">&nbsp;</td><td style=\"text-align: right; width: 14%\">a1</td><td style=\"width: 12%\">b1</td><td style=\"width: 12%\">c1</td></tr>\n</table>",
       27, 4},
  };
  check_column_inserts(*this, cases);
}

// Beside cells spanning rows each row takes its new cell at the column of
// the grid, the columns cells from above take counted: before and after,
// the caret in the spanning cell and beside it, two spans, a span ending a
// row and one over columns too. One undo step gives back the table.
TEST_F(TableTool, AColumnBesideCellsSpanningRows) {
  // b0 reaches into the second row, so c1 is the second cell in its row's text but stands in the
  // third column of the grid. Counting tags alone would put the new cell in the wrong place.
  const char* const beside = "<table>\n<tr><td>a0</td><td rowspan=\"2\">b0</td><td>c0</td></tr>\n<tr><td>a1</td><td>c1</td></tr>\n</table>";
  // Both columns before c1 are taken from above. A column before c1 therefore goes in front of the
  // first cell of the second row.
  const char* const two = "<table>\n<tr><td rowspan=\"2\">a0</td><td rowspan=\"2\">b0</td><td>c0</td></tr>\n<tr><td>c1</td></tr>\n</table>";
  // The lower rows have one cell each, and their last column belongs to b0. A new cell after a1 or
  // a2 closes its row whether the column goes before or after b0.
  const char* const ending = "<table>\n<tr><td>a0</td><td rowspan=\"3\">b0</td></tr>\n<tr><td>a1</td></tr>\n<tr><td>a2</td></tr>\n</table>";
  // A column inside a0 widens its colspan from 2 to 3. The first two rows then get no new cell,
  // and the third row alone does.
  const char* const wide = "<table>\n<tr><td colspan=\"2\" rowspan=\"2\">a0</td><td>c0</td></tr>\n<tr><td>c1</td></tr>\n<tr><td>a2</td><td>b2</td><td>c2</td></tr>\n</table>";
  const column_case_s cases[] = {
      {"after the cell below a span", beside, "c1", 2,
       "<table>\n<tr><td>a0</td><td rowspan=\"2\">b0</td><td>c0</td>\n    <td>&nbsp;</td></tr>\n<tr><td>a1</td><td>c1</td>\n    <td>&nbsp;</td></tr>\n</table>",
       8, 4},
      {"before the cell below a span", beside, "c1", 1,
       "<table>\n<tr><td>a0</td><td rowspan=\"2\">b0</td>\n    <td>&nbsp;</td><td>c0</td></tr>\n<tr><td>a1</td>\n    <td>&nbsp;</td><td>c1</td></tr>\n</table>",
       8, 4},
      {"before the spanning cell", beside, "b0", 1,
       "<table>\n<tr><td>a0</td>\n    <td>&nbsp;</td><td rowspan=\"2\">b0</td><td>c0</td></tr>\n<tr><td>a1</td>\n    <td>&nbsp;</td><td>c1</td></tr>\n</table>",
       8, 2},
      {"after the spanning cell", beside, "b0", 2,
       "<table>\n<tr><td>a0</td><td rowspan=\"2\">b0</td>\n    <td>&nbsp;</td><td>c0</td></tr>\n<tr><td>a1</td>\n    <td>&nbsp;</td><td>c1</td></tr>\n</table>",
       8, 2},
      {"after the cell before a span", beside, "a1", 2,
       "<table>\n<tr><td>a0</td>\n    <td>&nbsp;</td><td rowspan=\"2\">b0</td><td>c0</td></tr>\n<tr><td>a1</td>\n    <td>&nbsp;</td><td>c1</td></tr>\n</table>",
       8, 4},
      {"two spans, before the cell below", two, "c1", 1,
       "<table>\n<tr><td rowspan=\"2\">a0</td><td rowspan=\"2\">b0</td>\n    <td>&nbsp;</td><td>c0</td></tr>\n<tr>\n    <td>&nbsp;</td><td>c1</td></tr>\n</table>",
       8, 4},
      {"two spans, after the second", two, "b0", 2,
       "<table>\n<tr><td rowspan=\"2\">a0</td><td rowspan=\"2\">b0</td>\n    <td>&nbsp;</td><td>c0</td></tr>\n<tr>\n    <td>&nbsp;</td><td>c1</td></tr>\n</table>",
       8, 2},
      {"a span ending the rows, after it", ending, "b0", 2,
       "<table>\n<tr><td>a0</td><td rowspan=\"3\">b0</td>\n    <td>&nbsp;</td></tr>\n<tr><td>a1</td>\n    <td>&nbsp;</td></tr>\n<tr><td>a2</td>\n    <td>&nbsp;</td></tr>\n</table>",
       8, 2},
      {"a span ending the rows, after the cell below", ending, "a2", 2,
       "<table>\n<tr><td>a0</td>\n    <td>&nbsp;</td><td rowspan=\"3\">b0</td></tr>\n<tr><td>a1</td>\n    <td>&nbsp;</td></tr>\n<tr><td>a2</td>\n    <td>&nbsp;</td></tr>\n</table>",
       8, 6},
      {"a span over columns, inside it", wide, "b2", 1,
       "<table>\n<tr><td colspan=\"3\" rowspan=\"2\">a0</td><td>c0</td></tr>\n<tr><td>c1</td></tr>\n<tr><td>a2</td>\n    <td>&nbsp;</td><td>b2</td><td>c2</td></tr>\n</table>",
       8, 4},
  };
  check_column_inserts(*this, cases);
}

TEST_F(TableTool, AColumnInMixedUnitsGetsNoWidth) {
  load("<table>\n<tr><td style=\"width: 100px\">a</td><td style=\"width: 20%\">b</td></tr>\n</table>");
  caret("a</td>");
  params("NoQuery: true");
  table tool;
  ASSERT_EQ(tool.insert_column(&exchange, 1), 0);
  const std::string html = lower(text());
  EXPECT_EQ(insert_count_of(html, "<td"), 3u) << html;
  // 100px and 20% have no unit in common, so the new cell goes in without a width and the two old
  // widths stay as they were instead of being turned into percentages.
  EXPECT_EQ(insert_count_of(html, "width"), 2u) << html;
  EXPECT_NE(html.find("100px"), std::string::npos) << html;
}

TEST_F(TableTool, RowsAndCellsGoInWithoutADialog) {
  load("<table>\n<tr><td>a</td><td>b</td></tr>\n</table>");
  caret("a</td>");
  {
    table tool;
    // No parameters are set here. The position given in the call is enough to keep the dialog
    // away, while 0 opens it, as the dialog tests do.
    ASSERT_EQ(tool.insert_row(&exchange, 2), 0);
  }
  std::string html = lower(text());
  EXPECT_EQ(insert_count_of(html, "<tr"), 2u) << html;
  // The first filler comes after the last cell of the old row, so the new row is below it and its
  // cells are not left empty.
  EXPECT_LT(html.find("b</td>"), html.find("&nbsp;")) << "below, filled: " << html;
  caret("b</td>");
  {
    table tool;
    ASSERT_EQ(tool.insert_cell(&exchange, 2), 0);
  }
  html = lower(text());
  // Two cells in each of the two rows and the one just inserted make 5.
  EXPECT_EQ(insert_count_of(html, "<td"), 5u) << html;
  // Both refuse a selection.
  select("a", "b");
  // With position 2 both commands went through without a dialog above, so the refusals here come
  // from the selection. The last box belongs to the cell command because it runs second.
  table row_tool, cell_tool;
  EXPECT_EQ(row_tool.insert_row(&exchange, 2), ERROR_CANCEL);
  EXPECT_EQ(cell_tool.insert_cell(&exchange, 2), ERROR_CANCEL);
  EXPECT_NE(last_box().find("while inserting a cell."), std::string::npos) << last_box();
}

}  // namespace
