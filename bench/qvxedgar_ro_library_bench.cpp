// The reporting-owner library over 100,000 relations of 20,000 owners: the
// CSV import of one row per relation in the export's form
// (bench/ro_import_vs_python.sh hands the same rows to Python's csv module
// and dicts keyed the same way), and the data file's save and load.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/shell/libraries/ro_library.h"

namespace {

int ro_bench_quiet_box(mb::mb_control_s*) { return mb::IDOK; }

// The rows the Python script writes too: 20,000 owners of 5 relations.
std::string ro_bench_rows() {
  std::string text = std::string(ro_library::EXPORT_HEADER) + "\r\n";
  char line[512];
  for (int o = 1; o <= 20000; ++o)
    for (int r = 0; r < 5; ++r) {
      std::snprintf(line, sizeof line,
                    "%010d,ccc%05d,\"Owner%d, Pat\",%d Main St,,Springfield,IL,62701,%010d,Issuer %d,%s,%s,%s,N,"
                    "Officer %d,,Pat Owner%d,T%d\r\n",
                    o, o % 100000, o, o, 1000000 + (o * 7 + r) % 5000, (o * 7 + r) % 5000, r == 0 ? "Y" : "N",
                    r == 1 ? "Y" : "N", r == 2 ? "Y" : "N", r, o, (o * 7 + r) % 5000);
      text += line;
    }
  return text;
}

void BM_RoImportCsv100k(benchmark::State& state) {
  mb::set_dialog_runner(ro_bench_quiet_box);
  static const std::string rows = ro_bench_rows();
  for (auto _ : state) {
    ro_library lib;
    lib.silent = 1;
    benchmark::DoNotOptimize(lib.import_csv(rows.c_str(), 0));
    int relations = 0;
    for (const ro_owner_s& o : lib.owners) relations += o.relation_count;
    if (lib.owners.size() != 20000 || relations != 100000) state.SkipWithError("rows lost");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(rows.size()));
}
BENCHMARK(BM_RoImportCsv100k)->Unit(benchmark::kMillisecond);

// Save and load of the imported library through a library folder.
void BM_RoSaveAndLoad100k(benchmark::State& state) {
  mb::set_dialog_runner(ro_bench_quiet_box);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ro_library_bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  qvxedgar_pref_s& prefs = edgar_prefs::preferences();
  std::memset(prefs.library_path, 0, sizeof prefs.library_path);
  std::strncpy(prefs.library_path, folder.string().c_str(), sizeof prefs.library_path - 1);
  static const std::string rows = ro_bench_rows();
  for (auto _ : state) {
    ro_library lib;
    lib.silent = 1;
    lib.open(1, 1);
    lib.import_csv(rows.c_str(), 1);
    lib.modified = 1;
    lib.close();
    lib.open(0, 1);
    if (lib.owners.size() != 20000) state.SkipWithError("owners lost");
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RoSaveAndLoad100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
