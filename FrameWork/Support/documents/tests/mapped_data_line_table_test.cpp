// The line table: every entry reads back as it was stored, whether it packs
// into one word or keeps a full entry, through edits, insertions and
// deletions around it.
#include <gtest/gtest.h>

#include <cstring>

#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/documents/mapped_data_line_table.h"

namespace {

md_data_entry_s entry(uint64_t location, uint32_t length, uint16_t flags = 0) {
  md_data_entry_s e{};
  e.text_location = location;
  e.length = length;
  e.line_flags = flags;
  return e;
}

bool same(const md_data_entry_s& a, const md_data_entry_s& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(MdLineTable, EntriesReadBackAsStored) {
  md_data_entry_s with_attributes = entry(10, 3 | MD_PLACE_WORKING);
  with_attributes.attribute_location = 64;
  with_attributes.attribute_count = 2 | MD_PLACE_WORKING;
  md_data_entry_s with_word = entry(5, 1);
  with_word.data_word = 7;
  const md_data_entry_s cases[] = {
      entry(0, 0),
      entry(12345, 17 | MD_PLACE_MEMORY),
      entry(99, 4 | MD_PLACE_WORKING, MD_LINE_HAS_TABS),
      entry(0, MD_PLACE_HOLDER),
      entry((uint64_t(1) << 40) - 1, (1u << 20) - 1),
      // These keep full entries.
      entry(uint64_t(1) << 40, 1),
      entry(1, 1u << 20),
      entry(2, 2, MD_LINE_CHANGED),
      entry(3, 3, MD_LINE_OVERFLOW | MD_LINE_HAS_TABS),
      with_attributes,
      with_word,
  };
  md_line_table table;
  for (const md_data_entry_s& e : cases) table.push_back(e);
  ASSERT_EQ(table.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_TRUE(same(table[i], cases[i])) << i;
  // Every line set to every other form reads back that form.
  for (size_t i = 0; i < std::size(cases); ++i) {
    table.set(0, cases[i]);
    EXPECT_TRUE(same(table[0], cases[i])) << i;
    EXPECT_TRUE(same(table[1], cases[1])) << i;
  }
}

TEST(MdLineTable, EditsInsertionsAndDeletionsKeepTheOtherLines) {
  md_line_table table;
  for (uint64_t i = 0; i < 10; ++i) table.push_back(entry(i * 3, 2));
  table.edit(4).data_word = 9;
  table.set_flags(5, MD_LINE_CHANGED);
  table.set_flags(6, MD_LINE_HAS_TABS);
  md_data_entry_s holder{};
  holder.length = MD_PLACE_HOLDER;
  holder.data_word = 1;  // a holder that cannot pack
  table.insert(2, 3, holder);
  table.erase(0, 1);
  ASSERT_EQ(table.size(), 12u);
  EXPECT_EQ(table[0].text_location, 3u);
  for (size_t k = 1; k <= 3; ++k) EXPECT_TRUE(same(table[k], holder)) << k;
  EXPECT_EQ(table[4].text_location, 6u);
  EXPECT_EQ(table[5].text_location, 9u);
  EXPECT_EQ(table[6].data_word, 9);
  EXPECT_EQ(table[6].text_location, 12u);
  EXPECT_EQ(table.flags(7), MD_LINE_CHANGED);
  EXPECT_EQ(table.flags(8), MD_LINE_HAS_TABS);
  // A full line made plain again gives its entry back for the next one.
  table.set_flags(7, 0);
  table.edit(9).data_word = 3;
  EXPECT_EQ(table.flags(7), 0);
  EXPECT_EQ(table[6].data_word, 9);
  EXPECT_EQ(table[9].data_word, 3);
  EXPECT_EQ(table[9].text_location, 21u);
}

TEST(MdLineTable, TheFileFlagsPackAndOthersDoNot) {
  md_line_table table;
  table.set_file_flags(MD_LINE_WIDE | MD_LINE_BIG_ENDIAN);
  table.push_back(entry(2, 5, MD_LINE_WIDE | MD_LINE_BIG_ENDIAN));
  table.push_back(entry(12, 1, MD_LINE_WIDE | MD_LINE_BIG_ENDIAN | MD_LINE_HAS_TABS));
  table.push_back(entry(14, 1));
  table.set_file_flags(0);  // a table with lines keeps its flags
  EXPECT_EQ(table.flags(0), MD_LINE_WIDE | MD_LINE_BIG_ENDIAN);
  EXPECT_EQ(table.flags(1), MD_LINE_WIDE | MD_LINE_BIG_ENDIAN | MD_LINE_HAS_TABS);
  EXPECT_EQ(table.flags(2), 0);
  table.clear();
  table.set_file_flags(0);
  table.push_back(entry(1, 1));
  EXPECT_EQ(table.flags(0), 0);
}

}  // namespace
