// Column conversions of regions and selections in a document that keeps
// its tabs, segments in realized columns, file positions and region sizes,
// and the exchange's selection arrays, copies and byte counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/tests/mapped_data_model.h"

namespace {

using lines = std::vector<std::string>;

// Tab size 4: "\tab" shows as 4 columns of tab then "ab"; "x\ty" as x, the
// tab to column 4, y.
void load_tabbed(mapped_data* md) {
  ASSERT_EQ(md->map_new(MD_MAP_KEEP_TABS | MD_MAP_UNDO | MD_MAP_SILENT, 0, 0), 0);
  uint64_t word = 0;
  ASSERT_EQ(md->map_string("\tab\nx\ty\nplain", &word, nullptr), 0);
  // The expected columns in the tests that load this document hold for a tab size of 4. On the
  // second line x is column 0, the tab covers 1 to 3 and y shows at 4, while in stored characters
  // y is column 2.
  md->tab_size = 4;
}

// Lines come before columns here, the reverse of edit_area_s and set_select. entry(1, 2, 3, 1) and
// the area {2, 1, 1, 3} are the same region.
edx_select_s entry(int start_line, int start_column, int end_line, int end_column) {
  return edx_select_s{start_line, start_column, end_line, end_column, 0};
}

// Realized columns are those shown with tabs expanded; native ones count stored characters. By the
// plain rule a column inside a tab becomes the one after it: realized 2 on the first line gives 1.
// A region that is not empty starts at the tab instead, so 2 to 6 gives 0 to 3.
TEST(MappedDataColumns, RegionStartInsideATabTakesTheTab) {
  mapped_data md;
  load_tabbed(&md);
  struct {
    edit_area_s realized;
    edit_area_s native;
  } cases[] = {
      {{2, 0, 6, 0}, {0, 0, 3, 0}},  // starts inside the tab: the tab is taken
      {{2, 0, 2, 0}, {1, 0, 1, 0}},  // an empty region keeps the plain rule
      {{0, 0, 5, 0}, {0, 0, 2, 0}},
      {{1, 1, 5, 1}, {1, 1, 3, 1}},  // from the tab itself to the line's end
      {{4, 0, 4, 1}, {1, 0, 2, 1}},  // the end converts on the end line
  };
  for (const auto& c : cases) {
    edit_area_s area = c.realized;
    EXPECT_EQ(md.realized_to_native_position(&area), 0);
    EXPECT_EQ(area.start_x, c.native.start_x) << c.realized.start_x << "," << c.realized.end_x;
    EXPECT_EQ(area.end_x, c.native.end_x) << c.realized.start_x << "," << c.realized.end_x;
  }
}

TEST(MappedDataColumns, SelectionArraysConvertBothWays) {
  mapped_data md;
  load_tabbed(&md);
  std::vector<edx_select_s> entries = {entry(0, 1, 1, 2), entry(1, 0, 2, 3)};
  ASSERT_EQ(md.native_to_realized_position(entries.data(), 2), 0);
  EXPECT_EQ(entries[0].start_column, 4);
  EXPECT_EQ(entries[0].end_column, 4);
  EXPECT_EQ(entries[1].start_column, 0);
  EXPECT_EQ(entries[1].end_column, 3);
  ASSERT_EQ(md.realized_to_native_position(entries.data(), 2), 0);
  EXPECT_EQ(entries[0].start_column, 1);
  EXPECT_EQ(entries[0].end_column, 2);
  EXPECT_EQ(entries[1].end_column, 3);

  // An entry past the document keeps its columns; the others convert.
  entries = {entry(9, 3, 9, 4), entry(0, 1, 0, 2)};
  EXPECT_EQ(md.native_to_realized_position(entries.data(), 2), 0);
  EXPECT_EQ(entries[0].start_column, 3);
  EXPECT_EQ(entries[0].end_column, 4);
  EXPECT_EQ(entries[1].start_column, 4);

  // A document that does not keep tabs has one kind of column.
  mapped_data plain;
  ASSERT_EQ(plain.map_new(0, 0, 0), 0);
  ASSERT_EQ(plain.map_string("a\tb", nullptr, nullptr), 0);
  entries = {entry(0, 1, 0, 2)};
  EXPECT_EQ(plain.native_to_realized_position(entries.data(), 1), 0);
  EXPECT_EQ(entries[0].start_column, 1);
}

TEST(MappedDataColumns, SegmentsInRealizedColumns) {
  mapped_data md;
  load_tabbed(&md);
  md_segment_s segment{};
  segment.region = {4, 1, 5, 1};  // "y" on the second line
  segment.text = const_cast<char*>("\tZ");
  // Realized 4 to 5 is native 2 to 3, so y goes and the tab before it stays. The new tab covers 4
  // to 7 and Z takes 8; the end is handed back as realized 9, where stored characters would give
  // 4.
  ASSERT_EQ(md.write_segment_realized_position(&segment), 0);
  EXPECT_EQ(md_model::read_all(&md), (lines{"\tab", "x\t\tZ", "plain"}));
  EXPECT_EQ(segment.end_line_after, 1);
  EXPECT_EQ(segment.end_column_after, 9);  // after x, two tabs and Z

  char text[32];
  int size = sizeof text;
  md_segment_s read{};
  // Realized 4 on the first line is the a, and realized 1 on the second is the tab, which the
  // region leaves out. That reads ab, the line end as a single CR, then x.
  read.region = {4, 0, 1, 1};
  read.text = text;
  read.size = size;
  read.flags = MD_SEGMENT_CR;
  ASSERT_EQ(md.read_segment_realized_position(&read), 0);
  EXPECT_STREQ(text, "ab\rx");

  md.state |= MD_STATE_ERROR;
  EXPECT_EQ(md.write_segment_realized_position(&segment), ERROR_SOFT | 1);
  md.state &= ~MD_STATE_ERROR;
}

TEST(MappedDataColumns, FilePositionsAndRegionSizes) {
  mapped_data md;
  ASSERT_EQ(md.map_new(MD_MAP_SILENT, 0, 0), 0);
  ASSERT_EQ(md.map_string("abc\r\nde\nf", nullptr, nullptr), 0);
  ASSERT_EQ(md.insert_line(3, "new"), 0);  // stored in the working file
  uint64_t at = 0;
  EXPECT_EQ(md.get_abs_file_position(1, 1, &at), 0);
  EXPECT_EQ(at, 6u);  // "abc\r\n" then one column
  EXPECT_EQ(md.get_abs_file_position(2, 3, &at), 1);
  EXPECT_EQ(md.get_abs_file_position(0, md.line_count, &at), ERROR_PARAMETER | 1);
  // Two lines past the end answer differently: line_count, here 4, is a parameter error, and
  // line_count + 1 is ERROR_EOD.
  EXPECT_EQ(md.get_abs_file_position(0, md.line_count + 1, &at), ERROR_EOD);
  EXPECT_EQ(md.get_abs_file_position(0, -1, &at), ERROR_PARAMETER | 1);
  ASSERT_EQ(md.insert_lines(0, 1), 0);  // a placeholder holds no text
  EXPECT_EQ(md.get_abs_file_position(0, 0, &at), ERROR_EOD);

  int64_t bytes = 0;
  EXPECT_EQ(md.get_region_size(1, 2, &bytes), 0);
  EXPECT_EQ(bytes, 4 + 3);
  EXPECT_EQ(md.get_region_size(3, -1, &bytes), 0);
  EXPECT_EQ(bytes, 2 + 4);
  EXPECT_EQ(md.get_region_size(4, 99, &bytes), 0);
  EXPECT_EQ(bytes, 4);
}

class ExchangeSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(md.map_new(MD_MAP_SILENT, 0, 0), 0);
    ASSERT_EQ(md.map_string("zero\none1\ntwo22\n\nfour", nullptr, nullptr), 0);
    edx.setup_from_mapped_data(&md);
    edx.flags |= EDX_SILENT;
  }
  // Declared before the exchange that points to it: members are destroyed in reverse order, so edx
  // goes while its document still exists.
  mapped_data md;
  edit_data_exchange edx;
};

TEST_F(ExchangeSelectionTest, ArraysNeedTheWorkingBlockAndKeepTheirOrder) {
  const edx_select_s more[] = {entry(2, 0, 2, 1), entry(3, 0, 4, 0)};
  EXPECT_EQ(edx.add_select_array(more, 2), ERROR_CONDITION);
  EXPECT_EQ(edx.select_count, 0);
  edx.set_select(1, 0, 2, 0, 3, 0);
  // The block is asked for with room for 1 and takes over the current selection as entry 0. Twenty
  // pairs then make 1 + 40 = 41, so it has to grow. The first of a pair lands at odd places, the
  // second at even ones.
  ASSERT_EQ(edx.set_working_select_array(1), 0);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(edx.add_select_array(more, 2), 0);
  ASSERT_EQ(edx.select_count, 41);
  EXPECT_EQ(edx.select_array()[0].start_column, 1);
  EXPECT_EQ(edx.select_array()[39].start_line, 2);
  EXPECT_EQ(edx.select_array()[40].end_line, 4);
}

TEST_F(ExchangeSelectionTest, ByteCountsByMode) {
  // Lines are 4, 4, 5, 0 and 4 bytes long; each counts one more for its end.
  struct {
    int mode;
    std::vector<edx_select_s> entries;
    int bytes;
  } cases[] = {
      {1, {entry(0, 2, 1, 1)}, 5 + 5},
      {1, {entry(3, 0, 3, 0)}, 1},
      {2, {entry(1, 1, 2, 3)}, 3 * 2},
      {3, {entry(0, 0, 0, 4), entry(2, 0, 4, 0)}, (5 + 1) + (6 + 1 + 5 + 1)},
      {3, {}, 0},
  };
  for (const auto& c : cases) {
    edx.set_select(0, 0, 0, 0, c.mode, 0);
    if (c.mode == 3) {
      edx.release_working_select_array();
      edx.set_working_select_array(4);
      // A new working block starts with the entry set_select made; a count of 0 drops it, so the
      // sum covers the case's entries alone and the empty case gives 0.
      edx.select_count = 0;
      edx.add_select_array(c.entries.data(), int(c.entries.size()));
    } else {
      edx.select_array()[0] = c.entries[0];
    }
    EXPECT_EQ(edx.get_select_byte_count(), c.bytes) << c.mode;
  }
  edx.release_working_select_array();
  edx.set_select(0, 3, 0, 9, 1, 0);  // runs past the document
  EXPECT_EQ(edx.get_select_byte_count(), ERROR_PARAMETER);
  edx.set_select(0, 0, 0, 0, 4, 0);
  EXPECT_EQ(edx.get_select_byte_count(), ERROR_CONDITION);
  md.state |= MD_STATE_ERROR;
  edx.set_select(0, 0, 0, 0, 1, 0);
  EXPECT_EQ(edx.get_select_byte_count(), ERROR_SOFT);
  md.state &= ~MD_STATE_ERROR;
}

TEST_F(ExchangeSelectionTest, SelectionColumnsConvertExceptInBoxes) {
  mapped_data tabbed;
  load_tabbed(&tabbed);
  edit_data_exchange tools;
  tools.setup_from_mapped_data(&tabbed);
  tools.set_select(1, 0, 2, 1, 1, 0);
  ASSERT_EQ(tools.select_native_to_realized(), 0);
  EXPECT_EQ(tools.select_array()[0].start_column, 4);
  EXPECT_EQ(tools.select_array()[0].end_column, 4);
  ASSERT_EQ(tools.select_realized_to_native(), 0);
  EXPECT_EQ(tools.select_array()[0].start_column, 1);
  tools.set_select(1, 0, 2, 1, 2, 0);  // box: columns stay
  ASSERT_EQ(tools.select_native_to_realized(), 0);
  EXPECT_EQ(tools.select_array()[0].start_column, 1);
  tools.set_select(1, 0, 2, 7, 1, 0);  // a line past the document
  // The document's own array conversion passes over such an entry and returns 0; the exchange
  // reports it.
  EXPECT_EQ(tools.select_native_to_realized(), ERROR_EOD);
  int column = 4;  // realized 4 on "x\ty": the y
  EXPECT_EQ(tools.get_native_position(&column, 1), 2);
  EXPECT_EQ(column, 2);
  tools.caret_column = 4;
  tools.caret_line = 0;
  EXPECT_EQ(tools.get_native_position(nullptr, -1), 1);
}

TEST_F(ExchangeSelectionTest, CopiesOwnTheirArrayAndNeverTheDocument) {
  edit_data_exchange source;
  ASSERT_EQ(source.setup_from_file("/nonexistent/missing.txt", MD_MAP_SILENT) < 0, true);
  source.setup_from_mapped_data(&md);
  source.view_word_1 = 1;
  source.view_word_2 = 2;
  source.caret_line = 3;
  source.set_select(0, 0, 1, 0, 3, 7);
  ASSERT_EQ(source.set_working_select_array(2), 0);
  const edx_select_s more[] = {entry(2, 0, 2, 1), entry(4, 0, 4, 2)};
  ASSERT_EQ(source.add_select_array(more, 2), 0);

  {
    edit_data_exchange copy;
    ASSERT_EQ(copy.copy_in_class(&source), 0);
    EXPECT_EQ(copy.document, &md);
    EXPECT_EQ(copy.view_word_1, 2u);
    EXPECT_EQ(copy.view_word_2, 1u);
    EXPECT_EQ(copy.caret_line, 3);
    EXPECT_EQ(copy.select_sub_mode, 7);
    ASSERT_EQ(copy.select_count, 3);
    EXPECT_NE(copy.select_array(), source.select_array());
    EXPECT_EQ(copy.select_array()[2].end_column, 2);
    // A copy into an exchange that has a working block fills that block.
    edit_data_exchange worker;
    // Room for one entry is asked for and three arrive, so the copy has to enlarge the block.
    ASSERT_EQ(worker.set_working_select_array(1), 0);
    ASSERT_EQ(worker.copy_in_class(&source), 0);
    ASSERT_EQ(worker.select_count, 3);
    EXPECT_EQ(worker.select_array()[1].start_line, 2);
    ASSERT_EQ(worker.add_select_entry(0, 0, 1, 0), 0);
    EXPECT_EQ(worker.select_count, 4);
    copy.set_local_select();
    EXPECT_EQ(copy.select_array(), &copy.inline_entry);
  }

  // The copy of an exchange that made its own document does not free it.
  auto* owner = new edit_data_exchange;
  const std::string name = ::testing::TempDir() + "edx_copy_owner.txt";
  FILE* f = std::fopen(name.c_str(), "wb");
  std::fputs("owned", f);
  std::fclose(f);
  ASSERT_EQ(owner->setup_from_file(name.c_str(), MD_MAP_SILENT | MD_MAP_READ_ONLY), 0);
  mapped_data* owned = owner->document;
  {
    edit_data_exchange copy;
    ASSERT_EQ(copy.copy_in_class(owner), 0);
    EXPECT_FALSE(copy.flags & EDX_OWNS_DOCUMENT);
  }
  EXPECT_EQ(mapped_data::is_valid_class(owned), 1);
  delete owner;
  EXPECT_EQ(mapped_data::is_valid_class(owned), 0);
  std::remove(name.c_str());
}

// Columns count on the first and last line of the region, not between them: (0, 2) is inside. The
// start belongs to the region and the end does not, so (2, 1) is in, (0, 3) is in and (1, 3) is
// out.
TEST_F(ExchangeSelectionTest, RegionTestsAgreeInEveryForm) {
  const edit_area_s area{2, 1, 1, 3};
  struct {
    int column, line, inside;
  } cases[] = {{2, 1, 1}, {1, 1, 0}, {0, 2, 1}, {0, 3, 1}, {1, 3, 0}, {9, 0, 0}};
  for (const auto& c : cases) {
    const edx_select_s e = entry(1, 2, 3, 1);
    EXPECT_EQ(edit_data_exchange::is_x_y_in_region(&e, c.column, c.line), c.inside);
    EXPECT_EQ(edit_data_exchange::is_x_y_in_region(&area, c.column, c.line), c.inside);
    EXPECT_EQ(edit_data_exchange::is_x_y_in_region(2, 1, 1, 3, c.column, c.line), c.inside);
  }
}

}  // namespace
