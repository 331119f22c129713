// The workbook writer over a data sheet of 100,000 rows of 10 columns: a
// text, a repeated word, a number cell with decimals, a bold styled cell
// and six distinct numbers per row, written as one XLSX file.
// bench/xlsx_vs_peers.sh compares it with python3-xlsxwriter and openpyxl.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Translate/exchange/export_xlsx.h"

namespace {

constexpr int XLSX_BENCH_ROWS = 100000;
constexpr int XLSX_BENCH_COLUMNS = 10;

data_sheet* xlsx_bench_sheet() {
  static data_sheet* sheet = [] {
    auto* made = new data_sheet;
    made->initialize_sheet();
    made->set_sheet_size(XLSX_BENCH_COLUMNS, XLSX_BENCH_ROWS, 0);
    ds_style_info_s bold{};
    bold.text_color = 0xFF000000u;
    bold.background_color = 0xFF000000u;
    bold.font_style_bits = 1;
    const int bold_style = made->style_add_record(&bold);
    static const char* const words[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot"};
    char text[64];
    for (int r = 0; r < XLSX_BENCH_ROWS; ++r) {
      std::snprintf(text, sizeof text, "row %d", r);
      made->set_cell_text(r, 0, text);
      made->set_cell_text(r, 1, words[r % 6]);
      std::snprintf(text, sizeof text, "%d.%02d", r * 7, r % 100);
      made->set_cell_text(r, 2, text);
      made->set_cell_type(r, 2, 14);
      made->set_cell_text(r, 3, words[(r / 6) % 6]);
      made->set_cell_style_index(r, 3, bold_style);
      for (int c = 4; c < XLSX_BENCH_COLUMNS; ++c) {
        std::snprintf(text, sizeof text, "%d", r * c);
        made->set_cell_text(r, c, text);
        made->set_cell_type(r, c, 14);
      }
    }
    return made;
  }();
  return sheet;
}

void BM_ExportWorkbook(benchmark::State& state) {
  data_sheet* sheet = xlsx_bench_sheet();
  const std::string file = (std::filesystem::temp_directory_path() / "xlsx_bench.xlsx").string();
  for (auto _ : state) {
    export_xlsx writer;
    writer.add_sheet("Data", sheet, 0);
    if (writer.export_data(file.c_str(), nullptr) < 0) state.SkipWithError("export failed");
  }
  state.counters["cells"] = XLSX_BENCH_ROWS * XLSX_BENCH_COLUMNS;
  std::filesystem::remove(file);
}
BENCHMARK(BM_ExportWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
