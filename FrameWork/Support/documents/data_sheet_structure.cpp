// data_sheet structure edits and search: sheet size, row and column
// insertion, deletion and swaps, emptiness tests, cloning blocks of cells,
// finding cells by text or attribute field, and the undo of those edits.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/data_sheet_attributes.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/strings/xstring_case.h"

namespace {

// Null, an empty text and one made only of backspaces, tabs, line feeds, carriage returns and
// blanks all count as blank. The emptiness tests for rows, columns and regions rest on this.
bool blank_text(const char* text) {
  if (text == nullptr) return true;
  for (const char* c = text; *c; ++c)
    if (*c != 8 && *c != 9 && *c != 10 && *c != 13 && *c != ' ') return false;
  return true;
}

// Takes 64-bit numbers so that the product of two int counts cannot overflow before it is
// compared.
bool fits(int64_t rows, int64_t columns) { return rows >= 0 && columns >= 0 && rows * columns <= DS_MAX_POSITIONS; }

std::string lowered(const char* text) {
  std::string s(text != nullptr ? text : "");
  xString::make_lower_case(s.data());
  return s;
}

// Opens fresh positions at `at` in the position map, whose first `used`
// positions are the sheet's. The map keeps spare room past them (reserved
// ahead, or left by a reset); the used part moves into that room instead of
// the whole map moving for every row, which made refilling a reset sheet
// row by row quadratic.
void map_open_positions(std::vector<int32_t>* map, size_t at, size_t used, const std::vector<int32_t>& fresh) {
  // A map shorter than the sheet is filled up with -1, the mark of a position without a cell.
  if (map->size() < used) map->resize(used, -1);
  const size_t added = fresh.size();
  if (map->size() - used >= added) {
    // Copied from the back because the two ranges can overlap. With 6 used positions and 2 opened
    // at 2, positions 2 to 5 move to 4 to 7.
    std::copy_backward(map->begin() + static_cast<ptrdiff_t>(at), map->begin() + static_cast<ptrdiff_t>(used),
                       map->begin() + static_cast<ptrdiff_t>(used + added));
    std::copy(fresh.begin(), fresh.end(), map->begin() + static_cast<ptrdiff_t>(at));
    return;
  }
  map->insert(map->begin() + static_cast<ptrdiff_t>(at), fresh.begin(), fresh.end());
}

}  // namespace

// Without a notify function there is nothing to do and the call succeeds. `end` is one past the
// last row or column, and `count` is the number of cells concerned.
int data_sheet::notify(uint32_t kind, int first, int end, int count) {
  if (notify_function == nullptr) return 0;
  ds_notify_s notice{};
  notice.data = notify_value;
  notice.kind = kind;
  notice.first = first;
  notice.end = end;
  notice.count = count;
  notify_function(&notice);
  return 0;
}

// Must run while the position is still in the map, since it reads the cell there. A read result of
// 1 is passed on as a null old_record. The record is a local, so the pointer is good only during
// the call.
int data_sheet::notify_cell(uint32_t kind, int row, int column) {
  if (notify_function == nullptr) return 0;
  ds_notify_s notice{};
  ds_cell_s old_record;
  notice.data = notify_value;
  notice.kind = kind;
  notice.row = row;
  notice.column = column;
  notice.count = 1;
  int result = get_cell_record(get_index_position(row, column), &old_record);
  if (result < 0) return result;
  notice.old_record = result == 1 ? nullptr : &old_record;
  notify_function(&notice);
  return 0;
}

int data_sheet::empty_slot(int* slot) { return take_slot(slot); }

// Keeps two records beyond `count` and never shrinks the array, so records from an earlier, larger
// sheet can remain in it.
int data_sheet::grow_row_array_to(int count) {
  if (!row_array_on) return 0;
  if (static_cast<int>(rows.size()) < count + 2) {
    rows.resize(count + 2, default_row);
    ++row_grow_count;
  }
  return 0;
}

// Takes columns before rows. The map is laid out again for the new width: going from 2 to 3
// columns moves cell (1, 0) from position 2 to 3. Cells outside the new size drop out of the map,
// and new positions stay empty unless `create` gives them slots.
int data_sheet::set_sheet_size(int new_columns, int new_rows, int create) {
  if (!fits(new_rows, new_columns)) return ERROR_PARAMETER;
  int result = 0;
  if (!pool.is_allocated() && (result = initialize_sheet(new_columns * new_rows, 0)) < 0) return result;
  // Filled aside because the old positions are still being read at the old width. If a slot cannot
  // be had, the old map and counts are still in place.
  std::vector<int32_t> next(size_t(new_rows) * new_columns, -1);
  for (int r = 0; r < new_rows; ++r) {
    for (int c = 0; c < new_columns; ++c) {
      int32_t& entry = next[size_t(r) * new_columns + c];
      if (r < row_count && c < column_count) {
        entry = get_map_position(get_index_position(r, c));
      } else if (create) {
        int slot = 0;
        if ((result = take_slot(&slot)) < 0) return result;
        entry = slot;
      }
    }
  }
  map.swap(next);
  map_used_count = static_cast<int32_t>(map.size());
  if (row_array_on && new_rows > row_count) {
    grow_row_array_to(new_rows);
    // The array may still hold records from a larger sheet, so the added rows are set to the
    // default explicitly.
    for (int r = row_count; r < new_rows; ++r) rows[r] = default_row;
  }
  if (!column_array_on || size_t(new_columns) + 2 >= columns.size()) {
    size_t want = size_t(new_columns) + 10;
    if (!column_array_on) {
      columns.assign(want, ds_column_s{});
      column_array_on = true;
      for (int c = 0; c < column_count && c < static_cast<int>(want); ++c) columns[c] = default_column;
    } else if (columns.size() < want) {
      columns.resize(want, ds_column_s{});
      ++column_grow_count;
    }
  }
  // Runs from left to right because each record builds on the one before it: flags are inherited
  // and the x position follows the neighbour's right edge. Starting from no columns, the positions
  // are 0, 80, 160.
  for (int c = column_count; c < new_columns; ++c) {
    ds_column_s& record = columns[c];
    record = ds_column_s{};
    record.flags = (c > 0 ? columns[c - 1].flags : 0) | DS_CC_DEFAULT_NAME;
    record.width = 80;
    record.number = c;
    record.x_position = c > 0 ? columns[c - 1].x_position + columns[c - 1].width : 0;
  }
  // The counts change last: the loops above need the old ones to tell kept positions from new
  // ones.
  column_count = new_columns;
  row_count = new_rows;
  return 0;
}

// Removes all cells, texts and objects. A nonzero flag also brings the sheet back to one column.
int data_sheet::reset_content(int flag) {
  row_count = 0;
  if (flag) column_count = 1;
  cell_store.clear();
  free_slots.clear();
  // The map keeps its length. With the used count at 0 it is all spare room, which
  // map_open_positions fills when rows are inserted again.
  std::fill(map.begin(), map.end(), -1);
  map_used_count = 0;
  reset_string_pool();
  // No cell refers to an object any longer.
  object_release();
  return 0;
}

// A row of -1 appends, and a count of -1 means one row. With `create` each new position gets a
// cell slot; otherwise it stays -1 until a cell is stored there.
int data_sheet::row_insert_empty_rows(int row, int count, int create) {
  if (row == -1) row = row_count;
  if (row < 0 || row > row_count) {
    mb::internal("data_sheet::row_insert_empty_rows", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  if (count == -1) count = 1;
  if (count <= 0) {
    mb::internal("data_sheet::row_insert_empty_rows", 2, -1);
    return ERROR_PARAMETER | 2;
  }
  if (!fits(int64_t(row_count) + count, column_count)) return ERROR_MEMORY;
  int result = 0;
  if (is_ok_to_add_undo_action()) {
    // No bytes are saved with this record: undo_cell_indices takes the kind 0x50000 back by
    // deleting rows first_row up to last_row.
    ds_undo_s record{};
    record.type = 0x50003;
    record.first_row = row;
    record.last_row = row + count;
    if ((result = undo_add_record(&record, nullptr)) < 0) return result;
  }
  notify(DS_NOTIFY_ROWS_INSERTED, row, row + count, count * column_count);
  // Positions are counted row by row. With 4 columns, inserting 3 rows at row 2 opens 12 positions
  // at position 8.
  size_t at = size_t(row) * column_count, added = size_t(count) * column_count;
  size_t used = size_t(row_count) * column_count;
  // The slots are taken before the map is opened, so a failure in between leaves the map and the
  // row count unchanged.
  std::vector<int32_t> fresh(added, -1);
  if (create) {
    for (int32_t& entry : fresh) {
      int slot = 0;
      if ((result = take_slot(&slot)) < 0) return result;
      entry = slot;
    }
  }
  map_open_positions(&map, at, used, fresh);
  if (row_array_on) {
    // Growing first makes sure that the insertion point lies within the array.
    grow_row_array_to(row_count + count);
    rows.insert(rows.begin() + row, count, default_row);
    change_flags |= 0x8;
  }
  row_count += count;
  map_used_count = row_count * column_count;
  return 0;
}

// Inserts one row that refers to cells already in the store. A negative or too large count means
// the full width, and a slot number outside the store leaves its position empty. No undo record is
// added here.
int data_sheet::row_insert_cells(int row, const int* slots, int count) {
  if (row == -1) row = row_count;
  if (row < 0 || row > row_count) {
    mb::internal("data_sheet::insert_row", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  if (count < 0 || count > column_count) count = column_count;
  if (!fits(int64_t(row_count) + 1, column_count)) return ERROR_MEMORY;
  std::vector<int32_t> fresh(column_count, -1);
  for (int c = 0; c < count; ++c) {
    int slot = slots[c];
    if (slot < 0 || slot >= static_cast<int>(cell_store.size())) continue;
    fresh[c] = slot;
    if (!column_array_on || c >= static_cast<int>(columns.size())) continue;
    const ds_column_s& column = columns[c];
    ds_cell_s& cell = cell_store[slot];
    // The bits of cell_defaults choose what the column imposes on the cell: 1 its flags, 2 its
    // control data, 4 its style. The cell keeps its own display type even when the flags are
    // replaced.
    if (column.cell_defaults & 1)
      cell.flags = (cell.flags & DS_CF_DISPLAY_TYPE_MASK) | (column.cell_flags & ~DS_CF_DISPLAY_TYPE_MASK);
    if (column.cell_defaults & 2) cell.control_data = column.cell_control_data;
    if (column.cell_defaults & 4) cell.style_index = column.cell_style_index;
  }
  size_t at = size_t(row) * column_count;
  map_open_positions(&map, at, size_t(row_count) * column_count, fresh);
  if (row_array_on) {
    grow_row_array_to(row_count + 1);
    // The row is counted between the insertion of the blank record and row_array_initialize, which
    // then sets it up as a row of the sheet.
    rows.insert(rows.begin() + row, ds_row_s{});
    ++row_count;
    row_array_initialize(row, row + 1);
    change_flags |= 0x8;
  } else {
    ++row_count;
  }
  map_used_count = row_count * column_count;
  return 0;
}

// Stores copies of the records and lays them out over as many rows as they need. With 3 columns, 7
// records make rows of 3, 3 and 1, and the last row's other two positions stay empty.
int data_sheet::row_insert_cells(int row, const ds_cell_s* records, int count) {
  if (records == nullptr || count <= 0) return 0;
  if (row == -1) row = row_count;
  if (row < 0 || row > row_count) {
    mb::internal("data_sheet::insert_row", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  // At least 1, or a sheet without columns would never use up the records and the loop would not
  // end.
  int per_row = std::max(column_count, 1);
  std::vector<int> slots(per_row);
  int result = 0;
  for (int done = 0, r = row; done < count; ++r) {
    int n = std::min(per_row, count - done);
    for (int i = 0; i < n; ++i) {
      ds_cell_s cell = records[done + i];
      const char* attributes = cell.attributes;
      if ((result = store_cell_text(&cell, cell.text)) < 0) return result;
      // Cleared before the pool is asked, so that empty attributes are stored as null and not as
      // the caller's pointer.
      cell.attributes = nullptr;
      if (attributes != nullptr && *attributes != 0 &&
          (result = add_string_to_pool(attributes, -1, &cell.attributes)) < 0)
        return result;
      if ((result = take_slot(&slots[i])) < 0) return result;
      cell_store[slots[i]] = cell;
    }
    if ((result = row_insert_cells(r, slots.data(), n)) < 0) return result;
    done += n;
  }
  return 0;
}

// Deletes rows from `first` up to but not including `end`. The order matters: the undo data is
// copied first, the notices follow while the cells can still be read, and only then do the map and
// the row records shrink.
int data_sheet::row_delete_rows(int first, int end) {
  if (first < 0 || first >= end) {
    mb::internal("data_sheet::delete_rows", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  if (end <= 0 || end > row_count) {
    mb::internal("data_sheet::delete_rows", 2, -1);
    return ERROR_PARAMETER | 2;
  }
  size_t from = size_t(first) * column_count, to = size_t(end) * column_count;
  // The map may be shorter than the sheet; the saved and erased ranges need all used positions to
  // exist.
  map.resize(std::max(map.size(), size_t(row_count) * column_count), -1);
  int result = 0;
  if (is_ok_to_add_undo_action()) {
    ds_undo_s record{};
    // What is saved are the map entries, 4 bytes each, so 2 rows of 5 columns take 40 bytes. The
    // cells themselves stay in their slots. last_column holds the sheet's width, which
    // reinsert_rows compares before it puts the entries back.
    record.type = 0x30003;
    record.first_row = first;
    record.last_row = end;
    record.last_column = column_count;
    record.size = static_cast<uint32_t>((to - from) * 4);
    if ((result = undo_add_record(&record, map.data() + from)) < 0) return result;
    if (row_array_on) {
      // The row records go into a second undo record, which undo_row_record puts back.
      ds_undo_s rows_record{};
      rows_record.type = 0x30005;
      rows_record.first_row = first;
      rows_record.last_row = end;
      rows_record.size = static_cast<uint32_t>((end - first) * sizeof(ds_row_s));
      grow_row_array_to(row_count);
      if ((result = undo_add_record(&rows_record, rows.data() + first)) < 0) return result;
    }
  }
  // All notices, the DELETED one included, go out before the map changes. Without a listener the
  // walk over the cells is saved.
  if (notify_function != nullptr) {
    notify(DS_NOTIFY_ROWS_DELETING, first, end, (end - first) * column_count);
    for (int r = first; r < end; ++r)
      for (int c = 0; c < column_count; ++c)
        if ((result = notify_cell(DS_NOTIFY_ROW_CELL_DELETED, r, c)) < 0) return result;
    notify(DS_NOTIFY_ROWS_DELETED, first, end, 0);
  }
  map.erase(map.begin() + from, map.begin() + to);
  if (row_array_on && first < static_cast<int>(rows.size()))
    rows.erase(rows.begin() + first, rows.begin() + std::min<size_t>(end, rows.size()));
  row_count -= end - first;
  map_used_count = row_count * column_count;
  change_flags |= 0x2 | 0x8 | 0x10;
  return 0;
}

// Exchanges the map entries and, where both exist, the row records; the cells keep their slots.
// Adds no undo record. A sheet of 512 or more columns is refused with ERROR_OVERFLOW.
int data_sheet::row_swap_rows(int first, int second) {
  if (first < 0 || first >= row_count || second < 0 || second >= row_count) return ERROR_RANGE;
  if (first == second) return 0;
  if (column_count >= 512) return ERROR_OVERFLOW;
  if (column_count <= 0) return ERROR_SOFT;
  map.resize(std::max(map.size(), size_t(row_count) * column_count), -1);
  std::swap_ranges(map.begin() + size_t(first) * column_count, map.begin() + size_t(first + 1) * column_count,
                   map.begin() + size_t(second) * column_count);
  if (row_array_on && std::max(first, second) < static_cast<int>(rows.size())) std::swap(rows[first], rows[second]);
  change_flags |= 0x2 | 0x8;
  return 0;
}

// Looks at text only, so a row with styles or attributes but blank texts is empty. A row outside
// the sheet counts as empty too.
int data_sheet::row_is_empty(int row) const {
  if (row < 0 || row >= row_count) return 1;
  for (int c = 0; c < column_count; ++c)
    if (!blank_text(get_cell_text(row, c))) return 0;
  return 1;
}

int data_sheet::column_is_empty(int column) const {
  if (column < 0 || column >= column_count) return 1;
  for (int r = 0; r < row_count; ++r)
    if (!blank_text(get_cell_text(r, column))) return 0;
  return 1;
}

// Looks at the spans in the row's own cell records. The HTML export uses it to find a row that can
// carry the column widths.
int data_sheet::row_is_spanned(int row) const {
  if (row < 0 || row >= row_count) return 0;
  for (int c = 0; c < column_count; ++c) {
    ds_cell_s cell;
    // The result is tested first because `cell` is only meaningful after a read that returned 0.
    if (get_cell_record(get_index_position(row, c), &cell) == 0 && (cell.span_across || cell.span_down)) return 1;
  }
  return 0;
}

int data_sheet::region_is_empty(int first_row, int first_column, int last_row, int last_column) const {
  // The last row and column are inclusive, but a value equal to the count is accepted as well: in
  // a sheet of 10 rows, 10 is taken as 9.
  if (last_row == row_count) last_row = row_count - 1;
  if (last_column == column_count) last_column = column_count - 1;
  if (last_column < first_column) return 1;
  for (int r = std::max(first_row, 0); r <= last_row && r < row_count; ++r)
    for (int c = std::max(first_column, 0); c <= last_column && c < column_count; ++c)
      if (!blank_text(get_cell_text(r, c))) return 0;
  return 1;
}

// Inserting columns changes the position of almost every cell, so the map is laid out again
// instead of opened in place. The unnamed argument is not used. A column of -1 appends, and a
// count of -1 means one column.
int data_sheet::column_insert_empty_columns(int column, int count, int) {
  if (column == -1) column = column_count;
  if (column < 0 || column > column_count) {
    mb::internal("data_sheet::column_insert_empty_columns", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  if (count == -1) count = 1;
  if (count <= 0) {
    mb::internal("data_sheet::column_insert_empty_columns", 2, -1);
    return ERROR_PARAMETER | 2;
  }
  if (!fits(row_count, int64_t(column_count) + count)) return ERROR_MEMORY;
  int result = 0;
  if (is_ok_to_add_undo_action()) {
    // Like inserted rows, this needs no saved bytes: undo deletes the columns from first_column up
    // to last_column.
    ds_undo_s record{};
    record.type = 0x60003;
    record.first_column = column;
    record.last_column = column + count;
    if ((result = undo_add_record(&record, nullptr)) < 0) return result;
  }
  notify(DS_NOTIFY_COLUMNS_INSERTED, column, column + count, count * row_count);
  int wide = column_count + count;
  if (row_count > 0) {
    std::vector<int32_t> next(size_t(row_count) * wide, -1);
    for (int r = 0; r < row_count; ++r) {
      for (int c = 0; c < column_count; ++c) {
        // With 3 columns and 2 inserted at column 1, column 0 stays while 1 and 2 move to 3 and 4.
        // The skipped targets keep their -1.
        int target = c < column ? c : c + count;
        next[size_t(r) * wide + target] = get_map_position(get_index_position(r, c));
      }
    }
    map.swap(next);
  }
  if (!column_array_on) column_array_alloc(column_count + count + 20);
  if (columns.size() < size_t(wide) + 20) columns.resize(size_t(wide) + 20, default_column);
  // The array has just been given at least 20 records beyond the new width, so the resize after
  // the insertion cuts off spare records at the end and no column in use.
  columns.insert(columns.begin() + column, count, default_column);
  columns.resize(columns.size() - count);
  column_count = wide;
  map_used_count = row_count * column_count;
  change_flags |= 0x4;
  // Nothing lies left of column 0, so no merge can have been cut.
  if (column == 0) return 0;
  // Merges that the new block cut in two are made again around it.
  for (int r = 0; r < row_count; ++r) {
    // column + count is the first old column behind the new block. If it is part of a merge, its
    // first cell is looked for to the left. Columns added at the end have nothing behind them.
    if (column + count >= column_count || !is_cell_merged(r, column + count)) continue;
    for (int c = column - 1; c >= 0; --c) {
      ds_cell_s cell;
      if (get_cell_record(get_index_position(r, c), &cell) != 0 || cell.span_across == 0) continue;
      int span = cell.span_across;
      // The old span is cleared before the merge is made again. A span_across of 2 with 2 new
      // columns gives a merge 2 + 2 + 1 = 5 columns wide.
      cell.span_across = 0;
      set_cell_record(get_index_position(r, c), &cell, nullptr);
      if ((result = set_cell_merge(r, c, count + span + 1, 1)) < 0) return result;
      break;
    }
  }
  return 0;
}

// Deletes columns from `first` up to but not including `end`, in the same order as for rows: undo
// data, notices, then the map and the column records.
int data_sheet::column_delete_columns(int first, int end) {
  if (first < 0 || first >= end) {
    mb::internal("data_sheet::delete_columns", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  if (end <= 0 || end > column_count) {
    mb::internal("data_sheet::delete_columns", 2, -1);
    return ERROR_PARAMETER | 2;
  }
  int result = 0;
  if (is_ok_to_add_undo_action()) {
    std::vector<int32_t> saved;
    saved.reserve(size_t(end - first) * row_count);
    // Saved column by column, each with all its rows. reinsert_columns relies on this order, which
    // differs from the row by row order of the map.
    for (int c = first; c < end; ++c)
      for (int r = 0; r < row_count; ++r) saved.push_back(get_map_position(get_index_position(r, c)));
    ds_undo_s record{};
    record.type = 0x40003;
    record.first_column = first;
    record.last_column = end;
    record.last_row = row_count;
    record.size = static_cast<uint32_t>(saved.size() * 4);
    if ((result = undo_add_record(&record, saved.data())) < 0) return result;
    if (column_array_on) {
      // Holds the records of the whole sheet's columns, not just the deleted ones, which is why
      // its size comes from column_count.
      ds_undo_s array{};
      array.type = 0x40007;
      array.first_column = first;
      array.last_column = end;
      array.size = static_cast<uint32_t>(std::min<size_t>(column_count, columns.size()) * sizeof(ds_column_s));
      if ((result = undo_add_record(&array, columns.data())) < 0) return result;
    }
  }
  if (notify_function != nullptr) {
    notify(DS_NOTIFY_COLUMNS_DELETING, first, end, (end - first) * row_count);
    for (int c = first; c < end; ++c)
      for (int r = 0; r < row_count; ++r)
        if ((result = notify_cell(DS_NOTIFY_COLUMN_CELL_DELETED, r, c)) < 0) return result;
    notify(DS_NOTIFY_COLUMNS_DELETED, first, end, 0);
  }
  int narrow = column_count - (end - first);
  std::vector<int32_t> next(size_t(row_count) * narrow, -1);
  // `t` counts only the columns that are kept. Deleting 1 up to 3 of 5 columns moves 0, 3 and 4 to
  // 0, 1 and 2. column_count must stay at the old width until this is done.
  for (int r = 0; r < row_count; ++r)
    for (int c = 0, t = 0; c < column_count; ++c)
      if (c < first || c >= end) next[size_t(r) * narrow + t++] = get_map_position(get_index_position(r, c));
  map.swap(next);
  if (column_array_on && first < static_cast<int>(columns.size()))
    columns.erase(columns.begin() + first, columns.begin() + std::min<size_t>(end, columns.size()));
  column_count = narrow;
  map_used_count = row_count * column_count;
  change_flags |= 0x2 | 0x4 | 0x10;
  return 0;
}

// Gathers all source cells in a buffer before the first one is written, so a target that overlaps
// the source does not change what is copied. Negative results are errors.
int data_sheet::clone_cells(const ds_clone_s* request) {
  int step = 0;
  uint32_t mode = request != nullptr ? request->flags & DC_CLONE_MODE_MASK : 0;
  // The first rule that is broken sets the step number reported through mb::internal. Cloned rows
  // must give no column count, because the width comes from the sheet, and a region needs both
  // counts.
  if (request == nullptr || request->size != sizeof(ds_clone_s))
    step = 1;
  else if (mode == DC_CLONE_ROWS && request->columns != 0)
    step = 2;
  else if (mode == DC_CLONE_COLUMNS && request->rows != 0)
    step = 3;
  else if (mode == DC_CLONE_REGION && (request->rows == 0 || request->columns == 0))
    step = 4;
  else if (mode > DC_CLONE_REGION)
    step = 5;
  if (step != 0) {
    mb::internal("data_sheet::clone_cells", step, -1);
    return ERROR_PARAMETER;
  }
  int rows_n = mode == DC_CLONE_COLUMNS ? row_count : request->rows;
  int columns_n = mode == DC_CLONE_ROWS ? column_count : request->columns;
  if (rows_n < 0 || columns_n < 0 || !fits(rows_n, columns_n)) return ERROR_PARAMETER;
  std::vector<ds_cell_s> copies(size_t(rows_n) * columns_n);
  for (int r = 0; r < rows_n; ++r) {
    for (int c = 0; c < columns_n; ++c) {
      ds_cell_s cell{};
      int sr = request->source_row + (mode == DC_CLONE_COLUMNS ? r : r);
      int sc = (mode == DC_CLONE_ROWS ? 0 : request->source_column) + c;
      if (mode == DC_CLONE_COLUMNS) sr = r;
      if (is_in_sheet_scope(sr, sc)) {
        int result = get_cell_record(get_index_position(sr, sc), &cell);
        // Only a result with both top bits set ends the cloning. Any other negative result makes
        // the cell an empty one, as does a source position outside the sheet.
        if (result < 0 && (static_cast<uint32_t>(result) & 0xC0000000u) == 0xC0000000u) return result;
        if (result < 0) cell = ds_cell_s{};
      }
      if (request->flags & DC_CLONE_NO_COPY_DATA) {
        cell.text = nullptr;
        cell.text_length = 0;
      }
      if (request->flags & DC_CLONE_NO_COPY_ATTRIBUTES) cell.attributes = nullptr;
      if (request->flags & DC_CLONE_NO_STYLE) cell.style_index = 0;
      // An object cell gets its own copy of the object, to be measured again.
      // (A reference read from a file may name no object: it is left alone.)
      if (object_is_type_object(cell.flags) && (cell.control_data & DS_CD_OBJECT_FLAG) != 0) {
        cell.flags |= DS_CF_DIRTY;
        uint32_t reference = 0;
        if (static_cast<int>(cell.control_data & DS_CD_OBJECT_INDEX_MASK) < object_count()) {
          int made = object_copy(cell.control_data, &reference);
          if (made < 0) return made;
          // object_copy has put the new index and the old control bits into the reference; the
          // object flag is set here in any case, so the cell still counts as one with an object.
          cell.control_data = reference | DS_CD_OBJECT_FLAG;
        }
      }
      copies[size_t(r) * columns_n + c] = cell;
    }
  }
  int result = 0;
  if (mode == DC_CLONE_ROWS) {
    int target = request->target_row;
    for (int r = 0; r < rows_n; ++r) {
      // Rows go in one at a time, each pushing the rows from the target on down by one.
      if ((result = row_insert_cells(target + r, copies.data() + size_t(r) * columns_n, columns_n)) < 0) return result;
      if ((request->flags & DC_CLONE_ROW_HEIGHT) && row_array_on) {
        // Follows a source that lies at or below the target as it is pushed down. With source 5
        // and target 2, the first pass reads row 5 + 0 + 1 = 6 and the second row 5 + 1 + 2 = 8.
        ds_row_s* source = row_record(request->source_row + r + (request->source_row >= target ? r + 1 : 0));
        ds_row_s* made = row_record(target + r);
        if (source != nullptr && made != nullptr) made->height = source->height;
      }
    }
    change_flags |= 0x8;
    return 0;
  }
  if (mode == DC_CLONE_REGION) {
    uint32_t flags = (request->flags & DC_CLONE_NO_UNDO) ? 2 : 0;
    for (int r = 0; r < rows_n; ++r) {
      int tr = request->target_row + r, tc = request->target_column;
      // Columns that would pass the right edge of the sheet are cut off. A target row or column
      // outside the sheet ends the call with ERROR_RANGE, and rows copied before that stay.
      int n = std::min(columns_n, column_count - tc);
      if (!is_in_sheet_scope(tr, tc) || n <= 0) return ERROR_RANGE;
      if ((result = replace_cells(tr, tc, copies.data() + size_t(r) * columns_n, n, flags)) < 0) return result;
    }
  }
  return 0;
}

// ---- Search.

int data_sheet::find_cell_test_text(ds_find_s* request, const char* text, int full) {
  // Expects search_text to be folded already when case does not matter, as find_cell does; only
  // the cell's text is folded here. With `full` 0 it just tells whether the text occurs and leaves
  // the match fields alone.
  std::string folded;
  if (!request->case_sensitive) {
    folded = lowered(text);
    text = folded.c_str();
  }
  const char* hit = std::strstr(text, request->search_text);
  if (hit == nullptr) return ERROR_EOD;
  if (!full) return 0;
  int length = static_cast<int>(std::strlen(request->search_text));
  // Without `partial` the whole text must equal the search text, so the match runs from 0 to its
  // length.
  if (!request->partial) {
    if (std::strcmp(text, request->search_text) != 0) return ERROR_EOD;
    request->match_start = 0;
    request->match_end = length;
    return 0;
  }
  // The next try starts one character after the last hit, so overlapping occurrences are not
  // missed.
  for (; hit != nullptr; hit = std::strstr(hit + 1, request->search_text)) {
    char after = hit[length];
    if (request->whole_words && !(after == 8 || after == 9 || after == 10 || after == 12 || after == 13 || after == ' '))
      continue;
    // match_end is one past the last character: "ab" found in "xxab" gives 2 and 4.
    request->match_start = static_cast<int>(hit - text);
    request->match_end = request->match_start + length;
    return 0;
  }
  request->match_start = request->match_end = -1;
  return ERROR_EOD;
}

int data_sheet::find_cell_test_attribute(ds_find_s* request, const char* attributes) {
  // Target 0 searches all attribute fields, and 2 to 11 name one field, counted from 2, so 2 is
  // field 0. Target 1 is the cell text and is refused here. `matched` reports hits by the same
  // numbers.
  uint32_t target = request->search_target;
  if (target == 1 || target > 11) return ERROR_PARAMETER;
  csvString reader;
  reader.set_record(attributes != nullptr ? attributes : "");
  std::vector<char> field(DS_ATTRIBUTE_FIELD_LIMIT + 2);
  for (int i = 0; i < 11; ++i) {
    int result = reader.get_field(field.data(), static_cast<int>(field.size()));
    // The end of the record and real errors stop the search; an overflow result does not.
    if (result == ERROR_EOD || (result < 0 && (result & ERROR_CLASS_MASK) != ERROR_OVERFLOW)) break;
    if (i >= DS_ATTRIBUTE_FIELDS) break;
    // The reader goes through the record in order, so the fields before the wanted one still have
    // to be read.
    if (target != 0 && static_cast<uint32_t>(i) != target - 2) continue;
    if (find_cell_test_text(request, field.data(), 1) == 0) {
      request->matched = i + 2;
      return 0;
    }
    if (target != 0) break;
  }
  return ERROR_EOD;
}

int data_sheet::find_cell_test_cell(ds_find_s* request, int row, int column) {
  // The text is tried before the attributes, so a cell that matches in both reports 1. A cell that
  // cannot be read counts as no match.
  ds_cell_s cell;
  if (get_cell_record(row, column, &cell) < 0) return ERROR_EOD;
  if (request->search_target <= 1 && cell.text != nullptr && *cell.text != 0 &&
      find_cell_test_text(request, cell.text, 1) == 0) {
    request->matched = 1;
    return 0;
  }
  if (request->search_target == 1) return ERROR_EOD;
  if (cell.attributes == nullptr || *cell.attributes == 0) return ERROR_EOD;
  // A cheap first test on the whole attribute record: only if the search text occurs somewhere in
  // it is the record split into fields.
  if (find_cell_test_text(request, cell.attributes, 0) < 0) return ERROR_EOD;
  return find_cell_test_attribute(request, cell.attributes);
}

// Searches left to right, then down. If found_row and found_column hold a hit, the search goes on
// in the column after it; if either is -1, it begins at the start position.
int data_sheet::find_cell_by_rows(ds_find_s* request) {
  int row = request->start_row, column = request->start_column;
  if (request->found_row != -1 && request->found_column != -1) {
    row = request->found_row;
    column = request->found_column + 1;
  }
  int end_row = request->end_row > 0 ? std::min(request->end_row, row_count) : row_count;
  int end_column = request->end_column > 0 ? std::min(request->end_column, column_count) : column_count;
  // Only the first row starts at the given or continued column; each later row starts at
  // first_column again.
  for (; row < end_row; ++row, column = request->first_column) {
    for (column = std::max(column, 0); column < end_column; ++column) {
      if (find_cell_test_cell(request, row, column) >= 0) {
        request->found_row = row;
        request->found_column = column;
        return 0;
      }
    }
  }
  return ERROR_EOD;
}

// The same search going down each column before the next. It continues in the row below the last
// hit, and otherwise begins at first_row and first_column.
int data_sheet::find_cell_by_columns(ds_find_s* request) {
  int row = request->first_row, column = request->first_column;
  if (request->found_row != -1 && request->found_column != -1) {
    row = request->found_row + 1;
    column = request->found_column;
  }
  int end_row = request->end_row > 0 ? std::min(request->end_row, row_count) : row_count;
  int end_column = request->end_column > 0 ? std::min(request->end_column, column_count) : column_count;
  // Later columns begin at first_row again; the max keeps a negative start out of the sheet.
  for (; column < end_column; ++column, row = request->first_row) {
    for (row = std::max(row, 0); row < end_row; ++row) {
      if (find_cell_test_cell(request, row, column) >= 0) {
        request->found_row = row;
        request->found_column = column;
        return 0;
      }
    }
  }
  return 0;
}

// Prepares the request, folds the search text once and picks the direction: order 3 goes by
// columns, everything else by rows. An empty text gives ERROR_EOD, and one of 1000 or more bytes
// ERROR_OVERFLOW.
int data_sheet::find_cell(ds_find_s* request) {
  if (request == nullptr || request->text == nullptr || *request->text == 0) return ERROR_EOD;
  if (std::strlen(request->text) >= 1000) return ERROR_OVERFLOW;
  std::string folded;
  if (!request->case_sensitive) {
    folded = lowered(request->text);
    request->search_text = folded.c_str();
  } else {
    request->search_text = request->text;
  }
  if (request->end_row == 0) request->end_row = row_count;
  if (request->end_column == 0) request->end_column = column_count;
  request->match_start = request->match_end = request->matched = -1;
  // Both are cleared, so a search through this call begins at the start position and not behind an
  // earlier hit.
  request->found_row = request->found_column = -1;
  int result = request->order == 3 ? find_cell_by_columns(request) : find_cell_by_rows(request);
  // The pointer may refer to the local folded copy, which ends with this call, so it must not stay
  // in the request.
  request->search_text = nullptr;
  request->scratch = nullptr;
  return result;
}

// Returns the row of the first cell with exactly this name, or ERROR_EOD. From the bottom the rows
// are counted down: with 10 rows the first one tried is 9.
int data_sheet::find_named_cell_in_column(const char* name, int column, int from_bottom) {
  if (name == nullptr || column < 0 || column >= column_count) return ERROR_EOD;
  char found[1024];
  for (int i = 0; i < row_count; ++i) {
    int row = from_bottom ? row_count - 1 - i : i;
    if (get_cell_name(row, column, found, sizeof(found)) > 0 && std::strcmp(found, name) == 0) return row;
  }
  return ERROR_EOD;
}

// ---- Undo of structure edits.

int data_sheet::reinsert_rows(const ds_undo_s& record, const uint8_t* bytes) {
  // Takes back row_delete_rows: the saved map entries go in again at first_row. The width at the
  // time of deletion must still be the sheet's width, or the entries would land in the wrong
  // columns.
  int count = record.last_row - record.first_row;
  int width = record.last_column;
  if (count <= 0 || width != column_count || record.first_row > row_count ||
      record.size != uint32_t(count) * width * 4) {
    mb::internal("data_sheet::undo_cell_indices", 2, -1);
    return ERROR_CONDITION;
  }
  // First filled up, then cut to exactly the used positions, so that the insertion works on a map
  // without gaps or spare room.
  map.resize(std::max(map.size(), size_t(row_count) * column_count), -1);
  map.resize(size_t(row_count) * column_count);
  const int32_t* saved = reinterpret_cast<const int32_t*>(bytes);
  map.insert(map.begin() + size_t(record.first_row) * column_count, saved, saved + size_t(count) * width);
  row_count += count;
  map_used_count = row_count * column_count;
  change_flags |= 0x8 | 0x2;
  return 0;
}

int data_sheet::reinsert_columns(const ds_undo_s& record, const uint8_t* bytes) {
  // Takes back column_delete_columns. last_row holds the row count at the time of deletion and
  // must still match, since the saved entries are found by it.
  int count = record.last_column - record.first_column;
  if (count <= 0 || record.first_column > column_count || record.last_row != row_count ||
      record.size != uint32_t(count) * row_count * 4) {
    mb::internal("data_sheet::undo_cell_indices", 3, -1);
    return ERROR_CONDITION;
  }
  const int32_t* saved = reinterpret_cast<const int32_t*>(bytes);
  int wide = column_count + count;
  std::vector<int32_t> next(size_t(row_count) * wide, -1);
  for (int r = 0; r < row_count; ++r) {
    for (int c = 0; c < column_count; ++c) {
      int target = c < record.first_column ? c : c + count;
      next[size_t(r) * wide + target] = get_map_position(get_index_position(r, c));
    }
    // Entry r of saved column k lies at k * row_count + r: with 4 rows, row 2 of the second column
    // is entry 6.
    for (int k = 0; k < count; ++k) next[size_t(r) * wide + record.first_column + k] = saved[size_t(k) * row_count + r];
  }
  map.swap(next);
  // Changed only after the new map is in place, because the loop above reads the old positions at
  // the old width.
  column_count = wide;
  map_used_count = row_count * column_count;
  change_flags |= 0x4 | 0x2;
  return 0;
}

int data_sheet::undo_cell_indices(const ds_undo_s& record, const uint8_t* bytes) {
  // The bits under 0xFF0000 choose the action, so 0x50003 is handled as 0x50000. Deleted rows and
  // columns are put back, inserted ones are deleted, and 0x20000 writes a run of entries over the
  // present ones.
  switch (record.type & 0xFF0000u) {
    case 0:
      return 0;
    case 0x20000: {
      // Worked out in 64 bits and checked against the sheet before anything is written. Row 2,
      // column 3 in a sheet of 5 columns is position 13.
      int64_t start = int64_t(record.first_row) * column_count + record.first_column;
      size_t n = record.size / 4;
      if (start < 0 || start + int64_t(n) > int64_t(row_count) * column_count) {
        mb::internal("data_sheet::undo_cell_indices", 4, -1);
        return ERROR_CONDITION;
      }
      if (map.size() < size_t(start) + n) map.resize(start + n, -1);
      std::memcpy(map.data() + start, bytes, n * 4);
      change_flags |= 0x2;
      return 0;
    }
    case 0x30000:
      return reinsert_rows(record, bytes);
    case 0x40000:
      return reinsert_columns(record, bytes);
    case 0x50000:
      change_flags |= 0x8 | 0x2;
      // Runs the ordinary deletion, with its notices and, where is_ok_to_add_undo_action allows
      // it, undo records of its own.
      return row_delete_rows(record.first_row, record.last_row);
    case 0x60000:
      change_flags |= 0x4 | 0x2;
      return column_delete_columns(record.first_column, record.last_column);
    default:
      mb::internal("data_sheet::undo_cell_indices", 1, -1);
      return ERROR_CONDITION;
  }
}

int data_sheet::undo_row_record(const ds_undo_s& record, const uint8_t* bytes) {
  // Only the 0x30000 kind brings back row records, those saved by row_delete_rows. The other kinds
  // are reported through mb::internal and change nothing.
  switch (record.type & 0xFF0000u) {
    case 0x30000: {
      int count = record.last_row - record.first_row;
      // The size must match the row count exactly, as the bytes are read as that many records. If
      // the sheet has no row array, there is nothing to restore and the step succeeds.
      if (count <= 0 || record.size != uint32_t(count) * sizeof(ds_row_s)) return ERROR_CONDITION;
      if (!row_array_on) return 0;
      const ds_row_s* saved = reinterpret_cast<const ds_row_s*>(bytes);
      // Limited to the array's end, since the array may be shorter than first_row.
      size_t at = std::min<size_t>(record.first_row, rows.size());
      rows.insert(rows.begin() + at, saved, saved + count);
      change_flags |= 0x8;
      return 0;
    }
    case 0x20000:
      mb::internal("data_sheet::undo_row_record", 1, -1);
      return ERROR_CONDITION;
    case 0x40000:
      mb::internal("data_sheet::undo_col_record", 2, -1);
      return ERROR_CONDITION;
    case 0x50000:
      mb::internal("data_sheet::undo_row_record", 3, -1);
      return 0;
    case 0x60000:
      mb::internal("data_sheet::undo_col_record", 4, -1);
      return ERROR_CONDITION;
    default:
      mb::internal("data_sheet::undo_cell_indices", 5, -1);
      return ERROR_CONDITION;
  }
}
