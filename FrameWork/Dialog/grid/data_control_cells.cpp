// The grid operations that replace cell records in blocks: clearing the
// selection, cloning rows or a region, merging and splitting a run of cells,
// caller records written in place, and one cell's text or display type.
// Each change goes through data_sheet::replace_cells and, with undo on,
// forms one undo step.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Dialog/grid/grid_undo_step.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"

using namespace win;

namespace {

// Changes cells by building whole ds_cell_s records and handing them to the sheet. The methods
// read the present record, alter a few fields and write it back, so what they don't touch (style,
// flags, attributes) survives. Texts that a record points to are held in local strings until the
// replace call has returned. Methods that write several blocks keep a grid_undo_step open across
// them, and most end by updating the window. Merging and splitting mirror each other through
// span_across and the DS_CF_NON_CELL flag.
bool is_object_type(uint32_t flags) {
  uint32_t type = flags & DS_CF_DISPLAY_TYPE_MASK;
  return type == DS_CF_DISPLAY_LISTBOX || type == DS_CF_DISPLAY_IMAGE || type == DS_CF_DISPLAY_HTML;
}


}  // namespace

// Fills work with cleared versions of count cells that follow each other by position, running on
// into the next row where needed. Positions without a record are marked with DS_CF_EMPTY_REQUEST
// so that replace_block can leave them out. Style, type and attributes stay as read. Returns 1 if
// at least one cell was set to "0".
int data_control::clear_create_empty_cells(std::vector<ds_cell_s>& work, int count, int row, int column) {
  work.assign(static_cast<size_t>(count), ds_cell_s{});
  int made_zero = 0;
  for (int i = 0; i < count; ++i) {
    int position = sheet->get_index_position(row, column) + i;
    ds_cell_s& cell = work[static_cast<size_t>(i)];
    if (sheet->is_null_position(position)) {
      cell.flags = DS_CF_EMPTY_REQUEST;
      continue;
    }
    if (sheet->get_cell_record(position, &cell) < 0) {
      cell = ds_cell_s{};
      continue;
    }
    uint32_t type = cell.flags & DS_CF_DISPLAY_TYPE_MASK;
    // Check boxes and radio buttons are cleared to "0", which is_on in the painting code reads as
    // off. The test relies on their type values forming one unbroken range.
    if (type >= DS_CF_DISPLAY_CHECKBOX && type <= DS_CF_DISPLAY_RADIO_AUTO) {
      cell.text = const_cast<char*>("0");
      cell.text_length = 1;
      // List-box cells keep their text; the other types lose it.
      made_zero = 1;
    } else if (type != DS_CF_DISPLAY_LISTBOX) {
      cell.text = nullptr;
      cell.text_length = 0;
    }
  }
  return made_zero;
}

// Clears count cells from one start cell on. With to_empty set, blank records overwrite
// everything, style and type included; otherwise only the contents go. A start outside the sheet
// or a count of 0 does nothing and counts as success.
int data_control::replace_block(int row, int column, int count, int to_empty, std::vector<ds_cell_s>& work) {
  if (count <= 0 || !sheet->is_in_sheet_scope(row, column)) return 0;
  if (to_empty) work.assign(static_cast<size_t>(count), ds_cell_s{});
  else clear_create_empty_cells(work, count, row, column);
  if (!to_empty) {
    // Cells without a record stay without: write the runs between them.
    int start = -1;
    for (int i = 0; i <= count; ++i) {
      // The pass with i equal to count closes the last run, and testing it first keeps the vector
      // from being read past its end. With five cells and no record at index 2, the runs are 0 to
      // 1 and 3 to 4.
      bool empty = i == count || work[static_cast<size_t>(i)].flags == DS_CF_EMPTY_REQUEST;
      if (!empty && start < 0) start = i;
      if (empty && start >= 0) {
        int position = sheet->get_index_position(row, column) + start;
        // A run may begin in a later row than the block: with 10 columns, a block at row 2, column
        // 8 and a run starting at 3 give position 31, which is row 3, column 1.
        int result = sheet->replace_cells(position / sheet->column_count, position % sheet->column_count,
                                          work.data() + start, i - start, 0);
        if (result < 0) return result;
        start = -1;
      }
    }
    return 0;
  }
  return sheet->replace_cells(row, column, work.data(), count, 0);
}

// Clears whatever is selected, or the caret cell when nothing is. Protection is checked before
// anything changes. Neighbouring rows or cells are joined into blocks to keep the number of
// replace calls low, and the first failing block stops the work while earlier ones stay cleared.
int data_control::clear_cells(int to_empty) {
  int result = check_protected_status(0, nullptr);
  if (result < 0) return result;
  close_dropped_combo();
  std::vector<ds_cell_s> work;
  if (select_kind > DS_SELECT_ALL) {
    mb::internal("data_control::clear_cells", 1, -1);
    return ERROR_CONDITION;
  }
  grid_undo_step step(sheet, 0x20000);
  int columns = sheet->column_count;
  switch (select_kind) {
    case DS_SELECT_ROWS: {
      std::vector<int> rows;
      rows_in_selection(rows);
      size_t i = rows.size();
      // Works from the last row to the first and joins rows that follow each other: rows 2, 3, 4
      // and 7 give a block for 7 and then one for 2 to 4. Joining relies on rows in ascending
      // order.
      while (i > 0 && result >= 0) {
        size_t last = i - 1, first = last;
        while (first > 0 && rows[first - 1] == rows[first] - 1) --first;
        if (rows[first] >= 0 && rows[last] < sheet->row_count)
          result = replace_block(rows[first], 0, (rows[last] - rows[first] + 1) * columns, to_empty, work);
        i = first;
      }
      break;
    }
    case DS_SELECT_REGION: {
      for (size_t i = 0; i < selection.size() && result >= 0;) {
        size_t j = i;
        // Only entries that stand next to each other in the selection, in one row with rising
        // columns, are joined.
        while (j + 1 < selection.size() && selection[j + 1].row == selection[i].row &&
               selection[j + 1].column == selection[j].column + 1)
          ++j;
        result = replace_block(selection[i].row, selection[i].column, static_cast<int>(j - i + 1), to_empty, work);
        i = j + 1;
      }
      break;
    }
    case DS_SELECT_ALL:
      result = replace_block(0, 0, sheet->row_count * columns, to_empty, work);
      break;
    default:
      if (selection.empty()) {
        result = replace_block(caret_row, caret_column, 1, to_empty, work);
      } else {
        for (const ds_select_s& entry : selection) {
          // An entry with a negative column stands for its whole row.
          if (entry.column < 0) {
            result = replace_block(entry.row, 0, columns, to_empty, work);
          } else {
            result = replace_block(entry.row, entry.column, 1, to_empty, work);
          }
          if (result < 0) break;
        }
      }
      break;
  }
  update_window(0, 1);
  return result < 0 ? result : 0;
}

// Copies rows or a rectangle of cells to another place. All source cells are read into copies
// before the sheet is changed, so a target region may overlap its source. Row clones are inserted
// as new rows, while region clones overwrite the cells at the target.
int data_control::clone_cells(const dc_clone_s* request) {
  if (request->size != sizeof(dc_clone_s)) {
    mb::internal("data_control::clone_cells", 1, -1);
    return ERROR_PARAMETER;
  }
  uint32_t mode = request->flags & DC_CLONE_MODE_MASK;
  // Each broken rule has its own number, which shows up in the internal message: a row clone must
  // not name columns, and a region clone needs both counts.
  int step = 0;
  if (mode == DC_CLONE_ROWS && request->columns != 0) step = 2;
  else if (mode == DC_CLONE_COLUMNS && request->rows != 0) step = 3;
  else if (mode == DC_CLONE_REGION && (request->rows == 0 || request->columns == 0)) step = 4;
  else if (mode > DC_CLONE_REGION) step = 5;
  if (step) {
    mb::internal("data_control::clone_cells", step, -1);
    return ERROR_PARAMETER;
  }
  // A column clone places nothing (the request has no place for columns)
  // and answers as a clone that did. Its cells are not even copied: copies
  // of object cells that went nowhere would only be lost in the sheet.
  if (mode == DC_CLONE_COLUMNS) {
    radio_groups_dirty = 1;
    return 0;
  }
  int first_row = request->source_row, rows = request->rows;
  int first_column = mode == DC_CLONE_ROWS ? 0 : request->source_column;
  int columns = mode == DC_CLONE_ROWS ? sheet->column_count : request->columns;
  // The sums are made in 64 bits, so a large start plus a count can't wrap around and pass the
  // test.
  if (rows < 1 || columns < 1 || first_row < 0 || first_column < 0 || int64_t(first_row) + rows > sheet->row_count ||
      int64_t(first_column) + columns > sheet->column_count)
    return ERROR_RANGE;
  if (mode == DC_CLONE_REGION &&
      (request->target_row < 0 || request->target_column < 0 ||
       int64_t(request->target_row) + rows > sheet->row_count ||
       int64_t(request->target_column) + columns > sheet->column_count))
    return ERROR_RANGE;
  // A target equal to the row count is allowed and places the copies after the last row.
  if (mode == DC_CLONE_ROWS && (request->target_row < 0 || request->target_row > sheet->row_count))
    return ERROR_RANGE;

  // The copies, their texts held until the sheet has copied them.
  std::vector<ds_cell_s> copies(static_cast<size_t>(rows) * columns);
  // Two strings per cell, the text at 2 * i and the attributes at 2 * i + 1. The vector has its
  // full size from the start and must not grow later, because the records point into its strings.
  std::vector<std::string> texts(copies.size() * 2);
  bool objects = false;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      size_t i = static_cast<size_t>(r) * columns + c;
      ds_cell_s& cell = copies[i];
      if (sheet->is_null_position(first_row + r, first_column + c) ||
          sheet->get_cell_record(first_row + r, first_column + c, &cell) < 0) {
        cell = ds_cell_s{};
        continue;
      }
      if (cell.text) texts[2 * i] = cell.text;
      if (cell.attributes) texts[2 * i + 1] = cell.attributes;
      // A null text stays null and does not turn into an empty string.
      cell.text = cell.text ? texts[2 * i].data() : nullptr;
      cell.attributes = cell.attributes ? texts[2 * i + 1].data() : nullptr;
      if (request->flags & DC_CLONE_NO_COPY_DATA) {
        cell.text = nullptr;
        cell.text_length = 0;
      }
      if (request->flags & DC_CLONE_NO_COPY_ATTRIBUTES) cell.attributes = nullptr;
      if (request->flags & DC_CLONE_NO_STYLE) cell.style_index = 0;
      // An object cell gets a copy of its list, image or HTML object, so that changing the clone's
      // object leaves the source's alone. The new index replaces the old one, and the dirty flag
      // leaves the cell for update_dirty_cells below.
      if (is_object_type(cell.flags) && (cell.control_data & DS_CD_OBJECT_FLAG)) {
        uint32_t copy = 0;
        if (sheet->object_copy(cell.control_data & DS_CD_OBJECT_INDEX_MASK, &copy) >= 0) {
          cell.control_data = (cell.control_data & DS_CD_OBJECT_CONTROL_MASK) | (copy & DS_CD_OBJECT_INDEX_MASK);
          cell.flags |= DS_CF_DIRTY;
          objects = true;
        }
      }
    }
  }
  int result = 0;
  if (mode == DC_CLONE_ROWS) {
    grid_undo_step step_(sheet, 0x20000, false);
    result = insert_row(request->target_row, copies.data(), static_cast<int>(copies.size()));
    if (result >= 0 && (request->flags & DC_CLONE_ROW_HEIGHT) && sheet->has_row_array()) {
      auto& store = sheet->row_store();
      for (int j = 0; j < rows; ++j) {
        size_t from = static_cast<size_t>(first_row + j), to = static_cast<size_t>(request->target_row + j);
        if (from < store.size() && to < store.size()) {
          store[to].height = store[from].height;
          store[to].height_spec = store[from].height_spec;
        }
      }
      sheet->sheet_flags |= 8;
      sheet->row_update_positions();
    }
  } else {
    grid_undo_step step_(sheet, 0x20000, (request->flags & DC_CLONE_NO_UNDO) == 0);
    uint32_t flags = (request->flags & DC_CLONE_NO_UNDO) ? 2 : 0;
    // Written row by row, because the cells of a region narrower than the sheet do not follow each
    // other by position.
    for (int r = 0; r < rows && result >= 0; ++r)
      result = sheet->replace_cells(request->target_row + r, request->target_column,
                                    copies.data() + static_cast<size_t>(r) * columns, columns, flags);
  }
  if (objects) update_dirty_cells();
  radio_groups_dirty = 1;
  update_window(0);
  return result < 0 ? result : 0;
}

int data_control::merge_region(wm_packet_s* p) {
  auto* a = reinterpret_cast<const POINT*>(p->wparam);
  // A POINT has the column in x and the row in y, so the two are swapped when building the
  // row-first selection entry.
  auto* b = reinterpret_cast<const POINT*>(p->lparam);
  ds_select_s start{}, end{};
  if (a && b) {
    start = {a->y, a->x};
    end = {b->y, b->x};
  } else {
    // Without two points the merge takes the first and last entries of a region selection; other
    // kinds of selection are refused.
    if (select_kind != DS_SELECT_REGION || selection.empty()) return ERROR_SOFT | 1;
    start = selection.front();
    end = selection.back();
  }
  return merge_region(&start, &end);
}

// Joins cells of one row into the first of them, which takes the combined text and a span over the
// rest. The style, type and attributes of the first cell are the ones that remain. The span is
// stored in one byte, hence the limit of 255.
int data_control::merge_region(const ds_select_s* start, const ds_select_s* end) {
  if (start->row != end->row || start->column > end->column) return ERROR_SOFT | 2;
  if (int64_t(end->column) - start->column > 255) return ERROR_SOFT | 3;
  if (!sheet->is_in_sheet_scope(start->row, start->column) || !sheet->is_in_sheet_scope(end->row, end->column))
    return ERROR_SOFT | 2;
  ds_cell_s last{};
  int result = sheet->get_cell_record(end->row, end->column, &last);
  // Codes from 0xC0000000 up end the merge; a milder failure is taken as an end cell without a
  // span.
  if (result < 0 && static_cast<uint32_t>(result) >= 0xC0000000u) return result;
  // If the end cell is itself merged, its covered cells are taken in too: merging columns 2 to 4
  // where cell 4 spans 2 more ends at column 6. The limit is therefore tested again below.
  int end_column = std::min(end->column + (result >= 0 ? last.span_across : 0), sheet->column_count - 1);
  if (end_column - start->column > 255) return ERROR_SOFT | 3;
  if (end_column == start->column) return ERROR_SOFT | 4;
  int row = start->row;
  // The undo step is asked for only when the sheet can take one now and no transaction is open.
  grid_undo_step step(sheet, 0x20000, sheet->is_ok_to_add_undo_action() && !sheet->is_transaction_open());
  std::string joined;
  for (int c = start->column; c <= end_column; ++c) {
    const char* text = sheet->get_cell_text(row, c);
    if (!text || !*text) continue;
    // Empty cells are passed over and one space is put between texts unless one is there already,
    // so "a", "" and "b" give "a b".
    if (!joined.empty() && joined.back() != ' ') joined += ' ';
    joined += text;
  }
  ds_cell_s first{};
  if (sheet->is_null_position(row, start->column) || sheet->get_cell_record(row, start->column, &first) < 0)
    first = ds_cell_s{};
  std::string attributes = first.attributes ? first.attributes : "";
  first.text = joined.empty() ? nullptr : joined.data();
  first.text_length = static_cast<uint32_t>(joined.size());
  first.attributes = attributes.empty() ? nullptr : attributes.data();
  first.span_across = static_cast<uint8_t>(end_column - start->column);
  first.span_down = 0;
  if ((result = sheet->replace_cells(row, start->column, &first, 1, 0)) < 0) return result;
  // The covered cells become blank records marked DS_CF_NON_CELL, which paint_cell skips. There is
  // at least one, since a merge of a single column was refused above.
  std::vector<ds_cell_s> covered(static_cast<size_t>(end_column - start->column));
  for (ds_cell_s& cell : covered) {
    cell = ds_cell_s{};
    cell.flags = DS_CF_NON_CELL;
  }
  if ((result = sheet->replace_cells(row, start->column + 1, covered.data(), static_cast<int>(covered.size()), 1)) < 0)
    return result;
  radio_groups_dirty = 1;
  update_window(0);
  return 0;
}

int data_control::split_region(wm_packet_s* p) {
  auto* a = reinterpret_cast<const POINT*>(p->wparam);
  auto* b = reinterpret_cast<const POINT*>(p->lparam);
  ds_select_s start{}, end{};
  if (a && b) {
    start = {a->y, a->x};
    end = {b->y, b->x};
  } else if (!selection.empty() && select_kind != DS_SELECT_NONE) {
    start = selection.front();
    end = selection.back();
  } else {
    // With nothing selected, the caret cell is split.
    start = end = {caret_row, caret_column};
  }
  return split_region(&start, &end);
}

// Takes a merged cell apart again. Start and end must name the same cell, the one that holds the
// span. The covered cells become ordinary cells but do not get their former texts back: the joined
// text stays in the first cell.
int data_control::split_region(const ds_select_s* start, const ds_select_s* end) {
  if (start->row != end->row || start->column != end->column) return ERROR_SOFT | 2;
  int row = start->row, column = start->column;
  ds_cell_s cell{};
  // The tests run in this order so that the record is read only for a position that lies in the
  // sheet and has one.
  if (!sheet->is_in_sheet_scope(row, column) || sheet->is_null_position(row, column) ||
      sheet->get_cell_record(row, column, &cell) < 0 || cell.span_across == 0)
    return ERROR_SOFT | 1;
  int last = std::min(column + cell.span_across, sheet->column_count - 1);
  grid_undo_step step(sheet, 0x20000, sheet->is_ok_to_add_undo_action() && !sheet->is_transaction_open());
  for (int c = column; c <= last; ++c) {
    ds_cell_s record{};
    if (sheet->is_null_position(row, c) || sheet->get_cell_record(row, c, &record) < 0) continue;
    record.span_across = 0;
    record.span_down = 0;
    record.flags &= ~DS_CF_NON_CELL;
    // The 1 is the flag that update_cells sets for DC_UPDATE_AS_GIVEN, and merge_region uses it
    // for the covered cells as well.
    int result = sheet->replace_cells(row, c, &record, 1, 1);
    if (result < 0) return result;
  }
  radio_groups_dirty = 1;
  update_window(0);
  return 0;
}

// Writes records supplied by the caller, either as one run from the first position or one by one,
// each at its own. A count of 0 is valid even with null arrays. One by one, the first failure
// stops the loop, and the cells written before it stay changed.
int data_control::update_cells(wm_packet_s* p) {
  auto* request = reinterpret_cast<dc_update_cells_s*>(p->lparam);
  if (!request || request->size != sizeof(dc_update_cells_s) || request->count < 0 ||
      (request->count > 0 && (!request->positions || !request->records)))
    return ERROR_PARAMETER | 2;
  std::unique_ptr<grid_undo_step> step;
  if (!(request->flags & (DC_UPDATE_NO_SELECT_STATE | DC_UPDATE_NO_UNDO)))
    step = std::make_unique<grid_undo_step>(sheet, 0x20000);
  uint32_t flags = 0;
  if (request->flags & DC_UPDATE_AS_GIVEN) flags |= 1;
  // Set when the caller declines undo and also when the sheet has undo turned off.
  if ((request->flags & DC_UPDATE_NO_UNDO) || !sheet->is_undo_enabled()) flags |= 2;
  int result = 0;
  if (request->flags & DC_UPDATE_RUN) {
    if (request->count > 0)
      result = sheet->replace_cells(request->positions[0].row, request->positions[0].column, request->records,
                                    request->count, flags);
  } else {
    for (int i = 0; i < request->count && result >= 0; ++i)
      result = sheet->replace_cells(request->positions[i].row, request->positions[i].column, &request->records[i], 1,
                                    flags);
  }
  // Ends the undo step before the window is updated, so the step covers the cell changes alone.
  step.reset();
  if (!(request->flags & DC_UPDATE_NO_WINDOW)) update_window(0);
  return result < 0 ? result : 0;
}

// Replaces the text of one cell and keeps the rest of its record. A null text counts as empty. A
// cell without a record starts from a blank one, while a failure code from 0xC0000000 up is
// returned without a change.
int data_control::set_cell_text(int row, int column, const char* text) {
  if (!sheet->is_in_sheet_scope(row, column)) return ERROR_EOD;
  if (!text) text = "";
  ds_cell_s cell{};
  int result = sheet->is_null_position(row, column) ? 0 : sheet->get_cell_record(row, column, &cell);
  if (result < 0 && static_cast<uint32_t>(result) >= 0xC0000000u) return result;
  if (result < 0) cell = ds_cell_s{};
  // Kept in a local string, so the pointer in the record stays valid while the sheet replaces the
  // cell.
  std::string attributes = cell.attributes ? cell.attributes : "";
  // A text cell with automatic wrapping is marked dirty, since a new text may wrap differently.
  if ((cell.flags & DS_CF_DISPLAY_TYPE_MASK) == DS_CF_DISPLAY_TEXT && (cell.control_data & DS_CD_TEXT_WRAP_AUTO))
    cell.flags |= DS_CF_DIRTY;
  cell.text = const_cast<char*>(text);
  cell.text_length = static_cast<uint32_t>(std::strlen(text));
  cell.attributes = attributes.empty() ? nullptr : attributes.data();
  if ((result = sheet->replace_cells(row, column, &cell, 1, 0)) < 0) return result;
  if (in_dialog()) update_window(0, 0);
  return 0;
}

int data_control::set_cell_type(int row, int column, int type) {
  if (!sheet->is_in_sheet_scope(row, column)) return ERROR_EOD;
  ds_cell_s cell{};
  if (!sheet->is_null_position(row, column) && sheet->get_cell_record(row, column, &cell) < 0) cell = ds_cell_s{};
  std::string text = cell.text ? cell.text : "";
  std::string attributes = cell.attributes ? cell.attributes : "";
  // Only the display type changes: its low four bits are taken from the argument, and the other
  // flags stay.
  cell.flags = (cell.flags & ~DS_CF_DISPLAY_TYPE_MASK) | (static_cast<uint32_t>(type) & 0xF) | DS_CF_DIRTY;
  // An object type without attributes gets a record of empty comma-separated fields instead of
  // none.
  if (attributes.empty() && is_object_type(cell.flags)) attributes = ",,,,,,,,";
  cell.text = cell.text ? text.data() : nullptr;
  cell.attributes = attributes.empty() ? nullptr : attributes.data();
  int result = sheet->replace_cells(row, column, &cell, 1, 0);
  if (result < 0) return result;
  // While painting is locked, the cell is only marked dirty and the update is not run from here.
  if (paint_lock_count <= 0) update_dirty_cells();
  return 0;
}
