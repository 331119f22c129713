// Reading a VTQ transaction log: a whole log file mapped and read into its
// command records. The file comes from VTQ_LOG_BENCH_FILE (as
// vtq_log_vs_python.sh writes it), else a generated log of 100,000 lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FrameWork/SGML/ixbrl/vtq_log.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// Makes a log of at least 5,000,000 bytes and times mapping it and reading it into records. The
// text repeats one group of six lines with a rising number. The benchmark writes it to a temporary
// file unless the environment names one, then maps and reads that file anew in each iteration.
std::string generated_log() {
  std::string text = "# Source: report.htm\r\n# Version: 1.0\r\nSetEncoding: base64\r\n";
  char line[256];
  for (int engram = 0; text.size() < 5000000; ++engram) {
    std::snprintf(line, sizeof line, "# EIX: %d (%d:%d %d:%d)\r\n", engram, engram, 4, engram + 1, 40);
    text += line;
    // For engram 101 the context is c1 and the fact "1,234.01", from the remainders by 50 and 100.
    std::snprintf(line, sizeof line,
                  "SetElement:         us-gaap:Element%d \"Label %d\"\r\nSetContext:         c%d\r\n"
                  "OverridePrecision:  -3\r\nSetFact:            \"1,234.%02d\"\r\nAddPresentation:\r\n",
                  engram, engram, engram % 50, engram % 100);
    text += line;
  }
  return text;
}

void BM_vtq_read_log(benchmark::State& state) {
  const char* given = std::getenv("VTQ_LOG_BENCH_FILE");
  std::string path = given ? given : "";
  if (path.empty()) {
    path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/vtq_log_bench.log";
    FILE* f = std::fopen(path.c_str(), "wb");
    const std::string text = generated_log();
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  int records = 0;
  for (auto _ : state) {
    // Declared before the log, which is given its address, so the log is destroyed first. Mapping
    // and unmapping are both timed.
    mapped_data document;
    if (document.map_file(path.c_str(), MD_MAP_READ_ONLY | MD_MAP_SILENT) < 0) {
      state.SkipWithError("cannot map the log");
      return;
    }
    vtq_log log;
    log.read_log(&document, nullptr, nullptr);
    records = log.record_count();
    benchmark::DoNotOptimize(records);
  }
  state.counters["records"] = records;
  // Only a generated file is removed; one named by the environment stays.
  if (!given) std::remove(path.c_str());
}
BENCHMARK(BM_vtq_read_log)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
