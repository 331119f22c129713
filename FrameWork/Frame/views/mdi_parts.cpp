// The small windows of the containers: corners, grips, grip-move panes, a
// dock's fake caption and the drag preview's layered rectangle.
#include <cstring>

#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Frame/views/mdi_container.h"
#include "FrameWork/Frame/views/mdi_look.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/window.h"

using namespace win;

// Window procedures for the small helper windows of the containers. The corner, the grip-move pane
// and the layered rectangle only paint themselves or validate their area, while the grip and the
// fake caption pass mouse messages on to the functions declared here and then still let
// DefWindowProcA see them. A grip's orientation and a caption's owner pointer arrive as the
// creation parameter and are kept in the window, so both must be supplied when the window is
// created.
LRESULT mdi_grip_mouse(HWND grip, UINT message, WPARAM wparam, LPARAM lparam);
int mdi_fake_caption_press(HWND caption, LPARAM lparam);
int mdi_fake_caption_paint(HWND caption);
int mdi_fake_caption_hover(HWND caption, LPARAM lparam, bool leaving);

// Painting draws nothing but must still validate the window: an update region that stays dirty
// would make Windows send WM_PAINT again and again.
LRESULT mdi_corner_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: ValidateRect(hwnd, nullptr); return 0;
    case WM_MOUSEMOVE: SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW))); break;
    default: break;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

LRESULT mdi_grip_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE: {
      auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam);
      // The creation parameter is kept as a plain number, not a pointer. Painting reads bit 0 of
      // it: set means a horizontal grip.
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create ? create->lpCreateParams : nullptr));
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(hwnd, &paint);
      RECT r{};
      GetClientRect(hwnd, &r);
      bool horizontal = (GetWindowLongPtrA(hwnd, GWLP_USERDATA) & 1) != 0;
      // This measures the long side: the width of a horizontal grip, the height of the other. A
      // horizontal grip 400 wide and 7 high is thus painted as a flat bar, and becomes a raised
      // box once its width shrinks to the scroll bar arrow size.
      int across = horizontal ? r.right - r.left : r.bottom - r.top;
      if (across <= GetSystemMetrics(SM_CYVSCROLL)) {
        // A raised split box.
        FillRect(dc, &r, mdi_look::brush(COLOR_BTNFACE));
        HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
        HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        HGDIOBJ old = SelectObject(dc, dark);
        // LineTo leaves out its end point, so running to r.left - 1 is what paints the pixel at
        // r.left.
        MoveToEx(dc, r.right - 1, r.top, nullptr), LineTo(dc, r.right - 1, r.bottom - 1), LineTo(dc, r.left - 1, r.bottom - 1);
        if (horizontal) MoveToEx(dc, r.left, r.top, nullptr), LineTo(dc, r.right, r.top);
        SelectObject(dc, light);
        MoveToEx(dc, r.left, r.bottom - 2, nullptr), LineTo(dc, r.left, r.top + (horizontal ? 1 : 0));
        LineTo(dc, r.right - 1, r.top + (horizontal ? 1 : 0));
        SelectObject(dc, shadow);
        MoveToEx(dc, r.right - 2, r.top + 1, nullptr), LineTo(dc, r.right - 2, r.bottom - 2), LineTo(dc, r.left, r.bottom - 2);
        // The pens must be out of the DC before they are deleted, because GDI does not delete a
        // pen that is still selected.
        SelectObject(dc, old);
        DeleteObject(dark), DeleteObject(light), DeleteObject(shadow);
      } else {
        // A flat split bar with lines along its long edges.
        FillRect(dc, &r, mdi_look::brush(108));
        HGDIOBJ old = SelectObject(dc, mdi_look::pen(16));
        if (horizontal) {
          MoveToEx(dc, r.left, r.top, nullptr), LineTo(dc, r.right, r.top);
          MoveToEx(dc, r.left, r.bottom - 1, nullptr), LineTo(dc, r.right, r.bottom - 1);
        } else {
          MoveToEx(dc, r.left, r.top, nullptr), LineTo(dc, r.left, r.bottom);
          MoveToEx(dc, r.right - 1, r.top, nullptr), LineTo(dc, r.right - 1, r.bottom);
        }
        // Only the selection is undone here; the pen comes from mdi_look and is not deleted,
        // unlike the three created in the other branch.
        SelectObject(dc, old);
      }
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE: mdi_grip_mouse(hwnd, message, wparam, lparam); break;
    default: break;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// Pattern and brush are static, so they belong to the procedure and not to one window. The first
// WM_CREATE builds them and WM_DESTROY frees them.
LRESULT mdi_grip_move_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  static HBITMAP pattern = nullptr;
  static HBRUSH brush = nullptr;
  switch (message) {
    case WM_CREATE:
      if (!brush) {
        // The rows are 16-bit because CreateBitmap expects word-aligned scan lines, even though a
        // row has only 8 pixels.
        static const uint16_t rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
        pattern = CreateBitmap(8, 8, 1, 1, rows);
        brush = pattern ? CreatePatternBrush(pattern) : nullptr;
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(hwnd, &paint);
      RECT r{};
      GetClientRect(hwnd, &r);
      // Without a brush nothing is filled, but BeginPaint has already validated the area, so
      // painting does not repeat.
      if (brush) FillRect(dc, &r, brush);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_DESTROY:
      // Clearing the handle makes the next WM_CREATE build a new brush instead of using a deleted
      // one.
      if (brush) DeleteObject(brush), brush = nullptr;
      if (pattern) DeleteObject(pattern), pattern = nullptr;
      return 0;
    default: return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

LRESULT cFakeCaptionProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE: {
      // A window that already carries a user pointer is refused. Answering -1 to WM_CREATE
      // destroys the window and makes its creation return null.
      if (wfc::get_window_user_pointer(hwnd)) {
        mb::internal("cFakeCaptionProc", 1, -1);
        return -1;
      }
      auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam);
      if (wfc::set_window_user_pointer(hwnd, create ? create->lpCreateParams : nullptr) < 0) {
        mb::internal("cFakeCaptionProc", 2, static_cast<int>(GetLastError()));
        return -1;
      }
      return 0;
    }
    case WM_PAINT: mdi_fake_caption_paint(hwnd); return 0;
    case WM_MOUSEMOVE:
    case 0x02A1:  // WM_MOUSEHOVER
      mdi_fake_caption_hover(hwnd, lparam, false);
      break;
    case WM_MOUSELEAVE: mdi_fake_caption_hover(hwnd, lparam, true); break;
    case WM_ERASEBKGND: return 1;
    case WM_NCDESTROY: return 0;
    case WM_LBUTTONDOWN: mdi_fake_caption_press(hwnd, lparam); break;
    default: break;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

LRESULT mdi_layered_rect_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE: return 0;
    case WM_PAINT:
    case WM_ERASEBKGND: {
      PAINTSTRUCT paint{};
      bool painting = message == WM_PAINT;
      // WM_ERASEBKGND brings its DC in wparam, so BeginPaint and EndPaint are used for WM_PAINT
      // alone. The answers differ too: 1 reports the background as erased, 0 the paint as handled.
      HDC dc = painting ? BeginPaint(hwnd, &paint) : reinterpret_cast<HDC>(wparam);
      RECT r{};
      GetClientRect(hwnd, &r);
      HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
      FillRect(dc, &r, blue);
      DeleteObject(blue);
      if (painting) EndPaint(hwnd, &paint);
      return painting ? 0 : 1;
    }
    default: return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}
