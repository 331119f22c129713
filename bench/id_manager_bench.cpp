// The ID manager's scan and duplicate marking: the HTML scanner collecting
// every ID and NAME of the Clorox 10-K (tests/data/ixbrl, 2.4 MB) and of a
// generated document of 100,000 IDs, then html_core::check_for_duplicates
// over them. bench/id_manager_vs_python.sh times a Python html.parser
// script doing the same on the same bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "FrameWork/Forms/core/html_core.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

std::string read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::string& filing() {
  static const std::string text =
      read_file(CADREL_TEST_DATA "/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm");
  return text;
}

// 100,000 elements with IDs, every tenth one repeating an earlier one, and
// anchors with NAMEs.
const std::string& many_ids() {
  static const std::string text = [] {
    std::string out = "<html><body>\n";
    for (int i = 0; i < 100000; ++i) {
      char line[128];
      std::snprintf(line, sizeof line, "<p id=\"p%d\">Item <a name=\"n%d\">%d</a></p>\n", i % 10 == 9 ? i - 5 : i,
                    i, i);
      out += line;
    }
    return out + "</body></html>\n";
  }();
  return text;
}

void scan_and_mark(benchmark::State& state, const std::string& text) {
  platform::ui_set_quiet(true);
  if (text.empty()) {
    state.SkipWithError("document not found");
    return;
  }
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) < 0) {
    state.SkipWithError("document not mapped");
    return;
  }
  int names = 0, duplicates = 0;
  for (auto _ : state) {
    html_file_scan scan;
    scan.set_control_flags(HFS_SILENT);
    scan.set_mapped_data(&document);
    scan.set_scan_flags(1);
    if (scan.scan_section() < 0) {
      state.SkipWithError("scan failed");
      return;
    }
    cfs_name_s* records = scan.namespace_get_array(&names);
    html_core::check_for_duplicates(records, names);
    duplicates = 0;
    for (int i = 0; i < names; ++i) duplicates += records[i].c_flags & 1;
    benchmark::DoNotOptimize(duplicates);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["names"] = names;
  state.counters["duplicates"] = duplicates;
}

void BM_id_manager_scan_filing(benchmark::State& state) { scan_and_mark(state, filing()); }
BENCHMARK(BM_id_manager_scan_filing)->Unit(benchmark::kMillisecond);

void BM_id_manager_scan_100k(benchmark::State& state) { scan_and_mark(state, many_ids()); }
BENCHMARK(BM_id_manager_scan_100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
