// The block tool over 10,000 paragraphs (about 5 MB): flush and hanging
// reflow of a selection of all of them, and block properties set through
// parameters over the same selection. The peer is a python3-lxml script
// making the same rewrite (block_reflow_vs_lxml.sh).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

constexpr int PARAGRAPHS = 10000;

// Paragraphs of about 500 bytes, each on its own lines, a blank line between.
const std::string& document_text() {
  // Built on the first call and kept, so the fixtures all map the same text without generating it
  // again.
  static const std::string text = [] {
    std::string out;
    for (int i = 0; i < PARAGRAPHS; ++i) {
      out += "<p>(" + std::to_string(i) + ") ";
      for (int w = 0; w < 8; ++w)
        out += "The quick brown fox jumps over the <b>lazy</b> dog and runs far away into the woods. ";
      out += "</p>\n\n";
    }
    return out;
  }();
  return text;
}

// One document with everything in it selected. The exchange points at the fixture's own selection
// and document, so a fixture must not be copied or moved; the benchmarks hold it by pointer.
// Members go in reverse order, which ends the exchange before the document it was set up from.
struct fixture {
  mapped_data document;
  edit_data_exchange exchange;
  edx_select_s all{};
  fixture() {
    uint64_t flags = MD_MAP_KEEP_TABS;
    document.map_string(document_text().c_str(), &flags, nullptr);
    exchange.setup_from_mapped_data(&document);
    // Needs the line count, so it has to follow the mapping.
    all = {0, 0, document.get_total_lines(), 0, 0};
    exchange.selection = &all;
    exchange.select_count = 1;
    exchange.select_mode = 1;
  }
  // Runs before the members are destroyed, so the exchange's destructor doesn't find a pointer to
  // a selection it does not own.
  ~fixture() { exchange.selection = nullptr; }
};

void prepare() {
  platform::ui_set_quiet(true);
  format::keep_app_record(support::app());
}

void reflow(benchmark::State& state, int function) {
  prepare();
  // Parameters are shared through the application record; null here means that the reflow runs
  // without any, whichever benchmark ran before.
  support::app()->c_function_params = nullptr;
  for (auto _ : state) {
    // The tool rewrites the document, so each pass needs a new one. Mapping it and freeing it are
    // kept out of the time.
    state.PauseTiming();
    auto doc = std::make_unique<fixture>();
    state.ResumeTiming();
    block tool;
    benchmark::DoNotOptimize(tool.reflow_custom(&doc->exchange, function));
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(document_text().size()));
}

void BM_ReflowFlush(benchmark::State& state) { reflow(state, 16076); }
void BM_ReflowHanging(benchmark::State& state) { reflow(state, 16072); }

void BM_BlockBackgroundFromParameters(benchmark::State& state) {
  prepare();
  // The cast only fits the field's type: the text is a literal and must not be written to. The
  // pointer is set back to null after the loop, so that it does not reach another benchmark.
  support::app()->c_function_params = const_cast<char*>("NoQuery: 1; BackgroundColor: #EEEEEE");
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<fixture>();
    state.ResumeTiming();
    block tool;
    benchmark::DoNotOptimize(tool.block_background(&doc->exchange));
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  support::app()->c_function_params = nullptr;
}

// A fixed count, since the library would otherwise repeat until enough timed work had added up,
// with an untimed document built for each pass.
BENCHMARK(BM_ReflowFlush)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReflowHanging)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BlockBackgroundFromParameters)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
