// The grid of the demonstration template, made offscreen in a modeless
// dialog, with helpers that send it messages and read its cells.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Dialog/grid/dialog_templates.h"
#include "Platform/user_interface.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace grid_testing {

using namespace win;

constexpr int GRID = 101;

inline INT_PTR plain_dialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    dialog_module::register_window_classes();
    dialog = CreateDialogParamA(dialog_templates::module(), "DataControlTest01Dlg", nullptr, plain_dialog, 0);
    ASSERT_NE(dialog, nullptr);
    grid = GetDlgItem(dialog, GRID);
    ASSERT_NE(grid, nullptr);
    object = data_control::from_window(grid);
    ASSERT_NE(object, nullptr);
  }
  void TearDown() override {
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
  void select(int kind, std::vector<ds_select_s> cells) {
    object->select_kind = kind;
    object->selection = std::move(cells);
  }

  HWND dialog = nullptr;
  HWND grid = nullptr;
  data_control* object = nullptr;
};

}  // namespace grid_testing
