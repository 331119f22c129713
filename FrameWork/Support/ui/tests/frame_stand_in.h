// A frame window for tests of windows that talk to the application's frame:
// it keeps the list of modeless windows (add 2566, remove 2568), dispatches
// pending messages on request (2570) and closes every dialog (2580; none
// exist in these tests). Installed as the record's hwFrame while it lives.
#pragma once
#include <algorithm>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

// The constructor makes the window and publishes the object through current(), where the static
// window procedure finds it. Only one object can be active at a time, because a second would
// replace the first in current().
class frame_stand_in {
 public:
  static constexpr UINT ADD = 2566, REMOVE = 2568, YIELD = 2570, CLOSE_DIALOGS = 2580;
  static constexpr size_t MAX_MODELESS = 64;

  frame_stand_in() {
    win::WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &frame_stand_in::procedure;
    wc.lpszClassName = "frame_stand_in";
    win::RegisterClassExA(&wc);
    hwnd = win::CreateWindowExA(0, "frame_stand_in", "Frame", 0, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    current() = this;
    // The previous frame is kept so that the destructor can put it back.
    saved_frame = support::app()->hwFrame;
    support::app()->hwFrame = hwnd;
  }
  ~frame_stand_in() {
    support::app()->hwFrame = saved_frame;
    // Cleared before the window is destroyed, so messages sent during destruction go to the
    // default procedure and not to an object that is ending.
    current() = nullptr;
    win::DestroyWindow(hwnd);
  }

  HWND hwnd = nullptr;
  std::vector<HWND> modeless;

 private:
  static frame_stand_in*& current() {
    static frame_stand_in* frame = nullptr;
    return frame;
  }

  // Messages that a first-form yield leaves queued.
  static bool stops_yield(const win::MSG& msg) {
    if (msg.message == win::WM_DESTROY || msg.message == win::WM_CLOSE || msg.message == win::WM_INITMENU) return true;
    if (msg.message >= 256 && msg.message <= 265) return true;
    if (msg.message == win::WM_COMMAND) {
      int id = static_cast<int>(msg.wParam & 0xFFFF);
      // Command numbers 10100 to 10200, both included, may be dispatched; 10099 or 10201 stops the
      // yield.
      return id < 10100 || id > 10200;
    }
    return false;
  }

  // Dispatches queued messages until the queue is empty, WM_QUIT arrives or, unless everything is
  // set, stops_yield holds one back.
  LRESULT yield(bool everything) {
    // A dispatched message may ask for another yield. The nested request returns at once and
    // leaves the queue to the outer loop.
    if (yielding) return 0;
    yielding = true;
    win::MSG msg;
    // Looks without removing, so a message that stops the yield remains queued for the caller's
    // own loop.
    while (win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_NOREMOVE)) {
      if (!everything && stops_yield(msg)) break;
      win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE);
      if (msg.message == win::WM_QUIT) {
        // Removing WM_QUIT uses it up, so it is posted again with its exit code for the outer
        // message loop to see.
        win::PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      win::TranslateMessage(&msg);
      win::DispatchMessageA(&msg);
    }
    yielding = false;
    return 0;
  }

  static LRESULT procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    frame_stand_in* frame = current();
    // While the window is being created, current() or hwnd is not yet set, so those early messages
    // take the default path.
    if (!frame || frame->hwnd != window) return win::DefWindowProcA(window, message, wparam, lparam);
    auto target = reinterpret_cast<HWND>(lparam);
    // Looked up before the switch because ADD needs it to be absent and REMOVE needs it to be
    // present. For other messages the result is ignored.
    auto listed = std::find(frame->modeless.begin(), frame->modeless.end(), target);
    switch (message) {
      case ADD:
        if (listed != frame->modeless.end()) {
          mb::internal("frame::add_handle_to_dispatch_loop", 1, -1);
          return ERROR_CONDITION;
        }
        if (frame->modeless.size() >= MAX_MODELESS) {
          mb::internal("frame::add_handle_to_dispatch_loop", 2, -1);
          return ERROR_OVERFLOW;
        }
        frame->modeless.push_back(target);
        return 0;
      case REMOVE:
        if (listed == frame->modeless.end()) return ERROR_EOD;
        frame->modeless.erase(listed);
        return 0;
      // A zero lparam asks for the yield that stops at held-back messages; any other value
      // dispatches them too.
      case YIELD: return frame->yield(lparam != 0);
      case CLOSE_DIALOGS: return 0;
      default: return win::DefWindowProcA(window, message, wparam, lparam);
    }
  }

  HWND saved_frame = nullptr;
  bool yielding = false;
};
