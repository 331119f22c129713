// Every table of an HTML document loaded into the table exchange, analysed
// and written as CSV and as HTML (the polish and copy-as-CSV pipelines).
// TABLE_EXCHANGE_SOURCE names the document. With "--dump DIR" it writes,
// per table, N.csv, N.htm and a line "N source_count written_count" to
// DIR/counts.txt for bench/table_exchange_vs_pandas.sh to check.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Translate/exchange/table_exchange.h"
#include "Platform/user_interface.h"

namespace {

// An ASCII prefix test without case.
bool strncasecmp_ascii(const char* a, const char* b, size_t n) {
  // Only the first text is lowered, so the second must already be in lower case. True means a
  // match, the reverse of the C library's zero. Neither text is checked for a NUL, so both need n
  // readable characters.
  for (size_t i = 0; i < n; ++i) {
    const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] + 32) : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

// The access object is set up with the address of the document beside it, so a filled source must
// not be copied or moved. shared_source therefore creates it on the heap and hands out a pointer.
struct table_source {
  std::string text;
  mapped_data document;
  sgml_access access;
  std::vector<std::pair<int, int>> tables;  // column and line past each "<table"
};

// Returns false when the file, the mapping, the parser setup or a line read fails. A document
// without tables still succeeds, with an empty list.
bool open_source(table_source& s, const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream all;
  all << in.rdbuf();
  s.text = all.str();
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (s.document.map_string(s.text.c_str(), &flags, nullptr) < 0) return false;
  // The steps run from left to right and stop at the first failure: the DTD is chosen before the
  // document is attached, and the setup without arguments comes last.
  if (s.access.set_dtd(4) < 0 || s.access.setup(&s.document, 0, 0, -1, -1) < 0 || s.access.setup() < 0) return false;
  // Each table is loaded from a position just past its start tag (in the
  // document's own lines: a long line is stored in pieces).
  std::vector<char> buffer(0x300000);
  // Kept outside the line loop so that a start tag opened on one line and closed on a later one is
  // still found.
  bool in_table_tag = false;
  for (int line = 0; line < s.document.get_total_lines(); ++line) {
    int length = 0;
    if (s.document.read_line(line, buffer.data(), &length) < 0) return false;
    for (int column = 0; column < length; ++column) {
      // The length test comes first so that the comparison stays within the characters of this
      // line.
      if (buffer[column] == '<' && column + 6 <= length && strncasecmp_ascii(buffer.data() + column, "<table", 6))
        in_table_tag = true;
      if (in_table_tag && buffer[column] == '>') {
        // For <table border="1"> at column 0 the '>' is at 17, so 18 is stored. When the '>' ends
        // its line, the column equals the line's length. A nested table gets an entry of its own.
        s.tables.push_back({column + 1, line});
        in_table_tag = false;
      }
    }
  }
  return true;
}

// One table through both pipelines; the CSV and HTML texts out.
int run_table(table_source& s, int x, int y, std::string* csv, std::string* html, edit_area_s* area) {
  // Returns 0, or the first negative code from a checked step. The HTML is handed over before the
  // CSV pass begins, so a failure in that pass leaves html set and csv untouched. Either text
  // pointer may be null.
  table_exchange polish;
  // The parser and element are borrowed from the source and shared by both passes, so one source
  // serves one call at a time.
  polish.parse = &s.access.parse;
  polish.element = &s.access.element;
  int rc = polish.load_html_table(&s.document, x, y, area);
  if (rc < 0) return rc;
  polish.create_cell_array_profile();
  polish.consolidate_financial_cells();
  if ((rc = polish.build_row_array(0x1000000)) < 0) return rc;
  polish.delete_empty_columns(-1);
  polish.get_stub_columns();
  polish.adjust_stub_columns();
  // The rows are built again because columns have been deleted and stubs adjusted since the first
  // time. The column array and the matrix below follow from this second build.
  if ((rc = polish.build_row_array(0x1000000)) < 0) return rc;
  tec_col_options_s columns{};
  columns.column_mode = 1;
  polish.build_column_array(&columns);
  tec_html_wo_s options{};
  options.rule_padding = 0xFFFFFFFFu;
  options.background_fill_mode = 2;
  polish.apply_html_style_changes(&options);
  polish.create_matrix();
  polish.adjust_stub_indenting(&options);
  xStringPool out{"bench:html"};
  out.init_pool(1 << 16);
  if ((rc = polish.write_html(&out, &options)) < 0) return rc;
  // An empty pool gives an empty string without asking for a pointer into it. The text is copied
  // because the pool ends with this function.
  if (html) *html = out.get_pool_size() ? out.get_string_pointer(0) : "";
  // Copy as CSV.
  table_exchange copy;
  // The CSV pass loads the table afresh, so none of the HTML pass's stub, style or indent changes
  // reach it.
  copy.parse = &s.access.parse;
  copy.element = &s.access.element;
  if ((rc = copy.load_html_table(&s.document, x, y, nullptr)) < 0) return rc;
  copy.create_cell_array_profile();
  copy.consolidate_financial_cells();
  if ((rc = copy.build_row_array(0)) < 0) return rc;
  copy.delete_empty_columns(-1);
  tec_col_options_s zero{};
  copy.build_column_array(&zero);
  copy.create_matrix();
  xStringPool text{"bench:csv"};
  text.init_pool(1 << 16);
  if ((rc = copy.write_csv(&text)) < 0) return rc;
  if (csv) *csv = text.get_pool_size() ? text.get_string_pointer(0) : "";
  return 0;
}

table_source* shared_source() {
  // Runs once per process. A failure is remembered as null too, so the file is not tried again,
  // and a loaded source is kept until exit.
  static table_source* source = [] {
    auto* s = new table_source();
    const char* path = std::getenv("TABLE_EXCHANGE_SOURCE");
    if (!path || !open_source(*s, path)) {
      delete s;
      // The cast gives both returns of the lambda the same type, which its deduced return type
      // requires.
      return static_cast<table_source*>(nullptr);
    }
    return s;
  }();
  return source;
}

void BM_TableExchangeDocument(benchmark::State& state) {
  table_source* s = shared_source();
  if (!s) {
    state.SkipWithError("set TABLE_EXCHANGE_SOURCE to an HTML document with tables");
    return;
  }
  size_t bytes = 0;
  for (auto _ : state) {
    for (const auto& t : s->tables) {
      std::string csv, html;
      run_table(*s, t.first, t.second, &csv, &html, nullptr);
      // Counts the bytes written, not those read, and adds them up over all iterations, so the
      // total is not multiplied by the iteration count later.
      bytes += csv.size() + html.size();
    }
  }
  state.counters["tables"] = static_cast<double>(s->tables.size());
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_TableExchangeDocument)->Unit(benchmark::kMillisecond);

// The result becomes the program's exit code: 2 when there is no source, otherwise 0, even if
// single tables failed. The folder has to exist, since opening a file does not create it.
int dump(const char* folder) {
  table_source* s = shared_source();
  if (!s) return 2;
  std::ofstream counts(std::string(folder) + "/counts.txt");
  int n = 0;
  for (const auto& t : s->tables) {
    std::string csv, html;
    edit_area_s area{};
    const int rc = run_table(*s, t.first, t.second, &csv, &html, &area);
    std::ofstream(std::string(folder) + "/" + std::to_string(n) + ".csv", std::ios::binary) << csv;
    std::ofstream(std::string(folder) + "/" + std::to_string(n) + ".htm", std::ios::binary) << html;
    // Text counts of the source table and of the written one.
    table_exchange counter;
    counter.parse = &s->access.parse;
    counter.element = &s->access.element;
    // A failed table records its negative code here in place of a count.
    const int before = rc < 0 ? rc : counter.get_text_char_count(&area);
    mapped_data written;
    uint64_t flags = MD_MAP_KEEP_TABS;
    // Stays -1 when the written HTML cannot be mapped or set up, which tells that case from a
    // count of 0.
    int after = -1;
    sgml_access reader;
    if (written.map_string(html.c_str(), &flags, nullptr) >= 0 && reader.set_dtd(4) >= 0 &&
        reader.setup(&written, 0, 0, -1, -1) >= 0 && reader.setup() >= 0) {
      // The counter is pointed at the second parser, because the written HTML is a document of its
      // own.
      counter.parse = &reader.parse;
      counter.element = &reader.element;
      edit_area_s all{0, 0, -1, -1};
      after = counter.get_text_char_count(&all);
    }
    // Four numbers per line: table number, result code, count before, count after. For example, "3
    // 0 512 512" is a fourth table that kept all its text.
    counts << n << ' ' << rc << ' ' << before << ' ' << after << '\n';
    // Failed tables use up a number too, so N remains the table's position in the source.
    ++n;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  platform::ui_set_quiet(true);
  // Tested before the benchmark library sees the arguments, and only with exactly one folder after
  // the option.
  if (argc == 3 && std::strcmp(argv[1], "--dump") == 0) return dump(argv[2]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
