// The spell checker's search for mistakes over 10 MB of manual text, as
// plain text and as HTML (python3.11-doc pages and their sources, repeated),
// with Debian's hunspell-en-us word list as the main dictionary: one run
// over every line, as a background check of a whole document does it. The
// texts are also written to /tmp/spell_bench.txt and /tmp/spell_bench.html
// for bench/spell_vs_aspell.sh.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/strings/dictionary.h"
#include "FrameWork/Tools/spell/spell_check.h"

namespace {

constexpr size_t BENCH_SIZE = 10u * 1024 * 1024;

std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string repeated(const char* first, const char* second, const char* copy) {
  const std::string peers = std::string(CADREL_TEST_DATA) + "/spell/peers/";
  const std::string unit = read_file(peers + first) + "\n" + read_file(peers + second) + "\n";
  if (unit.size() < 2) std::abort();
  std::string text;
  while (text.size() < BENCH_SIZE) text += unit;
  std::ofstream(copy, std::ios::binary) << text;
  return text;
}

const std::string& plain_text() {
  static const std::string text = repeated("introduction.rst.txt", "string.rst.txt", "/tmp/spell_bench.txt");
  return text;
}
const std::string& html_text() {
  static const std::string text = repeated("introduction.html", "string.html", "/tmp/spell_bench.html");
  return text;
}

// The dictionaries: hunspell's en_US words (affix flags dropped) as the
// main list of a program folder of the benchmark's own.
void set_up_dictionaries() {
  static bool done = [] {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "spell_bench_program";
    std::filesystem::create_directories(folder);
    std::ifstream in("/usr/share/hunspell/en_US.dic", std::ios::binary);
    std::ofstream out(folder / "us-spl.dic", std::ios::binary);
    std::string line;
    std::getline(in, line);  // the count
    while (std::getline(in, line)) out << line.substr(0, line.find('/')) << "\n";
    for (const char* name : {"us-abb.dic", "us-hyp.dic", "us-nb.dic", "us-com.dic"})
      std::ofstream(folder / name, std::ios::binary);
    const std::string path = folder.string() + "/";
    std::strncpy(support::app()->app_path, path.c_str(), sizeof support::app()->app_path - 1);
    dictionary::cleanup();
    return dictionary::is_string_in_dictionaries("the", nullptr) >= 0;
  }();
  if (!done) std::abort();
}

void check_all(benchmark::State& state, const std::string& text, uint32_t file_type) {
  set_up_dictionaries();
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) != 0) std::abort();
  document.file_type = file_type;
  int64_t mistakes = 0;
  for (auto _ : state) {
    spell_check run;
    if (run.reset(&document, 0, document.get_total_lines() - 1) < 0) std::abort();
    while (run.get_next_mistake() == 0) ++mistakes;
  }
  state.counters["mistakes"] = static_cast<double>(mistakes) / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_MistakesPlainText(benchmark::State& state) { check_all(state, plain_text(), FT_ANSI); }
BENCHMARK(BM_MistakesPlainText)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MistakesHtml(benchmark::State& state) { check_all(state, html_text(), FT_HTML); }
BENCHMARK(BM_MistakesHtml)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
