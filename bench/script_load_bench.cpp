// Loader speed: a script of many small functions compiled into the
// statement map, terms and operation lists, counted in source lines.
#include <benchmark/benchmark.h>

#include <string>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

// n functions of eight lines each, with conditions, calls and assignments.
std::string script_text(int functions) {
  // The table has 16 elements, which is why the functions index it with i % 16.
  std::string text = "int total, table[16];\n";
  for (int n = 0; n < functions; n++) {
    std::string name = "f" + std::to_string(n);
    text += "int " + name + "(int p) {\n";
    text += "  int i;\n";
    text += "  for (i = 0; i < p; i++) {\n";
    text += "    if (table[i % 16] > p * 2 + 1) {\n";
    text += "      total += GetTickCount() - (p << 1);\n";
    text += "    } else { total = total + \"x\"; }\n";
    text += "  }\n";
    text += "  return total;\n}\n";
  }
  return text;
}

void BM_LoadScript(benchmark::State& state) {
  const std::string text = script_text(static_cast<int>(state.range(0)));
  int64_t lines = 0;
  for (auto _ : state) {
    // A new script and pool in each pass make every load start from empty tables; building and
    // destroying both is part of the measured time.
    script s;
    xStringPool pool("bench source");
    pool.append_string(text.data(), static_cast<int>(text.size()));
    s.source = &pool;
    s.keyword_load();
    // Both the return value and the error log are tested, so a load that logged errors ends the
    // run instead of counting towards the rate.
    if (s.load() != 0 || s.error_log()->get_message_count(LOG_ERROR) > 0) {
      state.SkipWithError("the script did not load cleanly");
      break;
    }
    // Summed over all passes, because a kIsRate counter is divided by the time of the whole run: 3
    // passes of 1,000 map entries in 0.5 s show as 6,000 per second.
    lines += s.program.epm.count();
  }
  state.counters["lines"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadScript)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);

// One long function of n statements: the time should grow in proportion
// to n (the tables grow geometrically, names are hashed).
std::string long_function(int statements) {
  std::string text = "int total;\nint main() {\n  int i;\n";
  // Even n gives the i line and odd n the total line, so 3 statements come out as i, total, i.
  for (int n = 0; n < statements; n++)
    text += n % 2 ? "  total = total + i * 3;\n" : "  i = i + 1;\n";
  return text + "  return total;\n}\n";
}

void BM_LoadStatements(benchmark::State& state) {
  const std::string text = long_function(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    script s;
    xStringPool pool("bench source");
    pool.append_string(text.data(), static_cast<int>(text.size()));
    s.source = &pool;
    s.keyword_load();
    if (s.load() != 0 || s.error_log()->get_message_count(LOG_ERROR) > 0) {
      state.SkipWithError("the script did not load cleanly");
      break;
    }
  }
  // The flags multiply the value by the iterations, divide by the time and invert the result,
  // which leaves seconds per statement: 100,000 statements loaded in 0.2 s give 2e-6, shown on the
  // console as 2u.
  state.counters["per_statement_us"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
// Each size doubles the one before, so a load time in proportion to n keeps per_statement_us level
// across the three rows.
BENCHMARK(BM_LoadStatements)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

// Declaring and setting many globals: each name is found by hashing.
void BM_LoadGlobals(benchmark::State& state) {
  std::string text;
  const int count = static_cast<int>(state.range(0));
  for (int n = 0; n < count; n++) text += "int v" + std::to_string(n) + ";\n";
  text += "int main() {\n";
  // Every name occurs twice in the text, once declared and once assigned: a count of 2 gives v0
  // and v1, then v0 = 0 and v1 = 1 inside main.
  for (int n = 0; n < count; n++) text += "  v" + std::to_string(n) + " = " + std::to_string(n) + ";\n";
  text += "  return 0;\n}\n";
  for (auto _ : state) {
    script s;
    xStringPool pool("bench source");
    pool.append_string(text.data(), static_cast<int>(text.size()));
    s.source = &pool;
    s.keyword_load();
    if (s.load() != 0 || s.error_log()->get_message_count(LOG_ERROR) > 0) {
      state.SkipWithError("the script did not load cleanly");
      break;
    }
  }
}
BENCHMARK(BM_LoadGlobals)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
