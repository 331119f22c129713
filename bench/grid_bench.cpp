// The data grid filled with 100,000 rows of 5 cells, by its CSV import
// (message 3172) and row by row (insert_row), against the same rows
// appended to a QStandardItemModel shown by a QTableView. Run with
// QT_QPA_PLATFORM=offscreen; the ratios are printed last.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QList>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableView>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int ROWS = 100000;
constexpr int CELLS = 5;

std::string cell_text(int row, int column) { return "r" + std::to_string(row) + "c" + std::to_string(column); }

const std::string& csv_table() {
  static const std::string text = [] {
    std::string out;
    for (int r = 0; r < ROWS; ++r) {
      for (int c = 0; c < CELLS; ++c) out += (c ? "," : "") + cell_text(r, c);
      out += "\r\n";
    }
    return out;
  }();
  return text;
}

const std::vector<std::string>& texts() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> out;
    out.reserve(size_t(ROWS) * CELLS);
    for (int r = 0; r < ROWS; ++r)
      for (int c = 0; c < CELLS; ++c) out.push_back(cell_text(r, c));
    return out;
  }();
  return all;
}

HWND make_grid() {
  dialog_module::register_window_classes();
  return CreateWindowExA(0, "data_control", "", WS_CHILD, 0, 0, 400, 300, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

std::map<std::string, double>& seconds() {
  static std::map<std::string, double> held;
  return held;
}

void BM_GridCsvImport(benchmark::State& state) {
  const std::string& text = csv_table();
  for (auto _ : state) {
    HWND grid = make_grid();
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(SendMessageA(grid, 3172, 0, reinterpret_cast<LPARAM>(text.c_str())));
    seconds()["csv"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    DestroyWindow(grid);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GridCsvImport)->Unit(benchmark::kMillisecond);

void BM_GridInsertRow(benchmark::State& state) {
  const std::vector<std::string>& all = texts();
  for (auto _ : state) {
    HWND grid = make_grid();
    data_control* object = data_control::from_window(grid);
    auto start = std::chrono::steady_clock::now();
    ds_cell_s cells[CELLS];
    for (int r = 0; r < ROWS; ++r) {
      for (int c = 0; c < CELLS; ++c) {
        cells[c] = ds_cell_s{};
        const std::string& t = all[size_t(r) * CELLS + c];
        cells[c].text = const_cast<char*>(t.c_str());
        cells[c].text_length = static_cast<uint32_t>(t.size());
      }
      object->insert_row(-1, cells, CELLS);
    }
    seconds()["insert"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    DestroyWindow(grid);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GridInsertRow)->Unit(benchmark::kMillisecond);

void BM_QtAppendRow(benchmark::State& state) {
  const std::vector<std::string>& all = texts();
  for (auto _ : state) {
    QStandardItemModel model(0, CELLS);
    QTableView view;
    view.setModel(&model);
    auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < ROWS; ++r) {
      QList<QStandardItem*> row;
      row.reserve(CELLS);
      for (int c = 0; c < CELLS; ++c) row.append(new QStandardItem(QString::fromUtf8(all[size_t(r) * CELLS + c])));
      model.appendRow(row);
    }
    seconds()["qt"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    view.setModel(nullptr);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_QtAppendRow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int qt_argc = 1;
  static char name[] = "grid_bench";
  static char* qt_argv[] = {name, nullptr};
  QApplication app(qt_argc, qt_argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  auto& s = seconds();
  if (s.count("qt") && s["qt"] > 0) {
    if (s.count("csv")) std::printf("grid CSV import / Qt appendRow: %.2f\n", s["csv"] / s["qt"]);
    if (s.count("insert")) std::printf("grid insert_row / Qt appendRow: %.2f\n", s["insert"] / s["qt"]);
  }
  return 0;
}
