// Segments, search, replace and skips: the positions, results and last
// errors of each function, with their ranges and kind rules.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/fn_strings/tests/strings_fixture.h"

namespace {

// Runs the string functions by numeric code through a strings_call and checks what each call
// leaves behind. A test appends arguments in order, run(code) gives the call's status, and str,
// wstr, number, last and extended then read the result, the last error and the parameter message.
// Two kinds of failure are kept apart: a status of 0 with -1 or an empty text plus a last error,
// and an error status for arguments that are refused outright. One object can serve several calls,
// with reset before the next arguments are appended.
constexpr uint32_t DELETE_STRING_SEGMENT = 0x400123;
constexpr uint32_t FIND_IN_STRING = 0x400125;
constexpr uint32_t GET_STRING_SEGMENT = 0x400137;
constexpr uint32_t IN_STRING = 0x400143;
constexpr uint32_t INSERT_STRING_SEGMENT = 0x400144;
constexpr uint32_t LAYER_STRING_SEGMENT = 0x400145;
constexpr uint32_t REPLACE_IN_STRING = 0x400149;
constexpr uint32_t REPLACE_STRING_SEGMENT = 0x40014A;
constexpr uint32_t REPLACE_IN_STRING_REGEX = 0x400150;
constexpr uint32_t SCAN_STRING = 0x400152;
constexpr uint32_t SKIP_BACK_WORD_SPACES = 0x400153;
constexpr uint32_t SKIP_TO_LINE_ENDING = 0x400154;
constexpr uint32_t SKIP_TO_NON_TEXT = 0x400155;
constexpr uint32_t SKIP_TO_WORD_SPACE = 0x400156;
constexpr uint32_t SKIP_WORD_SPACES = 0x400157;

constexpr int FIS_CASE_SENSITIVE = 1;
constexpr int FIS_LOOK_BACK = 0x10000;
// Must differ from the real arguments in the tables: -1, -2 and -5 are passed as bad starts, so a
// sentinel equal to one of them would drop the argument and test the default instead.
constexpr int NONE = -99;  // an optional integer left off

// Positions count from 0 whichever way the search runs: looking back in "Hello World", "o" is
// found at 7 from 10 and at 4 from 6. A start outside the text gives ERROR_RANGE, a search that
// runs out gives ERROR_EOD, and an empty pattern matches at the start itself.
TEST(StringFind, FindInStringPositionsAndErrors) {
  struct {
    const char* text;
    const char* pattern;
    int start;
    int flags;
    int64_t position;
    uint32_t last;
  } rows[] = {
      {"Hello World", "lo", NONE, NONE, 3, 0},
      {"Hello World", "lo", 4, NONE, -1, uint32_t(ERROR_EOD)},
      {"Hello World", "lo", 20, NONE, -1, uint32_t(ERROR_RANGE)},
      {"Hello World", "lo", -1, NONE, -1, uint32_t(ERROR_RANGE)},
      {"Hello World", "o", 10, FIS_LOOK_BACK, 7, 0},
      {"Hello World", "o", 6, FIS_LOOK_BACK, 4, 0},
      {"Hello World", "WORLD", 0, 0, 6, 0},
      {"Hello World", "WORLD", 0, FIS_CASE_SENSITIVE, -1, uint32_t(ERROR_EOD)},
      {"Hello World", "", 2, NONE, 2, 0},
      {"abc", "abcd", NONE, NONE, -1, uint32_t(ERROR_EOD)},
  };
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.text).text(r.pattern);
    // Arguments are positional, so a row that sets flags must set a start too; otherwise the flags
    // would be read as the start.
    if (r.start != NONE) c.integer(r.start);
    if (r.flags != NONE) c.integer(r.flags);
    EXPECT_EQ(c.run(FIND_IN_STRING), 0);
    EXPECT_EQ(c.number(), r.position) << r.pattern << " from " << r.start;
    EXPECT_EQ(c.last(), r.last) << r.pattern << " from " << r.start;
  }
}

TEST(StringFind, WideTextAndKinds) {
  strings_call c;
  c.wstring(u"Hello World").wstring(u"WORLD").integer(0).integer(0);
  EXPECT_EQ(c.run(FIND_IN_STRING), 0);
  EXPECT_EQ(c.number(), 6);
  // Any flags in wide text compare exactly; the look-back flag is ignored.
  c.reset().wstring(u"Hello World").wstring(u"WORLD").integer(0).integer(FIS_LOOK_BACK);
  EXPECT_EQ(c.run(FIND_IN_STRING), 0);
  EXPECT_EQ(c.number(), -1);
  // A narrow text cannot be searched for a wide pattern; the call is refused rather than
  // converted.
  c.reset().text("Hello").wstring(u"l");
  EXPECT_EQ(c.run(FIND_IN_STRING), SP_ERROR_TYPE);
  EXPECT_EQ(c.extended(), "Parameter 2, conflicting parameter types.");
}

// Case counts when the third argument is left off and is ignored when it is 0, so "WORLD" is first
// missed and then found at 6.
TEST(StringFind, InString) {
  strings_call c;
  c.text("Hello World").text("WORLD");
  EXPECT_EQ(c.run(IN_STRING), 0);
  EXPECT_EQ(c.number(), -1);
  EXPECT_EQ(c.last(), uint32_t(ERROR_EOD));
  c.reset().text("Hello World").text("WORLD").integer(0);
  EXPECT_EQ(c.run(IN_STRING), 0);
  EXPECT_EQ(c.number(), 6);
  // The item may be a character code instead of a text: 111 is 'o', first met at index 4.
  c.reset().text("Hello World").integer(111);
  EXPECT_EQ(c.run(IN_STRING), 0);
  EXPECT_EQ(c.number(), 4);
  // The index counts wide characters, not bytes: the 'o' after U+0100 is at 1, where a byte offset
  // would be 2.
  c.reset().wstring(u"\u0100o").integer(111);
  EXPECT_EQ(c.run(IN_STRING), 0);
  EXPECT_EQ(c.number(), 1);
  // An empty pattern is not found here, whereas FIND_IN_STRING answers it with the start position.
  c.reset().text("Hello").text("");
  EXPECT_EQ(c.run(IN_STRING), 0);
  EXPECT_EQ(c.number(), -1);
  // 256 does not fit a narrow character, so the code is refused instead of being cut to its low
  // byte.
  c.reset().text("Hello").integer(256);
  EXPECT_EQ(c.run(IN_STRING), SP_ERROR_RANGE);
  c.reset().wstring(u"Hello").text("l");
  EXPECT_EQ(c.run(IN_STRING), SP_ERROR_TYPE);
}

TEST(StringSegment, CutInsertLayerReplace) {
  strings_call c;
  // Only 4 characters follow position 1, so a count of 10 is clipped to "ello" and the last error
  // of 2 tells of it.
  c.text("Hello").integer(1).integer(10);
  EXPECT_EQ(c.run(GET_STRING_SEGMENT), 0);
  EXPECT_EQ(c.str(), "ello");
  EXPECT_EQ(c.last(), 2u);
  // A start equal to the length gives an empty text with last error 1, not a failed call; only a
  // negative start is refused with an error status.
  c.reset().text("Hello").integer(5);
  EXPECT_EQ(c.run(GET_STRING_SEGMENT), 0);
  EXPECT_EQ(c.str(), "");
  EXPECT_EQ(c.last(), 1u);
  c.reset().wstring(u"Hello").integer(1).integer(3);
  EXPECT_EQ(c.run(GET_STRING_SEGMENT), 0);
  EXPECT_EQ(c.wstr(), u"ell");
  EXPECT_EQ(c.last(), 0u);
  c.reset().text("Hello").integer(-1);
  EXPECT_EQ(c.run(GET_STRING_SEGMENT), int(0x84000FEEu));
  EXPECT_EQ(c.extended(), "Parameter 2, must be positive value.");

  c.reset().text("Hello").integer(1).integer(3);
  EXPECT_EQ(c.run(DELETE_STRING_SEGMENT), 0);
  EXPECT_EQ(c.str(), "Ho");
  // Deleting does not clip as getting a segment does: 3 + 3 passes the length of 5, so the result
  // is empty with ERROR_RANGE, not "Hel".
  c.reset().text("Hello").integer(3).integer(3);
  EXPECT_EQ(c.run(DELETE_STRING_SEGMENT), 0);
  EXPECT_EQ(c.str(), "");
  EXPECT_EQ(c.last(), uint32_t(ERROR_RANGE));
  // A count of 0 is out of range for a deletion, even at a valid position.
  c.reset().wstring(u"Hello").integer(0).integer(0);
  EXPECT_EQ(c.run(DELETE_STRING_SEGMENT), 0);
  EXPECT_EQ(c.wstr(), u"");
  EXPECT_EQ(c.last(), uint32_t(ERROR_RANGE));

  // Position 5 equals the length and appends; 6 lies beyond it and yields an empty text with
  // ERROR_RANGE.
  c.reset().text("Hello").text("XY").integer(5);
  EXPECT_EQ(c.run(INSERT_STRING_SEGMENT), 0);
  EXPECT_EQ(c.str(), "HelloXY");
  c.reset().text("Hello").text("XY").integer(6);
  EXPECT_EQ(c.run(INSERT_STRING_SEGMENT), 0);
  EXPECT_EQ(c.str(), "");
  EXPECT_EQ(c.last(), uint32_t(ERROR_RANGE));
  // The first text decides the kind, and the message names that kind: string here, wstring in the
  // reverse case below.
  c.reset().text("Hello").wstring(u"XY").integer(0);
  EXPECT_EQ(c.run(INSERT_STRING_SEGMENT), SP_ERROR_TYPE);
  EXPECT_EQ(c.extended(), "Parameter 2, must be compatible string.");
  c.reset().wstring(u"Hello").text("XY").integer(0);
  EXPECT_EQ(c.run(INSERT_STRING_SEGMENT), SP_ERROR_TYPE);
  EXPECT_EQ(c.extended(), "Parameter 2, must be compatible wstring.");

  // Layering overwrites in place and cannot lengthen the text: "XY" at 3 ends at 5 and fits, while
  // at 4 it would end at 6 and is refused with an error status.
  c.reset().text("Hello").text("XY").integer(3);
  EXPECT_EQ(c.run(LAYER_STRING_SEGMENT), 0);
  EXPECT_EQ(c.str(), "HelXY");
  c.reset().text("Hello").text("XY").integer(4);
  EXPECT_EQ(c.run(LAYER_STRING_SEGMENT), int(0x84000FEEu));
  EXPECT_EQ(c.extended(), "Parameter 3, must be in range value.");

  // Position 0 and count 1 take out "H" before "J" goes in. A count of 0 fails as it does for a
  // deletion, and the last error text names the deleting step, so this function cannot be used as
  // a plain insert.
  c.reset().text("Hello").text("J").integer(0).integer(1);
  EXPECT_EQ(c.run(REPLACE_STRING_SEGMENT), 0);
  EXPECT_EQ(c.str(), "Jello");
  c.reset().text("Hello").text("J").integer(0).integer(0);
  EXPECT_EQ(c.run(REPLACE_STRING_SEGMENT), 0);
  EXPECT_EQ(c.str(), "");
  EXPECT_EQ(c.last(), uint32_t(ERROR_RANGE));
  EXPECT_EQ(c.last_text(), "Error deleting segment");
}

// The segment, and its last error, at the text's edges: a count reaching
// the end exactly, one past it, of 0 (at the last character and past it),
// left off, and a start at and past the end; in both widths.
TEST(StringSegment, GetStringSegmentAtTheEdges) {
  struct row {
    int position, count;  // count NONE: left off
    const char* segment;
    uint32_t last;
  };
  // A count that ends at the length exactly is clean and one more is reported: 1 + 4 = 5 gives 0,
  // 1 + 5 = 6 gives 2. The start is judged before the count, so position 5 gives 1 whatever the
  // count, while a count of 0 at position 4 is no error.
  const row rows[] = {
      {0, 5, "Hello", 0}, {1, 4, "ello", 0},  {1, 5, "ello", 2}, {4, 1, "o", 0},  {4, 0, "", 0},
      {5, 0, "", 1},      {5, 1, "", 1},      {6, 2, "", 1},     {0, 0, "", 0},   {2, NONE, "llo", 0},
      {4, NONE, "o", 0},  {5, NONE, "", 1},   {3, 100, "lo", 2}, {0, 2147483647, "Hello", 2},
  };
  for (const row& r : rows) {
    strings_call c;
    c.text("Hello").integer(r.position);
    if (r.count != NONE) c.integer(r.count);
    EXPECT_EQ(c.run(GET_STRING_SEGMENT), 0);
    EXPECT_EQ(c.str(), r.segment) << r.position << "," << r.count;
    EXPECT_EQ(c.last(), r.last) << r.position << "," << r.count;
    c.reset().wstring(u"Hello").integer(r.position);
    if (r.count != NONE) c.integer(r.count);
    EXPECT_EQ(c.run(GET_STRING_SEGMENT), 0);
    // Widening char by char is right only because these segments are ASCII; a byte of 0x80 or more
    // may be negative as a char and would become another character.
    const std::string narrow(r.segment);
    EXPECT_EQ(c.wstr(), std::u16string(narrow.begin(), narrow.end())) << "wide " << r.position << "," << r.count;
    EXPECT_EQ(c.last(), r.last) << "wide " << r.position << "," << r.count;
  }
}

// The longest text accepted is 2097151 characters; 2097152, the figure in the message, is already
// refused.
TEST(StringSegment, CopiedTextsHaveALimit) {
  strings_call c;
  c.text(std::string(2097152, 'a')).integer(0).integer(1);
  EXPECT_EQ(c.run(DELETE_STRING_SEGMENT), SP_ERROR_TOO_LONG);
  EXPECT_EQ(c.extended(), "Parameter 1, maximum of 2097152 characters.");
  // Removing 2097150 of 2097151 characters leaves one, which shows that the count is applied in
  // full at the limit.
  c.reset().text(std::string(2097151, 'a')).integer(0).integer(2097150);
  EXPECT_EQ(c.run(DELETE_STRING_SEGMENT), 0);
  EXPECT_EQ(c.str(), "a");
}

// On success the last error carries the number of replacements. In "BaNAna" without case, "aN" and
// "An" are replaced and the final "a" stays, giving "B--a" and 2.
TEST(StringReplace, ReplaceInString) {
  struct {
    const char* text;
    const char* find;
    const char* replacement;
    int no_case;
    const char* result;
    uint32_t last;
  } rows[] = {
      {"banana", "a", "bb", NONE, "bbbnbbnbb", 3},
      {"banana", "x", "y", NONE, "banana", uint32_t(ERROR_EOD)},
      {"aaaa", "aa", "a", NONE, "aa", 2},  // no overlap, replaced text not rescanned
      {"BaNAna", "an", "-", 1, "B--a", 2},
      {"BaNAna", "an", "-", NONE, "BaNAna", uint32_t(ERROR_EOD)},
  };
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.text).text(r.find).text(r.replacement);
    // A value of 1 ignores case here, the opposite sense to FIS_CASE_SENSITIVE in the search
    // tests.
    if (r.no_case != NONE) c.integer(r.no_case);
    EXPECT_EQ(c.run(REPLACE_IN_STRING), 0);
    EXPECT_EQ(c.str(), r.result) << r.text;
    EXPECT_EQ(c.last(), r.last) << r.text;
  }
  strings_call c;
  c.wstring(u"banana").wstring(u"a").wstring(u"\u00E9");
  EXPECT_EQ(c.run(REPLACE_IN_STRING), 0);
  EXPECT_EQ(c.wstr(), u"b\u00E9n\u00E9n\u00E9");
  // The message names parameter 2 even though the replacement, the third argument, is the one of
  // another kind.
  c.reset().text("banana").text("a").wstring(u"b");
  EXPECT_EQ(c.run(REPLACE_IN_STRING), SP_ERROR_TYPE);
  EXPECT_EQ(c.extended(), "Parameter 2, conflicting parameter types.");
  {
    box_counter boxes;
    // An empty text to find is not treated as "no match": the result is empty, not the source, and
    // the last error differs from ERROR_EOD.
    c.reset().text("banana").text("").text("b");
    EXPECT_EQ(c.run(REPLACE_IN_STRING), 0);
    EXPECT_EQ(c.str(), "");
    EXPECT_EQ(c.last(), 0xC6000002u);
  }
}

// 1048576 replacements of 5 characters would need 5242880, so the result is cut and reported, not
// refused. The bounds leave open just where the cut falls; whole replacements, for instance, would
// end at 4194300.
TEST(StringReplace, ResultLimitIsFourMegabytes) {
  strings_call c;
  c.text(std::string(1048576, 'a')).text("a").text("aaaaa");
  EXPECT_EQ(c.run(REPLACE_IN_STRING), 0);
  EXPECT_EQ(c.last(), uint32_t(ERROR_OVERFLOW));
  EXPECT_LE(c.str().size(), 4194303u);
  EXPECT_GT(c.str().size(), 4194290u);
}

// The last error is not a count here: both digit runs of "a1b22c" are replaced, yet it is 1. The
// replacement may refer to groups by $1 and $2 and to the whole match by $&. A malformed pattern
// still returns 0, with an empty text and ERROR_SYNTAX.
TEST(StringReplace, RegularExpression) {
  struct {
    const char* text;
    const char* pattern;
    const char* replacement;
    const char* result;
    uint32_t last;
  } rows[] = {
      {"a1b22c", "[0-9]+", "#", "a#b#c", 1},
      {"john smith", "(\\w+) (\\w+)", "$2, $1", "smith, john", 1},
      {"abc", "b", "[$&]", "a[b]c", 1},
      {"abc", "(", "x", "", uint32_t(ERROR_SYNTAX)},
  };
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.text).text(r.pattern).text(r.replacement);
    EXPECT_EQ(c.run(REPLACE_IN_STRING_REGEX), 0);
    EXPECT_EQ(c.str(), r.result) << r.pattern;
    EXPECT_EQ(c.last(), r.last) << r.pattern;
  }
}

// The index counts items, not characters, and "\r\n" is one separator, so "three" is item 2. Left
// off, the case argument means exact case and the kind splits at commas or spaces; under kind 3
// "c" is not an item of "a b,c".
TEST(StringScan, ScanStringForms) {
  struct {
    const char* list;
    const char* item;
    int with_case;
    int kind;
    int64_t index;
  } rows[] = {
      {"a,b,c", "b", NONE, NONE, 1},
      {"a b c", "b", NONE, NONE, 1},
      {"a,b,c", "B", NONE, NONE, -1},
      {"a,b,c", "B", 0, NONE, 1},
      {"one\r\ntwo\r\nthree", "three", 1, 1, 2},
      {"a b,c", "c", 1, 3, -1},
      {"solo", "solo", NONE, NONE, 0},
  };
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.list).text(r.item);
    // As the kind follows the case argument, a row that gives a kind must give both.
    if (r.with_case != NONE) c.integer(r.with_case);
    if (r.kind != NONE) c.integer(r.kind);
    EXPECT_EQ(c.run(SCAN_STRING), 0);
    EXPECT_EQ(c.number(), r.index) << r.list << " / " << r.item;
    EXPECT_EQ(c.last(), r.index < 0 ? uint32_t(ERROR_EOD) : 0u) << r.list;
  }
}

// Running out of text means different things: SKIP_WORD_SPACES and SKIP_TO_LINE_ENDING answer with
// the length, while SKIP_TO_WORD_SPACE and SKIP_TO_NON_TEXT answer -1 with ERROR_EOD.
// SKIP_BACK_WORD_SPACES looks at the characters before the start and takes a start past the end as
// the end: in "ab   " both the spaces and the 99 lead back to 1.
TEST(StringSkip, PositionsAndRanges) {
  struct {
    uint32_t code;
    const char* text;
    int start;
    int64_t position;
    uint32_t last;
  } rows[] = {
      {SKIP_WORD_SPACES, "ab   cd", 2, 5, 0},
      {SKIP_WORD_SPACES, "ab   ", 2, 5, 0},
      {SKIP_WORD_SPACES, "ab", 2, -1, uint32_t(ERROR_RANGE)},
      {SKIP_TO_WORD_SPACE, "ab   cd", NONE, 2, 0},
      {SKIP_TO_WORD_SPACE, "abcd", NONE, -1, uint32_t(ERROR_EOD)},
      {SKIP_BACK_WORD_SPACES, "ab   cd", 4, 1, 0},
      {SKIP_BACK_WORD_SPACES, "ab   ", 99, 1, 0},
      {SKIP_BACK_WORD_SPACES, "   x", 2, 0, 0},
      {SKIP_BACK_WORD_SPACES, "ab", 0, -1, uint32_t(ERROR_RANGE)},
      {SKIP_BACK_WORD_SPACES, "", 3, 0, 0},
      {SKIP_TO_NON_TEXT, "abc-d", NONE, 3, 0},
      {SKIP_TO_NON_TEXT, "ab\xE9z", NONE, -1, uint32_t(ERROR_EOD)},
      {SKIP_TO_NON_TEXT, "ab\xD7z", NONE, 2, 0},
      {SKIP_TO_NON_TEXT, "", NONE, -1, uint32_t(ERROR_RANGE)},
      {SKIP_TO_LINE_ENDING, "ab\r\ncd", 0, 2, 0},
      {SKIP_TO_LINE_ENDING, "abcd", 1, 4, 0},
      {SKIP_TO_LINE_ENDING, "abcd", 4, -1, uint32_t(ERROR_RANGE)},
      // Starts at the last character, at the end, past it and before the
      // start: the text is measured only as far as the start.
      {SKIP_WORD_SPACES, "ab ", 2, 3, 0},
      {SKIP_WORD_SPACES, "ab ", 3, -1, uint32_t(ERROR_RANGE)},
      {SKIP_WORD_SPACES, "ab ", 40, -1, uint32_t(ERROR_RANGE)},
      {SKIP_WORD_SPACES, "ab ", -1, -1, uint32_t(ERROR_RANGE)},
      {SKIP_TO_WORD_SPACE, "ab", 1, -1, uint32_t(ERROR_EOD)},
      {SKIP_TO_WORD_SPACE, "ab", 2, -1, uint32_t(ERROR_RANGE)},
      {SKIP_TO_WORD_SPACE, "a\tb", 0, 1, 0},
      {SKIP_TO_NON_TEXT, "ab", 5, -1, uint32_t(ERROR_RANGE)},
      {SKIP_TO_NON_TEXT, "ab", 1, -1, uint32_t(ERROR_EOD)},
      {SKIP_TO_LINE_ENDING, "abcd", 3, 4, 0},
      {SKIP_TO_LINE_ENDING, "ab\n", 2, 2, 0},
      {SKIP_TO_LINE_ENDING, "abcd", -2, -1, uint32_t(ERROR_RANGE)},
      {SKIP_BACK_WORD_SPACES, "ab  ", 4, 1, 0},
      {SKIP_BACK_WORD_SPACES, "ab  ", 3, 1, 0},
      {SKIP_BACK_WORD_SPACES, "ab c", 4, 3, 0},
      {SKIP_BACK_WORD_SPACES, "a", 1, 0, 0},
      {SKIP_BACK_WORD_SPACES, "a", -5, -1, uint32_t(ERROR_RANGE)},
  };
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.text);
    if (r.start != NONE) c.integer(r.start);
    // Bad starts in this table are reported through the last error only, so the status is 0 for
    // each row.
    EXPECT_EQ(c.run(r.code), 0);
    EXPECT_EQ(c.number(), r.position) << std::hex << r.code << " " << r.text;
    EXPECT_EQ(c.last(), r.last) << std::hex << r.code << " " << r.text;
  }
  strings_call c;
  // The start is required here, unlike for the functions whose rows above leave it off, and its
  // absence is an error status.
  c.text("ab");
  EXPECT_EQ(c.run(SKIP_TO_LINE_ENDING), SP_ERROR_MISSING);
  EXPECT_EQ(c.extended(), "Parameter 2, expected int value.");
}

}  // namespace
