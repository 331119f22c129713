// Byte sizes in bytes and binary units: unit choice, rounding, decimals,
// case and blank options, and the reports for bad options.
#include "FrameWork/Support/strings/xstring_byte_units.h"

#include <gtest/gtest.h>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

using namespace xString;

TEST(ByteUnits, WritesSizes) {
  struct Case {
    uint64_t count;
    int options;
    const char* written;
  } cases[] = {
      {1536, 0, "1kb"},
      {1536, ITBU_FRACTION_UP, "2kb"},
      {1536, ITBU_USE_10THS, "1.5kb"},
      {1536, ITBU_USE_100THS, "1.50kb"},
      {1536, ITBU_USE_10THS | ITBU_USE_100THS, "1.5kb"},
      {1536, ITBU_CASE_UPPER | ITBU_SPACE_ALWAYS, "1 KB"},
      {1536, ITBU_CASE_INITIAL | ITBU_NO_UNITS, "1"},
      {1023, 0, "1,023 bytes"},
      {1, 0, "1 bytes"},
      {0, ITBU_SPACE_NEVER | ITBU_CASE_INITIAL, "0Bytes"},
      {1024, ITBU_FRACTION_UP, "1kb"},  // no remainder, nothing to round
      {1048575, 0, "1,023kb"},
      {1048576, 0, "1mb"},
      {1073741823, ITBU_FRACTION_UP, "1,024mb"},
      {1073741824, 0, "1gb"},
      {1610612736, ITBU_FRACTION_UP, "1gb"},  // no rounding up for gigabytes
      {1099511627775ull, 0, "1,023gb"},
      {1099511627776ull * 2048, ITBU_CASE_UPPER, "2,048TB"},
      {1536, ITBU_UNIT_BYTES, "1,536 bytes"},
      {1536, ITBU_UNIT_M_BYTES | ITBU_USE_100THS, "0.00mb"},
      {5 * 1048576ull, ITBU_UNIT_K_BYTES, "5,120kb"},
      {UINT64_MAX, 0, "16,777,215tb"},
      {UINT64_MAX, ITBU_UNIT_BYTES, "18,446,744,073,709,551,615 bytes"},
  };
  for (const Case& c : cases) {
    char out[64] = "junk";
    EXPECT_EQ(int_to_binary_units(c.count, out, c.options), 0) << c.written;
    EXPECT_STREQ(out, c.written);
  }
  char out[64];
  EXPECT_EQ(int_to_binary_units(uint32_t{0}, uint32_t{1}, out, ITBU_UNIT_BYTES), 0);
  EXPECT_STREQ(out, "4,294,967,296 bytes");
  EXPECT_EQ(int_to_bytes(uint32_t{5}, uint32_t{0}, out, ITBU_NO_UNITS), 0);
  EXPECT_STREQ(out, "5");
  EXPECT_EQ(int_to_tb(1099511627776ull / 2, out, ITBU_USE_10THS), 0);
  EXPECT_STREQ(out, "0.5tb");
}

TEST(ByteUnits, CombinedWithTheExactCount) {
  char out[64];
  EXPECT_EQ(int_to_binary_combo(1536, out, ITBU_USE_10THS), 0);
  EXPECT_STREQ(out, "1.5kb (1,536 bytes)");
  EXPECT_EQ(int_to_binary_combo(100, out, 0), 0);
  EXPECT_STREQ(out, "100 bytes");
  EXPECT_EQ(int_to_binary_combo(100, out, ITBU_CASE_UPPER), 0);
  EXPECT_STREQ(out, "100 BYTES");
  // The unit is always the automatic one.
  EXPECT_EQ(int_to_binary_combo(2097152, out, ITBU_UNIT_K_BYTES | ITBU_SPACE_ALWAYS | ITBU_CASE_INITIAL), 0);
  EXPECT_STREQ(out, "2 Mb (2,097,152 bytes)");
}

TEST(ByteUnits, BadOptionsAreReported) {
  box_counter boxes;
  char out[64];
  EXPECT_EQ(int_to_binary_units(5, out, 6), ERROR_PARAMETER | 3);
  EXPECT_EQ(int_to_binary_units(5, out, 0xF), ERROR_PARAMETER | 3);
  EXPECT_EQ(boxes.count(), 2u);
  // A bad case leaves the number already written.
  EXPECT_EQ(int_to_bytes(1234, out, 0x300), ERROR_PARAMETER | 3);
  EXPECT_STREQ(out, "1,234");
  EXPECT_EQ(int_to_kb(2048, out, 0x400), ERROR_PARAMETER | 3);
  EXPECT_STREQ(out, "2");
  EXPECT_EQ(int_to_binary_combo(3 << 20, out, 0x500), ERROR_PARAMETER | 3);
  EXPECT_EQ(boxes.count(), 5u);
  EXPECT_EQ(int_to_kb(2048, out, 0x400 | ITBU_NO_UNITS), 0);  // no word, no case
  EXPECT_EQ(int_to_bytes(1, nullptr, 0), ERROR_PARAMETER);
}

}  // namespace
