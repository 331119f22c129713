// The HTML writer writing a document of 100,000 styled paragraphs of twelve
// words (some bold, some coloured) through para_begin, add_text and
// para_complete. bench/html_writer_vs_lxml.sh sets the same document built
// and serialised by lxml beside it.
#include <benchmark/benchmark.h>

#include <string>

#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/SGML/html/html_writer.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"

namespace {

constexpr int PARAGRAPHS = 100000;
constexpr unsigned long TA_RED = 0x04;  // a text-attribute colour index

const char* const vocabulary[] = {"alpha", "beta",  "gamma", "delta", "epsilon", "zeta", "eta",   "theta",
                                  "iota",  "kappa", "lambda", "mu",   "nu",      "xi",   "omicron", "pi"};

// Paragraph i: twelve words; word 4 bold when i % 3 == 0, word 8 red when
// i % 4 == 0 (the lxml side builds the same runs).
std::string words(int i, int first, int last) {
  std::string run;
  for (int w = first; w < last; ++w) {
    if (w > first) run += ' ';
    run += vocabulary[(i + w * 7) % 16];
  }
  return run;
}

void write_paragraph(html_code& w, int i) {
  w.para_begin();
  w.add_text((words(i, 0, 4) + " ").c_str(), 0);
  w.add_text(words(i, 4, 5).c_str(), i % 3 == 0 ? TA_BOLD : 0);
  w.add_text((" " + words(i, 5, 8) + " ").c_str(), 0);
  w.add_text(words(i, 8, 9).c_str(), i % 4 == 0 ? TA_RED : 0);
  w.add_text((" " + words(i, 9, 12)).c_str(), 0);
  w.para_complete();
}

void BM_html_writer_paragraphs(benchmark::State& state) {
  platform::ui_set_quiet(true);
  int64_t bytes = 0;
  for (auto _ : state) {
    xStringPool pool;
    pool.set_new_lines_flag(2);
    html_code w;
    w.set_silent_mode();
    w.default_html_setup(&pool);
    w.add_dtd(48);
    w.add_encoding_type(3);
    w.write_head("Benchmark", nullptr, 0);
    for (int i = 0; i < PARAGRAPHS; ++i) write_paragraph(w, i);
    w.close_pending_items(1);
    bytes = pool.get_pool_size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["paragraphs"] = PARAGRAPHS;
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["paragraphs_per_second"] =
      benchmark::Counter(static_cast<double>(PARAGRAPHS) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_html_writer_paragraphs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
