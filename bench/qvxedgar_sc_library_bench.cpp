// The series and class library over 50,000 classes in 500 trusts: the CSV
// import of one row per class in the series table's export form
// (bench/sc_import_vs_python.sh hands the same rows to Python's csv module
// and dicts keyed the same way), the data file's save and load, and the
// filling of the reader's tree (offscreen).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/shell/libraries/sc_library.h"
#include "Modules/EDGAR/shell/libraries/sc_tree.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

int sc_bench_quiet_box(mb::mb_control_s*) { return mb::IDOK; }

// The rows the Python script writes too: 500 trusts of 10 series of 10
// classes.
std::string sc_bench_rows() {
  std::string text = "Trust CIK,Trust Name,Series ID,Series Name,Class ID,Class Name,Ticker\r\n";
  char line[256];
  int series = 0, klass = 0;
  for (int t = 1; t <= 500; ++t)
    for (int s = 0; s < 10; ++s) {
      ++series;
      for (int c = 0; c < 10; ++c) {
        ++klass;
        std::snprintf(line, sizeof line, "%d,Trust %d,S%09d,Series %d,C%09d,Class %d,T%05d\r\n", t, t, series, series,
                      klass, klass, klass);
        text += line;
      }
    }
  return text;
}

void BM_ScImportCsv50k(benchmark::State& state) {
  mb::set_dialog_runner(sc_bench_quiet_box);
  static const std::string rows = sc_bench_rows();
  for (auto _ : state) {
    sc_library lib;
    lib.silent = 1;
    benchmark::DoNotOptimize(lib.import_csv(rows.c_str(), nullptr, 0, 1));
    if (lib.classes.size() != 50000 || lib.series.size() != 5000 || lib.trusts.size() != 500)
      state.SkipWithError("rows lost");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(rows.size()));
}
BENCHMARK(BM_ScImportCsv50k)->Unit(benchmark::kMillisecond);

// Save and load of the imported library through a library folder.
void BM_ScSaveAndLoad50k(benchmark::State& state) {
  mb::set_dialog_runner(sc_bench_quiet_box);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sc_library_bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  qvxedgar_pref_s& prefs = edgar_prefs::preferences();
  std::memset(prefs.library_path, 0, sizeof prefs.library_path);
  std::strncpy(prefs.library_path, folder.string().c_str(), sizeof prefs.library_path - 1);
  static const std::string rows = sc_bench_rows();
  for (auto _ : state) {
    sc_library lib;
    lib.silent = 1;
    lib.open(1, 1);
    lib.clear();
    lib.import_csv(rows.c_str(), nullptr, 0, 1);
    lib.modified = 1;
    lib.close();
    lib.open(0, 1);
    if (lib.classes.size() != 50000) state.SkipWithError("classes lost");
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ScSaveAndLoad50k)->Unit(benchmark::kMillisecond);

// The reader's whole tree of the imported library, with check boxes.
void BM_ScTreeFill50k(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  mb::set_dialog_runner(sc_bench_quiet_box);
  static const std::string rows = sc_bench_rows();
  sc_library lib;
  lib.silent = 1;
  lib.import_csv(rows.c_str(), nullptr, 0, 1);
  win::WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = win::DefWindowProcA;
  wc.lpszClassName = "sc_bench_page";
  win::RegisterClassExA(&wc);
  HWND page = win::CreateWindowExA(0, "sc_bench_page", "", win::WS_POPUP, 0, 0, 300, 300, nullptr, nullptr, nullptr,
                                   nullptr);
  HWND tree = win::CreateWindowExA(0, win::WC_TREEVIEW, "", win::WS_CHILD | win::TVS_HASBUTTONS, 0, 0, 280, 280, page,
                                   nullptr, nullptr, nullptr);
  if (tree == nullptr) {
    state.SkipWithError("no window layer");
    return;
  }
  for (auto _ : state) {
    sc_tree::fill(tree, lib, sc_tree::filter_s{}, sc_tree::BOX_UNCHECKED);
    if (win::SendMessageA(tree, win::TVM_GETCOUNT, 0, 0) != 55500) state.SkipWithError("items lost");
  }
  win::DestroyWindow(page);
}
BENCHMARK(BM_ScTreeFill50k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
