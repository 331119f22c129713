// Paragraph reflow over about 20 MB of plain paragraphs (the Python manual
// pages of tests/data/reformat cut into paragraphs and repeated): one
// "As Specified" reflow of a selection of the whole document at 72 columns,
// ragged, the command a text window runs. The document is loaded outside the
// timing. `preformat_reflow_bench --write-input PATH` writes the input for
// bench/preformat_vs_par.sh and ends.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Format/preformat/preformat.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

constexpr size_t INPUT_SIZE = 20'000'000;

std::string read_all(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Every paragraph of the pages, trailing blanks cut, one blank line after each.
std::string made_input() {
  std::vector<std::string> pages;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(CADREL_TEST_DATA) + "/reformat")) {
    const std::string name = entry.path().string();
    if (name.size() > 8 && name.compare(name.size() - 8, 8, ".rst.txt") == 0) pages.push_back(name);
  }
  std::sort(pages.begin(), pages.end());
  std::string once;
  for (const std::string& page : pages) {
    std::string text = read_all(page), line;
    bool in_paragraph = false;
    for (size_t at = 0; at <= text.size(); ++at) {
      if (at < text.size() && text[at] != '\n') {
        line.push_back(text[at] == '\r' || text[at] == '\t' ? ' ' : text[at]);
        continue;
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      if (!line.empty()) {
        once += line + "\n";
        in_paragraph = true;
      } else if (in_paragraph) {
        once += "\n";
        in_paragraph = false;
      }
      line.clear();
    }
    if (in_paragraph) once += "\n";
  }
  std::string input;
  if (once.empty()) return input;
  input.reserve(INPUT_SIZE + once.size());
  while (input.size() < INPUT_SIZE) input += once;
  return input;
}

const std::string& input_text() {
  static const std::string text = made_input();
  return text;
}

void BM_reflow_document(benchmark::State& state) {
  platform::ui_set_quiet(true);
  const std::string& text = input_text();
  for (auto _ : state) {
    state.PauseTiming();
    auto document = std::make_unique<mapped_data>();
    uint64_t flags = MD_MAP_SILENT | MD_MAP_UNDO;
    document->map_string(text.c_str(), &flags, nullptr);
    edit_data_exchange exchange;
    exchange.setup_from_mapped_data(document.get());
    exchange.inline_entry = {0, 0, document->get_total_lines(), 0, 0};
    exchange.selection = &exchange.inline_entry;
    exchange.select_count = 1;
    exchange.select_mode = 1;
    preformat tool;
    tool.props.first_indent = 0;
    tool.props.left_indent = 0;
    tool.props.reflow_width = 72;
    tool.props.full_justify = 0;
    state.ResumeTiming();
    if (tool.reflow_custom(&exchange, PF_CMD_AS_SPECIFIED) < 0) {
      state.SkipWithError("the reflow failed");
      break;
    }
    state.PauseTiming();
    document->map_close();
    document.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_reflow_document)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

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
