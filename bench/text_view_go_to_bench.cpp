// Going to a function's definition in a 10,000-line script (SCRIPT_GO_TO_
// DEFINITION in a text view of the IDE): the script checked by the engine,
// the name looked up and the caret moved to its line near the end. With
// --write-script=FILE the script is written out first, for the comparison
// with ctags (bench/text_view_go_to_vs_ctags.sh).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/script/tv_script_include.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "Platform/user_interface.h"
#include "Platform/win/window.h"

namespace {

constexpr int GO_TO_LINES = 10000;

// main, near the top, calls the last of about 3,300 small functions,
// declared before it.
std::string go_to_script() {
  std::string text = "int Last(int a);\nint main() {\n  return Last(1);\n}\n";
  int line = 4, n = 0;
  while (line < GO_TO_LINES - 3) {
    text += "int F" + std::to_string(n) + "(int a) {\n  return a + " + std::to_string(n) + ";\n}\n";
    line += 3;
    ++n;
  }
  text += "int Last(int a) {\n  return a;\n}\n";
  return text;
}

struct go_to_view_s {
  HWND window = nullptr;
  text_view* view = nullptr;
  int last_line = 0;
};

go_to_view_s& go_to_view() {
  static go_to_view_s made;
  if (made.view != nullptr) return made;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui_set_quiet(true);
  tv_option_sets::settings().set_defaults();
  if (!text_view::classes_registered() && text_view::register_classes() != 0) return made;
  made.window = win::CreateWindowExA(0, "text_view", "", win::WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                                     textview::instance(), nullptr);
  made.view = text_view::from_window(made.window);
  if (made.view == nullptr || made.view->document == nullptr) {
    std::fprintf(stderr, "no view: window %p\n", static_cast<void*>(made.window));
    made.view = nullptr;
    return made;
  }
  const std::string text = go_to_script();
  mapped_data* document = made.view->document;
  size_t at = 0;
  int line = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    document->insert_line(line++, text.substr(at, end - at).c_str());
    at = end + 1;
  }
  document->file_type = 26640;
  made.last_line = line - 3;
  support::app()->flags |= TV_IDE_HOST_FLAG;
  return made;
}

void GoToDefinitionAcrossTheScript(benchmark::State& state) {
  go_to_view_s& made = go_to_view();
  if (made.view == nullptr) {
    state.SkipWithError("no view");
    return;
  }
  for (auto _ : state) {
    made.view->move_caret(10, 2, 0);  // on "Last" in main
    if (tv_script_go_to_item(made.view, 1) != 0 || made.view->caret_line != made.last_line)
      state.SkipWithError("the definition was not reached");
  }
  state.SetItemsProcessed(state.iterations() * GO_TO_LINES);
}
BENCHMARK(GoToDefinitionAcrossTheScript)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (int n = 1; n < argc; ++n)
    if (std::strncmp(argv[n], "--write-script=", 15) == 0) {
      std::ofstream(argv[n] + 15, std::ios::binary) << go_to_script();
      return 0;
    }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
