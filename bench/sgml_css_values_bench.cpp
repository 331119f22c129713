// The CSS value validator over a style sheet's declarations: each value is
// validated and stored as a slot of an element, as a style sheet's rules
// are. The declarations come one a line ("property<TAB>value") from the
// file named by CSS_VALUES_BENCH_FILE (bench/css_values_vs_css_tree.sh makes
// it from bootstrap.css with css-tree), repeated CSS_VALUES_BENCH_COPIES times.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_validate.h"
#include "Platform/user_interface.h"

namespace {

struct declaration {
  uint32_t token;
  std::string value;
};

dtd& sheet() {
  static dtd d;
  static const bool loaded = d.default_css() >= 0;
  (void)loaded;
  return d;
}

std::vector<declaration> load() {
  std::vector<declaration> out;
  const char* path = std::getenv("CSS_VALUES_BENCH_FILE");
  if (!path) return out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const size_t tab2 = line.find('\t', tab + 1);
    int index = -1;
    const std::string name = line.substr(0, tab);
    if (sheet().string_to_entry_index(&sheet().properties, name.c_str(), &index) < 0 || index < 0) continue;
    out.push_back({sheet().properties.entries[static_cast<size_t>(index)].token,
                   line.substr(tab + 1, tab2 == std::string::npos ? std::string::npos : tab2 - tab - 1)});
  }
  return out;
}

void BM_css_validate_values(benchmark::State& state) {
  platform::ui_set_quiet(true);
  static const std::vector<declaration> declarations = load();
  if (declarations.empty()) {
    state.SkipWithError("set CSS_VALUES_BENCH_FILE");
    return;
  }
  const char* copies_text = std::getenv("CSS_VALUES_BENCH_COPIES");
  const int copies = copies_text ? std::atoi(copies_text) : 12;
  sgml_element e(&sheet());
  char value[4096];
  int64_t validated = 0;
  for (auto _ : state) {
    for (int copy = 0; copy < copies; ++copy) {
      for (const declaration& d : declarations) {
        e.reset(0x10000055);
        const size_t length = d.value.size() < sizeof value - 1 ? d.value.size() : sizeof value - 1;
        d.value.copy(value, length);
        value[length] = 0;
        int slot = 0;
        benchmark::DoNotOptimize(css_validate::validate_value(&e, d.token, value, &slot, 0));
        ++validated;
      }
    }
  }
  state.counters["declarations"] = static_cast<double>(declarations.size()) * copies;
  state.counters["per_second"] = benchmark::Counter(static_cast<double>(validated), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_css_validate_values)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
