// Printing a code file to PDF through the text view's code pages: the file
// named by $TV_PRINT_BENCH_SOURCE (else 20,000 generated lines) mapped as
// code and printed by the print engine into $TV_PRINT_BENCH_OUT/tv_print.pdf
// (else the temporary folder). The engine measures on a printer:
// bench/tv_print_vs_enscript.sh starts a private CUPS server for it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "FrameWork/Print/print/print.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/TextEdit/module/text_view_control.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "Platform/user_interface.h"

namespace {

std::string bench_folder() {
  const char* folder = std::getenv("TV_PRINT_BENCH_OUT");
  if (!folder) folder = std::getenv("TMPDIR");
  return folder ? folder : "/tmp";
}

std::string source_file() {
  if (const char* named = std::getenv("TV_PRINT_BENCH_SOURCE")) return named;
  const std::string made = bench_folder() + "/tv_print_bench.c";
  std::ofstream out(made, std::ios::binary);
  for (int i = 0; i < 20000; ++i)
    out << "static int value_" << i << " = compute(" << i << ", \"row " << i << "\");  /* line " << i << " */\n";
  return made;
}

void BM_PrintCodeFileToPdf(benchmark::State& state) {
  platform::ui_set_quiet(true);
  static const bool started = [] {
    text_view_control::set_app_data(support::app());
    tv_option_sets::settings().set_defaults();
    return true;
  }();
  (void)started;
  mapped_data document;
  const std::string source = source_file();
  if (document.map_file(source.c_str(), 0) < 0) {
    state.SkipWithError("the source file cannot be mapped");
    return;
  }
  document.file_type = FT_HTML_CODE;
  print printer;
  print_options_s& po = print::po;
  po.to_pdf = 1;
  po.pdf_action = PDF_ACTION_NONE;
  po.setup.top_margin = po.setup.bottom_margin = PV_INCH_050;
  po.setup.left_margin = po.setup.right_margin = PV_INCH_050;
  std::snprintf(po.destination, sizeof po.destination, "%s", (bench_folder() + "/tv_print.pdf").c_str());
  for (auto _ : state) {
    if (printer.print_pages(&document) < 0) {
      state.SkipWithError("the print job failed (is there a printer? see tv_print_vs_enscript.sh)");
      break;
    }
  }
  state.counters["lines/s"] =
      benchmark::Counter(double(document.get_total_lines()) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrintCodeFileToPdf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
