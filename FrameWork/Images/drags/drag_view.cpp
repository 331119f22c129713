// The drags that move the view rather than the picture: zoom to a rectangle
// (`drag_zoom`), hand scrolling (`drag_port`), the partition line
// (`drag_partition`) and the drag that only waits for the release
// (`drag_null`); with the view's two entry points for the last two.
#include <algorithm>
#include <cstdlib>

#include "FrameWork/Images/drags/image_drags.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int WHITE_SIZE = 100;
constexpr int ZOOM_MIN = 5, ZOOM_MAX = 1600;
constexpr int PORT_LIMIT = 0xFFFFF;

// UpdateWindow paints at once instead of waiting for the queue, so the view keeps up with the
// pointer.
void repaint_now(image_view* view) {
  if (view->window == nullptr) return;
  InvalidateRect(view->window, nullptr, TRUE);
  UpdateWindow(view->window);
}

}  // namespace

// ---- drag_zoom ----

drag_zoom::~drag_zoom() { release_white(); }

// The DC goes first, since a bitmap can't be deleted while it is selected into one. The handles
// are nulled because end_drag and the destructor both come here.
void drag_zoom::release_white() {
  if (white_dc != nullptr) DeleteDC(white_dc);
  if (white_bitmap != nullptr) DeleteObject(white_bitmap);
  white_dc = nullptr;
  white_bitmap = nullptr;
}

int drag_zoom::start_drag() {
  // Image points are clamped to the picture and decide the final zoom. The client points stay
  // unclamped and serve only to draw the rectangle.
  image_a = image_b = image_point(start_point, true);
  client_a = client_b = start_point;
  view->tool_flags |= TF_DRAG_RUNNING;
  HDC screen = GetDC(nullptr);
  white_dc = CreateCompatibleDC(screen);
  white_bitmap = white_dc != nullptr ? CreateCompatibleBitmap(screen, WHITE_SIZE, WHITE_SIZE) : nullptr;
  ReleaseDC(nullptr, screen);
  if (white_dc == nullptr || white_bitmap == nullptr) {
    const int code = static_cast<int>(GetLastError());
    release_white();
    // The drag never runs, so the running bit goes again at once.
    view->tool_flags &= ~TF_DRAG_RUNNING;
    mb::memory_user("drag_zoom::start_drag", code);
    return ERROR_WINDOWS_API | code;
  }
  SelectObject(white_dc, white_bitmap);
  const RECT all{0, 0, WHITE_SIZE, WHITE_SIZE};
  FillRect(white_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  return 0;
}

int drag_zoom::mouse_event() {
  image_b = image_point(current_point, true);
  client_b = current_point;
  HDC dc = view->back_dc;
  if (dc == nullptr) return 0;
  ie_paint_control_s paint{dc, view->window};
  // The view is painted afresh before each veil; otherwise the white would build up from move to
  // move.
  view->wm_paint(&paint);
  const RECT& area = view->image_rect;
  RECT clear{std::min(client_a.x, client_b.x), std::min(client_a.y, client_b.y), std::max(client_a.x, client_b.x),
             std::max(client_a.y, client_b.y)};
  // Cuts off what lies outside the picture, because the bands are measured from the picture's
  // edges.
  IntersectRect(&clear, &clear, &area);
  // The picture outside the rectangle is veiled in white.
  const RECT bands[] = {
      {area.left, area.top, area.right, clear.top},
      {area.left, clear.bottom, area.right, area.bottom},
      {area.left, clear.top, clear.left, clear.bottom},
      {clear.right, clear.top, area.right, clear.bottom},
  };
  const BLENDFUNCTION veil{AC_SRC_OVER, 0, 0x60, AC_SRC_ALPHA};
  // A rectangle touching a picture edge leaves a band with no width or height, which is skipped.
  for (const RECT& band : bands)
    if (band.right > band.left && band.bottom > band.top)
      AlphaBlend(dc, band.left, band.top, band.right - band.left, band.bottom - band.top, white_dc, 0, 0, WHITE_SIZE,
                 WHITE_SIZE, veil);
  RECT outline = clear;
  // FrameRect draws just inside its rectangle, so growing it by one keeps the black line off the
  // unveiled area.
  InflateRect(&outline, 1, 1);
  FrameRect(dc, &outline, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  if (view->window != nullptr) {
    HDC window_dc = GetDC(view->window);
    view->copy_to_window(window_dc);
    ReleaseDC(view->window, window_dc);
  }
  return 0;
}

int drag_zoom::end_drag() {
  view->tool_flags &= ~TF_DRAG_RUNNING;
  release_white();
  // At least 1, so that a click or a straight line doesn't divide by zero.
  const int w = std::max(1, std::abs(image_b.x - image_a.x)), h = std::max(1, std::abs(image_b.y - image_a.y));
  // The shorter side sets the zoom. In a 500 by 400 window, 100 by 50 gives 400 * 100 / 50 = 800,
  // while 10 by 20 gives 500 * 100 / 10 = 5000, clamped to 1600.
  const int64_t wanted = h > w ? int64_t{view->client_width} * 100 / w : int64_t{view->client_height} * 100 / h;
  const int old_zoom = view->zoom;
  view->zoom = static_cast<int>(std::clamp<int64_t>(wanted, ZOOM_MIN, ZOOM_MAX));
  view->rezoom(old_zoom);
  // The middle is taken in image pixels, which the zoom change leaves valid.
  view->center_on_point(POINT{(image_a.x + image_b.x) / 2, (image_a.y + image_b.y) / 2});
  return 0;
}

// ---- drag_port ----

int drag_port::mouse_event() {
  if (drag_flags & OUTSIDE_CLIENT) return 0;
  const int zoomed_w = view->image_info.width * view->zoom / 100;
  const int zoomed_h = view->image_info.height * view->zoom / 100;
  // Measured from the start of the drag, not from the last move, so clamping never adds up.
  // Pulling left from 150 to 100 with origin 0 gives 50.
  const int x = std::clamp(origin_x + start_point.x - current_point.x, 0, std::max(0, PORT_LIMIT - view->client_width));
  // Down to the picture's bottom edge at the window's bottom, no further.
  const int y = std::clamp(origin_y + start_point.y - current_point.y, 0, std::max(0, zoomed_h - view->client_height));
  // Skips the repaint when clamping leaves the view in place. The applied values start at -1,
  // which no clamped position equals, so the first move always goes through.
  if (x == applied_x && y == applied_y) return 0;
  applied_x = x, applied_y = y;
  // The extents stay the origins plus the zoomed picture, as everywhere.
  view->origin_x = x;
  view->extent_x = x + zoomed_w;
  view->origin_y = y;
  view->extent_y = y + zoomed_h;
  repaint_now(view);
  view->update_bar_positions();
  return 0;
}

// ---- drag_partition ----

int drag_partition::mouse_event() {
  const int x = std::max<int>(current_point.x, 0);
  // Moves past half the width are ignored, not clamped: in a 300 wide window 150 is accepted, but
  // a jump from 100 to 200 leaves the line at 100.
  if (x > view->client_width / 2) return 0;
  view->partition = x;
  repaint_now(view);
  return 0;
}

// ---- The view's entry points ----

int image_view::drag_null(wm_packet_s* packet) {
  ::drag_null tracker(this);
  tracker.window = packet->hwnd;
  tracker.drag_n_track();
  // The window may be destroyed inside the loop and the view with it, so the handle from the
  // packet is checked before a member is touched.
  if (IsWindow(packet->hwnd)) view_state &= ~IV_LEFT_DOWN;
  return 0;
}

int image_view::drag_partition(wm_packet_s* packet) {
  ::drag_partition tracker(this);
  tracker.window = packet->hwnd;
  tracker.cursor = images::load_cursor("CUR_DRAG_PARTITION");
  // Each half is read as signed 16 bits, since a coordinate can be negative: 0xFFFB is -5.
  tracker.start_point = POINT{static_cast<int16_t>(packet->lparam & 0xFFFF),
                              static_cast<int16_t>((packet->lparam >> 16) & 0xFFFF)};
  SetCursor(tracker.cursor);
  // No member is used after the loop, as the view may no longer exist.
  tracker.drag_n_track();
  return 0;
}
