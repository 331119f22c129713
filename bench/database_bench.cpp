// The database library's work against its peers (bench/database_vs_peers.sh
// runs those): ODBCFetchAll of a whole table through a script, a data table
// built from a CSV file with every cell read, and a document's lines sorted.
// The inputs are named by DATABASE_BENCH_DB (an SQLite file with table t),
// DATABASE_BENCH_CSV and DATABASE_BENCH_LINES; a benchmark without its input
// is skipped.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Database/lines/data_tools.h"
#include "FrameWork/Database/script/database.h"
#include "FrameWork/Database/tables/data_table.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/script/script.h"

namespace {

// An unset variable marks the benchmark as skipped and gives null; callers return on null before
// the pointer reaches a string or a mapping call.
const char* input(benchmark::State& state, const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] == 0) state.SkipWithError((std::string(name) + " is not set").c_str());
  return value;
}

void BM_odbc_fetch_all(benchmark::State& state) {
  const char* file = input(state, "DATABASE_BENCH_DB");
  if (file == nullptr) return;
  // The benchmark library may call this function several times while it settles the iteration
  // count; a local static is initialised once, so set_app_data runs once per process.
  static const int started = database::set_app_data(support::app());
  (void)started;
  // The script's main returns 1 when the fetched table's depth is below 1 and 0 otherwise.
  const std::string source = std::string("int main() {\n  handle c;\n  handle r;\n  string t[][];\n") +
                             "  c = ODBCConnect(\"DRIVER=SQLite3;Database=" + file + "\");\n" +
                             "  r = ODBCQuery(c, \"SELECT * FROM t\");\n  t = ODBCFetchAll(r);\n" +
                             "  if (ArrayGetAxisDepth(t) < 1) { return 1; }\n  return 0;\n}\n";
  // The script object and its source pool are made anew each turn, so the time covers copying the
  // source and running it with its connect and query, not the fetch alone.
  for (auto _ : state) {
    script object;
    xStringPool pool{"bench source"};
    pool.append_string(source.c_str(), static_cast<int>(source.size()));
    sl_run_s request{};
    std::strcpy(request.run_name, "CommandLine");
    request.file_name = "/tmp/database_bench.cx";
    request.source = &pool;
    object.run(&request);
    if (request.result != 0) state.SkipWithError("the script failed");
  }
}
BENCHMARK(BM_odbc_fetch_all)->Unit(benchmark::kMillisecond);

void BM_data_table_csv(benchmark::State& state) {
  const char* file = input(state, "DATABASE_BENCH_CSV");
  if (file == nullptr) return;
  size_t cells = 0;
  for (auto _ : state) {
    mapped_data document;
    if (document.map_file(file, MD_MAP_SILENT) != 0) state.SkipWithError("the CSV file did not open");
    data_table table;
    table.create_table_from_csv(&document, nullptr, nullptr);
    std::string text;
    // Reset each turn, so the counter reported after the loop describes one pass over the table,
    // however many iterations ran.
    cells = 0;
    for (int row = 0; row < table.get_rows(); ++row)
      for (int column = 0; column < table.get_cols(); ++column) {
        table.get_cell(row, column, &text);
        // Adds the text's length plus one, so an empty cell still counts: cells "ab" and "" add 3
        // and 1, giving 4.
        cells += text.size() + 1;
      }
    benchmark::DoNotOptimize(cells);
    document.map_close();
  }
  state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_data_table_csv)->Unit(benchmark::kMillisecond);

void BM_sort_lines(benchmark::State& state) {
  const char* file = input(state, "DATABASE_BENCH_LINES");
  if (file == nullptr) return;
  // Each turn maps the file again and sets up a new exchange, so the sort isn't handed the
  // document object the previous turn worked on; mapping and closing are timed too.
  for (auto _ : state) {
    mapped_data document;
    if (document.map_file(file, MD_MAP_SILENT) != 0) state.SkipWithError("the text file did not open");
    edit_data_exchange exchange;
    exchange.setup_from_mapped_data(&document);
    data_tools tools;
    if (tools.sort_text_lines(&exchange) != 0) state.SkipWithError("the sort failed");
    document.map_close();
  }
}
BENCHMARK(BM_sort_lines)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, which reads the library's own flags, so --benchmark_filter can run one of the
// three alone.
BENCHMARK_MAIN();
