// Find in Files over the python3.11-doc HTML tree (about 500 files, 40 MB):
// the whole command as a script runs it ("NoQuery", "NoInfoView", the tree
// listed and every match logged), searched as text and in HTML mode, and
// the per-file counts without a log. bench/find_in_files_vs_grep.sh sets
// the text search beside grep -rciF on the same tree.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Tools/files/find_in_files.h"
#include "Platform/user_interface.h"

namespace fs = std::filesystem;

namespace {

std::string bench_tree() {
  const char* given = std::getenv("FIND_IN_FILES_BENCH_TREE");
  return given && *given ? given : "/usr/share/doc/python3.11/html";
}

std::string bench_text() {
  const char* given = std::getenv("FIND_IN_FILES_BENCH_TEXT");
  return given && *given ? given : "function";
}

void run_command(benchmark::State& state, const char* mode) {
  platform::ui_set_quiet(true);
  if (!fs::is_directory(bench_tree())) {
    state.SkipWithError("python3.11-doc is not installed");
    return;
  }
  std::string parameters = "NoQuery: true; NoInfoView: true; LookWhere: Folders; Types: *.html; Folder: " +
                           bench_tree() + "; SearchText: " + bench_text() + "; " + mode;
  dll_control_s* record = support::app();
  for (auto _ : state) {
    record->c_function_params = parameters.data();
    record->cf_message[0] = 0;
    if (find_in_files() != 0) state.SkipWithError("the search failed");
    log::delete_global_log_object();
  }
  record->c_function_params = nullptr;
  state.SetLabel(record->cf_message);
}

void BM_find_in_files_tree_as_text(benchmark::State& state) { run_command(state, "SearchHTMLAsCode: true"); }
void BM_find_in_files_tree_html(benchmark::State& state) { run_command(state, ""); }

std::vector<std::string> tree_files() {
  std::vector<std::string> files;
  if (!fs::is_directory(bench_tree())) return files;
  for (const auto& item : fs::recursive_directory_iterator(bench_tree()))
    if (item.is_regular_file() && item.path().extension() == ".html") files.push_back(item.path().string());
  return files;
}

// The counts alone, as grep -c gives them: no listing, no log.
void BM_find_in_files_counts_as_text(benchmark::State& state) {
  platform::ui_set_quiet(true);
  const std::vector<std::string> files = tree_files();
  if (files.empty()) {
    state.SkipWithError("python3.11-doc is not installed");
    return;
  }
  const std::string text = bench_text();
  fif_control_s request{};
  request.text = text.c_str();
  int64_t matches = 0;
  for (auto _ : state) {
    matches = 0;
    for (const std::string& file : files) matches += find_in_file_text(file.c_str(), &request, nullptr);
  }
  state.counters["matches"] = static_cast<double>(matches);
  state.counters["files"] = static_cast<double>(files.size());
}

}  // namespace

BENCHMARK(BM_find_in_files_tree_as_text)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_find_in_files_tree_html)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_find_in_files_counts_as_text)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
