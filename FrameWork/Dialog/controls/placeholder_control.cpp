// Placeholder controls: a record made at WM_CREATE and freed at
// WM_NCDESTROY, a paint that only validates, all else to the default.
#include "FrameWork/Dialog/controls/placeholder_control.h"

#include <cstring>

#include "Platform/win/gdi.h"
#include "Platform/win/window.h"

using namespace win;

namespace placeholder_control {

placeholder_control_s* record(HWND window) {
  auto* found = reinterpret_cast<placeholder_control_s*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  return found && found->size == sizeof(placeholder_control_s) && found->window == window ? found : nullptr;
}

LRESULT procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE: {
      auto* made = new placeholder_control_s{};
      made->size = sizeof *made;
      made->window = window;
      GetClassNameA(window, made->class_name, sizeof made->class_name);
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(made));
      return 0;
    }
    case WM_NCDESTROY: {
      placeholder_control_s* held = record(window);
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      if (held) {
        held->size = 0;
        delete held;
      }
      return DefWindowProcA(window, message, wparam, lparam);
    }
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    default: return DefWindowProcA(window, message, wparam, lparam);
  }
}

}  // namespace placeholder_control
