// Literal find and replace: start positions at the text's edges, case
// folding in both widths, output limits and in-place replacement.
#include "FrameWork/Support/strings/xstring_search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/strings/xstring_replace.h"

namespace {

TEST(XStringFind, ForwardAndBack) {
  struct Case {
    const char* text;
    const char* pattern;
    int start, with_case, forward, back;
  } cases[] = {
      {"abcabc", "bc", 0, 1, 1, ERROR_EOD},
      {"abcabc", "bc", 2, 1, 4, 1},
      {"abcabc", "BC", 5, 1, ERROR_EOD, ERROR_EOD},
      {"abcabc", "BC", 5, 0, ERROR_EOD, 4},
      {"abcabc", "abc", 6, 1, ERROR_EOD, 3},   // start at the end
      {"abcabc", "abc", 7, 1, ERROR_RANGE, ERROR_RANGE},
      {"abcabc", "abc", -1, 1, ERROR_RANGE, ERROR_RANGE},
      {"abc", "", 1, 1, 1, 1},
      {"abc", "", 3, 1, ERROR_EOD, 3},
      {"", "a", 0, 1, ERROR_EOD, ERROR_EOD},
      {"ab", "abc", 0, 1, ERROR_EOD, ERROR_EOD},  // the pattern never fits
      {"x\xC9x", "\xE9", 0, 0, ERROR_EOD, ERROR_EOD},  // only ASCII letters fold
      {"nnNeEdLe", "NEEDLE", 0, 0, 2, ERROR_EOD},  // candidates of both cases, in order
      {"nnNeEdLe", "needle", 0, 1, ERROR_EOD, ERROR_EOD},
      {"aBab", "AB", 1, 0, 2, 0},
      {"xx-ab-", "-", 3, 1, 5, 2},
      // Patterns with no ASCII letter find the same places with case or
      // without, up to the terminator, from a start at either end.
      {"xx-ab-", "-", 3, 0, 5, 2},
      {"xx-ab-", "-", 6, 0, ERROR_EOD, 5},
      {"xx-ab-", "-", 7, 0, ERROR_RANGE, ERROR_RANGE},
      {"a, b,c", ", ", 0, 0, 1, ERROR_EOD},
      {"a, b,c", ",c", 2, 0, 4, ERROR_EOD},
      {"x\xC9x", "\xC9", 0, 0, 1, ERROR_EOD},
      {"1@2`3", "`", 0, 0, 3, ERROR_EOD},  // neighbours of the letters fold to nothing
      {"A@a", "@", 0, 0, 1, ERROR_EOD},
      // One character, found from the start or past a match, or never.
      {"-ab", "-", 0, 1, 0, 0},
      {"alice:12550", ":", 0, 0, 5, ERROR_EOD},
      {"alice:12550", ":", 6, 0, ERROR_EOD, 5},
      {"alice", ":", 0, 0, ERROR_EOD, ERROR_EOD},
      {"", ":", 0, 0, ERROR_EOD, ERROR_EOD},
      {"", ":", 1, 0, ERROR_RANGE, ERROR_RANGE},
      {"ab", ":", 2, 1, ERROR_EOD, ERROR_EOD},  // start at the end exactly
      // One letter: without case both of its cases, with case its own.
      {"xAx", "a", 0, 0, 1, ERROR_EOD},
      {"xAx", "a", 0, 1, ERROR_EOD, ERROR_EOD},
      {"xAx", "A", 2, 1, ERROR_EOD, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(xString::find_in_string(c.text, c.pattern, c.start, c.with_case), c.forward)
        << c.text << "/" << c.pattern << "@" << c.start;
    EXPECT_EQ(xString::find_in_string_look_back(c.text, c.pattern, c.start, c.with_case), c.back)
        << c.text << "/" << c.pattern << "@" << c.start;
  }
  EXPECT_EQ(xString::find_in_string(nullptr, "a", 0, 1), ERROR_PARAMETER);
  EXPECT_EQ(xString::find_in_string("a", nullptr, 0, 1), ERROR_PARAMETER);
}

// A forward search with case finds what a plain search finds, for
// patterns on both sides of the length that a first-character scan takes
// (32 bytes): candidates that fail late, a pattern cut by the text's end,
// repeats of the first character, bytes above 0x7F.
TEST(XStringFind, ForwardWithCaseAsAPlainSearch) {
  const std::string alphabet = "aab\xE9-";
  uint32_t seed = 7;
  auto next = [&seed]() { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int round = 0; round < 400; ++round) {
    const size_t n = 1 + next() % 40;
    std::string pattern;
    for (size_t i = 0; i < n; ++i) pattern += alphabet[next() % alphabet.size()];
    std::string text;
    const size_t length = next() % 120;
    while (text.size() < length) {
      // Pieces of the pattern now and then, so that places match far in.
      if (next() % 4 == 0)
        text += pattern.substr(0, next() % (n + 1));
      else
        text += alphabet[next() % alphabet.size()];
    }
    const int start = static_cast<int>(next() % (text.size() + 2));
    size_t plain = start <= static_cast<int>(text.size()) ? text.find(pattern, static_cast<size_t>(start))
                                                          : std::string::npos;
    const int expected = start > static_cast<int>(text.size()) ? ERROR_RANGE
                         : plain == std::string::npos         ? ERROR_EOD
                                                              : static_cast<int>(plain);
    EXPECT_EQ(xString::find_in_string(text.c_str(), pattern.c_str(), start, 1), expected)
        << text << "/" << pattern << "@" << start;
  }
  // A pattern of 32 bytes and of 33 whose last byte alone differs.
  const std::string long_text = std::string(40, 'q') + std::string(32, 'p') + "x";
  EXPECT_EQ(xString::find_in_string(long_text.c_str(), (std::string(32, 'p')).c_str(), 0, 1), 40);
  EXPECT_EQ(xString::find_in_string(long_text.c_str(), (std::string(32, 'p') + "y").c_str(), 0, 1), ERROR_EOD);
  EXPECT_EQ(xString::find_in_string(long_text.c_str(), (std::string(32, 'p') + "x").c_str(), 0, 1), 40);
  EXPECT_EQ(xString::find_in_string(long_text.c_str(), (std::string(31, 'p') + "x").c_str(), 0, 1), 41);
}

TEST(XStringFind, SixteenBitCountsCharactersAndFoldsAsciiOnly) {
  EXPECT_EQ(xString::find_in_string(u"\u00E9t\u00E9 ETE", u"ete", 0, 0), 4);
  EXPECT_EQ(xString::find_in_string_look_back(u"abAB", u"ab", 3, 0), 2);
  // U+0141 and U+0161 differ only in a byte that holds an ASCII letter; they stay different.
  EXPECT_EQ(xString::find_in_string(u"\u0141", u"\u0161", 0, 0), ERROR_EOD);
}

TEST(XStringReplace, InPlace) {
  struct Case {
    const char* text;
    const char* search;
    const char* replacement;
    int mode;
    const char* after;
    int result;
  } cases[] = {
      {"aaa", "aa", "b", 1, "ba", 1},
      {"aaa", "a", "aa", 1, "aaaaaa", 3},  // replaced text is not scanned again
      {"Abab", "ab", "x", 1, "Abx", 1},
      {"Abab", "ab", "x", 0, "xx", 2},
      {"Abab", "ab", "x", 2, "xx", 2},     // only mode 1 keeps case
      {"abc", "z", "y", 1, "abc", ERROR_EOD},
      {"", "z", "y", 1, "", ERROR_EOD},
      {"a-b-c", "-", "", 1, "abc", 2},
  };
  for (const Case& c : cases) {
    char text[32];
    strcpy(text, c.text);
    EXPECT_EQ(xString::replace_in_string(text, c.search, c.replacement, c.mode, nullptr, 0), c.result) << c.text;
    EXPECT_STREQ(text, c.after) << c.text;
  }
}

TEST(XStringReplace, OutputLimits) {
  char text[] = "abcde";
  char out[16];
  // Two characters short of the size stop the copy.
  EXPECT_EQ(xString::replace_in_string(text, "z", "y", 1, out, 4), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "ab");
  EXPECT_EQ(xString::replace_in_string(text, "c", "XYZ", 1, out, 6), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "ab");
  EXPECT_EQ(xString::replace_in_string(text, "c", "XYZ", 1, out, 0), 1);
  EXPECT_STREQ(out, "abXYZde");
  EXPECT_STREQ(text, "abcde");  // an output leaves the text alone
  EXPECT_EQ(xString::replace_in_string(text, "c", "C", 1, text, 16), 1);  // output may be the text
  EXPECT_STREQ(text, "abCde");
}

TEST(XStringReplace, BadArguments) {
  box_counter boxes;  // the internal-error report stays quiet
  char text[] = "abc";
  EXPECT_EQ(xString::replace_in_string(text, "", "x", 1, nullptr, 0), ERROR_PARAMETER + 2);
  EXPECT_EQ(xString::replace_in_string(text, nullptr, "x", 1, nullptr, 0), ERROR_PARAMETER);
  EXPECT_EQ(xString::replace_in_string(static_cast<char*>(nullptr), "a", "x", 1, nullptr, 0), ERROR_PARAMETER);
  char out[4];
  EXPECT_EQ(xString::replace_in_string(text, "a", "x", 1, out, -1), ERROR_PARAMETER);
}

TEST(XStringReplace, SixteenBit) {
  char16_t text[32] = u"\u00E9-\u00E9";
  EXPECT_EQ(xString::replace_in_string(text, u"\u00E9", u"e\u0301", 1, nullptr, 0), 2);
  EXPECT_EQ(std::u16string(text), u"e\u0301-e\u0301");
  char16_t out[4];
  EXPECT_EQ(xString::replace_in_string(text, u"-", u"+", 1, out, 4), ERROR_OVERFLOW);
  EXPECT_EQ(std::u16string(out), u"e\u0301");
}

}  // namespace
