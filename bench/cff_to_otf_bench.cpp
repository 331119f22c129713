// Bare CFF fonts through the OpenType writer: every .cff file of the folder
// named by CFF_TO_OTF_FOLDER (bench/cff_to_otf_vs_fonttools.sh fills it with
// the CFF tables of the URW fonts) read once, then all converted in each
// iteration, as the PDF reader converts embedded fonts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Translate/conversion/cff_to_otf_converter.h"

namespace {

void BM_CffToOtfFonts(benchmark::State& state) {
  const char* folder = std::getenv("CFF_TO_OTF_FOLDER");
  if (folder == nullptr) {
    state.SkipWithError("set CFF_TO_OTF_FOLDER to a folder of .cff files");
    return;
  }
  std::vector<std::string> fonts;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".cff") {
      std::ifstream in(entry.path(), std::ios::binary);
      fonts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  int64_t bytes = 0;
  for (auto _ : state) {
    for (std::string& font : fonts) {
      mem_acd_s source{};
      source.pointer = font.data();
      source.used = static_cast<int32_t>(font.size());
      cff_to_otf_converter converter;
      mem_object out;
      if (converter.convert(&source, &out) != 0) state.SkipWithError("a font did not convert");
      bytes += static_cast<int64_t>(font.size());
      benchmark::DoNotOptimize(out.acd.pointer);
      if (out.is_allocated()) out.release();
    }
  }
  state.SetBytesProcessed(bytes);
  state.counters["fonts"] = static_cast<double>(fonts.size());
}
BENCHMARK(BM_CffToOtfFonts)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
