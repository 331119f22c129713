// case_change's string form in title case (mode 6) over 20 MB of words,
// the shape of text bench/case_change_vs_python.sh also hands to a Python
// version of the same rules.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"

namespace {

std::string twenty_megabytes() {
  const std::string sentence =
      "the QUICK brown fox jumps over the lazy dog and runs far away from the woods to the river. ";
  std::string text;
  text.reserve(20u << 20);
  while (text.size() + sentence.size() <= (20u << 20)) text += sentence;
  return text;
}

void BM_CaseChangeTitle20MB(benchmark::State& state) {
  static const std::string text = twenty_megabytes();
  std::vector<char> out(text.size() + 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(editing::case_change(text.c_str(), out.data(), 6));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CaseChangeTitle20MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
