// Data sheets at size: CSV import and export and XML export and import of a
// sheet of 100,000 rows by 10 columns (1 million cells). bench/
// data_sheet_vs_python.sh compares the figures with Python's csv and
// xml.etree doing the same work.
#include <benchmark/benchmark.h>

#include <string>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/data_sheet_exchange.h"

namespace {

constexpr int ROWS = 100000;
constexpr int COLUMNS = 10;

// The same cells as the Python side makes: words, numbers, quotes, commas.
const std::string& csv_text() {
  static const std::string text = [] {
    std::string t;
    for (int r = 0; r < ROWS; ++r) {
      for (int c = 0; c < COLUMNS; ++c) {
        if (c) t += ',';
        if (c == 3)
          t += "\"say \"\"hi\"\", " + std::to_string(r) + "\"";
        else
          t += "cell" + std::to_string(r * COLUMNS + c);
      }
      t += "\r\n";
    }
    return t;
  }();
  return text;
}

// The sheet of the cells, and its XML export into a pool.
void fill(data_sheet* sheet) { sheet->import_from_csv_text(csv_text().data(), static_cast<int64_t>(csv_text().size())); }
void export_xml(data_sheet& sheet, xStringPool* pool) {
  ds_export_s request{};
  request.pool = pool;
  sheet.export_as_xml(&request);
}

void BM_CsvImport(benchmark::State& state) {
  for (auto _ : state) {
    data_sheet sheet;
    fill(&sheet);
    benchmark::DoNotOptimize(sheet.row_count);
  }
  state.SetItemsProcessed(state.iterations() * ROWS * COLUMNS);
}
BENCHMARK(BM_CsvImport)->Unit(benchmark::kMillisecond);

void BM_CsvExport(benchmark::State& state) {
  data_sheet sheet;
  fill(&sheet);
  for (auto _ : state) {
    xStringPool pool;
    pool.set_new_lines_flag(1);
    ds_export_s request{};
    request.pool = &pool;
    request.flags = 0x200;
    sheet.export_as_csv(&request);
    benchmark::DoNotOptimize(pool.get_pool_size());
  }
  state.SetItemsProcessed(state.iterations() * ROWS * COLUMNS);
}
BENCHMARK(BM_CsvExport)->Unit(benchmark::kMillisecond);

void BM_XmlExportImport(benchmark::State& state) {
  data_sheet sheet;
  fill(&sheet);
  for (auto _ : state) {
    xStringPool pool;
    export_xml(sheet, &pool);
    data_sheet back;
    back.import_from_xml(&pool, 0);
    benchmark::DoNotOptimize(back.row_count);
  }
  state.SetItemsProcessed(state.iterations() * ROWS * COLUMNS);
}
BENCHMARK(BM_XmlExportImport)->Unit(benchmark::kMillisecond);

// Each half alone, for the peer's tostring and fromstring.
void BM_XmlExport(benchmark::State& state) {
  data_sheet sheet;
  fill(&sheet);
  for (auto _ : state) {
    xStringPool pool;
    export_xml(sheet, &pool);
    benchmark::DoNotOptimize(pool.get_pool_size());
  }
  state.SetItemsProcessed(state.iterations() * ROWS * COLUMNS);
}
BENCHMARK(BM_XmlExport)->Unit(benchmark::kMillisecond);

void BM_XmlImport(benchmark::State& state) {
  data_sheet sheet;
  fill(&sheet);
  xStringPool pool;
  export_xml(sheet, &pool);
  for (auto _ : state) {
    data_sheet back;
    back.import_from_xml(&pool, 0);
    benchmark::DoNotOptimize(back.row_count);
  }
  state.SetItemsProcessed(state.iterations() * ROWS * COLUMNS);
}
BENCHMARK(BM_XmlImport)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
