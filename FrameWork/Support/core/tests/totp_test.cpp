// One-time codes: the published RFC 6238 vectors, codes compared with
// oathtool's over keys, times, steps, digit counts and hashes, counters at
// step edges, and refusals of what cannot make a code.
#include "FrameWork/Support/core/totp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "FrameWork/Support/core/result_codes.h"

namespace {

// Tests the one-time code generator against published values, against the oathtool program and at
// its limits. Times are given as Unix seconds, which this helper turns into the file time the
// generator takes. The generator divides the time into steps, and the resulting counter and the
// key determine the code. Codes come back as plain integers, so leading zeros have to be added
// before comparing them with text. The oathtool comparison is skipped where that program is not
// installed.
FILETIME at_unix_seconds(uint64_t seconds) {
  // A file time counts units of 100 ns from 1601, and the addend is the distance from there to
  // 1970. 59 seconds thus add 590000000 units to it.
  uint64_t value = seconds * 10000000ull + 116444736000000000ull;
  return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

// Only the pointer's type changes, so the text must outlive its use. The key's length is passed
// separately, which lets a key contain zero bytes.
const unsigned char* bytes(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

// Each seed is as long as its hash's digest: 20, 32 and 64 bytes. The times 1111111109 and
// 1111111111 lie on either side of the step edge at 1111111110, giving counters 37037036 and
// 37037037. The last time no longer fits in 32 bits.
TEST(TotpTest, Rfc6238Vectors) {
  const char* seed20 = "12345678901234567890";
  const char* seed32 = "12345678901234567890123456789012";
  const char* seed64 = "1234567890123456789012345678901234567890123456789012345678901234";
  struct {
    uint64_t seconds;
    int sha1, sha256, sha512;
  } cases[] = {
      {59, 94287082, 46119246, 90693936},
      {1111111109, 7081804, 68084774, 25091201},
      {1111111111, 14050471, 67062674, 99943326},
      {1234567890, 89005924, 91819424, 93441116},
      {2000000000, 69279037, 90698825, 38618901},
      {20000000000ull, 65353130, 77737706, 47863826},
  };
  for (const auto& c : cases) {
    FILETIME time = at_unix_seconds(c.seconds);
    EXPECT_EQ(totp::generate(bytes(seed20), 20, &time, 30, 8, u"SHA1"), c.sha1) << c.seconds;
    EXPECT_EQ(totp::generate(bytes(seed32), 32, &time, 30, 8, u"SHA256"), c.sha256) << c.seconds;
    EXPECT_EQ(totp::generate(bytes(seed64), 64, &time, 30, 8, u"SHA512"), c.sha512) << c.seconds;
  }
}

// oathtool's code for a key given in hex, or an empty text when it cannot run.
std::string oathtool_code(const std::string& hex_key, uint64_t seconds, uint32_t step, int digits,
                          const char* hash) {
  // The longest key tested has 100 bytes, or 200 hex digits, so the command fits with room to
  // spare.
  char command[512];
  std::snprintf(command, sizeof command, "oathtool --totp=%s -d %d -s %u -N @%llu %s 2>/dev/null", hash, digits,
                step, static_cast<unsigned long long>(seconds), hex_key.c_str());
  FILE* pipe = popen(command, "r");
  if (!pipe) return {};
  char line[64] = {};
  const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  // pclose stands first in the condition so that the pipe is closed even when nothing was read.
  // Output from a command that failed is thrown away.
  if (pclose(pipe) != 0 || !read) return {};
  std::string code(line);
  while (!code.empty() && (code.back() == '\n' || code.back() == '\r')) code.pop_back();
  return code;
}

TEST(TotpTest, CodesMatchOathtool) {
  if (std::system("oathtool --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "oathtool is not installed";
  // Key lengths around the hash's block, keys of every byte value.
  const int key_lengths[] = {1, 10, 20, 32, 63, 64, 65, 100};
  // 29 and 30 lie around a step edge. 4102444799 is beyond a signed 32-bit number, and the last
  // time is beyond an unsigned one.
  const uint64_t times[] = {0, 29, 30, 59, 1111111109, 1700000000, 4102444799ull, 20000000000ull};
  const uint32_t steps[] = {30, 60, 15};
  const int digit_counts[] = {6, 7, 8};
  const struct {
    const char* name;
    const wchar16* ours;
  } hashes[] = {{"SHA1", u"SHA1"}, {"SHA256", u"SHA256"}, {"SHA512", u"SHA512"}};
  int compared = 0;
  for (int length : key_lengths) {
    std::string key, hex;
    for (int i = 0; i < length; ++i) {
      // Since 73 is odd, no byte value repeats within a key of these lengths, and the length
      // shifts the start. The one-byte key is (29 + 255) & 0xFF = 28, written "1c".
      const unsigned char byte = static_cast<unsigned char>((i * 73 + length * 29 + 255) & 0xFF);
      key.push_back(static_cast<char>(byte));
      char two[3];
      std::snprintf(two, sizeof two, "%02x", byte);
      hex += two;
    }
    for (const auto& hash : hashes)
      for (size_t t = 0; t < std::size(times); ++t) {
        // Steps and digit counts rotate with the time and key length instead of multiplying the
        // number of runs. For a key of 10 bytes, the first time uses step 60 with 6 digits and the
        // second uses step 15 with 7.
        const uint32_t step = steps[(t + length) % std::size(steps)];
        const int digits = digit_counts[(t + length / 3) % std::size(digit_counts)];
        const std::string theirs = oathtool_code(hex, times[t], step, digits, hash.name);
        // An empty text here means a failed run, since the program was found above; going on would
        // compare codes with nothing.
        ASSERT_FALSE(theirs.empty()) << "oathtool gave nothing for " << hash.name << " at " << times[t];
        FILETIME time = at_unix_seconds(times[t]);
        const int ours = totp::generate(bytes(key.data()), length, &time, step, static_cast<unsigned char>(digits),
                                        hash.ours);
        char text[16];
        // oathtool prints leading zeros, so the integer is padded to the digit count: 7081804 with
        // 8 digits becomes "07081804".
        std::snprintf(text, sizeof text, "%0*d", digits, ours);
        EXPECT_EQ(text, theirs) << hash.name << ", key of " << length << " bytes, " << times[t] << " s, step "
                                << step << ", " << digits << " digits";
        ++compared;
      }
  }
  // 8 key lengths, 3 hashes and 8 times make 192 comparisons.
  EXPECT_EQ(compared, static_cast<int>(std::size(key_lengths) * std::size(hashes) * std::size(times)));
}

TEST(TotpTest, DigitCounts) {
  const char* seed = "12345678901234567890";
  FILETIME time = at_unix_seconds(59);
  struct {
    unsigned char digits;
    int code;
  } cases[] = {{10, 94287082}, {8, 94287082}, {6, 287082}, {1, 2}, {0, 0}};
  // The code is the remainder by a power of ten: 94287082 gives 287082 for 6 digits, 2 for one and
  // 0 for none. Asking for 10 digits gives the same code as 8.
  for (const auto& c : cases) EXPECT_EQ(totp::generate(bytes(seed), 20, &time, 30, c.digits, u"SHA1"), c.code);
  // Leading zeros are the caller's: 07081804 comes back as 7081804.
  time = at_unix_seconds(1111111109);
  // The lower-case hash name also shows that its case does not matter.
  EXPECT_EQ(totp::generate(bytes(seed), 20, &time, 30, 8, u"sha1"), 7081804);
}

// The counter is the whole number of steps since 1970: 29 / 30 is 0 and 30 / 30 is 1. The code
// must therefore stay the same up to second 29 and change at 30.
TEST(TotpTest, CountersAtStepEdges) {
  FILETIME t0 = at_unix_seconds(0), t29 = at_unix_seconds(29), t30 = at_unix_seconds(30);
  EXPECT_EQ(totp::get_unix_timestamp(&t29), 29u);
  EXPECT_EQ(totp::get_timestamp(&t0, 30), 0u);
  EXPECT_EQ(totp::get_timestamp(&t29, 30), 0u);
  EXPECT_EQ(totp::get_timestamp(&t30, 30), 1u);
  const char* seed = "12345678901234567890";
  EXPECT_EQ(totp::generate(bytes(seed), 20, &t0, 30, 8, u"SHA1"),
            totp::generate(bytes(seed), 20, &t29, 30, 8, u"SHA1"));
  EXPECT_NE(totp::generate(bytes(seed), 20, &t29, 30, 8, u"SHA1"),
            totp::generate(bytes(seed), 20, &t30, 30, 8, u"SHA1"));
}

TEST(TotpTest, SystemTimeMatchesTheEqualFileTime) {
  const char* seed = "12345678901234567890";
  struct {
    SYSTEMTIME time;
    uint64_t seconds;
  } cases[] = {
      {{1970, 1, 4, 1, 0, 0, 59, 0}, 59},
      {{2005, 3, 5, 18, 1, 58, 29, 0}, 1111111109},
      {{2009, 2, 5, 13, 23, 31, 30, 999}, 1234567890},
      {{2033, 5, 3, 18, 3, 33, 20, 0}, 2000000000},
      {{2603, 10, 0, 11, 11, 33, 20, 0}, 20000000000ull},
  };
  // The same instant must give the same code in either form. The 999 milliseconds in one entry
  // must not move the result into another step.
  for (const auto& c : cases) {
    FILETIME file_time = at_unix_seconds(c.seconds);
    EXPECT_EQ(totp::generate(bytes(seed), 20, &c.time, 30, 8, u"SHA1"),
              totp::generate(bytes(seed), 20, &file_time, 30, 8, u"SHA1"))
        << c.seconds;
  }
  // 2023 has no 29 February, and the date is refused rather than carried over to 1 March.
  SYSTEMTIME bad_day = {2023, 2, 0, 29, 0, 0, 0, 0};
  EXPECT_EQ(totp::generate(bytes(seed), 20, &bad_day, 30, 8, u"SHA1"), ERROR_PARAMETER);
  // This date was a Thursday, but its weekday field says 0: the weekday takes no part in the
  // check.
  SYSTEMTIME leap_day = {2024, 2, 0, 29, 0, 0, 0, 0};
  EXPECT_GE(totp::generate(bytes(seed), 20, &leap_day, 30, 8, u"SHA1"), 0);
}

TEST(TotpTest, CurrentTimeGivesACode) {
  const char* seed = "12345678901234567890";
  // This overload takes the time from the clock, so only the range of a six-digit code can be
  // checked.
  int code = totp::generate(bytes(seed), 20, 30, 6, u"SHA1");
  EXPECT_GE(code, 0);
  EXPECT_LT(code, 1000000);
}

TEST(TotpTest, Refusals) {
  const char* seed = "12345678901234567890";
  FILETIME time = at_unix_seconds(59);
  // A step of zero would otherwise become a division by zero when the counter is worked out.
  EXPECT_EQ(totp::generate(bytes(seed), 20, &time, 0, 6, u"SHA1"), ERROR_PARAMETER);
  EXPECT_EQ(totp::generate(nullptr, 20, &time, 30, 6, u"SHA1"), ERROR_PARAMETER);
  EXPECT_EQ(totp::generate(bytes(seed), -1, &time, 30, 6, u"SHA1"), ERROR_PARAMETER);
  // The cast picks the file-time overload; a bare nullptr would fit the system-time one equally
  // well.
  EXPECT_EQ(totp::generate(bytes(seed), 20, static_cast<const FILETIME*>(nullptr), 30, 6, u"SHA1"), ERROR_PARAMETER);
  // An unknown hash is reported in the Windows API class, not as ERROR_PARAMETER. MD5 ends in the
  // same class: truncation reads four bytes from an offset of up to 15, so it may need index 18,
  // while a 16-byte digest ends at 15.
  EXPECT_EQ(GetErrorClass(totp::generate(bytes(seed), 20, &time, 30, 6, u"WHIRLPOOL")), ERROR_WINDOWS_API);
  // A digest too short to truncate (MD5, 16 bytes) makes no code.
  EXPECT_EQ(GetErrorClass(totp::generate(bytes(seed), 20, &time, 30, 6, u"MD5")), ERROR_WINDOWS_API);
  // An empty key is a valid HMAC key.
  EXPECT_GE(totp::generate(nullptr, 0, &time, 30, 6, u"SHA256"), 0);
}

}  // namespace
