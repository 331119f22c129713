// Scroll bars of windows and scroll-bar controls: range, page, position and
// the track position of a dragged thumb, with the position kept in range.
#include <algorithm>

#include "Platform/win/window.h"
#include "Platform/win/window_detail.h"

namespace win {

using namespace detail;

namespace {

scroll_bar_state* bar_of(HWND hwnd, int bar) {
  auto window = find_window(hwnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (bar < SB_HORZ || bar > SB_CTL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return &window->scroll[bar];
}

// The largest position: the range's end less the page.
int last_position(const scroll_bar_state& s) {
  int64_t last = int64_t{s.max} - std::max<int64_t>(int64_t{s.page} - 1, 0);
  return static_cast<int>(std::max<int64_t>(last, s.min));
}

}  // namespace

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
  scroll_bar_state* s = bar_of(hwnd, bar);
  if (!s || !info) return 0;
  if (info->fMask & SIF_RANGE) {
    s->min = info->nMin;
    s->max = std::max(info->nMin, info->nMax);
  }
  if (info->fMask & SIF_PAGE) {
    int64_t span = int64_t{s->max} - s->min + 1;
    s->page = static_cast<UINT>(std::min<int64_t>(info->nPage, span));
  }
  if (info->fMask & SIF_POS) s->pos = info->nPos;
  s->pos = std::clamp(s->pos, s->min, last_position(*s));
  s->track = s->pos;
  // A window's own bars are drawn by the toolkit back end, outside the
  // client area; a scroll-bar control draws its bar in its client area.
  int position = s->pos;
  if (bar == SB_CTL && redraw) InvalidateRect(hwnd, nullptr, TRUE);
  return position;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
  scroll_bar_state* s = bar_of(hwnd, bar);
  if (!s || !info) return FALSE;
  if (info->fMask & SIF_RANGE) info->nMin = s->min, info->nMax = s->max;
  if (info->fMask & SIF_PAGE) info->nPage = s->page;
  if (info->fMask & SIF_POS) info->nPos = s->pos;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s->track;
  return TRUE;
}

BOOL set_scroll_track_position(HWND hwnd, int bar, int position) {
  scroll_bar_state* s = bar_of(hwnd, bar);
  if (!s) return FALSE;
  s->track = std::clamp(position, s->min, last_position(*s));
  return TRUE;
}

}  // namespace win
