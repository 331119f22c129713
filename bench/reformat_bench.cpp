// The reformatting engine's file variants over about 20 MB of plain text:
// AutoFormat (reflowed and justified at 80 columns, ASCII) and DaruZovu to
// HTML. The text is the Python manual pages of tests/data/reformat, cut into
// paragraphs, keeping those whose words are at most 30 characters (what
// `par 80j` can justify), and repeated. With REFORMAT_BENCH_FILE naming a
// file, that file is the input instead. `reformat_bench --write-input PATH`
// writes the made input for bench/reformat_vs_peers.sh and ends.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Format/reformat/reformat.h"
#include "Platform/user_interface.h"

namespace {

constexpr size_t INPUT_SIZE = 20'000'000;
constexpr size_t LONGEST_WORD = 30;

std::string read_all(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The paragraphs of one page: runs of non-blank lines, trailing blanks cut.
void add_paragraphs(const std::string& page, std::string* kept) {
  std::vector<std::string> lines;
  auto flush = [&]() {
    bool short_words = !lines.empty();
    for (const std::string& line : lines) {
      size_t word = 0;
      for (char c : line) {
        word = c == ' ' || c == '\t' ? 0 : word + 1;
        if (word > LONGEST_WORD) short_words = false;
      }
    }
    if (short_words) {
      for (const std::string& line : lines) *kept += line + "\n";
      *kept += "\n";
    }
    lines.clear();
  };
  size_t at = 0;
  while (at < page.size()) {
    size_t end = page.find('\n', at);
    if (end == std::string::npos) end = page.size();
    std::string line = page.substr(at, end - at);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) line.pop_back();
    if (line.empty()) flush();
    else lines.push_back(line);
    at = end + 1;
  }
  flush();
}

std::string made_input() {
  std::vector<std::string> pages;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(CADREL_TEST_DATA) + "/reformat")) {
    const std::string name = entry.path().string();
    if (name.size() > 8 && name.compare(name.size() - 8, 8, ".rst.txt") == 0) pages.push_back(name);
  }
  std::sort(pages.begin(), pages.end());
  std::string once;
  for (const std::string& page : pages) add_paragraphs(read_all(page), &once);
  std::string text;
  if (once.empty()) return text;
  text.reserve(INPUT_SIZE + once.size());
  while (text.size() < INPUT_SIZE) text += once;
  return text;
}

// The input as a file, made once for all the runs and removed at the end.
struct made_file {
  std::string path;
  bool made = false;
  ~made_file() {
    if (made) std::filesystem::remove(path);
  }
};

const std::string& input_file() {
  static made_file input = [] {
    if (const char* given = std::getenv("REFORMAT_BENCH_FILE")) return made_file{given, false};
    made_file file{(std::filesystem::temp_directory_path() / "reformat_bench_input.txt").string(), true};
    std::ofstream(file.path, std::ios::binary) << made_input();
    return file;
  }();
  return input.path;
}

void run(benchmark::State& state, bool html) {
  platform::ui_set_quiet(true);
  const std::string& input = input_file();
  const std::string output = input + (html ? ".html" : ".out");
  const auto size = static_cast<int64_t>(std::filesystem::file_size(input));
  for (auto _ : state) {
    reformat::options_set_default(reformat::remembered_options());
    reformat engine;
    const int result = html ? engine.auto_code_html(input.c_str(), output.c_str(), RT_NO_DIALOG, nullptr)
                            : engine.auto_format(input.c_str(), output.c_str(), RT_NO_DIALOG, nullptr);
    if (result < 0) {
      state.SkipWithError("the run failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
  // REFORMAT_BENCH_KEEP keeps the outputs for a look at them.
  if (!std::getenv("REFORMAT_BENCH_KEEP")) std::filesystem::remove(output);
}

void BM_auto_format_file(benchmark::State& state) { run(state, false); }
void BM_daru_zovu_file(benchmark::State& state) { run(state, true); }
BENCHMARK(BM_auto_format_file)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_daru_zovu_file)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-input") == 0) {
    std::ofstream file(argv[2], std::ios::binary);
    file << made_input();
    return file ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
