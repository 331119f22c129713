// Applying a palette to elements: pass order (universal, element, class,
// then the element's own values), whole-text CLASS matching, #id rules
// never applied, the font shorthand's reset, colours written as text, and
// slots that failed validation left out.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/SGML/css/tests/css_palette_fixture.h"
#include "FrameWork/Support/core/result_codes.h"

using css_test::PaletteFixture;

namespace {

constexpr uint32_t font_style = 0x70000079u;
constexpr uint32_t font_weight = 0x70000082u;
constexpr uint32_t line_height = 0x700000A7u;
constexpr uint32_t class_attribute = 0x30000081u;

}  // namespace

class CascadeTest : public PaletteFixture {
 protected:
  void SetUp() override {
    PaletteFixture::SetUp();
    palette.set_sgml_access_class(nullptr);
    element.set_dtd(palette.access->get_dtd());
  }
  void sheet(const std::string& text) { ASSERT_EQ(load(palette, text), 0); }
  // An element of the name with an optional class and inline style.
  void make(const char* name, const char* class_text = nullptr, const char* style = nullptr) {
    element.clear_element(element_token(palette, name));
    if (class_text) element.set_parameter(class_attribute, class_text, -1);
    if (style) element.css_string_to_declaration(style, nullptr, nullptr, 0);
  }
  // A colour as "#RRGGBB", whether kept as a word or as a name.
  std::string colour_of(uint32_t token) {
    uint32_t rgb = 0;
    if (element.get_parameter(token, &rgb, 0xFFFFFFFFu) < 0) return "none";
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    return hex;
  }
  css palette;
  sgml_element element;
};

TEST_F(CascadeTest, PassOrderDecidesWithoutSpecificity) {
  sheet("* {color: red} p {color: blue} .x {color: green}");
  struct case_ {
    const char* class_text;
    const char* style;
    const char* result;
  };
  const case_ cases[] = {
      {"x", "color: black", "#000000"},
      {"x", nullptr, "#008000"},
      {nullptr, nullptr, "#0000FF"},
      {"y", nullptr, "#0000FF"},
  };
  for (const case_& c : cases) {
    make("p", c.class_text, c.style);
    ASSERT_EQ(palette.apply_palette_to_element(&element, nullptr), 0);
    EXPECT_EQ(colour_of(color), c.result) << (c.class_text ? c.class_text : "-") << " " << (c.style ? c.style : "-");
  }
}

TEST_F(CascadeTest, LaterRulesWinWithinAPass) {
  sheet("p {color: red} p {color: blue; margin-top: 2pt} p {margin-top: 3pt}");
  make("p");
  ASSERT_EQ(palette.apply_palette_to_element(&element, nullptr), 0);
  uint32_t word = 0;
  ASSERT_EQ(element.get_parameter(margin_top, &word), 0);
  EXPECT_EQ(word, 0x8000012Cu);
  EXPECT_EQ(colour_of(color), "#0000FF");
}

TEST_F(CascadeTest, ClassMatchesTheWholeAttributeText) {
  sheet(".x {color: red} .x.y {color: blue} p.x y {margin-top: 1pt}");
  make("p", "x y");
  EXPECT_EQ(palette.apply_palette_to_element(&element, nullptr), ERROR_EOD);
  make("p", "y");
  // ".x.y" is two parts: the class y part matches a "y" text.
  EXPECT_EQ(palette.apply_palette_to_element(&element, nullptr), 0);
  EXPECT_EQ(colour_of(color), "#0000FF");
}

TEST_F(CascadeTest, IdRulesNeverApply) {
  sheet("#main {color: red} p#main {color: blue}");
  make("p");
  element.set_parameter(0x300000A3u, "main", -1);
  EXPECT_EQ(palette.apply_palette_to_element(&element, nullptr), ERROR_EOD);
  int rule = 0;
  EXPECT_EQ(palette.apply_find_element_id(&rule, element.data.element, "main"), ERROR_EOD);
}

TEST_F(CascadeTest, NoMatchLeavesTheElementAsItWas) {
  sheet("h1 {color: red}");
  make("p", "x", "color: black; margin-top: 1pt");
  const int count = element.data.parameter_count;
  EXPECT_EQ(palette.apply_palette_to_element(&element, nullptr), ERROR_EOD);
  EXPECT_EQ(element.data.parameter_count, count);
  EXPECT_EQ(colour_of(color), "#000000");
  css empty;
  EXPECT_EQ(empty.apply_palette_to_element(&element, nullptr), ERROR_EOD);
}

TEST_F(CascadeTest, EveryPartOfTheFirstComponentCounts) {
  // "div p" applies to div and to p; "em, h1" only through its first component.
  sheet("div p {margin-top: 1pt} em, h1 {color: red}");
  for (const char* name : {"div", "p"}) {
    make(name);
    EXPECT_EQ(palette.apply_palette_to_element(&element, nullptr), 0) << name;
    uint32_t word = 0;
    EXPECT_EQ(element.get_parameter(margin_top, &word), 0) << name;
  }
  make("h1");
  EXPECT_EQ(palette.apply_palette_to_element(&element, nullptr), ERROR_EOD);
}

TEST_F(CascadeTest, FontShorthandDropsEarlierFontLonghands) {
  sheet("p {font-style: italic; line-height: 2} p {font: bold 12pt serif}");
  make("p");
  ASSERT_EQ(palette.apply_palette_to_element(&element, nullptr), 0);
  uint32_t word = 0;
  EXPECT_EQ(element.get_parameter(font_style, &word), ERROR_EOD);
  EXPECT_EQ(element.get_parameter(line_height, &word), ERROR_EOD);
  EXPECT_EQ(element.get_parameter(font_weight, &word), 0);
}

TEST_F(CascadeTest, FailedSlotsAreNotApplied) {
  sheet("p {color: nosuchcolour; margin-top: 1pt}");
  make("p");
  ASSERT_EQ(palette.apply_palette_to_element(&element, nullptr), 0);
  uint32_t word = 0;
  EXPECT_EQ(element.get_parameter(color, &word), ERROR_EOD);
  EXPECT_EQ(element.get_parameter(margin_top, &word), 0);
}

TEST_F(CascadeTest, ColoursArePutAsText) {
  sheet("p {color: #102030; background-color: navy}");
  make("p");
  ASSERT_EQ(palette.apply_palette_to_element(&element, nullptr), 0);
  char text[64] = "";
  element.get_parameter(color, text, sizeof text);
  EXPECT_STREQ(text, "#102030");
  element.get_parameter(0x70000016u, text, sizeof text);
  EXPECT_STREQ(text, "navy");
}

TEST_F(CascadeTest, EditedDeclarationReplacesTheRules) {
  sheet("p {color: red} h1 {color: blue}");
  sgml_element edited;
  edited.set_dtd(palette.access->get_dtd());
  ASSERT_EQ(palette.string_to_declaration("margin-top: 4pt", &edited.data), 0);
  // Grow the heap well past its first block so that it moves.
  for (int i = 0; i < 50; ++i) ASSERT_EQ(palette.write_declaration_to_heap(1, &edited), 0);
  ASSERT_EQ(palette.write_declaration_to_heap(0, &edited), 0);
  make("p");
  ASSERT_EQ(palette.apply_palette_to_element(&element, nullptr), 0);
  uint32_t word = 0;
  EXPECT_EQ(element.get_parameter(color, &word), ERROR_EOD);
  EXPECT_EQ(element.get_parameter(margin_top, &word), 0);
  EXPECT_EQ(word, 0x80000190u);
  EXPECT_EQ(palette.write_declaration_to_heap(2, &edited), ERROR_PARAMETER);
}
