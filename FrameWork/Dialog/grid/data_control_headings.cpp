// The grid's side of its headings: column heading texts, column flags and
// the column defaults that new and existing cells of a column take.
#include <algorithm>
#include <cstring>
#include <vector>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Dialog/grid/grid_undo_step.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/message.h"

using namespace win;

namespace {

// A cell's flags under its column's default flags: the default's display
// type replaces the cell's when it names one, and the other default bits are
// added, so a cell keeps its protection and state.
uint32_t flags_under_default(uint32_t cell, uint32_t defaults) {
  uint32_t type = defaults & DS_CF_DISPLAY_TYPE_MASK;
  if (type == 0) type = cell & DS_CF_DISPLAY_TYPE_MASK;
  return (cell & ~DS_CF_DISPLAY_TYPE_MASK) | (defaults & ~DS_CF_DISPLAY_TYPE_MASK) | type;
}

}  // namespace

// Columns up to `column` exist and the sheet keeps a column array.
int data_control::ensure_column(int column) {
  int result = 0;
  if (sheet->column_count < column + 1 && (result = insert_columns(sheet->column_count, column + 1 - sheet->column_count)) < 0)
    return result;
  if (!sheet->has_column_array() && (result = sheet->column_array_alloc(0)) < 0) return result;
  return 0;
}

int data_control::set_column_defaults(int column, const ds_col_style_s* defaults, int flags) {
  if (column < 0 || column >= DC_MAX_COLUMNS) {
    mb::internal("data_control::set_column_defaults", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  if (!defaults) return ERROR_PARAMETER | 2;
  if (int64_t(column + 1) * std::max(sheet->row_count, 1) > DC_MAX_CELLS) return ERROR_PARAMETER | 1;
  int result = ensure_column(column);
  if (result < 0) return result;

  ds_column_s& record = sheet->column_store()[static_cast<size_t>(column)];
  record.cell_defaults = static_cast<uint8_t>(defaults->flags & 0xFF);
  record.cell_flags = defaults->cell_flags;
  record.cell_control_data = defaults->cell_data;
  record.cell_style_index = defaults->style_index;
  static_assert(sizeof record.spare_d <= sizeof defaults->more);
  std::memcpy(record.spare_d, defaults->more, sizeof record.spare_d);
  if (!(flags & DC_COL_DEFAULTS_APPLY)) return 0;

  uint32_t which = defaults->flags & (DS_COL_DEFAULT_FLAGS | DS_COL_DEFAULT_DATA | DS_COL_DEFAULT_STYLE);
  if (which != 0 && sheet->row_count > 0) {
    grid_undo_step step(sheet, 0x20000);
    for (int row = 0; row < sheet->row_count; ++row) {
      ds_cell_s cell{};
      if ((result = sheet->get_cell_record(row, column, &cell)) < 0) return result;
      if (which & DS_COL_DEFAULT_FLAGS) cell.flags = flags_under_default(cell.flags, defaults->cell_flags);
      if (which & DS_COL_DEFAULT_DATA) cell.control_data = defaults->cell_data;
      if (which & DS_COL_DEFAULT_STYLE) cell.style_index = defaults->style_index;
      if ((result = sheet->replace_cells(row, column, &cell, 1, 1)) < 0) return result;
    }
    radio_groups_dirty = 1;
  }
  if (!(flags & DC_COL_DEFAULTS_NO_UPDATE)) update_window(0, 1);
  return 0;
}

int data_control::set_column_flags(const uint32_t* flags) {
  if (!sheet->has_column_array()) return ERROR_EOD;
  std::vector<ds_column_s>& columns = sheet->column_store();
  for (int c = 0; c < sheet->column_count && c < static_cast<int>(columns.size()); ++c)
    columns[c].flags = (columns[c].flags & DS_CC_RESERVED) | (flags[c] & ~DS_CC_RESERVED);
  column_heading_refresh_array();
  return 0;
}

int data_control::column_heading_refresh_array() {
  if (column_header_window && sheet->has_column_array()) SendMessageA(column_header_window, 3073, 0, 0);
  return 0;
}
