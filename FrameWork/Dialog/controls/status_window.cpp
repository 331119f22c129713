// The "status_window" class: the window of a status array, its scrolling
// over a fixed 500 by 2000 pixel extent, the hit test and click posting,
// and the painting of every entry kind.
#include <algorithm>
#include <cstring>

#include "FrameWork/Dialog/controls/control_common.h"
#include "FrameWork/Dialog/controls/status_array.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Frame message asking the pane host for a scroll bar (wParam 0
// horizontal, 1 vertical); sent only by windows placed in the pane.
constexpr UINT PANE_GET_SCROLL_BAR = 2358;
// The frame messages a pane window sends as it goes.
constexpr UINT PANE_REMOVE_A = 2242, PANE_REMOVE_B = 2274, PANE_REMOVE_C = 2626;

}  // namespace

// Shows a status array in a window, scrolls it and reports clicks on its entries. `WindowProc`
// creates the record and its array at WM_CREATE, hands later messages to `message`, and frees both
// at WM_NCDESTROY. An owner fetches the array with SW_GET_ARRAY, fills it, and asks for a repaint
// with SW_REPAINT. `paint` and `hit_test` share the same geometry, an 8 pixel top margin less the
// scroll position, so a change to one has to be made in the other.
status_window* status_window::from_window(HWND window) { return control_common::record_of<status_window>(window); }

LRESULT status_window::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CREATE) {
    auto* made = control_common::create_record<status_window>(window, lparam, "status_window::WindowProc",
                                                              "status_window::WindowProc");
    // Returning -1 from WM_CREATE makes the window creation fail.
    if (!made) return -1;
    made->array = new status_array();
    made->array->window = window;
    made->array->initialize_style_array();
    DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    // The creation styles decide whether the window's own scroll bars may be used later, when no
    // bar control is supplied.
    made->own_hbar = style & WS_HSCROLL;
    made->own_vbar = style & WS_VSCROLL;
    RECT client{};
    GetClientRect(window, &client);
    made->width = client.right, made->height = client.bottom;
    made->array->set_window_width(made->width);
    return 0;
  }
  status_window* s = from_window(window);
  // Windows sends some messages before WM_CREATE, when there is no record yet, so they get the
  // default handling.
  if (!s) return DefWindowProcA(window, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    // Sent rather than posted, and before anything is deleted, so the receiver can still ask this
    // window for its array while it handles the notice.
    if (s->notify_window)
      SendMessageA(s->notify_window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), 201), reinterpret_cast<LPARAM>(window));
    // A window placed in the pane takes itself off the frame's lists; no
    // frame, no messages.
    HWND frame = support::app() ? support::app()->hwFrame : nullptr;
    if ((s->flags & 2) && frame && IsWindow(frame) && frame != window)
      for (UINT m : {PANE_GET_SCROLL_BAR, PANE_REMOVE_A, PANE_REMOVE_B, PANE_REMOVE_C})
        SendMessageA(frame, m, 0, reinterpret_cast<LPARAM>(window));
    delete s->array;
    return control_common::destroy_record(window, s, message, wparam, lparam);
  }
  return s->message(message, wparam, lparam);
}

// In a pane the bar controls are requested from the parent on each call, so a changed bar is
// picked up; an answer of 0 or 0xC6000000 means there is none.
void status_window::update_scroll_bars() {
  if (flags & 2) {
    LRESULT h = SendMessageA(parent, PANE_GET_SCROLL_BAR, 0, reinterpret_cast<LPARAM>(window));
    LRESULT v = SendMessageA(parent, PANE_GET_SCROLL_BAR, 1, reinterpret_cast<LPARAM>(window));
    hbar = (h == 0 || static_cast<int>(h) == static_cast<int>(0xC6000000u)) ? nullptr : reinterpret_cast<HWND>(h);
    vbar = (v == 0 || static_cast<int>(v) == static_cast<int>(0xC6000000u)) ? nullptr : reinterpret_cast<HWND>(v);
  }
  auto set = [&](bool vertical) {
    const int extent = vertical ? CONTENT_HEIGHT : CONTENT_WIDTH, client = vertical ? height : width;
    // The range is the part of the extent that does not fit: a height of 600 leaves 2000 - 600 =
    // 1400, and a window larger than the extent gets 0.
    const int range = std::max(extent - client, 0);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = range;
    info.nPage = static_cast<UINT>(range / 4);
    info.nPos = vertical ? vpos : hpos;
    HWND bar = vertical ? vbar : hbar;
    // A bar control from the pane takes precedence over the window's own bar. With neither,
    // nothing is set, but the scroll position still applies to painting.
    if (bar) SetScrollInfo(bar, SB_CTL, &info, TRUE);
    else if (vertical ? own_vbar : own_hbar) SetScrollInfo(window, vertical ? SB_VERT : SB_HORZ, &info, TRUE);
  };
  set(false);
  set(true);
}

// Clamps the position, so callers may pass values out of range: at height 600, a line down from
// 1390 asks for 1410 and gets 1400. The position is stored before the bars are updated, because
// they read it from there.
void status_window::scroll_to(bool vertical, int position) {
  const int extent = vertical ? CONTENT_HEIGHT : CONTENT_WIDTH, client = vertical ? height : width;
  position = std::clamp(position, 0, std::max(extent - client, 0));
  (vertical ? vpos : hpos) = position;
  update_scroll_bars();
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

// Undoes the painter's offset: y 30 with vpos 100 gives 30 + 100 - 8 = 122, which hits an 18 high
// entry at y 120. The lower edge is exclusive, so touching entries do not both match, and padding
// between entries gives -1. Across the width, x makes no difference.
int status_window::hit_test(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return -1;
  const int at = y + vpos - 8;
  for (int i = 0; i < array->count(); ++i) {
    const sw_entry_s& e = array->entries[static_cast<size_t>(i)];
    const int line = array->styles[std::clamp(e.label_style, 0, status_array::STYLES - 1)].line_height;
    if (at >= e.y && at < e.y + line + e.extra_height) return i;
  }
  return -1;
}

void status_window::post_click(int entry, bool right, int x, int y) {
  if (!notify_window || entry < 0) return;
  const sw_entry_s& e = array->entries[static_cast<size_t>(entry)];
  // The record is a member because the posted message carries its address and is read after this
  // method has returned. The next click overwrites it.
  click = sw_click_s{};
  click.size = sizeof click;
  click.entry = entry;
  POINT screen{x, y};
  ClientToScreen(window, &screen);
  click.cursor = screen;
  click.location[0] = e.location[0];
  click.location[1] = e.location[1];
  click.location_third = e.unsigned_slots[0];
  std::memcpy(click.signed_slots, e.signed_slots, sizeof click.signed_slots);
  // Unsigned slot 0 already went out as the location's third value, so slots 1 to 3 land at
  // indexes 0 to 2.
  std::memcpy(click.unsigned_slots, e.unsigned_slots + 1, sizeof click.unsigned_slots);
  std::memcpy(click.pointers, e.pointers, sizeof click.pointers);
  // Bit 0 tells a right click, and 0x10000 a click on the value side. With split_x 250 and hpos
  // 40, x 220 counts as 260 and lies on the value side.
  WPARAM w = (right ? 1 : 0) | (x + hpos >= array->split_x ? 0x10000 : 0);
  PostMessageA(notify_window, SW_CLICK, w, reinterpret_cast<LPARAM>(&click));
}

LRESULT status_window::message(UINT m, WPARAM wparam, LPARAM lparam) {
  switch (m) {
    case SW_GET_ARRAY: return reinterpret_cast<LRESULT>(array);
    case SW_IN_PANE: flags |= 2; return 0;
    case SW_SET_NOTIFY: notify_window = reinterpret_cast<HWND>(lparam); return 0;
    case SW_REPAINT:
      InvalidateRect(window, nullptr, FALSE);
      if (wparam) UpdateWindow(window);
      return 0;
    case 2472:
      InvalidateRect(window, nullptr, FALSE);
      UpdateWindow(window);
      return 1;
    case 2320: return reinterpret_cast<LRESULT>(this);
    case 2646:
    // The parent decides, but a nonzero answer is replaced by this window's own handle.
    case 2648: return SendMessageA(parent, m, wparam, lparam) ? reinterpret_cast<LRESULT>(window) : 0;
    case WM_THEMECHANGED: array->initialize_style_array(); return 0;
    case WM_SIZE:
      width = LOWORD(lparam), height = HIWORD(lparam);
      array->set_window_width(width);
      // A larger window leaves less to scroll, so the positions are clamped again before the bars
      // read them: vpos 1400 at height 600 becomes 1200 at height 800.
      vpos = std::clamp(vpos, 0, std::max(CONTENT_HEIGHT - height, 0));
      hpos = std::clamp(hpos, 0, std::max(CONTENT_WIDTH - width, 0));
      update_scroll_bars();
      return 0;
    case WM_WINDOWPOSCHANGED:
      if (notify_window)
        SendMessageA(notify_window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), 202), reinterpret_cast<LPARAM>(window));
      // Must go on to the default handling, which is what produces WM_SIZE; returning here would
      // leave the width, the columns and the scroll bars stale.
      break;
    case WM_HSCROLL:
    case WM_VSCROLL: {
      const bool vertical = m == WM_VSCROLL;
      // A line is 20 pixels down or 10 across, and a page is half the visible size. The horizontal
      // scroll codes have the same numbers as the vertical ones, so one switch serves both.
      const int pos = vertical ? vpos : hpos, line = vertical ? 20 : 10, page = (vertical ? height : width) / 2;
      const int end = (vertical ? CONTENT_HEIGHT - height : CONTENT_WIDTH - width);
      int to = pos;
      switch (LOWORD(wparam)) {
        case SB_LINEUP: to = pos - line; break;
        case SB_LINEDOWN: to = pos + line; break;
        case SB_PAGEUP: to = pos - page; break;
        case SB_PAGEDOWN: to = pos + page; break;
        case SB_THUMBTRACK:
        // The message carries the thumb position in 16 bits, which is enough for an extent of at
        // most 2000.
        case SB_THUMBPOSITION: to = static_cast<short>(HIWORD(wparam)); break;
        case SB_TOP: to = 0; break;
        case SB_BOTTOM: to = end; break;
        // Other codes, such as the end of a scroll, return without a repaint.
        default: return 0;
      }
      scroll_to(vertical, to);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      const bool horizontal = LOWORD(wparam) & MK_SHIFT;
      // Shift turns the wheel sideways; a direction without a scroll bar ignores it.
      if (horizontal ? !(hbar || own_hbar) : !(vbar || own_vbar)) return 0;
      const int delta = static_cast<short>(HIWORD(wparam));
      // Movements under one full notch of 120 are dropped, not added up. A larger delta counts as
      // one step: two lines, or one page with Ctrl.
      if (delta > -120 && delta < 120) return 0;
      const bool back = delta > 0;
      if (LOWORD(wparam) & MK_CONTROL) {
        SendMessageA(window, horizontal ? WM_HSCROLL : WM_VSCROLL, back ? SB_PAGEUP : SB_PAGEDOWN, 0);
      } else {
        for (int i = 0; i < 2; ++i)
          SendMessageA(window, horizontal ? WM_HSCROLL : WM_VSCROLL, back ? SB_LINEUP : SB_LINEDOWN, 0);
      }
      return 0;
    }
    case WM_LBUTTONDOWN: pressed = hit_test(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)); return 0;
    case WM_MOUSEMOVE:
      // The mouse is not captured, so the button may be released outside the window unseen. A move
      // without the button held cancels the press, so it cannot pair with a later release.
      if (!(wparam & MK_LBUTTON)) {
        pressed = -1;
        SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW)));
      }
      return 0;
    case WM_LBUTTONUP: {
      const int x = GET_X_LPARAM(lparam), y = GET_Y_LPARAM(lparam);
      const int hit = hit_test(x, y);
      // A left click counts only if it is released on the entry where it was pressed.
      if (hit >= 0 && hit == pressed) post_click(hit, false, x, y);
      pressed = -1;
      return 0;
    }
    case WM_RBUTTONDOWN: {
      const int x = GET_X_LPARAM(lparam), y = GET_Y_LPARAM(lparam);
      // A right click is reported on the press itself, and `post_click` drops a miss of -1.
      post_click(hit_test(x, y), true, x, y);
      pressed = -1;
      return 0;
    }
    case WM_DESTROY:
    case WM_QUERYENDSESSION: return 0;
    // Claims the background as erased, since `paint` covers the whole client area from its buffer;
    // erasing first would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return control_common::paint_message(window, [&](HDC dc) { return paint(dc); });
    default: break;
  }
  return DefWindowProcA(window, m, wparam, lparam);
}

// Draws everything into an off-screen buffer and copies it to the target once at the end, so
// half-drawn states do not show.
int status_window::paint(HDC target) {
  if (width <= 0 || height <= 0) return 0;
  control_common::paint_buffer buffer(target, width, height);
  if (!buffer.ok()) return 0;
  HDC dc = buffer.dc;
  control_common::fill(dc, 0, 0, width, height, background);
  SetBkMode(dc, TRANSPARENT);
  const status_array& a = *array;
  for (const sw_entry_s& e : a.entries) {
    const sw_style_s& label = a.styles[std::clamp(e.label_style, 0, status_array::STYLES - 1)];
    const int top = e.y + 8 - vpos;
    // Entries wholly above or below the window are skipped, with the wrapped height counted so
    // that a tall entry stays visible until its last line has scrolled off.
    if (top > height || top + label.line_height + e.extra_height < 0) continue;
    const int shift = -hpos;
    // The band starts 2 pixels above the text and ends 2 below its first line, so it overlaps the
    // neighbouring spacing slightly.
    if (label.background != 0xFF000000u)
      control_common::fill(dc, 2 + shift, e.y + 6 - vpos, width - 2 + shift, top + label.line_height + 2,
                           label.background);
    HGDIOBJ old_font = SelectObject(dc, label.font ? label.font : control_common::default_font());
    if (e.flags & sw_entry_s::TABBED) {
      for (const status_array::tab_place& p : a.tab_places(e)) {
        // In a rule entry a segment starting with "-" becomes a line across its column at half the
        // line height; other segments are drawn as text.
        if ((e.flags & sw_entry_s::RULE) && !p.text.empty() && p.text[0] == '-') {
          HPEN pen = CreatePen(PS_SOLID, 1, p.color);
          HGDIOBJ old = SelectObject(dc, pen);
          MoveToEx(dc, p.start + shift, top + label.line_height / 2, nullptr);
          LineTo(dc, p.end + shift, top + label.line_height / 2);
          // The pen has to be out of the device context before it can be deleted.
          SelectObject(dc, old);
          DeleteObject(pen);
          continue;
        }
        // The alignment numbers 0, 2 and 6 are the GDI flags for left, right and centre, so they
        // pass straight through.
        SetTextAlign(dc, static_cast<UINT>(p.alignment));
        SetTextColor(dc, p.color);
        TextOutA(dc, p.x + shift, top, p.text.data(), static_cast<int>(p.text.size()));
      }
      SelectObject(dc, old_font);
      continue;
    }
    SetTextAlign(dc, label.alignment);
    SetTextColor(dc, label.text_color);
    const int x = label.alignment == 2 ? width - 4 : label.alignment == 6 ? width / 2 : e.x_indent + 4;
    if (e.has_value) {
      // Keeps a long label out of the value: with split_x 250 the label is cut at 241, the colon
      // stands at 242 and the value begins at 250.
      RECT clip{0, top, a.split_x - 9 + shift, top + label.line_height + e.extra_height};
      ExtTextOutA(dc, x + shift, top, ETO_CLIPPED, &clip, e.label.data(), static_cast<UINT>(e.label.size()), nullptr);
      SetTextAlign(dc, TA_LEFT);
      TextOutA(dc, a.split_x - 8 + shift, top, ":", 1);
      const sw_style_s& value = a.styles[std::clamp(e.value_style, 0, status_array::STYLES - 1)];
      SelectObject(dc, value.font ? value.font : control_common::default_font());
      SetTextColor(dc, value.text_color);
      if (e.wide) {
        TextOutW(dc, a.split_x + shift, top, e.wide_value.data(), static_cast<int>(e.wide_value.size()));
      } else {
        int y = top, lines = 0;
        size_t from = 0;
        // The test includes the end of the text, so an empty value passes once. Without
        // VALUE_WRAPS the loop stops after the first part, and text after a line break is not
        // shown.
        while (from <= e.value.size() && lines < status_array::MAX_WRAP) {
          size_t end = e.value.find_first_of("\n\r", from);
          std::string part = e.value.substr(from, end == std::string::npos ? std::string::npos : end - from);
          TextOutA(dc, a.split_x + shift, y, part.data(), static_cast<int>(part.size()));
          ++lines;
          y += value.line_height - 2;
          if (end == std::string::npos || !(e.flags & sw_entry_s::VALUE_WRAPS)) break;
          from = end + 1;
        }
      }
    } else {
      TextOutA(dc, x + shift, top, e.label.data(), static_cast<int>(e.label.size()));
    }
    SelectObject(dc, old_font);
  }
  buffer.copy_to(target);
  return 0;
}
