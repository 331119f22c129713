// Track bars (sliders): range, position, selection range, tick marks, the
// thumb, buddy windows and tooltip settings. Keys, clicks on the channel and
// thumb drags report to the parent as WM_HSCROLL or WM_VSCROLL; the control
// draws itself in the classic look from one layout that also answers the
// rectangle and tick-position messages.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "Platform/win/controls_detail.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace win::detail {

namespace {

// Ticks a control keeps at most (frequency ticks of a wide range included):
// a range set by TBM_SETRANGE never needs more.
constexpr size_t MAX_TICKS = 65536;

// Per-window state. The message handlers keep min <= pos <= max, which std::clamp and the pixel
// conversions depend on. The selection is not held to the range.
struct trackbar_state : handle_object {
  int min = 0;
  int max = 100;
  int pos = 0;
  int line = 1;
  int page = 20;
  // The distance between automatic ticks in positions; 0 or less makes none.
  int tic_frequency = 1;
  int sel_start = 0;
  int sel_end = 0;
  // Positions are signed but stored as DWORD, so the code casts them back to int before comparing
  // or drawing.
  std::vector<DWORD> tics;  // the ticks between the ends, in order; TBM_GETPTICS hands them out
  int thumb_length = 0;     // set by TBM_SETTHUMBLENGTH; 0: from the control's size
  HWND buddy_before = nullptr;  // left or top
  HWND buddy_after = nullptr;   // right or bottom
  HWND tooltips = nullptr;
  int tip_side = TBTS_TOP;
  bool dragging = false;
  int drag_offset = 0;  // from the thumb's centre to the point that was grabbed
};

// Where everything lies, along the control's axis ("along") and across it.
struct trackbar_layout {
  bool vertical = false;
  int thumb_length = 0;  // across
  int thumb_width = 0;   // along
  int first = 0;         // the thumb centre's pixel at the range minimum
  int last = 0;          // and at the maximum
  int centre = 0;        // the channel's middle line across
  RECT channel{};
};

int effective_thumb_length(HWND hwnd, const trackbar_state& s, int thickness) {
  // The programmed length counts just with TBS_FIXEDLENGTH and is held between 4 and 512.
  if ((window_style(hwnd) & TBS_FIXEDLENGTH) && s.thumb_length > 0) return std::clamp(s.thumb_length, 4, 512);
  // Follows the control's thickness: 24 gives 14, 30 or more stops at 18, and 18 or less gives 8.
  return std::clamp(thickness - 10, 8, 18);
}

// Computes the whole geometry from the client size, the style and the thumb length. Painting,
// mouse handling and the rectangle messages all call it, so they agree without any stored layout.
trackbar_layout layout_of(HWND hwnd, const trackbar_state& s) {
  trackbar_layout l;
  uint32_t style = window_style(hwnd);
  l.vertical = style & TBS_VERT;
  RECT client;
  GetClientRect(hwnd, &client);
  int length = l.vertical ? client.bottom : client.right;
  int thickness = l.vertical ? client.right : client.bottom;
  l.thumb_length = effective_thumb_length(hwnd, s, thickness);
  // A thumb 18 long is 10 wide; short thumbs stay at least 5 wide.
  l.thumb_width = std::max(l.thumb_length / 2 + 1, 5);
  // Keeps the whole thumb inside the client area at both ends. With a thumb 10 wide the margin is
  // 9, so in a control 200 long the centre travels from 9 to 190.
  int margin = l.thumb_width / 2 + 4;
  l.first = margin;
  // In a control too short for both margins, the travel shrinks to nothing instead of going
  // negative.
  l.last = std::max(length - margin - 1, margin);
  // One row of ticks (3 pixels and a gap of 2) beside the thumb, on the
  // side the style names; the thumb and its ticks are centred together.
  bool ticks_one_side = !(style & (TBS_NOTICKS | TBS_BOTH));
  int block = l.thumb_length + (ticks_one_side ? 5 : 0);
  // With thickness 30 and a thumb of 18, the block is 23 and starts at 3, which puts the centre at
  // 12. With TBS_TOP the ticks come first, so the thumb starts at 8 and the centre is 17.
  int start = (thickness - block) / 2 + (ticks_one_side && (style & TBS_TOP) ? 5 : 0);
  l.centre = start + l.thumb_length / 2;
  l.channel = l.vertical ? RECT{l.centre - 2, l.first - 2, l.centre + 2, l.last + 3}
                         : RECT{l.first - 2, l.centre - 2, l.last + 3, l.centre + 2};
  return l;
}

int pixel_of(const trackbar_layout& l, const trackbar_state& s, int64_t position) {
  // Widened to 64 bits because max - min can exceed an int. At least 1, so an empty range does not
  // divide by zero.
  int64_t span = std::max(int64_t{s.max} - s.min, int64_t{1});
  // Positions outside the range land on its ends; a selection set beyond the range is drawn
  // correctly through this.
  int64_t offset = std::clamp(position - s.min, int64_t{0}, span);
  // With travel from 9 to 190 and a range of 0 to 100, position 50 gives 9 + 181 * 50 / 100 = 99,
  // rounded down.
  return l.first + static_cast<int>((int64_t{l.last} - l.first) * offset / span);
}

int position_of(const trackbar_layout& l, const trackbar_state& s, int pixel) {
  int64_t travel = std::max(l.last - l.first, 1);
  int64_t span = int64_t{s.max} - s.min;
  int64_t offset = std::clamp<int64_t>(pixel - l.first, 0, travel);
  // The inverse of pixel_of. Adding half the travel rounds to the nearest position: pixel 99 is
  // offset 90, and (100 * 90 + 90) / 181 gives 50 again.
  return static_cast<int>(s.min + (span * offset + travel / 2) / travel);
}

RECT thumb_rect(const trackbar_layout& l, const trackbar_state& s) {
  // The thumb is centred on its position: a width of 10 at pixel 99 starts at 94.
  int at = pixel_of(l, s, s.pos) - l.thumb_width / 2;
  int across = l.centre - l.thumb_length / 2;
  return l.vertical ? RECT{across, at, across + l.thumb_length, at + l.thumb_width}
                    : RECT{at, across, at + l.thumb_width, across + l.thumb_length};
}

// Frequency ticks of TBS_AUTOTICKS, made again whenever the range or the
// frequency changes (the programmed ones go with them, as on Windows).
void make_auto_ticks(HWND hwnd, trackbar_state& s) {
  // Without the style, ticks added by TBM_SETTIC survive a change of the range.
  if (!(window_style(hwnd) & TBS_AUTOTICKS)) return;
  s.tics.clear();
  if (s.tic_frequency <= 0) return;
  // Leaves out both ends, which are drawn separately: 0 to 100 with frequency 25 gives 25, 50 and
  // 75. The 64-bit counter can step past a maximum near the int limit without overflowing.
  for (int64_t at = int64_t{s.min} + s.tic_frequency; at < s.max && s.tics.size() < MAX_TICKS; at += s.tic_frequency)
    s.tics.push_back(static_cast<DWORD>(static_cast<int>(at)));
}

// Keeps the list sorted and free of duplicates, which paint_ticks and the tick messages build on.
// Adding a tick that is already there succeeds without a change, even when the list is full.
bool add_tick(trackbar_state& s, int position) {
  if (position < s.min || position > s.max) return false;
  // Compares as int; as DWORD, negative positions would sort after the positive ones.
  auto at = std::lower_bound(s.tics.begin(), s.tics.end(), position,
                             [](DWORD tick, int value) { return static_cast<int>(tick) < value; });
  if (at != s.tics.end() && static_cast<int>(*at) == position) return true;
  if (s.tics.size() >= MAX_TICKS) return false;
  s.tics.insert(at, static_cast<DWORD>(position));
  return true;
}

// For messages whose wParam says whether to repaint.
void redraw(HWND hwnd, WPARAM yes) {
  if (yes) InvalidateRect(hwnd, nullptr, TRUE);
}

// Puts the buddy windows beside the control: before it (left or top) and
// after it (right or bottom), centred across.
void place_buddies(HWND hwnd, const trackbar_state& s) {
  RECT self;
  GetWindowRect(hwnd, &self);
  bool vertical = window_style(hwnd) & TBS_VERT;
  for (HWND buddy : {s.buddy_before, s.buddy_after}) {
    // The buddies are separate windows that may have been destroyed since they were set.
    if (!buddy || !IsWindow(buddy)) continue;
    RECT box;
    GetWindowRect(buddy, &box);
    int width = box.right - box.left, height = box.bottom - box.top;
    POINT at;
    if (vertical) {
      at.x = self.left + (self.right - self.left - width) / 2;
      // Worked out in screen coordinates: the buddy before ends where the control starts, and the
      // one after starts where it ends.
      at.y = buddy == s.buddy_before ? self.top - height : self.bottom;
    } else {
      at.x = buddy == s.buddy_before ? self.left - width : self.right;
      at.y = self.top + (self.bottom - self.top - height) / 2;
    }
    // SetWindowPos expects a child's position relative to its parent, so the screen point is
    // converted.
    if (HWND parent = GetParent(buddy)) ScreenToClient(parent, &at);
    SetWindowPos(buddy, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// The common path for keys and channel clicks. The target is 64 bits wide because pos plus a large
// step could overflow an int before the clamp. The parent is notified even when the position stays
// the same, as with a key press at the end of the range.
void track_changed(HWND hwnd, trackbar_state& s, int64_t to, UINT code) {
  int before = s.pos;
  s.pos = static_cast<int>(std::clamp<int64_t>(to, s.min, s.max));
  if (s.pos != before) InvalidateRect(hwnd, nullptr, TRUE);
  bool vertical = window_style(hwnd) & TBS_VERT;
  notify_scroll(hwnd, vertical, code, 0);
  notify_scroll(hwnd, vertical, TB_ENDTRACK, 0);
}

void end_drag(HWND hwnd, trackbar_state& s) {
  if (!s.dragging) return;
  // Cleared before anything is sent, so a second call ends at the test above and the parent gets
  // one TB_ENDTRACK per drag.
  s.dragging = false;
  bool vertical = window_style(hwnd) & TBS_VERT;
  notify_scroll(hwnd, vertical, TB_THUMBPOSITION, s.pos);
  notify_scroll(hwnd, vertical, TB_ENDTRACK, 0);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void paint_ticks(HDC hdc, HWND hwnd, const trackbar_layout& l, const trackbar_state& s) {
  uint32_t style = window_style(hwnd);
  if (style & TBS_NOTICKS) return;
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
  HGDIOBJ old = SelectObject(hdc, pen);
  int half = l.thumb_length / 2;
  // Draws one row of ticks outward from a line beside the thumb; sign is -1 for up or left and 1
  // for down or right.
  auto row = [&](int from, int sign) {
    auto mark = [&](int along, int size) {
      int a = from + sign * 2, b = a + sign * size;
      if (l.vertical) MoveToEx(hdc, a, along, nullptr), LineTo(hdc, b, along);
      else MoveToEx(hdc, along, a, nullptr), LineTo(hdc, along, b);
    };
    // The two end ticks are drawn here, one pixel longer than those between, as the list does not
    // supply them.
    mark(l.first, 4);
    mark(l.last, 4);
    int previous = -1;
    for (DWORD tick : s.tics) {
      int at = pixel_of(l, s, static_cast<int>(tick));
      // Ticks that fall on the pixel just drawn are skipped. Since the list is sorted, this bounds
      // the drawing by the control's length, however many ticks there are.
      if (at != previous) mark(at, 3);
      previous = at;
    }
  };
  bool before = (style & TBS_TOP) || (style & TBS_BOTH);
  bool after = !(style & TBS_TOP) || (style & TBS_BOTH);
  if (before) row(l.centre - half - 1, -1);
  if (after) row(l.centre - half + l.thumb_length, 1);
  // The pen must be out of the DC before it can be deleted.
  SelectObject(hdc, old);
  DeleteObject(pen);
}

void paint_trackbar(HWND hwnd, HDC hdc, const trackbar_state& s) {
  RECT rect;
  GetClientRect(hwnd, &rect);
  FillRect(hdc, &rect, GetSysColorBrush(COLOR_BTNFACE));
  trackbar_layout l = layout_of(hwnd, s);
  uint32_t style = window_style(hwnd);
  FillRect(hdc, &l.channel, GetSysColorBrush(COLOR_WINDOW));
  // An empty or reversed selection is not drawn. The frame and the ticks go on after it and the
  // thumb last, so each covers what lies beneath.
  if ((style & TBS_ENABLESELRANGE) && s.sel_start < s.sel_end) {
    // One more pixel, because a rectangle's far edge is exclusive and the end position should be
    // included.
    int from = pixel_of(l, s, s.sel_start), to = pixel_of(l, s, s.sel_end) + 1;
    RECT chosen = l.vertical ? RECT{l.channel.left + 1, from, l.channel.right - 1, to}
                             : RECT{from, l.channel.top + 1, to, l.channel.bottom - 1};
    FillRect(hdc, &chosen, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
  paint_sunken_frame(hdc, l.channel);
  paint_ticks(hdc, hwnd, l, s);
  if (style & TBS_NOTHUMB) return;
  RECT thumb = thumb_rect(l, s);
  DrawFrameControl(hdc, &thumb, DFC_BUTTON, DFCS_BUTTONPUSH | (s.dragging ? UINT{DFCS_PUSHED} : 0u));
}

LRESULT on_mouse(HWND hwnd, trackbar_state& s, UINT message, LPARAM lparam) {
  trackbar_layout l = layout_of(hwnd, s);
  POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  int along = l.vertical ? point.y : point.x;
  switch (message) {
    case WM_LBUTTONDOWN:
    // Handled like a single press; otherwise every second press of a rapid series would be lost.
    case WM_LBUTTONDBLCLK: {
      SetFocus(hwnd);
      RECT thumb = thumb_rect(l, s);
      if (!(window_style(hwnd) & TBS_NOTHUMB) && PtInRect(&thumb, point)) {
        s.dragging = true;
        // Remembers where the thumb was grabbed, so it does not jump. With the centre at 99 and a
        // press at 102 the offset is 3, and moving the mouse to 112 puts the centre at about 109.
        s.drag_offset = along - pixel_of(l, s, s.pos);
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
      }
      // A click on the channel pages towards the click.
      int at = pixel_of(l, s, s.pos);
      // With no thumb shown, a click exactly on the position does nothing.
      if (along < at) track_changed(hwnd, s, int64_t{s.pos} - s.page, TB_PAGEUP);
      else if (along > at) track_changed(hwnd, s, int64_t{s.pos} + s.page, TB_PAGEDOWN);
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (!s.dragging) return 0;
      int to = position_of(l, s, along - s.drag_offset);
      // Several pixels may map to one position, so the parent hears just of real changes.
      if (to != s.pos) {
        s.pos = to;
        InvalidateRect(hwnd, nullptr, TRUE);
        notify_scroll(hwnd, l.vertical, TB_THUMBTRACK, s.pos);
      }
      return 0;
    }
    case WM_LBUTTONUP:
      if (s.dragging) {
        // Ends the drag before giving up the capture: ReleaseCapture causes WM_CAPTURECHANGED,
        // whose handler calls end_drag again and then finds nothing to do.
        end_drag(hwnd, s);
        ReleaseCapture();
      }
      return 0;
    default: return 0;
  }
}

LRESULT trackbar_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) attach_control_state(hwnd, std::make_shared<trackbar_state>());
  auto state = control_state<trackbar_state>(hwnd);
  if (!state) return DefWindowProcA(hwnd, message, wparam, lparam);
  trackbar_state& s = *state;
  // Run after each change of the range, once min <= max holds, since std::clamp requires ordered
  // bounds. It pulls the position into the new range and rebuilds the automatic ticks.
  auto range_changed = [&] {
    s.pos = std::clamp(s.pos, s.min, s.max);
    make_auto_ticks(hwnd, s);
    redraw(hwnd, wparam);
  };
  switch (message) {
    case WM_CREATE:
      make_auto_ticks(hwnd, s);
      return 0;
    case TBM_GETPOS: return s.pos;
    case TBM_GETRANGEMIN: return s.min;
    case TBM_GETRANGEMAX: return s.max;
    case TBM_SETPOS:
      s.pos = std::clamp(static_cast<int>(lparam), s.min, s.max);
      redraw(hwnd, wparam);
      return 0;
    // The packed range holds two unsigned 16-bit values; wider or negative
    // ranges take TBM_SETRANGEMIN and TBM_SETRANGEMAX.
    case TBM_SETRANGE:
      s.min = LOWORD(lparam);
      // A high word below the low one collapses the range to the minimum.
      s.max = std::max<int>(s.min, HIWORD(lparam));
      range_changed();
      return 0;
    case TBM_SETRANGEMIN:
      s.min = static_cast<int>(lparam);
      // A minimum above the maximum takes the maximum up with it, while TBM_SETRANGEMAX below
      // holds a low maximum at the minimum and leaves the minimum alone.
      s.max = std::max(s.max, s.min);
      range_changed();
      return 0;
    case TBM_SETRANGEMAX:
      s.max = std::max(static_cast<int>(lparam), s.min);
      range_changed();
      return 0;
    case TBM_SETPAGESIZE: return std::exchange(s.page, static_cast<int>(lparam));
    case TBM_GETPAGESIZE: return s.page;
    case TBM_SETLINESIZE: return std::exchange(s.line, static_cast<int>(lparam));
    case TBM_GETLINESIZE: return s.line;
    // Selection range: kept as given (the packed form as unsigned 16-bit values).
    case TBM_SETSEL:
      s.sel_start = LOWORD(lparam);
      s.sel_end = HIWORD(lparam);
      redraw(hwnd, wparam);
      return 0;
    case TBM_SETSELSTART: s.sel_start = static_cast<int>(lparam); redraw(hwnd, wparam); return 0;
    case TBM_SETSELEND: s.sel_end = static_cast<int>(lparam); redraw(hwnd, wparam); return 0;
    case TBM_GETSELSTART: return s.sel_start;
    case TBM_GETSELEND: return s.sel_end;
    case TBM_CLEARSEL:
      s.sel_start = s.sel_end = 0;
      redraw(hwnd, wparam);
      return 0;
    // Ticks: the two ends always count and are not in the array.
    case TBM_SETTICFREQ:
      s.tic_frequency = static_cast<int>(wparam);
      make_auto_ticks(hwnd, s);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TBM_SETTIC: {
      BOOL added = add_tick(s, static_cast<int>(lparam));
      if (added) InvalidateRect(hwnd, nullptr, TRUE);
      return added;
    }
    case TBM_CLEARTICS:
      s.tics.clear();
      redraw(hwnd, wparam);
      return 0;
    // The array holds the inner ticks, so the two ends are added: 0 to 100 with frequency 25
    // counts 5.
    case TBM_GETNUMTICS: return (window_style(hwnd) & TBS_NOTICKS) ? 0 : static_cast<LRESULT>(s.tics.size()) + 2;
    // Points into the control's own list, so it is good until the ticks next change, and the
    // caller must not free it.
    case TBM_GETPTICS: return s.tics.empty() ? 0 : reinterpret_cast<LRESULT>(s.tics.data());
    case TBM_GETTIC: return wparam < s.tics.size() ? static_cast<int>(s.tics[wparam]) : -1;
    case TBM_GETTICPOS:
      if (wparam >= s.tics.size()) return -1;
      return pixel_of(layout_of(hwnd, s), s, static_cast<int>(s.tics[wparam]));
    // The thumb and the channel.
    case TBM_SETTHUMBLENGTH:
      s.thumb_length = static_cast<int>(wparam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TBM_GETTHUMBLENGTH: {
      RECT client;
      GetClientRect(hwnd, &client);
      return effective_thumb_length(hwnd, s, (window_style(hwnd) & TBS_VERT) ? client.right : client.bottom);
    }
    case TBM_GETTHUMBRECT:
    case TBM_GETCHANNELRECT: {
      auto* out = reinterpret_cast<RECT*>(lparam);
      if (!out) return 0;
      trackbar_layout l = layout_of(hwnd, s);
      *out = message == TBM_GETTHUMBRECT ? thumb_rect(l, s) : l.channel;
      return 0;
    }
    // Buddies and tooltips.
    case TBM_SETBUDDY: {
      // A nonzero wParam picks the left or top buddy. A null window in lParam clears the slot, and
      // the previous one is returned.
      HWND& slot = wparam ? s.buddy_before : s.buddy_after;
      HWND previous = std::exchange(slot, reinterpret_cast<HWND>(lparam));
      place_buddies(hwnd, s);
      return reinterpret_cast<LRESULT>(previous);
    }
    case TBM_GETBUDDY: return reinterpret_cast<LRESULT>(wparam ? s.buddy_before : s.buddy_after);
    case TBM_SETTOOLTIPS: s.tooltips = reinterpret_cast<HWND>(wparam); return 0;
    case TBM_GETTOOLTIPS: return reinterpret_cast<LRESULT>(s.tooltips);
    case TBM_SETTIPSIDE: return std::exchange(s.tip_side, static_cast<int>(wparam));
    case WM_MOVE:
    case WM_SIZE:
      // The buddies are not moved by the system, so they are placed again whenever the control
      // moves or changes size.
      place_buddies(hwnd, s);
      return DefWindowProcA(hwnd, message, wparam, lparam);
    case WM_KEYDOWN:
      switch (wparam) {
        // Left and up lower the position in either orientation; right and down raise it.
        case VK_LEFT: case VK_UP: track_changed(hwnd, s, int64_t{s.pos} - s.line, TB_LINEUP); break;
        case VK_RIGHT: case VK_DOWN: track_changed(hwnd, s, int64_t{s.pos} + s.line, TB_LINEDOWN); break;
        case VK_PRIOR: track_changed(hwnd, s, int64_t{s.pos} - s.page, TB_PAGEUP); break;
        case VK_NEXT: track_changed(hwnd, s, int64_t{s.pos} + s.page, TB_PAGEDOWN); break;
        case VK_HOME: track_changed(hwnd, s, s.min, TB_TOP); break;
        case VK_END: track_changed(hwnd, s, s.max, TB_BOTTOM); break;
        default: break;
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: return on_mouse(hwnd, s, message, lparam);
    case WM_CAPTURECHANGED:
      // Finishes a drag whose capture was taken away, where no button release would reach the
      // control.
      end_drag(hwnd, s);
      return 0;
    case WM_GETDLGCODE: return 0x0001;  // DLGC_WANTARROWS
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (HDC hdc = BeginPaint(hwnd, &paint)) {
        control_font_scope font_scope(hwnd, hdc);
        paint_trackbar(hwnd, hdc, s);
        EndPaint(hwnd, &paint);
      }
      return 0;
    }
    default: return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

}  // namespace

void register_trackbar_class() {
  // A resize changes the whole layout, so the redraw styles repaint all of it.
  register_control_class(TRACKBAR_CLASS, trackbar_proc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

}  // namespace win::detail
