// The grid's selection: resetting, selecting all, whole rows and columns,
// areas and given arrays (message 3368), the heading, corner and menu
// toggles, the test whether a cell is selected, and the helpers that walk
// the list.
#include <algorithm>
#include <cstring>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Dialog/grid/grid_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/strings/xstring_pointer.h"
#include "Platform/win/input.h"

using namespace win;
using namespace grid_detail;

namespace {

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

// ---- Whole rows and columns, areas and arrays (message 3368) ----

// Every cell of `count` rows (or columns) from `first`, in cell mode only.
int data_control::select_lines(int first, int count, bool rows) {
  const int limit = rows ? sheet->row_count : sheet->column_count, across = rows ? sheet->column_count : sheet->row_count;
  if ((select_mode & 0xF) != DCC_SELECT_MODE_CELL || first < 0 || first >= limit) return ERROR_SOFT;
  if (count <= 0) count = 1;
  if (int64_t(first) + count > limit) return ERROR_SOFT;
  if (int64_t(count) * across > DC_MAX_CELLS) return ERROR_MEMORY;
  std::vector<ds_select_s> made;
  made.reserve(static_cast<size_t>(count) * static_cast<size_t>(std::max(across, 0)));
  if (rows) {
    for (int r = first; r < first + count; ++r)
      for (int c = 0; c < across; ++c) made.push_back({r, c});
  } else {
    for (int r = 0; r < across; ++r)
      for (int c = first; c < first + count; ++c) made.push_back({r, c});
  }
  selection.swap(made);
  select_kind = rows ? DS_SELECT_ROWS : DS_SELECT_COLUMNS;
  if (rows) anchor_row = first, anchor_column = 0;
  else anchor_row = 0, anchor_column = first;
  update_window(0, 0);
  return 0;
}

int data_control::select_row(int first, int count) { return select_lines(first, count, true); }
int data_control::select_column(int first, int count) { return select_lines(first, count, false); }

int data_control::select_areas(const edx_select_s* areas, int count) {
  if (!areas || count < 0) return ERROR_PARAMETER;
  // Each area keeps to the sheet: what lies outside it holds no cells.
  std::vector<edx_select_s> kept(areas, areas + count);
  int64_t cells = 0;
  for (edx_select_s& a : kept) {
    a.start_line = std::max(a.start_line, 0), a.start_column = std::max(a.start_column, 0);
    a.end_line = std::min(a.end_line, sheet->row_count - 1), a.end_column = std::min(a.end_column, sheet->column_count - 1);
    if (a.end_line >= a.start_line && a.end_column >= a.start_column)
      cells += (int64_t(a.end_line) - a.start_line + 1) * (int64_t(a.end_column) - a.start_column + 1);
  }
  if (cells > DC_MAX_CELLS) return ERROR_MEMORY;
  std::vector<ds_select_s> made;
  made.reserve(static_cast<size_t>(cells));
  for (const edx_select_s& a : kept)
    for (int r = a.start_line; r <= a.end_line; ++r)
      for (int c = a.start_column; c <= a.end_column; ++c) made.push_back({r, c});
  if (made.size() > 1) sort_cells(made);
  selection.swap(made);
  select_kind = DS_SELECT_CELLS;
  update_window(0, 0);
  return 0;
}

int data_control::select_array(const dc_select_array_s* request) {
  if (xString::is_bad_pointer(request, static_cast<int>(sizeof(dc_select_array_s))) < 0) return ERROR_PARAMETER | 2;
  if (request->count < 0 || request->count > DC_MAX_CELLS ||
      (request->count > 0 &&
       xString::is_bad_pointer(request->list, request->count * static_cast<int>(sizeof(ds_select_s))) < 0))
    return ERROR_PARAMETER | 2;
  selection.assign(request->list, request->list + request->count);
  select_kind = request->kind;
  update_window(0, 0);
  return 0;
}

int data_control::find_select_entry(int row, int column) const {
  for (size_t i = 0; i < selection.size(); ++i) {
    const ds_select_s& s = selection[i];
    if ((s.row == row && column == -1) || (row == -1 && s.column == column) || (s.row == row && s.column == column))
      return static_cast<int>(i);
  }
  return ERROR_EOD;
}

int data_control::delete_select_entry(int index) {
  if (index >= 0 && index < static_cast<int>(selection.size())) selection.erase(selection.begin() + index);
  return 0;
}

int data_control::add_select_entry(int* index) {
  if (!index) return ERROR_PARAMETER;
  *index = static_cast<int>(selection.size());
  selection.push_back({0, 0});
  return 0;
}

int data_control::sort_select_array() {
  if (selection.size() >= 2) sort_cells(selection);
  return 0;
}

// The rows (or, over the entries of row 0, the columns) of the selection,
// each once in a run, into a list of 4-byte values; the count written.
int data_control::get_select_groups(mem_object* out, bool rows) {
  if (!out || selection.empty()) return 0;
  std::vector<int32_t> values{rows ? selection[0].row : selection[0].column};
  for (size_t i = 1; i < selection.size(); ++i) {
    if (!rows && selection[i].row != 0) break;
    const int32_t value = rows ? selection[i].row : selection[i].column;
    if (value != values.back()) values.push_back(value);
  }
  const int bytes = static_cast<int>(values.size() * sizeof(int32_t));
  int result = 0;
  if (!out->is_allocated()) result = out->alloc(1, rows ? "RL" : "CL", "data_control", bytes + 8);
  else if (out->acd.allocated < bytes) result = out->realloc(-(bytes + 8));
  if (result < 0) return result;
  std::memcpy(out->get_pointer(), values.data(), static_cast<size_t>(bytes));
  out->acd.used = bytes;
  return static_cast<int>(values.size());
}

int data_control::get_select_row_groups(mem_object* out) { return get_select_groups(out, true); }
int data_control::get_select_column_groups(mem_object* out) { return get_select_groups(out, false); }

int data_control::select_message(uint64_t wparam, int64_t lparam) {
  const uint32_t command = static_cast<uint32_t>(wparam >> 28) & 0xF;
  const int count = static_cast<int>(wparam & 0xFFFFFF);
  switch (command) {
    case 0: return select_reset();
    case 1: return select_row(static_cast<int>(lparam), count);
    case 2: return select_column(static_cast<int>(lparam), count);
    case 3: {
      auto* areas = reinterpret_cast<const edx_select_s*>(lparam);
      if (!areas || (count > 0 && xString::is_bad_pointer(areas, count * static_cast<int>(sizeof(edx_select_s))) < 0))
        return static_cast<int>(ERROR_PARAMETER | 2);
      return select_areas(areas, count);
    }
    case 4: return select_all();
    case 5: return select_array(reinterpret_cast<const dc_select_array_s*>(lparam));
    default: return static_cast<int>(ERROR_PARAMETER | 1);
  }
}
