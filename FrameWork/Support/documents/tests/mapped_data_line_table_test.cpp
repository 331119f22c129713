// The line table: every entry reads back as it was stored, whether it packs
// into one word or keeps a full entry, through edits, insertions and
// deletions around it, alone or in a walk over a run of lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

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

// Walks over runs from starts inside and at the ends of blocks and
// super-blocks give each line as reading it alone does, and stop where
// the walker says; a run past the table's end stops at it.
void expect_walks_as_read(const md_line_table& table, const std::vector<md_data_entry_s>& pushed) {
  for (const size_t first : {size_t(0), size_t(1), size_t(3), size_t(4), size_t(255), size_t(256), size_t(257),
                             size_t(1023), size_t(4097), pushed.size() - 5, pushed.size()}) {
    for (const size_t count : {size_t(1), size_t(2), size_t(5), size_t(700)}) {
      size_t line = first, bad = SIZE_MAX;
      table.walk(first, first + count, [&](const md_data_entry_s& e) {
        if (bad == SIZE_MAX && !same(e, pushed[line])) bad = line;
        ++line;
        return true;
      });
      EXPECT_EQ(bad, SIZE_MAX) << first << " " << count;
      EXPECT_EQ(line, std::min(first + count, pushed.size())) << first << " " << count;
    }
  }
  size_t seen = 0;
  table.walk(100, 200, [&](const md_data_entry_s&) { return ++seen < 3; });
  EXPECT_EQ(seen, 3u);
}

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
      entry((uint64_t(1) << 39) - 1, (1u << 20) - 1),
      entry(2, 2 | MD_PLACE_WORKING, MD_LINE_CHANGED),
      entry(7, 2 | MD_PLACE_MEMORY, MD_LINE_CHANGED | MD_LINE_HAS_TABS),
      // These keep full entries.
      entry(uint64_t(1) << 39, 1, MD_LINE_CHANGED),
      entry(1, 1u << 20),
      entry(3, 3, MD_LINE_OVERFLOW | MD_LINE_HAS_TABS),
      entry(4, 3, MD_LINE_SAVED_CHANGE | MD_LINE_CHANGED),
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

// A command that rewrites every line leaves a table of words: a line with
// new text and the changed mark still packs, whatever flags the file has.
TEST(MdLineTable, EveryLineChangedStaysAWordALine) {
  for (const uint16_t file_flags : {uint16_t(0), uint16_t(MD_LINE_WIDE), uint16_t(MD_LINE_CHANGED)}) {
    SCOPED_TRACE(file_flags);
    md_line_table table;
    table.set_file_flags(file_flags);
    const size_t count = 20000;
    for (size_t i = 0; i < count; ++i) table.push_back(entry(i * 40, 38 | MD_PLACE_MEMORY, file_flags));
    std::vector<md_data_entry_s> now;
    for (size_t i = 0; i < count; ++i) {
      const uint16_t flags = uint16_t(file_flags | MD_LINE_CHANGED | (i % 3 == 0 ? MD_LINE_HAS_TABS : 0));
      now.push_back(i % 2 ? entry(i * 40, 35 | MD_PLACE_MEMORY, flags) : entry(i * 36 + 5, 36 | MD_PLACE_WORKING, flags));
      table.set(i, now.back());
    }
    for (size_t i = 0; i < count; ++i) ASSERT_TRUE(same(table[i], now[i])) << i;
    EXPECT_LE(table.memory_bytes(), count * 8 * 2);
    // Undone, the lines lose the mark again.
    for (size_t i = 0; i < count; i += 5) {
      now[i].line_flags = file_flags;
      table.set_flags(i, file_flags);
    }
    for (size_t i = 0; i < count; ++i) ASSERT_TRUE(same(table[i], now[i])) << i;
  }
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

// A table filled at its end keeps two bytes a line, whatever lengths and
// gaps its lines have (long lines and odd gaps keep a word beside), reads
// back every entry, and turns into words at the first change with every
// entry as it was.
TEST(MdLineTable, LinesAddedAtTheEndStayCompactUntilAChange) {
  for (const uint16_t file_flags : {uint16_t(0), uint16_t(MD_LINE_WIDE)}) {
    SCOPED_TRACE(file_flags);
    const uint64_t unit = file_flags ? 2 : 1;
    std::mt19937 random(7);
    md_line_table table;
    table.set_file_flags(file_flags);
    std::vector<md_data_entry_s> pushed;
    uint64_t at = 3;  // after a byte-order mark
    for (int i = 0; i < 20000; ++i) {
      const uint32_t pick = random() % 100;
      // Mostly short lines and one- or two-unit breaks; now and then a long
      // line, a line cut with no break, a jump, or a step back into the
      // line before.
      const uint32_t length = pick < 2 ? 4095 + random() % 20000 : pick < 60 ? random() % 3 : random() % 200;
      const uint16_t tabs = pick % 7 == 0 ? MD_LINE_HAS_TABS : 0;
      md_data_entry_s e = entry(at, length, uint16_t(file_flags | tabs));
      table.push_back(e);
      pushed.push_back(e);
      const uint64_t gap = pick == 3 ? 0 : pick == 4 ? 5000 : (1 + random() % 2) * unit;
      at += length * unit + gap;
      if (pick == 5 && length * unit > 100) at -= 100;
    }
    ASSERT_TRUE(table.is_compact());
    for (size_t i = 0; i < pushed.size(); ++i) ASSERT_TRUE(same(table[i], pushed[i])) << i;
    expect_walks_as_read(table, pushed);
    // The tab mark changes in the compact form.
    table.set_flags(10, uint16_t(table.flags(10) ^ MD_LINE_HAS_TABS));
    pushed[10].line_flags ^= MD_LINE_HAS_TABS;
    EXPECT_TRUE(table.is_compact());
    EXPECT_TRUE(same(table[10], pushed[10]));
    // Any other change: words, the same entries.
    table.edit(12).data_word = 4;
    pushed[12].data_word = 4;
    EXPECT_FALSE(table.is_compact());
    for (size_t i = 0; i < pushed.size(); ++i) ASSERT_TRUE(same(table[i], pushed[i])) << i;
    expect_walks_as_read(table, pushed);
  }
  // A line of another place, a block that starts before its super-block,
  // or a line that cannot pack ends the compact form.
  const std::vector<std::vector<md_data_entry_s>> enders = {
      {entry(0, 1), entry(2, 1 | MD_PLACE_WORKING)},
      {entry(100, 1), entry(102, 1), entry(104, 1), entry(106, 1), entry(50, 1), entry(52, 1)},
      {entry(0, 1), entry(2, 1, MD_LINE_CHANGED)},
  };
  for (const auto& lines : enders) {
    md_line_table table;
    for (const md_data_entry_s& e : lines) table.push_back(e);
    EXPECT_FALSE(table.is_compact());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(same(table[i], lines[i])) << i;
    table.clear();
    EXPECT_TRUE(table.is_compact());
  }
}

}  // namespace
