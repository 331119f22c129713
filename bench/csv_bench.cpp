// Reading a large CSV text field by field with csvString: from memory, and
// from a file (loaded, then read) as bench/csv_vs_python.sh times Python's
// csv module on the same file. The file is named by CSV_BENCH_FILE; without
// it a text of about 32 MB is generated here.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Rows of eight fields: numbers, plain words, quoted text with commas,
// doubled quotes and line breaks, an empty field; CR LF line ends.
std::string generate_csv(size_t target_bytes) {
  static const char* const words[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel"};
  std::mt19937 random(42);
  std::string text;
  text.reserve(target_bytes + 256);
  char line[512];
  for (int row = 0; text.size() < target_bytes; ++row) {
    const char* a = words[random() % 8];
    const char* b = words[random() % 8];
    const unsigned n = static_cast<unsigned>(random() % 100000);
    const char* note = row % 7 == 0 ? "first line\nsecond line" : "plain note";
    std::snprintf(line, sizeof line,
                  "%d,%s,\"%s, %s and %s\",\"she said \"\"%s\"\"\",%u.%02u,,\"%s\",2026-12-%02d\r\n", row, a, a,
                  b, a, b, n, n % 100, note, 1 + row % 28);
    text += line;
  }
  return text;
}

// Reads the whole file into text, reusing its storage from the last load.
void load_file(const char* name, std::string& text) {
  std::ifstream in(name, std::ios::binary | std::ios::ate);
  const std::streamoff size = in.tellg();
  text.resize(size > 0 ? static_cast<size_t>(size) : 0);
  in.seekg(0);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
}

const std::string& sample() {
  static const std::string text = [] {
    const char* name = std::getenv("CSV_BENCH_FILE");
    if (name == nullptr) return generate_csv(32u << 20);
    std::string text;
    load_file(name, text);
    return text;
  }();
  return text;
}

// Every field of the text, lines included; the number of fields read.
int64_t read_all_fields(const std::string& text, std::vector<char>& buffer) {
  csvString reader;
  reader.set_record(text.c_str());
  int64_t fields = 0;
  for (;;) {
    const int result = reader.get_field(buffer.data(), static_cast<int>(buffer.size()));
    if (result >= 0) {
      ++fields;
    } else if (result == ERROR_EOD) {
      break;
    }
  }
  return fields;
}

}  // namespace

static void BM_csv_read_memory(benchmark::State& state) {
  const std::string& text = sample();
  std::vector<char> buffer(65536);
  int64_t fields = 0;
  for (auto _ : state) {
    fields = read_all_fields(text, buffer);
    benchmark::DoNotOptimize(fields);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  state.counters["fields"] = static_cast<double>(fields);
}
BENCHMARK(BM_csv_read_memory)->Unit(benchmark::kMillisecond);

// The file loaded and read on every iteration, as the Python side does; the
// load reuses one buffer, as a reader of many files would.
static void BM_csv_read_file(benchmark::State& state) {
  const char* name = std::getenv("CSV_BENCH_FILE");
  if (name == nullptr) {
    state.SkipWithError("CSV_BENCH_FILE is not set");
    return;
  }
  std::vector<char> buffer(65536);
  int64_t fields = 0;
  int64_t bytes = 0;
  std::string text;
  for (auto _ : state) {
    load_file(name, text);
    fields = read_all_fields(text, buffer);
    bytes = static_cast<int64_t>(text.size());
    benchmark::DoNotOptimize(fields);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["fields"] = static_cast<double>(fields);
}
BENCHMARK(BM_csv_read_file)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
