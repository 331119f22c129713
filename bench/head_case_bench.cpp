// The head tool conforming the tag case of a 10 MB generated report
// (paragraphs, financial tables, comments) to upper-case HTML names, the
// whole document rewritten in one write. The peer is tidy with upper-case
// tags and attributes on the same file (head_case_vs_tidy.sh).
// HEAD_CASE_BENCH_WRITE=path writes the document there first.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "FrameWork/Format/head/header.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "bench/bench_html_document.h"

namespace {

const std::string& report() {
  static const std::string text = [] {
    std::string made = bench_html::make_document(10u << 20);
    if (const char* path = std::getenv("HEAD_CASE_BENCH_WRITE")) {
      if (std::FILE* out = std::fopen(path, "wb")) {
        std::fwrite(made.data(), 1, made.size(), out);
        std::fclose(out);
      }
    }
    return made;
  }();
  return text;
}

void BM_ConformTagCaseUpper(benchmark::State& state) {
  platform::ui_set_quiet(true);
  format::keep_app_record(support::app());
  const std::string& text = report();
  for (auto _ : state) {
    state.PauseTiming();
    auto document = std::make_unique<mapped_data>();
    uint64_t flags = MD_MAP_KEEP_TABS;
    document->map_string(text.c_str(), &flags, nullptr);
    auto exchange = std::make_unique<edit_data_exchange>();
    exchange->setup_from_mapped_data(document.get());
    state.ResumeTiming();
    header tool;
    tool.setup_sgml_stuff(exchange.get());
    if (tool.document_change_case(0) < 0) state.SkipWithError("the rewrite failed");
    state.PauseTiming();
    exchange.reset();
    document.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ConformTagCaseUpper)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
