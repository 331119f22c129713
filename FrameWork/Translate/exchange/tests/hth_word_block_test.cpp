// The Word path end to end over small Word-saved documents: class
// fallbacks, hanging paragraphs, indents from spaces and tabs, centred tab
// blocks, paragraph spacing, automatic margins, page breaks and bordered
// divisions.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/exchange/html_to_html.h"
#include "FrameWork/Translate/exchange/translate_options.h"

namespace {

struct hth_word_run {
  std::string output;
  std::string log_text;
  int result = 0;
  int blocks = 0;
  int tables = 0;
};

// A document as Word saves it: its generator META, a style sheet and the body.
std::string word_document(const std::string& body, const std::string& styles = "") {
  return "<HTML><HEAD>"
         "<META NAME=ProgId CONTENT=Word.Document><META NAME=Generator CONTENT=\"Microsoft Word 15\">"
         "\n<STYLE TYPE=\"text/css\">\n<!--\np.MsoNormal {margin:0in; font-size:12.0pt; font-family:\"Times New Roman\";}\n" +
         styles + "\n-->\n</STYLE></HEAD><BODY LANG=EN-US><DIV CLASS=WordSection1>" + body + "</DIV></BODY></HTML>";
}

hth_word_run convert_word(const std::string& source, const std::function<void(html_to_html&)>& setup = nullptr) {
  html_to_html converter;
  class log message_log;
  oStream stream;
  static char memory[1 << 20];
  EXPECT_EQ(stream.set_silent(), 0);
  EXPECT_EQ(stream.give_pointer(memory, sizeof memory), 0);
  translate_options::set_hth_defaults(&converter.options);
  converter.options.include_html_header = 0;
  converter.output_stream = &stream;
  converter.message_log = &message_log;
  if (setup) setup(converter);
  EXPECT_EQ(converter.access.set_dtd(4), 0);
  EXPECT_EQ(converter.access.set_string(source.c_str()), 0);
  // An HTML file, as a mapped .htm file would be.
  if (mapped_data* document = converter.access.parse.get_mapped_data()) document->file_type = 6401;
  hth_word_run r;
  r.result = converter.stream_to_html(nullptr);
  stream.flush();
  int length = 0;
  stream.get_position(&length);
  for (int i = 0; i < length; ++i) {
    if (memory[i] == '\r' && i + 1 < length && memory[i + 1] == '\n') continue;
    r.output += memory[i] == '\r' ? '\n' : memory[i];
  }
  char text[1024];
  for (int i = 0; message_log.get_message(i, text, sizeof text) >= 0; ++i) r.log_text += std::string(text) + "\n";
  r.blocks = converter.block_count;
  r.tables = converter.table_count;
  return r;
}

size_t word_occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

bool word_has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The start tag of the paragraph that holds `text`.
std::string word_tag_before(const std::string& output, const std::string& text) {
  const size_t at = output.find(text);
  if (at == std::string::npos) return std::string();
  const size_t open = output.rfind("<P", at);
  if (open == std::string::npos) return std::string();
  return output.substr(open, output.find('>', open) - open + 1);
}

TEST(HthWordBlock, WordPathIsChosenAndBalanced) {
  const hth_word_run r = convert_word(word_document("<P CLASS=MsoNormal>Hello <B>world</B></P>"));
  EXPECT_EQ(r.result, 0) << r.log_text;
  EXPECT_TRUE(word_has(r.log_text, "Processing as MS Word")) << r.log_text;
  EXPECT_TRUE(word_has(r.output, "Hello <B>world</B></P>")) << r.output;

  EXPECT_EQ(word_occurrences(r.output, "<DIV"), word_occurrences(r.output, "</DIV>")) << r.output;
}

TEST(HthWordBlock, ContextualSpacingClassFallsBackToItsBase) {
  const hth_word_run r = convert_word(word_document(
      "<P CLASS=MsoListParagraphCxSpFirst>first</P><P CLASS=MsoListParagraphCxSpLast>last</P>"
      "<P CLASS=MsoListParagraphCxSpMiddle>middle</P>",
      "p.MsoListParagraph {margin-left:.5in;}\np.MsoListParagraphCxSpMiddle {margin-left:1.0in;}"));
  EXPECT_EQ(r.result, 0) << r.log_text;
  // The base class's rule applies: its left margin reaches both paragraphs.
  EXPECT_TRUE(word_has(word_tag_before(r.output, "first"), "margin: 0 0 0 0.5in")) << r.output;
  EXPECT_TRUE(word_has(word_tag_before(r.output, "last"), "margin: 0 0 0 0.5in")) << r.output;
  // A variant with a rule of its own keeps it.
  EXPECT_TRUE(word_has(word_tag_before(r.output, "middle"), "margin: 0 0 0 1in")) << r.output;
}

TEST(HthWordBlock, HangingListParagraphBecomesTable) {
  const std::string hang =
      "<P CLASS=MsoNormal STYLE='margin-left:.5in;text-indent:-.5in'><![if !supportLists]>"
      "<SPAN STYLE='mso-list:Ignore'>1.<SPAN STYLE='font:7.0pt \"Times New Roman\"'>&nbsp;&nbsp;&nbsp; </SPAN>"
      "</SPAN><![endif]>Text of the item</P>";
  const hth_word_run as_table = convert_word(word_document(hang));
  EXPECT_EQ(as_table.result, 0) << as_table.log_text;
  EXPECT_TRUE(word_has(as_table.output, "<TABLE")) << as_table.output;
  EXPECT_TRUE(word_has(as_table.output, "1.")) << as_table.output;
  EXPECT_TRUE(word_has(as_table.output, "Text of the item")) << as_table.output;
  EXPECT_EQ(word_occurrences(as_table.output, "<TD"), 3u) << as_table.output;
  EXPECT_EQ(as_table.tables, 1);
  // The marker's cell is the hang's width; the text is in the last cell.
  const size_t marker = as_table.output.find("1.");
  EXPECT_TRUE(word_has(as_table.output.substr(as_table.output.rfind("<TD", marker), 60), "0.5in")) << as_table.output;
  EXPECT_GT(as_table.output.find("Text of the item"), as_table.output.rfind("<TD")) << as_table.output;
  // Inside a table cell the hang stays a paragraph.
  const hth_word_run in_cell = convert_word(word_document("<TABLE><TR><TD>" + hang + "</TD></TR></TABLE>"));
  EXPECT_EQ(word_occurrences(in_cell.output, "<table"), 1u) << in_cell.output;
  EXPECT_FALSE(word_has(in_cell.output, "class=")) << in_cell.output;
  EXPECT_TRUE(word_has(in_cell.output, "Text of the item")) << in_cell.output;
  const hth_word_run off = convert_word(word_document(hang), [](html_to_html& c) {
    c.options.convert_hangs_to_tables = 0;
  });
  EXPECT_FALSE(word_has(off.output, "<TABLE")) << off.output;
  EXPECT_TRUE(word_has(word_tag_before(off.output, "Text"), "text-indent: -0.5in")) << off.output;
}

TEST(HthWordBlock, IndentsFromLeadingSpacesAndTabs) {
  struct indent_case {
    const char* body;
    const char* tag_part;  // in the paragraph's start tag, or null
    const char* absent;    // not in it, or null
  };
  const std::string twelve(12 * 6, ' ');
  std::string spaces12, spaces4;
  for (int i = 0; i < 12; ++i) spaces12 += "&nbsp;";
  for (int i = 0; i < 4; ++i) spaces4 += "&nbsp;";
  const std::string p12 = "<P CLASS=MsoNormal>" + spaces12 + "twelve</P>";
  const std::string p4 = "<P CLASS=MsoNormal>" + spaces4 + "four</P>";
  const indent_case cases[] = {
      {p12.c_str(), "text-indent: 0.5in", nullptr},
      {p4.c_str(), nullptr, "text-indent"},
      {"<P CLASS=MsoNormal STYLE='tab-stops:center 3.0in'><SPAN STYLE='mso-tab-count:1'>&nbsp;&nbsp;&nbsp; </SPAN>"
       "centred</P>",
       "text-align: center", "text-indent"},
  };
  for (const indent_case& c : cases) {
    const hth_word_run r = convert_word(word_document(c.body));
    EXPECT_EQ(r.result, 0) << r.log_text;
    const std::string text = std::string(c.body).find("twelve") != std::string::npos ? "twelve"
                             : std::string(c.body).find("four") != std::string::npos ? "four"
                                                                                     : "centred";
    const std::string tag = word_tag_before(r.output, text);
    EXPECT_FALSE(tag.empty()) << r.output;
    if (c.tag_part) {
      EXPECT_TRUE(word_has(tag, c.tag_part)) << c.body << "\n" << r.output;
    }
    if (c.absent) {
      EXPECT_FALSE(word_has(tag, c.absent)) << c.body << "\n" << r.output;
    }
    EXPECT_FALSE(word_has(r.output, "&#9;" + text)) << r.output;
  }
}

TEST(HthWordBlock, ParagraphSpacingAsEmptyParagraphs) {
  struct spacing_case {
    const char* margin_bottom;
    size_t empty_paragraphs;
  };
  // "ParaSpacingValue" 6pt with "MultipleParagraphsAfter": 12pt is two, 5pt none.
  const spacing_case cases[] = {{"12.0pt", 2}, {"5.0pt", 0}, {"6pt", 1}};
  for (const spacing_case& c : cases) {
    const hth_word_run r = convert_word(
        word_document(std::string("<P CLASS=MsoNormal STYLE='margin-bottom:") + c.margin_bottom + "'>spaced</P>"),
        [&](html_to_html& h) {
          h.options.para_spacing_mode = 4;
          h.options.para_spacing_value = 0x80000000u | 600u;
          h.options.multiple_paragraphs_after = 1;
        });
    EXPECT_EQ(r.result, 0) << r.log_text;
    EXPECT_EQ(word_occurrences(r.output, "&nbsp;</P>"), c.empty_paragraphs) << c.margin_bottom << "\n" << r.output;
    EXPECT_FALSE(word_has(word_tag_before(r.output, "spaced"), "margin-bottom: " )) << r.output;
  }
}

TEST(HthWordBlock, AutomaticMargins) {
  const hth_word_run both = convert_word(word_document(
      "<P STYLE='mso-margin-top-alt:auto;mso-margin-bottom-alt:auto;margin-top:5pt;margin-bottom:5pt'>both</P>"));
  const std::string tag = word_tag_before(both.output, "both");
  // margin-top 0pt, margin-bottom 12pt (the sides from the known generator's 0).
  EXPECT_TRUE(word_has(tag, "margin: 0pt 0 12pt")) << both.output;
  const hth_word_run top = convert_word(
      word_document("<P STYLE='mso-margin-top-alt:auto;margin-top:5pt;margin-bottom:5pt'>top</P>"));
  EXPECT_FALSE(word_has(word_tag_before(top.output, "top"), "margin-top")) << top.output;
}

TEST(HthWordBlock, PageBreaksFromBreaksAndBlocks) {
  const hth_word_run r = convert_word(word_document(
      "<P>one</P><BR CLEAR=all STYLE='page-break-before:always'>"
      "<P STYLE='page-break-before:always'>two</P><P>three</P>"));
  EXPECT_EQ(r.result, 0) << r.log_text;
  EXPECT_EQ(word_occurrences(r.output, "Field: Page;"), 1u) << r.output;
  const hth_word_run removed = convert_word(word_document("<P>one</P><P STYLE='page-break-before:always'>two</P>"),
                                            [](html_to_html& h) { h.options.remove_page_breaks = 1; });
  EXPECT_EQ(word_occurrences(removed.output, "Field: Page;"), 0u) << removed.output;
}

TEST(HthWordBlock, BorderedDivisionsInTheWordPath) {
  const std::string one =
      "<DIV STYLE='mso-element:para-border-div;border:none;mso-border-top-alt:solid windowtext .75pt'>"
      "<P CLASS=MsoNormal>bordered</P></DIV><P>after</P>";
  const hth_word_run r = convert_word(word_document(one));
  EXPECT_EQ(r.result, 0) << r.log_text;
  EXPECT_TRUE(word_has(word_tag_before(r.output, "bordered"), "border-top: Black 0.75pt solid")) << r.output;
  EXPECT_FALSE(word_has(word_tag_before(r.output, "after"), "border")) << r.output;
  const std::string two =
      "<DIV STYLE='mso-element:para-border-div;border:none;mso-border-top-alt:solid windowtext .75pt'>"
      "<P CLASS=MsoNormal>one</P><P CLASS=MsoNormal>two</P></DIV><P>after</P>";
  const hth_word_run r2 = convert_word(word_document(two));
  EXPECT_EQ(word_occurrences(r2.output, "<DIV"), 1u) << r2.output;
  EXPECT_EQ(word_occurrences(r2.output, "</DIV>"), 1u) << r2.output;
  EXPECT_LT(r2.output.find("</DIV>"), r2.output.find("after")) << r2.output;
  EXPECT_GT(r2.output.find("</DIV>"), r2.output.find("two")) << r2.output;
  // A stray end tag writes nothing.
  const hth_word_run stray = convert_word(word_document("<P>x</P></DIV></DIV><P>y</P>"));
  EXPECT_EQ(word_occurrences(stray.output, "</DIV>"), 0u) << stray.output;
  EXPECT_TRUE(word_has(stray.output, "y</P>")) << stray.output;
}

TEST(HthWordBlock, DeepBorderedDivisionsStayBalanced) {
  std::string body;
  const std::string open =
      "<DIV STYLE='mso-element:para-border-div;border:none;mso-border-left-alt:solid windowtext .5pt'>";
  for (int i = 0; i < 40; ++i) body += open + "<P>a" + std::to_string(i) + "</P><P>b</P>";
  for (int i = 0; i < 40; ++i) body += "</DIV>";
  body += "<P>end</P>";
  const hth_word_run r = convert_word(word_document(body));
  EXPECT_EQ(r.result, 0) << r.log_text;
  // The section division around the body takes the first place of the 31.
  EXPECT_EQ(word_occurrences(r.output, "<DIV"), 30u);
  EXPECT_EQ(word_occurrences(r.output, "</DIV>"), 30u);
  EXPECT_TRUE(word_has(r.output, "a39")) << r.output;
  EXPECT_TRUE(word_has(r.output, "end</P>"));
}

}  // namespace

namespace {

TEST(HthWordTable, TablesAreMappedAndCleaned) {
  const std::string table =
      "<TABLE CLASS=MsoTableGrid BORDER=1 CELLSPACING=0 CELLPADDING=0 STYLE='border-collapse:collapse;"
      "mso-yfti-tbllook:1184'>"
      "<TR STYLE='mso-yfti-irow:0'><TD WIDTH=100 VALIGN=top STYLE='background:yellow;font-family:Arial'>"
      "<P CLASS=MsoNormal STYLE='margin-left:.5in;text-indent:-1.0in'>one</P></TD>"
      "<TD WIDTH=100 VALIGN=top STYLE='background:yellow;font-family:Arial'><P CLASS=MsoNormal>two</P></TD>"
      "<TD WIDTH=100 VALIGN=top STYLE='background:yellow;font-family:Arial'><P CLASS=MsoNormal>three</P></TD></TR>"
      "<TR><TD STYLE='background:red;font-family:Arial'><P>four</P></TD><TD STYLE='font-family:Arial'>five</TD>"
      "<TD STYLE='font-family:Arial;padding-left:-.1in'><P STYLE='text-indent:-.2in'>six</P></TD></TR></TABLE>"
      "<P>after</P>";
  const hth_word_run r = convert_word(word_document(table));
  EXPECT_EQ(r.result, 0) << r.log_text;
  EXPECT_EQ(r.tables, 1);
  std::string lower = r.output;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* text : {"one", "two", "three", "four", "five", "six", "after"})
    EXPECT_TRUE(word_has(r.output, text)) << text << "\n" << r.output;
  EXPECT_FALSE(word_has(lower, "mso-")) << r.output;
  EXPECT_FALSE(word_has(lower, "msotablegrid")) << r.output;
  EXPECT_EQ(word_occurrences(lower, "<tr"), 2u) << r.output;
  EXPECT_EQ(word_occurrences(lower, "</table>"), 1u) << r.output;
  // The common font goes onto the table only.
  EXPECT_EQ(word_occurrences(lower, "arial"), 1u) << r.output;
  EXPECT_TRUE(word_has(lower.substr(0, lower.find("<tr")), "arial")) << r.output;
  // The first row's shared colour and alignment move onto it; the second row's cells differ.
  EXPECT_TRUE(word_has(lower, "<tr style=\"vertical-align: top; background-color: yellow\">")) << r.output;
  EXPECT_EQ(word_occurrences(lower, "yellow"), 1u) << r.output;
  EXPECT_TRUE(word_has(lower, "<td style=\"background-color: red\">four")) << r.output;
  // margin-left 0.5in and text-indent -1in: padding 0.5in and the hang cut to it.
  EXPECT_TRUE(word_has(lower, "padding-left: 0.5in; text-indent: -0.5in\">one")) << r.output;
  // A negative padding goes, and the hang with it.
  const size_t six = lower.find("six");
  EXPECT_EQ(lower.substr(lower.rfind("<td", six), six - lower.rfind("<td", six)), "<td>") << r.output;
}

TEST(HthWordTable, DeletedRowsAndBrokenTables) {
  const std::string deleted =
      "<TABLE><TR STYLE='mso-table-deleted:yes'><TD><P>gone one</P></TD></TR>"
      "<TR STYLE='mso-table-deleted:yes'><TD><P>gone two</P></TD></TR></TABLE><P>after</P>";
  struct revision_case {
    int revision_mode;
    bool written;
  };
  for (const revision_case c : {revision_case{0, false}, revision_case{1, true}}) {
    const hth_word_run r = convert_word(word_document(deleted), [&](html_to_html& h) {
      h.options.revision_mode = c.revision_mode;
    });
    EXPECT_EQ(r.result, 0) << r.log_text;
    EXPECT_EQ(word_has(r.output, "gone one"), c.written) << c.revision_mode << "\n" << r.output;
    EXPECT_TRUE(word_has(r.output, "after</P>")) << r.output;
  }
  // A table the data ends in: reported, and what it holds is kept.
  const hth_word_run open = convert_word(word_document("<TABLE><TR><TD><P>cell text</P></TD></TR>"));
  EXPECT_TRUE(word_has(open.output, "cell text")) << open.output;
  EXPECT_TRUE(word_has(open.log_text, "Failure to close in coming table structure")) << open.log_text;
  // A table in a cell with other content is reported.
  const hth_word_run nested = convert_word(word_document(
      "<TABLE><TR><TD><P>outer</P><TABLE><TR><TD>inner</TD></TR></TABLE></TD></TR></TABLE><P>after</P>"));
  EXPECT_TRUE(word_has(nested.output, "outer")) << nested.output;
  EXPECT_TRUE(word_has(nested.output, "inner")) << nested.output;
  EXPECT_TRUE(word_has(nested.log_text, "Table in Table ignored")) << nested.log_text;
  EXPECT_TRUE(word_has(nested.output, "after</P>")) << nested.output;
}

// A cell whose one block is a heading is written bold, though nothing else
// about the cell changed; other cells keep their weight as it was.
TEST(HthWordTable, AHeadingCellIsWrittenBold) {
  struct heading_case {
    const char* cell;
    bool bold;
  } cases[] = {
      {"<H1>Revenue</H1>", true},
      {"<H3 STYLE='margin-left:.25in'>Revenue</H3>", true},
      {"<H6>Revenue</H6>", true},
      {"<P CLASS=MsoNormal>Revenue</P>", false},
      {"Revenue", false},
      // Two blocks: the cell is left as it is.
      {"<H2>Revenue</H2><P>net</P>", false},
  };
  for (const heading_case& c : cases) {
    const hth_word_run r = convert_word(
        word_document(std::string("<TABLE BORDER=1><TR><TD>") + c.cell + "</TD><TD><P>12</P></TD></TR></TABLE><P>after</P>"));
    EXPECT_EQ(r.result, 0) << r.log_text;
    std::string lower = r.output;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const size_t text = lower.find("revenue");
    ASSERT_NE(text, std::string::npos) << c.cell << "\n" << r.output;
    const size_t cell = lower.rfind("<td", text);
    ASSERT_NE(cell, std::string::npos) << c.cell << "\n" << r.output;
    const std::string tag = lower.substr(cell, lower.find('>', cell) - cell + 1);
    EXPECT_EQ(word_has(tag, "font-weight: bold"), c.bold) << c.cell << "\n" << r.output;
    // The figures' cell is never bold.
    const size_t figures = lower.find(">12");
    ASSERT_NE(figures, std::string::npos) << r.output;
    EXPECT_FALSE(word_has(lower.substr(lower.rfind("<td", figures), figures - lower.rfind("<td", figures)), "bold"))
        << c.cell << "\n" << r.output;
  }
}

// Every fixture of the Word path in one document, cut short at many places:
// each run ends, keeps its divisions balanced and writes the document's end.
TEST(HthWordBadInput, TruncatedWordDocumentsStayBalanced) {
  const std::string body =
      "<DIV STYLE='mso-element:para-border-div;border:none;mso-border-top-alt:solid windowtext .75pt'>"
      "<P CLASS=MsoNormal>one</P><P>two</P></DIV>"
      "<DIV STYLE='mso-element:para-border-div;border:none;mso-border-bottom-alt:double windowtext 2.25pt'><P>&nbsp;</P>"
      "</DIV><P STYLE='margin-left:.5in;text-indent:-.5in'><![if !supportLists]><SPAN STYLE='mso-list:Ignore'>1.<SPAN>"
      "&nbsp; </SPAN></SPAN><![endif]>item</P><P>Page <!--[if supportFields]><span style='mso-element:field-begin'>"
      "</span>PAGE <span style='mso-element:field-separator'></span><![endif]-->7<!--[if supportFields]><span "
      "style='mso-element:field-end'></span><![endif]--></P><TABLE><TR STYLE='mso-table-deleted:yes'><TD>gone</TD></TR>"
      "<TR><TD STYLE='background:yellow'><P>a</P><P>b</P></TD><TD>c</TD></TR></TABLE>"
      "<DIV STYLE='mso-element:comment'><P>note</P></DIV><P STYLE='page-break-before:always'>end</P>";
  const std::string document = word_document(body);
  const size_t head = document.find("<BODY");
  for (size_t cut = head; cut <= document.size(); cut += 23) {
    const hth_word_run r = convert_word(document.substr(0, cut));
    EXPECT_GE(r.result, 0) << cut;
    EXPECT_EQ(word_occurrences(r.output, "<DIV"), word_occurrences(r.output, "</DIV>")) << cut << "\n" << r.output;
    EXPECT_TRUE(word_has(r.output, "</HTML>") || !word_has(r.output, "<HTML>")) << cut;
  }
}

TEST(HthWordTable, PendingAlignmentFromADivision) {
  struct align_case {
    const char* width;
    bool aligned;
  };
  for (const align_case c : {align_case{"WIDTH=300", true}, align_case{"WIDTH=\"100%\"", false}}) {
    const hth_word_run r = convert_word(
        word_document(std::string("<DIV ALIGN=center><TABLE ") + c.width + "><TR><TD>x</TD></TR></TABLE></DIV><P>after</P>"),
        [](html_to_html& h) { h.options.table_widths_as_percentages = 0; });
    std::string lower = r.output;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const std::string tag = lower.substr(lower.find("<table"), lower.find('>', lower.find("<table")) - lower.find("<table"));
    EXPECT_EQ(word_has(tag, "center"), c.aligned) << c.width << "\n" << r.output;
  }
}

TEST(HthWordTable, PercentageWidths) {
  const std::string table =
      "<TABLE WIDTH=400 STYLE='width:300pt'><TR><TD WIDTH=100>a</TD><TD WIDTH=300>b</TD></TR>"
      "<TR><TD>c</TD><TD>d</TD></TR></TABLE><P>after</P>";
  for (const int percentages : {1, 0}) {
    const hth_word_run r =
        convert_word(word_document(table), [&](html_to_html& h) { h.options.table_widths_as_percentages = percentages; });
    std::string lower = r.output;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const size_t at = lower.find("<table");
    ASSERT_NE(at, std::string::npos) << r.output;
    const std::string tag = lower.substr(at, lower.find('>', at) - at);
    const size_t cell = lower.find("<td", at);
    const std::string cell_tag = lower.substr(cell, lower.find('>', cell) - cell);
    // The table spans the page and its columns share it, or both keep their fixed widths.
    EXPECT_EQ(word_has(tag, "100%"), percentages == 1) << r.output;
    EXPECT_EQ(word_has(cell_tag, "%"), percentages == 1) << r.output;
    EXPECT_TRUE(word_has(lower, "width")) << r.output;
  }
}

TEST(HthWordBlock, HiddenParagraphMarkJoinsTheNextParagraph) {
  const std::string mark = "<SPAN STYLE='display:none;mso-hide:all'><o:p></o:p></SPAN>";
  struct join_case {
    std::string body;
    size_t paragraphs;  // P start tags written
    const char* logged;
  };
  const join_case cases[] = {
      {"<P CLASS=MsoNormal>first part" + mark + "</P><P CLASS=MsoNormal>second part</P><P>third</P>", 2, nullptr},
      {"<P CLASS=MsoNormal>first part" + mark + "</P>stray<P CLASS=MsoNormal>second part</P>", 1,
       "Extraneous text ignored (joined break): stray"},
      {"<P CLASS=MsoNormal>first part" + mark + "</P><TABLE><TR><TD>second part</TD></TR></TABLE>", 1, nullptr},
  };
  for (const join_case& c : cases) {
    const hth_word_run r = convert_word(word_document(c.body));
    EXPECT_EQ(r.result, 0) << r.log_text;
    EXPECT_EQ(word_occurrences(r.output, "<P"), c.paragraphs) << c.body << "\n" << r.output;
    EXPECT_TRUE(word_has(r.output, "first part")) << r.output;
    EXPECT_TRUE(word_has(r.output, "second part")) << r.output;
    EXPECT_FALSE(word_has(r.output, "o:p")) << r.output;
    if (c.logged) {
      EXPECT_TRUE(word_has(r.log_text, c.logged)) << r.log_text;
    }
  }
  // Joined: the second part is in the first paragraph.
  const hth_word_run joined = convert_word(word_document(cases[0].body));
  EXPECT_LT(joined.output.find("second part"), joined.output.find("</P>")) << joined.output;
}

// White space folded to single blanks and none before an end tag, as the
// writers fill words into lines.
std::string word_folded(const std::string& text) {
  std::string folded;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
    if (blank && (folded.empty() || folded.back() == ' ' || text.compare(i + 1, 2, "</") == 0)) continue;
    folded += blank ? ' ' : c;
  }
  if (!folded.empty() && folded.back() == ' ') folded.pop_back();
  return folded;
}

TEST(HthWordTable, ACellBlockWhoseAttributesDoNotFitTheStyleIsCopiedAsItStands) {
  // `count` spans with titles of their own among plain words and a colour
  // the converter writes as a style, on short lines as Word writes them.
  auto titled = [](int count) {
    std::string text = "plain <FONT COLOR=green>g</FONT>";
    for (int i = 0; i < count; ++i)
      text += "\nw" + std::to_string(i) + " <SPAN TITLE=\"t" + std::to_string(i) + "\">s" + std::to_string(i) + "</SPAN>";
    return text + " end";
  };
  struct fit_case {
    int count;
    bool copied;  // too many for the style's atoms: the source as it stands
  };
  const fit_case cases[] = {{100, false}, {126, false}, {127, true}, {400, true}};
  for (const fit_case& c : cases) {
    const std::string content = titled(c.count);
    // The block alone in its cell, then among other blocks of a cell.
    for (const bool alone : {true, false}) {
      const std::string cell = alone ? content : "<P CLASS=MsoNormal>first <FONT COLOR=blue>b</FONT></P><P CLASS=MsoNormal>" +
                                                     content + "</P><P CLASS=MsoNormal>last <FONT COLOR=red>r</FONT></P>";
      const std::string table = "<TABLE BORDER=1><TR><TD><P CLASS=MsoNormal>one <FONT COLOR=blue>b</FONT></P></TD><TD>" +
                                cell + "</TD></TR></TABLE><P CLASS=MsoNormal>after <FONT COLOR=red>r</FONT></P>";
      const hth_word_run r = convert_word(word_document(table));
      const std::string trace = std::to_string(c.count) + (alone ? " alone" : " among others");
      ASSERT_EQ(r.result, 0) << trace << "\n" << r.log_text;
      const std::string output = word_folded(r.output);
      int kept = 0;
      for (int i = 0; i < c.count; ++i)
        kept += word_has(output, "TITLE=\"t" + std::to_string(i) + "\">s" + std::to_string(i) + "</") ||
                        word_has(output, "TITLE=\"t" + std::to_string(i) + "\"> s" + std::to_string(i) + "</")
                    ? 1
                    : 0;
      // Nothing is lost either way: every title stays on its own text. (The
      // coder may end a long line between a tag and the text after it, next
      // to a blank that stands there already.)
      EXPECT_EQ(kept, c.count) << trace;
      EXPECT_EQ(word_has(output, word_folded(content)), c.copied) << trace;
      EXPECT_EQ(word_has(output, "<FONT STYLE=\"color: green\">g</FONT>"), !c.copied) << trace;
      // The other blocks convert as ever.
      EXPECT_EQ(word_occurrences(output, "COLOR="), c.copied ? 1u : 0u) << trace << "\n" << output.substr(0, 400);
      for (const char* text : {"one", "after", "</table>"}) EXPECT_TRUE(word_has(output, text)) << trace << " " << text;
      if (!alone)
        for (const char* text : {"first", "last"}) EXPECT_TRUE(word_has(output, text)) << trace << " " << text;
    }
  }
}

}  // namespace

// The system's hidden directives in cells (the HTML export's form of IDs)
// go back onto the table, the row or the cell by their code.
TEST(HthWordTable, CellDirectivesBecomeIDsByTheirCode) {
  const std::string hidden = "<SPAN STYLE='display:none;color:#027D01;font-family:\"Arial Narrow\";font-size:7pt'>";
  struct directive_case {
    const char* code;
    const char* tag;  // the start tag that carries it
  };
  const directive_case cases[] = {
      {"vtq_41_row", "<tr id=\"vtq_41_row\">"},  {"vtq_40_row", "<tr id=\"vtq_40_row\">"},
      {"vtq_30_table", "<table id=\"vtq_30_table\""}, {"vtq_A5_table", "<table id=\"vtq_A5_table\""},
      {"vtq_20_cell", "<td id=\"vtq_20_cell\">"},  {"vtq_98_cell", "<td id=\"vtq_98_cell\">"},
  };
  for (const directive_case& c : cases) {
    const std::string table = "<TABLE ID=old><TR ID=row><TD>first</TD><TD><P>" + hidden + "{" + c.code +
                              "}</SPAN>second</P></TD></TR><TR><TD>third</TD><TD>fourth</TD></TR></TABLE><P>after</P>";
    const hth_word_run r = convert_word(word_document(table));
    EXPECT_EQ(r.result, 0) << r.log_text;
    std::string lower = r.output;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::string tag = c.tag;
    for (char& ch : tag) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(word_occurrences(lower, tag), 1u) << c.code << "\n" << r.output;
    // Once, as the ID, and never as visible text in the cell.
    EXPECT_EQ(word_occurrences(r.output, c.code), 1u) << r.output;
    EXPECT_FALSE(word_has(lower, "027d01")) << r.output;
    for (const char* text : {"first", "second", "third", "fourth", "after"}) EXPECT_TRUE(word_has(r.output, text)) << r.output;
  }
  // Two codes in one cell each find their own element; a brace text that is
  // no directive is hidden and attached to nothing.
  const std::string both = "<TABLE><TR><TD>" + hidden + "{vtq_41_r}</SPAN>" + hidden + "{vtq_20_c}</SPAN>one</TD><TD>" +
                           hidden + "{plain}</SPAN>two</TD></TR></TABLE>";
  const hth_word_run r = convert_word(word_document(both));
  std::string lower = r.output;
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  EXPECT_TRUE(word_has(lower, "<tr id=\"vtq_41_r\">")) << r.output;
  EXPECT_TRUE(word_has(lower, "<td id=\"vtq_20_c\">one")) << r.output;
  EXPECT_FALSE(word_has(r.output, "plain")) << r.output;
  EXPECT_TRUE(word_has(lower, "<td>two")) << r.output;
}

// Word's soft page break marker: in the middle of a paragraph the block is
// split, the break written, and its text goes on in a paragraph of the same
// style without the first-line indent; before the second word the break
// comes first.
TEST(HthWordBlock, SoftPageBreaksSplitTheBlock) {
  struct soft_case {
    const char* name;
    std::string body;
    size_t breaks;
    std::vector<std::string> in_order;
  };
  const std::string hidden = "<SPAN STYLE='display:none'>##soft-page##</SPAN>";
  const soft_case cases[] = {
      {"marker text", "<P CLASS=MsoNormal STYLE='margin-left:1in;text-indent:.5in'>one two ##soft-page## three</P>", 1,
       {"one two", "<!-- Field: Page", "margin: 0 0 0 1in\">three</P>"}},
      {"hidden marker", "<P CLASS=MsoNormal STYLE='text-indent:.5in'>one two " + hidden + "three</P>", 1,
       {"one two", "<!-- Field: Page", "three</P>"}},
      {"before the second word", "<P CLASS=MsoNormal>##soft-page## one two</P>", 1, {"<!-- Field: Page", "one two</P>"}},
      {"hidden span without a marker", "<P CLASS=MsoNormal>one <SPAN STYLE='display:none'>gone</SPAN>two</P>", 0,
       {"one"}},
      // The inline style open at the marker goes on after the break.
      {"inside bold text", "<P CLASS=MsoNormal>one <B>two ##soft-page## three</B> four</P>", 1,
       {"<B>two</B>", "<!-- Field: Page", "<B>three</B>", "four</P>"}},
      {"inside a coloured span",
       "<P CLASS=MsoNormal>one <SPAN STYLE='color:red'>two " + hidden + "three</SPAN> four</P>", 1,
       {"red", "two", "<!-- Field: Page", "red", "three", "four</P>"}},
      // Nested: the outer element's style goes on after the inner one's end.
      {"inside nested elements", "<P CLASS=MsoNormal>one <I>a <B>two ##soft-page## three</B> four</I> five</P>", 1,
       {"<!-- Field: Page", "three", "</B>", "four</I>", "five</P>"}},
      {"after the inline style closed", "<P CLASS=MsoNormal>one <B>two</B> ##soft-page## three</P>", 1,
       {"<B>two</B>", "<!-- Field: Page", ">three</P>"}},
  };
  for (const soft_case& c : cases) {
    const hth_word_run r = convert_word(word_document(c.body + "<P CLASS=MsoNormal>after</P>"),
                                        [&](html_to_html& h) { h.options.add_soft_page_breaks = 1; });
    EXPECT_EQ(r.result, 0) << c.name;
    EXPECT_EQ(word_occurrences(r.output, "<!-- Field: Page;"), c.breaks) << c.name << "\n" << r.output;
    EXPECT_FALSE(word_has(r.output, "##soft-page##")) << c.name << "\n" << r.output;
    size_t at = 0;
    for (const std::string& part : c.in_order) {
      const size_t found = r.output.find(part, at);
      EXPECT_NE(found, std::string::npos) << c.name << ": " << part << "\n" << r.output;
      if (found != std::string::npos) at = found + part.size();
    }
    EXPECT_TRUE(word_has(r.output, "after")) << c.name;
  }
  // A marker inside a table cell writes no break and no marker.
  const hth_word_run cell = convert_word(
      word_document("<TABLE><TR><TD><P CLASS=MsoNormal>one two ##soft-page## three</P></TD></TR></TABLE>"),
      [](html_to_html& h) { h.options.add_soft_page_breaks = 1; });
  EXPECT_EQ(word_occurrences(cell.output, "<!-- Field: Page;"), 0u) << cell.output;
}
