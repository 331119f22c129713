// Tabs to spaces over a 10 MB document holding 100,000 tab character
// entities in their four forms ("&#9;", "&#x9;", "&#09;", "&Tab;"), each
// replaced by a word space with "NoQuery". The peer is Python's re.sub over
// the same text (tabs_to_spaces_vs_python.sh, which also writes the file
// named by TABS_TO_SPACES_FILE). The document is loaded again before each
// run, outside the timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

// The document the script writes, or the same one made here.
const std::string& tabbed_document() {
  static const std::string text = [] {
    if (const char* file = std::getenv("TABS_TO_SPACES_FILE")) {
      std::ifstream in(file, std::ios::binary);
      std::stringstream read;
      read << in.rdbuf();
      return read.str();
    }
    static const char* const forms[4] = {"&#9;", "&#x9;", "&#09;", "&Tab;"};
    std::string out;
    out.reserve(10u << 20);
    char line[160];
    for (int i = 0; i < 100000; ++i) {
      std::snprintf(line, sizeof line, "<p>Item %06d%sAmount <b>%d</b> carried over to the next column of text</p>\n",
                    i, forms[i % 4], i * 7);
      out += line;
    }
    return out;
  }();
  return text;
}

char bench_parameters[] = "NoQuery: true";

// With `undo` the document keeps undo, as an editor's does: every
// replacement also writes its undo record.
void tabs_to_spaces_run(benchmark::State& state, bool undo) {
  platform::ui_set_quiet(true);
  format::keep_app_record(support::app());
  format::app()->c_function_params = bench_parameters;
  table::tabs_to_spaces_mode() = 0;
  const std::string& text = tabbed_document();
  for (auto _ : state) {
    state.PauseTiming();
    mapped_data document;
    if (undo) document.map_new(MD_MAP_UNDO, 0, 0);
    uint64_t flags = MD_MAP_KEEP_TABS;
    document.map_string(text.c_str(), &flags, nullptr);
    edit_data_exchange exchange;
    exchange.setup_from_mapped_data(&document);
    exchange.select_mode = 0;
    exchange.edit_column = exchange.edit_line = exchange.caret_column = exchange.caret_line = 0;
    state.ResumeTiming();
    table tool;
    if (tool.tabs_to_spaces(&exchange) != 0) state.SkipWithError("tabs to spaces failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
void BM_TabsToSpaces(benchmark::State& state) { tabs_to_spaces_run(state, false); }
void BM_TabsToSpacesWithUndo(benchmark::State& state) { tabs_to_spaces_run(state, true); }
// The writes alone: every line's tab entity (found beforehand, outside the
// timing) replaced through the exchange, from the last to the first.
// With `run` the writes go as one run (write_line_run), else one by one.
void tab_writes_only(benchmark::State& state, bool run) {
  const std::string& text = tabbed_document();
  struct spot_s {
    int line, start, end;
  };
  std::vector<spot_s> spots;
  {
    int line = 0;
    size_t at = 0;
    while (at < text.size()) {
      const size_t end = text.find('\n', at);
      const std::string_view row(text.data() + at, (end == std::string::npos ? text.size() : end) - at);
      const size_t amp = row.find('&');
      if (amp != std::string_view::npos) spots.push_back({line, int(amp), int(row.find(';', amp) + 1)});
      if (end == std::string::npos) break;
      at = end + 1;
      ++line;
    }
  }
  char space[] = " ";
  for (auto _ : state) {
    state.PauseTiming();
    mapped_data document;
    uint64_t flags = MD_MAP_KEEP_TABS;
    document.map_string(text.c_str(), &flags, nullptr);
    edit_data_exchange exchange;
    exchange.setup_from_mapped_data(&document);
    state.ResumeTiming();
    exchange.transaction_open(1);
    if (run) {
      std::vector<md_line_write_s> writes;
      writes.reserve(spots.size());
      for (size_t i = spots.size(); i-- > 0;)
        writes.push_back({{spots[i].start, spots[i].line, spots[i].end, spots[i].line}, space, 1, 0, 0});
      if (exchange.write_line_run(writes.data(), writes.size()) < 0) state.SkipWithError("write failed");
    } else {
      md_segment_s segment{};
      for (size_t i = spots.size(); i-- > 0;) {
        segment.region = {spots[i].start, spots[i].line, spots[i].end, spots[i].line};
        segment.text = space;
        if (exchange.write_segment(&segment) < 0) state.SkipWithError("write failed");
      }
    }
    exchange.transaction_close();
  }
}
void BM_TabWritesOneByOne(benchmark::State& state) { tab_writes_only(state, false); }
void BM_TabWritesAsRun(benchmark::State& state) { tab_writes_only(state, true); }
BENCHMARK(BM_TabWritesOneByOne)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TabWritesAsRun)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TabsToSpaces)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TabsToSpacesWithUndo)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
