// AutoFormat Text Table over a financial table of 5,000 rows: the file read
// into a document, the lines cut and laid out and the table written back in
// one edit. The table is made from the stubs of tests/data/reformat_table's
// statement of operations with figures of its kind (dollar signs,
// parentheses, lone dashes, rules under every tenth row).
// `reformat_table_bench --write-input PATH` writes the table for
// bench/reformat_table_vs_column.sh (against `column -t`) and ends.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Format/reformat/reformat_table.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

constexpr int ROWS = 5000;

// A figure of a column: mostly plain, some in parentheses, now and then a
// lone dash; the first row of a group has its dollar signs.
std::string figure(unsigned value, bool dollar) {
  char text[32];
  const unsigned thousands = value / 1000, rest = value % 1000;
  if (value % 17 == 0) return dollar ? "$        -" : "         -";
  if (thousands > 0) std::snprintf(text, sizeof text, "%u,%03u", thousands, rest);
  else std::snprintf(text, sizeof text, "%u", rest);
  std::string number = value % 5 == 0 ? "(" + std::string(text) + ")" : std::string(text) + " ";
  char cell[40];
  std::snprintf(cell, sizeof cell, "%s%9s", dollar ? "$" : " ", number.c_str());
  return cell;
}

std::string made_table() {
  static const char* const stubs[] = {"Net sales", "Cost of sales", "  Gross profit", "Selling, general and administrative",
                                      "Research and development (Note 4)", "Restructuring charges",
                                      "Interest expense, net", "Other income (expense)", "Provision for income taxes",
                                      "Net income"};
  std::string text;
  unsigned seed = 12345;
  for (int row = 0; row < ROWS; ++row) {
    if (row % 10 == 9) {
      text += "                                          ----------   ----------   ----------\n";
      continue;
    }
    std::string line = stubs[row % 10];
    line += ' ';
    while (line.size() < 40) line += '.';
    line += "  ";
    for (int column = 0; column < 3; ++column) {
      seed = seed * 1103515245u + 12345u;
      line += figure((seed >> 8) % 250000, row % 10 == 0);
      line += "   ";
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + "\n";
  }
  return text;
}

const std::string& input_file() {
  struct made_file {
    std::string path;
    ~made_file() { std::filesystem::remove(path); }
  };
  static made_file input = [] {
    made_file file{(std::filesystem::temp_directory_path() / "reformat_table_bench_input.txt").string()};
    std::ofstream(file.path, std::ios::binary) << made_table();
    return file;
  }();
  return input.path;
}

void BM_auto_format_table(benchmark::State& state) {
  platform::ui_set_quiet(true);
  const std::string& input = input_file();
  for (auto _ : state) {
    reformat::table_options_set_default(reformat::remembered_table_options());
    mapped_data document;
    if (document.map_file(input.c_str(), MD_MAP_SILENT | MD_MAP_UNDO) < 0) {
      state.SkipWithError("the table could not be read");
      break;
    }
    edit_data_exchange exchange;
    exchange.setup_from_mapped_data(&document);
    exchange.set_select(0, 0, 0, document.get_total_lines(), 1, 0);
    reformat engine;
    if (engine.auto_format_table(&exchange, RT_NO_DIALOG) < 0 || !document.is_undo_available(nullptr, 0)) {
      state.SkipWithError("the table was not written");
      break;
    }
    document.map_close();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * ROWS);
}
BENCHMARK(BM_auto_format_table)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-input") == 0) {
    std::ofstream file(argv[2], std::ios::binary);
    file << made_table();
    return file ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
