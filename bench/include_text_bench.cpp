// An Include-Text field taking a named area of about 5 MB out of a source
// HTML file of about 5.5 MB (rebuilt at each iteration from the file). The
// peer is a python3-lxml script extracting the same area
// (include_text_vs_lxml.sh).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "FrameWork/Format/fields/html_field.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

// The source: a head, 500 KB before the area, the area, a little after.
std::string source_text() {
  std::string out = "<HTML><HEAD><TITLE>Source</TITLE></HEAD><BODY>\n";
  const std::string paragraph =
      "<P>The quick brown fox jumps over the <B>lazy</B> dog and runs far away into the woods.</P>\n";
  for (size_t size = 0; size < 500000; size += paragraph.size()) out += paragraph;
  out += "<!-- Field: Named-Area; Name: Big -->\n";
  for (size_t size = 0; size < 5000000; size += paragraph.size()) out += paragraph;
  out += "<!-- Field: /Named-Area -->\n<P>after</P>\n</BODY></HTML>\n";
  return out;
}

// The folder of the source and the document, made once; its path also
// goes to the peer script through INCLUDE_BENCH_FOLDER.
const std::string& folder() {
  static const std::string made = [] {
    const char* given = std::getenv("INCLUDE_BENCH_FOLDER");
    std::string path;
    if (given && given[0]) {
      path = given;
    } else {
      char name[] = "/tmp/include_bench_XXXXXX";
      path = mkdtemp(name);
    }
    if (path.back() != '/') path += '/';
    std::ofstream(path + "source.htm", std::ios::binary) << source_text();
    return path;
  }();
  return made;
}

void BM_IncludeNamedArea(benchmark::State& state) {
  platform::ui_set_quiet(true);
  format::keep_app_record(support::app());
  support::app()->c_function_params = const_cast<char*>("NoQuery: 1");
  const std::string document_name = folder() + "doc.htm";
  const char* text =
      "<HTML><BODY>\n<!-- Field: Include-Text; File: source.htm; Name: Big -->\n<!-- Field: /Include-Text -->\n"
      "</BODY></HTML>\n";
  for (auto _ : state) {
    state.PauseTiming();
    mapped_data document;
    uint64_t flags = MD_MAP_KEEP_TABS;
    document.map_string(text, &flags, nullptr);
    document.current_name = document_name.c_str();
    edit_data_exchange exchange;
    exchange.setup_from_mapped_data(&document);
    exchange.select_mode = 0;
    exchange.caret_column = exchange.edit_column = 1;
    exchange.caret_line = exchange.edit_line = 1;
    html_field tool;
    state.ResumeTiming();
    const int rc = tool.update_field(&exchange, -1, -1);
    benchmark::DoNotOptimize(rc);
    if (rc != 0 || document.get_total_lines() < 50000) state.SkipWithError("the area was not included");
  }
}
BENCHMARK(BM_IncludeNamedArea)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
