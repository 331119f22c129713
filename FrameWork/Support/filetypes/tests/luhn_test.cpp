// Luhn check digits against python3-stdnum, every one-digit change caught,
// ISINs with their letters converted, and the error results.
#include "FrameWork/Support/filetypes/luhn.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"

namespace {

// Check digits are computed for fixed and random digit strings and compared with a Python peer
// that gets the whole list in one call and answers one line per input, in the same order. ISINs go
// through the same validity check, which turns letters into two digits first. The peer comparisons
// are skipped if Python gives no answer; the conversion and error cases need no peer.
TEST(LuhnTest, AgreesWithStdnumAndCatchesEveryDigitChange) {
  std::mt19937 gen(3);
  std::vector<std::string> payloads = {"7992739871", "0", "9", "12345678901234567890123"};
  for (int i = 0; i < 60; i++) {
    // Lengths run from 1 to 30, so both odd and even positions of the doubling are met.
    std::string p(1 + gen() % 30, '0');
    for (auto& c : p) c = char('0' + gen() % 10);
    payloads.push_back(p);
  }
  std::string input;
  for (auto& p : payloads) input += p + "\n";
  auto theirs = peer::python(
      "import sys\nfrom stdnum import luhn\nfor l in sys.stdin.read().split():\n print(luhn.calc_check_digit(l))\n",
      input);
  if (!theirs) GTEST_SKIP() << "python3-stdnum is not installed";
  std::istringstream digits(*theirs);
  for (auto& p : payloads) {
    int expected = -1;
    digits >> expected;
    ASSERT_EQ(luhn::get_check_code(p.c_str()), expected) << p;
    std::string full = p + char('0' + expected);
    ASSERT_EQ(luhn::valid_string(full.c_str()), 1) << full;
    // The check digit is changed too, so each position gets nine wrong digits.
    for (size_t k = 0; k < full.size(); k++)
      for (char d = '0'; d <= '9'; d++) {
        if (d == full[k]) continue;
        std::string changed = full;
        changed[k] = d;
        ASSERT_EQ(luhn::valid_string(changed.c_str()), 0) << changed;
      }
  }
}

TEST(LuhnTest, IsinsAgreeWithStdnum) {
  std::vector<std::string> isins = {"US0378331005", "US5949181045", "GB0002634946", "DE000BAY0017",
                                    "AU0000XVGZA3", "US0378331006", "GB0002634947", "XS2021832634"};
  std::string input;
  for (auto& s : isins) input += s + "\n";
  auto theirs = peer::python(
      "import sys\nfrom stdnum import isin\nfor l in sys.stdin.read().split():\n print(int(isin.is_valid(l)))\n",
      input);
  if (!theirs) GTEST_SKIP() << "python3-stdnum is not installed";
  std::istringstream answers(*theirs);
  for (auto& s : isins) {
    int expected = -1;
    answers >> expected;
    EXPECT_EQ(luhn::valid_string(s.c_str()), expected) << s;
  }
}

TEST(LuhnTest, ConversionAndErrors) {
  char out[16];
  // U is 30 and S is 28. The five digits and the NUL take six bytes, exactly twice the three input
  // characters, which is the limit that a size of 0 gives.
  EXPECT_EQ(luhn::convert_to_numbers("US1", out, 0), 0);
  EXPECT_STREQ(out, "30281");
  EXPECT_EQ(luhn::convert_to_numbers("AZ", out, 0), ERROR_EOD);  // 4 digits and the NUL need 5
  EXPECT_EQ(luhn::convert_to_numbers("AZ", out, 5), 0);
  EXPECT_STREQ(out, "1035");
  EXPECT_EQ(luhn::get_check_code(""), ERROR_SYNTAX);
  EXPECT_EQ(luhn::get_check_code("12A4"), ERROR_SYNTAX);
  EXPECT_EQ(luhn::valid_string(""), ERROR_EOD);
  EXPECT_EQ(luhn::valid_string("7"), ERROR_EOD);
  EXPECT_EQ(luhn::valid_string(std::string(257, '1').c_str()), ERROR_CONDITION);
  EXPECT_EQ(luhn::valid_string("ABCD"), ERROR_EOD);  // a payload of letters only does not fit twice its length
  // A character that is neither digit nor letter makes the string invalid, which is 0 and not an
  // error code.
  EXPECT_EQ(luhn::valid_string("12-34"), 0);
}

}  // namespace
