// Polish Table on every table of Clorox's 2022 10-K (76 tables, 2.4 MB of
// XHTML), one after another with "NoQuery" and the options of a fresh
// process, each run reading its table through the table exchange and
// writing it back as clean HTML. The peer is pandas' read_html and to_html
// over the same file (table_polish_vs_pandas.sh). The document is loaded
// again before each run, outside the timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/Format/tables/peer/polish_every_table.h"
#include "Platform/user_interface.h"

namespace {

const std::string& filing() {
  static const std::string text = [] {
    std::ifstream in(CADREL_TEST_DATA "/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm", std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    return read.str();
  }();
  return text;
}

void BM_PolishEveryTable(benchmark::State& state) {
  platform::ui_set_quiet(true);
  format::keep_app_record(support::app());
  format::app()->ini_name[0] = 0;
  const std::string& text = filing();
  if (text.empty()) {
    state.SkipWithError("the 10-K is not in the test data");
    return;
  }
  size_t tables = 0;
  for (auto _ : state) {
    state.PauseTiming();
    mapped_data document;
    uint64_t flags = MD_MAP_KEEP_TABS;
    document.map_string(text.c_str(), &flags, nullptr);
    edit_data_exchange exchange;
    exchange.setup_from_mapped_data(&document);
    state.ResumeTiming();
    const std::vector<int> results = polish_peer::polish_every_table(document, exchange);
    tables = results.size();
    for (const int result : results)
      if (result != 0) {
        state.SkipWithError("a table did not polish");
        break;
      }
  }
  state.counters["tables"] = static_cast<double>(tables);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PolishEveryTable)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
