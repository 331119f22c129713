// ListBoxLoadList, ComboBoxLoadList, ListBoxAddArray and ComboBoxAddArray of
// 100,000 items into the list and combo box of an open script dialog
// (texts, and a script array of the same texts), against filling a
// QListWidget and a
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
#include "FrameWork/Support/script/variable_pool.h"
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
  int items = 0;  // the script array of the same texts

  open_dialog() {
    t.control(u"ListBox", u"", LIST_ID, WS_CHILD | WS_VISIBLE | WS_BORDER, 5, 5, 140, 150);
    t.control(u"ComboBox", u"", COMBO_ID, WS_CHILD | WS_VISIBLE | 0x2, 150, 5, 140, 150);
    window = CreateDialogIndirectParamA(nullptr, t.get(), nullptr, quiet_procedure, 0);
    s.current_dialog_window = window;
    items = item_array();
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

  int item_array() {
    variable_pool* pool = s.global_pool();
    int entry = pool->add("items", VP_TYPE_STRING);
    vp_subscript_s shape{};
    shape.axis_flags[0] = VP_AXIS_GROWING;
    shape.count = 1;
    pool->create_array(pool->get_record(entry), &shape);
    for (int i = 0; i < ITEMS; ++i) {
      vp_subscript_s at{};
      at.index[at.count++] = i;
      pool->set_value(entry, &at, ("item " + std::to_string(i)).c_str(), -1);
    }
    return entry;
  }

  // The array passed as a script passes a whole array variable.
  int add_array(int id, int (script::*handler)(sp_call_s*)) {
    std::memset(call.get(), 0, sizeof(sp_call_s));
    call->parameter[0].type = VP_BASE_INTEGER;
    call->parameter[0].integer_value = id;
    sp_parameter_s& slot = call->parameter[1];
    slot.type = static_cast<uint32_t>(variable_pool::get_base_type(VP_TYPE_STRING));
    slot.kind = SP_KIND_VARIABLE | SP_KIND_ARRAY;
    slot.pool = s.global_pool();
    slot.variable_index = items;
    return (s.*handler)(call.get());
  }
};

// One fill of 100,000 items per turn: `fill` is open_dialog::load (the items
// as one text) or open_dialog::add_array (the script array).
template <int (open_dialog::*fill)(int, int (script::*)(sp_call_s*))>
void fill_control(benchmark::State& state, int id, int (script::*handler)(sp_call_s*), UINT reset, UINT count) {
  open_dialog d;
  for (auto _ : state) {
    SendDlgItemMessageA(d.window, id, reset, 0, 0);
    benchmark::DoNotOptimize((d.*fill)(id, handler));
  }
  state.counters["items"] = static_cast<double>(SendDlgItemMessageA(d.window, id, count, 0, 0));
}

void BM_ListBoxLoadList(benchmark::State& state) {
  fill_control<&open_dialog::load>(state, LIST_ID, &script::list_box_load_list, LB_RESETCONTENT, LB_GETCOUNT);
}
BENCHMARK(BM_ListBoxLoadList)->Unit(benchmark::kMillisecond);

void BM_ComboBoxLoadList(benchmark::State& state) {
  fill_control<&open_dialog::load>(state, COMBO_ID, &script::combo_box_load_list, CB_RESETCONTENT, CB_GETCOUNT);
}
BENCHMARK(BM_ComboBoxLoadList)->Unit(benchmark::kMillisecond);

void BM_ListBoxAddArray(benchmark::State& state) {
  fill_control<&open_dialog::add_array>(state, LIST_ID, &script::list_box_add_array, LB_RESETCONTENT, LB_GETCOUNT);
}
BENCHMARK(BM_ListBoxAddArray)->Unit(benchmark::kMillisecond);

void BM_ComboBoxAddArray(benchmark::State& state) {
  fill_control<&open_dialog::add_array>(state, COMBO_ID, &script::combo_box_add_array, CB_RESETCONTENT, CB_GETCOUNT);
}
BENCHMARK(BM_ComboBoxAddArray)->Unit(benchmark::kMillisecond);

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
