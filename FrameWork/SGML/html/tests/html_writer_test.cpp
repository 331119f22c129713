// The HTML writer's document frame and plain output: the head by DTD code
// and encoding, the misuse results, closing what is pending, text modes,
// links, images (the tag buffer), divisions, page breaks and page rules.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/SGML/core/page_rule.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/SGML/html/html_writer.h"
#include "FrameWork/SGML/html/tests/html_writer_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"

namespace {

using namespace html_writer_test;

class Writer : public WriterFixture {};

TEST_F(Writer, HeadByDtdCodeAndEncoding) {
  struct row {
    int code, encoding;
    const char* title;
    const char* expected;
  };
  // A code or encoding of -1 means that the call is left out. The code also decides the case of
  // the tags: 4 writes them in capitals, while 48, 0x106 and no DTD write them in small letters.
  const row rows[] = {
      {48, 3, "T",
       "<!doctype html>\n<html>\n<head>\n    <title>T</title>\n"
       "    <meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\n</head>\n<body>"},
      // No DTD: no declaration, the HTML tag first.
      {-1, 1, nullptr,
       "<html>\n<head>\n    <meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\" />\n</head>\n<body>"},
      // Encodings 2 and 4 write no META; an empty title is an empty TITLE.
      {4, 4, "",
       "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
       "\"http://www.w3.org/TR/html4/loose.dtd\">\n<HTML>\n<HEAD>\n    <TITLE></TITLE>\n</HEAD>\n<BODY>"},
      // The XML form: declaration, DOCTYPE, namespace; encoding 2 set by the DTD.
      {0x106, -1, "x",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE HTML PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
       "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n    <title>x</title>\n</head>\n<body>"},
  };
  for (const row& r : rows) {
    // Each row needs a new pool and writer, because a writer accepts one DTD and writes one head.
    // The line flag repeats the fixture's, so that lines end in a bare line feed as the expected
    // texts do.
    xStringPool out;
    out.set_new_lines_flag(2);
    html_code w;
    w.set_silent_mode();
    ASSERT_EQ(w.default_html_setup(&out), 0);
    if (r.code != -1) { ASSERT_EQ(w.add_dtd(r.code), 0); }
    if (r.encoding != -1) { ASSERT_EQ(w.add_encoding_type(r.encoding), 0); }
    ASSERT_EQ(w.write_head(r.title, nullptr, 0), 0);
    EXPECT_EQ(std::string(out.get_string_pointer(0), static_cast<size_t>(out.get_pool_size())), r.expected)
        << "code " << r.code;
    // Bit 0x100 marks the XML form: 0x106 has it, 48 (0x30) does not. The -1 is excluded first
    // because all its bits are set.
    if (r.code != -1 && (r.code & 0x100)) { EXPECT_EQ(w.encoding, 2); }
  }
}

TEST_F(Writer, BodyFontOnlyWhenGiven) {
  struct row {
    const char* family;
    unsigned long size;
    bool styled;
  };
  // A family of "(default)", "(mixed values)" or an empty string counts as not given, and so do
  // sizes of 0, 0xFFFFFFFF and 0xFFFFFFFE. Either a real family or a real size is enough for a
  // style: the last row has no family and 11 points (1100 hundredths).
  const row rows[] = {{"(default)", 0xFFFFFFFFu, false},
                      {"(mixed values)", 0, false},
                      {"", 0xFFFFFFFEu, false},
                      {"Arial", 0, true},
                      {nullptr, 0x80000000u | 1100, true}};
  for (const row& r : rows) {
    xStringPool out;
    html_code w;
    w.set_silent_mode();
    w.default_html_setup(&out);
    ASSERT_EQ(w.write_head(nullptr, r.family, r.size), 0);
    const std::string html(out.get_string_pointer(0), static_cast<size_t>(out.get_pool_size()));
    // The head ends with the opening body tag, so the slice from the last "<body" is that tag
    // alone, and a style written elsewhere could not be mistaken for it.
    const std::string body = html.substr(html.rfind("<body"));
    EXPECT_EQ(body.find("style") != std::string::npos, r.styled) << body;
  }
}

TEST_F(Writer, FrameMisuseWritesNothing) {
  ASSERT_EQ(writer.add_dtd(48), 0);
  EXPECT_EQ(writer.add_dtd(4), ERROR_CONDITION + 1);
  // Both 5 and -1 are outside the encodings taken, and a refused value leaves the earlier one in
  // place: 0 here, 3 further down.
  EXPECT_EQ(writer.add_encoding_type(5), ERROR_CONDITION + 1);
  EXPECT_EQ(writer.encoding, 0);
  ASSERT_EQ(writer.add_encoding_type(3), 0);
  EXPECT_EQ(writer.add_encoding_type(-1), ERROR_CONDITION + 1);
  EXPECT_EQ(writer.encoding, 3);
  ASSERT_EQ(writer.write_head("t", nullptr, 0), 0);
  // Unlike a second head, setting an encoding after the head is not an error.
  EXPECT_EQ(writer.add_encoding_type(1), 0);
  const int size = pool.get_pool_size();
  EXPECT_EQ(writer.write_head("t", nullptr, 0), ERROR_CONDITION + 1);
  ASSERT_EQ(writer.write_foot(), 0);
  // Sizes are compared around the foot: it must add text once, after which another foot or head is
  // refused and the pool stays as it is. Writing the foot does not make the writer ready for a new
  // document.
  const int after_foot = pool.get_pool_size();
  EXPECT_GT(after_foot, size);
  EXPECT_EQ(writer.write_foot(), ERROR_CONDITION + 1);
  EXPECT_EQ(writer.write_head("t", nullptr, 0), ERROR_CONDITION + 1);
  EXPECT_EQ(pool.get_pool_size(), after_foot);
  // A second bundle is refused; the first stays.
  sgml_access other;
  // The fixture's setup already gave the writer a bundle, which is why the call below is refused.
  sgml_access* first = writer.access;
  EXPECT_EQ(writer.set_sgml_access_class(&other), ERROR_CONDITION);
  EXPECT_EQ(writer.access, first);
}

TEST_F(Writer, SetupCheckBeforeAnyWrite) {
  // This writer skips default_html_setup and gets its parts one at a time. With neither part, or
  // with the bundle but no destination, writing returns the same ERROR_CONDITION.
  html_code bare;
  bare.set_silent_mode();
  EXPECT_EQ(bare.write_head("t", nullptr, 0), ERROR_CONDITION);  // no element
  sgml_access bundle;
  ASSERT_EQ(bare.set_sgml_access_class(&bundle), 0);
  EXPECT_EQ(bare.write_string("x"), ERROR_CONDITION);  // no destination
  EXPECT_EQ(bare.para_open(0), ERROR_CONDITION);
  EXPECT_EQ(bare.table_open(0, 0, 0), ERROR_CONDITION);
  EXPECT_EQ(bare.link_write("a", "b"), ERROR_CONDITION);
  // The refused table_open must not count a level, since no table was written that could be
  // closed.
  EXPECT_EQ(bare.table_depth, 0);
}

TEST_F(Writer, ClosePendingItems) {
  // Without a head nothing is written, even when asked for the foot.
  EXPECT_EQ(writer.close_pending_items(1), 0);
  EXPECT_EQ(text(), "");
  ASSERT_EQ(writer.write_head(nullptr, nullptr, 0), 0);
  ASSERT_EQ(writer.para_open(0), 0);
  ASSERT_EQ(writer.table_begin(1, 1), 0);  // closes the P
  EXPECT_EQ(writer.para_open_flag, 0);
  ASSERT_EQ(writer.table_cell_begin(1, -1, -1), 0);
  ASSERT_EQ(writer.add_text("cell", 0), 0);
  // A cell with unwritten text and its table are both open. The call completes them in that order
  // and exports the table, so the text appears in the output and the sheet is gone. With 0 the
  // body stays open.
  ASSERT_EQ(writer.close_pending_items(0), 0);
  EXPECT_EQ(writer.sheet, nullptr);
  EXPECT_EQ(text().find("</body>"), std::string::npos);
  EXPECT_NE(text().find("<p></p>"), std::string::npos) << text();
  EXPECT_NE(text().find("cell</td>"), std::string::npos) << text();
  // Nothing is pending any more, so this call adds just the foot.
  ASSERT_EQ(writer.close_pending_items(1), 0);
  EXPECT_NE(text().find("</body>\n</html>\n"), std::string::npos);
}

TEST_F(Writer, TextModes) {
  struct row {
    int mode, breaks, utf8;
    const char* in;
    const char* out;
  };
  // Mode 1 writes the text untouched. Mode 0 turns < and & into references but leaves quotes
  // alone. With breaks on, a carriage return becomes a BR; with UTF-8 on, the bytes C3 A9 are
  // decoded to U+00E9 and written as &#233;.
  const row rows[] = {
      {1, 0, 0, "<b>as given</b> &amp;", "<b>as given</b> &amp;"},
      {0, 0, 0, "a < b & \"c\"", "a &lt; b &amp; \"c\""},
      {0, 1, 0, "one\rtwo", "one<BR>two"},
      {0, 0, 1, "caf\xC3\xA9", "caf&#233;"},
  };
  for (const row& r : rows) {
    pool.reset();
    // All three settings are assigned for each row, because they stay on the writer and would
    // carry over from the row before.
    writer.text_mode = r.mode;
    writer.text_breaks = r.breaks;
    writer.text_utf8 = r.utf8;
    // Success may be a positive value here, so the check is for "not negative" and not for 0.
    ASSERT_GE(writer.write_string(r.in), 0);
    EXPECT_EQ(text(), r.out);
  }
}

TEST_F(Writer, LinksAndImages) {
  std::snprintf(writer.link_class, sizeof writer.link_class, "ref");
  ASSERT_EQ(writer.link_write("a.htm", "Go", nullptr, nullptr), 0);
  EXPECT_EQ(text(), "<a href=\"a.htm\" class=\"ref\">Go</a>");
  pool.reset();
  // An empty address leaves out the whole href attribute, while the element and its class are
  // still written.
  ASSERT_EQ(writer.link_write("", "", nullptr, nullptr), 0);
  EXPECT_EQ(text(), "<a class=\"ref\"></a>");
  pool.reset();
  // Pixel widths are in hundredths too: 0x40000000 | 3000 is 30px. A null alternate text still
  // writes an empty alt attribute.
  ASSERT_EQ(writer.image_write("p.png", nullptr, KEYWORD | 3, 0, 0x40000000u | 3000), 0);
  EXPECT_EQ(text(), "<img src=\"p.png\" alt=\"\" align=\"center\" style=\"width: 30px\" />");
}

// Ampersands in addresses and alternate texts are written as references in
// every form, once, and references already there are kept.
TEST_F(Writer, AmpersandsInAttributeValues) {
  struct row {
    int dtd;
    const char* href;
    const char* expected;
  };
  // An ampersand counts as a reference when a name and a semicolon follow: &amp; and &copy; are
  // kept, while &b=2 is escaped. The second row shows that a text already escaped does not become
  // &amp;amp;.
  const row rows[] = {
      {4, "x.htm?a=1&b=2", "<A HREF=\"x.htm?a=1&amp;b=2\">t</A>"},
      {4, "x.htm?a=1&amp;b=2", "<A HREF=\"x.htm?a=1&amp;b=2\">t</A>"},
      {0x30, "x.htm?a=1&b=2&copy;", "<a href=\"x.htm?a=1&amp;b=2&copy;\">t</a>"},
  };
  for (const row& r : rows) {
    xStringPool out;
    html_code w;
    w.set_silent_mode();
    ASSERT_EQ(w.default_html_setup(&out), 0);
    ASSERT_EQ(w.add_dtd(r.dtd), 0);
    ASSERT_EQ(w.link_write(r.href, "t"), 0);
    EXPECT_EQ(std::string(out.get_string_pointer(0), static_cast<size_t>(out.get_pool_size())), r.expected) << r.href;
  }
  // The fixture's writer has no DTD, so this covers the same rule without one, for both the
  // address and the alternate text.
  ASSERT_EQ(writer.image_write("p.png?a&b", "R&D", 0, 0, 0), 0);
  EXPECT_EQ(text(), "<img src=\"p.png?a&amp;b\" alt=\"R&amp;D\" />");
}

// A tag longer than the 4,352-byte buffer is refused whole: nothing is
// written, in the pool or in styled text.
TEST_F(Writer, OverlongImageTagIsRefused) {
  // The text is used twice, as address and as alternate text. One copy of 3,000 would fit the
  // buffer; the two together, 6,000, do not.
  const std::string source(3000, 'a');
  EXPECT_EQ(writer.image_write(source.c_str(), source.c_str(), 0, 0, 0), ERROR_OVERFLOW);
  EXPECT_EQ(text(), "");
  ASSERT_EQ(writer.para_begin(), 0);
  ASSERT_EQ(writer.add_text("before", 0), 0);
  // The refusal inside a paragraph must leave the paragraph usable: it still completes, with the
  // words added before and no part of the tag.
  EXPECT_EQ(writer.image_write(source.c_str(), source.c_str(), 0, 0, 0), ERROR_OVERFLOW);
  ASSERT_EQ(writer.para_complete(), 0);
  EXPECT_EQ(text(), "\n\n<p>before</p>");
}

TEST_F(Writer, DivisionsAndPageBreaks) {
  std::snprintf(writer.div_class, sizeof writer.div_class, "box");
  // Percentages carry hundredths as well, so 0x18000000 | 5000 is 50%. The keyword 3 is center, as
  // for tables and images.
  ASSERT_EQ(writer.div_open(0x18000000u | 5000, KEYWORD | 3, 0), 0);
  ASSERT_EQ(writer.div_close(), 0);
  EXPECT_EQ(text(), "\n\n<div class=\"box\" style=\"text-align: center; width: 50%\"></div>");
  pool.reset();
  ASSERT_EQ(writer.write_page_break_simple(), 0);
  EXPECT_EQ(text(), "\n\n\n<div style=\"break-before: page\"></div>\n");
}

TEST_F(Writer, PageBreakFieldsCountPages) {
  // No head, foot or paragraph is needed first. Each call raises the page count and writes it as
  // the sequence number, so the order of calls numbers the pages.
  ASSERT_EQ(writer.write_page_break_field(), 0);
  ASSERT_EQ(writer.write_page_break_field(), 0);
  const std::string html = text();
  // The break code's lines end as the pool ends lines.
  EXPECT_EQ(html.find('\r'), std::string::npos) << html;
  const size_t first = html.find("<!-- Field: Page; Sequence: 1 -->\n");
  const size_t second = html.find("<!-- Field: Page; Sequence: 2 -->\n");
  ASSERT_NE(first, std::string::npos) << html;
  ASSERT_NE(second, std::string::npos) << html;
  // The slice ends where the second break begins, so footer, header and end mark must all come
  // from the first one.
  const std::string one = html.substr(first, second - first);
  // The footer of the page that ends, then the header carrying the break.
  const size_t footer = one.find("<div style=\"margin-bottom: 6pt\">");
  const size_t header = one.find("<div style=\"break-before: page; margin-top: 6pt\">");
  ASSERT_NE(footer, std::string::npos) << one;
  ASSERT_NE(header, std::string::npos) << one;
  EXPECT_LT(footer, header);
  EXPECT_NE(one.find("<!-- Field: /Page -->"), std::string::npos);
  EXPECT_EQ(writer.page_count, 2);
}

TEST_F(Writer, PageRuleClosesWhatIsOpen) {
  ASSERT_EQ(writer.para_open(0), 0);
  rule_style_s rule{};
  page_rule::load_standard_style(0, &rule);
  ASSERT_EQ(writer.write_page_rule(&rule), 0);
  const std::string html = text();
  // If the closing tag were missing, find would return npos, the largest value, so this comparison
  // fails then as well. The paragraph has to end before the rule because the rule is not part of
  // its text.
  EXPECT_LT(html.find("</p>"), html.find("<!-- Field: Rule-Page"));
  EXPECT_NE(html.find("<!-- Field: /Rule-Page -->"), std::string::npos);
  EXPECT_EQ(writer.para_open_flag, 0);
}

// The border form: solid, dotted and dashed are one-line rules; another
// border style draws two lines with a gap, never an unset measure.
TEST_F(Writer, PageRuleFromABorder) {
  struct row {
    uint32_t style;
    const char* line;
    bool two_lines;
  };
  const row rows[] = {{0x38000005u, "border-top: Black 1pt solid", false},
                      {0x38000003u, "border-top: Black 1pt dotted", false},
                      {0x38000006u, "border-top: Black 1pt double", true}};
  for (const row& r : rows) {
    pool.reset();
    hc_border_s border{"Black", r.style, 0x80000000u | 100};
    // The width 0x18001388 is 0x18000000 | 5000, hence the 50% looked for below; the border's 100
    // hundredths are the 1pt in each expected line.
    ASSERT_EQ(writer.write_page_rule(&border, 0x18001388u, 1, 0, 0), 0);
    const std::string html = text();
    EXPECT_NE(html.find(r.line), std::string::npos) << html;
    EXPECT_NE(html.find("width: 50%"), std::string::npos) << html;
    // The second line is drawn as a bottom border, so finding one tells the two-line form from the
    // one-line form.
    EXPECT_EQ(html.find("border-bottom") != std::string::npos, r.two_lines) << html;
    // "(default)" is the text that stands for a value not given. Finding it in the output would
    // mean that an unset field had been written as CSS.
    EXPECT_EQ(html.find("(default)"), std::string::npos) << html;
  }
}

}  // namespace
