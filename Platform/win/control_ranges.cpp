// Controls that hold a position in a range: scroll-bar controls,
// up-down controls (with a buddy window that shows the number) and
// progress bars; their messages, the scroll notifications they send to the
// parent on clicks and keys, and their painting.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "Platform/win/controls_detail.h"
#include "Platform/win/style_parts.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace win::detail {

namespace {

// Answers the messages of three window classes that keep a number within limits. A scroll bar has
// its values in the window's own SB_CTL record, while an up-down or progress bar gets a state
// object attached at WM_NCCREATE and looks it up again on later messages. Clicks and keys on a
// scroll bar do not write its position here: they become notifications, and the new position comes
// back through a message such as SBM_SETPOS. An up-down asks its parent first, then moves itself,
// updates the buddy and reports. Drags live in thread-local records that the press fills, moves
// read and the release or a loss of capture clears. The classes have to be registered before such
// windows can be created.
constexpr COLORREF CLR_DEFAULT = 0xFF000000u;

// --- Scroll-bar controls: the values live in the window's SB_CTL bar. ---

bool vertical_bar(HWND hwnd) { return window_style(hwnd) & SBS_VERT; }

// Takes its layout from the same scroll_layout call as the click and drag code, so the pieces
// drawn and the pieces hit stay in the same places. A change to the inputs here has to be made
// there too.
void paint_scroll_bar(HWND hwnd, HDC hdc) {
  RECT rect;
  GetClientRect(hwnd, &rect);
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(hwnd, SB_CTL, &info);
  paint_scroll_parts(hdc, scroll_layout(rect, vertical_bar(hwnd), info), IsWindowEnabled(hwnd));
}

// --- Size boxes: a scroll bar with SBS_SIZEBOX or SBS_SIZEGRIP is a grip
// that resizes its top-level window while it is dragged. ---

bool is_size_box(HWND hwnd) { return (window_style(hwnd) & (SBS_SIZEBOX | SBS_SIZEGRIP)) != 0; }

struct size_drag {
  // Null while no drag is running; otherwise the one control whose mouse moves may resize its
  // window.
  HWND grip = nullptr;
  POINT start{};  // screen point of the press
  SIZE size{};    // the top-level window's size then
};
size_drag& current_size_drag() {
  // One record per thread is enough, because mouse capture also belongs to one window of a thread
  // at a time.
  thread_local size_drag drag;
  return drag;
}

// Turns the signed client coordinates of a mouse message into screen coordinates. The drag needs
// these because the grip may move along with the window it resizes, which would shift client
// coordinates under a resting pointer. With the mouse captured, the coordinates can also be
// negative.
POINT screen_point(HWND hwnd, LPARAM lparam) {
  POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  ClientToScreen(hwnd, &at);
  return at;
}

LRESULT size_box_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  size_drag& drag = current_size_drag();
  switch (message) {
    case WM_LBUTTONDOWN: {
      HWND top = GetAncestor(hwnd, GA_ROOT);
      RECT place{};
      GetWindowRect(top, &place);
      // The size is remembered once, at the press, and later moves are measured from it, so
      // rounding or skipped moves cannot add up.
      drag = size_drag{hwnd, screen_point(hwnd, lparam), SIZE{place.right - place.left, place.bottom - place.top}};
      SetCapture(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE: {
      // Both tests are needed: the record may belong to another grip, and the capture may have
      // gone to another window since the press.
      if (drag.grip != hwnd || GetCapture() != hwnd) return 0;
      POINT now = screen_point(hwnd, lparam);
      // New size is the size at the press plus the pointer's way since then, and at least 1. A
      // window 400 wide, pressed at x 900 with the pointer now at 850, becomes 350 wide.
      const int width = std::max<int>(drag.size.cx + now.x - drag.start.x, 1);
      const int height = std::max<int>(drag.size.cy + now.y - drag.start.y, 1);
      // SWP_NOMOVE makes the two zeros for the position count for nothing, so the top left corner
      // stays put and the window grows to the right and down.
      SetWindowPos(GetAncestor(hwnd, GA_ROOT), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      // The record is cleared before the capture is released, since ReleaseCapture sends
      // WM_CAPTURECHANGED back into this procedure; that inner call then finds no drag of its own.
      if (drag.grip == hwnd) drag = size_drag{};
      if (message == WM_LBUTTONUP && GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_SETCURSOR:
      SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_SIZENWSE)));
      // TRUE tells the system that the cursor is set and ends further handling of the message.
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (HDC hdc = BeginPaint(hwnd, &paint)) {
        RECT rect;
        GetClientRect(hwnd, &rect);
        DrawFrameControl(hdc, &rect, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
        EndPaint(hwnd, &paint);
      }
      return 0;
    }
    default: return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

// A thumb being dragged: the bar, where on the thumb it was taken, and the
// position it stands for now.
struct thumb_drag {
  HWND bar = nullptr;
  // Distance in pixels from the thumb's top or left edge to the point where it was pressed; it
  // keeps the thumb from jumping to the pointer.
  int grip = 0;
  // Starts as the position at the press, so a press and release without a move reports an
  // unchanged value.
  int position = 0;
};
thumb_drag& current_thumb_drag() {
  thread_local thumb_drag drag;
  return drag;
}

// The position the thumb stands for with its grip under the pointer.
int thumb_position_at(HWND hwnd, const thumb_drag& drag, LPARAM lparam) {
  RECT rect;
  GetClientRect(hwnd, &rect);
  const bool vertical = vertical_bar(hwnd);
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(hwnd, SB_CTL, &info);
  scroll_bar_pieces pieces = scroll_layout(rect, vertical, info);
  const int track = vertical ? pieces.track.bottom - pieces.track.top : pieces.track.right - pieces.track.left;
  const int thumb = vertical ? pieces.thumb.bottom - pieces.thumb.top : pieces.thumb.right - pieces.thumb.left;
  const int travel = track - thumb;
  // The highest position the thumb can reach, one page less one short of nMax: a range of 0 to 100
  // with a page of 11 ends at 90. A page of 0 takes nothing off, and the result is not below nMin.
  // The 64-bit sums keep extreme ranges from overflowing.
  const int64_t last = std::max<int64_t>(int64_t{info.nMax} - std::max<int64_t>(int64_t{info.nPage} - 1, 0), info.nMin);
  // With no room to move or nothing to scroll there is a single position to give; this also keeps
  // the division below from dividing by zero.
  if (travel <= 0 || last <= info.nMin) return info.nMin;
  // Where the thumb's leading edge would lie, counted from the start of the track.
  const int along = (vertical ? GET_Y_LPARAM(lparam) - pieces.track.top : GET_X_LPARAM(lparam) - pieces.track.left) -
                    drag.grip;
  // A pointer dragged beyond either end of the track holds the thumb at that end.
  const int64_t offset = std::clamp(along, 0, travel);
  // Maps pixels to positions, and adding half the travel rounds to the nearest. With positions 0
  // to 90, a travel of 200 and an offset of 50, this is (4500 + 100) / 200 = 23, where the exact
  // value is 22.5.
  return static_cast<int>(info.nMin + (offset * (last - info.nMin) + travel / 2) / travel);
}

LRESULT scroll_bar_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // WM_NCCREATE is kept out of this branch so that size boxes get their SB_CTL values set up below
  // as well; their other messages go to size_box_proc.
  if (message != WM_NCCREATE && is_size_box(hwnd)) return size_box_proc(hwnd, message, wparam, lparam);
  switch (message) {
    case WM_NCCREATE: {
      // A new bar starts with the range 0 to 0 at position 0, until the program gives it a range.
      SCROLLINFO empty{sizeof empty, SIF_RANGE | SIF_POS, 0, 0, 0, 0, 0};
      SetScrollInfo(hwnd, SB_CTL, &empty, FALSE);
      return DefWindowProcA(hwnd, message, wparam, lparam);
    }
    case SBM_SETPOS: {
      SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, 0, 0};
      GetScrollInfo(hwnd, SB_CTL, &info);
      // The old position is the answer to the message, so it is read before info is reused for the
      // new one.
      int previous = info.nPos;
      info.nPos = static_cast<int>(wparam);
      SetScrollInfo(hwnd, SB_CTL, &info, static_cast<BOOL>(lparam));
      return previous;
    }
    case SBM_GETPOS: {
      SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, 0, 0};
      GetScrollInfo(hwnd, SB_CTL, &info);
      return info.nPos;
    }
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, 0, 0};
      GetScrollInfo(hwnd, SB_CTL, &info);
      // These messages also answer with the old position, not the old range. It is read first
      // because setting a range can pull the position inside it.
      int previous = info.nPos;
      info = SCROLLINFO{sizeof info, SIF_RANGE, static_cast<int>(wparam), static_cast<int>(lparam), 0, 0, 0};
      SetScrollInfo(hwnd, SB_CTL, &info, message == SBM_SETRANGEREDRAW);
      return previous;
    }
    case SBM_GETRANGE: {
      SCROLLINFO info{sizeof info, SIF_RANGE, 0, 0, 0, 0, 0};
      GetScrollInfo(hwnd, SB_CTL, &info);
      // Either pointer may be null when the caller wants one end alone.
      if (wparam) *reinterpret_cast<int*>(wparam) = info.nMin;
      if (lparam) *reinterpret_cast<int*>(lparam) = info.nMax;
      return 0;
    }
    case SBM_SETSCROLLINFO:
      return SetScrollInfo(hwnd, SB_CTL, reinterpret_cast<const SCROLLINFO*>(lparam), static_cast<BOOL>(wparam));
    case SBM_GETSCROLLINFO: return GetScrollInfo(hwnd, SB_CTL, reinterpret_cast<SCROLLINFO*>(lparam));
    case WM_LBUTTONDOWN: {
      // Arrows scroll a line, the track either side of the thumb a page,
      // at the places the bar is drawn; the thumb is dragged.
      RECT rect;
      GetClientRect(hwnd, &rect);
      const bool vertical = vertical_bar(hwnd);
      SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
      GetScrollInfo(hwnd, SB_CTL, &info);
      scroll_bar_pieces pieces = scroll_layout(rect, vertical, info);
      // A disabled bar, or one with nothing to scroll, swallows the press without telling the
      // parent.
      if (!pieces.can_scroll || !IsWindowEnabled(hwnd)) return 0;
      POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      const int along = vertical ? at.y : at.x;
      // The thumb's rectangle can be empty; a press on the track then has no side to be on and is
      // ignored.
      const bool thumb_shown = !IsRectEmpty(&pieces.thumb);
      const int thumb_start = vertical ? pieces.thumb.top : pieces.thumb.left;
      const int thumb_end = vertical ? pieces.thumb.bottom : pieces.thumb.right;
      UINT code;
      if (PtInRect(&pieces.first, at)) code = SB_LINEUP;
      else if (PtInRect(&pieces.last, at)) code = SB_LINEDOWN;
      else if (thumb_shown && along < thumb_start) code = SB_PAGEUP;
      else if (thumb_shown && along >= thumb_end) code = SB_PAGEDOWN;
      else if (thumb_shown) {
        // Taking the thumb sends nothing yet. The first notification follows with a move or with
        // the end of the drag.
        current_thumb_drag() = thumb_drag{hwnd, along - thumb_start, info.nPos};
        SetCapture(hwnd);
        return 0;
      } else {
        return 0;
      }
      // The parent gets the action and then its end. The position is not written here, so a parent
      // that ignores the code leaves the bar where it was.
      notify_scroll(hwnd, vertical, code, 0);
      notify_scroll(hwnd, vertical, SB_ENDSCROLL, 0);
      return 0;
    }
    case WM_MOUSEMOVE: {
      thumb_drag& drag = current_thumb_drag();
      if (drag.bar != hwnd || GetCapture() != hwnd) return 0;
      drag.position = thumb_position_at(hwnd, drag, lparam);
      // The track position is stored before the parent is told, so a handler of SB_THUMBTRACK that
      // asks the bar finds the current value.
      set_scroll_track_position(hwnd, SB_CTL, drag.position);
      notify_scroll(hwnd, vertical_bar(hwnd), SB_THUMBTRACK, drag.position);
      return 0;
    }
    case WM_LBUTTONUP:
    // Losing the capture ends a drag just as a release does: the last tracked position is
    // reported, not the one from before the drag.
    case WM_CAPTURECHANGED: {
      thumb_drag& drag = current_thumb_drag();
      if (drag.bar != hwnd) return 0;
      // Copied out because drag refers to the thread's record, which the next line empties. It is
      // emptied before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise send the final
      // notifications a second time.
      const int position = drag.position;
      drag = thumb_drag{};
      if (message == WM_LBUTTONUP && GetCapture() == hwnd) ReleaseCapture();
      notify_scroll(hwnd, vertical_bar(hwnd), SB_THUMBPOSITION, position);
      notify_scroll(hwnd, vertical_bar(hwnd), SB_ENDSCROLL, 0);
      return 0;
    }
    case WM_KEYDOWN: {
      UINT code;
      // Arrow keys of both directions work whichever way the bar lies. Other keys are swallowed
      // without a notification.
      switch (wparam) {
        case VK_UP: case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN: case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: return 0;
      }
      notify_scroll(hwnd, vertical_bar(hwnd), code, 0);
      notify_scroll(hwnd, vertical_bar(hwnd), SB_ENDSCROLL, 0);
      return 0;
    }
    case WM_GETDLGCODE: return 0x0001;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (HDC hdc = BeginPaint(hwnd, &paint)) {
        paint_scroll_bar(hwnd, hdc);
        EndPaint(hwnd, &paint);
      }
      return 0;
    }
    default: return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

// --- Up-down controls. ---

struct updown_state : handle_object {
  int lower = 100;  // the Windows default range runs from 100 down to 0
  // The end that the up arrow moves towards. It may be the smaller number, so code that needs the
  // true minimum and maximum has to sort the two.
  int upper = 0;
  // Last known position. With UDS_SETBUDDYINT the buddy's text may be newer, so step and the
  // UDM_GETPOS messages read that first.
  int pos = 0;
  HWND buddy = nullptr;
};

std::string format_position(int value, bool thousands) {
  // The digits are made without the sign, so that no comma can follow a minus. Negating in 64 bits
  // matters for the lowest int, whose magnitude does not fit in an int.
  std::string digits = std::to_string(value < 0 ? -static_cast<int64_t>(value) : value);
  std::string text = value < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits still to come are a multiple of three: 1234567 gets one
    // before the 2 and one before the 5, giving 1,234,567.
    if (thousands && i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

// Reads the buddy's number (thousands separators allowed); false when the
// text is no number.
bool read_buddy(HWND buddy, int* value) {
  char text[64];
  GetWindowTextA(buddy, text, sizeof text);
  int64_t number = 0;
  bool negative = false, digits = false;
  const char* p = text;
  while (*p == ' ') ++p;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  for (; *p; ++p) {
    // Commas are skipped wherever they stand, so 1,2 reads as 12.
    if (*p == ',') continue;
    if (*p < '0' || *p > '9') return false;
    number = number * 10 + (*p - '0');
    // Testing after each digit keeps the 64-bit number far from overflow however long the text is.
    // The limit of 2147483647 holds for the magnitude, whatever the sign.
    if (number > 0x7FFFFFFF) return false;
    digits = true;
  }
  // Empty text, a lone sign or bare commas are no number. On failure the caller's value is left
  // untouched.
  if (!digits) return false;
  *value = static_cast<int>(negative ? -number : number);
  return true;
}

void show_in_buddy(HWND hwnd, const updown_state& s) {
  uint32_t style = window_style(hwnd);
  if (s.buddy && (style & UDS_SETBUDDYINT))
    SetWindowTextA(s.buddy, format_position(s.pos, !(style & UDS_NOTHOUSANDS)).c_str());
}

// std::clamp needs its limits in order, but the range may run downwards: with the default 100 to
// 0, a value of -5 becomes 0.
int clamp_position(const updown_state& s, int value) {
  return std::clamp(value, std::min(s.lower, s.upper), std::max(s.lower, s.upper));
}

// One step towards the upper end (`up`) or the lower end, as a click on an
// arrow does: the parent may refuse it through UDN_DELTAPOS.
void step(HWND hwnd, updown_state& s, bool up) {
  uint32_t style = window_style(hwnd);
  // The user may have typed a number since the last step, so counting goes on from the buddy's
  // text. Unreadable text leaves the stored position as the start.
  if (s.buddy && (style & UDS_SETBUDDYINT)) {
    int shown;
    if (read_buddy(s.buddy, &shown)) s.pos = clamp_position(s, shown);
  }
  // With the default range of 100 down to 0 the direction is -1, so an up step goes from 50 to 49.
  int direction = s.upper >= s.lower ? 1 : -1;
  NMUPDOWN change{};
  change.iPos = s.pos;
  change.iDelta = up ? direction : -direction;
  // A non-zero answer cancels the step. The parent can also write another iDelta into the
  // structure, because the sum below reads it after the call.
  if (notify_parent(hwnd, &change.hdr, UDN_DELTAPOS)) return;
  int64_t next = int64_t{s.pos} + change.iDelta;
  int low = std::min(s.lower, s.upper), high = std::max(s.lower, s.upper);
  // Wrapping lands on the opposite end however far the step went over: in a range of 0 to 10, one
  // up from 10 gives 0. Without UDS_WRAP the step stops at the end it reached.
  if (next < low) next = (style & UDS_WRAP) ? high : low;
  if (next > high) next = (style & UDS_WRAP) ? low : high;
  s.pos = static_cast<int>(next);
  show_in_buddy(hwnd, s);
  InvalidateRect(hwnd, nullptr, FALSE);
  bool vertical = !(style & UDS_HORZ);
  // Sent after the position and the buddy are up to date, so a handler that asks for either sees
  // the new value.
  notify_scroll(hwnd, vertical, SB_THUMBPOSITION, s.pos);
  notify_scroll(hwnd, vertical, SB_ENDSCROLL, s.pos);
}

LRESULT updown_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) attach_control_state(hwnd, std::make_shared<updown_state>());
  auto state = control_state<updown_state>(hwnd);
  // Covers messages that arrive while no state is attached.
  if (!state) return DefWindowProcA(hwnd, message, wparam, lparam);
  updown_state& s = *state;
  switch (message) {
    case UDM_SETRANGE:
      // The upper end is in the low word and the lower end in the high word, both signed:
      // 0xFFF60064 means upper 100 and lower -10. The position is not adjusted here.
      s.upper = static_cast<int16_t>(LOWORD(lparam));
      s.lower = static_cast<int16_t>(HIWORD(lparam));
      return 0;
    // Each end is cut to 16 bits; wider ranges come back whole through UDM_GETRANGE32.
    case UDM_GETRANGE: return MAKELPARAM(s.upper, s.lower);
    case UDM_SETRANGE32:
      s.lower = static_cast<int>(wparam);
      s.upper = static_cast<int>(lparam);
      return 0;
    case UDM_GETRANGE32:
      if (wparam) *reinterpret_cast<int*>(wparam) = s.lower;
      if (lparam) *reinterpret_cast<int*>(lparam) = s.upper;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      int previous = s.pos;
      // The older message carries a signed 16-bit position in the low word, the newer one a full
      // int.
      int wanted = message == UDM_SETPOS ? static_cast<int16_t>(LOWORD(lparam)) : static_cast<int>(lparam);
      s.pos = clamp_position(s, wanted);
      show_in_buddy(hwnd, s);
      InvalidateRect(hwnd, nullptr, FALSE);
      return previous;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
      bool failed = false;
      if (s.buddy && (window_style(hwnd) & UDS_SETBUDDYINT)) {
        int shown;
        // Reading the position also stores it, clamped to the range. If the text is no number, the
        // last known position is returned together with the failure mark.
        if (read_buddy(s.buddy, &shown)) s.pos = clamp_position(s, shown);
        else failed = true;
      }
      if (message == UDM_GETPOS32) {
        if (lparam) *reinterpret_cast<BOOL*>(lparam) = failed ? TRUE : FALSE;
        return s.pos;
      }
      // Position in the low 16 bits, failure in bit 16: position 5 with an unreadable buddy gives
      // 0x10005, and a good -1 gives 0xFFFF.
      return static_cast<LRESULT>((static_cast<uint32_t>(s.pos) & 0xFFFF) | (failed ? 0x10000u : 0u));
    }
    case UDM_SETBUDDY: {
      HWND previous = s.buddy;
      s.buddy = reinterpret_cast<HWND>(wparam);
      // A new buddy shows the current position at once, if the style asks for numbers.
      show_in_buddy(hwnd, s);
      return reinterpret_cast<LRESULT>(previous);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(s.buddy);
    case WM_LBUTTONDOWN: {
      RECT rect;
      GetClientRect(hwnd, &rect);
      bool horizontal = window_style(hwnd) & UDS_HORZ;
      // The halves match the painted arrows: right is up in a horizontal control, the top half is
      // up in a vertical one.
      bool up = horizontal ? GET_X_LPARAM(lparam) >= rect.right / 2 : GET_Y_LPARAM(lparam) < rect.bottom / 2;
      step(hwnd, s, up);
      return 0;
    }
    case WM_KEYDOWN:
      if (wparam == VK_UP || wparam == VK_RIGHT) step(hwnd, s, true);
      if (wparam == VK_DOWN || wparam == VK_LEFT) step(hwnd, s, false);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (HDC hdc = BeginPaint(hwnd, &paint)) {
        RECT rect;
        GetClientRect(hwnd, &rect);
        bool horizontal = window_style(hwnd) & UDS_HORZ;
        RECT first = rect, second = rect;
        if (horizontal) first.right = second.left = rect.right / 2;
        else first.bottom = second.top = rect.bottom / 2;
        UINT inactive = IsWindowEnabled(hwnd) ? 0u : UINT{DFCS_INACTIVE};
        DrawFrameControl(hdc, &first, DFC_SCROLL, (horizontal ? DFCS_SCROLLLEFT : DFCS_SCROLLUP) | inactive);
        DrawFrameControl(hdc, &second, DFC_SCROLL, (horizontal ? DFCS_SCROLLRIGHT : DFCS_SCROLLDOWN) | inactive);
        EndPaint(hwnd, &paint);
      }
      return 0;
    }
    default: return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

// --- Progress bars. ---

struct progress_state : handle_object {
  int min = 0;
  int max = 100;
  int pos = 0;
  int step = 10;
  // A colour with anything in its top byte, as CLR_DEFAULT has, counts as not chosen, and painting
  // falls back to system colours.
  COLORREF bar = CLR_DEFAULT;
  COLORREF background = CLR_DEFAULT;
};

void paint_progress(HWND hwnd, HDC hdc, const progress_state& s) {
  RECT rect;
  GetClientRect(hwnd, &rect);
  HBRUSH back = s.background & 0xFF000000u ? nullptr : CreateSolidBrush(s.background);
  FillRect(hdc, &rect, back ? back : GetSysColorBrush(COLOR_BTNFACE));
  // Only a brush created here is deleted; the system colour brushes are shared and must not be.
  if (back) DeleteObject(back);
  // The desktop style's groove and bar, unless the program chose colours.
  bool own_colours = !(s.bar & 0xFF000000u) || !(s.background & 0xFF000000u);
  style_values values{s.min, s.max, s.pos};
  // If the style cannot draw the groove, the plain frame and bar below are painted instead.
  if (!own_colours && draw_style_part(hdc, part_progress_groove, 0, rect, values)) {
    draw_style_part(hdc, part_progress_bar, 0, rect, values);
    return;
  }
  paint_sunken_frame(hdc, rect);
  int64_t span = int64_t{s.max} - s.min;
  // An empty or reversed range shows an empty frame and never reaches the division.
  if (span <= 0) return;
  // The bar stays inside a one-pixel border. In a client area 202 wide, position 25 of 0 to 100
  // fills from 1 to 1 + 200 * 25 / 100 = 51.
  RECT filled{1, 1, 1 + static_cast<int>((rect.right - 2) * (int64_t{s.pos} - s.min) / span), rect.bottom - 1};
  HBRUSH bar = s.bar & 0xFF000000u ? nullptr : CreateSolidBrush(s.bar);
  FillRect(hdc, &filled, bar ? bar : GetSysColorBrush(COLOR_HIGHLIGHT));
  if (bar) DeleteObject(bar);
}

LRESULT progress_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) attach_control_state(hwnd, std::make_shared<progress_state>());
  auto state = control_state<progress_state>(hwnd);
  if (!state) return DefWindowProcA(hwnd, message, wparam, lparam);
  progress_state& s = *state;
  auto move_to = [&](int64_t to) {
    int previous = s.pos;
    s.pos = static_cast<int>(std::clamp<int64_t>(to, s.min, s.max));
    if (s.pos != previous) InvalidateRect(hwnd, nullptr, FALSE);
    return previous;
  };
  auto set_range = [&](int low, int high) {
    // Taken before the limits change: the old minimum in the low word and the old maximum in the
    // high word, 16 bits each.
    LRESULT previous = MAKELPARAM(s.min, s.max);
    s.min = low;
    s.max = high;
    // The position is pulled into the new range, with the limits sorted because a caller may give
    // them in reverse.
    s.pos = std::clamp(s.pos, std::min(low, high), std::max(low, high));
    InvalidateRect(hwnd, nullptr, FALSE);
    return previous;
  };
  switch (message) {
    // These words are unsigned here, unlike those of UDM_SETRANGE, so the ends lie between 0 and
    // 65535.
    case PBM_SETRANGE: return set_range(LOWORD(lparam), HIWORD(lparam));
    case PBM_SETRANGE32: return set_range(static_cast<int>(wparam), static_cast<int>(lparam));
    case PBM_GETRANGE: {
      // The structure is optional; wparam alone picks which limit is returned.
      if (auto* range = reinterpret_cast<PBRANGE*>(lparam)) *range = PBRANGE{s.min, s.max};
      return wparam ? s.min : s.max;
    }
    case PBM_SETPOS: return move_to(static_cast<int>(wparam));
    case PBM_GETPOS: return s.pos;
    // Added in 64 bits, so a large delta cannot overflow before it is limited.
    case PBM_DELTAPOS: return move_to(int64_t{s.pos} + static_cast<int>(wparam));
    case PBM_SETSTEP: return std::exchange(s.step, static_cast<int>(wparam));
    case PBM_STEPIT: {
      // Past the end the bar starts over from the beginning.
      int previous = s.pos;
      int64_t next = int64_t{s.pos} + s.step, span = int64_t{s.max} - s.min;
      // In a range of 0 to 100, a step of 10 from 95 gives 105, which becomes 5. Landing exactly
      // on 100 stays there, so the bar can be seen full.
      if (span > 0 && next > s.max) next = s.min + (next - s.min) % span;
      // A negative step wraps the other way: from 5, a step of -10 gives -5, which becomes 95.
      if (span > 0 && next < s.min) next = s.max - (s.min - next) % span;
      // Catches ranges that are empty or reversed, for which the wrapping above is skipped.
      s.pos = static_cast<int>(std::clamp<int64_t>(next, std::min(s.min, s.max), std::max(s.min, s.max)));
      InvalidateRect(hwnd, nullptr, FALSE);
      return previous;
    }
    // InvalidateRect just marks the area, so the painting comes later and uses the colour stored
    // after it.
    case PBM_SETBARCOLOR: InvalidateRect(hwnd, nullptr, FALSE); return std::exchange(s.bar, static_cast<COLORREF>(lparam));
    case PBM_SETBKCOLOR:
      InvalidateRect(hwnd, nullptr, FALSE);
      return std::exchange(s.background, static_cast<COLORREF>(lparam));
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (HDC hdc = BeginPaint(hwnd, &paint)) {
        paint_progress(hwnd, hdc, s);
        EndPaint(hwnd, &paint);
      }
      return 0;
    }
    default: return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

}  // namespace

// CS_HREDRAW and CS_VREDRAW repaint the whole control on a change of size, which is needed because
// the arrows, thumb and filled part are laid out from the client size.
void register_range_classes() {
  register_control_class(WC_SCROLLBAR, scroll_bar_proc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_PARENTDC);
  register_control_class(UPDOWN_CLASS, updown_proc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
  register_control_class(PROGRESS_CLASS, progress_proc, CS_HREDRAW | CS_VREDRAW);
}

}  // namespace win::detail
