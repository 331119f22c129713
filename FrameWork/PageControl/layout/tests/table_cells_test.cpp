// Cells measured by the section compose with real fonts: a cell kept on
// one line by NOWRAP or by its white-space asks for its whole line as its
// minimum width.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/PageControl/layout/tests/section_fixture.h"

namespace {

using compose_test::SectionFixture;

class TableCells : public SectionFixture {};

TEST_F(TableCells, ANowrapCellNeedsItsWholeLine) {
  struct {
    const char* cell;
    bool nowrap;
  } cases[] = {
      {"<TD>alpha beta gamma delta</TD>", false},
      {"<TD NOWRAP>alpha beta gamma delta</TD>", true},
      {"<TD STYLE=\"white-space: nowrap\">alpha beta gamma delta</TD>", true},
      {"<TD STYLE=\"white-space:NOWRAP\">alpha beta gamma delta</TD>", true},
      {"<TD STYLE=\"white-space: normal\">alpha beta gamma delta</TD>", false},
      {"<TD STYLE=\"white-space: pre-wrap\">alpha beta gamma delta</TD>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    compose_html(std::string("<HTML><BODY><TABLE CELLPADDING=0 CELLSPACING=0><TR>") + c.cell +
                 "</TR></TABLE></BODY></HTML>");
    ASSERT_EQ(object->tdm.size(), 1u);
    ASSERT_FALSE(object->tdm[0].columns.empty());
    const table_column_entry_s& entry = object->tdm[0].columns[0];
    ASSERT_GT(entry.maximum, 0);
    if (c.nowrap) EXPECT_GE(entry.minimum, entry.maximum);
    else EXPECT_LT(entry.minimum, entry.maximum / 2);
  }
}

}  // namespace
