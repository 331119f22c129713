// Compressed projects: the memory writer over a 50 MB project text and the
// pool reader over its chunks. The text comes from EIS_BENCH_TEXT (the
// Python comparison writes it, bench/qvxedgar_eis_vs_python.sh), else it is
// made here the same way.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_io.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Platform/user_interface.h"

namespace {

// XML lines and Base64 lines of an embedded document, as a project holds.
std::string make_text(size_t size) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text = "<?xml version=\"1.0\"?>\r\n";
  uint32_t seed = 1;
  while (text.size() < size) {
    text += "    <com:document><com:conformedName>ex" + std::to_string(seed % 97) + ".htm</com:conformedName>\r\n";
    for (int line = 0; line < 40; ++line) {
      text += "      ";
      for (int i = 0; i < 60; ++i) {
        seed = seed * 1103515245u + 12345u;
        text += alphabet[(seed >> 16) % (i % 3 ? 64 : 16)];
      }
      text += "\r\n";
    }
  }
  text.resize(size);
  return text;
}

const std::string& bench_text() {
  static const std::string text = [] {
    if (const char* path = std::getenv("EIS_BENCH_TEXT")) {
      std::ifstream in(path, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return make_text(50u << 20);
  }();
  return text;
}

void BM_EisCompress(benchmark::State& state) {
  platform::ui_set_quiet(true);
  const std::string& text = bench_text();
  xStringPool pool("EIS bench");
  pool.append_string(text.data(), int(text.size()));
  for (auto _ : state) {
    mem_object block;
    if (qvxedgar::sf_compress_file(&pool, &block, nullptr) != 0) state.SkipWithError("compress failed");
    benchmark::DoNotOptimize(block.acd.used);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_EisCompress)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_EisDecompress(benchmark::State& state) {
  platform::ui_set_quiet(true);
  const std::string& text = bench_text();
  xStringPool pool("EIS bench");
  pool.append_string(text.data(), int(text.size()));
  mem_object block;
  qvxedgar::sf_compress_file(&pool, &block, nullptr);
  const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/qvxedgar_eis_bench.eis";
  FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(block.acd.pointer, 1, size_t(block.acd.used), out);
  std::fclose(out);
  for (auto _ : state) {
    HANDLE in = file::open(path.c_str(), file::FO_READ);
    xStringPool back("EIS bench");
    if (qvxedgar::decompress_eis(in, &back, nullptr, 1) != 0 || back.get_pool_size() != int(text.size()))
      state.SkipWithError("decompress failed");
    file::close(in);
  }
  std::remove(path.c_str());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_EisDecompress)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
