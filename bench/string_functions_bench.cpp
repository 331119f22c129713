// The string functions (group 4) on large inputs, called as a script calls
// them: FindInString and ReplaceInString over 4 MB, ReplaceInStringRegex
// over 2 MB with five patterns, FormatDate and StringToDate over a million
// values. bench/string_functions_vs_python.sh runs Python on the same work.
#include <benchmark/benchmark.h>

// The script header first: <random> brings the C library's log() along.
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/core/string_pool.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint32_t FIND_IN_STRING = 0x400125;
constexpr uint32_t REPLACE_IN_STRING = 0x400149;
constexpr uint32_t REPLACE_IN_STRING_REGEX = 0x400150;
constexpr uint32_t FORMAT_DATE = 0x400309;
constexpr uint32_t STRING_TO_DATE = 0x400323;

// Words and numbers, the needle only at the very end.
std::string text_of(size_t bytes) {
  static const char* const words[] = {"alpha ", "bravo ", "charlie ", "delta ", "echo 42 ", "foxtrot 7 "};
  std::mt19937 random(7);
  std::string text;
  while (text.size() < bytes) text += words[random() % 6];
  text.resize(bytes - 6);
  return text + "needle";
}

struct caller {
  script s;
  std::unique_ptr<sp_call_s> call = std::make_unique<sp_call_s>();
  int used = 0;
  void start() {
    std::memset(call.get(), 0, sizeof(sp_call_s));
    used = 0;
    s.working_pool()->reset();
  }
  void text(const std::string& t) {
    sp_parameter_s& slot = call->parameter[used++];
    slot.type = VP_BASE_ASTRING;
    s.working_pool()->put_string(t.c_str(), static_cast<int>(t.size()), &slot.string_index);
  }
  void integer(int64_t v) {
    call->parameter[used].type = VP_BASE_INTEGER;
    call->parameter[used++].integer_value = v;
  }
  int run(uint32_t code) { return s.string_group_dispatch(code, call.get()); }
};

void BM_find_in_string_4mb(benchmark::State& state) {
  std::string text = text_of(4 << 20);
  caller c;
  for (auto _ : state) {
    c.start();
    c.text(text);
    c.text("needle");
    c.run(FIND_IN_STRING);
    benchmark::DoNotOptimize(c.call->result.integer_result);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_find_in_string_4mb)->Unit(benchmark::kMillisecond);

void BM_replace_in_string_4mb(benchmark::State& state) {
  std::string text = text_of(4 << 20);
  caller c;
  for (auto _ : state) {
    c.start();
    c.text(text);
    c.text("delta");
    c.text("DELTA");
    c.run(REPLACE_IN_STRING);
    benchmark::DoNotOptimize(c.call->result.string_result_index);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_replace_in_string_4mb)->Unit(benchmark::kMillisecond);

// The five patterns of the comparison, in turn.
void BM_replace_in_string_regex_2mb(benchmark::State& state) {
  static const char* const patterns[][2] = {{"[0-9]+", "#"},          {"delta", "DELTA"},    {"(al)(pha)", "$2$1"},
                                            {"\\bfox\\w*", "fox"},    {"o+", "0"}};
  // The largest text the regular-expression functions take (2 MB less one).
  std::string text = text_of((2 << 20) - 1);
  caller c;
  const auto& p = patterns[state.range(0)];
  for (auto _ : state) {
    c.start();
    c.text(text);
    c.text(p[0]);
    c.text(p[1]);
    c.run(REPLACE_IN_STRING_REGEX);
    if (c.s.last_error_code != 1) state.SkipWithError("the replace failed");
  }
  state.SetLabel(p[0]);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_replace_in_string_regex_2mb)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// A million dates written as ISO 8601 text, one call each.
void BM_format_date_1m(benchmark::State& state) {
  caller c;
  for (auto _ : state) {
    uint64_t ticks = 133500000000000000ull;
    for (int i = 0; i < 1000000; ++i) {
      c.start();
      c.call->parameter[0].type = VP_BASE_DATE;
      c.call->parameter[0].integer_value = static_cast<int64_t>(ticks);
      c.used = 1;
      c.run(FORMAT_DATE);
      ticks += 9876543210ull;
    }
  }
}
BENCHMARK(BM_format_date_1m)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_string_to_date_1m(benchmark::State& state) {
  caller c;
  // The texts are made before the clock runs, as the Python side makes its list first.
  std::vector<std::string> texts(1000000);
  char text[32];
  for (int i = 0; i < 1000000; ++i) {
    std::snprintf(text, sizeof text, "20%02d-%02d-%02dT%02d:%02d:%02d", i % 100, 1 + i % 12, 1 + i % 28, i % 24,
                  i % 60, (i / 60) % 60);
    texts[static_cast<size_t>(i)] = text;
  }
  for (auto _ : state) {
    for (const std::string& each : texts) {
      c.start();
      c.text(each);
      c.run(STRING_TO_DATE);
    }
  }
}
BENCHMARK(BM_string_to_date_1m)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
