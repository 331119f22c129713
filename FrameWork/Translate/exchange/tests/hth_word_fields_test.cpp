// Word fields: instructions read from their begin comments, check box form
// data, and fields met in Word-saved paragraphs.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/exchange/html_to_html.h"
#include "FrameWork/Translate/exchange/translate_options.h"

namespace {

// Feeds Word-saved markup to html_to_html and checks what becomes of its fields. Two tests call
// the parsers directly, one for the conditional comment that begins a field and one for the hex
// form data of a check box. The other tests go through convert_fields, which wraps a body in a
// small Word document, runs a whole conversion in memory and hands back the output and the logged
// messages. Checks are plain substring searches, so tests that look for table tags lower-case the
// output first, and row checks cut one row out of it before searching.
bool hth_field_has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each search resumes one character after the last hit, so overlapping hits count too: "aa" in
// "aaa" gives 2. A tag is counted by its opening characters, as in "<tr", so that rows with
// attributes are included.
size_t hth_field_count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(HthWordFields, InstructionsOfBeginComments) {
  // One comment and what parsing it must give. In these cases flag 0x1 goes with a field-begin
  // mark, 0x2 with a field-end mark and 0x4 with a separator; 0x11 belongs to the one comment that
  // has a bookmark span before its begin mark.
  struct begin_case {
    const char* comment;
    // The number for the field's keyword, or -1 both for a keyword that isn't known and for a
    // comment that only ends a field.
    int code;
    uint32_t flags;
    // Entry 0 is the keyword and the next ones are the switches without their backslash, in the
    // order written. Unused places must read as empty strings.
    const char* names[5];  // entries 0-4
    // The value kept with entry 1, with its &quot; entities left as they are. Null skips the
    // check, while "" demands an empty value, as for PAGE.
    const char* first_value;
  };
  // The TOC comment has a line break inside a span tag and a spacerun &nbsp; before the keyword.
  // Neither may leak into entry 0, which must be exactly "TOC".
  const begin_case cases[] = {
      {"<!--[if supportFields]><span style='mso-element:field-begin'></span>PAGE<![endif]-->", 49, 0x1,
       {"PAGE", "", "", "", ""}, ""},
      {"<!--[if supportFields]><span style='mso-element:field-begin'></span><span\r\nstyle='mso-spacerun:yes'>"
       "&nbsp;</span>TOC \\o &quot;1-3&quot; \\h \\z \\u <span style='mso-element:field-separator'></span><![endif]-->",
       75, 0x5, {"TOC", "o", "h", "z", "u"}, "&quot;1-3&quot;"},
      {"<!--[if supportFields]><span style='mso-element:field-begin'></span>XE &quot;Apples&quot; "
       "<span style='mso-element:field-separator'></span>hidden entry<![endif]-->",
       79, 0x5, {"XE", "", "", "", ""}, nullptr},
      {"<!--[if supportFields]><span style='mso-element:field-begin'></span>FROBNICATE 3<![endif]-->", -1, 0x1,
       {"FROBNICATE", "", "", "", ""}, nullptr},
      {"<!--[if supportFields]><span style='mso-element:field-end'></span><![endif]-->", -1, 0x2,
       {"", "", "", "", ""}, nullptr},
      {"<!--[if supportFields]><span style='mso-bookmark:_Toc1'></span><span style='mso-element:field-begin'>"
       "</span>HYPERLINK \\l &quot;_Toc1&quot;<![endif]-->",
       27, 0x11, {"HYPERLINK", "l", "", "", ""}, nullptr},
  };
  html_to_html converter;
  for (const begin_case& c : cases) {
    // Zeroed afresh for each case, so that entries left from the comment before can't satisfy the
    // checks.
    hth_ms_field_s field{};
    // The call succeeds even for FROBNICATE and for a lone field end. An unknown keyword shows
    // only in the code, not in the return value.
    EXPECT_EQ(converter.parse_ms_field_begin(c.comment, &field), 0);
    EXPECT_EQ(field.code, c.code) << c.comment;
    EXPECT_EQ(field.flags, c.flags) << c.comment;
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(field.entries[i].name, c.names[i]) << c.comment << " entry " << i;
    if (c.first_value) {
      EXPECT_STREQ(field.entries[1].value, c.first_value) << c.comment;
    }
  }
  // The text after a separator inside the comment is the field's result.
  hth_ms_field_s xe{};
  // Cases are picked by position here, 2 for XE and 1 for TOC below, so a case inserted before
  // them must move these numbers as well.
  converter.parse_ms_field_begin(cases[2].comment, &xe);
  EXPECT_EQ(*xe.result, "hidden entry");
  char value[128] = {};
  hth_ms_field_s toc{};
  converter.parse_ms_field_begin(cases[1].comment, &toc);
  // The return value is the index of the entry: TOC is 0, o is 1, h is 2 and z is 3. Asking for
  // "Z" finds "z", so case doesn't matter; a switch that isn't there gives a negative result.
  EXPECT_EQ(html_to_html::ms_field_get_field_switch(&toc, "Z", value), 3);
  EXPECT_LT(html_to_html::ms_field_get_field_switch(&toc, "n", value), 0);
}

// Word's form field data for a check box named `name` in `state`.
std::string checkbox_data(const std::string& name, int state) {
  // The data is built as hex text, two digits a byte. For the name "C" and state 1 the whole is
  // FFFFFFFF650000000000, then 0100 for the length, 4300 for the name, 0000 to end it, 0100 for
  // the state and 00000000.
  std::string hex = "FFFFFFFF650000000000";  // bytes 0-9
  char byte[8];
  // The length counts characters, not bytes, and is written low byte first, so "Check1" gives 06
  // and then 00. A name must stay under 256 characters: a third digit would shift every byte after
  // it.
  std::snprintf(byte, sizeof byte, "%02X", static_cast<unsigned>(name.size()));
  hex += byte;
  hex += "00";
  for (char c : name) {
    // Each character takes two bytes, low byte first. The cast keeps a character above 0x7F from
    // being widened as a negative number, which would print as more than two digits.
    std::snprintf(byte, sizeof byte, "%02X00", static_cast<unsigned char>(c));
    hex += byte;
  }
  hex += "0000";
  // The state also takes two bytes, low byte first, so state 1 is written as 0100.
  std::snprintf(byte, sizeof byte, "%02X00", static_cast<unsigned>(state));
  hex += byte;
  hex += "00000000";
  return "<w:data>" + hex + "</w:data>";
}

TEST(HthWordFields, CheckBoxFormData) {
  // The state and name are compared only when the result is 0; in the refused cases they are
  // placeholders.
  struct box_case {
    std::string data;
    int result;
    int state;
    const char* name;
  };
  // State 7 is passed through unchanged, so the parser doesn't narrow the state to 0 or 1. The
  // refused rows each break the layout in some way: other leading bytes, 66 where good data has
  // 65, a length of 0x28 (40 characters) with no name after it, no data element at all, and digits
  // that aren't hex.
  const box_case cases[] = {
      {checkbox_data("Check1", 1), 0, 1, "Check1"},
      {checkbox_data("Check2", 0), 0, 0, "Check2"},
      {checkbox_data("C", 7), 0, 7, "C"},
      {"<w:data>0000000065</w:data>", -1, -1, ""},
      {"<w:data>FFFFFFFF660000000000020043003100000100</w:data>", -1, -1, ""},
      {"<w:data>FFFFFFFF6500000000002800</w:data>", -1, -1, ""},  // a name longer than the data
      {"no data", -1, -1, ""},
      {"<w:data>FFZZ</w:data>", -1, -1, ""},
  };
  for (const box_case& c : cases) {
    hth_ms_checkbox_s box{};
    const int result = html_to_html::ms_field_parse_checkbox(c.data.c_str(), &box);
    // Every negative result is folded to -1, so the test asks only whether the data was refused
    // and not with which error.
    EXPECT_EQ(result < 0 ? -1 : 0, c.result) << c.data;
    if (c.result == 0) {
      EXPECT_EQ(box.state, c.state) << c.data;
      EXPECT_STREQ(box.name, c.name) << c.data;
    }
  }
}

// What one conversion leaves behind: the output with its line ends reduced to \n, and the log with
// one message to a line.
struct hth_field_run {
  std::string output;
  std::string log_text;
};

// Runs one whole conversion with its own converter, log and stream, so options and messages can't
// carry over between cases. The head argument is placed inside HEAD after the ProgId tag, which is
// how a test adds its style rules.
hth_field_run convert_fields(const std::string& body, bool hyperlinks = false, const std::string& head = "",
                             int remove_style = 0) {
  html_to_html converter;
  // The word class is needed because log can also name the math library's function, which would
  // hide the type.
  class log message_log;
  oStream stream;
  // 256 KB, static to keep it off the stack. All calls share it and it isn't cleared between them,
  // so only the first length bytes belong to this run, and they are copied into the result before
  // returning.
  static char memory[1 << 18];
  EXPECT_EQ(stream.set_silent(), 0);
  EXPECT_EQ(stream.give_pointer(memory, sizeof memory), 0);
  // The defaults come first; set after the lines below, they could overwrite the choices made
  // there.
  translate_options::set_hth_defaults(&converter.options);
  converter.options.include_html_header = 0;
  converter.options.import_hyperlinks = hyperlinks ? 1 : 0;
  converter.options.remove_all_style_data = remove_style;
  converter.output_stream = &stream;
  converter.message_log = &message_log;
  EXPECT_EQ(converter.access.set_dtd(4), 0);
  // Held in a named string that lives until the function returns, so the pointer given to
  // set_string stays valid throughout the conversion.
  const std::string source = "<HTML><HEAD><META NAME=ProgId CONTENT=Word.Document>" + head + "</HEAD><BODY>" + body + "</BODY></HTML>";
  EXPECT_EQ(converter.access.set_string(source.c_str()), 0);
  if (mapped_data* document = converter.access.parse.get_mapped_data()) document->file_type = 6401;
  EXPECT_EQ(converter.stream_to_html(nullptr), 0);
  stream.flush();
  int length = 0;
  // The position after the flush is taken as the length of the output.
  stream.get_position(&length);
  hth_field_run r;
  for (int i = 0; i < length; ++i) {
    // A CR before an LF is dropped and a lone CR becomes an LF, so "a\r\nb\rc" reads "a\nb\nc".
    // The bound is tested first, so a CR in the last byte doesn't look past the output.
    if (memory[i] == '\r' && i + 1 < length && memory[i + 1] == '\n') continue;
    r.output += memory[i] == '\r' ? '\n' : memory[i];
  }
  char text[1024];
  // Messages are read by index from 0 until the log answers with a negative number.
  for (int i = 0; message_log.get_message(i, text, sizeof text) >= 0; ++i) r.log_text += std::string(text) + "\n";
  return r;
}

// A field end in a conditional comment of its own. It closes the innermost open field, so nested
// fields need one each.
const char* const field_end = "<!--[if supportFields]><span style='mso-element:field-end'></span><![endif]-->";

TEST(HthWordFields, FieldsInParagraphs) {
  // A null member skips its check, so a case can test the output, the log or both.
  struct paragraph_case {
    std::string body;
    const char* kept;     // in the output, or null
    const char* dropped;  // not in the output, or null
    const char* logged;   // in the log, or null
  };
  // Left open on purpose: each case adds its instruction and then has to close the comment with
  // <![endif]--> itself.
  const std::string begin = "<!--[if supportFields]><span style='mso-element:field-begin'></span>";
  // XE and REF both carry their text inside the comment, yet only REF's "Section 2" is kept, since
  // XE marks a hidden index entry. LINK keeps its result and logs the item without its switches. A
  // check box becomes [X] for state 1 and [_] for state 0, read from a second conditional comment
  // whose data must not show. The field that is never ended puts its notice in the output as well
  // as in the log.
  const paragraph_case cases[] = {
      {"<P>Page " + begin + "PAGE <span style='mso-element:field-separator'></span><![endif]-->7" + field_end + "</P>",
       "Page 7", nullptr, nullptr},
      {"<P>Fruit" + begin + "XE &quot;Apple&quot; <span style='mso-element:field-separator'></span>Apple index" +
           "<![endif]-->" + field_end + " stand</P>",
       "Fruit stand", "Apple index", nullptr},
      {"<P>" + begin + "LINK Excel.Sheet.12 Book1.xlsx Sheet1!R1C1 \\a \\f 4 \\h <span "
           "style='mso-element:field-separator'></span><![endif]-->linked result" + field_end + "</P>",
       "linked result", nullptr, "Linked item \"Excel.Sheet.12 Book1.xlsx Sheet1!R1C1\" may be out of date."},
      {"<P>Agree " + begin + "FORMCHECKBOX <![endif]--><!--[if gte mso 9]><xml>" + checkbox_data("Check1", 1) +
           "</xml><![endif]-->" + field_end + " yes</P>",
       "Agree [X] yes", "w:data", nullptr},
      {"<P>Agree " + begin + "FORMCHECKBOX <![endif]--><!--[if gte mso 9]><xml>" + checkbox_data("Check1", 0) +
           "</xml><![endif]-->" + field_end + " no</P>",
       "[_] no", nullptr, nullptr},
      {"<P>Broken " + begin + "FORMCHECKBOX <![endif]-->tail</P>", "Premature End of File", nullptr,
       "Premature end of file while parsing field"},
      {"<P>See " + begin + "REF _Ref1 \\h <span style='mso-element:field-separator'></span>Section 2<![endif]-->" +
           field_end + " above</P>",
       "See Section 2 above", nullptr, nullptr},
  };
  for (const paragraph_case& c : cases) {
    const hth_field_run r = convert_fields(c.body);
    if (c.kept) {
      EXPECT_TRUE(hth_field_has(r.output, c.kept)) << c.body << "\n" << r.output;
    }
    if (c.dropped) {
      EXPECT_FALSE(hth_field_has(r.output, c.dropped)) << c.body << "\n" << r.output;
    }
    if (c.logged) {
      EXPECT_TRUE(hth_field_has(r.log_text, c.logged)) << c.body << "\n" << r.log_text;
    }
    // Checked for every case, the broken one included: no conditional comment may come through as
    // text.
    EXPECT_FALSE(hth_field_has(r.output, "supportFields")) << r.output;
  }
}

TEST(HthWordFields, FootnoteReferences) {
  // Word's reference has the number in brackets inside an anchor that points at the note.
  const std::string body =
      "<P>Text<A STYLE='mso-footnote-id:ftn1' HREF=\"#_ftn1\" NAME=\"_ftnref1\" TITLE=\"\"><SPAN "
      "CLASS=MsoFootnoteReference><SPAN STYLE='mso-special-character:footnote'><![if !supportFootnotes]>[1]"
      "<![endif]></SPAN></SPAN></A> more</P>";
  // With hyperlinks on, the target #_ftn1 becomes #note_ftn1 and the link text loses its brackets,
  // so "[1]" turns into "1".
  const hth_field_run linked = convert_fields(body, true);
  EXPECT_TRUE(hth_field_has(linked.output, "HREF=\"#note_ftn1\"")) << linked.output;
  EXPECT_TRUE(hth_field_has(linked.output, ">1</A>")) << linked.output;
  EXPECT_FALSE(hth_field_has(linked.output, "[1]")) << linked.output;
  // With hyperlinks off no anchor may be written, but the text after the reference must still
  // follow.
  const hth_field_run plain = convert_fields(body, false);
  EXPECT_FALSE(hth_field_has(plain.output, "<A")) << plain.output;
  EXPECT_TRUE(hth_field_has(plain.output, "more")) << plain.output;
}

}  // namespace

namespace {

TEST(HthWordFields, TableOfContentsBecomesTable) {
  // This opens the first paragraph and the TOC field, which then stays open across all three
  // entries.
  std::string toc =
      "<P CLASS=MsoToc1 STYLE='tab-stops:right dotted 6.5in'><!--[if supportFields]><span "
      "style='mso-element:field-begin'></span><span style='mso-spacerun:yes'>&nbsp;</span>TOC \\o &quot;1-3&quot; \\h "
      "\\z \\u <span style='mso-element:field-separator'></span><![endif]-->";
  const char* const titles[] = {"Introduction", "Methods", "Results"};
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    // The first entry's paragraph tag is already in the opening string, so only the later entries
    // add one.
    if (i > 0) toc += "<P CLASS=MsoToc1 STYLE='tab-stops:right dotted 6.5in'>";
    // Each entry nests a PAGEREF field with its own begin and end inside the open TOC field. The
    // number n serves as both target and page, so the second entry points at _Toc102 and shows
    // page 2.
    toc += "<SPAN CLASS=MsoHyperlink><A HREF=\"#_Toc10" + n + "\">" + titles[i] +
           "<SPAN STYLE='mso-tab-count:1 dotted'>. . . . . . </SPAN><!--[if supportFields]><span "
           "style='mso-element:field-begin'></span> PAGEREF _Toc10" + n +
           " \\h <span style='mso-element:field-separator'></span><![endif]-->" + n +
           "<!--[if supportFields]><span style='mso-element:field-end'></span><![endif]--></A></SPAN>";
    // Only the last entry carries the end of the TOC field. An inner end taken for the outer one
    // would finish the table after its first entry.
    if (i == 2) toc += "<!--[if supportFields]><span style='mso-element:field-end'></span><![endif]-->";
    toc += "</P>";
  }
  toc += "<P>After the contents</P>";
  // The table has to come out the same with and without links; only the anchors differ.
  for (bool links : {true, false}) {
    const hth_field_run r = convert_fields(toc, links);
    std::string lower = r.output;
    // The cast is needed because tolower is undefined for a negative char other than EOF.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(hth_field_count(lower, "<table"), 1u) << r.output;
    // Either spelling of the full width will do, as a style or as an attribute.
    EXPECT_TRUE(hth_field_has(lower, "width: 100%") || hth_field_has(lower, "width=\"100%\"")) << r.output;
    EXPECT_EQ(hth_field_count(lower, "<tr"), 3u) << r.output;
    EXPECT_TRUE(hth_field_has(lower, "90%")) << r.output;
    // This isn't met by the table's own width, since "100%" doesn't contain "10%".
    EXPECT_TRUE(hth_field_has(lower, "10%")) << r.output;
    for (const char* title : titles) EXPECT_TRUE(hth_field_has(r.output, title)) << r.output;
    // The target repaired as an anchor name: "a" before a name not beginning with a letter.
    EXPECT_EQ(hth_field_has(r.output, "HREF=\"#a_Toc102\">Methods"), links) << r.output;
    // The dot leader stood for the tab between title and page, so it must vanish once they are
    // separate cells.
    EXPECT_FALSE(hth_field_has(r.output, ". . .")) << r.output;
    EXPECT_TRUE(hth_field_has(r.output, "After the contents</P>")) << r.output;
  }
}

}  // namespace

namespace {

// Word's index: its entries, each term and its pages after a tab, become a
// table of 80% and 20%; an entry without a tab keeps its text, and the
// field's end in a paragraph of its own ends the table there.
TEST(HthWordFields, IndexBecomesTable) {
  const std::string begin = "<!--[if supportFields]><span style='mso-element:field-begin'></span>";
  // Each entry tests a different shape: Apple shares its paragraph with the field's begin, Banana
  // sits inside a DIV and Cherry has no tab. The field ends in a later paragraph that holds no
  // entry.
  std::string index = "<P CLASS=MsoIndex1>" + begin +
                      " INDEX \\e &quot;&#9;&quot; \\c &quot;2&quot; \\z &quot;1033&quot; <span "
                      "style='mso-element:field-separator'></span><![endif]-->Apple<SPAN STYLE='mso-tab-count:1'> "
                      "</SPAN>1, 4</P><DIV><P CLASS=MsoIndex1>Banana<SPAN STYLE='mso-tab-count:1'> </SPAN>2</P></DIV>"
                      "<P CLASS=MsoIndex1>Cherry, see Fruit</P><P CLASS=MsoNormal>" + std::string(field_end) +
                      "<o:p>&nbsp;</o:p></P><P>After the index</P>";
  const hth_field_run r = convert_fields(index);
  std::string lower = r.output;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(hth_field_count(lower, "<table"), 1u) << r.output;
  // One row each for Apple, Banana and Cherry. The paragraph that only ends the field must not add
  // a fourth.
  EXPECT_EQ(hth_field_count(lower, "<tr"), 3u) << r.output;
  EXPECT_TRUE(hth_field_has(lower, "80%")) << r.output;
  EXPECT_TRUE(hth_field_has(lower, "20%")) << r.output;
  for (const char* text : {"Apple", "1, 4", "Banana", "Cherry, see Fruit", "After the index</P>"})
    EXPECT_TRUE(hth_field_has(r.output, text)) << text << "\n" << r.output;
  // Cherry has to come before the table's closing tag, so an entry without a tab doesn't end the
  // table early. The closing tag is looked for in both cases of letters.
  EXPECT_LT(r.output.find("Cherry"), r.output.find("</table>") == std::string::npos ? r.output.find("</TABLE>")
                                                                                     : r.output.find("</table>"))
      << r.output;
  EXPECT_FALSE(hth_field_has(r.output, "INDEX")) << r.output;
  // A field that is no index is captured as it is.
  const hth_field_run wrong = convert_fields("<P>" + begin + " INDEXX <![endif]-->x" + field_end + "</P>");
  // INDEXX starts with INDEX, so a match on the first letters alone would wrongly make a table
  // here.
  EXPECT_FALSE(hth_field_has(wrong.output, "<TABLE")) << wrong.output;
}

}  // namespace

namespace {

// The row of the output that holds a text: from its TR tag to the TR's end.
// In lower case, as the table writer writes its tags.
std::string hth_row_of(const std::string& output, const std::string& text) {
  // Lower-casing works byte by byte and keeps the length, so a position found in the original text
  // also holds in this copy.
  std::string lower = output;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const size_t at = output.find(text);
  // A text or row that isn't found gives a short note in brackets, which then appears in the
  // failure message.
  if (at == std::string::npos) return "(no " + text + ")";
  // Searching backwards from the text finds the nearest row start before it. The piece returned
  // stops just before the closing tag.
  const size_t open = lower.rfind("<tr", at);
  const size_t close = lower.find("</tr>", at);
  if (open == std::string::npos || close == std::string::npos) return "(no row)";
  return lower.substr(open, close - open);
}

// Entry rows take their paragraph's style: the palette's rule for the
// entry's class, the tag's own margins first; bold and italic go onto the
// row, the margins become the entry cell's padding (the page cell keeps no
// left margin or indent), and a centred entry without a page number spans
// both columns.
TEST(HthWordFields, ContentsRowsTakeTheirParagraphStyle) {
  // Level 1 is bold in a set font and level 2 is italic with a left margin, so each row shows
  // which class rule reached it.
  const std::string head =
      "<STYLE><!-- p.MsoToc1 {margin-left:0in; font-family:\"Courier New\"; font-size:12.0pt; font-weight:bold} "
      "p.MsoToc2 {margin-left:.25in; font-style:italic} --></STYLE>";
  const std::string begin = "<!--[if supportFields]><span style='mso-element:field-begin'></span>";
  const std::string tab = "<SPAN STYLE='mso-tab-count:1 dotted'>. . . </SPAN>";
  // Gives the page number as a nested PAGEREF field with its own end, so the outer TOC field stays
  // open.
  auto page = [&](const std::string& n) {
    return begin + " PAGEREF _Toc" + n + " \\h <span style='mso-element:field-separator'></span><![endif]-->" + n +
           std::string(field_end);
  };
  const std::string toc =
      "<P CLASS=MsoToc1>" + begin + " TOC \\o &quot;1-3&quot; <span style='mso-element:field-separator'></span>"
      "<![endif]-->Chapter" + tab + page("1") + "</P>"
      "<P CLASS=MsoToc2>Section" + tab + page("2") + "</P>"
      "<P CLASS=MsoToc2 STYLE='margin-left:.5in;text-indent:-.25in'>Indented" + tab + page("3") + "</P>"
      "<P CLASS=MsoToc1><SPAN STYLE='font-weight:normal'>Plain</SPAN>" + tab + page("4") + "</P>"
      "<P CLASS=MsoToc1 ALIGN=center>Part One</P>"
      "<P CLASS=MsoNormal>" + std::string(field_end) + "<o:p>&nbsp;</o:p></P><P>After</P>";
  const hth_field_run r = convert_fields(toc, false, head);
  // Parts are searched for in what hth_row_of returns, so they must be written in lower case.
  struct row_case {
    const char* text;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  // Sizes are expected in the converter's form, not the source's: 12.0pt reads as 12pt and .25in
  // as 0.25in. Part One has no tab, so its single cell spans two columns and the 10% page column
  // is absent.
  const row_case rows[] = {
      {"Chapter", {"bold", "courier new", "12pt"}, {"italic", "colspan"}},
      {"Section", {"italic", "padding-left: 0.25in"}, {"bold"}},
      // The tag's own margin wins over the class's.
      {"Indented", {"italic", "padding-left: 0.5in", "text-indent: -0.25in"}, {"padding-left: 0.25in"}},
      // An explicit normal weight before the entry's text keeps the row normal.
      {"Plain", {"courier new"}, {"bold"}},
      {"Part One", {"colspan=\"2\"", "center", "bold"}, {"10%"}},
  };
  for (const row_case& c : rows) {
    const std::string row = hth_row_of(r.output, c.text);
    for (const std::string& part : c.present) EXPECT_TRUE(hth_field_has(row, part)) << c.text << ": " << part << "\n" << row;
    for (const std::string& part : c.absent) EXPECT_FALSE(hth_field_has(row, part)) << c.text << ": " << part << "\n" << row;
  }
  // The page cell: right aligned, without the entry's left margin and indent.
  const std::string indented = hth_row_of(r.output, "Indented");
  // The last cell of the row is the page cell. Finding it is asserted, because substr would throw
  // if given npos.
  const size_t page_cell = indented.rfind("<td");
  ASSERT_NE(page_cell, std::string::npos) << indented;
  EXPECT_FALSE(hth_field_has(indented.substr(page_cell), "padding-left")) << indented;
  EXPECT_FALSE(hth_field_has(indented.substr(page_cell), "text-indent")) << indented;
  EXPECT_TRUE(hth_field_has(r.output, "After</P>")) << r.output;
}

// With "RemoveAllStyleData" the rows carry no fonts.
TEST(HthWordFields, ContentsRowsWithoutStyleData) {
  // The rule sets only fonts, so the row's style data comes down to the two things checked below.
  const std::string head = "<STYLE><!-- p.MsoToc1 {font-family:\"Courier New\"; font-size:14.0pt} --></STYLE>";
  const std::string toc =
      "<P CLASS=MsoToc1><!--[if supportFields]><span style='mso-element:field-begin'></span> TOC \\o &quot;1-3&quot; "
      "<span style='mso-element:field-separator'></span><![endif]-->Chapter<SPAN STYLE='mso-tab-count:1'> </SPAN>1"
      "</P><P CLASS=MsoNormal>" + std::string(field_end) + "<o:p>&nbsp;</o:p></P>";
  // The run with 0 shows that the fonts do reach the row, which gives their absence in the run
  // with 1 its meaning.
  for (int remove : {0, 1}) {
    const hth_field_run r = convert_fields(toc, false, head, remove);
    const std::string row = hth_row_of(r.output, "Chapter");
    EXPECT_EQ(hth_field_has(row, "courier new"), remove == 0) << row;
    EXPECT_EQ(hth_field_has(row, "14pt"), remove == 0) << row;
  }
}

}  // namespace
