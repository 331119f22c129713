// The linear copy of a 5 MB HTML selection: one large table selected whole
// and copied as a CF_HTML block with its context fields, as the reader's
// UTF-16 text and as CSV through the table exchange, in one copy.
// CLIP_LINEAR_BENCH_WRITE=path also writes the page, for
// bench/clip_linear_copy_vs_lxml.sh.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "FrameWork/Clipboard/copy/html_post.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

constexpr size_t PAGE_SIZE = 5 * 1024 * 1024;

// Report-like rows: a stub with inline markup and an entity, amounts with
// separators and parentheses, a note; one row a line.
std::string table_page(int* table_line, int* last_line) {
  std::string page = "<html>\r<head><title>Report</title></head>\r<body>\r<p>Statement of operations</p>\r";
  *table_line = 4;
  page += "<table border=\"1\" cellpadding=\"2\">\r";
  int line = 5;
  for (int n = 0; page.size() < PAGE_SIZE; ++n, ++line) {
    const std::string i = std::to_string(n);
    page += "<tr><td>Unit <b>" + i + "</b> &amp; others</td><td align=\"right\">1," + std::to_string(100 + n % 900) +
            "</td><td align=\"right\">(" + std::to_string(n % 97) + ")</td><td>note " + i + "</td></tr>\r";
  }
  page += "</table>\r";
  *last_line = line;
  page += "<p>End</p>\r</body>\r</html>";
  return page;
}

void BM_LinearCopy5MB(benchmark::State& state) {
  platform::ui_set_quiet(true);
  clipboard::register_formats();
  int table_line = 0, last_line = 0;
  const std::string page = table_page(&table_line, &last_line);
  if (const char* path = std::getenv("CLIP_LINEAR_BENCH_WRITE")) std::ofstream(path, std::ios::binary) << page;
  mapped_data document;
  uint64_t flags = 0;
  md_map_control_s request{};
  std::snprintf(request.file_name, sizeof request.file_name, "%s", "/tmp/report.htm");
  request.handle = INVALID_HANDLE_VALUE;
  edit_data_exchange exchange;
  if (document.map_string(page.c_str(), &flags, &request) != 0 || exchange.setup_from_mapped_data(&document) != 0) {
    state.SkipWithError("cannot map the page");
    return;
  }
  exchange.flags |= EDX_SILENT;
  for (auto _ : state) {
    exchange.set_select(0, table_line, 8, last_line, 1, 7);
    exchange.caret_column = 1;
    exchange.caret_line = table_line;
    html_post copy;
    if (const int result = copy.copy_text(&exchange); result < 0) {
      state.SkipWithError("the copy failed");
      return;
    }
    benchmark::DoNotOptimize(copy.html_pool.get_pool_size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_LinearCopy5MB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
