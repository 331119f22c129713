// data_sheet: the object, its cell store and position map, the text store,
// and the row and column arrays.
#include "FrameWork/Support/documents/data_sheet.h"

#include <algorithm>
#include <cstring>

#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/live_objects.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet_exchange.h"
#include "FrameWork/Support/strings/csv_supplement.h"
#include "FrameWork/Support/strings/xstring_list.h"

namespace {

constexpr int CELL_GROWTH_STEP = 1820;

// Every sheet alive in the process, so that an address handed over from
// elsewhere (a window's answer) can be checked without reading it.
live_objects& live_sheets() {
  static live_objects& sheets = live_objects::make();
  return sheets;
}

}  // namespace

// For a pointer of unknown origin this check has to come before is_valid_class, which reads fields
// of the object.
int data_sheet::is_live(const void* address) { return live_sheets().holds(address) ? 1 : 0; }

// Leaves the sheet without cells or styles. Texts can be added only once the pool is set up, which
// initialize_sheet does; until then add_string_to_pool returns ERROR_CONDITION.
data_sheet::data_sheet()
    : size(sizeof(data_sheet)),
      class_name("data_sheet"),
      sheet_state(0),
      column_count(0),
      row_count(0),
      sheet_number(-1),
      cell_grow_count(0),
      map_grow_count(0),
      basis_cell{},
      style_grow_count(0),
      default_font(nullptr),
      spare_style_info{},
      window(nullptr),
      cell_padding(2),
      cell_padding_v(2),
      default_column_width(80),
      default_row_height(16),
      sheet_width(0),
      sheet_height(0),
      row_grow_count(0),
      column_grow_count(0),
      row_defaults_on(0),
      default_row{},
      column_defaults_on(1),
      default_column{},
      version_text{},
      sheet_name{},
      sheet_information(nullptr),
      transaction_state(0),
      u_id(0),
      changes_counter(nullptr),
      total_counter(nullptr),
      change_flags(0),
      grid_window(nullptr),
      notify_value(0),
      notify_function(nullptr),
      selection_list(nullptr),
      selection_mode(nullptr),
      selection_type(nullptr),
      selection_values{},
      sheet_flags(0),
      owns_information(0) {
  live_sheets().add(this);
  spare_style_info.info_size = sizeof(ds_style_info_s);
  spare_style_info.text_color = 0xFF000000u;
  spare_style_info.background_color = 0xFF000000u;
  default_column.width = 80;
  default_column.flags = DS_CC_ALLOW_PRESS | DS_CC_DEFAULT_NAME;
}

data_sheet::~data_sheet() {
  live_sheets().remove(this);
  if (owns_information) delete static_cast<ds_sheet_information_s*>(sheet_information);
  sheet_information = nullptr;
  for (size_t i = 0; i < styles.size(); ++i) {
    platform::delete_font(styles[i].font);
    styles[i].font = nullptr;
  }
  size = 0;
  class_name[0] = 0;
}

int data_sheet::import_from_csv_supplement(csvString* reader, int end) {
  return data_sheet_strings::import_from_csv_supplement(reader, end);
}

int data_sheet::string_to_style_error(char* list, const char* name, const char* text) {
  return data_sheet_strings::string_to_style_error(list, name, text);
}

int data_sheet::is_valid_class(const data_sheet* sheet) {
  if (sheet == nullptr) return 0;
  return sheet->size == sizeof(data_sheet) && std::strcmp(sheet->class_name, "data_sheet") == 0 ? 1 : 0;
}

// Drops the cells and styles and starts again with one column and no rows. A capacity of 0 or less
// reserves 1820 records, and the pool is asked for at least 65536. If the pool cannot be set up,
// the old styles and counts stay.
int data_sheet::initialize_sheet(int capacity, int pool_size) {
  cell_store.clear();
  free_slots.clear();
  cell_store.reserve(capacity > 0 ? capacity : CELL_GROWTH_STEP);
  map.assign(cell_store.capacity(), -1);
  map_used_count = 0;
  object_release();
  int result = pool.init(std::max(pool_size, 65536));
  if (result < 0) return result;
  column_count = 1;
  row_count = 0;
  for (size_t i = 0; i < styles.size(); ++i) platform::delete_font(styles[i].font);
  styles.clear();
  free_styles.clear();
  default_font = platform::default_font();
  // The first style describes the default font by its ascent and height but gets no handle of its
  // own, so the loops that delete style fonts do not reach default_font.
  ds_style_s base{};
  base.text_color = 0xFF000000u;
  base.background_color = 0xFF000000u;
  std::strcpy(base.font_name, "(default)");
  platform::font_info_s info{};
  platform::get_font_info(default_font, nullptr, &info);
  base.font_ascent = static_cast<int16_t>(info.ascent);
  base.font_height = static_cast<int16_t>(info.height);
  styles.push_back(base);
  return 0;
}

// Copies cells, map, pool, styles, rows and columns. With content_only set, this sheet keeps its
// own undo state, counters, windows, notification and selection settings, and the copied styles
// have no fonts. Otherwise those pointers are copied as they are, so both sheets then refer to the
// same counters and windows.
int data_sheet::clone_from(const data_sheet* source, int content_only) {
  if (!is_valid_class(source) || source == this) return ERROR_PARAMETER;
  column_count = source->column_count;
  row_count = source->row_count;
  cell_store = source->cell_store;
  free_slots = source->free_slots;
  map = source->map;
  map_used_count = source->map_used_count;
  int result = pool.clone_from(source->pool);
  if (result < 0) return result;
  // The map may hold basis references, which read through the basis cell.
  basis_cell = source->basis_cell;
  basis_on = source->basis_on;
  for (size_t i = 0; i < styles.size(); ++i) platform::delete_font(styles[i].font);
  styles = source->styles;
  free_styles = source->free_styles;
  // The copied handles still belong to the source. Clearing them keeps the two destructors from
  // deleting the same font; a full clone makes its own fonts below.
  for (ds_style_s& s : styles) s.font = nullptr;
  default_font = source->default_font;
  objects = source->objects;
  object_offsets = source->object_offsets;
  object_used = source->object_used;
  rows = source->rows;
  row_array_on = source->row_array_on;
  columns = source->columns;
  column_array_on = source->column_array_on;
  row_defaults_on = source->row_defaults_on;
  default_row = source->default_row;
  column_defaults_on = source->column_defaults_on;
  default_column = source->default_column;
  if (!content_only) {
    for (size_t i = 0; i < styles.size(); ++i) style_create_font(&styles[i]);
    transaction_state = source->transaction_state;
    undo_on = source->undo_on;
    undo_records = source->undo_records;
    undo_data = source->undo_data;
    ux = source->ux;
    u_id = source->u_id;
    changes_counter = source->changes_counter;
    total_counter = source->total_counter;
    change_flags = source->change_flags;
    grid_window = source->grid_window;
    window = source->window;
    notify_value = source->notify_value;
    notify_function = source->notify_function;
    selection_list = source->selection_list;
    selection_mode = source->selection_mode;
    selection_type = source->selection_type;
    for (int i = 0; i < 6; ++i) selection_values[i] = source->selection_values[i];
  }
  // The copied records still point into the source's pool. Each pointer is moved to the matching
  // place in this sheet's pool, which is why the pool has to be cloned first.
  for (ds_cell_s& c : cell_store) {
    if (c.text != nullptr) c.text = pool.rebase(source->pool, c.text);
    if (c.attributes != nullptr) c.attributes = pool.rebase(source->pool, c.attributes);
  }
  return 0;
}

// Checks that the text and attributes of every cell point into the pool. A failure carries the row
// in the code, so row 12 comes back as ERROR_RANGE | 12; the column is not reported.
int data_sheet::check_sheet_integrity() {
  for (int row = 0; row < row_count; ++row) {
    for (int column = 0; column < column_count; ++column) {
      ds_cell_s cell;
      int result = get_cell_record(get_index_position(row, column), &cell);
      if (result < 0) return result;
      if (cell.text != nullptr && !pool.contains(cell.text)) return row | ERROR_RANGE;
      if (cell.attributes != nullptr && !pool.contains(cell.attributes)) return row | ERROR_RANGE;
    }
  }
  return 0;
}

// Makes room for records and positions ahead of time, with 1000 to spare: a count of 5000 that
// does not fit asks for 6000 of each. It creates no records; take_slot does that.
int data_sheet::array_alloc(int count) {
  if (count < static_cast<int>(cell_store.capacity()) && count <= static_cast<int>(map.size())) return 0;
  if (int64_t(count) + 1000 > DS_MAX_POSITIONS) return ERROR_MEMORY;
  cell_store.reserve(count + 1000);
  if (map.size() < size_t(count) + 1000) map.resize(count + 1000, -1);
  ++cell_grow_count;
  ++map_grow_count;
  return 0;
}

// Hands out the most recently freed slot, or a new one at the end of the store. Growth may move
// the store, so pointers to records held across a call can go stale.
int data_sheet::take_slot(int* slot) {
  // While undo is on the store is append-only: replaced records stay for undo.
  if (!free_slots.empty() && !undo_on) {
    *slot = free_slots.back();
    free_slots.pop_back();
    // release_slot leaves the old contents in place, so the record is cleared before reuse.
    cell_store[*slot] = ds_cell_s{};
    return 0;
  }
  // Slot numbers go into the map as they are, so they must stay below 0x40000000, a value
  // cell_has_record tests as an entry type.
  if (cell_store.size() >= 0x3FFFFFFF) return ERROR_MEMORY;
  if (cell_store.size() == cell_store.capacity()) {
    // Grow by half again (at least the step), so that filling a large
    // sheet copies each record a bounded number of times.
    size_t step = cell_store.capacity() > 65536 ? 65536 : CELL_GROWTH_STEP;
    // From 1820 records the step is larger than half, giving 3640; from 10000 half is larger,
    // giving 15000.
    cell_store.reserve(cell_store.capacity() + std::max(step, cell_store.capacity() / 2));
    ++cell_grow_count;
  }
  cell_store.push_back(ds_cell_s{});
  *slot = static_cast<int>(cell_store.size()) - 1;
  return 0;
}

void data_sheet::release_slot(int slot) {
  if (slot >= 0 && slot < static_cast<int>(cell_store.size()) && !undo_on) free_slots.push_back(slot);
}

int data_sheet::array_get_slot(int* slot) { return take_slot(slot); }

// Returns the slot, or a negative error. A negative position takes a slot without mapping it. An
// entry already at position is overwritten without releasing its slot; null_position does the
// releasing.
int data_sheet::array_get_slot_and_map(int position) {
  int slot = 0;
  int result = take_slot(&slot);
  if (result < 0) return result;
  if (position >= 0) {
    if (position >= static_cast<int>(map.size())) map.resize(position + 1, -1);
    map[position] = slot;
  }
  return slot;
}

int data_sheet::reset_string_pool() {
  if (!pool.is_allocated()) {
    if (pool.init(65536) < 0) return 0;
  }
  pool.reset();
  return 0;
}

// A negative length means up to the end zero. Null text is no error: it returns 0 with out set to
// null. Since out is nulled first, a failure leaves no old pointer in it.
int data_sheet::add_string_to_pool(const char* text, int length, char** out, ds_cell_s*, int) {
  if (out != nullptr) *out = nullptr;
  if (text == nullptr) return 0;
  if (!pool.is_allocated()) return ERROR_CONDITION;
  if (length < 0) length = static_cast<int>(std::strlen(text));
  // The store never moves its texts, so the caller's records need no rebasing.
  char* copy = pool.store(text, length);
  if (copy == nullptr) return ERROR_MEMORY;
  if (out != nullptr) *out = copy;
  return 0;
}

int32_t data_sheet::get_map_position(int position) const {
  if (position < 0 || position >= static_cast<int>(map.size())) return -1;
  return map[position];
}

unsigned long data_sheet::get_cell_record_type(int position) const {
  int32_t entry = get_map_position(position);
  // -1 has all bits set, so it must be told apart before the type bits are masked out.
  return entry == -1 ? 0xFFFFFFFFul : (static_cast<uint32_t>(entry) & DS_MAP_TYPE_MASK);
}

int data_sheet::cell_has_record(int position) const {
  unsigned long type = get_cell_record_type(position);
  return type == 0 || type == 0x40000000ul;
}

int data_sheet::cell_has_data(int position) const {
  if (!cell_has_record(position)) return 0;
  int32_t slot = map[position];
  // An entry of type 0x40000000 passes cell_has_record, but as a slot number it lies beyond the
  // store, whose size take_slot limits to 0x3FFFFFFF, so the answer is 0.
  if (slot >= static_cast<int>(cell_store.size())) return 0;
  const ds_cell_s& c = cell_store[slot];
  return (c.text != nullptr && c.text[0] != 0) || (c.attributes != nullptr && c.attributes[0] != 0);
}

int data_sheet::null_position(int position) {
  int32_t entry = get_map_position(position);
  // This also catches positions outside the map, so the write below stays within it.
  if (entry == -1) return 0;
  // Only an entry with no type bits has its slot released; one of another type is just unmapped.
  if ((static_cast<uint32_t>(entry) & DS_MAP_TYPE_MASK) == 0) release_slot(entry);
  map[position] = -1;
  return 0;
}

int data_sheet::index_setup_working_map(int count) {
  // With no count given, room for two more rows and columns is taken: 10 rows of 4 columns give 12
  // * 6 = 72 entries.
  int64_t want = count > 0 ? count : (int64_t(row_count) + 2) * (int64_t(column_count) + 2);
  if (want > DS_MAX_POSITIONS + 1) return ERROR_MEMORY;
  // The working map only grows here, and only new entries are set to -1. Entries from an earlier
  // use keep their values.
  if (static_cast<int64_t>(working_map.size()) < want) {
    working_map.resize(want, -1);
    ++map_grow_count;
  }
  return 0;
}

// Positions run row by row, so row 3 of a sheet 4 columns wide is entries 12 to 15. Both maps are
// read with the present column_count.
int data_sheet::index_copy_row(int source_row, int destination_row, std::vector<int32_t>& source,
                               std::vector<int32_t>& destination) {
  size_t from = size_t(source_row) * column_count, to = size_t(destination_row) * column_count;
  if (from + column_count > source.size() || to + column_count > destination.size()) return ERROR_RANGE;
  std::copy_n(source.begin() + from, column_count, destination.begin() + to);
  return 0;
}

// Puts the map built in working_map into use without copying entries. The former map becomes the
// working map, with its old entries still in it.
int data_sheet::index_swap_maps(int) {
  map.swap(working_map);
  return 0;
}

// ---- Rows.

int data_sheet::row_array_alloc(int extra) {
  if (extra < 0) extra = 0;
  size_t old_capacity = row_array_on ? rows.size() : 0;
  if (row_array_on) {
    if (size_t(extra) + 2 + row_count < rows.size()) return 0;
    if (int64_t(extra) + 2 + rows.size() > DS_MAX_POSITIONS) return ERROR_MEMORY;
    rows.resize(rows.size() + extra + 2, row_defaults_on ? default_row : ds_row_s{});
    ++row_grow_count;
  } else {
    size_t capacity = extra < row_count ? size_t(row_count) + 10 : size_t(extra);
    if (capacity < 512) capacity = 1024;
    rows.assign(capacity, row_defaults_on ? default_row : ds_row_s{});
    row_array_on = true;
  }
  (void)old_capacity;
  return 0;
}

ds_row_s* data_sheet::row_record(int row) {
  if (!row_array_on || row < 0 || row >= row_count || row >= static_cast<int>(rows.size())) return nullptr;
  return &rows[row];
}

// end is exclusive, and a negative one means the single row first. Fields that are 0 take the
// default, so a height already set survives, but caller_data is cleared in any case.
// row_array_reset_rows replaces the whole record instead.
int data_sheet::row_array_initialize(int first, int end) {
  if (end < 0) end = first + 1;
  if (!row_array_on || static_cast<int>(rows.size()) < end) {
    int result = row_array_alloc(end);
    if (result < 0) return result;
  }
  for (int r = std::max(first, 0); r < end && r < static_cast<int>(rows.size()); ++r) {
    ds_row_s& row = rows[r];
    if (row.height == 0) row.height = default_row.height;
    if (row.height_spec == 0) row.height_spec = default_row.height_spec;
    if (row.position == 0) row.position = default_row.position;
    if (row.flags == 0) row.flags = default_row.flags;
    row.caller_data = 0;
  }
  return 0;
}

int data_sheet::row_array_reset_rows(int first, int end) {
  if (end < 0) end = first + 1;
  if (!row_array_on || static_cast<int>(rows.size()) < end) {
    int result = row_array_alloc(end);
    if (result < 0) return result;
  }
  // The position is replaced too, so row_update_positions has to run before positions are used
  // again.
  for (int r = std::max(first, 0); r < end && r < static_cast<int>(rows.size()); ++r) rows[r] = default_row;
  return 0;
}

// Stacks the rows from 0 and returns the total height. Heights of 16, 16 and 20 with the second
// row hidden give tops of 0, 16 and 16 and a total of 36: a hidden row gets a top but adds
// nothing.
int data_sheet::row_update_positions() {
  if (!row_array_on) return ERROR_SOFT;
  uint32_t top = 0;
  for (int r = 0; r < row_count && r < static_cast<int>(rows.size()); ++r) {
    rows[r].position = top;
    if ((rows[r].flags & DS_RC_HIDDEN) == 0) top += rows[r].height;
  }
  sheet_height = top;
  return static_cast<int>(top);
}

// out is emptied before the checks, so a failed call leaves no old values in it; it must not be
// null.
int data_sheet::get_row_record(int row, ds_row_s* out) const {
  *out = ds_row_s{};
  if (row < 0 || row >= row_count) return ERROR_RANGE;
  if (!row_array_on) return ERROR_FUNCTION_NOT_SUPPORTED;
  if (row >= static_cast<int>(rows.size())) return ERROR_RANGE;
  *out = rows[row];
  return 0;
}

int data_sheet::row_flag(int row, uint32_t bits) const {
  if (!row_array_on || row < 0 || row >= row_count || row >= static_cast<int>(rows.size())) return 0;
  return (rows[row].flags & bits) != 0;
}

// Stored values are 32 bits wide, so value is compared by its low 32 bits where long is wider. To
// find further matches, start again one past the row returned.
int data_sheet::row_find_caller_data(unsigned long value, int first) const {
  if (!row_array_on) return ERROR_EOD;
  for (int r = std::max(first, 0); r < row_count && r < static_cast<int>(rows.size()); ++r)
    if (rows[r].caller_data == static_cast<uint32_t>(value)) return r;
  return ERROR_EOD;
}

int data_sheet::dump_row_array(const char* label) const {
  if (!row_array_on) return ERROR_SOFT;
  support::adm_printf("Row Array Dump %s:", label != nullptr ? label : "");
  support::adm_printf("  Index Name            height v_height flags c_data    ar_pos");
  for (int r = 0; r < row_count && r < static_cast<int>(rows.size()); ++r)
    support::adm_printf("  %5d %-16s %5d %08X  %04X %08X %5d", r, "", rows[r].height, rows[r].height_spec,
                        rows[r].flags, rows[r].caller_data, rows[r].position);
  return 0;
}

// ---- Columns.

int data_sheet::column_array_alloc(int extra) {
  if (extra < 0) extra = 0;
  // Marks where the default fill starts, so that columns in use keep their records; a new array is
  // filled from 0.
  size_t used = column_array_on ? size_t(column_count) : 0;
  if (column_array_on) {
    // With 4 columns, an array of 14 and an extra of 8, the need of 14 is not under the size, so 8
    // are added. When growth is due with an extra of 0, 256 are added.
    if (size_t(extra) + column_count + 2 >= columns.size()) {
      if (int64_t(extra) + columns.size() > DS_MAX_POSITIONS) return ERROR_MEMORY;
      columns.resize(columns.size() + (extra > 0 ? extra : 256));
      ++column_grow_count;
    }
  } else {
    size_t capacity = extra < column_count ? size_t(column_count) + 10 : size_t(extra);
    columns.assign(capacity, ds_column_s{});
    column_array_on = true;
    used = 0;
  }
  if (column_defaults_on)
    for (size_t c = used; c < columns.size(); ++c) columns[c] = default_column;
  return 0;
}

ds_column_s* data_sheet::column_record(int column) {
  if (!column_array_on || column < 0 || column >= column_count || column >= static_cast<int>(columns.size()))
    return nullptr;
  return &columns[column];
}

int data_sheet::get_column_record(int column, ds_column_s* out) const {
  *out = ds_column_s{};
  if (column < 0 || column >= column_count) return ERROR_RANGE;
  if (!column_array_on) return ERROR_FUNCTION_NOT_SUPPORTED;
  if (column >= static_cast<int>(columns.size())) return ERROR_RANGE;
  *out = columns[column];
  return 0;
}

int data_sheet::set_column_width(int column, int width, unsigned long measure) {
  if (column < 0 || column >= column_count) return ERROR_RANGE;
  if (!column_array_on) return ERROR_FUNCTION_NOT_SUPPORTED;
  if (column >= static_cast<int>(columns.size())) return ERROR_RANGE;
  columns[column].width = width;
  // A measure of 0 derives the spec from the width: 80 gives 8000, or 0x1F40, and so 0x40001F40.
  // Any other measure is stored as given, without being compared to the width.
  columns[column].width_spec = measure != 0 ? static_cast<uint32_t>(measure) : (uint32_t(width) * 100) | 0x40000000u;
  return 0;
}

int data_sheet::column_flag(int column, uint32_t bits) const {
  if (!column_array_on || column < 0 || column >= column_count || column >= static_cast<int>(columns.size()))
    return 0;
  return (columns[column].flags & bits) != 0;
}

int data_sheet::column_find_caller_data(unsigned long value, int first) const {
  if (!column_array_on) return ERROR_EOD;
  for (int c = std::max(first, 0); c < column_count && c < static_cast<int>(columns.size()); ++c)
    if (columns[c].caller_data == static_cast<uint32_t>(value)) return c;
  return ERROR_EOD;
}

int data_sheet::dump_column_array(const char* label) const {
  if (!column_array_on) return ERROR_SOFT;
  support::adm_printf("Column Array Dump %s:", label != nullptr ? label : "");
  support::adm_printf("  Index Name           c_x  flags    a_x  r_x  t_width c_width c_width");
  for (int c = 0; c < column_count && c < static_cast<int>(columns.size()); ++c) {
    const ds_column_s& r = columns[c];
    support::adm_printf("  %3d %-16s %3d %08X %4d %4d %8d %7d %08X", c, r.name, r.number, r.flags, r.x_position,
                        r.x_rendered, r.text_width, r.width, r.width_spec);
  }
  return 0;
}
