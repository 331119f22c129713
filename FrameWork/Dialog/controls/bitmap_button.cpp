// The bitmap and drag buttons: their records, button messages, the press
// loop that tracks the mouse under capture, radio groups and painting.
#include "FrameWork/Dialog/controls/bitmap_button.h"

#include <cstring>

#include "FrameWork/Dialog/controls/control_common.h"
#include "FrameWork/Dialog/controls/control_support.h"
#include "FrameWork/Support/core/mb.h"
#include "Platform/win/controls.h"
#include "Platform/win/icons.h"
#include "Platform/win/images.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

LRESULT create_record(HWND window, LPARAM lparam, bool drag) {
  auto* made = control_common::create_record<bitmap_button>(window, lparam, drag ? "DragButtonProc" : "BitmapButtonProc",
                                                             drag ? "drag_button::wm_create" : "bitmap_button::wm_create");
  if (!made) return -1;
  made->drag = drag;
  if (made->style & WS_DISABLED) made->state |= bitmap_button::DISABLED;
  GetClientRect(window, &made->client);
  return 0;
}

LRESULT procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam, bool drag) {
  if (message == WM_CREATE) return create_record(window, lparam, drag);
  bitmap_button* b = bitmap_button::from_window(window);
  if (!b) return DefWindowProcA(window, message, wparam, lparam);
  if (message == WM_NCDESTROY) return control_common::destroy_record(window, b, message, wparam, lparam);
  return b->message(message, wparam, lparam);
}

}  // namespace

LRESULT bitmap_button::BitmapButtonProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return procedure(window, message, wparam, lparam, false);
}

LRESULT bitmap_button::DragButtonProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return procedure(window, message, wparam, lparam, true);
}

bitmap_button* bitmap_button::from_window(HWND window) { return control_common::record_of<bitmap_button>(window); }

void bitmap_button::notify(UINT code) {
  control_common::notify_parent(parent, window, static_cast<int>(code));
}

void bitmap_button::repaint(bool erase) {
  InvalidateRect(window, nullptr, erase ? TRUE : FALSE);
  UpdateWindow(window);
}

LRESULT bitmap_button::message(UINT m, WPARAM wparam, LPARAM lparam) {
  const bool notify_style = style & BS_NOTIFY;
  switch (m) {
    case BM_GETCHECK:
      if (drag) return 2;
      return (state & CHECKED) ? 1 : (state & INDETERMINATE) ? 2 : 0;
    case BM_SETCHECK: {
      if (drag) return 0;
      UINT check = static_cast<UINT>(wparam) & 3;
      if (check == BST_UNCHECKED) {
        state &= ~(CHECKED | INDETERMINATE);
      } else if (check == BST_CHECKED) {
        state = (state & ~INDETERMINATE) | CHECKED;
      } else if (check == BST_INDETERMINATE && (type() == BS_3STATE || type() == BS_AUTO3STATE)) {
        state = (state & ~CHECKED) | INDETERMINATE;
      }
      repaint(false);
      if ((static_cast<uint32_t>(wparam) & 0x80000000u) && type() == BS_AUTORADIOBUTTON) clear_radio_group();
      return 0;
    }
    case BM_GETSTATE: {
      LRESULT r = ((state & PUSHED) ? LRESULT{BST_PUSHED} : 0) | ((state & FOCUSED) ? LRESULT{BST_FOCUS} : 0);
      if (!drag) r |= state & (CHECKED | INDETERMINATE);
      return r;
    }
    case BM_SETSTATE:
      if (wparam) state |= PUSHED;
      else state &= ~PUSHED;
      repaint(false);
      return 0;
    case BM_SETSTYLE: return 0;
    case BM_CLICK:
      if (!drag) {
        state |= CHECKED;
        repaint(false);
        if (type() == BS_AUTORADIOBUTTON) clear_radio_group();
      }
      notify(BN_CLICKED);
      return 0;
    case BM_GETIMAGE: return reinterpret_cast<LRESULT>(image);
    case BM_SETIMAGE: {
      HANDLE before = image;
      image = reinterpret_cast<HANDLE>(lparam);
      if (wparam == IMAGE_ICON) state |= ICON;
      else state &= ~ICON;
      repaint(false);
      return reinterpret_cast<LRESULT>(before);
    }
    case DB_GET_RELEASE_POINT:
      if (!drag) break;
      if (lparam) *reinterpret_cast<POINT*>(lparam) = release;
      return 0;
    case DB_SET_DRAG_CURSOR:
      if (!drag) break;
      drag_cursor = reinterpret_cast<HCURSOR>(lparam);
      return 0;
    case WM_ENABLE:
      if (wparam) state &= ~DISABLED;
      else state |= DISABLED;
      repaint(true);
      return 0;
    case WM_SETFOCUS:
      state |= FOCUSED;
      repaint(true);
      if (notify_style) notify(BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      state &= ~FOCUSED;
      repaint(true);
      if (notify_style) notify(BN_KILLFOCUS);
      return 0;
    case WM_SIZE: GetClientRect(window, &client); return 0;
    case WM_LBUTTONDBLCLK:
      if (notify_style) notify(BN_DOUBLECLICKED);
      press();
      return 0;
    case WM_LBUTTONDOWN: press(); return 0;
    case WM_LBUTTONUP:
      if (state & FOCUSED) release_click(lparam);
      return 0;
    case WM_KEYDOWN:
      if (wparam == VK_SPACE) {
        state |= PUSHED;
        repaint(false);
        return 0;
      }
      break;
    case WM_KEYUP:
      if (wparam == VK_SPACE) {
        state &= ~PUSHED;
        if (!drag && type() == BS_AUTORADIOBUTTON) {
          state |= CHECKED;
          clear_radio_group();
        } else if (!drag && type() == BS_AUTOCHECKBOX) {
          state ^= CHECKED;
        }
        notify(BN_CLICKED);
        repaint(false);
        return 0;
      }
      break;
    case WM_PAINT: paint(); return 0;
    default: break;
  }
  return DefWindowProcA(window, m, wparam, lparam);
}

// The press loop: the mouse is captured until the left button is let go (or
// the window is asked to close); moves show the button pushed while the
// pointer is over it.
void bitmap_button::press() {
  if (!(state & DISABLED) && GetFocus() != window) SetFocus(window);
  state |= PUSHED;
  repaint(false);
  if (style & BS_NOTIFY) notify(BN_HILITE);
  HCURSOR before = nullptr;
  if (drag) {
    if (drag_cursor) before = SetCursor(drag_cursor);
    dragging = 1;
  }
  SetCapture(window);
  MSG m{};
  LPARAM released = 0;
  bool let_go = false;
  for (;;) {
    BOOL got = GetMessageA(&m, nullptr, 0, 0);
    if (got <= 0) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (m.message < WM_MOUSEFIRST || m.message > WM_MOUSELAST) {
      if (m.message == WM_CLOSE) break;
      TranslateMessage(&m);
      DispatchMessageA(&m);
      if (!IsWindow(window)) return;
      continue;
    }
    if (m.message == WM_MOUSEMOVE && m.hwnd == window) {
      POINT at{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
      bool inside = PtInRect(&client, at);
      if (inside != ((state & PUSHED) != 0)) {
        state ^= PUSHED;
        repaint(false);
      }
    } else if (m.message == WM_LBUTTONUP) {
      released = m.hwnd == window ? m.lParam : 0;
      if (m.hwnd != window) {
        POINT at{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
        MapWindowPoints(m.hwnd, window, &at, 1);
        released = MAKELPARAM(at.x, at.y);
      }
      let_go = true;
      break;
    }
  }
  if (let_go && (drag || (state & PUSHED))) PostMessageA(window, WM_LBUTTONUP, 0, released);
  ReleaseCapture();
  if (drag) {
    dragging = 0;
    if (drag_cursor) SetCursor(before);
    repaint(false);
  }
}

void bitmap_button::release_click(LPARAM at) {
  state &= ~PUSHED;
  if (drag) {
    POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    ClientToScreen(window, &point);
    release = point;
  } else if (type() == BS_AUTOCHECKBOX) {
    state ^= CHECKED;
  } else if (type() == BS_AUTORADIOBUTTON) {
    state |= CHECKED;
    clear_radio_group();
  }
  notify(BN_CLICKED);
  if (style & BS_NOTIFY) notify(BN_UNHILITE);
  repaint(false);
}

// The group runs from the last sibling before this button that has
// WS_GROUP up to the next sibling that has it.
void bitmap_button::clear_radio_group() {
  auto clear = [](HWND sibling) {
    char name[64] = {};
    GetClassNameA(sibling, name, sizeof name);
    if (control_common::same_no_case(name, "bitmap_button")) SendMessageA(sibling, BM_SETCHECK, 0, 0);
  };
  for (HWND s = GetWindow(window, GW_HWNDNEXT); s && GetParent(s) == parent; s = GetWindow(s, GW_HWNDNEXT)) {
    if (GetWindowLongA(s, GWL_STYLE) & WS_GROUP) break;
    clear(s);
  }
  if (style & WS_GROUP) return;
  for (HWND s = GetWindow(window, GW_HWNDPREV); s && GetParent(s) == parent; s = GetWindow(s, GW_HWNDPREV)) {
    clear(s);
    if (GetWindowLongA(s, GWL_STYLE) & WS_GROUP) break;
  }
}

// Icons at the origin; bitmaps centred with the colour of their top-left
// pixel left out.
void bitmap_button::draw_image(HDC dc) {
  if (!image) return;
  if (state & ICON) {
    DrawIconEx(dc, 0, 0, reinterpret_cast<HICON>(image), 0, 0, 0, nullptr, DI_NORMAL);
    return;
  }
  auto* picture = reinterpret_cast<HBITMAP>(image);
  BITMAP info{};
  if (!GetObjectA(picture, sizeof info, &info)) return;
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return;
  HGDIOBJ old = SelectObject(memory, picture);
  COLORREF key = GetPixel(memory, 0, 0);
  int x = (client.right - info.bmWidth) / 2, y = (client.bottom - info.bmHeight) / 2;
  TransparentBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, info.bmWidth, info.bmHeight, key);
  SelectObject(memory, old);
  DeleteDC(memory);
}

void bitmap_button::paint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(window, &ps);
  if (!dc) return;
  const int w = client.right, h = client.bottom;
  RECT all{0, 0, w, h};
  if (drag) {
    FillRect(dc, &all, (state & DISABLED) ? GetSysColorBrush(COLOR_GRAYTEXT)
                                           : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (style & FLAT) control_support::draw_frame(dc, &all, DF_SINGLE);
    if (!dragging) draw_image(dc);
    if (state & FOCUSED) {
      RECT focus{2, 2, w - 2, h - 2};
      DrawFocusRect(dc, &focus);
    }
    EndPaint(window, &ps);
    return;
  }
  if ((state & DISABLED) && !flat_push()) FillRect(dc, &all, GetSysColorBrush(COLOR_3DLIGHT));
  if (type() == BS_RADIOBUTTON || type() == BS_AUTORADIOBUTTON)
    control_support::draw_frame(dc, &all, (style & FLAT) ? DF_SINGLE : 0);
  else if (flat_push())
    state &= ~PUSHED;
  else
    control_support::draw_frame(dc, &all, (state & (CHECKED | INDETERMINATE)) ? DF_SINGLE : DF_RAISED);
  draw_image(dc);
  if (state & PUSHED) {
    control_common::outline(dc, 3, 3, w - 4, h - 4, 0xC0C000);
  } else if ((state & CHECKED) && (type() == BS_AUTORADIOBUTTON || type() == BS_AUTOCHECKBOX)) {
    control_common::outline(dc, 3, 3, w - 4, h - 4, 0xC04040);
    control_common::outline(dc, 4, 4, w - 5, h - 5, 0xC04040);
  }
  if ((state & FOCUSED) && !flat_push()) {
    RECT focus{2, 2, w - 2, h - 2};
    DrawFocusRect(dc, &focus);
  }
  EndPaint(window, &ps);
}
