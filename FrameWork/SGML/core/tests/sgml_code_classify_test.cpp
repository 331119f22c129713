// The code toolbox's statics: classifiers, display types, the text tests,
// the function id table and the process-wide settings.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_field_tokens.h"
#include "FrameWork/SGML/core/tests/element_tokens.h"
#include "FrameWork/Support/core/result_codes.h"

using namespace element_tokens;

namespace {

// Each row calls one classifier through a function pointer and pins its exact number, since
// callers get more than yes or no. For block, revision and field tokens 1 is an opening and 2 a
// closing. is_head_element goes further, with 4 for META and 5 for /BODY, so a test for non-zero
// alone would miss a mixed-up code.
TEST(CodeClassify, Classifiers) {
  struct row {
    const char* what;
    int (*fn)(uint32_t);
    uint32_t token;
    int expected;
  };
  // A field token is the field's name number with 0x10000000 set, the same top digit the HTML
  // element tokens carry. The rows then close it in two ways, through closing() and through
  // SGML_FIELD_CLOSE, and both must give 2.
  const uint32_t rule_page = 0x10000000 | SGML_FIELD_NAME_RULE_PAGE;
  const row rows[] = {
      {"block DIV", sgml_code::is_block_element, DIV, 1},
      {"block /DIV", sgml_code::is_block_element, closing(DIV), 2},
      {"block SPAN", sgml_code::is_block_element, SPAN, 0},
      {"block of an attribute with DIV's number", sgml_code::is_block_element, 0x30000023, 0},
      {"self-contained BR", sgml_code::is_self_contained_element, BR, 1},
      {"self-contained /BR", sgml_code::is_self_contained_element, closing(BR), 0},
      {"inline R", sgml_code::is_inline_element, R, 1},
      {"inline style R", sgml_code::is_inline_style_element, R, 0},
      {"revision /R", sgml_code::is_revision_element, closing(R), 2},
      {"head XML declaration", sgml_code::is_head_element, 0x40000065, 1},
      {"head META", sgml_code::is_head_element, META, 4},
      {"head /HEAD", sgml_code::is_head_element, closing(HEAD), 2},
      {"head /BODY", sgml_code::is_head_element, closing(BODY), 5},
      {"head P", sgml_code::is_head_element, P, 0},
      {"field opening", sgml_code::is_field, rule_page, 1},
      {"field closing", sgml_code::is_field, closing(rule_page), 2},
      {"field HTML", sgml_code::is_field, DIV, 0},
      {"field block Rule-Page", sgml_code::is_field_block, rule_page, 1},
      {"field block Rule-Page closed by its bit", sgml_code::is_field_block, rule_page | SGML_FIELD_CLOSE, 2},
      {"field block /Rule-Page", sgml_code::is_field_block, closing(rule_page), 2},
      {"field inline Rule-Page", sgml_code::is_field_inline, rule_page, 0},
      {"field inline Mark", sgml_code::is_field_inline, 0x10000000 | SGML_FIELD_NAME_MARK, 1},
      {"border Border-Spacing", sgml_code::is_css_border, 0x70000035, 1},
      {"border Border-Radius", sgml_code::is_css_border, 0x70000030, 0},
      {"event ONBLUR", sgml_code::is_event_attribute, 0x300000DC, 1},
      {"event ONUNLOAD", sgml_code::is_event_attribute, 0x30000123, 1},
      {"event past the range", sgml_code::is_event_attribute, 0x30000124, 0},
      {"white-space Pre", sgml_code::is_white_space_preserved, 0x38000005, 1},
      {"white-space Nowrap", sgml_code::is_white_space_preserved, 0x38000004, 0},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the label tells
  // which row failed.
  for (const row& r : rows) EXPECT_EQ(r.fn(r.token), r.expected) << r.what;
}

TEST(CodeClassify, DisplayTypes) {
  EXPECT_EQ(sgml_code::get_default_display_type(TD), 19);
  EXPECT_EQ(sgml_code::get_default_display_type(BR), 14);
  // A closing tag has no display type of its own, so the lookup ends in ERROR_EOD instead of
  // giving the type of P.
  EXPECT_EQ(sgml_code::get_default_display_type(closing(P)), ERROR_EOD);
  EXPECT_EQ(sgml_code::get_default_display_type(0x1000086C), 6);  // Inline XBRL
  EXPECT_EQ(sgml_code::get_default_display_type(0x10000000 | SGML_FIELD_NAME_LIST), 1);
  EXPECT_EQ(sgml_code::get_default_display_type(0x10000000 | SGML_FIELD_NAME_MARK), ERROR_EOD);
  // The braces pass the display type as a byte, while the checks further down pass whole 32-bit
  // words. 19, the type of TD above, allows padding and its neighbour 20 does not, which pins the
  // edge between them.
  EXPECT_TRUE(sgml_code::does_display_type_allow_padding(uint8_t{19}));
  EXPECT_FALSE(sgml_code::does_display_type_allow_padding(uint8_t{20}));
  EXPECT_FALSE(sgml_code::is_display_type_table(uint8_t{18}));
  EXPECT_FALSE(sgml_code::does_display_type_allow_margins(uint8_t{25}));
  // Word forms: the auto words, keyword words, and the low byte otherwise.
  EXPECT_TRUE(sgml_code::does_display_type_allow_margins(0xFFFFFFFFu));
  EXPECT_FALSE(sgml_code::is_display_type_inline(0xFFFFFFFCu));
  // Both this word and 0x00000106 end in the byte 6, but only the second is reduced to it and
  // found inline. A keyword word must be recognised before the low byte is taken, or this one
  // would pass as inline too.
  EXPECT_FALSE(sgml_code::is_display_type_inline(0x38000006u));
  EXPECT_TRUE(sgml_code::is_display_type_inline(0x00000106u));
  // The match ignores case but needs the whole word: "autox" starts with a control term and still
  // gives 0.
  EXPECT_EQ(sgml_code::is_css_control_term("INHERIT"), 0xFA);
  EXPECT_EQ(sgml_code::is_css_control_term("autox"), 0);
}

TEST(CodeClassify, TextTests) {
  struct comment_row {
    const char* text;
    int expected;
    const char* message;
  };
  // "<!---->" is the shortest comment accepted. In "<!-->" the same two dashes would have to serve
  // as both opening and close, so it fails on its close, not on its opening.
  const comment_row comments[] = {
      {"<!-- a -- b -->", 0, "Improper comment syntax '--' inside"},
      {"<!---->", 1, ""},
      {"<!--x-->", 1, ""},
      {"<!-->", 0, "Improper comment close syntax"},
      {"<!- x -->", 0, "Improper comment open syntax"},
  };
  for (const comment_row& c : comments) {
    // The buffer starts with text in it so that the valid rows prove the message is emptied on
    // success, not merely left alone.
    char message[64] = "stale";
    EXPECT_EQ(sgml_code::is_xml_comment(c.text, message), c.expected) << c.text;
    EXPECT_STREQ(message, c.message) << c.text;
  }
  EXPECT_EQ(sgml_code::is_html_code("text <P class=x>"), 1);
  EXPECT_EQ(sgml_code::is_html_code("<!DOCTYPE html>"), 1);
  // "<pre>" begins with the letter of a tag that does count, so this row fails if the name is
  // matched by its first letter only.
  EXPECT_EQ(sgml_code::is_html_code("a <pre> b"), 0);
  EXPECT_EQ(sgml_code::is_html_code("1 < 2"), 0);

  // The region (5, 2)-(3, 4), start included, end excluded, in reading order.
  EXPECT_EQ(sgml_code::is_in_region(5, 2, 3, 4, 5, 2), 1);
  EXPECT_EQ(sgml_code::is_in_region(5, 2, 3, 4, 3, 4), 0);
  EXPECT_EQ(sgml_code::is_in_region(5, 2, 3, 4, 0, 3), 1);
  EXPECT_EQ(sgml_code::is_in_region(5, 2, 3, 4, 4, 2), 0);

  int index = -1;
  // A whole tag or entity counts as one character. Skipping four of them passes 1 + 3 + 1 + 5 = 10
  // bytes, which leaves the index on "d".
  EXPECT_EQ(sgml_code::character_to_absolute("a<b>c&amp;d", 4, &index), 0);
  EXPECT_EQ(index, 10);  // "a", "<b>", "c", "&amp;"
  EXPECT_EQ(sgml_code::character_to_absolute("ab", 3, &index), ERROR_EOD);
}

TEST(CodeClassify, FunctionIds) {
  int id = 0;
  EXPECT_EQ(sgml_code::token_to_function_id(0x10000001, &id), 12001);  // A
  // The ids are not the token number plus a constant: 0x7C is 124, but VAR is id 12091, because
  // elements without an id are passed over.
  EXPECT_EQ(sgml_code::token_to_function_id(0x1000007C, &id), 12091);  // VAR
  EXPECT_EQ(id, 12091);
  EXPECT_EQ(sgml_code::token_to_function_id(0x10000007, &id), ERROR_EOD);  // ARTICLE is not HTML 4
  // A failed lookup clears the output, which still held 12091 from the call before.
  EXPECT_EQ(id, 0);
  uint32_t token = 1;
  EXPECT_EQ(sgml_code::function_id_to_token(12045, &token), 0x1000003B);  // IFRAME
  EXPECT_EQ(token, 0x1000003Bu);
  // Every id maps back to its token.
  for (int i = 12001; i <= 12091; ++i) {
    // The token is also the return value, and a result above zero is taken as a hit. ASSERT stops
    // the loop there, since the reverse lookup would be meaningless without a token.
    ASSERT_GT(sgml_code::function_id_to_token(i, &token), 0);
    EXPECT_EQ(sgml_code::token_to_function_id(token, &id), i);
  }
  EXPECT_EQ(sgml_code::function_id_to_token(12092, &token), ERROR_EOD);
  EXPECT_EQ(token, 0u);
}

// These settings are shared by the whole process, so the test must leave the width as it found it.
// A setter returns the value it replaced, and a refused value changes nothing.
TEST(CodeClassify, Settings) {
  EXPECT_EQ(sgml_code::get_preferred_code_indent(), 2);
  const int before = sgml_code::get_preferred_code_width();
  EXPECT_EQ(sgml_code::set_preferred_code_width(49), ERROR_RANGE);
  EXPECT_EQ(sgml_code::get_preferred_code_width(), before);
  EXPECT_EQ(sgml_code::set_preferred_code_width(80), before);
  // Puts the first width back for the tests that run later, and shows by its result that 80 had
  // really been stored.
  EXPECT_EQ(sgml_code::set_preferred_code_width(before), 80);
  EXPECT_EQ(sgml_code::set_preferred_code_indent(33), ERROR_RANGE);
}

TEST(CodeClassify, StyleProperties) {
  dtd d;
  ASSERT_EQ(d.default_html(4, nullptr), 0);
  sgml_element e;
  ASSERT_EQ(e.set_dtd(&d), 0);
  ASSERT_EQ(e.string_to_element("<P CLASS=a>"), 0);
  // A CLASS attribute is a parameter of the element but not a style property, so it does not
  // count.
  EXPECT_EQ(sgml_code::has_style_properties(&e), 0);
  // The reset drops CLASS, so the color set next becomes parameter 0, the one the deletion below
  // marks.
  e.reset(P);
  ASSERT_GE(e.set_parameter(0x70000051u, 0x00FF0000u), 0);  // Color
  EXPECT_EQ(sgml_code::has_style_properties(&e), 1);
  // A deleted parameter stays in the array with its flag set, so the check has to look at flags
  // and not just at the tokens present.
  e.data.parameters[0].flags |= SGML_PARAM_DELETED;
  EXPECT_EQ(sgml_code::has_style_properties(&e), 0);
}

}  // namespace
