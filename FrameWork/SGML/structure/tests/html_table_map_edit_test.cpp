// Row and column editing: rows copied from a neighbour, plain rows, new
// columns across spans and short rows, deleted columns, span changes and
// single cells, each written back and mapped again.
#include "FrameWork/SGML/structure/tests/table_map_fixture.h"

namespace {

// The markup is chosen to show what a copied row takes over. The unquoted class tells the old row
// from its copy, which is written with quotes, and the first cell's id and width should not turn
// up in the copy at all.
const std::string rows =
    "<table>\n  <tr class=a>\n    <td id=x style=\"width:10%\">1</td>\n    <td>2</td>\n  </tr>\n</table>";

// Two steps: ir_find_row_start looks up the row around the insert position and notes its start in
// the request, then insert_row works from that same request. The document is changed directly,
// with no map_write_table in between.
TEST_F(TableMapTest, ARowCopiesItsNeighbour) {
  ASSERT_EQ(map(rows), 0);
  insert_row_s request;
  const text_position inside = find_in(rows, "2</td>");
  request.insert_x = inside.x;
  request.insert_y = inside.y;
  ASSERT_EQ(table.ir_find_row_start(&request), 0);
  // The row tag stands after two blanks on the second line; both coordinates count from 0.
  EXPECT_EQ(request.row_sx, 2);
  EXPECT_EQ(request.row_sy, 1);
  // Puts the new row after the one found; the next test uses 1, which puts it before.
  request.where = 2;
  ASSERT_EQ(table.insert_row(&request), 0);
  // The copy keeps the row's class and the number and layout of its cells but drops their id,
  // style and contents. Comparing in lower case leaves the case of the written tags out of it.
  EXPECT_EQ(lower(document_text(document)),
            "<table>\n  <tr class=a>\n    <td id=x style=\"width:10%\">1</td>\n    <td>2</td>\n  </tr>\n"
            "<tr class=\"a\">\n    <td></td>\n    <td></td></tr>\n</table>");
  // Mapping the result shows that the new row is well formed: it counts as a second row and raises
  // no error flag.
  ASSERT_EQ(map(document_text(document)), 0);
  EXPECT_EQ(table.rows, 2);
  EXPECT_EQ(table.err_flags, 0u);
}

TEST_F(TableMapTest, PlainRowsAndNoBreakSpaces) {
  ASSERT_EQ(map(rows), 0);
  insert_row_s request;
  const text_position inside = find_in(rows, "1</td>");
  request.insert_x = inside.x;
  request.insert_y = inside.y;
  ASSERT_EQ(table.ir_find_row_start(&request), 0);
  request.where = 1;
  // With this option the copied cells hold a no-break space where the test above leaves them
  // empty.
  request.options = 0x4;
  ASSERT_EQ(table.insert_row(&request), 0);
  const std::string copied = lower(document_text(document));
  // The search text runs on into the old row's unquoted class, so it also proves that the copy
  // stands before the row it was made from.
  EXPECT_NE(copied.find("<tr class=\"a\">\n    <td>&nbsp;</td>\n    <td>&nbsp;</td></tr>\n  <tr class=a>"),
            std::string::npos)
      << copied;

  // Mapping the original text again drops the row just inserted, so the position found earlier is
  // right for the second request too.
  ASSERT_EQ(map(rows), 0);
  insert_row_s plain;
  plain.insert_x = inside.x;
  plain.insert_y = inside.y;
  ASSERT_EQ(table.ir_find_row_start(&plain), 0);
  // With these two options together nothing is copied from the neighbour: the row has no class,
  // its cells are header cells, and their number comes from cell_count.
  plain.options = 0x1 | 0x10;
  plain.cell_count = 2;
  ASSERT_EQ(table.insert_row(&plain), 0);
  EXPECT_NE(lower(document_text(document)).find("<tr>\n     <th></th>\n     <th></th></tr>\n"), std::string::npos);

  // The start of the table tag lies in no row, so there is no neighbour to work from and the
  // look-up answers ERROR_EOD.
  insert_row_s outside;
  outside.insert_x = 0;
  outside.insert_y = 0;
  EXPECT_EQ(table.ir_find_row_start(&outside), ERROR_EOD);
}

// Each expected cell is given as column, row, columns spanned and rows spanned, in document order:
// {0, 0, 3, 1} is a cell at the top left, three columns wide and one row high.
struct column_case {
  const char* name;
  const char* html;
  int position;
  std::vector<mapped_cell> after;  // the grid once written back and mapped again
};

class InsertColumns : public TableMapTest, public ::testing::WithParamInterface<column_case> {};

// Inserting changes only the map and map_write_table carries it into the document. The grid is
// then read from a new mapping of the written text, so a fault in either step shows.
TEST_P(InsertColumns, WritesBackToTheGrid) {
  const column_case& c = GetParam();
  ASSERT_EQ(map(c.html), 0);
  insert_column_s request;
  request.position = c.position;
  ASSERT_EQ(table.insert_columns(&request), 0);
  ASSERT_EQ(table.map_write_table(0, -1), 0);
  ASSERT_EQ(map(document_text(document)), 0) << document_text(document);
  EXPECT_EQ(cells(), c.after) << document_text(document);
}

// In fills_a_short_row the only row has one cell and the position is 3, so columns 1 and 2 are
// filled before the new cell goes in at 3. In rows_of_every_kind the four rows are, in turn, given
// a cell behind a span, filled up, split between cells and widened from 3 to 4. The names become
// parts of test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, InsertColumns,
    ::testing::Values(
        column_case{"widens_a_spanning_cell", "<table><tr><td colspan=2>a</td></tr><tr><td>b</td><td>c</td></tr></table>",
                    1, {{0, 0, 3, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}, {2, 1, 1, 1}}},
        column_case{"fills_a_short_row", "<table><tr><td>a</td></tr></table>", 3,
                    {{0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 1, 1}, {3, 0, 1, 1}}},
        column_case{"before_a_cell", "<table><tr><td>a</td><td>b</td></tr></table>", 1,
                    {{0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 1, 1}}},
        column_case{"rows_without_end_tags", "<table><tr><td>a<tr><td>b</table>", 1,
                    {{0, 0, 1, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}}},
        // Each row its own way in one table: the new cells of every row go
        // into the map at once.
        column_case{"rows_of_every_kind",
                    "<table><tr><td colspan=2>a</td></tr><tr><td>b</td></tr>"
                    "<tr><td>c</td><td>d</td><td>e</td></tr><tr><td colspan=3>f</td></tr></table>",
                    2,
                    {{0, 0, 2, 1}, {2, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}, {2, 1, 1, 1}, {0, 2, 1, 1},
                     {1, 2, 1, 1}, {2, 2, 1, 1}, {3, 2, 1, 1}, {0, 3, 4, 1}}}),
    [](const ::testing::TestParamInfo<column_case>& info) { return info.param.name; });

// Rows spanned from above: each row's new cell stands at the position in
// the grid (the text of every cell at its column, "_" for a new one, rows
// split by "|"), and a cell from above across the position only widens.
TEST_F(TableMapTest, ColumnsBesideCellsSpanningRows) {
  // In the first case, "a@0 _@1 b@2|_@1 c@2", the new cell pushes b to column 2. The second row
  // starts at column 1, because column 0 is taken by the cell coming down from above. In the case
  // that widens once, the wide cell goes from two columns to three, so c stands at 3; widened
  // again for its second row, it would push c to 4.
  const struct {
    const char* name;
    const char* html;
    int position;
    const char* grid;
  } cases[] = {
      {"before the cell below a spanning one",
       "<table><tr><td rowspan=2>a</td><td>b</td></tr><tr><td>c</td></tr></table>", 1, "a@0 _@1 b@2|_@1 c@2"},
      {"before a spanning cell, a cell after it below",
       "<table><tr><td>a</td><td rowspan=2>b</td><td>c</td></tr><tr><td>d</td><td>e</td></tr></table>", 1,
       "a@0 _@1 b@2 c@3|d@0 _@1 e@3"},
      {"before a spanning cell, nothing after it below",
       "<table><tr><td>a</td><td rowspan=2>b</td></tr><tr><td>d</td></tr></table>", 1, "a@0 _@1 b@2|d@0 _@1"},
      {"after a spanning cell at the row's end",
       "<table><tr><td>a</td><td rowspan=3>b</td></tr><tr><td>d</td></tr><tr><td>e</td></tr></table>", 2,
       "a@0 b@1 _@2|d@0 _@2|e@0 _@2"},
      {"two spans side by side",
       "<table><tr><td rowspan=2>a</td><td rowspan=2>b</td><td>c</td></tr><tr><td>d</td></tr></table>", 2,
       "a@0 b@1 _@2 c@3|_@2 d@3"},
      {"a span over columns and rows widens once",
       "<table><tr><td colspan=2 rowspan=2>a</td><td>b</td></tr><tr><td>c</td></tr>"
       "<tr><td>d</td><td>e</td><td>f</td></tr></table>",
       1, "a@0 b@3|c@3|d@0 _@1 e@2 f@3"},
      {"a short row after a column span",
       "<table><tr><td>a</td><td>b</td><td>c</td></tr><tr><td colspan=2>d</td></tr></table>", 3,
       "a@0 b@1 c@2 _@3|d@0 _@2 _@3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(map(c.html), 0);
    insert_column_s request;
    request.position = c.position;
    ASSERT_EQ(table.insert_columns(&request), 0);
    ASSERT_EQ(table.map_write_table(0, -1), 0);
    const std::string written = document_text(document);
    ASSERT_EQ(map(written), 0) << written;
    // The grid could look right over broken markup, so the written table must also map without
    // structure errors.
    EXPECT_EQ(table.err_flags, 0u) << written;
    std::string grid;
    int row = 0;
    for (int i = 0; i < table.entry_count(); ++i) {
      const map_entry_s* e = table.entry(i);
      // The mask keeps the close flag beside the type, so end tags of cells fail the comparison
      // just as rows do, and only cell start tags are listed.
      if ((e->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) != ME_TYPE_CELL) continue;
      // No separator goes before the first cell. After that a change of row gives "|" and the same
      // row a blank, which is why row is updated only once the separator has been chosen.
      if (!grid.empty()) grid += e->y != row ? "|" : " ";
      row = e->y;
      char text[64] = {};
      ASSERT_GE(table.get_cell_content_as_text(i, text, sizeof text, nullptr), 0);
      // A cell is taken for a new one when its text is empty; this works because every cell in the
      // cases holds a letter.
      grid += (text[0] ? std::string(text) : std::string("_")) + "@" + std::to_string(e->x);
    }
    EXPECT_EQ(grid, c.grid) << written;
  }
}

// The insert tells whether the grid it leaves follows plainly (each row
// given the new cells alone or one cell widened over them, no cell
// spanning rows, no column definitions), which spares the column insert's
// single write a look over the whole map. Wherever it cannot tell, it says
// no.
TEST_F(TableMapTest, AColumnInsertTellsWhetherItsGridFollowsPlainly) {
  // The rows marked false show what stops the insert from telling: a row that must be filled up
  // first, a cell spanning rows even where it lies below the first row, column definitions of
  // either form, and a count of 0.
  const struct {
    const char* name;
    const char* html;
    int position, count;
    bool plain;
  } cases[] = {
      {"between cells", "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>", 1, 1, true},
      {"first", "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>", 0, 1, true},
      {"after the last", "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>", 2, 1, true},
      {"three at once", "<table><tr><th>a</th><th>b</th></tr><tr><td>c</td><td>d</td></tr></table>", 1, 3, true},
      {"a cell widened over them",
       "<table><tr><td colspan=2>a</td></tr><tr><td>b</td><td>c</td></tr></table>", 1, 1, true},
      {"a span starting at the position",
       "<table><tr><td>a</td><td colspan=2>b</td></tr><tr><td>c</td><td>d</td><td>e</td></tr></table>", 1, 1, true},
      {"rows without end tags", "<table><tr><td>a<td>b<tr><td>c<td>d</table>", 1, 1, true},
      {"a short row filled up", "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", 2, 1, false},
      {"a cell spanning rows",
       "<table><tr><td rowspan=2>a</td><td>b</td></tr><tr><td>c</td></tr></table>", 1, 1, false},
      {"a span below the widened row",
       "<table><tr><td>a</td><td>b</td></tr><tr><td rowspan=2>c</td><td>d</td></tr><tr><td>e</td></tr></table>", 1,
       1, false},
      {"column definitions", "<table><col width=10><col><tr><td>a</td><td>b</td></tr></table>", 1, 1, false},
      {"columns in a group", "<table><colgroup><col><col></colgroup><tr><td>a</td><td>b</td></tr></table>", 1, 1, false},
      {"no new column", "<table><tr><td>a</td><td>b</td></tr></table>", 1, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(map(c.html), 0);
    insert_column_s request;
    request.position = c.position;
    request.count = c.count;
    // The caller asks through tell_plain_grid and reads the answer from plain_grid after the
    // insert; the two are separate fields.
    request.tell_plain_grid = true;
    ASSERT_EQ(table.insert_columns(&request), 0);
    EXPECT_EQ(request.plain_grid, c.plain);
    // With a count of 0 the first insert leaves no unwritten cells behind, so a second one would
    // not be the case tested below.
    if (c.count < 1) continue;
    // A second insert over the map the first left (its new cells not yet
    // written) cannot tell.
    insert_column_s again;
    again.position = c.position;
    again.tell_plain_grid = true;
    ASSERT_EQ(table.insert_columns(&again), 0);
    EXPECT_FALSE(again.plain_grid);
  }
  // Nor can one whose contents make rows of their own.
  ASSERT_EQ(map("<table><tr><td>a</td></tr></table>"), 0);
  // The request holds only a pointer to this list, so the list must live until the insert is done.
  const std::vector<std::string> contents = {"<td>x</td>"};
  insert_column_s request;
  request.contents = &contents;
  request.position = 1;
  request.tell_plain_grid = true;
  ASSERT_EQ(table.insert_columns(&request), 0);
  EXPECT_FALSE(request.plain_grid);
  // Nor is it worked out unless asked for.
  ASSERT_EQ(map("<table><tr><td>a</td></tr></table>"), 0);
  insert_column_s unasked;
  unasked.position = 1;
  ASSERT_EQ(table.insert_columns(&unasked), 0);
  EXPECT_FALSE(unasked.plain_grid);
}

// The contents are dealt out one to a row from the top: x to the first row, y to the second. There
// is no row left for z, which the insert has to place all the same.
TEST_F(TableMapTest, ColumnsTakeGivenContents) {
  ASSERT_EQ(map("<table><tr><td>a</td></tr><tr><td>b</td></tr></table>"), 0);
  const std::vector<std::string> contents = {"<td>x</td>", "<td>y</td>", "<td>z</td>"};
  insert_column_s request;
  request.contents = &contents;
  request.position = 1;
  ASSERT_EQ(table.insert_columns(&request), 0);
  ASSERT_EQ(table.map_write_table(0, -1), 0);
  ASSERT_EQ(map(document_text(document)), 0);
  // The leftover content becomes a row of its own after the last one.
  EXPECT_EQ(cells(), (std::vector<mapped_cell>{{0, 0, 1, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1},
                                                {0, 2, 1, 1}, {1, 2, 1, 1}}))
      << document_text(document);
  char text[64];
  // This overload takes the row before the column. The leftover content stands in the inserted
  // column, at row 2 and column 1, with a filler cell before it in column 0.
  ASSERT_GE(table.get_cell_content_as_text(2, 1, text, sizeof text, nullptr), 0);
  EXPECT_STREQ(text, "z");

  // Without a mapped table there is no grid to insert into, so the same request is refused with
  // ERROR_CONDITION.
  html_table_map empty;
  EXPECT_EQ(empty.insert_columns(&request), ERROR_CONDITION);
}

TEST_F(TableMapTest, DeletingAColumnNarrowsSpans) {
  ASSERT_EQ(map("<table><tr><td colspan=2>a</td><td>b</td></tr><tr><td>c</td><td>d</td><td>e</td></tr></table>"),
            0);
  ASSERT_EQ(table.delete_columns(1, 0), 0);
  // The wide cell covers columns 0 and 1 and only loses one of them, so it must be marked for a
  // new span and not as deleted. Both flags are in the mask to rule the second out.
  EXPECT_EQ(nth(ME_TYPE_CELL, 0)->flags & (ME_UPDATED_COLSPAN | ME_DELETED), ME_UPDATED_COLSPAN);
  // Cells are counted through the whole table from 0, so this is d, the only cell lying wholly in
  // column 1. It stays in the map with its flag until the write takes it out.
  EXPECT_EQ(nth(ME_TYPE_CELL, 3)->flags & ME_DELETED, ME_DELETED);
  ASSERT_EQ(table.map_write_table(0, -1), 0);
  // Narrowed to a single column, the cell loses its colspan attribute altogether and does not keep
  // one of 1.
  EXPECT_EQ(lower(document_text(document)),
            "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>e</td></tr></table>");
}

TEST_F(TableMapTest, SpansGrowAndShrink) {
  ASSERT_EQ(map("<table><tr><td colspan=2>a</td></tr><tr><td>b</td><td>c</td></tr></table>"), 0);
  // The entry handed over here is left out of the change: c also lies in column 1, yet only a,
  // which spans that column, grows from 2 to 3.
  const int keep = index_of(nth(ME_TYPE_CELL, 2));
  ASSERT_EQ(table.column_span_adjust(1, 1, keep), 0);
  EXPECT_EQ(nth(ME_TYPE_CELL, 0)->cell.c_s, 3);
  EXPECT_EQ(nth(ME_TYPE_CELL, 2)->cell.c_s, 1);
  // Taking 5 from a span of 3 stops at 1, so no cell ends up with a span of zero or less. The -1
  // names no entry, so none is left out.
  ASSERT_EQ(table.column_span_adjust(0, -5, -1), 0);
  EXPECT_EQ(nth(ME_TYPE_CELL, 0)->cell.c_s, 1);
  // This cell covers one column and its colspan reads 100, so the field does not hold the plain
  // count that c_s does; the two must not be mixed.
  EXPECT_EQ(nth(ME_TYPE_CELL, 1)->cell.colspan, 100u);
}

TEST_F(TableMapTest, CellsInsertedAndReplaced) {
  ASSERT_EQ(map("<table><tr><td class=k>a</td></tr></table>"), 0);
  std::vector<char> code(4096);
  const int cell = index_of(nth(ME_TYPE_CELL, 0));
  // The code is made after the pattern of an existing cell: the class is taken over, the contents
  // are replaced by a no-break space, and a line break with indentation goes in front. The map is
  // not changed by this.
  ASSERT_EQ(table.create_cell_code(cell, code.data(), nullptr), 0);
  EXPECT_EQ(lower(code.data()), "\r           <td class=\"k\">&nbsp;</td>");
  // Marks are set beforehand to show that the replacement overwrites all flags: a deletion still
  // pending must not take the new cell out.
  table.entry(cell)->flags |= ME_UPDATED | ME_DELETED;
  ASSERT_EQ(table.replace_cell_in_map(cell, "<td>new</td>"), 0);
  EXPECT_EQ(table.entry(cell)->flags, ME_REPLACE);
  // The new entry takes the index it is given and moves the replaced cell behind it. From here on
  // the index means the new entry, and the text written has "first" before "new".
  ASSERT_EQ(table.insert_cell_to_map(cell, "<td>first</td>", 0x1000006Fu), 0);
  EXPECT_EQ(table.entry(cell)->flags, ME_NEW);
  ASSERT_EQ(table.map_write_table(0, -1), 0);
  EXPECT_EQ(lower(document_text(document)), "<table><tr><td>first</td><td>new</td></tr></table>");
}

// Works on the document directly, without map_write_table: the position only has to lie in a cell,
// and the new one goes in after that cell on a line of its own.
TEST_F(TableMapTest, ASingleCellGoesBesideAnother) {
  const std::string html = "<table><tr><td>a</td></tr></table>";
  ASSERT_EQ(map(html), 0);
  insert_cell_s request;
  const text_position a = find_in(html, "a</td>");
  request.x = a.x;
  request.y = a.y;
  // The lower part of the value is in hundredths of a percent: 2500 is written as 25%.
  request.width = 0x18000000u | 2500u;
  ASSERT_EQ(table.insert_cell_non_map(&request, "b"), 0);
  EXPECT_EQ(lower(document_text(document)), "<table><tr><td>a</td>\n    <td style=\"width: 25%\">b</td></tr></table>");
  EXPECT_EQ(request.y, 1);
  EXPECT_EQ(request.x, static_cast<int>(std::strlen("    <td style=\"width: 25%\">")));
  // The start of the table tag lies in no cell, so there is nothing to put the new one beside.
  insert_cell_s outside;
  outside.x = 0;
  outside.y = 0;
  EXPECT_EQ(table.insert_cell_non_map(&outside, nullptr), ERROR_SOFT | 1);
}

}  // namespace
