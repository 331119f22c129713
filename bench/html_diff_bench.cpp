// Times html_diff on a 2 MB HTML pair with about one word in a hundred
// changed: the comparison alone, with the INS/DEL output, and with the R-tag
// normalisation of that output. With --words=<prefix> it writes the two word
// lists, one word a line, to <prefix>.base and <prefix>.revised for
// html_diff_vs_diff.sh; with --pair=<prefix> the two documents to
// <prefix>.base.htm and <prefix>.revised.htm for html_diff_vs_lxml.sh.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Review/diff/html_diff.h"
#include "FrameWork/Review/revision/html_revision.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

// Paragraphs of varied words; every hundredth word changed in the revision.
void make_pair(std::string* base, std::string* revised) {
  // The table holds 15 entries, and the modulus that picks from it has to match. "changed" is not
  // among them, so each replaced word is a real difference.
  static const char* const words[] = {"the", "filing", "reports", "<b>net</b>", "income", "of", "$1,234",
                                      "million", "for", "fiscal", "year", "ended", "June", "30,", "2022"};
  // The fixed start makes every call produce the same two documents. base_text and revised_text
  // rely on this: each runs make_pair for itself and returns one half, and the halves belong
  // together only because the sequence repeats.
  unsigned seed = 142;
  // Runs on across paragraphs: at 40 words each, the first change is word 20 of the third
  // paragraph (2 * 40 + 20 = 100).
  int count = 0;
  // The size is tested between paragraphs only, so base ends a little above 2,000,000 bytes and
  // both documents close their last paragraph.
  while (base->size() < 2000000) {
    *base += "<p>";
    *revised += "<p>";
    for (int i = 0; i < 40; i++) {
      // Unsigned arithmetic wraps modulo 2^32 by definition. The index below comes from bit 16
      // upwards, because the low bits of such a generator repeat after short cycles.
      seed = seed * 1103515245u + 12345u;
      const char* word = words[(seed >> 16) % 15];
      *base += word;
      *revised += (++count % 100) ? word : "changed";
      *base += ' ';
      *revised += ' ';
    }
    *base += "</p>\n";
    *revised += "</p>\n";
  }
}

const std::string& base_text() {
  static std::string base, revised;
  if (base.empty()) make_pair(&base, &revised);
  return base;
}
const std::string& revised_text() {
  static std::string revised;
  if (revised.empty()) {
    std::string base;
    make_pair(&base, &revised);
  }
  return revised;
}

void BM_Compare(benchmark::State& state) {
  for (auto _ : state) {
    html_diff diff;
    diff.quiet = 1;
    benchmark::DoNotOptimize(diff.build_differences(base_text().c_str(), revised_text().c_str()));
  }
  // Counts both inputs, so the rate refers to about 4 MB per comparison.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(base_text().size() + revised_text().size()));
}
BENCHMARK(BM_Compare)->Unit(benchmark::kMillisecond);

void BM_CompareAndMark(benchmark::State& state) {
  for (auto _ : state) {
    // A new object for each pass keeps results of one comparison out of the next; its construction
    // and destruction are part of the time.
    html_diff diff;
    diff.quiet = 1;
    diff.build_differences(base_text().c_str(), revised_text().c_str());
    std::string out;
    benchmark::DoNotOptimize(diff.create_output(html_diff::OUTPUT_MARKED, &out));
  }
}
BENCHMARK(BM_CompareAndMark)->Unit(benchmark::kMillisecond);

void BM_CompareMarkAndNormalize(benchmark::State& state) {
  for (auto _ : state) {
    html_diff diff;
    diff.quiet = 1;
    diff.build_differences(base_text().c_str(), revised_text().c_str());
    std::string out;
    diff.create_output(html_diff::OUTPUT_MARKED, &out);
    // Filling the pool is timed too, so the difference from BM_CompareAndMark is normalisation
    // plus this hand-over.
    xStringPool pool;
    pool.append_string(out.data(), static_cast<int>(out.size()));
    html_revision revision;
    benchmark::DoNotOptimize(revision.normalize_to_r_tags(&pool, nullptr));
  }
}
BENCHMARK(BM_CompareMarkAndNormalize)->Unit(benchmark::kMillisecond);

int write_pair(const char* prefix) {
  for (int side = 0; side < 2; side++) {
    const std::string name = std::string(prefix) + (side ? ".revised.htm" : ".base.htm");
    FILE* file = std::fopen(name.c_str(), "wb");
    // The result becomes the exit code. If the second file cannot be opened, the first has already
    // been written.
    if (!file) return 1;
    const std::string& text = side ? revised_text() : base_text();
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  return 0;
}

int write_words(const char* prefix) {
  html_diff diff;
  diff.quiet = 1;
  if (diff.build_differences(base_text().c_str(), revised_text().c_str()) < 0) return 1;
  for (int side = 0; side < 2; side++) {
    const std::string name = std::string(prefix) + (side ? ".revised" : ".base");
    FILE* file = std::fopen(name.c_str(), "wb");
    if (!file) return 1;
    for (const html_diff_word_s& word : side ? diff.revised_words() : diff.base_words()) {
      std::string text = diff.word_text(word);
      // A line break inside a word would split it over two lines and spoil the count of one line a
      // word. The blanks go into a local copy.
      for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
      std::fprintf(file, "%s\n", text.c_str());
    }
    std::fclose(file);
  }
  std::printf("distance %d\n", diff.distance());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; i++)
    if (std::strncmp(argv[i], "--words=", 8) == 0) return write_words(argv[i] + 8);
    else if (std::strncmp(argv[i], "--pair=", 7) == 0) return write_pair(argv[i] + 7);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
