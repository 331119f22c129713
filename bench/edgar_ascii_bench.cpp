// The EDGAR ASCII check over a generated filing of about 50 MB (or a file
// named by EDGAR_BENCH_FILE): the whole check from the mapped file to the
// findings in a log, the figure bench/edgar_ascii_vs_tools.sh sets against
// a grep and awk pipeline on the same file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Tools/edgar/edgar_validate.h"

namespace {

std::string bench_file() {
  if (const char* given = std::getenv("EDGAR_BENCH_FILE")) return given;
  const std::string name = "/tmp/edgar_ascii_bench.txt";
  if (FILE* f = std::fopen(name.c_str(), "rb")) {
    std::fclose(f);
    return name;
  }
  FILE* f = std::fopen(name.c_str(), "wb");
  if (f == nullptr) return name;
  size_t written = 0;
  for (int block = 0; written < 50000000; ++block) {
    char text[1024];
    const int n = std::snprintf(text, sizeof text,
                                "<TABLE>\n<CAPTION>\n<S>                                        <C>       <C>\n"
                                "Net sales of block %-10d ....................   %9d  %9d\n"
                                "Cost of sales ......................................   %9d  %9d\n"
                                "</TABLE>\nThe text between the tables runs to a line of about seventy characters.\n"
                                "A line with a tab\tand one that is much too long for an EDGAR ASCII document, well past "
                                "the eighty characters.\n",
                                block, block * 3, block * 7, block * 2, block * 5);
    written += std::fwrite(text, 1, static_cast<size_t>(n), f);
  }
  std::fclose(f);
  return name;
}

void BM_EdgarAsciiCheck(benchmark::State& state) {
  const std::string name = bench_file();
  int findings = 0;
  for (auto _ : state) {
    info_view_log log;
    if (edgar_validate::validate_text(0, const_cast<char*>(name.c_str()), &log, nullptr, 0) != 0) {
      state.SkipWithError("the check failed");
      break;
    }
    findings = log.get_message_count();
  }
  state.counters["findings"] = findings;
}
BENCHMARK(BM_EdgarAsciiCheck)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
