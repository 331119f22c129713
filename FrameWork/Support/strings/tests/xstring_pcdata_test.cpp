// Character data written from text under each flag, and read back as
// Windows-1252 or UTF-8 with the entities resolved.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring.h"

namespace {

std::string as_pcdata(const char* source, int flags, int size = 0) {
  char out[4096] = {};
  int position = 0;
  EXPECT_EQ(xString::append_string_as_pcdata(source, out, &position, size, flags), 0) << source;
  EXPECT_EQ(position, static_cast<int>(std::strlen(out)));
  return out;
}

TEST(AppendStringAsPcdata, FlagRules) {
  struct pcdata_case {
    const char* source;
    int flags;
    const char* expected;
  };
  const pcdata_case cases[] = {
      {"a<b & c", 0, "a&lt;b &amp; c"},
      {"  x  y", 0x008, "&nbsp;&nbsp;x  y"},
      {"  x", 0x018, "&#160;&#160;x"},
      {"x\r\ny", 0x005, "x<BR>y"},
      {"x\r\ny", 0x007, "x<br />y"},
      {"x\r\n y", 0x00D, "x<BR>&nbsp;y"},  // leading spaces again after a break
      {"x\r\ny", 0x044, "x\r\ny"},
      {"x\r\ny", 0, "x&#13;&#10;y"},
      {"a\tb", 0x004, "a&#9;b"},
      {"a\x01" "b", 0x004, "ab"},
      {"a\x1f" "b", 0, "a&#63;b"},  // 31 stands as 63
      {"\x80", 0x010, "&#8364;"},
      {"\x80", 0, "&#128;"},
      {"\x81", 0x010, "&#63;"},  // undefined in Windows-1252
      {"\xC3\xA9", 0x200, "&#233;"},
      {"\xF0\x9F\x98\x80", 0x200, "&#128512;"},
      {"\xC3" "A", 0x200, "&#63;A"},  // broken form: the lead byte alone
      {"\xFF", 0x200, "&#63;"},
      {"say \"hi\"", 0x100, "say &quot;hi&quot;"},
      {"say \"hi\"", 0, "say \"hi\""},
      {"a<b\"", 0x120, "a<b\""},
      {"a\\nb\\rc\\x", 0x081, "ab<BR>c\\x"},
      {"a\\rc", 0x080, "ac"},
      {"a\\nb", 0, "a\\nb"},
      // Characters copied only because their rule is off keep the leading state.
      {"\" <& x", 0x028, "\"&nbsp;<&&nbsp;x"},
      {"\x7f", 0, "\x7f"},
  };
  for (const auto& c : cases) EXPECT_EQ(as_pcdata(c.source, c.flags), c.expected) << c.source << " " << c.flags;
}

TEST(AppendStringAsPcdata, AppendsAtThePositionOrTheEnd) {
  char out[64] = "pre:";
  EXPECT_EQ(xString::append_string_as_pcdata("<", out, nullptr, 64, 0), 0);
  EXPECT_STREQ(out, "pre:&lt;");
  int position = 1;
  EXPECT_EQ(xString::append_string_as_pcdata(">", out, &position, 64, 0), 0);
  EXPECT_STREQ(out, "p&gt;");
  EXPECT_EQ(position, 5);
}

TEST(AppendStringAsPcdata, OverflowEndsAtTheLastWholePiece) {
  char out[16];
  int position = 0;
  // Nine bytes must remain before each character: with 16 bytes, 8 fit.
  EXPECT_EQ(xString::append_string_as_pcdata("abcdefghij", out, &position, 16, 0), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "abcdefgh");
  EXPECT_EQ(position, 8);
  // A reference longer than the reserve is not cut.
  position = 7;
  EXPECT_EQ(xString::append_string_as_pcdata("\xF0\x9F\x98\x80", out, &position, 16, 0x200), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "abcdefg");
  position = 6;
  EXPECT_EQ(xString::append_string_as_pcdata("\xF0\x9F\x98\x80", out, &position, 16, 0x200), 0);
  EXPECT_STREQ(out, "abcdef&#128512;");
  // The source is read only up to size bytes: dropped controls make it show.
  const std::string controls = std::string(20, '\x01') + "x";
  EXPECT_EQ(as_pcdata(controls.c_str(), 0x004, 20), "");
  EXPECT_EQ(as_pcdata(controls.c_str(), 0x004, 22), "x");
  EXPECT_EQ(xString::append_string_as_pcdata("a", nullptr, nullptr, 16, 0), ERROR_PARAMETER);
}

TEST(AppendPcdataAsText, ResolvesEntities) {
  char out[64];
  int position = 0;
  EXPECT_EQ(xString::append_pcdata_as_text("a&#233;b&#8364;c&foo;", out, &position, 64), ERROR_SOFT | 1);
  EXPECT_STREQ(out, "a\xE9" "b\x80" "c?");
  EXPECT_EQ(position, 6);

  struct read_case {
    const char* source;
    int result;
    const char* text;
    const char* utf_8;
  };
  const read_case cases[] = {
      {"&#8364;", 0, "\x80", "\xE2\x82\xAC"},
      {"&#x1F600;", ERROR_SOFT | 1, "?", "\xF0\x9F\x98\x80"},
      {"&amp;&lt;&gt;&quot;", ERROR_SOFT | 1, "&<>?", "&<>?"},
      {"a & b", 0, "a & b", "a & b"},
      {"a & b;", ERROR_SOFT | 1, "a ?", "a ?"},             // spaces do not stop the search, but ...
      {"&a&amp;", 0, "&a&", "&a&"},                       // ... another '&' does
      {"&abcdefghijklmnopq;", 0, "&abcdefghijklmnopq;", "&abcdefghijklmnopq;"},  // ';' too far
      {"&#0;&#xD800;", ERROR_SOFT | 2, "??", "??"},
      {"&#233;", 0, "\xE9", "\xC3\xA9"},
      {"", 0, "", ""},
  };
  for (const auto& c : cases) {
    char text[64];
    char utf_8[64];
    position = 0;
    const int text_result = xString::append_pcdata_as_text(c.source, text, &position, 64);
    position = 0;
    const int utf_result = xString::append_pcdata_as_utf(c.source, utf_8, &position, 64);
    // The two forms differ in failures only where the text form lacks a byte.
    EXPECT_EQ(utf_result, std::strchr(c.utf_8, '?') ? c.result : 0) << c.source;
    if (std::string(c.text) == c.utf_8) {
      EXPECT_EQ(text_result, c.result) << c.source;
    }
    EXPECT_STREQ(text, c.text) << c.source;
    EXPECT_STREQ(utf_8, c.utf_8) << c.source;
  }
}

TEST(AppendPcdataAsUtf, OverflowKeepsWholeForms) {
  char out[8];
  int position = 0;
  // Two bytes must remain before each character; a form goes whole or not at all.
  EXPECT_EQ(xString::append_pcdata_as_utf("abcde&#8364;", out, &position, 8), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "abcde");
  position = 0;
  EXPECT_EQ(xString::append_pcdata_as_utf("abcdefgh", out, &position, 8), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "abcdef");
}

}  // namespace
