// HTML export: the table's layout, cell content by display type, spans,
// ids, column percentages, and Python's html.parser reading the result.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/data_sheet_exchange.h"
#include "FrameWork/Support/documents/tests/data_sheet_test_support.h"

namespace {

// Everything the export writes lands in a pool made for this call, so offset 0 is the start of the
// page and the pool size is its length. An empty pool has no string to point at, which is why it
// gives "" instead. A failed export is reported but the test goes on.
std::string html(data_sheet& sheet, uint32_t flags = 0, int tag_case = 1) {
  xStringPool pool;
  ds_export_s request{};
  request.pool = &pool;
  request.flags = flags;
  request.tag_case = tag_case;
  EXPECT_EQ(sheet.export_as_html(&request), 0);
  return pool.get_pool_size() > 0 ? std::string(pool.get_string_pointer(0), pool.get_pool_size()) : "";
}

TEST(DataSheetHtml, CellsAndSpans) {
  data_sheet sheet;
  sheet.initialize_sheet();
  sheet.set_sheet_size(4, 1, 0);
  sheet.set_cell_text(0, 0, "a");
  // The merge covers columns 0 to 2, so the four-column row is written as two cells: one with
  // colspan 3, then the named one.
  sheet.set_cell_merge(0, 0, 3, 1);
  sheet.set_cell_name(0, 3, "total");
  std::string out = html(sheet, DS_HTML_IDS | DS_HTML_NO_WIDTHS);
  EXPECT_NE(out.find("<td colspan=\"3\">a</td>"), std::string::npos) << out;
  EXPECT_NE(out.find("<td id=\"total\">&#160;</td>"), std::string::npos) << out;
  // The blank cell's no-break space must not appear as the single byte A0. It is written as a
  // reference by default and as the UTF-8 pair C2 A0 when XML text is asked for.
  EXPECT_EQ(out.find("<td>\xA0"), std::string::npos);
  std::string as_xml = html(sheet, DS_HTML_XML_TEXT | DS_HTML_NO_WIDTHS);
  EXPECT_NE(as_xml.find(">\xC2\xA0</td>"), std::string::npos);
  EXPECT_NE(html(sheet, DS_HTML_NO_WIDTHS, 2).find("<TABLE WIDTH=\"100%\""), std::string::npos);
}

TEST(DataSheetHtml, CharacterReferences) {
  data_sheet sheet;
  sheet.initialize_sheet();
  sheet.set_sheet_size(1, 1, 0);
  // Whole forms become references, a broken form one "?", a stray
  // continuation byte its own reference.
  sheet.set_cell_text(0, 0, "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xE2\x82x \x80");
  std::string out = html(sheet, DS_HTML_NO_WIDTHS);
  // The numbers are the decoded code points: C3 A9 gives 3 * 64 + 41 = 233, and E2 82 AC gives 2 *
  // 4096 + 2 * 64 + 44 = 8364.
  EXPECT_NE(out.find(">&#233; &#8364; &#128512; ?x &#128;</td>"), std::string::npos) << out;
}

TEST(DataSheetHtml, ColumnPercentages) {
  const struct {
    int widths[3];
    const char* percent[3];
  } cases[] = {{{80, 80, 80}, {"34%", "33%", "33%"}}, {{10, 30, 30}, {"14%", "44%", "42%"}}};
  // Shares are rounded down and the lost points go to the first of the widest columns, so the sum
  // is 100. Widths 10, 30, 30 give 14, 42, 42, and the missing 2 make the second column 44.
  for (const auto& c : cases) {
    data_sheet sheet;
    sheet.initialize_sheet();
    sheet.set_sheet_size(3, 1, 0);
    for (int i = 0; i < 3; ++i) sheet.set_column_width(i, c.widths[i], 0);
    std::string out = html(sheet);
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
      // Starting at the previous hit makes the percentages appear in column order.
      at = out.find(std::string("width: ") + c.percent[i], at);
      EXPECT_NE(at, std::string::npos) << out;
    }
  }
}

TEST(DataSheetHtml, PythonParses) {
  if (std::system("python3 -c 'import html.parser' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  data_sheet sheet;
  sheet.initialize_sheet();
  sheet.set_sheet_size(2, 2, 0);
  sheet.set_cell_text(0, 0, "<b> & caf\xC3\xA9");
  sheet.set_cell_style_index(0, 1, sheet.style_index_for_text("color: red"));
  std::string path = ds_test::temp_path("table.html");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before Python opens it.
  std::ofstream(path, std::ios::binary) << html(sheet);
  // Text is collected anew from each td tag. With convert_charrefs the parser hands over
  // references already decoded, so the first cell compares as plain text. Cells arrive row by row,
  // which makes index 3 the untouched cell (1, 1). A failed assert gives a nonzero exit status.
  std::string script = "python3 -c \"import sys, html.parser as H\n"
                       "class P(H.HTMLParser):\n"
                       "  cells = []; data = ''\n"
                       "  def handle_starttag(s, t, a): s.data = '' if t == 'td' else s.data\n"
                       "  def handle_data(s, d): s.data += d\n"
                       "  def handle_endtag(s, t): t == 'td' and s.cells.append(s.data)\n"
                       "p = P(convert_charrefs=True); p.feed(open(sys.argv[1], encoding='latin-1').read())\n"
                       "assert p.cells[0] == '<b> & caf\\u00e9', p.cells\n"
                       "assert len(p.cells) == 4 and p.cells[3] == '\\u00a0', p.cells\" " +
                       path;
  EXPECT_EQ(std::system(script.c_str()), 0);
  std::remove(path.c_str());
}

}  // namespace
