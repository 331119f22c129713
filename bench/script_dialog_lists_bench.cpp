// ListBoxLoadList and ComboBoxLoadList of 100,000 items into the list and
// combo box of an open script dialog, against filling a QListWidget and a
// QComboBox with the same texts directly (the toolkit's own floor). Run with
// QT_QPA_PLATFORM=offscreen. The Qt side is in script_dialog_lists_qt.cpp:
// the toolkit's headers declare a global `log` that hides the base library's
// log class.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/dialog_template_builder.h"
#include "Platform/win/window.h"

using namespace win;

// In script_dialog_lists_qt.cpp: makes a QApplication unless one exists.
void script_dialog_lists_qt_application();

namespace {

constexpr int ITEMS = 100000;
constexpr int LIST_ID = 101;
constexpr int COMBO_ID = 102;

std::string item_lines() {
  std::string text;
  for (int i = 0; i < ITEMS; ++i) text += "item " + std::to_string(i) + "\r\n";
  return text;
}

INT_PTR quiet_procedure(HWND, UINT, WPARAM, LPARAM) { return 0; }

// A script whose running dialog is a modeless dialog with the two boxes.
struct open_dialog {
  win::testing::template_builder t{WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 300, 200, u"Lists", 8, u"DejaVu Sans"};
  HWND window = nullptr;
  script s;
  std::unique_ptr<sp_call_s> call = std::make_unique<sp_call_s>();
  std::string lines = item_lines();

  open_dialog() {
    t.control(u"ListBox", u"", LIST_ID, WS_CHILD | WS_VISIBLE | WS_BORDER, 5, 5, 140, 150);
    t.control(u"ComboBox", u"", COMBO_ID, WS_CHILD | WS_VISIBLE | 0x2, 150, 5, 140, 150);
    window = CreateDialogIndirectParamA(nullptr, t.get(), nullptr, quiet_procedure, 0);
    s.current_dialog_window = window;
  }
  ~open_dialog() { DestroyWindow(window); }

  int load(int id, int (script::*handler)(sp_call_s*)) {
    std::memset(call.get(), 0, sizeof(sp_call_s));
    call->parameter[0].type = VP_BASE_INTEGER;
    call->parameter[0].integer_value = id;
    call->parameter[1].type = VP_BASE_ASTRING;
    s.working_pool()->put_string(lines.c_str(), -1, &call->parameter[1].string_index);
    call->parameter[1].string_length = static_cast<int>(lines.size());
    return (s.*handler)(call.get());
  }
};

void BM_ListBoxLoadList(benchmark::State& state) {
  open_dialog d;
  for (auto _ : state) {
    SendDlgItemMessageA(d.window, LIST_ID, LB_RESETCONTENT, 0, 0);
    benchmark::DoNotOptimize(d.load(LIST_ID, &script::list_box_load_list));
  }
  state.counters["items"] = static_cast<double>(SendDlgItemMessageA(d.window, LIST_ID, LB_GETCOUNT, 0, 0));
}
BENCHMARK(BM_ListBoxLoadList)->Unit(benchmark::kMillisecond);

void BM_ComboBoxLoadList(benchmark::State& state) {
  open_dialog d;
  for (auto _ : state) {
    SendDlgItemMessageA(d.window, COMBO_ID, CB_RESETCONTENT, 0, 0);
    benchmark::DoNotOptimize(d.load(COMBO_ID, &script::combo_box_load_list));
  }
  state.counters["items"] = static_cast<double>(SendDlgItemMessageA(d.window, COMBO_ID, CB_GETCOUNT, 0, 0));
}
BENCHMARK(BM_ComboBoxLoadList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The layer loads the toolkit itself; the Qt side needs an application of
  // its own only when the layer has not made one.
  HWND probe =
      CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  MSG m;
  PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
  DestroyWindow(probe);
  script_dialog_lists_qt_application();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
