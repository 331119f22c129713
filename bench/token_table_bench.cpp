// Token table speed: look-ups by name (case-insensitive bisection, as the
// script engine's name table does them) and by token over 2000 names, with a
// std::unordered_map of the same names as a reference.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "FrameWork/Support/strings/token_table.h"

namespace {

// Compares look-ups in a gtm table with std::unordered_map over one shared list of names, and
// times filling and sorting the table. Each name's position in the list is its token. The look-up
// benchmarks fill and sort their table before the loop, by name with sort(0) and by token with
// sort(2), so only the searches are timed.
constexpr int NAME_COUNT = 2000;

std::vector<std::string> make_names() {
  std::vector<std::string> names;
  uint32_t state = 12345;
  for (int i = 0; i < NAME_COUNT; ++i) {
    // A fixed seed and wrapping 32-bit arithmetic give the same names in every run. The first
    // state is 3554416254, so the first name is Func_16254_0; the index at the end keeps names
    // distinct when the middle part repeats.
    state = state * 1103515245u + 12345u;
    names.push_back("Func_" + std::to_string(state % 100000) + "_" + std::to_string(i));
  }
  return names;
}

const std::vector<std::string>& names() {
  static const std::vector<std::string> list = make_names();
  return list;
}

void BM_GtmByName(benchmark::State& state) {
  gtm table;
  for (int i = 0; i < NAME_COUNT; ++i) table.add_entry(names()[static_cast<size_t>(i)].c_str(), i);
  table.sort(0);
  size_t at = 0;
  for (auto _ : state) {
    uint32_t token = 0;
    benchmark::DoNotOptimize(table.string_to_token(names()[at].c_str(), &token));
    // 7 and 2000 share no factor, so the steps visit every name once before any repeats, without
    // going through neighbours in order.
    at = (at + 7) % NAME_COUNT;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GtmByName);

void BM_GtmByToken(benchmark::State& state) {
  gtm table;
  for (int i = 0; i < NAME_COUNT; ++i) table.add_entry(names()[static_cast<size_t>(i)].c_str(), i);
  table.sort(2);
  uint32_t token = 0;
  for (auto _ : state) {
    int position = 0;
    benchmark::DoNotOptimize(table.token_to_index(token, &position));
    token = (token + 7) % NAME_COUNT;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GtmByToken);

void BM_UnorderedMapByName(benchmark::State& state) {
  std::unordered_map<std::string, uint32_t> map;
  for (int i = 0; i < NAME_COUNT; ++i) map.emplace(names()[static_cast<size_t>(i)], i);
  size_t at = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(map.find(names()[at]));
    at = (at + 7) % NAME_COUNT;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UnorderedMapByName);

void BM_GtmFillAndSort(benchmark::State& state) {
  for (auto _ : state) {
    // The table is built and destroyed in each iteration, and both are timed along with the sort.
    gtm table;
    for (int i = 0; i < NAME_COUNT; ++i) table.add_entry(names()[static_cast<size_t>(i)].c_str(), i);
    benchmark::DoNotOptimize(table.sort(0));
  }
}
BENCHMARK(BM_GtmFillAndSort);

}  // namespace
BENCHMARK_MAIN();
