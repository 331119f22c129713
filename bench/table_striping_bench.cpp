// Row Striping on every table of the Clorox 10-K: each of the 76 tables
// striped from its first row ("NoQuery", start at the caret off, empty rows
// consolidated), the last first: found, mapped, classified, numbered and
// its row tags written. The peer is a python3-lxml script that parses the
// same document, sets the alternating background-color of every row of
// every table, clears the cells' own, and serialises it again
// (table_striping_vs_lxml.sh). The document is loaded again before each
// run, outside the timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_striping.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

const std::string& striping_source() {
  static const std::string text = [] {
    const char* own = std::getenv("TABLE_STRIPING_FILE");
    std::ifstream in(own ? own : std::string(CADREL_TEST_DATA) + "/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm",
                     std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    return read.str();
  }();
  return text;
}

struct striping_at_s {
  int x, y;
};

// Inside each "<table" start tag of the loaded document, in document order.
std::vector<striping_at_s> striping_tables(mapped_data& document) {
  std::vector<striping_at_s> out;
  std::vector<char> line(static_cast<size_t>(document.max_line_length) + 16);
  for (int y = 0; y < document.get_total_lines(); ++y) {
    int length = 0;
    document.read_line(y, line.data(), &length);
    for (int x = 0; x + 6 <= length; ++x)
      if (line[static_cast<size_t>(x)] == '<' && strncasecmp(line.data() + x + 1, "table", 5) == 0 &&
          (x + 6 == length || line[static_cast<size_t>(x) + 6] == ' ' || line[static_cast<size_t>(x) + 6] == '>'))
        out.push_back({x + 2, y});
  }
  return out;
}

void BM_table_striping_10k(benchmark::State& state) {
  platform::ui_set_quiet(true);
  format::keep_app_record(support::app());
  std::string parameters = "NoQuery: true; StartAtCaret: false; ConsolidateRows: true";
  format::app()->c_function_params = parameters.data();
  table::set_striping_defaults();
  std::vector<striping_at_s> tables;
  int failures = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto document = std::make_unique<mapped_data>();
    auto exchange = std::make_unique<edit_data_exchange>();
    uint64_t flags = MD_MAP_KEEP_TABS;
    if (document->map_string(striping_source().c_str(), &flags, nullptr) != 0 ||
        exchange->setup_from_mapped_data(document.get()) != 0)
      state.SkipWithError("the 10-K did not load");
    tables = striping_tables(*document);
    state.ResumeTiming();
    for (auto t = tables.rbegin(); t != tables.rend(); ++t) {
      exchange->select_mode = 0;
      exchange->select_count = 0;
      exchange->caret_column = exchange->edit_column = t->x;
      exchange->caret_line = exchange->edit_line = t->y;
      table tool;
      if (const int r = tool.table_row_striping(exchange.get()); r != 0 && ++failures == 1)
        std::fprintf(stderr, "%d,%d: %08X\n", t->x, t->y, static_cast<unsigned>(r));
    }
  }
  if (failures) state.SkipWithError("a Row Striping command failed");
  state.counters["count"] = static_cast<double>(tables.size());  // tables
}
BENCHMARK(BM_table_striping_10k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
