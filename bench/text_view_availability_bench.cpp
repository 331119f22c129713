// One menu show's availability pass of a text view: is_function_available_setup
// and then is_function_available for every id of the view's four function
// lists, with a definition for every function the rules name (about 800).
// Run with QT_QPA_PLATFORM=offscreen; the time per pass is the figure.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/TextEdit/module/text_view_control.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "Platform/user_interface.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// The result may hold a name more than once, since the rule rows and the view's lists are simply
// appended; the caller drops the repeats.
std::vector<std::string> availability_bench_names() {
  std::vector<std::string> names;
  // Only the third argument of each TV_AVAILABLE row is kept, so a rule added to the .inc file
  // reaches this bench without a change here.
  const char* const rows[] = {
#define TV_AVAILABLE(rule, value, list) list,
#include "FrameWork/TextEdit/menus/tv_availability.inc"
#undef TV_AVAILABLE
  };
  // Splits at single spaces: "AB CD" gives "AB" (at 0, end 2), then "CD" (at 3, end set to the
  // size 5), and at = 6 ends the loop.
  for (std::string text : rows) {
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find(' ', at);
      if (end == std::string::npos) end = text.size();
      names.push_back(text.substr(at, end - at));
      at = end + 1;
    }
  }
  // A null entry ends each list, and entries that begin with a digit are left out.
  for (const auto& list : text_view_module::view_function_lists)
    for (const char* const* entry = list.functions; *entry; ++entry)
      if (!(**entry >= '0' && **entry <= '9')) names.push_back(*entry);
  return names;
}

void BM_AvailabilityPassOfOneMenuShow(benchmark::State& state) {
  // The last argument 0 keeps a platform the caller has already set.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui_set_quiet(true);
  // Static because both app records still hold its address after this function returns.
  static menu_support menus;
  menus.load_functions(textview::instance(), 0, 0, 0);
  std::set<std::string> defined;
  int next = 30000;
  for (const std::string& name : availability_bench_names()) {
    // One record per distinct name, so ids run from 30000 without gaps.
    if (!defined.insert(name).second) continue;
    menu_function_s record{};
    record.FunctionID = next++;
    std::snprintf(record.FunctionCode, sizeof record.FunctionCode, "%s", name.c_str());
    menus.add_function_record(&record);
  }
  textview::app()->menu = &menus;
  support::app()->menu = &menus;
  HWND window = win::CreateWindowExA(0, "text_view", "", win::WS_OVERLAPPEDWINDOW, 0, 0, 600, 300, nullptr, nullptr,
                                     textview::instance(), nullptr);
  text_view* view = text_view::from_window(window);
  if (view == nullptr) {
    state.SkipWithError("no text view window");
    return;
  }
  mapped_data document;
  document.map_new(0, 6401, 0);
  document.insert_line(0, "<p>text</p>");
  win::SendMessageA(window, WM_SET_MAP_CLASS, 3, reinterpret_cast<LPARAM>(&document));
  std::vector<int> ids;
  // Names are resolved to ids before the loop, which keeps the lookup out of the timing. An id
  // found in two lists is checked twice per pass.
  for (const auto& list : text_view_module::view_function_lists) {
    int resolved[2048];
    const int count = text_view_module::resolve_view_functions(list.functions, resolved, 2048, nullptr);
    ids.insert(ids.end(), resolved, resolved + count);
  }
  for (auto _ : state) {
    // Runs once per pass, so its cost is part of the figure.
    view->is_function_available_setup();
    int sum = 0;
    for (int id : ids) sum += view->is_function_available(id);
    // Using the sum stops the compiler from dropping the checks.
    benchmark::DoNotOptimize(sum);
  }
  state.counters["ids"] = static_cast<double>(ids.size());
  // Detaches the document, a local, while it still exists.
  win::SendMessageA(window, WM_SET_MAP_CLASS, 3, 0);
  win::DestroyWindow(window);
}
BENCHMARK(BM_AvailabilityPassOfOneMenuShow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
