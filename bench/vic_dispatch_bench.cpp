// Routing a function id to a view operation: the view's routing table (a
// dense index over 10000 to 19999) against an unordered_map from id to row,
// over every routed id in a shuffled order, each found row then called on a
// view that serves every operation. Also the whole menu_function_dispatch.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <unordered_map>
#include <vector>

#include "FrameWork/Frame/views/vic.h"
#include "FrameWork/Frame/views/vic_route_table.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace {

// Every operation answers at once.
class serving_view : public vic {
 public:
// Each row of the included list becomes VIC_OPERATION_ followed by its body kind, and the aliases
// below send that to VIC_SERVES, which writes an override returning an empty value. A new body
// kind in the list needs an alias here, or this class does not compile.
#define VIC_OPERATION(name, form, body) VIC_OPERATION_##body(name, form)
#define VIC_SERVES(name, form) \
  VIC_RETURN_##form name VIC_PARAMETERS_##form override { return {}; }
#define VIC_OPERATION_BEEP VIC_SERVES
#define VIC_OPERATION_ZERO VIC_SERVES
#define VIC_OPERATION_QUIET VIC_SERVES
#define VIC_OPERATION_ONE VIC_SERVES
#define VIC_OPERATION_NULL VIC_SERVES
#define VIC_OPERATION_FEEDBACK VIC_SERVES
// Rows of this kind expand to nothing.
#define VIC_OPERATION_OWN(name, form)
#include "FrameWork/Frame/views/vic_operations.inc"
#undef VIC_OPERATION
  // These overrides are written by hand and also return 0. A function that the list already
  // generates must not be repeated here, as it would be defined twice.
  int edit_repeat() override { return 0; }
  int cadrel_popup(int, win::POINT*) override { return 0; }
  int edit_clipboard_paste(win::POINT*) override { return 0; }
  int edit_clipboard_paste_popup(win::POINT*) override { return 0; }
  int edit_find(char*, win::POINT*) override { return 0; }
  int edit_find_popup(win::POINT*) override { return 0; }
  int file_import_popup(win::POINT*) override { return 0; }
  int file_import(char*) override { return 0; }
};

// Dispatches in one timed iteration. SetItemsProcessed multiplies by it, so 1,000,000 in 20 ms
// show as 50M items per second.
constexpr int DISPATCHES = 1000000;

// Spreads each row's inclusive range into single ids, so a row from 100 to 102 gives three, and
// leaves out rows marked form_not_complete. The fixed seed repeats the same shuffle in each run.
std::vector<int> routed_ids() {
  std::vector<int> ids;
  for (int row = 0; row < vic_routes::row_count(); row++) {
    const vic_routes::route_s& r = vic_routes::rows()[row];
    if (r.how == vic_routes::form_not_complete) continue;
    for (int id = r.first; id <= r.last; id++) ids.push_back(id);
  }
  std::mt19937 random(5);
  std::shuffle(ids.begin(), ids.end(), random);
  return ids;
}

// One list for all three benchmarks, so they dispatch the same ids in the same order.
const std::vector<int>& ids() {
  static const std::vector<int> list = routed_ids();
  return list;
}

void BM_RoutingTable(benchmark::State& state) {
  serving_view view;
  win::POINT point{1, 2};
  const std::vector<int>& list = ids();
  for (auto _ : state) {
    int sum = 0;
    for (int i = 0; i < DISPATCHES; i++) {
      const int id = list[static_cast<size_t>(i) % list.size()];
      // The row is used without a null check because every id in the list was taken from a routing
      // row.
      const vic_routes::route_s* row = vic_routes::find(id);
      // Adding up the results and handing the sum to DoNotOptimize keeps the calls from being
      // optimized away.
      sum += vic_routes::call(view, *row, id, &point);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * DISPATCHES);
}
BENCHMARK(BM_RoutingTable)->Unit(benchmark::kMillisecond);

void BM_UnorderedMap(benchmark::State& state) {
  serving_view view;
  win::POINT point{1, 2};
  std::unordered_map<int, const vic_routes::route_s*> map;
  // The map stores the very rows that find returns, so the two benchmarks differ only in how they
  // look an id up. Filling it is not timed.
  for (int id : ids()) map.emplace(id, vic_routes::find(id));
  const std::vector<int>& list = ids();
  for (auto _ : state) {
    int sum = 0;
    for (int i = 0; i < DISPATCHES; i++) {
      const int id = list[static_cast<size_t>(i) % list.size()];
      const vic_routes::route_s* row = map.find(id)->second;
      sum += vic_routes::call(view, *row, id, &point);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * DISPATCHES);
}
BENCHMARK(BM_UnorderedMap)->Unit(benchmark::kMillisecond);

void BM_MenuFunctionDispatch(benchmark::State& state) {
  serving_view view;
  win::POINT point{1, 2};
  const std::vector<int>& list = ids();
  for (auto _ : state) {
    int sum = 0;
    // Goes through the view's own entry point instead of find and call, so whatever else that
    // function does is part of the time.
    for (int i = 0; i < DISPATCHES; i++) sum += view.menu_function_dispatch(list[static_cast<size_t>(i) % list.size()], &point, 0, 1);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * DISPATCHES);
}
BENCHMARK(BM_MenuFunctionDispatch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
