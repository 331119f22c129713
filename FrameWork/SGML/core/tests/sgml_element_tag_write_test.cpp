// Tag text written from element records under the built-in DTD kinds: name
// case, prefixes, quote choice and escapes, minimised and unknown
// attributes, keyword and list values, the style attribute and the
// empty-element mark.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

struct written_case {
  uint32_t kind;   // the DTD kind loaded
  uint32_t flags;  // dtd_flags bits added
  const char* text;
  const char* written;
};

// The written text; it must read back to as many parameters as it came from.
std::string read_and_write(const written_case& c) {
  dtd d;
  EXPECT_EQ(d.default_html(c.kind, nullptr), 0);
  d.dtd_flags |= c.flags;
  sgml_element e;
  EXPECT_EQ(e.set_dtd(&d), 0);
  EXPECT_EQ(e.string_to_element(c.text), 0) << c.text;
  const int count = e.get_parameter_count();
  char out[4096];
  EXPECT_EQ(e.element_to_string(out, sizeof out), 0) << c.text;
  EXPECT_EQ(e.string_to_element(out), 0) << out;
  EXPECT_EQ(e.get_parameter_count(), count) << out;
  return out;
}

TEST(TagText, VariedTagsUnderEachKind) {
  const written_case cases[] = {
      // HTML 4.01 Transitional: upper-case names, double quotes.
      {4, 0, "<p class=body style=\"margin-left:12pt; color: red\">",
       "<P CLASS=\"body\" STYLE=\"margin-left: 12pt; color: red\">"},
      {4, 0, "<div title=\"he said &quot;hi&quot; and 'bye'\" data-x=\"a b\" unknown=1 Weird-Attr='q'>",
       "<DIV TITLE=\"he said &quot;hi&quot; and &apos;bye&apos;\" data-x=\"a b\" unknown=\"1\" Weird-Attr=\"q\">"},
      {4, 0, "<input type=checkbox checked disabled value=\"\">", "<INPUT TYPE=\"CHECKBOX\" CHECKED DISABLED VALUE=\"\">"},
      {4, 0, "<a href=\"/x?y=1&amp;z=2\" title=\"x<y && y>z &copy; &#65;\" name=top>",
       "<A HREF=\"/x?y=1&amp;z=2\" TITLE=\"x<y &amp;&amp; y>z &copy; &#65;\" NAME=\"top\">"},
      {4, 0, "<x:td class=a>", "<x:TD CLASS=\"a\">"},
      {4, 0, "</BLOCKQUOTE>", "</BLOCKQUOTE>"},
      {4, 0, "<span style=\"background: url(a.png) no-repeat; list-style-image: url('b.png')\">",
       "<SPAN STYLE=\"background: url('a.png') no-repeat; list-style-image: url('b.png')\">"},
      {4, 0, "<meta name=description content='He said \"hi\"'>", "<META NAME=\"description\" CONTENT='He said \"hi\"'>"},
      {4, 0, "<p xml:lang=fr lang=fr xmlns:v=\"urn:v\">", "<P xml:LANG=\"fr\" LANG=\"fr\" xmlns:v=\"urn:v\">"},
      {4, 0, "<area shape=rect coords=\"0,0,10,10\" nohref>", "<AREA SHAPE=\"RECT\" COORDS=\"0, 0, 10, 10\" NOHREF>"},
      // Without a default quote: bare where the value allows it.
      {4, 0x100, "<font size=+2 color=green face=\"Arial, Helvetica\">",
       "<FONT SIZE=+2 COLOR=green FACE=\"Arial, Helvetica\">"},
      {4, 0x100, "<td nowrap align=right height=\"50%\" title=''>",
       "<TD NOWRAP ALIGN=RIGHT HEIGHT=50% TITLE=\"\">"},
      // Lists joined by spaces keep their quotes, or they would read back as
      // several attributes.
      {4, 0x100, "<th abbr=Tot headers=\"h1 h2\">", "<TH ABBR=Tot HEADERS=\"h1 h2\">"},
      {4, 0x100, "<area coords=\"0,0,10,10\">", "<AREA COORDS=\"0, 0, 10, 10\">"},
      {80, 0x100, "<area shape=rect coords=\"0,0,10,10\">", "<area shape=rect coords=\"0, 0, 10, 10\" />"},
      // The single quote as default.
      {4, 0x200, "<img src=\"a b.gif\" alt='it&apos;s' border=0 ismap>",
       "<IMG SRC='a b.gif' ALT=\"it's\" BORDER='0' ISMAP>"},
      {4, 0x200, "<span style=\"background: url(a.png)\">", "<SPAN STYLE='background: url(\"a.png\")'>"},
      // Capitalised names; keyword values follow the name case.
      {4, 2, "<x:td align=right class=a>", "<x:Td Align=\"Right\" Class=\"a\">"},
      {4, 2, "</x:td>", "</x:td>"},
      {4, 2, "<area shape=rect nohref>", "<Area Shape=\"Rect\" Nohref>"},
      // HTML 5: lower case, minimised attributes in full, empty elements marked.
      {48, 0, "<input type=checkbox checked>", "<input type=\"checkbox\" checked=\"checked\" />"},
      {48, 0, "<img alt='it&apos;s' ismap>", "<img alt=\"it&apos;s\" ismap=\"ismap\" />"},
      {48, 0, "<body onload=\"f('a')\">", "<body onload=\"f(&apos;a&apos;)\">"},
      {48, 0, "<br clear=all/>", "<br clear=\"all\" />"},
      // XHTML: XML quoting; names the DTD lacks in this case stay as read.
      {80, 0, "<P ALIGN=CENTER>", "<P ALIGN=\"CENTER\">"},
      {80, 0, "</BLOCKQUOTE>", "</BLOCKQUOTE>"},
      {80, 0, "<span style=\"list-style-image: url('b.png')\">",
       "<span style=\"list-style-image: url(&apos;b.png&apos;)\">"},
      {80, 0, "<table summary=\"a 'b' c\" frame=box>", "<table summary=\"a &apos;b&apos; c\" frame=\"box\">"},
      {80, 0x100, "<body bgcolor=#ffffff text=red onload=\"f('a')\">",
       "<body bgcolor=#ffffff text=red onload=\"f(&apos;a&apos;)\">"},
  };
  for (const written_case& c : cases) EXPECT_EQ(read_and_write(c), c.written) << c.text << " under kind " << c.kind;
}

// An ampersand of a text value that starts no reference is written as
// "&amp;" under every quoting, so that the tag reads back to the same value
// (reading decodes "&amp;") and an HTML parser finds no broken reference.
TEST(TagText, AmpersandsInValuesReadBackToTheSameValue) {
  const written_case cases[] = {
      {4, 0, "<a href=\"https://h/pulls?utf8=%E2%9C%93&amp;q=is\">", "<A HREF=\"https://h/pulls?utf8=%E2%9C%93&amp;q=is\">"},
      {4, 0, "<a href=\"?a=1&b=2\">", "<A HREF=\"?a=1&amp;b=2\">"},
      {4, 0, "<p title=\"AT&amp;T &amp; R&D\">", "<P TITLE=\"AT&amp;T &amp; R&amp;D\">"},
      {4, 0, "<p title=\"&nbsp;&copy;&#169;&#xA9; &\">", "<P TITLE=\"&nbsp;&copy;&#169;&#xA9; &amp;\">"},
      // A value with both quotes is escaped as a whole.
      {4, 0, "<p title=\"&quot;a&quot; &apos;b&apos; &amp; c\">", "<P TITLE=\"&quot;a&quot; &apos;b&apos; &amp; c\">"},
      // Only one kind of quote: the other quote around it.
      {4, 0, "<p title='say \"x&amp;y\"'>", "<P TITLE='say \"x&amp;y\"'>"},
      // Without a default quote and with the single quote as default.
      {4, 0x100, "<a href=\"?a=1&amp;b=2\">", "<A HREF=\"?a=1&amp;b=2\">"},
      {4, 0x200, "<a href=\"?a=1&amp;b=2\">", "<A HREF='?a=1&amp;b=2'>"},
      {48, 0, "<a href=\"?a=1&amp;b=2\">", "<a href=\"?a=1&amp;b=2\">"},
      // XML quoting escapes as before.
      {80, 0, "<a href=\"?a=1&amp;b=2\">", "<a href=\"?a=1&amp;b=2\">"},
  };
  for (const written_case& c : cases) {
    EXPECT_EQ(read_and_write(c), c.written) << c.text << " under kind " << c.kind;
    // The value read from the source and from the written text agree.
    dtd d;
    ASSERT_EQ(d.default_html(c.kind, nullptr), 0);
    d.dtd_flags |= c.flags;
    sgml_element source, written;
    ASSERT_EQ(source.set_dtd(&d), 0);
    ASSERT_EQ(written.set_dtd(&d), 0);
    ASSERT_EQ(source.string_to_element(c.text), 0);
    ASSERT_EQ(written.string_to_element(c.written), 0);
    uint32_t token = 0;
    const bool lower = c.kind != 4;
    const char* name = std::strstr(c.text, "href") ? (lower ? "href" : "HREF") : (lower ? "title" : "TITLE");
    ASSERT_GE(d.attribute_to_token(name, &token), 0) << name;
    char from_source[512] = {}, from_written[512] = {};
    ASSERT_GE(source.get_parameter(token, from_source, sizeof from_source - 1), 0) << c.text;
    ASSERT_GE(written.get_parameter(token, from_written, sizeof from_written - 1), 0) << c.written;
    EXPECT_STREQ(from_written, from_source) << c.text;
  }
}

// A value text longer than any one buffer of the writer is written whole,
// and a written text just fits or just does not.
TEST(TagText, LimitsOfTheWrittenText) {
  dtd d;
  ASSERT_EQ(d.default_html(4, nullptr), 0);
  sgml_element e;
  ASSERT_EQ(e.set_dtd(&d), 0);
  ASSERT_EQ(e.string_to_element("<A TITLE=x>"), 0);
  const std::string long_title(5000, 't');
  uint32_t word = 0;
  ASSERT_GE(e.put_string(long_title.c_str(), &word, static_cast<int>(long_title.size())), 0);
  e.data.parameters[0].value = word;
  std::string out(8192, '\0');
  ASSERT_EQ(e.element_to_string(out.data(), static_cast<int>(out.size())), 0);
  EXPECT_EQ(std::string(out.c_str()), "<A TITLE=\"" + long_title + "\">");

  ASSERT_EQ(e.string_to_element("<A HREF=x>"), 0);
  char exact[13];  // "<A HREF=\"x\">" and its terminator
  EXPECT_EQ(e.element_to_string(exact, sizeof exact), 0);
  EXPECT_STREQ(exact, "<A HREF=\"x\">");
  char short_by_one[12];
  EXPECT_EQ(e.element_to_string(short_by_one, sizeof short_by_one), ERROR_OVERFLOW);
  EXPECT_STREQ(short_by_one, "<A HREF=\"x\"");
}

// One element writing keyword values again and again writes what a fresh
// element writes: under each letter case in turn, across many keywords, and
// with a DTD keyword writer installed, whose text wins.
TEST(TagText, KeywordValuesWrittenAgain) {
  dtd d;
  ASSERT_EQ(d.default_html(4, nullptr), 0);
  sgml_element kept;
  ASSERT_EQ(kept.set_dtd(&d), 0);
  auto write = [&d](sgml_element& e, const char* text) {
    EXPECT_EQ(e.set_dtd(&d), 0);
    EXPECT_EQ(e.string_to_element(text), 0) << text;
    char out[512];
    EXPECT_EQ(e.element_to_string(out, sizeof out), 0) << text;
    return std::string(out);
  };
  const char* tags[] = {"<td align=right valign=top>", "<td align=left valign=bottom nowrap>",
                        "<td align=center valign=middle>", "<td align=justify valign=baseline>",
                        "<ol type=a>", "<ol type=A>", "<ol type=i>", "<ol type=I>", "<ol type=1>",
                        "<ul type=disc>", "<ul type=square>", "<table frame=box rules=all align=center>",
                        "<area shape=circle>", "<area shape=poly>", "<input type=checkbox>", "<input type=radio>",
                        "<th scope=col align=char>", "<caption align=bottom>", "<img align=middle>"};
  for (uint32_t letter_case : {0u, 1u, 2u, 3u, 1u, 0u}) {
    d.dtd_flags = (d.dtd_flags & ~DTD_FLAG_TAG_CASE_MASK) | letter_case;
    for (const char* tag : tags) {
      sgml_element fresh;
      EXPECT_EQ(write(kept, tag), write(fresh, tag)) << tag << " in case " << letter_case;
    }
  }
  d.dtd_flags &= ~DTD_FLAG_TAG_CASE_MASK;
  EXPECT_EQ(write(kept, tags[0]), "<TD ALIGN=\"RIGHT\" VALIGN=\"TOP\">");
  ASSERT_EQ(d.add_keyword_to_string([](sgml_element*, uint32_t, uint32_t, char* text) {
              std::strcpy(text, "mine");
              return 0;
            }),
            0);
  EXPECT_EQ(write(kept, tags[0]), "<TD ALIGN=\"mine\" VALIGN=\"mine\">");
}

}  // namespace

namespace {

// A form feed is a line of its own in a document, with no line end around
// it: a value that holds one reads back as written, and writing and reading
// the tag again and again gives the same tag every time.
TEST(TagText, FormFeedInAValueSurvivesRoundTrips) {
  dtd d;
  ASSERT_EQ(d.default_html(4, nullptr), 0);
  sgml_element e;
  ASSERT_EQ(e.set_dtd(&d), 0);
  e.set_parse_flags(0x20000);
  sgml_parse parser;
  parser.set_sgml_element_class(&e);
  std::vector<char> buffer(4096);
  std::string text = "<p data-x=\"a\x0C" "b\" data-y=\"\x0C\">";
  std::string first;
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(parser.set_string(text.c_str()), 0);
    ASSERT_EQ(parser.next_item(buffer.data(), static_cast<int>(buffer.size())), 0) << text;
    ASSERT_EQ(e.data.parameter_count, 2);
    char value[256] = {};
    e.pv_to_string(e.data.parameters[0].value, value, sizeof value, e.data.parameters[0].token);
    EXPECT_EQ(std::string(value), "a\x0C" "b") << "round " << round;
    e.pv_to_string(e.data.parameters[1].value, value, sizeof value, e.data.parameters[1].token);
    EXPECT_EQ(std::string(value), "\x0C") << "round " << round;
    char out[256];
    ASSERT_EQ(e.element_to_string(out, sizeof out), 0);
    if (round == 0) first = out;
    EXPECT_EQ(std::string(out), first) << "round " << round;
    text = out;
  }
}

}  // namespace

// A value the tokenizer refused only because it runs over two lines of the
// document is written again as the tag held it when the tag is rewritten
// (rewriting a tag for another attribute lost it), and reads back to the
// same value; other refused values are still left out.
TEST(TagText, ValuesOverSeveralLinesAreWrittenAsTheyWere) {
  struct row {
    const char* document;
    const char* written;
    int kept;  // parameters read back
  } rows[] = {
      {"<P TITLE=\"a\nb\" CLASS=x>t</P>", "<p title=\"a\rb\" class=\"x\">", 2},
      {"<P ONCLICK=\"f(\n'&amp;')\">t</P>", "<p onclick=\"f(\r&apos;&amp;&apos;)\">", 1},
      {"<P my-data=\"q\n r\">t</P>", "<p my-data=\"q\r r\">", 1},
      {"<IMG\nALT=\"one\ntwo\nthree\"\nSRC=a.gif>", "<img alt=\"one\rtwo\rthree\" src=\"a.gif\" />", 2},
      // Refused on one line: left out as before; an unknown TYPE is a
      // keyword the check keeps (marked), so it is written again.
      {"<P CLASS=x ALIGN=bogus>t</P>", "<p class=\"x\">", 1},
      {"<INPUT SIZE=abc TYPE=zz>", "<input type=\"zz\" />", 1},
  };
  for (const row& r : rows) {
    mapped_data document;
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(r.document, &flags, nullptr), 0);
    sgml_access access;
    access.setup(&document, -1, -1, -1, -1);
    ASSERT_GE(access.parse.next_element(), 0) << r.document;
    sgml_element& e = access.element;
    // The values of the slots that are written: those without a refused
    // value, those refused for a line break and those their check kept.
    std::vector<std::string> values;
    for (int i = 0; i < e.data.parameter_count; ++i) {
      char value[256] = "";
      e.get_parameter(e.data.parameters[i].token, value, sizeof value);
      const uint32_t slot_flags = e.data.parameters[i].flags;
      if (!(slot_flags & SGML_PARAM_VALUE_FAILED) || (slot_flags & SGML_PARAM_VALUE_KEPT) || std::strchr(value, '\r'))
        values.push_back(value);
    }
    char out[4096];
    ASSERT_GE(e.element_to_string(out, sizeof out), 0) << r.document;
    EXPECT_STREQ(out, r.written) << r.document;
    // The written text reads back to the same attributes and values.
    sgml_element again(e.sgml_dtd);
    ASSERT_GE(again.string_to_element(out), 0) << out;
    ASSERT_EQ(again.get_parameter_count(), r.kept) << out;
    ASSERT_EQ(values.size(), static_cast<size_t>(r.kept));
    for (int i = 0; i < again.data.parameter_count; ++i) {
      char value[256] = "";
      again.get_parameter(again.data.parameters[i].token, value, sizeof value);
      EXPECT_EQ(value, values[static_cast<size_t>(i)]) << out;
    }
  }
}

// Values with characters beyond ASCII (UTF-8 kept byte for byte, or
// Windows-1252 bytes) are marked by the printable-text checks but kept:
// a tag rewritten for another attribute writes them again as they were
// read, in attributes and in the style attribute alike. A value the DTD
// refuses (an unknown keyword) is still left out.
TEST(TagText, ValuesBeyondAsciiSurviveARewriteForAnotherAttribute) {
  constexpr uint32_t CLASS = 0x30000081u;
  struct row {
    const char* document;
    const char* written;  // after CLASS is set to "new"
  } rows[] = {
      {"<P TITLE=\"Caf\xC3\xA9\" CLASS=x>t</P>", "<p title=\"Caf\xC3\xA9\" class=\"new\">"},
      {"<P TITLE=\"Caf\xE9\" CLASS=x>t</P>", "<p title=\"Caf\xE9\" class=\"new\">"},
      {"<IMG ALT='\xE2\x82\xAC 5 \xE4\xB8\xAD' SRC=a.gif>", "<img alt=\"\xE2\x82\xAC 5 \xE4\xB8\xAD\" src=\"a.gif\" class=\"new\" />"},
      {"<P ONCLICK=\"say('\x80')\">t</P>", "<p onclick=\"say(&apos;\x80&apos;)\" class=\"new\">"},
      // The declaration reader takes a quoted name without its quotes, as
      // it does for any name.
      {"<P STYLE=\"font-family: '\xC3\x9Cn\xC3\xAF" "code'\">t</P>",
       "<p class=\"new\" style=\"font-family: \xC3\x9Cn\xC3\xAF" "code\">"},
      {"<P STYLE=\"font-family: 'Unicode'\">t</P>", "<p class=\"new\" style=\"font-family: Unicode\">"},
      {"<P STYLE=\"font-family: Caf\xE9; color: red\" CLASS=x>t</P>",
       "<p class=\"new\" style=\"font-family: Caf\xE9; color: red\">"},
      {"<P ALIGN=bogus TITLE=\"Caf\xC3\xA9\">t</P>", "<p title=\"Caf\xC3\xA9\" class=\"new\">"},
  };
  for (const row& r : rows) {
    mapped_data document;
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(r.document, &flags, nullptr), 0);
    sgml_access access;
    access.setup(&document, -1, -1, -1, -1);
    ASSERT_GE(access.parse.next_element(), 0) << r.document;
    sgml_element& e = access.element;
    ASSERT_GE(e.set_parameter(CLASS, "new"), 0) << r.document;
    char out[4096];
    ASSERT_GE(e.element_to_string(out, sizeof out), 0) << r.document;
    EXPECT_STREQ(out, r.written) << r.document;
    // Written again from the text it gave, the tag does not change.
    sgml_element again(e.sgml_dtd);
    ASSERT_GE(again.string_to_element(out), 0) << out;
    char twice[4096];
    ASSERT_GE(again.element_to_string(twice, sizeof twice), 0) << out;
    EXPECT_STREQ(twice, out);
  }
}

namespace {

// Internal errors reported while a test runs.
int svg_internal_reports = 0;

}  // namespace

// Inline SVG in an HTML page: its tags (names outside the DTD, kept as
// texts of the record) read and written back whole; and a fresh element
// given such a tag's name word, which names a text of the other record,
// writes an invalid tag and says so instead of raising an internal error.
TEST(TagText, InlineSvgTagsWriteBack) {
  const char* tags[] = {
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\" viewBox=\"0 0 24 24\" "
      "class=\"search-icon\">",
      "<path fill-rule=\"nonzero\"\r\n   d=\"M15.5 14h-.79l-.28-.27a6.5 6.5 0 001.48-5.34z\" fill=\"#444\">",
      "<circle cx=\"12\" cy=\"12\" r=\"10\" stroke=\"currentColor\" stroke-width=\"2\" fill=\"none\">",
      "<svg:rect x=\"1\" y=\"1\" width=\"22\">",
      "</svg>",
  };
  mb::application_log_hooks hooks{};
  hooks.set_exception_mode = [](int mode) { svg_internal_reports += mode == 2; };
  mb::set_application_log_hooks(hooks);
  for (uint32_t kind : {6u, 7u}) {
    for (const char* tag : tags) {
      SCOPED_TRACE(tag);
      dtd d;
      ASSERT_EQ(d.default_html(kind, nullptr), 0);
      sgml_element parsed;
      ASSERT_EQ(parsed.set_dtd(&d), 0);
      ASSERT_EQ(parsed.string_to_element(tag), 0);
      char out[4096];
      ASSERT_EQ(parsed.element_to_string(out, sizeof out), 0);
      const std::string head(tag, std::strcspn(tag, " >"));
      EXPECT_EQ(std::string(out).compare(0, head.size(), head), 0) << out;

      svg_internal_reports = 0;
      sgml_element fresh;
      ASSERT_EQ(fresh.set_dtd(&d), 0);
      fresh.set_element(parsed.data.element, parsed.data.name_space);
      EXPECT_GT(fresh.element_to_string(out, sizeof out), 0) << out;
      EXPECT_NE(std::string(out).find("!invalid"), std::string::npos) << out;
      EXPECT_EQ(svg_internal_reports, 0);
    }
  }
  mb::set_application_log_hooks(mb::application_log_hooks{});
}
