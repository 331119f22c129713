// Compression speed on the data that bench/archive_vs_tools.sh hands the
// peers: the zlib file forms on ARCHIVE_BENCH_FILE (100 MB generated when
// unset; compare with zlib-flate), a ZIP of the files in
// ARCHIVE_BENCH_FOLDER (2,000 generated; compare with zip -r -6) and its
// extraction (compare with unzip -p), and LZW on 4 MB of image indices
// (compare with Pillow's GIF writer and reader on the same indices).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/filetypes/lzwcom.h"
#include "FrameWork/Support/filetypes/pk_zip.h"
#include "FrameWork/Support/filetypes/zlib_wrapper.h"

namespace fs = std::filesystem;

namespace {

// Text-like bytes that compress about as well as documents do.
std::string sample(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  static const char* words[] = {"filing ", "the ", "report ", "2026 ", "value\n", "<td>", "</td>", "net ", "assets "};
  std::string s;
  s.reserve(n);
  while (s.size() < n) s += words[gen() % 9];
  s.resize(n);
  return s;
}

std::string big_file() {
  if (const char* given = std::getenv("ARCHIVE_BENCH_FILE")) return given;
  static std::string name = (fs::temp_directory_path() / "archive_bench_100mb.txt").string();
  if (!fs::exists(name)) std::ofstream(name, std::ios::binary) << sample(100u << 20, 1);
  return name;
}

std::string small_files() {
  if (const char* given = std::getenv("ARCHIVE_BENCH_FOLDER")) return given;
  static std::string folder = (fs::temp_directory_path() / "archive_bench_files").string();
  if (!fs::exists(folder)) {
    fs::create_directories(folder);
    for (int i = 0; i < 2000; i++)
      std::ofstream(folder + "/file" + std::to_string(i) + ".txt", std::ios::binary) << sample(2000 + i * 37 % 30000, i);
  }
  return folder;
}

void ZlibFileCompress(benchmark::State& state) {
  std::string in = big_file(), out = in + ".z";
  for (auto _ : state) {
    HANDLE a = file::open(in.c_str(), 48), b = file::create(out.c_str(), 0);
    zlib::compress(a, b, 6);
    file::close(a);
    file::close(b);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(in)));
}

void ZlibFileUncompress(benchmark::State& state) {
  std::string in = big_file(), packed = in + ".z", back = in + ".back";
  if (!fs::exists(packed)) {
    HANDLE a = file::open(in.c_str(), 48), b = file::create(packed.c_str(), 0);
    zlib::compress(a, b, 6);
    file::close(a);
    file::close(b);
  }
  for (auto _ : state) zlib::uncompress(packed.c_str(), back.c_str());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(in)));
}

void ZipWriteFolder(benchmark::State& state) {
  std::string folder = small_files(), out = folder + ".zip";
  std::vector<std::string> names;
  for (auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().string());
  for (auto _ : state) {
    pk_zip zip;
    for (auto& n : names) zip.add_file(n.c_str(), "files", 1, 1);
    zip.add_file_wrapup();
    zip.write_zip(out.c_str());
  }
}

void ZipExtractAll(benchmark::State& state) {
  std::string archive = small_files() + ".zip";
  if (!fs::exists(archive)) {
    pk_zip zip;
    for (auto& entry : fs::directory_iterator(small_files())) zip.add_file(entry.path().c_str(), "files", 1, 1);
    zip.add_file_wrapup();
    zip.write_zip(archive.c_str());
  }
  for (auto _ : state) {
    pk_zip zip;
    zip.index_file(archive.c_str());
    mem_acd_s block{};
    for (int i = 0; i < zip.entry_count(); i++) zip.extract_file(i, &block);
    if (mem::is_allocated(&block)) mem::release(&block);
  }
}

// A 2048 by 2048 image of 64 colours in runs. Written to LZW_BENCH_FILE
// (or lzw_bench_indices.bin in the temporary folder) for the peer.
std::vector<unsigned char> indices() {
  std::vector<unsigned char> v(4 << 20);
  std::mt19937 gen(3);
  for (size_t i = 0; i < v.size(); i++) v[i] = gen() % 8 ? v[i ? i - 1 : 0] : static_cast<unsigned char>(gen() % 64);
  const char* given = std::getenv("LZW_BENCH_FILE");
  const std::string name = given ? given : (fs::temp_directory_path() / "lzw_bench_indices.bin").string();
  if (!fs::exists(name)) std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(v.data()), v.size());
  return v;
}

void LzwCompress(benchmark::State& state) {
  static const auto data = indices();
  for (auto _ : state) {
    mem_acd_s block{};
    lzw_cs request{};
    request.output_block = &block;
    request.input = data.data();
    request.input_length = uint32_t(data.size());
    request.code_size = 8;
    lzwcom::compress(&request);
    mem::release(&block);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

// The same indices at code sizes 8 (bytes) and 6 (packed symbols).
void LzwDecompress(benchmark::State& state) {
  static const auto data = indices();
  const uint32_t code_size = uint32_t(state.range(0));
  // At 6 bits the same bytes are read as a stream of 6-bit symbols.
  mem_acd_s packed{};
  lzw_cs request{};
  request.output_block = &packed;
  request.input = data.data();
  request.input_length = uint32_t(data.size());
  request.code_size = code_size;
  lzwcom::compress(&request);
  // The code stream without the sub-block framing.
  std::vector<unsigned char> codes;
  const unsigned char* gif = static_cast<unsigned char*>(packed.pointer);
  for (uint32_t at = 1; at <= request.bits_out / 8 && gif[at];) {
    codes.insert(codes.end(), gif + at + 1, gif + at + 1 + gif[at]);
    at += gif[at] + 1u;
  }
  mem::release(&packed);
  for (auto _ : state) {
    mem_acd_s block{};
    lzw_cs back{};
    back.output_block = &block;
    back.input = codes.data();
    back.input_length = uint32_t(codes.size());
    back.code_size = code_size;
    back.mode = LZW_MODE_CODES;
    lzwcom::decompress(&back);
    mem::release(&block);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

}  // namespace

BENCHMARK(ZlibFileCompress)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ZlibFileUncompress)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ZipWriteFolder)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ZipExtractAll)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LzwCompress)->Unit(benchmark::kMillisecond);
BENCHMARK(LzwDecompress)->Arg(8)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
