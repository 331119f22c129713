// The Inline XBRL transformation rules and the transformation proposal over
// texts read from a file (one "name<TAB>text" per line, written by
// bench/xbrl_transform_vs_python.sh): calls per second for each name.
// Usage: xbrl_transform_bench TEXTS_FILE [benchmark options]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/SGML/ixbrl/ixbrl_support.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "Platform/user_interface.h"

namespace {

std::map<std::string, std::vector<std::string>> texts;

// The rules by the names the script uses: a format code, or a kind of the
// proposal (negative).
const std::map<std::string, int> targets = {
    {"numdotdecimal", 149}, {"datedaymonthyear", 97}, {"datemonthdayyearen", 114}, {"duryear", 156},
    {"numwordsen", 162},    {"countrynameen", 168},  {"exchnameen", 166},         {"stateprovnameen", 167},
    {"propose_date", -5},   {"propose_number", -9},  {"propose_country", -22},
};

void run(benchmark::State& state, const std::string& name, int target) {
  const std::vector<std::string>& list = texts[name];
  xbrl_model model;
  std::vector<char> result(4096);
  char message[1024];
  size_t calls = 0;
  for (auto _ : state) {
    for (const std::string& text : list) {
      if (target > 0) {
        benchmark::DoNotOptimize(model.load_ixbrl_apply_transformation(static_cast<uint32_t>(target), 0, text.c_str(),
                                                                       result.data(), message, 4096));
      } else {
        uint32_t code = 0;
        benchmark::DoNotOptimize(ixbrl_support::get_transformation_for_data(text.c_str(), -target, &code, 1));
      }
    }
    calls += list.size();
  }
  state.counters["calls_per_s"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate);
}

}  // namespace

int main(int argc, char** argv) {
  platform::ui_set_quiet(true);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s TEXTS_FILE [benchmark options]\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1]);
  for (std::string line; std::getline(in, line);) {
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) texts[line.substr(0, tab)].push_back(line.substr(tab + 1));
  }
  for (const auto& [name, target] : targets)
    if (!texts[name].empty())
      benchmark::RegisterBenchmark(name.c_str(), [name = name, target = target](benchmark::State& s) { run(s, name, target); });
  argv[1] = argv[0];
  int count = argc - 1;
  benchmark::Initialize(&count, argv + 1);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
