// The copy of selected table cells, columns, rows and regions: the table
// in the CF_HTML block, the index that finds each piece's code there, the
// control record's words, the text, the CSV, and the copy pasted back.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "FrameWork/Clipboard/copy/html_post.h"
#include "FrameWork/Clipboard/copy/tests/clipboard_reading.h"
#include "FrameWork/Clipboard/paste/html_paste.h"
#include "FrameWork/Clipboard/paste/tests/html_paste_support.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "Platform/win/clipboard.h"

namespace {

using copy_test::clipboard_format;
using copy_test::control_read;
using copy_test::format_present;
using copy_test::read_control;
using paste_test::page;
using paste_test::shown_text;

// Three rows of four cells, one row a line from line 2.
const std::vector<std::string> GRID_ROWS = {
    "<tr id=\"r0\"><td width=\"20\">a0</td><td>b0</td><td>c0</td><td>d0</td></tr>",
    "<tr><td>a1</td><td style=\"width: 30px\">b1</td><td>c1</td><td>d1</td></tr>",
    "<tr><td>a2</td><td>b2</td><td></td><td>d2</td></tr>",
};

std::string grid_text(const std::vector<std::string>& rows) {
  std::string text = "<html><body>\r<table border=\"1\">";
  for (const std::string& row : rows) text += "\r" + row;
  return text + "\r</table>\r</body></html>";
}

// The code of a cell and its area, tagged with the cell's row and column.
std::string cell_code(int row, int column, edx_select_s* area = nullptr) {
  const std::string& line = GRID_ROWS[static_cast<size_t>(row)];
  size_t at = 0;
  // The first search starts at 0 and each later one a character past the previous hit, as it would
  // otherwise find the same cell again.
  for (int n = 0; n <= column; ++n) at = line.find("<td", n == 0 ? 0 : at + 1);
  // The 5 is the length of "</td>", so the end tag belongs to the cell's code.
  const size_t end = line.find("</td>", at) + 5;
  if (area != nullptr)
    *area = edx_select_s{row + 2, static_cast<int>(at), row + 2, static_cast<int>(end),
                         (static_cast<uint64_t>(static_cast<uint32_t>(row)) << 32) | static_cast<uint32_t>(column)};
  return line.substr(at, end - at);
}

edx_select_s row_area(int row) {
  const int length = static_cast<int>(GRID_ROWS[static_cast<size_t>(row)].size());
  // Covers the whole line of the row. The low half of the tag stays 0, since a row selection names
  // no column.
  return edx_select_s{row + 2, 0, row + 2, length, (static_cast<uint64_t>(static_cast<uint32_t>(row)) << 32)};
}

// What a table selection copy posted.
struct posted_table {
  // The copy's own return code. The other members are read back from the clipboard afterwards,
  // whether the copy succeeded or not.
  int result = 0;
  // The CF_HTML text up to its first NUL. The offsets in header and index count from its start.
  std::string block;
  cb_html_header header;
  std::vector<cb_table_index_s> index;
  control_read control;
  std::u16string text;
  bool unicode = false;
  std::string ansi, csv;
  // Usable only with a header that was loaded from a posted block, since the offsets go to substr
  // unchecked.
  std::string fragment() const {
    return block.substr(static_cast<size_t>(header.start_fragment),
                        static_cast<size_t>(header.end_fragment - header.start_fragment));
  }
};

// The areas as the exchange's table selection.
void select_areas(page* p, std::vector<edx_select_s> areas, int clue) {
  // A failed ASSERT leaves only this helper; the calling test runs on with the selection as far as
  // it was made.
  ASSERT_EQ(p->exchange.set_working_select_array(static_cast<int>(areas.size())), 0);
  p->exchange.select_count = 0;
  ASSERT_EQ(p->exchange.add_select_array(areas.data(), static_cast<int>(areas.size())), 0);
  // Mode 3 is the table selection and the clue its kind. The tests below get cells for 3, columns
  // for 4, rows for 5 and a region for 6.
  p->exchange.select_mode = 3;
  p->exchange.select_sub_mode = clue;
}

// Runs one copy over the standard grid and gathers what it left on the clipboard, so that the
// tests only compare. The areas must not be empty, because the caret is put one column inside the
// first of them.
posted_table copy_areas(std::vector<edx_select_s> areas, int clue) {
  page p(grid_text(GRID_ROWS).c_str());
  p.caret(areas[0].start_column + 1, areas[0].start_line);
  select_areas(&p, areas, clue);
  posted_table out;
  {
    // The inner scope destroys the copy object before the clipboard is opened for reading.
    html_post copy;
    out.result = copy.copy_text(&p.exchange);
  }
  out.block = std::string(clipboard_format(clipboard::registered_id(CBF_HTML)).c_str());
  clipboard::html_load_header(&out.header, out.block.data(), static_cast<int>(out.block.size()));
  const std::string data = clipboard_format(clipboard::registered_id(CBF_DATA));
  // The data block is an array of index records, so its size gives their number. An absent format
  // reads as "" and leaves the index empty.
  out.index.resize(data.size() / sizeof(cb_table_index_s));
  if (!data.empty()) std::memcpy(out.index.data(), data.data(), out.index.size() * sizeof(cb_table_index_s));
  read_control(&out.control);
  out.unicode = format_present(win::CF_UNICODETEXT);
  const std::string units = clipboard_format(win::CF_UNICODETEXT);
  out.text.assign(units.size() / 2, u'\0');
  if (!units.empty()) std::memcpy(out.text.data(), units.data(), out.text.size() * 2);
  // The block may be longer than its text, so the string is cut at the first NUL; the byte formats
  // below are cut the same way.
  out.text = std::u16string(out.text.c_str());
  out.ansi = std::string(clipboard_format(win::CF_TEXT).c_str());
  out.csv = std::string(clipboard_format(clipboard::registered_id(CBF_CSV)).c_str());
  return out;
}

// Every index record addresses exactly the code it stands for.
void expect_index_addresses(const posted_table& copy, const std::vector<std::string>& codes) {
  // The sizes must agree before the loop, which uses one counter for both lists. The expected
  // codes therefore have to be given in the order of the index.
  ASSERT_EQ(copy.index.size(), codes.size());
  for (size_t n = 0; n < codes.size(); ++n) {
    const cb_table_index_s& record = copy.index[n];
    // Both bounds are asserted first, because substr throws for an offset beyond the end and the
    // test would then stop without naming the record.
    ASSERT_GE(record.offset, 0);
    ASSERT_LE(static_cast<size_t>(record.offset + record.length), copy.block.size());
    EXPECT_EQ(copy.block.substr(static_cast<size_t>(record.offset), static_cast<size_t>(record.length)), codes[n])
        << "record " << n;
  }
}

size_t count_of(const std::string& text, const std::string& part) {
  size_t found = 0;
  // Goes on one character after each hit, so overlapping matches would count too. Searching for
  // "<tr" does not count end tags, since they begin with "</".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

// The formats are registered once for the suite, as the helpers look them up by registered id.
// Quiet mode is set for each test and taken back in TearDown, which gtest also runs after a failed
// assertion.
class ArrayCopy : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { clipboard::register_formats(); }
  void SetUp() override { platform::ui_set_quiet(true); }
  void TearDown() override { platform::ui_set_quiet(false); }
};

// Copies b1 and d1 but not c1 between them, in both orders of selection. The expected values are
// the same for both, so the order in which the areas were added must not show in the result.
TEST_F(ArrayCopy, TwoCellsOfARow) {
  edx_select_s first{}, second{};
  const std::string b1 = cell_code(1, 1, &first), d1 = cell_code(1, 3, &second);
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "selected right to left" : "selected left to right");
    const posted_table copy = copy_areas(reversed ? std::vector{second, first} : std::vector{first, second}, 3);
    ASSERT_EQ(copy.result, 0);
    EXPECT_EQ(copy.header.end_html, static_cast<int>(copy.block.size()));
    const std::string fragment = copy.fragment();
    EXPECT_EQ(count_of(fragment, "<tr"), 1u) << fragment;
    // The two cells stand directly after one another and the row and table close behind them,
    // which proves that c1 was left out and nothing follows d1.
    EXPECT_NE(fragment.find("\r\n    " + b1 + "\r\n    " + d1 + "\r\n</tr>\r\n</table>"), std::string::npos)
        << fragment;
    EXPECT_EQ(fragment.find("<table"), 0u) << fragment;
    expect_index_addresses(copy, {b1, d1});
    EXPECT_EQ(copy.index[0].row, 1);
    EXPECT_EQ(copy.index[0].column, 1);
    EXPECT_EQ(copy.index[1].column, 3);
    EXPECT_EQ(copy.control.record.type, CB_OP_TABLE_CELLS);
    EXPECT_EQ(copy.control.record.flags, 0x1020000u);
    // words[0] is the number of cells. words[2] and words[3] are spans: columns 1 to 3 make 3,
    // though only two cells were copied, and the single row makes 1.
    EXPECT_EQ(copy.control.record.words[0], 2u);
    EXPECT_EQ(copy.control.record.words[2], 3u);
    EXPECT_EQ(copy.control.record.words[3], 1u);
    EXPECT_NE(std::string(copy.control.strings[0]).find("<table"), std::string::npos);
    // In the text each row starts with a line break and each cell ends with a tab; the CSV puts
    // its line break after the row.
    EXPECT_EQ(copy.text, u"\r\nb1\td1\t");
    EXPECT_EQ(copy.csv, "\"b1\",\"d1\"\r\n");
  }
}

TEST_F(ArrayCopy, RegionWordsSpanItsRowsAndColumns) {
  std::vector<edx_select_s> areas(4);
  std::vector<std::string> codes;
  int n = 0;
  // Fills areas and codes together, row by row, so entry 2 of both is the cell in row 1, column 1.
  for (int row = 0; row < 2; ++row)
    for (int column = 1; column < 3; ++column) codes.push_back(cell_code(row, column, &areas[static_cast<size_t>(n++)]));
  const posted_table copy = copy_areas(areas, 6);
  ASSERT_EQ(copy.result, 0);
  EXPECT_EQ(copy.control.record.type, CB_OP_TABLE_REGION);
  // Columns 1 and 2 of rows 0 and 1 give a span of 2 both ways.
  EXPECT_EQ(copy.control.record.words[2], 2u);
  EXPECT_EQ(copy.control.record.words[3], 2u);
  expect_index_addresses(copy, codes);
  // The first row keeps its own start tag.
  EXPECT_NE(copy.fragment().find("id=\"r0\""), std::string::npos) << copy.fragment();
  EXPECT_EQ(copy.text, u"\r\nb0\tc0\t\r\nb1\tc1\t");
}

// A column copy keeps all rows of the table, even those from which no cell was selected. The
// second case selects only the cell of the last row and still expects three rows.
TEST_F(ArrayCopy, ColumnsKeepEveryRowUpToTheirCells) {
  struct row {
    const char* name;
    std::vector<int> rows;  // of the cells selected in column 2
    size_t table_rows;
    const char* text;
  } rows[] = {
      {"the whole column", {0, 1, 2}, 3, "\r\nc0\t\r\nc1\t\r\n\t"},
      {"from the last row", {2}, 3, "\r\n\r\n\r\n\t"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<edx_select_s> areas(r.rows.size());
    std::vector<std::string> codes;
    for (size_t n = 0; n < r.rows.size(); ++n) codes.push_back(cell_code(r.rows[n], 2, &areas[n]));
    const posted_table copy = copy_areas(areas, 4);
    ASSERT_EQ(copy.result, 0);
    EXPECT_EQ(copy.control.record.type, CB_OP_TABLE_COLUMNS);
    // The string marks the copied columns: for column 2 it is two @ and then an A.
    EXPECT_STREQ(copy.control.strings[2], "@@A");
    // The spans that cells and regions report stay 0 for columns.
    EXPECT_EQ(copy.control.record.words[2], 0u);
    EXPECT_EQ(copy.control.record.words[3], 0u);
    EXPECT_EQ(count_of(copy.fragment(), "<tr"), r.table_rows) << copy.fragment();
    EXPECT_EQ(count_of(copy.fragment(), "</tr>"), r.table_rows) << copy.fragment();
    EXPECT_NE(copy.block.find("<TITLE>Table Column Fragment</TITLE>"), std::string::npos);
    expect_index_addresses(copy, codes);
    EXPECT_EQ(copy.index.back().row, r.rows.back());
    EXPECT_EQ(copy.index.back().column, 2);
  }
}

// Row 0 has a width attribute and row 1 a width in its style, so both ways of stating a width are
// tried.
TEST_F(ArrayCopy, RowsLoseTheirCellWidths) {
  const posted_table copy = copy_areas({row_area(0), row_area(1)}, 5);
  ASSERT_EQ(copy.result, 0);
  EXPECT_EQ(copy.control.record.type, CB_OP_TABLE_ROWS);
  ASSERT_EQ(copy.index.size(), 2u);
  for (int n = 0; n < 2; ++n) {
    EXPECT_EQ(copy.index[static_cast<size_t>(n)].row, n);
    // A whole row has no column of its own, so its records carry -1.
    EXPECT_EQ(copy.index[static_cast<size_t>(n)].column, -1);
    const std::string code = copy.block.substr(static_cast<size_t>(copy.index[static_cast<size_t>(n)].offset),
                                               static_cast<size_t>(copy.index[static_cast<size_t>(n)].length));
    EXPECT_EQ(code.find("<tr"), 0u) << code;
    EXPECT_EQ(code.find("width"), std::string::npos) << code;
    // The cell looked for is the one that had the width, which shows that only the width went and
    // not the cell.
    EXPECT_NE(code.find(n == 0 ? ">a0</td>" : ">b1</td>"), std::string::npos) << code;
  }
  // Four columns by two rows, in the same order of words as for cells and regions.
  EXPECT_EQ(copy.control.record.words[2], 4u);
  EXPECT_EQ(copy.control.record.words[3], 2u);
}

TEST_F(ArrayCopy, CellsWithoutTextPostAnEmptyText) {
  edx_select_s area{};
  // Called for the area only. The cell is the empty one of the last row, whose code is expected as
  // "<td></td>".
  cell_code(2, 2, &area);
  const posted_table copy = copy_areas({area}, 3);
  ASSERT_EQ(copy.result, 0);
  EXPECT_FALSE(copy.unicode);
  // The text format is still posted, with nothing in it, so its presence and its content are
  // checked separately.
  EXPECT_TRUE(format_present(win::CF_TEXT));
  EXPECT_EQ(copy.ansi, "");
  expect_index_addresses(copy, {"<td></td>"});
}

TEST_F(ArrayCopy, SelectionsThatAreNoTableSelection) {
  edx_select_s area{};
  cell_code(0, 0, &area);
  const posted_table bad_clue = copy_areas({area}, 9);
  // Clue 9 is none of the kinds handled as a table selection, although the area itself is a good
  // one.
  EXPECT_EQ(bad_clue.result, ERROR_CONDITION);
  // A cell area outside every table.
  page p("<html><body>\r<p>no table</p>\r</body></html>");
  select_areas(&p, {edx_select_s{1, 3, 1, 5, 0}}, 3);
  html_post copy;
  // The area covers "no" in the paragraph. This needs a page without a table, so the copy is run
  // here and not through copy_areas.
  EXPECT_EQ(copy.copy_text(&p.exchange), ERROR_CANCEL);
}

// The cell texts of every table row of a document.
std::vector<std::vector<std::string>> table_cells_of(std::string text) {
  // Each match is lazy and ends at the first end tag, so this reads plain tables and not nested
  // ones. The third pattern removes tags left inside a cell.
  static const std::regex row("<tr[^>]*>(.*?)</tr>"), cell("<t[dh][^>]*>(.*?)</t[dh]>"), tag("<[^>]*>");
  // The dot of these patterns does not match a line break, so a row spread over several lines
  // would be missed without the replacement.
  for (char& c : text)
    if (c == '\r') c = ' ';
  std::vector<std::vector<std::string>> rows;
  for (auto r = std::sregex_iterator(text.begin(), text.end(), row); r != std::sregex_iterator(); ++r) {
    rows.emplace_back();
    // The row's text needs a named string, since the iterator below keeps pointing into it while
    // it runs.
    const std::string inside = (*r)[1].str();
    for (auto c = std::sregex_iterator(inside.begin(), inside.end(), cell); c != std::sregex_iterator(); ++c)
      rows.back().push_back(std::regex_replace((*c)[1].str(), tag, ""));
  }
  return rows;
}

// Every kind of table copy pasted back into a table of the same shape by
// the family's table paste: the copied cells stand where the paste puts
// them, the others are the target's own.
TEST_F(ArrayCopy, EveryKindPastesBack) {
  const std::vector<std::string> target_rows = {
      "<tr><td>x0</td><td>y0</td><td>z0</td><td>w0</td></tr>",
      "<tr><td>x1</td><td>y1</td><td>z1</td><td>w1</td></tr>",
      "<tr><td>x2</td><td>y2</td><td>z2</td><td>w2</td></tr>",
  };
  // One kind of copy with the caret for the paste and the table expected from it. The region
  // overwrites from the caret's cell on: b0 and c0 replace x0 and y0. Rows go in before row 1, and
  // the column goes in after the caret's column, its last cell empty as in the source.
  struct row {
    const char* name;
    int clue;
    std::vector<std::pair<int, int>> cells;  // copied (row, column); column -1: the whole row
    int operation;
    int caret_row;
    const char* caret_at;  // in the target row
    int offset;            // from that text
    std::vector<std::vector<std::string>> expected;
  } rows[] = {
      {"a region", 6, {{0, 1}, {0, 2}, {1, 1}, {1, 2}}, CB_OP_TABLE_REGION, 0, "x0", 1,
       {{"b0", "c0", "z0", "w0"}, {"b1", "c1", "z1", "w1"}, {"x2", "y2", "z2", "w2"}}},
      {"rows", 5, {{0, -1}, {1, -1}}, CB_OP_TABLE_ROWS, 1, "x1", 0,
       {{"x0", "y0", "z0", "w0"}, {"a0", "b0", "c0", "d0"}, {"a1", "b1", "c1", "d1"}, {"x1", "y1", "z1", "w1"},
        {"x2", "y2", "z2", "w2"}}},
      {"a column", 4, {{0, 2}, {1, 2}, {2, 2}}, CB_OP_TABLE_COLUMNS, 0, "y0", 1,
       {{"x0", "y0", "c0", "z0", "w0"}, {"x1", "y1", "c1", "z1", "w1"}, {"x2", "y2", "", "z2", "w2"}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<edx_select_s> areas;
    for (const auto& [cell_row, column] : r.cells) {
      // Starts with the area of the whole row, which stays when the column is -1; otherwise
      // cell_code narrows it to the cell.
      edx_select_s area = row_area(cell_row);
      if (column >= 0) cell_code(cell_row, column, &area);
      areas.push_back(area);
    }
    const posted_table copy = copy_areas(areas, r.clue);
    ASSERT_EQ(copy.result, 0);
    page target(grid_text(target_rows).c_str());
    const std::string& line = target_rows[static_cast<size_t>(r.caret_row)];
    // The caret is found by the cell's text. The offset puts it before the text or one character
    // into it, and the line is again the row plus 2.
    target.caret(static_cast<int>(line.find(r.caret_at)) + r.offset, r.caret_row + 2);
    {
      html_paste paste;
      // The probe is told the operation directly, so this checks the table paste itself and not
      // how a paste is chosen.
      EXPECT_EQ(html_paste_probe::table_paste(&paste, &target.exchange, r.operation), 0);
    }
    EXPECT_EQ(table_cells_of(target.text()), r.expected) << shown_text(target.text());
  }
}

// A whole table selected linearly pastes back as the same table.
TEST_F(ArrayCopy, WholeTablePastesBackAsTheSameTable) {
  const std::string source_text = grid_text(GRID_ROWS);
  page source(source_text.c_str());
  const int last = static_cast<int>(GRID_ROWS.size()) + 2;
  source.exchange.set_select(0, 1, 8, last, 1, 7);
  source.caret(1, 1);
  {
    html_post copy;
    ASSERT_EQ(copy.copy_text(&source.exchange), 0);
  }
  // The paragraph "before" takes 13 characters, so the caret stands just behind it and the table
  // should land between the two paragraphs.
  page target("<html><body>\r<p>before</p>\r<p>after</p>\r</body></html>");
  target.caret(13, 1);
  {
    html_paste paste;
    EXPECT_EQ(paste.paste_qvx_dispatch(&target.exchange), 0);
  }
  // Compares cell texts only, so a different layout of the pasted code is no failure.
  EXPECT_EQ(table_cells_of(target.text()), table_cells_of(source_text)) << shown_text(target.text());
  EXPECT_NE(target.text().find("<p>after</p>"), std::string::npos) << shown_text(target.text());
}

// Selections the view would not make: the copy answers with a code or
// copies what exists, and every record stays inside the block.
TEST_F(ArrayCopy, SelectionsOfCellsThatDoNotExist) {
  // Two real areas to build the bad cases from: a tag naming row 99 and column 700 at a real
  // position, lines the document lacks, text outside the table, and column 600.
  edx_select_s first{}, second{};
  cell_code(0, 0, &first);
  cell_code(1, 1, &second);
  struct row {
    const char* name;
    std::vector<edx_select_s> areas;
    int clue;
    int result;
  } rows[] = {
      {"a cell named past the table", {first, edx_select_s{second.start_line, second.start_column, second.end_line,
                                                           second.end_column, (uint64_t{99} << 32) | 700}},
       3, 0},
      {"an area past the document's end", {first, edx_select_s{400, 0, 401, 10, uint64_t{5} << 32}}, 3, 0},
      {"a first area outside every table", {edx_select_s{0, 0, 0, 4, 0}, first}, 3, ERROR_CANCEL},
      {"a column past the column map", {edx_select_s{first.start_line, first.start_column, first.end_line,
                                                     first.end_column, 600}},
       4, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const posted_table copy = copy_areas(r.areas, r.clue);
    EXPECT_EQ(copy.result, r.result);
    // A refused copy has no block whose offsets could be checked.
    if (r.result != 0) continue;
    EXPECT_EQ(copy.header.end_html, static_cast<int>(copy.block.size()));
    for (const cb_table_index_s& record : copy.index) {
      // The number of records is left open, as the copy may drop what it cannot find. Those it
      // does write must lie inside the fragment.
      EXPECT_GE(record.offset, copy.header.start_fragment);
      EXPECT_LE(record.offset + record.length, copy.header.end_fragment);
    }
    if (r.clue == 4) EXPECT_STREQ(copy.control.strings[2], "");  // columns from 512 on are not marked
  }
}

// Cells copied out of one table and pasted over another by the family's
// table paste.
TEST_F(ArrayCopy, CellsPasteBackIntoATable) {
  // Two neighbouring cells of row 1, pasted with the caret in the first cell of another table, so
  // they should replace x0 and y0.
  std::vector<edx_select_s> areas(2);
  cell_code(1, 1, &areas[0]);
  cell_code(1, 2, &areas[1]);
  const posted_table copy = copy_areas(areas, 3);
  ASSERT_EQ(copy.result, 0);
  // The target has three columns where the source has four, so the shapes need not match.
  std::vector<std::string> target_rows = {"<tr><td>x0</td><td>y0</td><td>z0</td></tr>",
                                          "<tr><td>x1</td><td>y1</td><td>z1</td></tr>"};
  page target(grid_text(target_rows).c_str());
  target.caret(static_cast<int>(target_rows[0].find("x0")) + 1, 2);
  {
    html_paste paste;
    EXPECT_EQ(html_paste_probe::table_paste(&paste, &target.exchange, CB_OP_TABLE_CELLS), 0);
  }
  const std::string text = target.text();
  // b1 keeps the width in its style here, unlike in a copy of rows, and z0 stays because only two
  // cells came in.
  EXPECT_NE(text.find("\r<tr><td style=\"width: 30px\">b1</td><td>c1</td><td>z0</td></tr>\r"), std::string::npos)
      << shown_text(text);
  // The second row must come through unchanged.
  EXPECT_NE(text.find(target_rows[1]), std::string::npos) << shown_text(text);
}

}  // namespace
