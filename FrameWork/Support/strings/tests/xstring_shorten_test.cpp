// Padding, reversing, trailing dots and path shortening, with the sizes at
// the edge of each rule.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_shorten.h"

namespace {

TEST(XStringShorten, DoubleZeroLength) {
  // The zero between the strings counts, the closing ones do not: a, b, 0, c and d make 5. An
  // empty first string ends the list at once.
  EXPECT_EQ(xString::get_double_zero_string_length("ab\0cd\0"), 5);
  EXPECT_EQ(xString::get_double_zero_string_length("a\0"), 1);
  EXPECT_EQ(xString::get_double_zero_string_length(""), 0);
  EXPECT_EQ(xString::get_double_zero_string_length(nullptr), 0);
}

TEST(XStringShorten, Pad) {
  char text[16] = "ab";
  // The width counts characters, not bytes with the terminator. The fill repeats and may stop
  // midway: five places after "ab" take "xyxyx".
  EXPECT_EQ(xString::pad(text, "xy", 7), 0);
  EXPECT_STREQ(text, "abxyxyx");
  EXPECT_EQ(xString::pad(text, "z", 7), 0);  // already long enough
  EXPECT_STREQ(text, "abxyxyx");
  // An empty fill could never reach the width, so it is refused before the text is touched.
  EXPECT_EQ(xString::pad(text, "", 10), ERROR_SOFT);
  EXPECT_EQ(xString::pad(text, nullptr, 10), ERROR_SOFT);
  EXPECT_STREQ(text, "abxyxyx");

  char16_t wide[8] = u"a";
  // The fill is 8-bit even for a 16-bit text, and each byte becomes the code unit of the same
  // value, so E9 turns into U+00E9.
  EXPECT_EQ(xString::pad(wide, "\xE9-", 4), 0);
  EXPECT_EQ(std::u16string(wide), u"a\u00E9-\u00E9");
}

// Each tab is followed by one backspace fewer than the columns it spans, which keeps the character
// count equal to the column. With stops every 4 and target 10, "ab" gets a tab for columns 2 to 4
// and one \b, a tab for 4 to 8 and three, then two spaces: 2 + 2 + 4 + 2 = 10. A stop beyond the
// target is not used, so "abcde" reaches 6 with a space.
TEST(XStringShorten, PadWithTabFill) {
  struct Case {
    const char* text;
    int column, width;
    const char* expected;
  } cases[] = {
      {"ab", 10, 4, "ab\t\b\t\b\b\b  "},
      {"ab  \t", 8, 4, "ab\t\b\t\b\b\b"},  // trailing space goes first
      {"abc", 4, 4, "abc\t"},
      {"abcdef", 4, 4, "abcdef"},           // already past the column
      {"abcde", 6, 4, "abcde "},
      {"", 3, 8, "   "},
  };
  for (const Case& c : cases) {
    char buffer[32];
    std::strcpy(buffer, c.text);
    EXPECT_EQ(xString::pad_with_tab_fill(buffer, c.column, c.width), 0) << c.text;
    EXPECT_EQ(std::string(buffer), std::string(c.expected)) << c.text;
  }
  char buffer[8] = "a";
  // A tab width of 0 defines no stops, so it is refused like a null text.
  EXPECT_EQ(xString::pad_with_tab_fill(buffer, 4, 0), ERROR_PARAMETER);
  EXPECT_EQ(xString::pad_with_tab_fill(nullptr, 4, 4), ERROR_PARAMETER);
}

TEST(XStringShorten, Reverse) {
  char out[8];
  EXPECT_EQ(xString::reverse("abc", out), 0);
  EXPECT_STREQ(out, "cba");
  char text[] = "abcd";
  // A null output means the text is reversed in its own place.
  EXPECT_EQ(xString::reverse(text, nullptr), 0);
  EXPECT_STREQ(text, "dcba");
  char16_t wide[] = u"xy\u00E9";
  EXPECT_EQ(xString::reverse(wide, nullptr), 0);
  EXPECT_EQ(std::u16string(wide), u"\u00E9yx");

  // In place the limit is 1023 characters.
  std::string fits(1023, 'a'), too_long(1024, 'a');
  fits.back() = 'z';
  too_long.back() = 'z';
  EXPECT_EQ(xString::reverse(fits.data(), nullptr), 0);
  EXPECT_EQ(fits.front(), 'z');
  EXPECT_EQ(xString::reverse(too_long.data(), nullptr), ERROR_OVERFLOW);
  // The z is still last, so the over-long text was refused before a single character moved.
  EXPECT_EQ(too_long.back(), 'z');
}

TEST(XStringShorten, TrailBefore) {
  char text[] = "abcdefghij";
  // The size includes the terminator: 8 leaves seven characters, three dots and the last four of
  // the text.
  EXPECT_EQ(xString::trail_before(text, 8), 0);
  EXPECT_STREQ(text, "...ghij");
  char exact[] = "abcde";
  EXPECT_EQ(xString::trail_before(exact, 5), 0);
  // Five characters do not fit a size of 5 because of the terminator, so even this text is cut.
  // Four fit, and ERROR_SOFT then means that nothing had to be shortened.
  EXPECT_STREQ(exact, "...e");
  char shorter[] = "abcd";
  EXPECT_EQ(xString::trail_before(shorter, 5), ERROR_SOFT);
  EXPECT_STREQ(shorter, "abcd");
  // The smallest useful size is 5: three dots, one character and the terminator.
  EXPECT_EQ(xString::trail_before(text, 4), ERROR_SOFT);

  char out[16];
  EXPECT_EQ(xString::trail_before("abcdefghij", out, 8), 0);
  EXPECT_STREQ(out, "...ghij");
  // A text that fits is copied whole, so ERROR_SOFT still leaves a usable output here.
  EXPECT_EQ(xString::trail_before("abc", out, 8), ERROR_SOFT);
  EXPECT_STREQ(out, "abc");
  // Below 5 the unchanged copy is still held to the size.
  EXPECT_EQ(xString::trail_before("abcdefghij", out, 4), ERROR_SOFT);
  EXPECT_STREQ(out, "abc");
}

TEST(XStringShorten, TrailOff) {
  char text[] = "abcdefghijkl";
  EXPECT_EQ(xString::trail_off(text, 10), 0);
  // In place, size 10 is filled completely: six characters, three dots and the terminator.
  EXPECT_STREQ(text, "abcdef...");
  char exact[] = "abcde";
  EXPECT_EQ(xString::trail_off(exact, 5), 0);
  EXPECT_STREQ(exact, "a...");
  char shorter[] = "abcd";
  EXPECT_EQ(xString::trail_off(shorter, 5), ERROR_SOFT);
  EXPECT_STREQ(shorter, "abcd");
  char empty[] = "";
  EXPECT_EQ(xString::trail_off(empty, 5), ERROR_SOFT);

  char out[16] = "";
  EXPECT_EQ(xString::trail_off(u"abcdefghijkl", out, 10), 0);
  // The copying form keeps less than the one in place: size 10 leaves three characters before the
  // dots, not six. Texts of seven characters or more are cut, and six still pass whole.
  EXPECT_STREQ(out, "abc...");
  EXPECT_EQ(xString::trail_off(u"abcdef", out, 10), ERROR_SOFT);
  EXPECT_STREQ(out, "abcdef");
  EXPECT_EQ(xString::trail_off(u"\u00E9\u20ACabcdef", out, 10), 0);  // size - 3 characters
  // U+00E9 fits one byte and is kept by value, while the euro sign does not and becomes '?'.
  EXPECT_STREQ(out, "\xE9?a...");
  EXPECT_EQ(xString::trail_off(u"abcdefgh", out, 7), ERROR_SOFT);

  // The 8-bit copy cuts at the same lengths.
  struct Case {
    const char* text;
    int size, result;
    const char* output;
  } cases[] = {
      {"abcdefghijkl", 10, 0, "abc..."},
      {"abcdef", 10, ERROR_SOFT, "abcdef"},
      {"abcdefg", 10, 0, "abc..."},  // size - 3 characters are cut too
      {"abcdefgh", 7, ERROR_SOFT, "abcdef"},  // a small size copies what fits
      {nullptr, 10, ERROR_SOFT, ""},
  };
  for (const Case& c : cases) {
    // The old content shows that a null text empties the output and does not leave it untouched.
    char copy[16] = "junk";
    EXPECT_EQ(xString::trail_off(c.text, copy, c.size), c.result) << c.output;
    EXPECT_STREQ(copy, c.output);
  }
  EXPECT_EQ(xString::trail_off("abc", static_cast<char*>(nullptr), 10), ERROR_SOFT);
}

// The dots are written even if the text fits: "abcdef" gives up its last three characters at size
// 10. At size 6 the result is two characters and the dots. A text too short to hold the dots is
// left alone.
TEST(XStringShorten, TrailOffAlways) {
  char text[] = "abcdef";
  EXPECT_EQ(xString::trail_off_always(text, 10), 0);
  EXPECT_STREQ(text, "abc...");
  char longer[] = "abcdefghij";
  EXPECT_EQ(xString::trail_off_always(longer, 6), 0);
  EXPECT_STREQ(longer, "ab...");
  char tiny[] = "ab";
  EXPECT_EQ(xString::trail_off_always(tiny, 10), ERROR_SOFT);
  EXPECT_STREQ(tiny, "ab");
  EXPECT_EQ(xString::trail_off_always(text, 4), ERROR_SOFT);
}

// Whole path parts are replaced first: 8 characters up to "bb\", three dots and the 9 of
// "\file.txt" give exactly 20. Without a usable separator the dots go into the text itself.
TEST(XStringShorten, Shorten) {
  struct Case {
    const char* text;
    char separator;
    int max;
    int result;
    const char* expected;
  } cases[] = {
      {"C:\\a\\bb\\ccc\\dddd\\file.txt", '\\', 20, 0, "C:\\a\\bb\\...\\file.txt"},
      {"abcdefghijklmnopqrstuvwxyz0123", '\\', 12, 0, "abcd...ijklmnopqrstuvwxyz0123"},
      {"/usr/x", '/', 5, 0, "/.../x"},
      {"abcdefgh", '/', 5, 0, "a...efgh"},                  // never longer than the text
      {"a/b/c/d", '/', 6, 0, "a/.../d"},                    // a/b/.../d would outgrow the text
      {"short", '/', 12, ERROR_SOFT, "short"},
      {"abcdefgh", '/', 4, ERROR_SOFT, "abcdefgh"},
  };
  for (const Case& c : cases) {
    char buffer[64];
    std::strcpy(buffer, c.text);
    EXPECT_EQ(xString::shorten(buffer, c.separator, c.max), c.result) << c.text;
    EXPECT_STREQ(buffer, c.expected);
    // This is the firm limit, since the buffer need not have room to grow. The maximum is only a
    // target: "/usr/x" with 5 gives "/.../x", which has 6 characters, and the 30 letters and
    // digits with 12 still leave 29.
    EXPECT_LE(std::strlen(buffer), std::strlen(c.text));
  }
  EXPECT_EQ(xString::shorten(nullptr, '/', 10), ERROR_SOFT);
}

}  // namespace
