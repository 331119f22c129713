// In-place string editing: insertion at every place, refusals that leave
// the target alone, a text taken from the target itself, trimming and
// appending within a limit.
#include "FrameWork/Support/strings/xstring_edit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"

// Runs the in-place string editors on small fixed buffers and checks both the returned code and
// the text left behind. Table rows are copied into a writable buffer, since the editors change
// their argument and the literals must not be written to. Most calls answer 0 for success, but
// trim_padding answers the length that remains. The append tests are chains: each call works on
// what the one before left, so their order matters.
TEST(InsertString, InsertsAtEachPlace) {
  struct row {
    const char* target;
    const char* text;
    int position;
    int result;
    const char* expected;
  };
  // Valid positions run from 0 to the length inclusive. Position 2 in "held" splits it into "he"
  // and "ld", and "ll" between them gives "hellld".
  const row rows[] = {
      {"world", "hello ", 0, 0, "hello world"},
      {"held", "ll", 2, 0, "hellld"},
      {"abc", "def", 3, 0, "abcdef"},  // at the length: appends
      {"", "x", 0, 0, "x"},
      {"abc", "", 1, 0, "abc"},
      {"abc", "X", 4, ERROR_SOFT, "abc"},   // beyond the length
      {"abc", "X", -1, ERROR_SOFT, "abc"},  // before the start
  };
  for (const row& r : rows) {
    // insert_string is given no capacity, so the caller must provide room for both texts and the
    // terminator.
    char buffer[64] = {};
    std::strcpy(buffer, r.target);
    EXPECT_EQ(xString::insert_string(buffer, r.text, r.position), r.result) << r.target << " + " << r.text;
    EXPECT_STREQ(buffer, r.expected);
  }
}

TEST(InsertString, NullArguments) {
  char buffer[8] = "ab";
  EXPECT_EQ(xString::insert_string(nullptr, "x", 0), ERROR_PARAMETER);
  // A null text counts as nothing to insert and succeeds, while a null target is a parameter
  // error.
  EXPECT_EQ(xString::insert_string(buffer, nullptr, 1), 0);
  EXPECT_STREQ(buffer, "ab");
}

TEST(InsertString, TextFromTheTargetItself) {
  char buffer[32] = "abcdef";
  // The inserted "def" lies in the part that has to move. Shifting the tail by three and then
  // copying from buffer + 3 would read "dbc" instead.
  EXPECT_EQ(xString::insert_string(buffer, buffer + 3, 1), 0);
  EXPECT_STREQ(buffer, "adefbcdef");
}

TEST(TrimPadding, TrimsBothEndsByTheirOwnSets) {
  struct row {
    const char* text;
    int length;
    int result;
    const char* expected;
  };
  // Length 0 takes the text up to its terminator. With length 4, "ab  cd" is cut to "ab  " and
  // then trimmed to "ab", so the result is 2.
  const row rows[] = {
      {"  a b \t\r\n", 0, 3, "a b"},
      {"\b\f x", 0, 1, "x"},
      {"x\f", 0, 2, "x\f"},  // a form feed is no trailing padding
      {"x\v", 0, 2, "x\v"},  // nor is a vertical tab
      {" \t ", 0, ERROR_SOFT, ""},
      {"", 0, ERROR_SOFT, ""},
      {"ab  cd", 4, 2, "ab"},  // only the first four bytes are the text
  };
  for (const row& r : rows) {
    char buffer[32] = {};
    std::strcpy(buffer, r.text);
    EXPECT_EQ(xString::trim_padding(buffer, r.length), r.result) << '[' << r.text << ']';
    EXPECT_STREQ(buffer, r.expected);
  }
  EXPECT_EQ(xString::trim_padding(static_cast<char*>(nullptr)), ERROR_SOFT);
}

TEST(AppendString, AppendsWithinTheLimit) {
  char buffer[8] = "ab";
  int position = 2;
  // The position says where to write and moves on to the new terminator: 2 + 2 = 4. A null
  // position appends at the end of the text.
  EXPECT_EQ(xString::append_string("cd", buffer, &position, 8), 0);
  EXPECT_EQ(position, 4);
  EXPECT_STREQ(buffer, "abcd");
  // "abcd" + "xyz" + terminator needs exactly 8 bytes; one more does not fit.
  EXPECT_EQ(xString::append_string("xyz", buffer, nullptr, 8), 0);
  EXPECT_STREQ(buffer, "abcdxyz");
  // Seven characters and the terminator already fill the 8 bytes, and the refusal writes nothing.
  EXPECT_EQ(xString::append_string("q", buffer, nullptr, 8), ERROR_OVERFLOW);
  EXPECT_STREQ(buffer, "abcdxyz");
}

TEST(AppendString, RefusesItsOwnBuffer) {
  box_counter boxes;
  char buffer[8] = "ab";
  EXPECT_EQ(xString::append_string(buffer, buffer, nullptr, 8), ERROR_CONDITION);
  // Read before the null call below, so the one box belongs to the self-append.
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(xString::append_string("x", nullptr, nullptr, 0), ERROR_PARAMETER);
}

TEST(CopyToSingleSpaces, RunsOfBlanksOnly) {
  struct Case {
    const char* text;
    int size;
    int result;
    const char* expected;
  } cases[] = {
      {"  a   \tb ", 0, 0, "a \tb"},  // other white space stays
      {"a \t\r\n b", 0, 0, "a \t\r\n b"},
      {" \t x \t", 0, 0, "x"},
      {"abcdefghij", 7, ERROR_OVERFLOW, "abcdefg"},  // size counts characters
      {"abcdefg", 7, 0, "abcdefg"},
      {"abcdefg   ", 7, 0, "abcdefg"},  // spaces past the size are written without a test
      {"abcdefg  \t", 7, ERROR_OVERFLOW, "abcdefg"},  // a TAB is no space
      {"abc  d", 4, ERROR_OVERFLOW, "abc "},  // the trailing space then stays
      {nullptr, 4, 0, ""},
  };
  for (const Case& c : cases) {
    // The old content shows that a null text empties the output rather than leaving it alone.
    char output[16] = "junk";
    EXPECT_EQ(xString::copy_to_single_spaces(c.text, output, c.size), c.result) << c.expected;
    EXPECT_STREQ(output, c.expected);
  }
  char in_place[] = "  x   y\t ";
  // A null output edits the text in place.
  EXPECT_EQ(xString::copy_to_single_spaces(in_place, nullptr, 0), 0);
  EXPECT_STREQ(in_place, "x y");
}

TEST(CopyWordSpaces, RunsBecomeOneSpace) {
  struct Case {
    const char* text;
    int size;
    int result;
    const char* expected;
  } cases[] = {
      {"  a   \tb ", 0, 0, "a b"},
      {"\r\n", 0, 0, ""},
      {"ab cd", 5, 0, "ab cd"},  // size counts characters
      {"ab cde", 5, ERROR_OVERFLOW, "ab cd"},
      {"abcd  e", 4, ERROR_OVERFLOW, "abcd"},
  };
  for (const Case& c : cases) {
    // Left unset, so the row with only a line end also shows that the terminator is written.
    char output[16];
    EXPECT_EQ(xString::copy_word_spaces(c.text, output, c.size), c.result) << c.text;
    EXPECT_STREQ(output, c.expected);
  }
  char in_place[] = " x \t y ";
  EXPECT_EQ(xString::copy_word_spaces(in_place, nullptr, 0), 0);
  EXPECT_STREQ(in_place, "x y");
}

TEST(AppendString, SixteenBitFormsAndTheLengthForm) {
  char16_t wide[6] = u"ab";
  int position = 1;
  // Position 1 lies inside "ab", so the "b" is overwritten and the text becomes "axy".
  EXPECT_EQ(xString::append_string(u"xy", wide, &position, 6), 0);
  EXPECT_EQ(std::u16string(wide), u"axy");
  EXPECT_EQ(position, 3);
  // The size counts 16-bit units with the terminator: five characters and one terminator fill all
  // 6.
  EXPECT_EQ(xString::append_string(u"cd", wide, 6), 0);
  EXPECT_EQ(xString::append_string(u"e", wide, 6), ERROR_OVERFLOW);
  EXPECT_EQ(std::u16string(wide), u"axycd");
  EXPECT_EQ(xString::append_string(static_cast<const char16_t*>(nullptr), wide, 6), 0);

  char narrow[4] = "a";
  EXPECT_EQ(xString::append_string("bc", narrow, 4), 0);
  EXPECT_STREQ(narrow, "abc");
}
