// HTML text tests: texts taken for HTML or not, element names of tags, and
// the element-name helper they share.
#include "FrameWork/Support/strings/xstring_html.h"

#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"

TEST(IsHtml, TextsAndTags) {
  struct row {
    const char* text;
    int expected;
  };
  const row rows[] = {
      {"<HTML><body>", 1},
      {"<x:div>", 1},  // the namespace prefix is dropped
      {"<foo>", 0},
      {"a < z > c", 0},
      {"a < b > c", 1},  // b is a listed element
      {"plain text only", 0},
      {"", 0},
      {"</p>", 0},                  // closing tags do not count
      {"<!-- comment --> <p>", 1},  // the comment is no element, the p is
      {"<br/>", 1},
      {"<td\tclass='x'>", 1},
      {"<super>", 1},
  };
  for (const row& r : rows) EXPECT_EQ(xString::is_html(r.text), r.expected) << r.text;
  EXPECT_EQ(xString::is_html(nullptr), 0);
}

TEST(IsHtml, OnlyTheFirstTokensAreLookedAt) {
  std::string early, late;
  for (int i = 0; i < 50; ++i) early += "w ";
  late = early + "w w w w ";
  EXPECT_EQ(xString::is_html((early + "<p>").c_str()), 1);
  EXPECT_EQ(xString::is_html((late + "<p>").c_str()), 0);
}

TEST(IsHtmlBlockElement, TagsAndNames) {
  struct row {
    const char* text;
    int expected;
  };
  const row rows[] = {
      {"</TD>", 1}, {"td", 1}, {"<span", 1}, {"<section>", 0}, {"/H1", 1}, {"", 0}, {"<", 0}, {"x<p>", 0},
  };
  for (const row& r : rows) EXPECT_EQ(xString::is_html_block_element(r.text), r.expected) << r.text;
}

TEST(SgmlGetElement, Names) {
  char name[8];
  int position = 0;
  EXPECT_EQ(xString::sgml_get_element("  <div class=x>", &position, name, 8), 0);
  EXPECT_STREQ(name, "div");
  EXPECT_EQ(position, 6);
  EXPECT_EQ(xString::sgml_get_element("</b>", nullptr, name, 8), 0);
  EXPECT_STREQ(name, "/b");
  EXPECT_EQ(xString::sgml_get_element("<br/>", nullptr, name, 8), 0);
  EXPECT_STREQ(name, "br");
  EXPECT_EQ(xString::sgml_get_element("x<b>", nullptr, name, 8), ERROR_EOD);
  EXPECT_EQ(xString::sgml_get_element("<blockquote>", nullptr, name, 8), ERROR_OVERFLOW);
  EXPECT_STREQ(name, "blockqu");
  position = 9;
  EXPECT_EQ(xString::sgml_get_element("<b>", &position, name, 8), ERROR_PARAMETER);
}
