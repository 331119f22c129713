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
#include "FrameWork/Support/files/input_stream.h"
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
      {"an unbalanced quote runs to the document's end", "\"abc,d\ne", "1x1:abc,d\re"},
      {"a trailing comma gives an empty last field", "a,b,", "1x3:a;b;"},
  };
  for (const auto& k : cases) EXPECT_EQ(from_csv(k.text), k.expected) << k.name;
}

// A quoted field that runs past a line end takes the following lines into
// its cell and its row, with the line ends kept as "\r" (as text without
// markup, a space); the rows after it are read as usual.
TEST(DataTableCsv, QuotedFieldsSpanLines) {
  struct {
    const char* name;
    const char* text;
    const char* cells;
    const char* no_markup;
  } cases[] = {
      {"two lines in one cell", "a,\"b\nc\",d\ne,f", "2x3:a;b\rc;d|e;f;", "2x3:a;b c;d|e;f;"},
      {"a blank line inside the field", "\"x\n\ny\"", "1x1:x\r\ry", "1x1:x  y"},
      {"a line of spaces inside the field", "\"x\n   \n\"\nz", "2x1:x\r   \r|z", "2x1:x     |z"},
      {"doubled quotes across the line end", "\"say \"\"hi\n\"\"\",2", "1x2:say \"hi\r\";2", "1x2:say \"hi \";2"},
      {"a comma on the joined line", "\"a\nb,c\",d", "1x2:a\rb,c;d", "1x2:a b,c;d"},
      {"the field closed at a line's start", "\"a\n\",b\nc", "2x2:a\r;b|c;", "2x2:a ;b|c;"},
      {"two spanning fields in one row", "\"1\n2\",\"3\n4\"", "1x2:1\r2;3\r4", "1x2:1 2;3 4"},
      {"a quote inside a plain field opens nothing", "a\"b,c\nd", "2x2:a\"b;c|d;", "2x2:a\"b;c|d;"},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(from_csv(k.text), k.cells) << k.name;
    EXPECT_EQ(from_csv(k.text, true), k.no_markup) << k.name;
  }
}

// The stream and pool forms copy the lines first; a spanning field is still
// one cell, and its width counts each line end once.
TEST(DataTableCsv, SpanningFieldsFromAStreamAndAPool) {
  const std::string csv = "id,note\r\n1,\"first\r\nsecond\"\r\n2,plain\r\n";
  iStream in;
  ASSERT_EQ(in.give_pointer(csv.data(), static_cast<int>(csv.size())), 0);
  data_table streamed;
  ASSERT_EQ(streamed.create_table_from_csv(&in, nullptr, nullptr), 0);
  EXPECT_EQ(cells_of(streamed, false), "id;note|1;first\rsecond|2;plain");
  xStringPool pool("test");
  pool.append_string(csv.c_str());
  data_table pooled;
  ASSERT_EQ(pooled.create_table_from_csv(&pool, nullptr, nullptr), 0);
  EXPECT_EQ(cells_of(pooled, false), "id;note|1;first\rsecond|2;plain");
  ASSERT_EQ(pooled.create_column_names(1), 0);
  EXPECT_EQ(exported(pooled, false, 0), "id  note\r\n--  ------------\r\n1   first second\r\n2   plain\r\n");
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
            "<TR>\r\n     <TD>3</TD>\r\n     <TD>&lt;i&gt;Gamma&lt;/i&gt;</TD>\r\n     </TR>\r\n"
            "</TABLE>\r\n\r\n</BODY>\r\n</HTML>\r\n");
  EXPECT_EQ(exported(table, true, 0).substr(0, 47), "<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0>\r\n<");
  EXPECT_EQ(exported(table, false, 0), "id  name\r\n1   Alpha\r\n22\r\n3   Gamma\r\n");
  ASSERT_EQ(table.create_column_names(1), 0);
  EXPECT_EQ(exported(table, false, 0), "id  name\r\n--  ------------\r\n1   Alpha\r\n22\r\n3   Gamma\r\n");
}

// CSV cells are text: the HTML export escapes their markup characters and
// keeps a spanning field's line end. The cells of an HTML table already
// are markup and are copied as they stand.
TEST(DataTableExport, HtmlEscapesCsvTextButKeepsHtmlCells) {
  lines_document csv("\"a < b & \"\"c\"\"\",>\n\"two\nlines\",x");
  data_table from_csv;
  ASSERT_EQ(from_csv.create_table_from_csv(&csv.document, nullptr, nullptr), 0);
  EXPECT_EQ(exported(from_csv, true, 0),
            "<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0>\r\n"
            "<TR>\r\n     <TD>a &lt; b &amp; &quot;c&quot;</TD>\r\n     <TD>&gt;</TD>\r\n     </TR>\r\n"
            "<TR>\r\n     <TD>two\r\nlines</TD>\r\n     <TD>x</TD>\r\n     </TR>\r\n"
            "</TABLE>\r\n\r\n");
  lines_document html("<table><tr><td>a &amp; <b>b</b></td></tr></table>");
  data_table from_html;
  ASSERT_EQ(from_html.create_table_from_html(&html.document, nullptr, 0, 0), 0);
  EXPECT_NE(exported(from_html, true, 0).find("<TD><td>a &amp; <b>b</b></TD>"), std::string::npos);
}

// The text form places each column two spaces after the widest cell of the
// one before; a column placed past 1,048,564 cannot be written. Row r holds
// one wide cell in column r, so the lines stay short.
TEST(DataTableExport, TextRefusesAColumnPlacedPastTheLimit) {
  struct {
    int last_width;  // the sixteenth column's widest cell
    int result;
  } const cases[] = {
      {65522, 0},                   // the last column at 1,048,564
      {65523, ERROR_OVERFLOW | 1},  // one further
  };
  for (const auto& k : cases) {
    std::string csv;
    for (int row = 0; row < 16; ++row)
      csv += std::string(static_cast<size_t>(row), ',') + std::string(row < 15 ? 65534 : k.last_width, 'x') + "\n";
    csv += std::string(16, ',') + "z\n";
    lines_document source(csv);
    data_table table;
    ASSERT_EQ(table.create_table_from_csv(&source.document, nullptr, nullptr), 0);
    ASSERT_EQ(table.get_cols(), 17);
    std::vector<char> memory(20 << 20, 0);
    oStream out;
    ASSERT_EQ(out.give_pointer(memory.data(), static_cast<int>(memory.size())), 0);
    EXPECT_EQ(table.export_table_text(&out, nullptr, nullptr), k.result) << k.last_width;
    if (k.result == 0) {
      int position = 0;
      out.get_position(&position);
      const std::string text(memory.data(), static_cast<size_t>(position));
      const size_t last_line = text.rfind("z\r\n");
      ASSERT_NE(last_line, std::string::npos);
      EXPECT_EQ(last_line - text.rfind('\n', last_line) - 1, 1048564u);
    }
  }
}

}  // namespace
