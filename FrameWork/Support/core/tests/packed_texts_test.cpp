// Packed text lists: the texts read back as the rows they were made from,
// in order, empty ones included, and as pointers made on first use.
#include "FrameWork/Support/core/packed_texts.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr const char* rows[] = {"-@implied@-", "", "one", "two words", "\xE9t\xE9", "a", ""};
constexpr auto packed = CADREL_PACKED_TEXTS(rows);
constexpr const char* single_rows[] = {""};
constexpr auto single = CADREL_PACKED_TEXTS(single_rows);

// Read at compile time too: the tables are made when the program is compiled.
static_assert(packed.size() == 7);
static_assert(packed[2][0] == 'o' && packed[2][3] == 0);
static_assert(sizeof packed.text == 12 + 1 + 4 + 10 + 4 + 2 + 1);

TEST(PackedTexts, ReadBackAsTheirRows) {
  ASSERT_EQ(packed.size(), std::size(rows));
  for (size_t n = 0; n < packed.size(); ++n) EXPECT_STREQ(packed[n], rows[n]) << n;
  ASSERT_EQ(single.size(), 1u);
  EXPECT_STREQ(single[0], "");
}

TEST(PackedTexts, PointersAreMadeOnceAndReadAsTheRows) {
  const char* const* first = packed_text_pointers<packed>();
  const char* const* again = packed_text_pointers<packed>();
  EXPECT_EQ(first, again);
  for (size_t n = 0; n < packed.size(); ++n) {
    EXPECT_EQ(first[n], packed[n]) << n;
    EXPECT_STREQ(first[n], rows[n]) << n;
  }
}

}  // namespace
