// Sorting a script table of 100,000 rows by one column in the text, natural
// and integer comparisons, and binary search in the sorted table. Every sort
// starts from the same shuffled rows (restored outside the timing).
#include <benchmark/benchmark.h>

// The engine's headers come before <random>, whose C library log() would
// hide the engine's log class from them.
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/variable_pool.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int ROWS = 100000;
constexpr int COLUMNS = 3;

// Columns: a word with a number in it ("item4711"), a plain number, a
// random lower-case word; rows in random order (fixed seed).
struct sort_table {
  script owner;
  variable_pool& pool = *owner.global_pool();
  int entry = -1;
  std::vector<uint8_t> shuffled;

  sort_table() {
    entry = pool.add("rows", VP_TYPE_STRING);
    vp_subscript_s shape{};
    shape.count = 2;
    shape.axis_flags[0] = VP_AXIS_GROWING;
    shape.axis_flags[1] = VP_AXIS_SIZED;
    shape.index[1] = COLUMNS;
    pool.create_array(pool.get_record(entry), &shape);
    std::mt19937 random(2026);
    for (int row = 0; row < ROWS; ++row) {
      std::string word;
      for (int n = 0; n < 8; ++n) word += static_cast<char>('a' + random() % 26);
      std::string cells[COLUMNS] = {"item" + std::to_string(random() % 1000000), std::to_string(random() % 1000000),
                                    word};
      for (int column = 0; column < COLUMNS; ++column) {
        vp_subscript_s at{};
        at.count = 2;
        at.index[0] = row;
        at.index[1] = column;
        uint32_t item = 0;
        pool.get_array_offset(entry, &at, &item, 0);
        pool.add_string(pool.array_get_string_control(entry, item), cells[column].c_str(), -1, 1);
      }
    }
    shuffled.assign(storage(), storage() + bytes());
  }
  uint8_t* storage() {
    vp_subscript_s whole{};
    return static_cast<uint8_t*>(pool.get_array_item_pointer(entry, &whole));
  }
  size_t bytes() { return size_t(ROWS) * pool.array_get_axis_size(entry, 1) * sizeof(vp_string_s); }
  void restore() { std::memcpy(storage(), shuffled.data(), shuffled.size()); }
};

sort_table& table() {
  static sort_table shared;
  return shared;
}

void sort_by(benchmark::State& state, int column, uint32_t flags) {
  sort_table& t = table();
  int columns[] = {column, -1, -1};
  for (auto _ : state) {
    state.PauseTiming();
    t.restore();
    state.ResumeTiming();
    benchmark::DoNotOptimize(t.pool.sort_table_as_string(t.entry, columns, flags));
  }
  state.SetItemsProcessed(state.iterations() * ROWS);
}

void BM_SortTableText(benchmark::State& state) { sort_by(state, 2, 0); }
void BM_SortTableTextNoCase(benchmark::State& state) { sort_by(state, 2, 0x4000); }
void BM_SortTableNatural(benchmark::State& state) { sort_by(state, 0, 1); }
void BM_SortTableInteger(benchmark::State& state) { sort_by(state, 1, 2); }
void BM_SortTableDescending(benchmark::State& state) { sort_by(state, 2, 0x1000); }

void BM_SearchSortedTable(benchmark::State& state) {
  sort_table& t = table();
  t.restore();
  int columns[] = {2, -1, -1};
  t.pool.sort_table_as_string(t.entry, columns, 0);
  std::mt19937 random(7);
  std::vector<std::string> keys;
  for (int n = 0; n < 1024; ++n) {
    std::string word;
    for (int c = 0; c < 8; ++c) word += static_cast<char>('a' + random() % 26);
    keys.push_back(word);
  }
  size_t next = 0;
  for (auto _ : state) benchmark::DoNotOptimize(t.pool.search_table(t.entry, 2, keys[next++ % keys.size()].c_str(), 0));
}

}  // namespace

BENCHMARK(BM_SortTableText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortTableTextNoCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortTableNatural)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortTableInteger)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortTableDescending)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchSortedTable);
BENCHMARK_MAIN();
