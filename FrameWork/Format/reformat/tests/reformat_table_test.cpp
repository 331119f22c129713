// AutoFormat Text Table: lines cut into cells (stub, figures with currency
// signs and parentheses, empty cells, rules, short rows), the column layout
// by width, indent and alignment, the drawn lines, the command's refusals
// and its one edit, the dumps, and real tables re-laid with every figure
// kept and the figure columns aligned at their right edges.
#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Format/reformat/reformat_table.h"
#include "FrameWork/Format/reformat/tests/reformat_fixture.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/module_path.h"
#include "Platform/user_interface.h"

namespace {

using reformat_test::document_fixture;
using reformat_test::text_lines;

// The value-initialised struct is filled by the same setter the fixture uses, so a test changes
// only the options it is about.
rt_table_ops_s defaults() {
  rt_table_ops_s o{};
  reformat::table_options_set_default(&o);
  return o;
}

// A table cut and laid out by the stages the command runs, without the
// command: the engine over every line of a small document.
class cut_table {
 public:
  // The stages run in a fixed order, since each reads what the one before left: line data, then
  // cells, then columns, then the figure layout inside them. The checks are EXPECT_ because
  // gtest's fatal assertions cannot be used in a constructor, so a failed stage is reported and
  // the later ones still run.
  explicit cut_table(const text_lines& text, const rt_table_ops_s& options = defaults()) : doc(text) {
    engine.set_mapped_data(&doc.document);
    engine.first_line = 0;
    // The range is inclusive, so a table of three lines runs from 0 to 2.
    engine.last_line = static_cast<int>(text.size()) - 1;
    EXPECT_EQ(engine.create_tables(), 0);
    EXPECT_EQ(engine.collect_line_data(), 0);
    EXPECT_EQ(engine.table_map_financial(&map, -1, -1), 0);
    // The options go in after the cells are cut and before the columns are laid out. Set any
    // later, they would miss table_create_column_map, which decides the widths and positions.
    map.options = options;
    EXPECT_EQ(reformat::table_create_column_map(&map), 0);
    EXPECT_EQ(reformat::table_format_financial_columns(&map), 0);
  }
  ~cut_table() { reformat::table_release_map_objects(&map); }
  // A cell holds an offset into the map's text pool, not a pointer. The pooled text can be shorter
  // than the source: "$ 1,234" is 7 characters in the line but is pooled as "$1,234".
  std::string text_of(const rt_table_cell_s& cell) { return map.text_pool.get_string_pointer(cell.text); }
  // The pointers refer to elements of map.cells, so they are good only while this object lives and
  // its cells are not added to. The order is that of the map, which the tests take as left to
  // right.
  std::vector<const rt_table_cell_s*> row(int index) {
    std::vector<const rt_table_cell_s*> out;
    for (const rt_table_cell_s& cell : map.cells)
      if (cell.row == index) out.push_back(&cell);
    return out;
  }
  // The drawn lines, without their line ends.
  text_lines written() {
    EXPECT_EQ(engine.table_write_text(&map), 0);
    text_lines out;
    // The pool is asked for a string only when it holds something; an empty pool gives no lines.
    const int size = engine.output_pool.get_pool_size();
    std::string line;
    const char* text = size > 0 ? engine.output_pool.get_string_pointer(0) : "";
    for (int i = 0; i < size; ++i) {
      // A carriage return alone ends a drawn line. Any other character is kept, so a line feed in
      // the output would show up in the next line and fail the comparison, and text after the last
      // carriage return is not returned.
      if (text[i] == '\r') {
        out.push_back(line);
        line.clear();
      } else {
        line.push_back(text[i]);
      }
    }
    return out;
  }

  // The engine keeps a pointer to doc.document, so doc has to be declared first: members are
  // destroyed in reverse order and the engine goes before the document.
  document_fixture doc;
  reformat engine;
  rt_table_map_s map;
};

// A line made of pieces placed at their columns.
std::string placed(std::initializer_list<std::pair<int, const char*>> pieces) {
  std::string line;
  for (const auto& [column, text] : pieces) {
    // The line is only ever lengthened here. std::string::replace throws when its position lies
    // beyond the end, so the gap is filled with blanks first.
    if (line.size() < static_cast<size_t>(column)) line.resize(static_cast<size_t>(column), ' ');
    // Replacing at the very end appends, and replacing inside the line overwrites: {47, "$"}
    // followed by {48, "1,234"} gives "$1,234" starting at column 47.
    line.replace(static_cast<size_t>(column), std::strlen(text), text);
  }
  return line;
}

// The remembered options and the box count outlive a single test, so both are put back before each
// one; otherwise a width or table type set by one test would steer the next.
class ReformatTable : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    platform::ui_reset_box_count();
    reformat::table_options_set_default(reformat::remembered_table_options());
  }
  // The command over the lines of a document, selected from (0, first) to
  // (0, end); the document's lines afterwards.
  int run(document_fixture* doc, int first, int end, int flags = RT_NO_DIALOG) {
    doc->exchange.set_select(0, first, 0, end, 1, 0);
    reformat engine;
    return engine.auto_format_table(&doc->exchange, flags);
  }
};

// ---- Cutting ----

TEST_F(ReformatTable, RowsAreCutIntoStubFiguresAndRules) {
  // One expected cell. Columns count from 1, with the stub as column 1, while start counts
  // characters from 0. The width covers the source text with its leader, so "Net sales ........"
  // is 18 wide although its text is "Net sales".
  struct cell_case {
    uint32_t type;
    int column, start, width;
    const char* text;
  };
  const struct {
    text_lines table;
    // The row to check. The other lines of the table still matter, because leaders and the widest
    // row elsewhere change how this row is cut.
    int row;
    std::vector<cell_case> cells;
  } cases[] = {
      // The stub ends at its leader; the figures start at their currency signs.
      {{"Net sales ........  $ 1,234   $ (567)"},
       0,
       {{0x30010000, 1, 0, 18, "Net sales"}, {0x10020000, 2, 20, 7, "$1,234"}, {0x10060000, 3, 30, 7, "$(567)"}}},
      // An attached sign is the number's own.
      {{"Net sales ......  $1,234   (12)"},
       0,
       {{0x30010000, 1, 0, 16, "Net sales"}, {0x10020000, 2, 18, 6, "$1,234"}, {0x10040000, 3, 27, 4, "(12)"}}},
      // A note reference and a number close to a word stay in the stub.
      {{"Research (1) ......   45"}, 0, {{0x30010000, 1, 0, 19, "Research (1)"}, {0x10000000, 2, 22, 2, "45"}}},
      {{"Total 1,234      567"}, 0, {{0x30000000, 1, 0, 11, "Total 1,234"}, {0x10000000, 2, 17, 3, "567"}}},
      // In a table with leaders a stub loses its leader dots, not its own full stop.
      {{"Net sales ......  12", "NORTHWIND INC.", "Other items ...   4"},
       1,
       {{0x30000000, 1, 0, 14, "NORTHWIND INC."}}},
      {{"Net sales ......  12", "NORTHWIND INC.", "Other items ...   4"},
       2,
       {{0x30010000, 1, 0, 15, "Other items"}, {0x10000000, 2, 18, 1, "4"}}},
      // A lone dash is an empty cell, with the currency sign before it.
      {{"Other ......   $   -      12"},
       0,
       {{0x30010000, 1, 0, 12, "Other"}, {0x2002002D, 2, 15, 5, "$ -"}, {0x10000000, 3, 26, 2, "12"}}},
      // Three dashes still stand for an empty cell; longer runs and "=" are rules.
      {{"Tax ......   ---   ===   -----"},
       0,
       {{0x30010000, 1, 0, 10, "Tax"}, {0x2000002D, 2, 13, 3, "---"}, {0x4000003D, 3, 19, 3, "==="},
        {0x4000002D, 4, 25, 5, "-----"}}},
      // Rows of rules or figures only, shorter than the widest row, start at 2.
      {{"Sales ......    1,234    567", "               -----    -----", "                          12"},
       1,
       {{0x4000002D, 2, 15, 5, "-----"}, {0x4000002D, 3, 24, 5, "-----"}}},
      {{"Sales ......    1,234    567", "               -----    -----", "                          12"},
       2,
       {{0x10000000, 2, 26, 2, "12"}}},
      // A heading of words is one stub cell; figures alone have no stub.
      {{"         Year Ended December 31,", "             2006      2005"},
       0,
       {{0x30000000, 1, 9, 23, "Year Ended December 31,"}}},
      {{"Sales ......    1,234    567", "                2006      2005"},
       1,
       {{0x10000000, 2, 16, 4, "2006"}, {0x10000000, 3, 26, 4, "2005"}}},
  };
  for (const auto& c : cases) {
    cut_table table(c.table);
    const auto cells = table.row(c.row);
    // The count is a fatal check because the loop below indexes c.cells by the position in cells.
    ASSERT_EQ(cells.size(), c.cells.size()) << c.table[static_cast<size_t>(c.row)];
    for (size_t i = 0; i < cells.size(); ++i) {
      const cell_case& e = c.cells[i];
      SCOPED_TRACE(c.table[static_cast<size_t>(c.row)] + " cell " + std::to_string(i));
      EXPECT_EQ(cells[i]->type, e.type);
      EXPECT_EQ(cells[i]->column, e.column);
      EXPECT_EQ(cells[i]->start, e.start);
      // The end is exclusive: "$ 1,234" starts at 20 and ends at 27, which makes 7.
      EXPECT_EQ(cells[i]->end - cells[i]->start, e.width);
      EXPECT_EQ(table.text_of(*cells[i]), e.text);
    }
  }
}

TEST_F(ReformatTable, RowTypesAndTheColumnCount) {
  cut_table table({"Sales ......    1,234    567", "               -----    -----", "                          12", "",
                   "Notes:"});
  // The blank line counts as a row too, with type 0. The column count comes from the widest row,
  // not from the last or the first.
  EXPECT_EQ(table.map.row_count, 5u);
  EXPECT_EQ(table.map.column_count, 3);
  // In these rows the low digit follows the cells present: 3 for a stub with figures, 8 for rules,
  // 2 for figures alone and 1 for a stub alone. The two rows without a stub that are not blank
  // also have 0x00010000 set.
  const uint32_t expected[] = {0x10000003, 0x40010008, 0x20010002, 0, 0x10000001};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(table.map.rows[i].type, expected[i]) << i;
    EXPECT_EQ(table.map.rows[i].line, static_cast<int>(i));
    EXPECT_EQ(table.map.rows[i].lines, 1);
  }
  // Only the "Sales" row has a leader.
  EXPECT_EQ(table.map.leader_count, 1);
  // Offset 0 of the pool holds "--", which is not the text of any cell in this table, so an offset
  // of 0 does not lead to a cell's own text.
  EXPECT_STREQ(table.map.text_pool.get_string_pointer(0), "--");
  // Figure widths: the digits and sign, then the room after them.
  cut_table figures({"A ...  $(1,234)  12.50%  7*"});
  const auto cells = figures.row(0);
  ASSERT_EQ(cells.size(), 4u);
  // The opening parenthesis and the currency sign count towards cw, while the closing parenthesis
  // goes to fw. Keeping the two apart lets the digits of "(12)" and "12" end at the same column.
  EXPECT_EQ(cells[1]->cw, 7);  // "$(1,234"
  EXPECT_EQ(cells[1]->fw, 1);  // ")"
  EXPECT_EQ(cells[2]->cw, 5);
  EXPECT_EQ(cells[2]->fw, 1);  // "%"
  EXPECT_EQ(cells[2]->fc, 2);
  EXPECT_EQ(cells[3]->fw, 1);  // "*"
}

// ---- Layout ----

// Two rows whose widths are: stub 9, figures 6 and 5 (+1 for ")").
const text_lines TWO_ROWS = {"Net sales ........  $ 1,234   $ (567)", "Cost .............        89       (1)"};

// With full and centre alignment the spare width goes into equal gaps. In the first case they are
// 20: 0 + 27 + 20 = 47, then 47 + 6 + 20 = 73. Centring with indent 5 gives gaps of 17: 5 + 23 +
// 17 = 45 and 45 + 6 + 17 = 68. Left and right alignment keep the plain spacing of 2: 4 + 29 + 2 =
// 35 and 35 + 6 + 2 = 43. A full layout with an indent is moved right as a whole, and a
// right-aligned one does not move its stub by the indent.
TEST_F(ReformatTable, ColumnsArePlacedByAlignmentAndIndent) {
  const struct {
    int alignment, indent;
    int stub_width;
    int x[3];
  } cases[] = {
      {RT_TABLE_ALIGN_FULL, 0, 27, {0, 47, 73}},
      {RT_TABLE_ALIGN_CENTER, 0, 27, {0, 47, 73}},
      {RT_TABLE_ALIGN_CENTER, 5, 23, {5, 45, 68}},
      {RT_TABLE_ALIGN_FULL, 4, 27, {4, 51, 77}},
      // Without spreading the stub takes a third of the spare width and two
      // spacings more.
      {RT_TABLE_ALIGN_LEFT, 4, 29, {4, 35, 43}},
      {RT_TABLE_ALIGN_RIGHT, 4, 31, {0, 33, 41}},
  };
  for (const auto& c : cases) {
    rt_table_ops_s o = defaults();
    o.alignment = c.alignment;
    o.indent = c.indent;
    cut_table table(TWO_ROWS, o);
    SCOPED_TRACE("alignment " + std::to_string(c.alignment) + " indent " + std::to_string(c.indent));
    // The loop below reads three columns, so a wrong count has to stop the test here.
    ASSERT_EQ(table.map.columns.size(), 3u);
    EXPECT_EQ(table.map.columns[0].type, RT_COLUMN_STUB);
    EXPECT_EQ(table.map.columns[0].w, c.stub_width);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(table.map.columns[static_cast<size_t>(i)].x, c.x[i]) << i;
    // The flag must stay clear whenever the columns fit, as the next test relies on it to tell the
    // two outcomes apart.
    EXPECT_EQ(table.map.state & RT_TABLE_TOO_WIDE, 0u);
  }
}

TEST_F(ReformatTable, TooWideTableKeepsItsNaturalWidth) {
  const text_lines wide = {
      "A very long stub that will not fit in forty columns ......  1,234,567  2,345,678  3,456,789"};
  rt_table_ops_s o = defaults();
  o.width = 40;
  cut_table table(wide, o);
  // Being too wide is reported in the state, not as an error: the layout calls in cut_table still
  // return 0 and the table can still be written.
  EXPECT_EQ(table.map.state & RT_TABLE_TOO_WIDE, RT_TABLE_TOO_WIDE);
  // The stub text is 51 characters long, and each of the three figure columns adds a spacing of 2
  // and a width of 9: 51 + 33 = 84, well over the 40 asked for.
  EXPECT_EQ(reformat::table_get_width(&table.map), 51 + 3 * (2 + 9));
  // Back to back with the spacing: nothing to spread.
  EXPECT_EQ(table.map.columns[1].x, 53);
  EXPECT_EQ(table.map.columns[2].x, 64);
  EXPECT_EQ(table.map.columns[3].x, 75);
  const text_lines out = table.written();
  ASSERT_EQ(out.size(), 1u);
  // The stub column is exactly as wide as its text, so no leader dots are drawn even though the
  // source line had them.
  EXPECT_EQ(out[0], "A very long stub that will not fit in forty columns  1,234,567  2,345,678  3,456,789");
}

TEST_F(ReformatTable, StubIndentingIsKeptRelativeToTheLeftmostStub) {
  const text_lines text = {"  Sales ........   10", "      Returns ...    2", "  Net ..........    8"};
  // The stubs start at 2, 6 and 2. The leftmost one sets the zero point, so with indenting kept
  // "Returns" moves to 6 - 2 = 4, and without it all three start at 0.
  for (int preserve : {1, 0}) {
    rt_table_ops_s o = defaults();
    o.preserve_stub_indenting = preserve;
    o.leader_fill_stub = 0;
    cut_table table(text, o);
    const text_lines out = table.written();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].find("Sales"), 0u);
    EXPECT_EQ(out[1].find("Returns"), preserve ? 4u : 0u);
    EXPECT_EQ(table.row(1)[0]->stub_indent, preserve ? 4 : 0);
  }
}

// ---- Drawing ----

TEST_F(ReformatTable, FiguresAreRightAlignedWithSignsAndParentheses) {
  // With the default options the sign stands at the left edge of its column and the figure at the
  // right. The first figure column starts at 47 and is 6 wide, so "1,234" from 48 and "89" from 51
  // both end at 53. In the last one "(567)" and "(1)" both end at 79.
  cut_table full(TWO_ROWS);
  EXPECT_EQ(full.written(),
            (text_lines{placed({{0, "Net sales ................."}, {47, "$"}, {48, "1,234"}, {73, "$"}, {74, "(567)"}}),
                        placed({{0, "Cost ......................"}, {51, "89"}, {76, "(1)"}})}));
  // Without aligned dollars the sign stays before its figure.
  rt_table_ops_s o = defaults();
  // The widest figure fills its column here, so its sign lands at 47 in either mode. A narrower
  // figure is what tells the modes apart, as in the empty cells of the next test.
  o.align_dollars = 0;
  o.leader_fill_stub = 0;
  cut_table plain(TWO_ROWS, o);
  EXPECT_EQ(plain.written(), (text_lines{placed({{0, "Net sales"}, {47, "$1,234"}, {73, "$(567)"}}),
                                         placed({{0, "Cost"}, {51, "89"}, {76, "(1)"}})}));
  // A suffix stands after the right edge; a figure without ")" in a column
  // of parentheses keeps the same edge.
  cut_table suffix({"Rate ......  12.5%   (3)", "Base ......   7.0     4"});
  const text_lines lines = suffix.written();
  ASSERT_EQ(lines.size(), 2u);
  // The percent sign must stand directly after the column where "7.0" ends, so the digits of
  // "12.5" and "7.0" share an edge and the suffix hangs over it.
  EXPECT_EQ(lines[0].find('%'), lines[1].find(".0") + 2);
  // "(3" and "4" end at the same column, with the closing parenthesis one further on.
  EXPECT_EQ(lines[0].find(")"), lines[1].find('4') + 1);
}

TEST_F(ReformatTable, EmptyCellsRulesAndLeaders) {
  const text_lines text = {"Sales ......   12,345    5,678", "Other ......   $   -        -", "               -----    =====",
                           "               *****"};
  // The expected text starts at the left edge of the 6-wide column. With indenting the dashes
  // start at offset 2, away from the right edge; without it "--" takes offsets 4 and 5, against
  // the edge. Without aligned dollars the sign moves to offset 1, right before the dashes. A
  // single dash starts at offset 2 as well.
  const struct {
    int indent_em_dashes, align_dollars, em_dashes;
    std::string other;  // the second row from the second column on
  } cases[] = {
      // The column of "12,345" is 6 wide; "--" near its right edge.
      {1, 1, 1, "$ --"},
      {0, 1, 1, "$   --"},
      {1, 0, 1, " $--"},
      {1, 1, 0, "$ -"},
  };
  for (const auto& c : cases) {
    rt_table_ops_s o = defaults();
    o.indent_em_dashes = c.indent_em_dashes;
    o.align_dollars = c.align_dollars;
    o.dashes_to_em_dashes = c.em_dashes;
    // Left alignment keeps the gap between columns at the plain 2 blanks, which the expected rule
    // lines below are written for.
    o.alignment = RT_TABLE_ALIGN_LEFT;
    cut_table table(text, o);
    const text_lines out = table.written();
    ASSERT_EQ(out.size(), 4u);
    const rt_table_column_s& second = table.map.columns[1];
    // The offsets in the expected strings hold only for a column of this width, so anything else
    // stops the test.
    ASSERT_EQ(second.w, 6);
    SCOPED_TRACE(out[1]);
    // Only the start is compared, because the third column follows on the same line.
    EXPECT_EQ(out[1].substr(static_cast<size_t>(second.x), c.other.size()), c.other);
    // Rules fill their columns: "=" for "=", "*" and "#", else "-".
    EXPECT_EQ(out[2].substr(static_cast<size_t>(second.x)), std::string(6, '-') + "  " + std::string(5, '='));
    // This row has a rule in the second column only, and nothing is drawn after it. The 5
    // characters of the source are widened to the column's 6.
    EXPECT_EQ(out[3].substr(static_cast<size_t>(second.x)), std::string(6, '='));
    // Leader dots only on stubs that have figures after them.
    EXPECT_EQ(out[0].substr(0, 7), "Sales .");
    // The column begins after a spacing of 2, so x - 3 is the last column of the stub: the leader
    // has to reach all the way there.
    EXPECT_EQ(out[0][static_cast<size_t>(second.x - 3)], '.');
    EXPECT_EQ(out[2].find('.'), std::string::npos);
  }
}

TEST_F(ReformatTable, RowSpacingIsKeptOrClosed) {
  const text_lines text = {"Sales ......   10", "", "", "Net ........    8", "", "Tax ........    1"};
  for (int keep : {1, 0}) {
    rt_table_ops_s o = defaults();
    o.keep_row_spacing = keep;
    cut_table table(text, o);
    const text_lines out = table.written();
    // One output line per line of the range; the rows closed up move the
    // blank lines to the end.
    ASSERT_EQ(out.size(), text.size());
    const std::vector<size_t> rows = keep ? std::vector<size_t>{0, 3, 5} : std::vector<size_t>{0, 1, 2};
    for (size_t i = 0; i < out.size(); ++i) {
      const bool row = std::find(rows.begin(), rows.end(), i) != rows.end();
      // A blank row must be truly empty, so one drawn as a run of spaces fails as well.
      EXPECT_EQ(out[i].empty(), !row) << keep << " line " << i;
    }
  }
}

// ---- The command ----

TEST_F(ReformatTable, SelectionsOtherThanLinearAreRefused) {
  for (int mode : {0, 2, 3}) {
    document_fixture doc(TWO_ROWS);
    // Mode 0 stands for a document on which no selection was ever made.
    if (mode != 0) doc.exchange.set_select(0, 0, 5, 1, mode, 0);
    // SetUp resets the count only once per test, so a loop that expects one box per pass has to do
    // it itself.
    platform::ui_reset_box_count();
    reformat engine;
    // The refusal is a negative result, unlike the 0 returned for a table that gives no output.
    // The box is counted even though the dialog is switched off.
    EXPECT_EQ(engine.auto_format_table(&doc.exchange, RT_NO_DIALOG), static_cast<int>(0x80000000u)) << mode;
    EXPECT_EQ(platform::ui_box_count(), 1u);
    EXPECT_NE(platform::ui_last_box_text().find("Select the table to reformat to continue."), std::string::npos);
    EXPECT_EQ(doc.all(), TWO_ROWS);
  }
}

TEST_F(ReformatTable, NoResultLeavesTheDocument) {
  const text_lines blank = {"Before", "", "   ", "After"};
  // In each of these cases the command returns 0, the same as after a successful edit. What tells
  // the two apart is the message and the unchanged text.
  const struct {
    const char* name;
    text_lines text;
    int first, end;
    int type_of_table;
    bool html;
  } cases[] = {
      {"blank lines", blank, 1, 3, RT_TABLE_FINANCIAL, false},
      {"after the last line", TWO_ROWS, 2, 2, RT_TABLE_FINANCIAL, false},
      {"far after the last line", TWO_ROWS, 40, 45, RT_TABLE_FINANCIAL, false},
      {"text table", TWO_ROWS, 0, 2, 1, false},
      {"group table", TWO_ROWS, 0, 2, 2, false},
      {"DaruZovu", TWO_ROWS, 0, 2, RT_TABLE_FINANCIAL, true},
  };
  for (const auto& c : cases) {
    document_fixture doc(c.text);
    // With the dialog off the command takes its table type from the remembered options, so the
    // case is set up there.
    reformat::remembered_table_options()->type_of_table = c.type_of_table;
    doc.exchange.set_select(0, c.first, 0, c.end, 1, 0);
    platform::ui_reset_box_count();
    reformat engine;
    const int result = c.html ? engine.auto_code_table(&doc.exchange, RT_NO_DIALOG)
                              : engine.auto_format_table(&doc.exchange, RT_NO_DIALOG);
    EXPECT_EQ(result, 0) << c.name;
    EXPECT_EQ(platform::ui_box_count(), 1u) << c.name;
    EXPECT_NE(platform::ui_last_box_text().find("No resulting data from auto format of table."), std::string::npos);
    EXPECT_EQ(doc.all(), c.text) << c.name;
    // The undo runs first. Either it reports that there is nothing to undo, or it leaves the text
    // as it was; an edit made by the command would break both.
    EXPECT_EQ(doc.document.undo(1, nullptr) < 0 || doc.all() == c.text, true) << c.name;
  }
}

TEST_F(ReformatTable, OneEditReplacesTheSelectedLinesAndOneUndoRestoresThem) {
  const text_lines text = {"Intro line stays.", TWO_ROWS[0], TWO_ROWS[1], "Closing line stays."};
  document_fixture doc(text);
  // Whole lines 1 and 2: the selection ends at column 0 of line 3.
  ASSERT_EQ(run(&doc, 1, 3), 0);
  const text_lines after = doc.all();
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after[0], text[0]);
  EXPECT_EQ(after[3], text[3]);
  EXPECT_EQ(after[1], placed({{0, "Net sales ................."}, {47, "$"}, {48, "1,234"}, {73, "$"}, {74, "(567)"}}));
  // The written lines are selected.
  const edx_select_s& s = doc.exchange.selection[0];
  EXPECT_EQ(s.start_line, 1);
  EXPECT_EQ(s.start_column, 0);
  EXPECT_EQ(s.end_line, 2);
  EXPECT_EQ(s.end_column, static_cast<int>(after[2].size()));
  // A single undo step must bring both lines back, which shows that they were replaced in one
  // edit.
  ASSERT_EQ(doc.document.undo(1, nullptr), 0);
  EXPECT_EQ(doc.all(), text);

  // At the document's end the last line keeps no line end of its own.
  document_fixture end(TWO_ROWS);
  ASSERT_EQ(run(&end, 0, 1) , 0);  // only line 0: the end column is 0
  EXPECT_EQ(end.all().size(), 2u);
  EXPECT_EQ(end.all()[1], TWO_ROWS[1]);
  document_fixture last(TWO_ROWS);
  last.exchange.set_select(0, 0, 5, 1, 1, 0);
  reformat engine;
  ASSERT_EQ(engine.auto_format_table(&last.exchange, RT_NO_DIALOG), 0);
  // A third, empty line here would mean that a line end had been added after the last line.
  EXPECT_EQ(last.all().size(), 2u);
  EXPECT_EQ(last.all()[1], placed({{0, "Cost ......................"}, {51, "89"}, {76, "(1)"}}));
}

TEST_F(ReformatTable, RememberedOptionsChangeOnlyAfterAWrite) {
  rt_table_ops_s* remembered = reformat::remembered_table_options();
  remembered->width = 132;
  document_fixture doc(TWO_ROWS);
  ASSERT_EQ(run(&doc, 0, 2), 0);
  EXPECT_EQ(remembered->width, 132);
  // The unspread default layout of these rows is far shorter, so a length above 100 shows that the
  // command used the remembered width of 132.
  EXPECT_GT(doc.all()[0].size(), 100u);
  // A refused selection changes nothing.
  remembered->width = 90;
  document_fixture other(TWO_ROWS);
  reformat engine;
  // No selection was made on this document, so the command refuses before it gets to the options.
  EXPECT_LT(engine.auto_format_table(&other.exchange, RT_NO_DIALOG), 0);
  EXPECT_EQ(remembered->width, 90);
  // Without write-back the document stays and the output is there.
  document_fixture kept(TWO_ROWS);
  kept.exchange.set_select(0, 0, 0, 2, 1, 0);
  reformat quiet;
  // The drawn table stays in the engine's output pool, where a caller can read it, and the result
  // is 0 as for a written one.
  ASSERT_EQ(quiet.auto_format_table(&kept.exchange, RT_NO_DIALOG | RT_NO_WRITE_BACK), 0);
  EXPECT_EQ(kept.all(), TWO_ROWS);
  EXPECT_GT(quiet.output_pool.get_pool_size(), 0);
}

// ---- Helpers of the table ----

TEST_F(ReformatTable, LeadersAreCutFromTheEnd) {
  // The count includes the blanks before the dots: "Net sales ......" loses 6 dots and 1 blank,
  // which makes 7. The helper also takes the full stop of "Inc.", so whether a stub has a leader
  // at all must be settled by its caller, as the "NORTHWIND INC." case above shows.
  const struct {
    const char* in;
    const char* out;
    int cut;
  } cases[] = {{"Net sales ......", "Net sales", 7}, {"Sales\x85 .", "Sales", 3}, {"Inc.", "Inc", 1}, {"", "", 0},
               {"plain", "plain", 0}};
  for (const auto& c : cases) {
    char text[64];
    // The text is shortened in place, so the literal is copied into a writable buffer first.
    std::snprintf(text, sizeof text, "%s", c.in);
    EXPECT_EQ(reformat::table_remove_leader(text), c.cut) << c.in;
    EXPECT_STREQ(text, c.out);
  }
}

TEST_F(ReformatTable, LineMapsMarkTheWordClasses) {
  cut_table table({"Sales ......  $ 12(a)  -----"});
  char map[128];
  rt_line_s& line = table.engine.lines[0];
  const std::string first = table.doc.all()[0];
  // The mapping takes a writable, null-terminated buffer, hence the copy and the added zero.
  std::vector<char> text(first.begin(), first.end());
  text.push_back(0);
  // The map has one mark per character of the line, and the return value is the line's length.
  ASSERT_EQ(table.engine.map_table_line(map, &line, text.data()), line.r_m);
  EXPECT_EQ(map[0], 0x41);
  EXPECT_EQ(map[5], ' ');
  EXPECT_EQ(map[6], 0x42);
  EXPECT_EQ(map[14], 0x48);  // the currency sign joins its number
  // This is the blank between "$" and "12". It is marked as part of the number, so the two cannot
  // be cut into separate cells.
  EXPECT_EQ(map[15], 0x48);
  EXPECT_EQ(map[16], 0x48);
  EXPECT_EQ(map[18], 0x58);  // "(" after a digit
  EXPECT_EQ(map[19], 0x48);
  EXPECT_EQ(map[20], 0x58);
  EXPECT_EQ(map[23], 0x60);
  // The three helpers work on the same buffer in turn. Normalising turns each class into "A" and
  // leaves the blanks, which makes the next step a matter of gaps alone.
  EXPECT_EQ(reformat::map_table_line_normalize(map, line.r_m), line.r_m);
  EXPECT_EQ(std::string(map), "AAAAA AAAAAA  AAAAAAA  AAAAA");
  // Only the one-blank gap at column 5 is closed, which joins the stub to its leader. Gaps of two
  // blanks stay, since they part the cells, and the 3 returned matches the runs that are left.
  EXPECT_EQ(reformat::map_table_line_fill_gaps(map), 3);
  EXPECT_EQ(std::string(map), "AAAAAAAAAAAA  AAAAAAA  AAAAA");
  EXPECT_EQ(reformat::map_table_line_find_edge(map), 0);
  char empty[] = "    ";
  // A map of blanks has no run to count and no edge to find, and both helpers say so with
  // ERROR_EOD instead of 0, which would be a valid edge.
  EXPECT_EQ(reformat::map_table_line_fill_gaps(empty), ERROR_EOD);
  EXPECT_EQ(reformat::map_table_line_find_edge(empty), ERROR_EOD);
}

TEST_F(ReformatTable, CellCharactersAndMeasurements) {
  cut_table table(TWO_ROWS);
  // The position starts at -1, before the first character, and each call moves it on by one. The
  // cell is read from the source line, so the blank after "$" is there although the pooled text
  // leaves it out.
  rt_char_control_s control{&table.map.cells[1], -1, 0};
  std::string read;
  char c = 0;
  while (table.engine.table_get_cell_get_char(&control, &c) == 0) read.push_back(c);
  EXPECT_EQ(read, "$ 1,234");
  // Asking again at the end must keep giving ERROR_EOD rather than run on into the text after the
  // cell.
  EXPECT_EQ(table.engine.table_get_cell_get_char(&control, &c), ERROR_EOD);
  EXPECT_EQ(reformat::table_get_column_count(&table.map), 3);
  // Column numbers start at 1 and indexes at 0, so column 3 is index 2, and a number past the last
  // column gives ERROR_EOD.
  EXPECT_EQ(reformat::table_find_column_index(&table.map, 3, 0), 2);
  EXPECT_EQ(reformat::table_find_column_index(&table.map, 4, 0), ERROR_EOD);
  EXPECT_EQ(reformat::table_find_left_most_position(&table.map, 0), 0);
  // The minimum over the rows, in source columns: "$ (567)" starts at 30 and "(1)" further right.
  EXPECT_EQ(reformat::table_find_left_most_position(&table.map, 2), 30);
}

// ---- Dumps ----

class ReformatTableDumps : public ReformatTable {
 protected:
  void SetUp() override {
    ReformatTable::SetUp();
    // The whole record is saved as bytes and put back in TearDown, because the dump file name
    // below is written into the shared application record.
    std::memcpy(&saved, support::app(), sizeof saved);
    // The test's name is part of the file name, so dump tests running side by side do not write
    // into one file.
    name = platform::temp_folder() + "reformat_table_dump_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::snprintf(support::app()->fnADM, sizeof(support::app()->fnADM), "%s", name.c_str());
    // The name has to be in the record before the dump is started.
    support::adm_force_start();
  }
  void TearDown() override {
    // The file is released before it is removed, as some systems refuse to delete an open file.
    // The record comes last, since until then it still names the dump.
    support::adm_hold_open(0);
    std::filesystem::remove(name);
    std::memcpy(support::app(), &saved, sizeof saved);
  }
  text_lines dump_lines() {
    // Binary mode keeps the line ends as written, and the loop takes off the carriage return
    // itself. Text after the last line feed is dropped.
    std::ifstream in(name, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    text_lines out;
    std::string line;
    for (char c : text) {
      if (c == '\n') {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
        line.clear();
      } else {
        line.push_back(c);
      }
    }
    return out;
  }
  dll_control_s saved;
  std::string name;
};

TEST_F(ReformatTableDumps, MapColumnsRowsAndLineCells) {
  cut_table table({"Sales ....  $ 12", "           -----"});
  // The four dumps go one after another into the same file, which is read once at the end, so
  // their order here is the order of the expected lines.
  ASSERT_EQ(table.engine.dump_table_cell_map(&table.map), 0);
  ASSERT_EQ(table.engine.dump_column_map(&table.map), 0);
  ASSERT_EQ(table.engine.dump_row_array(&table.map), 0);
  // This dump shows the source of each cell, "$ 12" with 4 characters, where the cell map shows
  // the pooled "$12" with a CW of 3.
  ASSERT_EQ(table.engine.dump_table_line_array(&table.map), 0);
  const text_lines lines = dump_lines();
  const text_lines expected = {
      "Table Map Dump:",
      "\tType of Map:      0",
      "\tType Probability: 0",
      "\tTable Quality:    0",
      "\tSize:             2 x 2",
      "  Index  Row Col Type       Flags     CW FW FC  Text",
      "     0     0   1 Text/Stub  30010000   5  0  0  :Sales:",
      "     1     0   2 Numeric    10020000   3  0  0  :$12:",
      "     2     1   2 Rule/Line  4000002D   5  0  0  :-----:",
      "Column Array Dump:",
      "  Index Col_No Span   Type       X   H   W   G",
      "     0     1     0    10000000   0   0  27   0",
      "     1     2     0    00000000  75   0   5   0",
      "Row Array Dump:",
      "  Index  rc    y    d  cells type     Text",
      "    0     0    0    1    2   10000003 :Sales ....  $ 12:",
      "    1     1    1    1    1   40010008 :           -----:",
      "Table Line Array Dump:",
      "   0 Sales ....  $ 12",
      "\t  0 Text/Stub          0- 10 30010000 :Sales ....:",
      "\t  1 Numeric           12-  4 10020000 :$ 12:",
      "   1            -----",
      "\t  2 Rule/Line         11-  5 4000002D :-----:",
  };
  EXPECT_EQ(lines, expected);
}

// ---- Real tables ----

std::string read_data(const char* name) {
  // A file that cannot be opened gives an empty string and no error; the table count and size
  // checks of the test that uses it catch that.
  std::ifstream in(std::string(CADREL_TEST_DATA) + "/reformat_table/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

text_lines split_lines(const std::string& text) {
  text_lines out;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out.push_back(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  // Unlike dump_lines, this keeps a last line that has no line feed, so a table at the very end of
  // a file is not cut short.
  if (!line.empty()) out.push_back(line);
  return out;
}

// The timing table of a "What's New" page: from "Python version" through
// "loop_overhead".
text_lines python_table(const char* name) {
  const text_lines all = split_lines(read_data(name));
  text_lines out;
  bool in = false;
  for (const std::string& line : all) {
    // Lines are taken from the first match on, the matching line included. If the heading is not
    // found the result is empty.
    if (std::regex_search(line, std::regex("Python version +3"))) in = true;
    if (in) out.push_back(line);
    if (in && line.find("loop_overhead") != std::string::npos) break;
  }
  return out;
}

// The histograms of the pg_test_timing page, "<" for "&lt;".
std::vector<text_lines> histograms() {
  const text_lines all = split_lines(read_data("pgtesttiming.html"));
  std::vector<text_lines> out;
  for (size_t i = 0; i < all.size(); ++i) {
    // rfind with position 0 tests only the start of the line, so the phrase inside running text
    // does not open a table. The heading itself is not made part of it.
    if (all[i].rfind("Histogram of timing durations:", 0) != 0) continue;
    text_lines table;
    for (size_t j = i + 1; j < all.size() && all[j].find("</pre>") == std::string::npos; ++j)
      table.push_back(std::regex_replace(all[j], std::regex("&lt;"), "<"));
    out.push_back(table);
  }
  return out;
}

// The figures of a line, left to right.
std::vector<std::string> figures(const std::string& line) {
  // Signs, parentheses and percent signs are left out, because the layout may move them: "$
  // (1,234)" and "$(1,234)" both give "1,234". Digits inside a stub count too, so a changed stub
  // figure is noticed.
  static const std::regex figure(R"(\d[\d,]*(\.\d+)?)");
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(line.begin(), line.end(), figure); it != std::sregex_iterator(); ++it)
    out.push_back(it->str());
  return out;
}

// The right edges of the free-standing figures after a line's text (after
// its last letter and its last leader).
std::vector<size_t> figure_edges(const std::string& line) {
  // The match is greedy and so runs to the last letter, underscore, colon or pair of dots. Numbers
  // in the stub are thereby skipped.
  static const std::regex tail(R"(.*([A-Za-z_:]|\.\.))");
  // The character after the figure is only looked at, not consumed, so the same blank can also
  // stand before the next figure and "1 2" gives both.
  static const std::regex figure(R"((^|[\s$(])(\d+(,\d{3})*(\.\d+)?)(?=[)%*]?(\s|$)))");
  std::smatch text;
  size_t from = 0;
  if (std::regex_search(line, text, tail) && text.position(0) == 0) from = static_cast<size_t>(text.length(0));
  std::vector<size_t> out;
  const std::string rest = line.substr(from);
  // Positions are relative to the cut text, so the cut is added back. In "Cost ....    89" the
  // text ends at 9 and the figure covers 4 and 5 of the rest, which gives an edge of 9 + 6 = 15,
  // just after the last digit.
  for (auto it = std::sregex_iterator(rest.begin(), rest.end(), figure); it != std::sregex_iterator(); ++it)
    out.push_back(from + static_cast<size_t>(it->position(2) + it->length(2)));
  return out;
}

// The fatal checks return from this function only, so the caller goes on with its next
// combination. The reference edges come from the re-laid rows with the most figures, and the
// figures of shorter rows have to end on one of them.
void expect_re_laid(const text_lines& table, const std::string& name, const rt_table_ops_s& options) {
  SCOPED_TRACE(name);
  document_fixture doc(table);
  *reformat::remembered_table_options() = options;
  // The end line is one past the last, at column 0, which selects every line of the table.
  doc.exchange.set_select(0, 0, 0, static_cast<int>(table.size()), 1, 0);
  reformat engine;
  ASSERT_EQ(engine.auto_format_table(&doc.exchange, RT_NO_DIALOG), 0);
  const text_lines after = doc.all();
  // With row spacing kept every line is the same row as before.
  ASSERT_EQ(after.size(), table.size());
  std::set<size_t> edges;
  size_t most = 0;
  for (const std::string& line : after) most = std::max(most, figure_edges(line).size());
  for (const std::string& line : after)
    if (figure_edges(line).size() == most)
      for (size_t edge : figure_edges(line)) edges.insert(edge);
  // Without a single edge the comparisons below would all hold for nothing.
  ASSERT_GT(most, 0u);
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(figures(after[i]), figures(table[i])) << "line " << i << "\n" << table[i] << "\n" << after[i];
    EXPECT_LE(after[i].size(), static_cast<size_t>(RT_TABLE_LINE_SIZE));
    for (size_t edge : figure_edges(after[i]))
      EXPECT_EQ(edges.count(edge), 1u) << "line " << i << " edge " << edge << "\n" << after[i];
  }
  // The widest rows give one edge per column.
  EXPECT_EQ(edges.size(), most);
}

TEST_F(ReformatTable, RealTablesKeepEveryFigureAndAlignTheirColumns) {
  std::vector<std::pair<std::string, text_lines>> tables = {
      {"edgar_operations.txt", split_lines(read_data("edgar_operations.txt"))},
      {"edgar_balance_sheet.txt", split_lines(read_data("edgar_balance_sheet.txt"))},
      {"whatsnew-3.9.rst.txt", python_table("whatsnew-3.9.rst.txt")},
      {"whatsnew-3.8.rst.txt", python_table("whatsnew-3.8.rst.txt")},
  };
  int n = 0;
  for (const text_lines& histogram : histograms()) tables.push_back({"pgtesttiming.html " + std::to_string(++n), histogram});
  // Four files and three histograms. A page that was not read would give no histograms and fail
  // here, while an empty text file fails at the size check in the loop.
  ASSERT_EQ(tables.size(), 7u);
  for (const auto& [name, table] : tables) {
    ASSERT_GT(table.size(), 5u) << name;
    for (int alignment : {RT_TABLE_ALIGN_FULL, RT_TABLE_ALIGN_LEFT}) {
      for (int width : {80, 132}) {
        rt_table_ops_s o = defaults();
        o.alignment = alignment;
        o.width = width;
        expect_re_laid(table, name + " alignment " + std::to_string(alignment) + " width " + std::to_string(width), o);
      }
    }
  }
}

// ---- Bad input ----

TEST_F(ReformatTable, HostileTablesStayInsideTheLine) {
  std::string many_columns = "Stub ....";
  // Two blanks before each number make it a cell of its own, where a single blank would join them.
  for (int i = 0; i < 3000; ++i) many_columns += "  " + std::to_string(i);
  // A figure in every other column of the longest line.
  std::string figures_only;
  while (figures_only.size() + 2 < static_cast<size_t>(MD_MAX_LINE_LENGTH - 2)) figures_only += "1 ";
  const std::string wide_cell = "Stub ....  " + std::string(2000, '7');
  std::string tabs = "Sales\t....\t\t$\t1,234\t\t(5)";
  // The longest line a document holds.
  const std::string huge = std::string(MD_MAX_LINE_LENGTH, 'x');
  const struct {
    const char* name;
    text_lines text;
  } cases[] = {
      {"thousands of columns", {many_columns, "Other ....  1  2"}},
      {"half a million columns", {figures_only, "Other ....  1  2"}},
      {"a cell wider than the line", {wide_cell, "Other ....  1"}},
      {"tabs", {tabs, "Cost\t...\t\t\t12\t\t-"}},
      {"a line of a megabyte", {huge, "Net ....  5"}},
      {"control bytes", {std::string("\x01\x02 ....  12\x7f"), std::string("\x0c"), "<PAGE>"}},
  };
  for (const auto& c : cases) {
    document_fixture doc(c.text);
    // The reference is what the document itself holds after loading, not the text of the case.
    const text_lines before = doc.all();
    doc.exchange.set_select(0, 0, 0, static_cast<int>(c.text.size()), 1, 0);
    reformat engine;
    const int result = engine.auto_format_table(&doc.exchange, RT_NO_DIALOG);
    EXPECT_GE(result, 0) << c.name;
    // The limit holds for the document's new lines even when the source line was far longer, so
    // such rows come out cut.
    for (const std::string& line : doc.all()) EXPECT_LE(line.size(), static_cast<size_t>(RT_TABLE_LINE_SIZE)) << c.name;
    // Undo has to succeed in each case, which means that each of these inputs does lead to an
    // edit. It also has to bring back the full text, including what the output line had no room
    // for.
    EXPECT_EQ(doc.document.undo(1, nullptr), 0) << c.name;
    // (Compared whole: the texts are too long to print.)
    EXPECT_TRUE(doc.all() == before) << c.name;
  }
}

}  // namespace
