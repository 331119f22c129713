// The font file list read from the fonts folder (or FONT_BENCH_FOLDER):
// every *.ttf's family and style names from its naming table, as
// bench/font_files_vs_fc_scan.sh compares with fc-scan.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "FrameWork/Font/tables/font_file_list.h"

namespace {

void BM_font_file_list_load(benchmark::State& state) {
  const char* folder = std::getenv("FONT_BENCH_FOLDER");
  int files = 0;
  for (auto _ : state) {
    font_file_list list;
    list.load_folder(folder ? folder : "/usr/share/fonts");
    files = list.get_count();
    benchmark::DoNotOptimize(files);
  }
  state.counters["fonts"] = files;
}
BENCHMARK(BM_font_file_list_load)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
