// Page rules: the standard styles, the rule text written for a style and
// read back (shorthands written, longhands read), the tags a rule must
// have, and merging the styles of several rules.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/page_rule.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

constexpr uint32_t pt(int points) { return 0x80000000u | static_cast<uint32_t>(points * 100); }
constexpr uint32_t word_auto = 0x380000F8u;

class PageRule : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(access.set_dtd(4), 0); }

  // The writer may change the style (auto margins it does not write).
  std::string write(rule_style_s& style) {
    std::string out(4096, '\0');
    EXPECT_EQ(rule.create_rule_text(&style, out.data(), &access, static_cast<int>(out.size())), 0);
    return out.c_str();
  }
  int read(const std::string& text, rule_style_s* style, edit_area_s* area = nullptr) {
    EXPECT_EQ(access.set_string(text.c_str()), 0);
    rule.access = &access;
    return rule.read_rule_text(style, area);
  }

  sgml_access access;
  page_rule rule;
};

rule_style_s standard(int number) {
  rule_style_s s;
  EXPECT_EQ(page_rule::load_standard_style(number, &s), 0);
  return s;
}

void expect_same(const rule_style_s& a, const rule_style_s& b) {
  EXPECT_EQ(a.style_number, b.style_number);
  EXPECT_EQ(a.alignment, b.alignment);
  EXPECT_EQ(a.line_gap, b.line_gap);
  EXPECT_EQ(a.width, b.width);
  EXPECT_STRCASEEQ(a.color, b.color);
  EXPECT_EQ(a.line_style, b.line_style);
  EXPECT_EQ(a.top_width, b.top_width);
  EXPECT_EQ(a.bottom_width, b.bottom_width);
  EXPECT_EQ(a.margin_left, b.margin_left);
  EXPECT_EQ(a.margin_right, b.margin_right);
  EXPECT_EQ(a.margin_top, b.margin_top);
  EXPECT_EQ(a.margin_bottom, b.margin_bottom);
}

TEST(PageRuleStyles, StandardStylesAndInitialization) {
  rule_style_s s = standard(7);
  EXPECT_EQ(s.style_number, 7);
  EXPECT_EQ(s.line_style, 3);
  EXPECT_EQ(s.top_width, pt(4));
  EXPECT_EQ(s.bottom_width, pt(2));
  EXPECT_EQ(s.margin_top, pt(12));
  EXPECT_EQ(s.margin_left, RULE_NOT_GIVEN);
  EXPECT_EQ(s.line_gap, pt(1));
  EXPECT_STREQ(s.color, "Black");
  EXPECT_EQ(standard(3).width, 0x180009C4u);
  EXPECT_EQ(standard(3).alignment, 1);

  for (int bad : {13, -1}) {
    rule_style_s t = standard(2);
    EXPECT_EQ(page_rule::load_standard_style(bad, &t), ERROR_SOFT);
    EXPECT_EQ(t.style_number, 0);
    EXPECT_EQ(t.width, RULE_NOT_GIVEN);
    EXPECT_STREQ(t.color, "");
  }
}

TEST_F(PageRule, StandardStylesReadBackAsWritten) {
  for (int n = 0; n < RULE_STANDARD_STYLES; ++n) {
    SCOPED_TRACE(n);
    rule_style_s wrote = standard(n);
    const std::string text = write(wrote);
    rule_style_s back;
    ASSERT_EQ(read(text, &back), 0) << text;
    // Nothing records the style number, and one line writes no bottom border.
    wrote.style_number = 0;
    if (wrote.line_style < 3) wrote.bottom_width = RULE_NOT_GIVEN;
    expect_same(back, wrote);
  }
}

TEST_F(PageRule, TextOfACentredRule) {
  rule_style_s centred = standard(1);
  const std::string text = write(centred);
  EXPECT_EQ(text.rfind("<!-- Field: Rule-Page -->", 0), 0u) << text;
  EXPECT_NE(text.find("&nbsp;"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 38), "</DIV></DIV><!-- Field: /Rule-Page -->") << text;
  // The outer margins collapse into one declaration, the top border into another.
  EXPECT_NE(text.find("margin: 3pt auto"), std::string::npos) << text;
  EXPECT_NE(text.find("border-top:"), std::string::npos) << text;
  EXPECT_EQ(text.find("border-bottom"), std::string::npos) << text;
  EXPECT_NE(text.find("font-size: 1pt"), std::string::npos) << text;
}

TEST_F(PageRule, AutoMarginsAndLineStyles) {
  // Left-aligned with an auto left margin: none written, none kept.
  rule_style_s left = standard(0);
  left.margin_left = word_auto;
  std::string text = write(left);
  EXPECT_EQ(left.margin_left, RULE_NOT_GIVEN);
  EXPECT_EQ(text.find("margin-left"), std::string::npos) << text;

  // Right-aligned: an auto left margin, the right one as given.
  rule_style_s right = standard(4);
  right.alignment = 2;
  right.margin_right = pt(2);
  rule_style_s back;
  text = write(right);
  ASSERT_EQ(read(text, &back), 0);
  EXPECT_EQ(back.alignment, 2);
  EXPECT_EQ(back.margin_left, RULE_NOT_GIVEN);
  EXPECT_EQ(back.margin_right, pt(2));

  struct line_case {
    int line_style;
    const char* border;  // the border style written
    bool bottom;
    const char* font_size;
  };
  const line_case cases[] = {
      {1, "dotted", false, "1pt"}, {4, "dotted", true, "5pt"}, {2, "dashed", false, "1pt"},
      {5, "dashed", true, "5pt"},  {3, "solid", true, "5pt"},
      // Above 5: a keyword word is the border style itself, anything else solid; both draw two lines.
      {0x38000007, "groove", true, "5pt"}, {99, "solid", true, "5pt"},
  };
  for (const line_case& c : cases) {
    SCOPED_TRACE(c.line_style);
    rule_style_s s = standard(0);
    s.line_style = c.line_style;
    s.line_gap = pt(5);
    text = write(s);
    EXPECT_NE(text.find(c.border), std::string::npos) << text;
    EXPECT_EQ(text.find("border-bottom") != std::string::npos, c.bottom) << text;
    EXPECT_NE(text.find(std::string("font-size: ") + c.font_size), std::string::npos) << text;
  }

  // A double rule whose gap is not given writes no font size, and reads
  // back with the gap still not given.
  rule_style_s no_gap = standard(6);
  no_gap.line_gap = RULE_NOT_GIVEN;
  text = write(no_gap);
  EXPECT_EQ(text.find("font-size"), std::string::npos) << text;
  EXPECT_EQ(text.find("default"), std::string::npos) << text;
  ASSERT_EQ(read(text, &back), 0);
  EXPECT_EQ(back.line_gap, RULE_NOT_GIVEN);
  EXPECT_EQ(back.line_style, 3);
}

TEST_F(PageRule, ReadingLineStylesAndAlignment) {
  struct read_case {
    const char* inner_style;
    int line_style;
  };
  const read_case cases[] = {
      {"border-top: 2pt solid red; border-bottom-width: 1pt", 3},
      {"border-top: 2pt solid red", 0},
      {"border-top: 2pt dashed red; border-bottom-width: 1pt", 5},
      {"border-top: 2pt dotted red", 1},
      {"border-top-style: none; border-bottom-width: 1pt", 3},
  };
  for (const read_case& c : cases) {
    SCOPED_TRACE(c.inner_style);
    const std::string text = std::string("<!-- Field: Rule-Page -->\r\n<div align=center>\r\n<div style=\"") +
                             c.inner_style + "\">&nbsp;</div>\r\n</div>\r\n<!-- Field: /Rule-Page -->";
    rule_style_s s;
    edit_area_s area{};
    ASSERT_EQ(read(text, &s, &area), 0);
    EXPECT_EQ(s.line_style, c.line_style);
    EXPECT_EQ(s.alignment, 1);  // from ALIGN
    EXPECT_EQ(s.width, RULE_NOT_GIVEN);
    EXPECT_EQ((std::vector<int>{area.start_x, area.start_y, area.end_x, area.end_y}),
              (std::vector<int>{0, 0, 26, 4}));
  }
}

TEST_F(PageRule, TagsThatAreNoRule) {
  struct bad_case {
    const char* text;
    int result;
  };
  const bad_case cases[] = {
      {"<div><div>&nbsp;</div></div><!-- x -->", ERROR_SYNTAX},                 // no opening comment
      {"<!-- a --><p><div></div></div><!-- b -->", ERROR_SYNTAX},               // another element
      {"<!-- a --><div><b>x</b><div></div></div><!-- b -->", ERROR_SYNTAX},      // tags between the blocks
      {"<!-- a --><div><div></div></div>", ERROR_SYNTAX},                       // ends early
      {"<!-- a --> text <div>\r\n<div> x </div> y </div><!-- b -->", 0},         // text is passed over
  };
  for (const bad_case& c : cases) {
    SCOPED_TRACE(c.text);
    rule_style_s s;
    EXPECT_EQ(read(c.text, &s), c.result);
  }
}

TEST(PageRuleNoAccess, InternalErrorWithoutABundle) {
  page_rule rule;
  rule_style_s s = standard(0);
  char text[64] = "untouched";
  EXPECT_EQ(rule.create_rule_text(&s, text, nullptr, sizeof text), ERROR_CONDITION);
  EXPECT_STREQ(text, "untouched");
  EXPECT_EQ(rule.read_rule_text(&s, nullptr), ERROR_CONDITION);
}

TEST_F(PageRule, BufferTooSmall) {
  rule_style_s s = standard(6);
  char text[100];
  EXPECT_EQ(rule.create_rule_text(&s, text, &access, sizeof text), ERROR_OVERFLOW);
}

TEST(PageRuleMerge, ColourDiffersThenApplied) {
  rule_style_s merged = standard(6);
  rule_style_s other = standard(6);
  std::strcpy(other.color, "Red");
  ASSERT_EQ(page_rule::merge_in_props(&other, &merged), 0);
  EXPECT_STREQ(merged.color, "(mixed)");
  rule_style_s expected = standard(6);
  std::strcpy(expected.color, "(mixed)");
  expect_same(merged, expected);

  // The same colour in another case is no difference; other members become -2.
  rule_style_s again = standard(6);
  rule_style_s wider = standard(6);
  std::strcpy(wider.color, "BLACK");
  wider.width = 0x18001388u;
  wider.line_style = 0;
  page_rule::merge_in_props(&wider, &again);
  EXPECT_STREQ(again.color, "Black");
  EXPECT_EQ(again.width, RULE_DIFFERS);
  EXPECT_EQ(again.line_style, -2);
  EXPECT_EQ(again.top_width, pt(2));

  // Applying the first merge changes everything but the third one's colour.
  rule_style_s third = standard(12);
  std::strcpy(third.color, "Green");
  third.style_number = 40;
  ASSERT_EQ(page_rule::merge_apply_props(&merged, &third), 0);
  rule_style_s want = standard(6);
  std::strcpy(want.color, "Green");
  want.style_number = 40;
  expect_same(third, want);
}

}  // namespace
