// Variable pool speed: a string appended to in a loop (growth reserves keep
// it in place), stores into a growing list, and keyed lookups on a table.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/script/variable_pool.h"

namespace {

// s = s + "piece" as the executor does it: in place while it fits, else
// the old storage is freed and the text placed with the growth reserve.
void BM_StringAppendLoop(benchmark::State& state) {
  const int appends = static_cast<int>(state.range(0));
  for (auto _ : state) {
    variable_pool pool;
    int entry = pool.add("s", VP_TYPE_STRING);
    std::string text;
    for (int n = 0; n < appends; ++n) {
      text += "piece ";
      vp_string_s* s = &pool.get_record(entry)->value.string;
      int length = static_cast<int>(text.size());
      if (s->offset && length + 1 <= s->allocated) {
        std::memcpy(pool.get_string_pointer(s->offset), text.c_str(), text.size() + 1);
        s->length = length;
        ++s->growth_count;
        continue;
      }
      if (s->offset) pool.add_string_slot(s->offset, s->allocated);
      s->offset = s->allocated = s->length = 0;
      pool.add_string(s, text.c_str(), length, 0);
    }
    benchmark::DoNotOptimize(pool.get_string_pointer(pool.get_record(entry)->value.string.offset));
  }
  state.SetItemsProcessed(state.iterations() * appends);
}
BENCHMARK(BM_StringAppendLoop)->Arg(1000)->Arg(20000);

void BM_GrowingListStores(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    variable_pool pool;
    int entry = pool.add("list", VP_TYPE_LONG);
    vp_subscript_s shape{1, {VP_AXIS_GROWING, 0, 0}, 0, {0, 0, 0}};
    pool.create_array(pool.get_record(entry), &shape);
    for (int n = 0; n < count; ++n) {
      vp_subscript_s at{1, {0, 0, 0}, 0, {n, 0, 0}};
      uint32_t item = 0;
      pool.get_array_offset(entry, &at, &item, 0);
      static_cast<int64_t*>(pool.get_array_item_pointer(entry, nullptr))[item] = n;
    }
    pool.destroy_objects(0);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_GrowingListStores)->Arg(100000);

void BM_KeyedLookups(benchmark::State& state) {
  variable_pool pool;
  int entry = pool.add("table", VP_TYPE_INT);
  vp_subscript_s shape{2, {VP_AXIS_GROWING, VP_AXIS_SIZED, 0}, 0, {0, 4, 0}};
  pool.create_array(pool.get_record(entry), &shape);
  const int keys = static_cast<int>(state.range(0));
  for (int n = 0; n < keys; ++n) pool.array_key_get_index(entry, 0, ("row " + std::to_string(n)).c_str());
  const std::string probe = "row " + std::to_string(keys / 2);
  for (auto _ : state) benchmark::DoNotOptimize(pool.array_key_get_position(entry, 0, probe.c_str()));
  pool.destroy_objects(0);
}
BENCHMARK(BM_KeyedLookups)->Arg(100)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
