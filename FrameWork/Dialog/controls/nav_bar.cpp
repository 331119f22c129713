// The icon bar and the navigation bar: hover, tooltips and press tracking
// of the icon buttons; the bar's two subclassed edits, their keys sent on
// to the target window, its layout, painting and buttons.
#include "FrameWork/Dialog/controls/nav_bar.h"

#include <algorithm>
#include <cstring>

#include "FrameWork/Dialog/controls/control_common.h"
#include "FrameWork/Dialog/controls/tooltip.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Dialog/grid/dialog_templates.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/controls.h"
#include "Platform/win/icons.h"
#include "Platform/win/images.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using control_common::HANDLED;

// ---------------------------------------------------------------------------
// icon_bar

icon_bar::icon_bar() : track(new TRACKMOUSEEVENT{}) {}

icon_bar::~icon_bar() { delete track; }

int icon_bar::item_at(POINT point) const {
  for (int i = 0; i < MAX_ITEMS && items[i].present; ++i)
    if (PtInRect(&items[i].rect, point)) return i;
  return -1;
}

void icon_bar::redraw() {
  if (!owner) return;
  InvalidateRect(owner, &area, FALSE);
  UpdateWindow(owner);
}

int icon_bar::paint(HDC dc) {
  theme* look = shared_theme();
  for (int i = 0; i < MAX_ITEMS && items[i].present; ++i) {
    const icon_bar_item_s& item = items[i];
    const RECT& r = item.rect;
    const int shift = item.state == 2 ? 1 : 0;
    if (item.icon) DrawIconEx(dc, r.left + shift, r.top + shift, item.icon, 16, 16, 0, nullptr, DI_NORMAL);
    if (item.state != 1 && item.state != 2) continue;
    const int light = item.state == 1 ? 14 : 16, dark = item.state == 1 ? 16 : 14;
    HGDIOBJ old = SelectObject(dc, look ? look->getsyscolorpen(light) : GetStockObject(WHITE_PEN));
    MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    LineTo(dc, r.left, r.top);
    LineTo(dc, r.right - 1, r.top);
    SelectObject(dc, look ? look->getsyscolorpen(dark) : GetStockObject(BLACK_PEN));
    LineTo(dc, r.right - 1, r.bottom - 1);
    LineTo(dc, r.left, r.bottom - 1);
    SelectObject(dc, old);
  }
  return 0;
}

int icon_bar::mouse_move(wm_packet_s* packet) {
  const POINT at{GET_X_LPARAM(packet->lparam), GET_Y_LPARAM(packet->lparam)};
  if (!PtInRect(&area, at)) return ERROR_SOFT;
  SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW)));
  const int found = item_at(at);
  // Every enabled item but the one under the pointer goes back to normal.
  for (int i = 0; i < MAX_ITEMS && items[i].present; ++i)
    if (items[i].state != -1 && i != found) items[i].state = 0;
  if (found >= 0 && found == hot) return 0;
  if (!track->hwndTrack) {
    *track = TRACKMOUSEEVENT{sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_HOVER, owner, 0};
    TrackMouseEvent(track);
  }
  tooltip::close(TOOLTIP_ID);
  hot = -1;
  if (found >= 0 && items[found].state != -1) {
    items[found].state = 1;
    hot = found;
    if (items[found].tooltip) tooltip::create(TOOLTIP_ID, items[found].tooltip, -1, -1, tooltip::NO_CAPTURE);
  }
  redraw();
  return 0;
}

int icon_bar::mouse_leave() {
  if (track->hwndTrack) {
    TRACKMOUSEEVENT cancel = *track;
    cancel.dwFlags |= TME_CANCEL;
    TrackMouseEvent(&cancel);
    *track = TRACKMOUSEEVENT{};
  }
  if (hot >= 0 && items[hot].state != -1) items[hot].state = 0;
  redraw();
  hot = -1;
  tooltip::close(TOOLTIP_ID);
  return 0;
}

int icon_bar::wm_lbuttondown(wm_packet_s* packet) {
  tooltip::close(TOOLTIP_ID);
  const POINT at{GET_X_LPARAM(packet->lparam), GET_Y_LPARAM(packet->lparam)};
  if (!PtInRect(&area, at)) return ERROR_SOFT;
  const int found = item_at(at);
  if (found < 0 || items[found].state == -1) return 0;
  items[found].state = 2;
  redraw();
  icon_press press(this, found);
  press.window = owner;
  press.start_point = at;
  press.drag_n_track();
  SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW)));
  const bool still = items[found].state == 2;
  items[found].state = 0;
  redraw();
  if (still && items[found].command) SendMessageA(owner, WM_COMMAND, static_cast<WPARAM>(items[found].command), 0);
  return 0;
}

int icon_press::drag_begin() {
  start_rect = bar->items[item].rect;
  return 0;
}

// Off the item a pressed item shows as hot; back on it, pressed again.
int icon_press::drag_move() {
  icon_bar_item_s& it = bar->items[item];
  const int now = PtInRect(&it.rect, current_point) ? 2 : 1;
  if (now != it.state) {
    it.state = now;
    bar->redraw();
  }
  return 0;
}

// ---------------------------------------------------------------------------
// nav_bar

namespace {

constexpr const char* CLASS_NAME = "nav_bar_class";
uint16_t nav_atom = 0;
const char* const ICON_NAMES[4] = {"NB_BACK_ICON", "NB_FORWARD_ICON", "NB_EXECUTE_ICON", "NB_REFRESH_ICON"};

nav_bar* bar_of_edit(HWND edit) { return nav_bar::from_window(GetParent(edit)); }

LRESULT edit_sub(HWND edit, UINT message, WPARAM wparam, LPARAM lparam, bool address) {
  nav_bar* bar = bar_of_edit(edit);
  if (!bar) return DefWindowProcA(edit, message, wparam, lparam);
  if (message == WM_CHAR && (wparam == 9 || wparam == 13 || wparam == 27)) {
    SendMessageA(bar->window, nav_bar::NB_KEY, wparam, reinterpret_cast<LPARAM>(edit));
    return 1;
  }
  WNDPROC before = address ? bar->address_proc : bar->second_proc;
  return before ? CallWindowProcA(before, edit, message, wparam, lparam) : DefWindowProcA(edit, message, wparam, lparam);
}

}  // namespace

int nav_bar::register_class() {
  if (nav_atom) return 0;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = NavBarClassProc;
  wc.hInstance = dialog_module::instance();
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
  wc.lpszClassName = CLASS_NAME;
  nav_atom = RegisterClassExA(&wc);
  if (!nav_atom) {
    mb::internal("nav_bar::register_class", 1, static_cast<int>(GetLastError()));
    return ERROR_WINDOWS_API | static_cast<int>(GetLastError());
  }
  return 0;
}

int nav_bar::unregister_class() {
  if (nav_atom) UnregisterClassA(CLASS_NAME, dialog_module::instance());
  nav_atom = 0;
  return 0;
}

int nav_bar::get_edit_class(char* buffer) {
  if (buffer) std::strcpy(buffer, CLASS_NAME);
  return 0;
}

nav_bar* nav_bar::from_window(HWND window) {
  if (!window) return nullptr;
  auto* found = reinterpret_cast<nav_bar*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  return found && found->size_stamp == sizeof(nav_bar) && found->window == window ? found : nullptr;
}

LRESULT nav_bar::ComboSubProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return edit_sub(window, message, wparam, lparam, true);
}

LRESULT nav_bar::EditSubProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return edit_sub(window, message, wparam, lparam, false);
}

LRESULT nav_bar::NavBarClassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CREATE) {
    if (from_window(window)) {
      mb::internal("NavBarClassProc", 1, 0);
      return -1;
    }
    auto* made = new nav_bar();
    if (made->wm_create(window, reinterpret_cast<const CREATESTRUCTA*>(lparam)) < 0) {
      if (from_window(window) == made) SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      delete made;
      return -1;
    }
    return 0;
  }
  nav_bar* bar = from_window(window);
  if (!bar) return DefWindowProcA(window, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    for (HICON icon : bar->icons)
      if (icon) DestroyIcon(icon);
    bar->size_stamp = 0;
    delete bar;
    return DefWindowProcA(window, message, wparam, lparam);
  }
  return bar->message(message, wparam, lparam);
}

int nav_bar::wm_create(HWND self, const CREATESTRUCTA* create) {
  if (!shared_theme()) {
    mb::internal("nav_bar::measure_columns", 1, 0);
    return ERROR_CONDITION;
  }
  window = self;
  SetWindowLongPtrA(self, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  if (from_window(self) != this) {
    mb::internal("wm_create", 1, static_cast<int>(GetLastError()));
    return ERROR_WINDOWS_API | static_cast<int>(GetLastError());
  }
  parent = create && create->hwndParent ? create->hwndParent : GetParent(self);
  style = create ? static_cast<uint32_t>(create->style) : 0;
  GetClientRect(self, &client);
  width = client.right, height = client.bottom;
  const DWORD edit_style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER | ES_AUTOHSCROLL;
  address = CreateWindowExA(0, "edit", "", edit_style, 0, 0, 1, 1, self,
                            reinterpret_cast<HMENU>(static_cast<intptr_t>(ADDRESS_ID)), dialog_module::instance(), nullptr);
  if (!address) {
    mb::internal("nav_bar::wm_create", 1, static_cast<int>(GetLastError()));
    return ERROR_WINDOWS_API | static_cast<int>(GetLastError());
  }
  second = CreateWindowExA(0, "edit", "", edit_style, 0, 0, 1, 1, self,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(SECOND_ID)), dialog_module::instance(), nullptr);
  if (!second) {
    mb::internal("nav_bar::wm_create", 2, static_cast<int>(GetLastError()));
    return ERROR_WINDOWS_API | static_cast<int>(GetLastError());
  }
  address_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(address, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboSubProc)));
  second_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(second, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditSubProc)));
  HFONT font = shared_theme()->getfont(0);
  SendMessageA(address, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  SendMessageA(second, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  bar.owner = self;
  HINSTANCE art = dialog_templates::module();
  for (int i = 0; i < 4; ++i) icons[i] = static_cast<HICON>(LoadImageA(art, ICON_NAMES[i], IMAGE_ICON, 16, 16, 0));
  build_icon_list();
  return 0;
}

LRESULT nav_bar::message(UINT m, WPARAM wparam, LPARAM lparam) {
  auto copy_text = [](HWND edit, WPARAM size, LPARAM buffer) -> LRESULT {
    if (!edit) return ERROR_SOFT;
    return SendMessageA(edit, WM_GETTEXT, size, buffer);
  };
  switch (m) {
    case NB_SET_SECOND_FOCUS: {
      if (lparam) {
        SetWindowTextA(second, reinterpret_cast<const char*>(lparam));
        const int length = GetWindowTextLengthA(second);
        SendMessageA(second, EM_SETSEL, static_cast<WPARAM>(length), length);
        SetFocus(second);
      }
      return HANDLED;
    }
    case NB_GET_SECOND: return copy_text(second, wparam, lparam);
    case NB_GET_ADDRESS: return copy_text(address, wparam, lparam);
    case NB_SET_TARGET: target = reinterpret_cast<HWND>(lparam); return HANDLED;
    case NB_SET_SECOND: SetWindowTextA(second, reinterpret_cast<const char*>(lparam)); return HANDLED;
    case NB_FOCUS: SetFocus(lparam == 1 ? target : address); return HANDLED;
    case NB_SET_ADDRESS: SetWindowTextA(address, reinterpret_cast<const char*>(lparam)); return HANDLED;
    case NB_SET_FLAGS:
      options = static_cast<uint32_t>(lparam);
      EnableWindow(second, (options & OFFER_BACK) ? FALSE : TRUE);
      build_icon_list();
      InvalidateRect(window, nullptr, FALSE);
      UpdateWindow(window);
      return HANDLED;
    case NB_KEY: return key(wparam, reinterpret_cast<HWND>(lparam));
    case WM_SIZE:
      width = LOWORD(lparam), height = HIWORD(lparam);
      GetClientRect(window, &client);
      MoveWindow(address, 80, 6, std::max(width - 300, 200), 18, FALSE);
      MoveWindow(second, 80 + std::max(width - 300, 200) + 10, 6, 200, 18, FALSE);
      return 0;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
      if (info) info->ptMaxSize.y = 30;
      return 0;
    }
    case WM_SETFOCUS:
      if (!last_focus) last_focus = address;
      SetFocus(last_focus);
      return 0;
    case WM_COMMAND: {
      HWND from = reinterpret_cast<HWND>(lparam);
      const int code = HIWORD(wparam);
      if (from == address && code == EN_SETFOCUS) last_focus = address;
      if (from == address && code == EN_CHANGE && !(options & OFFER_PAGE)) {
        options |= OFFER_PAGE;
        build_icon_list();
        InvalidateRect(window, nullptr, FALSE);
      }
      if (from == second && code == EN_SETFOCUS) last_focus = second;
      return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_MOUSELEAVE: {
      wm_packet_s packet{window, m, wparam, lparam, nullptr, static_cast<uint32_t>(wparam), static_cast<uint32_t>(lparam), 0};
      if (m == WM_MOUSEMOVE) bar.mouse_move(&packet);
      else if (m == WM_LBUTTONDOWN) bar.wm_lbuttondown(&packet);
      else bar.mouse_leave();
      return 0;
    }
    case WM_PAINT: return wm_paint();
    default: break;
  }
  return DefWindowProcA(window, m, wparam, lparam);
}

LRESULT nav_bar::key(WPARAM key, HWND from) {
  if (!target || (from != address && from != second)) return ERROR_EOD;
  if (key == 27) {
    SendMessageA(target, NB_ESCAPE, 0, 0);
    SetFocus(target);
    return 0;
  }
  return SendMessageA(target, from == second ? NB_SECOND_KEY : NB_ADDRESS_KEY, key, reinterpret_cast<LPARAM>(from));
}

int nav_bar::build_icon_list() {
  bar.area = RECT{200, 0, 270, 18};
  struct button {
    uint32_t flag;
    int icon;
    const char* tooltip;
    int command;
  } buttons[4] = {{OFFER_BACK, 0, "Go back to last page", 0},
                  {OFFER_FORWARD, 1, "Move forward to viewed page", 0},
                  {OFFER_PAGE, 2, "Open page in address bar", 2},
                  {OFFER_PAGE, 3, "Reload page", 1}};
  int n = 0;
  for (const button& b : buttons) {
    if (!(options & b.flag) || !icons[b.icon]) continue;
    icon_bar_item_s& item = bar.items[n];
    item = icon_bar_item_s{1, icons[b.icon], RECT{212 + 18 * n, 2, 228 + 18 * n, 18}, 0, b.tooltip, b.command};
    ++n;
  }
  for (int i = n; i < icon_bar::MAX_ITEMS; ++i) bar.items[i] = icon_bar_item_s{};
  bar.hot = -1;
  return 0;
}

int nav_bar::wm_paint() {
  PAINTSTRUCT ps{};
  ValidateRect(window, nullptr);
  HDC dc = GetDC(window);
  theme* look = shared_theme();
  RECT all{0, 0, width, height};
  FillRect(dc, &all, look ? look->getsyscolorbrush(COLOR_BTNFACE) : GetSysColorBrush(COLOR_BTNFACE));
  HGDIOBJ old = SelectObject(dc, look ? look->getsyscolorpen(COLOR_3DDKSHADOW) : GetStockObject(BLACK_PEN));
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, width - 1, 0);
  LineTo(dc, width - 1, height - 1);
  SelectObject(dc, look ? look->getsyscolorpen(COLOR_BTNSHADOW) : GetStockObject(BLACK_PEN));
  MoveToEx(dc, 0, height - 2, nullptr);
  LineTo(dc, width, height - 2);
  SelectObject(dc, old);
  bar.paint(dc);
  ReleaseDC(window, dc);
  (void)ps;
  return 0;
}
