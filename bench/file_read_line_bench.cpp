// ReadLine's reader over a whole file, and the format engine against
// snprintf on the same conversions. READ_LINE_BENCH_FILE names the file to
// read (bench/read_line_vs_python.sh makes one of 200 MB); without it a file
// of 8 MB is made.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/fn_files/file_line_reader.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"

namespace {

// Gives the path to read. A name from the environment is returned as it is, with no check that the
// file exists; opening it is left to the benchmark.
std::string bench_file() {
  if (const char* name = std::getenv("READ_LINE_BENCH_FILE")) return name;
  static const std::string made = [] {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "cadrel_read_line_bench.txt";
    std::ofstream out(path, std::ios::binary);
    std::string line;
    for (int i = 0; i < 160000; ++i) {
      line = "line " + std::to_string(i) + " of the benchmark text, some words to read\n";
      out << line;
    }
    return path.string();
  }();
  return made;
}

void BM_read_line_file(benchmark::State& state) {
  std::string name = bench_file();
  int64_t lines = 0, bytes = 0;
  for (auto _ : state) {
    file_object file;
    int code = 0;
    if (file.open(name.c_str(), 0, &code, nullptr) != 0) {
      state.SkipWithError("cannot open the file");
      return;
    }
    file_line_reader* reader = file_line_reader::of(&file);
    std::string line;
    uint32_t word = 0;
    // The counts start again for each pass, so after the loop they describe one reading of the
    // file and are multiplied by the iterations for the byte rate.
    lines = bytes = 0;
    // A result of zero means a line was delivered; any other value ends the pass.
    while (reader->read_line(&file, &line, &word) == 0) {
      ++lines;
      bytes += static_cast<int64_t>(line.size());
    }
    // The reader was obtained through the file object, so it is released while that object still
    // exists, before the end of the iteration destroys it.
    file_line_reader::release(&file);
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_read_line_file)->Unit(benchmark::kMillisecond);

// One call of three conversions, as scripts write them most.
void BM_format_engine(benchmark::State& state) {
  script s;
  auto call = std::make_unique<sp_call_s>();
  std::memset(call.get(), 0, sizeof(sp_call_s));
  call->parameter[0].type = VP_BASE_INTEGER;
  call->parameter[0].integer_value = 123456;
  call->parameter[1].type = VP_BASE_FLOAT;
  call->parameter[1].float_value = 3.14159;
  call->parameter[2].type = VP_BASE_ASTRING;
  // A string parameter holds an index into the script's working pool, not a pointer, so the script
  // must outlive the calls that format it.
  s.working_pool()->put_string("some text", -1, &call->parameter[2].string_index);
  char out[256];
  for (auto _ : state) {
    int n = 0;
    benchmark::DoNotOptimize(s.format_parameters_to_string("id %08d value %.3f name [%-12s]", call.get(), &n, out,
                                                           sizeof out));
  }
}
BENCHMARK(BM_format_engine);

void BM_snprintf(benchmark::State& state) {
  char out[256];
  // The volatile values are read again in each iteration, which keeps the compiler from working
  // out the conversions in advance.
  volatile long long number = 123456;
  volatile double real = 3.14159;
  const char* volatile text = "some text";
  for (auto _ : state) {
    // Both format benchmarks convert the same values; here they give "id 00123456 value 3.142 name
    // [some text   ]", the text padded on the right to 12 characters.
    benchmark::DoNotOptimize(std::snprintf(out, sizeof out, "id %08lld value %.3f name [%-12s]", number, real, text));
  }
}
BENCHMARK(BM_snprintf);

}  // namespace

BENCHMARK_MAIN();
