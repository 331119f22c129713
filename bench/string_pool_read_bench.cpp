// The string pool's line reader against std::getline over the same text,
// and character-data escaping against a plain loop into std::string: both
// work in place in one pass, so they should stay near the simple baselines.
#include <benchmark/benchmark.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/string_pool.h"

namespace {

// Lines of 0 to 120 letters and spaces with a sprinkling of markup, CR LF ended.
const std::string& sample_text() {
  // Built once with a fixed seed, so all four benchmarks read identical bytes.
  static const std::string text = [] {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> length(0, 120);
    std::uniform_int_distribution<int> pick(0, 63);
    std::string all;
    for (int line = 0; line < 20000; ++line) {
      int n = length(random);
      for (int i = 0; i < n; ++i) {
        int c = pick(random);
        // Of the 64 values, 0 and 1 give '<', 2 gives '&' and 3 to 11 a space. The remaining 52
        // cover the alphabet exactly twice, so the letters are equally likely.
        all += c < 2 ? '<' : c < 3 ? '&' : c < 12 ? ' ' : static_cast<char>('a' + c % 26);
      }
      all += "\r\n";
    }
    return all;
  }();
  return text;
}

void BM_PoolReadLine(benchmark::State& state) {
  xStringPool pool;
  pool.append_string(sample_text().data(), static_cast<int>(sample_text().size()));
  // read_line receives only a pointer, so the buffer takes its size from the pool's own read
  // limit.
  std::vector<char> buffer(static_cast<size_t>(pool.max_read_size));
  for (auto _ : state) {
    // The previous iteration stopped at the end of the text. Without going back to 0, later
    // iterations would find no lines.
    pool.read_line_set_position(0);
    int lines = 0;
    while (pool.read_line(buffer.data()) >= 0) ++lines;
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sample_text().size()));
}
BENCHMARK(BM_PoolReadLine);

void BM_StdGetline(benchmark::State& state) {
  for (auto _ : state) {
    // The stream copies the whole text in each iteration, and that copy is part of the baseline's
    // time. getline strips only the LF, so the CR stays in the line.
    std::istringstream in(sample_text());
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) ++lines;
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sample_text().size()));
}
BENCHMARK(BM_StdGetline);

void BM_PoolPcdata(benchmark::State& state) {
  for (auto _ : state) {
    xStringPool pool;
    // A new pool per iteration keeps the output from piling up across iterations.
    pool.append_string_as_pcdata(sample_text().data(), static_cast<int>(sample_text().size()), nullptr,
                                 xStringPool::PCDATA_NORMALISE_ENDS);
    benchmark::DoNotOptimize(pool.get_pool_size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sample_text().size()));
}
BENCHMARK(BM_PoolPcdata);

void BM_StringEscapeLoop(benchmark::State& state) {
  for (auto _ : state) {
    std::string out;
    // The baseline escapes only '<' and '&', which grow to four and five characters. CR passes
    // through unchanged.
    for (char c : sample_text()) {
      if (c == '<')
        out += "&lt;";
      else if (c == '&')
        out += "&amp;";
      else
        out += c;
    }
    benchmark::DoNotOptimize(out.size());
  }
  // The rate is per byte of input, not of the longer escaped output, as in the pool's case.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sample_text().size()));
}
BENCHMARK(BM_StringEscapeLoop);

}  // namespace
BENCHMARK_MAIN();
