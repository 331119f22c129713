// Content detection speed on the files that bench/file_type_vs_file.sh hands
// `file --mime-type`: 10,000 detections by name over FILE_TYPE_BENCH_FOLDER
// (1,000 files of ten kinds generated when unset, each detected ten times).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/filetypes/file_types.h"

namespace fs = std::filesystem;

namespace {

// Heads of ten kinds: binary signatures, text, markup, data and EDGAR forms.
std::string sample(int kind, int n) {
  // The number goes into every kind, so files of the same kind differ in content.
  std::string number = std::to_string(n);
  switch (kind) {
    case 0: return std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\x20\0\0\0\x10\x08\x02\0\0\0", 33) + number;
    // The explicit length of 7 is needed because the bytes include zeros, at which a plain C
    // string would end.
    case 1: return "GIF89a" + std::string("\x20\0\x10\0\xF0\0\0", 7) + number;
    case 2: return "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n" + number;
    case 3: return "<!DOCTYPE html>\n<html><head><title>" + number + "</title></head><body><p>text</p></body></html>\n";
    case 4: return "<?xml version=\"1.0\"?>\n<root><item n=\"" + number + "\">value</item></root>\n";
    case 5: {
      std::string csv = "name,age,city\n";
      for (int i = 0; i < 40; i++) csv += "person" + std::to_string(i) + "," + number + ",town\n";
      return csv;
    }
    case 6: return "{\"id\": " + number + ", \"items\": [1, 2, 3], \"name\": \"sample\"}\n";
    case 7: {
      std::string text;
      for (int i = 0; i < 60; i++) text += "This is line " + std::to_string(i) + " of a plain text note " + number + ".\n";
      return text;
    }
    case 8:
      // This kind opens with the same XML declaration as kind 4; only the root element and its
      // namespace tell the two apart.
      return "<?xml version=\"1.0\"?>\n<edgarSubmission xmlns=\"http://www.sec.gov/edgar/thirteenffiler\">"
             "<headerData><submissionType>13F-HR</submissionType></headerData><formData><name>ACME " +
             number + "</name></formData></edgarSubmission>\n";
    default: return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}\\f0 Hello " + number + "}\n";
  }
}

// The list is built once and kept for the process, so neither making the files nor listing the
// folder is repeated.
const std::vector<std::string>& bench_files() {
  static std::vector<std::string> names = [] {
    std::string folder;
    if (const char* given = std::getenv("FILE_TYPE_BENCH_FOLDER")) {
      folder = given;
    } else {
      folder = (fs::temp_directory_path() / "file_type_bench_files").string();
      // A folder left by an earlier run is used as it stands, so after a change to sample() it has
      // to be removed before new files are made.
      if (!fs::exists(folder)) {
        fs::create_directories(folder);
        // The order must follow the cases of sample(): file 28 is of kind 8 and becomes
        // file28.xml. Kinds 4 and 8 share the extension.
        static const char* ext[] = {".png", ".gif", ".pdf", ".html", ".xml", ".csv", ".json", ".txt", ".xml", ".rtf"};
        for (int i = 0; i < 1000; i++)
          std::ofstream(folder + "/file" + std::to_string(i) + ext[i % 10], std::ios::binary) << sample(i % 10, i);
      }
    }
    std::vector<std::string> list;
    // Subfolders are not entered, and the order of the names is whatever the file system gives.
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.is_regular_file()) list.push_back(entry.path().string());
    return list;
  }();
  return names;
}

void BM_TenThousandDetections(benchmark::State& state) {
  const auto& files = bench_files();
  // Rounds up so that at least 10,000 detections are made: 1,000 files give 10 rounds, while 300
  // files give 34 rounds and 10,200 detections. An empty folder gives 0 and avoids a division by
  // zero.
  int rounds = files.empty() ? 0 : int((10000 + files.size() - 1) / files.size());
  for (auto _ : state) {
    int64_t known = 0;
    for (int r = 0; r < rounds; r++)
      for (const std::string& name : files) {
        file_data_s data{};
        // Adds 1 for a result above zero. The sum is handed to DoNotOptimize so that the calls
        // keep a visible use.
        known += file_types::get_file_type(name.c_str(), &data) > 0;
      }
    benchmark::DoNotOptimize(known);
  }
  // The true number of detections, which passes 10,000 when the file count does not divide it
  // evenly.
  state.counters["detections"] = double(rounds) * double(files.size());
}
BENCHMARK(BM_TenThousandDetections)->Unit(benchmark::kMillisecond);

// Detection of a head already in memory: the engine without the file layer.
void BM_DetectInMemory(benchmark::State& state) {
  std::string head = sample(8, 42);
  std::vector<char> block(8192, 0);
  for (auto _ : state) {
    mem_acd_s acd{};
    // The record only points at the storage of block, which the vector owns and keeps through all
    // iterations.
    acd.pointer = block.data();
    // The head is copied in again each time, so every detection starts from the same bytes even if
    // a call has changed them. The copy is part of the measured time.
    std::copy(head.begin(), head.end(), block.begin());
    acd.used = int(head.size());
    acd.allocated = int(block.size());
    // With elements of one byte, used and allocated are plain byte counts: the length of the head
    // and 8192.
    acd.element_size = 1;
    file_data_s data{};
    benchmark::DoNotOptimize(file_types::get_file_type(&acd, &data));
  }
}
BENCHMARK(BM_DetectInMemory);

}  // namespace

BENCHMARK_MAIN();
