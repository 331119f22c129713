// Escaping text into a string pool as markup: character data in its 8-bit
// and wide, appended and stored forms, XML strings, wrapping, the reference
// writer, and pools that run out of room part way.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/user_interface.h"

namespace {

using P = xStringPool;

std::string appended(xStringPool& pool, int offset) {
  return std::string(pool.get_string_pointer(offset), pool.get_pool_size() - offset);
}

std::u16string appended_w(xStringPool& pool, int offset) {
  return std::u16string(pool.get_w_string_pointer(offset), (pool.get_pool_size() - offset) / 2);
}

int hex_writer(uint64_t, uint16_t code, char* buffer) { return std::snprintf(buffer, 16, "&#x%X;", code); }

}  // namespace

TEST(StringPoolMarkup, CharacterDataTable) {
  struct {
    std::string text;
    int options;
    int line_mode;  // set_new_lines_flag
    std::string expected;
  } cases[] = {
      {"a<b & c", 0, 0, "a&lt;b &amp; c"},
      {"  x  y", P::PCDATA_KEEP_LEADING, 0, "&nbsp;&nbsp;x  y"},
      {" x", P::PCDATA_KEEP_LEADING | P::PCDATA_UNICODE_REFS, 0, "&#160;x"},
      {"a\r b", P::PCDATA_BREAK_TAGS | P::PCDATA_CLOSED_TAG | P::PCDATA_KEEP_LEADING, 0, "a<br />&nbsp;b"},
      {"a\rb", P::PCDATA_BREAK_TAGS, 0, "a<BR>b"},
      {"a\nb\r\nc\rd", P::PCDATA_NORMALISE_ENDS, 1, "a\r\nb\r\nc\r\nd"},
      {"a\r\nb\rc\n", P::PCDATA_NORMALISE_ENDS, 2, "a\nb\nc\n"},
      {"a\r\nb", P::PCDATA_NORMALISE_ENDS | P::PCDATA_BREAK_TAGS, 0, "a\rb"},  // normalising wins
      {"\xC3\xA9", P::PCDATA_UTF_8, 0, "&#233;"},
      {"\xC3" "A", P::PCDATA_UTF_8, 0, "&#63;A"},
      {"\xE2\x82\xAC!", P::PCDATA_UTF_8, 0, "&#8364;!"},
      {"\xF0\x9F\x98\x80", P::PCDATA_UTF_8, 0, "&#62976;"},  // kept in 16 bits
      {"\xC3", P::PCDATA_UTF_8, 0, "&#63;"},                  // cut short by the length
      {"\x80\x81", P::PCDATA_UNICODE_REFS, 0, "&#8364;&#63;"},
      {"\x80\xE9", 0, 0, "&#128;&#233;"},
      {"\x1F", 0, 0, "&#63;"},
      {"\r", 0, 0, "&#13;"},
      {"a\tb\x01\xE9", P::PCDATA_DROP_CONTROLS, 0, "a&#9;b&#233;"},
      {"\xE9", P::PCDATA_DROP_CONTROLS | P::PCDATA_UNICODE_REFS, 0, "&#233;"},
      {"<a href=\"x\">&", P::PCDATA_RAW_MARKUP | P::PCDATA_ESCAPE_QUOTES, 0, "<a href=\"x\">&"},
      {"\"q\"", P::PCDATA_ESCAPE_QUOTES, 0, "&quot;q&quot;"},
      {"\"q\"", 0, 0, "\"q\""},
      {"\xE9<", P::PCDATA_KEEP_8_BIT, 0, "\xE9&lt;"},
      {std::string("ab\0cd", 5), 0, 0, "ab"},  // a NUL ends the text
  };
  for (const auto& c : cases) {
    xStringPool pool;
    pool.set_new_lines_flag(c.line_mode);
    ASSERT_EQ(pool.append_string("x"), 0);
    int offset = -1;
    ASSERT_EQ(pool.append_string_as_pcdata(c.text.data(), static_cast<int>(c.text.size()), &offset, c.options), 0);
    EXPECT_EQ(offset, 1);
    EXPECT_EQ(appended(pool, offset), c.expected) << "text '" << c.text << "' options " << c.options;
    EXPECT_EQ(pool.get_string_pointer(pool.get_pool_size())[0], 0);
  }
}

TEST(StringPoolMarkup, StoredCharacterData) {
  struct {
    std::string text;
    int options;
    std::string expected;
  } cases[] = {
      {"a\tb\xE9", P::PCDATA_DROP_CONTROLS, "ab"},
      {"a\tb\xE9", 0, "a&#9;b&#233;"},
      {"\x80", P::PCDATA_UNICODE_REFS, "&#8364;"},
      {"<\"q\" &>  ", P::PCDATA_RAW_MARKUP | P::PCDATA_KEEP_LEADING, "&lt;\"q\" &amp;&gt;  "},
      {"a\rb", P::PCDATA_BREAK_TAGS | P::PCDATA_CLOSED_TAG, "a<br />b"},
      {"\xC3\xA9", P::PCDATA_UTF_8, "&#233;"},
  };
  for (const auto& c : cases) {
    xStringPool pool;
    ASSERT_EQ(pool.put_string("first"), 0);
    int offset = -1;
    ASSERT_EQ(pool.put_string_as_pcdata(c.text.data(), -1, &offset, c.options), 0);
    EXPECT_EQ(offset, 6);  // after "first" and its NUL
    EXPECT_EQ(appended(pool, offset), c.expected) << c.text;
    EXPECT_EQ(pool.write_column, static_cast<int>(c.expected.size()));
  }
  // After a wide entry the separator is two NULs.
  xStringPool pool;
  ASSERT_EQ(pool.put_w_string(u"w"), 0);
  int offset = -1;
  ASSERT_EQ(pool.put_string_as_pcdata("x", -1, &offset), 0);
  EXPECT_EQ(offset, 4);  // the wide entry keeps a full 16-bit terminator
  EXPECT_EQ(pool.pool_flags & P::POOL_WIDE, 0u);
}

TEST(StringPoolMarkup, WrapAndColumns) {
  xStringPool pool;
  ASSERT_EQ(pool.append_string("x"), 0);
  pool.write_column = 4096;
  int offset = 0;
  ASSERT_EQ(pool.append_string_as_pcdata(" a b", -1, &offset, P::PCDATA_WRAP), 0);
  EXPECT_EQ(appended(pool, offset), "\ra b");
  EXPECT_EQ(pool.write_column, 3);

  xStringPool crlf;
  crlf.set_new_lines_flag(1);
  crlf.write_column = 4100;
  ASSERT_EQ(crlf.append_string_as_pcdata("a ", -1, &offset, P::PCDATA_WRAP), 0);
  EXPECT_EQ(appended(crlf, offset), "a\r\n");
  EXPECT_EQ(crlf.write_column, 0);
}

TEST(StringPoolMarkup, ReferenceWriter) {
  xStringPool pool;
  pool.reference_writer = hex_writer;
  int offset = 0;
  ASSERT_EQ(pool.append_string_as_pcdata("\x80<", -1, &offset, P::PCDATA_UNICODE_REFS), 0);
  EXPECT_EQ(appended(pool, offset), "&#x20AC;&lt;");
  // Only the appending 8-bit member uses it.
  ASSERT_EQ(pool.put_string_as_pcdata("\x80", -1, &offset, P::PCDATA_UNICODE_REFS), 0);
  EXPECT_STREQ(pool.get_string_pointer(offset), "&#8364;");
}

TEST(StringPoolMarkup, XmlStrings) {
  struct {
    std::string text;
    int options;
    std::string expected;
  } cases[] = {
      {"\xE9", 0, "\xC3\xA9"},
      {"\xE9", P::PCDATA_UTF_8, "\xE9"},
      {"\x81", 0, "\x1F"},  // unassigned in Windows-1252
      {"a\tb\r\n\x01", 0, "a b\r\n "},
      {"<&>", P::PCDATA_KEEP_8_BIT, "&lt;&amp;&gt;"},
      {"\x80", 0, "\xE2\x82\xAC"},
  };
  for (const auto& c : cases) {
    xStringPool pool;
    int offset = -1;
    ASSERT_EQ(pool.append_string_as_xstring(c.text.data(), -1, &offset, c.options), 0);
    EXPECT_EQ(appended(pool, offset), c.expected) << c.text;
    EXPECT_EQ(pool.write_column, static_cast<int>(c.expected.size()));
  }
}

TEST(StringPoolMarkup, WideForms) {
  xStringPool pool;
  ASSERT_EQ(pool.append_string("odd"), 0);
  int offset = -1;
  ASSERT_EQ(pool.append_w_string_as_pcdata(u"a<b\r c\"\x00E9", -1, &offset,
                                           P::PCDATA_BREAK_TAGS | P::PCDATA_KEEP_LEADING),
            0);
  EXPECT_EQ(offset, 4);  // raised to an even offset
  EXPECT_EQ(appended_w(pool, offset), u"a&lt;b<BR>&nbsp;c\"\x00E9");
  EXPECT_NE(pool.pool_flags & P::POOL_WIDE, 0u);

  xStringPool normalised;
  normalised.set_new_lines_flag(2);
  ASSERT_EQ(normalised.append_w_string_as_pcdata(u"a\r\nb", -1, &offset, P::PCDATA_NORMALISE_ENDS), 0);
  EXPECT_EQ(appended_w(normalised, offset), u"a\nb");

  struct {
    const char16_t* text;
    int options;
    std::u16string expected;
  } stored[] = {
      {u"a\tb", 0, u"a&#9;b"},
      {u"a\tb", P::PCDATA_DROP_CONTROLS, u"ab"},
      {u"<\r>", P::PCDATA_BREAK_TAGS | P::PCDATA_CLOSED_TAG, u"&lt;<br />&gt;"},
      {u"\x20AC\n", 0, u"\x20AC&#10;"},
  };
  for (const auto& c : stored) {
    xStringPool entries;
    ASSERT_EQ(entries.put_string("a"), 0);
    ASSERT_EQ(entries.put_w_string_as_pcdata(c.text, -1, &offset, c.options), 0);
    EXPECT_EQ(offset, 3);  // a 16-bit separator, no alignment
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(entries.get_string_pointer(offset)),
                             (entries.get_pool_size() - offset) / 2),
              c.expected);
    EXPECT_EQ(entries.write_column, static_cast<int>(c.expected.size()));
  }

  xStringPool xml;
  ASSERT_EQ(xml.append_w_string_as_xstring(u"a\tb&\x00E9\r"), 0);
  EXPECT_EQ(appended_w(xml, 0), u"a b&amp;\x00E9\r");
}

TEST(StringPoolMarkup, RunningOutOfRoomLeavesThePoolAsItWas) {
  char buffer[24] = "abc";
  xStringPool silent;
  silent.set_silent_memory_errors();
  silent.set_pool_pointer(buffer, -1, sizeof buffer);
  // The first room test passes (six bytes), the escapes do not fit.
  EXPECT_EQ(silent.append_string_as_pcdata("<<<<<<"), ERROR_OVERFLOW);
  EXPECT_EQ(silent.get_pool_size(), 3);
  EXPECT_STREQ(buffer, "abc");

  box_counter boxes;
  xStringPool loud;
  loud.set_pool_pointer(buffer, -1, sizeof buffer);
  EXPECT_EQ(loud.append_string_as_pcdata("<<<<<<"), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_NE(platform::ui_last_box_text().find("error 2"), std::string::npos);
  EXPECT_EQ(loud.append_string_as_pcdata(std::string(30, 'x').c_str()), ERROR_CONDITION);
  EXPECT_NE(platform::ui_last_box_text().find("error 1"), std::string::npos);
  EXPECT_STREQ(buffer, "abc");

  // A growing pool takes any amount of escapes.
  xStringPool growing;
  std::string many(3000, '&');
  ASSERT_EQ(growing.append_string_as_pcdata(many.c_str()), 0);
  EXPECT_EQ(growing.get_pool_size(), 15000);
}
