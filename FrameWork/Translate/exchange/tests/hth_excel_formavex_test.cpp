// Excel-saved sheets and Formavex documents end to end: only an Excel
// sheet's tables are kept; Formavex divisions become paragraphs, empty
// paragraphs, page breaks and rules.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/exchange/html_to_html.h"
#include "FrameWork/Translate/exchange/translate_options.h"

namespace {

// Converts small Excel and Formavex documents held in strings and checks the text, log and counts
// that result. excel_sheet and formavex_document wrap a body in the head by which the converter
// recognises the program; convert_sheet runs the conversion and fills this record, and the tests
// search it with hth_sheet_has and hth_sheet_count. The converter is local to convert_sheet, so
// whatever a test wants to know about it afterwards has to be copied here. Tests change options or
// flags through the setup function, which runs before the source is set.
struct hth_sheet_run {
  std::string output;
  std::string log_text;
  int result = 0;
  int tables = 0;
  uint32_t write_options = 0;
  int table_widths_as_percentages = 0;
};

hth_sheet_run convert_sheet(const std::string& source, const std::function<void(html_to_html&)>& setup = nullptr) {
  html_to_html converter;
  class log message_log;
  oStream stream;
  // Static because half a megabyte is a lot for the stack. Each call writes over the same bytes,
  // so the output is copied into the result before returning, and only up to the stream's
  // position, which keeps text of an earlier run out.
  static char memory[1 << 19];
  EXPECT_EQ(stream.set_silent(), 0);
  EXPECT_EQ(stream.give_pointer(memory, sizeof memory), 0);
  translate_options::set_hth_defaults(&converter.options);
  converter.options.include_html_header = 0;
  converter.output_stream = &stream;
  converter.message_log = &message_log;
  // Comes after the defaults, so a test's settings win over them, and before the source is set and
  // converted, so they are in force for the whole run.
  if (setup) setup(converter);
  EXPECT_EQ(converter.access.set_dtd(4), 0);
  EXPECT_EQ(converter.access.set_string(source.c_str()), 0);
  // The mapped data is fetched after set_string has supplied the source; if there is none, the
  // file type is simply not set.
  if (mapped_data* document = converter.access.parse.get_mapped_data()) document->file_type = 6401;
  hth_sheet_run r;
  r.result = converter.stream_to_html(nullptr);
  stream.flush();
  int length = 0;
  stream.get_position(&length);
  for (int i = 0; i < length; ++i) {
    // A CR before an LF is dropped and the LF copied, while a lone CR becomes an LF: "a\r\nb\rc"
    // gives "a\nb\nc". Expected texts can then use "\n" alone.
    if (memory[i] == '\r' && i + 1 < length && memory[i + 1] == '\n') continue;
    r.output += memory[i] == '\r' ? '\n' : memory[i];
  }
  char text[1024];
  // Messages are read by index until get_message returns a negative value, which marks the end of
  // the log.
  for (int i = 0; message_log.get_message(i, text, sizeof text) >= 0; ++i) r.log_text += std::string(text) + "\n";
  r.tables = converter.table_count;
  r.write_options = converter.last_table_write_options;
  r.table_widths_as_percentages = converter.options.table_widths_as_percentages;
  return r;
}

bool hth_sheet_has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

size_t hth_sheet_count(const std::string& text, const std::string& part) {
  size_t n = 0;
  // The search goes on one character after the start of the last match, so overlapping matches
  // count too: "aa" is found twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string excel_sheet(const std::string& body) {
  return "<HTML><HEAD><META NAME=ProgId CONTENT=Excel.Sheet><META NAME=Generator CONTENT=\"Microsoft Excel 15\">"
         "</HEAD><BODY>" +
         body + "</BODY></HTML>";
}

// Two columns and two rows with the classes, widths and inline styles that the tests expect to be
// read or dropped; the four cell texts are all different, so each can be searched for on its own.
const char* const sheet_table =
    "<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0 WIDTH=200 STYLE='border-collapse:collapse;width:150pt'>"
    "<COL WIDTH=100 STYLE='width:75pt'><COL WIDTH=100 STYLE='width:75pt'>"
    "<TR HEIGHT=20><TD CLASS=xl65 HEIGHT=20 WIDTH=100>Item</TD><TD CLASS=xl66 WIDTH=100 ALIGN=right>12</TD></TR>"
    "<TR HEIGHT=20><TD HEIGHT=20>Other</TD><TD ALIGN=right>34</TD></TR></TABLE>";

TEST(HthExcel, OnlyTheTablesOfASheetRemain) {
  const hth_sheet_run r = convert_sheet(
      excel_sheet(std::string("<P>Before the table</P>loose text") + sheet_table + "<P>After the table</P>"));
  EXPECT_EQ(r.result, 0) << r.log_text;
  EXPECT_TRUE(hth_sheet_has(r.log_text, "Processing as MS Excel")) << r.log_text;
  EXPECT_EQ(r.tables, 1);
  for (const char* kept : {"Item", "12", "Other", "34"}) EXPECT_TRUE(hth_sheet_has(r.output, kept)) << r.output;
  // The class name xl65 is on the list as well: the cell's text stays, but its reference to the
  // sheet's style classes goes.
  for (const char* dropped : {"Before the table", "loose text", "After the table", "xl65"})
    EXPECT_FALSE(hth_sheet_has(r.output, dropped)) << r.output;
}

// A list inside a cell is written once into the cell's content: the cell's
// block loop collects its output in the pool the list tag used to pass
// through, which grew without end.
TEST(HthExcel, AListInACellIsWrittenOnce) {
  const hth_sheet_run r = convert_sheet(excel_sheet(
      "<TABLE><COL WIDTH=100><TR><TD CLASS=xl65>Item<UL><LI>one<LI>two</UL>after</TD><TD ALIGN=right>12</TD></TR>"
      "</TABLE>"));
  EXPECT_EQ(r.result, 0) << r.log_text;
  EXPECT_EQ(r.tables, 1);
  // "<UL" matches start tags only, since an end tag has a slash after the bracket, so 1 means that
  // the list was written exactly once.
  EXPECT_EQ(hth_sheet_count(r.output, "<UL"), 1u) << r.output;
  for (const char* kept : {"Item", "one", "two", "after", "12"}) EXPECT_TRUE(hth_sheet_has(r.output, kept)) << r.output;
}

TEST(HthExcel, TableWidthsFieldsAndLeaderOption) {
  // With 0x20 in part_flags each table gets a TableWidths field, and the first field stands before
  // the first table. The single run further down, without the flag, shows that the field is absent
  // by default.
  const hth_sheet_run parts = convert_sheet(excel_sheet(std::string(sheet_table) + sheet_table),
                                            [](html_to_html& h) { h.part_flags = 0x20; });
  EXPECT_EQ(parts.tables, 2);
  EXPECT_EQ(hth_sheet_count(parts.output, "<!-- Field: Set; Name: TableWidths; Value: "), 2u) << parts.output;
  EXPECT_LT(parts.output.find("TableWidths"), parts.output.find("<table")) << parts.output;
  // A named sheet of a workbook is marked with its name first.
  const hth_sheet_run named = convert_sheet(excel_sheet(sheet_table), [](html_to_html& h) {
    h.part_flags = 0x20;
    // The quotation marks inside the name make this a name that cannot be copied blindly into a
    // quoted value; the test only asks that the Worksheet field appears and comes before
    // TableWidths.
    h.worksheet_name = "Sheet \"1\"";
  });
  const size_t mark = named.output.find("<!-- Field: Set; Name: Worksheet; Value: ");
  EXPECT_NE(mark, std::string::npos) << named.output;
  EXPECT_LT(mark, named.output.find("TableWidths")) << named.output;
  EXPECT_FALSE(hth_sheet_has(parts.output, "Worksheet")) << parts.output;
  const hth_sheet_run single = convert_sheet(excel_sheet(sheet_table));
  EXPECT_FALSE(hth_sheet_has(single.output, "TableWidths")) << single.output;
  // A leader fill in the first table sets the option for the next one too.
  const std::string leaders =
      "<TABLE><TR><TD>Total ......................................</TD><TD>5</TD></TR></TABLE>";
  const hth_sheet_run led = convert_sheet(excel_sheet(leaders + sheet_table));
  EXPECT_EQ(led.tables, 2);
  // write_options comes from the last table, which has no leader of its own, so the bit can only
  // stem from the dots in the first table. The single run converts that same last table alone and
  // lacks the bit.
  EXPECT_TRUE(led.write_options & 0x400000u) << std::hex << led.write_options;
  EXPECT_FALSE(single.write_options & 0x400000u) << std::hex << single.write_options;
}

// The generator comment in the head is what identifies the program here, as there is no META
// element; without it the log would not name Formavex.
std::string formavex_document(const std::string& body) {
  return "<HTML><HEAD><!-- Generated by Formavex 9 --><TITLE>f</TITLE></HEAD><BODY>" + body + "</BODY></HTML>";
}

TEST(HthFormavex, DivisionsBecomeParagraphsBreaksAndRules) {
  struct division_case {
    std::string body;
    size_t breaks;
    const char* kept;
    const char* absent;
  };
  // IDs are matched in either case, and a break inside a header division still gives one page
  // break. The footer text within a break is dropped. The malformed "&#nbsp;" makes an empty
  // paragraph just as "&nbsp;" does. A null in kept or absent skips that check.
  const division_case cases[] = {
      {"<DIV STYLE='margin-left:10pt'>A paragraph of text.</DIV>", 0, "A paragraph of text.</P>", "<DIV"},
      {"<DIV>&#nbsp;</DIV><DIV>x</DIV>", 0, "<P STYLE=\"margin: 0pt\">", nullptr},
      {"<DIV>&nbsp;</DIV>", 0, "<P STYLE=\"margin: 0pt\">&nbsp;</P>", nullptr},
      {"<P>one</P><DIV ID=pgbrk><DIV ID=FTR>footer text</DIV></DIV><P>two</P>", 1, "two", "footer text"},
      {"<P>one</P><DIV ID=HDR><DIV ID=PGBRK><DIV ID=PN>3</DIV></DIV></DIV><P>two</P>", 1, "two", nullptr},
      {"<DIV><HR><HR></DIV>", 0, "Rule-Page", "<HR"},
      {"<DIV><HR></DIV>", 0, "Rule-Page", "<HR"},
  };
  for (const division_case& c : cases) {
    const hth_sheet_run r = convert_sheet(formavex_document(c.body));
    EXPECT_EQ(r.result, 0) << r.log_text;
    EXPECT_TRUE(hth_sheet_has(r.log_text, "Processing as Formavex")) << r.log_text;
    // "Field: Page;" does not match a "Field: Rule-Page;" mark, so the rule cases rightly expect 0
    // breaks.
    EXPECT_EQ(hth_sheet_count(r.output, "Field: Page;"), c.breaks) << c.body << "\n" << r.output;
    if (c.kept) {
      EXPECT_TRUE(hth_sheet_has(r.output, c.kept)) << c.body << "\n" << r.output;
    }
    if (c.absent) {
      EXPECT_FALSE(hth_sheet_has(r.output, c.absent)) << c.body << "\n" << r.output;
    }
  }
}

TEST(HthFormavex, RuleLinesAndWidthsOption) {
  const hth_sheet_run two = convert_sheet(formavex_document("<DIV><HR SIZE=2><HR SIZE=1></DIV>"));
  // Two lines 2pt apart: the gap is the inner block's font size.
  EXPECT_TRUE(hth_sheet_has(two.output, "font-size: 2pt")) << two.output;
  EXPECT_TRUE(hth_sheet_has(two.output, "border-bottom")) << two.output;
  // A lone rule without SIZE becomes a 1pt line with 4pt below it; border-bottom belongs to the
  // form with two lines, which the run above produces.
  const hth_sheet_run one = convert_sheet(formavex_document("<DIV><HR></DIV>"));
  EXPECT_TRUE(hth_sheet_has(one.output, "margin-bottom: 4pt")) << one.output;
  EXPECT_TRUE(hth_sheet_has(one.output, "1pt solid")) << one.output;
  EXPECT_FALSE(hth_sheet_has(one.output, "border-bottom")) << one.output;
  const hth_sheet_run widths = convert_sheet(formavex_document("<P>x</P>"), [](html_to_html& h) {
    h.options.table_widths_as_percentages = 1;
  });
  // The option was switched on in setup and is 0 after the run: the Formavex path clears it in the
  // converter's own options, whatever the caller asked for.
  EXPECT_EQ(widths.table_widths_as_percentages, 0);
}

}  // namespace
