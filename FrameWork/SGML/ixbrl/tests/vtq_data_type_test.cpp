// Cleaning cell and fact texts of their HTML code.
#include "FrameWork/SGML/ixbrl/vtq_data_type.h"

#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"

TEST(VtqCleanOutHtmlCode, ItemsSpacesAndEntities) {
  struct Case {
    const char* text;
    const char* cleaned;
  } cases[] = {
      {"1,234", "1,234"},
      {"<ix:nonFraction name=\"a\">1,234</ix:nonFraction>", "1,234"},
      {"  31   December\t\n2022  ", " 31 December 2022"},  // white space before an item is one blank
      {"one<br>two<BR/>three<br class=\"x\">", "one\rtwo\rthree\r"},
      {"<b>bold</b> <bdo>x</bdo>", "bold x"},  // tags that merely begin with b are dropped
      {"5&nbsp;6&#160;7&#xA0;8", "5 6 7 8"},
      {"&#2406;&#2409;&#x96F;&#2416;", "039&#2416;"},  // Devanagari digits, then a letter left as written
      {"&amp; &#8217;", "&amp; &#8217;"},
      {"", ""},
  };
  for (const Case& c : cases) {
    char out[256] = "junk";
    EXPECT_EQ(vtq_data_type::clean_out_html_code(c.text, out, sizeof out), 0) << c.text;
    EXPECT_EQ(std::string(out), c.cleaned) << c.text;
  }
}

TEST(VtqCleanOutHtmlCode, FullBufferIsAnOverflow) {
  char out[6];
  EXPECT_EQ(vtq_data_type::clean_out_html_code("12345", out, sizeof out), 0);
  EXPECT_STREQ(out, "12345");
  EXPECT_EQ(vtq_data_type::clean_out_html_code("123456", out, sizeof out), ERROR_OVERFLOW);
  EXPECT_EQ(vtq_data_type::clean_out_html_code("12 45 78", out, sizeof out), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "12 45");  // what fitted
  EXPECT_EQ(vtq_data_type::clean_out_html_code("x", out, 0), ERROR_PARAMETER);
  EXPECT_EQ(vtq_data_type::clean_out_html_code(nullptr, out, sizeof out), 0);
  EXPECT_STREQ(out, "");
}
