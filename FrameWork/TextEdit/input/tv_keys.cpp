// The text view's keys: caret moves and selection by keys, scrolling with
// Alt, Delete and Ctrl+Delete, Insert and Scroll Lock to the frame, and the
// common end of every move (selection, scrolling, repaint, caret).
#include <algorithm>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/TextEdit/input/tv_edit.h"
#include "FrameWork/TextEdit/input/tv_input.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// End leaves this as the preferred column; Up and Down cut it to each line's length, so the caret
// keeps to the line ends until another key sets the column.
constexpr int KEYS_PREFERRED_END = 1048575;
constexpr int LAST_BLOCK_COLUMN = 1048572;
constexpr UINT WM_KEY_STATE_CHAR = 2368;

// How far a move scrolls: least only brings the caret into view; the others ask for a fixed row,
// and apply only when the caret was visible before the move.
enum class keys_scroll_mode { least, two_thirds, one_third, keep_row };

struct keys_state {
  bool ctrl, shift, alt;
};

// A caret inside the document: after the last line or past a line's end
// only where a block may reach.
void keys_keep_caret(text_view* view) {
  const int lines = view->line_total();
  if (view->caret_line >= lines) view->caret_line = std::max(lines - 1, 0);
  if (view->caret_line < 0) view->caret_line = 0;
  if (view->caret_column < 0) view->caret_column = 0;
}

bool keys_is_tabbed(const text_view* view) { return view->document != nullptr && view->document->is_tabbed(); }

// Callers pass mode 0 when moving left, 1 when moving right and 2 when landing on another line. In
// a document without tabs the column comes back unchanged.
int keys_snapped(text_view* view, int line, int column, int mode) {
  if (!keys_is_tabbed(view)) return column;
  tv_position_s position{column, line};
  view->snap_to_tab_stop(line, &position, mode);
  return position.column;
}

// Home's and Left's first key after an auto-indented Enter: a line of
// blanks only loses them in one edit.
int keys_take_back_indent(text_view* view) {
  // wm_char sets the flag when Enter inserts an indent. It is cleared before the tests, so the
  // blanks are taken back at most once per Enter; 0 means done or nothing to do, a negative value
  // a failed edit.
  if (!(view->window_flags & TVW_AUTO_INDENTED)) return 0;
  view->window_flags &= ~TVW_AUTO_INDENTED;
  const int length = tv_edit::line_length(view, view->caret_line);
  if (length == 0 || !tv_edit::is_blank_line(view, view->caret_line)) return 0;
  tv_edit::action edit(view);
  if (const int r = edit.write(0, view->caret_line, length, view->caret_line, ""); r < 0) return r;
  view->caret_column = 0;
  return 0;
}

void keys_scroll_by(text_view* view, int lines, int columns) {
  view_area_s& area = view->view_area;
  // Only the near ends are limited here; callers bound the far ends. The caret's own line and
  // column do not change, and the bottom and right edges are derived anew from the top and left.
  area.top_line = std::max(area.top_line + lines, 0);
  area.left_column = std::max(area.left_column + columns, 0);
  area.bottom_line = area.top_line + view->visible_lines;
  area.right_column = area.left_column + view->visible_columns;
  view->reset_scroll_bars(false);
  view->repaint();
  view->update_caret_if_focused();
}

// Ctrl+Up and Ctrl+Down: the first line of the previous or next paragraph.
int keys_paragraph_line(text_view* view, bool down) {
  const int lines = view->line_total();
  int y = view->caret_line;
  if (down) {
    while (y < lines && !tv_edit::is_blank_line(view, y)) ++y;
    while (y < lines && tv_edit::is_blank_line(view, y)) ++y;
    return std::min(y, std::max(lines - 1, 0));
  }
  int t = y - 1;
  while (t >= 0 && tv_edit::is_blank_line(view, t)) --t;
  // Nothing but blank lines above: -1 makes the caller beep.
  if (t < 0) return -1;
  while (t > 0 && !tv_edit::is_blank_line(view, t - 1)) --t;
  return t;
}

}  // namespace

// The common end of a moving key.
static int keys_finish_move(text_view* view, int column, int line, keys_state keys, keys_scroll_mode mode) {
  // The old position is read before anything moves: it becomes the anchor of a new selection and
  // decides which row the caret is kept on.
  const int old_column = view->caret_column, old_line = view->caret_line;
  // 1.
  if (line != old_line && !(keys.shift && keys.alt))
    column = std::min(column, tv_edit::line_length(view, line));
  view->window_flags &= ~TVW_PREFERRED_PINNED;
  // 2.
  const int mode_before = view->select_mode;
  edx_select_s* a = view->areas();
  bool selection_changed = false;
  if (keys.shift && a != nullptr) {
    if (view->select_mode == EDO_NOT_SELECTED) {
      view->anchor_column = old_column;
      view->anchor_line = old_line;
      *a = edx_select_s{old_line, old_column, line, column, 0};
      view->select_mode = keys.alt ? EDO_BLOCK_SELECT : EDO_LINEAR_SELECT;
      view->select_area_count = 1;
      view->normalize_select_area(a);
      selection_changed = true;
    } else if (view->select_mode == EDO_ARRAY_SELECT) {
      return tv_input::beep();
    } else if (line == view->anchor_line && column == view->anchor_column) {
      view->caret_column = column;
      view->caret_line = line;
      view->clear_selection(0);
      selection_changed = true;
    } else {
      *a = edx_select_s{view->anchor_line, view->anchor_column, line, column, 0};
      // The area is rebuilt from the anchor on each step, so the moving end may cross to the other
      // side of it; normalizing then puts the ends in order.
      view->normalize_select_area(a);
      selection_changed = true;
    }
  } else if (!keys.shift && view->select_mode != EDO_NOT_SELECTED) {
    view->caret_column = column;
    view->caret_line = line;
    view->clear_selection(0);
    selection_changed = true;
  }
  // 3.
  view->show_select_status(nullptr);
  // 4.
  const view_area_s& area = view->view_area;
  // bottom_line is exclusive and right_column inclusive. This must be worked out before the
  // scrolling below changes the area.
  const bool was_inside = old_line >= area.top_line && old_line < area.bottom_line &&
                          old_column >= area.left_column && old_column <= area.right_column;
  const int old_row = old_line - area.top_line;
  view->caret_column = column;
  view->caret_line = line;
  // 5.
  const int top = area.top_line, left = area.left_column;
  if (was_inside && mode != keys_scroll_mode::least) {
    const int rows = view->visible_lines;
    // With 30 visible rows, two_thirds puts the caret on row 20 and one_third on row 10; keep_row
    // repeats the old row, at most 29.
    const int row = mode == keys_scroll_mode::two_thirds  ? rows - rows / 3
                    : mode == keys_scroll_mode::one_third ? rows / 3
                                                     : std::min(old_row, rows - 1);
    view->scroll_to_caret(std::max(row, 0));
  } else {
    view->scroll_into_view(nullptr);
  }
  // area is a reference, so the saved top and left tell whether the calls above scrolled. A
  // selection change by itself asks for a repaint here only when they did not.
  const bool scrolled = top != area.top_line || left != area.left_column;
  // 6.
  if (((view->edit_flags & TVE_CARET_HIGHLIGHT) && line != old_line && view->select_mode == EDO_NOT_SELECTED &&
       mode_before == EDO_NOT_SELECTED) ||
      (selection_changed && !scrolled))
    view->repaint();
  view->update_caret_if_focused();
  return 0;
}

static int keys_delete(text_view* view, keys_state keys) {
  tv_edit::action edit(view);
  const int lines = view->line_total();
  const int x = view->caret_column, y = view->caret_line;
  int result = 0;
  if (view->select_mode == EDO_NOT_SELECTED) {
    if (keys.ctrl) {
      if (y + 1 >= lines) return tv_input::beep();
      // From column 0 to column 0 of the next line takes the line with its break; the caret is
      // then put back at its old column.
      if ((result = edit.write(0, y, 0, y + 1, "")) < 0) return result;
      view->caret_column = x;
      view->caret_line = y;
    } else {
      const int length = tv_edit::line_length(view, y);
      // At or past the end the line break goes; starting at length and not at x joins the next
      // line directly to the text.
      if (x >= length) {
        if (y + 1 >= lines) return tv_input::beep();
        if ((result = edit.write(length, y, 0, y + 1, "")) < 0) return result;
      } else {
        // The end is snapped forward so that a tab shown over several columns is removed whole.
        const int end = keys_snapped(view, y, x + 1, 1);
        if ((result = edit.write(x, y, end, y, "")) < 0) return result;
      }
    }
  } else if (!keys.ctrl) {
    if ((result = tv_edit::delete_selection(view, &edit, "wm_keydown")) < 0) return result;
  } else {
    return TV_NOT_USED;
  }
  edit.close();
  view->preferred_column = view->caret_column;
  view->repaint();
  view->update_caret_if_focused();
  view->show_select_status(nullptr);
  return 0;
}

int text_view::wm_keydown(wm_packet_s* packet) {
  const int key = static_cast<int>(packet->wparam);
  const keys_state keys{tv_input::key_down(VK_CONTROL), tv_input::key_down(VK_SHIFT), tv_input::key_down(VK_MENU)};
  const bool plain = !keys.ctrl && !keys.shift && !keys.alt;
  // Runs before the document test and for modifier keys too, so any key down resets the brace
  // match.
  for (int32_t& b : brace_match) b = -1;
  if (document == nullptr) return TV_NOT_USED;
  keys_keep_caret(this);
  const int lines = line_total();
  const int last_line = std::max(lines - 1, 0);
  int column = caret_column, line = caret_line;
  const int length = lines > 0 ? tv_edit::line_length(this, line) : 0;
  // Plain Home and Left keep the flag because keys_take_back_indent still has to read it; any
  // other key ends the chance to take the indent back.
  if (!((key == VK_HOME || key == VK_LEFT) && plain)) window_flags &= ~TVW_AUTO_INDENTED;
  document->tickle_view_activity();
  const bool block_or_array = select_mode == EDO_BLOCK_SELECT || select_mode == EDO_ARRAY_SELECT;

  switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU: return 0;

    case VK_ESCAPE:
      if (!plain) return TV_NOT_USED;
      if (select_mode != EDO_NOT_SELECTED) {
        clear_selection(0);
        repaint();
        show_select_status(nullptr);
        return 0;
      }
      tv_input::close_tooltip(TV_CALL_HINT_TOOLTIP);
      return tv_input::beep();

    case VK_PRIOR:
    case VK_NEXT: {
      const bool up = key == VK_PRIOR;
      if (keys.ctrl) return block_or_array || keys.alt ? tv_input::beep() : 0;
      if (keys.alt && !keys.shift) {
        int top = view_area.top_line;
        if (up) {
          if (top == 0) return 0;
          top = std::max(top - visible_lines, 0);
        } else {
          top += visible_lines;
          // With 100 lines and 30 visible, a top of 60 would go to 90; it is held at 70 so that
          // the last page stays full.
          if (top + visible_lines >= lines) top = std::max(lines - visible_lines, 0);
        }
        keys_scroll_by(this, top - view_area.top_line, 0);
        return 0;
      }
      line = up ? std::max(line - visible_lines, 0) : std::min(line + visible_lines, last_line);
      if (line == caret_line) return tv_input::beep();
      // preferred_column is not changed here: coming from column 40 over a line of 10 characters,
      // the caret stops at 10 and returns to 40 on a longer line.
      column = keys_snapped(this, line, std::max(column, preferred_column), 2);
      return keys_finish_move(this, column, line, keys, keys_scroll_mode::keep_row);
    }

    case VK_END:
      if (keys.alt) return TV_NOT_USED;
      if (keys.ctrl) {
        line = last_line;
        column = tv_edit::line_length(this, line);
      } else {
        column = length;
      }
      preferred_column = KEYS_PREFERRED_END;
      return keys_finish_move(this, column, line, keys, keys_scroll_mode::least);

    case VK_HOME:
      if (keys.alt) return TV_NOT_USED;
      if (keys.ctrl) {
        // Already at the start, the key still has work when the view was scrolled away from it:
        // the view goes back, the caret does not move.
        if (caret_column == 0 && caret_line == 0) {
          if (view_area.top_line == 0 && view_area.left_column == 0) return TV_NOT_USED;
          keys_scroll_by(this, -view_area.top_line, -view_area.left_column);
          return 0;
        }
        preferred_column = 0;
        return keys_finish_move(this, 0, 0, keys, keys_scroll_mode::least);
      }
      if (const int r = keys_take_back_indent(this); r < 0) return r;
      preferred_column = 0;
      return keys_finish_move(this, 0, caret_line, keys, keys_scroll_mode::least);

    case VK_LEFT:
    case VK_RIGHT: {
      const bool left = key == VK_LEFT;
      if (keys.ctrl) {
        if (block_or_array || keys.alt) return tv_input::beep();
        tv_option_set_s set{};
        current_option_set(&set);
        if (tv_input::word_move(this, set.move_word_skip_mode, !left, &column, &line) < 0) return tv_input::beep();
        preferred_column = column;
        return keys_finish_move(this, column, line, keys, keys_scroll_mode::least);
      }
      if (keys.alt && !keys.shift) {
        if (left && view_area.left_column > 0) keys_scroll_by(this, 0, -1);
        else if (!left && view_area.left_column + visible_columns <= widest_line() + 5) keys_scroll_by(this, 0, 1);
        return 0;
      }
      if (keys.alt && keys.shift) {
        // A block may reach past the line's end, so the column is not held to the line length, and
        // neither side wraps to another line.
        if (left ? column == 0 : column >= LAST_BLOCK_COLUMN) return tv_input::beep();
        column += left ? -1 : 1;
        preferred_column = column;
        return keys_finish_move(this, column, line, keys, keys_scroll_mode::least);
      }
      if (left) {
        if (plain) {
          if (const int r = keys_take_back_indent(this); r < 0) return r;
          // Read again, because taking back the indent may have put the caret at column 0.
          column = caret_column;
        }
        if (!keys.shift && select_mode != EDO_NOT_SELECTED) {
          const edx_select_s* a = areas();
          if (select_mode == EDO_LINEAR_SELECT && a != nullptr) {
            // Left collapses a linear selection to its start, as Right does to its end; for other
            // kinds the caret stays and the selection is just cleared.
            caret_column = a->start_column;
            caret_line = a->start_line;
          }
          clear_selection(0);
          repaint();
          scroll_into_view(nullptr);
          update_caret_if_focused();
          show_select_status(nullptr);
          return 0;
        }
        if (column > 0) {
          // A caret beyond the end comes to the end first: for length 5 and column 9, min(9, 6) -
          // 1 is 5.
          column = keys_snapped(this, line, std::min(column, tv_edit::line_length(this, line) + 1) - 1, 0);
        } else {
          if (line == 0) return tv_input::beep();
          --line;
          column = tv_edit::line_length(this, line);
        }
      } else {
        if (!keys.shift && select_mode == EDO_LINEAR_SELECT) {
          const edx_select_s* a = areas();
          caret_column = a->end_column;
          caret_line = a->end_line;
          clear_selection(0);
          repaint();
          scroll_into_view(nullptr);
          update_caret_if_focused();
          show_select_status(nullptr);
          return 0;
        }
        if (column < length) {
          column = keys_snapped(this, line, column + 1, 1);
        } else {
          if (line >= last_line) return tv_input::beep();
          ++line;
          column = 0;
          tv_input::close_tooltip(TV_CALL_HINT_TOOLTIP);
        }
      }
      preferred_column = column;
      return keys_finish_move(this, column, line, keys, keys_scroll_mode::least);
    }

    case VK_UP:
    case VK_DOWN: {
      const bool up = key == VK_UP;
      if (keys.ctrl) {
        const int target = keys_paragraph_line(this, !up);
        if (target < 0 || (target == caret_line && caret_column == 0)) return tv_input::beep();
        // Only a target outside the view asks for a fixed row; for one in view the least scrolling
        // is enough.
        const keys_scroll_mode mode = up ? (target < view_area.top_line ? keys_scroll_mode::one_third : keys_scroll_mode::least)
                                    : (target >= view_area.bottom_line ? keys_scroll_mode::two_thirds : keys_scroll_mode::least);
        preferred_column = 0;
        return keys_finish_move(this, 0, target, keys, mode);
      }
      if (keys.alt && !keys.shift) {
        // The view may run four lines past the end: with 100 lines and 30 visible, the last step
        // goes from top 73 to 74.
        if (up && view_area.top_line > 0) keys_scroll_by(this, -1, 0);
        else if (!up && view_area.top_line + visible_lines + 1 < lines + 5) keys_scroll_by(this, 1, 0);
        return 0;
      }
      line = up ? std::max(line - 1, 0) : std::min(line + 1, last_line);
      // Without the pinned flag a smaller preferred column is ignored; with it, preferred_column
      // decides in both directions.
      if ((window_flags & TVW_PREFERRED_PINNED) || preferred_column > column) column = preferred_column;
      column = keys_snapped(this, line, std::min(column, tv_edit::line_length(this, line)), 2);
      tv_input::close_tooltip(TV_CALL_HINT_TOOLTIP);
      return keys_finish_move(this, column, line, keys, keys_scroll_mode::least);
    }

    case VK_INSERT:
    case VK_SCROLL: {
      dll_control_s* record = textview::app();
      if (record == nullptr || record->hwFrame == nullptr || (window_flags & TVW_NO_FRAME_NOTICES)) return TV_NOT_USED;
      SendMessageA(record->hwFrame, WM_KEY_STATE_CHAR, static_cast<WPARAM>(key), 0);
      // SendMessage returns after the frame has handled the key, so the caret is hidden and
      // updated again with whatever state that left.
      hide_caret();
      update_caret_if_focused();
      return 0;
    }

    case VK_DELETE:
      if (keys.alt || keys.shift) return TV_NOT_USED;
      return keys_delete(this, keys);

    default: return TV_NOT_USED;
  }
}
