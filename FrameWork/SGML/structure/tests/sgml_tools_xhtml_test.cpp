// The XHTML conversion: the repairs and their messages, the headers and
// the document's ends, kept namespace elements, EDGAR tags, spacing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/structure/sgml_tools.h"
#include "FrameWork/SGML/structure/tests/code_tools_fixture.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

using converted = tool_run;

converted convert(const std::string& html, uint32_t options, bool with_log = true) {
  return run_code_tool(html, with_log, [&](sgml_tools& tools, mapped_data* document, xStringPool* pool) {
    return tools.make_xhtml(document, pool, nullptr, options);
  });
}

// The body content alone, line ends as "|".
std::string body(const converted& out) {
  std::string text = out.text;
  for (char& c : text)
    if (c == '\r') c = '|';
  return text;
}

bool has_message(const converted& out, const std::string& prefix, int level = -1) {
  for (const auto& m : out.messages)
    if (m.second.rfind(prefix, 0) == 0 && (level < 0 || m.first == level)) return true;
  return false;
}

TEST(Xhtml, Repairs) {
  platform::ui_set_quiet(true);
  struct row {
    const char* html;
    const char* body;  // with HTX_NO_HEADER, line ends as "|"
    std::vector<std::string> messages;  // each the start of one message, in order
  } rows[] = {
      // Loose text gets a paragraph, closed before the next block.
      {"<body>Loose<div>x</div>", "||<p style=\"margin-top:0pt; margin-bottom:0pt\">Loose</p><div>x</div>",
       {"Default paragraph (<p> code) to uncoded data (original position 1 : 7)",
        "Paragraph forced closed (original position 1 : 12)"}},
      {"<body>a<hr>b", "||<p style=\"margin-top:0pt; margin-bottom:0pt\">a</p><hr />||<p style=\"margin-top:0pt; "
                       "margin-bottom:0pt\">b</p>",
       {"Default paragraph", "Paragraph forced closed", "Default paragraph"}},
      // Presentational elements become CSS.
      {"<body><p><font color=red>c</font></p>", "<p><span style=\"color: red\">c</span></p>", {}},
      {"<body><center><table><tr><td>a</td></tr></table></center>",
       "<div style=\"text-align: center\"><table style=\"margin-right: auto; margin-left: auto\"><tr><td "
       "style=\"margin-right: auto; margin-left: auto\">a</td></tr></table></div>",
       {}},
      {"<body><p><u>u</u><s>s</s><strike>t</strike></p>",
       "<p><span style=\"text-decoration: underline\">u</span><span style=\"text-decoration: line-through\">s</span>"
       "<span style=\"text-decoration: line-through\">t</span></p>",
       {}},
      {"<body><p><img src=a.png align=left border=1></p>",
       "<p><img src=\"a.png\" alt=\"\" style=\"border: black 1px solid; float: left; padding-right: 3px\" /></p>", {}},
      {"<body><p><img src=a.png align=middle alt=x></p>",
       "<p><img src=\"a.png\" alt=\"x\" style=\"vertical-align: middle\" /></p>", {}},
      {"<body><div align=right><p>r</p></div>",
       "<div style=\"text-align: right\"><p style=\"margin-left: auto\">r</p></div>", {}},
      {"<body><p><a name=x>y</a> <a href=\"#x\">l</a></p>",
       "<p><span id=\"x\">y</span> <a href=\"#x\">l</a></p>", {}},
      {"<body><hr noshade size=3>",
       "<hr style=\"color: #808080; background-color: #808080; height: 3px; border-width: 0\" />", {}},
      {"<body><br clear=all>", "<div style=\"clear: both\"></div>",
       {"<br> with float clear changed to <div> with clear"}},
      {"<body><p>a<br class=x>b</p>", "<p>a<br />b</p>", {"Attributes and parameters removed from <br> tag"}},
      // Entities and characters: numeric references; the XML ones stay.
      {"<body><p>&nbsp;&quot;&amp;&lt;&#65;</p>", "<p>&#160;&#34;&amp;&lt;&#65;</p>", {}},
      {"<body><p>&bogus; x</p>", "<p><b style=\"color:red\">?BAD_CHAR '&amp;bogus;'?</b> x</p>", {"Bad Character: &bogus;"}},
      {"<body><p>caf\xE9 \x93q\x94 ^</p>", "<p>caf&#233; &#8220;q&#8221; &#94;</p>",
       {"Converted Character: 233 (EDGAR xHTML compliant) (original position 1 : 10)", "Converted Character: 8220",
        "Converted Character: 8221", "Converted Character: 94"}},
      {"<body><p>a\x01" "b</p>", "<p>ab</p>", {"Bad Character: &#1;"}},
      // Cells and rows left open.
      {"<body><table><tr><td>a<td>b</table>", "<table><tr><td>a</td><td>b</td></tr>|</table>",
       {"Table cell forced closed", "Table cell forced closed", "Table row forced closed"}},
      {"<body><table><tr><th>a<th>b</tr></table>", "<table><tr><th>a</th><th>b</th></tr></table>",
       {"Table cell forced closed", "Table cell forced closed"}},
      // Structure: extra BODY and HTML, stray and unmatched ends, head tags.
      {"<body><body><p>x</p>", "<p>x</p>", {"Document already as a body, removed extra <body> tag"}},
      {"<body><p>x</p><html>", "<p>x</p>", {"Document already as <html> tag, removed extra <html> tag"}},
      {"<body><p>x</p></span>", "<p>x</p>", {"Unmatched close tag </span> (original position"}},
      {"<body><title>t</title><p>x</p>", "||<p style=\"margin-top:0pt; margin-bottom:0pt\">t</p><p>x</p>",
       {"Document <title> is out of context", "If there is text in the <title> it was not removed",
        "Default paragraph", "Document </title> is out of context", "Paragraph forced closed"}},
      {"<body><div><p>x</div>", "<div><p>x</p></div>", {}},
      {"<body><div><span>x", "<div><span>x</span></div>",
       {"Element <span> never closed (original position 1 : 12)", "Element <div> never closed (original position 1 : 7)"}},
  };
  for (const row& r : rows) {
    const converted out = convert(r.html, HTX_NO_HEADER);
    EXPECT_EQ(body(out), r.body) << r.html;
    ASSERT_EQ(out.messages.size(), r.messages.size()) << r.html << "\n" << (out.messages.empty() ? "" : out.messages[0].second);
    for (size_t i = 0; i < r.messages.size(); ++i)
      EXPECT_EQ(out.messages[i].second.rfind(r.messages[i], 0), 0u) << r.html << ": " << out.messages[i].second;
  }
}

// An attribute name the HTML reader keeps but XML cannot hold is dropped.
TEST(Xhtml, AttributeNamesXmlCannotHold) {
  platform::ui_set_quiet(true);
  for (const char* html : {"<html><body bgcolor}white title=t><p>z</p></body></html>",
                           "<html><body><p x}y title=t>z</p></body></html>",
                           "<html><body a}!:zq=\"u\" title=t><p>z</p></body></html>",
                           "<html><body><p a}!:zq=\"u\" title=t>z</p></body></html>"}) {
    const converted out = convert(html, 0);
    EXPECT_EQ(out.text.find('}'), std::string::npos) << out.text;
    EXPECT_EQ(out.text.find("zq"), std::string::npos) << out.text;
    EXPECT_NE(out.text.find("title=\"t\""), std::string::npos) << out.text;
  }
}

// The body start tag, written from the document's own, holds each
// attribute once: the first of a repeat stays.
TEST(Xhtml, RepeatedBodyAttributesAreWrittenOnce) {
  platform::ui_set_quiet(true);
  for (uint32_t options : {0u, static_cast<unsigned>(HTX_IXBRL_NAMESPACE)}) {
    const converted out =
        convert("<html><body xmlns=\"urn:a\" xmlns=\"urn:b\" title=t TITLE=u data-x=1 data-X=2><p>z</p></body></html>",
                options);
    const size_t body = out.text.find("<body");
    ASSERT_NE(body, std::string::npos) << out.text;
    const std::string tag = out.text.substr(body, out.text.find('>', body) - body);
    EXPECT_EQ(tag.find("urn:b"), std::string::npos) << tag;
    EXPECT_EQ(tag.find("title=\"u\""), std::string::npos) << tag;
    EXPECT_EQ(tag.find("data-x=\"2\""), std::string::npos) << tag;
    EXPECT_NE(tag.find("title=\"t\""), std::string::npos) << tag;
  }
  // A namespace declaration repeated in another case is one declaration too.
  for (uint32_t options : {0u, static_cast<unsigned>(HTX_IXBRL_NAMESPACE)}) {
    const converted out = convert("<html><body xmlns=\"urn:a\" XMLNS=\"urn:b\">x</body></html>", options);
    const size_t body = out.text.find("<body");
    ASSERT_NE(body, std::string::npos) << out.text;
    const std::string tag = out.text.substr(body, out.text.find('>', body) - body);
    EXPECT_EQ(tag.find("urn:b"), std::string::npos) << tag;
  }
}

TEST(Xhtml, HeaderAndEnds) {
  // The XHTML header: declaration, DOCTYPE, namespace, the clean head.
  converted out = convert("<html><head><title>T</title><meta charset=\"utf-8\"></head><body><p>x</p>", 0);
  EXPECT_EQ(out.text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 "
                           "Transitional//EN\" \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r<html "
                           "xmlns=\"http://www.w3.org/1999/xhtml\">",
                           0),
            0u)
      << out.text;
  EXPECT_NE(out.text.find("<title>T</title>"), std::string::npos);
  EXPECT_EQ(out.text.find("charset"), std::string::npos);  // the declaration names the encoding
  // The head's style sheets stay, as XML character data.
  out = convert("<html><head><style media=print>p { font: 10pt \"A&B\" } a < b</style></head><body><p>x</p>", 0);
  EXPECT_NE(out.text.find("     <style type=\"text/css\" media=\"print\">\rp { font: 10pt \"A&amp;B\" } a &lt; b\r"
                          "     </style>\r</head>"),
            std::string::npos)
      << out.text;
  // Missing ends are added, each with its message.
  EXPECT_NE(out.text.find("<p>x</p>\r\r</body>\r</html>\r"), std::string::npos) << out.text;
  EXPECT_TRUE(has_message(out, "Corrected missing </body> tag", 3));
  EXPECT_TRUE(has_message(out, "Corrected missing </html> tag", 3));
  EXPECT_EQ(out.result, 2);
  // A document that ends itself gets no second end; a stray end is dropped.
  out = convert("<html><body><p>x</p></body></body></html>", 0);
  EXPECT_EQ(out.text.find("</body>"), out.text.rfind("</body>"));
  EXPECT_TRUE(has_message(out, "Document body already closed, removed extra </body> tag"));
  // Without a header: the body content only.
  out = convert("<html><head><title>T</title></head><body><p>x</p></body></html>", HTX_NO_HEADER);
  EXPECT_EQ(out.text, "<p>x</p>");
  // The Inline XBRL header: no DOCTYPE, the built-in prefixes, and the
  // document's own declarations for prefixes the list does not bind; its
  // elements are kept.
  out = convert("<html xmlns:dei=\"http://xbrl.sec.gov/dei/2022\"><body><p><ix:nonNumeric name=\"dei:X\" "
                "contextRef=\"c\">v</ix:nonNumeric></p></body></html>",
                HTX_IXBRL_NAMESPACE);
  EXPECT_EQ(out.text.find("<!DOCTYPE"), std::string::npos);
  for (const char* ns : {"xmlns=\"http://www.w3.org/1999/xhtml\"", "xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\"",
                         "xmlns:xbrli=", "xmlns:link=", "xmlns:ixt=", "xmlns:dei=\"http://xbrl.sec.gov/dei/2022\""})
    EXPECT_NE(out.text.find(ns), std::string::npos) << ns;
  EXPECT_NE(out.text.find("<p><ix:nonNumeric name=\"dei:X\" contextRef=\"c\">v</ix:nonNumeric></p>"), std::string::npos)
      << out.text;
  // Kept elements are written in XML form (values quoted and escaped, an
  // attribute once, undeclared prefixes dropped) and nest like the others.
  out = convert("<body><div><ix:nonFraction name=dei:X scale=3 scale=4 a=\"x&y<\" foo:bar=1 xsi:nil>1</div>"
                "</ix:nonFraction><ix:exclude/>",
                HTX_IXBRL_NAMESPACE);
  EXPECT_NE(out.text.find("<div><ix:nonFraction name=\"dei:X\" scale=\"3\" a=\"x&amp;y&lt;\">1</ix:nonFraction></div>"
                          "<ix:exclude/>"),
            std::string::npos)
      << out.text;
  EXPECT_TRUE(has_message(out, "Unmatched close tag </ix:nonFraction>"));
  // What follows the document's ends stays inside the body.
  out = convert("<html><body><p>x</p></body></html>after", 0);
  EXPECT_NE(out.text.find("<p>x</p>\r\r<p style=\"margin-top:0pt; margin-bottom:0pt\">after</p>\r\r</body>\r</html>\r"),
            std::string::npos)
      << out.text;
  // Under the XHTML header the undeclared prefix goes, its text stays.
  out = convert("<body><p><ix:nonNumeric name=\"a\">v</ix:nonNumeric></p>", HTX_NO_HEADER);
  EXPECT_EQ(out.text, "<p>v</p>");
  // A caller's list replaces the built-in ones.
  nsd_entry_s list[2] = {};
  std::snprintf(list[0].uri, sizeof list[0].uri, "%s", "urn:own");
  mapped_data document;
  uint64_t flags = 0;
  ASSERT_EQ(document.map_string("<body><p>x</p>", &flags, nullptr), 0);
  sgml_tools tools;
  xStringPool pool;
  ASSERT_EQ(tools.make_xhtml(&document, &pool, list, 0), 0);
  pool.terminate();
  const std::string text = pool.get_string_pointer(0);
  EXPECT_NE(text.find("<html xmlns=\"urn:own\">"), std::string::npos) << text;
  EXPECT_EQ(text.find("<!DOCTYPE"), std::string::npos);
  // One run per object.
  xStringPool again;
  EXPECT_EQ(tools.make_xhtml(&document, &again, nullptr, 0), ERROR_CONDITION);
  EXPECT_EQ(tools.make_xhtml(nullptr, &again, nullptr, 0) < 0, true);
}

TEST(Xhtml, EdgarTags) {
  struct row {
    const char* html;
    uint32_t options;
    const char* body;
  } rows[] = {
      // Revision marks: a redline span around text, or the paragraph itself.
      {"<body><table><tr><td>a&ltR&gtb&lt/R&gt</td></tr></table>", HTX_UPDATE_EDGAR_R_TAGS,
       "<table><tr><td>a<span style=\"-sec-ix-redline: true\">b</span></td></tr></table>"},
      {"<body><R><p>b</p></R>", HTX_UPDATE_EDGAR_R_TAGS, "<p style=\"-sec-ix-redline: true\">b</p>"},
      // Removed: the marks and EDGAR's own tags (their text stays).
      {"<body><p>a&ltR&gtb&lt/R&gt</p>", HTX_REMOVE_EDGAR_TAGS, "<p>ab</p>"},
      {"<body><page><p>a</p><cik>1</cik>", HTX_REMOVE_EDGAR_TAGS,
       "<p>a</p>||<p style=\"margin-top:0pt; margin-bottom:0pt\">1</p>"},
  };
  for (const row& r : rows) EXPECT_EQ(body(convert(r.html, r.options | HTX_NO_HEADER)), r.body) << r.html;
  const converted out = convert("<body><cik>1</cik>", HTX_REMOVE_EDGAR_TAGS | HTX_NO_HEADER);
  EXPECT_TRUE(has_message(out, "EDGAR revision '<cik>' removed (original position 1 : 7)", 2));
  EXPECT_TRUE(has_message(out, "There may be associated EDGAR data that was NOT removed", 3));
}

TEST(Xhtml, SpacingAndWrap) {
  // Block spacing as the tidy's; white space folded, kept in PRE.
  const converted out =
      convert("<body><div>a\r   b</div><pre>x   \r  y</pre>", HTX_NO_HEADER | HTX_TIDY_CODE_BREAKS |
                                                                HTX_TIDY_CODE_LINE_ENDINGS);
  EXPECT_EQ(body(out), "<div>a b</div>||<pre>x   |  y</pre>");
  std::string words;
  for (int i = 0; i < 60; ++i) words += "word ";
  const std::string wrapped =
      convert("<body><p>" + words + "</p>", HTX_NO_HEADER | HTX_TIDY_CODE_LINE_ENDINGS | HTX_TIDY_CODE_WRAP).text;
  ASSERT_NE(wrapped.find('\r'), std::string::npos);
  EXPECT_LE(wrapped.find('\r'), 140u);
}

}  // namespace

// A reference to a character XML cannot hold goes from an attribute value
// as from text; others stay as written.
TEST(Xhtml, ValueReferencesXmlCannotHold) {
  platform::ui_set_quiet(true);
  const struct {
    const char* value;
    const char* written;
  } rows[] = {{"#to&#7;p", "href=\"#top\""}, {"a&#x1;q", "href=\"aq\""}, {"a&#65;", "href=\"a&#65;\""},
              {"a&amp;r", "href=\"a&amp;r\""}, {"&#0;&#9;", "href=\"&#9;\""}};
  for (const auto& row : rows) {
    const converted out = convert(std::string("<html><body><p><a href='") + row.value + "'>k</a></p></body></html>", 0);
    EXPECT_NE(out.text.find(row.written), std::string::npos) << row.value << "\n" << out.text;
  }
}

// References in the values of the document's own namespace declarations,
// kept beside the Inline XBRL list: XML knows none but its five and numeric
// ones, so an HTML entity becomes its character and an unknown one is text.
TEST(Xhtml, NamespaceValueReferences) {
  platform::ui_set_quiet(true);
  const struct {
    const char* value;
    const char* written;
  } rows[] = {{"http://q/a&apid;b", "xmlns:q=\"http://q/a&#8779;b\""},
              {"http://q/a&nbsp;b", "xmlns:q=\"http://q/a&#160;b\""},
              {"http://q/a&zqxw;b", "xmlns:q=\"http://q/a&amp;zqxw;b\""},
              {"http://q/a&amp;b&#65;", "xmlns:q=\"http://q/a&amp;b&#65;\""},
              {"http://q/a&b<c", "xmlns:q=\"http://q/a&amp;b&lt;c\""}};
  for (const auto& row : rows) {
    const converted out = convert(std::string("<html xmlns:q=\"") + row.value + "\"><body><p>k</p></body></html>",
                                  HTX_IXBRL_NAMESPACE);
    EXPECT_NE(out.text.find(row.written), std::string::npos) << row.value << "\n" << out.text;
    // The same value on an element of a declared prefix, kept as written.
    const converted kept = convert(std::string("<html><body><p><ix:nonNumeric name=\"") + row.value +
                                       "\">k</ix:nonNumeric></p></body></html>",
                                   HTX_IXBRL_NAMESPACE);
    const std::string attribute = std::string(row.written).replace(0, 7, "name");
    EXPECT_NE(kept.text.find(attribute), std::string::npos) << row.value << "\n" << kept.text;
  }
}

// Comments before the head, closed or not, and words inside them that look
// like the head's own tags: the head and body are still written, and the
// result is XML.
TEST(Xhtml, CommentsBeforeTheHead) {
  platform::ui_set_quiet(true);
  for (const char* html : {"<?xml version=\"1.0\"?>\r<!--x\r<html><title>t</title><p>a</p>",
                           "<!-- <title>q</title> <head> --><html><head><title>t</title></head><body>b</body></html>"}) {
    for (uint32_t options : {0u, static_cast<unsigned>(HTX_IXBRL_NAMESPACE)}) {
      const converted out = convert(html, options);
      EXPECT_NE(out.text.find("<head>"), std::string::npos) << html << "\n" << out.text;
      EXPECT_NE(out.text.find("<body"), std::string::npos) << html << "\n" << out.text;
    }
  }
}
