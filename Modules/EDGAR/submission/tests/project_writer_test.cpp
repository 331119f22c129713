// The project file's header lines and their signature.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/strings/xstring_hash.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Platform/clock_seam.h"

namespace {

std::string header(const char* target, const char* suffix, uint64_t tick) {
  // Fixes the tick count, which becomes the second group of the signature. The clock seam is
  // global, so it is released again before the function returns.
  platform::seam_fix(tick, nullptr, 1);
  xStringPool pool("EDGAR header");
  EXPECT_EQ(qvxedgar::save_file_add_header(&pool, target, suffix), 0);
  platform::seam_release();
  // The text is copied by pointer and length, because the pool is destroyed on return.
  return std::string(pool.get_string_pointer(0), size_t(pool.get_pool_size()));
}

// The three groups of the signature line.
std::vector<uint32_t> signature(const std::string& text) {
  const size_t at = text.find("<!-- Signature: ");
  unsigned a = 0, t = 0, c = 0;
  // Fewer than three groups gives an empty vector, so callers check for size 3 before they index
  // it.
  if (at == std::string::npos || std::sscanf(text.c_str() + at, "<!-- Signature: %8X-%8X-%8X -->", &a, &t, &c) != 3)
    return {};
  return {a, t, c};
}

// The name the header is expected to carry: the alternate title if one is set, otherwise the
// application title.
std::string generator() {
  const dll_control_s* record = support::app();
  return record->ais_alternate[0] ? record->ais_alternate : record->app_title;
}

TEST(ProjectWriterHeader, LinesInOrder) {
  char user[512] = "";
  sysman::get_user_name_basic(user);
  const std::string text = header("/data/projects/ACME 10-K.pqp", nullptr, 0x1234);
  const std::vector<uint32_t> groups = signature(text);
  ASSERT_EQ(groups.size(), 3u);
  char sig[64];
  // The groups are printed again in the strict form, eight upper-case digits with leading zeros.
  // The text comparison below thereby checks the layout, and the values are checked on their own
  // afterwards.
  std::snprintf(sig, sizeof sig, "%08X-%08X-%08X", groups[0], groups[1], groups[2]);
  // The target has a folder, yet the File line holds only the last part of the path.
  EXPECT_EQ(text, "<!-- Projects Must be Exported Prior to Filing -->\r\n"
                  "<!-- Generator: " + generator() + " -->\r\n"
                  "<!-- File: ACME 10-K.pqp -->\r\n"
                  "<!-- User: " + std::string(user) + " -->\r\n"
                  "<!-- Signature: " + sig + " -->\r\n"
                  "\r\n"
                  "<!doctype pqp public \"~//QVX//DTD PROJECT 3X\">\r\n");
  // The hashes are chained: the generator is hashed from 0, and that result seeds the hash of the
  // file name.
  const uint16_t first = uint16_t(xString::hash_string_16(
      "ACME 10-K.pqp", uint16_t(xString::hash_string_16(generator().c_str(), 0))));
  // The user's hash fills the upper 16 bits and the chained hash the lower. With hashes 0xABCD and
  // 0x1234 the group would be ABCD1234.
  EXPECT_EQ(groups[0], uint32_t(xString::hash_string_16(user, 0)) << 16 | first);
  EXPECT_EQ(groups[1], 0x1234u);
}

TEST(ProjectWriterHeader, SignaturesOfTwoSaves) {
  // One path uses backslashes and the other slashes; both must reduce to a.pqp for the groups to
  // agree.
  const std::vector<uint32_t> first = signature(header("C:\\Filings\\a.pqp", nullptr, 1000));
  const std::vector<uint32_t> second = signature(header("/other/folder/a.pqp", nullptr, 987654));
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(second.size(), 3u);
  // Same user and file name: the first and third groups agree, the second
  // is each save's tick count.
  EXPECT_EQ(first[0], second[0]);
  EXPECT_EQ(first[2], second[2]);
  EXPECT_EQ(first[1], 1000u);
  EXPECT_EQ(second[1], 987654u);
  // Another file name changes them.
  const std::vector<uint32_t> other = signature(header("/other/folder/b.pqp", nullptr, 1000));
  EXPECT_NE(other[0], first[0]);
  EXPECT_NE(other[2], first[2]);
}

TEST(ProjectWriterHeader, WithoutTargetAndWithSuffix) {
  // A null target and an empty one are treated alike: the File line is left out.
  for (const char* target : {static_cast<const char*>(nullptr), ""}) {
    const std::string text = header(target, "EXTRA", 5);
    EXPECT_EQ(text.find("<!-- File:"), std::string::npos);
    const std::vector<uint32_t> groups = signature(text);
    ASSERT_EQ(groups.size(), 3u);
    // Without a file name there is no second link in the chain, so the lower half is the
    // generator's hash by itself.
    EXPECT_EQ(groups[0] & 0xFFFFu, uint32_t(xString::hash_string_16(generator().c_str(), 0)));
    // The suffix is set off by a space on both sides, including the one before the closing quote.
    EXPECT_NE(text.find("\r\n\r\n<!doctype pqp public \"~//QVX//DTD PROJECT 3X EXTRA \">\r\n"), std::string::npos);
  }
}

}  // namespace
