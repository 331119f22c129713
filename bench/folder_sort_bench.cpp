// Sorting folder listings: keys (sort images) are built once per sort, so
// a listing of many numbered names sorts in n log n comparisons of plain
// byte strings.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "FrameWork/Support/files/folder_list.h"

namespace {

void fill(folder* listing, int count) {
  std::mt19937 random(11);
  for (int i = 0; i < count; ++i) {
    std::string name = "Chapter " + std::to_string(random() % 100000) + " part" + std::to_string(i % 37) + ".htm";
    listing->add_entry(name.c_str());
    if (i % 10 == 0) listing->entry(i)->attributes = 0x10;
  }
}

void BM_SortByNameImage(benchmark::State& state) {
  folder listing;
  fill(&listing, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(listing.sort_list(FOLDER_SORT_NAME));
    state.PauseTiming();
    listing.sort_list(FOLDER_SORT_NAME | FOLDER_SORT_DESCENDING | FOLDER_SORT_SIMPLE | FOLDER_SORT_CASE |
                      FOLDER_SORT_UNGROUP_DIRECTORIES);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortByNameImage)->Arg(1000)->Arg(20000);

void BM_FindSorted(benchmark::State& state) {
  folder listing;
  fill(&listing, 20000);
  listing.sort_list(FOLDER_SORT_NAME | FOLDER_SORT_SIMPLE | FOLDER_SORT_UNGROUP_DIRECTORIES);
  std::string wanted = listing.entry(12345)->name;
  for (auto _ : state) benchmark::DoNotOptimize(listing.find_entry_sorted(wanted.c_str()));
}
BENCHMARK(BM_FindSorted);

}  // namespace
BENCHMARK_MAIN();
