// The text edit window's find and Replace All against grep and sed: a find
// of an absent 12-letter text through a 100 MB document (grep -c -F over
// the same text), and Replace All of 1,000,000 hits (sed 's/foo/qux/g').
// With CADREL_FIND_BENCH_FOLDER set, the two texts are written there for
// the peers; bench/text_view_find_vs_grep.sh runs both sides and prints
// the ratios. Run with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdlib.h>
#include <string>

#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/TextEdit/commands/tv_find.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "Platform/user_interface.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int FIND_LINES = 1000000;       // 100 bytes a line with its end
constexpr int REPLACE_LINES = 100000;     // ten hits a line
const char* const ABSENT = "qzjxwvkyqzjx";

// Varied words, so that the first letter of the absent text is met often.
std::string find_line(int i) {
  static const char* const words[] = {"quick", "brown", "fox", "jumps", "over", "the", "lazy", "dog", "query",
                                      "zone", "jar", "axle", "wave", "knot", "yard"};
  std::string line;
  for (int w = 0; line.size() < 99; ++w) {
    line += words[(i * 7 + w * 3) % 15];
    line += ' ';
  }
  line.resize(99);
  return line;
}

std::string replace_line(int) { return "foo bar foo bar foo bar foo bar foo bar foo bar foo bar foo bar foo bar foo bar"; }

// The folder the texts are written to: CADREL_FIND_BENCH_FOLDER (where the
// script runs the peers), else a private temporary one.
const std::string& text_folder() {
  static const std::string folder = [] {
    if (const char* named = std::getenv("CADREL_FIND_BENCH_FOLDER")) return std::string(named);
    std::string pattern = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/find_bench.XXXXXX";
    const char* made = mkdtemp(pattern.data());
    return std::string(made != nullptr ? made : "/tmp");
  }();
  return folder;
}

template <typename Line>
std::string write_text(const char* name, int lines, Line line) {
  const std::string path = text_folder() + "/" + name;
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < lines; ++i) out << line(i) << '\n';
  return path;
}

struct bench_view {
  HWND window = nullptr;
  text_view* view = nullptr;
  bench_view() {
    window = CreateWindowExA(0, "text_view", "", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, textview::instance(),
                             nullptr);
    view = text_view::from_window(window);
  }
  ~bench_view() {
    SendMessageA(window, WM_SET_MAP_CLASS, 0, 0);
    DestroyWindow(window);
  }
};

bool start_library() {
  static const bool started = [] {
    platform::ui_set_quiet(true);
    tv_option_sets::settings().set_defaults();
    return text_view::register_classes() == 0;
  }();
  return started;
}

void BM_FindAbsentText(benchmark::State& state) {
  if (!start_library()) return state.SkipWithError("no window class");
  // Mapped from its file, as the IDE opens a document.
  static mapped_data* document = [] {
    auto* d = new mapped_data;
    if (d->map_file(write_text("find.txt", FIND_LINES, find_line).c_str(), 0) < 0) return static_cast<mapped_data*>(nullptr);
    return d;
  }();
  if (document == nullptr) return state.SkipWithError("the text did not map");
  bench_view shown;
  SendMessageA(shown.window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(document));
  find_state find;
  find.search = ABSENT;
  find.match_case = 1;
  for (auto _ : state) {
    const int area[4] = {0, 0, document->line_count, 0};
    int found[4];
    if (find_text_in_area(shown.view, area, found, &find) != static_cast<int>(ERROR_EOD))
      state.SkipWithError("the absent text was found");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * FIND_LINES * 100);
}
BENCHMARK(BM_FindAbsentText)->Unit(benchmark::kMillisecond);

void BM_ReplaceAllMillionHits(benchmark::State& state) {
  if (!start_library()) return state.SkipWithError("no window class");
  const std::string path = write_text("replace.txt", REPLACE_LINES, replace_line);
  for (auto _ : state) {
    state.PauseTiming();
    auto document = std::make_unique<mapped_data>();
    if (document->map_file(path.c_str(), 0) < 0) return state.SkipWithError("the text did not map");
    document->state |= MD_MAP_UNDO;
    bench_view shown;
    SendMessageA(shown.window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(document.get()));
    find_state find;
    find.search = "foo";
    find.replace = "qux";
    find.has_replace = true;
    find.match_case = 1;
    find.scope = FIND_FROM_TOP;
    state.ResumeTiming();
    const int replaced = replace_all(shown.view, &find, false, true);
    state.PauseTiming();
    if (replaced != REPLACE_LINES * 10) state.SkipWithError("not every hit was replaced");
    SendMessageA(shown.window, WM_SET_MAP_CLASS, 0, 0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReplaceAllMillionHits)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
