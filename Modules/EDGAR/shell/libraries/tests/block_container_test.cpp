// The block container: chunks of 4092 bytes in blocks of 4096, the NUL
// after the text when it fits, the empty file, and damaged blocks.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/shell/libraries/block_container.h"

namespace {

std::string block_text_of(size_t size) {
  std::string text;
  for (size_t i = 0; i < size; ++i) text.push_back(static_cast<char>('A' + i % 26));
  if (size >= 2) text[size - 2] = '\r', text[size - 1] = '\n';
  return text;
}

_hash_key block_test_key() {
  _hash_key key;
  for (int i = 0; i < 16; ++i) key.bytes[i] = static_cast<unsigned char>(i * 17 + 3);
  return key;
}

}  // namespace

TEST(BlockContainer, RoundTripsAroundTheChunkSize) {
  const struct {
    size_t text;
    size_t blocks;
  } cases[] = {{0, 0}, {1, 1}, {4091, 1}, {4092, 1}, {4093, 2}, {8184, 2}, {8185, 3}};
  const _hash_key key = block_test_key();
  for (const auto& c : cases) {
    const std::string text = block_text_of(c.text);
    std::string blocks;
    ASSERT_EQ(block_container::encode(text, &key, &blocks), 0);
    EXPECT_EQ(blocks.size(), c.blocks * block_container::BLOCK_SIZE) << c.text;
    std::string back;
    ASSERT_EQ(block_container::decode(blocks.data(), blocks.size(), &key, &back), 0);
    EXPECT_EQ(back, text) << c.text;
  }
}

TEST(BlockContainer, TheReaderStopsAtTheFirstNulAndIgnoresAPartialBlock) {
  const _hash_key key = block_test_key();
  std::string text = block_text_of(100);
  text[50] = '\0';
  std::string blocks;
  ASSERT_EQ(block_container::encode(text, &key, &blocks), 0);
  blocks.append(100, 'x');  // a torn write past the last whole block
  std::string back;
  ASSERT_EQ(block_container::decode(blocks.data(), blocks.size(), &key, &back), 0);
  EXPECT_EQ(back, text.substr(0, 50));
  ASSERT_EQ(block_container::decode("", 0, &key, &back), 0);
  EXPECT_TRUE(back.empty());
}

TEST(BlockContainer, AnotherKeyOrADamagedBlockNeverReadsOutsideTheBlocks) {
  const _hash_key key = block_test_key();
  std::string blocks;
  ASSERT_EQ(block_container::encode(block_text_of(5000), &key, &blocks), 0);
  _hash_key other = key;
  other.bytes[0] ^= 0x55;
  std::string back;
  const int code = block_container::decode(blocks.data(), blocks.size(), &other, &back);
  // A wrong key gives a failure or bytes of no use, never more than the blocks hold.
  if (code == 0) EXPECT_LE(back.size(), size_t(2 * block_container::CHUNK_SIZE));
  if (code < 0) EXPECT_TRUE(back.empty());
}
