// Runs a field dialog offscreen: steps posted into its modal loop one at a
// time under a watchdog, and the steps the field tests use.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/library.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/message.h"
#include "Platform/win/property_sheet.h"
#include "Platform/win/window.h"

namespace field_dialog_driver {

using step = std::function<void(HWND page)>;

// Drives a modal dialog from inside its own message loop. run resets the one shared state, starts
// two thread timers and calls the open function, which blocks until the dialog ends. On each tick
// run_step looks up the front dialog through open_sheet and hands its current page to the next
// queued step; the watchdog cancels a dialog that is still open too long. The step factories only
// build callables, so their controls are touched later, during the run. As the state is a single
// static object, one run must not start inside another.
struct run_state {
  std::string caption;
  std::vector<std::string> also;  // dialogs the command opens after the first
  std::vector<step> steps;
  size_t next = 0;
  bool watchdog_fired = false;
};
// Timer callbacks get no user pointer, so they reach the run's data through this function-local
// static.
inline run_state& state() {
  static run_state s;
  return s;
}
// A dialog opened from the first is in front of it: looked for first.
inline HWND open_sheet() {
  for (const std::string& other : state().also)
    if (HWND sheet = win::FindWindowA(nullptr, other.c_str())) return sheet;
  return win::FindWindowA(nullptr, state().caption.c_str());
}

// A tick that finds no dialog or page yet uses up no step; the same step is tried again on the
// next tick.
inline void run_step(HWND, UINT, win::UINT_PTR timer, DWORD) {
  run_state& s = state();
  HWND sheet = open_sheet();
  if (!sheet) return;
  HWND page = reinterpret_cast<HWND>(win::SendMessageA(sheet, win::PSM_GETCURRENTPAGEHWND, 0, 0));
  if (!page) return;
  if (s.next < s.steps.size()) {
    // The index moves on before the step runs, so a tick that arrives while the step is still
    // inside a nested message loop takes the following step instead of repeating this one.
    s.steps[s.next++](page);
    return;
  }
  win::KillTimer(nullptr, timer);
}

inline void watchdog(HWND, UINT, win::UINT_PTR timer, DWORD) {
  // Killed first so that it fires once per run.
  win::KillTimer(nullptr, timer);
  if (HWND sheet = open_sheet()) win::PostMessageA(sheet, win::WM_COMMAND, win::IDCANCEL, 0);
  state().watchdog_fired = true;
}

inline int run(const char* caption, std::vector<step> steps, const std::function<int()>& open,
               std::vector<std::string> also = {}) {
  run_state& s = state();
  s = run_state{caption, std::move(also), std::move(steps), 0, false};
  // With a null window SetTimer ignores the id passed and returns a new one, which KillTimer
  // needs. Steps come every 20 ms and the whole run has 5000 ms.
  win::UINT_PTR stepper = win::SetTimer(nullptr, 0, 20, run_step);
  win::UINT_PTR dog = win::SetTimer(nullptr, 0, 5000, watchdog);
  const int result = open();
  win::KillTimer(nullptr, stepper);
  win::KillTimer(nullptr, dog);
  EXPECT_FALSE(s.watchdog_fired) << caption << " ran into its watchdog";
  // Fails when the dialog closed before the queue was used up.
  EXPECT_EQ(s.next, s.steps.size()) << "every step ran";
  return result;
}

// Posted, not sent: the timer callback returns before the button closes the dialog or opens
// another.
inline step press(int button) {
  return [button](HWND) { win::PostMessageA(open_sheet(), win::WM_COMMAND, static_cast<WPARAM>(button), 0); };
}
inline step set_check(int id, int on) {
  return [id, on](HWND page) {
    bc::set(page, id, on);
    win::PostMessageA(page, win::WM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(win::GetDlgItem(page, id)));
  };
}
// Keeps the pointer, not a copy, so the text must live until the run ends; string literals do.
inline step combo_text(int id, const char* text) {
  return [id, text](HWND page) { cb::set_edit_text(page, id, text); };
}
inline step read_combo(int id, std::string* out) {
  return [id, out](HWND page) {
    char text[512] = {};
    cb::get_edit_text(page, id, text, sizeof text);
    *out = text;
  };
}
inline step read_enabled(int id, bool* out) {
  return [id, out](HWND page) { *out = win::IsWindowEnabled(win::GetDlgItem(page, id)) != 0; };
}
inline step select_line(int id, int index) {
  // The high word carries notification code 1, a selection change: id 201 gives 0x100C9.
  return [id, index](HWND page) {
    lb::select(page, id, index);
    win::PostMessageA(page, win::WM_COMMAND, static_cast<WPARAM>(id | (1 << 16)),
                      reinterpret_cast<LPARAM>(win::GetDlgItem(page, id)));
  };
}
inline step read_list(int id, std::vector<std::string>* out) {
  return [id, out](HWND page) {
    // Appends to the list without clearing it first.
    for (int i = 0; i < lb::get_item_count(page, id); ++i) {
      char line[512] = {};
      lb::get_item_text(page, id, i, line);
      out->push_back(line);
    }
  };
}
inline step picture(const char* caption, bool* saved, int* width) {
  return [caption, saved, width](HWND) {
    HWND window = win::FindWindowA(nullptr, caption);
    ASSERT_NE(window, nullptr);
    win::InvalidateRect(window, nullptr, TRUE);
    win::UpdateWindow(window);
    win::HBITMAP surface = win::window_surface(window);
    ASSERT_NE(surface, nullptr);
    const std::string path = platform::program_folder() + "/field_insert_dialog.png";
    *saved = win::save_bitmap_png(surface, path.c_str()) != 0;
    win::BITMAP shape{};
    win::GetObjectA(surface, sizeof shape, &shape);
    *width = shape.bmWidth;
  };
}

}  // namespace field_dialog_driver
