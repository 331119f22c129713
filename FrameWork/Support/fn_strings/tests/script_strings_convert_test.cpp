// Case and character conversions: each Convert function's rewriting, case
// modes, the ordinal suffix and sort images, with their overflow rules.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/fn_strings/tests/strings_fixture.h"

namespace {

// Drives the text conversions by code and reads two results after each call: the converted text
// from str() and the value left in last(). A bad escape or an overflow doesn't change the 0 that
// run() returns, so the two have to be read together. A nonzero last() isn't in every case an
// error, since the ordinal function leaves a digit count there. Mistakes in the number or kind of
// parameters are reported through the status of run() instead.
constexpr uint32_t APPEND_WITH_DELIMITER = 0x400101;
constexpr uint32_t CHANGE_CASE = 0x400102;
constexpr uint32_t CHARACTER_TO_LOWER_CASE = 0x400103;
constexpr uint32_t CHARACTER_TO_UPPER_CASE = 0x400104;
constexpr uint32_t CONVERT_ADD_NEWLINES = 0x400107;
constexpr uint32_t CONVERT_DELETE_NEWLINES = 0x400108;
constexpr uint32_t CONVERT_FROM_ESCAPE_CHARACTERS = 0x400109;
constexpr uint32_t CONVERT_FROM_UNDERBARS = 0x400111;
constexpr uint32_t CONVERT_FROM_UNDERLINES = 0x400112;
constexpr uint32_t CONVERT_NO_CODES = 0x400113;
constexpr uint32_t CONVERT_NO_PUNCTUATION = 0x400114;
constexpr uint32_t CONVERT_NO_SPACES = 0x400115;
constexpr uint32_t CONVERT_SOFT_BREAKS_TO_SPACES = 0x400116;
constexpr uint32_t CONVERT_TO_ESCAPE_CHARACTERS = 0x400117;
constexpr uint32_t CONVERT_TO_UNDERBARS = 0x400118;
constexpr uint32_t CONVERT_TO_UNDERLINES = 0x400119;
constexpr uint32_t CONVERT_TO_SINGLE_SPACES = 0x40011A;
constexpr uint32_t CONVERT_WORD_SPACES = 0x400121;
constexpr uint32_t CREATE_SORT_IMAGE = 0x400122;
constexpr uint32_t MAKE_LOWER_CASE = 0x400146;
constexpr uint32_t MAKE_UPPER_CASE = 0x400147;
constexpr uint32_t REVERSE_STRING = 0x400151;
constexpr uint32_t STRIP_ORDINAL_SUFFIX = 0x40015A;

TEST(StringConvert, OneTextConversions) {
  // Similar functions differ in what they keep. Adding newlines treats "\n\r" as one break and
  // widens a lone "\r" or "\n" to "\r\n"; deleting newlines drops the "\n" and keeps the "\r";
  // soft breaks turn "\n" into a space and also keep the "\r". CONVERT_TO_SINGLE_SPACES merges
  // runs of spaces but leaves tabs, while CONVERT_WORD_SPACES merges both. CONVERT_FROM_UNDERLINES
  // drops a single "&", reduces "&&" to "&" and cuts the text at a tab.
  struct {
    uint32_t code;
    std::string text;
    std::string result;
    // A bad escape empties the whole result, including the valid "a" before it. A backslash at the
    // very end counts as a bad escape too.
    uint32_t last;
  } rows[] = {
      {CONVERT_ADD_NEWLINES, "a\n\rb", "a\r\nb", 0},
      {CONVERT_ADD_NEWLINES, "a\rb\nc\r\nd", "a\r\nb\r\nc\r\nd", 0},
      {CONVERT_DELETE_NEWLINES, "a\r\nb\n", "a\rb", 0},
      {CONVERT_FROM_ESCAPE_CHARACTERS, "a\\tb\\\\c\\n", "a\tb\\c\n", 0},
      {CONVERT_FROM_ESCAPE_CHARACTERS, "a\\q", "", 0x80000001u},
      {CONVERT_FROM_ESCAPE_CHARACTERS, "a\\", "", 0x80000001u},
      {CONVERT_TO_ESCAPE_CHARACTERS, "a\tb\\c\r\n\b\f", "a\\tb\\\\c\\r\\n\\b\\f", 0},
      {CONVERT_FROM_UNDERBARS, "a_b__c", "a b  c", 0},
      {CONVERT_TO_UNDERBARS, "a b\tc\nd", "a_b_c_d", 0},
      {CONVERT_FROM_UNDERLINES, "&Open\tCtrl+O", "Open", 0},
      {CONVERT_FROM_UNDERLINES, "A&&B", "A&B", 0},
      {CONVERT_TO_UNDERLINES, "A&B", "A&&B", 0},
      {CONVERT_NO_CODES, std::string("a\x01\tb\x7F", 5), "a..b\x7F", 0},
      {CONVERT_NO_PUNCTUATION, "Hello, world!", "Hello world", 0},
      {CONVERT_NO_PUNCTUATION, "  caf\xE9 \xD7 x ", "caf\xE9 x ", 0},
      {CONVERT_NO_SPACES, "a b\tc  d", "ab\tcd", 0},
      {CONVERT_SOFT_BREAKS_TO_SPACES, "a\r\nb\nc", "a\r b c", 0},
      {CONVERT_TO_SINGLE_SPACES, "  a   b\t\tc  ", "a b\t\tc", 0},
      {CONVERT_TO_SINGLE_SPACES, "a \t b", "a \t b", 0},
      {CONVERT_WORD_SPACES, "  a   b\t\tc  ", "a b c", 0},
      {REVERSE_STRING, "abc", "cba", 0},
      {REVERSE_STRING, "", "", 0},
  };
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.text);
    EXPECT_EQ(c.run(r.code), 0);
    EXPECT_EQ(c.str(), r.result) << std::hex << r.code << " " << r.text;
    EXPECT_EQ(c.last(), r.last) << std::hex << r.code << " " << r.text;
  }
}

TEST(StringConvert, ResultsPastTheWorkBuffer) {
  // Overflow gives "" except for ConvertFromUnderbars, which keeps the cut text.
  std::string big(2097151, '_');
  strings_call c;
  // Replacing an underbar keeps the length, so 2097151 characters come back as 2097150: one
  // character is lost at the end.
  c.text(big);
  EXPECT_EQ(c.run(CONVERT_FROM_UNDERBARS), 0);
  EXPECT_EQ(c.last(), uint32_t(ERROR_OVERFLOW));
  EXPECT_EQ(c.str(), std::string(2097150, ' '));
  for (uint32_t code : {CONVERT_TO_UNDERBARS, CONVERT_NO_CODES, CONVERT_TO_UNDERLINES, CONVERT_ADD_NEWLINES}) {
    // The filler makes each function overflow. CONVERT_TO_UNDERBARS and CONVERT_NO_CODES keep the
    // length, so the input size alone is too much, while "&" becomes "&&" and "\n" becomes "\r\n",
    // which doubles the text.
    std::string text(2097151, code == CONVERT_TO_UNDERLINES ? '&' : (code == CONVERT_ADD_NEWLINES ? '\n' : 'x'));
    c.reset().text(text);
    EXPECT_EQ(c.run(code), 0);
    EXPECT_EQ(c.last(), uint32_t(ERROR_OVERFLOW)) << std::hex << code;
    EXPECT_EQ(c.str(), "") << std::hex << code;
  }
}

TEST(StringConvert, AppendWithDelimiter) {
  // A null delimiter leaves the parameter out and gives ", ", whereas "" is a real delimiter that
  // joins the parts directly. An empty text takes no delimiter, but an empty addition still does,
  // giving "a, ".
  struct {
    const char* text;
    const char* addition;
    const char* delimiter;
    const char* result;
  } rows[] = {
      {"", "b", nullptr, "b"},
      {"a", "b", nullptr, "a, b"},
      {"a", "b", "", "ab"},
      {"a", "", nullptr, "a, "},
      {"a", "b", " | ", "a | b"},
  };
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.text).text(r.addition);
    if (r.delimiter) c.text(r.delimiter);
    EXPECT_EQ(c.run(APPEND_WITH_DELIMITER), 0);
    EXPECT_EQ(c.str(), r.result);
  }
  strings_call c;
  // 2097100 + 2 + 60 = 2097162 characters is too long. The first text comes back at its old size,
  // so an addition that doesn't fit is dropped whole, not cut.
  c.text(std::string(2097100, 'a')).text(std::string(60, 'b'));
  EXPECT_EQ(c.run(APPEND_WITH_DELIMITER), 0);
  EXPECT_EQ(c.last(), uint32_t(ERROR_OVERFLOW));
  EXPECT_EQ(c.str().size(), 2097100u);
}

TEST(StringConvert, ChangeCaseModes) {
  // Without a mode the text gets title case, with small words such as "of" and "the" left low
  // unless they come first. Mode 4 raises the first letter of each sentence and mode 5 that of
  // each word, lowering the rest. With 0x10000000 added to mode 5, entities and tags are passed
  // over: "rsquo" stays as it is, the "t" after it doesn't start a word, and "stop" does.
  struct {
    const char* text;
    int64_t mode;
    const char* result;
  } rows[] = {
      {"the war of the worlds", -1, "The War of the Worlds"},
      {"hello world. bye now", 4, "Hello world. Bye now"},
      {"HELLO wORLD", 5, "Hello World"},
      {"MiXeD", 2, "mixed"},
      {"mixed \xE9", 3, "MIXED \xC9"},
      {"", -1, ""},
      {"don&rsquo;t <b>stop</b>", 0x10000005, "Don&rsquo;t <b>Stop</b>"},
  };
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.text);
    // A mode of -1 is not passed on; it stands for leaving the parameter out.
    if (r.mode >= 0) c.integer(r.mode);
    EXPECT_EQ(c.run(CHANGE_CASE), 0);
    EXPECT_EQ(c.str(), r.result) << r.text;
    EXPECT_EQ(c.last(), 0u);
  }
  box_counter boxes;
  strings_call c;
  // Mode 1 returns just the two leading spaces here and leaves last() at 0, so last() doesn't tell
  // a caller that the words are gone.
  c.text("  two words").integer(1);
  EXPECT_EQ(c.run(CHANGE_CASE), 0);
  EXPECT_EQ(c.str(), "  ");
  EXPECT_EQ(c.last(), 0u);
}

TEST(StringConvert, CharacterAndTextCase) {
  strings_call c;
  // The lower-case function reads the character from parameter 2, so 65 on its own is reported as
  // a missing parameter. The upper-case function takes it as parameter 1.
  c.integer(0).integer(65);
  EXPECT_EQ(c.run(CHARACTER_TO_LOWER_CASE), 0);
  EXPECT_EQ(c.number(), 97);
  c.reset().integer(0).integer(0xC9);
  EXPECT_EQ(c.run(CHARACTER_TO_LOWER_CASE), 0);
  EXPECT_EQ(c.number(), 0xC9);  // the C locale folds only A to Z
  c.reset().integer(65);
  EXPECT_EQ(c.run(CHARACTER_TO_LOWER_CASE), SP_ERROR_MISSING);
  EXPECT_EQ(c.extended(), "Parameter 2, expected int value.");
  c.reset().integer('q');
  EXPECT_EQ(c.run(CHARACTER_TO_UPPER_CASE), 0);
  EXPECT_EQ(c.number(), 'Q');
  // The low byte of 0x1E9 is 0xE9, but the value comes back whole and unchanged instead of being
  // cut to a byte.
  c.reset().integer(0x1E9);
  EXPECT_EQ(c.run(CHARACTER_TO_UPPER_CASE), 0);
  EXPECT_EQ(c.number(), 0x1E9);

  // Whole texts fold accented 8-bit letters as well: 0xC9 becomes 0xE9 here, though the character
  // function above leaves it alone.
  c.reset().text("\xC9T\xE9");
  EXPECT_EQ(c.run(MAKE_LOWER_CASE), 0);
  EXPECT_EQ(c.str(), "\xE9t\xE9");
  // The flag 1 makes the bytes count as UTF-8, so the pair C3 A9 is folded as one letter to C3 89.
  c.reset().text("\xC3\xA9t\xC3\xA9").integer(1);  // UTF-8
  EXPECT_EQ(c.run(MAKE_UPPER_CASE), 0);
  EXPECT_EQ(c.str(), "\xC3\x89T\xC3\x89");
  c.reset().wstring(u"\u0434a");
  EXPECT_EQ(c.run(MAKE_UPPER_CASE), 0);
  EXPECT_EQ(c.wstr(), u"\u0414A");
  // The UTF-8 flag goes with 8-bit text; after a wide string it is an extra parameter.
  c.reset().wstring(u"a").integer(1);
  EXPECT_EQ(c.run(MAKE_UPPER_CASE), SP_ERROR_EXTRA);
}

TEST(StringConvert, SortImageAndOrdinalSuffix) {
  strings_call c;
  c.text("a7").integer(3);
  EXPECT_EQ(c.run(CREATE_SORT_IMAGE), 0);
  // The number is padded to the width 3: "007" at the start of a text, but 0xFF, "0", "7" after a
  // letter. The literal is split because "\xFF07" would be read as one long hex escape.
  EXPECT_EQ(c.str(), "a\xFF" "07");
  c.reset().text("7a").integer(3);
  EXPECT_EQ(c.run(CREATE_SORT_IMAGE), 0);
  EXPECT_EQ(c.str(), "007a");
  c.reset().text(std::string(5000, 'x'));
  EXPECT_EQ(c.run(CREATE_SORT_IMAGE), 0);
  EXPECT_EQ(c.str(), "");
  EXPECT_EQ(c.last(), uint32_t(ERROR_OVERFLOW));

  struct {
    const char* text;
    const char* result;
    // On success this is the number of digits kept, 2 for "21st". Texts with no leading digits,
    // and those with more than 23, give "" and ERROR_EOD.
    uint32_t last;
  } rows[] = {{"21st", "21", 2}, {"first", "", uint32_t(ERROR_EOD)}, {"1st", "1", 1}, {"22ND", "22", 2},
              {"st", "", uint32_t(ERROR_EOD)}, {"12345678901234567890123th", "12345678901234567890123", 23},
              {"123456789012345678901234th", "", uint32_t(ERROR_EOD)}};
  for (const auto& r : rows) {
    c.reset().text(r.text);
    EXPECT_EQ(c.run(STRIP_ORDINAL_SUFFIX), 0);
    EXPECT_EQ(c.str(), r.result) << r.text;
    EXPECT_EQ(c.last(), r.last) << r.text;
  }
}

}  // namespace
