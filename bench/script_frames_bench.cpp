// Local frame speed: a call's frame taken from the script's frame list and
// given back, against a fresh pool per call, each with a few locals.
#include <benchmark/benchmark.h>

#include "FrameWork/Support/script/script_frames.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

void fill_locals(variable_pool* pool) {
  pool->add_variable("count", 1);
  pool->add_variable("name", "a local text value", 0);
  pool->add_variable("flag", 'y');
}

void BM_ReusedFrames(benchmark::State& state) {
  mem_object list;
  for (auto _ : state) {
    variable_local frame;
    frame.initialize(&list);
    fill_locals(frame.pool);
    benchmark::DoNotOptimize(frame.pool->get_entry_count());
  }
  variable_local::destory_all(&list);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReusedFrames);

void BM_FreshPoolPerCall(benchmark::State& state) {
  for (auto _ : state) {
    variable_pool pool;
    fill_locals(&pool);
    benchmark::DoNotOptimize(pool.get_entry_count());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FreshPoolPerCall);

}  // namespace

BENCHMARK_MAIN();
