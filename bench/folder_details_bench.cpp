// EnumerateFolderDetails over a whole tree (a recursive listing, every
// entry with its eleven values), as a script calls it.
// FOLDER_DETAILS_BENCH_PATH names the folder (bench/folder_details_vs_find.sh
// gives one); without it the benchmark lists /usr.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"

namespace {

// Recursive, and no "." or ".." entries: what `find -mindepth 1` prints.
constexpr int64_t LOAD_FLAGS = 0x11;

void BM_enumerate_folder_details(benchmark::State& state) {
  const char* env = std::getenv("FOLDER_DETAILS_BENCH_PATH");
  std::string path = env != nullptr ? env : "/usr";
  int64_t rows = 0, bytes = 0;
  for (auto _ : state) {
    script s;
    auto call = std::make_unique<sp_call_s>();
    std::memset(call.get(), 0, sizeof(sp_call_s));
    sp_parameter_s& name = call->parameter[0];
    name.type = VP_BASE_ASTRING;
    s.working_pool()->put_string(path.c_str(), -1, &name.string_index);
    name.string_length = static_cast<int>(path.size());
    sp_parameter_s& flags = call->parameter[1];
    flags.type = VP_BASE_INTEGER;
    flags.integer_value = LOAD_FLAGS;
    if (s.enumerate_folder_details(call.get()) < 0 || call->result.cluster_index == 0) {
      state.SkipWithError("the listing failed");
      return;
    }
    rows = call->result.rows;
    bytes = static_cast<int64_t>(std::strlen(s.working_pool()->get_string_pointer(call->result.cluster_index)));
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_enumerate_folder_details)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
