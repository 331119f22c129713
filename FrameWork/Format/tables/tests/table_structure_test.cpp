// Show Column Structure: the column count of each row, the base size most
// rows share, and the marks on the rows off it.
#include "FrameWork/Format/tables/table_structure.h"
#include "FrameWork/Format/tables/tests/table_fixture.h"

namespace {

// Overriding the page call lets show_column_structure run its own path while the finished model is
// kept here instead of being displayed. The counter tells a run that reached the page from one
// that ended before it.
class structure_probe : public table {
 public:
  column_structure_s shown;
  int calls = 0;

 protected:
  int show_row_sizes_page(column_structure_s* model) override {
    // Copied by value, so the tests can read the model after the command has returned.
    shown = *model;
    ++calls;
    return 1;
  }
};

// Rows are closed by a newline, so the results of two calls can be joined: 8 rows of 4 cells
// followed by 2 rows of 3. A count of 0 gives an empty string.
std::string rows_of(int count, int cells, const char* text) {
  std::string out;
  for (int r = 0; r < count; ++r) {
    out += "<tr>";
    for (int c = 0; c < cells; ++c) out += std::string("<td>") + text + "</td>";
    out += "</tr>\n";
  }
  return out;
}

struct structure_case {
  const char* name;
  std::string rows;
  int base_size;
  const char* summary;
  const char* marked;  // the Cols text of the last row
};

TEST_F(TableTool, ColumnStructureFindsTheBaseSize) {
  // With 5 rows of 4 and 5 rows of 3 the counts tie, and the greater column count, 4, is the base.
  // In the span case the last row has one cell covering two columns, so it counts as 2 and all 3
  // rows are equal.
  const structure_case cases[] = {
      {"8 of 4, 2 of 3", rows_of(8, 4, "w") + rows_of(2, 3, "n"), 4, "Base size 4 columns for 8 rows", "<<  3"},
      {"5 of 4, 5 of 3: the larger wins", rows_of(5, 4, "w") + rows_of(5, 3, "n"), 4,
       "Base size 4 columns for 5 rows", "<<  3"},
      {"a longer row", rows_of(3, 2, "w") + rows_of(1, 3, "n"), 2, "Base size 2 columns for 3 rows", ">>  3"},
      {"equal rows with a span", rows_of(2, 2, "w") + "<tr><td colspan=2>s</td></tr>\n", 2, "3 equal rows", "2"},
  };
  for (const structure_case& c : cases) {
    load("<table>\n" + c.rows + "</table>");
    caret("<td>", 0, 4);
    params("");
    // A new probe for each case starts calls at 0, so the check for 1 covers this run alone.
    structure_probe tool;
    ASSERT_EQ(tool.show_column_structure(&exchange), 0) << c.name;
    ASSERT_EQ(tool.calls, 1) << c.name;
    EXPECT_EQ(tool.shown.base_size, c.base_size) << c.name;
    EXPECT_EQ(tool.shown.summary, c.summary) << c.name;
    // Must stop the test here, since back() on an empty vector is undefined.
    ASSERT_FALSE(tool.shown.rows.empty()) << c.name;
    const row_structure_s& last = tool.shown.rows.back();
    EXPECT_EQ(last.cols, c.marked) << c.name;
    // A marked text is longer than two characters: the marks, two spaces and the number make 5, a
    // plain "2" makes 1. Only marked rows are expected in bold.
    EXPECT_EQ(last.bold, std::string(c.marked).size() > 2) << c.name;
    // The command only reports, so the document must come back unchanged.
    EXPECT_EQ(text(), "<table>\n" + c.rows + "</table>") << c.name;
  }
}

TEST_F(TableTool, ColumnStructureRowTexts) {
  load("<table>\n<tr><td>&nbsp;One&nbsp;</td><td> two </td></tr>\n<tr><td>&nbsp;</td><td></td></tr>\n</table>");
  caret("One");
  params("");
  structure_probe tool;
  ASSERT_EQ(tool.show_column_structure(&exchange), 0);
  ASSERT_EQ(tool.shown.rows.size(), 2u);
  EXPECT_EQ(tool.shown.rows[0].number, 1);
  EXPECT_EQ(tool.shown.rows[0].content, "One  two");
  EXPECT_EQ(tool.shown.rows[1].content, ". . .");
  // Both rows have two cells, so neither is off the base size, and such a row has colour 0.
  EXPECT_EQ(tool.shown.rows[1].colour, 0u);
}

TEST_F(TableTool, ColumnStructureRefusalsAndQuietRuns) {
  load("<p>p1</p>\n<table>\n<tr><td>x1</td><td>x2</td></tr>\n</table>");
  {
    select("x1", "x2");
    params("");
    structure_probe tool;
    // The selection is refused before the page, which is why calls stays at 0.
    EXPECT_EQ(tool.show_column_structure(&exchange), ERROR_CANCEL);
    EXPECT_NE(last_box().find("Deselect prior to using this function."), std::string::npos) << last_box();
    EXPECT_EQ(tool.calls, 0);
  }
  {
    // This caret is in the paragraph before the table, so there is no table around it to report
    // on.
    caret("p1");
    params("");
    structure_probe tool;
    EXPECT_EQ(tool.show_column_structure(&exchange), ERROR_CANCEL);
    EXPECT_NE(last_box().find("could not be located"), std::string::npos) << last_box();
  }
  {
    // Parameters that ask no question: nothing is shown.
    caret("x1");
    params("NoQuery: true");
    structure_probe tool;
    // A quiet run counts as success: 0, not ERROR_CANCEL, though the page was skipped.
    EXPECT_EQ(tool.show_column_structure(&exchange), 0);
    EXPECT_EQ(tool.calls, 0);
  }
}

}  // namespace
