// The selection drags: a new rubber band (`drag_select`), the box moved
// without its pixels (`drag_selection`) and the selected pixels lifted and
// moved (`drag_picture`). Each leaves one selection-only undo step.
#include <algorithm>
#include <utility>

#include "FrameWork/Images/drags/image_drags.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/input.h"
#include "Platform/win/window.h"

using namespace win;

// Holds the helpers the drags share and the three selection drags, which write into the view's
// selection as the pointer moves. The rubber band is rebuilt on each move from a fixed anchor and
// the current corner. The two moving drags share one pair of steps: `grab` notes the size and
// where inside the box the press fell, and `move_selection` places the box from those, so a grab
// must succeed before any move.
bool image_drag::gone() const { return window == nullptr || !IsWindow(window); }

bool image_drag::lost_mouse() const { return GetCapture() != window; }

// Runs the normal end so that the work so far is completed, then reports the lost mouse, unless
// the end itself returned a negative result, which takes precedence.
int image_drag::end_early() {
  const int ended = end_drag();
  return ended < 0 ? ended : DRAG_LOST_MOUSE;
}

POINT image_drag::image_point(POINT client, bool clamp) const {
  view->client_to_image(&client, clamp ? 1 : 0);
  return client;
}

namespace {

void invalidate(image_view* view) {
  if (view->window != nullptr) InvalidateRect(view->window, nullptr, FALSE);
}

}  // namespace

// ---- drag_select ----

int drag_select::start_drag() {
  // Ended before the lines below replace the selection.
  view->edit_paste_end();
  if (view->window != nullptr) {
    InvalidateRect(view->window, nullptr, TRUE);
    UpdateWindow(view->window);
  }
  const POINT anchor = image_point(start_point, true);
  anchor_x = corner_x = anchor.x;
  anchor_y = corner_y = anchor.y;
  view->selection = ie_select_s{SEL_AREA, anchor_y, anchor_x, anchor_x, anchor_y};
  return 0;
}

int drag_select::mouse_event() {
  const POINT corner = image_point(current_point, true);
  corner_x = corner.x;
  corner_y = corner.y;
  ie_select_s& s = view->selection;
  s = ie_select_s{SEL_AREA, anchor_y, anchor_x, corner_x, corner_y};
  // The anchor fields themselves are never swapped, so the band can cross over and back. An anchor
  // at x 50 with a corner at 20 gives left 20 and right 50.
  if (s.left >= s.right) std::swap(s.left, s.right);
  if (s.top >= s.bottom) std::swap(s.top, s.bottom);
  view->update_frame_status(nullptr, nullptr);
  invalidate(view);
  return 0;
}

int drag_select::end_drag() {
  ie_select_s& s = view->selection;
  // A band without width or height, such as a plain click, becomes no selection at all; that too
  // goes through the undo call below.
  if (s.left == s.right || s.top == s.bottom) {
    s = ie_select_s{};
    if (view->window != nullptr) InvalidateRect(view->window, nullptr, TRUE);
  }
  view->source = s;
  view->undo_select_transaction();
  return 0;
}

// ---- drag_selection ----

bool drag_selection::grab() {
  const ie_select_s& s = view->selection;
  if (s.kind == SEL_NONE) return false;
  const POINT at = image_point(start_point, false);
  // With the left edge at 40 and a press at 55 the offset is 15, so a pointer at 100 puts the left
  // edge at 85.
  grab_x = at.x - s.left;
  grab_y = at.y - s.top;
  top = s.top, left = s.left, bottom = s.bottom, right = s.right;
  return true;
}

void drag_selection::move_selection() {
  const POINT at = image_point(current_point, false);
  ie_select_s& s = view->selection;
  s.top = at.y - grab_y;
  s.left = at.x - grab_x;
  // The far edges come from the size saved at the grab, so the box cannot change size while it
  // moves.
  s.bottom = s.top + (bottom - top);
  s.right = s.left + (right - left);
}

int drag_selection::start_drag() {
  if (!grab()) return ERROR_CONDITION;
  const int committed = view->edit_paste_end();
  view->source = view->selection;
  if (committed != ERROR_CANCEL) view->undo_select_transaction();
  return 0;
}

int drag_selection::mouse_event() {
  move_selection();
  ie_select_s& source = view->source;
  const ie_select_s& s = view->selection;
  // Only the edges are copied, keeping the source on the box, since no pixels travel with it.
  source.top = s.top, source.left = s.left, source.bottom = s.bottom, source.right = s.right;
  view->update_frame_status(nullptr, nullptr);
  invalidate(view);
  return 0;
}

int drag_selection::end_drag() {
  view->undo_select_transaction();
  return 0;
}

// ---- drag_picture ----

int drag_picture::start_drag() {
  if (!grab()) return ERROR_CONDITION;
  // Pixels already floating from an earlier lift are moved on rather than lifted again.
  if (view->float_dc == nullptr) view->lift_pixels();
  return 0;
}

// Unlike the box-only move, this leaves `view->source` as it was.
int drag_picture::mouse_event() {
  move_selection();
  view->update_frame_status(nullptr, nullptr);
  invalidate(view);
  return 0;
}
