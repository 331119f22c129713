// The grid operations that change or measure the sheet's shape: measuring,
// pvalues, dirty fields, emptying, sheet size, row strings to cells, rows
// and columns inserted, deleted and swapped, and the protection check.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace dialog_strings {
void register_table();
}

namespace {

bool fits_32(uint64_t value) {
  auto v = static_cast<int64_t>(value);
  return v >= INT32_MIN && v <= static_cast<int64_t>(UINT32_MAX);
}

}  // namespace

int data_control::measure_columns(wm_packet_s* p) {
  if (!sheet->has_column_array()) return ERROR_SOFT;
  if (sheet->is_undo_enabled() && p->wparam == 0) {
    sheet->transaction_open(0);
    sheet->undo_add_select_state(0x70000);
    ds_undo_s record{};
    record.type = 0x70007;
    record.first_column = 0;
    record.last_column = sheet->column_count;
    record.size = static_cast<uint32_t>(sheet->column_store().size() * sizeof(ds_column_s));
    sheet->undo_add_record(&record, sheet->column_store().data());
    sheet->transaction_close();
  }
  sheet->measure_columns();
  update_window(0, 2);
  return 0;
}

int data_control::measure_width(wm_packet_s* p) {
  auto column = static_cast<int64_t>(p->wparam), row = static_cast<int64_t>(p->lparam);
  if (column < 0 || column >= sheet->column_count) {
    mb::internal("data_control::measure_data", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  if (row != -1 && (row < 0 || row >= sheet->row_count)) {
    mb::internal("data_control::measure_data", 2, -1);
    return ERROR_PARAMETER | 2;
  }
  return sheet->measure_width(static_cast<int>(row), static_cast<int>(column));
}

int data_control::measure_sheet_width(int update_scroll_bars) {
  if (sheet->has_column_array() && sheet->column_count >= 1 && !sheet->column_store().empty()) {
    const ds_column_s& last = sheet->column_store()[std::min<size_t>(sheet->column_count, sheet->column_store().size()) - 1];
    sheet->sheet_width = static_cast<uint32_t>(last.x_position + last.width + 8);
  } else {
    sheet->sheet_width = static_cast<uint32_t>(view_width);
  }
  if (update_scroll_bars && !is_paint_lockout()) update_scrollbar();
  return 0;
}

int data_control::pixels_to_pvalue(int pixels, unsigned long* pvalue) {
  uint32_t unit = static_cast<uint32_t>(*pvalue) & PT_MASK;
  int64_t p = pixels, value;
  switch (unit) {
    case PT_MM: value = p * 26458 / 1000; break;
    case PT_CM: value = p * 26458 / 10000; break;
    case PT_IN_100: value = p * 75 / 72; break;
    case PT_PX: value = p * 100; break;
    case PT_IN: value = p * 7500 / 72; break;
    // 6.25 per pixel, as the pvalue conversions of the strings library.
    case PT_PC: value = p * 75 / 12; break;
    case PT_PT: value = p * 75; break;
    default:
      unit = default_pvalue_unit;
      value = p * 100;
      break;
  }
  *pvalue = unit | (static_cast<uint32_t>(value) & ~PT_MASK);
  return 0;
}

int data_control::update_dirty_parts(int which, int mark_auto) {
  if (which < 0 || which > 3) return ERROR_PARAMETER | 1;
  if (mark_auto) sheet->mark_auto_cells_as_dirty(-1);
  switch (which) {
    case 0: return update_dirty_cells();
    case 1:
      update_dirty_cells();
      update_dirty_col_fields();
      update_dirty_row_fields();
      return 0;
    case 2: update_dirty_row_fields(); return 0;
    default: update_dirty_col_fields(); return 0;
  }
}

int data_control::update_dirty_cells() {
  if (paint_lock_count > 0) return 0;
  return sheet->update_dirty_cells();
}

int data_control::update_dirty_col_fields() {
  if (!sheet->has_column_array()) return ERROR_SOFT;
  sheet->update_dirty_col_fields();
  if (column_header_window) SendMessageA(column_header_window, 3073, 0, 0);
  return 0;
}

int data_control::update_dirty_row_fields() {
  int bits = sheet->update_dirty_row_fields();
  if (bits < 0 || (bits & 0x10)) return ERROR_SOFT;
  if ((bits & 1) && !is_paint_lockout()) update_scrollbar();
  if ((bits & 2) && row_header_window) InvalidateRect(row_header_window, nullptr, FALSE);
  return 0;
}

int data_control::reset_content(int all) {
  int result = sheet->reset_content(all);
  selection.clear();
  if (all && sheet->has_column_array()) {
    sheet->column_count = 1;
    auto& columns = sheet->column_store();
    for (size_t i = 1; i < columns.size(); ++i) columns[i] = ds_column_s{};
    if (column_header_window) {
      SendMessageA(column_header_window, WM_CLOSE, 0, 0);
      column_header_window = nullptr;
    }
    sheet_area.top = 0;
    view_height = client_height;
  }
  viewport.first_column = 0;
  viewport.top_row = 0;
  last_painted_row = 1;
  viewport.last_column = 1;
  anchor_column = anchor_row = caret_column = caret_row = 0;
  drop_column = drop_row = -1;
  pressed_column = pressed_row = -1;
  pressed_part = 0;
  update_scrollbar();
  update_window(0);
  return result;
}

int data_control::set_sheet_size(wm_packet_s* p) {
  if (!fits_32(p->wparam) || !fits_32(static_cast<uint64_t>(p->lparam))) return ERROR_PARAMETER;
  auto columns = static_cast<int32_t>(p->wparam32), rows = static_cast<int32_t>(p->lparam32);
  if (columns == 0) return ERROR_PARAMETER | 1;
  if (rows < 1) return ERROR_PARAMETER | 2;
  if (columns < 0 || columns > DC_MAX_COLUMNS) return ERROR_PARAMETER | 1;
  if (int64_t(columns) * rows > DC_MAX_CELLS) return ERROR_PARAMETER | 2;
  return set_sheet_size(columns, rows);
}

int data_control::set_sheet_size(int columns, int rows) {
  int before = sheet->row_count;
  int result = sheet->set_sheet_size(columns, rows, 0);
  if (result < 0) return result;
  if (sheet->has_row_array() && sheet->row_count != before) {
    sheet->row_array_initialize(std::min(before, sheet->row_count), sheet->row_count);
    if (row_header_window) InvalidateRect(row_header_window, nullptr, FALSE);
  }
  if (!sheet->has_column_array()) viewport.last_column = sheet->column_count;
  viewport.first_column = viewport.top_row = 0;
  viewport.v_position = viewport.h_position = 0;
  update_scrollbar();
  update_window(0);
  return 0;
}

int data_control::dispatch_string_to_cells(int mode, const char* text, int* slots, int capacity) {
  if ((static_cast<uint32_t>(mode) & 0x70000000u) == DC_ROW_FORMAT_CSV)
    return translate_csv_to_cells(text, slots, capacity);
  return translate_string_to_cells(text, slots, capacity);
}

namespace {

// A new cell slot holding a copy of the text.
int new_text_cell(data_sheet* sheet, const char* text, size_t length, int* slot) {
  int result = sheet->array_get_slot(slot);
  if (result < 0) return result;
  ds_cell_s cell{};
  char* stored = nullptr;
  if (length > 0) {
    if ((result = sheet->add_string_to_pool(text, static_cast<int>(length), &stored)) < 0) return result;
  }
  cell.text = stored;
  cell.text_length = static_cast<uint32_t>(length);
  cell.flags = DS_CF_DIRTY;
  ds_cell_s* store = sheet->cell_array();
  if (!store || *slot >= sheet->cell_store_count()) return ERROR_CONDITION;
  store[*slot] = cell;
  return 0;
}

// Slots for texts already split, taken only once the count is known to fit,
// so that a refused row leaves no slot behind.
int cells_from_texts(data_sheet* sheet, int count, const std::vector<std::string>& texts, int* slots, int capacity) {
  if (count < 0) return count;
  const int limit = std::min(capacity, DC_ROW_CELL_LIMIT + 1) - 1;
  if (count > limit) return ERROR_OVERFLOW;
  for (int i = 0; i < count; ++i) {
    const std::string& text = texts[static_cast<size_t>(i)];
    int result = new_text_cell(sheet, text.data(), text.size(), &slots[i]);
    if (result < 0) return result;
  }
  return count;
}

}  // namespace

int data_control::split_row_string(int mode, const char* text, std::vector<std::string>* cells) {
  cells->clear();
  if (!text) text = "";
  if ((static_cast<uint32_t>(mode) & 0x70000000u) == DC_ROW_FORMAT_CSV) {
    std::vector<char> field(std::max<size_t>(std::strlen(text) + 1, 64));
    csvString reader;
    reader.set_record(text);
    for (;;) {
      int length = reader.get_field(field.data(), static_cast<int>(field.size()));
      if (length < 0 || length >= 0x01000000) break;
      if (static_cast<int>(cells->size()) >= DC_ROW_CELL_LIMIT) return ERROR_OVERFLOW;
      cells->emplace_back(field.data(), static_cast<size_t>(length));
    }
    return static_cast<int>(cells->size());
  }
  for (const char* at = text;;) {
    const char* tab = std::strchr(at, '\t');
    if (static_cast<int>(cells->size()) >= DC_ROW_CELL_LIMIT) return ERROR_OVERFLOW;
    cells->emplace_back(at, tab ? static_cast<size_t>(tab - at) : std::strlen(at));
    if (!tab) break;
    at = tab + 1;
  }
  return static_cast<int>(cells->size());
}

int data_control::translate_string_to_cells(const char* text, int* slots, int capacity) {
  std::vector<std::string> texts;
  return cells_from_texts(sheet, split_row_string(0, text, &texts), texts, slots, capacity);
}

int data_control::translate_csv_to_cells(const char* text, int* slots, int capacity) {
  std::vector<std::string> texts;
  return cells_from_texts(sheet, split_row_string(static_cast<int>(DC_ROW_FORMAT_CSV), text, &texts), texts, slots,
                          capacity);
}

int data_control::insert_row(int row, int* slots, int count) {
  if (row == -1) row = sheet->row_count;
  if (count == -1) count = sheet->column_count;
  if (row < 0 || row > sheet->row_count) {
    mb::internal("data_control::insert_row", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  close_dropped_combo();
  int result = 0;
  if (sheet->row_count == 0 && sheet->column_count <= 1 && count > 1) {
    if ((result = insert_columns(sheet->column_count, count - sheet->column_count)) < 0) return result;
  } else if (sheet->column_count < count) {
    if ((result = insert_columns(sheet->column_count, count - sheet->column_count)) < 0) return result;
  }
  if ((result = sheet->row_insert_cells(row, slots, count)) < 0) return result;
  last_painted_row = viewport.top_row + 250;
  if (sheet->has_row_array() && !is_paint_lockout()) {
    update_dirty_row_fields();
    if (row_header_window) InvalidateRect(row_header_window, nullptr, FALSE);
  }
  clean_up_object_references();
  radio_groups_dirty = 1;
  return 0;
}

int data_control::insert_row(int row, ds_cell_s* cells, int count) {
  if (row == -1) row = sheet->row_count;
  if (row < 0 || row > sheet->row_count) {
    mb::internal("data_control::insert_row", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  int per_row = std::max(sheet->column_count, 1);
  std::vector<int> slots(per_row);
  int result = 0;
  for (int done = 0, r = row; done < count; ++r) {
    int n = std::min(per_row, count - done);
    for (int i = 0; i < n; ++i) {
      ds_cell_s& cell = cells[done + i];
      char* text = nullptr;
      char* data = nullptr;
      if (cell.text && *cell.text && (result = sheet->add_string_to_pool(cell.text, -1, &text)) < 0) return result;
      if (cell.attributes && *cell.attributes &&
          (result = sheet->add_string_to_pool(cell.attributes, -1, &data)) < 0)
        return result;
      cell.text = text;
      cell.attributes = data;
      if ((result = sheet->array_get_slot(&slots[i])) < 0) return result;
      sheet->cell_array()[slots[i]] = cell;
    }
    if ((result = insert_row(r, slots.data(), n)) < 0) return result;
    done += n;
  }
  return 0;
}

int data_control::insert_string_row(int row, const char* text, int format) {
  int slots[DC_ROW_CELL_LIMIT + 1];
  int count = dispatch_string_to_cells(format, text, slots, DC_ROW_CELL_LIMIT + 1);
  if (count < 0) return count;
  if (row < 0 || row > sheet->row_count) row = sheet->row_count;
  int result = insert_row(row, slots, count);
  return result < 0 ? result : row;
}

int data_control::insert_empty_rows(int row, int count) {
  if (row < 0 || row > sheet->row_count) {
    mb::internal("data_control::insert_empty_rows", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  if (count == 0 || count < -1) {
    mb::internal("data_control::insert_empty_rows", 2, -1);
    return ERROR_PARAMETER | 2;
  }
  if (count == -1) count = 1;
  close_dropped_combo();
  int result = sheet->row_insert_empty_rows(row, count, 0);
  if (result < 0) return result;
  if (row_header_window) InvalidateRect(row_header_window, nullptr, FALSE);
  last_painted_row = viewport.top_row + 250;
  clean_up_object_references();
  radio_groups_dirty = 1;
  return 0;
}

int data_control::row_initialize(int first, int count) {
  if (sheet->default_row_height == 0) sheet->default_row_height = sheet->default_row.height;
  if (!sheet->has_row_array()) {
    int result = sheet->row_array_alloc(0);
    if (result < 0) return result;
  }
  int end = count < 0 ? sheet->row_count : std::min(sheet->row_count, first + count);
  sheet->row_array_initialize(first, end);
  if (!row_paint_list_made) {
    row_paint_list.reserve(64);
    row_paint_list_made = true;
  }
  if (!is_paint_lockout() && row_header_window) {
    SendMessageA(row_header_window, 3092, static_cast<WPARAM>(viewport.v_position), viewport.top_row);
    SendMessageA(row_header_window, 3086, static_cast<WPARAM>(frozen_rows), frozen_height);
  }
  return 0;
}

namespace {

// The answer to message 5300 or 5301 for an edit status. Without a
// terminal 5300 goes to stderr and 5301 takes its Cancel.
int protection_answer(uint32_t status) {
  if (status & (DS_CF_PROTECTED | DS_CF_READ_ONLY)) dialog_strings::register_table();
  if (status & DS_CF_PROTECTED) {
    mb::ok(dialog_module::instance(), 5300);
    return ERROR_CANCEL;
  }
  if (status & DS_CF_READ_ONLY) return mb::ok_cancel(dialog_module::instance(), 5301) == 1 ? 0 : ERROR_CANCEL;
  return 0;
}

}  // namespace

int data_control::delete_rows(int first, int end) {
  if (first < 0 || first >= end) {
    mb::internal("data_control::delete_rows", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  if (end <= 0 || end > sheet->row_count) {
    mb::internal("data_control::delete_rows", 2, -1);
    return ERROR_PARAMETER | 2;
  }
  close_dropped_combo();
  if (!(grid_flags & DC_OVERRIDE_PROTECT)) {
    int answer = protection_answer(sheet->get_edit_status_for_rows(first, end));
    if (answer < 0) return answer;
  }
  int result = sheet->row_delete_rows(first, end);
  if (result < 0) return result;
  viewport.top_row = std::min(viewport.top_row, std::max(sheet->row_count - 1, 0));
  last_painted_row = std::min(last_painted_row, sheet->row_count);
  radio_groups_dirty = 1;
  clean_up_object_references();
  reset_selection();
  return 0;
}

namespace {

int position_after_deleted_range(int position, int first, int end, int count) {
  if (position >= end) position -= end - first;
  else if (position > first) position = first;
  return std::clamp(position, 0, std::max(count - 1, 0));
}

}  // namespace

void data_control::caret_follows_deleted_rows(int first, int end) {
  caret_row = position_after_deleted_range(caret_row, first, end, sheet->row_count);
}

void data_control::caret_follows_deleted_columns(int first, int end) {
  caret_column = position_after_deleted_range(caret_column, first, end, sheet->column_count);
}

int data_control::rows_in_selection(std::vector<int>& rows) const {
  rows.clear();
  for (const ds_select_s& entry : selection) rows.push_back(entry.row);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return static_cast<int>(rows.size());
}

int data_control::columns_in_selection(std::vector<int>& columns) const {
  columns.clear();
  for (const ds_select_s& entry : selection) columns.push_back(entry.column);
  std::sort(columns.begin(), columns.end());
  columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
  return static_cast<int>(columns.size());
}

namespace {

// Deletes the listed numbers from the end, one run of consecutive numbers
// at a time; the count of deleted numbers below `mark`.
template <typename Delete>
int delete_runs(const std::vector<int>& numbers, Delete remove) {
  int result = 0;
  size_t i = numbers.size();
  while (i > 0) {
    size_t last = i - 1, first = last;
    while (first > 0 && numbers[first - 1] == numbers[first] - 1) --first;
    int r = remove(numbers[first], numbers[last] + 1);
    if (r < 0) result = r;
    i = first;
  }
  return result;
}

}  // namespace

int data_control::delete_rows() {
  if (select_kind != DS_SELECT_ROWS || selection.empty()) {
    mb::internal("data_control::delete_rows", 1, -1);
    return ERROR_CONDITION;
  }
  std::vector<int> rows;
  rows_in_selection(rows);
  rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int r) { return r < 0 || r >= sheet->row_count; }),
             rows.end());
  int above = static_cast<int>(std::count_if(rows.begin(), rows.end(), [this](int r) { return r < caret_row; }));
  bool opened = sheet->is_undo_enabled() && !sheet->is_transaction_open();
  if (opened) sheet->transaction_open(0);
  sheet->undo_add_select_state(0x30000);
  int result = delete_runs(rows, [this](int first, int end) { return delete_rows(first, end); });
  if (opened) sheet->transaction_close();
  if (result >= 0) caret_row -= above;
  if (caret_row >= sheet->row_count) caret_row = std::max(sheet->row_count - 1, 0);
  if (viewport.top_row >= sheet->row_count - 2) viewport.top_row = std::max(0, sheet->row_count - rows_in_view);
  reset_selection();
  update_dirty_row_fields();
  update_scrollbar();
  update_window(0);
  return result;
}

int data_control::swap_rows(int a, int b) {
  close_dropped_combo();
  int result = sheet->row_swap_rows(a, b);
  if (result < 0) {
    if (static_cast<uint32_t>(result) >= 0xC0000000u) return result;
    mb::internal("data_control::swap_rows", 1, result);
    return ERROR_CONDITION;
  }
  if (sheet->has_objects()) {
    if (paint_lock_count > 0) grid_flags |= DC_DIRTY_OBJECTS_OUTSTANDING;
    else clean_up_object_references();
  }
  radio_groups_dirty = 1;
  update_window(0);
  return 0;
}

int data_control::insert_columns(int at, int count) {
  close_dropped_combo();
  int result = sheet->column_insert_empty_columns(at, count, 0);
  if (result < 0) return result;
  if (!column_header_window) sheet->calculate_col_positions();
  else SendMessageA(column_header_window, 3073, 0, 0);
  if (sheet->has_objects()) {
    if (paint_lock_count > 0) grid_flags |= DC_DIRTY_OBJECTS_OUTSTANDING;
    else clean_up_object_references();
  }
  radio_groups_dirty = 1;
  viewport.last_column = sheet->column_count;
  update_window(0);
  return 0;
}

int data_control::delete_columns(int first, int end) {
  if (first < 0 || first >= end) {
    mb::internal("data_control::delete_columns", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  if (end <= 0 || end > sheet->column_count) {
    mb::internal("data_control::delete_columns", 2, -1);
    return ERROR_PARAMETER | 2;
  }
  close_dropped_combo();
  if (!(grid_flags & DC_OVERRIDE_PROTECT)) {
    int answer = protection_answer(sheet->get_edit_status_for_columns(first, end));
    if (answer < 0) return answer;
  }
  int result = sheet->column_delete_columns(first, end);
  if (result < 0) return result;
  radio_groups_dirty = 1;
  clean_up_object_references();
  reset_selection();
  viewport.last_column = sheet->column_count;
  return 0;
}

int data_control::delete_columns() {
  if (select_kind != DS_SELECT_COLUMNS || selection.empty()) {
    mb::internal("data_control::delete_columns", 1, -1);
    return ERROR_CONDITION;
  }
  std::vector<int> columns;
  columns_in_selection(columns);
  columns.erase(std::remove_if(columns.begin(), columns.end(),
                               [this](int c) { return c < 0 || c >= sheet->column_count; }),
                columns.end());
  bool opened = sheet->is_undo_enabled() && !sheet->is_transaction_open();
  if (opened) sheet->transaction_open(0);
  sheet->undo_add_select_state(0x40000);
  int result = delete_runs(columns, [this](int first, int end) { return delete_columns(first, end); });
  if (opened) sheet->transaction_close();
  if (caret_column >= sheet->column_count) caret_column = std::max(sheet->column_count - 1, 0);
  reset_selection();
  sheet->sheet_flags |= 4;
  clean_up_object_references();
  radio_groups_dirty = 1;
  if (column_header_window) SendMessageA(column_header_window, 3073, 0, 0);
  update_scrollbar();
  update_window(0);
  return result;
}

int data_control::check_protected_status(int count, const ds_select_s* cells) {
  if (grid_flags & DC_OVERRIDE_PROTECT) return 0;
  if (cells == nullptr) {
    cells = selection.data();
    count = static_cast<int>(selection.size());
  }
  uint32_t status = 0;
  for (int i = 0; i < count; ++i) {
    const ds_select_s& cell = cells[i];
    if (!sheet->is_in_sheet_scope(cell.row, cell.column) || !sheet->cell_has_record(cell.row, cell.column)) continue;
    uint32_t data = 0, flags = 0;
    if (sheet->get_cell_flags(cell.row, cell.column, &data, &flags) < 0) continue;
    status |= flags & (DS_CF_PROTECTED | DS_CF_READ_ONLY);
  }
  return protection_answer(status);
}

namespace {

bool skips_cell(data_sheet* sheet, int row, int column) {
  uint32_t data = 0, flags = 0;
  if (!sheet->cell_has_record(row, column) || sheet->get_cell_flags(row, column, &data, &flags) < 0) return false;
  return (flags & (DS_CF_NON_CELL | DS_CF_DISABLED | DS_CF_READ_ONLY)) != 0;
}

}  // namespace

int data_control::find_next_non_read_only_cell(int* row, int* column) {
  for (int r = std::max(*row, 0), c = std::max(*column, 0); r < sheet->row_count; ++r, c = 0) {
    if (sheet->is_row_hidden_or_disabled(r)) continue;
    for (; c < sheet->column_count; ++c) {
      if (skips_cell(sheet, r, c)) continue;
      *row = r;
      *column = c;
      return 0;
    }
  }
  return ERROR_EOD;
}

int data_control::find_previous_non_read_only_cell(int* row, int* column) {
  int c = std::min(*column, sheet->column_count - 1);
  for (int r = std::min(*row, sheet->row_count - 1); r >= 0; --r, c = sheet->column_count - 1) {
    if (sheet->is_row_hidden_or_disabled(r)) continue;
    for (; c >= 0; --c) {
      if (skips_cell(sheet, r, c)) continue;
      *row = r;
      *column = c;
      return 0;
    }
  }
  return ERROR_EOD;
}
