// The HR border rule: one report per element whatever the number of border
// properties, the fix, and the checker without a log or an element.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/html/html_compatibility.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"

namespace {

class Compatibility : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    ASSERT_EQ(d.default_html(48, nullptr), 0);
    ASSERT_EQ(e.set_dtd(&d), 0);
  }
  void hr(const char* style) {
    e.reset(0x10000038);
    ASSERT_EQ(e.css_string_to_declaration(style, nullptr, nullptr, 0), 0);
  }
  int live_slots() {
    int count = 0;
    for (int i = 0; i < e.data.parameter_count; ++i)
      if (e.data.parameters[i].token && !(e.data.parameters[i].flags & 0x10)) ++count;
    return count;
  }
  dtd d;
  sgml_element e;
};

TEST_F(Compatibility, BordersOnAnHrGiveOneReport) {
  html_compatibility checker;
  checker.report_log = new class log();
  checker.flags = html_compatibility::OWNS_LOG;
  hr("border-top: 1px solid red; border-color: blue; width: 50%");
  EXPECT_EQ(checker.check_element(&e), 1);
  EXPECT_EQ(checker.report_log->total, 1);
  // Width and colour alone are no offence; nor is an element other than HR.
  hr("width: 50%; color: red");
  EXPECT_EQ(checker.check_element(&e), 0);
  e.reset(0x10000055);
  ASSERT_EQ(e.css_string_to_declaration("border: 1px solid red", nullptr, nullptr, 0), 0);
  EXPECT_EQ(checker.check_element(&e), 0);
  EXPECT_EQ(checker.report_log->total, 1);
}

TEST_F(Compatibility, FixDeletesEveryBorderSlot) {
  html_compatibility checker;
  checker.flags = html_compatibility::FIX;
  hr("border-top: 1px solid red; border-color: blue; width: 50%");
  ASSERT_EQ(live_slots(), 7);  // border-color replaced the top colour
  // Without a log the rule still reports and fixes.
  EXPECT_EQ(checker.check_element(&e), 1);
  EXPECT_EQ(live_slots(), 1);
  // A null element rechecks the last one: nothing is left to report.
  EXPECT_EQ(checker.check_element(nullptr), 0);
}

TEST_F(Compatibility, NoElementAtAll) {
  html_compatibility checker;
  EXPECT_EQ(checker.size, 832u);
  EXPECT_EQ(checker.check_element(nullptr), ERROR_PARAMETER);
}

}  // namespace
