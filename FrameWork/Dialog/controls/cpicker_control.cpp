/*
 * Runs a window that shows two overlapping colour swatches with a swap and a reset icon, and lets
 * the user change the colours with the mouse. Messages enter through `procedure`, which finds the
 * window's record and hands painting, hovering and pressing to the helpers. The record's
 * rectangles serve both drawing and hit testing, and its state bits say which part is hot or
 * pressed. A press runs its own message loop until release, and only then are the colours changed
 * and the parent notified. WM_CREATE has to succeed first, because without a record messages get
 * default handling.
 */
#include "FrameWork/Dialog/controls/cpicker_control.h"

#include <utility>

#include "FrameWork/Dialog/controls/color_mixer.h"
#include "FrameWork/Dialog/controls/tooltip.h"
#include "FrameWork/Dialog/grid/dialog_templates.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/theme.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The colour mixer with its name field disabled, from the swatch's colour.
int mixer_chooser(HWND, uint32_t* colour) {
  // A negative result is an error and leaves *colour alone; otherwise the low 24 bits are the
  // chosen colour.
  const int result = color_mixer::dialog(dialog_templates::module(), "ACT02Dlg", *colour);
  if (result < 0) return result;
  *colour = static_cast<uint32_t>(result) & 0xFFFFFF;
  return 0;
}

// One chooser serves every picker in the process. It is never null, because `set_colour_chooser`
// turns null into the mixer, so `choose` calls it without a test.
cpicker_control::colour_chooser chooser = mixer_chooser;

// The hot bits (0x10E together) and the pressed bits (0x270) do not overlap, so each group can be
// cleared in the shared state word without touching the other.
constexpr uint32_t HOT_MASK = cpicker_control::HOT_FOREGROUND | cpicker_control::HOT_BACKGROUND |
                              cpicker_control::HOT_SWAP | cpicker_control::HOT_DEFAULT;
constexpr uint32_t PRESSED_MASK = cpicker_control::PRESSED_FOREGROUND | cpicker_control::PRESSED_BACKGROUND |
                                  cpicker_control::PRESSED_SWAP | cpicker_control::PRESSED_DEFAULT;

// The words are read as signed because, under capture, the mouse may be left of or above the
// window: a low word of 0xFFFB is -5, not 65531.
POINT point_of(LPARAM lparam) { return {static_cast<int16_t>(LOWORD(lparam)), static_cast<int16_t>(HIWORD(lparam))}; }

// The part under a point, as its hot flag (0 for none); the foreground
// swatch wins where the swatches overlap.
uint32_t part_at(const cpicker_control_s* r, POINT at) {
  // The order of the tests settles overlaps. With the rectangles set at creation, the point (30,
  // 30) lies in both swatches and counts as foreground.
  if (PtInRect(&r->foreground_rect, at)) return cpicker_control::HOT_FOREGROUND;
  if (r->single) return 0;
  if (PtInRect(&r->background_rect, at)) return cpicker_control::HOT_BACKGROUND;
  if (PtInRect(&r->swap_rect, at)) return cpicker_control::HOT_SWAP;
  if (PtInRect(&r->default_rect, at)) return cpicker_control::HOT_DEFAULT;
  return 0;
}

// No part (0) maps to 0, so a press on empty space carries no pressed bit.
uint32_t pressed_of(uint32_t hot) {
  switch (hot) {
    case cpicker_control::HOT_FOREGROUND: return cpicker_control::PRESSED_FOREGROUND;
    case cpicker_control::HOT_BACKGROUND: return cpicker_control::PRESSED_BACKGROUND;
    case cpicker_control::HOT_SWAP: return cpicker_control::PRESSED_SWAP;
    case cpicker_control::HOT_DEFAULT: return cpicker_control::PRESSED_DEFAULT;
    default: return 0;
  }
}

uint32_t hot_of(uint32_t pressed) {
  switch (pressed) {
    case cpicker_control::PRESSED_FOREGROUND: return cpicker_control::HOT_FOREGROUND;
    case cpicker_control::PRESSED_BACKGROUND: return cpicker_control::HOT_BACKGROUND;
    case cpicker_control::PRESSED_SWAP: return cpicker_control::HOT_SWAP;
    case cpicker_control::PRESSED_DEFAULT: return cpicker_control::HOT_DEFAULT;
    default: return 0;
  }
}

// Any other value, 0 included, gets the default icon's rectangle, so callers test `pressed` before
// they ask.
const RECT& rect_of(const cpicker_control_s* r, uint32_t pressed) {
  switch (pressed) {
    case cpicker_control::PRESSED_FOREGROUND: return r->foreground_rect;
    case cpicker_control::PRESSED_BACKGROUND: return r->background_rect;
    case cpicker_control::PRESSED_SWAP: return r->swap_rect;
    default: return r->default_rect;
  }
}

bool notifies(const cpicker_control_s* r) { return (r->common.style & BS_NOTIFY) != 0; }

void set_rect(RECT* rect, int left, int top, int right, int bottom) { *rect = {left, top, right, bottom}; }

void frame_swatch(HDC dc, const RECT& rect, COLORREF fill, HPEN outline, HPEN inner) {
  HBRUSH brush = CreateSolidBrush(fill);
  HGDIOBJ old_pen = SelectObject(dc, outline);
  HGDIOBJ old_brush = SelectObject(dc, brush);
  Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
  SelectObject(dc, inner);
  // The hollow brush keeps the second, one pixel smaller rectangle from painting over the fill.
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
  // Brush and pen are put back before the brush is deleted, since a selected object cannot be.
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(brush);
}

void paint(cpicker_control_s* r) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(r->common.window, &ps);
  // In tool mode the parts follow the client width at each paint, so hit tests use the rectangles
  // of the latest paint.
  if (r->common.tool_mode) cpicker_control::layout(r, r->common.client.right - r->common.client.left);
  ribbon_control::paint_background(&r->common, dc);
  theme* shared = shared_theme();
  const bool disabled = (r->common.state & ribbon_control::DISABLED) != 0;
  const bool dark = shared && shared->islightondark();
  HPEN grey = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT));
  HPEN white = static_cast<HPEN>(GetStockObject(WHITE_PEN));
  HPEN black = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  // Two contrasting lines keep a swatch visible whatever its colour: the outer one contrasts with
  // the theme's background, the inner one with the outer. A disabled control uses grey for both.
  HPEN outline = disabled ? grey : dark ? white : black;
  HPEN inner = disabled ? grey : dark ? black : white;
  const COLORREF disabled_fill = GetSysColor(COLOR_GRAYTEXT);
  // The background swatch goes first so that the foreground one covers the overlap, matching the
  // order in `part_at`.
  if (!r->single) frame_swatch(dc, r->background_rect, disabled ? disabled_fill : r->colours[1], outline, inner);
  frame_swatch(dc, r->foreground_rect, disabled ? disabled_fill : r->colours[0], outline, inner);
  if (!r->single) {
    const int l = r->swap_rect.left, t = r->swap_rect.top;
    if (r->common.tool_mode && shared && (r->common.state & (cpicker_control::HOT_SWAP | cpicker_control::PRESSED_SWAP)))
      shared->draw_hotlight(dc, r->swap_rect, 0, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR);
    HGDIOBJ old = SelectObject(dc, outline);
    // A bent arrow with two heads, one pointing left and one down. LineTo leaves out its end
    // point, so the stroke from t + 5 to t + 8 covers t + 5 to t + 7 and is centred on the shaft
    // at t + 6.
    const int segments[6][4] = {{l + 4, t + 5, l + 4, t + 8},   {l + 5, t + 4, l + 5, t + 9},
                                {l + 3, t + 6, l + 9, t + 6},   {l + 8, t + 11, l + 11, t + 11},
                                {l + 7, t + 10, l + 12, t + 10}, {l + 9, t + 12, l + 9, t + 6}};
    for (const auto& s : segments) {
      MoveToEx(dc, s[0], s[1], nullptr);
      LineTo(dc, s[2], s[3]);
    }
    const RECT& d = r->default_rect;
    // The black square is filled last and covers part of the white one, showing the colours the
    // icon restores. For the rectangle 2, 39, 17, 54 white spans x 6 to 15 and black x 4 to 12.
    RECT back{d.left + 4, d.top + 4, d.right - 2, d.bottom - 2}, front{d.left + 2, d.top + 2, d.right - 5, d.bottom - 5};
    FillRect(dc, &back, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FillRect(dc, &front, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectObject(dc, old);
  }
  // Only the grey pen was created here; the others are stock objects and are not deleted. It is no
  // longer selected by now.
  DeleteObject(grey);
  EndPaint(r->common.window, &ps);
}

LRESULT create_picker(HWND window, const CREATESTRUCTA* create) {
  auto* r = ribbon_control::attach<cpicker_control_s>(window, create, "CPickerControlProc", "cpicker_control::wm_create");
  // Answering -1 to WM_CREATE makes the window's creation fail.
  if (!r) return -1;
  // These fixed places equal what `layout` gives for a width of 63; outside tool mode they are not
  // recomputed.
  set_rect(&r->foreground_rect, 2, 2, 38, 38);
  set_rect(&r->background_rect, 20, 20, 56, 56);
  set_rect(&r->swap_rect, 40, 3, 55, 18);
  set_rect(&r->default_rect, 2, 39, 17, 54);
  return 0;
}

// Asks for a new colour for one swatch: 0 when it changed.
int choose(cpicker_control_s* r, int which) {
  // The chooser works on a copy, so a cancel or an error leaves the swatch's colour as it was.
  uint32_t colour = r->colours[which];
  int result = chooser(r->common.window, &colour);
  // A result of 2 is a cancel, the value of IDCANCEL; it must not pass for a change, as `act`
  // tests for 0.
  if (result < 0 || result == 2) return result < 0 ? result : ERROR_CANCEL;
  r->colours[which] = colour;
  return 0;
}

void act(cpicker_control_s* r, uint32_t pressed) {
  switch (pressed) {
    case cpicker_control::PRESSED_BACKGROUND:
    case cpicker_control::PRESSED_FOREGROUND:
      // Code 0 tells the parent that the colours changed. A cancelled choice sends only the
      // unpushed code, and only with BS_NOTIFY; swap and default send 0 first and then that code.
      if (choose(r, pressed == cpicker_control::PRESSED_BACKGROUND ? 1 : 0) == 0)
        ribbon_control::notify(&r->common, 0);
      else if (notifies(r))
        ribbon_control::notify(&r->common, cpicker_control::BN_UNPUSHED_CODE);
      break;
    case cpicker_control::PRESSED_SWAP:
      std::swap(r->colours[0], r->colours[1]);
      ribbon_control::notify(&r->common, 0);
      if (notifies(r)) ribbon_control::notify(&r->common, cpicker_control::BN_UNPUSHED_CODE);
      break;
    case cpicker_control::PRESSED_DEFAULT:
      r->colours[0] = 0;
      r->colours[1] = 0xFFFFFF;
      ribbon_control::notify(&r->common, 0);
      if (notifies(r)) ribbon_control::notify(&r->common, cpicker_control::BN_UNPUSHED_CODE);
      break;
    default: break;
  }
}

// The press: the part under the mouse shows pressed while the mouse stays
// on it; the loop ends at the button's release (or WM_CLOSE), and the part
// acts when released over it.
void press(cpicker_control_s* r, LPARAM position) {
  HWND window = r->common.window;
  r->common.state &= ~HOT_MASK;
  // May be 0 when no part is hit; the loop below still runs to the release, but nothing is tracked
  // and nothing acts.
  const uint32_t pressed = pressed_of(part_at(r, point_of(position)));
  r->common.state |= pressed;
  if (notifies(r)) ribbon_control::notify(&r->common, cpicker_control::BN_PUSHED_CODE);
  InvalidateRect(window, nullptr, FALSE);
  // Capture brings in the moves and the release even when the mouse has left the window; the loop
  // relies on this to end.
  SetCapture(window);
  bool released_inside = false;
  for (MSG m{}; GetMessageA(&m, nullptr, 0, 0) > 0;) {
    // Messages other than mouse messages are still dispatched, so painting and timers go on during
    // the press.
    if (m.message < WM_MOUSEFIRST || m.message > WM_MOUSELAST) {
      if (m.message == WM_CLOSE) break;
      TranslateMessage(&m);
      DispatchMessageA(&m);
      // A dispatched message may have destroyed the window, and WM_NCDESTROY releases the record,
      // so `r` must not be touched any more.
      if (!IsWindow(window)) return;
      continue;
    }
    // Mouse messages for other windows are dropped while the press lasts.
    if (m.hwnd != window) continue;
    if (m.message == WM_LBUTTONUP) {
      released_inside = pressed && PtInRect(&rect_of(r, pressed), point_of(m.lParam));
      break;
    }
    if (m.message == WM_MOUSEMOVE && pressed) {
      const bool inside = PtInRect(&rect_of(r, pressed), point_of(m.lParam));
      r->common.state &= ~(HOT_MASK | PRESSED_MASK);
      // Dragging off the part turns pressed into hot, and dragging back restores pressed, so the
      // look shows whether a release would act.
      r->common.state |= inside ? pressed : hot_of(pressed);
      InvalidateRect(window, nullptr, FALSE);
    }
  }
  ReleaseCapture();
  // Capture and state bits are cleared before acting, because `act` may open a dialog that needs
  // the mouse and leaves this window on show.
  r->common.state &= ~(HOT_MASK | PRESSED_MASK);
  if (released_inside) act(r, pressed);
  InvalidateRect(window, nullptr, FALSE);
}

void mouse_move(cpicker_control_s* r, LPARAM position) {
  const uint32_t hot = part_at(r, point_of(position));
  // Repaints only when the part under the mouse changes, not at each move.
  if ((r->common.state & HOT_MASK) != hot) {
    r->common.state = (r->common.state & ~HOT_MASK) | hot;
    InvalidateRect(r->common.window, nullptr, FALSE);
  }
  ribbon_control::mouse_move(&r->common, position, r->common.tool_mode != 0);
}

}  // namespace

void cpicker_control::set_colour_chooser(colour_chooser chosen) { chooser = chosen ? chosen : mixer_chooser; }

cpicker_control_s* cpicker_control::record(HWND window) {
  return static_cast<cpicker_control_s*>(wfc::get_window_user_pointer(window));
}

// Both swatches are squares of w - 27 pixels, the second 18 further right and down; both icons are
// 15 by 15. A width of 63 gives a foreground from 2 to 38 and a background from 20 to 56.
void cpicker_control::layout(cpicker_control_s* r, int w) {
  set_rect(&r->foreground_rect, 2, 2, w - 25, w - 25);
  set_rect(&r->background_rect, 20, 20, w - 7, w - 7);
  set_rect(&r->swap_rect, w - 23, 3, w - 8, 18);
  set_rect(&r->default_rect, 2, w - 24, 17, w - 9);
}

LRESULT cpicker_control::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Creation comes before the record lookup, since the record is only made here.
  if (message == WM_CREATE) return create_picker(window, reinterpret_cast<const CREATESTRUCTA*>(lparam));
  cpicker_control_s* r = cpicker_control::record(window);
  if (!r) return DefWindowProcA(window, message, wparam, lparam);
  const bool enabled = !(r->common.state & ribbon_control::DISABLED);
  switch (message) {
    case WM_NCDESTROY:
      // The record is gone after this, so the default handling gets only the message's own values.
      ribbon_control::release(window, r);
      return DefWindowProcA(window, message, wparam, lparam);
    case WM_PAINT: paint(r); return 0;
    // Claims the background as erased; `paint` draws it itself, which avoids a flicker between the
    // two.
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEMOVE:
      if (enabled) mouse_move(r, lparam);
      return 0;
    case WM_MOUSELEAVE:
      r->common.state &= ~HOT_MASK;
      ribbon_control::mouse_leave(&r->common, r->common.tool_mode != 0);
      return 0;
    case WM_LBUTTONDOWN:
      if (enabled) press(r, lparam);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (enabled && notifies(r)) ribbon_control::notify(&r->common, BN_DOUBLECLICKED);
      return 0;
    case WM_ENABLE: ribbon_control::enable(&r->common, wparam != 0, nullptr); return 0;
    case ribbon_control::TOOL_MODE: return ribbon_control::enter_tool_mode(&r->common, lparam);
    case ribbon_control::SET_VALUE: {
      const auto* given = reinterpret_cast<const uint32_t*>(wparam);
      // Eight bytes are the two colours, foreground then background; a pointer that fails the
      // check changes nothing.
      if (!ribbon_control::readable(given, 8)) return 0;
      if (given[0] != r->colours[0] || given[1] != r->colours[1]) {
        r->colours[0] = given[0];
        r->colours[1] = given[1];
        InvalidateRect(window, nullptr, TRUE);
      }
      return 0;
    }
    // The answer points into the live record: it shows later changes and ends with the window.
    case ribbon_control::GET_VALUE: return reinterpret_cast<LRESULT>(r->colours);
    case ribbon_control::SINGLE_COLOUR:
      // No message handled here switches back to two colours.
      r->single = 1;
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    default: return DefWindowProcA(window, message, wparam, lparam);
  }
}
