// The tag commands over a headless exchange, with a stand-in for the person
// at each dialog: the TABLE tag's width, alignment and advanced attributes,
// row properties with their cell modes, row height, and cells changing
// between TD and TH.
#include <functional>
#include <string>

#include "FrameWork/Format/tables/tests/table_fixture.h"
#include "FrameWork/SGML/html/html_element.h"

namespace {

// Each override answers at once from a field and returns 1, so the commands go on to write their
// tags without a window. Arguments an override does not touch keep what the command put into them.
class scripted_tags : public table {
 public:
  uint32_t size_answer = 0xFFFFFFFFu;
  uint32_t size_seen = 0;
  int row_mode = 0;
  uint32_t cell_element = 0xFFFFFFFEu;
  // A function rather than a plain value, so that a test can check the title it is offered before
  // changing it. The default leaves the title as it is.
  std::function<void(std::string*)> title = [](std::string*) {};

 protected:
  int show_table_size(bool, uint32_t* value) override {
    // The same variable carries the current size in and the answer out, so it has to be read
    // before it is overwritten.
    size_seen = *value;
    *value = size_answer;
    return 1;
  }
  int show_row_properties(html_element*, int, int* mode) override {
    *mode = row_mode;
    return 1;
  }
  int show_cell_properties(html_td*, int, uint32_t* element) override {
    *element = cell_element;
    return 1;
  }
  int show_table_advanced(std::string* t, std::string*, std::string*, std::string*) override {
    title(t);
    return 1;
  }
};

TEST_F(TableTool, TableWidthShowsABareNumberAsPixelsAndRemovesBothForms) {
  // The table has its width twice, as an attribute and as a style. The tool's unchanged default
  // answer must remove both, and the emptied style attribute goes too.
  load("<table width=600 style=\"width: 50%\"><tr><td>a</td></tr></table>");
  caret("a</td>");
  scripted_tags tool;
  ASSERT_EQ(tool.table_width(&exchange), 0);
  EXPECT_EQ(lower(text()), "<table><tr><td>a</td></tr></table>");
  load("<table width=600><tr><td>a</td></tr></table>");
  caret("a</td>");
  scripted_tags again;
  // The low part counts hundredths and the high bits give the unit: 8000 here is written as 80%,
  // and the bare 600 in the tag is seen below as 60000 in pixels.
  again.size_answer = 0x18000000u | 8000;
  ASSERT_EQ(again.table_width(&exchange), 0);
  EXPECT_EQ(again.size_seen, 0x40000000u | 60000) << std::hex << again.size_seen;
  EXPECT_EQ(lower(text()), "<table style=\"width: 80%\"><tr><td>a</td></tr></table>");
}

TEST_F(TableTool, TableAlignmentModes) {
  // Mode 1 clears the alignment, 2 and 3 replace it, and each of them also drops the text-align
  // style. Mode 4 is outside the range and must leave the tag exactly as loaded.
  struct row {
    int mode;
    int result;
    const char* expected;
  } rows[] = {
      {1, 0, "<table><tr><td>a</td></tr></table>"},
      {2, 0, "<table align=\"right\"><tr><td>a</td></tr></table>"},
      {3, 0, "<table align=\"center\"><tr><td>a</td></tr></table>"},
      {4, ERROR_CONDITION, "<table align=left style=\"text-align: left\"><tr><td>a</td></tr></table>"},
  };
  for (const row& r : rows) {
    load("<table align=left style=\"text-align: left\"><tr><td>a</td></tr></table>");
    caret("a</td>");
    table tool;
    EXPECT_EQ(tool.table_align(&exchange, r.mode), r.result) << r.mode;
    EXPECT_EQ(lower(text()), r.expected) << r.mode;
  }
  // Mode 2 worked above, so it is the selection that causes this refusal.
  select("a", "a");
  table selected;
  EXPECT_EQ(selected.table_align(&exchange, 2), ERROR_CANCEL);
  EXPECT_NE(last_box().find("Deselect prior to using this function."), std::string::npos) << last_box();
}

TEST_F(TableTool, AdvancedPropertiesDropEmptyAttributes) {
  load("<table title=old summary=kept><tr><td>a</td></tr></table>");
  caret("a</td>");
  scripted_tags tool;
  tool.title = [](std::string* t) {
    EXPECT_EQ(*t, "old");
    t->clear();
  };
  ASSERT_EQ(tool.table_advanced_properties(&exchange), 0);
  EXPECT_EQ(lower(text()), "<table summary=\"kept\"><tr><td>a</td></tr></table>");
}

TEST_F(TableTool, ResettingChildCellsStopsAtANestedTable) {
  // The row's bare height of 20 comes back as a style of 20px. The first two cells lose their
  // attributes, while the nested cell and the third cell, which follows the nested table, are
  // expected unchanged.
  const char* html =
      "<table><tr height=20><td height=5 align=right>a</td><td valign=top>b<table><tr><td align=right>n</td></tr>"
      "</table></td><td style=\"text-align: center\">c</td></tr></table>";
  load(html);
  caret("a</td>");
  scripted_tags tool;
  tool.row_mode = 2;
  ASSERT_EQ(tool.table_properties_row(&exchange), 0);
  EXPECT_EQ(lower(text()),
            "<table><tr style=\"height: 20px\"><td>a</td><td>b<table><tr><td align=right>n</td></tr>"
            "</table></td><td style=\"text-align: center\">c</td></tr></table>");
}

TEST_F(TableTool, RowHeightLeavesTheCellsAlone) {
  load("<table><tr><td height=5 align=right>a</td></tr></table>");
  caret("a</td>");
  // The height comes from the parameter text, so a plain table does here without scripted answers.
  params("RowHeight: 12pt");
  table tool;
  ASSERT_EQ(tool.row_height(&exchange), 0);
  EXPECT_EQ(lower(text()), "<table><tr style=\"height: 12pt\"><td height=5 align=right>a</td></tr></table>");
}

TEST_F(TableTool, CellsChangeBetweenDataAndHeading) {
  load("<table><tr><td>a</td><td>b</td></tr></table>");
  select("a</td>", "b</td>");
  scripted_tags tool;
  // The token names a start tag, yet the end tags are expected to change to match.
  tool.cell_element = 0x10000073u;  // TH
  ASSERT_EQ(tool.table_properties_cell(&exchange), 0);
  EXPECT_EQ(lower(text()), "<table><tr><th>a</th><th>b</th></tr></table>");
  // A cell without its end tag: the others are written, then 7072.
  load("<table><tr><td>a<td>b</td></tr></table>");
  select("a", "b</td>");
  scripted_tags missing;
  missing.cell_element = 0x10000073u;
  // Counting from here proves that this command shows exactly one box, however many came before.
  const uint64_t before = boxes();
  // The message does not make the command fail: it returns 0, and the first cell has its start tag
  // changed even though it has no end tag.
  ASSERT_EQ(missing.table_properties_cell(&exchange), 0);
  EXPECT_EQ(lower(text()), "<table><tr><th>a<th>b</th></tr></table>");
  EXPECT_EQ(boxes(), before + 1);
  EXPECT_NE(last_box().find("Unable to locate all cell endings"), std::string::npos) << last_box();
}

}  // namespace
