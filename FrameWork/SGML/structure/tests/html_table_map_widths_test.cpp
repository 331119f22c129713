// Column widths of mapped tables: the layout status and its text, widths as
// CSV text and lists, percentages with the 1% remainder, and the rows that
// carry widths.
#include "FrameWork/SGML/structure/tests/table_map_fixture.h"

namespace {

// Low bits hold hundredths of a percent, so 0x18001388 is 0x1388 = 5000, or 50.00%.
constexpr uint32_t PERCENT = 0x18000000u;

// A one-row table whose cells carry these CSS widths ("" for none).
std::string row_of_widths(std::initializer_list<const char*> widths, const char* content = "x") {
  std::string html = "<table><tr>";
  for (const char* w : widths) {
    // An empty string gives a cell with no style at all, so its column is left with an open width.
    html += *w ? std::string("<td style=\"width:") + w + "\">" : std::string("<td>");
    html += content;
    html += "</td>";
  }
  return html + "</tr></table>";
}

struct status_case {
  const char* name;
  std::string html;
  // The test splits the status by mask, and both parts must match exactly, so a stray extra bit
  // fails the case.
  uint32_t bits;   // status bits beyond the unit byte
  uint32_t units;  // top byte
  const char* text;
};

class LayoutStatus : public TableMapTest, public ::testing::WithParamInterface<status_case> {};

TEST_P(LayoutStatus, JudgesTheWidths) {
  const status_case& c = GetParam();
  // Mapping returns 0 even for the table that never closes; the damage shows up only in the layout
  // status and at the head of its text.
  ASSERT_EQ(map(c.html), 0);
  char text[1024];
  uint32_t total = 0;
  int status = 0;
  ASSERT_EQ(table.get_layout_status(text, &total, &status), 0);
  EXPECT_EQ(static_cast<uint32_t>(status) & 0x00FFFFFFu, c.bits);
  EXPECT_EQ(static_cast<uint32_t>(status) & 0xFF000000u, c.units);
  EXPECT_STREQ(text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, LayoutStatus,
    ::testing::Values(
        status_case{"short_of_100", row_of_widths({"30%", "30%", "30%"}), 0, PERCENT & 0xFF000000u,
                    "90%, Should Add to 100%"},
        status_case{"exactly_100", row_of_widths({"50%", "50%"}), 0, PERCENT & 0xFF000000u, "100%"},
        status_case{"conflicting_units", row_of_widths({"100px", "2in"}), MAP_GLS_WIDTH_CONFLICT_UNITS, 0xFF000000u,
                    "100px, Conflicting Units"},
        status_case{"open_width", row_of_widths({"100px", ""}), MAP_GLS_WIDTH_OPEN, 0x40000000u,
                    "100px, Cells Have Open Widths"},
        status_case{"mixed_column",
                    "<table><tr><td style=\"width:100px\">a</td></tr><tr><td style=\"width:120px\">b</td></tr>"
                    "</table>",
                    MAP_GLS_WIDTH_MIXED, 0xFF000000u, "Mixed Column Widths"},
        status_case{"structure_error", "<table><tr><td style=\"width:100%\">a</td></tr>",
                    MAP_GLS_TABLE_STRUCTURE_ERROR, PERCENT & 0xFF000000u, "Failure to Close Table, 100%"}),
    [](const ::testing::TestParamInfo<status_case>& info) { return info.param.name; });

TEST_F(TableMapTest, WidthsGoToCsvAndBack) {
  ASSERT_EQ(map(row_of_widths({"50%", ""})), 0);
  char csv[256];
  ASSERT_EQ(table.column_widths_to_csv(csv, sizeof csv), 0);
  // An open width is written as 0xFFFFFFFF, not left out, so the field count still equals the
  // column count.
  EXPECT_STREQ(csv, "0x18001388,0xFFFFFFFF");
  EXPECT_EQ(table.column_widths_to_csv(csv, 5), ERROR_OVERFLOW);
  const uint32_t list[3] = {0x18001388u, 0, 5};
  // The list overload takes no count and the mapped table has two columns, so cols is raised to 3
  // to match the list. The next map() replaces this forced value.
  table.cols = 3;
  ASSERT_EQ(table.column_widths_to_csv(list, csv, sizeof csv), 0);
  // A 0 becomes an empty field, while any small value such as 5 is still padded to eight digits.
  EXPECT_STREQ(csv, "0x18001388,,0x00000005");

  ASSERT_EQ(map(row_of_widths({"", "", ""})), 0);
  // One value for three columns sets the first and leaves the second without CELL_WIDTH_SET.
  ASSERT_EQ(table.csv_to_column_widths("0x18001388"), 0);
  const table_cell_s* first = table.column(table.find_discrete_column(0, 1));
  EXPECT_EQ(first->width, 0x18001388u);
  EXPECT_EQ(first->flags & CELL_WIDTH_SET, CELL_WIDTH_SET);
  EXPECT_EQ(table.column(table.find_discrete_column(1, 1))->flags & CELL_WIDTH_SET, 0u);

  // Seeding with 1 shows which slots the parser writes: unreadable "bad" and the absent third
  // field both become 0xFFFFFFFF, and slot 3 keeps its 1 although the count passed is 4.
  uint32_t widths[4] = {1, 1, 1, 1};
  ASSERT_EQ(table.csv_to_column_widths("0x10,bad", widths, 4), 0);
  EXPECT_EQ(widths[0], 0x10u);
  EXPECT_EQ(widths[1], 0xFFFFFFFFu);
  EXPECT_EQ(widths[2], 0xFFFFFFFFu);
  EXPECT_EQ(widths[3], 1u);  // beyond the table's columns

  uint32_t by_position[512];
  EXPECT_EQ(table.column_widths_to_pvalue(by_position), 3);
  // Still 50%, not 0x10: parsing into a caller's array leaves the table's own columns alone.
  EXPECT_EQ(by_position[0], 0x18001388u);
  EXPECT_EQ(table.get_column_widths_units(), -2);
}

TEST_F(TableMapTest, SpanningRecordsLoseTheirWidthsToNewOnes) {
  ASSERT_EQ(map("<table><tr><td colspan=2 style=\"width:50%\">a</td></tr><tr><td>b</td><td>c</td></tr></table>"),
            0);
  // 0x0FA0 is 4000 and 0x1770 is 6000, so the two columns become 40% and 60%.
  const uint32_t list[] = {0x18000FA0u, 0x18001770u, 0};
  ASSERT_EQ(table.value_list_to_column_widths(list), 0);
  // The record at column 0 spanning two columns drops its old 50%, which would disagree with the
  // new 100% total. It still carries CELL_WIDTH_SET, so that flag alone does not mean a usable
  // width.
  EXPECT_EQ(table.column(table.find_discrete_column(0, 2))->width, PV_DEFAULT);
  EXPECT_EQ(table.column(table.find_discrete_column(0, 2))->flags & CELL_WIDTH_SET, CELL_WIDTH_SET);
  EXPECT_EQ(table.column(table.find_discrete_column(1, 1))->width, 0x18001770u);
}

struct percent_case {
  const char* name;
  const char* content;  // of every cell
  // Whole percents by column, multiplied by 100 before being compared with the stored width.
  std::vector<int> percents;
};

class FixedToPercent : public TableMapTest, public ::testing::WithParamInterface<percent_case> {};

// 1000, 1000 and 1001 twips: 33% each, and the missing 1% goes to the widest
// when it holds text, else to the second widest.
TEST_P(FixedToPercent, HandsTheRemainderOn) {
  const percent_case& c = GetParam();
  ASSERT_EQ(map(row_of_widths({"50pt", "50pt", "50.05pt"}, c.content)), 0);
  ASSERT_EQ(table.column_fixed_to_percent(), 0);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(table.column(table.find_discrete_column(i, 1))->width,
              PERCENT | static_cast<uint32_t>(c.percents[static_cast<size_t>(i)] * 100))
        << i;
}

// Each share is about 33.3%, cut to 33, which adds up to 99. With numbers in the cells the spare
// 1% skips the 1001-twip column, and of the two equal 1000-twip columns the first takes it.
INSTANTIATE_TEST_SUITE_P(Remainder, FixedToPercent,
                         ::testing::Values(percent_case{"widest_holds_text", "Net", {33, 33, 34}},
                                           percent_case{"widest_holds_numbers", "12", {34, 33, 33}}),
                         [](const ::testing::TestParamInfo<percent_case>& info) { return info.param.name; });

TEST_F(TableMapTest, PercentagesNeedEveryWidth) {
  ASSERT_EQ(map(row_of_widths({"50pt", ""})), 0);
  EXPECT_EQ(table.column_fixed_to_percent(), ERROR_SOFT | 1);
  // The refused call leaves the known width in its absolute unit; no column is converted on its
  // own.
  EXPECT_EQ(table.column(table.find_discrete_column(0, 1))->width & 0xF8000000u, 0x80000000u);
  // The low parts are 5000, 5000 and 10000 of 20000, giving 25%, 25% and 50% with no remainder.
  // The first call stops short of the 0 at index 3; the second includes it and is refused.
  uint32_t widths[4] = {0x80001388u, 0x80001388u, 0x80002710u, 0};
  ASSERT_EQ(table.column_fixed_to_percent(widths, 0, 3), 0);
  EXPECT_EQ(widths[0], PERCENT | 2500u);
  EXPECT_EQ(widths[2], PERCENT | 5000u);
  EXPECT_EQ(table.column_fixed_to_percent(widths, 0, 4), ERROR_SOFT | 1);
}

TEST_F(TableMapTest, BodyRowsAndWidthRows) {
  ASSERT_EQ(map("<table><tr><th>h1</th><th>h2</th></tr><tr><td colspan=2>span</td></tr>"
                "<tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>"),
            0);
  // Row 0 holds headers and row 1 a single spanning cell, so the body starts at row 2, the first
  // row with a cell for each column.
  EXPECT_EQ(table.layout_find_body(0), 2);
  EXPECT_EQ(table.is_width_row_candidate(1), 0);
  EXPECT_EQ(table.is_width_row_candidate(2), 1);
  EXPECT_EQ(table.is_table_uniform(), 1);
  ASSERT_EQ(table.adjust_width_row(), 0);
  // tl_rx holds the width row, moved here to the row that passed as a candidate above.
  EXPECT_EQ(table.tl_rx, 2);
  // With only two columns the 3 must be a row, so this area is column 1 over rows 0 to 3, and it
  // finds the same body row as the whole table.
  edit_area_s area{1, 0, 1, 3};
  EXPECT_EQ(table.layout_find_body(&area), 2);

  // A table of header cells alone has no body row, so both the search and the adjustment report
  // ERROR_SOFT.
  ASSERT_EQ(map("<table><tr><th>h</th></tr></table>"), 0);
  EXPECT_EQ(table.layout_find_body(0), ERROR_SOFT);
  EXPECT_EQ(table.adjust_width_row(), ERROR_SOFT);
}

}  // namespace
