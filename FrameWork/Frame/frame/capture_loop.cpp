#include "FrameWork/Frame/frame/capture_loop.h"

#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

capture_result track_capture(HWND window, const std::function<bool(POINT)>& inside,
                             const std::function<void(bool)>& changed) {
  SetCapture(window);
  capture_result result{true, POINT{0, 0}};
  MSG msg;
  for (;;) {
    if (!GetMessageA(&msg, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      result.inside = false;
      break;
    }
    if (msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      continue;
    }
    if (msg.message != WM_MOUSEMOVE && msg.message != WM_LBUTTONUP) continue;
    POINT p{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
    if (msg.hwnd && msg.hwnd != window) {
      ClientToScreen(msg.hwnd, &p);
      ScreenToClient(window, &p);
    }
    bool now = inside(p);
    result.at = p;
    if (msg.message == WM_LBUTTONUP) {
      result.inside = now;
      break;
    }
    if (now != result.inside) {
      result.inside = now;
      changed(now);
    }
  }
  ReleaseCapture();
  return result;
}
