// The grip drags: the selection resized by one of its eight grips
// (`drag_sel_grip`, the box alone or the floating pixels stretched), and
// the canvas resized by one of its grips (`drag_canvas`, previewed while it
// runs and applied by the resize at the end).
#include <algorithm>
#include <cstdlib>

#include "FrameWork/Images/drags/image_drags.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Resizes by grip, with the edges worked out afresh on each move from the values saved at the
// start and the whole pointer travel, so rounding does not build up. The selection drag writes
// straight into the view's selection through pointers to the moved edges. The canvas drag only
// keeps a new size and paints a preview from it, leaving the picture alone until the drag ends.
// Both read Ctrl at the start and on accent events to lock the image's aspect ratio.
bool ctrl_held() { return GetKeyState(VK_CONTROL) < 0; }

// Width over height, with the height raised to at least 1 so that an empty image cannot cause a
// division by zero.
double image_aspect(const image_view* view) {
  const int height = std::max(1, view->image_info.height);
  return static_cast<double>(view->image_info.width) / height;
}

// Grips are numbered in rows of three from the bottom up, right to left within a row: 0 is bottom
// right, 2 bottom left, 6 top right and 8 top left.
bool corner_grip(int grip) { return grip == 0 || grip == 2 || grip == 6 || grip == 8; }

}  // namespace

// ---- drag_sel_grip ----

int drag_sel_grip::start_drag() {
  aspect = image_aspect(view);
  lock_aspect = ctrl_held();
  // The box or the floating pixels first, so that the edges start from
  // what the drag will move.
  if (box_only == 1) {
    const int committed = view->edit_paste_end();
    view->source = view->selection;
    if (committed == ERROR_CANCEL) view->undo_select_transaction();
  } else if (view->float_dc == nullptr) {
    view->lift_pixels();
  }
  ie_select_s& s = view->selection;
  ie_select_s& src = view->source;
  const bool bottom = grip <= 2, top = grip >= 6;
  const bool right = grip == 0 || grip == 3 || grip == 6, left = grip == 2 || grip == 5 || grip == 8;
  vertical = top ? 1 : bottom ? 0 : -1;
  horizontal = left ? 1 : right ? 0 : -1;
  // A side grip leaves one of these pointers null, and `follow` then skips that direction.
  moved_y = top ? &s.top : bottom ? &s.bottom : nullptr;
  moved_x = left ? &s.left : right ? &s.right : nullptr;
  // The limit sits one pixel inside the opposite edge, so the clamp in `follow` stops at a
  // one-pixel box. With the bottom at 50, a top grip can go no lower than 49.
  fixed_y = top ? s.bottom - 1 : s.top + 1;
  fixed_x = left ? s.right - 1 : s.left + 1;
  if (box_only == 1) {
    // Only a box-only drag moves the source along with the selection; for floating pixels the
    // source keeps its place.
    source_y = top ? &src.top : bottom ? &src.bottom : nullptr;
    source_x = left ? &src.left : right ? &src.right : nullptr;
  }
  start_y = moved_y ? *moved_y : 0;
  start_x = moved_x ? *moved_x : 0;
  start_source_y = source_y ? *source_y : 0;
  start_source_x = source_x ? *source_x : 0;
  return 0;
}

int drag_sel_grip::accent_event() {
  lock_aspect = ctrl_held();
  return 0;
}

// One set of moved edges (the selection's or the source's) from their start
// values, held on their side of the fixed edges, with the image's ratio
// kept under Ctrl at a corner.
void drag_sel_grip::follow(int32_t* edge_y, int32_t* edge_x, int start_v, int start_h, int dy, int dx) {
  if (edge_y != nullptr) {
    *edge_y = start_v + dy;
    *edge_y = vertical == 1 ? std::min(*edge_y, fixed_y) : std::max(*edge_y, fixed_y);
  }
  if (edge_x != nullptr) {
    *edge_x = start_h + dx;
    *edge_x = horizontal == 1 ? std::min(*edge_x, fixed_x) : std::max(*edge_x, fixed_x);
  }
  if (!lock_aspect || !corner_grip(grip) || edge_y == nullptr || edge_x == nullptr) return;
  // The fixed corner is converted to client pixels because the pointer is in client pixels;
  // whichever direction the pointer is further away in decides the size.
  int client_fixed_x = fixed_x, client_fixed_y = fixed_y;
  view->image_to_client(&client_fixed_x, &client_fixed_y);
  const int away_y = std::abs(current_point.y - client_fixed_y), away_x = std::abs(current_point.x - client_fixed_x);
  if (away_y > away_x) {
    // The 1 restores the pixel by which the limit was set inside the box. With right at 100, a
    // left grip, a height of 40 and a ratio of 1.5, the width is 60 and the left edge 99 - 60 + 1
    // = 40.
    const int h = std::abs(fixed_y - *edge_y) + 1;
    const int w = static_cast<int>(h * aspect);
    *edge_x = horizontal == 1 ? fixed_x - w + 1 : fixed_x + w - 1;
  } else {
    const int w = std::abs(fixed_x - *edge_x) + 1;
    const int h = static_cast<int>(w / aspect);
    *edge_y = vertical == 1 ? fixed_y - h + 1 : fixed_y + h - 1;
  }
}

int drag_sel_grip::mouse_event() {
  // Client travel becomes image pixels through the zoom percentage, truncated towards zero: 5
  // pixels at 200 percent count as 2, at 50 percent as 10.
  const int dx = (current_point.x - start_point.x) * 100 / view->zoom;
  const int dy = (current_point.y - start_point.y) * 100 / view->zoom;
  follow(moved_y, moved_x, start_y, start_x, dy, dx);
  if (source_y != nullptr || source_x != nullptr) follow(source_y, source_x, start_source_y, start_source_x, dy, dx);
  view->update_frame_status(nullptr, nullptr);
  if (view->window != nullptr) InvalidateRect(view->window, nullptr, FALSE);
  return 0;
}

// ---- drag_canvas ----

int drag_canvas::start_drag() {
  new_width = view->image_info.width;
  new_height = view->image_info.height;
  aspect = image_aspect(view);
  // 0 means the bottom or right side moves, 1 the top or left side, and -1 that the grip does not
  // move that direction.
  vertical = grip <= 2 ? 0 : grip >= 6 ? 1 : -1;
  horizontal = (grip == 0 || grip == 3 || grip == 6) ? 0 : (grip == 2 || grip == 5 || grip == 8) ? 1 : -1;
  lock_aspect = ctrl_held();
  return 0;
}

int drag_canvas::accent_event() {
  lock_aspect = ctrl_held();
  return 0;
}

int drag_canvas::mouse_event() {
  // The sign is turned for top and left grips so that pulling outwards is positive growth. A top
  // grip pulled up 30 pixels at 200 percent gives 15.
  int dy = (vertical != 0 ? start_point.y - current_point.y : current_point.y - start_point.y) * 100 / view->zoom;
  int dx = (horizontal != 0 ? start_point.x - current_point.x : current_point.x - start_point.x) * 100 / view->zoom;
  if (lock_aspect) {
    // The comparison is signed, so when shrinking the smaller cut wins: -10 high and -30 wide at a
    // ratio of 1.5 become -10 and -15.
    if (dy > dx) dx = static_cast<int>(dy * aspect);
    else dy = static_cast<int>(dx / aspect);
  }
  const int w = view->image_info.width, h = view->image_info.height;
  if (corner_grip(grip)) {
    new_height = h + dy;
    new_width = w + dx;
  } else if (grip == 1 || grip == 7) {
    new_height = h + dy;
  } else if (grip == 3 || grip == 5) {
    new_width = w + dx;
  }
  // Pulling a grip past the opposite side would give a zero or negative size, so both stop at 1.
  new_height = std::max(new_height, 1);
  new_width = std::max(new_width, 1);
  paint_preview();
  return 0;
}

// The picture in the window as the new canvas will hold it: the moving
// side shifted by the change, background where the canvas grows, the
// picture cut where it shrinks.
void drag_canvas::paint_preview() {
  HDC dc = view->back_dc;
  if (dc == nullptr || view->image_dc == nullptr) return;
  const int zoom = view->zoom;
  SetStretchBltMode(dc, zoom > 100 ? COLORONCOLOR : HALFTONE);
  const int cw = view->client_width, ch = view->client_height;
  const int zoomed_w = view->image_info.width * zoom / 100, zoomed_h = view->image_info.height * zoom / 100;
  const int free_x = std::max(0, cw - zoomed_w), free_y = std::max(0, ch - zoomed_h);
  // The picture is centred where the window is larger, and an odd spare pixel goes to the right or
  // bottom. A client width of 801 with a picture of 500 leaves 301, so it spans 150 to 650.
  const RECT display{free_x / 2, free_y / 2, cw - (free_x - free_x / 2), ch - (free_y - free_y / 2)};
  RECT area = display;
  // One image pixel on screen, but at least one client pixel; the moving edge is kept this far
  // from the fixed one.
  const int step = std::max(1, zoom / 100);
  const int grow_x = (new_width - view->image_info.width) * zoom / 100;
  const int grow_y = (new_height - view->image_info.height) * zoom / 100;
  if (horizontal == 0) area.right = std::max(area.left + step, area.right + grow_x);
  if (horizontal == 1) area.left = std::min(area.right - step, area.left - grow_x);
  if (vertical == 0) area.bottom = std::max(area.top + step, area.bottom + grow_y);
  if (vertical == 1) area.top = std::min(area.bottom - step, area.top - grow_y);
  if (free_x > 0 || free_y > 0) {
    TRIVERTEX v[2]{};
    v[0].x = 0, v[0].y = 0, v[0].Red = v[0].Green = v[0].Blue = 0xE000;
    v[1].x = cw, v[1].y = ch, v[1].Red = v[1].Green = v[1].Blue = 0x8000;
    GRADIENT_RECT mesh{0, 1};
    GradientFill(dc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
    RECT frame = area;
    InflateRect(&frame, 1, 1);
    FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  HBRUSH background = CreateSolidBrush(image_view::cBackColor);
  // The new area is filled first and the picture drawn over it, so the background stays visible
  // just where the canvas grows.
  FillRect(dc, &area, background);
  DeleteObject(background);
  const int saved = SaveDC(dc);
  // The clip cuts the picture where the canvas shrinks. It is undone by `RestoreDC`, or later
  // drawing on the back DC would be cut too.
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  // The scroll origin is in zoomed pixels: 100 at 200 percent starts the copy at image pixel 50.
  const int sx = view->origin_x * 100 / zoom, sy = view->origin_y * 100 / zoom;
  const int sw = std::min(view->image_info.width - sx, (display.right - display.left) * 100 / zoom);
  const int sh = std::min(view->image_info.height - sy, (display.bottom - display.top) * 100 / zoom);
  StretchBlt(dc, display.left, display.top, sw * zoom / 100, sh * zoom / 100, view->image_dc, sx, sy, sw, sh, SRCCOPY);
  RestoreDC(dc, saved);
  if (view->window != nullptr) {
    HDC window_dc = GetDC(view->window);
    view->copy_to_window(window_dc);
    ReleaseDC(view->window, window_dc);
    // Drops any pending paint, which could otherwise draw the ordinary view over the preview.
    ValidateRect(view->window, nullptr);
  }
}

// Without a single move, the size passed on is the one read at the start.
int drag_canvas::end_drag() {
  // The grip is also the anchor: the side opposite it stays in place.
  return view->tool_resize(new_width, new_height, 0x10000000u | static_cast<uint32_t>(grip));
}
