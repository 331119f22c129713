// The grid's side of its headings: making and wiring the heading windows,
// their commands (sort, resize drags with their undo steps), column heading
// texts, column flags and the column defaults that new and existing cells
// of a column take.
#include <algorithm>
#include <cstring>
#include <vector>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Dialog/grid/grid_undo_step.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Dialog/grid/heading_controls.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// A cell's flags under its column's default flags: the default's display
// type replaces the cell's when it names one, and the other default bits are
// added, so a cell keeps its protection and state.
uint32_t flags_under_default(uint32_t cell, uint32_t defaults) {
  uint32_t type = defaults & DS_CF_DISPLAY_TYPE_MASK;
  if (type == 0) type = cell & DS_CF_DISPLAY_TYPE_MASK;
  // Other bits are only ever added here: a bit already set in the cell stays set even when the
  // column's defaults no longer carry it.
  return (cell & ~DS_CF_DISPLAY_TYPE_MASK) | (defaults & ~DS_CF_DISPLAY_TYPE_MASK) | type;
}

}  // namespace

// Columns up to `column` exist and the sheet keeps a column array.
int data_control::ensure_column(int column) {
  // Inserts just the missing columns at the right end: with 3 columns and column 5 asked for,
  // insert_columns(3, 3) brings the count to 6.
  int result = 0;
  if (sheet->column_count < column + 1 && (result = insert_columns(sheet->column_count, column + 1 - sheet->column_count)) < 0)
    return result;
  // Callers index column_store() straight after this, so success has to mean that the array exists
  // as well as the columns.
  if (!sheet->has_column_array() && (result = sheet->column_array_alloc(0)) < 0) return result;
  return 0;
}

// Stores the defaults in the column's record, growing the sheet if needed. With
// DC_COL_DEFAULTS_APPLY it also writes them into the column's existing cells as one undo step. The
// number in an ERROR_PARAMETER result is the position of the bad argument.
int data_control::set_column_defaults(int column, const ds_col_style_s* defaults, int flags) {
  if (column < 0 || column >= DC_MAX_COLUMNS) {
    mb::internal("data_control::set_column_defaults", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  if (!defaults) return ERROR_PARAMETER | 2;
  // Checked before the sheet grows. The product is formed in 64 bits so that a large column times
  // a large row count can't overflow, and a sheet with no rows counts as having one.
  if (int64_t(column + 1) * std::max(sheet->row_count, 1) > DC_MAX_CELLS) return ERROR_PARAMETER | 1;
  int result = ensure_column(column);
  if (result < 0) return result;

  // The reference is taken after ensure_column, because inserting columns can move the elements of
  // the vector.
  ds_column_s& record = sheet->column_store()[static_cast<size_t>(column)];
  // Just the low 8 bits of the flags are kept in the record; bits above them are dropped.
  record.cell_defaults = static_cast<uint8_t>(defaults->flags & 0xFF);
  record.cell_flags = defaults->cell_flags;
  record.cell_control_data = defaults->cell_data;
  record.cell_style_index = defaults->style_index;
  // Keeps the memcpy below from reading past the end of defaults->more if either structure changes
  // size.
  static_assert(sizeof record.spare_d <= sizeof defaults->more);
  std::memcpy(record.spare_d, defaults->more, sizeof record.spare_d);
  // Without the apply flag the work ends here: existing cells stay as they are and the window is
  // not updated.
  if (!(flags & DC_COL_DEFAULTS_APPLY)) return 0;

  // The record above took every default, but existing cells take just the kinds whose bits are set
  // in defaults->flags.
  uint32_t which = defaults->flags & (DS_COL_DEFAULT_FLAGS | DS_COL_DEFAULT_DATA | DS_COL_DEFAULT_STYLE);
  if (which != 0 && sheet->row_count > 0) {
    // The step lives until the end of this block, so it is also ended when a failing row returns
    // from inside the loop.
    grid_undo_step step(sheet, 0x20000);
    for (int row = 0; row < sheet->row_count; ++row) {
      // The whole record is read, changed in part and written back, so fields that no default
      // names go back as they were read.
      ds_cell_s cell{};
      if ((result = sheet->get_cell_record(row, column, &cell)) < 0) return result;
      if (which & DS_COL_DEFAULT_FLAGS) cell.flags = flags_under_default(cell.flags, defaults->cell_flags);
      if (which & DS_COL_DEFAULT_DATA) cell.control_data = defaults->cell_data;
      if (which & DS_COL_DEFAULT_STYLE) cell.style_index = defaults->style_index;
      if ((result = sheet->replace_cells(row, column, &cell, 1, 1)) < 0) return result;
    }
    // New flags can turn cells into radio buttons or back, so the group list has to be rebuilt;
    // key_char_message does that before it uses the list.
    radio_groups_dirty = 1;
  }
  if (!(flags & DC_COL_DEFAULTS_NO_UPDATE)) update_window(0, 1);
  return 0;
}

// The caller must supply one word for each column of the sheet, as no length is passed. The
// DS_CC_RESERVED bits belong to the record and are kept whatever the caller sends. Without a
// column array nothing is made and ERROR_EOD is returned.
int data_control::set_column_flags(const uint32_t* flags) {
  if (!sheet->has_column_array()) return ERROR_EOD;
  std::vector<ds_column_s>& columns = sheet->column_store();
  // Bounded by both the column count and the array size, which need not be equal.
  for (int c = 0; c < sheet->column_count && c < static_cast<int>(columns.size()); ++c)
    columns[c].flags = (columns[c].flags & DS_CC_RESERVED) | (flags[c] & ~DS_CC_RESERVED);
  column_heading_refresh_array();
  return 0;
}

// Tells an existing heading window that the column records changed. With no window or no column
// array there is nothing to tell, and that still counts as success.
int data_control::column_heading_refresh_array() {
  if (column_header_window && sheet->has_column_array()) SendMessageA(column_header_window, 3073, 0, 0);
  return 0;
}

// ---- The heading windows ----

namespace {

// These child ids come back in the low word of the command messages' wparam, where command_message
// uses them to route each heading's commands.
constexpr int COLUMN_HEADING_ID = 0x8101, ROW_HEADING_ID = 0x8102, CORNER_ID = 0x8103;

// What a drag started from: one drag at a time in the process.
struct heading_drag_memory {
  // The size in pixels and the size spec as they were at phase 2. The record itself already holds
  // the new pixel size when the drag ends, so the undo record needs these for the old one.
  int pixels = 0;
  uint32_t pvalue = 0;
  // Set by row_drag when the dragged row is among the frozen ones; column drags leave it false.
  bool frozen = false;
} drag_memory;

// The window starts as 1 by 1 at the origin; size_update_viewport_size gives it its real place
// afterwards. For a child window the menu argument carries the id. Returns null on failure, with
// the reason left in GetLastError.
HWND make_heading(HWND grid, const char* class_name, const char* title, DWORD style, int id) {
  return CreateWindowExA(0, class_name, title, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 1, 1, grid,
                         reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}

}  // namespace

// Hands the headings pointers to the grid's live caret and selection fields, so they can read
// current values without a copy being sent on each change. The link is a member, so the returned
// address stays valid as long as the grid does.
dc_header_link_s* data_control::header_link() {
  heading_link = dc_header_link_s{&legend_highlight, &caret_row, &caret_column, &select_kind, &select_mode, &selection};
  return &heading_link;
}

// Makes and wires the column heading on the first call; later calls just have the existing window
// take up the changed records. Both paths end by measuring the sheet width again.
int data_control::set_column_headings() {
  if (column_header_window) {
    if (sheet->has_column_array()) SendMessageA(column_header_window, 3073, 0, 0);
  } else {
    // Keeps the grid's own painting from drawing over the heading windows, which are its children.
    SetWindowLongPtrA(hwnd, GWL_STYLE, GetWindowLongPtrA(hwnd, GWL_STYLE) | WS_CLIPCHILDREN);
    // 0x4000 is in both styles. A grid in a dialog loses the 0x8000 bit unless
    // DC_RULERS_DISPLAY_FLAT is set; outside a dialog the style is 0xC000.
    DWORD style = (!in_dialog() || (grid_flags & DC_RULERS_DISPLAY_FLAT)) ? 0xC000 : 0x4000;
    column_header_window = make_heading(hwnd, "column_control", "Heading", style, COLUMN_HEADING_ID);
    if (!column_header_window) {
      // Read before mb::internal, whose own work could replace the thread's last error.
      DWORD error = GetLastError();
      mb::internal("data_control::set_column_headings", 1, static_cast<int>(error));
      // Cut to 16 bits so that the system's error number can't spill into the bits of
      // ERROR_WINDOWS_API.
      return ERROR_WINDOWS_API | static_cast<int>(error & 0xFFFF);
    }
    if (in_dialog()) SendMessageA(column_header_window, 3095, 0, 0x10000);
    else SendMessageA(column_header_window, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    SendMessageA(column_header_window, 3093, 0, reinterpret_cast<LPARAM>(header_link()));
    // The array is made before its address goes to the heading. That address is the vector's own,
    // not its first element's, so it stays good when columns are inserted and the elements move.
    if (!sheet->has_column_array()) sheet->column_array_alloc(0);
    SendMessageA(column_header_window, 3085, 0, reinterpret_cast<LPARAM>(&sheet->column_store()));
    size_update_viewport_size();
    SendMessageA(column_header_window, 3073, 0, 0);
  }
  measure_sheet_width(!is_paint_lockout());
  return 0;
}

// The row heading and the corner are made independently. If the corner fails, the row heading
// stays, and a later call skips it and tries the corner again.
int data_control::set_row_headings() {
  bool made = false;
  if (!row_header_window) {
    row_header_window = make_heading(hwnd, "row_control", "Row", 0xC000, ROW_HEADING_ID);
    if (!row_header_window) {
      DWORD error = GetLastError();
      mb::internal("data_control::set_row_headings", 1, static_cast<int>(error));
      return ERROR_WINDOWS_API | static_cast<int>(error & 0xFFFF);
    }
    made = true;
    row_paint_list_made = true;
    SendMessageA(row_header_window, 3088, 0, reinterpret_cast<LPARAM>(&row_paint_list));
    SendMessageA(row_header_window, 3094, 0, reinterpret_cast<LPARAM>(header_link()));
    // The row array has to exist and its positions have to be worked out before the heading is
    // given the rows to draw from.
    if (!sheet->has_row_array()) row_initialize(0, sheet->row_count);
    sheet->row_update_positions();
    SendMessageA(row_header_window, 3090, 0, reinterpret_cast<LPARAM>(&sheet->row_store()));
  }
  if (!corner_window) {
    corner_window = make_heading(hwnd, "corner_control", "Corner", 0xC000, CORNER_ID);
    if (!corner_window) {
      DWORD error = GetLastError();
      mb::internal("data_control::set_row_headings", 2, static_cast<int>(error));
      return ERROR_WINDOWS_API | static_cast<int>(error & 0xFFFF);
    }
    if (in_dialog()) SendMessageA(corner_window, 3084, 0, 0x10000);
    size_update_viewport_size();
  } else if (made) {
    // The corner was already there but the row heading is new, so the layout still has to make
    // room for it.
    size_update_viewport_size();
  }
  update_dirty_row_fields();
  update_legends(0);
  return 0;
}

// Bit 1 asks for the column headings and bit 2 for the row headings and corner; 0 means both. The
// first failure ends the call, so a failing column heading leaves the row headings alone.
int data_control::refresh_headings(uint32_t which) {
  if (which == 0) which = 3;
  int result = 0;
  if ((which & 1) && (result = set_column_headings()) < 0) return result;
  if ((which & 2) && (result = set_row_headings()) < 0) return result;
  size_update_viewport_size();
  return 0;
}

// The low word is the number of texts and the high word holds flags for those columns: 0x00200003
// sets three texts and gives the three columns flags 0x20. Missing columns are inserted and the
// heading window is made if there is none.
int data_control::set_column_heading_text(uint32_t count_and_flags, const char* const* texts) {
  const int n = static_cast<int>(count_and_flags & 0xFFFF);
  if (n > 0x8000) {
    mb::internal("data_control::set_column_heading_text", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  if (n > 0 && !texts) {
    mb::internal("data_control::set_column_heading_text", 2, -1);
    return ERROR_PARAMETER | 2;
  }
  // All pointers are checked before the sheet is touched, so a null entry leaves columns and texts
  // unchanged.
  for (int j = 0; j < n; ++j)
    if (!texts[j]) {
      mb::internal("data_control::set_column_heading_text", 2, -1);
      return ERROR_PARAMETER | 2;
    }
  int result = 0;
  if (n > 0 && (result = ensure_column(n - 1)) < 0) return result;
  // Needed when the count is 0: ensure_column is skipped then, but column_store() is still used
  // below.
  if (!sheet->has_column_array() && (result = sheet->column_array_alloc(0)) < 0) return result;
  std::vector<ds_column_s>& columns = sheet->column_store();
  for (int j = 0; j < n && j < static_cast<int>(columns.size()); ++j) {
    ds_column_s& column = columns[static_cast<size_t>(j)];
    // Texts are cut at 255 bytes, which leaves room for the terminating zero written at
    // name[length].
    size_t length = strnlen(texts[j], 255);
    std::memcpy(column.name, texts[j], length);
    column.name[length] = 0;
    // A high word of 0 leaves the flags as they are, so flags can't be cleared through this call.
    if (count_and_flags > 0xFFFF) column.flags = count_and_flags >> 16;
  }
  return set_column_headings();
}

// Routes child window commands by id: both headings share column_message_processor, the corner is
// served here, and the edit control has its own handler. Other ids return NOT_HANDLED.
LRESULT data_control::command_message(wm_packet_s* p) {
  const int id = static_cast<int>(p->wparam & 0xFFFF);
  if (id == COLUMN_HEADING_ID || id == ROW_HEADING_ID) return column_message_processor(p);
  if (id == CORNER_ID) {
    const int code = static_cast<int>((p->wparam >> 16) & 0xFFFF);
    if (code == 0 || code == 4) {
      // An open edit control is closed before the selection changes or the menu opens, and the
      // focus comes back to the grid so that keys reach it.
      if (edit_window) edit_control_destroy();
      if (GetFocus() != hwnd) SetFocus(hwnd);
    }
    if (code == 0) return select_all_toggle();
    if (code == 4) return corner_popup_menu();
    return 0;
  }
  // The sender is compared with the current edit window, so a command with this id from another
  // window is not taken for it.
  if (id == 0x8105 && edit_window && reinterpret_cast<HWND>(p->lparam) == edit_window)
    return edit_control_command_message(p->wparam);
  return NOT_HANDLED;
}

// The high word of wparam is the command: 0 selects, 1 sorts, 2 to 4 are the start, move and end
// of a resize drag, and 6 opens a popup menu. The low word tells rows from columns.
int data_control::column_message_processor(wm_packet_s* p) {
  const int command = static_cast<int>((p->wparam >> 16) & 0xFFFF);
  const bool rows = (p->wparam & 0xFFFF) == ROW_HEADING_ID;
  // Commands that begin something close the editor and take the focus. Drag moves and ends, 3 and
  // 4, don't need it, as the start of the drag did it.
  if (command == 0 || command == 1 || command == 2 || command == 6) {
    if (edit_window) edit_control_destroy();
    if (GetFocus() != hwnd) SetFocus(hwnd);
  }
  const auto value = static_cast<int64_t>(p->lparam);
  switch (command) {
    case 0: return rows ? select_row_toggle(static_cast<int>(value)) : select_column_toggle(static_cast<int>(value));
    case 1:
      if (rows) return 0;
      // The column is the low word and bit 16 is the sort direction argument: 0x10002 calls
      // column_sort(2, 1).
      column_sort(static_cast<int>(value & 0xFFFF), static_cast<int>((value >> 16) & 1));
      notify_parent(DCN_SORT_CHANGE, -1);
      return 0;
    case 2:
    case 3:
    case 4:
    case 5:
      // The command goes back into the high word because the drag functions take their phase from
      // there; command 5 is accepted and ignored.
      if (rows) return command == 5 ? 0 : row_drag(static_cast<uint64_t>(command) << 16, value);
      return command == 5 ? 0 : heading_drag(static_cast<uint64_t>(command) << 16, value);
    case 6:
      if (rows) return row_popup_menu(static_cast<int>(value));
      // 0x80000000 stands for no column. It is tested in 64 bits, where it is a positive number,
      // before the value is narrowed to int.
      return heading_popup(value == 0x80000000LL ? -1 : static_cast<int>(value));
    default: return 0;
  }
}

int data_control::heading_drag(uint64_t wparam, int64_t lparam) {
  const int phase = static_cast<int>((wparam >> 16) & 0xFFFF), column = static_cast<int>(lparam & 0xFFFF);
  if (!sheet->has_column_array() || column >= static_cast<int>(sheet->column_store().size())) return 0;
  ds_column_s& record = sheet->column_store()[static_cast<size_t>(column)];
  if (phase == 2) {
    drag_memory = heading_drag_memory{record.width, record.width_spec, false};
    return 0;
  }
  if (phase == 3) {
    if (column_header_window) {
      static std::vector<ds_column_s> copy;
      copy.resize(static_cast<size_t>(sheet->column_count));
      SendMessageA(column_header_window, 3077, static_cast<WPARAM>(sheet->column_count), reinterpret_cast<LPARAM>(copy.data()));
    }
    update_window(0, 0);
    return 0;
  }
  if (phase != 4) return 0;
  if (sheet->is_ok_to_add_undo_action()) {
    sheet->transaction_open(0);
    sheet->undo_add_select_state(0x70000);
    // Holds old and new size together: column, old spec, old pixels, new pixels, new spec, flags.
    // Slot 4 is filled in below, once the spec is converted.
    int32_t words[7] = {column, static_cast<int32_t>(drag_memory.pvalue), drag_memory.pixels, record.width, 0,
                        static_cast<int32_t>(record.flags), 0};
    // The value passed in tells pixels_to_pvalue which unit to convert to, and the result replaces
    // it. A column that had no spec is taken as pixels.
    unsigned long spec = drag_memory.pvalue ? drag_memory.pvalue : PT_PX;
    pixels_to_pvalue(record.width, &spec);
    words[4] = static_cast<int32_t>(spec);
    ds_undo_s undo{};
    undo.type = 0x70006;
    undo.first_column = undo.last_column = column;
    undo.size = sizeof words;
    int result = sheet->undo_add_record(&undo, words);
    notify_parent(DCN_SIZE_CHANGE, -1);
    sheet->transaction_close();
    // Tested after transaction_close, so a failed undo record doesn't leave the transaction open.
    if (result < 0) return result;
  }
  unsigned long spec = record.width_spec ? record.width_spec : PT_PX;
  pixels_to_pvalue(record.width, &spec);
  record.width_spec = static_cast<uint32_t>(spec);
  // The new width and spec are already in the record here, so the positions and the sheet width
  // below are worked out from them.
  sheet->mark_auto_cells_as_dirty(column);
  sheet->calculate_col_positions();
  measure_sheet_width(1);
  update_dirty_row_fields();
  update_window(0, 0);
  notify_parent(DCN_COL_LEGEND_CHANGE, -1);
  return 0;
}

// The row counterpart of heading_drag, with the same phases. Dragging a frozen row also changes
// the height of the frozen area, so that is worked out again during the move.
int data_control::row_drag(uint64_t wparam, int64_t lparam) {
  const int phase = static_cast<int>((wparam >> 16) & 0xFFFF), row = static_cast<int>(lparam & 0xFFFF);
  if (!sheet->has_row_array() || row >= static_cast<int>(sheet->row_store().size())) return 0;
  ds_row_s& record = sheet->row_store()[static_cast<size_t>(row)];
  if (phase == 2) {
    // With 2 frozen rows, rows 0 and 1 count as frozen and row 2 does not.
    drag_memory = heading_drag_memory{record.height, record.height_spec, row < frozen_rows};
  } else if (phase == 3) {
    if (drag_memory.frozen) {
      sheet->row_update_positions();
      int y = 0;
      // The top of the first row below the frozen ones is the frozen rows' total height: rows of
      // 20 and 30 pixels put row 2 at 50.
      if (frozen_rows < sheet->row_count) sheet->get_row_top_y_position(frozen_rows, &y);
      frozen_height = y;
    }
    update_window(0, 0);
    if (drag_memory.frozen && row_header_window) {
      SendMessageA(row_header_window, 3086, static_cast<WPARAM>(frozen_rows), frozen_height);
      SendMessageA(row_header_window, 3092, static_cast<WPARAM>(viewport.v_position), viewport.top_row);
    }
  } else if (phase == 4) {
    // Converted before the undo record is built, as that record stores the new spec next to the
    // old one. The row itself takes the spec further down.
    unsigned long spec = record.height_spec ? record.height_spec : PT_PX;
    pixels_to_pvalue(record.height, &spec);
    if (sheet->is_ok_to_add_undo_action()) {
      sheet->transaction_open(0);
      sheet->undo_add_select_state(0x70000);
      struct {
        int32_t row;
        uint32_t height_spec;
        uint16_t height, spare;
        uint32_t flags;
        uint32_t new_spec, new_height, spare_b;
      } saved{row, drag_memory.pvalue, static_cast<uint16_t>(drag_memory.pixels), 0, record.flags,
              static_cast<uint32_t>(spec), record.height, 0};
      ds_undo_s undo{};
      undo.type = 0x70009;
      undo.first_row = undo.last_row = row;
      undo.size = sizeof saved;
      int result = sheet->undo_add_record(&undo, &saved);
      notify_parent(DCN_SIZE_CHANGE, -1);
      sheet->transaction_close();
      if (result < 0) return result;
    }
    record.height_spec = static_cast<uint32_t>(spec);
    sheet->row_update_positions();
    notify_parent(DCN_ROW_LEGEND_CHANGE, -1);
    drag_memory.frozen = false;
  }
  update_window(0, 0);
  update_legends(0);
  return 0;
}
