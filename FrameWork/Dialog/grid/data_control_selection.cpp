// The grid's selection operations that its headings, corner and menus
// reach: resetting, selecting all, toggling whole rows and columns, and the
// test whether a cell is selected.
#include <algorithm>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/input.h"

using namespace win;

namespace {

bool key(int virtual_key) { return (GetKeyState(virtual_key) & 0x8000) != 0; }

void sort_cells(std::vector<ds_select_s>& list) {
  std::sort(list.begin(), list.end(), [](const ds_select_s& a, const ds_select_s& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  });
}

}  // namespace

int data_control::select_reset() {
  selection.clear();
  select_kind = DS_SELECT_NONE;
  anchor_row = caret_row;
  anchor_column = caret_column;
  update_window(0, 0);
  return 0;
}

int data_control::select_all() {
  if (int64_t(sheet->row_count) * sheet->column_count > DC_MAX_CELLS) return ERROR_MEMORY;
  selection.clear();
  selection.reserve(static_cast<size_t>(sheet->row_count) * static_cast<size_t>(std::max(sheet->column_count, 0)));
  for (int r = 0; r < sheet->row_count; ++r)
    for (int c = 0; c < sheet->column_count; ++c) selection.push_back({r, c});
  select_kind = DS_SELECT_ALL;
  update_window(0, 0);
  return 0;
}

int data_control::is_cell_selected(int row, int column) const {
  if (selection.empty()) return 0;
  switch (select_mode & 0xF) {
    case DCC_SELECT_MODE_ROW:
      for (const ds_select_s& s : selection)
        if (s.row == row) return 1;
      return 0;
    case DCC_SELECT_MODE_COLUMN:
      for (const ds_select_s& s : selection)
        if (s.column == column) return 1;
      return 0;
    case DCC_SELECT_MODE_CELL:
      for (const ds_select_s& s : selection) {
        if (s.row > row) break;
        if (s.row == row && s.column == column) return 1;
        if (s.row == row && s.column > column) break;
      }
      return 0;
    default: return 0;
  }
}

// A row (column) heading click in multiple cell mode.
int data_control::select_line_toggle(int line, bool rows) {
  const int count = rows ? sheet->row_count : sheet->column_count, across = rows ? sheet->column_count : sheet->row_count;
  if ((select_mode & 0xF) != DCC_SELECT_MODE_CELL || !(select_mode & DCC_SELECT_MODE_MULTIPLE) || line < 0 ||
      line >= count)
    return ERROR_SOFT;
  const bool shift = key(VK_SHIFT), control = key(VK_CONTROL);
  if (shift && control) return ERROR_SOFT;
  if (int64_t(across) * count > DC_MAX_CELLS) return ERROR_MEMORY;
  const int kind = rows ? DS_SELECT_ROWS : DS_SELECT_COLUMNS;
  auto cell = [rows](int l, int k) { return rows ? ds_select_s{l, k} : ds_select_s{k, l}; };
  auto add_line = [&](int l) {
    for (int k = 0; k < across; ++k) selection.push_back(cell(l, k));
  };
  const int anchor = rows ? anchor_row : anchor_column;
  if (rows) caret_row = line, caret_column = 0;
  else caret_row = 0, caret_column = line;
  if (shift && !selection.empty() && select_kind == kind) {
    selection.clear();
    for (int l = std::min(anchor, line); l <= std::max(anchor, line); ++l) add_line(l);
    if (!rows) sort_cells(selection);
  } else if (control && !selection.empty() && select_kind == kind) {
    const ds_select_s probe = cell(line, 0);
    bool present = std::any_of(selection.begin(), selection.end(),
                               [&](const ds_select_s& s) { return s.row == probe.row && s.column == probe.column; });
    if (present) {
      selection.erase(std::remove_if(selection.begin(), selection.end(),
                                     [&](const ds_select_s& s) { return (rows ? s.row : s.column) == line; }),
                      selection.end());
    } else {
      add_line(line);
      sort_cells(selection);
    }
    select_kind = selection.empty() ? DS_SELECT_NONE : kind;
    update_window(0, 0);
    notify_parent(DCN_SELECT_CHANGE, -1);
    return 0;
  } else {
    selection.clear();
    add_line(line);
    if (!rows) sort_cells(selection);
    if (rows) anchor_row = line, anchor_column = 0;
    else anchor_row = 0, anchor_column = line;
  }
  select_kind = kind;
  update_window(0, 0);
  notify_parent(DCN_SELECT_CHANGE, -1);
  return 0;
}

int data_control::select_row_toggle(int row) { return select_line_toggle(row, true); }
int data_control::select_column_toggle(int column) { return select_line_toggle(column, false); }

int data_control::select_all_toggle() {
  if ((select_mode & 0xF) != DCC_SELECT_MODE_CELL || !(select_mode & DCC_SELECT_MODE_MULTIPLE)) return ERROR_SOFT;
  const bool shift = key(VK_SHIFT), control = key(VK_CONTROL);
  if (shift && control) return ERROR_SOFT;
  if (control) return select_reset();
  if (shift || select_kind != DS_SELECT_ALL) return select_all();
  return select_reset();
}
