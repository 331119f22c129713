// The data grid filled with 100,000 rows of 5 cells, by its CSV import
// (message 3172), row by row (insert_row) and as a list box (LB_ADDSTRING),
// against the same rows appended to a QStandardItemModel shown by a
// QTableView; sorting those rows by a text-numeric column against a
// QSortFilterProxyModel, and LB_FINDSTRING wrapping round against
// QAbstractItemModel::match. Run with QT_QPA_PLATFORM=offscreen; the ratios
// are printed last.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QList>
#include <QSortFilterProxyModel>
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
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Runs the same filling, sorting and searching work on the grid and on Qt's item models, with
// identical cell texts on both sides. Each benchmark times its core step with a steady clock and
// leaves the result under a fixed key in seconds(), where a later run overwrites an earlier one.
// After the benchmarks have run, main divides the pairs of keys into ratios. The cell texts are
// built on first use and then kept, so building them falls outside the loops.
constexpr int ROWS = 100000;
constexpr int CELLS = 5;

// Row 1, column 2 gives "r1c2". Numbers are not padded, so in plain text order "r10c1" comes
// before "r2c1", while a numeric comparison puts row 2 first.
std::string cell_text(int row, int column) { return "r" + std::to_string(row) + "c" + std::to_string(column); }

// The cells hold letters and digits only, so the commas need no quoting. The first line is
// "r0c0,r0c1,r0c2,r0c3,r0c4" and ends in CR LF, as does every other.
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

// All cells in one flat list, row after row: row 2, column 3 is at 2 * 5 + 3 = 13. The list is
// never changed once built, so pointers to its strings stay valid until the program ends.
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

// The window class has to be registered before a window can be created by its name. HWND_MESSAGE
// as parent asks for a message-only window, which is not shown, so painting stays out of these
// figures. The caller destroys the window.
HWND make_grid() {
  dialog_module::register_window_classes();
  return CreateWindowExA(0, "data_control", "", WS_CHILD, 0, 0, 400, 300, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

// A key exists only once its benchmark has run, which is how main tells the ones left out by a
// filter.
std::map<std::string, double>& seconds() {
  static std::map<std::string, double> held;
  return held;
}

void BM_GridCsvImport(benchmark::State& state) {
  const std::string& text = csv_table();
  for (auto _ : state) {
    HWND grid = make_grid();
    // Starts after the window is made, so the ratio leaves out window creation, which the
    // library's own figure includes.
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
        // Clears whatever the previous row left in this reused cell before the text is set.
        cells[c] = ds_cell_s{};
        const std::string& t = all[size_t(r) * CELLS + c];
        // The field is a plain char pointer, hence the cast. It points into the constant strings
        // of texts(), so nothing may write through it.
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
    // With the view attached, each appended row also notifies the view, so Qt's figure covers
    // model and view together.
    view.setModel(&model);
    auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < ROWS; ++r) {
      QList<QStandardItem*> row;
      row.reserve(CELLS);
      for (int c = 0; c < CELLS; ++c) row.append(new QStandardItem(QString::fromUtf8(all[size_t(r) * CELLS + c])));
      // The model takes ownership of the items, so they are not deleted here.
      model.appendRow(row);
    }
    seconds()["qt"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    view.setModel(nullptr);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_QtAppendRow)->Unit(benchmark::kMillisecond);

// A grid of the rows added as list-box items (tab-separated).
HWND filled_grid(double* elapsed) {
  const std::vector<std::string>& all = texts();
  HWND grid = make_grid();
  // The shared texts and the window are ready by now, so the time covers joining the cells and
  // sending the messages.
  auto start = std::chrono::steady_clock::now();
  std::string row;
  for (int r = 0; r < ROWS; ++r) {
    row.clear();
    for (int c = 0; c < CELLS; ++c) row += (c ? "\t" : "") + all[size_t(r) * CELLS + c];
    SendMessageA(grid, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
  }
  // Callers that only need a filled grid pass null and get no time.
  if (elapsed) *elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return grid;
}

void BM_GridAddString(benchmark::State& state) {
  for (auto _ : state) {
    double elapsed = 0;
    HWND grid = filled_grid(&elapsed);
    seconds()["addstring"] = elapsed;
    state.PauseTiming();
    DestroyWindow(grid);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GridAddString)->Unit(benchmark::kMillisecond);

void BM_GridSortTextNumeric(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // A new grid for each run, because the sort reorders the rows and a second run would otherwise
    // start from sorted ones.
    HWND grid = filled_grid(nullptr);
    data_control* object = data_control::from_window(grid);
    // Has to come before column_store() is indexed below, which relies on an entry for column 1.
    object->sheet->column_array_alloc(0);
    object->sheet->column_store()[1].flags |= 0x30000;  // text-numeric
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(object->column_sort(1, 1));
    seconds()["sort"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    DestroyWindow(grid);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GridSortTextNumeric)->Unit(benchmark::kMillisecond);

// The caller owns the returned model; both callers put it in a unique_ptr.
QStandardItemModel* qt_model() {
  const std::vector<std::string>& all = texts();
  auto* model = new QStandardItemModel(0, CELLS);
  for (int r = 0; r < ROWS; ++r) {
    QList<QStandardItem*> row;
    for (int c = 0; c < CELLS; ++c) row.append(new QStandardItem(QString::fromUtf8(all[size_t(r) * CELLS + c])));
    model->appendRow(row);
  }
  return model;
}

void BM_QtProxySort(benchmark::State& state) {
  std::unique_ptr<QStandardItemModel> model(qt_model());
  for (auto _ : state) {
    // The proxy sorts its own mapping and leaves the source model as it was, so one model serves
    // all runs and a new proxy starts unsorted.
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(model.get());
    proxy.setSortCaseSensitivity(Qt::CaseInsensitive);
    auto start = std::chrono::steady_clock::now();
    // Strings are compared as text here, not by number: descending order begins with "r9c1", since
    // "c" sorts after any digit.
    proxy.sort(1, Qt::DescendingOrder);
    benchmark::DoNotOptimize(proxy.index(0, 1).data());
    seconds()["qt sort"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
}
BENCHMARK(BM_QtProxySort)->Unit(benchmark::kMillisecond);

// The last row's first cell, searched from the middle: the search wraps
// round to the top and runs on to the end.
void BM_GridFindString(benchmark::State& state) {
  HWND grid = filled_grid(nullptr);
  // Gives "r49999c0" and a tab, the separator filled_grid puts after the first cell. That row lies
  // just above start row 50000, so a downward search passes nearly the whole list before it wraps
  // round to the match.
  const std::string wanted = cell_text(ROWS / 2 - 1, 0) + "\t";
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(SendMessageA(grid, LB_FINDSTRING, ROWS / 2, reinterpret_cast<LPARAM>(wanted.c_str())));
    seconds()["find"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  DestroyWindow(grid);
}
BENCHMARK(BM_GridFindString)->Unit(benchmark::kMillisecond);

void BM_QtMatch(benchmark::State& state) {
  std::unique_ptr<QStandardItemModel> model(qt_model());
  const QString wanted = QString::fromUtf8(cell_text(ROWS / 2 - 1, 0));
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    // Starts at row 50000 and stops at the first hit. Row 49999 is the last one reached after
    // wrapping, so all 100,000 cells of column 0 are compared.
    benchmark::DoNotOptimize(model->match(model->index(ROWS / 2, 0), Qt::DisplayRole, wanted, 1,
                                          Qt::MatchStartsWith | Qt::MatchWrap));
    seconds()["qt match"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
}
BENCHMARK(BM_QtMatch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The final 0 keeps a platform the caller has already set. It must precede the QApplication,
  // which picks its platform when constructed.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int qt_argc = 1;
  static char name[] = "grid_bench";
  // QApplication keeps referring to its argc and argv, so they are static; the real arguments go
  // to the benchmark library instead.
  static char* qt_argv[] = {name, nullptr};
  QApplication app(qt_argc, qt_argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  auto& s = seconds();
  // count() is asked first because operator[] would add a missing key with 0. A ratio above 1
  // means the grid took longer: 0.5 s against 0.25 s prints 2.00.
  if (s.count("qt") && s["qt"] > 0) {
    if (s.count("csv")) std::printf("grid CSV import / Qt appendRow: %.2f\n", s["csv"] / s["qt"]);
    if (s.count("insert")) std::printf("grid insert_row / Qt appendRow: %.2f\n", s["insert"] / s["qt"]);
    if (s.count("addstring")) std::printf("grid LB_ADDSTRING / Qt appendRow: %.2f\n", s["addstring"] / s["qt"]);
  }
  if (s.count("sort") && s.count("qt sort") && s["qt sort"] > 0)
    std::printf("grid text-numeric sort / Qt proxy sort: %.2f\n", s["sort"] / s["qt sort"]);
  if (s.count("find") && s.count("qt match") && s["qt match"] > 0)
    std::printf("grid LB_FINDSTRING / Qt match: %.2f\n", s["find"] / s["qt match"]);
  return 0;
}
