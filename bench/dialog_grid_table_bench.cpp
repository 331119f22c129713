// DataControlGetTable over a grid of 100,000 rows of 5 cells in an open
// script dialog (the script's table of texts built from the grid's sheet),
// against Python's csv module reading the same rows as CSV text into a list
// of lists (python3 times its own reading). Both sides count processor
// time, which a loaded machine does not stretch. Run with
// QT_QPA_PLATFORM=offscreen; the ratio is printed last.
#include <benchmark/benchmark.h>

// The engine's headers come before <random>, whose C library log() would
// hide the engine's log class from them.
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "FrameWork/Dialog/grid/dialog_module.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/dialog_template_builder.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int ROWS = 100000;
constexpr int CELLS = 5;
constexpr int GRID_ID = 101;

const std::string& csv_rows() {
  static const std::string text = [] {
    std::string out;
    for (int r = 0; r < ROWS; ++r) {
      for (int c = 0; c < CELLS; ++c) out += (c ? "," : "") + ("r" + std::to_string(r) + "c" + std::to_string(c));
      out += "\r\n";
    }
    return out;
  }();
  return text;
}

INT_PTR quiet_procedure(HWND, UINT, WPARAM, LPARAM) { return 0; }

double grid_seconds = 0, python_seconds = 0;

void BM_DataControlGetTable(benchmark::State& state) {
  dialog_module::register_window_classes();
  win::testing::template_builder t{WS_POPUP | WS_CAPTION, 0, 0, 300, 200, u"Grid", 8, u"DejaVu Sans"};
  t.control(u"data_control", u"", GRID_ID, WS_CHILD | WS_VISIBLE | WS_BORDER, 5, 5, 280, 180);
  HWND dialog = CreateDialogIndirectParamA(nullptr, t.get(), nullptr, quiet_procedure, 0);
  SendDlgItemMessageA(dialog, GRID_ID, 3172, 0, reinterpret_cast<LPARAM>(csv_rows().c_str()));
  script s;
  s.current_dialog_window = dialog;
  auto call = std::make_unique<sp_call_s>();
  for (auto _ : state) {
    std::memset(call.get(), 0, sizeof(sp_call_s));
    call->parameter[0].type = VP_BASE_INTEGER;
    call->parameter[0].integer_value = GRID_ID;
    const std::clock_t start = std::clock();
    benchmark::DoNotOptimize(dialog_module::sk_data_control_get_table(&s, call.get()));
    const double took = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    if (grid_seconds == 0 || took < grid_seconds) grid_seconds = took;  // the best turn, as Python reports
    state.PauseTiming();
    s.working_pool()->reset();
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(SendDlgItemMessageA(dialog, GRID_ID, LB_GETCOUNT, 0, 0));
  DestroyWindow(dialog);
}
BENCHMARK(BM_DataControlGetTable)->Unit(benchmark::kMillisecond);

// Python's csv.reader over the same text, read into a list of rows; the
// script prints its best processor time of five in seconds.
void BM_PythonCsv(benchmark::State& state) {
  const std::string file = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                           "/dialog_grid_table_bench_" + std::to_string(std::random_device{}()) + ".csv";
  {
    std::ofstream out(file, std::ios::binary);
    out << csv_rows();
  }
  const std::string command =
      "python3 -c \"import csv, io, sys, time\n"
      "text = open(sys.argv[1], newline='').read()\n"
      "best = 1e9\n"
      "for _ in range(5):\n"
      "    start = time.process_time()\n"
      "    rows = list(csv.reader(io.StringIO(text)))\n"
      "    best = min(best, time.process_time() - start)\n"
      "print(best)\" '" + file + "'";
  for (auto _ : state) {
    FILE* pipe = popen(command.c_str(), "r");
    double seconds = 0;
    if (!pipe || std::fscanf(pipe, "%lf", &seconds) != 1) state.SkipWithError("python3 failed");
    if (pipe) pclose(pipe);
    python_seconds = seconds;
    state.counters["python ms"] = seconds * 1000;
  }
  std::remove(file.c_str());
}
BENCHMARK(BM_PythonCsv)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (grid_seconds > 0 && python_seconds > 0)
    std::printf("DataControlGetTable / Python csv.reader: %.2f\n", grid_seconds / python_seconds);
  return 0;
}
