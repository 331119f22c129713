// The CIK library over 100,000 entries: a CSV import of that many rows
// (bench/cik_import_vs_python.sh hands the same rows to Python's csv module
// into a dict), and the data file's save and load.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "FrameWork/Database/tables/data_table.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/shell/libraries/cik_library.h"

namespace {

int bench_quiet_box(mb::mb_control_s*) { return mb::IDOK; }

// The rows the Python script writes too: the same header and fields.
std::string bench_rows(int count) {
  std::string text = "CIK,Entry Name,Street 1,City,State,Zip,Contact Phone,File Number,Grouping\r\n";
  char line[256];
  for (int i = 1; i <= count; ++i) {
    std::snprintf(line, sizeof line, "%010d,\"Company %d, Inc.\",%d Main Street,Springfield,IL,62701,202-555-%04d,333-%05d,Group %d\r\n",
                  i, i, i % 1000, i % 10000, i % 100000, i % 50);
    text += line;
  }
  return text;
}

void BM_CikImportCsv100k(benchmark::State& state) {
  mb::set_dialog_runner(bench_quiet_box);
  static const std::string rows = bench_rows(100000);
  for (auto _ : state) {
    cik_library lib;
    lib.silent = 1;
    benchmark::DoNotOptimize(lib.import_csv(rows.c_str(), 0));
    if (lib.entries.size() != 100000) state.SkipWithError("rows lost");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(rows.size()));
}
BENCHMARK(BM_CikImportCsv100k)->Unit(benchmark::kMillisecond);

// The share of the import that builds the table of the same rows.
void BM_CikImportTableOnly100k(benchmark::State& state) {
  static const std::string rows = bench_rows(100000);
  for (auto _ : state) {
    xStringPool pool;
    pool.set_pool_pointer(const_cast<char*>(rows.c_str()), static_cast<int>(rows.size()), static_cast<int>(rows.size()) + 1);
    data_table table;
    benchmark::DoNotOptimize(table.create_table_from_csv(&pool, nullptr, nullptr));
    pool.set_pool_pointer(nullptr, 0, 0);
  }
}
BENCHMARK(BM_CikImportTableOnly100k)->Unit(benchmark::kMillisecond);

// Save and load of 100,000 entries through the library folder.
void BM_CikSaveAndLoad100k(benchmark::State& state) {
  mb::set_dialog_runner(bench_quiet_box);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "cik_library_bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  qvxedgar_pref_s& prefs = edgar_prefs::preferences();
  std::strncpy(prefs.library_path, folder.c_str(), sizeof prefs.library_path - 1);
  static const std::string rows = bench_rows(100000);
  size_t bytes = 0;
  for (auto _ : state) {
    cik_library lib;
    lib.silent = 1;
    lib.open(1, 0);
    lib.import_csv(rows.c_str(), 1);
    lib.modified = 1;
    lib.close();
    cik_library reader;
    reader.open(0, 1);
    if (reader.entries.size() != 100000) state.SkipWithError("entries lost");
    bytes = std::filesystem::file_size(folder / "cikdata.bin");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes) * 2);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CikSaveAndLoad100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
