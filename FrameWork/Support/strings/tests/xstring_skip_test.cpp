// Skipping over classes of characters: where each skip stops, its end of
// text, and the 8-bit and 16-bit class differences.
#include "FrameWork/Support/strings/xstring_skip.h"

#include <gtest/gtest.h>

#include "FrameWork/Support/core/result_codes.h"

namespace {

TEST(XStringSkip, PositionFormsStopAndEnd) {
  using Skip = int (*)(const char*, int*);
  // The forms under test share one signature, so a row can name its function, and the member's
  // type picks the 8-bit overload. On success the result equals the new position. With ERROR_EOD
  // the position still moves to the end of the text, but a negative start is left as it was. A
  // missing line ending is no error, whereas a missing word space is.
  struct Case {
    const char* name;
    Skip skip;
    const char* text;
    int start, result, position;
  } cases[] = {
      {"all", xString::skip_all_spaces, " \t\xA0x", 0, 3, 3},
      {"all", xString::skip_all_spaces, "  ", 0, 2, 2},
      {"word", xString::skip_word_spaces, " \t\xA0x", 0, 2, 2},
      {"word VT", xString::skip_word_spaces, "\v x", 0, 0, 0},  // VT is no word space
      {"word end", xString::skip_word_spaces, "a   ", 1, 4, 4},
      {"line", xString::skip_to_line_ending, "ab\ncd", 0, 2, 2},
      {"line none", xString::skip_to_line_ending, "abcd", 1, 4, 4},
      {"to space", xString::skip_to_word_space, "ab\rcd", 0, 2, 2},
      {"to space none", xString::skip_to_word_space, "abcd", 0, ERROR_EOD, 4},
      {"non-text", xString::skip_to_non_text, "ab\xE9z\xD7q", 0, 4, 4},
      {"non-text none", xString::skip_to_non_text, "ab12", 0, ERROR_EOD, 4},
      {"negative", xString::skip_word_spaces, "  ", -1, ERROR_RANGE, -1},
  };
  for (const Case& c : cases) {
    int position = c.start;
    EXPECT_EQ(c.skip(c.text, &position), c.result) << c.name;
    EXPECT_EQ(position, c.position) << c.name;
  }
  int position = 0;
  // The cast selects the 8-bit overload, as a bare nullptr would suit the 16-bit one equally well.
  EXPECT_EQ(xString::skip_word_spaces(static_cast<const char*>(nullptr), &position), ERROR_PARAMETER);
  EXPECT_EQ(xString::skip_word_spaces("x", nullptr), ERROR_PARAMETER);
}

// The search moves left from the start to the nearest character that is no space: from 3 in "ab
// c" it reaches the b at 1. In an all-blank text it stops at 0, so a result of 0 does not tell
// whether a space or a letter stands there.
TEST(XStringSkip, BackStopsAtZero) {
  struct Case {
    const char* text;
    int start, result;
  } cases[] = {{"     ", 4, 0}, {"ab  c", 3, 1}, {"ab", 1, 1}, {" ", 0, 0}};
  for (const Case& c : cases) {
    int position = c.start;
    EXPECT_EQ(xString::skip_back_word_spaces(c.text, &position), c.result) << c.text;
    EXPECT_EQ(position, c.result);
  }
}

TEST(XStringSkip, SixteenBitClasses) {
  // U+00E9 is non-text in 16-bit strings although 0xE9 is a letter in 8-bit ones.
  int position = 0;
  EXPECT_EQ(xString::skip_to_non_text(u"ab\u00E9z", &position), 2);
  position = 0;
  EXPECT_EQ(xString::skip_to_non_text(u"ab\u00D7", &position), 2);
  // The 16-bit all-spaces set holds the Unicode spaces.
  const char16_t* spaced = u" \u2003\u3000\u00A0x";
  // The space, U+2003, U+3000 and U+00A0 are all skipped, which makes four units. The word form
  // knows only the plain space among them and stops after one.
  EXPECT_EQ(xString::skip_all_spaces(spaced), spaced + 4);
  position = 0;
  EXPECT_EQ(xString::skip_all_spaces(spaced, &position), 4);
  EXPECT_EQ(xString::skip_word_spaces(spaced), spaced + 1);
  position = 0;
  EXPECT_EQ(xString::skip_to_word_space(u"abc", &position), ERROR_EOD);
  EXPECT_EQ(position, 3);
  const char16_t* lines = u"ab\rc";
  EXPECT_EQ(xString::skip_to_line_ending(lines), lines + 2);
}

TEST(XStringSkip, PointerForms) {
  const char* text = " \t\xA0x y";
  EXPECT_EQ(xString::skip_all_spaces(text), text + 3);
  EXPECT_EQ(xString::skip_word_spaces(text), text + 2);
  // The text has no line ending, so the pointer lands on its terminator, six characters in, and
  // not on null.
  EXPECT_EQ(xString::skip_to_line_ending(text), text + 6);
  char editable[] = "  z";
  // A writable text gives back a writable pointer, so the caller can change the character found
  // without a cast.
  char* moved = xString::skip_word_spaces(editable);
  *moved = 'Z';
  EXPECT_STREQ(editable, "  Z");
  // Null goes straight through the pointer form, which has no error code to return; the position
  // form answers ERROR_PARAMETER.
  EXPECT_EQ(xString::skip_all_spaces(static_cast<const char*>(nullptr)), nullptr);
}

}  // namespace
