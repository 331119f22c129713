// The project lock as a project variable: its text round trip, the access
// code's digest and its checks, expiry with and without a zone, and the
// refusals of a lock text that does not fit.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/core/tests/collab_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/date_format.h"

namespace {

class ProjectLock : public testing::Test {
 protected:
  void SetUp() override {
    collab_testing::project();
    scope.open_project("/work/report.pqp");
  }
  std::string stored() {
    auto found = collab_testing::project().values.find("ProjectInfoLock");
    return found == collab_testing::project().values.end() ? std::string("(none)") : found->second;
  }
  collab_testing::record_scope scope;
};

cm_lock_info_s lock_of(const char* action, const char* until = "", const char* notes = "") {
  cm_lock_info_s lock{};
  std::snprintf(lock.Action, sizeof lock.Action, "%s", action);
  std::snprintf(lock.Until, sizeof lock.Until, "%s", until);
  std::snprintf(lock.Notes, sizeof lock.Notes, "%s", notes);
  std::strcpy(lock.LockedBy, "Ann Smith");
  std::strcpy(lock.LockedOn, "2026-12-01T09:00:00Z");
  return lock;
}

// The current time a year earlier or later, in UTC with "Z" or in local
// time without a zone.
std::string a_year_away(int years, bool utc) {
  char text[64] = {};
  date::date_to_string(text, date::DS_ISO_8601 | (utc ? date::DATE_FLAG_UTC : 0));
  int year = 0;
  std::sscanf(text, "%d", &year);
  char shifted[64] = {};
  std::snprintf(shifted, sizeof shifted, "%04d%s", year + years, text + 4);
  return shifted;
}

// Notes with ": " and "; " survive; empty items are left out; "HardLock"
// is written only for a hard lock.
TEST_F(ProjectLock, TheStoredTextRoundTrips) {
  cm_lock_info_s lock = lock_of("EDGAR_SUBMIT_LIVE FILE_LAUNCH", "2027-01-31T23:00:00Z", "Filed: wait; then check");
  std::strcpy(lock.Color, "#FF8000");
  ASSERT_EQ(collaboration::data_store_lock_save(&lock), 0);
  const std::string text = stored();
  EXPECT_EQ(text.rfind("Action: ", 0), 0u) << text;
  EXPECT_EQ(text.find("HardLock"), std::string::npos);
  EXPECT_EQ(text.find("Authority"), std::string::npos) << "empty items are left out";
  EXPECT_LT(text.find("Until: "), text.find("LockedBy: "));
  cm_lock_info_s back{};
  ASSERT_EQ(collaboration::data_store_lock_load(&back), 0);
  EXPECT_EQ(std::memcmp(&back, &lock, sizeof lock), 0)
      << back.Action << "|" << back.Until << "|" << back.Notes << "|" << back.Color;

  cm_lock_info_s hard{};
  hard.hard = 1;
  ASSERT_EQ(collaboration::data_store_lock_save(&hard), 0);
  EXPECT_EQ(stored(), "HardLock: TRUE");
  ASSERT_EQ(collaboration::data_store_lock_load(&back), 0);
  EXPECT_EQ(back.hard, 1);
  EXPECT_TRUE(collaboration::lock_exists(&back));

  cm_lock_info_s none{};
  ASSERT_EQ(collaboration::data_store_lock_save(&none), 0);
  EXPECT_EQ(stored(), "(none)") << "an empty lock deletes the variable";
  EXPECT_FALSE(collaboration::lock_exists(&none));
}

// Every field full of characters that are percent-encoded: the longest text
// a lock can have still fits and reads back whole.
TEST_F(ProjectLock, AFullLockOfEncodedCharactersRoundTrips) {
  cm_lock_info_s full{};
  full.hard = 1;
  for (char* field : {full.Action, full.Until, full.Authority, full.LockedBy, full.LockedOn, full.Notes, full.Color,
                      full.Icon}) {
    const size_t size = field == full.Action ? sizeof full.Action
                        : field == full.Notes ? sizeof full.Notes
                        : field == full.Icon  ? sizeof full.Icon
                        : field == full.Until || field == full.LockedOn ? sizeof full.Until
                        : field == full.Color ? sizeof full.Color
                                              : sizeof full.Authority;
    for (size_t i = 0; i + 1 < size; ++i) field[i] = "; :%"[i % 4];
  }
  ASSERT_EQ(collaboration::data_store_lock_save(&full), 0);
  cm_lock_info_s back{};
  ASSERT_EQ(collaboration::data_store_lock_load(&back), 0);
  EXPECT_EQ(std::memcmp(&back, &full, sizeof full), 0) << back.Notes;
}

// Found by fuzzing: a text naming an item twice (the second value replaces
// the first whole), and a value that begins with a blank.
TEST(LockText, AWriteAndAReadKeepTheRecord) {
  cm_lock_info_s first{};
  ASSERT_EQ(collaboration::lock_from_text("Until: 2027-01-31T23%3A00 and more; Until: short", &first), 0);
  EXPECT_STREQ(first.Until, "short");
  std::vector<char> written(4096, 0);
  ASSERT_EQ(collaboration::lock_to_text(&first, written.data()), 0);
  cm_lock_info_s back{};
  ASSERT_EQ(collaboration::lock_from_text(written.data(), &back), 0);
  EXPECT_EQ(std::memcmp(&back, &first, sizeof first), 0) << written.data();
  // A value beginning with a blank keeps it through a write and a read.
  cm_lock_info_s blank{};
  ASSERT_EQ(collaboration::lock_from_text("Action: %20FILE_OPEN", &blank), 0);
  EXPECT_STREQ(blank.Action, " FILE_OPEN");
  ASSERT_EQ(collaboration::lock_to_text(&blank, written.data()), 0);
  ASSERT_EQ(collaboration::lock_from_text(written.data(), &back), 0);
  EXPECT_STREQ(back.Action, " FILE_OPEN") << written.data();
}

TEST_F(ProjectLock, WithoutACompatibleProjectNothingIsLocked) {
  cm_lock_info_s lock = lock_of("FILE_LAUNCH");
  scope.open_project("");
  EXPECT_EQ(static_cast<uint32_t>(collaboration().project_lock(&lock)), 0x82100001u);
  scope.open_project("/work/plain.xml");
  EXPECT_EQ(static_cast<uint32_t>(collaboration().project_lock(&lock)), 0x82100002u);
  EXPECT_EQ(stored(), "(none)");
  scope.open_project("/work/report.pqp");
  EXPECT_EQ(collaboration().project_lock(&lock), 0);
  EXPECT_NE(stored(), "(none)");
}

// The digest fits its field and accepts only the same code; a field that
// holds a code as typed is compared as it is.
TEST(LockCode, DigestsAndPlainCodes) {
  const std::string digest = collaboration::lock_code_digest("Open Sesame");
  EXPECT_LE(digest.size(), 63u);
  EXPECT_EQ(digest.rfind("$pbkdf2$", 0), 0u) << digest;
  EXPECT_NE(collaboration::lock_code_digest("Open Sesame"), digest) << "salted";
  EXPECT_TRUE(collaboration::lock_code_accepts(digest.c_str(), "Open Sesame"));
  EXPECT_FALSE(collaboration::lock_code_accepts(digest.c_str(), "open sesame")) << "case counts";
  EXPECT_FALSE(collaboration::lock_code_accepts(digest.c_str(), ""));
  EXPECT_EQ(collaboration::lock_code_digest(""), "");
  EXPECT_TRUE(collaboration::lock_code_accepts("plain1", "plain1"));
  EXPECT_FALSE(collaboration::lock_code_accepts("plain1", "PLAIN1"));
  // A field that only looks like a digest, or names an absurd count, is
  // compared as typed.
  for (const char* odd : {"$pbkdf2$", "$pbkdf2$99999999$00$00", "$pbkdf2$0$00$0000000000000000000000000000000",
                          "$pbkdf2$10$zz$00000000000000000000000000000000"}) {
    EXPECT_TRUE(collaboration::lock_code_accepts(odd, odd)) << odd;
    EXPECT_FALSE(collaboration::lock_code_accepts(odd, "x")) << odd;
  }
}

// PBKDF2-HMAC-SHA256 as Python's hashlib computes it, for the stored salt.
TEST(LockCode, TheDigestIsPbkdf2AsPythonComputesIt) {
  const std::string digest = collaboration::lock_code_digest("pass word");
  const size_t salt_start = digest.find('$', 8) + 1, key_start = digest.find('$', salt_start) + 1;
  const std::string command = "python3 -c \"import hashlib;print(hashlib.pbkdf2_hmac('sha256', b'pass word', "
                              "bytes.fromhex('" + digest.substr(salt_start, key_start - salt_start - 1) +
                              "'), 20000, 16).hex())\"";
  FILE* peer = popen(command.c_str(), "r");
  ASSERT_NE(peer, nullptr);
  char out[128] = {};
  const bool read = std::fgets(out, sizeof out, peer) != nullptr;
  if (pclose(peer) != 0 || !read) GTEST_SKIP() << "python3 is not available";
  std::string expected = out;
  while (!expected.empty() && expected.back() == '\n') expected.pop_back();
  EXPECT_EQ(digest.substr(key_start), expected);
}

// Until in UTC with "Z", or local time without a zone as other writers store
// it; an empty Until never expires.
TEST_F(ProjectLock, ExpiryWithAndWithoutAZone) {
  const struct {
    std::string until;
    bool expired;
  } cases[] = {
      {"", false},
      {a_year_away(-1, true), true},
      {a_year_away(1, true), false},
      {a_year_away(-1, false), true},
      {a_year_away(1, false), false},
      {"not a date", false},
  };
  for (const auto& c : cases) {
    cm_lock_info_s lock = lock_of("FILE_LAUNCH", c.until.c_str());
    EXPECT_EQ(collaboration::lock_expired(&lock), c.expired) << c.until;
  }
  // Fourteen hours ahead of UTC, the local time now without a zone has
  // just expired; read as UTC it would lie fourteen hours ahead.
  const char* saved = std::getenv("TZ");
  const std::string saved_tz = saved != nullptr ? saved : "";
  setenv("TZ", "Etc/GMT-14", 1);
  cm_lock_info_s local = lock_of("FILE_LAUNCH", a_year_away(0, false).c_str());
  EXPECT_TRUE(collaboration::lock_expired(&local)) << local.Until;
  if (saved != nullptr)
    setenv("TZ", saved_tz.c_str(), 1);
  else
    unsetenv("TZ");
}

}  // namespace
