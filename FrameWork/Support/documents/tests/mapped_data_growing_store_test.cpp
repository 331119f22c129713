// The working store held in memory grows without copying: its bytes survive
// every growth, bytes taken again after a shrink read 0, and a document
// whose rewritten lines fill megabytes of it reads, undoes and redoes the
// same as before.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/mapped_data_model.h"
#include "Platform/growing_memory.h"

namespace {

std::string growing_store_pattern(size_t bytes, char seed) {
  std::string text(bytes, '\0');
  for (size_t i = 0; i < bytes; ++i) text[i] = static_cast<char>(seed + static_cast<char>(i % 23));
  return text;
}

TEST(GrowingMemory, KeepsItsBytesAcrossGrowthsAndClearsWhatIsTakenAgain) {
  platform::growing_memory block;
  EXPECT_EQ(block.size(), 0u);
  // Small, then far past the first mapping (the system may move it).
  const std::string head = growing_store_pattern(5000, 'a');
  ASSERT_TRUE(block.resize(head.size()));
  std::copy(head.begin(), head.end(), block.data());
  for (size_t grown : {size_t{70000}, size_t{3} << 20, size_t{9} << 20}) {
    ASSERT_TRUE(block.resize(grown)) << grown;
    EXPECT_GE(block.capacity(), grown);
    EXPECT_EQ(std::string(block.data(), head.size()), head) << grown;
    EXPECT_EQ(block.data()[grown - 1], 0) << grown;
  }
  // Shrunk after writing, then grown again: the bytes once written read 0,
  // as a string's resize gives them.
  std::fill(block.data(), block.data() + block.size(), 'x');
  ASSERT_TRUE(block.resize(10));
  ASSERT_TRUE(block.resize(4096));
  EXPECT_EQ(std::string(block.data(), 10), std::string(10, 'x'));
  EXPECT_EQ(std::string(block.data() + 10, 4086), std::string(4086, '\0'));
  block.clear();
  ASSERT_TRUE(block.resize(100));
  EXPECT_EQ(std::string(block.data(), 100), std::string(100, '\0'));
  // A size the system cannot give fails and changes nothing.
  block.data()[0] = 'k';
  EXPECT_FALSE(block.reserve(SIZE_MAX));
  EXPECT_FALSE(block.resize(SIZE_MAX - 1));
  EXPECT_EQ(block.size(), 100u);
  EXPECT_EQ(block.data()[0], 'k');
  // Swapped and released.
  platform::growing_memory other;
  other.swap(block);
  EXPECT_EQ(block.size(), 0u);
  EXPECT_EQ(other.size(), 100u);
  EXPECT_EQ(other.data()[0], 'k');
  other.release();
  EXPECT_EQ(other.size(), 0u);
  EXPECT_EQ(other.data(), nullptr);
}

// A block given back is taken by the next one: what the first wrote reads 0
// in the second, however far each grows.
TEST(GrowingMemory, NextBlockReadsZeroWhereTheLastOneWrote) {
  for (size_t second_size : {size_t{100}, size_t{2} << 20, size_t{5} << 20, size_t{12} << 20}) {
    SCOPED_TRACE(second_size);
    {
      platform::growing_memory first;
      ASSERT_TRUE(first.resize(size_t{3} << 20));
      std::fill(first.data(), first.data() + first.size(), 'w');
      ASSERT_TRUE(first.resize(10));  // shrunk: the high-water mark stays
    }
    platform::growing_memory second;
    ASSERT_TRUE(second.resize(second_size));
    const std::string read(second.data(), second.size());
    EXPECT_EQ(read.find_first_not_of('\0'), std::string::npos);
    std::fill(second.data(), second.data() + second.size(), 'v');
  }
}

// A growth the caller writes from a point on clears only the bytes before
// that point (and none past the old high-water mark); a plain growth after
// it clears again what was written before.
TEST(GrowingMemory, GrowthToWriteClearsOnlyWhatIsNotWritten) {
  const struct {
    size_t size, from;
  } rows[] = {{100, 40}, {100, 0}, {100, 100}, {size_t{2} << 20, size_t{1} << 20}, {size_t{5} << 20, 7}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.size);
    {
      platform::growing_memory first;
      ASSERT_TRUE(first.resize(size_t{3} << 20));
      std::fill(first.data(), first.data() + first.size(), 'w');
    }
    platform::growing_memory second;
    ASSERT_TRUE(second.resize(10));
    ASSERT_TRUE(second.resize_to_write(row.size, std::max<size_t>(row.from, 10)));
    const std::string before(second.data(), std::max<size_t>(row.from, 10));
    EXPECT_EQ(before.find_first_not_of('\0'), std::string::npos);
    std::fill(second.data() + before.size(), second.data() + second.size(), 'v');
    ASSERT_TRUE(second.resize(10));
    ASSERT_TRUE(second.resize(row.size + 50));
    const std::string again(second.data() + 10, second.size() - 10);
    EXPECT_EQ(again.find_first_not_of('\0'), std::string::npos);
  }
}

// Every line of a document rewritten longer in one transaction (each goes
// to a new place at the store's end, some 5 MB in all), then undone and
// redone.
TEST(GrowingMemory, DocumentRewrittenLineByLineReadsUndoesAndRedoesTheSame) {
  constexpr int LINES = 6000;
  std::string source;
  md_model::lines before, after;
  for (int i = 0; i < LINES; ++i) {
    const std::string line = std::to_string(i) + " " + growing_store_pattern(800, static_cast<char>('A' + i % 20));
    source += line + "\n";
    before.push_back(line);
    after.push_back(line.substr(0, 10) + "<new " + std::to_string(i) + ">" + line.substr(14));
  }
  mapped_data md;
  ASSERT_EQ(md.map_new(MD_MAP_UNDO, 0, 0), 0);
  uint64_t flags = 0;
  ASSERT_EQ(md.map_string(source.c_str(), &flags, nullptr), 0);
  md_change_s change{};
  ASSERT_EQ(md.transaction_open(nullptr, &change), 0);
  for (int i = 0; i < LINES; ++i) {
    const std::string text = "<new " + std::to_string(i) + ">";
    md_segment_s segment{};
    segment.region = {10, i, 14, i};
    segment.text = const_cast<char*>(text.c_str());
    ASSERT_EQ(md.write_segment(&segment), 0) << i;
  }
  ASSERT_EQ(md.transaction_close(), 0);
  EXPECT_TRUE(md.is_working_in_memory());
  md_model::lines now = md_model::read_all(&md);
  now.resize(LINES);
  EXPECT_TRUE(now == after);
  ASSERT_EQ(md.undo(1, nullptr), 0);
  now = md_model::read_all(&md);
  now.resize(LINES);
  EXPECT_TRUE(now == before);
  ASSERT_EQ(md.redo(1, nullptr, nullptr), 0);
  now = md_model::read_all(&md);
  now.resize(LINES);
  EXPECT_TRUE(now == after);
}

}  // namespace
