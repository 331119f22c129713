// Zooming and scrolling by click steps and by the mouse wheel, and the grip
// hit tests of the canvas and the selection.
#include <algorithm>
#include <cstdlib>

#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "Platform/win/input.h"
#include "Platform/win/window.h"

using namespace win;

// Zooming in tests with >= and zooming out with >, so steps undo each other at the borders: 100
// goes in to 200 and back to 100, then out to 75 and back to 100.
int image_view::zoom_click_step(int zoom, bool out) {
  int next;
  if (!out)
    next = zoom >= 800 ? zoom + 400 : zoom >= 100 ? zoom + 100 : zoom >= 25 ? zoom + 25 : zoom + 5;
  else
    next = zoom > 800 ? zoom - 400 : zoom > 100 ? zoom - 100 : zoom > 25 ? zoom - 25 : zoom - 5;
  // Keeps the zoom from reaching zero: 5 zoomed out would be 0 and stays 5. At the top, 1600
  // zoomed in would be 2000 and stays 1600.
  return std::clamp(next, 5, 1600);
}

// Uses the same borders as the click with finer steps: from 100 the wheel goes up to 125 or down
// to 90, and from 90 back up to 100.
int image_view::zoom_wheel_step(int zoom, bool down) {
  int next;
  if (down)
    next = zoom > 800 ? zoom - 100 : zoom > 100 ? zoom - 25 : zoom > 25 ? zoom - 10 : zoom - 5;
  else
    next = zoom >= 800 ? zoom + 100 : zoom >= 100 ? zoom + 25 : zoom >= 25 ? zoom + 10 : zoom + 5;
  return std::clamp(next, 5, 1600);
}

// The caller has already stored the new zoom. The extents are recomputed from image_info on each
// call, so what is added to them at the end does not pile up.
void image_view::rezoom(int old_zoom) {
  const int z = zoom;
  const int h = image_info.height * z / 100, w = image_info.width * z / 100;
  extent_y = h;
  extent_x = w;
  if (h < client_height) origin_y = 0;
  if (w < client_width) origin_x = 0;
  // Scales the origin so that the same part of the image stays at the edge: 100 at zoom 100
  // becomes 200 at zoom 200. Floats keep the quotient's fraction, and an old zoom of zero is
  // skipped to avoid the division.
  if (old_zoom > 0) {
    origin_y = static_cast<int>(static_cast<float>(origin_y) / static_cast<float>(old_zoom) * static_cast<float>(z));
    origin_x = static_cast<int>(static_cast<float>(origin_x) / static_cast<float>(old_zoom) * static_cast<float>(z));
  }
  // Pulls the origin back when the view would run past the end: with h 1000, client_height 400 and
  // origin 700, only 300 remain, so the origin becomes 600.
  if (h > client_height && h - origin_y < client_height) origin_y = h - client_height;
  if (w > client_width && w - origin_x < client_width) origin_x = w - client_width;
  origin_y = std::max(origin_y, 0);
  origin_x = std::max(origin_x, 0);
  // Runs while the extents are still the plain image size; the origins are added only afterwards,
  // for update_bar_positions.
  scrollbar_update(1);
  extent_y += origin_y;
  extent_x += origin_x;
  update_bar_positions();
}

int image_view::wm_mousewheel(wm_packet_s* packet) {
  // The high word is signed: 0xFF88 must become -120, which the cast to int16_t does.
  const int delta = static_cast<int16_t>((packet->wparam >> 16) & 0xFFFF);
  // One message makes at most one step: 240 counts like 120, and smaller turns are dropped, not
  // added up.
  const bool down = delta <= -120, up = delta >= 120;
  if (!down && !up) return 0;
  if (image_dc == nullptr) return 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
  if (ctrl && alt) {
    const int old_zoom = zoom;
    zoom = zoom_wheel_step(zoom, down);
    rezoom(old_zoom);
    if (window != nullptr) InvalidateRect(window, nullptr, FALSE);
    update_frame_status(nullptr, nullptr);
    return 0;
  }
  int step;
  if (ctrl)
    step = shift ? client_width / 2 : client_height / 2;
  else
    step = 30;
  // Shift chooses the horizontal axis. Without Ctrl the step is 30; with it, half the view along
  // that axis, so a client height of 600 scrolls by 300.
  scroll_by(!shift, down ? step : -step);
  if (window != nullptr) InvalidateRect(window, nullptr, FALSE);
  update_bar_positions();
  return 0;
}

namespace {

// Grips in the order they are tested: 8, 7, 6, 5, 3, 2, 1, 0.
constexpr int GRIP_ORDER[8] = {8, 7, 6, 5, 3, 2, 1, 0};

}  // namespace

// The boxes sit around the image, with the corners reaching one pixel into it. PtInRect leaves out
// right and bottom edges, so with r.right at 100 grip 3 covers x from 100 to 104.
int image_view::is_point_on_grip(POINT point) {
  const RECT& r = image_rect;
  const int c = r.left + (r.right - r.left) / 2, m = r.top + (r.bottom - r.top) / 2;
  const RECT grips[9] = {
      {r.right - 1, r.bottom - 1, r.right + 5, r.bottom + 5},  // 0
      {c - 3, r.bottom, c + 3, r.bottom + 5},                  // 1
      {r.left - 5, r.bottom - 1, r.left + 1, r.bottom + 5},    // 2
      {r.right, m - 3, r.right + 5, m + 3},                    // 3
      {},                                                      // (no grip 4)
      {r.left - 5, m - 3, r.left, m + 3},                      // 5
      {r.right - 1, r.top - 5, r.right + 5, r.top + 1},        // 6
      {c - 3, r.top - 5, c + 3, r.top},                        // 7
      {r.left - 5, r.top - 5, r.left + 1, r.top + 1},          // 8
  };
  for (int grip : GRIP_ORDER)
    if (PtInRect(&grips[grip], point)) return grip;
  return ERROR_CANCEL;
}

int image_view::is_point_on_sel_grip(POINT point) {
  // Only an area selection has grips, not a pasted one. Alt hides them too, so that an Alt drag
  // moves the selection even from its border.
  if (selection.kind != SEL_AREA || GetKeyState(VK_MENU) < 0) return ERROR_CANCEL;
  // Image to client: with zoom 200, margin 10 and origin 30, image x 50 lands at 200 * 50 / 100 +
  // 10 - 30 = 80.
  auto to_client_x = [&](int v) { return zoom * v / 100 + margin_x - origin_x; };
  auto to_client_y = [&](int v) { return zoom * v / 100 + margin_y - origin_y; };
  const int left = to_client_x(selection.left), right = to_client_x(selection.right);
  const int top = to_client_y(selection.top), bottom = to_client_y(selection.bottom);
  // Measured on screen, so zooming in can bring the grips out: a side of 10 image pixels has none
  // at zoom 100, but at 200 it is 20 wide and passes.
  if (std::abs(left - right) <= 18 || std::abs(top - bottom) <= 18) return ERROR_CANCEL;
  const int cx = left + (right - left) / 2, cy = top + (bottom - top) / 2;
  const int columns[3] = {left, cx, right}, rows[3] = {top, cy, bottom};
  // Each grip's column and row (0 first, 1 centre, 2 last).
  struct place {
    int grip, column, row;
  };
  constexpr place PLACES[8] = {{8, 0, 0}, {7, 1, 0}, {6, 2, 0}, {5, 0, 1}, {3, 2, 1}, {2, 0, 2}, {1, 1, 2}, {0, 2, 2}};
  for (const place& p : PLACES) {
    // The far edge is excluded by PtInRect, so + 4 makes a box of 7 pixels centred on the grip:
    // around 50 it covers 47 to 53.
    const RECT box{columns[p.column] - 3, rows[p.row] - 3, columns[p.column] + 4, rows[p.row] + 4};
    if (PtInRect(&box, point)) return p.grip;
  }
  return ERROR_CANCEL;
}

// All four borders are exclusive: with left 10 and right 20, x from 11 to 19 is selected. A
// selection that is not SEL_AREA, such as a pasted one, gives 0.
int image_view::is_x_y_selected(int x, int y) {
  return selection.kind == SEL_AREA && selection.left < x && x < selection.right && selection.top < y &&
                 y < selection.bottom
             ? 1
             : 0;
}
