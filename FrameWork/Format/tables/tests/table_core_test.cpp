// The table tool's core over a headless exchange: the cells and rows a caret
// or a selection gives, the refusals and their quiet form, alignment of
// cells and rows, and cell padding.
#include <vector>

#include "FrameWork/Format/tables/tests/table_fixture.h"

namespace {

// The text of each collected area of an array, joined by " | ".
std::string areas(TableTool& test, mem_object& array) {
  // An array that was never allocated gives an empty string, so a command that collected nothing
  // compares as "" and not as a crash.
  std::string out;
  if (!array.is_allocated()) return out;
  // The array converts to its header, whose used counts the areas. The areas are line and column
  // pairs into the current text, so they must be read before an edit moves it.
  mem_acd_s* block = array;
  const auto* a = static_cast<const table_area_s*>(array.get_pointer());
  const std::string text = test.text();
  std::vector<size_t> line_starts{0};
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') line_starts.push_back(i + 1);
  for (int i = 0; i < block->used; ++i) {
    // The end is exclusive: an area from column 4 to column 8 of a line gives four characters.
    const size_t from = line_starts[static_cast<size_t>(a[i].start_y)] + static_cast<size_t>(a[i].start_x);
    const size_t to = line_starts[static_cast<size_t>(a[i].end_y)] + static_cast<size_t>(a[i].end_x);
    if (i) out += " | ";
    out += text.substr(from, to - from);
  }
  return out;
}

// The inner table sits in the cell of a2, so n1 and n2 are cells within an outer cell. The whole
// first row is on one line, so areas in it differ only in their columns.
const char* const NESTED =
    "<p>before</p>\n"
    "<table>\n"
    "<tr><td>a1</td><td>a2<table><tr><td>n1</td><td>n2</td></tr></table></td><td>a3</td></tr>\n"
    "<tr><td>b1</td><td>b2</td></tr>\n"
    "</table>\n"
    "<p>after</p>";

// With no cell at the caret the command cancels in each case; only the box differs. Empty
// parameters show it, any parameters silence it, and an explicit Query: true brings it back, here
// after a carriage return as the separator.
TEST_F(TableTool, NoCellAtTheCaretIsRefusedAloudOrQuietly) {
  struct row {
    const char* parameters;
    bool message;
  } rows[] = {{"", true}, {"NoQuery: true", false}, {"Other: 1", false}, {"Other: 1\rQuery: true", true}};
  for (const row& r : rows) {
    load(NESTED);
    params(r.parameters);
    caret("before");
    table tool;
    // Only the difference counts, so the boxes of earlier rows do not matter.
    const uint64_t before = boxes();
    EXPECT_EQ(tool.cell_padding(&exchange), TABLE_CANCEL_AUTO) << r.parameters;
    EXPECT_EQ(boxes(), before + (r.message ? 1 : 0)) << r.parameters;
    if (r.message) { EXPECT_NE(last_box().find("Table cell could not be located"), std::string::npos) << last_box(); }
    EXPECT_EQ(text(), NESTED);
  }
}

// In mode 1 and in rows taken as ranges an area covers just the start tag, so "<td>" stands for
// one cell. From n2 to b1 that is n2, a3 and b1. Mode 3 with sub mode 3 keeps the range it was
// given, tags and content.
TEST_F(TableTool, CollectingCellsBySelection) {
  load(NESTED);
  struct row {
    const char* name;
    int mode, sub_mode;
    const char *from, *to;
    const char* cells;
  } rows[] = {
      // From a nested cell: the nested cells from there, then the outer ones.
      {"nested start", 1, 0, "n2", "b1", "<td> | <td> | <td>"},
      {"outer", 1, 0, "a1", "a2", "<td> | <td>"},
      // Rows collected for a cell command: each range as a linear range.
      {"rows as ranges", 3, 5, "<tr><td>b1", "b2</td></tr>", "<td> | <td>"},
      // Cell areas as the view gives them.
      {"cells", 3, 3, "<td>b1", "b1</td>", "<td>b1</td>"},
  };
  for (const row& r : rows) {
    table tool;
    ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
    // The end is moved past the whole of the searched text, so "b1</td>" ends the range behind its
    // closing tag.
    const text_at a = find(r.from), b = find(r.to, 0, static_cast<int>(std::string(r.to).size()));
    edx_select_s range{a.y, a.x, b.y, b.x, 0};
    exchange.selection = &range;
    exchange.select_count = 1;
    exchange.select_mode = r.mode;
    exchange.select_sub_mode = r.sub_mode;
    mem_object cells;
    EXPECT_EQ(tool.create_cell_array(&cells, nullptr), 0) << r.name;
    EXPECT_EQ(areas(*this, cells), r.cells) << r.name;
    // The exchange points at the local range, so the pointer is taken out before the range goes
    // out of scope.
    exchange.selection = nullptr;
    exchange.select_count = 0;
  }
  // The linear one from a nested cell: the nested n1 is not taken, n2 is.
  table tool;
  ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
  select("n2", "a3");
  mem_object cells;
  ASSERT_EQ(tool.create_cell_array(&cells, nullptr), 0);
  mem_acd_s* block = cells;
  EXPECT_EQ(block->used, 2) << areas(*this, cells);
}

// The mode alone decides here: no selection is set. A cell command answers TABLE_CANCEL_AUTO and a
// row command TABLE_CANCEL_MODE, each with one box. Mode 3 with sub mode 3, which gives cells
// above, is refused for rows.
TEST_F(TableTool, SelectModesACommandDoesNotServe) {
  load(NESTED);
  struct row {
    bool cells;
    int mode, sub_mode;
    int result;
    const char* message;
  } rows[] = {
      {true, 2, 0, TABLE_CANCEL_AUTO, "properties for a table cell."},
      {true, 4, 0, TABLE_CANCEL_AUTO, "properties for a table cell."},
      {false, 2, 0, TABLE_CANCEL_MODE, "properties for a table row."},
      {false, 3, 3, TABLE_CANCEL_MODE, "properties for table rows."},
  };
  for (const row& r : rows) {
    table tool;
    ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
    exchange.select_mode = r.mode;
    exchange.select_sub_mode = r.sub_mode;
    mem_object array;
    const uint64_t before = boxes();
    EXPECT_EQ(r.cells ? tool.create_cell_array(&array, nullptr) : tool.create_row_array(&array, nullptr), r.result);
    EXPECT_EQ(boxes(), before + 1);
    EXPECT_NE(last_box().find(r.message), std::string::npos) << last_box();
  }
}

// At a caret the cell's own ALIGN and the alignment of both its paragraphs go, although the caret
// is only in the second. A linear selection changes the cell tag and leaves the paragraphs. Code 0
// removes alignment and writes none, and the neighbouring cell must stay as it was.
TEST_F(TableTool, CellAlignmentAtTheCaretClearsItsParagraphs) {
  const char* cell =
      "<table><tr><td align=right><p align=center>one</p><p style=\"text-align: left\">two</p></td>"
      "<td><p align=center>x</p></td></tr></table>";
  struct row {
    const char* name;
    bool linear;
    int code;
    const char* expected;
  } rows[] = {
      {"caret, center/middle", false, 0x20003,
       "<table><tr><td style=\"text-align: center; vertical-align: middle\"><p>one</p><p>two</p></td>"
       "<td><p align=center>x</p></td></tr></table>"},
      {"caret, no code", false, 0,
       "<table><tr><td><p>one</p><p>two</p></td><td><p align=center>x</p></td></tr></table>"},
      {"linear, left", true, 1,
       "<table><tr><td style=\"text-align: left\"><p align=center>one</p><p style=\"text-align: left\">two</p></td>"
       "<td><p align=center>x</p></td></tr></table>"},
  };
  for (const row& r : rows) {
    load(cell);
    if (r.linear)
      select("<td align", "one");
    else
      caret("two");
    table tool;
    EXPECT_EQ(tool.set_cell_align(&exchange, r.code), 0) << r.name;
    EXPECT_EQ(lower(text()), lower(r.expected)) << r.name;
  }
}

// The row takes the alignment and the first cell loses its own, as it would override the row. The
// clearing ends at the inner table, so both n and the later cell c keep theirs.
TEST_F(TableTool, RowAlignmentStopsAtANestedTable) {
  load("<table><tr align=left><td align=right>a</td><td>b<table><tr><td align=right>n</td></tr></table></td>"
       "<td align=center>c</td></tr></table>");
  caret("a</td>");
  table tool;
  EXPECT_EQ(tool.set_row_align(&exchange, 3), 0);
  EXPECT_EQ(lower(text()),
            "<table><tr style=\"text-align: center\"><td>a</td><td>b<table><tr><td align=right>n</td></tr></table>"
            "</td><td align=center>c</td></tr></table>");
}

// The range starts at the text b and not at a row tag. The command must notice this before it
// writes: it returns ERROR_CONDITION, names itself in the box and leaves the text alone.
TEST_F(TableTool, AStaleRowRecordIsAnInternalError) {
  const char* html = "<table><tr><td>a</td></tr>\n<tr><td>b</td></tr></table>";
  load(html);
  table tool;
  // A row range whose start no longer holds a tag.
  const text_at a = find("b</td>"), b = find("</tr></table>");
  edx_select_s range{a.y, a.x, b.y, b.x, 0};
  exchange.selection = &range;
  exchange.select_count = 1;
  exchange.select_mode = 3;
  exchange.select_sub_mode = 5;
  EXPECT_EQ(tool.set_row_align(&exchange, 1), ERROR_CONDITION);
  EXPECT_NE(last_box().find("table::set_row_align"), std::string::npos) << last_box();
  EXPECT_EQ(text(), html);
  exchange.selection = nullptr;
  exchange.select_count = 0;
}

// Only the first cell has a padding and the parameters name none, so a merged value written to
// both cells would either give b the 2pt or take it from a.
TEST_F(TableTool, CellPaddingWritesEveryCellFromTheLast) {
  load("<table><tr><td style=\"padding-left: 2pt\">a</td><td>b</td></tr></table>");
  select("a</td>", "b</td>");
  params("NoQuery: true");
  table tool;
  EXPECT_EQ(tool.cell_padding(&exchange), 0);
  // The merged values are mixed where the cells differ: each cell keeps its own.
  EXPECT_EQ(lower(text()), "<table><tr><td style=\"padding-left: 2pt\">a</td><td>b</td></tr></table>");
}

}  // namespace
