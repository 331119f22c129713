// Regular expressions: whole-text matching, group rearranging, and the
// guard that refuses patterns and texts beyond its limits.
#include "FrameWork/Support/xstring_regex.h"

#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/result_codes.h"
#include "Platform/win_error.h"

TEST(RegexMatch, WholeTextAndCase) {
  struct Case {
    const char* pattern;
    const char* text;
    int with_case;
    int result;
  } cases[] = {
      {"[0-9]{8}", "20240105", 1, 1},
      {"[0-9]{8}", "202401051", 1, 0},  // the whole text must match
      {"[0-9]{8}", "x20240105", 1, 0},
      {"abc", "ABC", 1, 0},
      {"abc", "ABC", 0, 1},
      {"a|b", "b", 1, 1},
      {"", "", 1, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(xString::regex_match(c.pattern, c.text, c.with_case), c.result) << c.pattern << " " << c.text;
}

TEST(RegexMatch, FaultsSetTheLastError) {
  struct Case {
    std::string pattern;
    std::string text;
    int error;
  } cases[] = {
      {"(unclosed", "x", ERROR_SYNTAX},
      {"[z-a]", "x", ERROR_SYNTAX},
      {"(a)\\1", "aa", ERROR_SYNTAX},  // back-references need backtracking
      {std::string(300, 'a'), "a", ERROR_OVERFLOW},
      {std::string(20, '(') + "a" + std::string(20, ')'), "a", ERROR_OVERFLOW},
      {"a{1000}{1000}", "a", ERROR_OVERFLOW},
      {"a{1,99999999999999999999}", "a", ERROR_OVERFLOW},
      {"(a)\\12345678901234567890", "a", ERROR_OVERFLOW},
      {"a*", std::string(xString::REGEX_MAX_TEXT + 1, 'a'), ERROR_OVERFLOW},
  };
  for (const Case& c : cases) {
    win_error::set_last(0);
    EXPECT_EQ(xString::regex_match(c.pattern.c_str(), c.text.c_str(), 1), 0) << c.pattern.substr(0, 20);
    EXPECT_EQ(static_cast<int>(win_error::get_last()), c.error) << c.pattern.substr(0, 20);
  }
  win_error::set_last(0);
  EXPECT_EQ(xString::regex_match(nullptr, "a", 1), 0);
  EXPECT_EQ(static_cast<int>(win_error::get_last()), ERROR_SYNTAX);
}

// Texts at the length limit, against patterns that backtrack, end without
// exhausting the stack.
TEST(RegexMatch, LongTextsAtTheLimit) {
  std::string text(xString::REGEX_MAX_TEXT, 'a');
  EXPECT_EQ(xString::regex_match("(a|b)*", text.c_str(), 1), 1);
  EXPECT_EQ(xString::regex_match("(a*)*b", text.c_str(), 1), 0);
  EXPECT_EQ(xString::regex_match(".*c", text.c_str(), 0), 0);
}

TEST(RegexReplace, RearrangesGroups) {
  struct Case {
    const char* pattern;
    const char* text;
    const char* replacement;
    const char* output;
  } cases[] = {
      {"([0-9]{2})([0-9]{2})([0-9]{4})", "01052024", "$1-$2-$3", "01-05-2024"},
      {"([0-9]{2})-([0-9]{2})-([0-9]{2})([0-9]{2})", "20-24-0105", "$1$2-$3-$4", "2024-01-05"},
      {"o", "foo boo", "0", "f00 b00"},
      {"(x)?y", "y", "[$1]", "[]"},      // an unmatched group stands for nothing
      {"(a)", "a", "$0$$&$a$", "$0$$&$a$"},  // only $1 to $9 are special
      {"(a)", "a", "$2", ""},           // a group beyond the pattern's
      {"z", "abc", "q", "abc"},
  };
  for (const Case& c : cases) {
    char output[128];
    int result = xString::regex_replace(c.pattern, c.text, c.replacement, output, sizeof output, 1);
    EXPECT_EQ(result, static_cast<int>(strlen(c.output))) << c.pattern;
    EXPECT_STREQ(output, c.output) << c.pattern;
  }
}

TEST(RegexReplace, SizesAndFaults) {
  char output[6];
  EXPECT_EQ(xString::regex_replace("(..)(..)", "abcd", "$2$1", output, 5, 1), 4);
  EXPECT_STREQ(output, "cdab");
  EXPECT_EQ(xString::regex_replace("(..)(..)", "abcd", "$2-$1", output, 5, 1), ERROR_OVERFLOW);
  EXPECT_STREQ(output, "cd-a");
  EXPECT_EQ(xString::regex_replace("A", "a", "b", output, 6, 1), 1);
  EXPECT_STREQ(output, "a");
  EXPECT_EQ(xString::regex_replace("A", "a", "b", output, 6, 0), 1);
  EXPECT_STREQ(output, "b");
  EXPECT_EQ(xString::regex_replace("(", "a", "b", output, 6, 1), ERROR_SYNTAX);
  EXPECT_STREQ(output, "");
  EXPECT_EQ(xString::regex_replace("a", "a", "b", output, 0, 1), ERROR_PARAMETER);
  EXPECT_EQ(xString::regex_replace("a", "a", "b", nullptr, 6, 1), ERROR_PARAMETER);
  EXPECT_EQ(xString::regex_replace("a", nullptr, "b", output, 6, 1), ERROR_SYNTAX);
}
