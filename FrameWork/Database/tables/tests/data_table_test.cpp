// Data tables built from CSV and HTML documents: the cells, their texts
// with and without markup, filling and naming, and the exact exports.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Database/tables/data_table.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/output_stream.h"

namespace {

// A document of the given lines (split at LF).
class lines_document {
 public:
  explicit lines_document(const std::string& text) {
    document.map_new(MD_MAP_SILENT, 0, 0);
    int number = 0;
    size_t from = 0;
    while (from <= text.size()) {
      size_t end = text.find('\n', from);
      if (end == std::string::npos) end = text.size();
      if (end == text.size() && from == end) break;
      document.insert_line(number++, text.substr(from, end - from).c_str());
      from = end + 1;
    }
  }
  ~lines_document() { document.map_close(); }
  mapped_data document;
};

// Every cell of the table, rows joined by '|' and cells by ';'.
std::string cells_of(data_table& table, bool no_markup) {
  std::string out;
  for (int row = 0; row < table.get_rows(); ++row) {
    if (row > 0) out += '|';
    for (int column = 0; column < table.get_cols(); ++column) {
      if (column > 0) out += ';';
      std::string text;
      EXPECT_EQ(no_markup ? table.get_cell_no_markup(row, column, &text) : table.get_cell(row, column, &text), 0);
      out += text;
    }
  }
  return out;
}

std::string from_csv(const std::string& text, bool no_markup = false) {
  lines_document source(text);
  data_table table;
  EXPECT_EQ(table.create_table_from_csv(&source.document, nullptr, nullptr), 0);
  return std::to_string(table.get_rows()) + "x" + std::to_string(table.get_cols()) + ":" + cells_of(table, no_markup);
}

// An oStream over memory, read back as text (the stream writes each
// line end as CR LF).
std::string exported(data_table& table, bool html, uint32_t flags) {
  oStream out;
  std::vector<char> memory(1 << 20, 0);
  EXPECT_EQ(out.give_pointer(memory.data(), static_cast<int>(memory.size())), 0);
  dt_export_s options;
  options.flags = flags;
  EXPECT_EQ(html ? table.export_table_html(&out, &options, nullptr) : table.export_table_text(&out, &options, nullptr), 0);
  int position = 0;
  out.get_position(&position);
  return std::string(memory.data(), static_cast<size_t>(position));
}

TEST(DataTableCsv, CellsFromLines) {
  struct {
    const char* name;
    const char* text;
    const char* expected;
  } cases[] = {
      {"an empty middle field", "a,,c", "1x3:a;;c"},
      {"lines of spaces add no row", "a,b\n   \n\nc,d", "2x2:a;b|c;d"},
      {"short rows are filled", "a,b,c\nd\ne,f", "3x3:a;b;c|d;;|e;f;"},
      {"doubled quotes read as one", "\"x\"\"y\",z", "1x2:x\"y;z"},
      {"a quoted comma", "\"a,b\",c", "1x2:a,b;c"},
      {"an unbalanced quote runs to the line's end", "\"abc,d\ne", "2x1:abc,d|e"},
      {"a trailing comma gives an empty last field", "a,b,", "1x3:a;b;"},
  };
  for (const auto& k : cases) EXPECT_EQ(from_csv(k.text), k.expected) << k.name;
}

TEST(DataTableCsv, NoMarkupDropsTagsAndLeadingSpace) {
  EXPECT_EQ(from_csv("<b>bold</b> text,\"say \"\"hi\"\"\",a&nbsp;b", true), "1x3:bold text;say \"hi\";a b");
}

TEST(DataTableCsv, BuiltFromAPoolAndRefusedASecondTime) {
  xStringPool pool("test");
  pool.append_string("h1,h2\r\n1,2\r\n3,4\r\n");
  data_table table;
  ASSERT_EQ(table.create_table_from_csv(&pool, nullptr, nullptr), 0);
  EXPECT_EQ(cells_of(table, false), "h1;h2|1;2|3;4");
  lines_document other("x");
  testing::internal::CaptureStderr();
  EXPECT_EQ(table.create_table_from_csv(&other.document, nullptr, nullptr), ERROR_CONDITION);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("data_table::create_table_from_csv"), std::string::npos);
}

TEST(DataTableCsv, OutOfRangeCellsAreTheEnd) {
  lines_document source("a,b");
  data_table table;
  ASSERT_EQ(table.create_table_from_csv(&source.document, nullptr, nullptr), 0);
  std::string text;
  for (auto [row, column] : std::vector<std::pair<int, int>>{{1, 0}, {0, 2}, {-1, 0}, {0, -1}}) {
    EXPECT_EQ(table.get_cell(row, column, &text), ERROR_EOD) << row << "," << column;
    EXPECT_EQ(table.set_cell(row, column, "x"), ERROR_EOD) << row << "," << column;
  }
  char small[2];
  int length = 0;
  EXPECT_EQ(table.get_cell(0, 0, small, sizeof small, &length), 0);
  EXPECT_EQ(table.set_cell(0, 0, "long"), 0);
  EXPECT_EQ(table.get_cell(0, 0, small, sizeof small, &length), ERROR_OVERFLOW);
  EXPECT_STREQ(small, "l");
}

TEST(DataTableCsv, FillColumnCarriesTextsDown) {
  lines_document source("A,1\n,2\n,3\nB,4\n,5");
  data_table table;
  ASSERT_EQ(table.create_table_from_csv(&source.document, nullptr, nullptr), 0);
  ASSERT_EQ(table.fill_column(0, 0), 0);
  EXPECT_EQ(cells_of(table, false), "A;1|A;2|A;3|B;4|B;5");
  testing::internal::CaptureStderr();
  EXPECT_EQ(table.fill_column(2, 0), ERROR_PARAMETER);
  EXPECT_EQ(table.fill_column(0, 5), ERROR_PARAMETER);
  testing::internal::GetCapturedStderr();
}

TEST(DataTableHtml, CellsRowsAndSpans) {
  lines_document source(
      "<p>before</p><table border=1>\n"
      "<tr><th>Name</th><th colspan=2>Values</th></tr>\n"
      "<tr><td>a &amp; b</td><td>1</td><td>2</td></tr>\n"
      "<tr><td colspan=3>all</td></tr>\n"
      "<tr></tr>\n"
      "<tr><td><b>x</b>&nbsp;y<td>no end\n"
      "</table><table><tr><td>second</td></tr></table>");
  data_table table;
  ASSERT_EQ(table.create_table_from_html(&source.document, nullptr, 0, 0), 0);
  EXPECT_EQ(table.get_rows(), 4);
  EXPECT_EQ(table.get_cols(), 3);
  EXPECT_EQ(cells_of(table, true), "Name;Values;|a &amp; b;1;2|all;;|x y;no end ;");
  std::string raw;
  ASSERT_EQ(table.get_cell(0, 1, &raw), 0);
  EXPECT_EQ(raw, "<th colspan=2>Values");
  uint32_t flags = 0;
  table.get_cell_flags(0, 1, &flags);
  EXPECT_EQ(flags, 2u);
  table.get_cell_flags(1, 0, &flags);
  EXPECT_EQ(flags, DT_CELL_HTML_DATA);
  table.get_cell_flags(2, 2, &flags);
  EXPECT_EQ(flags & DT_CELL_FILLER, DT_CELL_FILLER);
}

TEST(DataTableHtml, BadColspansCountAsOneAndNestedTablesStayInTheirCell) {
  lines_document source(
      "<table><tr><td colspan=0>a</td><td colspan=255>b</td><td colspan=x>c</td></tr>"
      "<tr><td><table><tr><td>in</td><td>ner</td></tr></table></td></tr></table>");
  data_table table;
  ASSERT_EQ(table.create_table_from_html(&source.document, nullptr, 0, 0), 0);
  EXPECT_EQ(cells_of(table, true), "a;b;c|inner;;");
}

TEST(DataTableNames, HeaderRowsNameTheColumns) {
  lines_document source("\"First name\",Last\nof the,\n1,2");
  data_table table;
  ASSERT_EQ(table.create_table_from_csv(&source.document, nullptr, nullptr), 0);
  ASSERT_EQ(table.create_column_names(2), 0);
  std::string name;
  table.get_column_name(0, &name);
  EXPECT_EQ(name, "First name of the");
  table.get_column_name(1, &name);
  EXPECT_EQ(name, "Last");
  EXPECT_EQ(table.get_data_row(), 2);
  testing::internal::CaptureStderr();
  EXPECT_EQ(table.create_column_names(3), ERROR_PARAMETER);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(table.get_column_index(0, 3), ERROR_EOD);
}

TEST(DataTableExport, HtmlAndTextAreExact) {
  lines_document source("id,name\n1,Alpha\n22,\n3,<i>Gamma</i>");
  data_table table;
  ASSERT_EQ(table.create_table_from_csv(&source.document, nullptr, nullptr), 0);
  std::strcpy(table.title, "A & B");
  EXPECT_EQ(exported(table, true, DT_EXPORT_HTML_PAGE),
            "<HTML>\r\n<HEAD>\r\n<TITLE>A &amp; B</TITLE>\r\n</HEAD>\r\n<BODY>\r\n\r\n"
            "<TABLE BORDER=1 CELLPADDING=0 CELLSPACING=0>\r\n"
            "<TR>\r\n     <TD>id</TD>\r\n     <TD>name</TD>\r\n     </TR>\r\n"
            "<TR>\r\n     <TD>1</TD>\r\n     <TD>Alpha</TD>\r\n     </TR>\r\n"
            "<TR>\r\n     <TD>22</TD>\r\n     <TD>&nbsp;</TD>\r\n     </TR>\r\n"
            "<TR>\r\n     <TD>3</TD>\r\n     <TD><i>Gamma</i></TD>\r\n     </TR>\r\n"
            "</TABLE>\r\n\r\n</BODY>\r\n</HTML>\r\n");
  EXPECT_EQ(exported(table, true, 0).substr(0, 47), "<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0>\r\n<");
  EXPECT_EQ(exported(table, false, 0), "id  name\r\n1   Alpha\r\n22\r\n3   Gamma\r\n");
  ASSERT_EQ(table.create_column_names(1), 0);
  EXPECT_EQ(exported(table, false, 0), "id  name\r\n--  ------------\r\n1   Alpha\r\n22\r\n3   Gamma\r\n");
}

}  // namespace
