// The reply cache against the stand-in: when a reply is stored and for how
// long, which cached replies answer a call, the protected CCC, and the
// files that are thrown away.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "Modules/EDGAR/access/tests/api_test_support.h"

namespace {

class api_cache_test : public api_test {
 protected:
  std::filesystem::path status_file() const { return cache_root / "0000123456" / "status.json"; }
  std::string read(const std::filesystem::path& path) const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Seconds from now until the file's "apiCacheUntil".
  long long seconds_left(const std::filesystem::path& path) const {
    const std::string text = read(path);
    const std::string until = member(text, "obj.apiCacheUntil");
    SYSTEMTIME st{};
    WORD zone = 0;
    if (date::iso_string_to_date_time(until.c_str(), &st, &zone) < 0) return -999999;
    date::adjust_time_by_iso_zone(&st, zone);
    SYSTEMTIME now{};
    date::wapi_get_system_time(&now);
    int64_t ms = 0;
    date::subtract_dates_ms(&st, &now, &ms);
    return ms / 1000;
  }
  int status_call() {
    sec_api api;
    aim(&api);
    const int result = api.run_system_status();
    last_state = api.get_state();
    last_raw = api.get_raw_result();
    return result;
  }
  int last_state = 0;
  std::string last_raw;
};

// Override time, Cache-Control, and what is kept.
struct store_case {
  const char* name;
  int override_time;
  const char* cache_control;  // "" for none
  bool stored;
  bool forced;
  long long seconds;          // roughly how long the entry is valid
};

TEST_F(api_cache_test, StoresByOverrideAndCacheControl) {
  const store_case cases[] = {
      {"default, no header", -1, "", false, false, 0},
      {"default, max-age 60", -1, "max-age=60", true, false, 60},
      {"default, no-store", -1, "no-store", false, false, 0},
      {"default, max-age 0", -1, "max-age=0", false, false, 0},
      {"300, no-store", 300, "no-store", true, true, 300},
      {"300, max-age 60", 300, "max-age=60", true, false, 60},
      {"300, no header", 300, "", true, false, 300},
      {"0 turns writing off", 0, "max-age=60", false, false, 0},
  };
  for (const store_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(cache_root);
    edgar_prefs::preferences().api_cache_override = c.override_time;
    server->set_scenario(std::string("{\"cache_control\": \"") + c.cache_control + "\"}");
    ASSERT_EQ(status_call(), 0);
    EXPECT_EQ(last_state, SEC_API_DONE);
    ASSERT_EQ(std::filesystem::exists(status_file()), c.stored);
    if (!c.stored) continue;
    const std::string text = read(status_file());
    EXPECT_EQ(member(text, "obj.apiStatusCode"), "200");
    EXPECT_EQ(member(text, "obj.apiCacheForced"), c.forced ? "true" : "<missing>");
    EXPECT_EQ(member(text, "obj.status"), "OPERATIONAL");
    EXPECT_NEAR(static_cast<double>(seconds_left(status_file())), static_cast<double>(c.seconds), 3.0);
    EXPECT_EQ(std::filesystem::status(status_file()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
}

TEST_F(api_cache_test, ValidEntryAnswersWithoutARequest) {
  server->set_scenario("{\"cache_control\": \"max-age=60\"}");
  ASSERT_EQ(status_call(), 0);
  const size_t before = request_count();
  ASSERT_EQ(status_call(), 0);
  EXPECT_EQ(last_state, SEC_API_DONE);
  EXPECT_EQ(request_count(), before);
  EXPECT_NE(last_raw.find("\"apiCacheUntil\""), std::string::npos);
}

// Cache files written by hand, and whether they answer the call or go.
struct entry_case {
  const char* name;
  const char* text;
  bool answers;
  bool kept;
};

TEST_F(api_cache_test, EntriesThatDoNotAnswer) {
  const entry_case cases[] = {
      {"valid 200", "{\"apiCacheUntil\":\"2099-01-01T00:00:00\",\"apiStatusCode\":200,\"status\":\"CACHED\"}", true,
       true},
      {"valid 404", "{\"apiCacheUntil\":\"2099-01-01T00:00:00\",\"apiStatusCode\":404,\"status\":\"CACHED\"}", false,
       true},
      {"valid 204", "{\"apiCacheUntil\":\"2099-01-01T00:00:00\",\"apiStatusCode\":204}", false, true},
      {"expired", "{\"apiCacheUntil\":\"2001-01-01T00:00:00\",\"apiStatusCode\":200}", false, false},
      {"no expiry", "{\"apiStatusCode\":200,\"status\":\"CACHED\"}", false, false},
      {"expiry not a date", "{\"apiCacheUntil\":\"soon\",\"apiStatusCode\":200}", false, false},
      {"expiry not a string", "{\"apiCacheUntil\":20990101,\"apiStatusCode\":200}", false, false},
      {"not JSON", "{\"apiCacheUntil\":", false, false},
  };
  for (const entry_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::create_directories(status_file().parent_path());
    std::ofstream(status_file()) << c.text;
    const size_t before = request_count();
    ASSERT_EQ(status_call(), 0);
    EXPECT_EQ(last_state, SEC_API_DONE);
    EXPECT_EQ(request_count(), before + (c.answers ? 0 : 1));
    EXPECT_EQ(last_raw.find("CACHED") != std::string::npos, c.answers);
    EXPECT_EQ(std::filesystem::exists(status_file()), c.kept);
    std::filesystem::remove(status_file());
  }
}

TEST_F(api_cache_test, PostNeitherReadsNorWrites) {
  edgar_prefs::preferences().api_cache_override = 300;
  std::filesystem::create_directories(cache_root / "0000123456");
  const std::filesystem::path planted = cache_root / "0000123456" / "submission_status.json";
  std::ofstream(planted) << "{\"apiCacheUntil\":\"2099-01-01T00:00:00\",\"apiStatusCode\":200,\"responses\":[]}";
  const size_t before = request_count();
  sec_api api;
  aim(&api);
  ASSERT_EQ(api.run_submission_status_multiple("{\"accessionNumbers\": [\"0000123456-27-000002\"]}"), 0);
  EXPECT_EQ(request_count(), before + 1);
  EXPECT_NE(std::string(api.get_raw_result()).find("0000123456-27-000002"), std::string::npos);
  EXPECT_NE(read(planted).find("\"responses\":[]"), std::string::npos);
  // And GET calls that are not cached leave no file either.
  api.reset();
  aim(&api);
  ASSERT_EQ(api.run_submission_status_single("0000123456-27-000002"), 0);
  EXPECT_FALSE(std::filesystem::exists(cache_root / "0000123456" / "submission_0000123456-27-000002_status.json"));
}

TEST_F(api_cache_test, CccIsStoredProtectedAndReadBackPlain) {
  edgar_prefs::preferences().api_cache_override = 300;
  sec_api api;
  aim(&api);
  ASSERT_EQ(api.run_filer_account("0000654321"), 0);
  const std::filesystem::path stored = cache_root / "0000123456" / "fm_0000654321.json";
  ASSERT_TRUE(std::filesystem::exists(stored));
  const std::string text = read(stored);
  EXPECT_EQ(text.find("A1b2#c3d"), std::string::npos);
  EXPECT_EQ(member(text, "obj.filerInfo[0].ccc").rfind("enc:", 0), 0u);

  const size_t before = request_count();
  sec_api again;
  aim(&again);
  ASSERT_EQ(again.run_filer_account("0000654321"), 0);
  EXPECT_EQ(request_count(), before);
  char ccc[32] = {};
  again.get_reply_string("obj.filerInfo[0].ccc", ccc, sizeof ccc);
  EXPECT_STREQ(ccc, "A1b2#c3d");
}

// The protection on its own: what is changed and what is left alone.
TEST_F(api_cache_test, EncodeAndDecodeInPlace) {
  struct codec_case {
    const char* name;
    std::string text;
    bool changed;
  };
  const codec_case cases[] = {
      {"ccc and its copies", "{\"ccc\":\"Ab1#Ab1#\",\"other\":\"Ab1#Ab1#\"}", true},
      {"space before the value", "{\"ccc\": \"x1@y2z3$\"}", true},
      {"no ccc", "{\"cik\":\"0000123456\"}", false},
      {"ccc not a string", "{\"ccc\":12345678}", false},
      {"ccc empty", "{\"ccc\":\"\",\"x\":\"\"}", false},
      {"value of 256", "{\"ccc\":\"" + std::string(256, 'a') + "\"}", false},
      {"space before the colon", "{\"ccc\" :\"Ab1#Ab1#\"}", false},
  };
  for (const codec_case& c : cases) {
    SCOPED_TRACE(c.name);
    xStringPool pool;
    pool.reset_with(c.text.data(), static_cast<int>(c.text.size()));
    ASSERT_EQ(sec_api::cache_encode(&pool), 0);
    const std::string encoded(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()));
    EXPECT_EQ(encoded != c.text, c.changed);
    if (c.changed) {
      EXPECT_NE(encoded.find("\"enc:"), std::string::npos);
    }
    ASSERT_EQ(sec_api::cache_decode(&pool), 0);
    EXPECT_EQ(std::string(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size())), c.text);
  }
}

TEST_F(api_cache_test, CacheNamesStayUnderTheRoot) {
  edgar_prefs::preferences().api_cache_override = 300;
  struct name_case {
    const char* cik;
    const char* path;
    bool cached;
  };
  const name_case cases[] = {{"0000123456", "/status", true},
                             {"../escape", "/status", false},
                             {"", "/status", false},
                             {"0000123456", "/status?x=1", false},
                             {"0000123456", "/fm/../../x", false}};
  for (const name_case& c : cases) {
    SCOPED_TRACE(std::string(c.cik) + c.path);
    sec_api api;
    aim(&api);
    api.set_filer_cik(c.cik);
    char name[EDGAR_PATH_SIZE];
    EXPECT_EQ(api.build_cache_name(name) == 0, false);  // no path yet
    ASSERT_EQ(api.run_raw(c.path, "GET", 0, nullptr, nullptr), 0);
    EXPECT_EQ(api.build_cache_name(name) == 0, c.cached);
    if (c.cached) {
      EXPECT_EQ(std::string(name), (cache_root / c.cik / "status.json").string());
    }
  }
  // Nothing was written outside the cache root's CIK folders.
  EXPECT_FALSE(std::filesystem::exists(server->folder / "escape"));
}

}  // namespace
