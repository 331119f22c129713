// Tabs, padding, trimming and lengths: tab stops, fills, ends trimmed by
// their sets, ellipses and the range errors.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_strings/tests/strings_fixture.h"

namespace {

// These tests call the layout functions by code, most of them from tables whose rows hold the
// input, the expected text and the expected last(). For many of the functions last() is more than
// an error: after a trim it is the length of what remains. Out-of-range sizes are told in two
// ways, by a failing run for tab expansion and by ERROR_RANGE in last() for padding and ellipses.
// The 8-bit and wide forms of a function are checked apart because they do not trim the same
// characters.
constexpr uint32_t COLLAPSE_TABS = 0x400105;
constexpr uint32_t EXPAND_TABS = 0x400124;
constexpr uint32_t GET_STRING_LENGTH = 0x400135;
constexpr uint32_t GET_TRIMMED_STRING_LENGTH = 0x400141;
constexpr uint32_t PAD_STRING = 0x400148;
constexpr uint32_t TABIFY = 0x400159;
constexpr uint32_t TRAIL_STRING_AFTER = 0x400161;
constexpr uint32_t TRAIL_STRING_AFTER_ALWAYS = 0x400162;
constexpr uint32_t TRAIL_STRING_BEFORE = 0x400163;
constexpr uint32_t TRIM_NON_BREAKING_SPACES = 0x400164;
constexpr uint32_t TRIM_NON_BREAKING_SPACE_ENTITIES = 0x400165;
constexpr uint32_t TRIM_PADDING = 0x400166;
constexpr uint32_t TRIM_STRING = 0x400167;
constexpr uint32_t TRIM_PADDING_ENTITIES = 0x400169;

TEST(StringTabs, ExpandTabifyCollapse) {
  strings_call c;
  // With stops every 4 columns, "a" takes column 0 and the tab reaches to column 4, which is three
  // blanks.
  c.text("a\tb").integer(4);
  EXPECT_EQ(c.run(EXPAND_TABS), 0);
  EXPECT_EQ(c.str(), "a   b");
  // With a fill given, the tab itself stays and the fill makes up the rest: one tab and two dots
  // cover the same three columns.
  c.reset().text("a\tb").integer(4).text(".");
  EXPECT_EQ(c.run(EXPAND_TABS), 0);
  EXPECT_EQ(c.str(), "a\t..b");
  // The size left off means 8. Columns start again after the line feed, so the tab gives a full
  // eight blanks and not the six that would remain after "ab".
  c.reset().text("ab\n\tc");
  EXPECT_EQ(c.run(EXPAND_TABS), 0);
  EXPECT_EQ(c.str(), "ab\n        c");
  // 0 and 65 lie just outside the allowed range on either side. Here run itself returns the error.
  for (int size : {0, 65}) {
    c.reset().text("a\tb").integer(size);
    EXPECT_EQ(c.run(EXPAND_TABS), int(0x80000FEEu));
    EXPECT_EQ(c.extended(), "Tab size must be 1 to 64");
  }
  // An empty fill is refused and is not the same as a fill left off, which gives blanks.
  c.reset().text("a\tb").integer(4).text("");
  EXPECT_EQ(c.run(EXPAND_TABS), int(0x80000FEEu));
  EXPECT_EQ(c.extended(), "Fill cannot be zero");
  // 46 is the character code of a dot, but a fill must come as text, so the number is a type
  // error.
  c.reset().text("a\tb").integer(4).integer(46);
  EXPECT_EQ(c.run(EXPAND_TABS), SP_ERROR_TYPE);
  EXPECT_EQ(c.extended(), "Parameter 3, must be compatible ANSI string.");

  // Eight blanks are two full stops of 4 and become two tabs.
  c.reset().text("        x").integer(4);
  EXPECT_EQ(c.run(TABIFY), 0);
  EXPECT_EQ(c.str(), "\t\tx");
  c.reset().text("        x").integer(1);  // taken as 8
  EXPECT_EQ(c.run(TABIFY), 0);
  EXPECT_EQ(c.str(), "\tx");

  // The input holds backspace characters and no tabs. They are taken out without erasing what
  // stands before them, so "a" survives the two that follow it.
  c.reset().text("a\b\bb\b");
  EXPECT_EQ(c.run(COLLAPSE_TABS), 0);
  EXPECT_EQ(c.str(), "ab");
}

// The fill is repeated and cut to the room that is missing: from "ab" to size 5 there are three
// places, which "xy" fills as "xyx". A text already longer than the size comes back whole, an
// empty fill acts as blanks, and a size out of range gives an empty text with ERROR_RANGE.
TEST(StringPad, PadString) {
  struct {
    const char* text;
    int size;
    // nullptr leaves the parameter off, which is a different case from the empty string.
    const char* fill;
    // 0 pads at the end, 1 at the front, and -1 leaves the parameter off.
    int left;
    const char* result;
    uint32_t last;
  } rows[] = {
      {"ab", 5, "xy", 0, "abxyx", 0},
      {"ab", 5, "xy", 1, "xyxab", 0},
      {"abcdef", 3, nullptr, -1, "abcdef", 0},
      {"ab", 0, nullptr, -1, "ab", 0},
      {"ab", 4, nullptr, -1, "ab  ", 0},
      {"ab", 4, "", -1, "ab  ", 0},
      {"ab", -1, nullptr, -1, "", uint32_t(ERROR_RANGE)},
      {"ab", 2097151, nullptr, -1, "", uint32_t(ERROR_RANGE)},
  };
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.text).integer(r.size);
    // Parameters count by position, so a row that sets left must set fill too, or left would be
    // taken as the fill.
    if (r.fill) c.text(r.fill);
    if (r.left >= 0) c.integer(r.left);
    EXPECT_EQ(c.run(PAD_STRING), 0);
    EXPECT_EQ(c.str(), r.result) << r.text << " " << r.size;
    EXPECT_EQ(c.last(), r.last) << r.text << " " << r.size;
  }
  strings_call c;
  c.text("ab").integer(-1);
  c.run(PAD_STRING);
  EXPECT_EQ(c.last_text(), "Pad size must be > -1 and less than 2mb");
  // A fill of 256 characters is refused by run as a bad parameter, unlike a bad size, which shows
  // in last() alone.
  c.reset().text("ab").integer(5).text(std::string(256, 'x'));
  EXPECT_EQ(c.run(PAD_STRING), SP_ERROR_TOO_LONG);
  EXPECT_EQ(c.extended(), "Parameter 3, maximum of 256 characters.");
}

// TRIM_STRING works on the tail and keeps leading blanks, while TRIM_PADDING clears both ends but
// stops at a form feed. The non-breaking-space trims stop at an ordinary blank: of the four
// characters after "a", the last two go and the first pair stays.
TEST(StringTrim, EndsAndLastErrors) {
  struct {
    uint32_t code;
    std::string text;
    std::string result;
    // This is the length of the trimmed text, such as 3 for "  a". An empty input gives ERROR_SOFT
    // except with TRIM_STRING, which gives 0; a text of blanks alone trims down to a plain 0, so
    // the two cases can be told apart.
    uint32_t last;
  } rows[] = {
      {TRIM_STRING, "  a  ", "  a", 3},
      {TRIM_STRING, "a\f", "a", 1},
      {TRIM_STRING, "", "", 0},
      {TRIM_PADDING, " \ta \r\n", "a", 1},
      {TRIM_PADDING, "a\f", "a\f", 2},
      {TRIM_PADDING, "", "", uint32_t(ERROR_SOFT)},
      {TRIM_PADDING, "   ", "", 0},
      {TRIM_NON_BREAKING_SPACES, "a\xA0 \xA0\xA0", "a\xA0 ", 3},
      {TRIM_NON_BREAKING_SPACE_ENTITIES, "a\xA0 \xA0\xA0", "a\xA0 ", 3},
      {TRIM_NON_BREAKING_SPACES, "", "", uint32_t(ERROR_SOFT)},
      {TRIM_PADDING_ENTITIES, "&nbsp; a\xC2\xA0&#160;", "a", 1},
      {TRIM_PADDING_ENTITIES, "", "", uint32_t(ERROR_SOFT)},
  };
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.text);
    EXPECT_EQ(c.run(r.code), 0);
    EXPECT_EQ(c.str(), r.result) << std::hex << r.code << " " << r.text;
    EXPECT_EQ(c.last(), r.last) << std::hex << r.code << " " << r.text;
  }
  strings_call c;
  c.wstring(u"a\f ");
  EXPECT_EQ(c.run(TRIM_PADDING), 0);
  EXPECT_EQ(c.wstr(), u"a\f");
  // In wide text TRIM_STRING does not take a form feed away, though it does in 8-bit text. The
  // form feed therefore also shields the blank before it, and nothing is cut.
  c.reset().wstring(u"a \f");
  EXPECT_EQ(c.run(TRIM_STRING), 0);
  EXPECT_EQ(c.wstr(), u"a \f");
}

// A text that fits is handed back with ERROR_SOFT by the plain forms. With a size of 4 both fail,
// but TRAIL_STRING_AFTER gives an empty text and TRAIL_STRING_BEFORE gives the input back. The
// "always" form marks even a text that fits by overwriting its last three characters: "Hello"
// becomes "He...".
TEST(StringTrail, Ellipses) {
  struct {
    uint32_t code;
    std::string text;
    // The longest result is one character shorter than this size: 8 leaves 7, which is four
    // letters and three dots.
    int size;
    std::string result;
    uint32_t last;
  } rows[] = {
      {TRAIL_STRING_AFTER, "abcdefghij", 8, "abcd...", 0},
      {TRAIL_STRING_AFTER, "abc", 8, "abc", uint32_t(ERROR_SOFT)},
      {TRAIL_STRING_AFTER, "abcdefghij", 4, "", uint32_t(ERROR_RANGE)},
      {TRAIL_STRING_BEFORE, "abcdefghij", 8, "...ghij", 0},
      {TRAIL_STRING_BEFORE, "abc", 8, "abc", uint32_t(ERROR_SOFT)},
      {TRAIL_STRING_BEFORE, "abcdefghij", 4, "abcdefghij", uint32_t(ERROR_RANGE)},
      {TRAIL_STRING_AFTER_ALWAYS, "Hello", 10, "He...", 0},
      {TRAIL_STRING_AFTER_ALWAYS, "abcdefghij", 8, "abcd...", 0},
      {TRAIL_STRING_AFTER_ALWAYS, "ab", 8, "...", 0},  // never before the text
      {TRAIL_STRING_AFTER_ALWAYS, "", 8, "...", 0},
      {TRAIL_STRING_AFTER_ALWAYS, "abc", 1048575, "", uint32_t(ERROR_RANGE)},
  };
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.text).integer(r.size);
    EXPECT_EQ(c.run(r.code), 0);
    EXPECT_EQ(c.str(), r.result) << std::hex << r.code << " " << r.text;
    EXPECT_EQ(c.last(), r.last) << std::hex << r.code << " " << r.text;
  }
}

TEST(StringLength, BothKinds) {
  strings_call c;
  // Length is counted in storage units and not in letters: the accented letter is one 16-bit unit
  // here but two bytes in the UTF-8 text below, hence 5 and 6.
  c.wstring(u"h\u00E9llo");
  EXPECT_EQ(c.run(GET_STRING_LENGTH), 0);
  EXPECT_EQ(c.number(), 5);
  c.reset().text("h\xC3\xA9llo");
  EXPECT_EQ(c.run(GET_STRING_LENGTH), 0);
  EXPECT_EQ(c.number(), 6);
  c.reset().integer(1);
  EXPECT_EQ(c.run(GET_STRING_LENGTH), SP_ERROR_TYPE);
  EXPECT_EQ(c.extended(), "Parameter 1, must be compatible 8-bit (ANSI) string.");
  // Trimming for the length follows the same split as TRIM_STRING: a form feed goes from 8-bit
  // text but stays in wide text, where it keeps the blank before it, so "ab \f" counts 4.
  c.reset().text("ab \t\f");
  EXPECT_EQ(c.run(GET_TRIMMED_STRING_LENGTH), 0);
  EXPECT_EQ(c.number(), 2);
  c.reset().wstring(u"ab \f");
  EXPECT_EQ(c.run(GET_TRIMMED_STRING_LENGTH), 0);
  EXPECT_EQ(c.number(), 4);
}

}  // namespace
