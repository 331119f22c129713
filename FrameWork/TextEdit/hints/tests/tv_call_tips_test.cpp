// The call-tip table from a help file's CSV records, the look-up by the
// name before a parenthesis, and the tooltip's text.
#include "FrameWork/TextEdit/hints/tv_call_tips.h"

#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"

namespace {

const char* const HELP =
    "int,StrLen,\"(string s)\",The length of a string.\r\n"
    "string,AddPaths,\"(string base, string relative)\",\"Joins two paths, the second relative.\"\n"
    "void,,(x),A record without a name is skipped\n"
    "\n"
    "int,MessageBox,(string text),Shows a box.";

TEST(CallTips, TheTableIsSortedByName) {
  tv_call_tips tips;
  EXPECT_EQ(tips.load_text(HELP), 3);
  EXPECT_EQ(tips.at(0).name, "AddPaths");
  EXPECT_EQ(tips.at(1).name, "MessageBox");
  EXPECT_EQ(tips.at(2).name, "StrLen");
  EXPECT_EQ(tips.at(0).parameters, "(string base, string relative)");
  EXPECT_EQ(tips.at(0).description, "Joins two paths, the second relative.");
  EXPECT_EQ(tips.tip_text(2), "int <b>StrLen</b> (string s)\r\rThe length of a string.");
  EXPECT_EQ(tips.find("StrLen"), 2);
  EXPECT_EQ(tips.find("AddPaths"), 0);
  EXPECT_EQ(tips.find("strlen"), ERROR_EOD);  // names are matched exactly
  EXPECT_EQ(tips.find("Unknown"), ERROR_EOD);
  EXPECT_EQ(tips.find(""), ERROR_EOD);
  EXPECT_EQ(tips.tip_text(7), "");
  // Loading again replaces the table.
  EXPECT_EQ(tips.load_text("int,Only,(),One."), 1);
  EXPECT_EQ(tips.find("StrLen"), ERROR_EOD);
}

TEST(CallTips, BadFilesGiveWhatTheyCan) {
  tv_call_tips tips;
  EXPECT_EQ(tips.load_file("/nonexistent/Help/cadrel.cci"), 0);
  EXPECT_EQ(tips.load_file(nullptr), 0);
  // Missing fields, binary bytes, a huge field and an unclosed quote.
  std::string text = "int,Short\n";
  text += std::string("int,Bin\x01\x02ary,(\x7f),\xff\xfe\n");
  text += "int,Huge,(" + std::string(100000, 'p') + "),end\n";
  text += "int,\"Open,(x),never closed\n";
  text += "int,Last,(),Still read.";
  tips.load_text(text);
  EXPECT_GE(tips.find("Short"), 0);
  EXPECT_GE(tips.find("Last"), 0);
  const int huge = tips.find("Huge");
  ASSERT_GE(huge, 0);
  EXPECT_LE(tips.at(huge).parameters.size(), static_cast<size_t>(tv_call_tips::FIELD_SIZE));
  for (int n = 0; n < tips.count(); ++n) EXPECT_LE(tips.at(n).name.size(), size_t(tv_call_tips::FIELD_SIZE));
}

TEST(CallTips, TheNameBeforeTheParenthesis) {
  struct row {
    const char* line;
    int column;
    const char* name;
  };
  const row rows[] = {
      {"n = StrLen(s);", 10, "StrLen"},
      {"n = StrLen (s);", 11, "StrLen"},     // a space before the '('
      {"n = StrLen\t  (s);", 13, "StrLen"},
      {"x=a.Get(", 7, "Get"},                // '.' ends the name
      {"if (!Ready(", 10, "Ready"},
      {"f(a, Sum(", 8, "Sum"},               // a comma does not end the name...
      {"f(a,Sum(", 7, "a,Sum"},              // ...so it is kept with the name
      {"(", 0, ""},
      {"   (", 3, ""},
      {"a + (b)", 4, ""},
      {"abc", 10, ""},
  };
  for (const row& r : rows) EXPECT_EQ(tv_call_tip_name(r.line, r.column), r.name) << r.line;
}

TEST(CallTips, EachLanguageHasItsFile) {
  EXPECT_STREQ(tv_call_tip_file(26640), "cadrel.cci");
  EXPECT_STREQ(tv_call_tip_file(26631), "js.cci");
  EXPECT_STREQ(tv_call_tip_file(26633), "php.cci");
  EXPECT_STREQ(tv_call_tip_file(6145), "");
}

}  // namespace
