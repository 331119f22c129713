// Keys of the image view: the key table (Enter, Esc, paging, arrows, the
// lock keys for the frame, Delete), nudging the selection or its pixels one
// pixel with the arrows, and deleting the selected pixels.
#include <cstdlib>

#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "Platform/sound.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

bool key_held(int key) { return GetKeyState(key) < 0; }

// The horizontal requests share the vertical ones' numbers.
constexpr int SB_LINELEFT = SB_LINEUP, SB_LINERIGHT = SB_LINEDOWN, SB_PAGELEFT = SB_PAGEUP,
              SB_PAGERIGHT = SB_PAGEDOWN, SB_LEFT = SB_TOP, SB_RIGHT = SB_BOTTOM;
constexpr int SB_UP_LINE = SB_LINEUP, SB_DOWN_LINE = SB_LINEDOWN, SB_UP_PAGE = SB_PAGEUP, SB_DOWN_PAGE = SB_PAGEDOWN;

// SendMessageA waits for the handler, so the scroll is done and its result known when this
// returns. The zero lParam says that the request comes from the window's own scroll bar and not
// from a control.
LRESULT scroll_request(HWND window, bool vertical, int request) {
  return SendMessageA(window, vertical ? WM_VSCROLL : WM_HSCROLL, static_cast<WPARAM>(request), 0);
}

}  // namespace

// The DC goes first because a bitmap cannot be deleted while it is selected into one. Clearing
// both handles lets this run again harmlessly, and a null float_dc tells wm_char that nothing is
// lifted.
void image_view::drop_floating_pixels() {
  if (float_dc != nullptr) DeleteDC(float_dc);
  if (float_bitmap != nullptr) DeleteObject(float_bitmap);
  float_dc = nullptr;
  float_bitmap = nullptr;
}

int image_view::lift_pixels() {
  if (image_dc == nullptr) return ERROR_CONDITION;
  // Comes before the measuring, so that the size is taken from the selection as this call leaves
  // it.
  select_to_image();
  const int width = std::abs(selection.right - selection.left);
  const int height = std::abs(selection.bottom - selection.top);
  // An empty selection lifts nothing: left and right both at 10 give width 0 and ERROR_CANCEL,
  // before any GDI object is made.
  if (width <= 0 || height <= 0) return ERROR_CANCEL;
  float_dc = CreateCompatibleDC(image_dc);
  float_bitmap = CreateCompatibleBitmap(image_dc, width, height);
  // One of the two may exist when the other failed; drop_floating_pixels tests each handle and
  // releases just what was made.
  if (float_dc == nullptr || float_bitmap == nullptr) {
    drop_floating_pixels();
    return ERROR_WINDOWS_API;
  }
  SelectObject(float_dc, float_bitmap);
  // This is a copy, so the image keeps its own pixels at this point.
  BitBlt(float_dc, 0, 0, width, height, image_dc, selection.left, selection.top, SRCCOPY);
  return 0;
}

void image_view::repaint_and_status() {
  if (window != nullptr) InvalidateRect(window, nullptr, FALSE);
  update_frame_status(nullptr, nullptr);
}

// The result tells the caller whether the key was used: IMAGE_UNHANDLED passes it on, 0 swallows
// it, and the scrolling keys return what the scroll message returned.
int image_view::wm_keydown(wm_packet_s* packet) {
  const bool shift = key_held(VK_SHIFT), ctrl = key_held(VK_CONTROL), alt = key_held(VK_MENU);
  const bool plain = !shift && !ctrl && !alt;
  const bool ctrl_only = ctrl && !shift && !alt;
  const bool selected = selection.kind != SEL_NONE;
  HWND self = packet->hwnd;
  if (current_tool == TOOL_ZOOM) show_zoom_cursor(ctrl, alt);
  const int key = static_cast<int>(packet->wparam);
  switch (key) {
    case VK_RETURN:
      if (selected) {
        // Called while selection and source still hold the paste, since both are reset right
        // after. Only ERROR_CANCEL also drops the transaction and clip_file_index.
        const int ended = edit_paste_end();
        selection = ie_select_s{};
        source = ie_select_s{};
        if (ended == ERROR_CANCEL) {
          undo_select_transaction();
          clip_file_index = 0xFFFF;
        }
        repaint_and_status();
      }
      return 0;
    case VK_SHIFT:
    case VK_CONTROL: return 0;
    case VK_ESCAPE:
      // With nothing to cancel, Esc beeps and is reported as unhandled, so the caller may still
      // act on it.
      if (!selected) {
        platform::message_beep(-1);
        return IMAGE_UNHANDLED;
      }
      selection = ie_select_s{};
      source = ie_select_s{};
      clip_file_index = 0xFFFF;
      undo_select_transaction();
      drop_floating_pixels();
      repaint_and_status();
      return 0;
    // With Shift, Ctrl or Alt held, paging does nothing, yet the key still counts as handled.
    case VK_PRIOR: return plain ? static_cast<int>(scroll_request(self, true, SB_PAGEUP)) : 0;
    case VK_NEXT: return plain ? static_cast<int>(scroll_request(self, true, SB_PAGEDOWN)) : 0;
    case VK_END:
      // Ctrl switches the axis: Ctrl+End goes to the bottom and End alone to the right edge. Home
      // below mirrors this.
      return static_cast<int>(ctrl ? scroll_request(self, true, SB_BOTTOM) : scroll_request(self, false, SB_RIGHT));
    case VK_HOME:
      return static_cast<int>(ctrl ? scroll_request(self, true, SB_TOP) : scroll_request(self, false, SB_LEFT));
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
      // With a selection the arrows nudge it in wm_char, which receives this same packet and so
      // reads virtual-key codes. Without one, Shift or Alt also leads there, and wm_char returns 0
      // at once.
      if (selected || !(plain || ctrl_only)) return wm_char(packet);
      const bool vertical = key == VK_UP || key == VK_DOWN;
      const bool forward = key == VK_RIGHT || key == VK_DOWN;
      int request;
      // A plain arrow moves by a line, Ctrl by a page: Ctrl+Right becomes SB_PAGERIGHT, sent as a
      // horizontal scroll.
      if (plain)
        request = vertical ? (forward ? SB_DOWN_LINE : SB_UP_LINE) : (forward ? SB_LINERIGHT : SB_LINELEFT);
      else
        request = vertical ? (forward ? SB_DOWN_PAGE : SB_UP_PAGE) : (forward ? SB_PAGERIGHT : SB_PAGELEFT);
      return static_cast<int>(scroll_request(self, vertical, request));
    }
    case VK_INSERT:
    case VK_SCROLL:
      if (HWND frame = images::app()->hwFrame) SendMessageA(frame, IV_MSG_KEY_STATE_CHAR, static_cast<WPARAM>(key), 0);
      return 0;
    case VK_DELETE: key_delete(); return 0;
    default: return IMAGE_UNHANDLED;
  }
}

int image_view::wm_char(wm_packet_s* packet) {
  const int code = static_cast<int>(packet->wparam);
  // The codes for Left, Up, Right and Down follow each other, so this range admits exactly those
  // four.
  if (code < VK_LEFT || code > VK_DOWN) return 0;
  if (selection.kind == SEL_NONE) return 0;
  if (current_tool != TOOL_SELECT && current_tool != TOOL_MOVE_PIXELS && current_tool != TOOL_MOVE_SELECTION)
    return 0;
  // Just one of the two steps is nonzero: Up gives 0 and -1, Right gives 1 and 0.
  const int dx = code == VK_LEFT ? -1 : code == VK_RIGHT ? 1 : 0;
  const int dy = code == VK_UP ? -1 : code == VK_DOWN ? 1 : 0;
  const bool ctrl = key_held(VK_CONTROL);
  if ((current_tool == TOOL_SELECT && ctrl) || current_tool == TOOL_MOVE_PIXELS) {
    // Lifted once and then kept, so later nudges carry the same pixels. On this path source stays
    // where the pixels came from and only selection moves.
    if (float_dc == nullptr) lift_pixels();
  } else {
    const int ended = edit_paste_end();
    // When only the outline moves, source follows it: with left at 10, the Right key takes both
    // source.left and selection.left to 11.
    source = selection;
    if (ended != ERROR_CANCEL) undo_select_transaction();
    source.left += dx;
    source.right += dx;
    source.top += dy;
    source.bottom += dy;
  }
  selection.left += dx;
  selection.right += dx;
  selection.top += dy;
  selection.bottom += dy;
  repaint_and_status();
  return 0;
}

// A pasted selection is dropped together with its transaction, without painting. Otherwise its
// source area is filled with the background colour inside an undo transaction. Both ways end with
// no selection and no floating pixels.
int image_view::key_delete() {
  if (selection.kind == SEL_NONE) return ERROR_CANCEL;
  if (source.kind == SEL_PASTED) {
    selection = ie_select_s{};
    source = ie_select_s{};
    undo_select_transaction();
    clip_file_index = 0xFFFF;
  } else if (image_dc != nullptr) {
    // The area comes from source, because after nudged pixels selection has moved on while source
    // still marks the place they were lifted from.
    const RECT area{source.left, source.top, source.right, source.bottom};
    HBRUSH background = CreateSolidBrush(cBackColor);
    FillRect(image_dc, &area, background);
    undo_start_transaction();
    ie_undo_entry_s* entry = new_undo_entry();
    entry->selection = ie_select_s{};
    entry->source = ie_select_s{};
    if (undo_meta != nullptr) FillRect(undo_meta, &area, background);
    undo_finish_transaction(0);
    // The brush also serves the fill of undo_meta above, so it can only go once both fills are
    // done.
    DeleteObject(background);
  }
  selection = ie_select_s{};
  source = ie_select_s{};
  drop_floating_pixels();
  clip_file_index = 0xFFFF;
  repaint_and_status();
  return 0;
}

int image_view::caret_range_error() {
  platform::message_beep(-1);
  return 0;
}
