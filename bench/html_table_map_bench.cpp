// Table map speed: map_table over a generated table of 10,000 rows of 20
// cells and over every table of the Clorox 10-K filing, and cell profiles
// over 100,000 cells. bench/html_table_map_vs_html5lib.sh runs the
// html5lib harness of the peer check on the same input and prints the ratio.
// The generated table can be read from a file instead (CADREL_TABLE_FILE),
// so that both sides map the very same bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/structure/html_table_map.h"
#include "Platform/user_interface.h"

namespace {

// Joined by the compiler from adjacent literals, so CADREL_TEST_DATA has to expand to a string
// literal.
constexpr const char* FILING = CADREL_TEST_DATA "/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm";

// Rows of a financial statement: a stub, then numbers, some in parentheses,
// some cells with a style, a width row first.
std::string generated_table(int rows, int columns) {
  std::string html = "<html><body>\n<table border=\"0\" cellpadding=\"2\">\n";
  for (int r = 0; r < rows; ++r) {
    html += "<tr>";
    for (int c = 0; c < columns; ++c) {
      // Row 0 gives every cell a width. In later rows columns 1, 6, 11 and 16 carry the alignment
      // and border style.
      if (r == 0)
        html += "<td style=\"width:5%\">";
      else if (c % 5 == 1)
        html += "<td style=\"text-align:right; border-bottom:1px solid\">";
      else
        html += "<td>";
      // The contents follow from row and column alone, so every run gets the same table. In row 1,
      // column 1 gives "20,102", column 6 "(1073)" because 1 + 6 is divisible by 7, and column 10
      // a blank because 1 + 10 is divisible by 11. For a sum such as 77 the parentheses win. The
      // part after the comma lies between 100 and 999, so it has three digits.
      if (c == 0)
        html += "Line item " + std::to_string(r);
      else if ((r + c) % 7 == 0)
        html += "(" + std::to_string((r * 31 + c * 7) % 9000 + 1000) + ")";
      else if ((r + c) % 11 == 0)
        html += "&nbsp;";
      else
        html += std::to_string((r * 17 + c * 3) % 900) + "," + std::to_string(100 + (r + c) % 900);
      html += "</td>";
    }
    html += "</tr>\n";
  }
  return html + "</table>\n</body></html>\n";
}

// A file that cannot be opened yields an empty string; callers notice it later, when no table is
// found.
std::string read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::string& table_document() {
  static const std::string doc = [] {
    // Read once, at the first call; later changes of the variable have no effect.
    const char* file = std::getenv("CADREL_TABLE_FILE");
    return file ? read_file(file) : generated_table(10000, 20);
  }();
  return doc;
}

// Holds a mapped text together with the start positions of its tables. The maps below work on the
// document owned by access, so this object has to outlive them; the benchmarks declare it first
// for that reason.
struct mapped_document {
  sgml_access access;
  std::vector<std::pair<int, int>> tables;
  bool load_text(const std::string& text) {
    if (access.set_string(text.c_str()) < 0) return false;
    return find_tables();
  }
  bool load_file(const char* path) {
    if (access.set_string(read_file(path).c_str()) < 0) return false;
    return find_tables();
  }
  bool find_tables() {
    sgml_parse& p = access.parse;
    p.set_data_range(0, 0, -1, -1);
    // The walk ends at the first non-zero result. Positions are stored in document order, so
    // tables[0] is the first match.
    while (p.next_item(access.get_item_buffer(), access.get_item_buffer_size()) == 0)
      if (p.item_type == SPI_TYPE_TAG && access.element.data.element == 0x1000006Du)
        tables.push_back({p.item_start_x, p.item_start_y});
    // Success means at least one table, which is what lets the benchmarks use tables[0] without a
    // check of their own.
    return !tables.empty();
  }
};

void BM_map_table_generated(benchmark::State& state) {
  platform::ui_set_quiet(true);
  mapped_document doc;
  if (!doc.load_text(table_document())) {
    state.SkipWithError("no table");
    return;
  }
  html_table_map map;
  map.map_set_large_map();
  map.set_mapped_data(doc.access.own_document);
  int64_t cells = 0;
  for (auto _ : state) {
    if (map.map_table(doc.tables[0].first, doc.tables[0].second, 0) != 0) {
      state.SkipWithError("map failed");
      return;
    }
    // Added up over all passes for the items per second. The generated table has 10,000 * 20 =
    // 200,000 cells; with a file in its place the number depends on that file.
    cells += map.entry_count();
  }
  state.SetItemsProcessed(cells);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(table_document().size()));
  state.counters["entries"] = map.entry_count();
}
BENCHMARK(BM_map_table_generated)->Unit(benchmark::kMillisecond);

void BM_map_table_filing(benchmark::State& state) {
  platform::ui_set_quiet(true);
  mapped_document doc;
  if (!doc.load_file(FILING)) {
    state.SkipWithError("the filing is missing");
    return;
  }
  // One map is reused for all tables of the filing, and one iteration covers them all. Dividing
  // its time by the "tables" counter gives the mean per table.
  html_table_map map;
  map.set_mapped_data(doc.access.own_document);
  for (auto _ : state)
    for (const auto& at : doc.tables)
      if (map.map_table(at.first, at.second, 0) != 0) {
        state.SkipWithError("map failed");
        return;
      }
  state.counters["tables"] = static_cast<double>(doc.tables.size());
}
BENCHMARK(BM_map_table_filing)->Unit(benchmark::kMillisecond);

// Profiles of 100,000 cells (10,000 rows of 10).
void BM_cell_profiles_100k(benchmark::State& state) {
  platform::ui_set_quiet(true);
  // Static because the library may call this function several times while it settles the iteration
  // count, and the text need not be built again.
  static const std::string text = generated_table(10000, 10);
  mapped_document doc;
  if (!doc.load_text(text)) {
    state.SkipWithError("no table");
    return;
  }
  html_table_map map;
  map.map_set_large_map();
  map.set_mapped_data(doc.access.own_document);
  // Mapped once before the loop, so the time covers the profiles alone.
  if (map.map_table(doc.tables[0].first, doc.tables[0].second, 0) != 0) {
    state.SkipWithError("map failed");
    return;
  }
  std::vector<cell_profile_s> profiles;
  for (auto _ : state) {
    if (map.build_profile_array(&profiles, nullptr) != 0) {
      state.SkipWithError("profiles failed");
      return;
    }
    benchmark::DoNotOptimize(profiles.data());
  }
  // Multiplies the size after the last pass by the number of passes. This is right only while
  // build_profile_array refills the vector instead of adding to it.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(profiles.size()));
}
BENCHMARK(BM_cell_profiles_100k)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
