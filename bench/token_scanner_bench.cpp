// Token scanner speed: next_word in markup mode over a generated HTML
// document of about 8 MB, against libxml2's HTML parser on the same bytes
// (when present). Prints bytes per second for both and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/Support/strings/xstring_next_word.h"
#include "bench/bench_html_document.h"

#ifdef HAVE_LIBXML2
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#endif

namespace {

using bench_html::make_document;

// Builds the HTML once, on the first call, and every benchmark then reads that same text. The
// scanner benchmarks walk it with a next_word cursor until no token is left, once in bytes and
// once widened to 16 bits, while the libxml2 one parses it into a tree and frees it. rate_reporter
// collects a rate for each benchmark name during the run, and main prints them and the ratio
// afterwards.
const std::string& document() {
  static const std::string doc = make_document(8u << 20);
  return doc;
}

void BM_next_word_sgml(benchmark::State& state) {
  // A copy of its own, because the cursor is given a writable pointer to the data.
  std::string doc = document();
  std::vector<char> word(1 << 16);
  size_t tokens = 0;
  for (auto _ : state) {
    // A fresh zeroed cursor for each iteration starts the scan at the beginning again; the word
    // buffer is reused.
    next_word_s cursor{};
    cursor.flags = NW_OPTION_SGML;
    cursor.data = doc.data();
    cursor.word = word.data();
    cursor.word_size = static_cast<int32_t>(word.size());
    tokens = 0;
    while (xString::next_word(&cursor, 0) > 0) ++tokens;
    benchmark::DoNotOptimize(tokens);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
  state.counters["tokens"] = static_cast<double>(tokens);
}
BENCHMARK(BM_next_word_sgml)->Unit(benchmark::kMillisecond);

void BM_next_word_sgml_utf16(benchmark::State& state) {
  const std::string& narrow = document();
  std::u16string doc(narrow.begin(), narrow.end());
  std::vector<char16_t> word(1 << 16);
  for (auto _ : state) {
    next_word_w cursor{};
    cursor.flags = NW_OPTION_SGML;
    cursor.data = doc.data();
    cursor.word = word.data();
    // The size counts characters, not bytes: 65,536 here as in the narrow benchmark.
    cursor.word_size = static_cast<int32_t>(word.size());
    size_t tokens = 0;
    while (xString::next_word(&cursor, 0) > 0) ++tokens;
    benchmark::DoNotOptimize(tokens);
  }
  // Counts the narrow size although each character takes two bytes here, so the rate compares
  // directly with the byte scanner's.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(narrow.size()));
}
BENCHMARK(BM_next_word_sgml_utf16)->Unit(benchmark::kMillisecond);

#ifdef HAVE_LIBXML2
void BM_libxml2_html(benchmark::State& state) {
  const std::string& doc = document();
  const int options = HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
  for (auto _ : state) {
    // The encoding is named so that the parser need not detect it. The tree is freed inside the
    // loop, so both building and freeing it are timed.
    htmlDocPtr parsed = htmlReadMemory(doc.data(), static_cast<int>(doc.size()), "bench.html", "windows-1252", options);
    benchmark::DoNotOptimize(parsed);
    xmlFreeDoc(parsed);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}
BENCHMARK(BM_libxml2_html)->Unit(benchmark::kMillisecond);
#endif

// Keeps each benchmark's bytes per second for the closing comparison.
class rate_reporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> rates;
  // Called by the library as results come in. Runs without measured time are passed over, which
  // avoids a division by zero, and a later run of the same name replaces the earlier one.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.real_accumulated_time > 0) {
        // Total bytes over wall-clock seconds: 8,388,608 bytes read 100 times in 2 s make 419.4
        // MB/s.
        rates[run.benchmark_name()] =
            static_cast<double>(document().size()) * static_cast<double>(run.iterations) / run.real_accumulated_time;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // This call also generates the document, before any timing starts.
  std::printf("document: %zu bytes of HTML\n", document().size());
  rate_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const auto& [name, rate] : reporter.rates) std::printf("%-28s %10.1f MB/s\n", name.c_str(), rate / 1e6);
  const auto scanner = reporter.rates.find("BM_next_word_sgml");
  const auto libxml2 = reporter.rates.find("BM_libxml2_html");
  // Either name can be absent, as when libxml2 is not built in or a filter leaves a benchmark out;
  // the ratio is then not printed.
  if (scanner != reporter.rates.end() && libxml2 != reporter.rates.end()) {
    std::printf("next_word / libxml2 htmlReadMemory: %.2fx\n", scanner->second / libxml2->second);
  }
  benchmark::Shutdown();
  return 0;
}
