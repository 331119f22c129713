// The HTML export of an open document: what each option does to small
// documents, the frame around the body, the layout of table and block tags,
// and the written text delivered to the clipboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Translate/exchange/export_html.h"
#include "Platform/user_interface.h"

namespace {

// Runs the HTML exporter over small documents held in memory and searches its output, folded to
// capitals so that the case of tags and attributes does not matter. Most tests go through
// exported(), which maps the text, starts from the default options, applies the test's change,
// picks the DTD, exports into a string pool and returns a copy of the pool's text. The clipboard
// test takes the same steps by hand, because its exporter must still exist when the text is
// posted. Strings compared with folded output have to be written in capitals.
std::string upper(std::string text) {
  // The parameter is unsigned char because toupper is undefined for negative values, which a plain
  // char outside ASCII can have.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// Line ends shown, for failure messages.
std::string shown_ends(const std::string& text) {
  std::string out;
  // A line feed prints as its escape followed by a real break, so "A\r\n<P>" shows the escapes
  // after A and puts <P> on the next line.
  for (const char c : text) out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n\n") : std::string(1, c);
  return out;
}

// The export of a document given as text, with options changed from the
// defaults by `change`; the result code in *result.
std::string exported(const char* document, const std::function<void(export_html_s&)>& change, int* result = nullptr,
                     const char* folder = nullptr) {
  // Declared before the exporter, which is given its address, so that it is destroyed after it.
  mapped_data source;
  uint64_t flags = MD_MAP_KEEP_TABS;
  // EXPECT and not ASSERT: the ASSERT macros return without a value, which a function returning a
  // string cannot do.
  EXPECT_GE(source.map_string(document, &flags, nullptr), 0);
  if (folder) source.set_path(folder);
  export_html exporter;
  // A new exporter starts from the process defaults, which can be set elsewhere; this puts known
  // values under the change that follows.
  exporter.default_options(nullptr);
  // A nullptr argument makes an empty std::function, and calling that would throw.
  if (change) change(exporter.options);
  exporter.set_mapped_data(&source, -1, -1, -1, -1);
  // -1 takes the DTD from the options, so this has to come after the change; earlier, a changed
  // dtd_version would not be the one used for reading.
  exporter.set_dtd(-1);
  xStringPool pool;
  const int rc = exporter.export_data(&pool);
  if (result) *result = rc;
  // An empty pool or a null pointer gives "", since a std::string cannot be built from null. The
  // text is copied before the pool is destroyed.
  return pool.get_pool_size() > 0 && pool.get_string_pointer(0) ? pool.get_string_pointer(0) : "";
}

class export_html_data : public ::testing::Test {
 protected:
  // There is no TearDown to undo this, so the quiet setting outlasts the test.
  void SetUp() override { platform::ui_set_quiet(true); }
};

TEST_F(export_html_data, DefaultsFrameOneParagraphInAnHtml5Document) {
  // Starts at a failure value, so that 0 can only come from the export.
  int result = -1;
  const std::string out =
      exported("<HTML><HEAD><TITLE>Notes &amp; More</TITLE></HEAD><BODY><P>One paragraph.</P></BODY></HTML>",
               nullptr, &result);
  ASSERT_EQ(result, 0);
  const std::string u = upper(out);
  // rfind from position 0 can match only at the very start, so nothing may precede the
  // declaration.
  EXPECT_EQ(u.rfind("<!DOCTYPE HTML>\r\n", 0), 0u) << out;
  const size_t title = u.find("<TITLE>NOTES &AMP; MORE</TITLE>");
  EXPECT_NE(title, std::string::npos) << out;
  // A tag that is not found gives npos, the largest size_t, and fails the comparison where it
  // stands on the left; <HEAD> stands on the right here and on the left in the next one.
  EXPECT_LT(u.find("<HTML>"), u.find("<HEAD>"));
  EXPECT_LT(u.find("<HEAD>"), title);
  EXPECT_LT(title, u.find("</HEAD><BODY>\r\n"));
  // A block element outside tables gets two line ends before it.
  EXPECT_NE(u.find("<BODY>\r\n\r\n<P>ONE PARAGRAPH.</P>"), std::string::npos) << out;
  // 18 characters: 4 for the two line ends and 7 for each end tag.
  EXPECT_EQ(u.substr(u.size() - 18), "\r\n\r\n</BODY></HTML>") << out;
  // The source's own BODY and HTML end tags end the reading: one of each.
  EXPECT_EQ(u.find("</BODY>"), u.rfind("</BODY>"));
}

// Each option against a small body; the output is compared in capitals.
TEST_F(export_html_data, OptionsOnSmallBodies) {
  struct {
    const char* name;
    // Null runs the case on the defaults.
    std::function<void(export_html_s&)> change;
    const char* body;
    // Each string is looked for on its own, so their order in the output is not checked.
    std::vector<const char*> present;
    // Capitals matter most here: a string with small letters could never be found, and its check
    // would pass whatever was exported.
    std::vector<const char*> absent;
  } const cases[] = {
      {"an ID becomes a hidden directive before the text", nullptr, "<P><A ID=\"x1\">t</A></P>",
       {"<A><SPAN STYLE=\"", "DISPLAY: NONE", "COLOR: #027D01", "ARIAL NARROW", "7PT", "\">{X1}</SPAN>T</A>"},
       {"ID="}},
      {"remove_ids drops it without a directive", [](export_html_s& o) { o.remove_ids = 1; },
       "<P><A ID=\"x1\">t</A></P>", {"<A>T</A>"}, {"{X1}", "ID="}},
      {"neither keeps the ID", [](export_html_s& o) { o.ids_to_names = 0; }, "<P><A ID=\"x1\">t</A></P>",
       {"ID=\"X1\""}, {"{X1}"}},
      {"a VTQ ID on an inline element is closed by vtq_ff", nullptr, "<P><SPAN ID=\"vtq_7\">x</SPAN>y</P>",
       {"{VTQ_7}</SPAN>X</SPAN><SPAN", "{VTQ_FF}</SPAN>Y"}, {}},
      {"a hidden element goes with its content", nullptr,
       "<P>a<SPAN STYLE=\"display: none\">hid<SPAN>den</SPAN>more</SPAN>b</P>", {"<P>AB</P>"}, {"HID", "DEN", "MORE"}},
      {"an inline XBRL header is skipped whole", nullptr, "<P>a</P><ix:header><P>h</P></ix:header><P>b</P>",
       {"<P>A</P>", "<P>B</P>"}, {"IX:HEADER", "<P>H</P>"}},
      {"revisions as HTML", nullptr, "<P><R>new</R></P>", {"<INS CITE=\"EDGAR REVISION\">NEW</INS>"}, {"<R>"}},
      {"revisions removed keep their text", [](export_html_s& o) { o.revision_mode = 0; },
       "<P><DEL>old</DEL><INS>new</INS><R>r</R></P>", {"<P>OLDNEWR</P>"}, {"<DEL", "<INS", "<R>"}},
      {"revisions left as they are", [](export_html_s& o) { o.revision_mode = 1; }, "<P><DEL>old</DEL></P>",
       {"<DEL>OLD</DEL>"}, {}},
      {"comments removed", nullptr, "<P>a<!-- note -->b</P>", {"<P>AB</P>"}, {"NOTE"}},
      {"comments kept", [](export_html_s& o) { o.remove_comments = 0; }, "<P>a<!-- note -->b</P>",
       {"A<!-- NOTE -->B"}, {}},
      {"images removed", [](export_html_s& o) { o.remove_images = 1; }, "<P>a<IMG SRC=\"p.gif\">b</P>", {"<P>AB</P>"},
       {"<IMG"}},
      {"rows lose their striping", nullptr,
       "<TABLE><TR BGCOLOR=\"#EEEEEE\" STYLE=\"background-color: red\"><TD>c</TD></TR></TABLE>", {"<TR>"},
       {"BGCOLOR", "BACKGROUND"}},
      {"striping kept", [](export_html_s& o) { o.remove_row_striping = 0; },
       "<TABLE><TR BGCOLOR=\"#EEEEEE\"><TD>c</TD></TR></TABLE>", {"#EEEEEE"}, {}},
      {"tables collapse their borders", nullptr, "<TABLE><TR><TD>c</TD></TR></TABLE>", {"BORDER-COLLAPSE: COLLAPSE"},
       {}},
      {"collapse off", [](export_html_s& o) { o.collapse_borders = 0; }, "<TABLE><TR><TD>c</TD></TR></TABLE>", {},
       {"BORDER-COLLAPSE"}},
      {"table tags laid out on lines", [](export_html_s& o) { o.collapse_borders = 0; },
       "<TABLE><TR><TD><P>c</P></TD></TR></TABLE><P>after</P>",
       {"\r\n\r\n<TABLE>\r\n<TR>\r\n    <TD>\r\n        <P>C</P></TD></TR>\r\n</TABLE>\r\n\r\n<P>AFTER</P>"}, {}},
      {"white space outside PRE becomes one blank for a word processor", nullptr,
       "<P>a  \t b</P><PRE>x   y</PRE>", {"<P>A B</P>", "X   Y"}, {}},
      {"white space kept without the word processor", [](export_html_s& o) { o.optimize_mode = 0; },
       "<P>a  \t b</P>", {"A  \t B"}, {}},
      {"a line end in the source suspends the layout", [](export_html_s& o) { o.optimize_mode = 0; },
       "<DIV>a\r\n<P>b</P></DIV>", {"A\r\n<P>B</P>"}, {}},
  };
  for (const auto& k : cases) {
    const std::string document = std::string("<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>") + k.body + "</BODY></HTML>";
    int result = -1;
    const std::string out = upper(exported(document.c_str(), k.change, &result));
    // EXPECT lets the remaining cases run after one fails; the case's name tells them apart.
    EXPECT_EQ(result, 0) << k.name;
    for (const char* wanted : k.present) EXPECT_NE(out.find(wanted), std::string::npos) << k.name << "\n" << shown_ends(out);
    for (const char* unwanted : k.absent) EXPECT_EQ(out.find(unwanted), std::string::npos) << k.name << "\n" << shown_ends(out);
  }
}

TEST_F(export_html_data, WithoutTheHeaderOnlyTheBodyIsWritten) {
  const std::string out = exported("<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY><P>x</P></BODY></HTML>",
                                   [](export_html_s& o) { o.add_header = 0; });
  // Compared whole: the two line ends before <P> belong to the paragraph's layout and stay, while
  // the pair before </BODY> goes with the frame.
  EXPECT_EQ(upper(out), "\r\n\r\n<P>X</P>");
}

// Every DTD of the table heads the document with its own declaration;
// "Generic HTML" with none.
TEST_F(export_html_data, DeclarationOfEachDtd) {
  // Walks the exporter's own table, so an entry added there is tested without a change here.
  for (const eh_dtd_s& entry : export_html::dtd_table) {
    const std::string out = exported("<HTML><BODY><P>x</P></BODY></HTML>",
                                     [&entry](export_html_s& o) { o.dtd_version = entry.code; });
    const std::string u = upper(out);
    // Code 0 is "Generic HTML", whose output must open directly with <HTML>.
    if (entry.code == 0)
      EXPECT_EQ(u.rfind("<HTML>", 0), 0u) << entry.name << "\n" << out;
    else
      EXPECT_EQ(u.rfind("<!DOCTYPE", 0), 0u) << entry.name << "\n" << out;
  }
}

// A relative image source is read from the document's folder; full ones
// stay.
TEST_F(export_html_data, ImageSourcesFromTheDocumentFolder) {
  const std::string out = exported(
      "<HTML><BODY><P><IMG SRC=\"p.gif\"><IMG SRC=\"http://h/q.gif\"><IMG SRC=\"/r.gif\"></P></BODY></HTML>",
      nullptr, nullptr, "C:\\docs\\");
  EXPECT_NE(out.find("file://C:/docs/p.gif"), std::string::npos) << out;
  // The quotes in the searched text show that the value is whole, with nothing put before or after
  // it.
  EXPECT_NE(out.find("\"http://h/q.gif\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"/r.gif\""), std::string::npos) << out;
}

TEST_F(export_html_data, NoDocumentIsAnError) {
  export_html exporter;
  // The error comes from the document never being set, not from the null pool: the clipboard test
  // exports with a null pool and gets 0.
  EXPECT_LT(exporter.export_data(nullptr), 0);
}

// Odd documents end cleanly: no body, unclosed elements, a hidden element
// never closed, an XBRL header never closed.
TEST_F(export_html_data, OddDocumentsEndCleanly) {
  for (const char* document : {"", "plain text", "<P>a<B>b", "<BODY><P STYLE=\"display:none\">gone",
                               "<BODY><ix:header><P>x", "<HTML><BODY></HTML>x", "<!-- only -->", "<BODY>&amp;&#65;"}) {
    int result = -1;
    const std::string out = exported(document, nullptr, &result);
    EXPECT_EQ(result, 0) << document;
    // The closing frame is expected even for the empty document and for those without a BODY of
    // their own.
    EXPECT_NE(upper(out).find("</BODY></HTML>"), std::string::npos) << document;
  }
  // An element that is never closed stays hidden to the end of the document, so its text must not
  // appear.
  EXPECT_EQ(upper(exported("<BODY><P STYLE=\"display:none\">gone", nullptr)).find("GONE"), std::string::npos);
}

// The exported text reaches the clipboard as text and as HTML.
TEST_F(export_html_data, ExportedTextIsPostedOnTheClipboard) {
  mapped_data source;
  uint64_t flags = MD_MAP_KEEP_TABS;
  ASSERT_GE(source.map_string("<HTML><BODY><P>posted</P></BODY></HTML>", &flags, nullptr), 0);
  export_html exporter;
  exporter.default_options(nullptr);
  exporter.set_mapped_data(&source, -1, -1, -1, -1);
  exporter.set_dtd(-1);
  // With no pool passed, the text stays with the exporter, and post_data(nullptr, nullptr) then
  // posts that text by the exporter's own options, whose default destination is the clipboard.
  ASSERT_EQ(exporter.export_data(nullptr), 0);
  ASSERT_EQ(exporter.post_data(nullptr, nullptr), 0);
  clipboard board;
  ASSERT_GE(board.open_existing(nullptr), 0);
  // Zero-filled, so a shorter text read into it ends as a C string.
  std::vector<char> text(4096);
  ASSERT_GE(board.get_ansi(text.data(), static_cast<int>(text.size())), 0);
  xStringPool html;
  ASSERT_GE(board.get_html(&html), 0);
  // Both forms have been read into local storage by now, so the checks below do not need the
  // clipboard open.
  board.close();
  EXPECT_NE(upper(text.data()).find("<P>POSTED</P>"), std::string::npos) << text.data();
  // Stops the test before an empty pool's string pointer would be used.
  ASSERT_GT(html.get_pool_size(), 0);
  EXPECT_NE(upper(html.get_string_pointer(0)).find("<P>POSTED</P>"), std::string::npos);
}

}  // namespace
