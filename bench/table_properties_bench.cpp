// The table tool on real and large tables: Table Properties confirmed
// without a change ("NoQuery") on each of the 76 tables of the Clorox 10-K,
// the last first, each one found, mapped and written again; and a column
// inserted into a table of 2,000 rows (cells with widths, and without).
// The peers are an lxml parse and
// serialize of the same file and an lxml script adding the column
// (table_properties_vs_lxml.sh). The document is loaded again before each
// run, outside the timing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::string& ten_k() {
  static const std::string text = [] {
    const char* own = std::getenv("TABLE_PROPERTIES_FILE");
    return read_file(own ? own : std::string(CADREL_TEST_DATA) + "/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm");
  }();
  return text;
}

// Two columns of 2,000 rows, one row a line.
const std::string& long_table() {
  static const std::string text = [] {
    std::string html = "<html><body>\n<table border=\"1\">\n";
    for (int row = 0; row < 2000; ++row)
      html += "<tr><td style=\"width: 50%\">row " + std::to_string(row) + "</td><td style=\"width: 50%\">" +
              std::to_string(row * 7) + "</td></tr>\n";
    html += "</table>\n</body></html>\n";
    return html;
  }();
  return text;
}

// The same rows without widths: the cells' tags stay as they are.
const std::string& plain_long_table() {
  static const std::string text = [] {
    std::string html = "<html><body>\n<table border=\"1\">\n";
    for (int row = 0; row < 2000; ++row)
      html += "<tr><td>row " + std::to_string(row) + "</td><td>" + std::to_string(row * 7) + "</td></tr>\n";
    html += "</table>\n</body></html>\n";
    return html;
  }();
  return text;
}

struct position {
  int x, y;
};

// Each "<table" start tag's position plus two columns, in document order.
std::vector<position> tables_of(const std::string& text) {
  std::vector<position> out;
  int line = 0;
  size_t line_start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    } else if (text[i] == '<' && strncasecmp(text.c_str() + i + 1, "table", 5) == 0 &&
               (text[i + 6] == ' ' || text[i + 6] == '>')) {
      out.push_back({static_cast<int>(i - line_start) + 2, line});
    }
  }
  return out;
}

class table_session {
 public:
  table_session() {
    platform::ui_set_quiet(true);
    format::keep_app_record(support::app());
  }
  int load(const std::string& text) {
    document = std::make_unique<mapped_data>();
    exchange = std::make_unique<edit_data_exchange>();
    uint64_t flags = MD_MAP_KEEP_TABS;
    if (document->map_string(text.c_str(), &flags, nullptr) != 0) return -1;
    return exchange->setup_from_mapped_data(document.get());
  }
  void caret(position at) {
    exchange->select_mode = 0;
    exchange->select_count = 0;
    exchange->caret_column = exchange->edit_column = at.x;
    exchange->caret_line = exchange->edit_line = at.y;
    parameters = "NoQuery: true";
    format::app()->c_function_params = parameters.data();
  }
  std::unique_ptr<mapped_data> document;
  std::unique_ptr<edit_data_exchange> exchange;
  std::string parameters;
};

void BM_table_properties_10k(benchmark::State& state) {
  table_session session;
  const std::vector<position> tables = tables_of(ten_k());
  int failures = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (session.load(ten_k()) != 0) state.SkipWithError("the 10-K did not load");
    state.ResumeTiming();
    for (auto t = tables.rbegin(); t != tables.rend(); ++t) {
      session.caret(*t);
      table tool;
      if (tool.table_properties(session.exchange.get()) != 0) ++failures;
    }
  }
  if (failures) state.SkipWithError("a Table Properties command failed");
  state.counters["count"] = static_cast<double>(tables.size());  // tables
}
BENCHMARK(BM_table_properties_10k)->Unit(benchmark::kMillisecond);

void BM_insert_column_2000_rows(benchmark::State& state) {
  table_session session;
  const size_t cell = long_table().find("row 0");
  int failures = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (session.load(long_table()) != 0) state.SkipWithError("the table did not load");
    state.ResumeTiming();
    // "row 0" is on the third line.
    session.caret({static_cast<int>(cell - long_table().rfind('\n', cell) - 1), 2});
    table tool;
    if (tool.insert_column(session.exchange.get(), 2) != 0) ++failures;
  }
  if (failures) state.SkipWithError("the column insert failed");
  state.counters["count"] = 2000;  // rows
}
BENCHMARK(BM_insert_column_2000_rows)->Unit(benchmark::kMillisecond);

void BM_insert_column_2000_plain_rows(benchmark::State& state) {
  table_session session;
  const size_t cell = plain_long_table().find("row 0");
  int failures = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (session.load(plain_long_table()) != 0) state.SkipWithError("the table did not load");
    state.ResumeTiming();
    session.caret({static_cast<int>(cell - plain_long_table().rfind('\n', cell) - 1), 2});
    table tool;
    if (tool.insert_column(session.exchange.get(), 2) != 0) ++failures;
  }
  if (failures) state.SkipWithError("the column insert failed");
  state.counters["count"] = 2000;  // rows
}
BENCHMARK(BM_insert_column_2000_plain_rows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
