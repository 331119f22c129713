// A nested list of 10,000 items (1,000 numbered items, each with a bulleted
// list of nine) turned into paragraphs, and 10,000 paragraphs wrapped in
// one division. The peer is a python3-lxml script making the same
// paragraphs and the same division (list_division_vs_lxml.sh).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/division/division.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

// Times two formatting tools on generated HTML, each pass on a fresh document because the tool
// rewrites it. The source texts are built once and kept in statics, while the fixture maps a text
// and connects the exchange record through which the tool finds its caret or selection. Building
// and freeing the fixture happen with the clock paused. prepare() has to run before a tool is
// used.
constexpr int OUTER_ITEMS = 1000, INNER_ITEMS = 9, PARAGRAPHS = 10000;

const std::string& list_text() {
  static const std::string text = [] {
    std::string out = "<body>\n<ol>\n";
    for (int i = 0; i < OUTER_ITEMS; ++i) {
      // Each outer item takes 13 lines: its own, the opening ul, nine inner items and two closing
      // tags. The whole text is 2 + 13,000 + 2 = 13,004 lines.
      out += "<li>Outer item " + std::to_string(i) + " with <b>some</b> words\n<ul>\n";
      for (int j = 0; j < INNER_ITEMS; ++j) out += "<li>Inner item " + std::to_string(j) + " of the list</li>\n";
      out += "</ul>\n</li>\n";
    }
    return out + "</ol>\n</body>\n";
  }();
  return text;
}

const std::string& paragraphs_text() {
  static const std::string text = [] {
    std::string out = "<body>\n";
    for (int i = 0; i < PARAGRAPHS; ++i)
      out += "<p>(" + std::to_string(i) + ") The quick brown fox jumps over the <b>lazy</b> dog.</p>\n";
    return out + "</body>\n";
  }();
  return text;
}

struct fixture {
  mapped_data document;
  edit_data_exchange exchange;
  edx_select_s range{};
  explicit fixture(const std::string& text) {
    uint64_t flags = MD_MAP_KEEP_TABS;
    document.map_string(text.c_str(), &flags, nullptr);
    exchange.setup_from_mapped_data(&document);
  }
  // selection may point at range, which is destroyed before exchange because it is declared after
  // it. Clearing the pointer here keeps the exchange's destructor from meeting a dangling one.
  ~fixture() { exchange.selection = nullptr; }
};

void prepare() {
  platform::ui_set_quiet(true);
  format::keep_app_record(support::app());
  // The literal lives for the whole run, so the stored pointer stays valid, but nothing may write
  // through it.
  support::app()->c_function_params = const_cast<char*>("NoQuery: 1");
}

void BM_NestedListToParagraphs(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<fixture>(list_text());
    doc->exchange.caret_column = 0;
    doc->exchange.caret_line = 2;
    state.ResumeTiming();
    // Declared after the clock resumes, so its construction is timed. It is destroyed at the end
    // of the pass, when the document has already gone.
    block tool;
    // SkipWithError does not leave the loop body: the clean-up below still runs, and the loop then
    // ends.
    if (tool.list_to_text(&doc->exchange, 0) != 0) state.SkipWithError("the list was not converted");
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * OUTER_ITEMS * (1 + INNER_ITEMS));
}

void BM_WrapParagraphsInADivision(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<fixture>(paragraphs_text());
    doc->range = {1, 4, PARAGRAPHS, 4, 0};
    doc->exchange.selection = &doc->range;
    doc->exchange.select_count = 1;
    doc->exchange.select_mode = 1;
    state.ResumeTiming();
    division tool;
    if (tool.insert(&doc->exchange) != 0) state.SkipWithError("the division was not made");
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * PARAGRAPHS);
}

}  // namespace

// The fixed count of three passes keeps the untimed rebuilding of documents from stretching the
// run.
BENCHMARK(BM_NestedListToParagraphs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WrapParagraphsInADivision)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
