// Mouse buttons of the image view: presses counted against the double-click
// limits (a double click acts as one click), the single click's action, the
// hand cursor of Ctrl+Alt, and the releases (the zoom click, ending a
// selection, closing a dab's transaction).
#include <algorithm>
#include <cstdlib>

#include "FrameWork/Images/tools/iv_font_props.h"
#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

POINT packet_point(const wm_packet_s* packet) {
  return POINT{static_cast<LONG>(packet->lparam & 0xFFFF), static_cast<LONG>((packet->lparam >> 16) & 0xFFFF)};
}

// button_up works from these stored keys, so a key let go before the button still counts, unless
// start_left_drag or start_right_drag has sampled again in between.
void sample_keys(button_state* button) {
  button->shift = GetKeyState(VK_SHIFT) < 0;
  button->ctrl = GetKeyState(VK_CONTROL) < 0;
  button->alt = GetKeyState(VK_MENU) < 0;
}

// True when the press starts a new click (else it adds to the count).
bool count_press(button_state* button, POINT point) {
  // Zero marks limits not read yet. They are fetched at the button's first press and kept, with
  // 250 milliseconds standing in when the system reports zero.
  if (button->double_time == 0) {
    button->double_time = GetDoubleClickTime();
    if (button->double_time == 0) button->double_time = 250;
    button->double_width = GetSystemMetrics(SM_CXDOUBLECLK);
    button->double_height = GetSystemMetrics(SM_CYDOUBLECLK);
  }
  // The time the press was posted, so a slow handler does not stretch the interval. Unsigned
  // 32-bit subtraction survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32
  // milliseconds.
  const uint32_t now = GetMessageTime();
  // A press exactly on a limit still belongs to the old click: with a double_width of 4, moving 4
  // pixels adds to the count and 5 starts afresh.
  const bool fresh = button->clicks == 0 || now - button->last_time > button->double_time ||
                     std::abs(point.x - button->last_point.x) > button->double_width ||
                     std::abs(point.y - button->last_point.y) > button->double_height;
  // The time advances with every press but last_point only with a fresh one, so a run of clicks is
  // timed from press to press and measured from its first point.
  button->last_time = now;
  if (fresh) {
    button->last_point = point;
    button->clicks = 1;
  } else {
    ++button->clicks;
  }
  return fresh;
}

}  // namespace

int image_view::button_down(wm_packet_s* packet, bool right) {
  button_state& button = right ? right_button : left_button;
  // wm_mousemove starts no drag without this mark, so it is set for every press, including the
  // later presses of a double click.
  view_state |= right ? IV_RIGHT_DOWN : IV_LEFT_DOWN;
  sample_keys(&button);
  if (button.ctrl && button.alt) {
    button.saved_cursor = SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_HAND)));
    // The pan that a move starts runs from this press, not from the last
    // click; a pan's press is no click, so the next press counts afresh.
    button.last_point = packet_point(packet);
    button.clicks = 0;
    return 0;
  }
  // Only a left press takes the focus, and a pan has returned before this.
  if (!right && GetFocus() != packet->hwnd) SetFocus(packet->hwnd);
  POINT point = packet_point(packet);
  // Later presses of a double click only raise the count; click_single acts on the first.
  if (count_press(&button, point)) click_single(&point, right ? 1 : 0);
  return 0;
}

int image_view::wm_lbuttondown(wm_packet_s* packet) { return button_down(packet, false); }
int image_view::wm_rbuttondown(wm_packet_s* packet) { return button_down(packet, true); }

int image_view::click_single(POINT* point, int right) {
  // image_rect is in client coordinates, so the point is tested before the copy is converted for
  // the tools.
  const bool inside = PtInRect(&image_rect, *point) != 0;
  const int tool = (tool_flags & TF_TEMP_DROPPER) ? TOOL_DROPPER : current_tool;
  if (!inside || image_dc == nullptr) return 0;
  POINT at = *point;
  client_to_image(&at, 1);
  switch (tool) {
    // The conditional picks which variable is assigned: a left click sets cForeColor, a right
    // click cBackColor.
    case TOOL_DROPPER:
      (right ? cBackColor : cForeColor) = GetPixel(image_dc, at.x, at.y);
      update_frame_status(nullptr, nullptr);
      break;
    case TOOL_COLOR_FILL:
    case TOOL_ERASER:
    case TOOL_PAINTBRUSH:
    case TOOL_PENCIL:
      // The eraser uses the background colour with either button, while the other tools take it
      // only for the right one.
      if (tool == TOOL_COLOR_FILL)
        tool_flood_fill(at, right ? cBackColor : cForeColor);
      else
        tool_paint_brush_paint(at, (right || tool == TOOL_ERASER) ? cBackColor : cForeColor);
      update_frame_status(nullptr, nullptr);
      if (window != nullptr) InvalidateRect(window, nullptr, FALSE);
      break;
    // There are three outcomes: an open text page gets the new point and redraws, a dialog without
    // such a page only leads to a repaint, and with no dialog tool_font opens at the point.
    case TOOL_DRAW_TEXT:
      // With the dialog open the click only moves its text.
      if (iv_font_props* page = open_text_page(this)) {
        page->text_point = at;
        page->redraw();
      } else if (text_dialog == nullptr) {
        tool_font(at);
      }
      update_frame_status(nullptr, nullptr);
      if (window != nullptr) InvalidateRect(window, nullptr, FALSE);
      break;
    default: break;
  }
  return 0;
}

int image_view::button_up(wm_packet_s* packet, bool right) {
  button_state& button = right ? right_button : left_button;
  view_state &= ~(right ? IV_RIGHT_DOWN : IV_LEFT_DOWN);
  // Set only by a pan's press. Clearing it keeps the next ordinary release from putting an old
  // cursor back.
  if (button.saved_cursor != nullptr) {
    SetCursor(button.saved_cursor);
    button.saved_cursor = nullptr;
  }
  switch (current_tool) {
    case TOOL_SELECT:
      // A plain click drops the selection. A drag that ran does not come here, as its loop took
      // the release, so an area just dragged out stays selected.
      if (!right && !button.ctrl && !button.alt && selection.kind != SEL_NONE) {
        const int ended = edit_paste_end();
        selection = ie_select_s{};
        source = ie_select_s{};
        if (ended == ERROR_CANCEL) {
          undo_select_transaction();
          clip_file_index = 0xFFFF;
        }
        update_frame_status(nullptr, nullptr);
        if (window != nullptr) InvalidateRect(window, nullptr, FALSE);
      }
      break;
    case TOOL_ERASER:
    case TOOL_PAINTBRUSH:
    case TOOL_PENCIL:
      // A press outside the image painted nothing, so there may be no transaction to close.
      if (transaction_open) undo_finish_transaction(1);
      break;
    case TOOL_ZOOM: {
      if (right || image_dc == nullptr) break;
      // Converted to image coordinates before the zoom changes, because an image point means the
      // same place at either zoom and a client point does not.
      POINT centre = button.last_point;
      client_to_image(&centre, 1);
      const int old_zoom = zoom;
      zoom = zoom_click_step(zoom, button.ctrl != 0);
      // rezoom expects zoom to hold the new value already and needs the old one to scale the
      // origin.
      rezoom(old_zoom);
      center_on_point(centre);
      break;
    }
    default: break;
  }
  (void)packet;
  return 0;
}

int image_view::wm_lbuttonup(wm_packet_s* packet) { return button_up(packet, false); }
int image_view::wm_rbuttonup(wm_packet_s* packet) { return button_up(packet, true); }
