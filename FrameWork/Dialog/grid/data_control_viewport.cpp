// The grid's view: bringing a cell into view by a placement rule, the top
// row, keeping the caret visible, frozen rows, and the window update that
// refreshes what a change made stale before it repaints the grid and its
// legends.
#include <algorithm>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// FORCE makes update_position treat the cell as out of view and repaint even if nothing moves.
// FIRST changes placement 3 to the top row and placement 0x30 to the left edge.
constexpr uint32_t FORCE = 0x20000000u, FIRST = 0x100;
constexpr int MAX_FROZEN_ROWS = 20;
// Bits the sheet raises in sheet_flags. They differ from the dirty bits of update_window, where 2
// stands for columns and 4 for rows.
constexpr uint32_t ROWS_CHANGED = 8, COLUMNS_CHANGED = 4;

}  // namespace

// Keeps top_row and v_position in step, so change the top row through here. An empty sheet gives
// row 0. Nothing is repainted.
int data_control::set_viewport_top_row(int row) {
  viewport.top_row = std::clamp(row, 0, std::max(sheet->row_count - 1, 0));
  viewport.v_position = row_top(viewport.top_row);
  return 0;
}

// The height left for scrolled rows: the sheet area less the frozen rows.
int data_control::scrolled_view_height() const {
  return std::max(sheet_area.bottom - sheet_area.top - frozen_height, 0);
}

// A row or column of -1 leaves that axis alone, and an index equal to the count is still accepted.
// The low four bits of flags choose the row placement, the next four the column placement. Returns
// 1 after a repaint, 0 if the cell was already in view.
int data_control::update_position(int row, int column, uint32_t flags) {
  if (row != -1 && (row < 0 || row > sheet->row_count)) return ERROR_EOD;
  if (column != -1 && (column < 0 || column > sheet->column_count)) return ERROR_EOD;
  int parts = 0;
  // Bit 2 of parts means the row is in view, bit 1 the column; each axis moves just when its bit
  // is missing.
  is_cell_visible(row == -1 ? caret_row : row, column == -1 ? caret_column : column, &parts);
  if (flags & FORCE) parts = 0;
  bool moved = false;
  const bool rows_kept = sheet->has_row_array();
  if (row != -1 && !(parts & 2)) {
    int e = view_height - frozen_height;
    if (e < 0) e = 1;
    int top = viewport.top_row;
    switch (flags & 0x0F) {
      case 0:
        if (rows_kept) {
          // Climbs until the row lies more than two thirds of the view below n, then steps back
          // two rows. With 20-high rows, a 300-high view and row 50, n stops at 39 and the top is
          // 41.
          int n = row;
          const int y = row_top(row);
          while (n > 0 && y - row_top(n) <= (e / 3) * 2) --n;
          top = n + 2 > row ? row : n + 2;
        } else {
          top = row - rows_in_view / 2;
        }
        break;
      case 1:
        // Places the row near the bottom, then moves the top down until at least one row height is
        // free below it. With the same sizes the search starts at depth 700 and ends at top row
        // 38.
        if (rows_kept) {
          const int d = row_top(row) - e;
          top = d <= 0 ? 0 : sheet->find_row_index_by_depth(d);
          while (top < sheet->row_count - 2 && row_top(row) + row_height(row) >= row_top(top) + e - row_height(row)) ++top;
        } else {
          // With equal heights the row becomes the last full one: row 50 in 300 at height 20 gives
          // top 36. The lower limit of 1 prevents a division by zero.
          top = row - e / std::max(sheet->default_row_height, 1) + 1;
        }
        break;
      case 3: top = (flags & FIRST) ? 0 : row; break;
      case 4: top = row; break;
      default: break;
    }
    set_viewport_top_row(std::max(top, 0));
    moved = true;
  }
  if (column != -1 && !(parts & 1)) {
    // The size test matters because column may equal column_count, which has no record.
    if (sheet->has_column_array() && column < static_cast<int>(sheet->column_store().size())) {
      const std::vector<ds_column_s>& columns = sheet->column_store();
      const ds_column_s& c = columns[static_cast<size_t>(column)];
      int position = viewport.h_position;
      switch (flags & 0xF0) {
        case 0x10:
        case 0x20: {
          // Puts the column's right edge 4 or 40 short of the view's: x 500, width 80, view 400
          // and margin 4 give position 184.
          int margin = (flags & 0xF0) == 0x10 ? 4 : 40;
          position = std::max(0, c.x_position + margin + c.width - view_width);
          break;
        }
        case 0x30: position = (flags & FIRST) ? 0 : c.x_position; break;
        case 0x40: {
          int first = std::clamp(viewport.first_column, 0, static_cast<int>(columns.size()) - 1);
          position = std::max(0, columns[static_cast<size_t>(first)].x_position - 40);
          break;
        }
        default: {
          // Scrolls to the nearest column on the left that starts more than half a view before
          // this one, or to column 0.
          int start = 0;
          for (int k = column; k >= 0; --k)
            if (c.x_position - columns[static_cast<size_t>(k)].x_position > view_width / 2) {
              start = k;
              break;
            }
          position = columns[static_cast<size_t>(start)].x_position;
          break;
        }
      }
      viewport.h_position = position;
    }
    moved = true;
  }
  if (!moved && !(flags & FORCE)) return 0;
  update_window(0, 0);
  scrollbar_update(0);
  return 1;
}

// Handles just a caret above the top row, leaving three rows of context: caret 10 gives top 7.
int data_control::adjust_viewport_to_caret() {
  if ((select_mode & 3) == DCC_SELECT_MODE_COLUMN || caret_row >= viewport.top_row) return 0;
  set_viewport_top_row(std::max(caret_row - 3, 0));
  // The painted range has to be rebuilt for the new top before last_painted_row can tell whether
  // the caret row fits.
  int result = build_row_paint_array();
  if (result < 0) return result;
  if (caret_row >= last_painted_row) set_viewport_top_row(caret_row);
  return 0;
}

int64_t data_control::freeze_cells(int rows, int) {
  if (rows != -1) {
    // The unsigned comparison also rejects negative counts other than -1, which merely refreshes.
    if (static_cast<uint32_t>(rows) > MAX_FROZEN_ROWS) return static_cast<int>(ERROR_RANGE | 1);
    if (rows > 0) {
      frozen_rows = rows;
      int y = 0;
      // The top of the first scrolling row is the height of the rows above it; freezing the whole
      // sheet takes the total height.
      if (rows < sheet->row_count) sheet->get_row_top_y_position(rows, &y);
      else y = total_row_height();
      frozen_height = y;
    } else {
      frozen_rows = frozen_height = 0;
    }
    // The viewport height follows from the client height each time, so that
    // freezing twice does not take the frozen height off twice.
    view_height = client_height - (column_header_window ? column_legend_height : 0) - frozen_height;
    if (row_header_window) SendMessageA(row_header_window, 3086, static_cast<WPARAM>(frozen_rows), frozen_height);
  }
  update_window(0, 0);
  update_legends(0);
  return 0;
}

int data_control::update_window(int no_update, int dirty) {
  if (is_paint_lockout() || paint_lock_count > 0 || !hwnd) {
    // The changed parts are still brought up to date for the next paint.
    if (dirty & 1) update_dirty_cells();
    return 0;
  }
  if (grid_flags & DC_DIRTY_OBJECTS_OUTSTANDING) {
    grid_flags &= ~DC_DIRTY_OBJECTS_OUTSTANDING;
    if (sheet->has_objects()) clean_up_object_references();
  }
  if (dirty != 0) update_dirty_cells();
  // Takes over changes noted by the sheet and clears them, so that the next update does not repeat
  // the work.
  const uint32_t changed = sheet->sheet_flags & (ROWS_CHANGED | COLUMNS_CHANGED);
  sheet->sheet_flags &= ~(ROWS_CHANGED | COLUMNS_CHANGED);
  if (changed & ROWS_CHANGED) dirty |= 4;
  if (changed & COLUMNS_CHANGED) dirty |= 2;
  if (dirty == 1) {
    radio_groups_dirty = 1;
    update_dirty_row_fields();
    update_dirty_col_fields();
    scrollbar_update(1);
  } else {
    if (dirty & 2) update_dirty_col_fields(), scrollbar_update(1);
    if (dirty & 4) update_dirty_row_fields(), scrollbar_update(1);
  }
  if (in_dialog()) {
    // While an update is outstanding, further calls in a dialog add no second invalidation and
    // leave the legends alone.
    if (grid_flags & DC_WINDOW_UPDATE_OUTSTANDING) return 0;
    grid_flags |= DC_WINDOW_UPDATE_OUTSTANDING;
    InvalidateRect(hwnd, nullptr, TRUE);
  } else {
    InvalidateRect(hwnd, nullptr, TRUE);
    if (!no_update && IsWindowVisible(hwnd)) UpdateWindow(hwnd);
  }
  update_legends(no_update);
  return 0;
}

int data_control::update_legends(int no_update) {
  update_column_legend(no_update);
  update_row_legend(no_update);
  return 0;
}

int data_control::update_column_legend(int no_update) {
  if (is_paint_lockout() || !column_header_window) return 0;
  InvalidateRect(column_header_window, nullptr, FALSE);
  if (!no_update && column_legend_height > 2) UpdateWindow(column_header_window);
  return 0;
}

int data_control::update_row_legend(int) {
  if (is_paint_lockout() || !row_header_window) return 0;
  SendMessageA(row_header_window, 3092, static_cast<WPARAM>(viewport.v_position), viewport.top_row);
  SendMessageA(row_header_window, 3086, static_cast<WPARAM>(frozen_rows), frozen_height);
  return 0;
}
