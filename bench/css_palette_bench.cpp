// A style sheet loaded into a palette (rules, selector components, parsed
// and validated declarations) with load_palette_css, over a CSS document
// made of CSS_PALETTE_BENCH_COPIES (default 12) copies of the sheet named by
// CSS_PALETTE_BENCH_FILE (default Bootstrap 5's bootstrap.css);
// bench/css_palette_vs_peers.sh compares it with tinycss2 and css-tree.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

std::string sheet_text() {
  const char* path = std::getenv("CSS_PALETTE_BENCH_FILE");
  std::ifstream in(path ? path : "/usr/share/javascript/bootstrap5/css/bootstrap.css", std::ios::binary);
  std::stringstream one;
  one << in.rdbuf();
  std::string text = one.str();
  if (text.empty())
    for (int i = 0; i < 4000; ++i)
      text += ".c" + std::to_string(i) + " > p, h1.x { color: #ff0000; margin: 0 auto; padding-left: 4px }\n";
  const char* copies_text = std::getenv("CSS_PALETTE_BENCH_COPIES");
  const int copies = copies_text ? std::atoi(copies_text) : 12;
  std::string all;
  for (int i = 0; i < copies; ++i) all += text;
  return all;
}

void BM_load_palette_css(benchmark::State& state) {
  const std::string text = sheet_text();
  mapped_data document;
  uint64_t flags = 0;
  if (document.map_string(text.c_str(), &flags, nullptr) < 0) {
    state.SkipWithError("the sheet could not be mapped");
    return;
  }
  document.file_type = 6405;
  int rules = 0;
  for (auto _ : state) {
    css palette;
    palette.set_mapped_data(&document);
    palette.load_palette_css(&document, 0);
    rules = palette.get_rule_count();
    benchmark::DoNotOptimize(rules);
  }
  state.counters["rules"] = rules;
  state.counters["bytes"] = static_cast<double>(text.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_load_palette_css)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
