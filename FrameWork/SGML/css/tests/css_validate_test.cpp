// The least CSS property validator: the DTDs get it, values become words of
// the right kind, later declarations replace earlier ones, and a style
// attribute reads and writes back through it.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_validate.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

class Validate : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(d.load_fixed_token_list(&d.elements, predef_elements), 0);
    ASSERT_EQ(d.load_fixed_token_list(&d.attributes, predef_attributes), 0);
    ASSERT_EQ(d.default_css(), 0);
    ASSERT_EQ(e.set_dtd(&d), 0);
    e.reset(0x10000055);
  }
  uint32_t token(const char* name) {
    uint32_t t = 0;
    EXPECT_GE(d.property_to_token(name, &t), 0) << name;
    return t;
  }
  dtd d;
  sgml_element e;
};

TEST_F(Validate, DtdsHoldIt) {
  EXPECT_EQ(d.css_validator, &css_validate::validate_value);
}

TEST_F(Validate, ValuesByKind) {
  struct value_case { const char* declaration; const char* property; uint32_t kind; int code; const char* text; };
  const value_case cases[] = {
      {"color: red", "color", 0x28000000u, 0, "red"},
      {"margin-top: 1px !important", "margin-top", 0x40000000u, 0, "1px !important"},
      {"display: block", "display", 0x38000000u, 0, nullptr},
      {"font-family: Arial, serif", "font-family", 0xF8000000u, 0, "Arial, serif"},
      {"width:", "width", 0xD8000000u, PV_CODE_REQUIRED, ""},
      {"color: nocolour", "color", 0xD8000000u, PV_CODE_SYNTAX, "nocolour"},
  };
  for (const value_case& c : cases) {
    e.reset(0x10000055);
    e.css_string_to_declaration(c.declaration, nullptr, nullptr, 0);
    uint32_t word = 0;
    ASSERT_EQ(e.get_parameter(token(c.property), &word), 0) << c.declaration;
    EXPECT_EQ(word & 0xF8000000u, c.kind) << c.declaration << std::hex << " " << word;
    EXPECT_EQ(sgml_element::is_pt_error(word) ? pv_code_of(word) : 0, c.code) << c.declaration;
    if (c.text) {
      char text[256];
      e.get_parameter(token(c.property), text, sizeof text);
      EXPECT_STREQ(text, c.text) << c.declaration;
    }
  }
  // The failed value's slot is flagged; the result carries the code.
  e.reset(0x10000055);
  int counter = 0;
  EXPECT_EQ(css_validate::validate_value(&e, token("color"), const_cast<char*>("??"), &counter, 7),
            static_cast<int>(0x80000000u | pv_code_field(PV_CODE_SYNTAX)));
  EXPECT_EQ(counter, 1);
  EXPECT_EQ(e.data.parameters[0].flags & SGML_PARAM_VALUE_FAILED, SGML_PARAM_VALUE_FAILED);
  EXPECT_EQ(e.data.parameters[0].name_offset, 7);
}

TEST_F(Validate, LaterDeclarationsWinAndFontIsMarked) {
  ASSERT_EQ(e.css_string_to_declaration("color: red; color: blue; font: 12pt Arial", nullptr, nullptr, 0), 0);
  char text[256];
  ASSERT_EQ(e.get_parameter(token("color"), text, sizeof text), 0);
  EXPECT_STREQ(text, "blue");
  EXPECT_TRUE(e.data.flags & SGML_DATA_FONT_SHORTHAND);
  char out[256];
  ASSERT_EQ(e.css_declaration_to_string(out, sizeof out), 0);
  EXPECT_STREQ(out, "color: blue; font: 12pt Arial");
  // A new parse clears the font mark.
  ASSERT_EQ(e.css_string_to_declaration("color: red", nullptr, nullptr, 0), 0);
  EXPECT_FALSE(e.data.flags & SGML_DATA_FONT_SHORTHAND);
}

TEST_F(Validate, StyleAttributeRoundTrip) {
  ASSERT_EQ(e.string_to_element("<P STYLE=\"margin-top:0;margin-right:0;margin-bottom:0;margin-left:0; "
                                "COLOR: #FF0000; display : none\" CLASS=c>"),
            0);
  char out[512];
  ASSERT_GE(e.element_to_string(out, sizeof out), 0);
  EXPECT_STREQ(out, "<P CLASS=\"c\" STYLE=\"margin: 0; color: #FF0000; display: none\">");
  ASSERT_EQ(e.string_to_element(out), 0);
  char again[512];
  ASSERT_GE(e.element_to_string(again, sizeof again), 0);
  EXPECT_STREQ(again, out);
}

TEST(DialogMarkers, DefaultAndMixed) {
  struct marker_case { const char* text; int is_default; int is_mixed; int is_implied; };
  const marker_case cases[] = {{"(Default)", 1, 0, 1}, {"(DEFAULTS and more", 1, 0, 1}, {"(mixed)", 0, 1, 0},
                               {"", 0, 0, 1}, {nullptr, 0, 0, 1}, {"red", 0, 0, 0}, {"(defaul", 0, 0, 0}};
  for (const marker_case& c : cases) {
    EXPECT_EQ(sgml_dialog::is_default(c.text), c.is_default) << (c.text ? c.text : "null");
    EXPECT_EQ(sgml_dialog::is_mixed(c.text), c.is_mixed) << (c.text ? c.text : "null");
    EXPECT_EQ(sgml_dialog::is_implied(c.text), c.is_implied) << (c.text ? c.text : "null");
  }
  EXPECT_EQ(sgml_dialog::is_default(0xFFFFFFFCu), 1);
  EXPECT_EQ(sgml_dialog::is_default(0u), 0);
}

}  // namespace
