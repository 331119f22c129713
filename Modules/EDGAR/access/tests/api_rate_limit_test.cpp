// The pacing of API requests under the clock seam: the Local interval, the
// Filestore markers (young, old and foreign names), a missing folder, and
// the modes that never wait.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/strings/date_zone.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/sec_api.h"
#include "Modules/EDGAR/access/tests/progress_recorder.h"
#include "Platform/clock_seam.h"

namespace {

// Durations asked of the sleep function, in milliseconds and call order. No time passes when one
// is recorded, so a test can compare the whole list exactly.
std::vector<uint32_t> sleeps;
// Points into the running fixture, so it is set in SetUp and cleared in TearDown before that
// fixture is destroyed.
std::filesystem::path* marker_folder = nullptr;
// Works only as a switch: zero leaves the markers alone, and another value lets each recorded
// sleep age one marker. The number itself is not compared with the sleep.
int age_each_sleep_ms = 0;

// FILETIME counts units of 100 nanoseconds, so 10,000,000 make one second: the 1,000,000 used
// below is 100 ms and 30,000,000 is three seconds.
uint64_t utc_now() {
  FILETIME ft;
  date::wapi_get_system_time_as_file_time(&ft);
  return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

// The stamp is written high half first and zero-padded, so it fills exactly sixteen digits; with
// the dash, the id starts at index 17.
std::string marker(uint64_t stamp, const char* id) {
  char name[64];
  std::snprintf(name, sizeof name, "%08x%08x-%s.txt", static_cast<uint32_t>(stamp >> 32),
                static_cast<uint32_t>(stamp & 0xFFFFFFFFu), id);
  return name;
}

// The recorded sleep; in the Filestore tests every sleep also ages one
// young marker past a second, as time passing would.
void record_sleep(uint32_t ms) {
  sleeps.push_back(ms);
  if (!marker_folder || age_each_sleep_ms == 0) return;
  for (const auto& entry : std::filesystem::directory_iterator(*marker_folder)) {
    const std::string name = entry.path().filename().string();
    // Searching from position 17 and asking for 17 tests for the id at that one place; a marker
    // already renamed to "aged" no longer matches.
    if (name.rfind("young", 17) == 17) {
      std::filesystem::rename(entry.path(), *marker_folder / marker(utc_now() - 20000000, "aged"));
      // One marker per sleep, so the young count falls by one; stopping here also avoids walking
      // on through a directory that was just changed.
      break;
    }
  }
}

class api_rate_limit_test : public ::testing::Test {
 protected:
  void SetUp() override {
    sleeps.clear();
    age_each_sleep_ms = 0;
    api_rate_limit::set_sleep_function(record_sleep);
    // The process id keeps test programs running side by side out of each other's folder. The
    // folder itself is not created here, which the missing-folder test relies on.
    root = std::filesystem::temp_directory_path() / ("edgar-rate-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    folder = root / "Filestore";
    marker_folder = &folder;
    std::snprintf(edgar_prefs::preferences().api_cache_path, EDGAR_PATH_SIZE, "%s", root.string().c_str());
    sec_api::wait_time = 200;
  }
  void TearDown() override {
    api_rate_limit::set_sleep_function(nullptr);
    platform::seam_release();
    marker_folder = nullptr;
    std::filesystem::remove_all(root);
  }
  void plant(const std::string& name) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name).close();
  }
  // The error_code forms make a folder that does not exist count as zero instead of throwing.
  size_t markers() const {
    size_t count = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) ++count;
    return count;
  }
  std::filesystem::path root, folder;
};

// Local mode compares the fixed clock with last_used against wait_time, 200 here. At 199 ms it
// sleeps the full 200, not the 1 ms left; at exactly 200 it no longer sleeps.
TEST_F(api_rate_limit_test, LocalWaitsTheWholeIntervalOnlyWithinIt) {
  struct local_case {
    uint64_t since_ms;
    bool waits;
  };
  const local_case cases[] = {{0, true}, {199, true}, {200, false}, {5000, false}};
  edgar_prefs::preferences().api_rate_limit_mode = API_RATE_LOCAL;
  for (const local_case& c : cases) {
    SCOPED_TRACE(c.since_ms);
    sleeps.clear();
    platform::seam_fix(1000000 + c.since_ms, nullptr, 1);
    sec_api::last_used = 1000000;
    sec_api api;
    progress_recorder window;
    api.set_progress(&window);
    EXPECT_EQ(api.check_rate_limit(), 0);
    EXPECT_EQ(sleeps, c.waits ? std::vector<uint32_t>{200} : std::vector<uint32_t>{});
    // The message is set before the sleep and replaced by an empty one after it, hence two
    // entries.
    const std::vector<std::string> shown = c.waits ? std::vector<std::string>{"Rate limited...", ""}
                                                   : std::vector<std::string>{};
    EXPECT_EQ(window.submessages, shown);
  }
}

TEST_F(api_rate_limit_test, FilestoreGoesOnBelowTenYoungMarkers) {
  edgar_prefs::preferences().api_rate_limit_mode = API_RATE_FILESTORE;
  const uint64_t now = utc_now();
  for (int i = 0; i < 9; ++i) plant(marker(now - 1000000, ("young" + std::to_string(i)).c_str()));
  plant(marker(now - 30000000, "old"));  // ten entries, nine young
  sec_api api;
  EXPECT_EQ(api.crl_use_filestore(), 0);
  EXPECT_TRUE(sleeps.empty());
  // Ten planted, plus the marker the call writes for its own request.
  EXPECT_EQ(markers(), 11u);
}

// Ten young markers cause one 150 ms sleep. Record_sleep then renames one of them two seconds
// back, nine young remain, and the second look goes on and adds the eleventh file.
TEST_F(api_rate_limit_test, FilestoreWaitsInCyclesWhileTenAreYoung) {
  edgar_prefs::preferences().api_rate_limit_mode = API_RATE_FILESTORE;
  const uint64_t now = utc_now();
  for (int i = 0; i < 10; ++i) plant(marker(now - 1000000, ("young" + std::to_string(i)).c_str()));
  age_each_sleep_ms = 150;
  sec_api api;
  EXPECT_EQ(api.crl_use_filestore(), 0);
  EXPECT_EQ(sleeps, std::vector<uint32_t>{150});
  EXPECT_EQ(markers(), 11u);
}

// Thirteen files are planted but only nine count as young, so there is no sleep. Cleaning then
// removes the two well-formed markers that are not young, and leaves alone names it cannot read as
// a stamp.
TEST_F(api_rate_limit_test, ForeignNamesCountAsOldAndAreNeverDeleted) {
  edgar_prefs::preferences().api_rate_limit_mode = API_RATE_FILESTORE;
  const uint64_t now = utc_now();
  for (int i = 0; i < 9; ++i) plant(marker(now - 1000000, ("young" + std::to_string(i)).c_str()));
  plant("notes.txt");
  plant("0123456789abcdeg-zX.txt");          // not sixteen hexadecimal digits
  plant(marker(now + 900000000, "future"));  // a future stamp counts as old too
  plant(marker(now - 30000000, "stale"));
  sec_api api;
  EXPECT_EQ(api.crl_use_filestore(), 0);
  EXPECT_TRUE(sleeps.empty());
  EXPECT_EQ(api.crl_clean_filestore(), 0);
  EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
  EXPECT_TRUE(std::filesystem::exists(folder / "0123456789abcdeg-zX.txt"));
  EXPECT_FALSE(std::filesystem::exists(folder / marker(now - 30000000, "stale")));
  EXPECT_FALSE(std::filesystem::exists(folder / marker(now + 900000000, "future")));
  EXPECT_TRUE(std::filesystem::exists(folder / marker(now - 1000000, "young0")));
}

TEST_F(api_rate_limit_test, MissingFolderIsCreatedWithTheFirstMarker) {
  edgar_prefs::preferences().api_rate_limit_mode = API_RATE_FILESTORE;
  ASSERT_FALSE(std::filesystem::exists(folder));
  sec_api api;
  EXPECT_EQ(api.check_rate_limit(), 0);
  EXPECT_TRUE(sleeps.empty());
  ASSERT_EQ(markers(), 1u);
  const std::string name = std::filesystem::directory_iterator(folder)->path().filename().string();
  // The shortest name has 16 digits, a dash, a two-character id and ".txt", 23 characters in all,
  // hence more than 22.
  EXPECT_EQ(name.size() > 22 && name[16] == '-' && name[17] == 'z', true) << name;
  EXPECT_EQ(api.crl_clean_filestore(), 0);  // a young marker stays
  EXPECT_EQ(markers(), 1u);
}

// Both reasons to wait are set up at once, no time since last_used and ten young markers, so a
// mode that looked at either would sleep. The count staying at ten shows that nothing was added or
// cleaned up.
TEST_F(api_rate_limit_test, NoneAndOdbcNeverWaitNorMark) {
  for (int mode : {API_RATE_NONE, API_RATE_ODBC}) {
    SCOPED_TRACE(mode);
    edgar_prefs::preferences().api_rate_limit_mode = mode;
    platform::seam_fix(1000000, nullptr, 1);
    sec_api::last_used = 1000000;
    const uint64_t now = utc_now();
    std::filesystem::remove_all(folder);
    for (int i = 0; i < 10; ++i) plant(marker(now, ("young" + std::to_string(i)).c_str()));
    sec_api api;
    EXPECT_EQ(api.check_rate_limit(), 0);
    EXPECT_EQ(api.cleanup_rate_limit(), 0);
    EXPECT_TRUE(sleeps.empty());
    EXPECT_EQ(markers(), 10u);
  }
}

TEST_F(api_rate_limit_test, MarkerIdsAreBase62AfterAZ) {
  char id[16];
  // Ids vary from call to call, so a hundred are checked for form and length rather than for a
  // value.
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(sec_api::crl_make_id(id), 0);
    const std::string text = id;
    ASSERT_GE(text.size(), 2u);
    ASSERT_LE(text.size(), 12u);
    EXPECT_EQ(text[0], 'z');
    EXPECT_EQ(text.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", 1),
              std::string::npos);
  }
}

}  // namespace
