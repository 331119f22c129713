// Comparison and pattern matching: byte order, case folding of A to Z only,
// searches in either kind of string, wildcards and regular expressions.
#include <gtest/gtest.h>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_strings/tests/strings_fixture.h"

namespace {

// Runs the comparison and matching functions by code through strings_call: parameters are queued
// in order, run() returns the call status, and number(), last() or extended() then give the
// outcome. Status 0 means just that the call was accepted, so a text that doesn't match, or a
// regular expression that can't be parsed, still returns 0. Wrong parameters come back as an
// SP_ERROR_ status, with a message that counts parameters from 1. Queued parameters survive run(),
// so a test that reuses one strings_call has to reset it before building a new list.
constexpr uint32_t COMPARE_STRINGS = 0x40000A;
constexpr uint32_t COMPARE_STRINGS_NO_CASE = 0x40000B;
constexpr uint32_t IS_IN_STRING = 0x40002A;
constexpr uint32_t IS_REGEX_MATCH = 0x40004C;
constexpr uint32_t IS_WILD_LIST_MATCH = 0x400058;
constexpr uint32_t IS_WILD_MATCH = 0x400059;
constexpr uint32_t IS_WILD_STRING = 0x400060;

TEST(StringCompare, ByteOrderAndFoldedDifference) {
  // The plain comparison reduces its answer to -1, 0 or 1, while the caseless one returns the
  // difference of the first unequal bytes after folding to lower case. "[" against "a" gives 91 -
  // 97 = -6; folding to upper case would give 91 - 65 = 26. The end of a text counts as 0, so
  // "abc" against "" gives 97.
  struct {
    uint32_t code;
    const char* a;
    const char* b;
    int64_t result;
  } rows[] = {
      {COMPARE_STRINGS, "abc", "abd", -1},
      {COMPARE_STRINGS, "abc", "ab", 1},
      {COMPARE_STRINGS, "", "", 0},
      {COMPARE_STRINGS, "\xE9", "z", 1},  // unsigned bytes
      {COMPARE_STRINGS_NO_CASE, "ABC", "abd", 'c' - 'd'},
      {COMPARE_STRINGS_NO_CASE, "Hello", "hELLO", 0},
      {COMPARE_STRINGS_NO_CASE, "\xC9", "\xE9", 0xC9 - 0xE9},  // only A to Z fold
      {COMPARE_STRINGS_NO_CASE, "abc", "", 'a'},
      {COMPARE_STRINGS_NO_CASE, "[", "a", '[' - 'a'},
  };
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.a).text(r.b);
    EXPECT_EQ(c.run(r.code), 0);
    EXPECT_EQ(c.number(), r.result) << r.a << " / " << r.b;
  }
}

TEST(StringCompare, ParameterErrors) {
  strings_call c;
  c.text("a");
  EXPECT_EQ(c.run(COMPARE_STRINGS), SP_ERROR_MISSING);
  EXPECT_EQ(c.extended(), "Parameter 2, expected ANSI string.");
  // There is no reset before this, so "a" is still parameter 1 and the wide string becomes
  // parameter 2, which turns the missing parameter into one of the wrong type.
  c.wstring(u"b");
  EXPECT_EQ(c.run(COMPARE_STRINGS), SP_ERROR_TYPE);
  EXPECT_EQ(c.extended(), "Parameter 2, must be compatible 8-bit (ANSI) string.");
  c.reset().text("a").text("b").integer(1);
  EXPECT_EQ(c.run(COMPARE_STRINGS_NO_CASE), SP_ERROR_EXTRA);
}

TEST(StringCompare, IsInStringOfEitherKind) {
  strings_call c;
  // A negative with_case leaves the third parameter out, so those calls test the default.
  auto ansi = [&](const char* text, const char* find, int with_case) {
    c.reset().text(text).text(find);
    if (with_case >= 0) c.integer(with_case);
    EXPECT_EQ(c.run(IS_IN_STRING), 0);
    return c.number();
  };
  // With an explicit 0 case is ignored; the same texts without the flag don't match, so the
  // default is case-sensitive.
  EXPECT_EQ(ansi("hello world", "WORLD", 0), 1);
  EXPECT_EQ(ansi("hello world", "WORLD", -1), 0);
  EXPECT_EQ(ansi("hello world", "world", -1), 1);
  EXPECT_EQ(ansi("", "a", -1), 0);
  // An empty search text counts as not found, unlike strstr, which would find it at the start.
  EXPECT_EQ(ansi("abc", "", -1), 0);
  EXPECT_EQ(ansi("ab", "abc", -1), 0);
  c.reset().wstring(u"h\u00E9llo").wstring(u"\u00E9l");
  EXPECT_EQ(c.run(IS_IN_STRING), 0);
  EXPECT_EQ(c.number(), 1);
  // The second parameter may also be a character code; 0x78 is 'x'. U+0100 has a zero low byte, so
  // a search that narrowed each unit to a byte would meet a terminator before the x.
  c.reset().wstring(u"\u0100x").integer(0x78);
  EXPECT_EQ(c.run(IS_IN_STRING), 0);
  EXPECT_EQ(c.number(), 1);
  c.reset().text("abc").integer('d');
  EXPECT_EQ(c.run(IS_IN_STRING), 0);
  EXPECT_EQ(c.number(), 0);
}

TEST(StringCompare, IsInStringParameterRules) {
  strings_call c;
  c.text("abc").wstring(u"b");
  EXPECT_EQ(c.run(IS_IN_STRING), SP_ERROR_TYPE);
  EXPECT_EQ(c.extended(), "Parameter 2, conflicting parameter types.");
  // The extra-parameter check comes first.
  c.reset().text("abc").wstring(u"b").integer(1).integer(2);
  EXPECT_EQ(c.run(IS_IN_STRING), SP_ERROR_EXTRA);
  // The case flag belongs to the string form. After a character code a third parameter is one too
  // many.
  c.reset().text("abc").integer(98).integer(1);
  EXPECT_EQ(c.run(IS_IN_STRING), SP_ERROR_EXTRA);
  // 256 is the first value that no longer fits the byte of an 8-bit text.
  c.reset().text("abc").integer(256);
  EXPECT_EQ(c.run(IS_IN_STRING), SP_ERROR_RANGE);
  EXPECT_EQ(c.extended(), "Parameter 2, overflow on char/byte value.");
  // The int64_t is needed because shifting a 32-bit int by 40 is undefined.
  c.reset().text("abc").text("b").integer(int64_t{1} << 40);
  EXPECT_EQ(c.run(IS_IN_STRING), SP_ERROR_RANGE);
  EXPECT_EQ(c.extended(), "Parameter 3, overflow on int value.");
  // The wrong type of parameter 1 is reported even though parameter 2 is absent too.
  c.reset().real(1.0);
  EXPECT_EQ(c.run(IS_IN_STRING), SP_ERROR_TYPE);
  EXPECT_EQ(c.extended(), "Parameter 1, must be 8- or 16-bit string.");
}

TEST(StringCompare, Wildcards) {
  // The pattern has to cover the whole text, so "a" fails on "ab". For "aXbYb" and "a*b" the star
  // must stretch over "XbY": stopping at the first b would leave "Yb" unmatched. List entries may
  // be split by a semicolon or a line break, and an empty list matches nothing.
  struct {
    uint32_t code;
    const char* text;
    const char* pattern;
    int64_t result;
  } rows[] = {
      {IS_WILD_MATCH, "report.txt", "*.txt", 1},
      {IS_WILD_MATCH, "a", "?", 1},
      {IS_WILD_MATCH, "", "?", 0},
      {IS_WILD_MATCH, "ab", "a", 0},
      {IS_WILD_MATCH, "b", "**b", 1},  // a run of stars is one star
      {IS_WILD_MATCH, "aXbYb", "a*b", 1},
      {IS_WILD_MATCH, "A", "a", 0},
      {IS_WILD_LIST_MATCH, "x.htm", "*.html;*.htm", 1},
      {IS_WILD_LIST_MATCH, "x.htm", "*.doc\n*.htm", 1},
      {IS_WILD_LIST_MATCH, "x.htm", "*.doc\r\n*.txt", 0},
      {IS_WILD_LIST_MATCH, "x", "", 0},
      {IS_WILD_STRING, "a?c", nullptr, 1},
      {IS_WILD_STRING, "a*", nullptr, 1},
      {IS_WILD_STRING, "abc", nullptr, 0},
  };
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.text);
    // A null pattern marks the rows for IS_WILD_STRING, which takes one text and tells whether it
    // holds a wildcard.
    if (r.pattern) c.text(r.pattern);
    EXPECT_EQ(c.run(r.code), 0);
    EXPECT_EQ(c.number(), r.result) << r.text << " / " << (r.pattern ? r.pattern : "");
  }
  strings_call c;
  // Either entry would match "x" if tried, so the 0 shows that the long first entry also keeps the
  // second from being reached.
  c.text("x").text(std::string(300, '*') + ";x");
  EXPECT_EQ(c.run(IS_WILD_LIST_MATCH), 0);
  EXPECT_EQ(c.number(), 0);  // a pattern of 256 or more ends the test
}

TEST(StringCompare, RegularExpressions) {
  struct {
    const char* text;
    const char* expression;
    int with_case;
    int64_t result;
    // This separates a broken expression from an ordinary mismatch: both give the number 0, but
    // "(" also sets a last error.
    uint32_t last;
  } rows[] = {
      {"abc", "b", -1, 0, 0},  // the whole text must match
      {"abc", "a.c", -1, 1, 0},
      {"ABC", "abc", 0, 1, 0},
      {"ABC", "abc", 1, 0, 0},
      {"abc", "(", -1, 0, 0x84000000u},
  };
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.text).text(r.expression);
    // As a third parameter, 0 ignores case and 1 respects it; -1 leaves the parameter out.
    if (r.with_case >= 0) c.integer(r.with_case);
    EXPECT_EQ(c.run(IS_REGEX_MATCH), 0);
    EXPECT_EQ(c.number(), r.result) << r.expression;
    EXPECT_EQ(c.last(), r.last) << r.expression;
  }
}

}  // namespace
