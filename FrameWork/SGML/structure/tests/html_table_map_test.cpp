// The mapping pass over small tables: grid positions under row and column
// spans, tables without end tags, structure errors, content and border
// classes, widths, the float break, the nesting context and bad input.
#include "FrameWork/SGML/structure/tests/table_map_fixture.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// One HTML table and the grid the map must give it. Each entry of cells reads column, row, column
// span, row span, so {1, 1, 1, 1} is a plain cell in the second column of the second row. Cells
// are listed in document order, and errors is the complete set of MAP_ERROR_ bits, so a case with
// 0 also demands that nothing is reported.
struct grid_case {
  // Becomes the suffix of the test's name through the lambda at the end of the instantiation, so
  // it must be unique among the cases and hold just letters, digits and underscores, as GoogleTest
  // requires.
  const char* name;
  const char* html;
  std::vector<mapped_cell> cells;
  uint32_t errors;
  int rows, cols;
};

// TableMapTest already brings the GoogleTest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring that base a second time.
class TableGrid : public TableMapTest, public ::testing::WithParamInterface<grid_case> {};

TEST_P(TableGrid, CellsTakeTheirGridPositions) {
  const grid_case& c = GetParam();
  ASSERT_EQ(map(c.html), 0);
  // The list is compared whole and in order, so a cell too many, a cell too few or a swapped pair
  // fails as well as a wrong position.
  EXPECT_EQ(cells(), c.cells);
  EXPECT_EQ(table.err_flags, c.errors);
  EXPECT_EQ(table.rows, c.rows);
  EXPECT_EQ(table.cols, c.cols);
}

// In rowspan_three, a holds column 0 of all three rows, so c and d of the second row move to
// columns 1 and 2, e of the third row starts at column 1, and the grid is 3 wide although no row
// has more than two cells of its own. A row span running past the last row keeps its value of 4 on
// the cell but adds no rows: the count stays 2 and the error bit is set. A stray row end counts as
// a row, which puts the first cell in row 1.
INSTANTIATE_TEST_SUITE_P(
    Spans, TableGrid,
    ::testing::Values(
        grid_case{"rowspan_three",
                  "<table><tr><td rowspan=3>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr>"
                  "<tr><td>e</td></tr></table>",
                  {{0, 0, 1, 3}, {1, 0, 1, 1}, {1, 1, 1, 1}, {2, 1, 1, 1}, {1, 2, 1, 1}},
                  0, 3, 3},
        grid_case{"rowspan_past_the_last_row",
                  "<table><tr><td rowspan=4>a</td></tr><tr><td>b</td></tr></table>",
                  {{0, 0, 1, 4}, {1, 1, 1, 1}},
                  MAP_ERROR_ROW_SPAN_OUTSIDE, 2, 2},
        grid_case{"colspan_three",
                  "<table><tr><td colspan=3>a</td><td>b</td></tr></table>",
                  {{0, 0, 3, 1}, {3, 0, 1, 1}},
                  0, 1, 4},
        grid_case{"colspan_not_a_number",
                  "<table><tr><td colspan=x>a</td><td>b</td></tr></table>",
                  {{0, 0, 1, 1}, {1, 0, 1, 1}},
                  MAP_ERROR_IN_CELL, 1, 2},
        grid_case{"no_end_tags",
                  "<table><tr><td>a<tr><td>b</table>",
                  {{0, 0, 1, 1}, {0, 1, 1, 1}},
                  0, 2, 1},
        grid_case{"stray_row_end",
                  "<table></tr><tr><td>a</td></tr></table>",
                  {{0, 1, 1, 1}},
                  MAP_ERROR_ROW_NEST, 2, 1},
        grid_case{"no_table_end",
                  "<table><tr><td>a</td></tr>",
                  {{0, 0, 1, 1}},
                  MAP_ERROR_TABLE_CLOSE, 1, 1},
        grid_case{"caption_and_groups",
                  "<table><caption>Title</caption><colgroup><thead><tr><th>h</th></tr></thead>"
                  "<tbody><tr><td>a</td></tr></tbody><tfoot></tfoot></table>",
                  {{0, 0, 1, 1}, {0, 1, 1, 1}},
                  MAP_ERROR_PCDATA_CONTEXT, 2, 1},
        grid_case{"table_directly_in_a_row",
                  "<table><tr><table><tr><td>x</td></tr></table><td>a</td></tr></table>",
                  {{0, 0, 1, 1}},
                  MAP_ERROR_ELEMENT_CONTEXT | MAP_ERROR_PCDATA_CONTEXT, 1, 1},
        // Spans beyond HTML's limits are taken at those limits.
        grid_case{"huge_colspan",
                  "<table><tr><td colspan=1500 rowspan=2>a</td><td>b</td></tr><tr><td>c</td></tr></table>",
                  {{0, 0, 1000, 2}, {1000, 0, 1, 1}, {1000, 1, 1, 1}},
                  0, 2, 1001},
        // A row span the attribute check refuses counts as one row.
        grid_case{"huge_rowspan",
                  "<table><tr><td rowspan=100000>a</td></tr><tr><td>b</td></tr></table>",
                  {{0, 0, 1, 1}, {0, 1, 1, 1}},
                  MAP_ERROR_IN_CELL, 2, 1}),
    [](const ::testing::TestParamInfo<grid_case>& info) { return info.param.name; });

// The text has TABLE at 0, TR at 7, TD at 11, a at 15, the second TR at 16, its TD at 20, b at 24
// and the table's end tag at 25. End positions are exclusive: the first cell's data runs from 15
// to 16.
TEST_F(TableMapTest, EntriesWithoutEndTagsEndWhereTheNextTagStarts) {
  ASSERT_EQ(map("<table><tr><td>a<tr><td>b</table>"), 0);
  // TABLE, TR, TD, TR, TD, end of TABLE.
  ASSERT_EQ(table.entry_count(), 6);
  // These pointers go straight into the table's entries, so they hold for this mapping and must be
  // fetched again after another map call.
  const map_entry_s* row0 = nth(ME_TYPE_ROW, 0);
  const map_entry_s* row1 = nth(ME_TYPE_ROW, 1);
  const map_entry_s* cell0 = nth(ME_TYPE_CELL, 0);
  const map_entry_s* cell1 = nth(ME_TYPE_CELL, 1);
  // The last argument of find_in counts occurrences from 0, so 1 asks for the second TR.
  const int second_tr = find_in(source, "<tr>", 1).x;
  const int table_end = find_in(source, "</table>").x;
  EXPECT_EQ(cell0->data_ex, second_tr);
  EXPECT_EQ(row0->data_ex, second_tr);
  EXPECT_EQ(cell0->data_sx, find_in(source, "a<tr>").x);
  EXPECT_EQ(cell1->data_ex, table_end);
  // A new row closes the first row, but the table's end tag does not give the last open row a data
  // end: it stays at -1, although the cell inside it is closed at 25. Code that reads a row's
  // data_ex has to allow for that.
  EXPECT_EQ(row1->data_ex, -1);
  EXPECT_EQ(row1->data_sx, second_tr + 4);
  // The table's end lies after its end tag, here at 33, the length of the whole text.
  EXPECT_EQ(table.t_ex, static_cast<int>(source.size()));
}

// A cell's end entry names the last column the cell covers, not its first: start 0 plus span 2
// minus 1 gives 1. The row entry counts both ways, two cells that together take three columns.
TEST_F(TableMapTest, CellEndEntriesCarryTheLastCoveredColumn) {
  ASSERT_EQ(map("<table><tr><td colspan=2>a</td><td>b</td></tr></table>"), 0);
  const map_entry_s* end = nth(ME_TYPE_CELL | ME_TYPE_CLOSE_FLAG, 0);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->x, 1);
  EXPECT_EQ(end->cell.c_s, 2);
  const map_entry_s* row = nth(ME_TYPE_ROW, 0);
  EXPECT_EQ(row->row_cells, 2);
  EXPECT_EQ(row->row_columns, 3);
}

// A single cell's content and the bits the map must derive from it. The two expectations are
// checked differently: cell_flags has to match exactly, whereas entry_bits names bits that must be
// present and says nothing about others.
struct content_case {
  const char* html;
  uint32_t cell_flags;  // the CELL_ bits of the first cell beyond CELL_DATA
  uint32_t entry_bits;  // ME_ bits the first cell carries
};

class CellContent : public TableMapTest, public ::testing::WithParamInterface<content_case> {};

TEST_P(CellContent, IsClassified) {
  const content_case& c = GetParam();
  ASSERT_EQ(map(c.html), 0);
  const map_entry_s* cell = nth(ME_TYPE_CELL, 0);
  ASSERT_NE(cell, nullptr);
  // The mask keeps the top byte, where the compared CELL_ content bits sit; lower bits such as
  // other cell properties do not take part. CELL_DATA is added here because every cell of these
  // cases is a TD.
  EXPECT_EQ(cell->cell.flags & 0xFF000000u, c.cell_flags | CELL_DATA) << c.html;
  // With entry_bits 0 this compares 0 with 0, so such a case makes no demand on the entry's flags.
  EXPECT_EQ(cell->flags & c.entry_bits, c.entry_bits) << c.html;
}

// Blank entities leave a cell without CELL_CONTENT, and so does a lone rule, which shows up as
// ME_DCC_H_LINE instead. A run of equal signs is content but not text and sets the double line
// bit. Parentheses around a number add CELL_IN_HOLE to CELL_NUMBER. A nested table passes its text
// up to the outer cell, which counts as text content. The cases carry no names, which is why the
// failure messages print the HTML.
INSTANTIATE_TEST_SUITE_P(
    Texts, CellContent,
    ::testing::Values(content_case{"<table><tr><td>&nbsp;</td></tr></table>", 0, 0},
                      content_case{"<table><tr><td>&#32;</td></tr></table>", 0, 0},
                      content_case{"<table><tr><td>&amp;</td></tr></table>", CELL_CONTENT, 0},
                      content_case{"<table><tr><td>(1,234)</td></tr></table>",
                                   CELL_CONTENT | CELL_NUMBER | CELL_IN_HOLE, 0},
                      content_case{"<table><tr><td>1,234</td></tr></table>", CELL_CONTENT | CELL_NUMBER, 0},
                      content_case{"<table><tr><td>Net sales</td></tr></table>", CELL_CONTENT | CELL_TEXT, 0},
                      content_case{"<table><tr><td>=====</td></tr></table>", CELL_CONTENT, ME_DCC_D_LINE},
                      content_case{"<table><tr><td><p><b>x</b></p></td></tr></table>", CELL_CONTENT | CELL_TEXT,
                                   ME_DCC_BLOCKS | ME_DCC_INLINE},
                      content_case{"<table><tr><td><table><tr><td>x</td></tr></table></td></tr></table>",
                                   CELL_CONTENT | CELL_TEXT, ME_DCC_TABLE_IN_TABLE | ME_DCC_BLOCKS},
                      content_case{"<table><tr><td><hr></td></tr></table>", 0, ME_DCC_H_LINE}));

// The inner table has two cells of its own. If they were mapped, the list would be longer and b
// would move right; instead b sits at column 1, directly after the cell that holds the inner
// table.
TEST_F(TableMapTest, NestedTablesMakeNoEntries) {
  ASSERT_EQ(map("<table><tr><td><table><tr><td>x</td><td>y</td></tr></table></td><td>b</td></tr></table>"), 0);
  EXPECT_EQ(cells(), (std::vector<mapped_cell>{{0, 0, 1, 1}, {1, 0, 1, 1}}));
  EXPECT_EQ(table.err_flags, 0u);
}

// A single rule without a size gives the first hint; a rule of size 3, or two plain rules in one
// cell, gives the second. Masking with both bits also proves that the two hints are not set
// together.
TEST_F(TableMapTest, RulesInACellBecomeHints) {
  ASSERT_EQ(map("<table><tr><td><hr></td><td><hr size=3></td><td><hr><hr></td></tr></table>"), 0);
  EXPECT_EQ(nth(ME_TYPE_CELL, 0)->cf_flags & (ME_CF_HINT_HR_1 | ME_CF_HINT_HR_2), ME_CF_HINT_HR_1);
  EXPECT_EQ(nth(ME_TYPE_CELL, 1)->cf_flags & (ME_CF_HINT_HR_1 | ME_CF_HINT_HR_2), ME_CF_HINT_HR_2);
  EXPECT_EQ(nth(ME_TYPE_CELL, 2)->cf_flags & (ME_CF_HINT_HR_1 | ME_CF_HINT_HR_2), ME_CF_HINT_HR_2);
}

// A style for one cell with the border class it must produce. sf_flags is compared in full,
// entry_bits within the three border and background bits.
struct border_case {
  const char* style;
  uint32_t sf_flags;
  uint32_t entry_bits;
};

class BorderClass : public TableMapTest, public ::testing::WithParamInterface<border_case> {};

TEST_P(BorderClass, OfACell) {
  const border_case& c = GetParam();
  // The style is placed between double quotes in the tag, so a case may not contain a double quote
  // itself.
  ASSERT_EQ(map(std::string("<table><tr><td style=\"") + c.style + "\">a</td></tr></table>"), 0);
  const map_entry_s* cell = nth(ME_TYPE_CELL, 0);
  EXPECT_EQ(cell->sf_flags, c.sf_flags) << c.style;
  EXPECT_EQ(cell->flags & (ME_DCC_H_BORDERS | ME_DCC_V_BORDERS | ME_DCC_BACKGROUND), c.entry_bits) << c.style;
}

// Solid borders are split by width: thin, 1px and 2pt count as single, while 3px, thick and a
// style without a width count as heavy. As 2pt is about 2.67px, the boundary lies above that and
// no higher than 3px. A double style has its own class whatever its heavy width of 3px would give.
// A left border sets the vertical bit but leaves sf_flags at 0, and a background touches neither
// border bit.
INSTANTIATE_TEST_SUITE_P(
    Styles, BorderClass,
    ::testing::Values(border_case{"border-top-style: solid", ME_SF_TOP_BORDER_HEAVY, ME_DCC_H_BORDERS},
                      border_case{"border-top: 1px solid", ME_SF_TOP_BORDER_SINGLE, ME_DCC_H_BORDERS},
                      border_case{"border-top: 3px solid", ME_SF_TOP_BORDER_HEAVY, ME_DCC_H_BORDERS},
                      border_case{"border-top: 2pt solid", ME_SF_TOP_BORDER_SINGLE, ME_DCC_H_BORDERS},
                      border_case{"border-top: thick solid", ME_SF_TOP_BORDER_HEAVY, ME_DCC_H_BORDERS},
                      border_case{"border-top: thin solid", ME_SF_TOP_BORDER_SINGLE, ME_DCC_H_BORDERS},
                      border_case{"border-bottom: 3px double", ME_SF_BOTTOM_BORDER_DOUBLE, ME_DCC_H_BORDERS},
                      border_case{"border-bottom: 1px solid", ME_SF_BOTTOM_BORDER_SINGLE, ME_DCC_H_BORDERS},
                      border_case{"border-left: 1px solid", 0, ME_DCC_V_BORDERS},
                      border_case{"background-color: red", 0, ME_DCC_BACKGROUND}));

TEST_F(TableMapTest, ColumnRecordsGatherTheirCells) {
  // The map writes through this pointer into the array, so the array must live through both
  // mappings below. It is filled with 7, which no expectation uses, so an element the map left
  // alone cannot pass for a result.
  uint32_t widths[4] = {7, 7, 7, 7};
  table.width_list = widths;
  table.width_count = 4;
  ASSERT_EQ(map("<table><tr><td style=\"width:100px\" class=a>1</td><td class=b>2</td></tr>"
                "<tr><td style=\"width:120px\" class=A>3</td><td class=c>4</td></tr>"
                "<tr><td colspan=2>5</td></tr></table>"),
            0);
  // Records are kept per start column and span: column 0 with span 1, column 1 with span 1, and
  // column 0 with span 2. The spanning cell of the third row therefore gets a record of its own
  // and does not disturb the values gathered for the first column.
  ASSERT_EQ(table.column_count(), 3);
  const table_cell_s* first = table.column(table.find_discrete_column(0, 1));
  const table_cell_s* second = table.column(table.find_discrete_column(1, 1));
  const table_cell_s* spanning = table.column(table.find_discrete_column(0, 2));
  ASSERT_TRUE(first && second && spanning);
  // Two different widths, 100px and 120px, turn into the mixed marker. Class names are compared
  // without regard to case, so a and A agree and the first spelling stays, while b and c give the
  // text (mixed).
  EXPECT_EQ(first->width, PV_MIXED);
  EXPECT_STREQ(table.cell_string(first->class_name), "a");
  EXPECT_STREQ(table.cell_string(second->class_name), "(mixed)");
  EXPECT_EQ(first->flags & CELL_CONTENT, CELL_CONTENT);
  EXPECT_EQ(table.tl_rx, 0);
  EXPECT_NE(widths[0], 0u);
  EXPECT_EQ(widths[1], 0xFFFFFFFFu);  // a cell without a width
  // The grid has two columns, so this element belongs to none; the map sets it to 0 rather than
  // leaving the 7. That differs from the all-ones value of a column whose cell states no width.
  EXPECT_EQ(widths[2], 0u);
  // The key orders records by span, then position.
  ASSERT_EQ(table.column_key.size(), 3u);
  // The key holds indexes into the column records. Its order here is column 0 span 1, column 1
  // span 1, column 0 span 2, so the spanning record comes last although it starts further left
  // than the second.
  EXPECT_EQ(table.column(table.column_key[2]), spanning);

  // Flag 2 keeps the first width instead of marking the column mixed.
  ASSERT_EQ(map(source, MAP_MT_KEEP_FIRST_WIDTH), 0);
  // The record is looked up anew because the pointer in first was taken from the mapping before
  // this one.
  EXPECT_NE(table.column(table.find_discrete_column(0, 1))->width, PV_MIXED);
}

// A tag that repeats the one before it takes its properties from that
// reading; each of these differs from its neighbour in one value (or only
// in its place and kind) and must keep its own.
TEST_F(TableMapTest, RepeatedTagsKeepTheirOwnProperties) {
  uint32_t widths[4] = {};
  table.width_list = widths;
  table.width_count = 4;
  // The second cell differs from the first just by an extra blank inside its tag, the fourth from
  // the third by being a TH, the last cell of the third row by a column span. The fourth row puts
  // a tag with no attributes between two equal ones, so a class carried over from the neighbour
  // would show at once.
  ASSERT_EQ(map("<table>\n"
                "<tr bgcolor=red><td id=a style=\"width: 10%\">1</td><td id=a  style=\"width: 10%\">2</td>"
                "<td id=b style=\"width: 10%\">3</td></tr>\n"
                "<tr bgcolor=red><th id=b style=\"width: 10%\">4</th><td id=b style=\"width: 20%\">5</td>"
                "<td id=b style=\"width: 20%; border-bottom: 1px solid\">6</td></tr>\n"
                "<tr   bgcolor=red><td id=b style=\"border-bottom: 3px double\">7</td>"
                "<td id=b style=\"border-bottom: 3px double\" colspan=2>8</td></tr>\n"
                "<tr><td class=x>9</td><td>10</td><td class=x>11</td></tr>\n"
                "</table>"),
            0);
  // What a cell must hold after mapping, in document order. A null text stands for a property the
  // tag does not give; the other fields are compared under masks or, like sf_flags and span, in
  // full.
  struct expected_s {
    const char* id;
    const char* class_name;
    uint32_t width;  // percent, 0 none
    uint32_t head, sf_flags, borders, span;
  };
  const expected_s cells[] = {
      {"a", nullptr, 10, 0, 0, 0, 1},
      {"a", nullptr, 10, 0, 0, 0, 1},
      {"b", nullptr, 10, 0, 0, 0, 1},
      {"b", nullptr, 10, CELL_HEAD, 0, 0, 1},
      {"b", nullptr, 20, 0, 0, 0, 1},
      {"b", nullptr, 20, 0, ME_SF_BOTTOM_BORDER_SINGLE, ME_DCC_H_BORDERS, 1},
      {"b", nullptr, 0, 0, ME_SF_BOTTOM_BORDER_DOUBLE, ME_DCC_H_BORDERS, 1},
      {"b", nullptr, 0, 0, ME_SF_BOTTOM_BORDER_DOUBLE, ME_DCC_H_BORDERS, 2},
      {nullptr, "x", 0, 0, 0, 0, 1},
      {nullptr, nullptr, 0, 0, 0, 0, 1},
      {nullptr, "x", 0, 0, 0, 0, 1},
  };
  for (int n = 0; n < static_cast<int>(std::size(cells)); ++n) {
    const expected_s& want = cells[n];
    const map_entry_s* cell = nth(ME_TYPE_CELL, n);
    ASSERT_TRUE(cell) << n;
    // The text may come back null for a property that is absent, and both sides are turned into an
    // empty string before they are compared.
    const char* id = table.cell_string(cell->cell.id);
    const char* class_name = table.cell_string(cell->cell.class_name);
    EXPECT_STREQ(id ? id : "", want.id ? want.id : "") << n;
    EXPECT_STREQ(class_name ? class_name : "", want.class_name ? want.class_name : "") << n;
    // Percent widths are stored in hundredths with the unit in the same word: 10% is PT_PERCENT
    // with 1000, 20% is PT_PERCENT with 2000. The entry's ME_HAS_WIDTH bit must agree with the
    // value.
    EXPECT_EQ(cell->cell.width, want.width ? PT_PERCENT | (want.width * 100) : PV_DEFAULT) << n;
    EXPECT_EQ(cell->flags & ME_HAS_WIDTH, want.width ? ME_HAS_WIDTH : 0u) << n;
    EXPECT_EQ(cell->cell.flags & CELL_HEAD, want.head) << n;
    EXPECT_EQ(cell->sf_flags, want.sf_flags) << n;
    EXPECT_EQ(cell->flags & (ME_DCC_H_BORDERS | ME_DCC_V_BORDERS | ME_DCC_BACKGROUND), want.borders) << n;
    EXPECT_EQ(cell->cell.c_s, static_cast<int>(want.span)) << n;
  }
  // The first three rows have the same background, the last with extra blanks in its tag. The
  // fourth has a bare TR directly after them and must not inherit their colour, neither as a bit
  // nor as a stored text.
  for (int r = 0; r < 4; ++r) {
    const map_entry_s* row = nth(ME_TYPE_ROW, r);
    ASSERT_TRUE(row) << r;
    EXPECT_EQ(row->flags & ME_DCC_BACKGROUND, r < 3 ? ME_DCC_BACKGROUND : 0u) << r;
    EXPECT_EQ(row->cell.background_color != 0, r < 3) << r;
  }
  // The first width each column met, from cells read and cells repeated.
  EXPECT_EQ(widths[0], PT_PERCENT | 1000u);
  // This column meets 10% in the first row and 20% in the second; the later value does not replace
  // the first.
  EXPECT_EQ(widths[1], PT_PERCENT | 1000u);
  EXPECT_EQ(widths[2], PT_PERCENT | 1000u);
}

// The same text is mapped twice. By default width=50 counts; in the CSS mode that cell falls back
// to PV_DEFAULT and loses ME_HAS_WIDTH, while the 10% from the style of its neighbour still
// counts.
TEST_F(TableMapTest, CssWidthsModeIgnoresWidthAttributes) {
  ASSERT_EQ(map("<table><tr><td width=50>a</td><td style=\"width:10%\">b</td></tr></table>"), 0);
  EXPECT_NE(nth(ME_TYPE_CELL, 0)->cell.width, PV_DEFAULT);
  ASSERT_EQ(map(source, MAP_MT_CSS_WIDTHS), 0);
  EXPECT_EQ(nth(ME_TYPE_CELL, 0)->cell.width, PV_DEFAULT);
  EXPECT_EQ(nth(ME_TYPE_CELL, 0)->flags & ME_HAS_WIDTH, 0u);
  EXPECT_EQ(nth(ME_TYPE_CELL, 1)->flags & ME_HAS_WIDTH, ME_HAS_WIDTH);
}

// The _rx values are row numbers and the _mx values are indexes into the entry list, both taken
// from the first header cell and the first data cell. index_of turns an entry pointer back into
// such an index.
TEST_F(TableMapTest, HeaderAndDataRowsAreNoted) {
  ASSERT_EQ(map("<table><tr><th>h</th></tr><tr><td>a</td></tr></table>"), 0);
  EXPECT_EQ(table.th_rx, 0);
  EXPECT_EQ(table.th_mx, index_of(nth(ME_TYPE_CELL, 0)));
  EXPECT_EQ(table.td_rx, 1);
  EXPECT_EQ(table.td_mx, index_of(nth(ME_TYPE_CELL, 1)));
  EXPECT_EQ(nth(ME_TYPE_ROW, 0)->flags & ME_DCC_TH, ME_DCC_TH);
  EXPECT_EQ(nth(ME_TYPE_CELL, 0)->cell.flags & CELL_HEAD, CELL_HEAD);
}

TEST_F(TableMapTest, AClearingBreakAfterTheTableIsItsFloatBreak) {
  ASSERT_EQ(map("<table><tr><td>a</td></tr></table>\n<br clear=all>\nafter"), 0);
  EXPECT_EQ(table.float_break, 1);
  EXPECT_EQ(table.fb_sy, 1);
  EXPECT_EQ(table.fb_sx, 0);
  EXPECT_EQ(table.t_ey, 1);
  ASSERT_EQ(map("<table><tr><td>a</td></tr></table><br>"), 0);
  EXPECT_EQ(table.float_break, 0);
  EXPECT_EQ(table.fb_sx, -1);
}

TEST_F(TableMapTest, CaretDataNamesTheCellAtTheCaret) {
  const std::string html = "<table><tr><td>a</td><td>bcd</td></tr></table>";
  const text_position at = find_in(html, "cd");
  // The caret is given before the map is made, since the caret's row and cell are noted during
  // mapping.
  table.set_caret(at.x, at.y);
  ASSERT_EQ(map(html), 0);
  EXPECT_EQ(table.c_rx, 0);
  // For this cell, whose grid column is 1, c_cx is 2, so it must not be used as a grid column.
  EXPECT_EQ(table.c_cx, 2);
  EXPECT_EQ(table.caret_cell_entry, index_of(nth(ME_TYPE_CELL, 1)));
  EXPECT_EQ(table.caret_row_entry, index_of(nth(ME_TYPE_ROW, 0)));
}

TEST_F(TableMapTest, ElementCopiesComeBack) {
  ASSERT_EQ(map("<table border=1><tr class=x><td id=c1>a</td></tr></table>"), 0);
  sgml_element element;
  // The receiving element gets the same DTD as the map's own parser before a copy is put into it.
  element.set_dtd(table.get_access()->get_dtd());
  const int cell = index_of(nth(ME_TYPE_CELL, 0));
  ASSERT_EQ(table.map_get_element(cell, &element), 0);
  char id[32] = {};
  ASSERT_GE(element.get_parameter(0x300000B1u, id, sizeof id), 0);
  EXPECT_STREQ(id, "c1");
  // End tags keep no element copy, so asking for one fails with ERROR_EOD. Code that walks all
  // entries has to expect this answer for them.
  EXPECT_EQ(table.map_get_element(index_of(nth(ME_TYPE_CELL | ME_TYPE_CLOSE_FLAG, 0)), &element), ERROR_EOD);
  EXPECT_STREQ(table.cell_string(nth(ME_TYPE_CELL, 0)->cell.id), "c1");
  EXPECT_STREQ(table.cell_string(nth(ME_TYPE_ROW, 0)->cell.class_name), "x");
}

// The result list that report_errors shows (offscreen): its caption and
// rows, read once it is up, then answered with the button given.
struct shown_list {
  std::string caption;
  std::vector<std::string> rows;
  int answer = IDOK;
  bool seen = false;
};
// A timer procedure has no argument for data of its own, so the list under watch is passed through
// this global. The procedures use it without a null test, which means it must be set before the
// timers start and cleared after they are stopped.
shown_list* watched_list = nullptr;

// Runs from the message loop of the open list. Until a window with the expected caption exists it
// returns and lets the timer tick again; once found, the timer is stopped first, so the rows are
// collected one time. The caption in shown_list must therefore equal the window's title exactly.
void read_and_answer_list(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = FindWindowA(nullptr, watched_list->caption.c_str());
  if (!dialog) return;
  KillTimer(nullptr, timer);
  for (int r = 0; r < dc_ctrl::get_row_count(dialog, 201); ++r) {
    char text[1100] = {};
    dc_ctrl::get_cell_text(dialog, 201, r, 0, text);
    watched_list->rows.push_back(text);
  }
  watched_list->seen = true;
  // Posted rather than sent, so the list handles the button after this procedure has returned and
  // not while it is still being read.
  PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(watched_list->answer), 0);
}

// Keeps a test from waiting without end: if the list is still open after 8 seconds, it is
// cancelled. Unless the reader had run, seen is still false and the test fails on that.
void close_list_late(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (HWND dialog = FindWindowA(nullptr, watched_list->caption.c_str())) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

// Shows the errors while two timers watch, one that reads and answers the list and one that closes
// it late. report_errors does not return until its list is answered, so both timers must be
// running before the call.
int report_shown(html_table_map& table, shown_list* list, const char* caption, const char* trailer) {
  // The last argument 0 leaves a platform already chosen in the environment as it is.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  watched_list = list;
  UINT_PTR reader = SetTimer(nullptr, 0, 60, read_and_answer_list);
  UINT_PTR dog = SetTimer(nullptr, 0, 8000, close_list_late);
  const int result = table.report_errors(caption, trailer);
  // Both timers are stopped here because they may still be running, as when there were no errors
  // and no list opened. Clearing watched_list before this would leave a tick with a null pointer.
  KillTimer(nullptr, reader);
  KillTimer(nullptr, dog);
  watched_list = nullptr;
  return result;
}

TEST_F(TableMapTest, ErrorTextsFollowTheBits) {
  char text[512];
  // The texts come in the map's own order, not in the order the bits are written here, and each
  // ends with a carriage return, the last one too.
  ASSERT_GT(html_table_map::get_error_text(MAP_ERROR_TABLE_CLOSE | MAP_ERROR_ROW_NEST, text, sizeof text), 0);
  EXPECT_STREQ(text, "Row Nesting Error\rFailure to Close Table\r");
}

// The errors go to a result list: one row per error, an empty row, then
// the trailer; the list's answer is the result. No errors shows nothing.
TEST_F(TableMapTest, ErrorsAreShownInAResultList) {
  ASSERT_EQ(map("<table><tr><td>a</td></tr>"), 0);
  shown_list list{"Table Map Errors", {}, IDOK, false};
  // A null caption gives the title "Table Map Errors", the one the reader looks for.
  EXPECT_EQ(report_shown(table, &list, nullptr, "at line 1"), 0);
  EXPECT_TRUE(list.seen);
  EXPECT_EQ(list.rows, (std::vector<std::string>{"Failure to Close Table", "", "at line 1"}));

  shown_list cancelled{"Errors in Table", {}, IDCANCEL, false};
  EXPECT_EQ(report_shown(table, &cancelled, "Errors in Table", nullptr), ERROR_CANCEL);
  EXPECT_TRUE(cancelled.seen);

  ASSERT_EQ(map("<table><tr><td>a</td></tr></table>"), 0);
  shown_list none{"Caption", {}, IDOK, false};
  // Without errors the call returns 0, the same value as an accepted list; seen is what tells the
  // two apart.
  EXPECT_EQ(report_shown(table, &none, "Caption", nullptr), 0);
  EXPECT_FALSE(none.seen);
}

// Having no document is reported as ERROR_CONDITION. With a document, a place that holds no table,
// a line past the end and a column past the line all give ERROR_EOD, and none of them leaves
// entries behind.
TEST_F(TableMapTest, BadPositionsAndNoDocument) {
  html_table_map empty;
  EXPECT_EQ(empty.map_table(0, 0, 0), ERROR_CONDITION);
  uint64_t f = MD_MAP_KEEP_TABS;
  ASSERT_EQ(document.map_string("<p>no table</p>", &f, nullptr), 0);
  ASSERT_EQ(table.set_mapped_data(&document), 0);
  EXPECT_EQ(table.map_table(0, 0, 0), ERROR_EOD);
  EXPECT_EQ(table.map_table(0, 5, 0), ERROR_EOD);
  EXPECT_EQ(table.map_table(200, 0, 0), ERROR_EOD);
  EXPECT_EQ(table.entry_count(), 0);
}

// A cell's properties, content bits and element copy, without its place.
std::string cell_reading(html_table_map& map, int i) {
  // Strings are put in as text, not as pool offsets, because two maps holding the same text may
  // keep it at different offsets. Grid and tag positions are left out for the same comparison
  // between a large table and a table of one cell.
  const map_entry_s& e = *map.entry(i);
  // Offset 0 means no text and reads as empty, while a nonzero offset that yields nothing reads as
  // a question mark, so the two cannot be taken for each other.
  const auto text = [&](int32_t offset) {
    const char* t = offset ? map.cell_string(offset) : "";
    return std::string(t ? t : "?");
  };
  const table_cell_s& c = e.cell;
  std::ostringstream out;
  out << "f=" << e.flags << " sf=" << e.sf_flags << " bg=" << text(c.background_color) << " class=" << text(c.class_name)
      << " title=" << text(c.title) << " abbr=" << text(c.abbr) << " axis=" << text(c.axis) << " id=" << text(c.id)
      << " headers=" << text(c.headers) << " ta=" << c.text_align << " va=" << c.vertical_align << " w=" << c.width
      << " cs=" << c.colspan << " rs=" << c.rowspan << " scope=" << c.scope << " span=" << c.c_s << "/" << c.r_s
      << " cf=" << c.flags;
  // This is the parser's own element, and reading the copy overwrites what it held.
  sgml_element& element = map.get_access()->element;
  // The buffer starts zeroed, so an entry without an element copy gives an empty tag text.
  std::vector<char> tag(4096);
  if (map.map_get_element(i, &element) >= 0) element.element_to_string(tag.data(), static_cast<int>(tag.size()));
  out << " tag=" << tag.data();
  return out.str();
}

// Cells whose tags come back among others (more kinds than the map keeps
// read) take the properties and copies that reading each tag on its own
// gives.
TEST_F(TableMapTest, CellTagsMetAgainAmongOthersReadAsTheirOwn) {
  const std::vector<std::string> tags = {"<td class=\"a\" align=right>",
                                         "<td style=\"width: 20%; background-color: #eee\">",
                                         "<td colspan=2 title=\"t\">",
                                         "<td valign=top abbr=\"x\">",
                                         "<td id=\"i\">",
                                         "<td width=\"30\">",
                                         "<td style=\"text-align: center\">",
                                         "<td headers=\"h\" axis=\"ax\">",
                                         "<td scope=row>",
                                         "<td nowrap>",
                                         "<td>",
                                         "<th class=\"a\" align=right>",
                                         "<th>"};
  std::string html = "<table>\n";
  std::vector<size_t> order;
  for (size_t r = 0; r < 14; ++r) {
    html += r % 3 == 0 ? "<tr class=\"odd\">" : "<tr>";
    for (size_t c = 0; c < 5; ++c) {
      // Mixes the tags so that each kind returns after others. Row 0 takes kinds 0, 5, 10, 2 and
      // 7. In row 8 the step is 5 + 8 = 13, the number of kinds, so all five cells take kind 11:
      // the same table thus also has runs of one repeated tag.
      const size_t k = (r * 3 + c * 5 + r * c) % tags.size();
      order.push_back(k);
      // The third character tells TH from TD and picks the matching end tag.
      html += tags[k] + "x" + (tags[k][2] == 'h' ? "</th>" : "</td>");
    }
    html += "</tr>\n";
  }
  html += "</table>";
  ASSERT_EQ(map(html), 0);
  std::vector<std::string> mapped;
  for (int i = 0; i < table.entry_count(); ++i)
    if ((table.entry(i)->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) == ME_TYPE_CELL)
      mapped.push_back(cell_reading(table, i));
  // order was filled in document order and the entries are walked in the same order, so equal
  // sizes let both lists be compared by one index.
  ASSERT_EQ(mapped.size(), order.size());
  for (size_t n = 0; n < order.size(); ++n) {
    SCOPED_TRACE(tags[order[n]]);
    const std::string alone = "<table><tr>" + tags[order[n]] + "x</td></tr></table>";
    mapped_data own;
    uint64_t f = MD_MAP_KEEP_TABS;
    ASSERT_EQ(own.map_string(alone.c_str(), &f, nullptr), 0);
    html_table_map single;
    ASSERT_EQ(single.set_mapped_data(&own), 0);
    ASSERT_EQ(single.map_table(0, 0, 0), 0);
    // The entries of such a table begin with TABLE and TR, which puts the cell at index 2.
    ASSERT_EQ(single.entry(2)->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG), ME_TYPE_CELL);
    EXPECT_EQ(mapped[n], cell_reading(single, 2));
  }
}

// There are 301 tables open at the end of the text. The inner ones make no entries, so a single
// cell remains, and the unclosed end is reported as an error while the mapping itself still
// returns 0.
TEST_F(TableMapTest, DeepNestingAndUnclosedTagsNeverHang) {
  std::string html = "<table><tr><td>";
  for (int i = 0; i < 300; ++i) html += "<table><tr><td>";
  html += "x";
  ASSERT_EQ(map(html), 0);
  EXPECT_EQ(cells().size(), 1u);
  EXPECT_EQ(table.err_flags & MAP_ERROR_TABLE_CLOSE, MAP_ERROR_TABLE_CLOSE);
}

// The room taken before a map is made: never fewer entries than the map
// makes, and no more than the table's own tags however much follows it.
TEST_F(TableMapTest, TagEstimateCoversTheEntriesAndStopsAtTheTablesEnd) {
  // Holds six tags. Three copies follow each table, so an estimate that ran on past the table's
  // end would exceed its limit by up to 18.
  const std::string tail = "<p>after</p><div><b>x</b></div>\n";
  // A table and the number of tags in it, nested tables and unknown names included. The nested
  // case allows 12 although the map makes 6 entries, since the inner table's tags are counted but
  // not mapped.
  struct row {
    const char* name;
    std::string html;
    size_t most;
  };
  std::string many_rows = "<TABLE border=1>\n";
  for (int i = 0; i < 200; ++i) many_rows += "<TR><TD>a<b>" + std::to_string(i) + "</b></TD><td>b</td></TR>\n";
  many_rows += "</Table>";
  // More lines than the estimate reads at a time.
  std::string many_lines = "<table>\n";
  for (int i = 0; i < 600; ++i) many_lines += "<tr><td>" + std::to_string(i) + "</td></tr>\n";
  many_lines += "</table>";
  const std::vector<row> rows = {
      {"one_cell", "<table><tr><td>x</td></tr></table>", 6},
      {"mid_line_start", "<p>lead</p> <table><tr><td>x</td><td>y</td></tr></table>", 8},
      {"across_lines", "<table>\n<tr>\n<td>x\n</td></tr>\n</table>", 6},
      {"nested", "<table><tr><td><table><tr><td>in</td></tr></table></td></tr></table>", 12},
      {"names_like_table", "<table><tr><td><tablex>x</tablex></td></tr></table>", 8},
      {"upper_case_rows", many_rows, 2 + 200 * 8},
      {"many_lines", many_lines, 2 + 600 * 4},
      {"unclosed", "<table><tr><td>x", 3},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string html = r.html + "\n" + tail + tail + tail;
    map(html);
    // Searched in lower case so that the upper case TABLE is found too; the positions are the same
    // in both spellings.
    const text_position at = find_in(lower(html), "<table");
    const size_t estimate = html_table_map::estimate_table_tags(&document, at.x, at.y);
    EXPECT_GE(estimate, static_cast<size_t>(table.entry_count()));
    // An unclosed table runs to the document's end, as its map does.
    EXPECT_LE(estimate, std::string(r.name) == "unclosed" ? r.most + 3 * 6 : r.most);
    // From inside the table (its first row) with the table open: the
    // entries after its start tag, and no more than from its start.
    const text_position row_at = find_in(lower(html), "<tr");
    // The 1 says that one table is already open at this position, so the first unmatched end tag
    // ends the count. The start tag lies before it, hence one entry fewer in the lower limit.
    const size_t rest = html_table_map::estimate_table_tags(&document, row_at.x, row_at.y, 1);
    EXPECT_GE(rest, static_cast<size_t>(table.entry_count() - 1));
    EXPECT_LE(rest, estimate);
  }
  // A map that takes no room from the map before it reserves the rest of
  // the table once its first room is full, and maps it as one that did.
  ASSERT_EQ(map(many_lines), 0);
  ASSERT_EQ(table.entry_count(), 2 + 600 * 4);
  // Drops the buffers kept by the thread, so the next map starts without room and has to grow on
  // its own. The fixture's table is still alive and keeps its entries for the comparison.
  html_table_map::release_kept_buffers();
  html_table_map fresh;
  ASSERT_EQ(fresh.set_mapped_data(&document), 0);
  ASSERT_EQ(fresh.map_table(0, 0, 0), 0);
  ASSERT_EQ(fresh.entry_count(), table.entry_count());
  // Compares the entries byte for byte, offsets into the string pool included. The equal counts
  // asserted above keep the length within both lists.
  EXPECT_EQ(std::memcmp(fresh.entry(0), table.entry(0), sizeof(map_entry_s) * static_cast<size_t>(table.entry_count())),
            0);
  // No document, a negative line and a line past the end each give 0.
  EXPECT_EQ(html_table_map::estimate_table_tags(nullptr, 0, 0), 0u);
  EXPECT_EQ(html_table_map::estimate_table_tags(&document, 0, -1), 0u);
  EXPECT_EQ(html_table_map::estimate_table_tags(&document, 0, 1000), 0u);
}

TEST_F(TableMapTest, ContextOfAPositionInANestedTable) {
  const std::string html =
      "<table><tr><td>out<table><tr><td>in</td></tr></table></td></tr></table>";
  ASSERT_EQ(map(html), 0);
  // Filled from the innermost table outwards, with the return value as the number of tables around
  // the position. The record after the last one is marked by t_no 0 and t_sx -1.
  table_context_s context[MAP_CONTEXT_RECORDS];
  const text_position at = find_in(html, "in");
  ASSERT_EQ(table.get_context(at.x + 1, at.y, context), 2);
  const text_position inner_table = find_in(html, "<table", 1);
  const text_position outer_cell = find_in(html, "<td>");
  EXPECT_EQ(context[0].t_no, 2);
  EXPECT_EQ(context[0].t_sx, inner_table.x);
  EXPECT_EQ(context[0].c_sx, find_in(html, "<td>", 1).x);
  EXPECT_EQ(context[0].r_sx, find_in(html, "<tr>", 1).x);
  EXPECT_EQ(context[0].in_text, 1);
  // The lr_ and lc_ values stay -1 when the position lies inside a row and a cell, where the r_
  // and c_ values give the start tags.
  EXPECT_EQ(context[0].lr_sx, -1);
  EXPECT_EQ(context[0].lc_sx, -1);
  EXPECT_EQ(context[1].t_no, 1);
  EXPECT_EQ(context[1].t_sx, 0);
  EXPECT_EQ(context[1].c_sx, outer_cell.x);
  EXPECT_EQ(context[1].r_sx, find_in(html, "<tr>").x);
  EXPECT_EQ(context[2].t_no, 0);
  EXPECT_EQ(context[2].t_sx, -1);

  // Between rows the table is the innermost element: the last row and cell seen.
  const std::string rows = "<table><tr><td>a</td></tr> <tr><td>b</td></tr></table>";
  ASSERT_EQ(map(rows), 0);
  const text_position between = find_in(rows, " <tr>");
  ASSERT_EQ(table.get_context(between.x + 1, between.y, context), 1);
  // The position is 27, just after the blank between the rows. The row seen last starts at 7 and
  // its cell at 11.
  EXPECT_EQ(context[0].lr_sx, 7);
  EXPECT_EQ(context[0].lc_sx, 11);

  EXPECT_EQ(table.get_context(0, 50, context), ERROR_PARAMETER);
  html_table_map unbound;
  EXPECT_EQ(unbound.get_context(0, 0, context), ERROR_PARAMETER);
}

// The map's entry list against a vector doing the same: growth keeps the
// entries, inserts of copies and of runs land where a vector puts them,
// also when what is inserted lies in the list itself and the list grows
// under it, and an entry built in place is added as it was built.
TEST(TableMapEntries, ListKeepsWhatAVectorWould) {
  // Spreads the number over several fields in different forms, so an entry copied from a wrong
  // offset differs from each entry expected.
  const auto make = [](int n) {
    map_entry_s e{};
    e.token = static_cast<uint32_t>(n);
    e.tag_sx = n * 3;
    e.directive = -n;
    return e;
  };
  const auto same = [](const map_entry_list& list, const std::vector<map_entry_s>& model) {
    if (list.size() != model.size()) return false;
    for (size_t i = 0; i < model.size(); ++i)
      if (std::memcmp(&list[i], &model[i], sizeof(map_entry_s)) != 0) return false;
    return true;
  };
  map_entry_list list;
  std::vector<map_entry_s> model;
  int next = 1;
  for (int round = 0; round < 40; ++round) {
    switch (round % 5) {
      case 0:  // pushes past the room
        for (int k = 0; k < 7; ++k, ++next) {
          list.push_back(make(next));
          model.push_back(make(next));
        }
        break;
      case 1: {  // copies of one of its own entries, near the front
        // The value passed to the list is a reference to its own last entry, which the insert
        // moves or reallocates, so the list must take a copy before it shifts anything. In round 1
        // there are 7 entries: five copies of entry 6 go in at 2, making 12. Round 0 always pushes
        // first, so size - 1 cannot wrap.
        const size_t at = model.size() / 3, from = model.size() - 1;
        list.insert(list.begin() + at, 5, list[from]);
        model.insert(model.begin() + static_cast<long>(at), 5, model[from]);
        break;
      }
      case 2: {  // a run of its own entries into its middle, with room or growing
        // The run reaches across the insertion point. In round 2, with 12 entries, entries 3 to 6
        // go in at 6, so part of the run lies before the gap and part behind it.
        const size_t at = model.size() / 2, first = model.size() / 4, last = first + model.size() / 3;
        // Reserving may move the entries, so it comes before the iterators are taken. The odd
        // rounds skip it and may grow during the insert.
        if (round % 2 == 0) list.reserve(list.size() * 2);
        list.insert(list.begin() + at, list.begin() + first, list.begin() + last);
        // A vector does not allow inserting a range of itself, so the model copies the run first.
        const std::vector<map_entry_s> run(model.begin() + static_cast<long>(first),
                                           model.begin() + static_cast<long>(last));
        model.insert(model.begin() + static_cast<long>(at), run.begin(), run.end());
        break;
      }
      case 3: {  // a run of another list at the end
        map_entry_list other;
        // These numbers start at 1030, far above what next reaches, so entries from the other list
        // cannot be mistaken for the list's own.
        for (int k = 0; k < 3; ++k) other.push_back(make(1000 + round * 10 + k));
        list.insert(list.end(), other.begin(), other.end());
        for (const map_entry_s& e : other) model.push_back(e);
        break;
      }
      default: {  // built in place
        // next_slot hands out the place after the last entry, so the room must exist beforehand.
        // The slot counts as an entry once add_slot is called, and nothing may make the list grow
        // in between, as slot would then point to the old room.
        list.reserve(list.size() + 1);
        map_entry_s* slot = list.next_slot();
        *slot = make(next);
        slot->flags = 7;
        list.add_slot();
        model.push_back(make(next++));
        model.back().flags = 7;
      }
    }
    ASSERT_TRUE(same(list, model)) << "round " << round;
  }
  map_entry_list copy(list);
  EXPECT_TRUE(same(copy, model));
  map_entry_list moved(std::move(copy));
  EXPECT_TRUE(same(moved, model));
  // A list that has been moved from is empty and can be assigned to again, which the next line
  // does.
  EXPECT_TRUE(copy.empty());
  copy = moved;
  EXPECT_TRUE(same(copy, model));
  copy.clear();
  EXPECT_TRUE(copy.empty());
  EXPECT_GE(copy.capacity(), model.size());  // cleared, the room stays
}

}  // namespace
