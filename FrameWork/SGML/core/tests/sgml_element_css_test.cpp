// CSS declarations in elements: what the parser hands to the DTD's CSS
// validator and which errors it adds, the shorthands built on writing, the
// declaration text written back, and the quoting helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

namespace {

// What the parser handed over, as "name=value" (unknown names with a "?").
std::vector<std::string> handed;

// Stores each value as text in a new slot (or, given the value 1 for the
// counter, in its token's slot), as the CSS model's validator does with the
// words it makes.
int recording_validator(sgml_element* e, uint32_t token, char* value, int* slot, int) {
  char name[DTD_NAME_BUFFER] = "";
  if ((token >> 24) == 0xF9) {
    std::string stored = "?";
    const char* text = e->get_string_pointer(token);
    handed.push_back(stored + (text ? text : "") + "=" + value);
  } else {
    e->sgml_dtd->token_to_property(token, name);
    handed.push_back(std::string(name) + "=" + value);
  }
  uint32_t word = 0;
  if (e->put_string(value, &word) < 0) return ERROR_OVERFLOW;
  // The value 1 in place of a counter stores by token, in the slot the
  // token already has.
  if (slot == reinterpret_cast<int*>(1)) return sgml_element::set_parameter(&e->data, token, word) < 0 ? ERROR_OVERFLOW : 0;
  int index = sgml_data::get_parameter_last_slot(&e->data);
  if (index < 0) return index;
  e->data.parameters[index].token = token;
  e->data.parameters[index].value = word;
  if (slot) *slot = index;
  return 0;
}

class Css : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(d.load_fixed_token_list(&d.elements, predef_elements), 0);
    ASSERT_EQ(d.load_fixed_token_list(&d.attributes, predef_attributes), 0);
    ASSERT_EQ(d.load_fixed_token_list(&d.properties, predef_css_properties), 0);
    d.css_validator = &recording_validator;
    ASSERT_EQ(e.set_dtd(&d), 0);
    ASSERT_EQ(e.enable_error_reporting(), 0);
    e.reset(0x10000055);
    handed.clear();
  }
  std::vector<std::string> errors() {
    std::vector<std::string> out;
    for (int i = 0; i < e.get_error_count(); ++i)
      out.push_back(std::to_string(e.get_error_entry(i)->severity) + " " + e.get_error_text(i));
    return out;
  }
  std::string written() {
    std::vector<char> out(4096);
    int rc = e.css_declaration_to_string(out.data(), static_cast<int>(out.size()));
    return rc < 0 ? "<" + std::to_string(rc) + ">" : out.data();
  }
  uint32_t token(const char* name) {
    uint32_t t = 0;
    EXPECT_GE(d.property_to_token(name, &t), 0) << name;
    return t;
  }
  dtd d;
  sgml_element e;
};

using strings = std::vector<std::string>;

TEST_F(Css, WhatTheParserHandsOver) {
  struct parse_case { const char* text; strings handed; strings errors; };
  const parse_case cases[] = {
      {"color: red;; margin: 0", {"color=red", "margin=0"}, {"2 Empty Property ';;'"}},
      {"font-family: \"Times New Roman\", serif", {"font-family=Times New Roman, serif"}, {}},
      {"font-family: serif, \"Times New Roman\"", {"font-family=serif, \"Times New Roman\""}, {}},
      {"background-image: url(a;b:c.png); color: red", {"background-image=url(a;b:c.png)", "color=red"}, {}},
      {"content: a&amp;b; x-unknown: 1", {"content=a&amp;b", "?x-unknown=1"}, {"4 Unknown property name \"x-unknown\""}},
      {"  COLOR :blue ;", {"color=blue "}, {}},
      {"color red; width: 1px", {"width=1px"}, {"4 Property name syntax \"color\""}},
      {"color: red background: blue", {"color=red", "background=blue"}, {"4 Property value syntax \"red...\""}},
      {"a:b:c", {"?a=b", "?b=c"},
       {"4 Unknown property name \"a\"", "4 Property value syntax \"b...\"", "4 Unknown property name \"b\""}},
      {"color: 'unclosed; width: 2px", {"color=unclosed; width: 2px"}, {}},
      {"", {}, {}},
  };
  for (const parse_case& c : cases) {
    e.reset(0x10000055);
    handed.clear();
    uint32_t word = 0;
    EXPECT_EQ(e.css_string_to_declaration(c.text, &word, nullptr, 0), 0) << c.text;
    EXPECT_EQ(word, PV_DEFAULT);
    EXPECT_EQ(handed, c.handed) << c.text;
    EXPECT_EQ(errors(), c.errors) << c.text;
  }
}

TEST_F(Css, FlagsStatusAndNoValidator) {
  e.set_parse_flags(SGML_ELEMENT_NO_EMPTY_ADVISORY | SGML_ELEMENT_NO_UNKNOWN_PROPERTY);
  EXPECT_EQ(e.css_string_to_declaration(";; nosuch: 1", nullptr, nullptr, 0), 0);
  EXPECT_TRUE(errors().empty());
  EXPECT_TRUE(e.element_status & SPI_RC_UNKNOWN_PROPERTY);
  // The unknown name is written back as it was read.
  EXPECT_EQ(written(), "nosuch: 1");

  d.css_validator = nullptr;
  e.reset(0x10000055);
  uint32_t word = 0;
  EXPECT_EQ(e.css_string_to_declaration("color red", &word, nullptr, 0), ERROR_SOFT);
  EXPECT_EQ(word, SGML_HEAP_STRING);
  EXPECT_EQ(e.get_parameter_count(), 0);
  EXPECT_EQ(errors(), strings{"4 Property name syntax \"color\""});
}

TEST_F(Css, ColumnsOfTheValues) {
  e.style_column = 10;
  e.style_line = 3;
  ASSERT_EQ(e.css_string_to_declaration("color: red; width:5px", nullptr, nullptr, 0), 0);
  EXPECT_EQ(e.data.parameters[0].column, 17);
  EXPECT_EQ(e.data.parameters[1].column, 28);
  // The value 1 in place of a counter records no column, and a property
  // already there keeps its slot.
  e.reset(0x10000055);
  ASSERT_EQ(e.css_string_to_declaration("color: red; width: 5px", nullptr, reinterpret_cast<int*>(1), 0), 0);
  EXPECT_EQ(e.data.parameters[0].column, 0);
  ASSERT_EQ(e.css_string_to_declaration("color: blue", nullptr, reinterpret_cast<int*>(1), 0), 0);
  ASSERT_EQ(e.get_parameter_count(), 2);
  char color[16] = "";
  EXPECT_GE(e.get_parameter(e.data.parameters[0].token, color, sizeof color), 0);
  EXPECT_STREQ(color, "blue");
  ASSERT_EQ(e.css_string_to_declaration("x: 1", nullptr, nullptr, 0), 0);
  EXPECT_EQ(e.get_error_entry(0)->start_column, 13);
  EXPECT_EQ(e.get_error_entry(0)->start_line, 3);
}

TEST_F(Css, Shorthands) {
  struct shorthand_case { strings declarations; const char* written; };
  const shorthand_case cases[] = {
      {{"margin-top:1px", "margin-right:2px", "margin-bottom:1px", "margin-left:2px"}, "margin: 1px 2px"},
      {{"margin-top:1px", "margin-right:2px", "margin-bottom:1px"}, "margin-top: 1px; margin-right: 2px; margin-bottom: 1px"},
      {{"padding-top:1px", "padding-right:1px", "padding-bottom:1px", "padding-left:1px"}, "padding: 1px"},
      {{"padding-top:1px", "padding-right:2px", "padding-bottom:3px", "padding-left:2px"}, "padding: 1px 2px 3px"},
      {{"padding-top:1px", "padding-right:2px", "padding-bottom:3px", "padding-left:4px"}, "padding: 1px 2px 3px 4px"},
      {{"row-gap:4px", "column-gap:4px"}, "gap: 4px"},
      {{"row-gap:4px", "column-gap:5px"}, "gap: 4px 5px"},
      {{"flex-direction:row", "flex-wrap:wrap"}, "flex-flow: row wrap"},
      {{"flex-grow:1", "flex-shrink:0", "flex-basis:auto"}, "flex: 1 0 auto"},
      {{"grid-column-start:span 2"}, "grid-column: span 2"},
      {{"grid-column-start:2"}, "grid-column-start: 2"},
      {{"grid-row-start:1", "grid-row-end:3"}, "grid-row: 1 / 3"},
      {{"font-weight:normal", "font-style:italic", "font-size:12pt", "line-height:14pt", "font-family:Arial"},
       "font: normal italic 12pt/14pt Arial"},
      {{"font-size:12pt"}, "font-size: 12pt"},
      {{"text-decoration-line:underline", "text-decoration-color:red"}, "text-decoration: underline red"},
      {{"outline-color:red", "outline-width:1px", "outline-style:solid"}, "outline: red 1px solid"},
      {{"color:red", "font-family:a b"}, "color: red; font-family: a b"},
      {{"font-family:\"it's\""}, "font-family: 'it\\'s'"},
      {{"background-image:a.png", "background-color:red"}, "background: red url('a.png')"},
  };
  for (const shorthand_case& c : cases) {
    e.reset(0x10000055);
    std::string text;
    for (const std::string& declaration : c.declarations) text += declaration + ";";
    ASSERT_EQ(e.css_string_to_declaration(text.c_str(), nullptr, nullptr, 0), 0) << text;
    EXPECT_EQ(written(), c.written) << text;
  }
}

// The font shorthand on an inline style element (SPAN) is built only when its
// style gave a style, variant or weight, or a font shorthand itself.
TEST_F(Css, FontShorthandOnInlineStyleElements) {
  struct font_case {
    uint32_t element;
    const char* declarations;
    bool font_flag;  // the style held a font shorthand
    const char* written;
  };
  const font_case cases[] = {
      {0x10000066u, "font-size:12pt;font-family:Arial", false, "font-size: 12pt; font-family: Arial"},
      {0x10000066u, "font-weight:bold;font-size:12pt;font-family:Arial", false, "font: bold 12pt Arial"},
      {0x10000066u, "font-size:12pt;font-family:Arial", true, "font: 12pt Arial"},
      {0x10000055u, "font-size:12pt;font-family:Arial", false, "font: 12pt Arial"},  // P is no inline element
  };
  for (const font_case& c : cases) {
    SCOPED_TRACE(c.declarations);
    e.reset(c.element);
    ASSERT_EQ(e.css_string_to_declaration(c.declarations, nullptr, nullptr, 0), 0);
    if (c.font_flag) e.data.flags |= SGML_DATA_FONT_SHORTHAND;
    EXPECT_EQ(written(), c.written);
  }
}

// Asking to leave the font alone holds for one write, also when that write
// has no font at all: the write after it builds the shorthand again.
TEST_F(Css, LeavingTheFontAloneHoldsForOneWrite) {
  for (const char* first : {"color:red", "font-size:12pt;font-family:Arial"}) {
    SCOPED_TRACE(first);
    e.reset(0x10000055);
    e.element_flags |= SGML_ELEMENT_NO_FONT_SHORTHAND;
    ASSERT_EQ(e.css_string_to_declaration(first, nullptr, nullptr, 0), 0);
    written();
    EXPECT_FALSE(e.element_flags & SGML_ELEMENT_NO_FONT_SHORTHAND);
    e.reset(0x10000055);
    ASSERT_EQ(e.css_string_to_declaration("font-size:12pt;font-family:Arial", nullptr, nullptr, 0), 0);
    EXPECT_EQ(written(), "font: 12pt Arial");
  }
}

TEST_F(Css, BorderSteps) {
  const char* sides[] = {"top", "right", "bottom", "left"};
  auto fill = [&](int bad_side) {
    e.reset(0x10000055);
    for (int s = 0; s < 4; ++s) {
      const std::string side = sides[s];
      uint32_t width = 0;
      ASSERT_GE(xString::string_to_pvalue("1px", &width), 0);
      if (s == bad_side) width = 0xD8400000u | SGML_HEAP_POSITION_MASK;
      e.set_parameter(token(("border-" + side + "-color").c_str()), "red");
      e.set_parameter(token(("border-" + side + "-width").c_str()), width);
      e.set_keyword(token(("border-" + side + "-style").c_str()), 1);
    }
  };
  fill(-1);
  std::string all = written();
  EXPECT_EQ(all.rfind("border: red 1px ", 0), 0u) << all;
  EXPECT_EQ(all.find(';'), std::string::npos) << all;
  // An error in the right side's width stops the step there: the top side
  // shorthand stays, the others stay longhands.
  fill(1);
  std::string partial = written();
  EXPECT_EQ(partial.rfind("border-top: red 1px ", 0), 0u) << partial;
  EXPECT_NE(partial.find("border-right-color: red"), std::string::npos) << partial;
  EXPECT_EQ(partial.find("border-bottom:"), std::string::npos) << partial;
  // Equal widths alone make border-width, stored as a word.
  e.reset(0x10000055);
  uint32_t width = 0;
  ASSERT_GE(xString::string_to_pvalue("2px", &width), 0);
  for (const char* side : sides) e.set_parameter(token((std::string("border-") + side + "-width").c_str()), width);
  EXPECT_EQ(written(), "border-width: 2px");
}

TEST_F(Css, QuotingHelpers) {
  char text[64] = "it's";
  EXPECT_EQ(e.css_string_adjust(text, sizeof text), 0);
  EXPECT_STREQ(text, "'it\\'s'");
  d.dtd_flags |= 0x200;
  std::strcpy(text, "say \"x\"");
  EXPECT_EQ(e.css_string_adjust(text, sizeof text), 0);
  EXPECT_STREQ(text, "\"say \\\"x\\\"\"");
  std::strcpy(text, "URL(a.png)");
  EXPECT_EQ(e.css_string_adjust(text, sizeof text), 0);
  EXPECT_STREQ(text, "URL(a.png)");
  char small[6] = "abcd";
  EXPECT_EQ(e.css_string_adjust(small, sizeof small), ERROR_OVERFLOW);
  EXPECT_STREQ(small, "abcd");

  struct url_case { const char* text; int rc; const char* out; };
  const url_case cases[] = {{"a\"b'c", ERROR_SOFT, ""}, {"a\"b", 0, "url('a\"b')"}, {"a'b", 0, "url(\"a'b\")"},
                            {"a.png  ", 0, "url(\"a.png\")"}};
  for (const url_case& c : cases) {
    char in[64], out[64] = "";
    std::strcpy(in, c.text);
    EXPECT_EQ(e.css_add_url_container(in, out, sizeof out), c.rc) << c.text;
    EXPECT_STREQ(out, c.out) << c.text;
  }
  EXPECT_EQ(sgml_element::css_string_quote_test("a;b"), 1);
  EXPECT_EQ(sgml_element::css_string_quote_test("a b"), 0);
}

// A value the writer quotes (it holds a quote) reads back as the text it
// escaped, so a
// declaration written and read again stays the same.
TEST_F(Css, EscapedQuotesAndBackslashesReadBackAsWritten) {
  for (const char* family : {"it's", "Dl' ,ptm", "a\\b's", "x\\'", "'"}) {
    char quoted[64];
    std::strcpy(quoted, family);
    ASSERT_EQ(e.css_string_adjust(quoted, sizeof quoted), 0) << family;
    const std::string declaration = std::string("font-family: ") + quoted;
    e.reset(0x10000055);
    ASSERT_EQ(e.css_string_to_declaration(declaration.c_str(), nullptr, nullptr, 0), 0) << declaration;
    const std::string once = written();
    e.reset(0x10000055);
    ASSERT_EQ(e.css_string_to_declaration(once.c_str(), nullptr, nullptr, 0), 0) << once;
    EXPECT_EQ(written(), once) << family;
    EXPECT_EQ(once, declaration) << family;
  }
}

TEST_F(Css, StyleAttributesReadAndWrittenBack) {
  ASSERT_EQ(e.string_to_element("<P CLASS=x STYLE=\"margin-top:1px;margin-right:1px;margin-bottom:1px;"
                                "margin-left:1px; color: red\">"),
            0);
  char out[512];
  ASSERT_GE(e.element_to_string(out, sizeof out), 0);
  EXPECT_STREQ(out, "<P CLASS=\"x\" STYLE=\"margin: 1px; color: red\">");
  // An unknown reference in a style keeps it as an error.
  ASSERT_EQ(e.string_to_element("<P STYLE=\"color: &eacute;\">"), 0);
  uint32_t word = 0;
  ASSERT_EQ(e.get_parameter(0x3000014Cu, &word), 0);
  EXPECT_EQ(pv_code_of(word), PV_CODE_ENCODING);
}

}  // namespace
