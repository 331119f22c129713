// The page view's keyboard: WM_KEYDOWN and its companions, and the key
// dispatch that moves the caret over the composed page and extends the
// selection with Shift.
#include <algorithm>
#include <climits>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/pc_control.h"
#include "FrameWork/PageControl/view/pc_messages.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "Platform/sound.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

enum : int {
  KEY_TAB = 9, KEY_RETURN = 13, KEY_SHIFT = 16, KEY_CONTROL = 17, KEY_ESCAPE = 27, KEY_PRIOR = 33, KEY_NEXT = 34,
  KEY_END = 35, KEY_HOME = 36, KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40, KEY_INSERT = 45,
  KEY_DELETE = 46, KEY_SCROLL_LOCK = 145
};

constexpr int TAB_FUNCTION = 12822;        // PARAGRAPH_FIRST_INCREASE
constexpr int SHIFT_TAB_FUNCTION = 12825;  // PARAGRAPH_INDENT_INCREASE
constexpr UINT WM_KEY_STATE_TOGGLE = 2368;
constexpr LRESULT DIALOG_HANDLES_KEY = static_cast<LRESULT>(static_cast<int32_t>(0x80000000u));
constexpr LRESULT DEFAULT_PROCEDURE_TOO = static_cast<LRESULT>(static_cast<int32_t>(0x86000000u));
constexpr LRESULT WANT_CHARS_AND_KEYS = 0x84;
constexpr uint32_t DIALOG_RETURN_STYLE = 0x800;

}  // namespace

// ---- The small key messages ----

LRESULT page_control::dialog_key_code_response(wm_packet_s* packet) {
  const auto key = static_cast<int>(packet->wparam);
  if (key == KEY_TAB || key == KEY_CONTROL) return 0;
  if (key == KEY_RETURN && is_dialog_control() && IsWindowEnabled(hwnd) &&
      (static_cast<uint32_t>(GetWindowLongA(hwnd, GWL_STYLE)) & DIALOG_RETURN_STYLE))
    return 0;
  return WANT_CHARS_AND_KEYS;
}

LRESULT page_control::key_up_message(wm_packet_s* packet) {
  process_keypad_number_end(packet);
  const auto key = static_cast<int>(packet->wparam);
  if (key == KEY_SHIFT || key == KEY_CONTROL) mouse_move_message(packet);
  return 0;
}

LRESULT page_control::system_key_down_message(wm_packet_s* packet) {
  process_keypad_number(packet);
  return DEFAULT_PROCEDURE_TOO;
}

int page_control::next_position_error() {
  ++beep_count;
  platform::message_beep(0x40);  // MB_ICONINFORMATION
  return 0;
}

// ---- The dispatch ----

int page_control::move_by_key(int key, bool shift, bool control, int* index) {
  move_s move{};
  switch (key) {
    case KEY_PRIOR: return screen_up(index);
    case KEY_NEXT: return screen_down(index);
    case KEY_END: return control ? goto_eod(index) : goto_eol(index);
    case KEY_HOME: return control ? goto_bod(index) : goto_bol(index);
    case KEY_LEFT: return control ? next_word_left(index) : next_char_left(index, &move);
    case KEY_RIGHT: return control ? next_word_right(index) : next_char_right(index, &move);
    case KEY_UP: return control ? next_block_up(index) : next_line_up(index);
    case KEY_DOWN: return control ? next_block_down(index) : next_line_down(index);
    case KEY_TAB: return shift ? previous_table_cell(index, 0) : next_table_cell(index, 0);
    default: return 0;
  }
}

// With a selection and neither Shift nor Ctrl, the arrows go to one of its
// ends and clear it: true when that was done.
bool page_control::collapse_selection_by_key(int key) {
  if (status.sel_mode == 0 || sm_last == 0) return false;
  const edx_select_s area = sm[0];
  const bool to_start = key == KEY_LEFT || key == KEY_UP;
  select_reset(1);
  status.caret_x = to_start ? area.start_column : area.end_column;
  status.caret_y = to_start ? area.start_line : area.end_line;
  set_caret_position(status.caret_x, status.caret_y, 0);
  notify_parent(PCN_CARET_MOVE_DONE, -1, 0);
  return true;
}

void page_control::extend_selection(int old_x, int old_y, int x, int y) {
  if (status.sel_mode != 1) {
    status.anchor_x = old_x, status.anchor_y = old_y;
    status.sel_mode = status.sel_type = 0;
    if (sm.empty()) sm.resize(1);
    sm[0] = {old_y, old_x, old_y, old_x, 0};
    sm_last = 1;
  }
  edx_select_s& area = sm[0];
  if (area.start_line == status.anchor_y && area.start_column == status.anchor_x)
    area.end_line = y, area.end_column = x;
  else
    area.start_line = y, area.start_column = x;
  status.sel_mode = 1;
  if (area.start_line > area.end_line || (area.start_line == area.end_line && area.start_column > area.end_column)) {
    std::swap(area.start_line, area.end_line);
    std::swap(area.start_column, area.end_column);
  }
}

LRESULT page_control::key_down_message(wm_packet_s* packet) {
  // 1. and 2.
  if (error_mode) return 0;
  const auto key = static_cast<int>(packet->wparam);
  const bool shift = keyboard::is_key_pressed(KEY_SHIFT) != 0;
  const bool control = keyboard::is_key_pressed(KEY_CONTROL) != 0;
  if (horizontal_ruler_window != nullptr)
    SendMessageA(horizontal_ruler_window, HRM_SET_CURSOR_MARKER, static_cast<WPARAM>(-1), 0);
  if (is_browse_mode_enabled()) return 0;
  if (document != nullptr) document->tickle_view_activity();
  dll_control_s* app = pc_control::app();
  HWND application = app != nullptr ? app->hwFrame : nullptr;
  switch (key) {
    case KEY_SHIFT:
    case KEY_CONTROL: mouse_move_message(packet); return 0;
    case KEY_ESCAPE: {
      if (is_dialog_control() && status.sel_mode == 0) return DIALOG_HANDLES_KEY;
      caret_hide();
      select_reset(1);
      int result = adjust_viewport_to_caret();
      if (result < 0) return result;
      if (caret_cm_index >= 0) caret_show(caret_cm_index);
      return 0;
    }
    case KEY_INSERT:
    case KEY_SCROLL_LOCK:
      if (is_dialog_control() || application == nullptr) return DIALOG_HANDLES_KEY;
      if (app->adm_flag && compose_object != nullptr) debug_check_thread();
      SendMessageA(application, WM_KEY_STATE_TOGGLE, static_cast<WPARAM>(key), 0);
      if (caret_mode == CARET_SHOWN) {
        caret_hide();
        caret_show(caret_cm_index);
      }
      return 0;
    case KEY_DELETE:
      delete_processor(nullptr, control ? 5 : 4);
      return 0;
    case KEY_TAB:
      if (is_dialog_control()) return 0;
      break;
    case KEY_PRIOR:
    case KEY_NEXT:
      if (control) return next_position_error();
      break;
    case KEY_END:
    case KEY_HOME:
    case KEY_LEFT:
    case KEY_UP:
    case KEY_RIGHT:
    case KEY_DOWN: break;
    default: return 0;
  }
  // 3. An object selection gives way to a caret before it.
  if (key != KEY_TAB && status.sel_mode == 4) {
    if (status.caret_x > 0) --status.caret_x;
    status.sel_mode = status.sel_type = 0;
  }
  // 4. The caret into view.
  int result = adjust_viewport_to_caret();
  if (result < 0) return result;
  // 5. Tab outside a selection belongs to the paragraph functions.
  if (key == KEY_TAB && status.sel_mode == 0) {
    if (application != nullptr)
      PostMessageA(application, WM_COMMAND, static_cast<WPARAM>(shift ? SHIFT_TAB_FUNCTION : TAB_FUNCTION), 0);
    return 0;
  }
  const bool extend = shift && key != KEY_TAB;
  if (!shift && !control && (key == KEY_LEFT || key == KEY_RIGHT || key == KEY_UP || key == KEY_DOWN) &&
      collapse_selection_by_key(key))
    return 0;
  const int old_x = status.caret_x, old_y = status.caret_y;
  int index = caret_ox == -1 ? -1 : caret_cm_index;
  if (index >= cm.last) index = -1;
  // 6.
  result = move_by_key(key, shift, control, &index);
  if (result != 0) {
    if (result == static_cast<int>(ERROR_EOD) && !extend) select_reset(1);
    return result;
  }
  if (index < 0 || index >= cm.last) return 0;
  const cm_entry_s entry = cm.entries[static_cast<size_t>(index)];
  // 7.
  if (extend)
    extend_selection(old_x, old_y, entry.x_file, entry.y_file);
  else if (status.sel_mode != 0)
    select_reset(1);
  // 8.
  status.caret_x = entry.x_file;
  status.caret_y = entry.y_file;
  caret_cm_index = index;
  if (entry.x_pos < 0)
    adjust_viewport_left();
  else if (entry.x_pos > view_width_lu - viewport_margin)
    adjust_viewport_right();
  if (extend) select_update();
  caret_show(caret_cm_index);
  update_position_info(0);
  notify_parent(PCN_CARET_MOVE_DONE, -1, 0);
  return 0;
}
