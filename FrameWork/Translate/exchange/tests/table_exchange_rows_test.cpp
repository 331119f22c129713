// Rows, body rows, stubs, gutters and widths of typed tables.
#include "FrameWork/Translate/exchange/tests/table_exchange_fixture.h"

namespace {

TEST_F(TableExchangeTest, RuleRowsAreDroppedIntoRules) {
  const struct {
    const char* rows;
    uint32_t revenue_rule;
    int dropped;
  } cases[] = {
      {"Revenue|1,000|2,000/----|----|----/Total|3,000|4,000", 1, 1},
      {"Revenue|1,000|2,000/====|====|====/Total|3,000|4,000", 2, 1},
      {"Revenue|1,000|2,000/----|----|----/----|----|----/Total|3,000|4,000", 2, 2},
  };
  // The low two bits of row_flags hold the rule under the row: 1 is single and 2 is double. Two
  // dashed rows in a row add up to a double rule, so the third case expects 2 with both rows
  // dropped.
  for (const auto& c : cases) {
    ASSERT_GE(load(table_of(c.rows)), 0);
    ASSERT_GE(exchange.create_cell_array_profile(), 0);
    ASSERT_GE(exchange.build_row_array(0), 0);
    EXPECT_EQ(exchange.row(0)->row_flags & 3u, c.revenue_rule) << c.rows;
    int dropped = 0;
    // Dropped rows stay in the row array and are only flagged, so code that walks up to row_count
    // has to test TEC_ROW_DROPPED itself.
    for (int r = 0; r < exchange.row_count; ++r)
      if (exchange.row(r)->row_type & TEC_ROW_DROPPED) ++dropped;
    EXPECT_EQ(dropped, c.dropped) << c.rows;
    EXPECT_EQ(exchange.typed_column_count, 3);
  }
}

TEST_F(TableExchangeTest, BodyRowsAndHeadings) {
  // Year headings over amounts: the years count as header cells.
  ASSERT_GE(load(table_of("|2023|2022/Revenue|1,000|900/Cost|500|400")), 0);
  ASSERT_GE(exchange.create_cell_array_profile(), 0);
  ASSERT_GE(exchange.build_row_array(0), 0);
  // A lone "2023" is typed as an amount with a year hint. The row count decides that these two are
  // headings, which leaves fc_cnt at 0 and moves the start of the body to row 1.
  EXPECT_EQ(exchange.row(0)->hc_cnt, 2);
  EXPECT_EQ(exchange.row(0)->fc_cnt, 0);
  EXPECT_EQ(exchange.body_row, 1);
  EXPECT_EQ(exchange.row(0)->row_type & 0xFu, TEC_ROW_HEADING);
  EXPECT_EQ(exchange.row(1)->row_type & 0xFu, TEC_ROW_FINANCIAL);
  // A first row already financial keeps the body row and has no headings.
  ASSERT_GE(load(table_of("Revenue|1,000|900/Cost|500|400")), 0);
  // Set by hand, so that the result does not depend on whether loading clears the 1 found for the
  // table above.
  exchange.body_row = 0;
  ASSERT_GE(exchange.create_cell_array_profile(), 0);
  ASSERT_GE(exchange.build_row_array(0), 0);
  EXPECT_EQ(exchange.body_row, 0);
  for (int r = 0; r < exchange.row_count; ++r) EXPECT_NE(exchange.row(r)->row_type & 0xFu, TEC_ROW_HEADING);
  // A chosen body row.
  ASSERT_GE(load(table_of("Title/|2023|2022/Revenue|1,000|900")), 0);
  ASSERT_GE(exchange.create_cell_array_profile(), 0);
  // The caller's row index, counted from 0, is added to TEC_BODY_ROW_GIVEN. Row 1 holds years,
  // which were taken for a heading in the first table, but a given row stands as it is.
  ASSERT_GE(exchange.build_row_array(TEC_BODY_ROW_GIVEN + 1), 0);
  EXPECT_EQ(exchange.body_row, 1);
}

TEST_F(TableExchangeTest, AStubGroupOfThreeColumns) {
  ASSERT_GE(load(table_of("Assets|||1,000|2,000/|Current||500|600/||Cash|100|200")), 0);
  ASSERT_GE(analyse(), 0);
  // stub_end is one past the last stub column, so 0 and 3 mean columns 0, 1 and 2. The map has one
  // character for each typed column, so the three stub columns share one "S" before the two
  // amounts.
  EXPECT_EQ(exchange.stub_first, 0);
  EXPECT_EQ(exchange.stub_end, 3);
  EXPECT_STREQ(exchange.column_map, "S##");
  const struct {
    const char* text;
    uint32_t level;
  } levels[] = {{"Assets", 0}, {"Current", 1}, {"Cash", 2}};
  // The source column becomes the indent level, kept in the cell flags from bit 16 up. "Cash"
  // stood in column 2 and so has level 2, which keeps the outline visible once the three columns
  // are merged.
  for (const auto& l : levels) {
    const tec_cell_s* c = find(l.text);
    ASSERT_TRUE(c) << l.text;
    EXPECT_EQ((c->cell_flags & TEC_CF_INDENT_MASK) >> 16, l.level) << l.text;
  }
  ASSERT_GE(exchange.create_matrix(), 0);
  // After the merge the matrix column differs from the source column: "Cash" moves from column 2
  // to 0, and the first amount follows at 1.
  EXPECT_EQ(find("Cash")->c_cx, 0);
  EXPECT_EQ(find("100")->c_cx, 1);
  // Stub indents from the write option.
  tec_html_wo_s options{};
  options.stub_indent_value = 0x40000000u | 1000;  // 10px
  ASSERT_GE(exchange.adjust_stub_indenting(&options), 0);
  // The indent is the option's value times the level. Level 2 with 1000 gives 2000, in hundredths
  // of a pixel, so 20px, with the unit bits unchanged.
  EXPECT_EQ(find("Cash")->v_indent, 0x40000000u | 2000);
  // A row that fills two of the columns keeps a single stub.
  ASSERT_GE(load(table_of("Assets|note|1,000/|Current|500/Cash||100")), 0);
  // "Assets" and "note" sit side by side in one row, so the second column holds text of its own
  // and is no step of an outline. Merging would put two texts in one cell.
  ASSERT_GE(analyse(), 0);
  EXPECT_EQ(exchange.stub_end - exchange.stub_first, 1);
}

TEST_F(TableExchangeTest, GutterColumns) {
  const struct {
    const char* rows;
    int column;
    int gutter;
  } cases[] = {
      {"A|1|)/B|2|)", 2, 1},       {"A|$|1/B||2", 1, 2},   {"A|1|%/B|2|)", 2, 1},
      {"A|1|)/B|2|note", 2, 0},    {"A|1|/B|2|", 2, 0},    {"A|1|(3)/B|2|*", 2, 1},
  };
  // The answer is 1 for a column of closing pieces, 2 for a column of currency signs and 0 for
  // neither. One other text such as "note" spoils the column, blanks among the pieces do not, and
  // a wholly blank column is no gutter. The test needs only the loaded texts, without a profile.
  for (const auto& c : cases) {
    ASSERT_GE(load(table_of(c.rows)), 0);
    EXPECT_EQ(exchange.is_column_gutter(c.column, 0), c.gutter) << c.rows;
  }
}

TEST_F(TableExchangeTest, DesignWidths) {
  // The whole design table, mode by mode.
  const int expected[12][3][3] = {
      {{100, 1, 0}, {100, 1, 0}, {100, 1, 0}}, {{30, 1, 10}, {20, 1, 10}, {15, 1, 5}},
      {{16, 1, 9}, {14, 1, 8}, {12, 1, 4}},    {{15, 1, 6}, {13, 1, 5}, {12, 1, 4}},
      {{13, 1, 5}, {12, 1, 3}, {11, 1, 1}},    {{12, 1, 4}, {11, 1, 2}, {10, 1, 1}},
      {{9, 1, 3}, {8, 1, 2}, {7, 1, 1}},       {{8, 1, 3}, {7, 1, 2}, {7, 1, 1}},
      {{8, 1, 3}, {7, 1, 2}, {6, 1, 1}},       {{7, 1, 3}, {6, 1, 2}, {5, 1, 1}},
      {{5, 1, 2}, {5, 1, 1}, {4, 1, 1}},       {{5, 1, 2}, {5, 1, 1}, {4, 1, 1}}};
  // The column count starts at 1 and the array at 0, hence n - 1 below. The three numbers are the
  // widths of the data, gutter and spacer columns.
  for (int n = 1; n <= 12; ++n)
    for (int mode = 0; mode < 3; ++mode) {
      int data = 0, gutter = 0, spacer = 0;
      table_exchange::design_widths(n, mode, &data, &gutter, &spacer);
      EXPECT_EQ(data, expected[n - 1][mode][0]) << n << "/" << mode;
      EXPECT_EQ(gutter, expected[n - 1][mode][1]) << n << "/" << mode;
      EXPECT_EQ(spacer, expected[n - 1][mode][2]) << n << "/" << mode;
    }
  for (const auto& other : {std::pair{13, 0}, std::pair{0, 0}, std::pair{3, 3}, std::pair{40, 2}}) {
    int data = 0, gutter = 0, spacer = 0;
    table_exchange::design_widths(other.first, other.second, &data, &gutter, &spacer);
    // Counts outside 1 to 12 and modes outside 0 to 2 fall back to 3, 1 and 1. Packing them as 3 *
    // 100 + 1 * 10 + 1 = 311 checks the three at once.
    EXPECT_EQ(data * 100 + gutter * 10 + spacer, 311) << other.first << "/" << other.second;
  }
}

TEST_F(TableExchangeTest, ColumnWidthsOfAStubAndTwoAmounts) {
  ASSERT_GE(load(table_of("Revenue|1,000|900/Cost|500|400")), 0);
  tec_col_options_s options{};
  options.design_mode = 0;
  options.column_mode = 1;
  ASSERT_GE(analyse(&options), 0);
  ASSERT_EQ(exchange.typed_column_count, 3);
  EXPECT_STREQ(exchange.column_map, "S##");
  const uint32_t pct = 0x18000000u;
  EXPECT_EQ(exchange.column(0)->cs_mode, TEC_CS_STUB);
  // Percentages are kept in hundredths beside the unit bits. An amount column takes 15% for data
  // and 1% for its gutter, so 16%, and the stub gets what is left: 100 - 2 * 16 = 68%.
  EXPECT_EQ(exchange.column(0)->v_width, pct | 6800);
  for (int c = 1; c <= 2; ++c) {
    EXPECT_EQ(exchange.column(c)->v_width, pct | 1600);
    EXPECT_EQ(exchange.column(c)->dc_v_width, pct | 1500);
    EXPECT_EQ(exchange.column(c)->gr_v_width, pct | 100);
  }
  EXPECT_EQ(exchange.flags & 7u, 0u);
  // Fixed sizes leave the stub automatic; too wide a table sets every width flag.
  options.design_mode = 3;
  options.numeric_size = 0x40000000u | 8000;
  options.gutter_size = 0x40000000u | 500;
  // Only the column array is built again. The rows and types from analyse() still hold, since
  // nothing but the width options has changed.
  ASSERT_GE(exchange.build_column_array(&options), 0);
  EXPECT_EQ(exchange.column(0)->v_width, 0xFFFFFFFFu);
  EXPECT_EQ(exchange.column(1)->gr_v_width, 0x40000000u | 500);
  // Now each amount column asks for 60% + 1%, so the two together want 122% and nothing is left
  // for the stub.
  options.numeric_size = pct | 6000;
  options.gutter_size = pct | 100;
  ASSERT_GE(exchange.build_column_array(&options), 0);
  EXPECT_EQ(exchange.flags & 7u, 7u);
}

TEST_F(TableExchangeTest, RingOutRightAlignsShortRows) {
  ASSERT_GE(load(table_of("1|2|3/4|5/6|7|8")), 0);
  ASSERT_GE(exchange.create_cell_array_profile(), 0);
  ASSERT_GE(exchange.build_row_array(0), 0);
  ASSERT_GE(exchange.ring_out_table(0), 0);
  // The short row is moved right by the columns it lacks, 3 - 2 = 1, so that its last cell lines
  // up with the last column. Full rows keep their places.
  EXPECT_EQ(find("4")->c_x, 1);
  EXPECT_EQ(find("5")->c_x, 2);
  EXPECT_EQ(find("1")->c_x, 0);
  EXPECT_EQ(exchange.row(1)->ring_cnt, 2);
}

TEST_F(TableExchangeTest, DeletingColumns) {
  table_exchange fresh;
  EXPECT_EQ(fresh.delete_empty_columns(0), ERROR_CONDITION);
  ASSERT_GE(load(table_of("A||1/B||2")), 0);
  ASSERT_GE(exchange.create_cell_array_profile(), 0);
  ASSERT_GE(exchange.build_row_array(0), 0);
  // Deleting a column also renumbers the cells to its right: "1" goes from column 2 to column 1,
  // and column_count drops to 2.
  ASSERT_GE(exchange.delete_empty_columns(-1), 0);
  EXPECT_EQ(texts(), "A|1/B|2");
  EXPECT_EQ(find("1")->c_x, 1);
  EXPECT_EQ(exchange.column_count, 2);
  // A spanning cell loses one column of its span.
  ASSERT_GE(load("<table><tr><td colspan=3>wide</td></tr><tr><td>a</td><td></td><td>b</td></tr></table>"), 0);
  ASSERT_GE(exchange.create_cell_array_profile(), 0);
  ASSERT_GE(exchange.build_row_array(0), 0);
  // Column 1 lies under the wide cell, so its span shrinks from 3 to 2 and the cell itself stays,
  // while the empty cell below goes and "b" moves from 2 to 1.
  ASSERT_GE(exchange.delete_column(1), 0);
  EXPECT_EQ(find("wide")->c_span, 2);
  EXPECT_EQ(find("b")->c_x, 1);
}

TEST_F(TableExchangeTest, TooManyTypedColumnsAreRefused) {
  std::string row;
  for (int i = 0; i < 300; ++i) row += (i ? "|" : "") + std::to_string(i + 1);
  ASSERT_GE(load(table_of(row)), 0);
  ASSERT_GE(exchange.create_cell_array_profile(), 0);
  ASSERT_GE(exchange.consolidate_financial_cells(), 0);
  // The refusal also leaves typed_column_count at 0, so that no later step works from a
  // half-filled column array.
  EXPECT_EQ(exchange.build_row_array(0), ERROR_OVERFLOW);
  EXPECT_EQ(exchange.typed_column_count, 0);
}

}  // namespace

namespace {

TEST_F(TableExchangeTest, UnderlinesBecomeBottomRules) {
  ASSERT_GE(load("<table><tr><td></td><td><u>2023</u></td><td style=\"text-decoration: underline; "
                 "text-decoration-style: double\">2022</td></tr>"
                 "<tr><td>Revenue</td><td><u>1,000</u></td><td>900</td></tr>"
                 "<tr><td><u>Cost</u></td><td>500</td><td>400</td></tr></table>"),
            0);
  ASSERT_GE(analyse(), 0);
  ASSERT_GE(exchange.create_matrix(), 0);
  ASSERT_GE(exchange.promote_underlines_to_borders(), 0);
  const struct {
    const char* text;
    uint32_t rule;
  } cases[] = {{"2023", 1}, {"1,000", 1}, {"900", 0}, {"Cost", 0}};
  // An underline on an amount or a heading becomes a rule. "900" had none and gets none, although
  // its row is ruled. "Cost" is a stub text and keeps its underline as lettering.
  for (const auto& c : cases) {
    const tec_cell_s* cell = find(c.text);
    ASSERT_TRUE(cell) << c.text;
    EXPECT_EQ(cell->ul_flags & 3u, c.rule) << c.text;
  }
  // The heading row and the ruled body row carry the rule too.
  EXPECT_NE(exchange.row(0)->row_flags & 3u, 0u);
  EXPECT_NE(exchange.row(1)->row_flags & 1u, 0u);
  // Once the rule is set, the text decoration goes back to the unset value. Otherwise the amount
  // would be both underlined and ruled.
  EXPECT_EQ(find("1,000")->style.txtdec, 0xFFFFFFFFu);
}

}  // namespace
