// URI component encoding, on its own and through a string pool's entries.
#include "FrameWork/Support/file_uri.h"

#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/result_codes.h"
#include "FrameWork/Support/string_pool.h"
#include "FrameWork/Support/tests/test_support.h"

TEST(EncodeUriComponent, ReservedBytesBecomeEscapes) {
  struct encoding_case {
    const char* text;
    const char* encoded;
  } cases[] = {
      {"a b/c~", "a%20b%2Fc~"},
      {"\xE9", "%E9"},
      {"-._~^`{|}\x7F", "-._~^`{|}\x7F"},
      {"!\"#$%&'()*+,/:;<=>?@[\\]", "%21%22%23%24%25%26%27%28%29%2A%2B%2C%2F%3A%3B%3C%3D%3E%3F%40%5B%5C%5D"},
      {"\x01\x1F", "%01%1F"},
      {"", ""},
  };
  for (const auto& c : cases) {
    char out[128];
    EXPECT_EQ(file::encode_uri_component(c.text, out, 0), 0) << c.text;
    EXPECT_STREQ(out, c.encoded);
  }
}

TEST(EncodeUriComponent, SizeEndsTheWorkBeforeAByteThatMightNotFit) {
  char out[8];
  // Before each byte an output longer than size - 4 ends the work.
  EXPECT_EQ(file::encode_uri_component("abcdefgh", out, 8), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "abcde");
  EXPECT_EQ(file::encode_uri_component("ab cd", out, 8), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "ab%20");
  EXPECT_EQ(file::encode_uri_component("abc", out, 8), 0);
  EXPECT_EQ(file::encode_uri_component(nullptr, out, 8), ERROR_PARAMETER);
  EXPECT_EQ(file::encode_uri_component("a", nullptr, 8), ERROR_PARAMETER);
}

TEST(EncodeUriComponent, PoolEntries) {
  xStringPool pool;
  int first = 0, second = 0;
  ASSERT_EQ(pool.put_string("x y", -1, &first), 0);
  ASSERT_EQ(pool.put_string("a&b", -1, &second), 0);
  char out[32];
  EXPECT_EQ(pool.get_string_as_encoded_url(first, out), 0);
  EXPECT_STREQ(out, "x%20y");
  EXPECT_EQ(pool.get_string_as_encoded_url(second, out, sizeof out), 0);
  EXPECT_STREQ(out, "a%26b");
  EXPECT_EQ(pool.get_string_as_encoded_url(second, out, 5), ERROR_OVERFLOW);
  EXPECT_EQ(pool.get_string_as_encoded_url(first, nullptr), ERROR_PARAMETER);

  box_counter boxes;
  xStringPool empty;
  EXPECT_EQ(empty.get_string_as_encoded_url(0, out), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
}
