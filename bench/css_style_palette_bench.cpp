// The style palette dialog's work on a sheet of CSS_STYLE_PALETTE_RULES
// rules (default 10,000): the sheet loaded into the palette tool (rules,
// selectors, validated declarations) and every row of the rules page made
// (position, location, selector and the declaration written out again);
// bench/css_style_palette_vs_tinycss2.sh compares it with tinycss2.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "FrameWork/Format/css/css_palette.h"
#include "FrameWork/Format/css/css_palette_pages.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

constexpr uint32_t CSS_FILE_TYPE = 6405;

// Rules of the kinds manual pages hold: classes, descendants, groups,
// colours, lengths and short-hands. bench/css_style_palette_vs_tinycss2.sh
// writes the same sheet.
std::string sheet_text(int rules) {
  static const char* const declarations[] = {
      "color: #333333; margin: 0 auto; padding-left: 4px",
      "font-family: Georgia, serif; font-size: 12pt; font-weight: bold",
      "border-top: 1px solid #cccccc; background-color: #f8f8f8",
      "text-align: center; line-height: 1.4em; white-space: nowrap",
  };
  std::string text;
  for (int i = 0; i < rules; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 4) {
      case 0: text += "div.c" + n; break;
      case 1: text += "ul.list" + n + " > li"; break;
      case 2: text += "h1.t" + n + ", h2.t" + n; break;
      default: text += "#id" + n + " a:hover"; break;
    }
    text += " { " + std::string(declarations[i % 4]) + " }\n";
  }
  return text;
}

void BM_style_palette_rows(benchmark::State& state) {
  platform::ui_set_quiet(true);
  const char* count_text = std::getenv("CSS_STYLE_PALETTE_RULES");
  const int count = count_text ? std::atoi(count_text) : 10000;
  const std::string text = sheet_text(count);
  mapped_data document;
  uint64_t flags = 0;
  if (document.map_string(text.c_str(), &flags, nullptr) < 0) {
    state.SkipWithError("the sheet could not be mapped");
    return;
  }
  document.file_type = CSS_FILE_TYPE;
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) < 0) {
    state.SkipWithError("no exchange");
    return;
  }
  int rules = 0;
  size_t row_bytes = 0;
  for (auto _ : state) {
    css_palette tool;
    tool.setup_sgml_stuff(&exchange);
    tool.styles->load_palette(&document, 0);
    cp_dialog_a page(tool.styles.get(), "");
    rules = tool.styles->get_rule_count();
    row_bytes = 0;
    for (int rule = 0; rule < rules; ++rule) row_bytes += page.rule_row(rule).size();
    benchmark::DoNotOptimize(row_bytes);
  }
  state.counters["rules"] = rules;
  state.counters["row_bytes"] = static_cast<double>(row_bytes);
}
BENCHMARK(BM_style_palette_rows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
