// The head map over small documents: components, title, body start and
// footer, STYLE contents, META and LINK tables, namespaces, the charset of a
// content type, and documents that are broken or have no head at all.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/html/html_header.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace html_header_tests {

// High bits that separate the start and end forms of a tag in a component token. They are OR-ed
// with an element code from the next line, so START | META is 0x1000004B and END | TITLE is
// 0x20000076.
constexpr uint32_t START = 0x10000000u, END = 0x20000000u;
constexpr uint32_t HTML = 0x39, HEAD = 0x36, TITLE = 0x76, BODY = 0x11, P = 0x55, META = 0x4B, STYLE = 0x69;

// Each test gets a fresh fixture and so a fresh head map. Within one test the same map serves
// every document, so buffers attached to it stay attached from one map call to the next and must
// outlive the last of them.
class HeadMap : public ::testing::Test {
 protected:
  void SetUp() override { platform::ui_set_quiet(true); }
  // Loads the text, then maps it; the null argument makes map_header work on the document that
  // set_string just loaded. The load is checked with EXPECT because the ASSERT macros only compile
  // in functions that return void.
  int map(const char* text) {
    EXPECT_EQ(h.set_string(text), 0);
    return h.map_header(static_cast<mapped_data*>(nullptr));
  }
  // Flattens the recorded components into their tokens in recorded order, so one comparison checks
  // both which tags were seen and their sequence.
  std::vector<uint32_t> tokens() const {
    std::vector<uint32_t> out;
    for (const hh_component_s& c : h.components) out.push_back(c.token);
    return out;
  }
  html_header h;
};

TEST_F(HeadMap, TitleComponentsAndBodyStart) {
  char title[64];
  // The buffer has to be attached before mapping, since the map itself writes the title into it.
  h.title_buffer = title;
  h.title_buffer_size = sizeof title;
  const char* head = "<HTML><HEAD><TITLE>  A &amp; B </TITLE></HEAD><BODY>";
  ASSERT_EQ(map(head), 0);
  // The buffer gets the title trimmed and with its references decoded: twelve characters between
  // the tags become five.
  EXPECT_STREQ(title, "A & B");
  EXPECT_EQ(tokens(), (std::vector<uint32_t>{START | HTML, START | HEAD, START | TITLE, END | TITLE, END | HEAD,
                                             START | BODY}));
  // The area covers the text as written, surrounding blanks included. The three opening tags take
  // 6 + 6 + 7 = 19 columns, and the 12 characters of title text end at 31.
  EXPECT_EQ(h.title_area.start_x, 19);
  EXPECT_EQ(h.title_area.end_x, 31);
  // Exact equality also proves that no other flag is set. Six tokens give only five flags, because
  // the TITLE end tag has none of its own.
  EXPECT_EQ(h.flags, HH_HM_HTML | HH_HM_HEAD | HH_HM_TITLE | HH_HM__HEAD | HH_HM_BODY);
  // Nothing after the BODY tag: the body starts at its end, nothing follows.
  EXPECT_EQ(h.body_start.line, 0);
  // From column 31, the two end tags and the BODY tag add 8 + 7 + 6, which gives 52.
  EXPECT_EQ(h.body_start.column, 52);
  EXPECT_EQ(h.body_next.line, -1);
  EXPECT_EQ(h.body_next.column, -1);

  ASSERT_EQ(map((std::string(head) + "\r<P>x").c_str()), 0);
  EXPECT_EQ(h.body_start.line, 0);
  EXPECT_EQ(h.body_start.column, 52);
  EXPECT_EQ(h.body_next.line, 1);
  EXPECT_EQ(h.body_next.column, 0);
  EXPECT_EQ(h.conditions & (HH_CONDITION_TEXT | HH_CONDITION_BODY_CONTENT), 0);
}

TEST_F(HeadMap, TitleEntitiesInBufferAndRaw) {
  char title[64];
  h.title_buffer = title;
  h.title_buffer_size = sizeof title;
  ASSERT_EQ(map("<TITLE>a &#8212; b&eacute;</TITLE>"), 0);
  // The buffer holds single bytes: a reference beyond that range, such as 8212, turns into a
  // question mark, while eacute becomes the byte E9.
  EXPECT_STREQ(title, "a ? b\xE9");
  char raw[64];
  EXPECT_EQ(h.load_title(raw, sizeof raw), 0);
  EXPECT_STREQ(raw, "a &#8212; b&eacute;");
  // The caller's room is too small: what fits, and an overflow.
  EXPECT_EQ(h.load_title(raw, 5), ERROR_OVERFLOW);
  // Five bytes would hold four characters and the terminator, but that would cut the reference
  // after its first two characters. The copy stops before it and keeps two.
  EXPECT_STREQ(raw, "a ");
  // A title buffer smaller than the title keeps a terminated prefix.
  char small[4];
  h.title_buffer = small;
  h.title_buffer_size = sizeof small;
  // Cutting the title to fit its buffer does not fail the map, unlike the overflow that load_title
  // returns.
  ASSERT_EQ(map("<TITLE>abcdef</TITLE>"), 0);
  EXPECT_STREQ(small, "abc");
  ASSERT_EQ(map("<HEAD></HEAD>"), 0);
  EXPECT_EQ(h.load_title(raw, sizeof raw), ERROR_SOFT);
}

TEST_F(HeadMap, TextBeforeAnyHead) {
  ASSERT_EQ(map("hello <P>"), 0);
  // The mask limits the check to the low four condition bits, so conditions outside them do not
  // matter here.
  EXPECT_EQ(h.conditions & 0xF, HH_CONDITION_TEXT | HH_CONDITION_UNHANDLED | HH_CONDITION_BODY_CONTENT);
  EXPECT_EQ(h.body_start.line, 0);
  EXPECT_EQ(h.body_start.column, 0);
  // The walk still records the tag that follows the text, yet one P component does not count as a
  // header.
  EXPECT_EQ(tokens(), std::vector<uint32_t>{START | P});
  EXPECT_EQ(h.has_header(), 0);
}

TEST_F(HeadMap, EmptyDocument) {
  ASSERT_EQ(map(""), 0);
  EXPECT_TRUE(h.components.empty());
  EXPECT_EQ(h.body_start.line, 0);
  EXPECT_EQ(h.body_start.column, 0);
  EXPECT_EQ(h.body_next.line, 0);
  EXPECT_EQ(h.conditions, HH_CONDITION_NO_FOOTER);
  // A missing footer is placed one past the last line, at column 0.
  EXPECT_EQ(h.footer_start.line, h.document->get_total_lines());
  EXPECT_EQ(h.footer_start.column, 0);
}

TEST_F(HeadMap, RepeatedComponentsKeepTheFirst) {
  char title[64], doctype[64];
  h.title_buffer = title;
  h.title_buffer_size = sizeof title;
  h.doctype_buffer = doctype;
  h.doctype_buffer_size = sizeof doctype;
  ASSERT_EQ(map("<!DOCTYPE html>\r<!DOCTYPE x>\r<TITLE>one</TITLE><TITLE>two</TITLE>"), 0);
  EXPECT_TRUE(h.conditions & HH_CONDITION_REPEATED);
  EXPECT_STREQ(title, "one");
  EXPECT_STREQ(doctype, "<!DOCTYPE html>");
  EXPECT_EQ(h.doctype_area.start_y, 0);
  doc_type_s record;
  // Any value that is not negative counts as success, so this is not compared with zero.
  EXPECT_GE(h.dtd_get_components(&record), 0);
  EXPECT_EQ(record.version, 500u);
  // Without an attached buffer the DOCTYPE is read back from the document.
  h.doctype_buffer = nullptr;
  char tag[64];
  EXPECT_EQ(h.dtd_get_tag(tag, sizeof tag), 0);
  EXPECT_STREQ(tag, "<!DOCTYPE html>");
  // A new document without a DOCTYPE must also clear the caller's text; otherwise the tag from the
  // previous call would still be there.
  ASSERT_EQ(map("<HTML>"), 0);
  EXPECT_EQ(h.dtd_get_tag(tag, sizeof tag), ERROR_EOD);
  EXPECT_STREQ(tag, "");
}

TEST_F(HeadMap, BodyContentInTheHeadEndsTheWalk) {
  // One inline and one block element, since either must end the head. The body starts at the tag
  // itself, behind two tags of 6 columns each, and the META after it is never recorded.
  for (const char* tag : {"<SPAN>", "<P>"}) {
    const std::string text = std::string("<HTML><HEAD>") + tag + "x<META NAME=a CONTENT=b></HEAD>";
    ASSERT_EQ(map(text.c_str()), 0) << tag;
    EXPECT_TRUE(h.conditions & HH_CONDITION_BODY_CONTENT) << tag;
    EXPECT_EQ(h.body_start.column, 12) << tag;
    EXPECT_EQ(h.find(START | META), ERROR_EOD) << tag;
    EXPECT_EQ(h.has_meta_data(), 0) << tag;
  }
}

TEST_F(HeadMap, StyleContents) {
  struct style_case {
    const char* text;
    const char* content;
  } cases[] = {
      {"<STYLE>\r<!--\rp { color: red }\r-->\r</STYLE>", "\rp { color: red }\r-->\r"},
      {"<STYLE>/* <b> */ p{}</STYLE>", "/* <b> */ p{}"},
      {"<STYLE TYPE=\"text/css\" MEDIA=print>a{}</STYLE>", "a{}"},
      {"<STYLE></STYLE>", ""},
      // A tag outside a CSS comment ends the content, and the walk reads it.
      {"<STYLE>a{}<P>x", "a{}"},
  };
  for (const style_case& c : cases) {
    ASSERT_EQ(map(c.text), 0) << c.text;
    // Stops the test on a wrong count, because the next line indexes the first entry.
    ASSERT_EQ(h.style_table.size(), 1u) << c.text;
    EXPECT_STREQ(h.style_table[0].content, c.content) << c.text;
  }
  // The map still holds the last case of the loop, where the P tag follows 7 columns of STYLE tag
  // and 3 of content, hence column 10.
  EXPECT_TRUE(h.conditions & HH_CONDITION_BODY_CONTENT);
  EXPECT_EQ(h.body_start.column, 10);
  ASSERT_EQ(map(cases[2].text), 0);
  EXPECT_STREQ(h.style_table[0].type, "text/css");
  EXPECT_STREQ(h.style_table[0].media, "print");
  // An attribute that is not in the tag is a null pointer, not an empty string.
  EXPECT_EQ(h.style_table[0].title, nullptr);
  // The start tag with its two attributes is 35 columns long, and three characters of content put
  // the end tag at 38.
  EXPECT_EQ(h.style_table[0].content_start_column, 35);
  EXPECT_EQ(h.style_table[0].end_area.start_x, 38);
  // The wrapped form starts after the opener.
  ASSERT_EQ(map(cases[0].text), 0);
  EXPECT_EQ(h.style_table[0].content_start_line, 1);
  EXPECT_EQ(h.style_table[0].content_start_column, 4);
}

TEST_F(HeadMap, RemappingGivesTheSameStyles) {
  const char* text = "<HEAD><STYLE>a{}</STYLE><STYLE>b{}</STYLE></HEAD><BODY>";
  ASSERT_EQ(map(text), 0);
  ASSERT_EQ(h.style_table.size(), 2u);
  // Maps the same document again without reloading it. The style table must be rebuilt, not
  // appended to, or it would hold four entries.
  ASSERT_EQ(h.map_header(static_cast<mapped_data*>(nullptr)), 0);
  ASSERT_EQ(h.style_table.size(), 2u);
  EXPECT_STREQ(h.style_table[1].content, "b{}");
}

TEST_F(HeadMap, Footer) {
  ASSERT_EQ(map("<BODY>x</BODY>\r</HTML>"), 0);
  EXPECT_EQ(h.footer_start.line, 0);
  EXPECT_EQ(h.footer_start.column, 7);
  EXPECT_EQ(h.conditions & HH_CONDITION_NO_FOOTER, 0);
  int x = -1, y = -1;
  EXPECT_EQ(h.find_footer(&x, &y), 0);
  EXPECT_EQ(x, 7);
  ASSERT_EQ(map("<BODY>x\r</HTML>"), 0);
  EXPECT_TRUE(h.conditions & HH_CONDITION_NO_FOOTER);
  EXPECT_EQ(h.footer_start.line, 2);
  EXPECT_EQ(h.footer_start.column, 0);
  EXPECT_EQ(h.find_footer(&x, &y), 0);
  EXPECT_EQ(y, 1);
  ASSERT_EQ(map("<BODY>x"), 0);
  EXPECT_EQ(h.find_footer(&x, &y), ERROR_EOD);
  // With neither end tag present the call fails, and x is 7, the column just past the text.
  EXPECT_EQ(x, 7);
}

TEST_F(HeadMap, MetaAndLinkTables) {
  // An XHTML document: names in lower case.
  ASSERT_EQ(map("<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix=\"urn:ix\"><head>\r"
                "<meta name=\"author\" content=\"Ann\" />\r"
                "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\r"
                "<base href=\"http://example.com/a/\" />\r"
                "<link rel=\"Stylesheet\" href=\"s.css\" type=\"text/css\" />\r"
                "<link rel=\"shortcut icon\" rev=\"made\" href=\"i.png\" target=\"_top\" title=\"t\" />\r"
                "</head><body>"),
            0);
  // A plain xmlns attribute is stored under the prefix "(default)", next to the prefixed one.
  ASSERT_EQ(h.namespaces.size(), 2u);
  EXPECT_STREQ(h.namespaces[0].prefix, "(default)");
  EXPECT_STREQ(h.namespaces[1].uri, "urn:ix");
  // No size is passed to load_base_path, so the buffer needs room for the longest base path and
  // its terminator.
  char base[html_header::max_base_href + 1];
  EXPECT_EQ(h.load_base_path(base), 0);
  EXPECT_STREQ(base, "http://example.com/a/");

  // The style table can be read right after a map; the META and LINK tables are filled by their
  // own load calls, which need a mapped document.
  ASSERT_EQ(h.load_meta_table(), 0);
  ASSERT_EQ(h.meta_table.size(), 2u);
  const hh_meta_entry_s& m = h.meta_table[0];
  EXPECT_EQ(m.http_equiv, nullptr);
  EXPECT_STREQ(m.name, "author");
  EXPECT_STREQ(m.content, "Ann");
  EXPECT_EQ(m.state, 1u);
  EXPECT_EQ(m.start_line, 1);
  char out[512];
  EXPECT_EQ(h.meta_entry_to_csv_string(0, out, sizeof out), 0);
  // The missing http-equiv value, null in the table, is written as a pair of quotes so that the
  // columns keep their places. A comma also follows the last value.
  EXPECT_STREQ(out, "\"\",author,Ann,");
  EXPECT_EQ(h.meta_entry_to_string(1, out, sizeof out), 0);
  // The SGML core writes the keyword value in its own case.
  std::string tag(out);
  for (char& c : tag) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  EXPECT_LT(tag.find("content-type"), tag.find("charset=utf-8")) << out;
  // Needed besides the order check: find returns the largest possible value for a missing string,
  // so the comparison above would pass without any charset.
  EXPECT_NE(tag.find("charset=utf-8"), std::string::npos) << out;

  ASSERT_EQ(h.load_link_table(), 0);
  ASSERT_EQ(h.link_table.size(), 2u);
  EXPECT_STREQ(h.link_table[0].href, "s.css");
  EXPECT_EQ(h.link_table[0].rel_index, 33);  // "stylesheet", without regard to case
  EXPECT_EQ(h.link_table[1].rel_index, 38);  // "shortcut icon"
  EXPECT_EQ(h.link_table[1].rev_index, 0);   // not a link type
  EXPECT_EQ(h.link_table[0].start_line, 4);
  EXPECT_EQ(h.link_entry_to_string(1, out, sizeof out), 0);
  EXPECT_NE(std::strstr(out, "_top"), nullptr) << out;
  EXPECT_NE(std::strstr(out, "\"t\""), nullptr) << out;
}

TEST_F(HeadMap, TablePointersSurvivePoolGrowth) {
  std::string text = "<HEAD>";
  // The contents alone come to 200 times 300, or 60,000 characters, enough to make the string
  // storage grow while earlier entries already point into it. Names and fill letters vary, so a
  // pointer to the wrong or stale text shows up.
  for (int i = 0; i < 200; ++i)
    text += "<META NAME=\"n" + std::to_string(i) + "\" CONTENT=\"" + std::string(300, 'a' + i % 26) + "\">\r";
  text += "<STYLE>p{}</STYLE></HEAD>";
  ASSERT_EQ(map(text.c_str()), 0);
  ASSERT_EQ(h.load_meta_table(), 0);
  ASSERT_EQ(h.load_link_table(), 0);
  ASSERT_EQ(h.meta_table.size(), 200u);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(std::string(h.meta_table[i].name), "n" + std::to_string(i));
    EXPECT_EQ(std::string(h.meta_table[i].content), std::string(300, 'a' + i % 26));
  }
  // Checked last on purpose: this pointer was set during the map, before both table loads added
  // their strings.
  EXPECT_STREQ(h.style_table[0].content, "p{}");
}

TEST_F(HeadMap, CharsetOfAContentType) {
  struct charset_case {
    const char* content;
    int result;
    const char* charset;
  } cases[] = {
      {"text/html; charset=UTF-8", 0, "UTF-8"},
      {"text/html;CHARSET=  iso-8859-1", 0, "iso-8859-1"},
      {"text/html", ERROR_EOD, ""},
      {"text/html; Charset = x", ERROR_EOD, ""},
      {"text/html; boundary=x", ERROR_EOD, ""},
      {"text/html; charset", ERROR_EOD, ""},
  };
  // The parameter name matches in either case and blanks after the equals sign are skipped, but a
  // blank before it means no charset is found.
  for (const charset_case& c : cases) {
    // Starts with other text to show that a failed lookup empties the output and does not leave it
    // as it was.
    char out[64] = "junk";
    EXPECT_EQ(html_header::meta_get_charset_string(c.content, out), c.result) << c.content;
    EXPECT_STREQ(out, c.charset) << c.content;
  }
}

TEST_F(HeadMap, NamespaceEntriesAreKeptOnce) {
  EXPECT_EQ(h.xmlns_add_entry("ix", "urn:a"), 0);
  EXPECT_EQ(h.xmlns_add_entry("ix", "urn:a"), 0);
  EXPECT_EQ(h.xmlns_add_entry("", "urn:d"), 0);
  EXPECT_EQ(h.xmlns_add_entry("(default)", "urn:d"), 0);
  EXPECT_EQ(h.xmlns_add_entry("ix", "urn:b"), 0);
  // Five calls leave three entries: an exact repeat is accepted but not added, an empty prefix
  // equals "(default)", and one prefix with two URIs counts twice.
  EXPECT_EQ(h.namespaces.size(), 3u);
}

TEST_F(HeadMap, LookUps) {
  ASSERT_EQ(map("<HTML>\r<HEAD>\r<META NAME=a>\r<META NAME=b>\r</HEAD>"), 0);
  EXPECT_EQ(h.find(START | META), 2);
  EXPECT_EQ(h.find_look_back(START | META), 3);
  // The index and the line agree only because each tag has its own line here; this call returns
  // the line.
  EXPECT_EQ(h.find_look_back_y_position(START | META), 3);
  int index = 0;
  // The search includes the position passed in and stores where it found the match, so the caller
  // must step past it before searching on. Here the index goes from 0 to 2, then from 3 to 3, and
  // from 4 nothing is left.
  EXPECT_EQ(h.find_header_component(START | META, &index), 2);
  ++index;
  EXPECT_EQ(h.find_header_component(START | META, &index), 3);
  ++index;
  EXPECT_EQ(h.find_header_component(START | META, &index), ERROR_EOD);
  // A start index beyond the components is reported as not found, with no read outside the list.
  index = 99;
  EXPECT_EQ(h.find_header_component(START | META, &index), ERROR_EOD);
  EXPECT_EQ(h.find(START | STYLE), ERROR_EOD);
  EXPECT_EQ(h.get_component_data(99), nullptr);
  ASSERT_NE(h.get_component_data(2), nullptr);
  EXPECT_EQ(h.get_component_data(2)->element, START | META);
}

// Broken documents map without a crash or a hang, and the body never
// starts after text that belongs to it.
TEST_F(HeadMap, BrokenDocuments) {
  struct broken_case {
    const char* text;
    int body_column;  // -1: not checked
  } cases[] = {
      {"<HTML><HEAD><!-- never closed <TITLE>x", -1},
      {"<HEAD><STYLE>p { color: red", -1},
      {"<HEAD><STYLE>/* open <P>x", -1},
      {"<HEAD><META CONTENT=\"unterminated>text", -1},
      {"<TITLE>no end", -1},
      {"<HTML><BODY>only", 12},
      {"<BODY><BASEFONT SIZE=3>x", 23},
      {"<", -1},
      {"</BODY></HTML></BODY>", 0},
      {"<HTML><HEAD></HEAD></HTML>", 19},
  };
  // The checked columns follow from the tag lengths: BASEFONT after BODY still counts as head, so
  // the body starts at 6 + 17 = 23, and a closed head without a BODY tag starts the body at the
  // HTML end tag, 6 + 6 + 7 = 19.
  for (const broken_case& c : cases) {
    EXPECT_EQ(map(c.text), 0) << c.text;
    if (c.body_column >= 0) { EXPECT_EQ(h.body_start.column, c.body_column) << c.text; }
    // Both table loads must also succeed on what a broken document left in the map.
    EXPECT_EQ(h.load_meta_table(), 0);
    EXPECT_EQ(h.load_link_table(), 0);
  }
}

}  // namespace html_header_tests

namespace html_header_tests {

// A document of nothing but tags has no head to map: past the recorded
// limit the map ends with an overflow instead of a record per tag.
TEST_F(HeadMap, TagsPastTheLimitEndTheMap) {
  // Every lone opening bracket is recorded as a component, so a string of them reaches the limit
  // exactly. One more, below, is the smallest input that overflows.
  const std::string at_limit(html_header::max_head_components, '<');
  EXPECT_EQ(map(at_limit.c_str()), 0);
  EXPECT_EQ(h.components.size(), html_header::max_head_components);
  const std::string past(html_header::max_head_components + 1, '<');
  EXPECT_EQ(map(past.c_str()), ERROR_OVERFLOW);
  // A body ends the walk long before the limit, whatever follows it.
  const std::string bodied = "<html><body>" + past;
  EXPECT_EQ(map(bodied.c_str()), 0);
}

}  // namespace html_header_tests
