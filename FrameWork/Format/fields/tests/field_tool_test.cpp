// The field markup as the tool writes and reads it, the variable table and
// the error marks.
#include <cstring>

#include "FrameWork/SGML/core/dtd.h"

#include "FrameWork/Format/fields/tests/field_fixture.h"

TEST_F(FieldTool, MarkupEscapesAndReadsBack) {
  load("<P>x</P>");
  html_field tool;
  ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
  tool.field.reset(SGML_FIELD_NAME_INSERT);
  tool.field.set_parameter(static_cast<int>(SGML_FIELD_PROP_NAME), "a-->b; <c> 100%");
  tool.field.set_parameter(static_cast<int>(SGML_FIELD_PROP_OPTIONS), "OnSave");
  char text[512];
  ASSERT_EQ(tool.field.field_to_string(text, sizeof text), 0);
  EXPECT_STREQ(text, "<!-- Field: Insert; Name: a%2D%2D%3Eb%3B %3Cc%3E 100%25; Options: OnSave -->");
  sgml_field back;
  ASSERT_EQ(back.string_to_field(text, 0, 0), 0);
  char value[128];
  back.get_parameter(static_cast<int>(SGML_FIELD_PROP_NAME), value, sizeof value);
  EXPECT_STREQ(value, "a-->b; <c> 100%");
}

TEST_F(FieldTool, CommentsThatAreNotFields) {
  struct case_s {
    const char* text;
    int field;
  } cases[] = {
      {"<!-- Field: Insert; Name: A -->", 1},
      {"<!-- Field:Insert; Name: A -->", 0},
      {"<!--Field: Insert -->", 0},
      {"<!-- field: Insert -->", 0},
      {"<!-- Field: Insert", 0},
  };
  for (const case_s& c : cases) EXPECT_EQ(sgml_field::is_field(c.text), c.field) << c.text;
}

TEST_F(FieldTool, ParameterLimits) {
  sgml_field f;
  f.reset(SGML_FIELD_NAME_INSERT);
  // 48 distinct keys fill the slots (keys of the caller's range are free).
  for (int i = 0; i < SGML_FIELD_SLOTS; ++i) ASSERT_GE(f.set_parameter(0x20001 + i, "v"), 0) << i;
  EXPECT_EQ(f.set_parameter(0x20001 + SGML_FIELD_SLOTS, "v"), ERROR_OVERFLOW);
  sgml_field g;
  g.reset(SGML_FIELD_NAME_INSERT);
  const std::string big(3000, 'x');
  EXPECT_GE(g.set_parameter(static_cast<int>(SGML_FIELD_PROP_NAME), big.c_str()), 0);
  EXPECT_EQ(g.set_parameter(static_cast<int>(SGML_FIELD_PROP_VALUE), big.c_str()), ERROR_OVERFLOW);
}

TEST_F(FieldTool, VariableNamesCompareExactly) {
  html_field tool;
  EXPECT_EQ(tool.nvp_add_entry("Name", "upper"), 0);
  EXPECT_EQ(tool.nvp_add_entry("name", "lower"), 0);
  EXPECT_EQ(tool.nvp_add_entry("Name", "a much longer value than before"), 0);
  char value[64];
  ASSERT_EQ(tool.get_named_variable("Name", value, sizeof value), 0);
  EXPECT_STREQ(value, "a much longer value than before");
  ASSERT_EQ(tool.get_named_variable("name", value, sizeof value), 0);
  EXPECT_STREQ(value, "lower");
  EXPECT_EQ(tool.get_named_variable("NAME", value, sizeof value), ERROR_EOD);
  EXPECT_STREQ(value, "");
  EXPECT_EQ(tool.variable_count(), 2);
}

TEST_F(FieldTool, ErrorMarksFollowTheTagCase) {
  struct case_s {
    const char* document;
    uint32_t tag_case;
    const char* block;
    const char* inline_code;
  } cases[] = {
      {"<html><body><p>x</p></body></html>", 1, "<p style=\"margin: 0; font-weight: bold; color: Red\">Gone</p>\r\r",
       "<b style=\"color: Red\">!Error 84000000</b>"},
      {"<HTML><BODY><P>x</P></BODY></HTML>", 0, "<P STYLE=\"margin: 0; font-weight: bold; color: Red\">Gone</P>\r\r",
       "<B STYLE=\"color: Red\">!Error 84000000</B>"},
  };
  for (const case_s& c : cases) {
    load(c.document);
    html_field tool;
    ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
    dtd* vocabulary = tool.access.get_dtd();
    const uint32_t saved = vocabulary->dtd_flags & 0x33;
    vocabulary->force_dtd_case(c.tag_case);
    std::string out;
    tool.set_block_error("Gone", &out);
    EXPECT_EQ(out, c.block);
    tool.set_inline_error(ERROR_SYNTAX, &out);
    EXPECT_EQ(out, c.inline_code);
    vocabulary->force_dtd_case(saved);
  }
}

TEST_F(FieldTool, FieldErrorsJoinAndCount) {
  html_field tool;
  tool.append_field_error("one");
  tool.append_field_error("two");
  EXPECT_STREQ(tool.field_error_text(), "one, two");
  EXPECT_EQ(tool.processing_errors, 2);
  const std::string long_text(400, 'z');
  tool.append_field_error(long_text.c_str());
  EXPECT_EQ(std::strlen(tool.field_error_text()), 255u);
  tool.reset_field_error();
  EXPECT_STREQ(tool.field_error_text(), "");
}

TEST_F(FieldTool, FieldTypeAtTheCaret) {
  load("<P>a <!-- Field: Insert; Name: X -->v<!-- Field: /Insert --> b</P>");
  html_field tool;
  caret("Field: Insert");
  EXPECT_EQ(tool.get_field_type(&exchange, 1), static_cast<int>(SGML_FIELD_NAME_INSERT));
  caret(" b");
  params("");
  const uint64_t before = boxes();
  EXPECT_EQ(tool.get_field_type(&exchange, 1), ERROR_EOD);
  EXPECT_EQ(boxes(), before + 1);
  EXPECT_NE(last_box().find("Unable to locate field at this location."), std::string::npos);
}
