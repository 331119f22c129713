// Loading tables into the cell array: positions, spans, styles, rules,
// images and tabbed text.
#include "FrameWork/Translate/exchange/tests/table_exchange_fixture.h"

#include "FrameWork/Support/documents/edit_data_exchange.h"

namespace {

// A failed load must return before it touches the arrays of the load before it. The first table
// stays loaded, and its texts and counts are compared again after two positions that hit no table.
TEST_F(TableExchangeTest, APositionOutsideAnyTableLeavesTheObjectAlone) {
  // The fixture writes a table as one string, with "|" between cells and "/" between rows. texts()
  // gives the cell array back in the same form, so "a|b/c|d" is two rows of two cells.
  const std::string page = "<p>before</p>\n" + table_of("a|b/c|d") + "<p>after</p>\n";
  ASSERT_GE(load(page), 0);
  ASSERT_EQ(texts(), "a|b/c|d");
  const int columns = exchange.column_count, rows = exchange.row_count;
  int x = 0, y = 0;
  position_of("after", &x, &y);
  EXPECT_EQ(exchange.load_html_table(&document, x, y, &area), ERROR_SOFT);
  EXPECT_EQ(exchange.load_html_table(&document, 0, 999, nullptr), ERROR_SOFT);
  EXPECT_EQ(texts(), "a|b/c|d");
  EXPECT_EQ(exchange.column_count, columns);
  EXPECT_EQ(exchange.row_count, rows);
}

TEST_F(TableExchangeTest, ColumnCountComesFromSingleSpans) {
  struct span_case {
    const char* html;
    int columns;
  } cases[] = {
      {"<table><tr><td colspan=2>wide</td></tr><tr><td>a</td><td>b</td></tr></table>", 2},
      {"<table><tr><td colspan=2>wide</td><td>x</td></tr></table>", 3},
      {"<table><tr><td>a</td><td>b</td><td>c</td><td>d</td></tr></table>", 4},
  };
  // The second table has no row made up of single cells, so its count has to come from the span: 2
  // for the wide cell plus 1 for "x" gives 3.
  for (const span_case& c : cases) {
    ASSERT_GE(load(c.html), 0) << c.html;
    EXPECT_EQ(exchange.column_count, c.columns) << c.html;
  }
  // A row span is counted in row_span_count and leaves the column span at 1, so the two kinds of
  // span must not be mixed up when columns are counted.
  ASSERT_GE(load("<table><tr><td rowspan=3>r</td><td>a</td></tr><tr><td>b</td></tr></table>"), 0);
  EXPECT_EQ(exchange.row_span_count, 1);
  EXPECT_EQ(exchange.cell(0)->c_span, 1);
  // The area is the table's range, from its start tag to its end.
  EXPECT_EQ(area.start_x, 0);
  EXPECT_EQ(area.start_y, 0);
}

// r_x numbers the rows that hold cells, not the TR tags. "b" stands in the fourth TR, yet its r_x
// is 1, because the empty first and third rows take no number.
TEST_F(TableExchangeTest, RowsWithoutCellsAreNotCounted) {
  ASSERT_GE(load("<table><tr></tr><tr><td>a</td></tr><tr></tr><tr><td>b</td></tr></table>"), 0);
  ASSERT_EQ(exchange.cell_count(), 2);
  EXPECT_EQ(exchange.cell(0)->r_x, 0);
  EXPECT_EQ(exchange.cell(1)->r_x, 1);
}

TEST_F(TableExchangeTest, AStructuralErrorSetsBit31) {
  // The cell, the row and the table are all left open. The result is a set of bits whose top bit
  // makes the int negative, so the usual test for a value of at least 0 catches it. The casts to
  // unsigned let the single bits be tested.
  const int rc = load("<table><tr><td>open");
  EXPECT_LT(rc, 0);
  EXPECT_NE(static_cast<uint32_t>(rc) & 2u, 0u);
  EXPECT_NE(static_cast<uint32_t>(rc) & 0x80000000u, 0u);
}

TEST_F(TableExchangeTest, BackgroundsAndBordersOfCells) {
  ASSERT_GE(load("<table><tr style=\"background-color: yellow\"><td>inherits</td>"
                 "<td style=\"background-color: red\">own</td></tr>"
                 "<tr><td style=\"border-top-style: double\">double top</td>"
                 "<td style=\"border-bottom: 1px solid\">solid bottom</td>"
                 "<td style=\"border-bottom: 3px solid\">heavy bottom</td></tr></table>"),
            0);
  // A background set on the row reaches a cell that has none of its own, and TEC_CF_ROW_BACKGROUND
  // records where it came from. A cell's own colour wins and leaves that flag clear.
  const tec_cell_s* inherits = find("inherits");
  const tec_cell_s* own = find("own");
  ASSERT_TRUE(inherits && own);
  EXPECT_STREQ(inherits->background, "yellow");
  EXPECT_NE(inherits->cell_flags & TEC_CF_ROW_BACKGROUND, 0u);
  EXPECT_STREQ(own->background, "red");
  EXPECT_EQ(own->cell_flags & TEC_CF_ROW_BACKGROUND, 0u);
  const tec_cell_s* top = find("double top");
  const tec_cell_s* bottom = find("solid bottom");
  ASSERT_TRUE(top && bottom);
  // ul_flags packs several rules into one word: the bottom rule sits in bits 0 and 1, the top rule
  // in bits 16 and 17. Mask the right pair before comparing, or another rule on the same cell
  // upsets the test.
  EXPECT_EQ(top->ul_flags & 0x30000u, TEC_UL_TOP_DOUBLE);
  EXPECT_EQ(bottom->ul_flags & 3u, TEC_UL_BOTTOM_SINGLE);
  // A heavy rule is drawn double.
  EXPECT_EQ(find("heavy bottom")->ul_flags & 3u, TEC_UL_BOTTOM_DOUBLE);
}

TEST_F(TableExchangeTest, CellTextsAndContentFlags) {
  ASSERT_GE(load("<table><tr><td>  lead and trail&nbsp;&nbsp; </td><td><img src=\"a.png\"></td>"
                 "<td><sup>(a)</sup></td><td>AT&amp;T &#x263A;</td></tr></table>"),
            0);
  ASSERT_EQ(exchange.cell_count(), 4);
  // Blanks at both ends go, and the no-break spaces written as entities count as blanks here too.
  EXPECT_STREQ(exchange.cell_text(exchange.cell(0)), "lead and trail");
  const tec_cell_s* image = exchange.cell(1);
  EXPECT_NE(image->cell_flags & TEC_CF_NOT_PLAIN, 0u);
  EXPECT_EQ(image->style.mix, 1u);
  EXPECT_NE(exchange.cell(2)->cell_flags & TEC_CF_FOOTNOTE_MARK, 0u);
  EXPECT_NE(exchange.cell(3)->cell_flags & TEC_CF_KEEP_ENTITIES, 0u);
  // Profiling types the image cell as text although it has no words. The pointer taken before this
  // call is read after it, so the test relies on the cells staying in place while they are typed.
  ASSERT_GE(exchange.create_cell_array_profile(), 0);
  EXPECT_EQ(image->cell_flags & ME_CF_TYPE_MASK, ME_CF_TYPE_TEXT);
}

TEST_F(TableExchangeTest, AnImageCellIsWrittenFromItsSource) {
  ASSERT_GE(load(table_of("Logo|<img src=\"logo.png\" alt=\"x\">/Revenue|1,234")), 0);
  ASSERT_GE(analyse(), 0);
  const std::string out = html();
  // The tag must come back character for character, with its lower case name and its quotes,
  // although the writer's own tags are in upper case.
  EXPECT_NE(out.find("<img src=\"logo.png\" alt=\"x\">"), std::string::npos) << out;
}

TEST_F(TableExchangeTest, TabbedTextGivesCellsPerLine) {
  open("<p>a&#9;b&#9;c</p>\n<p>d&#9;e</p>\n");
  // An end of -1, -1 stands for the end of the document, so both paragraphs are loaded.
  edit_area_s all{0, 0, -1, -1};
  tec_stats_s stats{};
  ASSERT_EQ(exchange.load_html_tabbed(nullptr, &all, &stats), 0);
  // Two tabs in the first line and one in the second make 3. A line has one cell more than it has
  // tabs, which gives 3 + 2 cells, and the longer line sets the column count.
  EXPECT_EQ(stats.tabs, 3);
  EXPECT_EQ(texts(), "a|b|c/d|e");
  EXPECT_EQ(exchange.cell(2)->c_x, 2);
  EXPECT_EQ(exchange.cell(2)->r_x, 0);
  EXPECT_EQ(exchange.column_count, 3);
  EXPECT_EQ(exchange.row_count, 2);
  EXPECT_NE(exchange.cell(0)->cell_flags & TEC_CF_KEEP_ENTITIES, 0u);
}

TEST_F(TableExchangeTest, TabbedTextStylesEntitiesAndRows) {
  open("<p style=\"border-bottom-style: double; font-weight: bold\">Total&#9;&mdash;&#9;<u>1,234</u></p>\n"
       "<table><tr><td>x</td><td>y</td></tr></table>\n");
  edit_area_s all{0, 0, -1, -1};
  tec_stats_s stats{};
  ASSERT_EQ(exchange.load_html_tabbed(nullptr, &all, &stats), 0);
  // The dash entity becomes the single byte 0x97, the em dash of Windows-1252. The row of the real
  // table inside the area follows the tabbed line as a row of its own.
  EXPECT_EQ(texts(), "Total|\x97|1,234/x|y");
  const tec_cell_s* total = find("Total");
  ASSERT_TRUE(total);
  // 0xFFFFFFFF marks a style value that was not set, so anything else means that the bold of the
  // paragraph reached the cell.
  EXPECT_NE(total->style.weight, 0xFFFFFFFFu);
  // The line's rule carries to every cell of the line.
  EXPECT_EQ(total->ul_flags & 3u, TEC_UL_BOTTOM_DOUBLE);
  EXPECT_NE(find("1,234")->ul_flags & 3u, 0u);
  EXPECT_EQ(stats.structure_lines >= 1, true);
}

TEST_F(TableExchangeTest, TabbedTextNeedsItsWorkPointers) {
  open("<p>a&#9;b</p>");
  edit_area_s all{0, 0, -1, -1};
  exchange.parse = nullptr;
  EXPECT_EQ(exchange.load_html_tabbed(nullptr, &all, nullptr), ERROR_CONDITION);
  // The pointer is put back before the next calls, so that they fail for the missing area and not
  // for the missing parser.
  exchange.parse = &access.parse;
  // Without an area the exchange must have exactly one selected area.
  edit_data_exchange none;
  EXPECT_EQ(exchange.load_html_tabbed(&none, nullptr, nullptr), ERROR_CONDITION);
  EXPECT_EQ(exchange.load_html_tabbed(nullptr, nullptr, nullptr), ERROR_CONDITION);
}

}  // namespace

namespace {

// Hostile tables: each loads to a result code or a table of the right
// size, runs the whole pipeline and never changes the document.
TEST_F(TableExchangeTest, BadTablesRunThroughThePipeline) {
  std::string wide = "<table><tr>";
  // Each cell holds its own number, so this one row gives thousands of amount columns, while the
  // tall table below keeps to two columns and grows in rows.
  for (int i = 0; i < 3000; ++i) wide += "<td>" + std::to_string(i) + "</td>";
  wide += "</tr></table>";
  std::string tall = "<table>";
  for (int i = 0; i < 3000; ++i) tall += "<tr><td>Row " + std::to_string(i) + "</td><td>$" + std::to_string(i) + "</td></tr>";
  tall += "</table>";
  const std::string megabyte = "<table><tr><td>" + std::string(1 << 20, 'x') + "</td><td>1</td></tr></table>";
  const struct {
    const char* name;
    std::string html;
    int cells;  // -1: not checked
  } cases[] = {
      {"thousands of columns", wide, 3000},
      {"thousands of rows", tall, 6000},
      {"a megabyte cell", megabyte, 2},
      {"a row span without end", "<table><tr><td rowspan=99999>a</td><td>1</td></tr><tr><td>2</td></tr></table>", 3},
      {"broken entities", "<table><tr><td>&amp &#xZZ; &#99999999; &bogus;</td><td>&#</td></tr></table>", 2},
      {"broken UTF-8", "<table><tr><td>\xC3\x28 \xE2\x82 \xF0\x9F\x98 \xFF</td><td>\xC2\xA0" "5</td></tr></table>", 2},
      {"spans past the end", "<table><tr><td colspan=5000>a</td></tr><tr><td>1</td><td>2</td></tr></table>", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int rc = load(c.html);
    ASSERT_GE(rc, 0);
    // Cells are counted as they stand in the markup, not as they spread over columns: the span of
    // 5000 is one cell, which with "1" and "2" makes 3.
    if (c.cells >= 0) {
      EXPECT_EQ(exchange.cell_count(), c.cells);
    }
    const int analysed = analyse();
    // Too many typed columns are refused; anything else completes.
    if (analysed == ERROR_OVERFLOW) continue;
    ASSERT_GE(analysed, 0);
    const std::string out = html();
    EXPECT_NE(out.find("</TABLE>"), std::string::npos);
    // Analysis may join and empty cells, so the page is loaded afresh and the CSV is written from
    // cells straight after loading.
    ASSERT_GE(load(c.html), 0);
    EXPECT_FALSE(csv().empty());
  }
  // The document is never changed by loading or writing.
  std::string text;
  // The buffer holds 0x300000 bytes, about three megabytes, which is more than the longest page of
  // the list needs on one line.
  std::vector<char> line(0x300000);
  for (int y = 0; y < document.get_total_lines(); ++y) {
    int length = 0;
    document.read_line(y, line.data(), &length);
    text.append(line.data(), static_cast<size_t>(length));
  }
  // The document still holds the page of the last case, whichever way its loop pass ended. That
  // page has no line breaks, so joining the lines without separators gives the markup back
  // exactly.
  EXPECT_EQ(text, cases[std::size(cases) - 1].html);
}

}  // namespace
