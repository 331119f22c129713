// data_sheet measuring: cell texts and list boxes measured with their style
// fonts, dirty marks, row heights, column widths and positions, and hit
// tests from pixels to rows and columns.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/data_sheet_attributes.h"
#include "FrameWork/Support/documents/data_sheet_measure.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "Platform/win/window.h"

namespace {

// Measuring is lazy: dirty marks on cells, rows and columns say what is out of date, and the
// update methods recompute just that and clear the marks. Both the column and the row pass go
// through measure_cell, which measures a dirty cell with its style font and otherwise reuses the
// extents in its record. Column widths should be settled before row heights, because text wraps to
// the column width and wrapping decides the height. The passes end by storing running positions,
// and the pixel lookups read those positions without measuring anything.
constexpr uint32_t DS_SHEET_NO_TEXT_MEASURE = 0x10000;
constexpr uint32_t WRAP_WORDS = 0x40000;
constexpr int NATIVE_FIELD_LIMIT = 511;
constexpr int MINIMUM_ROW_CAP = 200;

// Relies on the text display types having the lowest values, up to the automatic radio type.
bool is_text_type(uint32_t type) { return type <= DS_CF_DISPLAY_RADIO_AUTO; }

// Attribute field 0 of an attribute string, at most the field limit.
std::string first_field(const char* attributes) {
  if (attributes == nullptr || attributes[0] == 0) return std::string();
  csvString reader;
  reader.set_record(attributes);
  std::unique_ptr<char[]> field(new char[DS_ATTRIBUTE_FIELD_LIMIT + 1]);
  field[0] = 0;
  if (reader.get_field(field.get(), DS_ATTRIBUTE_FIELD_LIMIT + 1) < 0) return std::string();
  return std::string(field.get());
}

// A device for one call, released also when the call fails.
struct scoped_device {
  ds_text_device device;
  scoped_device() { device.device_flags = ds_text_device::TEXT_MAY_BE_UTF8; }
};

}  // namespace

void data_sheet::style_border_pixels(int index, int pixels[4]) const {
  for (int side = 0; side < 4; ++side) pixels[side] = 0;
  if (index <= 0 || index >= static_cast<int>(styles.size())) return;
  // One pixel is 15 twips (1440 twips to the inch at 96 pixels), rounded down: 20 twips give 1
  // pixel and 10 give 0. Style index 0 and indexes outside the table keep the zeros set above.
  // Callers count sides 1 and 3 towards widths, 0 and 2 towards heights.
  for (int side = 0; side < 4; ++side) pixels[side] = styles[index].border_width_twips[side] / 15;
}

// ---- The control.

int data_sheet::measure_control_intialize(ds_measure_cell_s* control) {
  // The block is overwritten without deleting a device it may already hold, so a block in use must
  // go through measure_control_destory first.
  if (control == nullptr) return ERROR_PARAMETER;
  *control = ds_measure_cell_s{};
  control->device = new (std::nothrow) ds_text_device();
  if (control->device == nullptr) return ERROR_MEMORY;
  control->device->device_flags = ds_text_device::TEXT_MAY_BE_UTF8;
  // No cell is loaded yet; create_list_object compares these with its arguments to decide whether
  // it must fetch the record.
  control->row = control->column = -1;
  return 0;
}

// Clearing the pointer makes a second call harmless, and a block whose device could not be
// allocated may be passed too. The measuring loops rely on this and call it whatever their result
// was.
int data_sheet::measure_control_destory(ds_measure_cell_s* control) {
  if (control == nullptr) return ERROR_PARAMETER;
  delete control->device;
  control->device = nullptr;
  return 0;
}

// ---- Cells.

int data_sheet::measure_cell(ds_measure_cell_s* control, int row, int column) {
  // The extents are cleared first because a position outside the sheet, an empty one or a non-cell
  // record returns 0, not an error, and the caller then reads zero sizes. available_width is left
  // alone: it is input, set beforehand by measure_cell_with.
  control->cell_height = control->cell_width = control->content_height = control->content_width = 0;
  control->cell = ds_cell_s{};
  control->row = row;
  control->column = column;
  int32_t entry = is_in_sheet_scope(row, column) ? get_map_position(row, column) : -1;
  // Only an entry without type bits is an index into cell_store, so the type test has to come
  // before the lookup.
  if (entry == -1 || (static_cast<uint32_t>(entry) & DS_MAP_TYPE_MASK) != 0 ||
      entry >= static_cast<int>(cell_store.size()))
    return 0;
  // This is a copy of the record. New extents and flags reach the sheet only through
  // set_cell_dimensions, while the text pointer still leads to the stored characters.
  control->cell = cell_store[entry];
  if (control->cell.flags & DS_CF_NON_CELL) return 0;
  int height = 0, width = 0;
  if (control->cell.flags & DS_CF_DIRTY) {
    if (control->device == nullptr) return ERROR_PARAMETER;
    // The font must be selected before the box is measured, since neither the text nor the list
    // routine selects one.
    control->device->select_font(style_get_font(control->cell.style_index));
    int result = measure_cell_box(control);
    if (result < 0) return result;
    height = control->content_height;
    width = control->content_width;
  } else {
    height = control->cell.text_height;
    width = control->cell.text_width;
  }
  int borders[4];
  style_border_pixels(control->cell.style_index, borders);
  // Padding goes above and below, and the sum is rounded down to an even number before the border
  // is added: height 17, padding 2 and border 1 give 21, then 20, then 21. The width gets no
  // padding here; the column update adds it once for the whole column.
  control->cell_height = ((height + 2 * static_cast<int>(cell_padding)) & ~1) + borders[0];
  control->cell_width = width + borders[1] + borders[3];
  control->content_height = height + borders[2];
  control->content_width = width;
  return 0;
}

int data_sheet::measure_cell_box(ds_measure_cell_s* control) {
  uint32_t type = control->cell.flags & DS_CF_DISPLAY_TYPE_MASK;
  if (is_text_type(type)) return measure_cell_text(control);
  if (type == DS_CF_DISPLAY_LISTBOX) return create_list_object(control, control->row, control->column);
  // Other display types are not measured and keep the extents already in their record.
  control->content_height = control->cell.text_height;
  control->content_width = control->cell.text_width;
  return 0;
}

int data_sheet::measure_cell_text(ds_measure_cell_s* control) {
  control->content_height = control->content_width = 0;
  // With text measuring switched off, the cell keeps its dirty mark and its stored extents, and
  // counts as empty here.
  if (sheet_flags & DS_SHEET_NO_TEXT_MEASURE) return 0;
  ds_cell_s& cell = control->cell;
  char* text = cell.text;
  // Line feeds are the breaks an earlier wrapping left: measure the text
  // unbroken again (carriage returns stay line breaks).
  if (text != nullptr)
    for (char* p = std::strchr(text, '\n'); p != nullptr; p = std::strchr(p + 1, '\n')) *p = ' ';
  ds_wrap_s wrap{};
  if (text == nullptr || text[0] == 0) {
    wrap = ds_wrap_s{};
  } else {
    uint32_t mode = cell.control_data & DS_CD_TEXT_WRAP_MASK;
    // An available width of 0 means no limit: the text is then measured by its own line breaks
    // even in a wrapping mode. Automatic columns depend on this to find their natural width.
    if ((mode == WRAP_WORDS || mode == DS_CD_TEXT_WRAP_AUTO) && control->available_width != 0) {
      int width = control->available_width;
      // A merged cell wraps across the columns it spans, a padding between
      // each two of the columns added.
      for (int k = 1; k <= cell.span_across; ++k) {
        ds_column_s* next = column_record(control->column + k);
        if (next != nullptr) width += next->width;
        if (k > 1) width += static_cast<int>(cell_padding);
      }
      int borders[4];
      style_border_pixels(cell.style_index, borders);
      // What remains is the room for text alone. With padding 4, no borders, an own width of 100
      // and two spanned columns of 80 and 60, the sum is 100 + 80 + 60 + 4 = 244, and 236 is left
      // for wrapping.
      width -= borders[1] + borders[3] + 2 * static_cast<int>(cell_padding);
      control->device->measure_text_and_wrap(text, width, &wrap);
    } else {
      control->device->measure_text_lines(text, &wrap);
    }
  }
  // The old count is removed first because a line count is kept only from two lines up;
  // DS_CF_D_DATA_LINES tells whether one is present.
  cell.control_data &= ~DS_CD_TEXT_LINES_MASK;
  if (wrap.lines >= 2) {
    cell.control_data |= static_cast<uint32_t>(wrap.lines) & DS_CD_TEXT_LINES_MASK;
    cell.flags |= DS_CF_D_DATA_LINES;
  } else {
    cell.flags &= ~DS_CF_D_DATA_LINES;
  }
  cell.flags &= ~DS_CF_DIRTY;
  // The record holds 16-bit extents, so larger values stop at 32767 instead of turning negative.
  cell.text_height = static_cast<int16_t>(std::min(wrap.height, 0x7FFF));
  cell.text_width = static_cast<int16_t>(std::min(wrap.width, 0x7FFF));
  int result = set_cell_dimensions(control->row, control->column, cell.text_height, cell.text_width, cell.control_data,
                                   cell.flags);
  if (result < 0) return result;
  control->content_height = cell.text_height;
  control->content_width = cell.text_width;
  return 0;
}

int data_sheet::create_list_object(ds_measure_cell_s* control, int row, int column) {
  int result = 0;
  // measure_cell has already loaded the cell and selected its font. A direct caller may name
  // another cell, whose record is fetched here, but must have the right font selected on the
  // device itself.
  if (control->row != row || control->column != column) {
    if ((result = get_cell_record(row, column, &control->cell)) < 0) return result;
    control->row = row;
    control->column = column;
  }
  ds_cell_s& cell = control->cell;
  // Without attributes there are no items, so the cell is stored as clean with zero extents and no
  // object reference.
  if (cell.attributes == nullptr) {
    cell.control_data = 0;
    return set_cell_dimensions(row, column, 0, 0, 0, cell.flags & ~DS_CF_DIRTY);
  }
  std::string items = first_field(cell.attributes);
  int index = object_create_list_box(items.c_str(), cell.text, row, column);
  if (index < 0) return index;
  // Only the control bits survive; the object index and the flag that marks it as an object
  // replace the rest. The lookup below reads the index back from the same field.
  cell.control_data = (cell.control_data & DS_CD_OBJECT_CONTROL_MASK) | static_cast<uint32_t>(index) | DS_CD_OBJECT_FLAG;
  ds_object_s* record = nullptr;
  char* item = nullptr;
  if ((result = object_get_list_box(static_cast<int>(cell.control_data & DS_CD_OBJECT_INDEX_MASK), &record, &item)) < 0)
    return result;
  if (control->device == nullptr) return ERROR_PARAMETER;
  // Starting from the stored width means the items can widen the cell but not narrow it.
  int width = cell.text_width;
  for (uint32_t i = 0; i < record->item_count; ++i) {
    int length = static_cast<int>(std::strlen(item));
    width = std::max(width, control->device->measure_width(item, length));
    // The items lie one after another, each with its own zero, so the step is the length plus one
    // and item_count alone ends the walk.
    item += length + 1;
  }
  uint32_t type = cell.flags & DS_CF_DISPLAY_TYPE_MASK;
  // Combo boxes take the height of one line, other lists one line for each item: five items at a
  // line height of 16 give 80 pixels against 16.
  int lines = type == DS_CF_DISPLAY_COMBOBOX || type == DS_CF_DISPLAY_COMBOBOX_EDIT ? 1 : static_cast<int>(record->item_count);
  int height = control->device->line_height() * lines;
  cell.flags &= ~DS_CF_DIRTY;
  cell.text_height = static_cast<int16_t>(std::min(height, 0x7FFF));
  cell.text_width = static_cast<int16_t>(std::min(width, 0x7FFF));
  if ((result = set_cell_dimensions(row, column, cell.text_height, cell.text_width, cell.control_data, cell.flags)) < 0)
    return result;
  control->content_height = cell.text_height;
  control->content_width = cell.text_width;
  return 0;
}

// Row -1 measures the whole column. Each text is measured as a single run, without wrapping,
// borders or padding, and dirty marks are neither consulted nor cleared.
int data_sheet::measure_width(int row, int column) {
  if (column < 0 || column >= column_count || row < -1 || row >= row_count) return ERROR_RANGE;
  scoped_device held;
  int widest = 0;
  int first = row == -1 ? 0 : row, end = row == -1 ? row_count : row + 1;
  for (int r = first; r < end; ++r) {
    int32_t entry = get_map_position(r, column);
    if (entry == -1 || (static_cast<uint32_t>(entry) & DS_MAP_TYPE_MASK) != 0 ||
        entry >= static_cast<int>(cell_store.size()))
      continue;
    // A reference this time, so the length and width found below go straight into the stored
    // record.
    ds_cell_s& cell = cell_store[entry];
    if (cell.text == nullptr || cell.text[0] == 0) continue;
    if (cell.text_length == 0) cell.text_length = static_cast<uint32_t>(std::strlen(cell.text));
    held.device.select_font(style_get_font(cell.style_index));
    int width = held.device.measure_width(cell.text, static_cast<int>(cell.text_length));
    cell.text_width = static_cast<int16_t>(std::min(width, 0x7FFF));
    // The result uses the full width while the record holds the limited one: a text of 40000
    // pixels is stored as 32767 and returned as 40000.
    widest = std::max(widest, width);
  }
  return widest;
}

// Measures the first attribute field, not the cell text. A missing record, an empty field or one
// longer than 511 bytes gives 0.
int data_sheet::measure_native_width(int row, int column) {
  if (!is_in_sheet_scope(row, column)) return ERROR_RANGE;
  ds_cell_s cell;
  if (get_cell_record(row, column, &cell) != 0) return 0;
  std::string field = first_field(cell.attributes);
  if (field.empty() || field.size() > size_t(NATIVE_FIELD_LIMIT)) return 0;
  uint32_t type = cell.flags & DS_CF_DISPLAY_TYPE_MASK;
  if (type == DS_CF_DISPLAY_RADIO || type == DS_CF_DISPLAY_RADIO_AUTO) {
    size_t bar = field.find('|');
    // For radio types only the part before the bar counts, so "Yes|1" is measured as "Yes". A
    // field that starts with the bar stays whole.
    if (bar != std::string::npos && bar > 0) field.resize(bar);
  }
  scoped_device held;
  held.device.select_font(style_get_font(cell.style_index));
  return held.device.measure_width(field.c_str(), static_cast<int>(field.size()));
}

// ---- Dirty marks.

int data_sheet::mark_dirty_all() {
  if (!row_array_on) return ERROR_CONDITION | 1;
  // The loops stop at the shorter of the sheet's count and the array. Rows are marked before the
  // column array is tested, so an error for missing columns can still leave the rows marked.
  for (int r = 0; r < row_count && r < static_cast<int>(rows.size()); ++r) rows[r].flags |= DS_RC_DIRTY;
  if (!column_array_on) return ERROR_CONDITION | 1;
  for (int c = 0; c < column_count && c < static_cast<int>(columns.size()); ++c) columns[c].flags |= DS_CC_DIRTY;
  return 0;
}

// Row -1 marks all rows. The marks take effect at the next update_dirty_row_fields.
int data_sheet::mark_dirty_row(int row) {
  if (!row_array_on) return ERROR_CONDITION | 1;
  if (row == -1) {
    for (int r = 0; r < row_count && r < static_cast<int>(rows.size()); ++r) rows[r].flags |= DS_RC_DIRTY;
    return 0;
  }
  ds_row_s* record = row_record(row);
  if (record == nullptr) return ERROR_RANGE | 1;
  record->flags |= DS_RC_DIRTY;
  return 0;
}

int data_sheet::mark_dirty_column(int column) {
  if (!column_array_on) return ERROR_CONDITION | 1;
  if (column == -1) {
    for (int c = 0; c < column_count && c < static_cast<int>(columns.size()); ++c) columns[c].flags |= DS_CC_DIRTY;
    return 0;
  }
  ds_column_s* record = column_record(column);
  if (record == nullptr) return ERROR_PARAMETER | 1;
  record->flags |= DS_CC_DIRTY;
  return 0;
}

// Marks the cells whose height depends on the column width, HTML and wrapping text, so that they
// are measured again after a width change. Column -1 covers the whole sheet.
int data_sheet::mark_auto_cells_as_dirty(int column) {
  if (!column_array_on) return 0;
  auto mark_if_automatic = [this](int row, int at) {
    int32_t entry = get_map_position(row, at);
    if (entry == -1 || (static_cast<uint32_t>(entry) & DS_MAP_TYPE_MASK) != 0 ||
        entry >= static_cast<int>(cell_store.size()))
      return;
    ds_cell_s& cell = cell_store[entry];
    uint32_t type = cell.flags & DS_CF_DISPLAY_TYPE_MASK;
    bool automatic = type == DS_CF_DISPLAY_HTML ||
                     (type == DS_CF_DISPLAY_TEXT && (cell.control_data & DS_CD_TEXT_WRAP_MASK) != 0);
    if (!automatic) return;
    cell.flags |= DS_CF_DIRTY;
    // The row needs its own mark, because update_dirty_row_fields skips the cells of a clean row.
    if (ds_row_s* record = row_record(row)) record->flags |= DS_RC_DIRTY;
  };
  for (int r = 0; r < row_count; ++r) {
    if (column == -1) {
      for (int c = 0; c < column_count; ++c) mark_if_automatic(r, c);
      continue;
    }
    if (!is_in_sheet_scope(r, column) || !cell_has_record(r, column)) continue;
    // A covered cell stands for the cell that covers it, to its left.
    int at = column;
    while (at >= 0 && is_cell_merged(r, at)) --at;
    // With column 3 covered by a cell in column 1, the walk passes 3 and 2 and marks 1.
    if (at < 0) continue;
    mark_if_automatic(r, at);
  }
  return 0;
}

// ---- Columns.

int data_sheet::measure_cell_with(ds_measure_cell_s* control, int row, int column, int available) {
  control->available_width = available;
  return measure_cell(control, row, column);
}

// Visits every position with a record, but only dirty cells cost a measurement. One control, and
// so one device, serves the whole sheet; an error ends both loops and still reaches the release.
int data_sheet::update_dirty_cells() {
  ds_measure_cell_s control;
  int result = measure_control_intialize(&control);
  for (int c = 0; c < column_count && result >= 0; ++c) {
    ds_column_s* record = column_record(c);
    int available = record != nullptr ? record->width : 0;
    for (int r = 0; r < row_count && result >= 0; ++r)
      if (cell_has_record(r, c)) result = measure_cell_with(&control, r, c, available);
  }
  measure_control_destory(&control);
  return result < 0 ? result : 0;
}

int data_sheet::calculate_col_width(int column) {
  ds_column_s* record = column_record(column);
  // Only a column with a specified width limits its text. An automatic one passes 0, because its
  // text is what decides the width.
  int available = record != nullptr && record->width_spec != 0 ? record->width : 0;
  ds_measure_cell_s control;
  int result = measure_control_intialize(&control);
  int widest = 0;
  for (int r = 0; r < row_count && result >= 0; ++r) {
    if (!cell_has_record(r, column)) continue;
    if ((result = measure_cell_with(&control, r, column, available)) >= 0) widest = std::max(widest, control.cell_width);
  }
  measure_control_destory(&control);
  if (result < 0) return result;
  // A column in which nothing has a width gets the default.
  return widest != 0 ? widest : static_cast<int>(default_column_width);
}

int data_sheet::update_dirty_col_fields() {
  if (!column_array_on) return ERROR_SOFT;
  for (int c = 0; c < column_count && c < static_cast<int>(columns.size()); ++c) {
    if ((columns[c].flags & DS_CC_DIRTY) == 0) continue;
    int width = calculate_col_width(c);
    // An error leaves this column dirty and the positions as they were; columns finished earlier
    // keep their new widths.
    if (width < 0) return width;
    // Padding for both sides is added here: a widest cell of 100 with padding 4 gives 108. A
    // specified width is kept, and text_width then only records what the text would need.
    columns[c].text_width = (width & 0xFFFFF) + 2 * static_cast<int>(cell_padding);
    if (columns[c].width_spec == 0) columns[c].width = columns[c].text_width;
    columns[c].flags &= ~DS_CC_DIRTY;
  }
  return calculate_col_positions();
}

int data_sheet::calculate_col_positions() {
  int x = 0;
  for (int c = 0; c < column_count && c < static_cast<int>(columns.size()) && column_array_on; ++c) {
    // A hidden column still receives a position but takes no room. Others add their width and a
    // gap of two pixels: widths 50 and 30 start at 0 and 52 and end at 84, before the padding.
    columns[c].x_position = x;
    if (columns[c].flags & DS_CC_HIDDEN) continue;
    if (columns[c].width != 0) x += columns[c].width + 2;
  }
  sheet_width = static_cast<uint32_t>(x + 2 * static_cast<int>(cell_padding));
  return 0;
}

int data_sheet::measure_columns() {
  if (!column_array_on) return ERROR_SOFT;
  for (int c = 0; c < column_count && c < static_cast<int>(columns.size()); ++c) {
    int width = measure_width(-1, c);
    if (width < 0) return width;
    columns[c].text_width = width + 2 * static_cast<int>(cell_padding);
    // Unlike update_dirty_col_fields, this replaces a specified width as well and leaves the dirty
    // marks set.
    columns[c].width = columns[c].text_width;
  }
  return calculate_col_positions();
}

int data_sheet::find_column_index_by_pixels(int x) const {
  if (!column_array_on) return 0;
  int last = std::min(column_count, static_cast<int>(columns.size())) - 1;
  for (int c = 0; c <= last; ++c)
    if (x >= columns[c].x_position && x < columns[c].x_position + columns[c].width) return c;
  // A position that no column contains gives the last column, or 0 when there are none.
  return std::max(last, 0);
}

// ---- Rows.

int data_sheet::calculate_row_height(int row) {
  ds_measure_cell_s control;
  int result = measure_control_intialize(&control);
  int tallest = 0;
  for (int c = 0; c < column_count && result >= 0; ++c) {
    if (!cell_has_record(row, c)) continue;
    ds_column_s* record = column_record(c);
    if ((result = measure_cell_with(&control, row, c, record != nullptr ? record->width : 0)) >= 0)
      tallest = std::max(tallest, control.cell_height);
  }
  measure_control_destory(&control);
  if (result < 0) return result;
  // An empty cell still yields its padding, so a height of no more than twice the padding means
  // there is no content and the default applies.
  return tallest > 2 * static_cast<int>(cell_padding) ? tallest : default_row_height;
}

int data_sheet::update_dirty_row_fields() {
  if (!row_array_on) {
    sheet_height = static_cast<uint32_t>(default_row_height * row_count);
    // Tells the caller that uniform default heights are in use. Otherwise the result combines 0x1
    // for a new sheet height and 0x2 for a changed row height; negative values are errors.
    return 0x10;
  }
  // No row grows past three quarters of the main window's client height,
  // nor is capped below 200 pixels.
  int client = 0;
  win::RECT rect{};
  HWND frame = support::app()->hwFrame;
  if (frame != nullptr && win::GetClientRect(frame, &rect)) client = rect.bottom - rect.top;
  // A client height of 1000 caps rows at 750; one of 200 would give 150 and is raised to 200, as
  // is a missing frame window.
  int cap = std::max(client - client / 4, MINIMUM_ROW_CAP);
  int changes = 0;
  uint32_t y = 0;
  for (int r = 0; r < row_count && r < static_cast<int>(rows.size()); ++r) {
    ds_row_s& record = rows[r];
    // Stored before the height is added, so it is the row's top: heights 20 and 30 give tops 0 and
    // 20 and a total of 50. Clean rows are repositioned too, since a row above may have changed.
    record.position = y;
    if (record.flags & DS_RC_DIRTY) {
      int height = calculate_row_height(r);
      if (height < 0) return height;
      // A row with a specified height is still measured, which refreshes its cells, but keeps that
      // height and escapes the cap.
      if (record.height_spec == 0) {
        int capped = std::min(cap, height & 0xFFFFF);
        if (capped != record.height) changes |= 0x2;
        record.height = static_cast<uint16_t>(capped);
      }
      record.flags &= ~DS_RC_DIRTY;
    }
    if ((record.flags & DS_RC_HIDDEN) == 0) y += record.height;
  }
  if (y != sheet_height) {
    sheet_height = y;
    changes |= 0x1;
  }
  return changes;
}

int data_sheet::get_row_top_y_position(int row, int* y) const {
  if (y == nullptr) return ERROR_PARAMETER;
  *y = 0;
  // The output is already 0 here, so a caller that ignores the range error reads the top of the
  // sheet.
  if (row < 0 || row >= row_count) return ERROR_RANGE;
  if (!row_array_on || row >= static_cast<int>(rows.size())) {
    *y = row * default_row_height;
    return 0;
  }
  *y = static_cast<int>(rows[row].position);
  return 0;
}

int data_sheet::find_row_index_by_depth(int y) const {
  if (!row_array_on) return default_row_height > 0 ? y / default_row_height : 0;
  int count = std::min(row_count, static_cast<int>(rows.size()));
  if (count <= 0) return 0;
  int low = 0, high = count - 1;
  int steps = 2;
  // Allows two steps more than the halvings needed: 100 rows take seven shifts to reach zero,
  // giving nine steps.
  for (int n = count; n > 0; n >>= 1) ++steps;
  // A binary search that needs the tops in ascending order. A row owns its top pixel but not its
  // bottom edge: with top 20 and height 20, y = 40 belongs to the next row.
  while (low <= high && steps-- > 0) {
    int middle = low + (high - low) / 2;
    int top = static_cast<int>(rows[middle].position);
    if (y < top) {
      high = middle - 1;
    } else if (y >= top + rows[middle].height) {
      low = middle + 1;
    } else {
      return middle;
    }
  }
  // A depth that matches no row, such as one below the sheet, gives the last row.
  return count - 1;
}
