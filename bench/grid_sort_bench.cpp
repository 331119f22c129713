// The grid's column sort by each sort type over 100,000 rows of 5 cells
// (mixed-case words, file names with numbers, integers, dates), against a
// QSortFilterProxyModel over the same values (typed: numbers as numbers,
// dates as QDate) and against sort(1) on the same column (-f, -V, -n). Then
// the operations that could grow with the square of the rows: LB_INSERTSTRING
// at row 0, LB_SETSEL row by row and for all rows, and a sort that carries a
// whole-list selection; each is timed at several sizes, so that the growth
// shows. Run with QT_QPA_PLATFORM=offscreen; the ratios (of processor
// times) are printed last.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QList>
#include <QSortFilterProxyModel>
#include <QStandardItem>
#include <QStandardItemModel>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int ROWS = 100000;
constexpr int CELLS = 5;

struct row_values {
  std::string word, file, number, date;
  int number_value;
  int year, month, day;
};

const std::vector<row_values>& values() {
  static const std::vector<row_values> all = [] {
    std::mt19937 random(20261220);
    std::vector<row_values> out(ROWS);
    for (row_values& v : out) {
      const int length = 6 + static_cast<int>(random() % 5);
      for (int i = 0; i < length; ++i) {
        const char letter = static_cast<char>('a' + random() % 26);
        v.word += (random() & 1) ? static_cast<char>(letter - 32) : letter;
      }
      v.file = "file" + std::to_string(random() % 1000000);
      v.number_value = static_cast<int>(random() % 2000001) - 1000000;
      v.number = std::to_string(v.number_value);
      v.year = 1990 + static_cast<int>(random() % 40), v.month = 1 + static_cast<int>(random() % 12);
      v.day = 1 + static_cast<int>(random() % 28);
      v.date = std::to_string(v.month) + "/" + std::to_string(v.day) + "/" + std::to_string(v.year);
    }
    return out;
  }();
  return all;
}

std::string row_text(const row_values& v) { return v.word + "\t" + v.file + "\t" + v.number + "\t" + v.date + "\tx"; }

HWND make_grid() {
  dialog_module::register_window_classes();
  return CreateWindowExA(0, "data_control", "", WS_CHILD, 0, 0, 400, 300, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

HWND filled_grid(int rows) {
  HWND grid = make_grid();
  const std::vector<row_values>& all = values();
  for (int r = 0; r < rows; ++r) {
    const std::string text = row_text(all[static_cast<size_t>(r)]);
    SendMessageA(grid, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  return grid;
}

std::map<std::string, double>& seconds() {
  static std::map<std::string, double> held;
  return held;
}

// Processor time: the machine these figures come from is shared, and its
// load stretches wall time.
double cpu_now() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }
double since(double start) { return cpu_now() - start; }

// The sort types, with the column each sorts and its name in the figures.
struct sort_case {
  const char* name;
  int column;
  uint32_t type;
};
const sort_case SORTS[] = {{"text", 0, 0x10000},    {"no case", 0, 0x20000}, {"text-numeric", 1, 0x30000},
                           {"numeric", 2, 0x40000}, {"date", 3, 0x50000}};

void BM_GridSort(benchmark::State& state) {
  const sort_case& k = SORTS[state.range(0)];
  state.SetLabel(k.name);
  for (auto _ : state) {
    state.PauseTiming();
    HWND grid = filled_grid(ROWS);
    data_control* object = data_control::from_window(grid);
    object->sheet->column_array_alloc(0);
    object->sheet->column_store()[static_cast<size_t>(k.column)].flags |= k.type;
    state.ResumeTiming();
    const double start = cpu_now();
    benchmark::DoNotOptimize(object->column_sort(k.column, 0));
    seconds()[std::string("grid ") + k.name] = since(start);
    state.PauseTiming();
    DestroyWindow(grid);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GridSort)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The same values typed for Qt's own comparison: strings, numbers and dates.
QStandardItemModel* qt_model() {
  auto* model = new QStandardItemModel(0, CELLS);
  for (const row_values& v : values()) {
    QList<QStandardItem*> row;
    row.append(new QStandardItem(QString::fromUtf8(v.word)));
    row.append(new QStandardItem(QString::fromUtf8(v.file)));
    auto* number = new QStandardItem;
    number->setData(v.number_value, Qt::DisplayRole);
    row.append(number);
    auto* date = new QStandardItem;
    date->setData(QDate(v.year, v.month, v.day), Qt::DisplayRole);
    row.append(date);
    row.append(new QStandardItem(QStringLiteral("x")));
    model->appendRow(row);
  }
  return model;
}

void BM_QtProxySort(benchmark::State& state) {
  const sort_case& k = SORTS[state.range(0)];
  state.SetLabel(k.name);
  std::unique_ptr<QStandardItemModel> model(qt_model());
  for (auto _ : state) {
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(model.get());
    proxy.setSortCaseSensitivity(k.type == 0x10000 ? Qt::CaseSensitive : Qt::CaseInsensitive);
    const double start = cpu_now();
    proxy.sort(k.column, Qt::AscendingOrder);
    benchmark::DoNotOptimize(proxy.index(0, k.column).data());
    seconds()[std::string("qt ") + k.name] = since(start);
  }
}
BENCHMARK(BM_QtProxySort)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// sort(1) on the column's values, in the C locale; dates have no sort(1)
// form and are left out.
void BM_SortTool(benchmark::State& state) {
  const sort_case& k = SORTS[state.range(0)];
  static const char* const options[] = {"", "-f", "-V", "-n"};
  state.SetLabel(k.name);
  const std::string file = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/grid_sort_bench_" +
                           std::to_string(std::random_device{}()) + ".txt";
  {
    std::ofstream out(file);
    for (const row_values& v : values()) out << (k.column == 0 ? v.word : k.column == 1 ? v.file : v.number) << '\n';
  }
  // The shell's time keyword gives sort's own processor time.
  const std::string command = std::string("bash -c 'TIMEFORMAT=\"%3U %3S\"; { time LC_ALL=C sort ") +
                              options[state.range(0)] + " \"" + file + "\" > /dev/null; } 2>&1'";
  for (auto _ : state) {
    FILE* pipe = popen(command.c_str(), "r");
    double user = 0, system = 0;
    if (!pipe || std::fscanf(pipe, "%lf %lf", &user, &system) != 2) state.SkipWithError("sort failed");
    if (pipe) pclose(pipe);
    seconds()[std::string("sort ") + k.name] = user + system;
    state.counters["sort cpu ms"] = (user + system) * 1000;
  }
  std::remove(file.c_str());
}
BENCHMARK(BM_SortTool)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// ---- Growth ----

// Rows inserted one by one at the top, against the same rows appended.
void BM_GridInsertAtTop(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const std::vector<row_values>& all = values();
  for (auto _ : state) {
    HWND grid = make_grid();
    const double start = cpu_now();
    for (int r = 0; r < rows; ++r) {
      const std::string text = row_text(all[static_cast<size_t>(r)]);
      SendMessageA(grid, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    seconds()["insert at top " + std::to_string(rows)] = since(start);
    state.PauseTiming();
    DestroyWindow(grid);
    state.ResumeTiming();
  }
  state.SetComplexityN(rows);
}
BENCHMARK(BM_GridInsertAtTop)->Arg(25000)->Arg(50000)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_GridAppend(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const double start = cpu_now();
    HWND grid = filled_grid(rows);
    seconds()["append " + std::to_string(rows)] = since(start);
    state.PauseTiming();
    DestroyWindow(grid);
    state.ResumeTiming();
  }
  state.SetComplexityN(rows);
}
BENCHMARK(BM_GridAppend)->Arg(25000)->Arg(50000)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);

// Multiple row selection: every row selected by its own LB_SETSEL.
void BM_GridSetSelEach(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  HWND grid = filled_grid(rows);
  SendMessageA(grid, 3372, 0, 0x1000);
  for (auto _ : state) {
    SendMessageA(grid, LB_SETSEL, 0, -1);
    const double start = cpu_now();
    for (int r = 0; r < rows; ++r) SendMessageA(grid, LB_SETSEL, 1, r);
    seconds()["setsel each " + std::to_string(rows)] = since(start);
  }
  state.SetComplexityN(rows);
  DestroyWindow(grid);
}
BENCHMARK(BM_GridSetSelEach)->Arg(5000)->Arg(10000)->Arg(20000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_GridSetSelAll(benchmark::State& state) {
  HWND grid = filled_grid(ROWS);
  SendMessageA(grid, 3372, 0, 0x1000);
  for (auto _ : state) {
    const double start = cpu_now();
    SendMessageA(grid, LB_SETSEL, 1, -1);
    seconds()["setsel all"] = since(start);
    SendMessageA(grid, LB_SETSEL, 0, -1);
  }
  DestroyWindow(grid);
}
BENCHMARK(BM_GridSetSelAll)->Unit(benchmark::kMillisecond);

// A sort that carries the selection of every row with it, against the same
// sort with nothing selected.
void BM_GridSortSelected(benchmark::State& state) {
  const bool selected = state.range(0) != 0;
  state.SetLabel(selected ? "all rows selected" : "nothing selected");
  for (auto _ : state) {
    state.PauseTiming();
    HWND grid = filled_grid(ROWS);
    data_control* object = data_control::from_window(grid);
    object->sheet->column_array_alloc(0);
    object->sheet->row_array_alloc(0);
    object->sheet->column_store()[2].flags |= 0x40000;
    SendMessageA(grid, 3372, 0, 0x1000);
    if (selected) SendMessageA(grid, LB_SETSEL, 1, -1);
    state.ResumeTiming();
    const double start = cpu_now();
    benchmark::DoNotOptimize(object->column_sort(2, 0));
    seconds()[selected ? "sort selected" : "sort unselected"] = since(start);
    state.PauseTiming();
    DestroyWindow(grid);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GridSortSelected)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int qt_argc = 1;
  static char name[] = "grid_sort_bench";
  static char* qt_argv[] = {name, nullptr};
  QApplication app(qt_argc, qt_argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  auto& s = seconds();
  auto ratio = [&](const std::string& label, const std::string& a, const std::string& b) {
    if (s.count(a) && s.count(b) && s[b] > 0) std::printf("%s: %.2f\n", label.c_str(), s[a] / s[b]);
  };
  for (const sort_case& k : SORTS) {
    ratio(std::string("grid ") + k.name + " sort / Qt proxy sort", std::string("grid ") + k.name,
          std::string("qt ") + k.name);
    ratio(std::string("grid ") + k.name + " sort / sort(1)", std::string("grid ") + k.name,
          std::string("sort ") + k.name);
  }
  ratio("insert at top, 100,000 / 50,000 rows", "insert at top 100000", "insert at top 50000");
  ratio("insert at top / append, 100,000 rows", "insert at top 100000", "append 100000");
  ratio("LB_SETSEL each, 20,000 / 10,000 rows", "setsel each 20000", "setsel each 10000");
  ratio("sort with every row selected / with none", "sort selected", "sort unselected");
  return 0;
}
