// The well-known namespace table: a load of the built-in list (the share of
// a program's start-up that it costs) and the look-ups that scan it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/Support/core/app_record.h"

namespace {

// Empty program and user folders, so the built-in list is read.
void use_built_in_list() {
  const std::string folder = (std::filesystem::temp_directory_path() / "wk_namespaces_bench/").string();
  std::filesystem::create_directories(folder);
  dll_control_s* app = support::app();
  std::snprintf(app->app_path, sizeof app->app_path, "%s", folder.c_str());
  std::snprintf(app->uad_path, sizeof app->uad_path, "%s", folder.c_str());
}

void BM_load_wk_namespaces(benchmark::State& state) {
  use_built_in_list();
  for (auto _ : state) {
    xbrl_dts::release_wk_namespaces();
    benchmark::DoNotOptimize(xbrl_dts::load_wk_namespaces());
  }
  state.counters["entries"] = xbrl_dts::wk_mem.used;
}
BENCHMARK(BM_load_wk_namespaces)->Unit(benchmark::kMicrosecond);

void BM_uri_to_namespace(benchmark::State& state) {
  use_built_in_list();
  xbrl_dts::load_wk_namespaces();
  uint32_t token = 0;
  for (auto _ : state) benchmark::DoNotOptimize(xbrl_dts::uri_to_namespace("http://fasb.org/us-gaap/2025", &token));
}
BENCHMARK(BM_uri_to_namespace);

}  // namespace

BENCHMARK_MAIN();
