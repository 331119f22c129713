// A dock's fake caption: its title in the active or inactive look, the close
// and hide buttons with their hot and pressed looks, and the hover tracking
// that lights the buttons.
#include <cstring>

#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Frame/views/mdi_container.h"
#include "FrameWork/Frame/views/mdi_look.h"
#include "FrameWork/Frame/views/mdi_support.h"
#include "FrameWork/Support/ui/theme.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/window.h"

using namespace win;
using mdi_support::line;

namespace {

// The caption is a child window that keeps no state of its own: the hot and pressed flags live in
// the container reached through its user pointer. Hovering compares the pointer with the button
// boxes, stores changed flags and repaints at once; painting reads the flags back. Both get the
// boxes from the same two functions, so what is drawn and what reacts stay in step. A caption
// whose container cannot be confirmed by lookup is painted without title and buttons and ignores
// hovering.
mdi_container* owner_of(HWND caption) {
  auto* c = static_cast<mdi_container*>(wfc::get_window_user_pointer(caption));
  return c && mdi_container::lookup(c->hwnd) == c ? c : nullptr;
}

// Both boxes are measured from the right edge. In a client area 200 wide, close spans 177 to 199
// and hide 154 to 176; right edges are exclusive, so column 176 between them belongs to neither.
RECT close_box(const RECT& r) { return RECT{r.right - 23, r.top, r.right - 1, r.bottom - 1}; }
RECT hide_box(const RECT& r) { return RECT{r.right - 46, r.top, r.right - 24, r.bottom - 1}; }

// Pressed wins over hot. With neither, or without a theme, nothing is drawn and the caption's
// background shows through.
void button_look(HDC dc, RECT box, bool hot, bool pressed) {
  theme* look = shared_theme();
  if (!look) return;
  if (pressed)
    look->draw_pushed(dc, box, 0, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR);
  else if (hot)
    look->draw_hotlight(dc, box, 0, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR);
}


void paint_close(mdi_container* c, HDC dc, const RECT& r) {
  RECT box = close_box(r);
  button_look(dc, box, c->close_hot && !c->close_pressed, c->close_pressed != 0);
  RECT x{box.left + 7, box.top + 6, box.right - 7, box.bottom - 5};
  theme* look = shared_theme();
  // Stock pens are not deleted; selecting the old one back is all the clean-up needed.
  HGDIOBJ old = SelectObject(dc, GetStockObject(look && look->islightondark() ? WHITE_PEN : BLACK_PEN));
  // Each diagonal is drawn twice, one pixel apart, to thicken it.
  line(dc, x.left, x.top, x.right + 1, x.bottom + 1), line(dc, x.left + 1, x.top, x.right + 2, x.bottom + 1);
  line(dc, x.left, x.bottom, x.right + 1, x.top - 1), line(dc, x.left + 1, x.bottom, x.right + 2, x.top - 1);
  SelectObject(dc, old);
}

// Two triangles pointing toward the dock's own edge.
void paint_hide(mdi_container* c, HDC dc, const RECT& r) {
  RECT box = hide_box(r);
  button_look(dc, box, c->hide_hot && !c->hide_pressed, c->hide_pressed != 0);
  bool across = (c->flags & (MDI_DOCK_TOP | MDI_DOCK_BOTTOM)) != 0;
  // The glyph's margins are swapped with the dock's side so that the pair of triangles lies along
  // the direction in which it points.
  RECT in = across ? RECT{box.left + 7, box.top + 3, box.right - 7, box.bottom - 2}
                   : RECT{box.left + 4, box.top + 6, box.right - 4, box.bottom - 5};
  HGDIOBJ old_brush = SelectObject(dc, mdi_look::brush(COLOR_BTNTEXT));
  HGDIOBJ old_pen = SelectObject(dc, mdi_look::pen(COLOR_BTNTEXT));
  // The midpoint splits the glyph into two halves, one triangle each. In a box of 154 to 176 by 0
  // to 19 on a right dock, the area is 158 to 172 by 6 to 14, and the first triangle has its base
  // at x 158 and its tip at (165, 10).
  int mx = (in.left + in.right) / 2, my = (in.top + in.bottom) / 2;
  for (int half = 0; half < 2; half++) {
    POINT p[3];
    if (across) {
      int top = half ? my : in.top, bottom = half ? in.bottom : my;
      bool down = (c->flags & MDI_DOCK_BOTTOM) != 0;
      p[0] = {in.left, down ? top : bottom}, p[1] = {in.right, down ? top : bottom}, p[2] = {mx, down ? bottom : top};
    } else {
      int left = half ? mx : in.left, right = half ? in.right : mx;
      bool toward_right = (c->flags & MDI_DOCK_RIGHT) != 0;
      p[0] = {toward_right ? left : right, in.top}, p[1] = {toward_right ? left : right, in.bottom},
      p[2] = {toward_right ? right : left, my};
    }
    Polygon(dc, p, 3);
  }
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
}

// A top-to-bottom blend, one line per row.
void vertical_gradient(HDC dc, const RECT& r, COLORREF from, COLORREF to) {
  // Each colour channel moves linearly from the first row to the last: from 200 to 100 over 21
  // rows, row 10 gets 150 and row 20 gets 100. A single row divides by 1 and takes the starting
  // colour.
  int rows = r.bottom - r.top;
  for (int y = 0; y < rows; y++) {
    auto mix = [&](int shift) {
      int a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
      return a + (b - a) * y / (rows > 1 ? rows - 1 : 1);
    };
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(mix(0), mix(8), mix(16)));
    HGDIOBJ old = SelectObject(dc, pen);
    line(dc, r.left, r.top + y, r.right, r.top + y);
    // The pen must leave the device context before DeleteObject, or one pen per row could be left
    // behind.
    SelectObject(dc, old);
    DeleteObject(pen);
  }
}

}  // namespace

int mdi_fake_caption_paint(HWND caption) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(caption, &ps);
  if (!dc) return -1;
  RECT r{};
  GetClientRect(caption, &r);
  mdi_container* c = owner_of(caption);
  frame_window_s* frame = static_cast<frame_window_s*>(frame_module::app()->frame);
  theme* look = shared_theme();
  // The dock looks active when the frame's active view is this container's own window.
  if (c && frame && frame->active_view == c->hwnd) {
    // Without a theme there is no gradient, and this white fill stays as the background.
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (look) vertical_gradient(dc, r, look->getsyscolor(104), look->getsyscolor(101));
  } else {
    FillRect(dc, &r, mdi_look::brush(106));
  }
  HGDIOBJ old_pen = SelectObject(dc, mdi_look::pen(16));
  line(dc, r.left, r.top, r.right, r.top);
  line(dc, r.left, r.bottom - 1, r.right, r.bottom - 1);
  SelectObject(dc, old_pen);
  if (c) {
    char text[256] = {};
    // The buffer holds 255 bytes and the closing zero, so a longer title is cut.
    GetWindowTextA(c->hwnd, text, sizeof text);
    // Keeps the text from painting its own background over the gradient.
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, mdi_look::font(0));
    SetTextColor(dc, mdi_look::colour(COLOR_BTNTEXT));
    RECT text_box{r.left + 5, r.top + 4, r.right, r.bottom};
    DrawTextA(dc, text, -1, &text_box, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    paint_close(c, dc, r);
    paint_hide(c, dc, r);
  }
  EndPaint(caption, &ps);
  return 0;
}

// Hover: the buttons light while the pointer is over them.
int mdi_fake_caption_hover(HWND caption, LPARAM lparam, bool leaving) {
  mdi_container* c = owner_of(caption);
  if (!c) return 0;
  if (leaving) {
    TRACKMOUSEEVENT cancel{24, TME_CANCEL | TME_LEAVE, caption, 0};
    TrackMouseEvent(&cancel);
    // Clearing the flags lets the next pointer movement start tracking again.
    c->caption_tme = TRACKMOUSEEVENT{24, 0, nullptr, 0};
    // Repaints only if a button was lit, since otherwise leaving changes nothing on screen.
    if (c->close_hot || c->hide_hot) {
      c->close_hot = c->hide_hot = 0;
      InvalidateRect(caption, nullptr, FALSE), UpdateWindow(caption);
    }
    return 0;
  }
  // Without an active window on this thread the buttons do not light up.
  if (!GetActiveWindow()) return 0;
  // Tracking ends once the leave message has been delivered, so non-zero flags mean that a request
  // was made and not yet cleared by the leaving branch.
  if (!c->caption_tme.dwFlags) {
    c->caption_tme = TRACKMOUSEEVENT{24, TME_HOVER | TME_LEAVE, caption, 0};
    TrackMouseEvent(&c->caption_tme);
  }
  RECT r{};
  GetClientRect(caption, &r);
  POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  RECT cb = close_box(r), hb = hide_box(r);
  uint32_t close_now = PtInRect(&cb, p) ? 1 : 0, hide_now = PtInRect(&hb, p) ? 1 : 0;
  // The caption is repainted when a button's state changes, not on each movement inside the same
  // box.
  if (close_now != c->close_hot || hide_now != c->hide_hot) {
    c->close_hot = close_now, c->hide_hot = hide_now;
    InvalidateRect(caption, nullptr, FALSE), UpdateWindow(caption);
  }
  return 0;
}
