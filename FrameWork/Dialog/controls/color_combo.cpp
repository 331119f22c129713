// The colour combo's window: its popup colour select control, the messages
// it forwards there, dropping down without activation, choosing, painting
// and cc_ctrl.
#include "FrameWork/Dialog/controls/color_combo.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Dialog/controls/control_common.h"
#include "FrameWork/Dialog/controls/control_support.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/dialog.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using control_common::HANDLED;

namespace {

bool parent_class_is(HWND window, const char* name) {
  char found[64] = {};
  HWND parent = GetParent(window);
  return parent && GetClassNameA(parent, found, sizeof found) && control_common::same_no_case(found, name);
}

// Special codes reduced to their top byte; real colours as they are.
uint32_t reduced(uint32_t color) { return (color & 0xFF000000u) ? (color & 0xFF000000u) : color; }

}  // namespace

color_combo* color_combo::from_window(HWND window) { return control_common::record_of<color_combo>(window); }

LRESULT color_combo::ColorComboProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CREATE) {
    auto* made = control_common::create_record<color_combo>(window, lparam, "ColorComboProc", "color_combo::wm_create");
    if (!made) return -1;
    if (made->style & WS_DISABLED) made->state |= DISABLED;
    made->font = control_common::default_font();
    GetClientRect(window, &made->client);
    const RECT& c = made->client;
    made->drop_button = RECT{c.right - 18, c.top + 2, c.right - 2, c.bottom - 2};
    made->text_area = RECT{2, c.top + 3, c.right - 19, c.bottom - 2};
    if (control_common::parent_is_dialog(window)) {
      made->state |= PARENT_DIALOG;
      made->background = GetSysColor(COLOR_BTNFACE);
    } else if (parent_class_is(window, "rc_fontcolor")) {
      made->state |= PARENT_FONT_COLOR;
    }
    if (made->create_popup() < 0) {
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      delete made;
      return -1;
    }
    return 0;
  }
  color_combo* c = from_window(window);
  if (!c) return DefWindowProcA(window, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    if (c->popup && IsWindow(c->popup)) DestroyWindow(c->popup);
    return control_common::destroy_record(window, c, message, wparam, lparam);
  }
  return c->message(message, wparam, lparam);
}

int color_combo::create_popup() {
  POINT corner{client.left, client.bottom};
  ClientToScreen(window, &corner);
  popup = CreateWindowExA(0, "color_select", "Color Select", WS_POPUP | color_select::POPUP_MODE, corner.x, corner.y,
                          160, 250, window, nullptr, dialog_module::instance(), nullptr);
  if (!popup) {
    mb::internal("color_combo::wm_create", 2, static_cast<int>(GetLastError()));
    return ERROR_CONDITION;
  }
  return 0;
}

void color_combo::notify(int code) { control_common::notify_parent(parent, window, code); }

void color_combo::repaint() {
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

LRESULT color_combo::refresh_selection() {
  const auto* chosen = reinterpret_cast<const csc_color_s*>(SendMessageA(popup, CSM_GET_SELECT, 3, 0));
  if (!chosen) return ERROR_EOD;
  selection = *chosen;
  repaint();
  return HANDLED;
}

// Shows the popup below the box without activating it, or hides it.
void color_combo::drop(bool open) {
  if (open) {
    state |= DROPPED;
    POINT size{160, 250};
    SendMessageA(popup, CSM_GET_SIZE, 0, reinterpret_cast<LPARAM>(&size));
    SendMessageA(popup, CSM_SHOW_FOCUS, 0, 0);
    POINT corner{client.left, client.bottom};
    ClientToScreen(window, &corner);
    SetWindowPos(popup, HWND_TOP, corner.x + 1, corner.y + 1, size.x, size.y, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  } else {
    state &= ~DROPPED;
    const bool had_focus = GetFocus() == popup;
    ShowWindow(popup, SW_HIDE);
    if (had_focus) SetFocus(window);
  }
  repaint();
}

LRESULT color_combo::message(UINT m, WPARAM wparam, LPARAM lparam) {
  switch (m) {
    case CCM_ENABLE_MIXED: return SendMessageA(popup, CSM_ENABLE_MIXED, 0, 0);
    case CCM_GET_COLOR: return static_cast<LRESULT>(selection.color);
    case CCM_GET_SELECT:
      switch (wparam) {
        case 0: return static_cast<LRESULT>(reduced(selection.color));
        case 1: return reinterpret_cast<LRESULT>(selection.name);
        case 3: return reinterpret_cast<LRESULT>(&selection);
        default: mb::internal("CCM_GET_SELECT", 1, 0); return ERROR_PARAMETER | 1;
      }
    case CCM_SET_AUTO_STATE: {
      static const char* const texts[4] = {"(auto)", "(clear)", nullptr, "(default)"};
      if (wparam > 3) {
        mb::internal("CCM_SET_AUTO_STATE", 1, 0);
        return ERROR_PARAMETER | 1;
      }
      if (texts[wparam]) std::snprintf(automatic_text, sizeof automatic_text, "%s", texts[wparam]);
      automatic_color = static_cast<uint32_t>(lparam);
      LRESULT r = SendMessageA(popup, CSM_SET_AUTO_STATE, wparam, lparam);
      repaint();
      return r;
    }
    case CCM_SELECT_COLOR:
      SendMessageA(popup, CSM_SELECT_COLOR, 0, lparam);
      return refresh_selection();
    case CCM_SET_SELECT:
      SendMessageA(popup, CSM_SET_SELECT, wparam, lparam);
      return refresh_selection();
    case CCM_ADD_TO_HISTORY:
      color_select::add_to_history(static_cast<uint32_t>(wparam), reinterpret_cast<const char*>(lparam));
      return HANDLED;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      char shown[48];
      if (selection.name[0]) std::snprintf(shown, sizeof shown, "%s", selection.name);
      else
        std::snprintf(shown, sizeof shown, "#%02X%02X%02X", selection.color & 0xFF, (selection.color >> 8) & 0xFF,
                      (selection.color >> 16) & 0xFF);
      if (m == WM_GETTEXTLENGTH) return static_cast<LRESULT>(std::strlen(shown));
      return control_common::get_text(shown, wparam, lparam);
    }
    case WM_SETTEXT: return control_common::set_text(text, lparam);
    case WM_SETFONT:
      font = wparam ? reinterpret_cast<HFONT>(wparam) : control_common::default_font();
      SendMessageA(popup, WM_SETFONT, wparam, 0);
      repaint();
      return HANDLED;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font);
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_ENABLE:
      state = wparam ? (state & ~DISABLED) : (state | DISABLED);
      repaint();
      return 0;
    case WM_SETFOCUS:
      state |= FOCUSED;
      repaint();
      notify(3);
      return 0;
    case WM_KILLFOCUS:
      state &= ~FOCUSED;
      if ((state & DROPPED) && reinterpret_cast<HWND>(wparam) != popup) drop(false);
      else repaint();
      notify(4);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (!(state & FOCUSED) && GetFocus() != window) SetFocus(window);
      drop(!(state & DROPPED));
      return 0;
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lparam) == popup && HIWORD(wparam) == 0) {
        const auto* chosen = reinterpret_cast<const csc_color_s*>(SendMessageA(popup, CSM_GET_SELECT, 3, 0));
        if (chosen) {
          selection = *chosen;
          drop(false);
          notify(0);
        }
      }
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
      return control_common::paint_message(window, [&](HDC dc) { return paint(dc); });
    default: break;
  }
  return DefWindowProcA(window, m, wparam, lparam);
}

int color_combo::paint(HDC target) {
  const int w = client.right, h = client.bottom;
  if (w <= 0 || h <= 0) return 0;
  control_common::paint_buffer buffer(target, w, h);
  if (!buffer.ok()) {
    mb::internal("color_combo::wm_paint", buffer.dc ? 2 : 1, static_cast<int>(GetLastError()));
    return ERROR_WINDOWS_API | static_cast<int>(GetLastError());
  }
  HDC dc = buffer.dc;
  RECT all{0, 0, w, h};
  // A font colour control's combo shows its parent's face; the classic
  // theme has no parent pixels to show through.
  if (state & PARENT_FONT_COLOR) FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  else if (state & DISABLED) FillRect(dc, &all, GetSysColorBrush(COLOR_3DLIGHT));
  else control_common::fill(dc, 0, 0, w, h, background);
  control_support::draw_frame(dc, &all, DF_BUTTON_LOOK);
  // Swatch and text.
  const int sx = text_area.left + 3, sy = text_area.top + 1;
  uint32_t shown = selection.color;
  if (shown & 0xFF000000u) shown = automatic_color;
  control_common::outline(dc, sx, sy, sx + 11, sy + 11, 0x404040);
  if (!(shown & 0xFF000000u)) control_common::fill(dc, sx + 1, sy + 1, sx + 11, sy + 11, shown);
  char line[64];
  switch (selection.color >> 24) {
    case 0: std::snprintf(line, sizeof line, "RGB(0x%02X, 0x%02X, 0x%02X)", selection.color & 0xFF,
                          (selection.color >> 8) & 0xFF, (selection.color >> 16) & 0xFF); break;
    case 0xFD: std::snprintf(line, sizeof line, "(mixed)"); break;
    case 0xFE: std::snprintf(line, sizeof line, "%s", automatic_text); break;
    case 0xFF: std::snprintf(line, sizeof line, "(clear)"); break;
    default: line[0] = 0; break;
  }
  HGDIOBJ old_font = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_LEFT);
  SetTextColor(dc, GetSysColor((state & DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
  ExtTextOutA(dc, sx + 11 + 5, sy - 1, ETO_CLIPPED, &text_area, line, static_cast<UINT>(std::strlen(line)), nullptr);
  SelectObject(dc, old_font);
  RECT arrow = drop_button;
  arrow.top -= 1, arrow.bottom += 1;
  UINT arrow_state = UINT{DFCS_SCROLLCOMBOBOX} | ((state & DISABLED) ? UINT{DFCS_INACTIVE} : 0u) | ((state & DROPPED) ? UINT{DFCS_PUSHED} : 0u);
  if (theme* look = shared_theme()) look->drawthemecontrol(dc, &arrow, DFC_SCROLL, arrow_state);
  else DrawFrameControl(dc, &arrow, DFC_SCROLL, arrow_state);
  if (state & FOCUSED) {
    RECT focus{text_area.left + 1, text_area.top, text_area.right, text_area.bottom - 1};
    DrawFocusRect(dc, &focus);
  }
  buffer.copy_to(target);
  return 0;
}
