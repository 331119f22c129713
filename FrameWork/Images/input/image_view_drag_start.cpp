// Which drag a move with the left button held starts, and with what: Ctrl
// and Alt pan; otherwise the tool and the press point decide. The drag's
// loop takes the button's release; the tool cursor shows again after it.
#include "FrameWork/Images/drags/image_drags.h"
#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/input.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The press point, the view's window and cursor handed to a drag; the drag
// runs and the cursor it replaced, or the tool cursor, shows again. False
// when the window (and with it the view) went while the drag ran.
bool run(image_drag& tracker, HWND window, POINT start, HCURSOR cursor, HCURSOR after) {
  // The drag starts from the press, not from the move that set it off, so the distance covered
  // before the first move is not lost.
  tracker.window = window;
  tracker.start_point = start;
  tracker.cursor = cursor;
  // A null cursor leaves the one on screen as it is.
  if (cursor != nullptr) SetCursor(cursor);
  tracker.drag_n_track();
  // Tests the handle passed in, not a member, since the view may no longer exist when the drag
  // returns.
  if (!IsWindow(window)) return false;
  // The handle was passed by value before the drag began, so a tool_cursor changed during the drag
  // is not what shows here.
  SetCursor(after);
  return true;
}

int ran(bool alive) { return alive ? DRAG_RAN : DRAG_WINDOW_GONE; }

}  // namespace

// The tool is a parameter because wm_mousemove passes TOOL_DROPPER while Alt borrows it; that
// lands in the default case and starts no drag. Ctrl with Alt pans before the tool is looked at.
int image_view::start_left_drag(HWND hwnd, int tool) {
  button_state& button = left_button;
  // The keys are sampled again as the drag starts and replace those of the press. When nothing
  // starts, button_up later reads these values.
  button.shift = GetKeyState(VK_SHIFT) < 0;
  button.ctrl = GetKeyState(VK_CONTROL) < 0;
  button.alt = GetKeyState(VK_MENU) < 0;
  // last_point belongs to the press that began the click; a second press within the double-click
  // limits does not move it.
  const POINT start = button.last_point;
  const bool selected = selection.kind != SEL_NONE;
  if (button.ctrl && button.alt) {
    HCURSOR hand = LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_HAND));
    HCURSOR previous = GetCursor();
    drag_port tracker(this);
    tracker.origin_x = origin_x;
    tracker.origin_y = origin_y;
    return ran(run(tracker, hwnd, start, hand, previous));
  }
  switch (tool) {
    case TOOL_SELECT: {
      // Grips come first because their boxes straddle the selection's border and would otherwise
      // be taken for a press in the image. With Alt held no grip is reported, so Alt falls through
      // to moving the selection.
      if (const int grip = is_point_on_sel_grip(start); grip != ERROR_CANCEL) {
        drag_sel_grip tracker(this);
        tracker.grip = grip;
        // Ctrl makes this 0, the value the Move Pixels tool always uses below; without Ctrl it is
        // 1.
        tracker.box_only = button.ctrl ? 0 : 1;
        return ran(run(tracker, hwnd, start, tool_cursor, tool_cursor));
      }
      if (button.ctrl && selected) {
        drag_picture tracker(this);
        return ran(run(tracker, hwnd, start, move_pixels_cursor, tool_cursor));
      }
      if (button.alt && selected) {
        drag_selection tracker(this);
        return ran(run(tracker, hwnd, start, move_selection_cursor, tool_cursor));
      }
      // Without Ctrl or Alt, a press in the image begins a new selection even when one exists,
      // inside it as well as outside.
      if (PtInRect(&image_rect, start)) {
        drag_select tracker(this);
        return ran(run(tracker, hwnd, start, tool_cursor, tool_cursor));
      }
      // Reached only for presses outside the image. Corner grips overlap the image by one pixel,
      // and there selecting wins: with the image's right and bottom at 100, the point 99,99 lies
      // in grip 0 but starts a selection.
      if (const int grip = is_point_on_grip(start); grip != ERROR_CANCEL) {
        drag_canvas tracker(this);
        tracker.grip = grip;
        return ran(run(tracker, hwnd, start, tool_cursor, tool_cursor));
      }
      return DRAG_NONE;
    }
    case TOOL_MOVE_PIXELS: {
      // The press stays marked after DRAG_NONE, and the move goes on to the hover part.
      if (!selected) return DRAG_NONE;
      if (const int grip = is_point_on_sel_grip(start); grip != ERROR_CANCEL) {
        drag_sel_grip tracker(this);
        tracker.grip = grip;
        tracker.box_only = 0;
        return ran(run(tracker, hwnd, start, tool_cursor, tool_cursor));
      }
      // Off the grips there is no test against the selection's area, so a press anywhere in the
      // view moves the pixels.
      drag_picture tracker(this);
      return ran(run(tracker, hwnd, start, tool_cursor, tool_cursor));
    }
    case TOOL_MOVE_SELECTION: {
      if (!selected) return DRAG_NONE;
      drag_selection tracker(this);
      return ran(run(tracker, hwnd, start, tool_cursor, tool_cursor));
    }
    case TOOL_ZOOM: {
      // A press with Ctrl is left for button_up, which then zooms out by one click step.
      if (button.ctrl) return DRAG_NONE;
      drag_zoom tracker(this);
      return ran(run(tracker, hwnd, start, tool_cursor, tool_cursor));
    }
    case TOOL_ERASER:
    case TOOL_PAINTBRUSH:
    case TOOL_PENCIL: {
      // The eraser is the same brush drag painting in the background colour, as click_single does
      // for a single dab.
      drag_brush tracker(this, tool == TOOL_ERASER ? cBackColor : cForeColor);
      return ran(run(tracker, hwnd, start, tool_cursor, tool_cursor));
    }
    case TOOL_DRAW_LINE: {
      drag_line tracker(this, cForeColor);
      return ran(run(tracker, hwnd, start, tool_cursor, tool_cursor));
    }
    case TOOL_DRAW_SHAPE: {
      drag_shape tracker(this, cForeColor, cBackColor);
      return ran(run(tracker, hwnd, start, tool_cursor, tool_cursor));
    }
    default:
      // Color Fill, Dropper and Draw Text start nothing.
      return DRAG_NONE;
  }
}

// Works on right_button, whose press point and keys are separate from the left button's. Only the
// drawing tools have a right drag; the selection tools, Zoom and the borrowed Dropper end in the
// default case.
int image_view::start_right_drag(HWND hwnd, int tool) {
  button_state& button = right_button;
  button.shift = GetKeyState(VK_SHIFT) < 0;
  button.ctrl = GetKeyState(VK_CONTROL) < 0;
  button.alt = GetKeyState(VK_MENU) < 0;
  const POINT start = button.last_point;
  switch (tool) {
    case TOOL_ERASER:
    case TOOL_PAINTBRUSH:
    case TOOL_PENCIL: {
      drag_brush tracker(this, cBackColor);
      // Set before run, which enters the drag's loop and returns only after it; adding the bit
      // keeps the flags the constructor may have set.
      tracker.drag_flags |= drag::RIGHT_BUTTON;
      return ran(run(tracker, hwnd, start, tool_cursor, tool_cursor));
    }
    case TOOL_DRAW_LINE: {
      drag_line tracker(this, cBackColor);
      tracker.drag_flags |= drag::RIGHT_BUTTON;
      return ran(run(tracker, hwnd, start, tool_cursor, tool_cursor));
    }
    case TOOL_DRAW_SHAPE: {
      // Both colours are passed in the same order as for a left drag, so only the flag tells the
      // two drags apart.
      drag_shape tracker(this, cForeColor, cBackColor);
      tracker.drag_flags |= drag::RIGHT_BUTTON;
      return ran(run(tracker, hwnd, start, tool_cursor, tool_cursor));
    }
    default:
      return DRAG_NONE;
  }
}
