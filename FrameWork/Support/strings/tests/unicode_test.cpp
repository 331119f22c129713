// Conversions between Windows-1252, UTF-8 and UTF-16, the UTF-8 check and
// the declared-encoding decoder.
#include "FrameWork/Support/strings/unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"

namespace {

using u16 = std::u16string;

// Decodes through the form without a count, so the input ends at its first NUL. The buffer starts
// zero-filled and the result is rebuilt from its pointer, so a comparison also ends at the first
// zero unit; texts with inner zeros need the list tests below.
u16 to_utf16(const std::string& utf8, int size = 64) {
  std::vector<char16_t> out(size);
  int result = unicode::utf_8_to_unicode(utf8.c_str(), out.data(), size);
  EXPECT_GE(result, 0) << utf8;
  return u16(out.data());
}

// The mirror of to_utf16. big_endian goes straight to the encoder, and the units in text must then
// already be byte-swapped.
std::string to_utf8(const u16& text, int size = 64, int big_endian = 0) {
  std::vector<char> out(size);
  int result = unicode::unicode_to_utf_8(text.c_str(), out.data(), size, big_endian);
  EXPECT_GE(result, 0);
  return std::string(out.data());
}

// One row serves both directions: the decoding test feeds utf8 and compares with expected, while
// the encoding test feeds expected and compares with utf8.
struct decode_case {
  const char* name;
  std::string utf8;
  u16 expected;
};

TEST(UnicodeUtf8, DecodesToUtf16) {
  // Two kinds of bad input differ here. Malformed bytes each become a unit of the same value, so
  // C0 BC gives U+00C0 U+00BC and never '<'. A well-formed sequence whose value UTF-16 cannot hold
  // becomes a single U+001F: ED A0 80 is D800, and F4 90 80 80 is 110000. Literals such as "\xC3"
  // "A" are split because a hex escape would take the A as another digit.
  const decode_case cases[] = {
      {"ascii", "abc", u"abc"},
      {"two bytes", "\xC3\xA9", u"\u00E9"},
      {"euro", "\xE2\x82\xAC", u"\u20AC"},
      {"supplementary as a pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"lead without continuation", "\xC3" "A", u"\u00C3A"},
      {"stray continuation", "\x80x", u"\u0080x"},
      {"overlong '<' stays two bytes", "\xC0\xBC", u"\u00C0\u00BC"},
      {"overlong three-byte slash", "\xE0\x80\xAF", u"\u00E0\u0080\u00AF"},
      {"overlong five-byte form", "\xF8\x80\x80\x81\x81", u"\u00F8\u0080\u0080\u0081\u0081"},
      {"truncated at the end", "a\xE2\x82", u"a\u00E2\u0082"},
      {"encoded surrogate cannot be carried", "\xED\xA0\x80", u"\u001F"},
      {"beyond U+10FFFF cannot be carried", "\xF4\x90\x80\x80", u"\u001F"},
      {"five-byte value beyond Unicode", "\xF8\x88\x80\x80\x80", u"\u001F"},
      {"seven leading ones", "\xFEx", u"\u00FEx"},
  };
  for (const auto& c : cases) EXPECT_EQ(to_utf16(c.utf8), c.expected) << c.name;
}

TEST(UnicodeUtf8, EncodesFromUtf16) {
  const decode_case cases[] = {
      {"ascii", "abc", u"abc"},
      {"two and three bytes", "\xC3\xA9\xE2\x82\xAC", u"\u00E9\u20AC"},
      {"pair as one form", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"lone high surrogate", "\x1Fx", u16{0xD83D, 'x'}},
      {"lone low surrogate", "x\x1F", u16{'x', 0xDE00}},
      {"reversed pair", "\x1F\x1F", u16{0xDE00, 0xD83D}},
  };
  for (const auto& c : cases) EXPECT_EQ(to_utf8(c.expected), c.utf8) << c.name;
}

TEST(UnicodeUtf8, BigEndianSourceIsSwapped) {
  // The swap has to come before pairs are recognised: read as it stands, 3DD8 is an ordinary unit
  // and no pair would be found.
  u16 swapped{0xE900, 0x3DD8, 0x00DE};  // U+00E9 then the pair D83D DE00
  EXPECT_EQ(to_utf8(swapped, 64, 1), "\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(UnicodeUtf8, SingleUnitAndSizes) {
  // Four bytes hold the longest form. This overload takes no size, so room is the caller's duty,
  // and the text is read by the returned count.
  char out[4] = {};
  EXPECT_EQ(unicode::unicode_to_utf_8(u'\u20AC', out), 3);
  EXPECT_EQ(std::string(out, 3), "\xE2\x82\xAC");
  EXPECT_EQ(unicode::unicode_to_utf_8(char16_t(0xD800), out), 1);
  EXPECT_EQ(out[0], 31);
  EXPECT_EQ(unicode::get_utf_8_size(u"a\u00E9\u20AC\U0001F600"), 1 + 2 + 3 + 4);
  // The size counts a lone surrogate as the one byte that the encoder writes for it, so measuring
  // and encoding agree.
  EXPECT_EQ(unicode::get_utf_8_size(u16{0xD800, 0}.c_str()), 1);
}

TEST(UnicodeUtf8, OutputLimits) {
  char16_t wide[4];
  // The plain form keeps size - 1 units, the counted form size - 2.
  EXPECT_EQ(unicode::utf_8_to_unicode("abc", wide, 4), 3);
  // Four units less two leave room for "ab" only. An overflow still leaves a terminated prefix,
  // which the next line reads.
  EXPECT_EQ(unicode::utf_8_to_unicode("abc", 3, wide, 4), ERROR_OVERFLOW);
  EXPECT_EQ(u16(wide), u"ab");
  // A pair is never split at the limit.
  EXPECT_EQ(unicode::utf_8_to_unicode("a\xF0\x9F\x98\x80", wide, 3), ERROR_OVERFLOW);
  // Of three units one is the terminator. The 'a' takes one of the other two and the pair needs
  // both, so it is dropped whole.
  EXPECT_EQ(u16(wide), u"a");

  char narrow[4];
  // Both letters need four bytes and the terminator a fifth, so the second letter is left out
  // whole, not cut after its lead byte.
  EXPECT_EQ(unicode::unicode_to_utf_8(u"\u00E9\u00E9", narrow, 4), ERROR_OVERFLOW);
  EXPECT_EQ(std::string(narrow), "\xC3\xA9");
  // A null source, a null target and a negative count are refused, not taken as empty text. A null
  // target does not mean conversion in place here, as it does for utf_8_to_ansi.
  EXPECT_EQ(unicode::utf_8_to_unicode(nullptr, wide, 4), ERROR_PARAMETER);
  EXPECT_EQ(unicode::utf_8_to_unicode("a", nullptr, 4), ERROR_PARAMETER);
  EXPECT_EQ(unicode::utf_8_to_unicode("abc", -1, wide, 4), ERROR_PARAMETER);
}

TEST(UnicodeUtf8, CountedFormStopsAtTheCount) {
  char16_t wide[8];
  // The count cuts a form: its lead byte stands alone.
  EXPECT_EQ(unicode::utf_8_to_unicode("a\xC3\xA9", 2, wide, 8), 2);
  EXPECT_EQ(u16(wide), u"a\u00C3");
}

TEST(UnicodeUtf8, Lists) {
  char16_t wide[16];
  // A list is a run of terminated strings closed by an empty one; the literal's own NUL supplies
  // that last zero. Success returns 0, not a length.
  EXPECT_EQ(unicode::utf_8_to_unicode_list("ab\0\xC3\xA9\0", wide, 16), 0);
  EXPECT_EQ(u16(wide, 6), u16(u"ab\0\u00E9\0\0", 6));
  EXPECT_EQ(unicode::utf_8_to_unicode_list("abc\0de\0", wide, 6), ERROR_OVERFLOW);
  // "abc" and its zero fill four units, and "de" with its two zeros would need eight in all. The
  // second string is dropped and the list is closed at index 4, so a reader still finds its end.
  EXPECT_EQ(wide[3], 0);
  EXPECT_EQ(wide[4], 0);

  char narrow[16];
  const char16_t list[] = u"ab\0\u00E9\0";
  EXPECT_EQ(unicode::unicode_to_utf_8_list(list, narrow, 16), 0);
  EXPECT_EQ(std::string(narrow, 7), std::string("ab\0\xC3\xA9\0\0", 7));
}

TEST(UnicodeUtf8, DecodeSequence) {
  uint32_t value = 0;
  // With a position, the call reads from that index, moves it past the sequence (1 + 3 = 4) and
  // returns 0. Without one it reads from the start and returns the length instead.
  int position = 1;
  EXPECT_EQ(unicode::decode_utf_8_sequence("x\xE2\x82\xAC", &position, &value), 0);
  EXPECT_EQ(position, 4);
  EXPECT_EQ(value, 0x20ACu);
  EXPECT_EQ(unicode::decode_utf_8_sequence("\xF0\x9F\x98\x80", nullptr, &value), 4);
  EXPECT_EQ(value, 0x1F600u);
  // Plain ASCII is no multi-byte sequence, so it gives the same answer as overlong or broken
  // input; callers must handle single bytes themselves.
  EXPECT_EQ(unicode::decode_utf_8_sequence("a", nullptr, &value), ERROR_EOD);
  EXPECT_EQ(unicode::decode_utf_8_sequence("\xC0\xBC", nullptr, &value), ERROR_EOD);
  EXPECT_EQ(unicode::decode_utf_8_sequence("\xC3" "A", nullptr, &value), ERROR_EOD);
}

TEST(UnicodeUtf8, ComplianceCheck) {
  // The number changes meaning with the outcome. Valid text returns how many multi-byte forms it
  // holds, so 0 means pure ASCII; a failure carries the offset of the offending form in its low
  // bits, as 2 for "ab\x80c".
  struct check_case {
    std::string text;
    int expected;
  } cases[] = {
      {"plain", 0},
      {"\xC3\xA9", 1},
      {"ab\x80" "c", ERROR_SYNTAX | 2},
      {"\xC3\xA9\xE2\x82\xAC", 2},
      {"x\xC0\xBC", ERROR_SYNTAX | 1},  // overlong
      {"\xFF", ERROR_SYNTAX | 0},
      {"\xE2\x82", ERROR_SYNTAX | 0},
      {"\xED\xA0\x80", 1},  // an encoded surrogate passes the check
  };
  for (const auto& c : cases) EXPECT_EQ(unicode::check_as_utf_8_compliant(c.text.c_str()), c.expected) << c.text;
  // A count that cuts a form.
  EXPECT_EQ(unicode::check_as_utf_8_compliant("a\xC3\xA9", 2), ERROR_SYNTAX | 1);
}

TEST(UnicodeAnsi, Utf8ToAnsi) {
  // A loss returns ERROR_EOD with the number of losses in the low bits. A replacement of 0 drops a
  // character that has no ANSI byte, but stray bytes are copied whatever the replacement. U+0080
  // and the euro both become 80, so the conversion cannot always be undone.
  struct ansi_case {
    std::string utf8;
    char replacement;
    std::string expected;
    int result;
  } cases[] = {
      {"\xE2\x82\xAC", 0, "\x80", 0},
      {"\xC2\x80", 0, "\x80", 0},
      {"caf\xC3\xA9", 0, "caf\xE9", 0},
      {"\xE2\x88\x92", 0, "-", 0},  // U+2212 through the best-fit list
      {"a\xE4\xB8\x80" "b", '?', "a?b", ERROR_EOD | 1},
      {"a\xE4\xB8\x80" "b", 0, "ab", ERROR_EOD | 1},
      {"\xF0\x9F\x98\x80", '?', "?", ERROR_EOD | 1},
      {"x\xC0\xBC", 0, "x\xC0\xBC", ERROR_EOD | 2},  // stray bytes kept and counted
  };
  for (const auto& c : cases) {
    char out[32];
    EXPECT_EQ(unicode::utf_8_to_ansi(const_cast<char*>(c.utf8.c_str()), out, 32, c.replacement), c.result) << c.utf8;
    EXPECT_EQ(std::string(out), c.expected) << c.utf8;
  }
}

TEST(UnicodeAnsi, Utf8ToAnsiInPlace) {
  // The null target converts within the text itself, which must be a writable array. Each form
  // shrinks to one byte, here ten bytes to seven, so no size is needed.
  char text[] = "na\xC3\xAFve \xE2\x82\xAC";
  EXPECT_EQ(unicode::utf_8_to_ansi(text, nullptr, 0, '?'), 0);
  EXPECT_STREQ(text, "na\xEFve \x80");
}

TEST(UnicodeAnsi, AnsiToUtf8) {
  char out[32];
  EXPECT_EQ(unicode::ansi_to_utf_8("\x80\xE9", out, 32, '?'), 5);
  EXPECT_STREQ(out, "\xE2\x82\xAC\xC3\xA9");
  // The text ends at index 5, and a second zero follows it. That extra zero is why a size of 4
  // below keeps only two characters.
  EXPECT_EQ(out[6], 0);
  EXPECT_EQ(unicode::ansi_to_utf_8("a\x81" "b", out, 32, '?'), 3);
  EXPECT_STREQ(out, "a?b");
  // Byte 81 has no character in Windows-1252. Without a replacement argument it becomes 1F.
  EXPECT_EQ(unicode::ansi_to_utf_8("a\x81" "b", out, 32), 3);
  EXPECT_STREQ(out, "a\x1F" "b");
  EXPECT_EQ(unicode::ansi_to_utf_8("abc", out, 4), ERROR_OVERFLOW);  // two zeros at the end
  EXPECT_STREQ(out, "ab");
}

TEST(UnicodeAnsi, MapBothWays) {
  char16_t wide[8];
  // ERROR_SOFT marks a finished conversion with losses, and the low bits count them. The text
  // after the unmapped byte is still converted.
  EXPECT_EQ(unicode::map_ansi_to_unicode("\x80\x81\x93", wide, 8), ERROR_SOFT | 1);
  EXPECT_EQ(u16(wide), u"\u20AC\u001F\u201C");

  struct narrow_case {
    u16 text;
    std::string expected;
    int result;
  } cases[] = {
      {u"\u20AC\u2212", "\x80-", 0},
      {u"\u0080", "\x80", 0},
      {u"\u4E00", "\x1F", ERROR_SOFT | 1},
      {u"\U0001F600x", "\x1Fx", ERROR_SOFT | 1},  // one pair, one loss
  };
  for (const auto& c : cases) {
    char out[8];
    EXPECT_EQ(unicode::unicode_map_to_ansi(c.text.c_str(), out, 8), c.result);
    EXPECT_EQ(std::string(out), c.expected);
  }
  char out[3];
  // The loss count survives an overflow: the 1F was written before the room ran out, so both facts
  // are reported together.
  EXPECT_EQ(unicode::unicode_map_to_ansi(u"\u4E00bcd", out, 3), ERROR_OVERFLOW | 1);
  EXPECT_STREQ(out, "\x1F" "b");
}

TEST(UnicodeAnsi, UnmappedWidenAndNarrow) {
  char16_t wide[8];
  // This pair of functions skips the Windows-1252 table: byte 80 widens to U+0080, not to the
  // euro.
  EXPECT_EQ(unicode::ansi_to_unicode("\x80z", wide), 0);
  EXPECT_EQ(u16(wide), u"\u0080z");
  EXPECT_EQ(unicode::ansi_to_unicode("abcd", wide, 3), ERROR_OVERFLOW);
  EXPECT_EQ(u16(wide), u"ab");
  char narrow[8];
  // Units above FF turn into '?', a pair into just one, and the result stays 0, so the caller is
  // not told of the loss.
  EXPECT_EQ(unicode::unicode_to_ansi(u"a\u0100\U0001F600", narrow), 0);
  EXPECT_STREQ(narrow, "a??");
  // A size of 1 holds only the terminator. Narrowing reports 0 for the cut text, where widening
  // above returned ERROR_OVERFLOW.
  EXPECT_EQ(unicode::unicode_to_ansi(u"abc", narrow, 1), 0);
  EXPECT_STREQ(narrow, "");
}

TEST(UnicodeAnsi, SingleCharacters) {
  char16_t unit = 0;
  EXPECT_EQ(unicode::ansi_char_to_unicode('\x81', &unit), ERROR_SOFT);
  EXPECT_EQ(unit, 31);
  uint32_t code = 0;
  EXPECT_EQ(unicode::ansi_char_to_unicode('\x9F', &code), 0);
  EXPECT_EQ(code, 0x178u);
  char byte = 0;
  EXPECT_EQ(unicode::unicode_char_to_ansi(u'\u0153', &byte), 0);
  EXPECT_EQ(byte, '\x9C');
  EXPECT_EQ(unicode::unicode_char_to_ansi(u'\u4E00', &byte), ERROR_SOFT);
  EXPECT_EQ(byte, 31);
}

TEST(UnicodeEntities, Utf8ToEntities) {
  char out[64];
  // The last argument decides about markup: 0 escapes the angle brackets too, 1 leaves them as
  // they are. Characters beyond ASCII become decimal references either way.
  EXPECT_EQ(unicode::utf_8_to_entities(const_cast<char*>("<\xC3\xA9>"), out, 64, 0), 0);
  EXPECT_STREQ(out, "&lt;&#233;&gt;");
  EXPECT_EQ(unicode::utf_8_to_entities(const_cast<char*>("<\xC3\xA9>"), out, 64, 1), 0);
  EXPECT_STREQ(out, "<&#233;>");
  EXPECT_EQ(unicode::utf_8_to_entities(const_cast<char*>("\xF0\x9F\x98\x80\xC0"), out, 64, 0), 0);
  EXPECT_STREQ(out, "&#128512;&#192;");
  // One reference takes six bytes and the terminator a seventh. The second would need thirteen in
  // all, so it is left out whole.
  EXPECT_EQ(unicode::utf_8_to_entities(const_cast<char*>("\xC3\xA9\xC3\xA9"), out, 8, 0), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "&#233;");
}

TEST(UnicodeEntities, Utf8ToEntitiesInPlace) {
  char roomy[32] = "a\xC3\xA9";
  // Entities make the text longer, here from three bytes to seven, so conversion in place needs
  // the size of the whole array.
  EXPECT_EQ(unicode::utf_8_to_entities(roomy, nullptr, sizeof roomy, 0), 0);
  EXPECT_STREQ(roomy, "a&#233;");
  // Without a size the text may not grow past its own buffer.
  char tight[] = "a\xC3\xA9";
  EXPECT_EQ(unicode::utf_8_to_entities(tight, nullptr, 0, 0), ERROR_OVERFLOW);
  // The failed call has already changed the buffer: the accented letter is gone, so the same text
  // cannot be tried again with more room.
  EXPECT_STREQ(tight, "a");
}

TEST(UnicodeEntities, EntitiesToUtf8) {
  // count holds the ampersands that begin no known entity; their text is copied unchanged. A
  // reference to a value that cannot be carried becomes 1F and is not counted. The return value is
  // the length of the output.
  struct case_t {
    const char* text;
    std::string expected;
    int count;
  } cases[] = {
      {"&amp;&bogus;", "&&bogus;", 1},
      {"&eacute;&#x20AC;", "\xC3\xA9\xE2\x82\xAC", 0},
      {"&fopf;", "\xF0\x9D\x95\x97", 0},      // whole, never as a lone surrogate
      {"&#x1F600;", "\xF0\x9F\x98\x80", 0},
      {"&#xD800;&#0;", "\x1F\x1F", 0},        // not carried
      {"a & b", "a & b", 1},
      {"&averyveryveryverylongentityname;", "&averyveryveryverylongentityname;", 1},
  };
  for (const auto& c : cases) {
    char out[64];
    int count = 0;
    EXPECT_EQ(unicode::entities_to_utf_8(c.text, out, 64, &count), static_cast<int>(c.expected.size())) << c.text;
    EXPECT_EQ(std::string(out), c.expected) << c.text;
    EXPECT_EQ(count, c.count) << c.text;
  }
}

TEST(UnicodeProperties, Questions) {
  EXPECT_EQ(unicode::get_unicode_signature("\xEF\xBB\xBF"), 3);
  EXPECT_EQ(unicode::get_unicode_signature("\xFF\xFE"), 2);
  EXPECT_EQ(unicode::get_unicode_signature("\xFE\xFF"), 1);
  EXPECT_EQ(unicode::get_unicode_signature("\xEF\xBB"), 0);
  // The optional length bounds the look-ahead: with one byte allowed, a two-byte mark is not
  // recognised.
  EXPECT_EQ(unicode::get_unicode_signature("\xFE\xFF", 1), 0);
  // The question is whether a character lies above FF, not whether the text is UTF-8: a valid
  // two-byte é answers 0, the euro 1, and malformed bytes 0.
  EXPECT_EQ(unicode::is_unicode("x\xC3\xA9"), 0);
  EXPECT_EQ(unicode::is_unicode("x\xE2\x82\xAC"), 1);
  EXPECT_EQ(unicode::is_unicode("\xE9t\xE9"), 0);
  EXPECT_EQ(unicode::is_unicode(u"\u0100"), 1);
  EXPECT_EQ(unicode::is_unicode(U"\u00FF"), 0);
  EXPECT_EQ(unicode::does_buffer_require_utf(u"a\u0100"), 1);
  EXPECT_EQ(unicode::does_buffer_require_utf("abc"), 0);
  EXPECT_EQ(unicode::is_private_character(char16_t(0xE000)), 1);
  EXPECT_EQ(unicode::is_private_character(uint32_t(0x10FFFD)), 1);
  EXPECT_EQ(unicode::is_private_character(char16_t(0xF900)), 0);
  EXPECT_EQ(unicode::is_in_range(0x10FFFF), 1);
  EXPECT_EQ(unicode::is_in_range(0x110000), 0);
  // A surrogate value answers yes although it is below 10000 hex; FFFF, the last value of a single
  // unit, answers no.
  EXPECT_EQ(unicode::requires_utf_16(0xDC00), 1);
  EXPECT_EQ(unicode::requires_utf_16(0xFFFF), 0);
}

TEST(UnicodeProperties, Utf16AndSubstitution) {
  char16_t units[2] = {};
  // 1F600 less 10000 is F600: its upper ten bits, 3D, are added to D800 and its lower ten, 200, to
  // DC00.
  EXPECT_EQ(unicode::unicode_to_utf_16(0x1F600, units), 2);
  EXPECT_EQ(units[0], 0xD83D);
  EXPECT_EQ(units[1], 0xDE00);
  EXPECT_EQ(unicode::unicode_to_utf_16(0xD800, units), 1);
  EXPECT_EQ(units[0], 31);
  EXPECT_EQ(unicode::unicode_to_utf_16(0x110000, units), 1);
  EXPECT_EQ(units[0], 31);

  // The value is replaced where it stands. ERROR_SOFT only says that no substitute exists, as for
  // 'A' below.
  uint32_t code = 0xF0A7;
  EXPECT_EQ(unicode::unicode_character_substition(&code), 0);
  EXPECT_EQ(code, 0x25AAu);
  char16_t unit = u'\u2011';
  EXPECT_EQ(unicode::unicode_character_substition(&unit), 0);
  EXPECT_EQ(unit, u'-');
  unit = u'A';
  EXPECT_EQ(unicode::unicode_character_substition(&unit), ERROR_SOFT);
}

TEST(UnicodeProperties, Iso2022Wrapping) {
  char out[32];
  // Neighbouring wide characters share one opening and one closing escape. Each is written as its
  // own code value, high byte first, so U+3042 gives 30 42.
  EXPECT_EQ(unicode::unicode_to_jsis208(u"a\u3042\u3044b", out, 32), 0);
  EXPECT_EQ(std::string(out), "a\x1B\x24\x40\x30\x42\x30\x44\x1B\x28\x42" "b");
  EXPECT_EQ(unicode::unicode_to_jsis208(u"\u3042", out, 32), 0);
  EXPECT_EQ(std::string(out), "\x1B\x24\x40\x30\x42\x1B\x28\x42");
  // Cut short, a run is still closed.
  EXPECT_EQ(unicode::unicode_to_jsis208(u"\u3042\u3044", out, 10), ERROR_OVERFLOW);
  // Escapes and one character take 3 + 2 + 3 bytes, nine with the terminator. A second character
  // would need eleven, so room for the closing escape has to be kept back before each one is
  // written.
  EXPECT_EQ(std::string(out), "\x1B\x24\x40\x30\x42\x1B\x28\x42");
}

TEST(CharEncoding, NamesAndDecoding) {
  // An unknown name gives -1, while an empty or null name gives 0, so the two cases stay apart.
  EXPECT_EQ(charencoding::get_encoding_type("utf-8"), 3);
  EXPECT_EQ(charencoding::get_encoding_type("ISO-8859-12"), -1);
  EXPECT_EQ(charencoding::get_encoding_type("iso-8859-13"), 16);
  EXPECT_EQ(charencoding::get_encoding_type(""), 0);
  EXPECT_EQ(charencoding::get_encoding_type(nullptr), 0);
  EXPECT_EQ(charencoding::get_encoding_type("base64"), 32);

  // The buffer starts as "x" so that the check after the unsupported encoding proves the output
  // was emptied.
  char out[32] = "x";
  EXPECT_EQ(charencoding::decode("abc", out, 32, charencoding::get_encoding_type("KOI8-R")),
            ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_STREQ(out, "");
  // With a byte target, ISO-8859-2 bytes arrive unchanged; they are not mapped to Windows-1252.
  EXPECT_EQ(charencoding::decode("\xB1\xE9", out, 32, charencoding::get_encoding_type("ISO-8859-2")), 0);
  EXPECT_STREQ(out, "\xB1\xE9");
  EXPECT_EQ(charencoding::decode("\xE2\x82\xAC\xC3\xA9", out, 32, 3), 0);
  EXPECT_STREQ(out, "\x80\xE9");
  // Stray bytes are kept and their plain number is returned, without the ERROR_EOD that
  // utf_8_to_ansi adds.
  EXPECT_EQ(charencoding::decode("a\xFF", out, 32, 3), 1);
  EXPECT_STREQ(out, "a\xFF");
  EXPECT_EQ(charencoding::decode("abcdef", out, 4, 1), ERROR_OVERFLOW);

  char16_t wide[8];
  EXPECT_EQ(charencoding::decode("\xF0\x9F\x98\x80", wide, 8, 3), 0);
  EXPECT_EQ(u16(wide), u"\U0001F600");
  EXPECT_EQ(charencoding::decode_utf_8("\xE9", out, 32, 5), 0);
  EXPECT_STREQ(out, "\xC3\xA9");
}

}  // namespace
