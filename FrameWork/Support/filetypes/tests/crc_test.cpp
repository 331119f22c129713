// CRC-32: known check values, pieces that continue a running CRC, and
// agreement with zlib's crc32 over varied lengths and bytes.
#include "FrameWork/Support/filetypes/crc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#ifdef HAVE_ZLIB
#include <zlib.h>
#endif

namespace {

TEST(CrcTest, KnownValues) {
  crc table;
  EXPECT_EQ(table.calculate("abc"), 0x352441C2u);
  EXPECT_EQ(table.calculate("123456789"), 0xCBF43926u);
  EXPECT_EQ(table.calculate(""), 0u);
  // A null text with no length counts as empty, so it gives 0 just as "" does.
  EXPECT_EQ(table.calculate(nullptr), 0u);
}

TEST(CrcTest, PiecesContinueTheRunningValue) {
  crc table;
  // The result of one call is the third argument of the next, so 5 bytes and then 4 must give the
  // same value as the nine digits in one call.
  uint32_t first = table.calculate("12345", 5);
  EXPECT_EQ(table.calculate("6789", 4, first), 0xCBF43926u);
}

#ifdef HAVE_ZLIB
TEST(CrcTest, AgreesWithZlib) {
  crc table;
  std::vector<unsigned char> bytes(4099);
  uint32_t seed = 12345;
  for (auto& b : bytes) {
    // The product wraps modulo 2^32. The byte comes from bits 16 to 23 because the low bits of
    // such a generator repeat after short periods.
    seed = seed * 1103515245u + 12345u;
    b = static_cast<unsigned char>(seed >> 16);
  }
  for (size_t length : {size_t(1), size_t(3), size_t(255), size_t(256), size_t(1000), bytes.size()}) {
    uLong expected = crc32(0L, bytes.data(), static_cast<uInt>(length));
    EXPECT_EQ(table.calculate(bytes.data(), length), static_cast<uint32_t>(expected)) << length;
  }
}
#endif

}  // namespace
