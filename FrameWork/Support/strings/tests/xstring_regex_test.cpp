// Regular expressions: whole-text matching, group rearranging, and the
// guard that refuses patterns and texts beyond its limits.
#include "FrameWork/Support/strings/xstring_regex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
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
  // A search runs in one pass, not once per start position.
  EXPECT_EQ(xString::regex_search("a*x", text.c_str()), 0);
  EXPECT_EQ(win_error::get_last(), 0u);
  EXPECT_EQ(xString::regex_search("a$", text.c_str()), 1);
}

// Work that grows with the text times the pattern, or with the text squared
// (a replace retries from every position), stops at the step budget.
TEST(RegexMatch, StepBudgetEndsRunawayWork) {
  // 64 KB already runs past the budget; the limit itself only takes longer.
  std::string text(65535, 'a');
  char output[16];
  EXPECT_EQ(xString::regex_replace("a*x", text.c_str(), "y", output, sizeof output, 1), 0);
  EXPECT_EQ(static_cast<int>(win_error::get_last()), ERROR_OVERFLOW);
  EXPECT_EQ(xString::regex_match("((.*)*){900}x", text.c_str(), 1), 0);
  EXPECT_EQ(static_cast<int>(win_error::get_last()), ERROR_OVERFLOW);
  // Short texts stay well inside it.
  EXPECT_EQ(xString::regex_replace("a*x", "aaax", "y", output, sizeof output, 1), 1);
  EXPECT_STREQ(output, "y");
}

TEST(RegexSearch, SomePartOfTheTextWithCase) {
  EXPECT_EQ(xString::regex_match("abc", "xabcx", 1), 0);
  EXPECT_EQ(xString::regex_search("abc", "xabcx"), 1);
  EXPECT_EQ(xString::regex_search("ABC", "xabcx"), 0);  // always with case
  win_error::set_last(7);
  EXPECT_EQ(xString::regex_search("b", "abc"), 1);
  EXPECT_EQ(win_error::get_last(), 0u);  // cleared on every call
  EXPECT_EQ(xString::regex_match("(", "(", 1), 0);
  EXPECT_EQ(static_cast<int>(win_error::get_last()), ERROR_SYNTAX);
}

TEST(RegexReplace, EcmaScriptFormats) {
  struct Case {
    const char* pattern;
    const char* text;
    const char* format;
    const char* output;
  } cases[] = {
      {"([0-9]{2})([0-9]{2})([0-9]{4})", "01052024", "$1-$2-$3", "01-05-2024"},
      {"(a)(b)", "xaby", "$2$1", "xbay"},
      {"o", "foo boo", "0", "f00 b00"},
      {"(x)?y", "y", "[$1]", "[]"},  // an unmatched group stands for nothing
      {"b", "abc", "[$&|$`|$'|$$]", "a[b|a|c|$]c"},
      {"z", "abc", "q", "abc"},
  };
  for (const Case& c : cases) {
    char output[128];
    EXPECT_EQ(xString::regex_replace(c.pattern, c.text, c.format, output, sizeof output, 1), 1) << c.pattern;
    EXPECT_STREQ(output, c.output) << c.pattern;
  }
}

TEST(RegexReplace, SizesCutWithoutError) {
  char output[8];
  EXPECT_EQ(xString::regex_replace("(a)(b)", "xaby", "$2$1", output, 3, 1), 1);
  EXPECT_STREQ(output, "xb");
  EXPECT_EQ(xString::regex_replace("A", "a", "b", output, 8, 1), 1);
  EXPECT_STREQ(output, "a");
  EXPECT_EQ(xString::regex_replace("A", "a", "b", output, 8, 0), 1);
  EXPECT_STREQ(output, "b");
  EXPECT_EQ(xString::regex_replace("a", "abc", "x", output, 0, 1), 1);  // 0: the default size
  EXPECT_STREQ(output, "xbc");
  strcpy(output, "keep");
  EXPECT_EQ(xString::regex_replace("a", "abc", "x", output, -1, 1), 1);
  EXPECT_STREQ(output, "keep");  // nothing is written into a negative size
  EXPECT_EQ(xString::regex_replace("(", "a", "b", output, 8, 1), 0);
  EXPECT_STREQ(output, "");
  EXPECT_EQ(static_cast<int>(win_error::get_last()), ERROR_SYNTAX);
  EXPECT_EQ(xString::regex_replace("a", "a", "b", nullptr, 8, 1), 0);
  EXPECT_EQ(xString::regex_replace("a", nullptr, "b", output, 8, 1), 0);
  EXPECT_EQ(static_cast<int>(win_error::get_last()), ERROR_SYNTAX);
}

TEST(RegexSixteenBit, WholeCodePoints) {
  EXPECT_EQ(xString::regex_match(u"\u00E9.", u"\u00E9\U0001F600", 1), 1);  // a surrogate pair is one character
  EXPECT_EQ(xString::regex_match(u"ABC", u"abc", 0), 1);
  EXPECT_EQ(xString::regex_match(u"ABC", u"abc", 1), 0);
  char16_t output[16];
  EXPECT_EQ(xString::regex_replace(u"(.)-(.)", u"\U0001F600-\u00E9!", u"$2$1", output, 16, 1), 1);
  EXPECT_EQ(std::u16string(output), u"\u00E9\U0001F600!");
  EXPECT_EQ(xString::regex_replace(u"x", u"axb", u"yy", output, 3, 1), 1);
  EXPECT_EQ(std::u16string(output), u"ay");
  EXPECT_EQ(xString::regex_match(u"(", u"", 1), 0);
  EXPECT_EQ(static_cast<int>(win_error::get_last()), ERROR_SYNTAX);
  std::u16string nested = std::u16string(20, u'(') + u"a" + std::u16string(20, u')');
  EXPECT_EQ(xString::regex_match(nested.c_str(), u"a", 1), 0);
  EXPECT_EQ(static_cast<int>(win_error::get_last()), ERROR_OVERFLOW);
}

// Patterns that begin with a plain literal are searched for it before the
// engine runs; the results must stay those of the library's own replace,
// wherever the literal stands and whatever the format reads.
TEST(RegexReplace, LiteralStartsGiveTheLibrarysResults) {
  struct Case {
    const char* pattern;
    const char* text;
    const char* format;
  } cases[] = {
      {"delta", "delta deltadelta delt", "X"},
      {"delta", "delta", "[$&$0$1$$]"},             // a whole literal, formatted once
      {"fox", "a fox b fox", "[$&|$'|$$]"},          // "$'" differs per match
      {"fox", "a fox b fox", "[$`]"},                // "$`" reads since the previous match
      {"\\bfox\\w*", "fox foxtrot afox fox7 x_fox foxy", "F"},
      {"\\Bfox", "afox fox", "F"},
      {"aab", "aaab aab", "X"},                      // the first candidate fails, the next overlaps it
      {"ab?c", "ac abc abbc", "X"},                  // a quantified character ends the literal
      {"a\\.b\\\\", "a.b\\ axb\\", "X"},
      {"x$", "x xx", "Y"},
      {"fo(x)", "fox fo", "<$1>"},
      {"ab|cd", "abcd", "X"},
      {"^ab", "abab", "X"},
      {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9 \xc3\xa9t", "e"},
      {"xyz", "no match here", "X"},
      {"(al)(pha)", "alpha alphabet alp", "$2$1"},  // a literal through groups
      {"(?:de)(lta)", "delta", "<$1>"},
      {"(ab)?c", "abc c xc", "X"},                   // a quantified group gives nothing
      {"a(b*)c", "ac abbc", "[$1]"},
      {"(a(b)+)c", "abbc ac", "X"},
      {"(?=ab)a", "ab ac", "X"},                     // a look-ahead ends the plain start
      {"[0-9]+", "echo 42 foxtrot 7 x", "#"},       // a class of first characters
      {"[-a-c]x", "-x bx dx", "Y"},
      {"[^0-9]+", "ab12cd", "_"},                    // a negated class has no plain start
      {"\\d\\d", "1 22 333", "N"},
      {"o+", "foo bar o", "0"},
      {"o*x", "ox x", "Y"},                          // an element that may be absent
      {"\\bfo\\w", "fox afox", "F"},
      {"\\.+", "a..b.", "!"},
      {"f(o)(x)", "a fox b", "[$12|$2$1|$0|$$`|$x|$'|$"},  // every piece of a format
      {"fox", "a fox b", "[$$'|$1|$&$"},
  };
  for (const Case& c : cases) {
    const std::string expected = std::regex_replace(std::string(c.text), std::regex(c.pattern), c.format);
    char output[128];
    EXPECT_EQ(xString::regex_replace(c.pattern, c.text, c.format, output, sizeof output, 1), 1) << c.pattern;
    EXPECT_EQ(std::string(output), expected) << c.pattern;
  }
  char16_t output[16];
  EXPECT_EQ(xString::regex_replace(u"fox\\b", u"\U0001F600fox foxy", u"$&$&", output, 16, 1), 1);
  EXPECT_EQ(std::u16string(output), u"\U0001F600foxfox foxy");
  EXPECT_EQ(xString::regex_replace(u"x(y)", u"\U0001F600xy", u"[$1$2]", output, 16, 1), 1);
  EXPECT_EQ(std::u16string(output), u"\U0001F600[y]");
}

// Trying a match at every place the literal occurs still counts its steps.
TEST(RegexReplace, LiteralStartsKeepTheStepBudget) {
  std::string text(65535, 'a');
  char output[16];
  EXPECT_EQ(xString::regex_replace("a.*x", text.c_str(), "y", output, sizeof output, 1), 0);
  EXPECT_EQ(static_cast<int>(win_error::get_last()), ERROR_OVERFLOW);
}
