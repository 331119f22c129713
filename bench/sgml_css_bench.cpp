// Style declarations read into an element's CSS slots (through the DTD's
// CSS validator) and written back, over a file of one declaration block a
// line (SGML_CSS_BENCH_FILE; bench/css_declarations_vs_tinycss2.sh makes
// one and compares with Python's tinycss2); and tags carrying those blocks
// as style attributes read and written whole.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"

namespace {

std::vector<std::string> load_blocks() {
  std::vector<std::string> blocks;
  const char* path = std::getenv("SGML_CSS_BENCH_FILE");
  if (path) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) blocks.push_back(line);
  }
  if (blocks.empty()) {
    for (int i = 0; i < 10000; ++i)
      blocks.push_back("color: #ff0000; margin: 0 auto; font-family: \"Times New Roman\", serif; padding-left: " +
                       std::to_string(i % 40) + "px; display: none !important");
  }
  return blocks;
}

const std::vector<std::string>& blocks() {
  static const std::vector<std::string> all = load_blocks();
  return all;
}

dtd& vocabulary() {
  static dtd* d = [] {
    dtd* v = new dtd();
    v->default_html(48, nullptr);
    return v;
  }();
  return *d;
}

void BM_css_read_declarations(benchmark::State& state) {
  sgml_element e(&vocabulary());
  int64_t declarations = 0, bytes = 0;
  for (auto _ : state) {
    declarations = bytes = 0;
    for (const std::string& block : blocks()) {
      e.reset(0x10000055);
      e.css_string_to_declaration(block.c_str(), nullptr, nullptr, 0);
      declarations += e.get_parameter_count();
      bytes += static_cast<int64_t>(block.size());
    }
    benchmark::DoNotOptimize(declarations);
  }
  state.counters["declarations"] = static_cast<double>(declarations);
  state.SetBytesProcessed(bytes * state.iterations());
}
BENCHMARK(BM_css_read_declarations)->Unit(benchmark::kMillisecond);

void BM_css_read_and_write(benchmark::State& state) {
  sgml_element e(&vocabulary());
  std::vector<char> out(0x100000);
  int64_t written = 0;
  for (auto _ : state) {
    written = 0;
    for (const std::string& block : blocks()) {
      e.reset(0x10000055);
      e.css_string_to_declaration(block.c_str(), nullptr, nullptr, 0);
      e.css_declaration_to_string(out.data(), static_cast<int>(out.size()));
      written += static_cast<int64_t>(std::char_traits<char>::length(out.data()));
    }
    benchmark::DoNotOptimize(written);
  }
  state.counters["written"] = static_cast<double>(written);
}
BENCHMARK(BM_css_read_and_write)->Unit(benchmark::kMillisecond);

// Whole tags with a style attribute read and written again (the style text
// goes through the element writer's own buffer).
void BM_styled_tags_written(benchmark::State& state) {
  sgml_element e(&vocabulary());
  std::vector<std::string> tags;
  for (const std::string& block : blocks()) {
    std::string quoted = block;
    for (char& c : quoted)
      if (c == '"') c = '\'';
    tags.push_back("<p class=x style=\"" + quoted + "\">");
  }
  std::vector<char> out(0x10000);
  int64_t written = 0;
  for (auto _ : state) {
    written = 0;
    for (const std::string& tag : tags) {
      e.string_to_element(tag.c_str());
      e.element_to_string(out.data(), static_cast<int>(out.size()));
      written += static_cast<int64_t>(std::char_traits<char>::length(out.data()));
    }
    benchmark::DoNotOptimize(written);
  }
  state.counters["tags"] = static_cast<double>(tags.size());
  state.counters["written"] = static_cast<double>(written);
}
BENCHMARK(BM_styled_tags_written)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
