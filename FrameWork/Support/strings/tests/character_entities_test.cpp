// Character entities: resolving, writing, decoding texts and escaping them.
#include "FrameWork/Support/strings/character_entities.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "FrameWork/Support/core/result_codes.h"

namespace {

namespace ce = character_entities;

// The return value and the stored code are listed apart because they can differ: a malformed
// reference returns an error while the output receives '?' and the length 0.
struct resolve_case {
  const char* text;
  int xml_only;
  int result;
  uint32_t stored;
  int length;
};

TEST(CharacterEntities, Resolves) {
  // Names are case-sensitive, so &EACUTE; fails where &Eacute; resolves. For numbers, 16777215
  // (0xFFFFFF) is the largest value accepted; 16777216 is well formed but too large and gives
  // ERROR_SOFT, while too many digits give ERROR_SYNTAX. With xml_only set, &eacute; is unknown
  // but &#233; still resolves.
  const resolve_case cases[] = {
      {"&eacute; suite", 0, 233, 233, 8},
      {"&Eacute;", 0, 201, 201, 8},
      {"&EACUTE;", 0, ERROR_SYNTAX, '?', 0},
      {"&#x1F600;", 0, 0x1F600, 0x1F600, 9},
      {"&#X41;", 0, 0x41, 0x41, 6},
      {"&#65;", 0, 65, 65, 5},
      {"&#0;", 0, 0, 0, 4},
      {"&fopf;", 0, 0x1D557, 0xD800, 6},
      {"&#1234567890;", 0, ERROR_SYNTAX, '?', 0},  // ten digits
      {"&#x1000000;", 0, ERROR_SYNTAX, '?', 0},    // seven hex digits
      {"&#16777216;", 0, ERROR_SOFT, '?', 0},
      {"&#16777215;", 0, 0xFFFFFF, 0xFFFFFF, 11},
      {"&#;", 0, ERROR_SYNTAX, '?', 0},
      {"&#x;", 0, ERROR_SYNTAX, '?', 0},
      {"&#65", 0, ERROR_SYNTAX, '?', 0},  // unterminated
      {"&eacute", 0, ERROR_SYNTAX, '?', 0},
      {"&", 0, ERROR_SYNTAX, '?', 0},
      {"&lang;", 0, 0x27E8, 0x27E8, 6},
      {"&ohm;", 0, 0x2126, 0x2126, 5},
      {"&race;", 0, 0x29DA, 0x29DA, 6},
      {"&bsolhsub;", 0, ERROR_SYNTAX, '?', 0},
      {"&CounterClockwiseContourIntegral;", 0, 0x2233, 0x2233, 33},
      {"&eacute;", 1, ERROR_SYNTAX, '?', 0},
      {"&#233;", 1, 233, 233, 6},
      {"&apos;", 1, 39, 39, 6},
      {"&quot;x", 1, 34, 34, 6},
      {"&AMP;", 1, ERROR_SYNTAX, '?', 0},
  };
  for (const auto& c : cases) {
    // 12345 and -1 match no expected row, so a call that leaves an output unwritten fails the
    // comparison, on the error rows as well.
    uint32_t code = 12345;
    int length = -1;
    EXPECT_EQ(ce::entity_to_dchar(c.text, &code, c.xml_only, &length), c.result) << c.text;
    EXPECT_EQ(code, c.stored) << c.text;
    // The length covers the whole reference from '&' to ';': eight for "&eacute; suite", with the
    // text after it left out.
    EXPECT_EQ(length, c.length) << c.text;
  }
}

// A reference read where it lies answers as its copy with a 0 after it
// does: every cut of every text, with what follows the cut (a ';', a digit,
// more name) never read.
TEST(CharacterEntities, ResolvesAReferenceWhereItLies) {
  // The two strings built with an explicit length carry a 0 in the middle; without the length,
  // construction would stop there and the bytes behind it would be lost.
  const std::string texts[] = {
      "&#9;",   "&#x9;",  "&#X9;",   "&#09;",    "&#0000000009;", "&#000000009;", "&#x000009;", "&#x0000009;",
      "&Tab;",  "&tab;",  "&TAB;x",  "&#9",      "&#x",           "&#;",          "&#65;",      "&#16777216;",
      "&eacute; suite",   "&CounterClockwiseContourIntegral;",     "&amp;",        "&apos;",     "&quot;x",
      "&lt;&gt;",         std::string("&#9\0;", 5),                std::string("&Ta\0b;", 7), "&",  "",
      "plain",  "&&#9;",  "&fopf;",  "&#x1F600;", std::string(60, 'a') + ";",
  };
  for (const std::string& text : texts) {
    // The bound is inclusive, so both the empty prefix and the full text are tried: "&#9;" gives
    // five cuts, from 0 to 4.
    for (size_t cut = 0; cut <= text.size(); ++cut) {
      // The copy ends at the cut; the text read in place goes on past it.
      const std::string copy = text.substr(0, cut);
      // The appended tail guarantees tempting bytes behind even the last cut. At cut 3 of "&#9;"
      // the view holds "&#9" with the ';' right behind it; reading one byte too far would give 9
      // instead of the syntax error.
      const std::string in_place = text + "9;x;";
      for (int xml_only = 0; xml_only <= 1; ++xml_only) {
        uint32_t copy_code = 12345, view_code = 12345;
        int copy_length = -1, view_length = -1;
        // c_str() selects the overload for terminated text and the string_view the one with a
        // length. For the texts with an inner 0 the copy ends at that 0, so the view has to stop
        // there too.
        const int copy_result = ce::entity_to_dchar(copy.c_str(), &copy_code, xml_only, &copy_length);
        const int view_result =
            ce::entity_to_dchar(std::string_view(in_place.data(), cut), &view_code, xml_only, &view_length);
        SCOPED_TRACE(testing::PrintToString(copy) + " xml " + std::to_string(xml_only));
        EXPECT_EQ(view_result, copy_result);
        EXPECT_EQ(view_code, copy_code);
        EXPECT_EQ(view_length, copy_length);
      }
    }
  }
}

// The return value carries the full code even when one UTF-16 unit cannot. The unit then becomes
// 31, both for a character above 0xFFFF and for a lone surrogate such as 0xDC00; '?' is kept for
// references that do not resolve.
TEST(CharacterEntities, WideStoresOnlyWhatOneUnitCarries) {
  char16_t unit = 0;
  EXPECT_EQ(ce::entity_to_wchar("&euro;", &unit, 0, nullptr), 0x20AC);
  EXPECT_EQ(unit, 0x20AC);
  EXPECT_EQ(ce::entity_to_wchar("&fopf;", &unit, 0, nullptr), 0x1D557);
  EXPECT_EQ(unit, 31);
  EXPECT_EQ(ce::entity_to_wchar("&#xDC00;", &unit, 0, nullptr), 0xDC00);
  EXPECT_EQ(unit, 31);
  EXPECT_EQ(ce::entity_to_wchar("&nope;", &unit, 0, nullptr), ERROR_SYNTAX);
  EXPECT_EQ(unit, '?');
}

// Writing and reading are not exact inverses: 0x2329 and 0x27E8 both become &lang;, which resolves
// to 0x27E8 only. A code without a name under the given flags falls back to a number, as 0xE9 does
// with CE_XML_ONLY.
TEST(CharacterEntities, WritesEntities) {
  struct write_case {
    uint32_t code;
    uint32_t flags;
    const char* expected;
  } cases[] = {
      {0xE9, 0, "&eacute;"},
      {0x80, 0, "&euro;"},  // taken as Windows-1252
      {0x81, 0, "&#129;"},  // a byte without a character
      {0x8E, ce::CE_HTML_4_ONLY, "&#381;"},  // Windows-1252 Z caron, numerically
      {0x266A, 0, "&sung;"},
      {0x2329, 0, "&lang;"},
      {0x27E8, 0, "&lang;"},
      {0x27E8, ce::CE_HTML_4_ONLY, "&#10216;"},
      {0x152, 0, "&OElig;"},
      {0x153, 0, "&oelig;"},
      {9, 0, "&#9;"},
      {0x4E00, 0, "&#19968;"},
      {0x4E00, ce::CE_HEX_CHARACTERS, "&#x4e00;"},
      {0xE9, ce::CE_XML_ONLY, "&#233;"},
      {'&', ce::CE_XML_ONLY, "&amp;"},
      {'\'', 0, "&apos;"},
      {0x2063, 0, "&ic;"},  // the shortest of several names
      {0x1D56B, 0, "&zopf;"},
  };
  for (const auto& c : cases) {
    char out[ce::CE_MAX_ENTITY_SIZE];
    // The result is the length without the terminator.
    EXPECT_EQ(ce::value_to_entity(c.code, out, c.flags), static_cast<int>(std::string(c.expected).size()));
    EXPECT_STREQ(out, c.expected) << std::hex << c.code;
  }
}

TEST(CharacterEntities, DecodesTexts) {
  char out[64];
  int count = 0;
  // The euro sign has no place in the 8-bit output and becomes '?', yet it counts as replaced; the
  // unknown &bogus; stays as text and does not count.
  EXPECT_EQ(ce::entities_to_string("a &lt; b &euro; &bogus; c", out, 64, &count), 17);
  EXPECT_STREQ(out, "a < b ? &bogus; c");
  EXPECT_EQ(count, 2);

  count = 0;
  EXPECT_EQ(ce::entities_to_string("say \"hi\" &eacute;", out, 64, &count), 10);
  EXPECT_STREQ(out, "say \"hi\" \xE9");
  EXPECT_EQ(count, 2);

  // The limit includes the terminator, so 4 leaves three characters, and the number written is
  // combined with the error code.
  EXPECT_EQ(ce::entities_to_string("abcdef", out, 4, nullptr), ERROR_OVERFLOW | 3);
  EXPECT_STREQ(out, "abc");

  char16_t wide[16];
  count = 0;
  EXPECT_EQ(ce::entities_to_string("&euro;&fopf;&x;", wide, 16, &count), 6);
  EXPECT_EQ(std::u16string(wide), u"\u20AC\U0001D557&x;");
  EXPECT_EQ(count, 1);

  count = 0;
  EXPECT_EQ(ce::entities_to_string_xml("&lt;&eacute;&#233;", wide, 16, &count), 10);
  EXPECT_EQ(std::u16string(wide), u"<&eacute;\u00E9");
  EXPECT_EQ(count, 1);
  // A pair is never split at the limit.
  EXPECT_EQ(ce::entities_to_string("a&fopf;", wide, 3, nullptr), ERROR_OVERFLOW | 1);
  // The 'a', the pair and the terminator would need four units against a limit of three, so the
  // text ends after the 'a'.
  EXPECT_EQ(std::u16string(wide), u"a");
}

TEST(CharacterEntities, CdataToString) {
  char out[64];
  int count = 0;
  // Only the XML names are decoded here, so &eacute; stays as it stands: 1 + 8 + 7 + 1 = 17
  // characters.
  EXPECT_EQ(ce::cdata_to_string("&lt;&eacute;&bogus;\"", out, 64, &count, 0), 17);
  EXPECT_STREQ(out, "<&eacute;&bogus;\"");
  EXPECT_EQ(count, 1);
  count = 0;
  // For this text the last argument changes the count alone; the output and its length stay the
  // same.
  EXPECT_EQ(ce::cdata_to_string("&lt;&eacute;&bogus;\"", out, 64, &count, 1), 17);
  EXPECT_EQ(count, 3);
}

TEST(CharacterEntities, StringToCdata) {
  char out[64];
  // An '&' that already begins an XML entity or a numeric reference is kept, which prevents &amp;
  // from being escaped twice. The '&' of &eacute; is escaped, because that name is not one of
  // XML's.
  const char* text = "a<b & &amp; \"q\"";
  const char* expected = "a&lt;b &amp; &amp; &quot;q&quot;";
  EXPECT_EQ(ce::string_to_cdata(text, out, 64), static_cast<int>(std::string(expected).size()));
  EXPECT_STREQ(out, expected);
  EXPECT_EQ(ce::string_to_cdata("&#65; &eacute;", out, 64), 18);
  EXPECT_STREQ(out, "&#65; &amp;eacute;");
  // "ab&lt;" and its terminator need seven bytes. With five, the output stops before the entity
  // instead of cutting it, and the result carries no length.
  EXPECT_EQ(ce::string_to_cdata("ab<", out, 5), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "ab");
}

TEST(CharacterEntities, StringToPcdata) {
  // Characters that cannot be written become '?' and the work goes on; the result then joins
  // ERROR_SYNTAX with their number. C0 BC is an overlong form of '<' and must not turn into one:
  // with the stray 80 it gives three '?' and the count 3.
  struct pcdata_case {
    const char* text;
    uint32_t flags;
    const char* expected;
    int result;
  } cases[] = {
      {"x<y\x93", 0, "x&lt;y&ldquo;", 0},
      {"x<y\x93", ce::CE_PASS_MARKUP, "x<y&ldquo;", 0},
      {"a\tb", 0, "a&#9;b", 0},
      {"a\x81", 0, "a?", ERROR_SYNTAX | 1},
      {"\"'", ce::CE_ESCAPE_QUOTES, "&quot;&apos;", 0},
      {"\"'", 0, "\"'", 0},
      {"\x1F", 0, "?", ERROR_SYNTAX | 1},
      {"\xC3\xA9\xE4\xB8\x80", ce::CE_SOURCE_UTF_8, "&eacute;&#19968;", 0},
      {"\xC0\xBC\x80", ce::CE_SOURCE_UTF_8, "???", ERROR_SYNTAX | 3},  // overlong and stray
      {"\xE9", ce::CE_BYTES_AS_CODES, "&eacute;", 0},
      {"\xE4\xB8\x80", ce::CE_SOURCE_UTF_8 | ce::CE_HEX_CHARACTERS, "&#x4e00;", 0},
  };
  for (const auto& c : cases) {
    char out[64];
    EXPECT_EQ(ce::string_to_pcdata(c.text, out, 64, c.flags), c.result) << c.text;
    EXPECT_STREQ(out, c.expected) << c.text;
  }
  char small[12];
  // Nine bytes must remain before each piece.
  EXPECT_EQ(ce::string_to_pcdata("abcdefgh", small, 12, 0), ERROR_OVERFLOW);
  // With three characters written, nine of the twelve bytes remain and 'd' still goes in; after it
  // only eight remain, so 'e' is refused.
  EXPECT_STREQ(small, "abcd");
}

TEST(CharacterEntities, BadInput) {
  char out[8];
  // Null outputs are accepted, and a null text is answered like a malformed reference.
  EXPECT_EQ(ce::entity_to_dchar(nullptr, nullptr, 0, nullptr), ERROR_SYNTAX);
  EXPECT_EQ(ce::entities_to_string(nullptr, out, 8, nullptr), ERROR_PARAMETER);
  EXPECT_EQ(ce::string_to_pcdata("x", nullptr, 8, 0), ERROR_PARAMETER);
  EXPECT_EQ(ce::value_to_entity(0x41, nullptr, 0), 0);
}

}  // namespace
