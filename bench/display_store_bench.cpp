// The page layout's display object store over a million records: reading
// and writing records by index (with and without a pending shift) and the
// search for the start of painting. The "allocations" counter shows that
// reads and writes of existing records allocate nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "FrameWork/PageControl/layout/compose.h"

namespace {

std::atomic<long> store_bench_allocations{0};

constexpr int32_t RECORDS = 1000000;

compose& million_records() {
  static compose* store = [] {
    auto* made = new compose;
    for (int32_t i = 0; i < RECORDS; i++) {
      ro_box_s run{};
      run.size = RO_BOX_SIZE;
      run.type = RO_TEXT_RUN;
      run.s_line = i / 4;
      run.e_line = i / 4;
      run.a_y = i * 30;
      run.height = 240;
      made->insert_object(&run);
      ra_entry_s entry{};
      entry.flags = RO_TEXT_RUN;
      entry.r_y = run.a_y;
      entry.height = run.height;
      entry.ox = run.ox;
      made->ra_put_entry(&entry, nullptr);
    }
    made->build_active_index();
    return made;
  }();
  return *store;
}

void count_allocations(benchmark::State& state, long before) {
  state.counters["allocations"] =
      static_cast<double>(store_bench_allocations.load() - before) / static_cast<double>(state.iterations());
}

void BM_get_object(benchmark::State& state) {
  compose& store = million_records();
  if (state.range(0)) store.begin_shift(RECORDS / 8, 5, 300, 0);
  uint32_t index = 1;
  const long before = store_bench_allocations.load();
  for (auto _ : state) {
    ro_box_s run{};
    run.size = RO_BOX_SIZE;
    benchmark::DoNotOptimize(store.get_object(static_cast<int32_t>(index), &run));
    index = index * 1664525u + 1013904223u;
    index = index % RECORDS + 1;
  }
  count_allocations(state, before);
  if (state.range(0)) store.end_shift();
}
BENCHMARK(BM_get_object)->Arg(0)->Arg(1)->ArgName("pending_shift");

void BM_put_object(benchmark::State& state) {
  compose& store = million_records();
  uint32_t index = 1;
  ro_box_s run{};
  run.size = RO_BOX_SIZE;
  run.type = RO_TEXT_RUN;
  const long before = store_bench_allocations.load();
  for (auto _ : state) {
    run.ox = static_cast<int32_t>(index);
    run.s_line = run.e_line = static_cast<int32_t>(index - 1) / 4;
    benchmark::DoNotOptimize(store.put_object(&run));
    index = index * 1664525u + 1013904223u;
    index = index % RECORDS + 1;
  }
  count_allocations(state, before);
}
BENCHMARK(BM_put_object);

void BM_find_display_index(benchmark::State& state) {
  compose& store = million_records();
  uint32_t y = 7;
  const long before = store_bench_allocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.find_display_index(static_cast<int32_t>(y % (RECORDS * 30))));
    y = y * 1664525u + 1013904223u;
  }
  count_allocations(state, before);
}
BENCHMARK(BM_find_display_index);

}  // namespace

// The counting operator new takes its memory from malloc, so free is the
// matching release; GCC cannot see that across the replacement.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  store_bench_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
