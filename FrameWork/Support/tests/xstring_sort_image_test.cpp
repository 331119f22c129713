// Sort images: digit runs padded so that byte order is natural order.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/result_codes.h"
#include "FrameWork/Support/xstring.h"

namespace {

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
  EXPECT_EQ(xString::create_sort_image(number, image, 6, 5), ERROR_OVERFLOW);
  EXPECT_EQ(std::string(image), "ab");
  EXPECT_EQ(xString::create_sort_image(nullptr, image, 6, 5), ERROR_PARAMETER);
  EXPECT_EQ(xString::create_sort_image(text, nullptr, 2048, 5), ERROR_PARAMETER);
}

}  // namespace
