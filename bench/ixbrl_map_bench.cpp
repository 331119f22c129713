// Inline XBRL speed: map_ixbrl_data of the Clorox 10-K (one parser pass
// with every fact's content read) and load_ixbrl of the same file into the
// XBRL model. bench/ixbrl_map_vs_lxml.sh times lxml's iterparse collecting
// the same elements and prints the ratio.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "FrameWork/SGML/ixbrl/ixbrl_support.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

std::string filing() {
  const char* path = std::getenv("CADREL_IXBRL_FILE");
  return path ? path : "/work/shared/data/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm";
}

void BM_MapIxbrlData(benchmark::State& state) {
  platform::ui_set_quiet(true);
  mapped_data document;
  if (document.map_file(filing().c_str(), 0) < 0) {
    state.SkipWithError("the filing cannot be read");
    return;
  }
  int entries = 0;
  for (auto _ : state) {
    ixbrl_support map;
    map.set_silent(1);
    if (map.map_ixbrl_data(&document) < 0) {
      state.SkipWithError("mapping failed");
      return;
    }
    entries = map.map_get_count();
    benchmark::DoNotOptimize(entries);
  }
  state.counters["entries"] = entries;
}
BENCHMARK(BM_MapIxbrlData)->Unit(benchmark::kMillisecond);

void BM_LoadIxbrl(benchmark::State& state) {
  platform::ui_set_quiet(true);
  int facts = 0;
  for (auto _ : state) {
    xbrl_model model;
    if (model.load_ixbrl(filing().c_str(), 0, nullptr, nullptr, 0, nullptr) < 0) {
      state.SkipWithError("loading failed");
      return;
    }
    facts = model.get_fact_count();
  }
  state.counters["facts"] = facts;
}
BENCHMARK(BM_LoadIxbrl)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
