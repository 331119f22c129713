// The input tests' fixture: an edit window over a small text, messages
// posted ahead of a drag loop, a watchdog that ends a loop left running by
// taking the capture away, a window whose messages move the fixed clock
// while a loop runs, and the beeps made since a point.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/view/tests/text_view_test_support.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "Platform/clock_seam.h"
#include "Platform/sound.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace tv_input_test {

constexpr UINT CLOCK_SET = win::WM_USER + 77;
// wparam the virtual key, lparam 1 down or 0 up.
constexpr UINT KEY_SET = win::WM_USER + 78;

inline LRESULT clock_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == CLOCK_SET) {
    platform::seam_fix(static_cast<uint64_t>(lparam), nullptr, 1);
    return 0;
  }
  if (message == KEY_SET) {
    win::set_key_state(static_cast<int>(wparam), lparam != 0);
    return 0;
  }
  return win::DefWindowProcA(window, message, wparam, lparam);
}

// A hidden window that sets the fixed tick count to the lparam it is posted.
inline HWND clock_window() {
  static HWND made = nullptr;
  if (made != nullptr && win::IsWindow(made)) return made;
  win::WNDCLASSEXA window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = &clock_procedure;
  window_class.lpszClassName = "tv_input_test_clock";
  win::RegisterClassExA(&window_class);
  made = win::CreateWindowExA(0, "tv_input_test_clock", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  return made;
}

inline bool& watchdog_fired() {
  static bool fired = false;
  return fired;
}

inline void end_loop_by_capture(HWND, UINT, win::UINT_PTR timer, DWORD) {
  win::KillTimer(nullptr, timer);
  watchdog_fired() = true;
  win::ReleaseCapture();
}

class InputFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    quiet_offscreen_defaults();
    make_text_view(640, 320, &window, &view);
    if (HasFatalFailure()) return;
    size_to_client(window);
    view->window_flags |= TVW_FOCUSED;
    watchdog_fired() = false;
    dog = win::SetTimer(nullptr, 0, 8000, &end_loop_by_capture);
  }
  void TearDown() override {
    win::KillTimer(nullptr, dog);
    EXPECT_FALSE(watchdog_fired()) << "a drag loop was left running";
    for (int key : {win::VK_SHIFT, win::VK_CONTROL, win::VK_MENU}) win::set_key_state(key, false);
    platform::seam_release();
    if (window != nullptr && win::IsWindow(window)) win::DestroyWindow(window);
    platform::ui_set_quiet(false);
  }
  void load(const std::vector<std::string>& lines) {
    mapped_data* d = view->document;
    d->state |= MD_MAP_UNDO;  // as the documents the IDE opens are
    while (d->line_count > 0) ASSERT_GE(d->delete_line(0), 0);
    for (size_t i = 0; i < lines.size(); ++i) ASSERT_GE(d->insert_line(static_cast<int>(i), lines[i].c_str()), 0);
    view->select_mode = EDO_NOT_SELECTED;
    view->caret_column = view->caret_line = 0;
  }
  // Painted now, so that the screen map is up to date.
  void paint() {
    win::InvalidateRect(window, nullptr, TRUE);
    win::SendMessageA(window, win::WM_PAINT, 0, 0);
  }
  std::string text() { return document_text(*view->document); }
  // Client x of the left edge of a column's cell, as painting places it.
  int column_x(int column) const {
    return view->sidebar_width + 4 + (column - view->view_area.left_column) * view->char_width;
  }
  void post_move(int x, int y, WPARAM buttons = win::MK_LBUTTON) {
    win::PostMessageA(window, win::WM_MOUSEMOVE, buttons, win::MAKELPARAM(x, y));
  }
  void post_up(int x, int y) { win::PostMessageA(window, win::WM_LBUTTONUP, 0, win::MAKELPARAM(x, y)); }
  void post_clock(uint64_t ms) { win::PostMessageA(clock_window(), CLOCK_SET, 0, static_cast<LPARAM>(ms)); }
  // A modifier going down or up while a loop runs, with the key message the
  // loop sees.
  void post_modifier(int virtual_key, bool down) {
    win::PostMessageA(clock_window(), KEY_SET, static_cast<WPARAM>(virtual_key), down ? 1 : 0);
    win::PostMessageA(window, down ? win::WM_KEYDOWN : win::WM_KEYUP, static_cast<WPARAM>(virtual_key), 0);
  }
  void post_timer() { win::PostMessageA(window, win::WM_TIMER, 256, 0); }
  // Starts the drag of a mouse move with the button held; returns when the
  // loop has taken the posted messages.
  void press_move(int x, int y) { win::SendMessageA(window, win::WM_MOUSEMOVE, win::MK_LBUTTON, win::MAKELPARAM(x, y)); }
  // Every message posted so far handled, as the main loop would.
  void pump() {
    win::MSG msg;
    while (win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessageA(&msg);
  }
  // A key pressed with the modifiers held (Shift, Ctrl, Alt by their virtual
  // keys), posted as the toolkit posts it; Alt makes it a system key.
  void key(int virtual_key, std::vector<int> held = {}) {
    bool alt = false;
    for (int h : held) {
      win::set_key_state(h, true);
      alt = alt || h == win::VK_MENU;
    }
    const bool extended = virtual_key >= win::VK_PRIOR && virtual_key <= win::VK_DOWN;
    const LPARAM lparam = 1 | (extended ? (1 << 24) : 0) | (alt ? (1 << 29) : 0);
    win::PostMessageA(window, alt ? win::WM_SYSKEYDOWN : win::WM_KEYDOWN, static_cast<WPARAM>(virtual_key), lparam);
    pump();
    for (int h : held) win::set_key_state(h, false);
  }
  // Characters posted one WM_CHAR each (UTF-8 decoded to UTF-16 units).
  void type(const std::u16string& units) {
    for (char16_t unit : units) win::PostMessageA(window, win::WM_CHAR, unit, 1);
    pump();
  }
  void type(const std::string& text) { type(std::u16string(text.begin(), text.end())); }
  void caret_at(int column, int line) {
    view->caret_column = column;
    view->caret_line = line;
    view->preferred_column = column;
  }
  std::pair<int, int> caret() const { return {view->caret_column, view->caret_line}; }
  // A press of the left button at a client point, with the modifiers held.
  void press(int x, int y, std::vector<int> held = {}) {
    for (int h : held) win::set_key_state(h, true);
    win::SendMessageA(window, win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::MAKELPARAM(x, y));
    for (int h : held) win::set_key_state(h, false);
  }
  // The client point in the middle of a cell on screen.
  win::POINT cell_point(int column, int row) const {
    return {view->sidebar_width + column * view->char_width + view->char_width / 2,
            row * view->line_height + view->line_height / 2};
  }
  std::vector<int> area_of() const {
    const edx_select_s& a = view->areas()[0];
    return {a.start_line, a.start_column, a.end_line, a.end_column};
  }
  uintptr_t cursor_now() const { return win::cursor_shape(win::GetCursor()); }
  static uintptr_t library_cursor(const char* name) {
    return win::cursor_shape(win::LoadCursorA(textview::instance(), name));
  }
  uint64_t beeps_since(uint64_t start) const { return platform::message_beep_count() - start; }

  HWND window = nullptr;
  text_view* view = nullptr;
  win::UINT_PTR dog = 0;
};

}  // namespace tv_input_test
