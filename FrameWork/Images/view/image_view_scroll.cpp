// Sizing and scrolling of the image view: the back buffer follows the
// client size, and every scroll step is clamped to the zoomed picture and
// snapped so that the origin falls on a whole image pixel.
#include <algorithm>

#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The container's bar of one direction, or none when it answers
// ERROR_PARAMETER.
HWND ask_bar(HWND parent, HWND view, int code) {
  // A null result means that there is no bar, and the helpers below accept it.
  if (parent == nullptr) return nullptr;
  const LRESULT answer = SendMessageA(parent, WM_GET_CONTAINER_WINDOW, static_cast<WPARAM>(code),
                                      reinterpret_cast<LPARAM>(view));
  if (static_cast<int>(answer) == ERROR_PARAMETER || answer == 0) return nullptr;
  HWND bar = reinterpret_cast<HWND>(answer);
  // The answer comes from another window, so the handle is checked before it is kept.
  return IsWindow(bar) ? bar : nullptr;
}

void set_bar(HWND bar, UINT mask, int maximum, int page, int position) {
  // A view without bars still scrolls, because the callers pass a null bar without testing it.
  if (bar == nullptr) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  // SetScrollInfo reads only the members named in the mask. update_bar_positions can therefore
  // pass 0 for maximum and page without changing the range.
  info.fMask = mask;
  info.nMin = 0;
  info.nMax = maximum;
  // nPage is unsigned, so a negative page would turn into a huge one.
  info.nPage = static_cast<UINT>(std::max(0, page));
  info.nPos = position;
  SetScrollInfo(bar, SB_CTL, &info, TRUE);
}

int track_position(HWND bar) {
  if (bar == nullptr) return 0;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  // SIF_TRACKPOS gives the full 32-bit thumb position during a drag, while the scroll message
  // carries only 16 bits of it.
  info.fMask = SIF_TRACKPOS;
  GetScrollInfo(bar, SB_CTL, &info);
  return info.nTrackPos;
}

// `zoom` × (v × 100 / `zoom`) / 100: v moved back onto a whole image pixel.
int snap(int zoom, int v) { return zoom * (v * 100 / zoom) / 100; }

}  // namespace

int image_view::wm_size(wm_packet_s* packet) {
  client_height = static_cast<int>((packet->lparam >> 16) & 0xFFFF);
  client_width = static_cast<int>(packet->lparam & 0xFFFF);
  if (back_dc != nullptr) {
    HDC screen = GetDC(nullptr);
    // A minimised window reports a size of 0. The lower limit of 1 keeps the bitmap in the
    // screen's colour format, since a size of 0 would yield a monochrome one.
    HBITMAP fresh = CreateCompatibleBitmap(screen, std::max(1, client_width), std::max(1, client_height));
    ReleaseDC(nullptr, screen);
    if (fresh != nullptr) {
      // The new bitmap is selected first, because one that is still selected into a DC cannot be
      // deleted. If the creation failed, the old bitmap stays in use.
      SelectObject(back_dc, fresh);
      if (back_bitmap != nullptr) DeleteObject(back_bitmap);
      back_bitmap = fresh;
    }
  }
  // The spans are taken before the origin changes, and both extents are rebuilt from them at the
  // end.
  const int h = extent_y - origin_y, w = extent_x - origin_x;
  // 1. A picture smaller than the window starts at its edge.
  if (h < client_height) origin_y = 0;
  if (w < client_width) origin_x = 0;
  // 2. The bottom and right edges stay at the window's edges.
  if (h > client_height && h - origin_y < client_height) origin_y = std::max(0, h - client_height);
  if (w > client_width && w - origin_x < client_width) origin_x = std::max(0, w - client_width);
  // 3.
  extent_y = h;
  extent_x = w;
  // At this point the extents hold the bare spans, from which scrollbar_update works out the
  // ranges. The origin is added again only after the call.
  scrollbar_update(1);
  extent_y = h + origin_y;
  extent_x = w + origin_x;
  update_bar_positions();
  return 0;
}

void image_view::update_bar_positions() {
  set_bar(vscroll_bar, SIF_POS, 0, 0, origin_y);
  set_bar(hscroll_bar, SIF_POS, 0, 0, origin_x);
}

int image_view::scrollbar_update(int full) {
  // The container is asked only while both bars are missing. Once either has been found, the other
  // is not asked for again.
  if (full && vscroll_bar == nullptr && hscroll_bar == nullptr) {
    vscroll_bar = ask_bar(parent_window, window, MDI_CODE_VSCROLL);
    hscroll_bar = ask_bar(parent_window, window, MDI_CODE_HSCROLL);
  }
  if (!full) {
    update_bar_positions();
    return 0;
  }
  const UINT mask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // The range and the page both leave out half the window. With extent_y 1000 and a client height
  // of 400, the maximum is 800 and the page 200, so the thumb stops at 800 - 200 + 1 = 601. That
  // is one past the last useful origin of 600, and scroll_by takes the extra pixel off.
  const int vmax = extent_y > client_height / 2 ? extent_y - client_height / 2 : extent_y;
  const int hmax = extent_x > client_width / 2 ? extent_x - client_width / 2 : extent_x;
  set_bar(vscroll_bar, mask, vmax, client_height / 2, origin_y);
  set_bar(hscroll_bar, mask, hmax, client_width / 2, origin_x);
  return 0;
}

void image_view::scroll_by(bool vertical, int d) {
  const int size = vertical ? image_info.height : image_info.width;
  const int zoomed = zoom * size / 100;
  const int client = vertical ? client_height : client_width;
  // References let one body serve both directions, and the assignments below change the members
  // themselves. Repainting and moving the bars are left to the caller.
  int& origin = vertical ? origin_y : origin_x;
  int& extent = vertical ? extent_y : extent_x;
  // The far end is tested before the near one, so a picture smaller than the window ends at origin
  // 0. With zoomed 300, client 400, origin 0 and d = 10, d first becomes -100 and then 0.
  if (client + origin + d > zoomed) d = zoomed - client - origin;
  if (origin + d < 0) d = -origin;
  // At zoom 300 an origin of 100 becomes 99, the start of image pixel 33, so the view does not
  // begin inside an enlarged pixel.
  origin = snap(zoom, origin + d);
  extent = snap(zoom, extent + d);
}

namespace {

// The step of a scroll request; false for a request that does nothing.
bool scroll_step(UINT request, int zoom, int client_page, int origin, int zoomed, int client, int track, int* d) {
  // From 100 % up a line is zoom / 100 client pixels, which is 3 at zoom 300. Below that it is a
  // single client pixel.
  const int line = zoom < 100 ? 1 : zoom / 100;
  switch (request) {
    case SB_LINEUP: *d = -line; return true;
    case SB_LINEDOWN: *d = line; return true;
    case SB_PAGEUP: *d = -client_page; return true;
    case SB_PAGEDOWN: *d = client_page; return true;
    // The thumb reports an absolute position, which is turned into a step from the present origin.
    case SB_THUMBTRACK: *d = track - origin; return true;
    case SB_TOP: *d = -origin; return true;
    // This is negative if the picture is smaller than the window. scroll_by then brings the origin
    // back to 0.
    case SB_BOTTOM: *d = zoomed - client - origin; return true;
    default: return false;
  }
}

}  // namespace

int image_view::wm_vscroll(wm_packet_s* packet) {
  const UINT request = static_cast<UINT>(packet->wparam & 0xFFFF);
  const int zoomed = zoom * image_info.height / 100;
  const int track = request == SB_THUMBTRACK ? track_position(vscroll_bar) : 0;
  int d = 0;
  // Requests that scroll_step does not know end here, without a repaint.
  if (!scroll_step(request, zoom, client_height, origin_y, zoomed, client_height, track, &d)) return 0;
  scroll_by(true, d);
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
  // The bar is set from the clamped and snapped origin, which can differ from the position that
  // was asked for.
  update_bar_positions();
  return 0;
}

int image_view::wm_hscroll(wm_packet_s* packet) {
  const UINT request = static_cast<UINT>(packet->wparam & 0xFFFF);
  const int zoomed = zoom * image_info.width / 100;
  const int track = request == SB_THUMBTRACK ? track_position(hscroll_bar) : 0;
  int d = 0;
  // A page is half the window's width here, while wm_vscroll moves by the full height.
  if (!scroll_step(request, zoom, client_width / 2, origin_x, zoomed, client_width, track, &d)) return 0;
  scroll_by(false, d);
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
  update_bar_positions();
  return 0;
}
