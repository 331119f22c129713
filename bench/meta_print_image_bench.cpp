// Metafiles read into print-image objects and placed on the grid: every
// enhanced and Windows metafile of a folder (META_PRINT_IMAGE_FOLDER, else
// the test data's metafiles) in one iteration.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Translate/conversion/meta_to_print_image.h"
#include "FrameWork/Translate/conversion/page_image.h"

namespace {

std::vector<std::string> mpi_bench_files() {
  const char* given = std::getenv("META_PRINT_IMAGE_FOLDER");
  const std::string folder = given && *given ? given : std::string(CADREL_TEST_DATA) + "/metafiles";
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".emf" && extension != ".wmf") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::sort(files.begin(), files.end());
  return files;
}

void BM_MetafilesToPrintImage(benchmark::State& state) {
  static const std::vector<std::string> files = mpi_bench_files();
  int64_t characters = 0;
  for (auto _ : state) {
    for (const std::string& bytes : files) {
      page_image image;
      image.initialize();
      image.set_buffer_pointers(0);
      int32_t total = 0;
      meta_to_print_image::meta_to_page_image(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &image,
                                              &total);
      image.place_objects(132, 3);
      characters += total;
      benchmark::DoNotOptimize(image.text);
    }
  }
  state.counters["files"] = double(files.size());
  state.counters["characters"] = benchmark::Counter(double(characters), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MetafilesToPrintImage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
