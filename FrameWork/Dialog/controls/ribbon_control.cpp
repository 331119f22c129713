#include "FrameWork/Dialog/controls/ribbon_control.h"

#include <cstring>

#include "FrameWork/Dialog/controls/tooltip.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace ribbon_control {

void create(common_s* common, HWND window, const CREATESTRUCTA* create) {
  common->window = window;
  common->parent = create ? create->hwndParent : GetParent(window);
  common->style = create ? static_cast<uint32_t>(create->style) : 0;
  GetClientRect(window, &common->client);
  common->tracking.cbSize = sizeof common->tracking;
  common->tracking.hwndTrack = window;
}

LRESULT enter_tool_mode(common_s* common, LPARAM value) {
  common->tool_mode = 1;
  common->tool_value = value;
  InvalidateRect(common->window, nullptr, TRUE);
  return 0;
}

bool labelled_message(common_s* common, const labelled_s& look, UINT message, WPARAM wparam, LPARAM lparam,
                      LRESULT* answer) {
  *answer = 0;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(common->window, &paint);
      paint_background(common, dc);
      paint_label(common, dc, look.label_left, look.label_margin);
      EndPaint(common->window, &paint);
      return true;
    }
    case WM_ERASEBKGND: *answer = 1; return true;
    case WM_MOUSEMOVE: mouse_move(common, lparam, true); return true;
    case WM_MOUSELEAVE: mouse_leave(common, true); return true;
    case WM_ENABLE: enable(common, wparam != 0, look.first, look.second); return true;
    case WM_SETFONT:
    case WM_GETFONT: *answer = SendMessageA(look.first, message, wparam, lparam); return true;
    case TOOL_MODE: *answer = enter_tool_mode(common, lparam); return true;
    default: return false;
  }
}

void mouse_move(common_s* common, LPARAM position, bool tooltip) {
  if (common->state & DISABLED) return;
  if (!GetActiveWindow()) return;
  if (!(common->tracking.dwFlags & TME_LEAVE)) {
    common->tracking.dwFlags = TME_LEAVE | TME_HOVER;
    common->tracking.dwHoverTime = 0xFFFFFFFFu;  // the system's hover time
    TrackMouseEvent(&common->tracking);
    InvalidateRect(common->window, nullptr, FALSE);
  }
  const int id = GetDlgCtrlID(common->window);
  if (tooltip && !common->hover) {
    char code[64] = {};
    menu_function_s function{};
    if (menu_static::find_function(id, code, &function) >= 0 && function.LongDescription[0]) {
      POINT at{static_cast<int16_t>(LOWORD(position)) + 15, static_cast<int16_t>(HIWORD(position)) + 25};
      ClientToScreen(common->window, &at);
      tooltip::create(function.FunctionID, function.LongDescription, at, -1, 0, 0);
      common->hover = 1;
    }
  }
  POINT in_parent{static_cast<int16_t>(LOWORD(position)), static_cast<int16_t>(HIWORD(position))};
  MapWindowPoints(common->window, common->parent, &in_parent, 1);
  SendMessageA(common->parent, MOUSE_MOVED, static_cast<WPARAM>(id),
               MAKELPARAM(static_cast<uint16_t>(in_parent.x), static_cast<uint16_t>(in_parent.y)));
}

void mouse_leave(common_s* common, bool tooltip) {
  common->tracking.dwFlags = TME_CANCEL | TME_LEAVE | TME_HOVER;
  TrackMouseEvent(&common->tracking);
  common->tracking.dwFlags = 0;
  InvalidateRect(common->window, nullptr, TRUE);
  if (tooltip) tooltip::close(GetDlgCtrlID(common->window));
  common->hover = 0;
}

void enable(common_s* common, bool enabled, HWND first, HWND second) {
  if (enabled)
    common->state &= ~DISABLED;
  else
    common->state |= DISABLED;
  if (first) EnableWindow(first, enabled);
  if (second) EnableWindow(second, enabled);
  InvalidateRect(common->window, nullptr, TRUE);
}

void paint_background(common_s* common, HDC dc) {
  RECT area = common->client;
  theme* shared = shared_theme();
  if (common->tool_mode && shared) {
    shared->draw_bg_lightordark(dc, &area);
    return;
  }
  FillRect(dc, &area, shared ? shared->getsyscolorbrush(COLOR_BTNFACE) : GetSysColorBrush(COLOR_BTNFACE));
}

void paint_label(common_s* common, HDC dc, int left, int right_margin) {
  RECT label = common->client;
  label.left += 1;
  label.right -= right_margin;
  if (label.right <= label.left) return;
  theme* shared = shared_theme();
  if (common->hover && shared) shared->draw_hotlight(dc, label, 0, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR);
  char text[256] = {};
  GetWindowTextA(common->window, text, sizeof text);
  if (!text[0]) return;
  const int colour = (common->state & DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT;
  HGDIOBJ old_font = SelectObject(dc, shared ? shared->getfont(9) : GetStockObject(ANSI_VAR_FONT));
  SetTextColor(dc, shared ? shared->getsyscolor(colour) : GetSysColor(colour));
  SetBkMode(dc, TRANSPARENT);
  RECT text_area = label;
  text_area.left = common->client.left + left;
  DrawTextA(dc, text, -1, &text_area, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old_font);
}

void notify(common_s* common, int code) {
  const int id = GetDlgCtrlID(common->window);
  SendMessageA(common->parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(common->window));
}

bool readable(const void* address, size_t) { return address != nullptr; }

}  // namespace ribbon_control
