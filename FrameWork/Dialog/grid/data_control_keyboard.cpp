// The grid's keyboard: cursor keys, paging, Home, End and Tab moving the
// caret with the selection following by the selection mode, Up and Down on
// combo cells, Space and typed characters on cells that hold controls,
// type-ahead in sorted lists, the keys passed on to the owner or reported
// to a dialog, and the rules that place the caret.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Dialog/grid/grid_detail.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using namespace grid_detail;

namespace {

constexpr uint32_t LOCAL_EDIT = 0x2000, LOCAL_EDIT_AUTO = 0x4000, TEMPLATE_MODE = 0x1000;
constexpr uint32_t HIDDEN_OR_DISABLED_COLUMN = 0x300000, TRACK_BITS = 0x6000, AUTO_BITS = 0x3000;
constexpr uint32_t READ_ONLY = 0x100, DISABLED = 0x1000000;
constexpr uint32_t VK_SHIFT_BIT = 0x1000000, VK_CONTROL_BIT = 0x2000000, VK_ALT_BIT = 0x4000000;
constexpr WPARAM VK_SCROLL_ = 0x91;

// Directions passed to update_position. The low four bits are vertical and the next four
// horizontal, so the values combine: END_OF_SHEET 17 is RIGHT 16 plus DOWN 1, and START_OF_SHEET
// 307 is 256 plus LEFT 48 plus UP 3. PAGE names no direction.
enum hint : uint32_t { PAGE = 0, DOWN = 1, UP = 3, RIGHT = 16, END_OF_SHEET = 17, LEFT = 48, START_OF_SHEET = 307 };

}  // namespace

// ---- Placing the caret ----

int data_control::set_caret_pos(int column, int row, int type) {
  // -1 is accepted for either argument and becomes 0 below. Row 0 also passes on a sheet without
  // rows, while column 0 needs a column to exist.
  if (column != -1 && (column < 0 || column >= sheet->column_count)) {
    mb::internal("data_control::set_caret_pos", 1, -1);
    return ERROR_PARAMETER | 2;
  }
  if (row != -1 && row != 0 && (row < 0 || row >= sheet->row_count)) {
    mb::internal("data_control::set_caret_pos", 2, -1);
    return ERROR_PARAMETER | 2;
  }
  if (type != 0 && type != 1 && type != 2) {
    mb::internal("data_control::set_caret_pos", 1, -1);
    return ERROR_PARAMETER | 3;
  }
  const uint32_t mode = select_mode & 0xF;
  // In column mode the row has no meaning and in row mode the column has none, so the unused one
  // is held at 0.
  if (mode == DCC_SELECT_MODE_COLUMN) row = 0;
  if (mode == DCC_SELECT_MODE_ROW) column = 0;
  // -1 asks for no particular row or column: the caret keeps to the sheet.
  row = std::max(row, 0), column = std::max(column, 0);
  // The anchor follows the caret just while nothing is selected; otherwise it stays where the
  // selection began, so that Shift can go on extending from there.
  if (selection.empty()) anchor_row = row, anchor_column = column;
  caret_row = row, caret_column = column;
  if (grid_flags & TEMPLATE_MODE) {
    int r = row, c = column;
    // The search goes forward first, then backward from the requested cell again, since the
    // forward search may have changed r and c. If both fail, the caret stays on the requested
    // cell.
    if (find_next_non_read_only_cell(&r, &c) >= 0 || (r = row, c = column, find_previous_non_read_only_cell(&r, &c) >= 0))
      caret_row = r, caret_column = c;
  }
  pass_view_activity();
  if (type == 1) update_position(row, column, 0);
  return 0;
}

// Drops the selection and moves the caret. As the selection is empty by then, a successful
// set_caret_pos puts the anchor on the new caret too; the anchor set here lasts only if the
// position is refused.
int data_control::go_to_position(int column, int row) {
  selection.clear();
  select_kind = DS_SELECT_NONE;
  update_window(0, 0);
  anchor_column = caret_column;
  anchor_row = caret_row;
  int result = set_caret_pos(column, row, 1);
  update_window(0, 0);
  return result;
}

// The POINT carries the column in x and the row in y; wparam is the type for set_caret_pos. A
// refused position returns before the repaint.
int data_control::set_caret_position_message(wm_packet_s* p) {
  auto* point = reinterpret_cast<POINT*>(p->lparam);
  if (!point) return ERROR_PARAMETER | 2;
  int result = set_caret_pos(point->x, point->y, static_cast<int>(p->wparam32));
  if (result < 0) return result;
  update_window(0, 0);
  scrollbar_update(0);
  return 0;
}

// ---- Keys ----

LRESULT data_control::key_down_message(wm_packet_s* p) {
  // Keys move nothing while mark_row is set. The result is dropped, so a key the grid doesn't use
  // also ends as 0, but the combo drop state is reset either way.
  if (mark_row == -1) key_down_for_sheet(p);
  combo_box_drop_reset(0);
  return 0;
}

// A key the grid does not use: reported to a dialog, sent to another owner.
int data_control::pass_key_on(wm_packet_s* p, bool system) {
  // Without LBS_NOTIFY the owner has not asked for keys, so nothing is sent.
  if (!(window_style & LBS_NOTIFY)) return 0;
  if (in_dialog()) {
    // The key code stays in the low word and the modifiers go above it: Ctrl+F5 is reported as
    // 0x2000074.
    uint32_t report = static_cast<uint32_t>(p->wparam) & 0xFFFF;
    if (system) report += VK_ALT_BIT;
    if (key(VK_SHIFT)) report |= VK_SHIFT_BIT;
    if (key(VK_CONTROL)) report |= VK_CONTROL_BIT;
    return notify_parent(DCN_VK_NOTIFY, static_cast<int>(report));
  }
  // An explicitly set parent_window takes precedence over the window's real parent.
  HWND owner = parent_window ? parent_window : GetParent(hwnd);
  return owner ? static_cast<int>(SendMessageA(owner, p->message, p->wparam, p->lparam)) : 0;
}

// Tells whether the caret passes over a column: zero width, or flagged hidden or disabled. A
// column without a record is not skipped.
bool data_control::column_skipped(int column) const {
  if (!sheet->has_column_array() || column < 0 || column >= static_cast<int>(sheet->column_store().size())) return false;
  const ds_column_s& c = sheet->column_store()[static_cast<size_t>(column)];
  return c.width == 0 || (c.flags & HIDDEN_OR_DISABLED_COLUMN);
}

// A position outside the sheet, or one whose flags can't be read, counts as not covered, so loops
// that step while this is true come to an end.
bool data_control::cell_covered(int row, int column) const {
  uint32_t data = 0, flags = 0;
  return sheet->is_in_sheet_scope(row, column) && sheet->get_cell_flags(row, column, &data, &flags) >= 0 &&
         (flags & DS_CF_NON_CELL);
}

// Turns a key into a target row and column, worked on in local copies, and leaves the actual move
// to caret_moved. An early return therefore leaves caret and selection as they were.
int data_control::key_down_for_sheet(wm_packet_s* p) {
  const WPARAM vk = p->wparam;
  const bool shift = key(VK_SHIFT), control = key(VK_CONTROL);
  const bool template_mode = (grid_flags & TEMPLATE_MODE) != 0, rows_kept = sheet->has_row_array();
  const int rows = sheet->row_count, columns = sheet->column_count;
  const uint32_t mode = select_mode & 0xF;
  int row = caret_row, column = caret_column;
  uint32_t hint_value = RIGHT;
  bool extend = true;
  auto skip_rows = [&](int r, int step) {
    // Runs just in template mode with a row array. The result can be -1 or the row count when no
    // usable row is left, so callers have to check or limit it.
    if (template_mode && rows_kept)
      while (r >= 0 && r < rows && sheet->is_row_hidden_or_disabled(r)) r += step;
    return r;
  };
  auto next_writable = [&]() {
    // Outside template mode this is a plain success that leaves row and column alone; in template
    // mode it moves them to a writable cell.
    return template_mode ? find_next_non_read_only_cell(&row, &column) : 0;
  };
  auto previous_writable = [&]() {
    return template_mode ? find_previous_non_read_only_cell(&row, &column) : 0;
  };
  int result = 0;
  switch (vk) {
    case VK_TAB:
      if (!shift) {
        // Tab on the last cell of an editable grid in a dialog tells the owner instead of moving,
        // so that the focus can leave the grid.
        if (in_dialog() && (grid_flags & (LOCAL_EDIT | LOCAL_EDIT_AUTO)) && caret_row == rows - 1 &&
            caret_column == columns - 1) {
          notify_parent(DCN_TAB_OUT, -1);
          return 0;
        }
        [[fallthrough]];
      } else {
        // Shift+Tab means backward, not extend. Clearing extend keeps the held Shift from growing
        // the selection in caret_moved.
        extend = false;
        hint_value = LEFT;
        goto left;
      }
    case VK_RIGHT: {
      hint_value = RIGHT;
      int c = column + 1;
      while (c < columns && (column_skipped(c) || cell_covered(row, c))) ++c;
      if (c >= columns) {
        const int next = skip_rows(row + 1, 1);
        // No usable row follows in template mode, so the caret stays where it is.
        if (template_mode && rows_kept && next >= rows) return 0;
        row = next;
        c = 0;
      }
      column = c;
      result = next_writable();
      break;
    }
    case VK_LEFT:
    left:
      if (vk == VK_LEFT) hint_value = LEFT;
      // Steps a single column; if that lands on a covered cell, caret_moved goes on to the left
      // until it reaches an uncovered one.
      if (column > 0) {
        --column;
      } else if (row > 0) {
        const int previous = skip_rows(row - 1, -1);
        // Wraps to the last column of the row above; when no usable row is left there, the
        // position stays unchanged.
        if (previous >= 0) row = previous, column = columns - 1;
      }
      result = previous_writable();
      break;
    case VK_UP:
    case VK_DOWN: {
      adjust_viewport_to_caret();
      ds_cell_s cell{};
      // Plain Up and Down on a combo cell step through its list and leave the caret in place. With
      // Shift or Ctrl held they move the caret as on other cells.
      if (!shift && !control && sheet->is_in_sheet_scope(caret_row, caret_column) &&
          sheet->get_cell_record(caret_row, caret_column, &cell) >= 0) {
        const uint32_t type = cell.flags & DS_CF_DISPLAY_TYPE_MASK;
        if (type == DS_CF_DISPLAY_COMBOBOX || type == DS_CF_DISPLAY_COMBOBOX_EDIT)
          return key_up_down_for_combo_box(&cell, static_cast<int>(vk));
      }
      if (vk == VK_UP) {
        hint_value = UP;
        // skip_rows gives -1 when all the rows above are hidden or disabled; the limit turns that
        // into row 0.
        if (row > 0) row = std::max(skip_rows(row - 1, -1), 0);
        result = previous_writable();
      } else {
        hint_value = DOWN;
        if (row < rows - 1) row = std::min(skip_rows(row + 1, 1), rows - 1);
        result = next_writable();
      }
      break;
    }
    case VK_PRIOR:
    case VK_NEXT: {
      adjust_viewport_to_caret();
      hint_value = PAGE;
      const bool up = vk == VK_PRIOR;
      if (rows_kept && row >= 0 && row < rows) {
        // A page is about two thirds of the view, in whole pixels: a height of 100 gives 33 * 2 =
        // 66. With rows of 20 pixels, Page Up from row 10 stops at row 6, the first beyond the
        // reach, and Page Down at row 13, the last within it.
        const int reach = view_height / 3 * 2, top = row_top(row);
        if (up) {
          int r = row;
          while (r > 0 && top - row_top(r) <= reach) --r;
          row = r;
          result = previous_writable();
        } else {
          int r = row;
          while (r + 1 < rows && row_top(r + 1) - top <= reach) ++r;
          row = r;
          result = next_writable();
        }
      } else {
        // Without row records the default height serves: a view of 300 and rows of 20 give 15 / 3
        // * 2 = 10 rows. The lower limit of 1 prevents a division by zero.
        const int step = view_height / std::max(sheet->default_row_height, 1) / 3 * 2;
        row = up ? std::max(row - step, 0) : std::min(row + step, std::max(rows - 1, 0));
      }
      break;
    }
    case VK_HOME:
      hint_value = LEFT;
      // Ctrl+Home goes to the first row in row mode and to the first cell in cell mode. In column
      // mode Ctrl makes no difference, as there is no row to go to.
      if (control && mode == DCC_SELECT_MODE_ROW) row = 0, hint_value = UP;
      else if (control && mode != DCC_SELECT_MODE_COLUMN) row = 0, column = 0, hint_value = START_OF_SHEET;
      else column = 0;
      result = next_writable();
      break;
    case VK_END:
      hint_value = RIGHT;
      if (control && mode == DCC_SELECT_MODE_ROW) row = rows - 1, hint_value = DOWN;
      else if (control && mode != DCC_SELECT_MODE_COLUMN) row = rows - 1, column = columns - 1, hint_value = END_OF_SHEET;
      else column = columns - 1;
      // Searches backward from the end, where Home searches forward, so template mode lands on the
      // writable cell nearest to the end that was asked for.
      result = previous_writable();
      break;
    case VK_SHIFT:
    case VK_CONTROL: return 0;
    case VK_ESCAPE:
    case VK_INSERT:
    case VK_DELETE:
    case VK_SCROLL_: pass_key_on(p, false); return 0;
    // Like the keys above, these are passed on, but ERROR_SOFT marks them as not used by the grid.
    default: pass_key_on(p, false); return ERROR_SOFT;
  }
  if (result < 0) return result;
  return caret_moved(row, column, hint_value, extend && shift);
}

// Steps 1 to 7 after a key found the new position.
int data_control::caret_moved(int row, int column, uint32_t hint_value, bool shift) {
  const int rows = sheet->row_count, columns = sheet->column_count;
  const uint32_t mode = select_mode & 0xF;
  // A covered cell can't hold the caret, so it moves left to the first uncovered one. k limits the
  // walk so that it ends at column 0 at the latest.
  for (int k = column; k > 0 && cell_covered(row, column); --k) --column;
  bool first_down = false;
  if (mode == DCC_SELECT_MODE_ROW || mode == DCC_SELECT_MODE_CELL) {
    // With nothing selected the caret already rests on row 0, so the first Down would pass over
    // that row. It is sent back to row 0, and first_down lets it through the no-change test below.
    if (selection.empty() && row == 1 && mode == DCC_SELECT_MODE_ROW && !(select_mode & AUTO_BITS)) {
      row = 0;
      first_down = true;
    }
    // The inner limit keeps the upper bound at 0 on an empty sheet, since std::clamp needs a range
    // that isn't reversed.
    row = std::clamp(row, 0, std::max(rows - 1, 0));
  }
  if (mode == DCC_SELECT_MODE_COLUMN || mode == DCC_SELECT_MODE_CELL) column = std::clamp(column, 0, std::max(columns - 1, 0));
  if (!first_down) {
    if (row == caret_row && column == caret_column) return 0;
    // In row mode a change of column alone is no move, and in column mode neither is a change of
    // row, so no notification goes out.
    if (mode == DCC_SELECT_MODE_ROW && row == caret_row) return 0;
    if (mode == DCC_SELECT_MODE_COLUMN && column == caret_column) return 0;
  }
  const bool multiple = (select_mode & DCC_SELECT_MODE_MULTIPLE) != 0;
  switch (mode) {
    case DCC_SELECT_MODE_ROW:
      select_kind = DS_SELECT_NONE;
      if (!multiple) {
        // -1 as the column marks an entry for the whole row, just as -1 as the row marks a whole
        // column below.
        selection.assign(1, ds_select_s{row, -1});
        select_kind = DS_SELECT_ROWS;
      } else if (shift) {
        selection.clear();
        // Takes in both ends, whichever way the caret moved: anchor 5 and row 3 select rows 3, 4
        // and 5.
        for (int r = std::min(anchor_row, row); r <= std::max(anchor_row, row); ++r) selection.push_back({r, -1});
        select_kind = DS_SELECT_ROWS;
      } else {
        anchor_row = row, anchor_column = column;
        // A single selected entry follows the caret when a tracking bit is set; several selected
        // rows stay as they are.
        if (selection.size() == 1 && (select_mode & TRACK_BITS)) selection[0] = ds_select_s{row, column};
      }
      break;
    case DCC_SELECT_MODE_COLUMN:
      selection.assign(1, ds_select_s{-1, column});
      select_kind = DS_SELECT_COLUMNS;
      break;
    case DCC_SELECT_MODE_CELL:
      // Extending a selection of whole rows keeps whole rows, listed cell by cell. select_kind
      // stays DS_SELECT_ROWS, so the next Shift move comes through here again; the column case
      // below works the same way.
      if (shift && !selection.empty() && select_kind == DS_SELECT_ROWS) {
        selection.clear();
        for (int r = std::min(anchor_row, row); r <= std::max(anchor_row, row); ++r)
          for (int c = 0; c < columns; ++c) selection.push_back({r, c});
      } else if (shift && !selection.empty() && select_kind == DS_SELECT_COLUMNS) {
        selection.clear();
        for (int r = 0; r < rows; ++r)
          for (int c = std::min(anchor_column, column); c <= std::max(anchor_column, column); ++c) selection.push_back({r, c});
      } else if (shift) {
        select_rectangle(anchor_row, anchor_column, row, column);
        select_kind = DS_SELECT_REGION;
      } else {
        selection.clear();
        select_kind = DS_SELECT_NONE;
        // A move without Shift drops the selection and starts a new anchor, from which a later
        // Shift move extends.
        anchor_row = row, anchor_column = column;
      }
      break;
    default: break;
  }
  caret_row = row, caret_column = column;
  if (update_position(row, column, hint_value) <= 0) update_window(0, 0);
  // Sent after caret, anchor and selection are all in place, so an owner that asks during the
  // notification gets the new state.
  notify_parent(DCN_SELECT_CHANGE, -1);
  pass_view_activity();
  return 0;
}

LRESULT data_control::system_key_down_message(wm_packet_s* p) {
  // Bit 24 of lparam is the extended-key flag; system keys without it are left to others.
  if (!((p->lparam >> 24) & 1) || !(window_style & LBS_NOTIFY)) return ERROR_FUNCTION_NOT_SUPPORTED;
  if (in_dialog()) return pass_key_on(p, true);
  HWND owner = parent_window ? parent_window : GetParent(hwnd);
  // A non-zero answer means that the owner used the key; with 0 it is reported as unsupported here
  // too.
  if (owner && SendMessageA(owner, p->message, p->wparam, p->lparam) != 0) return 0;
  return ERROR_FUNCTION_NOT_SUPPORTED;
}

LRESULT data_control::key_char_message(wm_packet_s* p) {
  const WPARAM ch = p->wparam;
  const bool notify = (window_style & LBS_NOTIFY) != 0;
  if (in_dialog() && notify) {
    HWND owner = parent_window ? parent_window : GetParent(hwnd);
    // Escape and Enter belong to the dialog, so they go to the owner and never reach a cell.
    if (ch == VK_ESCAPE || ch == VK_RETURN) {
      if (owner) SendMessageA(owner, p->message, p->wparam, p->lparam);
      return 0;
    }
    // Type-ahead comes first: a character it accepts is used up and doesn't go on to the cell.
    // Control characters and Space aren't tried.
    if (ch > ' ' && check_sorted_column(static_cast<char>(ch)) >= 0) return 0;
    if (ch == ' ') {
      // The click operates the caret cell's control; doing it again below
      // would undo a toggle.
      click_data.mc_x = 0x7FFF;
      click_single(caret_row, caret_column, 0);
      return 0;
    }
  }
  // Characters act on the caret cell just when at most one entry is selected, so it is clear which
  // cell is meant.
  if ((grid_flags & (LOCAL_EDIT | LOCAL_EDIT_AUTO)) && selection.size() <= 1 &&
      sheet->is_in_sheet_scope(caret_row, caret_column)) {
    ds_cell_s cell{};
    if (sheet->get_cell_record(caret_row, caret_column, &cell) >= 0) {
      // Returning here uses up the character: a read-only or disabled cell doesn't change, and the
      // owner isn't sent it either.
      if (cell.flags & (READ_ONLY | DISABLED)) return 0;
      const char* text = cell.text ? cell.text : "";
      switch (cell.flags & DS_CF_DISPLAY_TYPE_MASK) {
        case DS_CF_DISPLAY_TEXT:
        case DS_CF_DISPLAY_HTML:
          // The typed character is handed to the editor as it opens, so the key that starts
          // editing isn't lost.
          if (grid_flags & LOCAL_EDIT_AUTO) {
            int result = edit_control_open(caret_row, caret_column, static_cast<int>(ch));
            if (result < 0) return result;
          }
          break;
        case DS_CF_DISPLAY_CHECKBOX:
        case DS_CF_DISPLAY_RADIO:
          if (ch == ' ') notify_parent(DCN_CONTROL_CLICK, -1);
          break;
        case DS_CF_DISPLAY_CHECKBOX_AUTO:
        case DS_CF_DISPLAY_PUSHBUTTON_TOGGLE:
          if (ch == ' ') {
            // Empty text and "0" both count as off and become "1"; other text counts as on and
            // becomes "0".
            set_cell_text(caret_row, caret_column, (!*text || std::strcmp(text, "0") == 0) ? "1" : "0");
            update_window(0, 0);
            notify_parent(DCN_EDIT_CHANGE, -1);
            notify_parent(DCN_CONTROL_CLICK, -1);
          }
          break;
        case DS_CF_DISPLAY_PUSHBUTTON: notify_parent(DCN_CONTROL_CLICK, -1); break;
        case DS_CF_DISPLAY_RADIO_AUTO:
          if (ch == ' ') {
            set_cell_text(caret_row, caret_column, "1");
            // The list can be missing or out of date, for example after column defaults were
            // applied to cells, so it is rebuilt before the group is looked up.
            if (radio_groups.empty() || radio_groups_dirty) group_refresh();
            char name[256] = {};
            if (group_get_name_from_cell(caret_row, caret_column, name) >= 0 && name[0]) {
              int first = group_find(name);
              // Members of a group are taken to be neighbours in the list: the walk starts at the
              // first one and ends at the first different name. A group that isn't found gives a
              // negative index and the loop doesn't run.
              for (int i = first; i >= 0 && i < static_cast<int>(radio_groups.size()); ++i) {
                const dc_radio_group_s& g = radio_groups[static_cast<size_t>(i)];
                char other[256] = {};
                if (group_get_name_from_cell(g.row, g.column, other) < 0) break;
                bool same = true;
                // Names are compared without regard to case. The loop stops at the first
                // difference, so it can't run past the end of the shorter name.
                for (size_t k = 0; same && (name[k] || other[k]); ++k)
                  same = std::tolower(static_cast<unsigned char>(name[k])) == std::tolower(static_cast<unsigned char>(other[k]));
                if (!same) break;
                // The caret cell was just set to "1", so it is left out while the rest of its
                // group is cleared.
                if (g.row != caret_row || g.column != caret_column) set_cell_text(g.row, g.column, "0");
              }
              notify_parent(DCN_EDIT_CHANGE, -1);
            }
            notify_parent(DCN_CONTROL_CLICK, -1);
          }
          break;
        default: break;
      }
    }
  }
  // Outside a dialog the owner gets the character as well, after the cell has acted on it.
  if (!in_dialog() && notify) {
    HWND owner = parent_window ? parent_window : GetParent(hwnd);
    if (owner) SendMessageA(owner, p->message, p->wparam, p->lparam);
  }
  return 0;
}

// Moves the caret cell's text to the next or previous item of its own list, read from the cell's
// attributes. The ends don't wrap, and a text that isn't in the list stays as it is.
int data_control::key_up_down_for_combo_box(ds_cell_s* cell, int vk) {
  mem_object local;
  int result = data_sheet::object_load_list_memory(cell->attributes, &local);
  if (result < 0) return result;
  const int count = local.is_allocated() ? local.acd.index_used[0] : 0;
  int item;
  if (cell->text && *cell->text) {
    const int at = data_sheet::object_find_item_in_list_box(cell->text, &local);
    if (at < 0) return 0;
    item = vk == VK_DOWN ? at + 1 : at - 1;
    // With 3 items, Down on item 2 gives 3 and Up on item 0 gives -1; both leave the cell
    // unchanged.
    if (item < 0 || item >= count) return 0;
  } else {
    // An empty cell has no current item: Down picks the first one, while Up does nothing.
    if (vk != VK_DOWN || count == 0) return 0;
    item = 0;
  }
  // The index array holds each item's offset from the start of the list's memory block.
  const char* text = static_cast<const char*>(local.get_pointer()) + local.acd.index_arrays[0][item];
  const std::string value = text;
  // A transaction is opened just when none is running; one that a caller opened stays open for the
  // caller to close.
  const bool opened = sheet->is_undo_enabled() && !sheet->is_transaction_open();
  if (opened) sheet->transaction_open(0x10000);
  result = set_cell_text(caret_row, caret_column, value.c_str());
  // Closed before the result is tested, so a failing set_cell_text doesn't leave it open.
  if (opened) sheet->transaction_close();
  combo_box_drop_reset(0);
  if (result < 0) return result;
  notify_parent(DCN_EDIT_CHANGE, -1);
  update_window(0, 0);
  return 0;
}
