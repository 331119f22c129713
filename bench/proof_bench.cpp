// Proofs: the HTML proof of a real 10-K, the text proof of 50 MB of
// EDGAR-like text, and writing the page totals into a 100 MB proof. The
// script bench/proof_vs_tidy_sed.sh sets the inputs and compares with
// tidy and sed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "FrameWork/Print/proof/proof.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "Platform/user_interface.h"

namespace {

std::string scratch(const char* name) {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder ? folder : "/tmp") + "/" + name;
}

HANDLE create_output(const std::string& path) {
  file::stream_creates in_place;
  return file::create(path.c_str(), file::FO_WRITE | file::FO_SHARE_READ);
}

// One document proofed into a fresh file, as a run does it.
void proof_document(benchmark::State& state, const char* source, int file_type, uint64_t options) {
  platform::ui_set_quiet(true);
  mapped_data document;
  if (!source || document.map_file(source, MD_MAP_SILENT | MD_MAP_READ_ONLY) != 0) {
    state.SkipWithError("no input (see bench/proof_vs_tidy_sed.sh)");
    return;
  }
  document.file_type = static_cast<uint32_t>(file_type);
  const std::string output = scratch("proof_bench_out.htm");
  for (auto _ : state) {
    proof run;
    run.options = options;
    run.output_file = create_output(output);
    benchmark::DoNotOptimize(run.proof_file(&document));
    run.wrap_up();
    file::close(run.output_file);
    run.output_file = INVALID_HANDLE_VALUE;
  }
  std::remove(output.c_str());
}

void BM_HtmlProof(benchmark::State& state) {
  proof_document(state, std::getenv("PROOF_BENCH_HTML"), 6401, PRF_ADD_PAGE_HEADER | PRF_ADD_FILE_HEADER);
}
BENCHMARK(BM_HtmlProof)->Unit(benchmark::kMillisecond);

void BM_TextProof(benchmark::State& state) {
  proof_document(state, std::getenv("PROOF_BENCH_TEXT"), 6162, PRF_ADD_PAGE_HEADER);
}
BENCHMARK(BM_TextProof)->Unit(benchmark::kMillisecond);

// The totals written into a proof that holds markers throughout.
void BM_TotalProofPages(benchmark::State& state) {
  const char* source = std::getenv("PROOF_BENCH_TOTALS");
  if (!source) {
    state.SkipWithError("no input (see bench/proof_vs_tidy_sed.sh)");
    return;
  }
  const std::string copy = scratch("proof_bench_totals.htm");
  for (auto _ : state) {
    state.PauseTiming();
    std::system(("cp '" + std::string(source) + "' '" + copy + "'").c_str());
    proof run;
    run.output_file = file::open(copy.c_str(), file::FO_WRITE);
    run.total_markers = PRF_MARKER_CONTENT_PAGES | PRF_MARKER_PROOF_PAGES;
    run.proof_page = 1234;
    state.ResumeTiming();
    benchmark::DoNotOptimize(run.write_total_proof_pages());
    state.PauseTiming();
    file::close(run.output_file);
    run.output_file = INVALID_HANDLE_VALUE;
    state.ResumeTiming();
  }
  std::remove(copy.c_str());
}
BENCHMARK(BM_TotalProofPages)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
