// The border preview "border_control" and the border style picker
// "border_style": their records, messages, painting, hit test, tooltips and
// keys.
#include "FrameWork/Dialog/controls/border_control.h"

#include <cstring>

#include "FrameWork/Dialog/controls/bitmap_button.h"
#include "FrameWork/Dialog/controls/control_common.h"
#include "FrameWork/Dialog/controls/control_support.h"
#include "FrameWork/Dialog/controls/tooltip.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using control_common::HANDLED;

namespace dialog_strings {
void register_table();
}

namespace {

constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr int FIRST_DESCRIPTION = 5402;  // cell 0 ("None") to cell 9 ("Outset")
constexpr int TOOLTIP_ID = 200;
constexpr COLORREF GREY = 0x808080;

int text_height(HDC dc) {
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  return tm.tmHeight;
}

void centred_text(HDC dc, int x, int y, const char* text, COLORREF color) {
  SetTextAlign(dc, TA_CENTER);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);
  TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

}  // namespace

// ---------------------------------------------------------------------------
// border_control

LRESULT border_control::BorderControlProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CREATE) {
    border_control* b = control_common::create_record<border_control>(window, lparam, "BorderControlProc",
                                                                      "border_control::wm_create");
    if (!b) return -1;
    if (b->style & WS_DISABLED) b->state |= DISABLED;
    GetClientRect(window, &b->client);
    b->font = control_common::default_font();
    b->create_rotate_font();
    return 0;
  }
  border_control* b = from_window(window);
  if (!b) return DefWindowProcA(window, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    if (b->rotated) DeleteObject(b->rotated);
    return control_common::destroy_record(window, b, message, wparam, lparam);
  }
  return b->message(message, wparam, lparam);
}

border_control* border_control::from_window(HWND window) { return control_common::record_of<border_control>(window); }

int border_control::create_rotate_font() {
  LOGFONTA description{};
  if (!font || !GetObjectA(font, sizeof description, &description)) {
    mb::internal("border_control::create_rotate_font", 1, static_cast<int>(GetLastError()));
    return ERROR_WINDOWS_API | static_cast<int>(GetLastError());
  }
  description.lfEscapement = -900;
  description.lfOrientation = -900;
  description.lfQuality = ANTIALIASED_QUALITY;
  HFONT made = CreateFontIndirectA(&description);
  if (!made) {
    mb::internal("border_control::create_rotate_font", 2, static_cast<int>(GetLastError()));
    return ERROR_WINDOWS_API | static_cast<int>(GetLastError());
  }
  if (rotated) DeleteObject(rotated);
  rotated = made;
  return 0;
}

void border_control::repaint() {
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

void border_control::notify(int code) { control_common::notify_parent(parent, window, code); }

LRESULT border_control::message(UINT m, WPARAM wparam, LPARAM lparam) {
  const bool notify_style = style & BS_NOTIFY;
  switch (m) {
    case BC_SET_BORDER: {
      const auto* given = reinterpret_cast<const bc_border_s*>(lparam);
      if (!given) {
        mb::internal("BC_SET_BORDER", 1, 0);
        return ERROR_PARAMETER | 2;
      }
      if (wparam > 5) {
        mb::internal("BC_SET_BORDER", 2, static_cast<int>(wparam));
        return ERROR_PARAMETER | 1;
      }
      if (wparam == 0) std::memset(sides, 0, sizeof sides);
      else if (wparam == 1) for (bc_border_s& s : sides) s = *given;
      else sides[wparam - 2] = *given;
      repaint();
      return HANDLED;
    }
    case WM_SETTEXT: {
      LRESULT r = control_common::set_text(text, lparam);
      if (r == HANDLED) repaint();
      return r;
    }
    case WM_GETTEXT: return control_common::get_text(text, wparam, lparam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(std::strlen(text));
    case WM_SETFONT:
      font = wparam ? reinterpret_cast<HFONT>(wparam) : control_common::default_font();
      create_rotate_font();
      if (lparam) repaint();
      else InvalidateRect(window, nullptr, FALSE);
      return HANDLED;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font);
    case WM_SIZE: GetClientRect(window, &client); return 0;
    case WM_ENABLE:
      state = wparam ? (state & ~DISABLED) : (state | DISABLED);
      repaint();
      return 0;
    case WM_SETFOCUS:
      state |= FOCUSED;
      repaint();
      if (notify_style) notify(BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      state &= ~FOCUSED;
      repaint();
      if (notify_style) notify(BN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (notify_style) notify(BN_DOUBLECLICKED);
      return 0;
    case WM_LBUTTONDOWN:
      if (GetFocus() != window) SetFocus(window);
      state |= PUSHED;
      repaint();
      if (notify_style) notify(BN_HILITE);
      return 0;
    case WM_LBUTTONUP:
      if (!(state & FOCUSED)) return 0;
      [[fallthrough]];
    case WM_KEYUP:
      if (m == WM_KEYUP && wparam != VK_SPACE) break;
      state &= ~PUSHED;
      repaint();
      notify(BN_CLICKED);
      if (notify_style) notify(BN_UNHILITE);
      return 0;
    case WM_KEYDOWN:
      if (wparam != VK_SPACE) break;
      state |= PUSHED;
      repaint();
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return control_common::paint_message(window, [&](HDC) { return paint(); });
    default: break;
  }
  return DefWindowProcA(window, m, wparam, lparam);
}

int border_control::paint() {
  const int w = client.right, h = client.bottom;
  if (w <= 0 || h <= 0) return 0;
  HDC dc = GetDC(window);
  control_common::paint_buffer buffer(dc, w, h);
  if (!buffer.ok()) {
    ReleaseDC(window, dc);
    return ERROR_WINDOWS_API | static_cast<int>(GetLastError());
  }
  HDC mem = buffer.dc;
  control_common::fill(mem, 0, 0, w, h, 0xFFFFFF);
  RECT frame{0, 0, w, h};
  control_support::draw_frame(mem, &frame, 0);
  HGDIOBJ old_font = SelectObject(mem, font);
  const int th = text_height(mem);
  if (text[0]) centred_text(mem, w / 2, (h - th) / 2, text, 0);
  // Crop marks at the inner box's corners, running out toward the margin.
  HPEN black = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  HGDIOBJ old_pen = SelectObject(mem, black);
  auto stroke = [&](int x0, int y0, int x1, int y1) {
    MoveToEx(mem, x0, y0, nullptr);
    LineTo(mem, x1, y1);
  };
  const int l = INSET, t = INSET, r = w - INSET, b = h - INSET;
  stroke(MARGIN, t, l, t), stroke(l, t - 1, l, MARGIN - 1);
  stroke(w - MARGIN, t, r, t), stroke(r, t - 1, r, MARGIN - 1);
  stroke(MARGIN, b, l, b), stroke(l, b + 1, l, h - MARGIN + 1);
  stroke(w - MARGIN, b, r, b), stroke(r, b + 1, r, h - MARGIN + 1);
  SelectObject(mem, old_pen);
  for (int i = 0; i < 4; ++i) {
    const bc_border_s& s = sides[i];
    if (s.width == 0 || s.style == 0xFFFFFFFFu) continue;
    const int thickness = s.width / 15;
    draw_border_line_s line{};
    line.hdc = mem;
    line.minimum = 1;
    line.color = s.color;
    line.style = static_cast<int16_t>(s.style & 0xFFFF);
    line.width = static_cast<int16_t>(thickness);
    switch (i) {
      case TOP: line.x = l, line.y = t, line.rect_width = w - 24 + 1, line.rect_height = thickness; break;
      case RIGHT: line.x = r, line.y = t, line.rect_width = thickness, line.rect_height = h - 24 + 1; break;
      case BOTTOM: line.x = l, line.y = b, line.rect_width = w - 24 + 1, line.rect_height = thickness; break;
      default: line.x = l, line.y = t, line.rect_width = thickness, line.rect_height = h - 24 + 1; break;
    }
    line.flags = 1u << i;
    control_support::draw_border_line(&line);
  }
  static const char mixed[] = "(mixed)";
  if (sides[TOP].style == 0xFFFFFFFFu) centred_text(mem, w / 2, MARGIN, mixed, GREY);
  if (sides[BOTTOM].style == 0xFFFFFFFFu) centred_text(mem, w / 2, h - MARGIN - th, mixed, GREY);
  if (rotated) SelectObject(mem, rotated);
  if (sides[RIGHT].style == 0xFFFFFFFFu) centred_text(mem, th / 3 + w - MARGIN, h / 2, mixed, GREY);
  if (sides[LEFT].style == 0xFFFFFFFFu) centred_text(mem, th / 3 + MARGIN + th, h / 2, mixed, GREY);
  SelectObject(mem, old_font);
  buffer.copy_to(dc);
  ReleaseDC(window, dc);
  return 0;
}

// ---------------------------------------------------------------------------
// border_style

LRESULT border_style::BorderStyleProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CREATE) {
    border_style* s =
        control_common::create_record<border_style>(window, lparam, "BorderStyleProc", "border_style::create_window");
    if (!s) return -1;
    RECT c{};
    GetClientRect(window, &c);
    s->width = c.right, s->height = c.bottom;
    s->font = control_common::default_font();
    return 0;
  }
  border_style* s = from_window(window);
  if (!s) return DefWindowProcA(window, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    s->tool_tip_close();
    return control_common::destroy_record(window, s, message, wparam, lparam);
  }
  return s->message(message, wparam, lparam);
}

border_style* border_style::from_window(HWND window) { return control_common::record_of<border_style>(window); }

int border_style::mouse_translate_position(int x, int y) const {
  const int column = x > width / 2 ? 1 : 0;
  const int row_height = (height - 24) / 5;
  int row = 0;
  if (y > 11 && row_height > 0) row = (y - 12) / row_height;
  if (row > 4) row = 4;
  if (row < 0) row = 0;
  return column * 5 + row;
}

void border_style::parent_notify(int code) { control_common::notify_parent(parent, window, code); }

void border_style::repaint() {
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

void border_style::tool_tip_close() {
  if (tool_tip >= 0) tooltip::close(tool_tip);
  tool_tip = -1;
}

void border_style::mouse_move_region_change(int cell) {
  hover_cell = cell;
  dialog_strings::register_table();
  const char* text = support::load_module_string(dialog_module::instance(), FIRST_DESCRIPTION + cell);
  if (!text) {
    tool_tip_close();
    return;
  }
  if (tooltip::showing && tool_tip == TOOLTIP_ID) {
    tooltip::move();
    tooltip::set_message(text);
    return;
  }
  POINT at{};
  GetCursorPos(&at);
  tooltip::create(TOOLTIP_ID, text, POINT{at.x + 15, at.y + 25}, -1, -1, tooltip::NO_CAPTURE);
  tool_tip = TOOLTIP_ID;
}

LRESULT border_style::message(UINT m, WPARAM wparam, LPARAM lparam) {
  switch (m) {
    case BS_GET_STYLE: return HANDLED | (selected + 1);
    case BS_SET_COLOR:
      sample_color = static_cast<COLORREF>(lparam);
      repaint();
      return HANDLED;
    case BS_SET_STYLE:
      if (lparam >= 1 && lparam <= 10) selected = static_cast<int>(lparam) - 1;
      return HANDLED;
    case WM_SIZE: width = LOWORD(lparam), height = HIWORD(lparam); return 0;
    case WM_SETFONT:
      font = wparam ? reinterpret_cast<HFONT>(wparam) : control_common::default_font();
      if (lparam) repaint();
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font);
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS:
      focus = 1;
      repaint();
      if (style & 0x4000) parent_notify(1);
      return 0;
    case WM_KILLFOCUS:
      focus = 0;
      repaint();
      if (style & 0x4000) parent_notify(2);
      return 0;
    case WM_MOUSEMOVE: {
      if (!tracking) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
        TrackMouseEvent(&track);
        tracking = true;
      }
      int cell = mouse_translate_position(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
      if (cell != hover_cell) mouse_move_region_change(cell);
      return 0;
    }
    case WM_MOUSELEAVE:
      tracking = false;
      hover_cell = -1;
      tool_tip_close();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (GetFocus() != window) SetFocus(window);
      tool_tip_close();
      parent_notify(0);
      selected = mouse_translate_position(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
      repaint();
      return 0;
    }
    case WM_KEYDOWN: {
      const bool back = wparam == VK_LEFT || wparam == VK_UP, forward = wparam == VK_RIGHT || wparam == VK_DOWN;
      if ((back && selected == 0) || (forward && selected == 9)) return 0;
      if (back) --selected;
      if (forward) ++selected;
      repaint();
      parent_notify(0);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
      return control_common::paint_message(window, [&](HDC dc) { return paint_client(dc); });
    default: break;
  }
  return DefWindowProcA(window, m, wparam, lparam);
}

int border_style::paint_client(HDC target) {
  if (width <= 0 || height <= 0) return 0;
  control_common::paint_buffer buffer(target, width, height);
  if (!buffer.ok()) return ERROR_WINDOWS_API | static_cast<int>(GetLastError());
  HDC dc = buffer.dc;
  control_common::fill(dc, 0, 0, width, height, 0xFFFFFF);
  RECT frame{0, 0, width, height};
  control_support::draw_frame(dc, &frame, 0);
  HGDIOBJ old_font = SelectObject(dc, font);
  const int b = (width - 24) / 2, c = (height - 24) / 5;
  const int th = text_height(dc);
  static const char* const words[2] = {"None", "Hidden"};
  struct sample {
    int thickness;
    uint32_t mitre;
  };
  static const sample samples[8] = {{2, 0}, {1, 0}, {1, 0}, {3, 0}, {6, 0xA0}, {6, 0xA0}, {6, 0xA0}, {6, 0xA0}};
  for (int cell = 0; cell < 10; ++cell) {
    const int row = cell % 5, left = cell < 5 ? 12 : width - 12 - b + 4;
    const int top = 12 + row * c;
    if (cell < 2) {
      centred_text(dc, (b - 4) / 2 + 12, top + (c - th) / 2, words[cell], 0);
      continue;
    }
    const sample& s = samples[cell - 2];
    draw_border_line_s line{};
    line.hdc = dc;
    line.minimum = 1;
    line.color = sample_color;
    line.style = static_cast<int16_t>(cell + 1);
    line.width = static_cast<int16_t>(s.thickness);
    line.x = left;
    line.y = top + c / 2 + s.thickness / 2;
    line.rect_width = b - 4;
    line.rect_height = s.thickness;
    line.flags = DBL_SIDE_TOP | s.mitre;
    control_support::draw_border_line(&line);
  }
  const int row = selected % 5;
  const int left = selected < 5 ? 8 : width - 12 - (width - 24) / 2;
  const int right = selected < 5 ? (width - 24) / 2 + 8 + 4 : width - 12 + 4;
  const int top = row * c + 14, bottom = row * c + c + 10;
  if (focus) {
    RECT box{left, top, right, bottom};
    DrawFocusRect(dc, &box);
  } else {
    control_common::outline(dc, left, top, right - 1, bottom - 1, 0xFF4040);
  }
  SelectObject(dc, old_font);
  buffer.copy_to(target);
  return 0;
}
