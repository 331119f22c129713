// Column resolution of measured tables, fed table records whose cells'
// minimum and maximum widths are set directly: stretching by the widest
// lines, percentages rescaled or not, spanning columns split and their
// minimums spread, shrinking, alignment and widths beyond 16 bits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "FrameWork/PageControl/layout/tests/compose_fixture.h"
#include "FrameWork/Support/strings/xstring_measure.h"

namespace {

using compose_test::ComposeFixture;

// Marks a column or table without a width request. It can't be 0, because zero pixels is a request
// of its own.
constexpr int32_t COLUMNS_TEST_NONE = -1;

// Percentages carry hundredths below the unit tag, so 30 becomes 3000.
int32_t columns_test_percent(int whole) { return static_cast<int32_t>(xString::PT_PERCENT | static_cast<uint32_t>(whole * 100)); }
int32_t columns_test_pixels(int pixels) { return static_cast<int32_t>(xString::int_to_pv(pixels)); }

// Minimum and maximum are twips, as the section compose would have measured them; request is a
// tagged value or COLUMNS_TEST_NONE.
struct columns_test_cell {
  int32_t column, span, minimum, maximum, request;
};

class TableColumns : public ComposeFixture {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ComposeFixture::SetUp();
    ASSERT_EQ(open("<HTML><BODY></BODY></HTML>"), 0);
  }
  // A table at x 0 in `available` twips without padding, spacing or borders.
  table_data_s& table(int32_t available, const std::vector<columns_test_cell>& cells, int32_t width = COLUMNS_TEST_NONE) {
    // Fills in what measuring would have left behind. The returned reference points into
    // object->tdm, so it ends when a test clears the list for its next case.
    table_data_s data{};
    data.available = available;
    data.width_request = width;
    data.cellpadding = columns_test_pixels(0);
    data.cellspacing = columns_test_pixels(0);
    for (const columns_test_cell& cell : cells) {
      table_column_entry_s entry{};
      entry.start_column = cell.column;
      entry.span = cell.span;
      entry.minimum = cell.minimum;
      entry.maximum = cell.maximum;
      // Both requests start out equal. Resolving may rewrite the effective one, as when
      // percentages are rescaled.
      entry.request = entry.effective_request = cell.request;
      data.columns.push_back(entry);
      // Only columns of span 1 are counted here, while column_count takes in the spanning entries
      // too.
      data.span1_count += cell.span == 1;
      ++data.column_count;
    }
    object->tdm.push_back(data);
    return object->tdm.back();
  }
  std::vector<int32_t> single_widths(const table_data_s& data) {
    std::vector<int32_t> widths;
    for (const table_column_entry_s& entry : data.columns)
      if (entry.span == 1) widths.push_back(entry.final_width);
    return widths;
  }
  std::vector<int32_t> percents(const table_data_s& data) {
    std::vector<int32_t> out;
    for (const table_column_entry_s& entry : data.columns)
      if (entry.span == 1) out.push_back(static_cast<int32_t>(static_cast<uint32_t>(entry.effective_request) & 0x03FFFFFFu) / 100);
    return out;
  }
};

TEST_F(TableColumns, ColumnsWithoutRequestsStretchByTheirWidestLines) {
  table_data_s& data = table(9000, {{0, 1, 100, 1000, COLUMNS_TEST_NONE},
                                    {1, 1, 100, 2000, COLUMNS_TEST_NONE},
                                    {2, 1, 100, 3000, COLUMNS_TEST_NONE}});
  ASSERT_EQ(object->table_resolve_columns(0), 0);
  // Each column gets its minimum plus a share of the remaining 9000 - 300 = 8700 twips in
  // proportion to its maximum: 8700 * 1000 / 6000 = 1450, which with the minimum of 100 makes
  // 1550. The others get 2900 + 100 and 4350 + 100.
  EXPECT_EQ(single_widths(data), (std::vector<int32_t>{1550, 3000, 4450}));
  EXPECT_EQ(data.width, 9000);
  EXPECT_EQ(data.content_width, 9000);
  // The columns sit side by side from the table's x.
  EXPECT_EQ(data.columns[0].x, 0);
  EXPECT_EQ(data.columns[1].x, 1550);
  EXPECT_EQ(data.columns[2].x, 4550);
}

TEST_F(TableColumns, SpanOnePercentagesAreRescaledOnlyWhenEveryColumnHasOne) {
  // Percentages that add up to 120 or 60 are scaled to 100 when every column has one, and 0x8 is
  // set. With a column that has none, 50 and 50 stay as they are and the flags are 0x9. Only 25
  // and 75, which fill the table exactly, leave the flags at 0. The widths follow the rescaled
  // values: 42% of 9000 is 3780.
  struct {
    const char* name;
    std::vector<int32_t> requests;
    uint16_t flags;
    std::vector<int32_t> percents;
    std::vector<int32_t> widths;  // empty: not checked
  } cases[] = {
      // 41 + 25 + 33 = 99: the largest before rescaling takes the missing 1 %.
      {"50 30 40", {columns_test_percent(50), columns_test_percent(30), columns_test_percent(40)}, 0x8,
       {42, 25, 33}, {3780, 2250, 2970}},
      {"30 30", {columns_test_percent(30), columns_test_percent(30)}, 0x8, {50, 50}, {4500, 4500}},
      {"50 50 none", {columns_test_percent(50), columns_test_percent(50), COLUMNS_TEST_NONE}, 0x9, {50, 50, 0}, {}},
      {"25 75 adds up", {columns_test_percent(25), columns_test_percent(75)}, 0x0, {25, 75}, {2250, 6750}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts this case's table back at index 0, the one that is resolved below.
    object->tdm.clear();
    std::vector<columns_test_cell> cells;
    for (size_t i = 0; i < c.requests.size(); ++i)
      cells.push_back({static_cast<int32_t>(i), 1, 100, 100, c.requests[i]});
    table_data_s& data = table(9000, cells);
    ASSERT_EQ(object->table_resolve_columns(0), 0);
    EXPECT_EQ(data.flags, c.flags);
    std::vector<int32_t> got = percents(data);
    for (size_t i = 0; i < got.size(); ++i)
      if (c.requests[i] == COLUMNS_TEST_NONE) got[i] = 0;
    EXPECT_EQ(got, c.percents);
    if (!c.widths.empty()) {
      EXPECT_EQ(single_widths(data), c.widths);
    }
  }
}

TEST_F(TableColumns, ASpanOverUndefinedColumnsSplitsIntoEqualColumns) {
  table_data_s& data = table(9000, {{0, 3, 3000, 6000, COLUMNS_TEST_NONE}});
  ASSERT_EQ(object->table_resolve_columns(0), 0);
  // The span of three gains three columns of its own in front of it. The size is asserted first
  // because columns[3] is read further down.
  ASSERT_EQ(data.columns.size(), 4u);
  EXPECT_EQ(single_widths(data), (std::vector<int32_t>{3000, 3000, 3000}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(data.columns[static_cast<size_t>(i)].start_column, i);
    EXPECT_EQ(data.columns[static_cast<size_t>(i)].flags & TCE_SPLIT, TCE_SPLIT);
  }
  // Sorted by span: the spanning entry last, over all three.
  const table_column_entry_s& spanning = data.columns[3];
  EXPECT_EQ(spanning.span, 3);
  EXPECT_EQ(spanning.x, 0);
  EXPECT_EQ(spanning.final_width, 9000);
}

TEST_F(TableColumns, SpanningMinimumsSpreadInProportionWithTheLeftoverToTheWidest) {
  // What the spanning minimum lacks is shared out by the columns' own minimums. With 100 and 300
  // under 1000, the missing 600 splits into 150 and 450, giving 250 and 750. Where the columns
  // already reach the spanning minimum, 1200 against 1000, nothing changes.
  struct {
    const char* name;
    int32_t first, second, spanning;
    int32_t first_after, second_after;
  } cases[] = {
      {"even shares", 100, 300, 1000, 250, 750},
      // 701 * 100 / 300 = 233.7 and 701 * 200 / 300 = 467.3: one twip left
      // over goes to the larger new minimum.
      {"truncated", 100, 200, 1001, 333, 668},
      {"already wide enough", 600, 600, 1000, 600, 600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    object->tdm.clear();
    // 20000 twips are far more than the columns need, so no shrinking interferes with the
    // minimums.
    table_data_s& data = table(20000, {{0, 1, c.first, c.first, COLUMNS_TEST_NONE},
                                       {1, 1, c.second, c.second, COLUMNS_TEST_NONE},
                                       {0, 2, c.spanning, c.spanning, COLUMNS_TEST_NONE}});
    ASSERT_EQ(object->table_resolve_columns(0), 0);
    EXPECT_EQ(data.columns[0].minimum, c.first_after);
    EXPECT_EQ(data.columns[1].minimum, c.second_after);
  }
}

TEST_F(TableColumns, RequestsBeyondTheTargetShrinkTheColumnWithTheMostRoom) {
  // 400 px each is 6,001 twips, 12,002 in 9,000: the first column, with
  // room for all 3,002 twips, gives them up alone.
  table_data_s& data = table(9000, {{0, 1, 100, 100, columns_test_pixels(400)},
                                    {1, 1, 100, 100, columns_test_pixels(400)}});
  ASSERT_EQ(object->table_resolve_columns(0), 0);
  // Both columns have the same room, 6001 - 100 = 5901 twips, so the tie goes to the first: 6001 -
  // 3002 = 2999, still above its minimum.
  EXPECT_EQ(single_widths(data), (std::vector<int32_t>{2999, 6001}));
  EXPECT_EQ(data.width, 9000);
}

TEST_F(TableColumns, ARequestBelowTheMinimumIsRaisedAndFlagged) {
  table_data_s& data = table(9000, {{0, 1, 2000, 2000, columns_test_pixels(10)},
                                    {1, 1, 100, 500, COLUMNS_TEST_NONE}});
  ASSERT_EQ(object->table_resolve_columns(0), 0);
  EXPECT_EQ(data.columns[0].final_width, 2000);
  EXPECT_EQ(data.columns[0].flags & TCE_RAISED, TCE_RAISED);
  // The column without a request takes all that is left, 9000 - 2000, although its widest line is
  // only 500.
  EXPECT_EQ(data.columns[1].final_width, 7000);
}

TEST_F(TableColumns, ANarrowerTableIsPlacedByItsAlignment) {
  // Half of the 9000 twips stays free. Values 0 and 1 keep the table at the enclosing x of 300, 3
  // centers it with half of the free 4500 in front, and 2 moves it to the right edge.
  struct {
    uint8_t align;
    int32_t x;
  } cases[] = {{0, 300}, {1, 300}, {3, 300 + 2250}, {2, 300 + 4500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    object->tdm.clear();
    table_data_s& data = table(9000, {{0, 1, 100, 100, COLUMNS_TEST_NONE}}, columns_test_percent(50));
    data.enclosing_x = 300;
    data.align = c.align;
    ASSERT_EQ(object->table_resolve_columns(0), 0);
    EXPECT_EQ(data.width, 4500);
    EXPECT_EQ(data.x, c.x);
    EXPECT_EQ(data.columns[0].x, c.x);
  }
}

TEST_F(TableColumns, TablesWiderThanSixteenBitsKeepTheirWidths) {
  // 5,000 px is 75,000 twips.
  table_data_s& data = table(75000, {{0, 1, 100, 1000, COLUMNS_TEST_NONE},
                                     {1, 1, 40000, 40000, COLUMNS_TEST_NONE}});
  ASSERT_EQ(object->table_resolve_columns(0), 0);
  EXPECT_EQ(data.width, 75000);
  const std::vector<int32_t> widths = single_widths(data);
  EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), 75000);
  EXPECT_GE(widths[1], 40000);
  EXPECT_EQ(data.columns[1].x, widths[0]);
}

TEST_F(TableColumns, ANestedTableTakesItsParentColumn) {
  table(9000, {{0, 1, 100, 1000, COLUMNS_TEST_NONE}, {1, 1, 100, 2000, COLUMNS_TEST_NONE}});
  // The available width of 1 is a decoy: 100% has to be taken from the parent's column, not from
  // this value.
  table_data_s& inner = table(1, {{0, 1, 100, 100, COLUMNS_TEST_NONE}}, columns_test_percent(100));
  inner.parent = 0;
  inner.parent_column = 1;
  // The outer table goes first, because the inner one reads its column's final width and x, which
  // are set only when the outer table is resolved.
  ASSERT_EQ(object->table_resolve_columns(0), 0);
  ASSERT_EQ(object->table_resolve_columns(1), 0);
  const table_column_entry_s& holder = object->tdm[0].columns[1];
  EXPECT_EQ(object->tdm[1].width, holder.final_width);
  EXPECT_EQ(object->tdm[1].x, holder.x);
}

}  // namespace
