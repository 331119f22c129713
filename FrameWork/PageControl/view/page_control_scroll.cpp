// The page view's scrolling: the WM_VSCROLL and WM_HSCROLL requests in page
// units, what they do to the caret and the rulers, and the scroll bars that
// mirror the position.
#include <algorithm>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr UINT SCROLLINFO_SIZE = 28;
constexpr int HORIZONTAL_LINE_STEPS = 10;

UINT request_code(const wm_packet_s* packet) { return static_cast<UINT>(packet->wparam & 0xFFFF); }

}  // namespace

bool page_control::scroll_bar_of(bool vertical, HWND* window, int* bar) const {
  HWND control = vertical ? vscroll_window : hscroll_window;
  if (control != nullptr) {
    *window = control, *bar = SB_CTL;
    return true;
  }
  const uint32_t style = vertical ? WS_VSCROLL : WS_HSCROLL;
  if (is_dialog_control() && hwnd != nullptr && (static_cast<uint32_t>(GetWindowLongA(hwnd, GWL_STYLE)) & style)) {
    *window = hwnd, *bar = vertical ? SB_VERT : SB_HORZ;
    return true;
  }
  return false;
}

// ---- Vertical ----

LRESULT page_control::vertical_scroll_message(wm_packet_s* packet) {
  const int32_t step = scroll_step_y;
  if (step == 0) return 0;
  const int32_t page = view_height_lu - view_height_lu / 5;
  const int32_t height = composed_height();
  int32_t d = 0;
  switch (request_code(packet)) {
    case SB_LINEUP: d = -step; break;
    case SB_LINEDOWN: d = step; break;
    case SB_PAGEUP: d = -(page - page % step); break;
    case SB_PAGEDOWN: d = page - page % step; break;
    case SB_THUMBTRACK: {
      HWND window = nullptr;
      int bar = 0;
      int track = 0;
      if (scroll_bar_of(true, &window, &bar)) {
        SCROLLINFO info{SCROLLINFO_SIZE, SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(window, bar, &info);
        track = info.nTrackPos;
      }
      d = track * step - scroll_y;
      break;
    }
    case SB_TOP: d = -scroll_y; break;
    case SB_BOTTOM: d = height - scroll_y; break;
    default: return 0;
  }
  // 1. to 3.
  if (document != nullptr) document->tickle_view_activity();
  if (scroll_y + d < 0) d = -scroll_y;
  if (d == 0) return 0;
  const int32_t limit = height + step - view_height_lu;
  if (limit <= 0) return 0;
  if (scroll_y + d > limit && (d = limit - scroll_y) == 0) return 0;
  // 4. and 5.
  if (caret_mode != CARET_OBJECT_SELECTED) caret_ox = -1;
  scroll_y += d;
  status.scroll_y = scroll_y;
  repaint_view(true);
  // 6. The caret follows its position, or waits out of view.
  if (caret_mode == CARET_SHOWN) {
    if (set_caret_position(status.caret_x, status.caret_y, 0) < 0) {
      caret_hide();
      caret_mode = CARET_SCROLLED_OUT;
    }
  } else if (caret_mode == CARET_SCROLLED_OUT) {
    const int region = mrt_find_edit_position(status.caret_x, status.caret_y);
    if (region >= 0) {
      const mouse_region_s& r = mrt_table[static_cast<size_t>(region)];
      if (r.a_sy <= scroll_y + view_height_lu && r.a_ey >= scroll_y)
        set_caret_position(status.caret_x, status.caret_y, 0);
    }
  }
  // 7.
  if (vertical_ruler_window != nullptr) {
    InvalidateRect(vertical_ruler_window, nullptr, FALSE);
    UpdateWindow(vertical_ruler_window);
  }
  return vscroll_update_pos();
}

// ---- Horizontal ----

LRESULT page_control::horizontal_scroll_message(wm_packet_s* packet) {
  const int32_t step = scroll_step_x;
  if (step == 0) return 0;
  int32_t d = 0;
  switch (request_code(packet)) {
    case SB_LINEUP: d = -HORIZONTAL_LINE_STEPS * step; break;
    case SB_LINEDOWN: d = HORIZONTAL_LINE_STEPS * step; break;
    case SB_PAGEUP: d = -(view_width_lu / 8); break;
    case SB_PAGEDOWN: d = view_width_lu / 8; break;
    case SB_THUMBTRACK: {
      if (scroll_x < 0) scroll_x = 0;
      HWND window = nullptr;
      int bar = 0;
      int track = 0;
      if (scroll_bar_of(false, &window, &bar)) {
        SCROLLINFO info{SCROLLINFO_SIZE, SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(window, bar, &info);
        track = info.nTrackPos;
      }
      d = track * step - scroll_x;
      break;
    }
    case SB_TOP: d = -scroll_x; break;
    case SB_BOTTOM: {
      // The right end of the range the bar shows.
      const int32_t width = composed_width();
      const int32_t range = width + width / 2 + content_origin() - view_width_lu;
      d = std::max(range, 0) - scroll_x;
      break;
    }
    default: return 0;
  }
  // 1. and 2.
  if (document != nullptr) document->tickle_view_activity();
  if (caret_mode != CARET_OBJECT_SELECTED) caret_ox = -1;
  scroll_x += d;
  status.scroll_x = scroll_x;
  repaint_view(true);
  // 3. The rulers take the position.
  status.scroll_y = scroll_y;
  for (HWND ruler : {horizontal_ruler_window, vertical_ruler_window}) {
    if (ruler == nullptr) continue;
    InvalidateRect(ruler, nullptr, FALSE);
    UpdateWindow(ruler);
  }
  // 4.
  if (caret_mode == CARET_SHOWN && set_caret_position(status.caret_x, status.caret_y, 0) < 0) {
    caret_hide();
    caret_mode = CARET_SCROLLED_OUT;
  }
  // 5.
  return hscroll_update_pos();
}

// ---- The bars ----

int page_control::vscroll_update_pos() {
  HWND window = nullptr;
  int bar = 0;
  if (!scroll_bar_of(true, &window, &bar) || scroll_step_y == 0) return 0;
  SCROLLINFO info{SCROLLINFO_SIZE, SIF_DISABLENOSCROLL, 0, 0, 0, 0, 0};
  if (view_height_lu < composed_height()) {
    info.fMask = SIF_POS;
    info.nPos = scroll_y / scroll_step_y;
  }
  SetScrollInfo(window, bar, &info, TRUE);
  return 0;
}

int page_control::hscroll_update_pos() {
  HWND window = nullptr;
  int bar = 0;
  if (!scroll_bar_of(false, &window, &bar) || scroll_step_x == 0) return 0;
  SCROLLINFO info{SCROLLINFO_SIZE, SIF_POS, 0, 0, 0, scroll_x / scroll_step_x, 0};
  SetScrollInfo(window, bar, &info, TRUE);
  return 0;
}

int page_control::scrollbar_update() {
  HWND window = nullptr;
  int bar = 0;
  const int32_t height = composed_height(), width = composed_width();
  // The vertical bar.
  if (scroll_step_y != 0 && scroll_bar_of(true, &window, &bar)) {
    if (height - view_height_lu <= 0) {
      SCROLLINFO info{SCROLLINFO_SIZE, SIF_DISABLENOSCROLL | SIF_POS, 0, 0, 0, 0, 0};
      SetScrollInfo(window, bar, &info, TRUE);
    } else {
      const int units = height / scroll_step_y;
      SCROLLINFO info{SCROLLINFO_SIZE, SIF_RANGE | SIF_POS, 0, 0, 0, 0, 0};
      GetScrollInfo(window, bar, &info);
      UINT mask = 0;
      if (units + 1 != info.nMax) info.nMin = 0, info.nMax = units + 1, mask |= SIF_RANGE;
      if (view_height_lu != 0) info.nPage = static_cast<UINT>(view_height_lu / scroll_step_y), mask |= SIF_PAGE;
      if (scroll_y / scroll_step_y != info.nPos) info.nPos = scroll_y / scroll_step_y, mask |= SIF_POS;
      info.fMask = mask;
      if (mask != 0) SetScrollInfo(window, bar, &info, TRUE);
    }
  }
  // The horizontal bar.
  if (scroll_step_x == 0) scroll_step_x = pixel_lu;
  if (scroll_step_x == 0 || !scroll_bar_of(false, &window, &bar)) return 0;
  const int32_t range = width + width / 2 + content_origin() - view_width_lu;
  if (range <= 0) {
    SCROLLINFO info{SCROLLINFO_SIZE, SIF_DISABLENOSCROLL, 0, 0, 0, 0, 0};
    SetScrollInfo(window, bar, &info, TRUE);
    return 0;
  }
  const int units = range / scroll_step_x;
  SCROLLINFO info{SCROLLINFO_SIZE, SIF_RANGE | SIF_POS, 0, 0, 0, 0, 0};
  GetScrollInfo(window, bar, &info);
  UINT mask = 0;
  if (units != info.nMax) info.nMin = 0, info.nMax = units, mask |= SIF_RANGE;
  if (view_width_lu != 0) info.nPage = static_cast<UINT>(width / view_width_lu), mask |= SIF_PAGE;
  if (scroll_x / scroll_step_x != info.nPos) info.nPos = scroll_x / scroll_step_x, mask |= SIF_POS;
  info.fMask = mask;
  if (mask != 0) SetScrollInfo(window, bar, &info, TRUE);
  return 0;
}
