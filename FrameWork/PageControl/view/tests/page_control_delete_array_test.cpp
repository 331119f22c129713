// Deleting cells, rows and columns of a mapped table.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/PageControl/view/tests/typing_page_fixture.h"

namespace {

using namespace typing_page_testing;

const char* const TABLE_PAGE =
    "<HTML><BODY>\r\n"
    "<TABLE>\r\n"
    "<TR>\r\n"
    "<TD STYLE=\"width: 1in\">a</TD>\r\n"
    "<TD STYLE=\"width: 2in\">b</TD>\r\n"
    "</TR>\r\n"
    "<TR>\r\n"
    "<TD>c</TD>\r\n"
    "<TD>d</TD>\r\n"
    "</TR>\r\n"
    "</TABLE>\r\n"
    "<P>after</P>\r\n"
    "</BODY></HTML>\r\n";

class DeletingCells : public TypingPage {
 protected:
  void SetUp() override {
    TypingPage::SetUp();
    open_document(TABLE_PAGE);
  }
  // A selection of cells, rows or a column over the given source lines.
  void select(int type, int first_line, int last_line) {
    view->sm.resize(1);
    view->sm[0] = {first_line, 0, last_line, static_cast<int>(line(last_line).size()), 0};
    view->sm_last = 1;
    view->status.sel_mode = 3;
    view->status.sel_type = type;
  }
};

TEST_F(DeletingCells, CellsRowsAndColumnsGoWithTheirWidthsReadjusted) {
  const struct {
    const char* what;
    int type, first_line, last_line;
    const char* table;  // lines 1 to the table's end
    int caret_y;         // the line of the cell the caret comes back to
  } cases[] = {
      {"a cell", 3, 4, 4,
       "<table>\n<TR>\n<td>a</TD>\n</TR>\n<TR>\n<td style=\"width: 1in\">c</TD>\n<td>d</TD>\n</TR>\n</TABLE>\n", 3},
      {"a row", 5, 6, 9,
       "<TABLE>\n<TR>\n<TD STYLE=\"width: 1in\">a</TD>\n<TD STYLE=\"width: 2in\">b</TD>\n</TR>\n</TABLE>\n", 3},
      {"a column", 4, 4, 4, "<table>\n<TR>\n<td style=\"width: 1in\">a</TD>\n</TR>\n<TR>\n<TD>c</TD>\n</TR>\n</TABLE>\n",
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    document.close();
    open_document(TABLE_PAGE);
    const std::string original = text();
    select(c.type, c.first_line, c.last_line);
    // Without Shift or the flag nothing goes.
    EXPECT_EQ(view->delete_selected_text(nullptr, 0, nullptr), 0);
    EXPECT_EQ(text(), original);
    EXPECT_EQ(view->delete_selected_text(nullptr, 0x1000, nullptr), 0);
    EXPECT_EQ(text(), std::string("<HTML><BODY>\n") + c.table + "<P>after</P>\n</BODY></HTML>\n\n");
    EXPECT_EQ(view->status.sel_mode, 0);
    // The caret is back in the content of the first cell.
    const std::string cell = line(c.caret_y);
    EXPECT_EQ(view->status.caret_y, c.caret_y);
    EXPECT_GE(view->status.caret_x, static_cast<int>(cell.find('>')) + 1);
    EXPECT_LE(view->status.caret_x, static_cast<int>(cell.find("</")));
    // One undo brings the table back.
    md_undo_entry_s selection{};
    ASSERT_GE(document.undo(1, &selection), 0);
    EXPECT_EQ(text(), original);
  }
}

TEST_F(DeletingCells, ATableWithCodingErrorsIsLeftAlone) {
  // Unclosed, with a cell outside any row: its end is not known.
  document.close();
  open_document("<HTML><BODY>\r\n<TABLE>\r\n<TD>x\r\n</TR></TD>\r\n</BODY></HTML>\r\n");
  const std::string original = text();
  select(3, 2, 2);
  test_boxes::box_texts().clear();
  EXPECT_EQ(view->delete_selected_text(nullptr, 0x1000, nullptr), 0);
  EXPECT_EQ(text(), original);
  ASSERT_FALSE(test_boxes::box_texts().empty());
  EXPECT_EQ(test_boxes::box_texts().back(),
            "The table contains coding errors that prevent the operation from being completed.");
}

}  // namespace
