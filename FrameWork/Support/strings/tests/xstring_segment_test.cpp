// Words and segments: white-space words with their size rule, the n-th
// token and the token count, zero-separated lists and delimited fields.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_next_word.h"
#include "FrameWork/Support/strings/xstring_segment.h"

namespace {

TEST(XStringSegmentTest, WhiteSpaceWords) {
  // A size of n leaves room for n - 2 characters, and 0 sets no such limit here. With 5, "abc" is
  // whole only because the text ends there; anything after the third character gives
  // ERROR_OVERFLOW with the copied length in the low bits. The position moves past skipped white
  // space and the characters copied: 6 + 4 = 10 in the fifth row.
  struct {
    const char* text;
    int size;
    int result;
    const char* word;
    int position;
  } cases[] = {
      {"abcdef", 5, ERROR_OVERFLOW | 3, "abc", 3},
      {"abc", 5, 3, "abc", 3},
      {"abc def", 5, ERROR_OVERFLOW | 3, "abc", 3},  // white space after it does not help
      {"   ", 5, ERROR_EOD, "", 3},
      {"\b\t\n\f\r word rest", 0, 4, "word", 10},
      {"", 0, ERROR_EOD, "", 0},
      {"ab", 2, ERROR_OVERFLOW | 0, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The old content shows that the output is emptied even when no word is found.
    char out[64] = "junk";
    int position = 0;
    EXPECT_EQ(xString::next_word(c.text, out, &position, c.size), c.result);
    EXPECT_STREQ(out, c.word);
    EXPECT_EQ(position, c.position);
  }
  char out[8];
  // Without a position the call reads from the start of the text.
  EXPECT_EQ(xString::next_word("x y", out, nullptr, 0), 1);
  EXPECT_EQ(xString::next_word(static_cast<const char*>(nullptr), out, nullptr, 0), ERROR_PARAMETER);

  // The wide twin walks a whole text.
  char16_t wide[8];
  int position = 0;
  EXPECT_EQ(xString::next_word(u"one two", wide, &position, 0), 3);
  // The first call leaves the position at 3, on the space, and this one skips it before it reads
  // "two".
  EXPECT_EQ(xString::next_word(u"one two", wide, &position, 0), 3);
  EXPECT_EQ(std::u16string(wide), u"two");
  EXPECT_EQ(xString::next_word(u"one two", wide, &position, 0), ERROR_EOD);
}

TEST(XStringSegmentTest, NthWordAndWordCount) {
  char out[16] = "junk";
  // Tokens count from 0, and the result is where the token begins in the text, not its length:
  // "two" starts at 4.
  EXPECT_EQ(xString::get_nth_word("one two three", 1, out, sizeof out, 0), 4);
  EXPECT_STREQ(out, "two");
  EXPECT_EQ(xString::get_nth_word("one two three", 0, out, 0, 0), 0);
  EXPECT_STREQ(out, "one");
  EXPECT_EQ(xString::get_nth_word("one two three", 3, out, sizeof out, 0), ERROR_EOD);
  // A negative number gets the same answer as one past the last token.
  EXPECT_EQ(xString::get_nth_word("one two three", -1, out, sizeof out, 0), ERROR_EOD);
  // With this option "a+b" splits into three tokens without any white space, so number 1 is the
  // plus sign.
  EXPECT_EQ(xString::get_nth_word("a+b", 1, out, sizeof out, NW_OPTION_PROGRAM), 1);
  EXPECT_STREQ(out, "+");
  char16_t wide[16];
  EXPECT_EQ(xString::get_nth_word(u"x yz", 1, wide, 16, 0), 2);
  EXPECT_EQ(std::u16string(wide), u"yz");

  EXPECT_EQ(xString::get_word_count("", 0), 0);
  EXPECT_EQ(xString::get_word_count("a b c", 0), 3);
  EXPECT_EQ(xString::get_word_count("a+b", NW_OPTION_PROGRAM), 3);
  EXPECT_EQ(xString::get_word_count(u"a b", 0), 2);
  const std::string long_word = "x " + std::string(5000, 'w');
  // The oversized word is still counted, so the low bits hold 2 beside the overflow mark.
  EXPECT_EQ(xString::get_word_count(long_word.c_str(), 0), ERROR_OVERFLOW | 2);
}

TEST(XStringSegmentTest, ZeroSeparatedLists) {
  // The literal adds its own NUL, so the list ends in an empty string at offset 5. The position
  // goes from 0 to 3 to 5 and stays there once the end is reported.
  const char list[] = "ab\0c\0";
  char out[8];
  int position = 0;
  EXPECT_EQ(xString::next_segment(list, out, &position, 0), 2);
  EXPECT_STREQ(out, "ab");
  EXPECT_EQ(xString::next_segment(list, out, &position, 0), 1);
  EXPECT_STREQ(out, "c");
  EXPECT_EQ(xString::next_segment(list, out, &position, 0), ERROR_EOD);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(position, 5);

  // Skipping without an output; a string longer than the size.
  position = 0;
  EXPECT_EQ(xString::next_segment(list, nullptr, &position, 0), 2);
  EXPECT_EQ(position, 3);
  const char longer[] = "abcd\0";
  position = 0;
  // Here a size of 3 holds two characters and the terminator, one more than next_word would allow.
  // The position stops at the first character not copied.
  EXPECT_EQ(xString::next_segment(longer, out, &position, 3), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "ab");
  EXPECT_EQ(position, 2);

  // The wide twin counts its size in bytes.
  const char16_t wide_list[] = u"abc\0d\0";
  char16_t wide[8];
  position = 0;
  // Six bytes are three units, which leaves two characters beside the terminator.
  EXPECT_EQ(xString::next_segment(wide_list, wide, &position, 6), ERROR_OVERFLOW);
  EXPECT_EQ(std::u16string(wide), u"ab");
  position = 0;
  EXPECT_EQ(xString::next_segment(wide_list, wide, &position, 0), 3);
  EXPECT_EQ(xString::next_segment(wide_list, wide, &position, 0), 1);
  position = 0;
  EXPECT_EQ(xString::next_segment(wide_list, wide, &position, 1), ERROR_PARAMETER);  // no room for a unit
}

TEST(XStringSegmentTest, DelimitedFields) {
  struct step {
    int result;
    const char* field;
    int end;
    int position;
  };
  char out[8];
  int position = 0;
  int end = -1;
  const char* tabbed = "a\t\tb";
  // Two tabs in a row enclose an empty field with result 0, which is not the end of the text; only
  // ERROR_EOD is. The end value holds the delimiter met, or 0 where the text ran out, and the
  // position lies just behind that delimiter.
  for (const step& s : {step{1, "a", '\t', 2}, step{0, "", '\t', 3}, step{1, "b", 0, 4}, step{ERROR_EOD, "", 0, 4}}) {
    EXPECT_EQ(xString::next_tab_segment(tabbed, out, &position, 0, &end), s.result);
    EXPECT_STREQ(out, s.field);
    EXPECT_EQ(end, s.end);
    EXPECT_EQ(position, s.position);
  }
  // A line end ends the field and the position stays on it.
  position = 0;
  EXPECT_EQ(xString::next_tab_segment("a\r\nb", out, &position, 0, &end), 1);
  EXPECT_EQ(end, '\r');
  EXPECT_EQ(position, 1);

  position = 0;
  EXPECT_EQ(xString::next_vertical_bar_segment("x|\xE9y", out, &position, 0, &end), 1);
  // The byte above 0x7F is an ordinary character of the field, so the length is 2.
  EXPECT_EQ(xString::next_vertical_bar_segment("x|\xE9y", out, &position, 0, &end), 2);
  EXPECT_EQ(end, 0);
  position = 0;
  // A null output still measures the field and reports its delimiter.
  EXPECT_EQ(xString::next_segment(';', "\xE9;", nullptr, &position, 0, &end), 1);
  EXPECT_EQ(end, ';');
  position = 0;
  // Three characters fit beside the terminator. Unlike next_word, the result carries no length
  // with the error.
  EXPECT_EQ(xString::next_segment(',', "abcdef,g", out, &position, 4, &end), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "abc");
  // The position is required here, while next_word accepts null for it.
  EXPECT_EQ(xString::next_segment(',', "a", out, nullptr, 0), ERROR_PARAMETER);

  char16_t wide[8];
  position = 0;
  EXPECT_EQ(xString::next_tab_segment(u"\u20AC\tz", wide, &position, 0, &end), 1);
  EXPECT_EQ(end, '\t');
  EXPECT_EQ(xString::next_tab_segment(u"\u20AC\tz", wide, &position, 0, &end), 1);
  EXPECT_EQ(std::u16string(wide), u"z");
}

}  // namespace
