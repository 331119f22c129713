// Alt and the cursor keys of the image view: the temporary Dropper while Alt
// is held with a painting or drawing tool, the cursors that follow Ctrl and
// Alt for the Select and Zoom tools, and the mouse moving without a drag.
#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "Platform/win/input.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// GetKeyState sets the high bit while a key is down, which makes the result negative; the low
// toggle bit does not count here.
bool held(int key) { return GetKeyState(key) < 0; }

// The tools that take colours with Alt held.
bool takes_temporary_dropper(int tool) {
  // wm_syskeydown and wm_syskeyup both ask this, so a tool added here gets the Dropper set and
  // cleared together.
  switch (tool) {
    case TOOL_COLOR_FILL:
    case TOOL_DRAW_LINE:
    case TOOL_DRAW_SHAPE:
    case TOOL_PAINTBRUSH:
    case TOOL_PENCIL:
    case TOOL_DRAW_TEXT: return true;
    default: return false;
  }
}

}  // namespace

// Asks for the cursor's present position, so key handlers can use it although their messages carry
// no point. The right and bottom edges are excluded: with a client width of 200, x from 0 to 199
// counts as inside.
bool image_view::cursor_in_window(POINT* client) {
  POINT point{};
  GetCursorPos(&point);
  ScreenToClient(window, &point);
  // Stored before the test, so the caller gets the client point even when the result is false.
  if (client != nullptr) *client = point;
  RECT area{0, 0, client_width, client_height};
  return PtInRect(&area, point) != 0;
}

// A running drag wins over the keys and shows ZOOMIN_CUR; otherwise both keys give ZOOM_CUR and
// either one alone gives ZOOMOUT_CUR. The choice replaces tool_cursor itself, so later code that
// shows tool_cursor keeps it.
void image_view::show_zoom_cursor(bool ctrl, bool alt) {
  const char* name = (tool_flags & TF_DRAG_RUNNING) ? "ZOOMIN_CUR"
                     : ctrl && alt                  ? "ZOOM_CUR"
                     : ctrl || alt                  ? "ZOOMOUT_CUR"
                                                    : "ZOOMIN_CUR";
  tool_cursor = images::load_cursor(name);
  SetCursor(tool_cursor);
}

int image_view::wm_syskeydown(wm_packet_s* packet) {
  (void)packet;
  POINT point{};
  const bool over = window != nullptr && cursor_in_window(&point);
  if (current_tool == TOOL_SELECT && selection.kind != SEL_NONE) {
    InvalidateRect(window, nullptr, FALSE);
    // Two points are needed: image_rect is tested in client coordinates, while is_x_y_selected
    // wants image coordinates.
    POINT at = point;
    client_to_image(&at, 0);
    if (PtInRect(&image_rect, point) || is_x_y_selected(at.x, at.y)) SetCursor(move_selection_cursor);
  }
  if (takes_temporary_dropper(current_tool)) {
    // The flag is set wherever the cursor is, and only the cursor change below needs it over the
    // view. Key repeat while Alt stays down just sets it again. click_single and wm_mousemove read
    // it to put TOOL_DROPPER in place of current_tool.
    tool_flags |= TF_TEMP_DROPPER;
    if (current_tool == TOOL_PAINTBRUSH && window != nullptr) InvalidateRect(window, nullptr, FALSE);
    if (over) SetCursor(dropper_cursor);
  }
  return 0;
}

int image_view::wm_syskeyup(wm_packet_s* packet) {
  (void)packet;
  if (current_tool == TOOL_SELECT) {
    if (window != nullptr) InvalidateRect(window, nullptr, FALSE);
    // With Alt gone, Ctrl alone decides: still held over a selection it means moving the pixels,
    // so that cursor replaces the tool's.
    SetCursor(held(VK_CONTROL) && selection.kind != SEL_NONE ? move_pixels_cursor : tool_cursor);
  }
  if (takes_temporary_dropper(current_tool)) {
    // wm_mousemove checks the live Alt state as well, so the Dropper also ends when this message
    // does not reach the view.
    tool_flags &= ~TF_TEMP_DROPPER;
    SetCursor(tool_cursor);
    if (current_tool == TOOL_PAINTBRUSH && window != nullptr) InvalidateRect(window, nullptr, FALSE);
  }
  return 0;
}

int image_view::wm_keyup(wm_packet_s* packet) {
  (void)packet;
  const bool ctrl = held(VK_CONTROL), alt = held(VK_MENU);
  if (current_tool == TOOL_ZOOM) {
    show_zoom_cursor(ctrl, false);
  } else if (current_tool == TOOL_SELECT) {
    HCURSOR cursor = tool_cursor;
    // Ctrl is tested before Alt, the same precedence that hovering uses in wm_mousemove.
    if (selection.kind != SEL_NONE && ctrl)
      cursor = move_pixels_cursor;
    else if (selection.kind != SEL_NONE && alt)
      cursor = move_selection_cursor;
    SetCursor(cursor);
  }
  return 0;
}

// The stages depend on their order. The partition band returns before any tool is considered, the
// Dropper flag is brought up to date before it picks the tool for the drags, and the hover part
// runs only when no drag ran.
int image_view::wm_mousemove(wm_packet_s* packet) {
  const POINT p{static_cast<LONG>(packet->lparam & 0xFFFF), static_cast<LONG>((packet->lparam >> 16) & 0xFFFF)};
  POINT at = p;
  client_to_image(&at, 0);
  // Both the message's button bit and the view's own mark are needed, so a button pressed
  // elsewhere and moved into this view starts nothing.
  const bool left_drag = (packet->wparam & MK_LBUTTON) && (view_state & IV_LEFT_DOWN);
  // 1. The partition band: the line drags, left of it the press only waits.
  if (p.x <= partition) {
    // The point is already known to be at or left of the line, so the difference is never
    // negative. With partition at 100, x from 97 to 100 is on the line and 96 gets the arrow.
    const bool on_line = partition - p.x <= 3;
    SetCursor(on_line ? images::load_cursor("CUR_DRAG_PARTITION")
                      : LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW)));
    if (left_drag) {
      HWND self = packet->hwnd;
      if (on_line) drag_partition(packet);
      else drag_null(packet);
      // The window can be destroyed while the drag runs, and the view goes with it, so the member
      // is touched only after the saved handle proves to be still a window.
      if (IsWindow(self)) view_state &= ~IV_LEFT_DOWN;
    }
    return 0;
  }
  // 2. The temporary Dropper ends when Alt is let go.
  const bool ctrl = held(VK_CONTROL), alt = held(VK_MENU);
  // This stage only clears the flag; holding Alt during a move does not set it, which is left to
  // wm_syskeydown.
  if ((tool_flags & TF_TEMP_DROPPER) && !alt) tool_flags &= ~TF_TEMP_DROPPER;
  const bool dropping = (tool_flags & TF_TEMP_DROPPER) != 0;
  // 3. A left drag, only for a press in this view.
  if (left_drag) {
    const int started = start_left_drag(packet->hwnd, dropping ? TOOL_DROPPER : current_tool);
    // Return at once without touching a member, because the view went with its window. DRAG_NONE
    // instead falls through to the hover part with the press still marked, so a later move can try
    // again.
    if (started == DRAG_WINDOW_GONE) return 0;
    if (started == DRAG_RAN) {
      // The drag's loop took the button's release, so button_up will not come to clear this mark.
      view_state &= ~IV_LEFT_DOWN;
      return 0;
    }
  }
  // 4. A right drag: the drawing tools' strokes in the background colour.
  if ((packet->wparam & MK_RBUTTON) && (view_state & IV_RIGHT_DOWN)) {
    const int started = start_right_drag(packet->hwnd, dropping ? TOOL_DROPPER : current_tool);
    if (started == DRAG_WINDOW_GONE) return 0;
    if (started == DRAG_RAN) {
      view_state &= ~IV_RIGHT_DOWN;
      return 0;
    }
  }
  // 5. Hover.
  if (current_tool == TOOL_ZOOM) show_zoom_cursor(ctrl, alt);
  SetCursor(dropping ? dropper_cursor : tool_cursor);
  const bool inside = PtInRect(&image_rect, p) != 0;
  const int tool = dropping ? TOOL_DROPPER : current_tool;
  switch (tool) {
    case TOOL_SELECT: {
      // With Alt held this is ERROR_CANCEL even on a grip, so Alt reaches the move cursors below
      // instead of a sizing cursor.
      const int grip = is_point_on_sel_grip(p);
      if (selection.kind == SEL_NONE) {
        if (is_point_on_grip(p) != ERROR_CANCEL) SetCursor(grip_cursor(is_point_on_grip(p)));
      } else if (grip != ERROR_CANCEL) {
        SetCursor(grip_cursor(grip));
      } else if (ctrl || alt) {
        SetCursor(ctrl ? move_pixels_cursor : move_selection_cursor);
        // A selection can reach past the image after being nudged, so a point outside the image
        // still keeps the move cursor when it is selected.
        if (!inside && !is_x_y_selected(at.x, at.y))
          SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW)));
      } else if (!inside) {
        SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW)));
      }
      break;
    }
    case TOOL_MOVE_PIXELS: {
      const int grip = is_point_on_sel_grip(p);
      if (grip != ERROR_CANCEL) SetCursor(grip_cursor(grip));
      break;
    }
    case TOOL_ERASER:
    case TOOL_PAINTBRUSH:
    case TOOL_PENCIL:
      if (window != nullptr) InvalidateRect(window, nullptr, FALSE);
      break;
    case TOOL_COLOR_FILL:
    case TOOL_DROPPER:
    case TOOL_DRAW_TEXT:
      if (!inside) SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW)));
      break;
    default: break;
  }
  if (inside) {
    // POINT holds LONG members, so they are copied into ints whose addresses can be passed; null
    // pointers stand for no position.
    int x = at.x, y = at.y;
    update_frame_status(&x, &y);
  } else {
    update_frame_status(nullptr, nullptr);
  }
  return 0;
}

// Opposite grips share a shape: 8 and 0 lie on one diagonal, 6 and 2 on the other, 5 and 3 at the
// sides. Grips 7 and 1, top and bottom, keep the vertical default.
HCURSOR image_view::grip_cursor(int grip) {
  uintptr_t shape = IDC_SIZENS;
  switch (grip) {
    case 8:
    case 0: shape = IDC_SIZENWSE; break;
    case 6:
    case 2: shape = IDC_SIZENESW; break;
    case 5:
    case 3: shape = IDC_SIZEWE; break;
    default: break;
  }
  return LoadCursorA(nullptr, reinterpret_cast<const char*>(shape));
}
