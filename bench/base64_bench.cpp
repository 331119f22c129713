// Base64 speed: encoding and decoding in memory and file to file, as
// bench/base64_vs_coreutils.sh compares with coreutils on the same file.
// BASE64_BENCH_FILE names the data; without it 8 MB are generated here.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "FrameWork/Support/strings/encoding.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

// The static name doubles as the done flag: the 8 MB are written on the first call, and later
// calls in the process return the path alone. The fixed seed 7 makes the bytes the same on every
// run, so timings can be compared.
std::string generated_file() {
  static std::string name;
  if (!name.empty()) return name;
  name = (std::filesystem::temp_directory_path() / "base64_bench.bin").string();
  std::mt19937 random(7);
  std::string data(8 << 20, 0);
  for (char& c : data) c = static_cast<char>(random() & 0xFF);
  std::ofstream(name, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
  return name;
}

std::string data_file() {
  const char* name = std::getenv("BASE64_BENCH_FILE");
  return name ? name : generated_file();
}

// Binary mode keeps the bytes as they are on disk. A file that can't be opened yields an empty
// string, not an error.
std::string read_all(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The random number in the name keeps two runs at the same time from writing over each other's
// files.
std::string scratch(const char* suffix) {
  return (std::filesystem::temp_directory_path() / ("base64_bench_" + std::to_string(std::random_device{}()) + suffix))
      .string();
}

}  // namespace

static void BM_base64_encode_memory(benchmark::State& state) {
  std::string data = read_all(data_file());
  for (auto _ : state) {
    // A new pool for each pass, so that every encoding starts from an empty one; its setup and
    // teardown are part of the time.
    xStringPool pool;
    encoding::base64_encode_buffer(reinterpret_cast<const uint8_t*>(data.data()), &pool, static_cast<int>(data.size()),
                                   0, nullptr);
    benchmark::DoNotOptimize(pool.get_pool_size());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_base64_encode_memory)->Unit(benchmark::kMillisecond);

static void BM_base64_decode_memory(benchmark::State& state) {
  std::string data = read_all(data_file());
  xStringPool text;
  // Encoded once before the loop, so only the decoding is timed.
  encoding::base64_encode_buffer(reinterpret_cast<const uint8_t*>(data.data()), &text, static_cast<int>(data.size()), 0,
                                 nullptr);
  for (auto _ : state) {
    // The block starts zeroed and is released in the same pass; without the release each pass
    // would leave a decoded copy behind.
    mem_acd_s acd{};
    encoding::base64_decode_buffer(text.get_string_pointer(0), &acd, text.get_pool_size());
    benchmark::DoNotOptimize(acd.used);
    mem::release(&acd);
  }
  // The rate counts the raw bytes, not the longer Base64 text, which puts decoding and encoding on
  // the same scale.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_base64_decode_memory)->Unit(benchmark::kMillisecond);

static void BM_base64_encode_file(benchmark::State& state) {
  std::string input = data_file();
  std::string output = scratch(".b64");
  for (auto _ : state) encoding::base64_encode_file(input.c_str(), output.c_str(), 0);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(input)));
  std::remove(output.c_str());
}
BENCHMARK(BM_base64_encode_file)->Unit(benchmark::kMillisecond);

static void BM_base64_decode_file(benchmark::State& state) {
  std::string input = data_file();
  std::string text = scratch(".b64");
  std::string output = scratch(".bin");
  // The loop needs this text file as its input; it is made outside the timing, and each pass then
  // overwrites the same output.
  encoding::base64_encode_file(input.c_str(), text.c_str(), 0);
  for (auto _ : state) encoding::base64_decode_file(text.c_str(), output.c_str());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(input)));
  std::remove(text.c_str());
  std::remove(output.c_str());
}
BENCHMARK(BM_base64_decode_file)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
