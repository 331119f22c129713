// Delimited appends and segment lists.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/strings/xstring.h"

namespace {

std::string bytes(const char* buffer, int count) { return std::string(buffer, static_cast<size_t>(count)); }

TEST(CatWithDelimiter, DelimitsAfterTheFirstItem) {
  char text[32] = "";
  EXPECT_EQ(xString::cat_with_delimiter(text, "a", nullptr, 0), 0);
  EXPECT_EQ(xString::cat_with_delimiter(text, "b", nullptr, 0), 0);
  EXPECT_STREQ(text, "a, b");
  EXPECT_EQ(xString::cat_with_delimiter(text, "c", "|", 0), 0);
  EXPECT_EQ(xString::cat_with_delimiter(text, nullptr, "|", 0), 0);
  EXPECT_STREQ(text, "a, b|c");
}

TEST(CatWithDelimiter, SizeCountsTheDelimiterEvenOnAnEmptyText) {
  char text[8] = "";
  // ", " + "abcd" + "" + 1 = 7 stays below 8; "abcde" reaches it.
  EXPECT_EQ(xString::cat_with_delimiter(text, "abcde", nullptr, 8), ERROR_OVERFLOW);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(xString::cat_with_delimiter(text, "abcd", nullptr, 8), 0);
  EXPECT_STREQ(text, "abcd");
  EXPECT_EQ(xString::cat_with_delimiter(text, "x", nullptr, 8), ERROR_OVERFLOW);  // 2 + 1 + 4 + 1
  EXPECT_EQ(xString::cat_with_delimiter(text, "x", "", 8), 0);
  EXPECT_STREQ(text, "abcdx");
}

TEST(CatSegment, BuildsADoubleZeroList) {
  char list[16] = {};
  int position = 0;
  EXPECT_EQ(xString::cat_segment(list, "a", &position, 16), 0);
  EXPECT_EQ(xString::cat_segment(list, "b", &position, 16), 0);
  EXPECT_EQ(bytes(list, 5), std::string("a\0b\0\0", 5));
  EXPECT_EQ(position, 3);

  char next[16] = {};
  position = 0;
  EXPECT_EQ(xString::cat_next_segment(next, "a", &position, 16), 0);
  EXPECT_EQ(xString::cat_next_segment(next, "b", &position, 16), 0);
  EXPECT_EQ(bytes(next, 5), std::string("a\0b\0\0", 5));
  EXPECT_EQ(position, 4);
}

TEST(CatSegment, WithoutAPositionFindsTheListsEnd) {
  char list[16] = {};
  EXPECT_EQ(xString::cat_segment(list, "ab", nullptr, 0), 0);
  EXPECT_EQ(xString::cat_segment(list, "c", nullptr, 0), 0);
  EXPECT_EQ(xString::cat_next_segment(list, "de", nullptr, 0), 0);
  EXPECT_EQ(bytes(list, 9), std::string("ab\0c\0de\0\0", 9));
}

TEST(CatSegment, OverflowWritesNothing) {
  char list[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
  int position = 0;
  // position + length + 2 reaching the size is refused, for both forms.
  EXPECT_EQ(xString::cat_segment(list, "abcd", &position, 6), ERROR_OVERFLOW);
  EXPECT_EQ(xString::cat_next_segment(list, "abcd", &position, 6), ERROR_OVERFLOW);
  EXPECT_EQ(list[0], 'x');
  EXPECT_EQ(position, 0);
  EXPECT_EQ(xString::cat_next_segment(list, "abc", &position, 6), 0);
  EXPECT_EQ(bytes(list, 5), std::string("abc\0\0", 5));
}

TEST(Appending, RefusesTheDestinationAsItsOwnItem) {
  box_counter boxes;
  char list[16] = "a";
  int position = 1;
  EXPECT_EQ(xString::cat_segment(list, list, &position, 16), ERROR_CONDITION);
  EXPECT_EQ(xString::cat_with_delimiter(list, list, nullptr, 16), ERROR_CONDITION);
  EXPECT_STREQ(list, "a");
  EXPECT_EQ(xString::cat_segment(nullptr, "a", &position, 16), ERROR_PARAMETER);
}

}  // namespace
