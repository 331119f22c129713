// Pasting copied tables, cells and block styles into HTML documents: cells
// laid over the table at the caret through the table index, the copy
// inserted as HTML outside a table, whole tables spliced in, and a block's
// start tag rewritten with the copied class and style.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "FrameWork/Clipboard/paste/html_paste.h"
#include "FrameWork/Clipboard/paste/tests/html_paste_support.h"
#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"

namespace {

using paste_test::cf_html;
using paste_test::page;
using paste_test::shown_text;

// A 5 x 5 table between two paragraphs; cell (r, c) holds "a<r><c>".
std::string grid_document() {
  std::string text = "<html><body>\r<p>before</p>\r<table>\r";
  for (int r = 0; r < 5; ++r) {
    text += "<tr>";
    for (int c = 0; c < 5; ++c) text += "<td>a" + std::to_string(r) + std::to_string(c) + "</td>";
    text += "</tr>\r";
  }
  return text + "</table>\r<p>after</p>\r</body></html>";
}

// The texts of the cells of every table row in the code, row by row.
std::vector<std::vector<std::string>> cells_of(const std::string& code) {
  // A dot does not match line breaks in this regex grammar, so [\s\S] is used to let a cell run
  // over several lines. The first closing tag ends a row or cell, which suits tables without other
  // tables inside.
  std::vector<std::vector<std::string>> rows;
  const std::regex row("<tr[^>]*>([\\s\\S]*?)</tr>", std::regex::icase);
  const std::regex cell("<t[dh][^>]*>([\\s\\S]*?)</t[dh]>", std::regex::icase);
  for (std::sregex_iterator r(code.begin(), code.end(), row), end; r != end; ++r) {
    // A named copy, because the inner iterators point into the string and need it to live as long
    // as they do.
    const std::string inside = (*r)[1];
    rows.emplace_back();
    for (std::sregex_iterator c(inside.begin(), inside.end(), cell); c != end; ++c) rows.back().push_back((*c)[1]);
  }
  return rows;
}

// Cells copied from rows 3-4, columns 2-3 of a source table: the CF_HTML
// block, its table index and the record's words.
struct copied_cells {
  std::string block;
  // A record holds row, column, offset, length and pool_offset. The offset counts from the start
  // of the whole CF_HTML block, its header included, and not from the fragment.
  std::vector<cb_table_index_s> index;
};
copied_cells source_cells() {
  copied_cells copy;
  const std::string fragment = "<table><tr><td>s32</td><td>s33</td></tr><tr><td>s42</td><td>s43</td></tr></table>";
  copy.block = cf_html(fragment);
  // The name gives the source position: "s32" yields row 3, column 2. Its code "<td>s32</td>" is
  // 12 bytes long. The position is that of the source table, so the paste has to make it relative
  // before use.
  for (const char* name : {"s32", "s33", "s42", "s43"}) {
    const std::string cell = std::string("<td>") + name + "</td>";
    copy.index.push_back({name[1] - '0', name[2] - '0', static_cast<int32_t>(copy.block.find(cell)),
                          static_cast<int32_t>(cell.size()), 0});
  }
  return copy;
}

// Tests fill this by position in the order type, html, index, word_c, word_d, so a member added or
// moved here shifts their values.
struct table_clip {
  int type = CB_OP_TABLE_CELLS;
  std::string html;
  std::vector<cb_table_index_s> index;
  uint32_t word_c = 0, word_d = 0;
  std::string string_a, string_b;
};

void put_table(const table_clip& data) {
  clipboard writer;
  ASSERT_EQ(writer.create_new(nullptr), 0);
  // The size includes the terminating NUL.
  ASSERT_EQ(writer.post(reinterpret_cast<const unsigned char*>(data.html.c_str()),
                        static_cast<int>(data.html.size() + 1), clipboard::registered_id(CBF_HTML)),
            0);
  // An empty index posts no table index at all, which the row without an index in
  // BadIndexesChangeOnlyCellsThatExist relies on.
  if (!data.index.empty())
    ASSERT_EQ(writer.post(reinterpret_cast<const unsigned char*>(data.index.data()),
                          static_cast<int>(data.index.size() * sizeof(cb_table_index_s)),
                          clipboard::registered_id(CBF_DATA)),
              0);
  cb_control_s control{};
  control.type = static_cast<uint8_t>(data.type);
  std::snprintf(control.source, sizeof control.source, "%s", "/docs/source.htm");
  // The record takes pointers to writable characters, so local copies are made. They have to stay
  // alive until post_control has run.
  std::string a = data.string_a, b = data.string_b;
  control.strings[0] = a.data();
  control.strings[1] = b.data();
  control.words[2] = data.word_c;
  control.words[3] = data.word_d;
  ASSERT_EQ(writer.post_control(&control), 0);
  writer.close();
}

class TablePaste : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { clipboard::register_formats(); }
  void SetUp() override {
    platform::ui_set_quiet(true);
    // Kept because StyleRewritesTheBlockStartTag changes the application flags, which outlive a
    // single test.
    saved_flags = clip::app()->flags;
  }
  void TearDown() override {
    clip::app()->flags = saved_flags;
    // Rows that set this flag clear it themselves; clearing it here too covers a test that leaves
    // early, so later tests get their boxes.
    support::app()->flags &= ~mb::FLAG_SILENT_CANCEL;
    platform::ui_set_quiet(false);
  }
  // The paste's own result with the caret at (x, y).
  static int paste(page* p, int x, int y, const table_clip& data) {
    // The caret and the clipboard are both set before the call, and the type handed to the paste
    // is the one in the control record. A new html_paste for each call carries no state over from
    // an earlier paste.
    p->caret(x, y);
    put_table(data);
    html_paste object;
    return html_paste_probe::table_paste(&object, &p->exchange, data.type);
  }
  uint64_t saved_flags = 0;
};

// The column of a text on a line of the grid document.
int column_of(const std::string& document, int line, const char* text) {
  size_t at = 0;
  for (int n = 0; n < line; ++n) at = document.find('\r', at) + 1;
  return static_cast<int>(document.find(text, at) - at);
}

// The first record lands on the caret cell and the others keep their distance from it: with the
// caret in a01, s32 from (3, 2) goes to (0, 1) and s43 from (4, 3) to (1, 2). What falls beyond
// the table is dropped after one question. A bad record anywhere in the index refuses the paste
// before the first cell is written.
TEST_F(TablePaste, CellsLaidOverTheTableAtTheCaret) {
  const std::string grid = grid_document();
  const copied_cells copy = source_cells();
  std::vector<cb_table_index_s> outside = copy.index;
  // The record keeps its length of 12 but now starts 4 bytes before the block's end.
  outside[2].offset = static_cast<int32_t>(copy.block.size()) - 4;  // its code runs past the block
  std::vector<cb_table_index_s> negative = copy.index;
  negative[1].length = -1;
  struct row {
    const char* name;
    int line;
    const char* at;  // the caret stands at this text of the line
    std::vector<cb_table_index_s> index;
    bool cancel;
    int result;
    // A box with result 0 is a question the quiet interface let pass, so the paste goes on with
    // the part that fits.
    int boxes;
    std::vector<std::pair<int, int>> replaced;  // the cells (row, column) that take s32, s33, s42, s43 in turn
  } rows[] = {
      {"caret in row 0, column 1", 3, "a01", copy.index, false, 0, 0, {{0, 1}, {0, 2}, {1, 1}, {1, 2}}},
      {"caret in column 4 cuts the region", 3, "a04", copy.index, false, 0, 1, {{0, 4}, {-1, -1}, {1, 4}, {-1, -1}}},
      {"caret in the last row cuts the region", 7, "a40", copy.index, false, 0, 1, {{4, 0}, {4, 1}, {-1, -1}, {-1, -1}}},
      // A silent cancel shows no box.
      {"cancel at 1067", 3, "a04", copy.index, true, ERROR_CANCEL, 0, {}},
      {"index record past the block", 3, "a01", outside, false, ERROR_CONDITION, 0, {}},
      {"index record of negative length", 3, "a01", negative, false, ERROR_CONDITION, 0, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    if (r.cancel) support::app()->flags |= mb::FLAG_SILENT_CANCEL;
    page p(grid.c_str());
    // The count runs on from paste to paste, so a row checks the difference and not the number
    // itself.
    const uint64_t boxes = platform::ui_box_count();
    table_clip data{CB_OP_TABLE_CELLS, copy.block, r.index, 2, 2};
    // One past the start of the text puts the caret inside the cell's content.
    EXPECT_EQ(paste(&p, column_of(grid, r.line, r.at) + 1, r.line, data), r.result);
    EXPECT_EQ(platform::ui_box_count(), boxes + r.boxes);
    if (r.boxes != 0) EXPECT_NE(platform::ui_last_box_text().find("larger than existing table"), std::string::npos);
    // Starting from the whole grid also proves that no other cell changed.
    std::vector<std::vector<std::string>> expected = cells_of(grid);
    const char* names[] = {"s32", "s33", "s42", "s43"};
    for (size_t n = 0; n < r.replaced.size(); ++n)
      if (r.replaced[n].first >= 0) expected[r.replaced[n].first][r.replaced[n].second] = names[n];
    EXPECT_EQ(cells_of(p.text()), expected) << shown_text(p.text());
    support::app()->flags &= ~mb::FLAG_SILENT_CANCEL;
  }
}

TEST_F(TablePaste, CellsOutsideATableGoInAsHtml) {
  const std::string grid = grid_document();
  const copied_cells copy = source_cells();
  page p(grid.c_str());
  table_clip data{CB_OP_TABLE_REGION, copy.block, copy.index, 2, 2};
  EXPECT_EQ(paste(&p, column_of(grid, 9, "after") + 2, 9, data), 0);
  const std::string text = p.text();
  std::vector<std::vector<std::string>> expected = cells_of(grid);
  // The copied rows come last because the paragraph they split follows the grid.
  expected.push_back({"s32", "s33"});
  expected.push_back({"s42", "s43"});
  EXPECT_EQ(cells_of(text), expected) << shown_text(text);
  // The paragraph is split around the inserted table.
  EXPECT_NE(text.find("<p>af</p>"), std::string::npos) << shown_text(text);
  EXPECT_NE(text.find("<p>ter</p>"), std::string::npos) << shown_text(text);
}

TEST_F(TablePaste, CellsWithTheCaretBetweenRowsFindNoPosition) {
  const std::string grid = grid_document();
  const copied_cells copy = source_cells();
  page p(grid.c_str());
  const uint64_t boxes = platform::ui_box_count();
  table_clip data{CB_OP_TABLE_CELLS, copy.block, copy.index, 2, 2};
  EXPECT_EQ(paste(&p, 7, 2, data), ERROR_EOD);
  EXPECT_EQ(platform::ui_box_count(), boxes + 1);
  EXPECT_NE(platform::ui_last_box_text().find("Unable to locate position to paste data."), std::string::npos);
  EXPECT_EQ(p.text(), grid);
}

TEST_F(TablePaste, WholeTableSplicedIntoTheParagraph) {
  const std::string grid = grid_document();
  const std::string table = "<table><tr><td>n1</td><td>n2</td></tr></table>";
  struct row {
    const char* name;
    int select_mode, sub_mode;
    int result;
    bool changed;
  } rows[] = {
      {"no selection", 0, 0, 0, true},
      {"a block selection", 2, 0, ERROR_CANCEL, false},
      {"a linear selection of another kind", 1, 0, ERROR_CANCEL, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    page p(grid.c_str());
    if (r.select_mode != 0) {
      p.exchange.set_select(3, 9, 5, 9, r.select_mode, r.sub_mode);
      p.exchange.select_mode = r.select_mode;
      p.exchange.select_sub_mode = r.sub_mode;
    }
    // No index is given: a whole table is taken from the HTML alone.
    table_clip data{CB_OP_TABLE, cf_html(table)};
    EXPECT_EQ(paste(&p, column_of(grid, 9, "after") + 2, 9, data), r.result);
    const std::string text = p.text();
    if (!r.changed) {
      EXPECT_EQ(text, grid);
      continue;
    }
    EXPECT_NE(text.find("<p>af</p>"), std::string::npos) << shown_text(text);
    EXPECT_NE(text.find(table), std::string::npos) << shown_text(text);
    EXPECT_NE(text.find("<p>ter</p>"), std::string::npos) << shown_text(text);
  }
}

// String A brings the class and string B the style. They replace the old attributes outright, so
// "color: red" is gone and not merged. A cell keeps its COLSPAN and ID, a paragraph just its ID.
// An empty class name writes no class attribute, and under the flag neither the old nor the new
// class remains.
TEST_F(TablePaste, StyleRewritesTheBlockStartTag) {
  const char* doc =
      "<html><body>\r<table><tr><td colspan=\"2\" id=\"c1\" class=\"old\" style=\"color: red\">cell</td></tr>"
      "</table>\r<p class=\"q\" id=\"p1\" title=\"t\">text</p>\r</body></html>";
  struct row {
    const char* name;
    const char* at;
    uint64_t app_flags;
    int select_mode;
    std::string class_name, style;
    int result;
    std::vector<const char*> present, absent;  // in the rewritten tag
  } rows[] = {
      {"TD keeps COLSPAN and ID", "cell", 0, 0, "note", "font-weight: bold", 0,
       {"colspan=\"2\"", "id=\"c1\"", "class=\"note\"", "font-weight: bold"}, {"class=\"old\"", "color"}},
      {"no class under the flag", "cell", APP_FLAG_EDGAR, 0, "note", "font-weight: bold", 0,
       {"colspan=\"2\"", "id=\"c1\"", "font-weight: bold"}, {"class="}},
      {"P keeps only its ID", "text", 0, 0, "", "margin-left: 12pt", 0, {"id=\"p1\"", "margin-left: 12pt"},
       {"class=", "title="}},
      {"a selection", "text", 0, 1, "note", "", ERROR_CANCEL, {}, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Built from the saved flags each time, so one row's flag does not reach the next.
    clip::app()->flags = saved_flags | r.app_flags;
    page p(doc);
    if (r.select_mode != 0) {
      p.exchange.set_select(1, 2, 3, 2, r.select_mode, 0);
      p.exchange.select_mode = r.select_mode;
    }
    const std::string original = doc;
    // A std::string on one side makes this compare the characters and not two pointers.
    const int line = r.at == std::string("cell") ? 1 : 2;
    table_clip data{CB_OP_HTML_BLOCK_STYLE, cf_html("x")};
    data.string_a = r.class_name;
    data.string_b = r.style;
    EXPECT_EQ(paste(&p, column_of(original, line, r.at) + 1, line, data), r.result);
    const std::string text = p.text();
    if (r.result != 0) {
      EXPECT_EQ(text, original);
      continue;
    }
    const std::string tag_name = line == 1 ? "<td" : "<p";
    // The search starts behind "<tr>" or "</table>" so that it finds the tag of the block at the
    // caret. Up to the first ">" is then the whole start tag, which keeps the checks below away
    // from the rest of the page.
    const size_t start = text.find(tag_name, text.find(line == 1 ? "<tr>" : "</table>"));
    ASSERT_NE(start, std::string::npos) << shown_text(text);
    const std::string tag = text.substr(start, text.find('>', start) - start + 1);
    for (const char* want : r.present) EXPECT_NE(tag.find(want), std::string::npos) << want << " in " << tag;
    for (const char* gone : r.absent) EXPECT_EQ(tag.find(gone), std::string::npos) << gone << " in " << tag;
    // The content and the end tag have to follow the new start tag unchanged.
    EXPECT_NE(text.find(line == 1 ? ">cell</td>" : ">text</p>"), std::string::npos) << shown_text(text);
  }
}

// The text stands directly in the body, so there is no start tag to rewrite. The paste says so in
// one box and does not wrap the text in a block of its own.
TEST_F(TablePaste, StyleOutsideAnyBlockShows1052) {
  const char* doc = "<html><body>\rloose text\r</body></html>";
  page p(doc);
  const uint64_t boxes = platform::ui_box_count();
  table_clip data{CB_OP_HTML_BLOCK_STYLE, cf_html("x")};
  data.string_a = "note";
  EXPECT_EQ(paste(&p, 3, 1, data), ERROR_EOD);
  EXPECT_EQ(platform::ui_box_count(), boxes + 1);
  EXPECT_NE(platform::ui_last_box_text().find("Unable to locate block/paragraph to apply style."), std::string::npos);
  EXPECT_EQ(p.text(), doc);
}

TEST_F(TablePaste, TableIndexReadAndBiased) {
  const copied_cells copy = source_cells();
  table_clip data{CB_OP_TABLE_CELLS, copy.block, copy.index, 2, 2};
  put_table(data);
  html_paste object;
  page p(grid_document().c_str());
  // The clipboard has to be open for the paste before the index can be loaded from it.
  ASSERT_EQ(html_paste_probe::open_for_table(&object, &p.exchange), 0);
  mem_object index;
  ASSERT_EQ(object.load_table_index(&index), 0);
  ASSERT_EQ(index.acd.used, 4);
  // Five 32-bit fields make 20 bytes, the size at which the index is posted.
  ASSERT_EQ(index.acd.element_size, 20);
  // With -1 for both, positions become relative to the first record: (3, 2) is taken away, so (4,
  // 3) becomes (1, 1).
  ASSERT_EQ(html_paste::bias_segment_positions(&index, -1, -1), 0);
  const auto* records = static_cast<const cb_table_index_s*>(index.get_pointer());
  const int expected[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(records[n].row, expected[n][0]);
    EXPECT_EQ(records[n].column, expected[n][1]);
  }
  xStringPool pool;
  // A first string takes up offset 0, so a segment's offset is above 0 and differs from the 0 the
  // records are posted with.
  ASSERT_GE(pool.put_string("--"), 0);
  // Copies each record's code out of the block into the pool and notes its place in pool_offset.
  ASSERT_EQ(html_paste_probe::code_segments(&object, &index, &pool), 0);
  EXPECT_STREQ(pool.get_string_pointer(records[3].pool_offset), "<td>s43</td>");
  EXPECT_GT(records[0].pool_offset, 0);
  EXPECT_EQ(object.dump_table_index(&index, &pool), 0);
}

// Two rows copied from a 5-column source table: the block and an index of
// one record per row.
copied_cells source_rows(int cells = 5) {
  copied_cells copy;
  std::string fragment = "<table border=\"1\">";
  std::vector<std::string> rows;
  for (int r = 0; r < 2; ++r) {
    std::string row = "<tr>";
    for (int c = 0; c < cells; ++c) row += "<td>n" + std::to_string(r) + std::to_string(c) + "</td>";
    rows.push_back(row + "</tr>");
    fragment += rows.back();
  }
  copy.block = cf_html(fragment + "</table>");
  // A record here covers a whole row, from "<tr>" to "</tr>", and so has column 0. No two rows
  // hold the same text, so the search finds the right one.
  for (int r = 0; r < 2; ++r)
    copy.index.push_back({r, 0, static_cast<int32_t>(copy.block.find(rows[static_cast<size_t>(r)])),
                          static_cast<int32_t>(rows[static_cast<size_t>(r)].size()), 0});
  return copy;
}

// The column widths of a table as its copy writes them (string B).
std::string widths_of(const char* table) {
  page source(table);
  html_table_map map;
  EXPECT_EQ(map.set_mapped_data(&source.document), 0);
  EXPECT_EQ(map.map_table(0, 0, 0), 0);
  char csv[1024] = {};
  EXPECT_EQ(map.column_widths_to_csv(csv, sizeof csv), 0);
  return csv;
}

std::vector<std::string> grid_row(int r) {
  std::vector<std::string> row;
  for (int c = 0; c < 5; ++c) row.push_back("a" + std::to_string(r) + std::to_string(c));
  return row;
}
// The number of cells has to match the one given to source_rows, or the comparison fails on the
// row's length.
std::vector<std::string> copied_row(int r, int cells = 5) {
  std::vector<std::string> row;
  for (int c = 0; c < cells; ++c) row.push_back("n" + std::to_string(r) + std::to_string(c));
  return row;
}

// Whole rows go in before the caret's row when the caret is at the start of its first cell's text,
// and after the row otherwise. Copied rows of 4 cells in a 5-column table raise a question; once
// accepted they go in with 4 cells, without filling up the fifth.
TEST_F(TablePaste, RowsGoWhereTheCaretDecides) {
  const std::string grid = grid_document();
  struct row {
    const char* name;
    int line;
    const char* at;
    // In "a10" offset 0 is the position right after "<tr><td>", the one place in the row that puts
    // the copy in front.
    int offset;  // from the text
    int cells;   // of the copied rows
    bool cancel;
    int result;
    int boxes;
    std::vector<int> order;  // grid rows, -1 and -2 for the copied ones
  } rows[] = {
      {"caret at the row's first position", 4, "a10", 0, 5, false, 0, 0, {0, -1, -2, 1, 2, 3, 4}},
      {"caret elsewhere in the row", 4, "a12", 1, 5, false, 0, 0, {0, 1, -1, -2, 2, 3, 4}},
      {"caret in the last row", 7, "a42", 1, 5, false, 0, 0, {0, 1, 2, 3, 4, -1, -2}},
      {"4-column rows asked about", 4, "a12", 1, 4, false, 0, 1, {0, 1, -1, -2, 2, 3, 4}},
      {"4-column rows cancelled", 4, "a12", 1, 4, true, ERROR_CANCEL, 0, {0, 1, 2, 3, 4}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    if (r.cancel) support::app()->flags |= mb::FLAG_SILENT_CANCEL;
    const copied_cells copy = source_rows(r.cells);
    page p(grid.c_str());
    const uint64_t boxes = platform::ui_box_count();
    // The third word of the control record carries the number of columns of the copied rows.
    table_clip data{CB_OP_TABLE_ROWS, copy.block, copy.index, static_cast<uint32_t>(r.cells)};
    data.string_a = "<table border=\"1\">";
    EXPECT_EQ(paste(&p, column_of(grid, r.line, r.at) + r.offset, r.line, data), r.result);
    EXPECT_EQ(platform::ui_box_count(), boxes + r.boxes);
    if (r.boxes != 0) EXPECT_NE(platform::ui_last_box_text().find("different number of columns"), std::string::npos);
    std::vector<std::vector<std::string>> expected;
    // Negative numbers name copied rows: -1 gives row 0 and -2 gives row 1.
    for (int n : r.order) expected.push_back(n >= 0 ? grid_row(n) : copied_row(-n - 1, r.cells));
    EXPECT_EQ(cells_of(p.text()), expected) << shown_text(p.text());
    support::app()->flags &= ~mb::FLAG_SILENT_CANCEL;
  }
}

// The rows' records hold no table tag, so the new table takes its start tag from string A, where
// the id that is checked comes from. Column widths are written when string B has them.
TEST_F(TablePaste, RowsOutsideATableBuildOneWithTheCopiedWidths) {
  const char* doc = "<html><body>\r<p>before</p>\r</body></html>";
  const copied_cells copy = source_rows();
  const std::string widths =
      widths_of("<table><tr><td width=\"50\">a</td><td width=\"60\">b</td><td width=\"70\">c</td>"
                "<td width=\"80\">d</td><td width=\"90\">e</td></tr></table>");
  // With empty widths both passes of the loop would post the same clipboard.
  ASSERT_FALSE(widths.empty());
  for (const bool with_widths : {false, true}) {
    SCOPED_TRACE(with_widths);
    page p(doc);
    table_clip data{CB_OP_TABLE_ROWS, copy.block, copy.index, 5};
    data.string_a = "<table border=\"1\" id=\"copied\">";
    if (with_widths) data.string_b = widths;
    // Column 9 is the end of "before".
    EXPECT_EQ(paste(&p, 9, 1, data), 0);
    const std::string text = p.text();
    EXPECT_EQ(cells_of(text), (std::vector<std::vector<std::string>>{copied_row(0), copied_row(1)})) << shown_text(text);
    EXPECT_NE(text.find("id=\"copied\""), std::string::npos) << shown_text(text);
    EXPECT_NE(text.find("</table>"), std::string::npos) << shown_text(text);
    // Comparing with the flag checks both directions: the first and last widths appear with string
    // B and are absent without it.
    EXPECT_EQ(text.find("width: 50px") != std::string::npos, with_widths) << shown_text(text);
    EXPECT_EQ(text.find("width: 90px") != std::string::npos, with_widths) << shown_text(text);
  }
}

// The cells' contents stay while the table's start tag is replaced and the widths are written. A
// different column count raises a question, and cancelling it leaves both undone. Where no row can
// carry widths, a box tells so but the start tag is still replaced and the paste succeeds.
TEST_F(TablePaste, LayoutReplacesWidthsAndTheStartTag) {
  const std::string grid = grid_document();
  const std::string widths = widths_of(
      "<table><tr><td width=\"51\">a</td><td width=\"61\">b</td><td width=\"71\">c</td><td width=\"81\">d</td>"
      "<td width=\"91\">e</td></tr></table>");
  std::string headed = grid;  // every row a heading row: no row can carry widths
  // The replacement has the same length and holds no "<td>", so the loop ends and positions on a
  // line stay the same in both documents.
  for (size_t at; (at = headed.find("<td>")) != std::string::npos;) headed.replace(at, 4, "<th>");
  for (size_t at; (at = headed.find("</td>")) != std::string::npos;) headed.replace(at, 5, "</th>");
  struct row {
    const char* name;
    const std::string* document;
    uint32_t word_c;
    bool cancel;
    int result;
    int boxes;
    const char* box;
    bool widths;
  } rows[] = {
      {"same column count", &grid, 5, false, 0, 0, nullptr, true},
      {"another column count", &grid, 0x00020003, false, 0, 1, "does not contain the same number of columns", true},
      {"another column count cancelled", &grid, 3, true, ERROR_CANCEL, 0, nullptr, false},
      {"no width row", &headed, 5, false, 0, 1, "Unable to locate an appropriate row", false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    if (r.cancel) support::app()->flags |= mb::FLAG_SILENT_CANCEL;
    page p(r.document->c_str());
    const uint64_t boxes = platform::ui_box_count();
    table_clip data{CB_OP_TABLE_LAYOUT, cf_html("<table></table>"), {}, r.word_c};
    data.string_a = "<table class=\"copied\" border=\"2\">";
    data.string_b = widths;
    EXPECT_EQ(paste(&p, column_of(*r.document, 4, "1") + 1, 4, data), r.result);
    EXPECT_EQ(platform::ui_box_count(), boxes + r.boxes);
    if (r.box) EXPECT_NE(platform::ui_last_box_text().find(r.box), std::string::npos);
    const std::string text = p.text();
    EXPECT_EQ(cells_of(text), cells_of(*r.document)) << shown_text(text);
    EXPECT_EQ(text.find("<table class=\"copied\" border=\"2\">") != std::string::npos, r.result == 0)
        << shown_text(text);
    // Looking for the first and the last width shows that the whole list was applied and not just
    // its start.
    EXPECT_EQ(text.find("width: 51px") != std::string::npos && text.find("width: 91px") != std::string::npos, r.widths)
        << shown_text(text);
    support::app()->flags &= ~mb::FLAG_SILENT_CANCEL;
  }
}

// There is no table to take the layout, so the copied HTML goes in as a table of its own. Column 6
// is inside "before".
TEST_F(TablePaste, LayoutOutsideATablePastesTheTable) {
  const char* doc = "<html><body>\r<p>before</p>\r</body></html>";
  page p(doc);
  const std::string table = "<table><tr><td>t</td></tr></table>";
  table_clip data{CB_OP_TABLE_LAYOUT, cf_html(table), {}, 1};
  EXPECT_EQ(paste(&p, 6, 1, data), 0);
  EXPECT_NE(p.text().find(table), std::string::npos) << shown_text(p.text());
}

// With the caret in the text of column 1 the copied cells become column 2, and record r goes to
// row r. Taking the new cell out again has to give back the grid's row.
TEST_F(TablePaste, ColumnsGoInBesideTheCaretCell) {
  const std::string grid = grid_document();
  copied_cells copy;
  std::string fragment = "<table>";
  std::vector<std::string> pieces;
  for (int r = 0; r < 5; ++r) {
    pieces.push_back("<td>k" + std::to_string(r) + "</td>");
    fragment += "<tr>" + pieces.back() + "</tr>";
  }
  copy.block = cf_html(fragment + "</table>");
  for (int r = 0; r < 5; ++r)
    copy.index.push_back({r, 0, static_cast<int32_t>(copy.block.find(pieces[static_cast<size_t>(r)])),
                          static_cast<int32_t>(pieces[static_cast<size_t>(r)].size()), 0});
  page p(grid.c_str());
  table_clip data{CB_OP_TABLE_COLUMNS, copy.block, copy.index};
  EXPECT_EQ(paste(&p, column_of(grid, 3, "a01") + 1, 3, data), 0);
  const auto cells = cells_of(p.text());
  // ASSERT, because the checks below index by row and compare with a five-row grid.
  ASSERT_EQ(cells.size(), 5u) << shown_text(p.text());
  for (size_t r = 0; r < cells.size(); ++r) {
    ASSERT_EQ(cells[r].size(), 6u) << shown_text(p.text());
    std::vector<std::string> others = cells[r];
    const auto at = std::find(others.begin(), others.end(), "k" + std::to_string(r));
    ASSERT_NE(at, others.end()) << shown_text(p.text());
    EXPECT_EQ(at - others.begin(), 2) << shown_text(p.text());
    others.erase(at);
    EXPECT_EQ(others, grid_row(static_cast<int>(r)));
  }
}

// Beside cells spanning rows the copied column goes in at the caret cell's
// column of the grid, the columns cells from above take counted: after the
// cell when the caret stands in its text, before it when the caret stands
// before its text; the caret beside, in and below a spanning cell, and in
// a row outside its cells. One undo step gives back the table.
TEST_F(TablePaste, ColumnsBesideCellsSpanningRows) {
  // In the grid b0 holds column 1 of both rows, so c1 is in column 2 although it is the second
  // cell in its row's code. A column put in after c1 therefore goes after c0 too.
  const std::string beside =
      "<html><body>\r<table>\r<tr><td>a0</td><td rowspan=\"2\">b0</td><td>c0</td></tr>\r"
      "<tr><td>a1</td><td>c1</td></tr>\r</table>\r</body></html>";
  const std::string below =
      "<html><body>\r<table>\r<tr><td rowspan=\"2\">a0</td><td>b0</td></tr>\r<tr><td>b1</td></tr>\r"
      "<tr><td>a2</td><td>b2</td></tr>\r</table>\r</body></html>";
  // Here a0 holds columns 0 and 1 of two rows, so c1 is the first cell in its row's code but
  // stands in column 2. A column put in after a0 is written in front of c1, and after b2 in the
  // last row.
  const std::string wide =
      "<html><body>\r<table>\r<tr><td colspan=\"2\" rowspan=\"2\">a0</td><td>c0</td></tr>\r<tr><td>c1</td></tr>\r"
      "<tr><td>a2</td><td>b2</td><td>c2</td></tr>\r</table>\r</body></html>";
  const std::string fragment = "<table><tr><td>k</td></tr></table>";
  copied_cells copy;
  copy.block = cf_html(fragment);
  // The one record fills the caret's row and the other rows get "&nbsp;", so k also shows which
  // row the paste took for the caret's. Its code "<td>k</td>" is 10 bytes long.
  copy.index.push_back({0, 0, static_cast<int32_t>(copy.block.find("<td>k</td>")), 10, 0});
  // The expected documents with their line ends shown as '|'.
  const struct {
    const char* name;
    const std::string* document;
    int line;
    const char* at;  // the caret just after this text
    const char* expected;
  } cases[] = {
      {"in the text beside a span", &beside, 3, "<td>c",
       "<html><body>|<table>|<tr><td>a0</td><td rowspan=\"2\">b0</td><td>c0</td>|    <td>&nbsp;</td></tr>|"
       "<tr><td>a1</td><td>c1</td>|    <td>k</td></tr>|</table>|</body></html>"},
      {"before the text beside a span", &beside, 3, "<td>a1</td><td>",
       "<html><body>|<table>|<tr><td>a0</td><td rowspan=\"2\">b0</td>|    <td>&nbsp;</td><td>c0</td></tr>|"
       "<tr><td>a1</td>|    <td>k</td><td>c1</td></tr>|</table>|</body></html>"},
      {"in the spanning cell", &beside, 2, "<td rowspan=\"2\">b",
       "<html><body>|<table>|<tr><td>a0</td><td rowspan=\"2\">b0</td>|    <td>k</td><td>c0</td></tr>|"
       "<tr><td>a1</td>|    <td>&nbsp;</td><td>c1</td></tr>|</table>|</body></html>"},
      {"before the spanning cell's text", &beside, 2, "<td rowspan=\"2\">",
       "<html><body>|<table>|<tr><td>a0</td>|    <td>k</td><td rowspan=\"2\">b0</td><td>c0</td></tr>|"
       "<tr><td>a1</td>|    <td>&nbsp;</td><td>c1</td></tr>|</table>|</body></html>"},
      {"beside it in the last row it spans", &below, 3, "<td>b",
       "<html><body>|<table>|<tr><td rowspan=\"2\">a0</td><td>b0</td>|    <td>&nbsp;</td></tr>|"
       "<tr><td>b1</td>|    <td>k</td></tr>|<tr><td>a2</td><td>b2</td>|    <td>&nbsp;</td></tr>|"
       "</table>|</body></html>"},
      {"below the spanning cell", &below, 4, "<td>b",
       "<html><body>|<table>|<tr><td rowspan=\"2\">a0</td><td>b0</td>|    <td>&nbsp;</td></tr>|"
       "<tr><td>b1</td>|    <td>&nbsp;</td></tr>|<tr><td>a2</td><td>b2</td>|    <td>k</td></tr>|"
       "</table>|</body></html>"},
      {"in the row before its first cell", &beside, 3, "<tr>",
       "<html><body>|<table>|<tr>|    <td>&nbsp;</td><td>a0</td><td rowspan=\"2\">b0</td><td>c0</td></tr>|"
       "<tr>|    <td>k</td><td>a1</td><td>c1</td></tr>|</table>|</body></html>"},
      {"in a cell spanning columns too", &wide, 2, "\">a",
       "<html><body>|<table>|<tr><td colspan=\"2\" rowspan=\"2\">a0</td>|    <td>k</td><td>c0</td></tr>|"
       "<tr>|    <td>&nbsp;</td><td>c1</td></tr>|<tr><td>a2</td><td>b2</td>|    <td>&nbsp;</td><td>c2</td></tr>|"
       "</table>|</body></html>"},
      {"beside a cell spanning columns too", &wide, 3, "<td>c",
       "<html><body>|<table>|<tr><td colspan=\"2\" rowspan=\"2\">a0</td><td>c0</td>|    <td>&nbsp;</td></tr>|"
       "<tr><td>c1</td>|    <td>k</td></tr>|<tr><td>a2</td><td>b2</td><td>c2</td>|    <td>&nbsp;</td></tr>|"
       "</table>|</body></html>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    page p(c.document->c_str());
    // Set before the paste so that its changes are recorded for the undo below.
    p.document.state |= MD_MAP_UNDO;
    table_clip data{CB_OP_TABLE_COLUMNS, copy.block, copy.index};
    // Adding the length of the text puts the caret behind it: after "<td>c" it stands within c1,
    // after "<td>a1</td><td>" right before it.
    const int column = column_of(*c.document, c.line, c.at) + static_cast<int>(std::strlen(c.at));
    ASSERT_EQ(paste(&p, column, c.line, data), 0);
    EXPECT_EQ(shown_text(p.text()), c.expected);
    // A single step has to take back the cells of all rows together.
    ASSERT_EQ(p.document.undo(1, nullptr), 0);
    EXPECT_EQ(p.text(), *c.document);
  }
}

// Odd positions are not refused, unlike the bad offsets and lengths above: a record that names no
// existing cell is passed over. In the reversed index s43 comes first and lands on the caret cell
// (0, 1), s42 goes to (0, 0), and s33 and s32 would fall in row -1.
TEST_F(TablePaste, BadIndexesChangeOnlyCellsThatExist) {
  const std::string grid = grid_document();
  const copied_cells copy = source_cells();
  std::vector<cb_table_index_s> reversed(copy.index.rbegin(), copy.index.rend());
  std::vector<cb_table_index_s> far = copy.index;
  // Relative to the first record these are row 1000 and column 10000.
  far[1].row = 1003;
  far[3].column = 10002;
  std::vector<cb_table_index_s> twice = copy.index;
  // The position is copied from s32 but the code is that of s33. Both are 12 bytes long, so the
  // length still fits. The later record wins.
  twice[1] = twice[0];
  twice[1].offset = copy.index[1].offset;  // s33's code at s32's place
  struct row {
    const char* name;
    std::vector<cb_table_index_s> index;
    bool post_index;
    int result;
    std::vector<std::pair<std::pair<int, int>, const char*>> replaced;
  } rows[] = {
      // Positions count from the first record, whatever its place.
      {"records in reverse order", reversed, true, 0, {{{0, 1}, "s43"}, {{0, 0}, "s42"}}},
      {"records naming cells far outside", far, true, 0, {{{0, 1}, "s32"}, {{1, 1}, "s42"}}},
      {"two records for one cell", twice, true, 0, {{{0, 1}, "s33"}, {{1, 1}, "s42"}, {{1, 2}, "s43"}}},
      {"no table index on the clipboard", {}, false, ERROR_EOD, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    page p(grid.c_str());
    table_clip data{CB_OP_TABLE_CELLS, copy.block, r.post_index ? r.index : std::vector<cb_table_index_s>{}, 2, 2};
    const int result = paste(&p, column_of(grid, 3, "a01") + 1, 3, data);
    // A row that fails asks for a negative result and not for one certain code.
    if (r.result == 0) EXPECT_EQ(result, 0);
    else EXPECT_LT(result, 0);
    std::vector<std::vector<std::string>> expected = cells_of(grid);
    for (const auto& [at, name] : r.replaced) expected[at.first][at.second] = name;
    EXPECT_EQ(cells_of(p.text()), expected) << shown_text(p.text());
  }
}

// Row 1 has a single cell, so s42 and s43 meant for its columns 1 and 2 are dropped. No cell is
// added to make room for them, and the paste still succeeds.
TEST_F(TablePaste, CellsIntoARaggedTableSkipMissingCells) {
  const std::string ragged =
      "<html><body>\r<table>\r<tr><td>a00</td><td>a01</td><td>a02</td></tr>\r<tr><td>a10</td></tr>\r"
      "</table>\r</body></html>";
  const copied_cells copy = source_cells();
  page p(ragged.c_str());
  table_clip data{CB_OP_TABLE_CELLS, copy.block, copy.index, 2, 2};
  EXPECT_EQ(paste(&p, column_of(ragged, 2, "a01") + 1, 2, data), 0);
  EXPECT_EQ(cells_of(p.text()), (std::vector<std::vector<std::string>>{{"a00", "s32", "s33"}, {"a10"}}))
      << shown_text(p.text());
}

// Every table of a real annual report (column spans, ragged rows, nested
// blocks in cells): copied cells pasted at the cell starting at row 1,
// column 1 or the first after it replace the cells that start at the four
// places, and no other.
TEST_F(TablePaste, CellsOverTheTablesOfAnAnnualReport) {
  std::ifstream file(std::string(CADREL_TEST_DATA) + "/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm", std::ios::binary);
  ASSERT_TRUE(file.good());
  // The extra parentheses keep this from being read as a function declaration.
  const std::string filing((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const copied_cells copy = source_cells();
  const char* names[2][2] = {{"s32", "s33"}, {"s42", "s43"}};
  int pasted = 0;
  for (size_t at = filing.find("<table"); at != std::string::npos; at = filing.find("<table", at + 1)) {
    const size_t end = filing.find("</table>", at);
    ASSERT_NE(end, std::string::npos);
    const std::string document = "<html><body>\r" + filing.substr(at, end + 8 - at) + "\r</body></html>";
    page before(document.c_str());
    html_table_map original;
    ASSERT_EQ(original.set_mapped_data(&before.document), 0);
    // A table that cannot be mapped or has under three rows or columns is passed over, so two rows
    // and two columns remain from (1, 1) on.
    if (original.map_table(0, 1, 0) < 0 || original.rows < 3 || original.cols < 3) continue;
    // The caret goes into row 1's first cell after column 0.
    const map_entry_s* cell = nullptr;
    for (int i = 0; i < original.entry_count() && cell == nullptr; ++i) {
      const map_entry_s* e = original.entry(i);
      if ((e->token == 0x1000006F || e->token == 0x10000073) && e->y == 1 && e->x >= 1) cell = e;
    }
    if (cell == nullptr) continue;
    // This can be beyond column 1: when row 1 opens with a cell spanning columns 0 and 1, the
    // copied cells are laid from column 2.
    const int origin_column = cell->x;
    SCOPED_TRACE(at);
    page p(document.c_str());
    table_clip data{CB_OP_TABLE_CELLS, copy.block, copy.index, 2, 2};
    ASSERT_EQ(paste(&p, cell->data_sx + 1, cell->data_sy, data), 0);
    ++pasted;
    html_table_map result;
    ASSERT_EQ(result.set_mapped_data(&p.document), 0);
    ASSERT_EQ(result.map_table(0, 1, 0), 0);
    // Row by row, the cells' contents in order: a copied cell brings its own
    // spans, so the places of the cells after it may move.
    std::vector<std::vector<std::string>> expected(static_cast<size_t>(original.rows)), got(expected.size());
    // One megabyte for a cell's HTML, shared by both loops below.
    std::vector<char> text(1 << 20);
    for (int i = 0; i < original.entry_count(); ++i) {
      const map_entry_s* e = original.entry(i);
      if ((e->token != 0x1000006F && e->token != 0x10000073) || e->y < 0 || e->y >= original.rows) continue;
      // The distance from the caret cell picks the copied cell: (0, 0) is s32 and (1, 1) is s43.
      // What counts is where a cell starts, so one that merely spans into the region keeps its
      // content.
      const int dr = e->y - 1, dc = e->x - origin_column;
      if (dr >= 0 && dr < 2 && dc >= 0 && dc < 2) {
        expected[static_cast<size_t>(e->y)].push_back(names[dr][dc]);
        continue;
      }
      ASSERT_GE(original.get_cell_content_as_html(i, text.data(), static_cast<int>(text.size())), 0);
      expected[static_cast<size_t>(e->y)].push_back(text.data());
    }
    for (int i = 0; i < result.entry_count(); ++i) {
      const map_entry_s* e = result.entry(i);
      if ((e->token != 0x1000006F && e->token != 0x10000073) || e->y < 0) continue;
      ASSERT_LT(e->y, result.rows);
      ASSERT_GE(result.get_cell_content_as_html(i, text.data(), static_cast<int>(text.size())), 0);
      got[static_cast<size_t>(e->y)].push_back(text.data());
    }
    EXPECT_EQ(got, expected);
  }
  // Guards the conditions that pass tables over: if they came to exclude nearly everything, the
  // loop would succeed without testing much.
  EXPECT_GT(pasted, 20);
}

}  // namespace
