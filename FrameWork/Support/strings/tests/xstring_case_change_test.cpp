// Case change by mode, with and without SGML awareness.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/strings/xstring.h"

namespace {

TEST(XStringCaseChange, Modes) {
  struct row {
    const char* text;
    uint32_t mode;
    const char* expected;
  };
  const row rows[] = {
      {"the war of the worlds", CASE_CHANGE_TITLE, "The War of the Worlds"},
      {"OF mice AND men", CASE_CHANGE_TITLE, "Of Mice and Men"},
      {"hello. world", CASE_CHANGE_SENTENCE, "Hello. World"},
      {"ONE two? three four", CASE_CHANGE_SENTENCE, "One two? Three four"},
      {"don&rsquo;t stop", CASE_CHANGE_INITIAL | CASE_CHANGE_SGML, "Don&rsquo;t Stop"},
      {"don&rsquo;t stop", CASE_CHANGE_INITIAL, "Don&rsquo;t Stop"},
      {"don&#39;t stop", CASE_CHANGE_INITIAL | CASE_CHANGE_SGML, "Don&#39;t Stop"},
      // Entity names are case-sensitive: this one is no apostrophe.
      {"don&RSQUO;t stop", CASE_CHANGE_INITIAL | CASE_CHANGE_SGML, "Don&RSQUO;T Stop"},
      {"<B>big</B> deal", CASE_CHANGE_UPPER | CASE_CHANGE_SGML, "<B>BIG</B> DEAL"},
      {"Caf\xC9  Au\tLait", CASE_CHANGE_LOWER, "caf\xE9  au\tlait"},
      {"caf\xE9", CASE_CHANGE_UPPER, "CAF\xC9"},
      {"", CASE_CHANGE_TITLE, ""},
  };
  for (const row& r : rows) {
    char out[64];
    EXPECT_EQ(xString::case_change(r.text, out, r.mode), 0) << r.text;
    EXPECT_STREQ(out, r.expected) << r.text << " mode " << r.mode;
  }
}

TEST(XStringCaseChange, InPlaceAndUnknownMode) {
  char text[32] = "a tale of two cities";
  EXPECT_EQ(xString::case_change(text, CASE_CHANGE_TITLE), 0);
  EXPECT_STREQ(text, "A Tale of Two Cities");
  box_counter boxes;
  EXPECT_EQ(xString::case_change(text, 9u), ERROR_PARAMETER | 3);
  EXPECT_STREQ(text, "A Tale of Two Cities");
  EXPECT_EQ(boxes.count(), 1u);
}

}  // namespace
