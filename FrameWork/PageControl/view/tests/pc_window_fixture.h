// What the page view tests share: the offscreen toolkit, the library set up
// once, a parent window that records the notices it hears, page views
// created in the view or the dialog setting, and a bounded message pump.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/pc_control.h"
#include "FrameWork/PageControl/view/pc_messages.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/key_state.h"
#include "Platform/user_interface.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace pc_window_testing {

using namespace win;

inline dll_control_s* window_test_record() {
  static dll_control_s* record = [] {
    auto* made = new dll_control_s;
    std::memset(made, 0, sizeof *made);
    made->cs_size = APP_RECORD_SIZE;
    return made;
  }();
  return record;
}

// The WM_COMMAND notices the parent heard, as their high words.
inline std::vector<int>& heard_notices() {
  static std::vector<int> notices;
  return notices;
}

inline LRESULT parent_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND) heard_notices().push_back(static_cast<int>(HIWORD(static_cast<uint64_t>(wparam))));
  return DefWindowProcA(window, message, wparam, lparam);
}

// Pumps the thread's messages until `done` answers true or the watchdog's
// time runs out; true when done.
inline bool pump_until(const std::function<bool()>& done, int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

inline void pump_for(int milliseconds) {
  pump_until([] { return false; }, milliseconds);
}

class PageWindowTest : public ::testing::Test {
 protected:
  static constexpr DWORD DIALOG_STYLE = PC_STYLE_DIALOG;

  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    if (pc_control::page_control_atom() == 0) {
      ASSERT_EQ(pc_control::set_app_data(window_test_record()), 0);
    }
    WNDCLASSEXA parent_class{};
    parent_class.cbSize = sizeof parent_class;
    parent_class.lpfnWndProc = parent_procedure;
    parent_class.lpszClassName = "pc_test_parent";
    RegisterClassExA(&parent_class);
  }

  void SetUp() override {
    platform::release_all_keys();
    heard_notices().clear();
    parent = CreateWindowExA(0, "pc_test_parent", "parent", WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                             nullptr);
    ASSERT_NE(parent, nullptr);
  }

  void TearDown() override {
    platform::release_all_keys();
    for (HWND view : views)
      if (IsWindow(view)) DestroyWindow(view);
    if (IsWindow(parent)) DestroyWindow(parent);
    pump_for(0);
  }

  // A page view of the given client size as a child of the parent.
  HWND open_view(int width, int height, DWORD style = 0, const char* text = "", const char* class_name = "page_control") {
    HWND view = CreateWindowExA(0, class_name, text, WS_CHILD | WS_VISIBLE | style, 0, 0, width, height, parent,
                                reinterpret_cast<HMENU>(static_cast<uintptr_t>(101)), nullptr, nullptr);
    views.push_back(view);
    return view;
  }

  static page_control* object_of(HWND view) { return page_control::from_window(view); }

  HWND parent = nullptr;
  std::vector<HWND> views;
};

}  // namespace pc_window_testing
