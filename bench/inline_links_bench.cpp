// The inline style tool and the anchor map: bold over a selection of 10,000
// paragraphs (about 2 MB), and the anchor map of the 10-K's 2.4 MB of inline
// XBRL. The peers are python3-lxml wrapping the same text in B and lxml's
// XPath over the same filing (inline_links_vs_lxml.sh).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "FrameWork/Format/inline/html_inline.h"
#include "FrameWork/Format/links/linking.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

constexpr int PARAGRAPHS = 10000;

// Paragraphs of about 200 bytes, one a line.
const std::string& paragraphs_text() {
  static const std::string text = [] {
    std::string out;
    for (int i = 0; i < PARAGRAPHS; ++i) {
      out += "<p>(" + std::to_string(i) + ") ";
      for (int w = 0; w < 2; ++w) out += "The quick brown fox jumps over the <i>lazy</i> dog and runs into the woods. ";
      out += "</p>\n";
    }
    return out;
  }();
  return text;
}

void prepare() {
  platform::ui_set_quiet(true);
  format::keep_app_record(support::app());
  support::app()->c_function_params = nullptr;
}

void BM_BoldAcross10000Blocks(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    state.PauseTiming();
    auto document = std::make_unique<mapped_data>();
    uint64_t flags = MD_MAP_KEEP_TABS;
    document->map_string(paragraphs_text().c_str(), &flags, nullptr);
    auto exchange = std::make_unique<edit_data_exchange>();
    exchange->setup_from_mapped_data(document.get());
    edx_select_s all{0, 0, document->get_total_lines(), 0, 0};
    exchange->selection = &all;
    exchange->select_count = 1;
    exchange->select_mode = 1;
    state.ResumeTiming();
    html_inline tool;
    benchmark::DoNotOptimize(tool.set_style(exchange.get(), inline_function::FONT_STYLE_BOLD, nullptr));
    state.PauseTiming();
    exchange->selection = nullptr;
    exchange.reset();
    document.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(paragraphs_text().size()));
}

// Bold over a few words of the last of the 10,000 paragraphs: the cost of
// one small command at the end of a 2 MB document (the check that the
// selection starts outside markup reads the document up to there).
void BM_BoldInTheLastOf10000Blocks(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    state.PauseTiming();
    auto document = std::make_unique<mapped_data>();
    uint64_t flags = MD_MAP_KEEP_TABS;
    document->map_string(paragraphs_text().c_str(), &flags, nullptr);
    auto exchange = std::make_unique<edit_data_exchange>();
    exchange->setup_from_mapped_data(document.get());
    edx_select_s words{PARAGRAPHS - 1, 12, PARAGRAPHS - 1, 40, 0};
    exchange->selection = &words;
    exchange->select_count = 1;
    exchange->select_mode = 1;
    state.ResumeTiming();
    html_inline tool;
    benchmark::DoNotOptimize(tool.set_style(exchange.get(), inline_function::FONT_STYLE_BOLD, nullptr));
    state.PauseTiming();
    exchange->selection = nullptr;
    exchange.reset();
    document.reset();
    state.ResumeTiming();
  }
}

void BM_AnchorMapOf10K(benchmark::State& state) {
  prepare();
  mapped_data document;
  if (document.map_file(CADREL_TEST_DATA "/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm", 0) < 0) {
    state.SkipWithError("the 10-K is missing");
    return;
  }
  edit_data_exchange exchange;
  exchange.setup_from_mapped_data(&document);
  for (auto _ : state) {
    linking tool;
    tool.setup_sgml_stuff(&exchange);
    benchmark::DoNotOptimize(tool.anchor_build_map(0));
    benchmark::DoNotOptimize(tool.anchors.size());
  }
}

BENCHMARK(BM_BoldAcross10000Blocks)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BoldInTheLastOf10000Blocks)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_AnchorMapOf10K)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
