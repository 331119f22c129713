// In-place string editing: insertion at every place, refusals that leave
// the target alone, and a text taken from the target itself.
#include "FrameWork/Support/xstring_edit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/result_codes.h"

TEST(InsertString, InsertsAtEachPlace) {
  struct row {
    const char* target;
    const char* text;
    int position;
    int result;
    const char* expected;
  };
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
    char buffer[64] = {};
    std::strcpy(buffer, r.target);
    EXPECT_EQ(xString::insert_string(buffer, r.text, r.position), r.result) << r.target << " + " << r.text;
    EXPECT_STREQ(buffer, r.expected);
  }
}

TEST(InsertString, NullArguments) {
  char buffer[8] = "ab";
  EXPECT_EQ(xString::insert_string(nullptr, "x", 0), ERROR_PARAMETER);
  EXPECT_EQ(xString::insert_string(buffer, nullptr, 1), 0);
  EXPECT_STREQ(buffer, "ab");
}

TEST(InsertString, TextFromTheTargetItself) {
  char buffer[32] = "abcdef";
  EXPECT_EQ(xString::insert_string(buffer, buffer + 3, 1), 0);
  EXPECT_STREQ(buffer, "adefbcdef");
}

TEST(CopyToSingleSpaces, RunsAndSizes) {
  char output[8];
  EXPECT_EQ(xString::copy_to_single_spaces("a \t\r\n b", output, sizeof output), 0);
  EXPECT_STREQ(output, "a b");
  EXPECT_EQ(xString::copy_to_single_spaces("  x  ", output, sizeof output), 0);
  EXPECT_STREQ(output, " x ");
  EXPECT_EQ(xString::copy_to_single_spaces("abcdefghij", output, sizeof output), ERROR_OVERFLOW);
  EXPECT_STREQ(output, "abcdefg");
  EXPECT_EQ(xString::copy_to_single_spaces("abc", output, 0), ERROR_PARAMETER);
  EXPECT_EQ(xString::copy_to_single_spaces(nullptr, output, 8), ERROR_PARAMETER);
}
