// Packed text lists: the texts read back as the rows they were made from,
// in order, empty ones included, as pointers made on first use, and texts
// found by their numbers.
#include "FrameWork/Support/core/packed_texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr const char* rows[] = {"-@implied@-", "", "one", "two words", "\xE9t\xE9", "a", ""};
constexpr auto packed = CADREL_PACKED_TEXTS(rows);
constexpr id_text_row numbered_rows[] = {{-5, "minus"}, {0, ""}, {7, "seven"}, {4000, "E|Unknown error."}};
constexpr auto numbered = CADREL_PACKED_ID_TEXTS(numbered_rows);
constexpr const char* single_rows[] = {""};
constexpr auto single = CADREL_PACKED_TEXTS(single_rows);

struct code_row {
  const char* name;
  uint32_t value;
};
constexpr code_row code_rows[] = {{"FT_WORD", 0x1201}, {"", 0}, {"FT_DISPLAY_SPACE", 0xFFFFFFFFu}};
constexpr auto code_texts = CADREL_PACKED_CODE_TEXTS(code_rows);

// Rows with two texts between other members, nulls and empty texts among them.
struct mixed_row {
  const char* name;
  int kind;
  const char* family;  // may be null
  size_t offset;
};
constexpr mixed_row mixed_rows[] = {
    {"Aptos", 1, "Arial, Helvetica, Sans-Serif", 8}, {"", 2, nullptr, 16}, {"Courier", -3, "", 24},
    {"Times New Roman", 4, "Times, Serif", 32}, {nullptr, 0, nullptr, 0},
};
using mixed_table = packed_rows<mixed_rows, &mixed_row::name, &mixed_row::family>;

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

TEST(PackedTexts, CodeTextsReadBackAsTheirRows) {
  ASSERT_EQ(code_texts.size(), std::size(code_rows));
  for (size_t n = 0; n < code_texts.size(); ++n) {
    EXPECT_STREQ(code_texts.text(n), code_rows[n].name) << n;
    EXPECT_EQ(code_texts.code(n), code_rows[n].value) << n;
  }
}

TEST(PackedTexts, PackedRowsAreMadeOnceAsWritten) {
  const mixed_row* first = mixed_table::rows();
  EXPECT_EQ(mixed_table::rows(), first);
  ASSERT_EQ(mixed_table::size(), std::size(mixed_rows));
  auto same_text = [](const char* made, const char* written) {
    return made == nullptr ? written == nullptr : written != nullptr && std::strcmp(made, written) == 0;
  };
  for (size_t n = 0; n < mixed_table::size(); ++n) {
    EXPECT_TRUE(same_text(first[n].name, mixed_rows[n].name)) << n;
    EXPECT_TRUE(same_text(first[n].family, mixed_rows[n].family)) << n;
    EXPECT_EQ(first[n].kind, mixed_rows[n].kind) << n;
    EXPECT_EQ(first[n].offset, mixed_rows[n].offset) << n;
  }
}

}  // namespace
