// The caption tool group: its caption rectangle, painting and the frame's
// non-client messages.
#include "FrameWork/Frame/frame/ribbon_caption.h"

#include <algorithm>
#include <cstring>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The width of a caption button; the layer has no metric of its own for
// it, so the caption's height stands in.
int caption_button_width() {
  constexpr int SM_CXSIZE_INDEX = 30;
  int width = GetSystemMetrics(SM_CXSIZE_INDEX);
  return width ? width : GetSystemMetrics(SM_CYCAPTION);
}

}  // namespace

// The group has no tab, so the base class could not find a window for its tools; the tool_window
// override answers with frame_window, which stays null until paint_caption or handle_nc_message
// has run once.
caption_group::caption_group(ribbonmanager* m) : ribbon_group(nullptr, m) {
  left = 5;
  collapsed = 0;
}

// Only the window's size is used, so the result is relative to its top left corner. With a 16
// pixel icon, a border of 1 and a frame of 4, left is 16 + 2 + 4 = 22; the right side leaves room
// for three caption buttons.
RECT caption_group::caption_rect(HWND frame) {
  RECT w{};
  GetWindowRect(frame, &w);
  int width = w.right - w.left;
  RECT c;
  c.left = GetSystemMetrics(SM_CXSMICON) + 2 * GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXFRAME);
  c.right = width - 3 * caption_button_width() - 3 * GetSystemMetrics(SM_CXBORDER) - GetSystemMetrics(SM_CXFRAME);
  c.top = GetSystemMetrics(SM_CYFRAME);
  c.bottom = c.top + GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
  return c;
}

// Three cases. With a group of 100 and a title of 250, a caption of 300 is too narrow for both and
// the title starts at 102; one of 400 would centre it at 75, inside the group, so it is centred in
// the space beside the group, at 125; one of 800 centres it in the whole caption, at 275.
int caption_group::title_x(int G, int E, int T) {
  if (G < E + T) return E + 2;
  if (G / 2 - T / 2 < E) return E + (G - E - T) / 2;
  return (G - T) / 2;
}

bool caption_group::update_tools() {
  bool changed = false;
  // The loop does not stop at the first change, because each tool has to refresh its own state.
  for (int i = 0; i < tool_count; ++i)
    if (tools[i]->update_state()) changed = true;
  return changed;
}

int caption_group::paint_caption_into(HWND frame, HDC hdc) {
  theme* look = shared_theme();
  RECT c = caption_rect(frame);
  // Background: a gradient from the caption colour to its gradient colour.
  COLORREF from = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  COLORREF to = GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
  // Gradient vertices hold 16-bit colour channels, so each 8-bit value moves to the high byte:
  // 0x12 becomes 0x1200.
  TRIVERTEX v[2] = {{c.left, c.top, static_cast<uint16_t>(GetRValue(from) << 8),
                     static_cast<uint16_t>(GetGValue(from) << 8), static_cast<uint16_t>(GetBValue(from) << 8), 0},
                    {c.right, c.bottom, static_cast<uint16_t>(GetRValue(to) << 8),
                     static_cast<uint16_t>(GetGValue(to) << 8), static_cast<uint16_t>(GetBValue(to) << 8), 0}};
  GRADIENT_RECT mesh{0, 1};
  GradientFill(hdc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_H);

  // Saved before the clip is narrowed, so that RestoreDC below also takes back the clip, the text
  // colour and the background mode before the group is painted.
  int saved = SaveDC(hdc);
  // Keeps a long title from running over the caption buttons.
  IntersectClipRect(hdc, c.left, c.top, c.right, c.bottom);
  char title[256]{};
  GetWindowTextA(frame, title, sizeof title);
  HGDIOBJ old = SelectObject(hdc, look ? look->getfont(8) : GetStockObject(ANSI_VAR_FONT));
  SIZE extent{};
  // Must follow the font's selection, since the extent is measured with the font now in the device
  // context.
  GetTextExtentPoint32A(hdc, title, static_cast<int>(std::strlen(title)), &extent);
  int tx = c.left + title_x(c.right - c.left, width, extent.cx);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  // Centres the text vertically: a caption from 4 to 22 and text 16 high give 4 + (18 - 16) / 2 =
  // 5.
  int ty = c.top + (c.bottom - c.top - extent.cy) / 2;
  TextOutA(hdc, tx, ty, title, static_cast<int>(std::strlen(title)));
  SelectObject(hdc, old);
  RestoreDC(hdc, saved);

  if (active) {
    RECT g{c.left + 2, c.top, c.left + width + 2, c.bottom - 2};
    COLORREF top = look ? look->getsyscolor(105) : GetSysColor(COLOR_BTNFACE);
    COLORREF bottom = look ? look->getsyscolor(106) : GetSysColor(COLOR_BTNFACE);
    TRIVERTEX gv[2] = {{g.left, g.top, static_cast<uint16_t>(GetRValue(top) << 8),
                        static_cast<uint16_t>(GetGValue(top) << 8), static_cast<uint16_t>(GetBValue(top) << 8), 0},
                       {g.right, g.bottom, static_cast<uint16_t>(GetRValue(bottom) << 8),
                        static_cast<uint16_t>(GetGValue(bottom) << 8), static_cast<uint16_t>(GetBValue(bottom) << 8),
                        0}};
    GradientFill(hdc, gv, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
    HGDIOBJ old_pen = SelectObject(hdc, look ? look->getsyscolorpen(16) : GetStockObject(BLACK_PEN));
    // With a null brush RoundRect draws just the outline and leaves the gradient beneath it
    // visible.
    HGDIOBJ old_brush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
    RoundRect(hdc, g.left, g.top, g.right, g.bottom, 4, 4);
    // The pen this replaces is not kept; old_pen already holds the one to put back.
    SelectObject(hdc, look ? look->getsyscolorpen(103) : GetStockObject(WHITE_PEN));
    MoveToEx(hdc, g.left + 1, g.top + 2, nullptr);
    LineTo(hdc, g.left + 1, g.bottom - 2);
    MoveToEx(hdc, g.right - 2, g.top + 2, nullptr);
    LineTo(hdc, g.right - 2, g.bottom - 2);
    SelectObject(hdc, old_brush);
    SelectObject(hdc, old_pen);
    for (int i = 0; i < tool_count; ++i) tools[i]->paint(hdc);
  }
  return 0;
}

int caption_group::paint_caption(HWND frame, HRGN) {
  // The window manager draws the frame's real caption; there is no
  // non-client surface to draw over, so painting it is left to requests
  // that bring a device context (paint_caption_into).
  frame_window = frame;
  return 0;
}

int caption_group::handle_nc_message(HWND frame, unsigned message, WPARAM wparam, LPARAM lparam) {
  frame_window = frame;
  RECT w{};
  GetWindowRect(frame, &w);
  // Mouse messages of the non-client area carry screen coordinates. The casts to short keep the
  // sign on monitors left of or above the primary one: x = -100 in a window at -200 becomes 100.
  POINT p{static_cast<short>(LOWORD(lparam)) - w.left, static_cast<short>(HIWORD(lparam)) - w.top};
  switch (message) {
    case WM_NCPAINT: paint_caption(frame, reinterpret_cast<HRGN>(wparam)); return 0;
    case WM_NCACTIVATE: {
      LRESULT result = DefWindowProcA(frame, message, wparam, lparam);
      // Set before painting, as the active flag decides the colours and whether the group is
      // drawn.
      active = wparam ? 1 : 0;
      paint_caption(frame, nullptr);
      return static_cast<int>(result) | 0x20000000;
    }
    case WM_NCMOUSEMOVE: {
      if (!ribbonmanager::input_allowed()) return 0;
      // One tracking request lasts until the mouse leaves, so the flag keeps further moves from
      // asking again.
      if (!tracking) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_HOVER | TME_NONCLIENT, frame, RB_HOVER_TIME};
        TrackMouseEvent(&track);
        tracking = 1;
      }
      bool changed = false;
      // All tools see the move, so the one the mouse has just left can cool while another becomes
      // hot; a return of 0 means its look changed.
      for (int i = 0; i < tool_count; ++i)
        if (tools[i]->mouse_move(left, p) == 0) changed = true;
      if (changed) paint_caption(frame, nullptr);
      return 0;
    }
    case WM_NCMOUSELEAVE: {
      // The next move over the caption tracks again; a tool left hot is
      // cooled.
      tracking = 0;
      bool changed = false;
      for (int i = 0; i < tool_count; ++i)
        if (tools[i]->mouse_leave() == 0) changed = true;
      if (changed) paint_caption(frame, nullptr);
      return 0;
    }
    case WM_NCLBUTTONDOWN: {
      if (!ribbonmanager::input_allowed()) return ERROR_EOD;
      int top = GetSystemMetrics(SM_CYFRAME);
      // The press counts as the group's from x = 5 to width + 5, within the caption's height.
      // Elsewhere ERROR_EOD tells the caller that it was not taken.
      if (p.x > 4 && p.x <= width + 5 && p.y > top &&
          p.y < top + GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYCAPTION)) {
        click(p.x, p);
        return 0;
      }
      paint_caption(frame, nullptr);
      return ERROR_EOD;
    }
    default: return 0;
  }
}
