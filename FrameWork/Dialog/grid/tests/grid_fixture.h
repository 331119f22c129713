// The grid of the demonstration template, made offscreen in a modeless
// dialog, with helpers that send it messages and read its cells.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Dialog/grid/dialog_templates.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace grid_testing {

using namespace win;

constexpr int GRID = 101;

// True is returned for WM_INITDIALOG alone, which lets the dialog manager set the first focus
// itself. False for the rest leaves each message to the default dialog handling.
inline INT_PTR plain_dialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class GridTest : public ::testing::Test {
 protected:
  // A failed ASSERT leaves only this function. A derived SetUp that calls it goes on with its next
  // line, and gtest still runs TearDown, so the three pointers start out null.
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    // The classes come before the dialog, because the dialog manager creates the template's
    // controls by class name.
    dialog_module::register_window_classes();
    dialog = CreateDialogParamA(dialog_templates::module(), "DataControlTest01Dlg", nullptr, plain_dialog, 0);
    ASSERT_NE(dialog, nullptr);
    grid = GetDlgItem(dialog, GRID);
    ASSERT_NE(grid, nullptr);
    object = data_control::from_window(grid);
    ASSERT_NE(object, nullptr);
  }
  void TearDown() override {
    // The grid is a child of the dialog and is destroyed with it, so its handle must not be used
    // after this.
    DestroyWindow(dialog);
    platform::ui_set_quiet(false);
  }
  LRESULT send(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) { return SendMessageA(grid, message, wparam, lparam); }
  uint32_t send32(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
    return static_cast<uint32_t>(send(message, wparam, lparam));
  }
  void add(const char* row) { ASSERT_GE(dc_ctrl::add_string(dialog, GRID, row), 0) << row; }
  std::string text(int row, int column) {
    const char* t = object->sheet->get_cell_text(row, column);
    return t ? t : "<none>";
  }
  std::string row_text(int row) {
    std::string out;
    for (int c = 0; c < object->sheet->column_count; ++c) out += (c ? "|" : "") + text(row, c);
    return out;
  }
  // Writes the control's two fields directly and sends no message, so the caller must give a kind
  // and cells that fit together.
  void select(int kind, std::vector<ds_select_s> cells) {
    object->select_kind = kind;
    object->selection = std::move(cells);
  }

  HWND dialog = nullptr;
  HWND grid = nullptr;
  data_control* object = nullptr;
};

// A parent window that records the grid's notifications and answers
// chosen ones with a notify return code while it handles them.
struct parent_log {
  std::map<int, int> answers;
  std::vector<int> codes;
  bool heard(int code) const {
    for (int c : codes)
      if (c == code) return true;
    return false;
  }
};
// Returns a reference so that callers can assign the pointer. The static of an inline function is
// one object for the whole program, so test files linked together share one log.
inline parent_log*& current_log() {
  static parent_log* log = nullptr;
  return log;
}
// The answer is sent back to the grid before this call returns, so it arrives while the grid is
// still waiting for its WM_COMMAND. A code without an entry in answers is only recorded.
inline LRESULT logging_parent(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND && current_log()) {
    int code = HIWORD(wparam);
    current_log()->codes.push_back(code);
    auto found = current_log()->answers.find(code);
    if (found != current_log()->answers.end())
      SendMessageA(reinterpret_cast<HWND>(lparam), 3352, static_cast<WPARAM>(found->second), 0);
    return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}
// Makes the grid of a fixture notify such a parent.
inline HWND attach_logging_parent(data_control* object, parent_log* log) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = logging_parent;
  wc.lpszClassName = "grid_logging_parent";
  // The result is not looked at: a second test in the same process finds the class name taken, and
  // the window is then made from the class already there.
  RegisterClassExA(&wc);
  HWND parent = CreateWindowExA(0, "grid_logging_parent", "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  // Only the pointer is kept, so the log must live until detach_logging_parent clears it.
  current_log() = log;
  object->window_style |= LBS_NOTIFY;
  object->parent_window = parent;
  return parent;
}
inline void detach_logging_parent(data_control* object, HWND dialog, HWND parent) {
  // The grid gets its dialog back before the logging window is destroyed, so it is not left with a
  // dead parent handle. LBS_NOTIFY stays set in window_style.
  object->parent_window = dialog;
  current_log() = nullptr;
  DestroyWindow(parent);
}

// The list text of `count` items: "item0|item1|...".
inline std::string list_items(int count) {
  // A count of 3 gives "item0|item1|item2"; 0 gives an empty string.
  std::string text;
  for (int i = 0; i < count; ++i) text += (i ? "|" : "") + std::string("item") + std::to_string(i);
  return text;
}

// A point as the mouse messages carry it.
inline LPARAM packed(POINT p) { return static_cast<LPARAM>((static_cast<uint32_t>(p.y) << 16) | static_cast<uint32_t>(p.x)); }

}  // namespace grid_testing
