// Name speed of the script engine: the SDK define import that every loaded
// script makes, define and keyword look-ups by bisection, and atom interning.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_names.h"

namespace {

void BM_DefineImportSdk(benchmark::State& state) {
  for (auto _ : state) {
    // The script is made anew in each pass so that the import does not meet names left by the pass
    // before; its construction and destruction are timed too.
    script s;
    benchmark::DoNotOptimize(s.define_import_sdk());
  }
}
BENCHMARK(BM_DefineImportSdk)->Unit(benchmark::kMicrosecond);

void BM_DefineFindSdkName(benchmark::State& state) {
  script s;
  s.define_import_sdk();
  const char* names[] = {"LOG_INFO", "WM_COMMAND", "VK_ESCAPE", "true", "ERROR_FILE_NOT_FOUND", "NO_SUCH_NAME"};
  int at = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.define_find(names[at]));
    // The 6 must stay equal to the number of names: a larger value would read past the array, a
    // smaller one would leave names untried.
    at = (at + 1) % 6;
  }
}
BENCHMARK(BM_DefineFindSdkName);

void BM_KeywordToToken(benchmark::State& state) {
  script s;
  // Done once before the loop, so the timing holds the look-ups without the loading of the
  // keywords.
  s.keyword_load();
  const char* words[] = {"while", "GetLastError", "DataSheetSplitCells", "HTTPGetUserAgent", "notAFunction"};
  uint32_t code = 0;
  int at = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.keyword_to_token(words[at], &code));
    at = (at + 1) % 5;
  }
}
BENCHMARK(BM_KeywordToToken);

void BM_AtomAdd(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    script s;
    // The length 11 counts the two quotes around the nine characters of the literal. The text is
    // the same in every call and only the third argument changes.
    for (int at = 0; at < count; ++at) benchmark::DoNotOptimize(s.atom_add("\"a literal\"", 11, at, 0));
  }
}
BENCHMARK(BM_AtomAdd)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
