// The drag loop: every message of the thread passes here while the mouse is
// captured; mouse and modifier-key messages go to the tool, the rest on to
// their windows.
#include "FrameWork/Support/ui/drag.h"

#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

bool is_modifier(WPARAM key) { return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU; }

void pass_on(const MSG& msg) {
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}

}  // namespace

drag::drag() { init(); }

int drag::init() {
  window = nullptr;
  reserved_a = reserved_b = 0;
  drag_flags = 0;
  last_message = 0;
  last_wparam = 0;
  last_lparam = 0;
  start_point = POINT{0, 0};
  current_point = POINT{0, 0};
  client_rect = RECT{0, 0, 0, 0};
  start_rect = RECT{-1, -1, -1, -1};
  return 0;
}

// One message of the loop; the operation's result, with `done` set when the
// message ends the drag without a result of its own.
int drag::route(const MSG& msg, bool* done) {
  bool right = (drag_flags & RIGHT_BUTTON) != 0;
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if ((drag_flags & END_ON_CAPTURE_LOSS) && msg.wParam == VK_ESCAPE) {
        *done = true;
        return 0;
      }
      if (!is_modifier(msg.wParam) || (msg.lParam & (1 << 30))) return 0;  // auto-repeats are dropped
      [[fallthrough]];
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (!is_modifier(msg.wParam)) return 0;
      // The point a key sees is the cursor's, in client coordinates.
      GetCursorPos(&current_point);
      ScreenToClient(window, &current_point);
      return drag_key();
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
      return drag_button();
    case WM_LBUTTONUP:
      if (drag_flags & PASS_BUTTON_UP) pass_on(msg);
      if (!right) *done = true;
      return 0;
    case WM_RBUTTONUP:
      if (drag_flags & PASS_BUTTON_UP) pass_on(msg);
      if (right) *done = true;
      return 0;
    case WM_MOUSEMOVE: {
      if (!(msg.wParam & (right ? MK_RBUTTON : MK_LBUTTON))) {
        *done = true;
        return 0;
      }
      current_point = POINT{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
      if (!(drag_flags & DRAGGING)) {
        if (PtInRect(&start_rect, current_point)) return 0;
        drag_flags |= DRAGGING;
      }
      bool outside = current_point.x < client_rect.left || current_point.y < client_rect.top ||
                     current_point.x > client_rect.right || current_point.y > client_rect.bottom;
      if (outside) drag_flags |= OUTSIDE_CLIENT;
      else drag_flags &= ~OUTSIDE_CLIENT;
      return drag_move();
    }
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDBLCLK:
    case WM_MBUTTONUP:
    case WM_XBUTTONUP:
    case WM_MOUSEHWHEEL:
      return 0;
    default:
      if (msg.message == WM_TIMER && msg.wParam == AUTOSCROLL_TIMER) {
        int result = drag_timer();
        if (result < 0) return result;
        pass_on(msg);
        return result;
      }
      pass_on(msg);
      return 0;
  }
}

int drag::drag_n_track() {
  GetClientRect(window, &client_rect);
  if (start_point.x == 0 && start_point.y == 0) {
    GetCursorPos(&start_point);
    ScreenToClient(window, &start_point);
  }
  start_rect = RECT{start_point.x - 1, start_point.y - 1, start_point.x + 1, start_point.y + 1};
  int result = drag_begin();
  if (result < 0) return result;
  SetCapture(window);
  while (result == 0) {
    MSG msg;
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      // WM_QUIT belongs to the thread's main loop: it is posted again and the
      // drag ends, rather than swallowed by this loop.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (got < 0) break;
    last_message = msg.message;
    last_wparam = msg.wParam;
    last_lparam = msg.lParam;
    bool done = false;
    result = route(msg, &done);
    if (done) break;
    // A window destroyed by a message of the loop sends no more mouse
    // messages: the drag ends there, without its end operation.
    if (!IsWindow(window)) {
      result = ERROR_CANCEL;
      break;
    }
    if ((drag_flags & END_ON_CAPTURE_LOSS) && GetCapture() != window) break;
  }
  // A capture another window took since is that window's.
  if (GetCapture() == window) ReleaseCapture();
  return result == 0 ? drag_end() : result;
}
