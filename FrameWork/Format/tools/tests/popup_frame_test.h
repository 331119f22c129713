// A frame for the tools' popup tests: the application record points at a
// message-only frame window and a menu store, message boxes are quiet, keys
// posted to the frame drive the tracked menu, and a watchdog ends a menu
// the keys failed to close.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>

#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/posted_messages.h"
#include "Platform/win/window.h"

namespace format_testing {

inline void end_popup_watchdog(HWND, UINT, win::UINT_PTR, DWORD) { win::EndMenu(); }

class popup_frame_test : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    win::WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = win::DefWindowProcA;
    wc.lpszClassName = "format_popup_frame";
    win::RegisterClassExA(&wc);  // a second suite finds it registered
  }
  void SetUp() override {
    saved = *support::app();
    format::keep_app_record(support::app());
    platform::ui_set_quiet(true);
    frame = win::CreateWindowExA(0, "format_popup_frame", "", 0, 0, 0, 300, 200, win::HWND_MESSAGE, nullptr, nullptr,
                                 nullptr);
    support::app()->hwFrame = frame;
    support::app()->menu = &menus;
    watchdog = win::SetTimer(nullptr, 0, 3000, end_popup_watchdog);
  }
  void TearDown() override {
    win::KillTimer(nullptr, watchdog);
    win::DestroyWindow(frame);
    win_testing::drop_posted_messages();
    platform::ui_set_quiet(false);
    *support::app() = saved;
    format::keep_app_record(nullptr);
  }
  void keys(std::initializer_list<WPARAM> list) {
    for (WPARAM key : list) win::PostMessageA(frame, win::WM_KEYDOWN, key, 0);
  }
  dll_control_s saved;
  menu_support menus;
  HWND frame = nullptr;
  win::UINT_PTR watchdog = 0;
};

}  // namespace format_testing
