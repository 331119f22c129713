// Tables still open where a section ends: the measuring pass ends them all
// and the layout pass lays them out and closes them, also when they are
// nested deeper than the sixteen levels and share the deepest (30 tables
// are 90 boxes deep, within the 100 parent steps the check follows).
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/PageControl/layout/tests/document_compose.h"

namespace {

class TableSectionEnd : public compose_test::DocumentCompose {};

TEST_F(TableSectionEnd, NestedTablesLeftOpenAreClosedAtTheEnd) {
  struct {
    int depth;
    bool closed;
  } cases[] = {{1, false}, {16, false}, {17, false}, {18, false}, {30, false}, {18, true}, {30, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.depth) + (c.closed ? " closed" : " open"));
    std::string html = "<HTML><BODY>";
    for (int i = 0; i < c.depth; ++i) html += "<TABLE><TR><TD>";
    html += "deepest";
    if (c.closed)
      for (int i = 0; i < c.depth; ++i) html += "</TD></TR></TABLE>";
    ASSERT_EQ(compose_document(html), 0);
    EXPECT_EQ(object->box_depth, 0);
    EXPECT_EQ(object->table_mode, 0u);
    EXPECT_EQ(check_thread(), 0) << ::testing::PrintToString(check_report);
    int cells = 0;
    for (const box_state_s& box : thread()) cells += box.element == code("TD");
    EXPECT_EQ(cells, c.depth);
  }
}

}  // namespace
