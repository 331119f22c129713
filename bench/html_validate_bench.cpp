// The HTML validator over real documents: the Clorox 10-K (2.4 MB of Inline
// XBRL, with the HTML rules and with the EDGAR rules) and every page of Debian's python3.11-doc and git-doc manuals,
// validated page by page until 50 MB have passed, each with a caller's log.
// Paths: HV_BENCH_CLOROX and HV_BENCH_PAGES (a file listing pages), else the
// defaults below; a missing input skips its benchmark.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "Platform/user_interface.h"

namespace {

std::string hv_bench_read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const char* hv_bench_env(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value ? value : fallback;
}

struct hv_bench_page {
  std::string name, text;
};

std::vector<hv_bench_page>& hv_bench_pages() {
  static std::vector<hv_bench_page> pages = [] {
    std::vector<hv_bench_page> out;
    std::ifstream list(hv_bench_env("HV_BENCH_PAGES", "/tmp/hv_bench_pages.txt"));
    for (std::string path; std::getline(list, path);)
      if (!path.empty()) out.push_back({path, hv_bench_read(path)});
    return out;
  }();
  return pages;
}

constexpr uint32_t HV_BENCH_EDGAR = 0x1000000u;

int hv_bench_validate(const std::string& name, const std::string& text) {
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  md_map_control request;
  std::snprintf(request->file_name, sizeof request->file_name, "%s", name.c_str());
  if (document.map_string(text.c_str(), &flags, request.get()) < 0) return -1;
  info_view_log log;
  const int rc = html_tools::html_validator(1, &document, &log, nullptr, 0);
  return rc < 0 ? rc : log.get_message_count();
}

void hv_bench_setup() {
  platform::ui_set_quiet(true);
  static dll_control_s record = [] {
    dll_control_s r{};
    r.cs_size = APP_RECORD_SIZE;
    return r;
  }();
  html_tools::keep_app_record(&record);
}

void BM_ValidateClorox10K(benchmark::State& state) {
  hv_bench_setup();
  const std::string path =
      hv_bench_env("HV_BENCH_CLOROX", "tests/data/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm");
  const std::string text = hv_bench_read(path);
  if (text.empty()) {
    state.SkipWithError("the Clorox 10-K is not there");
    return;
  }
  int lines = 0;
  for (auto _ : state) lines = hv_bench_validate(path, text);
  state.counters["log_lines"] = lines;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ValidateClorox10K)->Unit(benchmark::kMillisecond);

// The same document under the EDGAR rules, as the filer checks it (iXBRL:
// the document declares the Inline XBRL DTD), with every finding written.
void BM_ValidateClorox10KEdgar(benchmark::State& state) {
  hv_bench_setup();
  const std::string path =
      hv_bench_env("HV_BENCH_CLOROX", "tests/data/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm");
  const std::string text = hv_bench_read(path);
  if (text.empty()) {
    state.SkipWithError("the Clorox 10-K is not there");
    return;
  }
  dll_control_s* record = html_tools::app();
  record->flags |= HV_BENCH_EDGAR;
  int lines = 0;
  for (auto _ : state) lines = hv_bench_validate(path, text);
  record->flags &= ~HV_BENCH_EDGAR;
  state.counters["log_lines"] = lines;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ValidateClorox10KEdgar)->Unit(benchmark::kMillisecond);

void BM_ValidateManualPages50MB(benchmark::State& state) {
  hv_bench_setup();
  const auto& pages = hv_bench_pages();
  if (pages.empty()) {
    state.SkipWithError("no page list (bench/html_validate_vs_tools.sh writes one)");
    return;
  }
  constexpr size_t target = 50u << 20;
  size_t done = 0;
  for (auto _ : state) {
    done = 0;
    for (size_t i = 0; done < target; i = (i + 1) % pages.size()) {
      benchmark::DoNotOptimize(hv_bench_validate(pages[i].name, pages[i].text));
      done += pages[i].text.size();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(done));
}
BENCHMARK(BM_ValidateManualPages50MB)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
