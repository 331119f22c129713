// The HTML writer's tables: managed cells placed by position and span in
// the data sheet and exported on completion, cell styles and column widths;
// direct tables, rows and cells with their nesting and misuse results.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/SGML/html/html_writer.h"
#include "FrameWork/SGML/html/tests/html_writer_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "Platform/user_interface.h"

namespace {

using namespace html_writer_test;

class Tables : public WriterFixture {
 protected:
  // Reads the stored text from the sheet, which exists between table_begin and table_complete;
  // completing sets the pointer to null. Call it before table_complete. A cell without text reads
  // as an empty string.
  std::string cell(int row, int column) {
    const char* t = writer.sheet->get_cell_text(row, column);
    return t ? t : "";
  }
};

TEST_F(Tables, CellsFollowOneAnother) {
  struct row {
    int span;
    int columns[3];
    int sheet_columns;
  };
  // With a span of 2 the cells start at columns 0, 2 and 4, and the last one covers 4 and 5, which
  // makes 6 columns. The table is begun with one column, so the sheet has to grow as cells arrive.
  const row rows[] = {{1, {0, 1, 2}, 3}, {2, {0, 2, 4}, 6}};
  for (const row& r : rows) {
    ASSERT_EQ(writer.table_begin(1, 1), 0);
    ASSERT_EQ(writer.table_row_begin(), 0);
    for (int i = 0; i < 3; ++i) {
      // A column and row of -1 mean the next free place in the current row. Beginning a cell also
      // completes the one before it, so no table_cell_complete is needed between them.
      ASSERT_EQ(writer.table_cell_begin(r.span, -1, -1), 0);
      EXPECT_EQ(writer.open_cell_column, r.columns[i]);
      EXPECT_EQ(writer.open_cell_row, 0);
    }
    int rows_out = 0, columns_out = 0;
    ASSERT_EQ(writer.table_get_dimensions(&rows_out, &columns_out), 0);
    EXPECT_EQ(columns_out, r.sheet_columns);
    EXPECT_EQ(rows_out, 1);
    ASSERT_EQ(writer.table_complete(), 0);
  }
}

TEST_F(Tables, CellsByPosition) {
  ASSERT_EQ(writer.table_begin(1, 2), 0);
  // Row 3 was never begun: the cell still lands there, at column 0.
  ASSERT_EQ(writer.table_cell_begin(1, -1, 3), 0);
  EXPECT_EQ(writer.open_cell_column, 0);
  EXPECT_EQ(writer.open_cell_row, 3);
  // Rows count from 0, so placing a cell in row 3 extends the sheet to four rows, 0 to 3.
  EXPECT_EQ(writer.sheet->row_count, 4);
  // A cell covered by another's span, a conflicting span, a negative place.
  ASSERT_EQ(writer.table_cell_begin(2, 0, 0), 0);
  // The cell begun at column 0 with span 2 also covers column 1, so nothing can begin there.
  // Beginning column 0 again is allowed, but with the same span: 3 against 2 is refused.
  EXPECT_EQ(writer.table_cell_begin(1, 1, 0), ERROR_CONTEXT);
  EXPECT_EQ(writer.table_cell_begin(3, 0, 0), ERROR_CONTEXT);
  // Of the negative values -1 has a meaning, the current place; -2 is out of range.
  EXPECT_EQ(writer.table_cell_begin(1, 0, -2), ERROR_RANGE);
  // Refused calls leave the sheet at the size it had.
  EXPECT_EQ(writer.sheet->row_count, 4);
}

TEST_F(Tables, CellContents) {
  ASSERT_EQ(writer.table_begin(1, 3), 0);
  ASSERT_EQ(writer.table_row_begin(), 0);
  ASSERT_EQ(writer.table_cell_begin(1, -1, -1), 0);  // no text
  ASSERT_EQ(writer.table_cell_begin(1, 1, 0), 0);
  ASSERT_EQ(writer.add_text("first", TA_BOLD), 0);
  ASSERT_EQ(writer.table_cell_complete(), 0);
  // Completing the cell also ends styled text mode, so add_text would have no place to write until
  // another cell or paragraph begins.
  EXPECT_FALSE(writer.is_in_styled_mode());
  // Beginning the same cell again appends.
  ASSERT_EQ(writer.table_cell_begin(1, 1, 0), 0);
  ASSERT_EQ(writer.add_text(" second", 0), 0);
  // The cell is still open here. Completing the row completes it too and moves its text into the
  // sheet, where the next checks read it.
  ASSERT_EQ(writer.table_row_complete(), 0);
  // A cell that received no text holds a no-break space, not an empty string.
  EXPECT_EQ(cell(0, 0), "&#160;");
  // The second content follows the first after the blank it began with.
  EXPECT_EQ(cell(0, 1), "<b>first</b> second");
  ASSERT_EQ(writer.table_complete(), 0);
  const std::string html = text();
  EXPECT_NE(html.find("<b>first</b> second</td>"), std::string::npos) << html;
  EXPECT_EQ(writer.sheet, nullptr);
}

// The text a cell taken up again begins with: its leading blank parts it
// from what the cell holds; without one it runs on; a cell's first text
// never starts with a blank.
TEST_F(Tables, ACellTakenUpAgainKeepsItsLeadingBlank) {
  struct row {
    const char* name;
    const char* first;
    const char* again;
    const char* stored;
  } rows[] = {
      {"a blank before the second text", "E705,", " E707,", "E705, E707,"},
      {"none: the texts run on", "E70", "5,", "E705,"},
      {"a blank before the first text only", " E705,", "E707,", "E705,E707,"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_EQ(writer.table_begin(1, 1), 0);
    ASSERT_EQ(writer.table_cell_begin(1, 0, 0), 0);
    ASSERT_EQ(writer.add_text(r.first, 0), 0);
    // The cell is still open when it is begun again: its first text is stored, and the new text is
    // appended to it.
    ASSERT_EQ(writer.table_cell_begin(1, 0, 0), 0);
    ASSERT_EQ(writer.add_text(r.again, 0), 0);
    ASSERT_EQ(writer.table_cell_complete(), 0);
    EXPECT_EQ(cell(0, 0), r.stored);
    ASSERT_EQ(writer.table_complete(), 0);
  }
}

TEST_F(Tables, CompletedTableEndsLinesAsTheDocument) {
  // Two rows are begun with, and text goes into row 1 alone. Row 0 is exported all the same, so
  // the output has a row boundary whose line ending can be checked.
  ASSERT_EQ(writer.table_begin(2, 1), 0);
  ASSERT_EQ(writer.table_cell_begin(1, 0, 1), 0);
  ASSERT_EQ(writer.add_text("x", 0), 0);
  ASSERT_EQ(writer.table_complete(), 0);
  const std::string html = text();
  EXPECT_EQ(html.find('\r'), std::string::npos) << html;
  EXPECT_EQ(html.substr(0, 2), "\n\n");
  EXPECT_NE(html.find("</tr>\n<tr>"), std::string::npos) << html;
  // The last 9 characters are the 8 of the closing tag and a single line feed.
  EXPECT_EQ(html.substr(html.size() - 9), "</table>\n");
}

TEST_F(Tables, ColumnWidthsAndDimensions) {
  int rows = 7, columns = 7;
  // A failed call still writes its outputs: both start at 7 and come back as 0.
  EXPECT_EQ(writer.table_get_dimensions(&rows, &columns), ERROR_CONTEXT);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(columns, 0);
  EXPECT_EQ(writer.table_set_column_width(0, points(72)), ERROR_CONDITION + 1);
  ASSERT_EQ(writer.table_begin(1, 3), 0);
  // The width of column 1 before any change serves as the reference for the columns that must keep
  // theirs.
  ds_column_s before{};
  writer.sheet->get_column_record(1, &before);
  // The list is read until a 0, and 0xFFFFFFFF skips a column. So column 0 gets 72 points, column
  // 1 is passed over, and the list ends at column 2; the 9 points after the 0 are not reached,
  // which matters because the table has no fourth column.
  const unsigned long widths[] = {points(72), 0xFFFFFFFFu, 0, points(9)};
  ASSERT_EQ(writer.table_set_column_widths(widths), 0);
  ds_column_s first{}, second{}, third{};
  writer.sheet->get_column_record(0, &first);
  writer.sheet->get_column_record(1, &second);
  writer.sheet->get_column_record(2, &third);
  // The sheet's width is in twentieths of a point: 72 * 20 = 1440. The value as passed is kept
  // beside it in width_spec.
  EXPECT_EQ(first.width, 1440);
  EXPECT_EQ(first.width_spec, points(72));
  EXPECT_EQ(second.width, before.width);  // -1 leaves it
  EXPECT_EQ(third.width, before.width);   // 0 ended the list
  // The three misuses have different results: +1 without a table, +2 for a column past the last (3
  // when the columns are 0 to 2), and +3 for a value that is a keyword and not a length.
  EXPECT_EQ(writer.table_set_column_width(3, points(1)), ERROR_CONDITION + 2);
  EXPECT_EQ(writer.table_set_column_width(2, 0x38000003u), ERROR_CONDITION + 3);
}

TEST_F(Tables, CellStyleReachesTheExport) {
  ASSERT_EQ(writer.table_begin(1, 1), 0);
  ASSERT_EQ(writer.table_cell_begin(1, -1, -1), 0);
  ASSERT_EQ(writer.add_text("styled", 0), 0);
  // Starting from the writer's own cell style keeps everything that is not set below.
  hc_style_s style = writer.cell_style;
  char value[] = "bold";
  ASSERT_EQ(writer.set_style_by_name("Font-Weight", value, &style), 0);
  char align[] = "right";
  ASSERT_EQ(writer.set_style_by_name("Text-Align", align, &style), 0);
  html_code::set_top_border(&style, 1, "red", 0);
  // A column and row of -1 address the open cell, so this has to come before the table is
  // completed.
  ASSERT_EQ(writer.table_set_cell_style(&style, -1, -1), 0);
  ASSERT_EQ(writer.table_complete(), 0);
  const std::string html = text();
  const size_t td = html.find("<td");
  ASSERT_NE(td, std::string::npos) << html;
  // The tag is cut at its first '>' so that a match must come from this cell's own attributes.
  const std::string tag = html.substr(td, html.find('>', td) - td);
  EXPECT_NE(tag.find("font-weight: bold"), std::string::npos) << tag;
  EXPECT_NE(tag.find("text-align: right"), std::string::npos) << tag;
  EXPECT_NE(tag.find("border-top"), std::string::npos) << tag;
  // Without an open cell there is nothing to style.
  EXPECT_EQ(writer.table_set_cell_style(nullptr, -1, -1), ERROR_CONDITION);
}

TEST_F(Tables, ManagedMisuse) {
  // Before table_begin each managed call fails, even the one given a null list, and the pool stays
  // empty.
  EXPECT_EQ(writer.table_row_begin(), ERROR_CONDITION);
  EXPECT_EQ(writer.table_cell_begin(1, -1, -1), ERROR_CONDITION);
  EXPECT_EQ(writer.table_cell_complete(), ERROR_CONDITION);
  EXPECT_EQ(writer.table_row_complete(), ERROR_CONDITION);
  EXPECT_EQ(writer.table_complete(), ERROR_CONDITION);
  EXPECT_EQ(writer.table_set_column_widths(nullptr), ERROR_CONDITION + 1);
  EXPECT_EQ(text(), "");
}

TEST_F(Tables, DirectTable) {
  // A plain 90 is a width in percent, a border of 0 writes no border attribute, and the alignment
  // keyword becomes an attribute, not a style.
  ASSERT_EQ(writer.table_open(90, 0, KEYWORD | 3), 0);
  EXPECT_EQ(text(), "\n\n<table cellpadding=\"0\" cellspacing=\"0\" align=\"center\" style=\"width: 90%\">");
  pool.reset();
  // Closing a row or opening a cell without an open row is a soft error that writes nothing, and
  // the table stays open for the row that follows.
  EXPECT_EQ(writer.table_row_close(), ERROR_SOFT);
  EXPECT_EQ(writer.table_cell_open(0, 1, 0), ERROR_SOFT);
  EXPECT_EQ(text(), "");
  // The zero alignments fall back to the row's defaults, left and top. Style, size and family are
  // joined into one font property.
  ASSERT_EQ(writer.table_row_open(TA_BOLD | TA_ITALIC, "Arial", points(9), 0, 0, 0), 0);
  // A null text writes a no-break space. The other arguments are a width of 25 percent, a span of
  // 2 and the no-wrap flag.
  ASSERT_EQ(writer.table_cell_write(nullptr, 25, 2, 1), 0);
  ASSERT_EQ(writer.table_row_close(), 0);
  ASSERT_EQ(writer.table_close(), 0);
  EXPECT_EQ(text(),
            "\n  <tr style=\"text-align: left; vertical-align: top; font: italic bold 9pt Arial\">"
            "\n    <td colspan=\"2\" nowrap=\"nowrap\" style=\"width: 25%\">&nbsp;</td></tr>\n</table>");
  EXPECT_EQ(writer.table_close(), ERROR_CONTEXT);
}

TEST_F(Tables, DirectTablesNestSevenDeep) {
  writer.cell_padding = 2;
  for (int depth = 1; depth <= 7; ++depth) {
    ASSERT_EQ(writer.table_open(0, 1, 0), 0);
    ASSERT_EQ(writer.table_row_open(0, nullptr, 0, 0, 0, 0), 0);
    ASSERT_EQ(writer.table_cell_open(0, 1, 0), 0);
  }
  // The size is taken before the eighth table is tried, to show that the refusal writes nothing.
  // The depth must stay at 7 too, or later closes would no longer match the open tables.
  const int size = pool.get_pool_size();
  EXPECT_EQ(writer.table_open(0, 0, 0), ERROR_OVERFLOW);
  EXPECT_EQ(pool.get_pool_size(), size);
  EXPECT_EQ(writer.table_depth, 7);
  EXPECT_NE(text().find("<table cellpadding=\"2\" cellspacing=\"0\" border=\"1\" style=\"border-collapse: collapse\">"),
            std::string::npos)
      << text();
}

}  // namespace
