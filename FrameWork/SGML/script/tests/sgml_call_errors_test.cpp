// Parameter errors that the group's handlers return to the engine before
// they look at their object: a keyed property array of the wrong kind or
// shape, a wide string where a name goes, a slot too many, and no result
// set for any of them.
#include <gtest/gtest.h>

#include "FrameWork/SGML/script/sgml_function_codes.h"
#include "FrameWork/SGML/script/sgml_script.h"
#include "FrameWork/SGML/script/tests/sgml_call_record.h"
#include "FrameWork/Support/core/app_record.h"

namespace {

constexpr int WRONG_TYPE = static_cast<int>(0x80000FE8u);
constexpr int WRONG_AXES = static_cast<int>(0x80000FF2u);
constexpr int EXTRA = static_cast<int>(0x80000FEAu);

class SgmlCallErrors : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sgml::set_app_data(support::app()); }
  void SetUp() override {
    call_record create(s);
    ASSERT_EQ(create.text("<p style=\"color: red\">a</p>").run(sgml_fn::SGMLCreate), 0);
    object = create.handle_result();
    ASSERT_NE(object, nullptr);
  }
  script s;
  void* object = nullptr;
};

TEST_F(SgmlCallErrors, PropertyArraysOfTheWrongKindOrShape) {
  struct shape_case {
    const char* name;
    bool strings;
    int rows, columns;
    int code;
  };
  const shape_case cases[] = {
      {"numbers", false, 2, 0, WRONG_TYPE},
      {"grid", true, 2, 2, WRONG_AXES},
  };
  for (uint32_t function : {sgml_fn::CSSSetProperties, sgml_fn::CSSLayerProperties}) {
    for (const shape_case& c : cases) {
      call_record set(s);
      EXPECT_EQ(set.handle(object).array(c.name, c.strings, c.rows, c.columns).run(function), c.code) << c.name;
      EXPECT_EQ(set.call->result.integer_result, 0) << c.name;
    }
    call_record plain(s);
    EXPECT_EQ(plain.handle(object).text("color: blue").run(function), WRONG_TYPE);
  }
  // The element keeps its properties through all of it.
  call_record read(s);
  ASSERT_EQ(read.handle(object).run(sgml_fn::SGMLNextElement), 0);
  call_record declaration(s);
  ASSERT_EQ(declaration.handle(object).run(sgml_fn::CSSGetDeclaration), 0);
  EXPECT_EQ(declaration.text_result(), "color: red");
}

TEST_F(SgmlCallErrors, WideNamesAndSlotsTooMany) {
  struct frame_case {
    uint32_t function;
    int extra_slots;
    bool wide_name;
    int code;
  };
  const frame_case cases[] = {
      {sgml_fn::SGMLGetParameter, 0, true, WRONG_TYPE},     {sgml_fn::SGMLFindElement, 0, true, WRONG_TYPE},
      {sgml_fn::SGMLResetElement, 0, true, WRONG_TYPE},      {sgml_fn::SGMLNextItem, 3, false, EXTRA},
      {sgml_fn::SGMLGetItemPosition, 1, false, EXTRA},       {sgml_fn::DTDGetProperties, 1, false, EXTRA},
      {sgml_fn::SGMLStringToProperty, 0, true, WRONG_TYPE}, {sgml_fn::SGMLAddValues, 1, false, EXTRA},
  };
  for (const frame_case& c : cases) {
    call_record record(s);
    if (c.function != sgml_fn::SGMLAddValues) record.handle(object);
    else record.integer(1).integer(2);
    if (c.wide_name) {
      sp_parameter_s& slot = record.call->parameter[record.used++];
      slot.type = VP_BASE_WSTRING;
      s.working_pool()->put_w_string(u"p", -1, &slot.string_index);
    }
    for (int i = 0; i < c.extra_slots; ++i) record.integer(i);
    EXPECT_EQ(record.run(c.function), c.code) << std::hex << c.function;
  }
}

TEST_F(SgmlCallErrors, LongNamesAndContentPastTheCollectingBuffer) {
  // A name fills its 128-byte buffer with 127 characters at the most.
  call_record longest(s), too_long(s);
  EXPECT_EQ(longest.handle(object).text(std::string(127, 'a')).run(sgml_fn::SGMLGetParameter), 0);
  EXPECT_EQ(s.last_error_code, static_cast<int>(0x81001002u));
  EXPECT_EQ(too_long.handle(object).text(std::string(128, 'a')).run(sgml_fn::SGMLGetParameter),
            static_cast<int>(0x80000FE9u));

  // Content of more than 2 MB: the closing tag is not reached within the
  // buffer, and the walk goes on from where it stopped.
  std::string big = "<p>";
  while (big.size() < (2u << 20) + 64) big += "word word ";
  big += "</p><b>after</b>";
  call_record create(s);
  ASSERT_EQ(create.text(big).run(sgml_fn::SGMLCreate), 0);
  void* large = create.handle_result();
  call_record first(s), content(s), next(s);
  ASSERT_EQ(first.handle(large).run(sgml_fn::SGMLNextElement), 0);
  ASSERT_EQ(content.handle(large).run(sgml_fn::SGMLFindClosingElement), 0);
  EXPECT_TRUE(content.text_result().empty()) << content.text_result().size();
  EXPECT_LT(s.last_error_code, 0);
  EXPECT_STREQ(s.last_error_text, "Unable to Find Closing Tag");
  ASSERT_EQ(next.handle(large).run(sgml_fn::SGMLNextItem), 0);
  EXPECT_EQ(s.last_error_code, 0);
}

}  // namespace
