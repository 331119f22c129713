// Small helpers the MDI windows share: the frame's record and window, a
// dock's place in the dock order, the active document, a line on a DC, the
// application's menu support, a scroll bar's thumb, and the local loop that
// follows the mouse under capture.
#pragma once
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/mdi.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace mdi_support {

// The application record's flag that closes the project tab without asking.
constexpr uint64_t APP_FLAG_NO_PROJECT_QUERY = 1ull << 24;

inline frame_window_s* frame_record() { return static_cast<frame_window_s*>(frame_module::app()->frame); }

inline HWND frame_window() {
  frame_window_s* frame = frame_record();
  return frame && frame->frame_window ? frame->frame_window : frame_module::app()->hwFrame;
}

// A dock's place in the dock order; docks outside it come after all three.
inline int order_of(const frame_window_s* frame, HWND window) {
  for (int i = 0; i < 3; i++)
    if (window && frame->dock_order[i] == window) return i;
  return 3;
}

// The active document of the MDI client, if there is one.
inline HWND active_document() {
  HWND client = frame_module::app()->hwMDIClient;
  return client ? reinterpret_cast<HWND>(win::SendMessageA(client, win::WM_MDIGETACTIVE, 0, 0)) : nullptr;
}

inline void line(win::HDC dc, int x1, int y1, int x2, int y2) {
  win::MoveToEx(dc, x1, y1, nullptr);
  win::LineTo(dc, x2, y2);
}

// The application's menu support, or null when it has none.
inline menu_support* menus() {
  auto* object = static_cast<menu_support*>(frame_module::app()->menu);
  return menu_support::is_valid_class(object) ? object : nullptr;
}

// Moves a scroll-bar control's thumb.
inline void set_bar_position(HWND bar, int position) {
  win::SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = win::SIF_POS;
  info.nPos = position;
  win::SetScrollInfo(bar, win::SB_CTL, &info, TRUE);
}

// Takes messages under capture until `on_mouse` says the drag is over: mouse
// messages go to it and are not dispatched, every other message is. A lost
// capture (a watchdog, another window) ends the loop too.
template <typename F>
void captured_loop(HWND window, F on_mouse) {
  win::SetCapture(window);
  win::MSG msg{};
  while (win::GetCapture() == window) {
    if (!win::GetMessageA(&msg, nullptr, 0, 0)) {
      win::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message >= 0x200 && msg.message <= 0x20E) {
      if (on_mouse(msg)) break;
      continue;
    }
    win::TranslateMessage(&msg);
    win::DispatchMessageA(&msg);
  }
  if (win::GetCapture() == window) win::ReleaseCapture();
}

}  // namespace mdi_support
