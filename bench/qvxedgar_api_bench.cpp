// The EDGAR Next API client: a status call answered from the disk cache
// beside the same call sent to the stand-in API over HTTPS on 127.0.0.1,
// and the settings section read and written.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "FrameWork/Support/core/string_pool.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/sec_api.h"
#include "Modules/EDGAR/access/tests/edgar_stand_in.h"
#include "Modules/EDGAR/shell/edgar_options.h"

namespace {

edgar_stand_in& server() {
  static std::unique_ptr<edgar_stand_in> running = std::make_unique<edgar_stand_in>();
  return *running;
}

void use_stand_in(int override_time) {
  qvxedgar_pref_s& settings = edgar_prefs::preferences();
  std::snprintf(settings.filer_token, sizeof settings.filer_token, "%s", server().token("filer").c_str());
  std::snprintf(settings.agent_cik, sizeof settings.agent_cik, "0000123456");
  std::snprintf(settings.api_cache_path, sizeof settings.api_cache_path, "%s",
                (server().folder / "bench-cache").string().c_str());
  settings.api_rate_limit_mode = API_RATE_NONE;
  settings.api_cache_override = override_time;
  // Without caching, no earlier entry may answer either.
  if (override_time == 0) std::filesystem::remove_all(server().folder / "bench-cache");
}

int status_call() {
  sec_api api;
  api.set_end_point(server().end_point().c_str());
  api.run_system_status();
  return api.get_state();
}

void BM_status_from_cache(benchmark::State& state) {
  if (!server().ready()) return state.SkipWithError("the stand-in did not start");
  use_stand_in(3600);
  status_call();  // fills the cache
  for (auto _ : state) benchmark::DoNotOptimize(status_call());
}
BENCHMARK(BM_status_from_cache);

void BM_status_round_trip(benchmark::State& state) {
  if (!server().ready()) return state.SkipWithError("the stand-in did not start");
  use_stand_in(0);
  for (auto _ : state) benchmark::DoNotOptimize(status_call());
}
BENCHMARK(BM_status_round_trip)->Unit(benchmark::kMillisecond);

// The full section with every credential set, read and written.
void BM_settings_read_and_write(benchmark::State& state) {
  qvxedgar_options& options = qvxedgar_shell::options();
  options.set_defaults();
  qvxedgar_pref_s& block = edgar_prefs::preferences();
  std::snprintf(block.cik, sizeof block.cik, "0000123456");
  std::snprintf(block.ccc, sizeof block.ccc, "ab1#cd2$");
  std::snprintf(block.en_username, sizeof block.en_username, "filer@example.com");
  std::snprintf(block.filer_token, sizeof block.filer_token, "%s", std::string(900, 'f').c_str());
  std::snprintf(block.user_token, sizeof block.user_token, "%s", std::string(900, 'u').c_str());
  xStringPool first;
  options.get_parameters(&first);
  const std::string text(first.get_string_pointer(0), static_cast<size_t>(first.get_pool_size()));
  for (auto _ : state) {
    options.set_parameters(text.c_str());
    xStringPool pool;
    options.get_parameters(&pool);
    benchmark::DoNotOptimize(pool.get_pool_size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()) * 2);
}
BENCHMARK(BM_settings_read_and_write)->Iterations(10000);

}  // namespace

BENCHMARK_MAIN();
