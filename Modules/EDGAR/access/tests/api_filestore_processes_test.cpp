// Ten processes pacing their requests through one Filestore folder: the
// stand-in sees about ten requests a second at most. Each process is this
// test program again, running the disabled child test below with a plan
// file in the working folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "Modules/EDGAR/access/tests/api_test_support.h"
#include "Platform/module_path.h"
#include "Platform/process.h"

namespace {

constexpr char PLAN_FILE[] = "edgar-filestore-plan.txt";
constexpr int PROCESSES = 10;
constexpr int REQUESTS_EACH = 5;

class api_filestore_processes_test : public api_test {};

TEST_F(api_filestore_processes_test, TenProcessesShareTheBudget) {
  {
    std::ofstream plan(PLAN_FILE);
    plan << server->end_point() << "\n" << server->token("filer") << "\n" << cache_root.string() << "\n"
         << (server->folder / "ca.pem").string() << "\n";
  }
  const size_t before = request_count();
  const std::string self = platform::module_file_name(reinterpret_cast<const void*>(&request_count));
  std::vector<uint32_t> children;
  for (int i = 0; i < PROCESSES; ++i) {
    uint32_t id = 0;
    ASSERT_TRUE(platform::start_process(self.c_str(),
                                        {self, "--gtest_also_run_disabled_tests",
                                         "--gtest_filter=filestore_child.DISABLED_Requests"},
                                        INVALID_HANDLE_VALUE, &id));
    children.push_back(id);
  }
  for (uint32_t id : children) {
    int code = -1;
    EXPECT_EQ(platform::wait_process(id, true, &code), 1);
    EXPECT_EQ(code, 0);
  }
  std::remove(PLAN_FILE);

  std::vector<long long> times;
  const auto lines = server->requests();
  for (size_t i = before; i < lines.size(); ++i) times.push_back(std::stoll(member(lines[i], "obj.time_ms")));
  ASSERT_EQ(times.size(), static_cast<size_t>(PROCESSES * REQUESTS_EACH));
  std::sort(times.begin(), times.end());
  // The most requests the stand-in saw within any one second: listing and
  // creating markers is not atomic, so processes that list at the same
  // moment all go ahead: at worst nine young markers plus all ten racers.
  // Paced, the fifty requests cannot pass within two seconds.
  size_t busiest = 0;
  for (size_t first = 0, last = 0; first < times.size(); ++first) {
    while (last < times.size() && times[last] - times[first] < 1000) ++last;
    busiest = std::max(busiest, last - first);
  }
  RecordProperty("busiest_second", static_cast<int>(busiest));
  std::printf("Filestore: %zu requests in %.1f s, at most %zu in one second\n", times.size(),
              static_cast<double>(times.back() - times.front()) / 1000.0, busiest);
  EXPECT_LE(busiest, 19u);
  EXPECT_GE(times.back() - times.front(), 2000);
}

// One of the ten: its requests, paced by the shared markers.
TEST(filestore_child, DISABLED_Requests) {
  std::ifstream plan(PLAN_FILE);
  std::string end_point, token, cache, ca;
  ASSERT_TRUE(std::getline(plan, end_point) && std::getline(plan, token) && std::getline(plan, cache) &&
              std::getline(plan, ca));
  internet::set_extra_ca_bundle(ca.c_str());
  qvxedgar_pref_s& settings = edgar_prefs::preferences();
  std::snprintf(settings.filer_token, sizeof settings.filer_token, "%s", token.c_str());
  std::snprintf(settings.api_cache_path, sizeof settings.api_cache_path, "%s", cache.c_str());
  settings.api_rate_limit_mode = API_RATE_FILESTORE;
  settings.api_cache_override = 0;
  for (int i = 0; i < REQUESTS_EACH; ++i) {
    sec_api api;
    api.set_end_point(end_point.c_str());
    ASSERT_EQ(api.run_system_status(), 0);
    ASSERT_EQ(api.get_state(), SEC_API_DONE);
  }
}

}  // namespace
