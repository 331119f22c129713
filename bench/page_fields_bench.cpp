// Renumbering the page fields of a long HTML document: the file named by
// PAGE_FIELDS_FILE (bench/page_fields_vs_python.sh writes one of 2,000
// pages, every Page field's sequence and every page number wrong) is mapped
// afresh for each run and renumbered through the editing command, in one
// transaction as the text edit window runs it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

void BM_RenumberPageFields(benchmark::State& state) {
  const char* source = std::getenv("PAGE_FIELDS_FILE");
  if (source == nullptr) {
    state.SkipWithError("set PAGE_FIELDS_FILE to an HTML file with page fields");
    return;
  }
  std::ifstream in(source, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string html = text.str();
  platform::ui_set_quiet(true);
  int updated = 0;
  for (auto _ : state) {
    state.PauseTiming();
    mapped_data document;
    uint64_t flags = MD_MAP_KEEP_TABS;
    edit_data_exchange exchange;
    if (document.map_string(html.c_str(), &flags, nullptr) < 0 || exchange.setup_from_mapped_data(&document) < 0) {
      state.SkipWithError("cannot map the document");
      return;
    }
    state.ResumeTiming();
    editing tool;
    updated = tool.html_page_break_renumber(&exchange, 1);
    if (updated <= 0) state.SkipWithError("nothing renumbered");
  }
  state.counters["updated"] = updated;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(html.size()));
}
BENCHMARK(BM_RenumberPageFields)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same document once its sequences are right: the walk over the whole
// document with the page numbers written again, which shows how much of the
// work is the tokenizer's walk rather than the writes.
void BM_RenumberPageFieldsInOrder(benchmark::State& state) {
  const char* source = std::getenv("PAGE_FIELDS_FILE");
  if (source == nullptr) {
    state.SkipWithError("set PAGE_FIELDS_FILE to an HTML file with page fields");
    return;
  }
  std::ifstream in(source, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string html = text.str();
  platform::ui_set_quiet(true);
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  edit_data_exchange exchange;
  if (document.map_string(html.c_str(), &flags, nullptr) < 0 || exchange.setup_from_mapped_data(&document) < 0) {
    state.SkipWithError("cannot map the document");
    return;
  }
  editing first;
  first.html_page_break_renumber(&exchange, 1);
  for (auto _ : state) {
    editing tool;
    benchmark::DoNotOptimize(tool.html_page_break_renumber(&exchange, 1));
  }
}
BENCHMARK(BM_RenumberPageFieldsInOrder)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
