// The brush stroke: stamps of the view's brush along the mouse path, the
// whole stroke one undo transaction, opened by its first stamp that paints
// and finished when the drag ends.
#include <cstdlib>

#include "FrameWork/Images/drags/image_drags.h"
#include "Platform/win/input.h"
#include "Platform/win/window.h"

using namespace win;

// Turns mouse movement into joined runs of stamps. A free move paints from `last`, the point
// carried over from the previous event, to the new one. While Shift is held the run is projected
// onto one axis through `anchor`, and `axis_lock` stays -1 until movement shows which: 1 for
// horizontal, 0 for vertical. The start must come before any move, because it creates the brush
// that the stamps use and the end deletes.
void drag_brush::stamp_line(POINT from, POINT to) {
  const int dx = to.x - from.x, dy = to.y - from.y;
  if (dx == 0 && dy == 0) return;
  const float slope = static_cast<float>(dy) / static_cast<float>(dx);  // infinite when dx is 0
  if (std::abs(dx) >= std::abs(dy)) {
    // Leaves out `from` and takes in `to`, so joined segments do not stamp their shared point
    // twice. From (10,5) to (14,7) the slope is 0.5 and x runs from 11 to 14, giving y 5, 6, 6, 7.
    const int first = dx > 0 ? from.x + 1 : to.x, last_x = dx > 0 ? to.x : from.x - 1;
    for (int x = first; x <= last_x; ++x)
      view->tool_paint_brush_paint(POINT{x, from.y + static_cast<int>(static_cast<float>(x - from.x) * slope)},
                                   brush);
  } else {
    const int first = dy > 0 ? from.y + 1 : to.y, last_y = dy > 0 ? to.y : from.y - 1;
    for (int y = first; y <= last_y; ++y) {
      const int x = dx == 0 ? from.x : from.x + static_cast<int>(static_cast<float>(y - from.y) / slope);
      view->tool_paint_brush_paint(POINT{x, y}, brush);
    }
  }
}

int drag_brush::start_drag() {
  // 1. The press point's stamp was painted when the button went down.
  axis_lock = -1;
  view->tool_flags |= TF_DRAG_RUNNING;
  brush = CreateSolidBrush(colour);
  last = image_point(start_point, false);
  constrain = GetKeyState(VK_SHIFT) < 0 ? 1 : 0;
  if (constrain) anchor = last;
  return 0;
}

int drag_brush::mouse_event() {
  // 2.
  const POINT p = image_point(current_point, false);
  if (!constrain) {
    stamp_line(last, p);
  } else {
    // The axis is judged from the previous event's point, so the first move under Shift paints
    // nothing and only updates `last`.
    if (axis_lock == -1 && !(anchor.x == last.x && anchor.y == last.y)) {
      // Equal y is taken first because the ratio divides by the y distance. Distances of 4 across
      // and 2 down give 200, so horizontal; an exact diagonal gives 100, so vertical.
      if (anchor.y == last.y)
        axis_lock = 1;
      else
        axis_lock = std::abs(anchor.x - last.x) * 100 / std::abs(anchor.y - last.y) > 100 ? 1 : 0;
    }
    if (axis_lock != -1) {
      const POINT projected = axis_lock == 1 ? POINT{last.x, anchor.y} : POINT{anchor.x, last.y};
      stamp_line(projected, anchor);
      anchor = projected;
    }
  }
  last = p;
  if (view->window != nullptr) InvalidateRect(view->window, nullptr, FALSE);
  return 0;
}

int drag_brush::accent_event() {
  // 3.
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  if (shift && !constrain) {
    constrain = 1;
    anchor = last;
    axis_lock = -1;
  } else if (!shift && constrain) {
    constrain = 0;
    // The next free segment starts at `last`, which may lie off the locked axis, so a run of
    // stamps links it to the end of the constrained path.
    if (axis_lock != -1) {
      POINT at = anchor;
      view->image_to_client(&at);
      stamp_line(last, image_point(at, false));
      if (view->window != nullptr) InvalidateRect(view->window, nullptr, FALSE);
    }
    axis_lock = -1;
  }
  return 0;
}

int drag_brush::drag_button() {
  // 4. Another press during the stroke becomes that button's press point.
  if (gone()) return ERROR_CANCEL;
  const POINT at{static_cast<LONG>(last_lparam & 0xFFFF), static_cast<LONG>((last_lparam >> 16) & 0xFFFF)};
  if (last_message == WM_LBUTTONDOWN) view->left_button.last_point = at;
  if (last_message == WM_RBUTTONDOWN) view->right_button.last_point = at;
  return 0;
}

int drag_brush::end_drag() {
  // 5.
  view->tool_flags &= ~TF_DRAG_RUNNING;
  if (view->transaction_open) view->undo_finish_transaction(1);
  if (brush != nullptr) DeleteObject(brush);
  brush = nullptr;
  if (view->window != nullptr) {
    InvalidateRect(view->window, nullptr, TRUE);
    UpdateWindow(view->window);
  }
  return 0;
}
