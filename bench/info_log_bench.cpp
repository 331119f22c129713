// The information pane's log model filled with messages and exported as
// CSV, as bench/info_log_vs_python.sh times Python's csv.writer writing the
// same rows: message n is "Message n about field Fn", an error on every
// seventh, with a target file of one of sixteen names.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

void fill(info_view_log* model, int count) {
  char target[64];
  for (int i = 0; i < count; ++i) {
    iv_index_entry_s entry{};
    entry.type = i % 7 == 0 ? IV_TYPE_ERROR : IV_TYPE_INFO;
    entry.start_line = i;
    entry.end_line = i;
    std::snprintf(target, sizeof target, "/data/filing/part%02d.htm", i % 16);
    entry.target = target;
    model->add_printf(&entry, "Message %d about field F%d", i, i % 100);
  }
}

void BM_info_log_add_and_export_csv(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  size_t bytes = 0;
  for (auto _ : state) {
    info_view_log model;
    fill(&model, count);
    xStringPool csv;
    if (model.export_csv(&csv) < 0) state.SkipWithError("export failed");
    bytes = static_cast<size_t>(csv.get_pool_size());
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_info_log_add_and_export_csv)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
