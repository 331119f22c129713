// The character entity utility over a large UTF-8 HTML file (path in
// CHAR_ENTITY_BENCH_FILE; bench/html_char_entity_vs_python.sh writes 20 MB
// of it): entities normalised, bare ampersands fixed, every non-ASCII byte to
// an entity, as one edit. A missing file skips the benchmark.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "Platform/user_interface.h"

namespace {

const std::string& char_entity_bench_text() {
  static const std::string text = [] {
    const char* path = std::getenv("CHAR_ENTITY_BENCH_FILE");
    std::ifstream in(path != nullptr ? path : "/tmp/char_entity_bench.html", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }();
  return text;
}

void BM_CharEntityUtility(benchmark::State& state) {
  const std::string& text = char_entity_bench_text();
  if (text.empty()) {
    state.SkipWithError("no input file");
    return;
  }
  platform::ui_set_quiet(true);
  static char words[] = "Silent: true; NoQuery: true";
  static dll_control_s record = [] {
    dll_control_s r{};
    r.cs_size = APP_RECORD_SIZE;
    r.c_function_params = words;
    return r;
  }();
  html_tools::keep_app_record(&record);
  html_tools::set_entity_options(html_entity_options_s{1, 1, 1});
  for (auto _ : state) {
    state.PauseTiming();
    mapped_data document;
    uint64_t flags = MD_MAP_KEEP_TABS;
    document.map_string(text.c_str(), &flags, nullptr);
    edit_data_exchange exchange;
    exchange.setup_from_mapped_data(&document);
    state.ResumeTiming();
    html_tools tool;
    benchmark::DoNotOptimize(tool.char_entity_utility(&exchange));
    state.PauseTiming();
    // CHAR_ENTITY_BENCH_OUT names a file for the rewritten lines, so that
    // two builds can be compared byte for byte.
    if (const char* out_path = std::getenv("CHAR_ENTITY_BENCH_OUT"); out_path != nullptr) {
      std::ofstream out(out_path, std::ios::binary);
      std::vector<char> line(MD_MAX_LINE_LENGTH + 1);
      for (int n = 0; n < document.get_total_lines(); ++n) {
        int length = 0;
        if (document.read_line(n, line.data(), &length) < 0) break;
        out.write(line.data(), length);
        out.put('\n');
      }
    }
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CharEntityUtility)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
