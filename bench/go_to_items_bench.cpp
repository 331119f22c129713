// Go-to maps of a long HTML document: the file named by GO_TO_FILE (the
// Clorox 2022 annual report on form 10-K in its Inline XBRL form was the
// one measured) is mapped afresh for each run, the items of one kind (the
// benchmark's argument, 1 bookmarks to 6 scripts) or its page breaks.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Editing/navigate/go_to_maps.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

// Times the building of go-to maps over one HTML text, which is read once per benchmark and mapped
// into a new document for each run. Mapping the text and preparing the tools happen while the
// clock is paused, so that cost stays out of the figures. The map functions are called without an
// object, and their results are read back from go_to_maps after each run. A text that comes back
// empty ends a benchmark before its loop.
std::string go_to_source(benchmark::State& state) {
  const char* source = std::getenv("GO_TO_FILE");
  if (source == nullptr) {
    state.SkipWithError("set GO_TO_FILE to an HTML file");
    return {};
  }
  std::ifstream in(source, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void BM_MapItems(benchmark::State& state) {
  const std::string html = go_to_source(state);
  if (html.empty()) return;
  platform::ui_set_quiet(true);
  int items = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Declared ahead of the exchange and the tool, which are set up from pointers, so that it is
    // destroyed after both of them.
    mapped_data document;
    uint64_t flags = MD_MAP_KEEP_TABS;
    edit_data_exchange exchange;
    if (document.map_string(html.c_str(), &flags, nullptr) < 0 || exchange.setup_from_mapped_data(&document) < 0) {
      state.SkipWithError("cannot map the document");
      return;
    }
    document.file_type = GO_TO_FILE_TYPE_HTML;
    editing tool;
    tool.setup_sgml_stuff(&exchange);
    state.ResumeTiming();
    if (go_to_maps::map_items(tool, static_cast<int>(state.range(0))) < 0) state.SkipWithError("mapping failed");
    items = go_to_maps::item_count();
  }
  // Holds the count from the last run, not a sum over the runs.
  state.counters["items"] = items;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(html.size()));
}
BENCHMARK(BM_MapItems)->DenseRange(1, 6)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MapPages(benchmark::State& state) {
  const std::string html = go_to_source(state);
  if (html.empty()) return;
  platform::ui_set_quiet(true);
  int breaks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    mapped_data document;
    uint64_t flags = MD_MAP_KEEP_TABS;
    if (document.map_string(html.c_str(), &flags, nullptr) < 0) {
      state.SkipWithError("cannot map the document");
      return;
    }
    document.file_type = GO_TO_FILE_TYPE_HTML;
    // Takes no document, so it works on state shared between runs; it has to come before the clock
    // resumes to stay out of the figure.
    editing::go_to_delete_map();
    state.ResumeTiming();
    if (go_to_maps::map_pages(&document) < 0) state.SkipWithError("mapping failed");
    // The page map holds one entry more than there are breaks: 5 entries are reported as 4.
    breaks = static_cast<int>(go_to_maps::page_map().size()) - 1;
  }
  state.counters["breaks"] = breaks;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(html.size()));
}
BENCHMARK(BM_MapPages)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
