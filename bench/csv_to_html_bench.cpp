// CSV to an HTML table page through csv_to_table: the file named by
// CSV_TO_HTML_FILE (bench/csv_to_html_vs_python.sh writes 50 MB of it) is
// read from disk and the page written to disk, as the translation does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/exchange/csv_to_table.h"

namespace {

void BM_CsvToHtml(benchmark::State& state) {
  const char* source = std::getenv("CSV_TO_HTML_FILE");
  if (source == nullptr) {
    state.SkipWithError("set CSV_TO_HTML_FILE to a CSV file");
    return;
  }
  const std::string destination = (std::filesystem::temp_directory_path() / "csv_to_html_bench.htm").string();
  for (auto _ : state) {
    iStream in;
    oStream out;
    if (in.give_file(source, 1) < 0 || out.give_file(destination.c_str(), 1) < 0) {
      state.SkipWithError("cannot open the files");
      return;
    }
    csv_to_table converter;
    converter.input_stream = &in;
    converter.output_stream = &out;
    if (converter.csv_to_html("CSV to HTML") < 0) state.SkipWithError("conversion failed");
    out.close();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(source)));
  std::filesystem::remove(destination);
}
BENCHMARK(BM_CsvToHtml)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
