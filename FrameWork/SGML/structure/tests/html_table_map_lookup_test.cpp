// Look-ups over mapped tables and moves through tables in the document:
// cells by grid and document position, spans, walks over cells and rows,
// the rows and cells around a position, and caret moves.
#include "FrameWork/SGML/structure/tests/table_map_fixture.h"

namespace {

// The first cell covers columns 0 and 1 of rows 0 and 1, which leaves b and c at column 2 of their
// rows. The third row has one cell in each column. Counted from 0 in document order, a to f are
// cells 0 to 5.
const std::string spans =
    "<table><tr><td colspan=2 rowspan=2>a</td><td>b</td></tr><tr><td>c</td></tr>"
    "<tr><td rowspan=5000>d</td><td>e</td><td>f</td></tr></table>";

TEST_F(TableMapTest, CellsByGridPosition) {
  ASSERT_EQ(map(spans), 0);
  const int first = index_of(nth(ME_TYPE_CELL, 0));
  int out = -1;
  // The two look-ups take their arguments in opposite order, the first row then column, the second
  // column then row; both calls mean c, at column 2 of row 1.
  EXPECT_EQ(table.find_map_cell(1, 2), table.find_map_cell_by_xy_position(2, 1, &out));
  EXPECT_EQ(out, index_of(nth(ME_TYPE_CELL, 2)));
  // Row 0, column 1 is covered by the first cell, but no cell starts there. This look-up wants the
  // starting place, while the region look-up below accepts every place a cell covers.
  EXPECT_EQ(table.find_map_cell(0, 1), ERROR_EOD);
  for (auto [column, row] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
    EXPECT_EQ(table.find_map_cell_in_xy_region(column, row, nullptr), first) << column << "," << row;
  // A rowspan beyond 1000 counts as one row.
  EXPECT_EQ(table.find_map_cell_in_xy_region(0, 2, nullptr), index_of(nth(ME_TYPE_CELL, 3)));
  // Row 3 would belong to d if its rowspan of 5000 were believed.
  EXPECT_EQ(table.find_map_cell_in_xy_region(0, 3, nullptr), ERROR_EOD);
  EXPECT_EQ(table.find_map_cell_in_xy_region(9, 0, nullptr), ERROR_EOD);
}

TEST_F(TableMapTest, CellsAndRowsByDocumentPosition) {
  ASSERT_EQ(map(spans), 0);
  const text_position c = find_in(spans, "c</td>");
  EXPECT_EQ(table.find_map_cell_by_file_position(c.x, c.y, nullptr), index_of(nth(ME_TYPE_CELL, 2)));
  const text_position end_of_c = find_in(spans, "</td></tr><tr><td rowspan");
  // The end tag still counts as part of its cell, so a position on it finds the same cell as one
  // in the text.
  EXPECT_EQ(table.find_map_cell_by_file_position(end_of_c.x, end_of_c.y, nullptr), index_of(nth(ME_TYPE_CELL, 2)));
  EXPECT_EQ(table.find_map_row_by_file_position(c.x, c.y, nullptr), index_of(nth(ME_TYPE_ROW, 1)));
  EXPECT_EQ(table.find_map_row_by_file_position(9999, 0, nullptr), ERROR_EOD);
  EXPECT_EQ(table.find_map_row(2), index_of(nth(ME_TYPE_ROW, 2)));
  EXPECT_EQ(table.find_table_start(), 0);
  int at = 0;
  // The table's end is the last entry of the map, given both as the answer and through the
  // pointer.
  EXPECT_EQ(table.find_table_end(&at), table.entry_count() - 1);
  EXPECT_EQ(at, table.entry_count() - 1);
}

// The walk keeps its place in at, which each call moves on, so the calls depend on one another and
// their order matters.
TEST_F(TableMapTest, WalkingCellsStopsAtRowBoundaries) {
  ASSERT_EQ(map("<table><tr><td>a<td>b<tr><td>c</td></tr></table>"), 0);
  int at = index_of(nth(ME_TYPE_CELL, 0));
  EXPECT_EQ(table.find_map_next_cell(&at, 1), index_of(nth(ME_TYPE_CELL, 1)));
  // The last cell of a row without end tags: the next row's start, flagged.
  const int next_row = index_of(nth(ME_TYPE_ROW, 1));
  // The index of the row carries the top bit, so the answer is negative as an int and must be
  // stripped of that bit before use; at holds the plain index.
  EXPECT_EQ(table.find_map_next_cell(&at, 1), static_cast<int>(static_cast<uint32_t>(next_row) | 0x80000000u));
  EXPECT_EQ(at, next_row);
  // Going on from the row entry leads to that row's first cell, so a caller can carry on over the
  // boundary.
  EXPECT_EQ(table.find_map_next_cell(&at, 1), index_of(nth(ME_TYPE_CELL, 2)));
  // Starting at -1, before the first entry, the first row counts as one step; two steps therefore
  // reach the second row.
  at = -1;
  EXPECT_EQ(table.find_map_next_row(&at, 2), next_row);
  at = 0;
  EXPECT_EQ(table.find_map_discrete_cell(1, nth(ME_TYPE_CELL, 2)->dcx, &at), index_of(nth(ME_TYPE_CELL, 2)));
}

TEST_F(TableMapTest, CellsWithinColumns) {
  ASSERT_EQ(map("<table><tr><td>a</td><td colspan=2>b</td><td>c</td></tr></table>"), 0);
  int list[8];
  // The cell b covers columns 1 and 2 and so lies wholly within them. The list is closed by a 0
  // after the last index.
  ASSERT_EQ(table.get_cells_within_column(1, 2, list, 0), 1);
  EXPECT_EQ(list[0], index_of(nth(ME_TYPE_CELL, 1)));
  EXPECT_EQ(list[1], 0);
  // Column 1 alone does not hold all of b, and a cell reaching past the range is left out.
  EXPECT_EQ(table.get_cells_within_column(1, 1, list, 0), 0);
  // Three cells fit the range, yet room for three is too little, as the closing 0 needs a place as
  // well.
  EXPECT_EQ(table.get_cells_within_column(0, 4, list, 3), ERROR_OVERFLOW);
}

TEST_F(TableMapTest, RowAndCellAroundAPosition) {
  const std::string html =
      "<table><tr><td>out<table><tr><td>in</td></tr></table></td></tr>\n<tr><td>x<td>y</tr></table>";
  ASSERT_EQ(map(html), 0);
  edit_area_s area;
  const text_position in = find_in(html, "in");
  ASSERT_EQ(table.find_row_end_points(in.x, in.y, &area), 0);
  // The position is in the inner table, so the inner row is meant, which has the second row tag of
  // the text. The end lies just past the row's end tag, hence the 5 added.
  EXPECT_EQ(area.start_x, find_in(html, "<tr>", 1).x);
  EXPECT_EQ(area.end_x, find_in(html, "</tr>").x + 5);
  ASSERT_EQ(table.find_cell_end_points(in.x, in.y, &area), 0);
  EXPECT_EQ(area.start_x, find_in(html, "<td>", 1).x);
  EXPECT_EQ(area.end_x, find_in(html, "in</td>").x + 7);
  // Cells without their own end tags: the same start tag, or another stop, comes first.
  const text_position x = find_in(html, "x<td>");
  EXPECT_EQ(table.find_cell_end_points(x.x, x.y, &area), ERROR_SOFT | 1);
  const text_position y = find_in(html, "y</tr>");
  EXPECT_EQ(table.find_cell_end_points(y.x, y.y, &area), ERROR_SOFT | 2);
  // A row that ends at its row end tag.
  ASSERT_EQ(table.find_row_end_points(x.x, x.y, &area), 0);
  EXPECT_EQ(area.start_y, 1);
  EXPECT_EQ(area.start_x, 0);
  // Outside any table.
  mapped_data plain;
  uint64_t f = MD_MAP_KEEP_TABS;
  ASSERT_EQ(plain.map_string("<p>text</p>", &f, nullptr), 0);
  // This overload searches the document it is given, not the one the map is bound to; with no
  // table in it the answer is ERROR_EOD.
  EXPECT_EQ(table.find_row_end_points(&plain, 3, 0, &area), ERROR_EOD);
  // A map bound to no document refuses both calls, but with different codes.
  html_table_map unbound;
  EXPECT_EQ(unbound.find_row_end_points(0, 0, &area), ERROR_CONDITION);
  EXPECT_EQ(unbound.next_caret_position(0, 0, nullptr, nullptr, nullptr), ERROR_PARAMETER);
}

TEST_F(TableMapTest, RowMovesAndCaretMoves) {
  const std::string html = "<table><tr><td>a</td></tr><tr><th>b</th></tr></table>";
  ASSERT_EQ(map(html), 0);
  int ex, ey, nx, ny;
  // The first pair of results is the end tag of the row being left, the second the start of the
  // row reached.
  ASSERT_EQ(table.next_row_position(find_in(html, "a</td>").x, 0, &ex, &ey, &nx, &ny), 0);
  EXPECT_EQ(ex, find_in(html, "</tr>").x);
  EXPECT_EQ(nx, find_in(html, "<tr>", 1).x);
  const text_position b = find_in(html, "b</th>");
  // Going back, both pairs belong to the row reached: its start tag and its own end tag, not those
  // of the row the move began in.
  ASSERT_EQ(table.previous_row_position(b.x, b.y, &ex, &ey, &nx, &ny), 0);
  EXPECT_EQ(nx, find_in(html, "<tr>").x);
  EXPECT_EQ(ex, find_in(html, "</tr>").x);
  int cx, cy, flags;
  // The caret lands on the contents of the next cell, past the row boundary and the start tags; a
  // header cell counts like any other.
  ASSERT_EQ(table.next_caret_position(find_in(html, "a</td>").x, 0, &cx, &cy, &flags), 0);
  EXPECT_EQ(cx, find_in(html, "b</th>").x);
  EXPECT_EQ(flags, 5);
  // Past the last cell there is nowhere to go. The flags are set even though the move fails, so a
  // caller can read them along with the error.
  EXPECT_EQ(table.next_caret_position(find_in(html, "</th>").x, 0, &cx, &cy, &flags), ERROR_EOD);
  EXPECT_EQ(flags, 0x100);
}

}  // namespace
