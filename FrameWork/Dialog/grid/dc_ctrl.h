// The client functions of the grid: each takes a dialog window and the
// grid's control id, sends one grid message and turns the answer into an
// int. Cell functions take the row before the column. The paint lock and
// the protection override hold a grid in a state for the length of a block.
#pragma once
#include <cstdint>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "Platform/win/win_defs.h"

class data_sheet;

class dc_ctrl {
 public:
  // Rows and tables.
  static int add_string(HWND dialog, int id, const char* text, int format = 0);
  static int add_table(HWND dialog, int id, const char* csv);
  static int insert_string(HWND dialog, int id, int row, const char* text);
  static int insert_column(HWND dialog, int id, int position, int count);
  static int insert_row(HWND dialog, int id, int position, int count);
  static int delete_columns(HWND dialog, int id, int first, int count);
  static int delete_rows(HWND dialog, int id, int first, int count);
  static int delete_row(HWND dialog, int id, int row);
  static int replace_string(HWND dialog, int id, int row, const char* text);
  static int reset_content(HWND dialog, int id, int option);
  static int get_row_text(HWND dialog, int id, int row, char* buffer, unsigned long separator);
  static int get_row_count(HWND dialog, int id);
  static int get_column_count(HWND dialog, int id);
  static int get_row_height(HWND dialog, int id);
  static data_sheet* get_data_sheet(HWND dialog, int id);
  static int find_cell(HWND dialog, int id, ds_find_s* request);
  static int find_row_data(HWND dialog, int id, unsigned long data, int first);
  static int pre_allocate(HWND dialog, int id, int rows, int columns, int average);
  static int swap_rows(HWND dialog, int id, int a, int b);

  // Cells.
  static int get_cell_text(HWND dialog, int id, int row, int column, char* buffer);
  static int get_cell_size(HWND dialog, int id, int row, int column);
  static int get_cell_type(HWND dialog, int id, int row, int column);
  static int set_cell_text(HWND dialog, int id, int row, int column, const char* text);
  static int set_cell_type(HWND dialog, int id, int row, int column, int type);
  static int set_cell_state(HWND dialog, int id, int row, int column, int state);
  static int set_cell_highlight(HWND dialog, int id, int row, int column, int highlight);
  static int set_cell_attribute(HWND dialog, int id, int row, int column, int kind, const char* text);
  static int set_cell_style(HWND dialog, int id, int row, int column, int bold, int italic);
  static int set_cell_style(HWND dialog, int id, int row, int column, const char* style, char* extra);
  // client 0: screen coordinates of the grid window.
  static int get_cell_rect(HWND dialog, int id, int row, int column, win::RECT* rect, int client);
  static int merge_cells(HWND dialog, int id, int row, int column, int count);
  static int measure_cell(HWND dialog, int id, int row, int column);
  static int measure_column(HWND dialog, int id, int column);
  static int measure_columns(HWND dialog, int id, int option);
  static int disable_measuring(HWND dialog, int id, int flag);

  // Caret, selection and clicks.
  static int get_caret_position(HWND dialog, int id, int* row, int* column);
  static int set_position(HWND dialog, int id, int row, int column);
  static int get_click_position(HWND dialog, int id, int* row, int* column);
  static int get_click_position_data(HWND dialog, int id, dc_click_pos_s* out);
  static int get_changing_text(HWND dialog, int id, char** text);
  static int get_select_count(HWND dialog, int id);
  static int get_select_array(HWND dialog, int id, ds_select_s* buffer, int maximum);
  static int set_select_mode(HWND dialog, int id, unsigned long mode);
  static int set_select_color(HWND dialog, int id, int part, unsigned long color);
  static int set_select_default_theme(HWND dialog, int id);
  static int get_row_selection(HWND dialog, int id);
  static int set_row_selection(HWND dialog, int id, int row);
  static int get_row_multiselect_count(HWND dialog, int id);
  static int get_row_multiselect_list(HWND dialog, int id, int maximum, int* buffer);
  static int get_row_multiselect_state(HWND dialog, int id, int row);
  static int set_row_multiselect_state(HWND dialog, int id, int row, int state);

  // Rows, columns and headings.
  static int get_row_data(HWND dialog, int id, int row);
  static int get_row_data(HWND dialog, int id, int row, uint32_t* data);
  static int set_row_data(HWND dialog, int id, int row, unsigned long data);
  static int set_row_color(HWND dialog, int id, int row, unsigned long color);
  static int set_row_height(HWND dialog, int id, int row, int height);
  static int set_row_default_height(HWND dialog, int id, int height);
  static int set_row_state(HWND dialog, int id, int row, int state);
  static int set_row_caption(HWND dialog, int id, int row, const char* caption);
  static int set_column_caption(HWND dialog, int id, int column, const char* caption);
  // Captions ended by a null or empty string.
  static int set_column_headings(HWND dialog, int id, const char* const* captions);
  // Positions ended by 0.
  static int set_column_positions(HWND dialog, int id, const int* positions, int flat);
  static int set_column_flags(HWND dialog, int id, const uint32_t* flags);
  // Option flags go in the high 16 bits (0x10000 apply to existing cells,
  // 0x20000 no window update).
  static int set_column_default_props(HWND dialog, int id, int column, const ds_col_style_s* defaults, int options);
  static int refresh_column_legend(HWND dialog, int id);
  static int refresh_row_legend(HWND dialog, int id);
  static int refresh_legends(HWND dialog, int id);
  static int set_legend_color(HWND dialog, int id, int part, unsigned long color);
  static int sort_get_state(HWND dialog, int id);
  static int sort_set_state(HWND dialog, int id, int column, int mode);

  // Behaviour, painting and editing.
  static int set_grid_mode(HWND dialog, int id, int mode);
  static int set_highlight_mode(HWND dialog, int id, int mode);
  static int set_local_edit_mode(HWND dialog, int id, int mode);
  static int set_notify_return_code(HWND dialog, int id, unsigned long code);
  static int set_popup_menu(HWND dialog, int id, int kind, win::HMENU menu);
  static int set_paint_lock(HWND dialog, int id, int lock);
  static int set_status_string(HWND dialog, int id, const char* text);
  static int set_status_window(HWND dialog, int id, HWND window);
  // Rows of consecutive zero-ended texts, ended by an empty one.
  static int load_list(HWND dialog, int id, const char* list);
  static int load_list(HWND dialog, int id, const char* const* rows);
  // Rows from a string table, ids first, first + 1 ... until one is missing:
  // the application's, or the given module's.
  static int load_list(HWND dialog, int id, int first_string);
  static int load_list(HWND dialog, int id, HINSTANCE module, int first_string);

  // The item lists of list-box and combo-box cells (message 3274).
  static int clb_delete_string(HWND dialog, int id, int row, int column, int index);
  static int clb_find_string(HWND dialog, int id, int row, int column, char* text, unsigned long flags);
  static int clb_get_select_index(HWND dialog, int id, int row, int column);
  static int clb_get_item_count(HWND dialog, int id, int row, int column);
  static int clb_get_string(HWND dialog, int id, int row, int column, int index, char* buffer, int size);
  static int clb_load_list(HWND dialog, int id, int row, int column, char* items, int index);
  static int clb_insert_string(HWND dialog, int id, int row, int column, char* text, int index);
  static int clb_reset(HWND dialog, int id, int row, int column);
  static int clb_select_item(HWND dialog, int id, int row, int column, int index);
  static int clb_select_item(HWND dialog, int id, int row, int column, char* text);

  // The demonstration dialog: a grid of sample rows; always 0.
  static int dc_test_jig();
};

// Holds a grid's paint lock for a block; locks nest by the grid's count.
class dc_paint_lock {
 public:
  dc_paint_lock() = default;
  ~dc_paint_lock() { unlock(); }
  dc_paint_lock(const dc_paint_lock&) = delete;
  dc_paint_lock& operator=(const dc_paint_lock&) = delete;
  dc_paint_lock(dc_paint_lock&& other) noexcept : grid(other.grid) { other.grid = nullptr; }
  dc_paint_lock& operator=(dc_paint_lock&& other) noexcept;

  int lock(HWND window);
  int unlock();

  HWND grid = nullptr;
};

// Holds a grid's protection override for a block; each restores the
// state it found.
class dc_protect_override {
 public:
  dc_protect_override() = default;
  ~dc_protect_override() { restore(); }
  dc_protect_override(const dc_protect_override&) = delete;
  dc_protect_override& operator=(const dc_protect_override&) = delete;
  dc_protect_override(dc_protect_override&& other) noexcept : grid(other.grid), saved_state(other.saved_state) {
    other.grid = nullptr;
    other.saved_state = -1;
  }
  dc_protect_override& operator=(dc_protect_override&& other) noexcept;

  int override(HWND window);
  int restore();

  HWND grid = nullptr;
  int saved_state = -1;
};
