// The hint thread's bracket search across a 10,000-line script: from the
// opening brace of a function on the first line to its closing brace on
// the last, and back, every line read from the document under its lock
// with its comments and strings blanked.
#include <benchmark/benchmark.h>

#include <string>

#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/TextEdit/hints/tv_brackets.h"

namespace {

constexpr int BENCH_LINES = 10000;

mapped_data& bench_script() {
  static mapped_data document;
  static bool made = false;
  if (!made) {
    document.insert_line(0, "int main() {");
    for (int n = 1; n < BENCH_LINES - 1; ++n) {
      const std::string line = "  total = Sum(a[" + std::to_string(n) + "], \"(}\") + f(x, (y)); // {) " +
                               std::to_string(n) + " /* ] */";
      document.insert_line(n, line.c_str());
    }
    document.insert_line(BENCH_LINES - 1, "}");
    made = true;
  }
  return document;
}

void BracketForwardAcrossTheScript(benchmark::State& state) {
  mapped_data& document = bench_script();
  const tv_line_source lines = tv_document_lines(&document);
  for (auto _ : state) {
    hint_request_s request{'{', 11, 0, 0, -1, -1, 0, -1};
    if (tv_find_bracket_forward(lines, &request, '}') != 0 || request.match_line != BENCH_LINES - 1)
      state.SkipWithError("no match");
    benchmark::DoNotOptimize(request);
  }
  state.SetItemsProcessed(state.iterations() * BENCH_LINES);
}
BENCHMARK(BracketForwardAcrossTheScript)->Unit(benchmark::kMillisecond);

void BracketBackwardAcrossTheScript(benchmark::State& state) {
  mapped_data& document = bench_script();
  const tv_line_source lines = tv_document_lines(&document);
  for (auto _ : state) {
    hint_request_s request{'}', 0, BENCH_LINES - 1, 0, -1, -1, 0, -1};
    if (tv_find_bracket_backward(lines, &request, '{') != 0 || request.match_line != 0)
      state.SkipWithError("no match");
    benchmark::DoNotOptimize(request);
  }
  state.SetItemsProcessed(state.iterations() * BENCH_LINES);
}
BENCHMARK(BracketBackwardAcrossTheScript)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
