// The HTML tidy: characters and entities repaired or reported, white space
// folded except where it is kept, block spacing and table indents, tags
// written from the element model in the chosen case, error reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/SGML/structure/sgml_tools.h"
#include "FrameWork/SGML/structure/tests/code_tools_fixture.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

using tidied = tool_run;

tidied tidy(const std::string& html, uint32_t options, bool with_log = true) {
  return run_code_tool(html, with_log, [&](sgml_tools& tools, mapped_data* document, xStringPool* pool) {
    return tools.code_tidy_html(document, pool, options);
  });
}

TEST(Tidy, CharactersAndEntities) {
  platform::ui_set_quiet(true);
  struct row {
    const char* html;
    uint32_t options;
    const char* text;
    std::vector<std::pair<int, std::string>> messages;
  } rows[] = {
      {"<p>2 > 1</p>", HTC_REWRITE_CHAR_ENTITIES, "<p>2 &gt; 1</p>", {{2, "Converted Character: 62"}}},
      {"<p>2 > 1</p>", 0, "<p>2 > 1</p>", {{4, "Unencoded Character: 62"}}},
      {"<p>a^b</p>", HTC_REWRITE_CHAR_ENTITIES, "<p>a&#94;b</p>", {{2, "Converted Character: 94"}}},
      {"<p>caf\xE9</p>", HTC_REWRITE_CHAR_ENTITIES, "<p>caf&#233;</p>", {{2, "Converted Character: 233"}}},
      {"<p>&bogus; &amp;</p>", HTC_REWRITE_CHAR_ENTITIES,
       "<p><b style=\"color:red\">?BAD_CHAR '&bogus;'?</b> &amp;</p>", {{4, "Bad Character: &bogus;"}}},
      {"<p>&bogus;</p>", 0, "<p>&bogus;</p>", {{4, "Bad Character: &bogus;"}}},
      {"<p>&#x41;&eacute;</p>", HTC_REWRITE_CHAR_ENTITIES, "<p>&#65;&eacute;</p>", {}},
      // Windows-1252 text: 0x80-0x9F through the code page.
      {"<p>\x93quoted\x94 \x80</p>", HTC_REWRITE_CHAR_ENTITIES, "<p>&#8220;quoted&#8221; &#8364;</p>",
       {{2, "Converted Character: 8220"}, {2, "Converted Character: 8221"}, {2, "Converted Character: 8364"}}},
      // UTF-8 text (its meta charset says so): one reference per character.
      {"<head><meta charset=\"utf-8\"></head><p>caf\xC3\xA9 \xE2\x82\xAC \xC3</p>", HTC_REWRITE_CHAR_ENTITIES,
       "<head><meta charset=\"utf-8\"></head><p>caf&#233; &#8364; &#195;</p>",
       {{2, "Converted Character: 233"}, {2, "Converted Character: 8364"}, {2, "Converted Character: 195"}}},
  };
  for (const row& r : rows) {
    const tidied out = tidy(r.html, r.options);
    EXPECT_EQ(out.text, r.text) << r.html;
    EXPECT_EQ(out.messages, r.messages) << r.html;
  }
  // Unencoded characters are errors and count in the result; conversions do not.
  EXPECT_EQ(tidy("<p>2 > 1 ^</p>", 0).result, 2);
  EXPECT_EQ(tidy("<p>2 > 1 ^</p>", HTC_REWRITE_CHAR_ENTITIES).result, 0);
  EXPECT_EQ(tidy("<p>2 > 1 ^</p>", 0, false).result, 0);
}

TEST(Tidy, WhiteSpaceAndBlocks) {
  struct row {
    const char* html;
    uint32_t options;
    const char* text;
  } rows[] = {
      {"<p>a\r    b</p>", HTC_TIDY_CODE_LINE_ENDINGS, "<p>a b</p>"},
      {"<p>a\r    b</p>", 0, "<p>a\r    b</p>"},
      {"<pre>a   \r  b</pre>", HTC_TIDY_CODE_LINE_ENDINGS, "<pre>a   \r  b</pre>"},
      {"<div style=\"white-space: pre\">a   \r  b</div>", HTC_TIDY_CODE_LINE_ENDINGS | HTC_TIDY_CODE_BREAKS,
       "<div style=\"white-space: pre\">a   \r  b</div>"},
      {"<div style=\"white-space: pre\"><p>a   \r  b</p></div><p>c  d</p>", HTC_TIDY_CODE_LINE_ENDINGS,
       "<div style=\"white-space: pre\"><p>a   \r  b</p></div><p>c d</p>"},
      // A top-level table after a blank line; first-level cells padded by
      // two indent steps, a nested table's by five.
      {"<p>x</p><table><tr><td>a</td><td><table><tr><td>n</td></tr></table></td></tr></table>",
       HTC_TIDY_CODE_BREAKS,
       "<p>x</p>\r\r<table>\r  <tr>\r    <td>a</td>\r    <td>\r        <table>\r        <tr>\r          <td>n</td></tr>\r"
       "  </table></td></tr>\r  </table>"},
      {"<html><head><title>T</title><style>p { x }</style></head><body><p>x</p></body></html>", HTC_TIDY_CODE_BREAKS,
       "<html>\r<head>\r  <title>T</title>\r  <style>\rp { x }\r  </style>\r</head>\r<body>\r\r<p>x</p>\r\r</body>\r"
       "</html>"},
  };
  for (const row& r : rows) EXPECT_EQ(tidy(r.html, r.options).text, r.text) << r.html;
  // Long text is rewrapped at the code width.
  std::string words;
  for (int i = 0; i < 60; ++i) words += "word ";
  const std::string wrapped =
      tidy("<p>" + words + "</p>", HTC_TIDY_CODE_LINE_ENDINGS | HTC_TIDY_CODE_WRAP).text;
  ASSERT_NE(wrapped.find('\r'), std::string::npos);
  EXPECT_LE(wrapped.find('\r'), 140u);
}

TEST(Tidy, TagsFromTheModel) {
  struct row {
    const char* html;
    uint32_t options;
    const char* text;
  } rows[] = {
      {"<P   CLASS=x>y</P>", HTC_REWRITE_CODE, "<p class=\"x\">y</p>"},
      {"<p class=x>y</p><br>", HTC_REWRITE_CODE | HTC_REWRITE_CASE_UPPER, "<P CLASS=\"x\">y</P><BR />"},
      {"<P class=x>y</P>", HTC_REWRITE_CODE | HTC_REWRITE_CASE_UPPER | HTC_REWRITE_CASE_LOWER, "<p class=\"x\">y</p>"},
      // Without rewriting a tag is kept, on one line with single spaces.
      {"<P   CLASS=x\r  id=a>y</P>", 0, "<P CLASS=x id=a>y</P>"},
      // The strict case of XHTML stays.
      {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r<html><body><p class=\"x\">y</p></body></html>",
       HTC_REWRITE_CODE | HTC_REWRITE_CASE_UPPER,
       "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r<html><body><p class=\"x\">y</p></body></html>"},
  };
  for (const row& r : rows) EXPECT_EQ(tidy(r.html, r.options).text, r.text) << r.html;

  const tidied reported = tidy("<p align=bogus>x</p>", HTC_REPORT_TAG_ERRORS | HTC_REWRITE_CODE);
  ASSERT_EQ(reported.messages.size(), 1u);
  EXPECT_EQ(reported.messages[0].first, 4);
  EXPECT_EQ(reported.messages[0].second, "Error: Attribute \"align\" - Invalid Keyword: \"bogus\" -- removed from code");
  EXPECT_EQ(reported.text, "<p>x</p>");
  const tidied kept = tidy("<p align=bogus>x</p>", HTC_REPORT_TAG_ERRORS);
  ASSERT_EQ(kept.messages.size(), 1u);
  EXPECT_EQ(kept.messages[0].second.find(" -- removed"), std::string::npos);
  EXPECT_EQ(kept.text, "<p align=bogus>x</p>");
  const tidied css = tidy("<p style=\"colr: red\">x</p>", HTC_REPORT_CSS_ERRORS | HTC_REPORT_TAG_ERRORS);
  EXPECT_EQ(css.messages.size(), 1u);

  // One run per object.
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  ASSERT_EQ(document.map_string("<p>x</p>", &flags, nullptr), 0);
  sgml_tools tools;
  tools.flags |= ST_SILENT;
  xStringPool pool;
  ASSERT_EQ(tools.code_tidy_html(&document, &pool, 0), 0);
  EXPECT_EQ(tools.code_tidy_html(&document, &pool, 0), ERROR_CONDITION);
}

}  // namespace

namespace {

// A name longer than any element's, under block spacing (which reads the
// name of every element) and the XHTML conversion.
TEST(Tidy, LongElementNames) {
  const std::string name = "x:" + std::string(300, 'n');
  const std::string html = "<p><" + name + " a=1>t</" + name + "></p>";
  const tidied out = tidy(html, HTC_TIDY_CODE_BREAKS | HTC_REWRITE_CODE);
  EXPECT_GE(out.result, 0);
  EXPECT_NE(out.text.find('t'), std::string::npos);
}

}  // namespace

// A hundred thousand unclosed tables, rows and cells: every tag is written
// once, in order, and a cell's pad stops at the pool's pad limit however deep
// the nest goes (the stack of open elements and the pads stay linear).
TEST(Tidy, DeepUnclosedTablesAreWrittenWholeWithPadsCapped) {
  platform::ui_set_quiet(true);
  constexpr int depth = 100000;
  std::string html = "<html><body>";
  for (int i = 0; i < depth; ++i) html += "<table><tr><td>";
  html += "x</body></html>";
  const tidied out = tidy(html, HTC_TIDY_CODE_BREAKS | HTC_TIDY_CODE_LINE_ENDINGS, false);
  ASSERT_GE(out.result, 0);
  auto count = [&](const std::string& word) {
    size_t n = 0;
    for (size_t at = out.text.find(word); at != std::string::npos; at = out.text.find(word, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("<table>"), static_cast<size_t>(depth));
  EXPECT_EQ(count("<tr>"), static_cast<size_t>(depth));
  EXPECT_EQ(count("<td>"), static_cast<size_t>(depth));
  const size_t last_cell = out.text.rfind("<td>");
  ASSERT_NE(last_cell, std::string::npos);
  const size_t line_start = out.text.find_last_of("\r\n", last_cell) + 1;
  EXPECT_EQ(last_cell - line_start, 510u);
  EXPECT_NE(out.text.find("x", last_cell), std::string::npos);
}
