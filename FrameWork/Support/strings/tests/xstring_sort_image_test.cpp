// Sort images: digit runs padded so that byte order is natural order.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring.h"

namespace {

// A number is padded to the given digits, and then its first digit gives way to the mark FF unless
// it opens the text. With 5 digits, 12 becomes 00012 and then FF 0012, while the 7 of "7 days"
// stays 00007. The expected literals are split after \xFF because the digits that follow would
// otherwise be read as part of the escape.
TEST(SortImage, DigitRunsArePaddedAndMarked) {
  struct row {
    const char* text;
    int digits;
    std::string expected;
  } rows[] = {
      {"a1234", 3, "a\xFF" "234"},
      {"Item 12", 5, "Item \xFF" "0012"},
      {"7 days", 5, "00007 days"},
      {"", 5, ""},
      {"99999999999999999999999", 3, "18446744073709551615"},  // saturates at 64 bits
  };
  for (const row& r : rows) {
    char image[64];
    char text[64];
    // The text is copied to a writable buffer because the second call below overwrites it with its
    // own image.
    std::snprintf(text, sizeof text, "%s", r.text);
    EXPECT_EQ(xString::create_sort_image(text, image, sizeof image, r.digits), 0) << r.text;
    EXPECT_EQ(std::string(image), r.expected) << r.text;
    // Without an image the text itself is replaced.
    EXPECT_EQ(xString::create_sort_image(text, nullptr, sizeof image, r.digits), 0);
    EXPECT_EQ(std::string(text), r.expected) << r.text;
  }
}

TEST(SortImage, OverflowCutsTheImage) {
  char image[8];
  char text[] = "abcdefghij";
  EXPECT_EQ(xString::create_sort_image(text, image, sizeof image, 3), ERROR_OVERFLOW);
  EXPECT_EQ(std::string(image), "abcdefg");
  char number[] = "ab12";
  // Size 6 leaves five characters. After "ab" the five digits of 00012 no longer fit, and the
  // number is left out whole, since half a number would sort wrongly.
  EXPECT_EQ(xString::create_sort_image(number, image, 6, 5), ERROR_OVERFLOW);
  EXPECT_EQ(std::string(image), "ab");
  EXPECT_EQ(xString::create_sort_image(nullptr, image, 6, 5), ERROR_PARAMETER);
  // Without an image the result passes through a buffer of limited size, so 2048 is refused where
  // 64 was accepted above.
  EXPECT_EQ(xString::create_sort_image(text, nullptr, 2048, 5), ERROR_PARAMETER);
}

}  // namespace

namespace {

TEST(SectionNumberTemplate, NumbersAndFailures) {
  // Ten numbers would need 29 characters and the terminator, so 32 bytes also suffice for the
  // longest text below.
  char templ[32];
  int values[8];
  EXPECT_EQ(xString::create_section_number_template("1.2.10", templ, values), 3);
  EXPECT_STREQ(templ, "%d.%d.%d");
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[1], 2);
  EXPECT_EQ(values[2], 10);
  // The list of values ends with -1, so it can be read without the count.
  EXPECT_EQ(values[3], -1);
  for (const char* bad : {"A.1", "1.2 ", "", "..."}) {
    // A letter, a blank at the end or a text without a number is enough for ERROR_EOD, and the
    // values may be left out with a null pointer.
    EXPECT_EQ(xString::create_section_number_template(bad, templ, nullptr), ERROR_EOD) << bad;
  }
  // Many numbers never write past the caller's eight values.
  int guarded[9];
  guarded[8] = 12345;
  EXPECT_GT(xString::create_section_number_template("1.2.3.4.5.6.7.8.9.10", templ, guarded), 0);
  EXPECT_EQ(guarded[8], 12345);
  // The closing -1 takes one of the eight places, so no more than seven numbers are stored even
  // when the text holds ten.
  EXPECT_EQ(guarded[7], -1);
}

// A single zero byte inside the text counts as a blank, and the text ends where two blanks or
// zeros meet. So "a", 0, "c" becomes "a c" with length 3, and the q after the double blank is
// wiped with the rest.
TEST(StringImageTrim, UsedLength) {
  struct row {
    // The rows give their length explicitly, because a string built from the literal alone would
    // stop at the first zero.
    std::string image;
    int result;
    std::string after;
  };
  const row rows[] = {
      {std::string("ab  \0 x", 7), 2, std::string("ab\0\0\0\0\0", 7)},
      {std::string("a b\0\0 z", 7), 3, std::string("a b\0\0\0\0", 7)},
      {std::string("a\0c  q", 6), 3, std::string("a c\0\0\0", 6)},
      {std::string("     q", 6), 0, std::string(" \0\0\0\0\0", 6)},
  };
  for (const row& r : rows) {
    std::string image = r.image;
    // If the field starts blank, the length is 0 but the first byte stays a space, so the image is
    // not an empty string.
    EXPECT_EQ(xString::normalize_string_image(image.data(), static_cast<int>(image.size())), r.result);
    EXPECT_EQ(image, r.after);
  }
}

TEST(StringCompare, BytesAndLooseWords) {
  // Null compares equal to an empty text.
  EXPECT_EQ(xString::compare_strings(nullptr, ""), 0);
  EXPECT_EQ(xString::compare_strings("a", "b"), -1);
  // Bytes are compared as unsigned values; as signed characters E9 would be negative and come
  // before z.
  EXPECT_EQ(xString::compare_strings("\xE9", "z"), 1);
  EXPECT_EQ(xString::compare_strings("ab", "a"), 1);

  // Case, digits and punctuation do not take part, so only the words "part" and "notes" are
  // compared.
  EXPECT_EQ(xString::compare_loose("Part 2: Notes", "part notes"), 0);
  // The order of the arguments matters: "Part" occurs only in the second text, and the result is 1
  // although the first one is the shorter.
  EXPECT_EQ(xString::compare_loose("Notes", "Notes, Part"), 1);
  EXPECT_EQ(xString::compare_loose("anything", "123 !!"), 0);  // b has no word
  EXPECT_LT(xString::compare_loose("Apple", "banana"), 0);
  EXPECT_GT(xString::compare_loose("pear", "Apple"), 0);
  EXPECT_EQ(xString::compare_loose("in/out", "IN-OUT"), 0);  // both filter to "in out"

  char text[] = "a\xA0 b\xA0";
  char out[8];
  // Each non-breaking space becomes one plain space, so the length stays the same and the text can
  // also be converted in place with a null output.
  EXPECT_EQ(xString::normalize_non_breaking_spaces(text, out), 0);
  EXPECT_STREQ(out, "a  b ");
  xString::normalize_non_breaking_spaces(text, nullptr);
  EXPECT_STREQ(text, "a  b ");
}

}  // namespace
