// Splitting a 50 MB text file every 1,000 lines into segment files, through
// file_tools::split_file (the document mapped once, and mapped for each run)
// and through coreutils csplit on the same file, alone and followed by the
// file system flush that the split's saves make once at their end.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Tools/files/file_tools.h"
#include "Platform/user_interface.h"

namespace fs = std::filesystem;

namespace {

// The working folder shared by the benchmarks: the constructor writes the source text and the
// destructor removes everything. The process id in the name keeps two runs at the same time apart.
struct split_bench_folder {
  fs::path base;
  std::string source;
  split_bench_folder() {
    platform::ui_set_quiet(true);
    base = fs::temp_directory_path() / ("file_split_bench_" + std::to_string(getpid()));
    fs::create_directories(base / "out");
    // Points the user data folder into the temporary one, so that data written by that setting is
    // removed with the rest.
    setenv("XDG_DATA_HOME", (base / "share").c_str(), 1);
    source = (base / "Filing.txt").string();
    std::ofstream out(source, std::ios::binary);
    std::string line;
    size_t written = 0;
    // The loop ends with the first line that reaches 50,000,000 bytes, so the file is over that by
    // less than one line. At about 60 bytes a line this makes some 835,000 lines, or about 836
    // segments.
    for (int i = 0; written < 50000000; ++i) {
      line = "Line " + std::to_string(i) + " of the filing, with some ordinary words in it.\r\n";
      out << line;
      written += line.size();
    }
  }
  ~split_bench_folder() { fs::remove_all(base); }
  // Removes the output of both methods: the "[split " files beside the source and the csplit
  // pieces in out. The source name has no such mark, so it stays. The out folder is made again
  // because csplit does not create it.
  void clear_segments() {
    for (const auto& item : fs::directory_iterator(base))
      if (item.path().filename().string().find("[split ") != std::string::npos) fs::remove(item.path());
    fs::remove_all(base / "out");
    fs::create_directories(base / "out");
  }
};

// Built on first use and kept until the process exits, so the source is written once for all four
// benchmarks.
split_bench_folder& folder_of_bench() {
  static split_bench_folder folder;
  return folder;
}

// Each split gets a new exchange and tool over a document that the caller owns and must keep alive
// during the call.
void split_once(split_bench_folder& folder, mapped_data* document, benchmark::State& state) {
  edit_data_exchange exchange;
  exchange.setup_from_mapped_data(document);
  file_tools tools;
  if (tools.split_file(&exchange, SPLIT_MODE_LINES, 1000, 1) != 0) state.SkipWithError("split failed");
  (void)folder;
}

void BM_split_file_every_1000_lines(benchmark::State& state) {
  split_bench_folder& folder = folder_of_bench();
  mapped_data document;
  // Mapping happens once, before the loop, so its cost is left out of this figure.
  if (document.map_file(folder.source.c_str(), MD_MAP_SILENT | MD_MAP_READ_ONLY) != 0) {
    state.SkipWithError("map failed");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    // Old segments are deleted with the clock stopped, so each run starts without them and their
    // removal is not counted.
    folder.clear_segments();
    state.ResumeTiming();
    split_once(folder, &document, state);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(folder.source)));
}
BENCHMARK(BM_split_file_every_1000_lines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_map_and_split_file_every_1000_lines(benchmark::State& state) {
  split_bench_folder& folder = folder_of_bench();
  for (auto _ : state) {
    state.PauseTiming();
    folder.clear_segments();
    state.ResumeTiming();
    // The document is declared after the clock resumes and destroyed at the end of the iteration,
    // so mapping and release are both timed.
    mapped_data document;
    if (document.map_file(folder.source.c_str(), MD_MAP_SILENT | MD_MAP_READ_ONLY) != 0) {
      state.SkipWithError("map failed");
      return;
    }
    split_once(folder, &document, state);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(folder.source)));
}
BENCHMARK(BM_map_and_split_file_every_1000_lines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_csplit_every_1000_lines(benchmark::State& state) {
  split_bench_folder& folder = folder_of_bench();
  // The -k option keeps the pieces already written when csplit ends with an error, as it does here
  // once '{*}' runs past the last line; without it they would be deleted. Four digits leave room
  // for 10,000 pieces.
  const std::string command = "csplit -s -k -n 4 -f '" + (folder.base / "out" / "seg").string() + "' '" + folder.source +
                              "' 1000 '{*}' 2>/dev/null";
  for (auto _ : state) {
    state.PauseTiming();
    folder.clear_segments();
    state.ResumeTiming();
    // csplit reports the end of the file as a failure of its last repetition.
    const int status = std::system(command.c_str());
    benchmark::DoNotOptimize(status);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(folder.source)));
}
// Real time matters here because csplit runs as a child process, whose work does not show in this
// process's own processor time.
BENCHMARK(BM_csplit_every_1000_lines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// csplit with the one flush of the file system that the split's saves make
// when the batch ends (each segment is durable once the split reports it).
void BM_csplit_and_sync_every_1000_lines(benchmark::State& state) {
  split_bench_folder& folder = folder_of_bench();
  const std::string out = (folder.base / "out").string();
  // The semicolon runs sync even though csplit ends with a failure code; with && the flush would
  // be skipped. The -f option flushes only the file system that holds the out folder.
  const std::string command = "csplit -s -k -n 4 -f '" + out + "/seg' '" + folder.source + "' 1000 '{*}' 2>/dev/null; sync -f '" +
                              out + "'";
  for (auto _ : state) {
    state.PauseTiming();
    folder.clear_segments();
    state.ResumeTiming();
    // The status is that of sync, the last command in the line, so it tells nothing about csplit.
    const int status = std::system(command.c_str());
    benchmark::DoNotOptimize(status);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(folder.source)));
}
BENCHMARK(BM_csplit_and_sync_every_1000_lines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
