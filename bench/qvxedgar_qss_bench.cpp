// One QSS monitor cycle (master, pending, finished and active read, every
// list reread) over status files holding 10,000 finished filings, written by
// the stand-in service; bench/qvxedgar_qss_vs_python.sh compares it with a
// Python struct reader of the same files.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Modules/EDGAR/access/qss_status_files.h"
#include "Platform/file_handle.h"

namespace {

namespace fs = std::filesystem;

std::string status_folder() {
  static const std::string folder = [] {
    const fs::path path = fs::temp_directory_path() / "cadrel-qss-bench";
    fs::create_directories(path);
    const std::string line = "/usr/bin/python3 '" + std::string(QSS_STAND_IN) + "' write '" + path.string() +
                             "' running --finished 10000";
    if (std::system(line.c_str()) != 0) std::abort();
    return path.string();
  }();
  return folder;
}

void BM_QssCycle10000Finished(benchmark::State& state) {
  const std::string folder = status_folder();
  HANDLE files[4];
  const char* names[4] = {"master.bin", "active.bin", "pending.bin", "finished.bin"};
  for (int i = 0; i < 4; ++i) files[i] = platform::file_open((folder + "/" + names[i]).c_str(), false);
  qss_lists lists;
  lists.user_tag = "alice WS1";
  for (auto _ : state) {
    qss_file_source master(files[0]), active(files[1]), pending(files[2]), finished(files[3]);
    int32_t counters[2] = {0, 0};
    qss_status::read_master(master, lists, &counters[0], &counters[1]);
    qss_status::read_pending(pending, lists);
    qss_status::read_finished(finished, lists);
    qss_status::read_active(active, lists);
    benchmark::DoNotOptimize(lists.finished.size());
  }
  state.counters["finished_kept"] = static_cast<double>(lists.finished.size());
  for (HANDLE file : files) platform::file_close(file);
}
BENCHMARK(BM_QssCycle10000Finished)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
