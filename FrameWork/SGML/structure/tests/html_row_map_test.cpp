// The row map over single rows, and the table map's flag names and dumps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/structure/html_row_map.h"
#include "FrameWork/SGML/structure/tests/table_map_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// Binds one row map to one document per test. The row is declared after the document, so it is
// destroyed first, while the document it was bound to still exists.
class RowMap : public ::testing::Test {
 protected:
  void SetUp() override { platform::ui_set_quiet(true); }
  // Returns what map_cells returns: the number of cells, or an error code. Call it once per test,
  // because a row map that is already bound answers a second set_mapped_data with ERROR_CONDITION.
  int run(const char* html, int content = 1) {
    uint64_t f = MD_MAP_KEEP_TABS;
    EXPECT_EQ(document.map_string(html, &f, nullptr), 0);
    EXPECT_EQ(row.set_mapped_data(&document), 0);
    row.text = text;
    row.text_size = sizeof text;
    return row.map_cells(content, 0, 0);
  }
  mapped_data document;
  html_row_map row;
  char text[256] = {};
};

TEST_F(RowMap, CellsAndTheirText) {
  ASSERT_EQ(run("<tr><td>a</td><td>&nbsp;</td></tr>"), 2);
  EXPECT_EQ(row.cells[0].flags, HRM_TEXT);
  EXPECT_EQ(row.cells[1].flags, HRM_NBSP);
  EXPECT_STREQ(text, "a\t");  // the second cell adds only its tab
  // The TR start tag fills columns 0 to 3 and the TD start tag 4 to 7, so the text begins at 8. ex
  // is one past its last character.
  EXPECT_EQ(row.cells[0].sx, 8);
  EXPECT_EQ(row.cells[0].ex, 9);
  EXPECT_EQ(row.flags & HRM_NO_END, 0u);
}

TEST_F(RowMap, CellsWithoutEndTags) {
  ASSERT_EQ(run("<tr><td><a href=x>one</a> two<td><b>three</b></tr>"), 2);
  EXPECT_EQ(row.flags & HRM_NO_END, HRM_NO_END);
  // The next TD start tag closes this cell, so the flags cover the anchor and the loose text after
  // it, but not the bold text of the second cell.
  EXPECT_EQ(row.cells[0].flags, HRM_TEXT | HRM_ANCHOR | HRM_INLINE);
  EXPECT_STREQ(text, "one two\tthree");
}

TEST_F(RowMap, RowsMustStartWithATableRow) {
  EXPECT_EQ(run("<td>a</td>"), ERROR_SOFT | 1);
  html_row_map fresh;
  fresh.text = text;
  uint64_t f = MD_MAP_KEEP_TABS;
  ASSERT_EQ(document.map_string("<tr><td>a</td><p>x</p></tr>", &f, nullptr), 0);
  ASSERT_EQ(fresh.set_mapped_data(&document), 0);
  // A row that starts properly but holds a P outside its cells gives code 2, while a missing TR
  // start tag gives code 1.
  EXPECT_EQ(fresh.map_cells(1, 0, 0), ERROR_SOFT | 2);
  EXPECT_EQ(fresh.set_mapped_data(&document), ERROR_CONDITION);
  html_row_map unbound;
  EXPECT_EQ(unbound.map_cells(1, 0, 0), ERROR_CONDITION);
}

TEST(TableMapDumps, FlagNames) {
  char out[256] = {};
  ASSERT_EQ(html_table_map::dump_flags_to_string(0x00660000u, out), 0);
  EXPECT_STREQ(out, "ME_HAS_COLSPAN, ME_HAS_ROWSPAN, ME_TYPE_CELL");
  out[0] = 0;
  // The type sits in the bits of 0x00F00000. A value there with no name prints as an error, and
  // the remaining flags are still named.
  html_table_map::dump_flags_to_string(0x00F00000u | ME_NEW, out);
  EXPECT_STREQ(out, "ME_TYPE_(error), ME_NEW");
  out[0] = 0;
  html_table_map::dump_c_flags_to_string(ME_CF_TYPE_FINANCIAL | ME_CF_HINT_YEAR, out);
  EXPECT_STREQ(out, "ME_CF_TYPE_FINANCIAL, ME_CF_HINT_YEAR");
  out[0] = 0;
  // The header type adds no name. The buffer was emptied first, so text left by the previous call
  // cannot be mistaken for output.
  html_table_map::dump_c_flags_to_string(ME_CF_TYPE_HEADER, out);
  EXPECT_STREQ(out, "");
}

TEST_F(TableMapTest, CellDescriptionsNameWhatIsSet) {
  ASSERT_EQ(map("<table><tr><td colspan=2 id=c1 class=k style=\"width:10%\">a</td></tr></table>"), 0);
  char out[1024];
  ASSERT_EQ(table.map_dump_table_cell_s(&nth(ME_TYPE_CELL, 0)->cell, out), 0);
  // rfind with position 0 tests for a prefix. c_s is 2 from the colspan, and r_s is 1 because no
  // rowspan is given.
  EXPECT_EQ(std::string(out).rfind("c_p= 0, c_s= 2, r_s= 1, flags = 32000000: CLASS=k COLSPAN=2 ID=c1", 0), 0u) << out;
  EXPECT_NE(std::string(out).find(" width=10%"), std::string::npos) << out;
  EXPECT_EQ(table.map_dump(), 0);
  EXPECT_EQ(table.map_dump_content(), 0);
}

}  // namespace
