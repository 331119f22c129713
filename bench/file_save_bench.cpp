// The whole-file save replacing a file of its own size, flushed to the disk
// as every save is: 64 KiB, 4 MiB and 44 MiB (a mailbox list of 100,000
// entries). Wall time includes the flush; processor time does not wait.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "Platform/file_save.h"

namespace {

void BM_SaveReplacingFile(benchmark::State& state) {
  const std::filesystem::path folder = "/tmp/cadrel_file_save_bench";
  std::filesystem::create_directories(folder);
  const std::string target = (folder / "saved.dat").string();
  std::string text(size_t(state.range(0)), '\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = char('a' + i % 23);
  if (!platform::save_whole_file(target.c_str(), text.data(), text.size())) state.SkipWithError("first save failed");
  for (auto _ : state) {
    if (!platform::save_whole_file(target.c_str(), text.data(), text.size())) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveReplacingFile)->Arg(64 << 10)->Arg(4 << 20)->Arg(44400008)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
