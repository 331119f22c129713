// Initial capitals, titles and whole-text case over ASCII, Windows-1252,
// UTF-8 and UTF-16 letters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_case.h"

namespace {

TEST(XStringCase, InitialCaps) {
  struct Case {
    const char* text;
    const char* result;
  } cases[] = {
      {"hello wORLD\tfoo", "Hello World\tFoo"},
      {"01/05/24 at 09:30 AM", "01/05/24 At 09:30 Am"},
      {"(mixed) CASE-words", "(mixed) Case-words"},
      {"\xE9\x43OLE \xC9T\xC9", "\xC9\x63ole \xC9t\xE9"},  // e-acute and E-acute
      {"a\xD7\x42 \xF7x", "A\xD7\x62 \xF7x"},              // the multiplication and division signs stay
      {"", ""},
  };
  for (const Case& c : cases) {
    char out[64];
    EXPECT_EQ(0, xString::initial_caps(c.text, out));
    EXPECT_STREQ(c.result, out) << c.text;
    char in_place[64];
    std::strcpy(in_place, c.text);
    xString::initial_caps(in_place);
    EXPECT_STREQ(c.result, in_place);
  }
}

TEST(XStringCase, TitleUpperCasesAfterSpaceThroughPunctuation) {
  struct Case {
    const char* text;
    const char* result;
  } cases[] = {
      {"hello (world) jean-luc", "Hello (World) Jean-luc"},
      {"-x \"yOU\" 3rd", "-X \"You\" 3Rd"},
      {"\xE9T\xC9\tn\xE9", "\xC9t\xE9\tN\xE9"},
      {"", ""},
  };
  for (const Case& c : cases) {
    char out[64] = "garbage";
    EXPECT_EQ(xString::title(c.text, out), 0);
    EXPECT_STREQ(out, c.result) << c.text;
    char in_place[64];
    std::strcpy(in_place, c.text);
    xString::title(in_place, nullptr);
    EXPECT_STREQ(in_place, c.result) << c.text;
  }
  char out[4] = "x";
  EXPECT_EQ(xString::title(nullptr, out), 0);
  EXPECT_STREQ(out, "");
}

TEST(XStringCase, WholeTextAnsi) {
  // S, OE and Z with caron and Y with diaeresis live outside Latin-1 in
  // Windows-1252; the multiplication and division signs and sharp s stay.
  char text[] = "abZ\xE9\xC9\x8A\x9A\x8C\x9C\x9F\xFF\xD7\xF7\xDF 1";
  EXPECT_EQ(xString::make_upper_case(text), 0);
  EXPECT_STREQ(text, "ABZ\xC9\xC9\x8A\x8A\x8C\x8C\x9F\x9F\xD7\xF7\xDF 1");
  EXPECT_EQ(xString::make_lower_case(text), 0);
  EXPECT_STREQ(text, "abz\xE9\xE9\x9A\x9A\x9C\x9C\xFF\xFF\xD7\xF7\xDF 1");
  EXPECT_EQ(xString::make_upper_case(static_cast<char*>(nullptr)), 0);
}

TEST(XStringCase, WholeTextUtf8) {
  // e-acute, y-diaeresis, Greek alpha, Cyrillic ya, c-caron; the euro sign
  // has no case.
  char text[] = "\xC3\xA9\xC3\xBFx\xCE\xB1\xD1\x8F\xC4\x8D\xE2\x82\xAC";
  EXPECT_EQ(xString::make_upper_case(text, 1), 0);
  EXPECT_STREQ(text, "\xC3\x89\xC5\xB8X\xCE\x91\xD0\xAF\xC4\x8C\xE2\x82\xAC");
  EXPECT_EQ(xString::make_lower_case(text, 1), 0);
  EXPECT_STREQ(text, "\xC3\xA9\xC3\xBFx\xCE\xB1\xD1\x8F\xC4\x8D\xE2\x82\xAC");
}

TEST(XStringCase, WholeTextUtf16) {
  char16_t text[] = u"a\u00E9\u00FF\u0142\u0179\u03C3\u0451\u0131\u00D7";
  EXPECT_EQ(xString::make_upper_case(text), 0);
  EXPECT_EQ(std::u16string(text), u"A\u00C9\u0178\u0141\u0179\u03A3\u0401\u0131\u00D7");
  EXPECT_EQ(xString::make_lower_case(text), 0);
  EXPECT_EQ(std::u16string(text), u"a\u00E9\u00FF\u0142\u017A\u03C3\u0451\u0131\u00D7");
  EXPECT_EQ(xString::make_lower_case(static_cast<char16_t*>(nullptr)), 0);
}

}  // namespace
