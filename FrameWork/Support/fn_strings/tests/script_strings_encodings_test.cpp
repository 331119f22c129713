// Encodings and word forms: each conversion's result and the count or
// error it leaves, UTF-8 checks, FormatString and plurals and singulars.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_strings/tests/strings_fixture.h"

namespace {

// The tests call script functions by their numeric codes through one helper, strings_call.
// Parameters are added in order, run(code) makes the call, and the result is then read as 8-bit
// text, wide text or a number. A wrong parameter shows in the value of run and in extended(),
// while trouble with the data leaves run at 0 and is told by last(). reset() stands between two
// calls on the same object, so that the next one starts with its own parameters.
constexpr uint32_t ANSI_TO_UNICODE = 0x400381;
constexpr uint32_t ANSI_TO_UTF = 0x400382;
constexpr uint32_t CHECK_UTF_COMPLIANCE = 0x400383;
constexpr uint32_t ENTITIES_TO_UTF = 0x400384;
constexpr uint32_t UNICODE_TO_ANSI = 0x400385;
constexpr uint32_t UNICODE_TO_UTF = 0x400386;
constexpr uint32_t UTF_TO_ANSI = 0x400388;
constexpr uint32_t UTF_TO_ENTITIES = 0x400389;
constexpr uint32_t UTF_TO_UNICODE = 0x400391;
constexpr uint32_t FORMAT_STRING = 0x400501;
constexpr uint32_t GET_LEADER_FILL_POSITION = 0x400502;
constexpr uint32_t WORD_TO_PLURAL = 0x400521;
constexpr uint32_t WORD_TO_SINGULAR = 0x400522;

TEST(StringEncodings, Conversions) {
  strings_call c;
  // Byte 0x80 is the euro sign in the Windows ANSI set. 0x81 has no character there and becomes
  // 0x1F, so last() carries one replacement in its low bits beside ERROR_SOFT.
  c.text("\x80 \x81");
  EXPECT_EQ(c.run(ANSI_TO_UNICODE), 0);
  EXPECT_EQ(c.wstr(), u"\u20AC \x1F");
  EXPECT_EQ(c.last(), uint32_t(ERROR_SOFT) | 1);
  c.reset().text("caf\xE9");
  EXPECT_EQ(c.run(ANSI_TO_UTF), 0);
  EXPECT_EQ(c.str(), "caf\xC3\xA9");
  // The same loss the other way: U+20AC fits into byte 0x80, U+4E00 has no ANSI byte and turns
  // into 0x1F, counted as 1.
  c.reset().wstring(u"\u20AC\u4E00");
  EXPECT_EQ(c.run(UNICODE_TO_ANSI), 0);
  EXPECT_EQ(c.str(), "\x80\x1F");
  EXPECT_EQ(c.last(), uint32_t(ERROR_SOFT) | 1);
  c.reset().wstring(u"\u00E9");
  EXPECT_EQ(c.run(UNICODE_TO_UTF), 0);
  EXPECT_EQ(c.str(), "\xC3\xA9");
  // The replacement is again 0x1F with a count of 1, but this conversion reports it with ERROR_EOD
  // where the two above use ERROR_SOFT.
  c.reset().text("\xE2\x82\xAC\xE4\xB8\x80");
  EXPECT_EQ(c.run(UTF_TO_ANSI), 0);
  EXPECT_EQ(c.str(), "\x80\x1F");
  EXPECT_EQ(c.last(), uint32_t(ERROR_EOD) | 1);
  c.reset().text("\xC3\xA9!");
  EXPECT_EQ(c.run(UTF_TO_UNICODE), 0);
  EXPECT_EQ(c.wstr(), u"\u00E9!");
  // An unknown entity is copied as written and counted, so last() is a plain 1 with no error bits.
  // The two known ones are decoded and not counted.
  c.reset().text("&eacute; &amp; &nope;");
  EXPECT_EQ(c.run(ENTITIES_TO_UTF), 0);
  EXPECT_EQ(c.str(), "\xC3\xA9 & &nope;");
  EXPECT_EQ(c.last(), 1u);
  // The bytes C3 A9 are code point 233 (3 * 64 + 41), written as a decimal entity. The angle
  // brackets are escaped as well unless the second parameter is 1, as the next call shows.
  c.reset().text("caf\xC3\xA9 <b>");
  EXPECT_EQ(c.run(UTF_TO_ENTITIES), 0);
  EXPECT_EQ(c.str(), "caf&#233; &lt;b&gt;");
  c.reset().text("<b>").integer(1);
  EXPECT_EQ(c.run(UTF_TO_ENTITIES), 0);
  EXPECT_EQ(c.str(), "<b>");
  // An 8-bit text is not widened for a function that takes wide text: the call itself fails, and
  // extended() names the parameter.
  c.reset().text("x");
  EXPECT_EQ(c.run(UNICODE_TO_UTF), SP_ERROR_TYPE);
  EXPECT_EQ(c.extended(), "Parameter 1, must be compatible 16-bit (Unicode) wstring.");
}

// The answer is the function's number: 0 for plain ASCII, a count of multi-byte characters for
// good UTF-8, or a code with the top bit set for bad input.
TEST(StringEncodings, UtfCompliance) {
  struct {
    std::string text;
    uint32_t result;
  } rows[] = {{"plain", 0}, {"abc\x80", 0x84000003u}, {"\xC3\xA9\xE2\x82\xAC", 2}, {"\xC3", 0x84000000u}};
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.text);
    EXPECT_EQ(c.run(CHECK_UTF_COMPLIANCE), 0);
    EXPECT_EQ(static_cast<uint32_t>(c.number()), r.result) << r.text;
    // A count is not an error, so last() stays 0 for the row that yields 2 and repeats the number
    // just for rows with the top bit set.
    EXPECT_EQ(c.last(), r.result >= 0x80000000u ? r.result : 0u) << r.text;
  }
}

TEST(StringEncodings, FormatStringAndLeaders) {
  strings_call c;
  c.text("%d-%s").integer(7).text("x");
  EXPECT_EQ(c.run(FORMAT_STRING), 0);
  EXPECT_EQ(c.str(), "7-x");
  // The kind of the format decides the kind of the result: a wide format is read back through
  // wstr().
  c.reset().wstring(u"%d\u00E9").integer(5);
  EXPECT_EQ(c.run(FORMAT_STRING), 0);
  EXPECT_EQ(c.wstr(), u"5\u00E9");
  // The room for the text is kept from call to call: a short text after a
  // long one is itself alone, and a failed format leaves no text behind.
  c.reset().text("%s!").text(std::string(70000, 'L'));
  EXPECT_EQ(c.run(FORMAT_STRING), 0);
  EXPECT_EQ(c.str(), std::string(70000, 'L') + "!");
  c.reset().text("%d").integer(42);
  EXPECT_EQ(c.run(FORMAT_STRING), 0);
  EXPECT_EQ(c.str(), "42");
  // Two fields with one value must fail. The test accepts any negative status and does not fix the
  // exact code.
  c.reset().text("%d %d").integer(1);
  EXPECT_LT(c.run(FORMAT_STRING), 0);
  // An empty text still counts as a given parameter, so this works, while the lone format further
  // down is refused as missing one.
  c.reset().text("[%s]").text("");
  EXPECT_EQ(c.run(FORMAT_STRING), 0);
  EXPECT_EQ(c.str(), "[]");
  c.reset().text("alone");
  EXPECT_EQ(c.run(FORMAT_STRING), SP_ERROR_MISSING);
  EXPECT_EQ(c.extended(), "Parameter 2, function requires 2 or more parameters.");
  // "Chapter 1" fills offsets 0 to 8, so the run of dots starts at 9. The single full stop of "The
  // end." is no leader and gives -1.
  c.reset().text("Chapter 1..........");
  EXPECT_EQ(c.run(GET_LEADER_FILL_POSITION), 0);
  EXPECT_EQ(c.number(), 9);
  c.reset().text("The end.");
  EXPECT_EQ(c.run(GET_LEADER_FILL_POSITION), 0);
  EXPECT_EQ(c.number(), -1);
}

TEST(StringWordForms, PluralsAndSingulars) {
  struct {
    uint32_t code;
    const char* word;
    const char* result;
    // 0 goes with a word that changed form, 0x82000000 with one that came back as it was, such as
    // "and" or "bus", and ERROR_SOFT with an empty word.
    uint32_t last;
  } rows[] = {
      {WORD_TO_PLURAL, "city", "cities", 0},        {WORD_TO_PLURAL, "glass", "glasses", 0},
      {WORD_TO_PLURAL, "axis", "axes", 0},          {WORD_TO_PLURAL, "matrix", "matrices", 0},
      {WORD_TO_PLURAL, "child", "children", 0},     {WORD_TO_PLURAL, "and", "and", 0x82000000u},
      {WORD_TO_SINGULAR, "movies", "movie", 0},     {WORD_TO_SINGULAR, "cities", "city", 0},
      {WORD_TO_SINGULAR, "heroes", "hero", 0},      {WORD_TO_SINGULAR, "news", "news", 0x82000000u},
      {WORD_TO_SINGULAR, "bus", "bus", 0x82000000u}, {WORD_TO_SINGULAR, "", "", uint32_t(ERROR_SOFT)},
  };
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.word);
    EXPECT_EQ(c.run(r.code), 0);
    EXPECT_EQ(c.str(), r.result) << r.word;
    EXPECT_EQ(c.last(), r.last) << r.word;
  }
  strings_call c;
  // A word of exactly 512 characters is already too long, so the number in the message is itself
  // refused.
  c.text(std::string(512, 'a'));
  EXPECT_EQ(c.run(WORD_TO_PLURAL), SP_ERROR_TOO_LONG);
  EXPECT_EQ(c.extended(), "Parameter 1, maximum of 512 characters.");
}

}  // namespace
