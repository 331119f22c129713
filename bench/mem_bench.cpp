// Memory descriptors and work buffers: appending elements through free
// slots against std::vector, and lending a recycled text buffer against a
// fresh heap block of the same size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/work_buffers.h"

static void BM_DescriptorAppend(benchmark::State& state) {
  for (auto _ : state) {
    mem_acd_s acd{};
    mem::alloc(&acd, 16, "bench", "bench", 0, 0);
    for (int n = 0; n < state.range(0); n++) {
      int element;
      mem::get_slot(&acd, &element);
      static_cast<int*>(acd.pointer)[element * 4] = n;
    }
    benchmark::DoNotOptimize(acd.pointer);
    mem::release(&acd);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DescriptorAppend)->Arg(1 << 10)->Arg(1 << 16);

static void BM_VectorAppend(benchmark::State& state) {
  struct element {
    int words[4];
  };
  for (auto _ : state) {
    std::vector<element> table;
    for (int n = 0; n < state.range(0); n++) table.push_back(element{{n, 0, 0, 0}});
    benchmark::DoNotOptimize(table.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VectorAppend)->Arg(1 << 10)->Arg(1 << 16);

static void BM_TextBufferLend(benchmark::State& state) {
  for (auto _ : state) {
    text_buffer buffer;
    buffer.text[1] = 'x';
    benchmark::DoNotOptimize(buffer.text);
  }
}
BENCHMARK(BM_TextBufferLend);

static void BM_HeapBlockOfTextSize(benchmark::State& state) {
  for (auto _ : state) {
    char* block = static_cast<char*>(calloc(1, TEXT_BUFFER_SIZE));
    block[1] = 'x';
    benchmark::DoNotOptimize(block);
    free(block);
  }
}
BENCHMARK(BM_HeapBlockOfTextSize);

BENCHMARK_MAIN();
