// Loading a large JSON document with the JSON reader: from a file, as
// bench/json_vs_python.sh times Python's json module on the same file, and
// from memory. The file is named by JSON_BENCH_FILE; without it a document
// of about 16 MB is generated into a temporary file here.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "FrameWork/Support/files/json.h"

namespace {

// An array of records with strings (some escaped), integers, doubles,
// booleans, nulls and a nested list, about `target_bytes` long.
std::string generate_json(size_t target_bytes) {
  static const char* const words[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel"};
  std::mt19937 random(42);
  std::string text = "[\n";
  text.reserve(target_bytes + 512);
  char record[512];
  for (int row = 0; text.size() < target_bytes; ++row) {
    const char* a = words[random() % 8];
    const unsigned n = static_cast<unsigned>(random() % 100000);
    std::snprintf(record, sizeof record,
                  "%s{\"id\": %d, \"name\": \"%s %s\", \"note\": \"line\\none \\\"quoted\\\" caf\\u00e9\", "
                  "\"price\": %u.%02u, \"active\": %s, \"parent\": null, \"tags\": [\"%s\", %u, -%u]}",
                  row ? ",\n" : "", row, a, words[n % 8], n, n % 100, n % 2 ? "true" : "false", a, n, n % 7);
    text += record;
  }
  text += "\n]\n";
  return text;
}

// The file to load: JSON_BENCH_FILE, or a generated one that is removed at exit.
const std::string& sample_file() {
  static const std::string name = [] {
    if (const char* given = std::getenv("JSON_BENCH_FILE")) return std::string(given);
    const std::string path = (std::filesystem::temp_directory_path() / "json_reader_bench.json").string();
    std::ofstream(path, std::ios::binary) << generate_json(16u << 20);
    std::atexit([] { std::filesystem::remove(std::filesystem::temp_directory_path() / "json_reader_bench.json"); });
    return path;
  }();
  return name;
}

void BM_json_load_file(benchmark::State& state) {
  const std::string& name = sample_file();
  const auto bytes = std::filesystem::file_size(name);
  int elements = 0;
  for (auto _ : state) {
    json reader;
    if (reader.load_file(name.c_str()) != 0) {
      state.SkipWithError("the document did not load");
      return;
    }
    elements = reader.get_element_count();
    benchmark::DoNotOptimize(elements);
  }
  state.counters["elements"] = elements;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_json_load_file)->Unit(benchmark::kMillisecond);

void BM_json_load_string(benchmark::State& state) {
  std::ifstream in(sample_file(), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  for (auto _ : state) {
    json reader;
    benchmark::DoNotOptimize(reader.load_string(text.c_str()));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_json_load_string)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
