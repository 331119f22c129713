// Packed text lists: the texts read back as the rows they were made from,
// in order, empty ones included, as pointers made on first use, and texts
// found by their numbers.
#include "FrameWork/Support/core/packed_texts.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr const char* rows[] = {"-@implied@-", "", "one", "two words", "\xE9t\xE9", "a", ""};
constexpr auto packed = CADREL_PACKED_TEXTS(rows);
constexpr id_text_row numbered_rows[] = {{-5, "minus"}, {0, ""}, {7, "seven"}, {4000, "E|Unknown error."}};
constexpr auto numbered = CADREL_PACKED_ID_TEXTS(numbered_rows);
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

TEST(PackedTexts, TextsByNumberAreFoundAndMissesAreNull) {
  for (const id_text_row& row : numbered_rows) EXPECT_STREQ(numbered.find(row.id), row.text) << row.id;
  for (int missing : {-6, -1, 1, 6, 8, 3999, 4001, 1 << 30}) EXPECT_EQ(numbered.find(missing), nullptr) << missing;
}

}  // namespace
