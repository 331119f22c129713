// iv_table_proc: the view of a table tab ("info_view_table_window"). It holds
// one grid ("data_control", id 1801) that draws, sorts and selects the rows,
// and beside it a row store with each row's target, position and caller
// value; the grid's row data is the row's store number (from 1). The static
// table operations of info_view fill and read it (info_view_table.cpp).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "FrameWork/Frame/views/vic.h"
#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

class xStringPool;
class data_sheet;

constexpr int IV_GRID_ID = 1801;

// One row of the store.
struct iv_table_row_s {
  int32_t target;  // pool offset of the target text (0: none)
  int32_t column, line;
  uint32_t value;
};

typedef int (*iv_table_available_f)(HWND view, int function_id);
typedef int (*iv_close_callback_f)(HWND view, int reserved);

class iv_table_proc : public vic {
 public:
  iv_table_proc();
  ~iv_table_proc() override;
  iv_table_proc(const iv_table_proc&) = delete;
  iv_table_proc& operator=(const iv_table_proc&) = delete;

  // Size stamp and type word; size stamp and class name.
  static iv_table_proc* by_type(HWND window);
  static iv_table_proc* by_name(HWND window);

  LRESULT message(UINT message, WPARAM wparam, LPARAM lparam);
  int create(HWND window, HWND container_window);

  // ---- The row store ----
  int store_reset();
  // A new record: its number (from 1), or a negative code.
  int store_add(uint32_t value, const char* target, int column, int line);
  // Record n, or null when n is outside the store.
  const iv_table_row_s* store_row(int number) const;
  const char* store_target(const iv_table_row_s* row) const;
  int store_count() const;

  // ---- Selection state ----
  // Refreshes the current row, the row count and the selected rows (grid
  // rows, in selection order): 0, ERROR_EOD without a grid.
  int refresh_state();
  // The record of a grid row, or null.
  const iv_table_row_s* row_record(int grid_row) const;
  int select_rows(const int* rows, int count);
  // The record of the one selected row: 0; messages 1051 or 1052 and
  // ERROR_CANCEL unless exactly one row is selected; `name` and `step` in
  // the internal error of a row outside the store (ERROR_CONDITION).
  int single_selected_row(const char* name, int step, const iv_table_row_s** row);
  int open_target();
  void show_status();
  int find(bool dialog);

  // ---- Menu functions ----
  // The frame's commands reach the tab here first: the tab owner's commands
  // go to the tab's window as its pop-up sends them.
  int menu_function_preprocess(int id, int64_t parameter, int flag) override;
  int is_function_available_setup() override;
  int is_function_available(int id) override;
  int ribbon_setup(int mode) override;
  int edit_clipboard_copy(int value) override;
  int edit_find(char* text, win::POINT* point) override;
  int edit_find_again() override;
  int edit_find_popup(win::POINT* point) override;
  int edit_select_all(int flag) override;
  int edit_select_popup(win::POINT* point) override;
  int file_print() override;
  int file_save_as(int mode, char* name) override;
  int file_properties() override;
  int infoview_message_mark() override;
  int infoview_message_next() override;
  int infoview_message_previous() override;
  int infoview_tab_close() override;
  int infoview_tab_close_all() override;
  int infoview_tab_next() override;
  int infoview_tab_previous() override;
  int infoview_target_copy_path() override;
  int infoview_target_open() override;
  int view_table_gridlines(int value) override;

  uint32_t size_stamp;
  uint32_t window_type;
  char class_name[20];
  HWND container = nullptr, view = nullptr, grid = nullptr;
  data_sheet* sheet = nullptr;
  std::unique_ptr<xStringPool> store;
  bool being_destroyed = false;
  int current_row = 0, row_count = 0;
  std::vector<int> selected;
  win::HMENU popup = nullptr;
  iv_table_available_f available = nullptr;
  iv_close_callback_f close_callback = nullptr;
  int last_found = -1;
  // The count the state pointer of table_get_select_state_pointer reads.
  int selected_count = 0;
};

LRESULT iv_table_proc_window(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
