// Run-length coding: the marker cases, run limits per width, the decoder's
// destination limit, and cut-off runs.
#include "FrameWork/Support/filetypes/rle.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"

namespace {

using bytes = std::vector<unsigned char>;

bytes encode(const bytes& in, int capacity = 0) {
  bytes out(in.size() * 2 + 4);
  int n = rle::compress_buffer(in.data(), int(in.size()), out.data(), capacity, 0xEE);
  out.resize(size_t(n));
  return out;
}

TEST(RleTest, MarkerCases) {
  struct {
    bytes plain, packed;
  } cases[] = {
      {{}, {}},
      {{0xAA, 0xAA, 0xAA, 0xAA}, {0xEE, 4, 0xAA}},
      {{0xAA, 0xAA}, {0xAA, 0xAA}},
      {{0xEE}, {0xEE, 1}},
      {{0xEE, 0xEE}, {0xEE, 2}},
      {{0xEE, 0xEE, 0xEE, 0xEE, 0xEE}, {0xEE, 5, 0xEE}},
      {{1, 0xEE, 2, 2, 2, 3}, {1, 0xEE, 1, 0xEE, 3, 2, 3}},
  };
  for (auto& c : cases) {
    EXPECT_EQ(encode(c.plain), c.packed);
    bytes back(c.plain.size() + 8);
    int n = rle::decompress_buffer(c.packed.data(), int(c.packed.size()), back.data(), 0, 0xEE);
    ASSERT_EQ(n, int(c.plain.size()));
    back.resize(size_t(n));
    EXPECT_EQ(back, c.plain);
  }
  bytes nothing = {0xEE, 0};
  unsigned char out[4];
  EXPECT_EQ(rle::decompress_buffer(nothing.data(), 2, out, 0, 0xEE), 0);
}

TEST(RleTest, LongestRunsPerWidth) {
  EXPECT_EQ(encode(bytes(300, 7)), (bytes{0xEE, 0xFF, 7, 0xEE, 0x2D, 7}));
  std::vector<unsigned short> wide(70000, 9), packed(10);
  ASSERT_EQ(rle::compress_buffer(wide.data(), 70000, packed.data(), 0, 0xEEEE), 6);
  EXPECT_EQ(packed[1], 65535);
  EXPECT_EQ(packed[4], 4465);
  std::vector<uint32_t> words(100000, 5), packed32(4), back(100001);
  ASSERT_EQ(rle::compress_buffer(words.data(), 100000, packed32.data(), 0, 0xEEu), 3);
  EXPECT_EQ(packed32[1], 100000u);
  EXPECT_EQ(rle::decompress_buffer(packed32.data(), 3, back.data(), 100001, 0xEEu), 100000);
}

TEST(RleTest, DestinationLimitsAndCutOffRuns) {
  // Capacity c holds c - 1 units; one more fails, alone or at the end of a run.
  bytes single = {1, 2, 3, 4};
  bytes run = {1, 0xEE, 3, 9};
  unsigned char out[8];
  EXPECT_EQ(rle::decompress_buffer(single.data(), 3, out, 4, 0xEE), 3);
  EXPECT_EQ(rle::decompress_buffer(single.data(), 4, out, 4, 0xEE), ERROR_OVERFLOW);
  EXPECT_EQ(rle::decompress_buffer(run.data(), 4, out, 5, 0xEE), 4);
  EXPECT_EQ(rle::decompress_buffer(run.data(), 4, out, 4, 0xEE), ERROR_OVERFLOW);
  EXPECT_EQ(out[0], 1);  // what came before stays
  // A marker without its count, or a long run without its value.
  EXPECT_EQ(rle::decompress_buffer(run.data(), 2, out, 0, 0xEE), ERROR_SYNTAX);
  EXPECT_EQ(rle::decompress_buffer(run.data(), 3, out, 0, 0xEE), ERROR_SYNTAX);
  // A 32-bit count at 2^31 is refused by the limit, not taken as negative.
  std::vector<uint32_t> huge = {0xEE, 0x80000000u, 1};
  uint32_t word[4];
  EXPECT_EQ(rle::decompress_buffer(huge.data(), 3, word, 0, 0xEEu), ERROR_OVERFLOW);
  // The encoder stops before an item that would not fit its capacity.
  bytes markers(10, 0xEE), small(3);
  markers[1] = 1, markers[3] = 1, markers[5] = 1;
  int n = rle::compress_buffer(markers.data(), 10, small.data(), 3, 0xEE);
  EXPECT_LE(n, 3);
}

TEST(RleTest, RandomRoundTrips) {
  std::mt19937 gen(17);
  for (int trial = 0; trial < 200; trial++) {
    bytes plain(gen() % 600);
    for (auto& b : plain) b = static_cast<unsigned char>(gen() % 4 ? 0xEE - gen() % 3 : gen());
    bytes packed = encode(plain);
    bytes back(plain.size() + 1);
    int n = rle::decompress_buffer(packed.data(), int(packed.size()), back.data(), int(back.size()), 0xEE);
    ASSERT_EQ(n, int(plain.size()));
    back.resize(plain.size());
    ASSERT_EQ(back, plain);
  }
}

}  // namespace
