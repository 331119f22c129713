// Character positions: what a reader sees counted from a base position,
// and the caret placed back from such a count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

class CodePosition : public ::testing::Test {
 protected:
  void map(const char* text) {
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(doc.map_string(text, &flags, nullptr), 0);
    if (!doc.document_dtd) {
      ASSERT_EQ(dtd::set_edit_file_dtd(&doc, 0, 0), 0);
    }
  }
  // Every position inside a text item, with the item's start.
  std::vector<std::pair<int, int>> text_positions() {
    std::vector<std::pair<int, int>> out;
    sgml_access a;
    EXPECT_EQ(a.setup(&doc, -1, -1, -1, -1), 0);
    while (a.parse.next_item() == 0) {
      if (a.parse.item_type != SPI_TYPE_TEXT || a.parse.item_start_y != a.parse.item_end_y) continue;
      for (int x = a.parse.item_start_x; x < a.parse.item_end_x; ++x) out.emplace_back(x, a.parse.item_start_y);
    }
    return out;
  }
  mapped_data doc;
};

TEST_F(CodePosition, CountsWhatAReaderSees) {
  map("a  <b>bc</b> &amp;d");
  struct row {
    int flags;
    int count;
  };
  // "a", the blank run (counted with "bc"), "<b>", "bc", "</b>", the blank, "&amp;", "d".
  const row rows[] = {{0, 9}, {0x1, 7}, {0x4, 13}, {0x8, 7}, {0x2, 9}};  // B is an inline style element
  for (const row& r : rows) EXPECT_EQ(sgml_code::x_y_to_character(&doc, 0, 0, 0, 1, r.flags), r.count) << r.flags;
  // To the caret only: "a", "<b>" and the blank before it, "b".
  EXPECT_EQ(sgml_code::x_y_to_character(&doc, 0, 0, 7, 0, 0), 4);
  // A blank run at the very end counts one.
  EXPECT_EQ(sgml_code::x_y_to_character(&doc, 0, 0, 2, 0, 0), 2);
  int x = 0, y = 0;
  EXPECT_EQ(sgml_code::character_to_x_y(&doc, 4, &x, &y, 0), 0);
  EXPECT_EQ(x, 7);
  x = 0, y = 0;
  EXPECT_EQ(sgml_code::character_to_x_y(&doc, 99, &x, &y, 0), 0);  // beyond the end
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST_F(CodePosition, ConversionsAreInverseOnTextPositions) {
  map("<p>Some <b>bold</b> text,\n  &amp; more &nbsp;words<br>\n<table><tr><td>cell</td></tr></table>\nend");
  // With 0x8 "<p>" counts its 3 bytes and the inline style B nothing: 3 + 4 + 5 + 6 + the line end.
  EXPECT_EQ(sgml_code::x_y_to_character(&doc, 0, 0, 0, 1, 0x8), 19);
  const auto positions = text_positions();
  ASSERT_GT(positions.size(), 20u);
  for (int flags : {0, 0x1, 0x4, 0x5}) {
    for (const auto& [px, py] : positions) {
      const int count = sgml_code::x_y_to_character(&doc, 0, 0, px, py, flags);
      ASSERT_GE(count, 0);
      int x = 0, y = 0;
      ASSERT_EQ(sgml_code::character_to_x_y(&doc, count, &x, &y, flags), 0);
      EXPECT_EQ(x, px) << "flags " << flags << " at " << px << "," << py << " count " << count;
      EXPECT_EQ(y, py) << "flags " << flags << " at " << px << "," << py;
    }
  }
}

TEST_F(CodePosition, BindingAndAdjustedPositions) {
  mapped_data bare;
  uint64_t flags = MD_MAP_KEEP_TABS;
  ASSERT_EQ(bare.map_string("x", &flags, nullptr), 0);
  sgml_code refused;
  EXPECT_EQ(refused.set_mapped_data(&bare), ERROR_CONDITION);  // no DTD
  EXPECT_EQ(sgml_code::x_y_to_character(&bare, 0, 0, 1, 0, 0), ERROR_CONDITION);
  EXPECT_EQ(refused.find_abs_caret_pos(1, 0), ERROR_CONDITION);  // no bundle

  map("line one\nline two");
  sgml_code code;
  ASSERT_EQ(code.set_mapped_data(&doc), 0);
  EXPECT_EQ(code.set_mapped_data(&doc), ERROR_CONDITION);  // bound twice
  EXPECT_EQ(code.code_width, sgml_code::get_preferred_code_width());
  code.set_base_position(2, 0, -1, -1);
  EXPECT_EQ(code.base_end_y, 2);
  code.reference_line_length = 8;
  // The document grows by a line and line 1 by three characters.
  md_segment_s segment{};
  segment.region = {0, 1, 0, 1};
  std::string added = "new\rabc";
  segment.text = added.data();
  segment.flags = MD_SEGMENT_CR;
  ASSERT_EQ(doc.write_segment(&segment), 0);
  int x = 5, y = 1;
  ASSERT_EQ(code.get_adjusted_position(&x, &y), 0);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(x, 5 + 11 - 8);
  x = 1, y = 0;  // before the base start: left alone
  ASSERT_EQ(code.get_adjusted_position(&x, &y), 0);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 0);

  xStringPool pool;
  code.set_base_position(0, 0, -1, -1);
  code.set_caret_position(4, 0);
  EXPECT_EQ(code.code_to_pool(&pool, -1, 0, 0, 0), 1);
  EXPECT_EQ(std::string(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size())), "line");

  sgml_access a;
  ASSERT_EQ(a.setup(&doc, -1, -1, -1, -1), 0);
  int tx = 4, ty = 0;
  EXPECT_EQ(sgml_code::find_next_text_position(&a, &tx, &ty), 0);
  EXPECT_EQ(tx, 5);
}

}  // namespace
