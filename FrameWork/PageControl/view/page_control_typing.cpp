// Typing on the page view: WM_CHAR filtered for control codes and repeats,
// then turned into one edit of the HTML source (an entity, a typographic
// quote, the code of Enter, armed font tags, a placeholder replaced),
// written inside the view's edit transaction.
#include <algorithm>
#include <cstring>
#include <string>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/page_control_detail.h"
#include "FrameWork/PageControl/view/pc_edit.h"
#include "FrameWork/PageControl/view/pc_entry_detail.h"
#include "FrameWork/PageControl/view/pc_messages.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using namespace pc_entry;

namespace {

constexpr char BACKSPACE = 8, TAB = 9, LINE_FEED = 10, FORM_FEED = 12, RETURN = 13, ESCAPE = 27;
constexpr int MAX_REPEAT = 32;
constexpr uint16_t ESCAPE_NOTICE = 0x0B02;
constexpr LRESULT ESCAPE_HANDLED = static_cast<LRESULT>(static_cast<int32_t>(0x80000000u));
constexpr int CARET_PLACE_FLAGS = 3;
constexpr int LONGEST_SPACE_COLUMN = 0xFFFF5;
constexpr int RETURN_CODE_GROUP_SHIFT = 16;
constexpr int RETURN_CHARACTER_OFFSET = 0x12;

constexpr const char* SPACE_WARNING = "Use a non-breaking space (<I>ShCtrl+Space</I>) to insert additional spaces";
constexpr const char* INDENT_WARNING = "Use a non-breaking space (<I>ShCtrl+Space</I>) or set an indent";

}  // namespace

// ---- WM_CHAR ----

LRESULT page_control::key_char_message(wm_packet_s* packet) {
  if (error_mode) return ERROR_EOD;
  const auto lparam = static_cast<uint64_t>(packet->lparam);
  const int result = key_char_process(static_cast<char>(packet->wparam), static_cast<uint16_t>(lparam & 0xFFFF),
                                      static_cast<uint16_t>((lparam >> 16) & 0xFFFF));
  keypad_char = 0;
  return result;
}

int page_control::char_process_control(int code) {
  UINT message = 0;
  switch (code) {
    case 3: message = WM_COPY; break;
    case 22: message = WM_PASTE; break;
    case 24: message = WM_CUT; break;
    case 26: message = WM_UNDO; break;
    default: return ERROR_EOD;
  }
  PostMessageA(hwnd, message, 0, 0);
  return 0;
}

int page_control::key_char_process(char typed, uint16_t repeat, uint16_t) {
  // 1.
  if ((view_flags & PC_VIEW_READ_ONLY) || !IsWindowEnabled(hwnd) || is_browse_mode_enabled() || IsIconic(hwnd))
    return 0;
  // 2. and 3.
  if (horizontal_ruler_window != nullptr)
    SendMessageA(horizontal_ruler_window, HRM_SET_CURSOR_MARKER, static_cast<WPARAM>(-1), 0);
  const char c = keypad_char >= 256 ? '?' : typed;
  const auto code = static_cast<unsigned char>(c);
  // 4. Escape closes a dialog.
  if (c == ESCAPE) {
    if (!is_dialog_control()) return 0;
    const auto id = static_cast<uint32_t>(GetDlgCtrlID(hwnd)) & 0xFFFF;
    SendMessageA(GetParent(hwnd), WM_COMMAND, static_cast<WPARAM>(id | (uint32_t{ESCAPE_NOTICE} << 16)),
                 reinterpret_cast<LPARAM>(hwnd));
    return static_cast<int>(ESCAPE_HANDLED);
  }
  // 5. Control codes.
  if (code < 32 && c != BACKSPACE && c != RETURN) {
    if (char_process_control(code) == 0 || c == TAB) return 0;
    next_position_error();
    return 0;
  }
  // 6.
  int result = adjust_viewport_to_caret();
  if (result < 0) return result;
  if (repeat == 0) return ERROR_EOD;
  const std::string text(std::min<size_t>(repeat, MAX_REPEAT), c);
  result = char_processing(text.c_str());
  if (IsSevere(result)) return result;
  select_reset(1);
  if (caret_cm_index >= 0 && caret_cm_index < cm.last) {
    const int32_t x = cm.entries[static_cast<size_t>(caret_cm_index)].x_pos;
    if (x < 0)
      adjust_viewport_left();
    else if (x > view_width_lu - viewport_margin)
      adjust_viewport_right();
  }
  return 0;
}

// ---- One typed edit ----

namespace {

// Whether the caret stands on a real position of the document.
bool caret_on_document(page_control* view) {
  mapped_data* d = view->document;
  const int x = view->status.caret_x, y = view->status.caret_y;
  if (d == nullptr || x == -1 || y == -1 || y < 0 || y >= d->get_total_lines()) return false;
  int size = 0, attributes = 0;
  d->get_native_data_size(y, &size, &attributes);
  return x >= 0 && x <= size;
}

}  // namespace

int page_control::char_processing(const char* text) {
  // 1.
  pc_edit edit(this, document);
  std::vector<char> code(PC_CODE_SIZE, 0);
  std::snprintf(code.data(), PC_CODE_SIZE, "%s", text != nullptr ? text : "");
  const char first = code[0];
  // 2. An object caret: only Backspace, which deletes the object.
  if (caret_mode == CARET_OBJECT_SELECTED) {
    if (first == BACKSPACE) {
      delete_processor(&edit, 0);
      return 0;
    }
    next_position_error();
    return ERROR_EOD;
  }
  // 3.
  if (!caret_on_document(this)) {
    next_position_error();
    return ERROR_EOD;
  }
  // 4. A selection is deleted first; without one, overtype deletes the
  // character under the caret.
  const bool had_selection = status.sel_mode != 0;
  int result = 0;
  int remembered_x = status.caret_x, remembered_y = status.caret_y;
  if (had_selection) {
    if (first != BACKSPACE && status.sel_mode != 1) {
      next_position_error();
      return ERROR_EOD;
    }
    if ((result = delete_processor(&edit, 0)) < 0) return result;
    if (first == BACKSPACE) return 0;
    // Placing the caret again may snap it off the deletion's end.
    remembered_x = status.caret_x, remembered_y = status.caret_y;
    if (edit_flags & PC_EDIT_OPEN) {
      if ((result = edit.compose_update()) < 0) return result;
    }
  } else {
    select_reset(1);
    const auto* state_word = reinterpret_cast<const int32_t*>(keyboard_state);
    if (state_word != nullptr && *state_word == 0) {
      // The deletion starts at the caret: the typed text goes where it was,
      // wherever placing the caret after the deletion snapped it to.
      const int x = status.caret_x, y = status.caret_y;
      result = delete_overtype();
      if (IsSevere(result)) return result;
      if (result >= 0) status.caret_x = x, status.caret_y = y;
    }
  }
  // 5.
  if (caret_ox < 1) set_caret_position(status.caret_x, status.caret_y, 0);
  ro_box_s run{};
  box_state_s box{};
  const bool have_run = read_run(caret_ox, &run) >= 0;
  if (have_run && run.p_ox >= 1) read_block(run.p_ox, &box);
  ::caret_state_s saved{};
  caret_state_save(&saved);
  const int32_t saved_goal = goal_x;
  const bool preformatted = have_run && (run.flags & RUN_PREFORMATTED);
  // 6.
  switch (first) {
    case BACKSPACE: return delete_backward(&edit);
    case TAB:
    case LINE_FEED:
    case FORM_FEED: return 0;
    default: break;
  }
  // 7. Enter.
  if (first == RETURN && code[1] == 0) {
    char message[1024] = {};
    edit_area_s area{};
    int dx = 0, dy = 0;
    const int enter = char_make_return_code(code.data(), message, &area, &dx, &dy);
    if (IsSevere(enter)) return enter;
    if (code[0] == 0) {
      // A refusal that explained itself has beeped already.
      if (enter >= 0) {
        status_bar_print("%s", message);
        next_position_error();
      }
      return 0;
    }
    spell_check_request = 1;
    caret_hide();
    if (enter == 0 && std::strcmp(code.data(), "\r") != 0) {
      area = {status.caret_x, status.caret_y, status.caret_x, status.caret_y};
      get_open_space(&area);
    }
    edit.segment.region = area;
    edit.segment.text = code.data();
    if ((result = edit.write_segment(1)) < 0) return result;
    edit_close_action(0);
    repaint_view(false);
    int x = 0, y = 0;
    return_caret_place(area, dx, dy, enter, &x, &y);
    status.caret_x = x, status.caret_y = y;
    set_caret_position(x, y, CARET_PLACE_FLAGS);
    status_bar_print("%s", message);
    return 0;
  }
  // 8. Spaces.
  if (first == ' ' && !preformatted) {
    code[1] = 0;
    std::string line;
    read_line_text(document, status.caret_y, &line);
    const int x = status.caret_x;
    const bool at_line_end = x >= static_cast<int>(line.size());
    if (x == 0) return status_bar_warning("%s", SPACE_WARNING);
    if (caret_cm_index == 0 && run.seq == 0) return status_bar_warning("%s", INDENT_WARNING);
    if (box.element == E_ANONYMOUS && at_line_end && !is_space_or_tab(line[static_cast<size_t>(x - 1)])) {
      edit.segment.region = {x, status.caret_y, x, status.caret_y};
      edit.segment.text = code.data();
      if ((result = edit.write_segment(1)) < 0) return result;
      return 0;
    }
    if (at_line_end || is_space_or_tab(line[static_cast<size_t>(x)])) {
      int index = caret_cm_index;
      move_s move{};
      if (next_char_right(&index, &move) < 0 || (move.flags & pc_detail::MOVE_THROUGH_THREAD)) {
        caret_state_restore(&saved);
        goal_x = saved_goal;
        set_caret_position(saved.caret_x, saved.caret_y, 0);
        return status_bar_warning("%s", SPACE_WARNING);
      }
      status.caret_x = move.to_x, status.caret_y = move.to_y;
      caret_cm_index = index;
      caret_show(index);
      update_position_info(0);
      return 0;
    }
    if (line[static_cast<size_t>(x - 1)] == ' ') return status_bar_warning("%s", SPACE_WARNING);
    if (x > LONGEST_SPACE_COLUMN) {
      code[0] = RETURN;
      spell_check_request = 1;
    }
  }
  // 9. Text.
  if (static_cast<unsigned char>(code[0]) < 32 && code[0] != RETURN) {
    next_position_error();
    return 0;
  }
  if (had_selection) status.caret_x = remembered_x, status.caret_y = remembered_y;
  edit.segment.region = {status.caret_x, status.caret_y, status.caret_x, status.caret_y};
  const auto lead = static_cast<unsigned char>(code[0]);
  if (lead >= 128 || lead == '&' || lead == '<' || lead == '>' || keypad_char > 255) {
    code[1] = 0;
    char_make_char_entity(code.data());
  }
  if (options.auto_quote && (code[0] == '"' || code[0] == '\'') && code[1] == 0) {
    char quoted[PC_CODE_SIZE] = {code[0], 0};
    result = char_make_autoquote(quoted);
    if (result < 0) return result;
    if (result == 1) {
      // The plain quote is its own undo step: undo leaves it in the text.
      edit.segment.text = code.data();
      if ((result = edit.write_segment(1)) < 0) return result;
      if ((result = edit_split_action()) < 0) return result;
      edit.segment.region = {status.caret_x - 1, status.caret_y, status.caret_x, status.caret_y};
      std::snprintf(code.data(), PC_CODE_SIZE, "%s", quoted);
    }
  }
  if (armed_font.open[0]) {
    const std::string wrapped = std::string(armed_font.open) + code.data() + armed_font.close;
    std::snprintf(code.data(), PC_CODE_SIZE, "%s", wrapped.c_str());
    font_armed_reset();
  }
  edit.segment.text = code.data();
  replace_nbsp_character(&edit.segment);
  if ((result = edit.write_segment(1)) < 0) return result;
  if (code[0] == ' ' && code[1] == 0 && !preformatted && have_run) {
    char_rewrap_block(&box);
    ro_header_s header{};
    if (compose_object == nullptr || compose_object->get_object_header(run.p_ox, &header) < 0 ||
        (header.type & 0x70000000u) == 0)
      caret_ox = -1;
  }
  if (status.caret_x == -1 || status.caret_y == -1)
    set_caret_position(edit.result_x, edit.result_y, CARET_PLACE_FLAGS);
  // 10.
  return adjust_viewport_to_caret();
}

// Where the caret goes after Enter: the written text's end moved by the
// offsets, a character offset from the area's start, or the place given.
int page_control::return_caret_place(const edit_area_s& area, int dx, int dy, int result, int* x, int* y) {
  const int group = (result >> RETURN_CODE_GROUP_SHIFT) & 0xFF;
  if (group == 0) {
    *x = status.caret_x + dx;
    *y = status.caret_y + dy;
    return 0;
  }
  if (group == RETURN_CHARACTER_OFFSET) {
    *x = area.start_x, *y = area.start_y;
    sgml_code::character_to_x_y(document, result & 0xFFFF, x, y, 0);
    return 0;
  }
  *x = dx, *y = dy;
  return 0;
}
