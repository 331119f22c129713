// A shown top-level parent that records the WM_COMMAND notifications of the
// controls made in it, offscreen, with the library's classes registered,
// helpers that pump messages and read pixels, and a watchdog for loops.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/tooltip.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/user_interface.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace control_testing {

using namespace win;

// Collects the WM_COMMAND notifications of controls under test in one log that the tests query.
// SetUp readies the theme, thread id and window classes and makes the parent; controls created by
// make then report to logging_parent, which fills the log that count reads. Notifications that are
// posted arrive once pump runs the queue. TearDown drains that queue before it clears the log and
// restores the application record, so one test's messages don't reach the next.
struct heard_s {
  int id;
  int code;
  HWND from;
};

inline std::vector<heard_s>& heard() {
  static std::vector<heard_s> log;
  return log;
}

inline LRESULT logging_parent(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND) {
    heard().push_back({LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HWND>(lparam)});
    return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

// With ms at 0 the body still runs once, so what is queued gets dispatched. A larger ms repeats
// the drain until the deadline, which lets timers come due.
inline void pump(int ms = 0) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    MSG m{};
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    if (ms) MsgWaitForMessages(5);
  } while (std::chrono::steady_clock::now() < until);
}

// A timer that ends a loop that should have ended by itself.
inline HWND& watched_window() {
  // A timer callback carries no pointer of its own, so the window travels through this shared
  // slot. Use one watchdog at a time: a second overwrites the slot, and either destructor empties
  // it.
  static HWND w = nullptr;
  return w;
}
inline void watchdog_fired(HWND, UINT, UINT_PTR timer, DWORD) {
  // A timer repeats until killed, so this makes it fire once.
  KillTimer(nullptr, timer);
  if (watched_window()) {
    // Posted, not sent, so the stuck loop itself takes them from the queue.
    PostMessageA(watched_window(), WM_LBUTTONUP, 0, 0);
    PostMessageA(watched_window(), WM_CLOSE, 0, 0);
  }
  ADD_FAILURE() << "a modal loop ran into the watchdog";
}
struct watchdog {
  explicit watchdog(HWND window, UINT ms = 4000) {
    watched_window() = window;
    timer = SetTimer(nullptr, 0, ms, watchdog_fired);
  }
  ~watchdog() {
    KillTimer(nullptr, timer);
    watched_window() = nullptr;
  }
  UINT_PTR timer;
};

// x goes in the low word and y in the high one: at(45, 8) is 0x0008002D.
inline LPARAM at(int x, int y) { return MAKELPARAM(x, y); }

// A test program's start: the toolkit offscreen, boxes kept quiet, the
// dialog library's window classes and a parent window class of its own.
inline void start_offscreen(const char* parent_class, WNDPROC procedure, HBRUSH background = nullptr) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui_set_quiet(true);
  dialog_module::register_window_classes();
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = procedure;
  wc.lpszClassName = parent_class;
  wc.hbrBackground = background;
  RegisterClassExA(&wc);
}

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    // A theme that already exists is left in place; made_theme makes TearDown destroy just the one
    // created here.
    if (!support::app()->theme) {
      theme_create_for_process();
      made_theme = true;
    }
    saved_thread = support::app()->dwMainThreadID;
    support::app()->dwMainThreadID = GetCurrentThreadId();
    // A class background may be a system colour index plus one in place of a brush handle.
    start_offscreen("controls_logging_parent", logging_parent,
                    reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)));
    parent = CreateWindowExA(0, "controls_logging_parent", "parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, 600, 400,
                             nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    heard().clear();
  }
  void TearDown() override {
    tooltip::close(-1);
    tooltip::destroy();
    DestroyWindow(parent);
    pump();
    heard().clear();
    support::app()->dwMainThreadID = saved_thread;
    if (made_theme) theme_destroy_for_process();
    platform::ui_set_quiet(false);
  }
  HWND make(const char* class_name, DWORD style, int x, int y, int w, int h, int id, const char* text = "") {
    return CreateWindowExA(0, class_name, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  }
  static int count(int id, int code) {
    int n = 0;
    for (const heard_s& h : heard()) n += h.id == id && h.code == code;
    return n;
  }
  static COLORREF pixel(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return c;
  }
  // UpdateWindow paints before it returns, so pixel can be read straight afterwards without
  // pumping.
  static void paint_now(HWND window) {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
  }

  // The shared tooltip's text as ASCII.
  static std::string tooltip_text() {
    std::string out;
    for (const char16_t* p = tooltip::msg; *p; ++p) out += static_cast<char>(*p < 128 ? *p : '?');
    return out;
  }

  HWND parent = nullptr;
  bool made_theme = false;
  uint32_t saved_thread = 0;
};

}  // namespace control_testing
