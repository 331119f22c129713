// Context scanner speed: scan_section over the generated HTML document of
// the token scanner benchmark (about 8 MB), against libxml2's HTML parser on
// the same bytes (when present). Prints bytes per second and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "Platform/user_interface.h"
#include "bench/bench_html_document.h"

#ifdef HAVE_LIBXML2
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#endif

namespace {

// Built on the first call, which is the printf in main, so generating the 8,388,608 bytes or so
// falls outside the measured loops.
const std::string& document() {
  static const std::string doc = bench_html::make_document(8u << 20);
  return doc;
}

// The whole document, and with the three pools collected.
void scan_whole(benchmark::State& state, int flags) {
  platform::ui_set_quiet(true);
  // Declared before the scanner, which gets a pointer to it, and therefore destroyed after it.
  sgml_access access;
  if (access.set_string(document().c_str()) < 0) {
    state.SkipWithError("document not mapped");
    return;
  }
  html_file_scan scan;
  scan.set_control_flags(HFS_SILENT);
  scan.set_sgml_access(&access);
  int depth = 0;
  for (auto _ : state) {
    // The same scanner serves all passes. The scan flags are given again after each reset, while
    // the control flags and the access are set once and have to survive it.
    scan.reset();
    scan.set_scan_flags(flags);
    if (scan.scan_section() < 0) {
      state.SkipWithError("scan failed");
      return;
    }
    depth = scan.stack_count();
    benchmark::DoNotOptimize(depth);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(document().size()));
  // The element depth left by the last pass; a change here between runs shows that the scanner
  // read the document differently.
  state.counters["final_depth"] = depth;
}

// main looks this benchmark and BM_libxml2_html up by name, so renaming either one means changing
// the string there as well.
void BM_scan_section(benchmark::State& state) { scan_whole(state, 0); }
BENCHMARK(BM_scan_section)->Unit(benchmark::kMillisecond);

void BM_scan_section_pools(benchmark::State& state) {
  scan_whole(state, HFS_COLLECT_NAMES | HFS_COLLECT_CLASSES | HFS_COLLECT_OBJECTS);
}
BENCHMARK(BM_scan_section_pools)->Unit(benchmark::kMillisecond);

#ifdef HAVE_LIBXML2
void BM_libxml2_html(benchmark::State& state) {
  const std::string& doc = document();
  const int options = HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
  for (auto _ : state) {
    // Naming the encoding spares libxml2 the detection, and "bench.html" is only a base address,
    // not a file that is opened. The options keep error printing out of the time. Building and
    // freeing the tree are both included.
    htmlDocPtr parsed = htmlReadMemory(doc.data(), static_cast<int>(doc.size()), "bench.html", "windows-1252", options);
    benchmark::DoNotOptimize(parsed);
    xmlFreeDoc(parsed);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}
BENCHMARK(BM_libxml2_html)->Unit(benchmark::kMillisecond);
#endif

// Keeps each benchmark's bytes per second for the closing comparison.
class rate_reporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> rates;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Failed runs and runs without elapsed time are left out, which also avoids a division by
      // zero. The rate uses wall time: 8,388,608 bytes * 10 iterations / 0.5 s is about 167.8
      // MB/s. A repeated run of the same name replaces the earlier value.
      if (run.real_accumulated_time > 0 && !run.error_occurred)
        rates[run.benchmark_name()] =
            static_cast<double>(document().size()) * static_cast<double>(run.iterations) / run.real_accumulated_time;
    }
    // The base class still prints the usual console table.
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("document: %zu bytes of HTML\n", document().size());
  rate_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const auto& [name, rate] : reporter.rates) std::printf("%-28s %10.1f MB/s\n", name.c_str(), rate / 1e6);
  const auto scanner = reporter.rates.find("BM_scan_section");
  const auto libxml2 = reporter.rates.find("BM_libxml2_html");
  // Either entry is missing when a filter excludes it or libxml2 is not built in; the ratio is
  // then skipped. Rates are inverse to times, so 200 MB/s against 50 MB/s prints 4.00x.
  if (scanner != reporter.rates.end() && libxml2 != reporter.rates.end())
    std::printf("libxml2 htmlReadMemory / scan_section: %.2fx (scan_section takes that many times as long)\n",
                libxml2->second / scanner->second);
  benchmark::Shutdown();
  return 0;
}
