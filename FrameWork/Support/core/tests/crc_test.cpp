// CRC-32 against zlib's crc32 (whole and split), the register operations,
// byte order and the big-endian integer reader.
#include "FrameWork/Support/core/crc.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"

namespace {

std::vector<unsigned char> random_bytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::vector<unsigned char> bytes(n);
  for (auto& b : bytes) b = static_cast<unsigned char>(gen());
  return bytes;
}

TEST(CrcTest, KnownValues) {
  crc table;
  EXPECT_EQ(table.calculate("abc"), 0x352441C2u);
  EXPECT_EQ(table.calculate("123456789"), 0xCBF43926u);
  EXPECT_EQ(table.calculate(""), 0u);
  EXPECT_EQ(table.calculate(nullptr), 0u);
  uint32_t value = 1;
  EXPECT_EQ(table.make_crc("123456789", &value, 9), 0);
  EXPECT_EQ(value, 0xCBF43926u);
}

TEST(CrcTest, PiecesContinueTheRunningValue) {
  crc table;
  uint32_t first = table.calculate("12345", 5);
  EXPECT_EQ(table.calculate("6789", 4, first), 0xCBF43926u);
}

// Lengths and offsets around the fast paths (16-byte folds, 64-byte lanes,
// eight-byte slices), through the instructions and through the tables, and
// every split of a short run.
TEST(CrcTest, AgreesWithZlibWholeAndSplit) {
  crc table;
  auto bytes = random_bytes(70000, 7);
  for (bool instructions : {true, false}) {
    crc::allow_instructions(instructions);
    for (size_t offset : {0, 1, 3, 8})
      for (size_t length : {0, 1, 7, 8, 63, 64, 65, 71, 79, 80, 127, 128, 143, 255, 1000, 4099, 69000}) {
        uint32_t ours = 0;
        table.make_crc(bytes.data() + offset, &ours, length);
        EXPECT_EQ(ours, uint32_t(crc32(0, bytes.data() + offset, uInt(length))))
            << length << " at " << offset << (instructions ? "" : " by tables");
      }
  }
  crc::allow_instructions(true);
  const size_t n = 200;
  uint32_t whole = uint32_t(crc32(0, bytes.data(), n));
  for (size_t a = 0; a <= n; a += 13)
    for (size_t b = a; b <= n; b += 29) {
      uint32_t reg;
      crc::start_crc(&reg);
      table.add_to_crc(&reg, bytes.data(), a);
      table.add_to_crc(&reg, bytes.data() + a, b - a);
      table.add_to_crc(&reg, bytes.data() + b, n - b);
      crc::finish_crc(&reg);
      ASSERT_EQ(reg, whole) << a << " " << b;
    }
  EXPECT_EQ(~table.update_crc(0xFFFFFFFFu, bytes.data(), n), whole);
}

TEST(CrcTest, ByteSwaps) {
  unsigned char b[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  crc::byte_swap64(b);
  EXPECT_EQ(std::memcmp(b, "\x08\x07\x06\x05\x04\x03\x02\x01", 8), 0);
  crc::byte_swap32(b);
  EXPECT_EQ(std::memcmp(b, "\x05\x06\x07\x08", 4), 0);
  crc::byte_swap16(b);
  EXPECT_EQ(std::memcmp(b, "\x06\x05\x07\x08", 4), 0);
  crc::byte_swap24(b);
  EXPECT_EQ(std::memcmp(b, "\x07\x05\x06\x08", 4), 0);
}

TEST(CrcTest, ReadBigEndianIntegers) {
  const unsigned char b1234[] = {0x12, 0x34};
  const unsigned char minus2[] = {0xFF, 0xFF, 0xFF, 0xFE};
  const unsigned char five[] = {0x00, 0x80, 0x00, 0x00, 0x00};
  const unsigned char nine[9] = {};
  uint32_t u = 0;
  EXPECT_EQ(crc::read_le_int(2, b1234, &u), 0);
  EXPECT_EQ(u, 0x1234u);
  EXPECT_EQ(crc::read_le_int(4, minus2, &u), 0);
  EXPECT_EQ(u, 0xFFFFFFFEu);
  int64_t s = 0;
  EXPECT_EQ(crc::read_le_int(4, minus2, &s), 0);
  EXPECT_EQ(s, -2);
  EXPECT_EQ(crc::read_le_int(3, minus2, &s), 0);
  EXPECT_EQ(s, 0xFFFFFF);
  EXPECT_EQ(crc::read_le_int(5, five, &s), 0);
  EXPECT_EQ(s, 0x80000000LL);
  s = 42;
  u = 42;
  EXPECT_EQ(crc::read_le_int(9, nine, &s), ERROR_OVERFLOW);
  EXPECT_EQ(crc::read_le_int(0, nine, &s), ERROR_OVERFLOW);
  EXPECT_EQ(crc::read_le_int(5, nine, &u), ERROR_OVERFLOW);
  EXPECT_EQ(s, 42);
  EXPECT_EQ(u, 42u);
}

}  // namespace
