// The log view's keyboard and mouse: hit testing, caret movement with the
// text selection grown from an anchor, clicks that select a message or open
// its target, and the popup menu.
#include <algorithm>

#include "FrameWork/InfoView/pane/info_view.h"
#include "FrameWork/InfoView/pane/iv_log_drags.h"
#include "FrameWork/InfoView/pane/iv_log_proc.h"
#include "FrameWork/InfoView/pane/iv_targets.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/clock.h"
#include "Platform/sound.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Turns keys and mouse events into changes of one shared state: the caret, select_mode with its
// anchor and ordered start and end, and top_line. key_down moves the caret first, derives the
// selection from where it was and where it is now, then scrolls. Mouse points pass through
// hit_test, which reads the x table left by the last paint, and single_click steps the selection
// mode on from there. left_button_down sets IV_STATE_BUTTON, without which mouse_move starts no
// drag. The mode has to be set before place_caret, which does nothing while a message is selected.
constexpr int LINE_END = 0xFFFFF;

void beep() { platform::message_beep(-1); }

}  // namespace

int iv_log_proc::line_length(int line) const {
  if (!document || line < 0 || line >= document->get_total_lines()) return 0;
  int length = 0;
  document->get_native_data_size(line, &length, nullptr);
  return length;
}

// The line comes from y, the column from the x table if the row was painted, else from the average
// character width. In the table 0 means not drawn, so the walk stops there, except at column 0.
// The line is handed back without a limit and may lie past the end; single_click brings it back to
// the last line.
void iv_log_proc::hit_test(int x, int y, int* line, int* column) const {
  *line = top_line + y / std::max(1, line_height);
  // A point below the last line reads the last line's row.
  const int read = std::min(*line, std::max(0, line_count() - 1));
  const int row = read - top_line;
  int found = 0;
  if (row >= 0 && row <= page_lines && x_row_length > 0) {
    const int32_t* xs = x_positions.data() + static_cast<size_t>(row) * static_cast<size_t>(x_row_length);
    const int length = line_length(read);
    int c = 0;
    while (c < x_row_length && c <= length && (c == 0 || xs[c]) && xs[c] <= x) c++;
    // The walk ends one past the last character that starts at or before x, and the nearer edge
    // wins. With characters at 10 and 18, x = 13 steps back to column 0 (3 against 5), while x =
    // 14 is a tie and stays at column 1.
    found = c;
    // The point is nearer the character before.
    if (found > 0 && found <= length && found < x_row_length && xs[found] &&
        x - xs[found - 1] < xs[found] - x)
      found--;
    else if (found > 0 && (found > length || found >= x_row_length || !xs[found]))
      found = std::min(found, length);
  } else {
    found = std::max(0, (x - partition - IV_TEXT_MARGIN + horizontal_offset) / std::max(1, char_width));
  }
  *column = std::max(0, found);
}

// ---- Keyboard ----

LRESULT iv_log_proc::key_down(int key) {
  const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
  const int lines = std::max(1, line_count());
  const int old_line = caret_line, old_column = caret_column;
  const bool was_visible = caret_line >= top_line && caret_line < top_line + std::max(1, page_lines);
  bool moved = true;
  switch (key) {
    case VK_ESCAPE:
      if (shift || ctrl || alt) return ERROR_SOFT;
      if (select_mode != IV_SELECT_NONE) {
        select_mode = IV_SELECT_NONE;
        place_caret();
        repaint();
      } else {
        beep();
      }
      return 0;
    case VK_INSERT:
    case VK_SCROLL:
      if (info_view::app()->hwFrame) SendMessageA(info_view::app()->hwFrame, WM_KEY_STATE_CHAR, static_cast<WPARAM>(key), 0);
      return 0;
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_DELETE: return 0;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END: break;
    default: return ERROR_SOFT;
  }
  const bool horizontal = key == VK_LEFT || key == VK_RIGHT;
  if (ctrl && key != VK_HOME && key != VK_END) {
    if ((horizontal || key == VK_PRIOR || key == VK_NEXT) && (select_mode == IV_SELECT_MESSAGE || alt)) beep();
    return 0;
  }
  if (alt && !shift && horizontal) return 0;
  const bool column_free = alt && shift;
  switch (key) {
    case VK_LEFT:
      if (column_free) {
        if (caret_column > 0) caret_column--;
        else moved = false;
      } else if (caret_column > 0) {
        // A caret past the end of the line is first brought back to it: column 12 on a line of 5
        // goes to 4. On an empty line that gives -1, raised to 0 below.
        caret_column = std::min(caret_column, line_length(caret_line)) - 1;
        if (caret_column < 0) caret_column = 0;
      } else if (caret_line > 0) {
        caret_line--;
        caret_column = line_length(caret_line);
      } else {
        moved = false;
      }
      desired_column = caret_column;
      break;
    case VK_RIGHT:
      if (column_free) {
        if (caret_column < 0xFFFFC) caret_column++;
        else moved = false;
      } else if (caret_column < line_length(caret_line)) {
        caret_column++;
      } else if (caret_line + 1 < lines) {
        caret_line++;
        caret_column = 0;
      } else {
        moved = false;
      }
      desired_column = caret_column;
      break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      const int step = key == VK_UP || key == VK_DOWN ? 1 : std::max(1, page_lines);
      const int target = std::clamp(caret_line + (key == VK_UP || key == VK_PRIOR ? -step : step), 0, lines - 1);
      if (target == caret_line) {
        moved = false;
        break;
      }
      if (key == VK_PRIOR || key == VK_NEXT) top_line += target - caret_line;
      caret_line = target;
      // desired_column outlives short lines: from column 30, a line of 12 puts the caret at 12 and
      // a following line of 40 puts it back at 30.
      caret_column = column_free ? desired_column : std::min(desired_column, line_length(caret_line));
      break;
    }
    case VK_HOME:
      if (ctrl) caret_line = 0;
      caret_column = 0;
      desired_column = 0;
      moved = caret_line != old_line || caret_column != old_column;
      break;
    case VK_END:
      if (ctrl) caret_line = lines - 1;
      caret_column = line_length(caret_line);
      // Plain vertical moves take the smaller of this and the line's length, so after End the
      // caret follows the line ends until a sideways move resets it.
      desired_column = LINE_END;
      moved = caret_line != old_line || caret_column != old_column;
      break;
  }
  // A key that moved nothing leaves an existing selection as it was, even without Shift.
  if (!moved) {
    beep();
    return 0;
  }
  if (shift) {
    if (select_mode != IV_SELECT_TEXT) {
      // A new selection is anchored where the caret stood before this key; later Shift moves keep
      // the anchor and change just the other end.
      anchor_line = old_line, anchor_column = old_column;
      select_mode = IV_SELECT_TEXT;
    }
    if (caret_line == anchor_line && caret_column == anchor_column) {
      select_mode = IV_SELECT_NONE;
    } else {
      // Start is kept at or before end whichever way the caret went, since highlighted tests the
      // range in that order. Going from anchor (4,7) up to (3,2) makes start (3,2) and end (4,7).
      const bool caret_first = caret_line < anchor_line || (caret_line == anchor_line && caret_column < anchor_column);
      select_start_line = caret_first ? caret_line : anchor_line;
      select_start_column = caret_first ? caret_column : anchor_column;
      select_end_line = caret_first ? anchor_line : caret_line;
      select_end_column = caret_first ? anchor_column : caret_column;
    }
  } else {
    select_mode = IV_SELECT_NONE;
  }
  // Page keys already moved top_line along with a visible caret, so limiting it is enough. If the
  // caret was out of view before the key, the view has to be brought to it.
  if ((key == VK_PRIOR || key == VK_NEXT) && was_visible) clamp_top();
  else make_caret_visible();
  repaint();
  place_caret();
  report_position();
  return 0;
}

// ---- Mouse ----

void iv_log_proc::single_click(int line, int column, bool shift, bool alt) {
  const int lines = std::max(1, line_count());
  if (line >= lines) line = lines - 1;
  if (!(shift && alt)) column = std::min(column, line_length(line));
  // The same spot does nothing unless a message is selected, where a second click has to get
  // through to clear the selection below.
  if (line == caret_line && column == caret_column && select_mode != IV_SELECT_MESSAGE) return;
  if (shift) {
    if (select_mode != IV_SELECT_TEXT) {
      anchor_line = caret_line, anchor_column = caret_column;
      select_mode = IV_SELECT_TEXT;
    }
    caret_line = line, caret_column = column;
    if (caret_line == anchor_line && caret_column == anchor_column) {
      select_mode = IV_SELECT_NONE;
    } else {
      const bool caret_first = line < anchor_line || (line == anchor_line && column < anchor_column);
      select_start_line = caret_first ? line : anchor_line;
      select_start_column = caret_first ? column : anchor_column;
      select_end_line = caret_first ? anchor_line : line;
      select_end_column = caret_first ? anchor_column : column;
    }
    place_caret();
  } else if (select_mode == IV_SELECT_TEXT) {
    select_mode = IV_SELECT_NONE;
    caret_line = line, caret_column = column;
    place_caret();
  } else if (select_mode != IV_SELECT_MESSAGE || line != caret_line) {
    caret_line = line, caret_column = column;
    select_mode = IV_SELECT_MESSAGE;
    // place_caret leaves the caret alone in message mode, so it has to be taken away here.
    hide_caret();
    go_to_target(this, line, false);
  } else {
    select_mode = IV_SELECT_NONE;
    caret_line = line, caret_column = column;
    place_caret();
  }
  desired_column = caret_column;
  repaint();
  report_position();
}

void iv_log_proc::left_button_down(int x, int y) {
  state |= IV_STATE_BUTTON;
  if (GetFocus() != view) {
    SetFocus(view);
    last_click_time = 0;
    click_count = 0;
  }
  click_shift = GetKeyState(VK_SHIFT) < 0;
  click_ctrl = GetKeyState(VK_CONTROL) < 0;
  click_alt = GetKeyState(VK_MENU) < 0;
  if (click_ctrl && click_alt) {
    saved_cursor = SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_HAND)));
    return;
  }
  int line = 0, column = 0;
  hit_test(x, y, &line, &column);
  // Kept to 32 bits; the unsigned difference below stays right when the counter wraps: 5 minus
  // 0xFFFFFFFB is 10 ms.
  const uint32_t now = static_cast<uint32_t>(platform::tick_count_ms());
  const bool near = std::abs(x - last_click.x) <= double_click_width && std::abs(y - last_click.y) <= double_click_height;
  if (!near || click_count == 0 || now - last_click_time > double_click_time) click_count = 0;
  click_count++;
  last_click = POINT{x, y};
  last_click_time = now;
  click_line = line, click_column = column;
  // The count goes on rising while clicks stay close in place and time, so a third one does
  // nothing. The second uses caret_line as the first click left it.
  if (click_count == 1) single_click(line, column, click_shift, click_alt);
  else if (click_count == 2) go_to_target(this, caret_line, true);
}

void iv_log_proc::left_button_up() {
  state &= ~IV_STATE_BUTTON;
  if (saved_cursor) {
    SetCursor(saved_cursor);
    saved_cursor = nullptr;
  }
}

void iv_log_proc::right_button_down(int x, int y) {
  if (GetFocus() != view) SetFocus(view);
  if (select_mode == IV_SELECT_NONE && x > partition) {
    int line = 0, column = 0;
    hit_test(x, y, &line, &column);
    single_click(line, column, false, false);
  }
  POINT screen{x, y};
  ClientToScreen(view, &screen);
  display_popup_menu(this, &screen);
}

void iv_log_proc::mouse_move(int x, int y, bool left_down) {
  auto cursor = [](uintptr_t id) { SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(id))); };
  if (x <= partition) {
    // The partition's edge, or the left edge while there is no gutter.
    if (partition - x < 4 || (partition == 0 && x == 0)) {
      SetCursor(LoadCursorA(info_view::instance(), "CUR_DRAG_PARTITION"));
      if (left_down && (state & IV_STATE_BUTTON)) {
        drag_partition drag(this);
        drag.start_point = POINT{x, y};
        drag.drag_n_track();
        place_caret();
      }
      return;
    }
    cursor(IDC_ARROW);
    if (left_down && (state & IV_STATE_BUTTON)) {
      drag_null drag;
      drag.window = view;
      drag.start_point = POINT{x, y};
      drag.drag_n_track();
      // The drag ran until the button was released, so the flag is cleared here to keep later
      // moves from starting another.
      state &= ~IV_STATE_BUTTON;
    }
    return;
  }
  if (left_down && (state & IV_STATE_BUTTON)) {
    // Read again because the keys may have changed since the press; the kind of drag follows what
    // is held now.
    click_shift = GetKeyState(VK_SHIFT) < 0;
    click_ctrl = GetKeyState(VK_CONTROL) < 0;
    click_alt = GetKeyState(VK_MENU) < 0;
    if (click_ctrl && click_alt) {
      cursor(IDC_HAND);
      drag_port drag(this);
      drag.start_point = POINT{x, y};
      drag.drag_n_track();
      place_caret();
    } else {
      cursor(IDC_IBEAM);
      drag_select drag(this);
      drag.start_point = POINT{x, y};
      drag.drag_n_track();
    }
    return;
  }
  cursor(IDC_IBEAM);
}

LRESULT iv_log_proc::wm_edit_select_line(int line) {
  // ERROR_SOFT from the target doesn't stop the line from being selected; other errors return
  // before the selection changes.
  if (int rc = go_to_target(this, line, true); rc < 0 && rc != ERROR_SOFT) return rc;
  select_line(line);
  return 0x20000000;
}
