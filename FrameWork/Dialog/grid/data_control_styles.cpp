// The grid operations that read and change cell properties without
// changing the sheet's shape: radio groups, style records and cell style
// profiles, row colours, attribute sets, attribute requests, cell search,
// named cells, and the cell, row and column states, dog ears and highlights.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"

using namespace win;
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/csv_string.h"

namespace {

int ascii_compare_no_case(const char* a, const char* b) {
  for (;; ++a, ++b) {
    int x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y || x == 0) return x - y;
  }
}

// The first CSV field of a data string, or the whole of its third field.
std::string csv_field(const char* record, int wanted) {
  if (!record || !*record) return {};
  std::vector<char> buffer(std::strlen(record) + 1);
  csvString reader;
  reader.set_record(record);
  for (int field = 0;; ++field) {
    int length = reader.get_field(buffer.data(), static_cast<int>(buffer.size()));
    if (length < 0 || length >= 0x01000000) return {};
    if (field == wanted) return std::string(buffer.data(), static_cast<size_t>(length));
  }
}

uint32_t state_bits(int state, uint32_t disabled, uint32_t hidden) {
  if (state == 0) return disabled;
  if (state == 1) return 0;
  return disabled | hidden;
}


}  // namespace

int data_control::group_find_delimeter(const char* text) {
  if (!text) return ERROR_EOD;
  for (int i = 0; text[i]; ++i) {
    if (text[i] != '|') continue;
    if (text[i + 1] == '|') {
      ++i;
      continue;
    }
    return i;
  }
  return ERROR_EOD;
}

int data_control::group_get_name_from_cell(int row, int column, char* out) {
  out[0] = 0;
  const char* data = sheet->get_cell_attributes(row, column);
  std::string first = csv_field(data, 0);
  int bar = group_find_delimeter(first.c_str());
  if (bar < 0) return ERROR_EOD;
  std::string name = first.substr(static_cast<size_t>(bar) + 1, 127);
  std::memcpy(out, name.c_str(), name.size() + 1);
  return 0;
}

int data_control::group_entry_compare(const dc_radio_group_s& a, const dc_radio_group_s& b) {
  return ascii_compare_no_case(a.name, b.name);
}

int data_control::group_refresh() {
  radio_groups.clear();
  for (int r = 0; r < sheet->row_count; ++r) {
    for (int c = 0; c < sheet->column_count; ++c) {
      if (!sheet->cell_has_record(r, c)) continue;
      uint32_t data = 0, flags = 0;
      if (sheet->get_cell_flags(r, c, &data, &flags) < 0) continue;
      if ((flags & DS_CF_DISPLAY_TYPE_MASK) != DS_CF_DISPLAY_RADIO_AUTO) continue;
      dc_radio_group_s entry{};
      if (group_get_name_from_cell(r, c, entry.name) < 0) continue;
      entry.row = r;
      entry.column = c;
      radio_groups.push_back(entry);
    }
  }
  std::stable_sort(radio_groups.begin(), radio_groups.end(),
                   [](const dc_radio_group_s& a, const dc_radio_group_s& b) { return group_entry_compare(a, b) < 0; });
  radio_groups_dirty = 0;
  return 0;
}

int data_control::group_find(const char* name) {
  if (radio_groups_dirty) group_refresh();
  for (size_t i = 0; i < radio_groups.size(); ++i)
    if (ascii_compare_no_case(radio_groups[i].name, name) == 0) return static_cast<int>(i);
  return ERROR_EOD;
}

// ---- Style records.

namespace {

// The style a name (wParam of 3385 and 3386) selects: -1 the default style.
int style_of_name(data_sheet* sheet, const char* name, int* index) {
  *index = -1;
  if (!name) return 0;
  size_t length = strnlen(name, 65);
  if (length > 64) return ERROR_PARAMETER | 1;
  if (name[0] == '#') {
    if (length < 2) return ERROR_PARAMETER | 1;
    int value = 0;
    for (size_t i = 1; i < length; ++i) {
      if (name[i] < '0' || name[i] > '9') return ERROR_PARAMETER | 1;
      value = value * 10 + (name[i] - '0');
      if (value > 1000000) return ERROR_RANGE | 1;
    }
    if (value >= sheet->style_get_record_count()) return ERROR_RANGE | 1;
    *index = value;
    return 0;
  }
  int found = sheet->style_find_record(name);
  if (found < 0) return found | 1;
  *index = found;
  return 0;
}

}  // namespace

int data_control::get_style_record(wm_packet_s* p) {
  int index = -1;
  int result = style_of_name(sheet, reinterpret_cast<const char*>(p->wparam), &index);
  if (result < 0) return result;
  auto* out = reinterpret_cast<ds_style_s*>(p->lparam);
  if (!out || out->info_size != sizeof(ds_style_s)) return ERROR_PARAMETER | 2;
  if (index < 0) index = 0;  // the default style is the sheet's first record
  if (sheet->get_style(index, out) < 0) return ERROR_RANGE | 1;
  out->info_size = sizeof(ds_style_s);
  return 0;
}

int data_control::set_style_record(wm_packet_s* p) {
  int index = -1;
  int result = style_of_name(sheet, reinterpret_cast<const char*>(p->wparam), &index);
  if (result < 0) return result;
  auto* in = reinterpret_cast<const ds_style_s*>(p->lparam);
  if (!in || in->info_size != sizeof(ds_style_s)) return ERROR_PARAMETER | 2;
  // The checks pass, but no style is changed: say so.
  return ERROR_FUNCTION_NOT_SUPPORTED;
}

int data_control::get_cell_style(wm_packet_s* p) {
  auto* request = reinterpret_cast<ds_set_style_s*>(p->lparam);
  if (!request) return ERROR_PARAMETER | 2;
  if (request->size != sizeof(ds_set_style_s)) return ERROR_PARAMETER | 3;
  return sheet->style_get_cell_profile(request);
}

int data_control::set_cell_style(wm_packet_s* p) {
  auto* request = reinterpret_cast<ds_set_style_s*>(p->lparam);
  if (!request) return ERROR_PARAMETER | 2;
  if (request->size != sizeof(ds_set_style_s)) return ERROR_PARAMETER | 3;
  if (request->cell_count < 0 || (request->cell_count > 0 && !request->cell_list)) return ERROR_PARAMETER | 2;
  int result = set_cell_style(request);
  update_window(0);
  return result;
}

int data_control::set_cell_style(ds_set_style_s* request) {
  for (int i = 0; i < request->cell_count; ++i)
    if (!sheet->is_in_sheet_scope(request->cell_list[i].row, request->cell_list[i].column)) return ERROR_RANGE | 1;
  if (!request->is_protected) {
    int result = check_protected_status(request->cell_count, request->cell_list);
    if (result < 0) return result;
  }
  bool opened = sheet->is_undo_enabled() && !sheet->is_transaction_open();
  if (opened) sheet->transaction_open(0);
  sheet->undo_add_select_state(0x20000);
  sheet->undo_add_cells(static_cast<int>(request->zero_a & 0xFF), request->cell_count, request->cell_list);
  int result = sheet->style_set_cell_profile(request);
  if (opened) sheet->transaction_close();
  update_window(0);
  return result;
}

int data_control::get_style_array(wm_packet_s* p) {
  int count = sheet->style_get_record_count();
  auto* out = reinterpret_cast<ds_style_s*>(p->lparam);
  if (!out) return count;
  for (int i = 0; i < count; ++i) {
    sheet->get_style(i, &out[i]);
    out[i].info_size = sizeof(ds_style_s);
    out[i].caller_options = i;
  }
  return count;
}

int data_control::get_style_references(wm_packet_s* p) {
  auto index = static_cast<int64_t>(p->wparam);
  if (index < 0 || index >= sheet->style_get_record_count()) return ERROR_RANGE | 1;
  auto* list = reinterpret_cast<std::vector<ds_select_s>*>(p->lparam);
  if (!list) return ERROR_PARAMETER | 2;
  int result = sheet->style_get_references(static_cast<int>(index), list);
  return result < 0 ? result : static_cast<int>(list->size());
}

int data_control::set_row_color(int row, unsigned long color) {
  ds_set_style_s request{};
  request.size = sizeof request;
  // The sheet's profile bit of the background colour (its 0x40000 is the
  // text colour).
  request.mask = 0x80000;
  request.style.info_size = sizeof(ds_style_info_s);
  request.style.background_color = static_cast<uint32_t>(color);
  return set_row_style(row, &request);
}

int data_control::set_row_style(int row, ds_set_style_s* request) {
  std::vector<ds_select_s> cells(static_cast<size_t>(sheet->column_count));
  for (int c = 0; c < sheet->column_count; ++c) cells[static_cast<size_t>(c)] = {row, c};
  request->size = sizeof(ds_set_style_s);
  request->zero_a = 0;
  request->cell_count = sheet->column_count;
  request->cell_list = cells.data();
  return set_cell_style(request);
}

// ---- Attribute sets.

int data_control::get_aggregate_attributes(wm_packet_s* p) {
  auto* set = reinterpret_cast<ds_attributes*>(p->lparam);
  if (!set) return ERROR_PARAMETER | 2;
  if (set->size != sizeof(ds_attributes)) return ERROR_PARAMETER | 3;
  if (auto* cell = reinterpret_cast<const POINT*>(p->wparam)) {
    if (!sheet->is_in_sheet_scope(cell->y, cell->x)) return ERROR_PARAMETER | 1;
    const char* data = sheet->get_cell_attributes(cell->y, cell->x);
    return set->set_attribute_string(data ? data : "");
  }
  return get_aggregate_attributes(set);
}

int data_control::get_aggregate_attributes(ds_attributes* set) {
  bool first = true;
  for (const ds_select_s& entry : selection) {
    if (!sheet->is_in_sheet_scope(entry.row, entry.column)) continue;
    const char* data = sheet->get_cell_attributes(entry.row, entry.column);
    if (first) set->set_attribute_string(data ? data : "");
    else set->fold_in_attribute_string(data ? data : "");
    first = false;
  }
  return 0;
}

int data_control::set_aggregate_attributes(wm_packet_s* p) {
  auto* set = reinterpret_cast<ds_attributes*>(p->lparam);
  if (!set || set->size != sizeof(ds_attributes)) return ERROR_PARAMETER | 2;
  if (auto* cell = reinterpret_cast<const POINT*>(p->wparam)) {
    if (!sheet->is_in_sheet_scope(cell->y, cell->x)) return ERROR_PARAMETER | 1;
    ds_select_s one{cell->y, cell->x};
    return set_aggregate_attributes(&one, 1, false, set);
  }
  if (!selection.empty()) return set_aggregate_attributes(selection.data(), static_cast<int>(selection.size()), true, set);
  ds_select_s caret{caret_row, caret_column};
  if (!sheet->is_in_sheet_scope(caret.row, caret.column)) return ERROR_RANGE;
  return set_aggregate_attributes(&caret, 1, false, set);
}

int data_control::set_aggregate_attributes(const ds_select_s* cells, int count, bool from_selection,
                                           ds_attributes* set) {
  int result = check_protected_status(count, cells);
  if (result < 0) return result;
  bool opened = sheet->is_undo_enabled() && !sheet->is_transaction_open();
  if (opened) sheet->transaction_open(0);
  if (from_selection) sheet->undo_add_select_state(0x20000);
  std::vector<ds_select_s> list(cells, cells + count);
  sheet->undo_add_cells(from_selection ? select_kind : 0, count, list.data());
  std::vector<char> scratch(2 << 20);
  for (const ds_select_s& cell : list) {
    if (!sheet->is_in_sheet_scope(cell.row, cell.column)) continue;
    const char* current = sheet->get_cell_attributes(cell.row, cell.column);
    std::string before = current ? current : "";
    ds_attributes work;
    work.set_attribute_string(before.c_str());
    work.layer_attributes(set);
    scratch[0] = 0;
    if (work.get_attribute_string(scratch.data(), static_cast<int>(scratch.size())) < 0) scratch[0] = 0;
    if (before == scratch.data()) continue;
    if ((result = sheet->set_cell_attributes(cell.row, cell.column, scratch.data())) < 0) break;
  }
  if (opened) sheet->transaction_close();
  return result < 0 ? result : 0;
}

int data_control::set_attribute(wm_packet_s* p) {
  auto* request = reinterpret_cast<ds_set_attribute_s*>(p->lparam);
  if (!request || request->size != sizeof(ds_set_attribute_s)) return ERROR_PARAMETER | 2;
  if (!sheet->is_in_sheet_scope(request->row, request->column)) return ERROR_RANGE;
  return sheet->set_attribute(request, nullptr);
}

int data_control::find_cell(wm_packet_s* p) {
  auto* request = reinterpret_cast<ds_find_s*>(p->lparam);
  if (!request || request->size != sizeof(ds_find_s)) return ERROR_PARAMETER | 2;
  int result = sheet->find_cell(request);
  request->search_text = nullptr;
  request->scratch = nullptr;
  return result;
}

// ---- Named cells.

namespace {

int find_named(data_sheet* sheet, const char* name, int* row, int* column) {
  if (!name || !*name) return ERROR_EOD;
  ds_find_s find{};
  find.size = sizeof find;
  find.text = name;
  find.first_row = 0;
  find.end_row = sheet->row_count;
  find.first_column = 0;
  find.end_column = sheet->column_count;
  find.search_target = 4;
  find.case_sensitive = 1;
  int result = sheet->find_cell(&find);
  if (result < 0) return result;
  *row = find.found_row;
  *column = find.found_column;
  return 0;
}

// The request's size checked and its named cell found and stored in it.
int locate_named(data_sheet* sheet, dc_cell_by_name_s* request, const char* label) {
  if (request->size != sizeof(dc_cell_by_name_s)) {
    mb::internal(label, 1, -1);
    return ERROR_PARAMETER;
  }
  int row = -1, column = -1;
  int result = find_named(sheet, request->name, &row, &column);
  if (result < 0) return result;
  request->row = row;
  request->column = column;
  return 0;
}

}  // namespace

int data_control::get_cell_by_name(dc_cell_by_name_s* request) {
  int result = locate_named(sheet, request, "data_control::get_cell_by_name");
  if (result < 0) return result;
  int row = request->row, column = request->column;
  const char* text = sheet->get_cell_text(row, column);
  size_t length = text ? std::strlen(text) : 0;
  int size = request->length > 0 ? request->length : 256;
  request->length = static_cast<int32_t>(length);
  if (!request->text) return 0;
  size_t n = std::min(length, static_cast<size_t>(size - 1));
  std::memcpy(request->text, text ? text : "", n);
  request->text[n] = 0;
  return n < length ? ERROR_OVERFLOW : static_cast<int>(n);
}

int data_control::set_cell_by_name(dc_cell_by_name_s* request) {
  int result = locate_named(sheet, request, "data_control::set_cell_by_name");
  if (result < 0) return result;
  int row = request->row, column = request->column;
  ds_cell_s cell{};
  if (sheet->get_cell_record(row, column, &cell) < 0) cell = ds_cell_s{};
  std::string attributes = cell.attributes ? cell.attributes : "";
  const char* text = request->text ? request->text : "";
  cell.text = const_cast<char*>(text);
  cell.text_length = static_cast<uint32_t>(std::strlen(text));
  cell.attributes = attributes.empty() ? nullptr : attributes.data();
  if ((result = sheet->replace_cells(row, column, &cell, 1, (request->flags & 1) ? 2 : 0)) < 0) return result;
  if (!(request->flags & 2)) update_window(0);
  return 0;
}

int data_control::set_cell_name(int row, int column, const char* name) {
  if (row < 0 || row >= sheet->row_count) {
    mb::internal("data_control::set_cell_name", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  if (column < 0 || column >= sheet->column_count) {
    mb::internal("data_control::set_cell_name", 2, -1);
    return ERROR_PARAMETER | 2;
  }
  ds_set_attribute_s request{};
  request.size = sizeof request;
  request.field_and_flags = 0x10000002;
  request.value = name;
  request.row = row;
  request.column = column;
  return sheet->set_attribute(&request, nullptr);
}

int data_control::get_named_cell_list(xStringPool* pool, unsigned long value) {
  if (!pool->index_is_initialized()) pool->index_initialize(sizeof(dc_named_cell_s), 64);
  if (!pool->index_is_initialized() || pool->index_memory.element_size != sizeof(dc_named_cell_s)) {
    mb::internal("data_control::get_named_cell_list", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  int count = 0;
  pool->index_set_last_position(0);
  for (int r = 0; r < sheet->row_count; ++r) {
    for (int c = 0; c < sheet->column_count; ++c) {
      if (sheet->is_null_position(r, c)) continue;
      ds_cell_s cell{};
      if (sheet->get_cell_record(r, c, &cell) < 0) {
        mb::internal("data_control::get_named_cell_list", 2, -1);
        return ERROR_CONDITION;
      }
      std::string name = csv_field(cell.attributes, 2);
      if (name.empty()) continue;
      int offset = 0;
      if (pool->put_string(name.c_str(), static_cast<int>(name.size()), &offset) < 0) return ERROR_MEMORY;
      if (pool->index_test_and_realloc(1) < 0) return ERROR_MEMORY;
      auto* entries = static_cast<dc_named_cell_s*>(pool->index_get_pointer());
      entries[count] = {static_cast<uint32_t>(value), r, c, offset, nullptr};
      pool->index_set_last_position(++count);
    }
  }
  // The names' addresses, once the pool no longer grows.
  auto* entries = static_cast<dc_named_cell_s*>(pool->index_get_pointer());
  for (int i = 0; i < count; ++i) entries[i].name = pool->get_string_pointer(entries[i].offset);
  return count;
}

// ---- States, dog ears and highlights.

namespace {

int cell_flags_for_change(data_sheet* sheet, int row, int column, ds_cell_s* cell) {
  if (sheet->is_null_position(row, column)) {
    int result = sheet->array_get_slot_and_map(sheet->get_index_position(row, column));
    if (result < 0) return result;
  }
  return sheet->get_cell_record(row, column, cell);
}

int write_flags(data_sheet* sheet, int row, int column, uint32_t flags) {
  uint32_t data = 0, old = 0;
  sheet->get_cell_flags(row, column, &data, &old);
  return sheet->set_cell_flags(row, column, nullptr, &flags);
}

}  // namespace

int data_control::set_cell_state(int row, int column, int state) {
  if (!sheet->is_in_sheet_scope(row, column)) {
    mb::internal("data_control::set_cell_state", 1, -1);
    return ERROR_PARAMETER;
  }
  close_dropped_combo();
  ds_cell_s cell{};
  int result = cell_flags_for_change(sheet, row, column, &cell);
  if (result < 0) return result;
  uint32_t flags = (cell.flags & ~(DS_CF_DISABLED | DS_CF_HIDDEN)) | state_bits(state, DS_CF_DISABLED, DS_CF_HIDDEN);
  if ((result = write_flags(sheet, row, column, flags)) < 0) return result;
  update_window(0);
  return 0;
}

int data_control::set_cell_dog_ear_tip(int row, int column, unsigned long tip) {
  if (!sheet->is_in_sheet_scope(row, column)) {
    mb::internal("data_control::set_cell_dog_ear_tip", 1, -1);
    return ERROR_PARAMETER;
  }
  ds_cell_s cell{};
  int result = cell_flags_for_change(sheet, row, column, &cell);
  if (result < 0) return result;
  uint32_t flags = (cell.flags & ~DS_CF_DOG_EAR_MASK) | (static_cast<uint32_t>(tip) & DS_CF_DOG_EAR_MASK);
  return write_flags(sheet, row, column, flags);
}

int data_control::get_cell_dog_ear_tip(int row, int column, unsigned long* tip) {
  *tip = 0;
  if (!sheet->is_in_sheet_scope(row, column)) {
    mb::internal("data_control::get_cell_dog_ear_tip", 1, -1);
    return ERROR_PARAMETER;
  }
  uint32_t data = 0, flags = 0;
  if (sheet->cell_has_record(row, column) && sheet->get_cell_flags(row, column, &data, &flags) >= 0)
    *tip = flags & DS_CF_DOG_EAR_MASK;
  return 0;
}

int data_control::set_cell_highlight(int row, int column, int index) {
  if (!sheet->is_in_sheet_scope(row, column)) {
    mb::internal("data_control::set_cell_highlight", 1, -1);
    return ERROR_PARAMETER;
  }
  ds_cell_s cell{};
  int result = cell_flags_for_change(sheet, row, column, &cell);
  if (result < 0) return result;
  uint32_t flags = (cell.flags & ~DS_CF_HIGHLIGHT_MASK) | ((static_cast<uint32_t>(index) & 0xF) << DS_CF_HIGHLIGHT_SHIFT);
  if ((result = write_flags(sheet, row, column, flags)) < 0) return result;
  update_window(0);
  return 0;
}

int data_control::get_cell_highlight(int row, int column, int* index) {
  *index = 0;
  if (!sheet->is_in_sheet_scope(row, column)) {
    mb::internal("data_control::get_cell_highlight", 1, -1);
    return ERROR_PARAMETER;
  }
  uint32_t data = 0, flags = 0;
  if (sheet->cell_has_record(row, column) && sheet->get_cell_flags(row, column, &data, &flags) >= 0)
    *index = static_cast<int>((flags & DS_CF_HIGHLIGHT_MASK) >> DS_CF_HIGHLIGHT_SHIFT);
  return 0;
}

int data_control::set_column_state(int column, int state) {
  if (column < 0 || column >= sheet->column_count) {
    mb::internal("data_control::set_column_state", 1, -1);
    return ERROR_PARAMETER;
  }
  if (!sheet->has_column_array()) return ERROR_EOD;
  close_dropped_combo();
  ds_column_s* record = sheet->column_record(column);
  if (!record) return ERROR_EOD;
  record->flags = (record->flags & ~(DS_CC_DISABLED | DS_CC_HIDDEN)) | state_bits(state, DS_CC_DISABLED, DS_CC_HIDDEN);
  update_window(0, 2);
  return 0;
}

int data_control::set_row_state(int row, int state) {
  if (row < 0 || row >= sheet->row_count) return ERROR_PARAMETER | 1;
  if (!sheet->has_row_array()) return ERROR_EOD;
  close_dropped_combo();
  ds_row_s* record = sheet->row_record(row);
  if (!record) return ERROR_EOD;
  record->flags = (record->flags & ~(DS_RC_DISABLED | DS_RC_HIDDEN)) | state_bits(state, DS_RC_DISABLED, DS_RC_HIDDEN);
  update_window(0, 4);
  return 0;
}

int data_control::get_row_state(int row) {
  if (row < 0 || row >= sheet->row_count) {
    mb::internal("data_control::get_row_state", 1, -1);
    return ERROR_PARAMETER;
  }
  if (!sheet->has_row_array()) return ERROR_EOD;
  close_dropped_combo();
  const ds_row_s* record = sheet->row_record(row);
  if (!record) return ERROR_EOD;
  if (record->flags & DS_RC_HIDDEN) return 2;
  if (record->flags & DS_RC_DISABLED) return 0;
  return 1;
}
