// The data grid "data_control": a spreadsheet-like window over a
// `data_sheet`, driven by its messages (data_control_messages.cpp) and the
// client functions of `dc_ctrl`. It tells its parent of events with
// WM_COMMAND notifications (DCN_ codes).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FrameWork/Dialog/controls/control_support.h"
#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/data_sheet_attributes.h"
#include "FrameWork/Support/ui/wfc.h"

class xStringPool;
struct WIN32_FIND_DATAA;
struct edx_select_s;

// The class can't be copied or moved: drop_items is a unique_ptr, and the declared destructor
// suppresses the implicit move. The rest relies on this, because sheet starts out pointing at
// own_sheet inside the same object and a copy would point into its source.
class data_control : public wfc {
 public:
  data_control();
  // The override shows that the base destructor is virtual, so a grid may be deleted through a wfc
  // pointer.
  ~data_control() override;

  static int register_class();
  static int unregister_class();
  static uint16_t class_atom();
  // Static, because Windows calls a window procedure with a window handle and no object;
  // from_window gives the grid that belongs to a handle.
  static LRESULT message_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  // 1 for a live grid object (its stamp and name, or the registry of live grids).
  static int is_valid_class(const data_control* object);
  // The grid object of a window, or null.
  static data_control* from_window(HWND window);

  // wfc operations.
  LRESULT private_message(wm_packet_s* packet, int* code) override;
  LRESULT default_message(wm_packet_s* packet, int* code) override;
  // The pointer loses its type here. It was made from a data_control*, so it must be cast back to
  // exactly that type and not to a base class.
  void* get_window_class_pointer() override { return this; }
  int create_window(win::CREATESTRUCTA* create) override;
  LRESULT destroy_class_message(wm_packet_s* packet) override;
  LRESULT set_focus_message(wm_packet_s* packet) override;
  LRESULT kill_focus_message(wm_packet_s* packet) override;
  int timer_message(wm_packet_s* packet) override;
  LRESULT get_font_message(wm_packet_s* packet) override;
  LRESULT set_font_message(wm_packet_s* packet) override;
  LRESULT dialog_key_code_response(wm_packet_s* packet) override;
  // Answers 0 without reading the packet, so releasing a key has no effect through this handler.
  LRESULT key_up_message(wm_packet_s*) override { return 0; }
  int set_caret_position_message(wm_packet_s* packet) override;
  // The grid's update (`no_update`: invalidate only, outside a dialog;
  // `dirty`: 1 measure changed cells and bring layout and scroll bars up to
  // date, 2 the columns, 4 the rows), then the legends. The paint pass
  // itself is the window's WM_PAINT. The framework's form paints at once
  // when asked to.
  int update_window(int now) override { return update_window(now ? 0 : 1, 0); }
  // The one-argument form turns its flag round before it calls this one: now = 1 arrives as
  // no_update = 0, now = 0 as no_update = 1, both with dirty = 0. The dirty values are bits, so 6
  // asks for columns and rows together.
  int update_window(int no_update, int dirty);

  // The object and its window.
  int setup_data_sheet_class();
  // The answer can steer the caller. A 1 to DCN_CONTROL_CLICK stops a button press before it is
  // tracked, and a nonzero answer to DCN_COMBO_DROP ends the handling of a drop press early. The
  // parent may change the grid during the call, so pointers into its tables shouldn't be held
  // across it.
  int notify_parent(int code, int value);
  LRESULT pass_parent_message(wm_packet_s* packet);
  int pass_view_activity();
  // The column comes first here, as in go_to_position and set_sheet_size, while set_cell_text and
  // click_single take the row first. Both are plain ints, so the compiler won't notice a swap:
  // column 3 of row 10 is (3, 10, type) here but (10, 3, text) there.
  int set_caret_pos(int column, int row, int type);
  int go_to_position(int column, int row);
  int set_paint_lock(int64_t how);

  // Rows, columns and sheet size.
  int measure_columns(wm_packet_s* packet);
  int measure_width(wm_packet_s* packet);
  int measure_sheet_width(int update_scroll_bars);
  int pixels_to_pvalue(int pixels, unsigned long* pvalue);
  int update_dirty_parts(int which, int mark_auto);
  int update_dirty_cells();
  int update_dirty_col_fields();
  int update_dirty_row_fields();
  int reset_content(int all);
  int set_sheet_size(wm_packet_s* packet);
  int set_sheet_size(int columns, int rows);
  int dispatch_string_to_cells(int mode, const char* text, int* slots, int capacity);
  int translate_string_to_cells(const char* text, int* slots, int capacity);
  int translate_csv_to_cells(const char* text, int* slots, int capacity);
  // A row string's cell texts (tab or CSV form by the mode), at most 511.
  int split_row_string(int mode, const char* text, std::vector<std::string>* cells);
  int insert_row(int row, int* slots, int count);
  // The two insert_row overloads differ just in the pointer type of the second argument, so a bare
  // nullptr there is ambiguous and needs a cast.
  int insert_row(int row, ds_cell_s* cells, int count);
  int insert_string_row(int row, const char* text, int format);
  int insert_empty_rows(int row, int count);
  int row_initialize(int first, int count);
  int delete_rows();
  int delete_rows(int first, int end);
  int swap_rows(int a, int b);
  int insert_columns(int at, int count);
  int delete_columns();
  int delete_columns(int first, int end);
  // The caret after a range of rows or columns went (end exclusive): one
  // past them moves back with its row or column, one inside them takes the
  // first that is left, and it stays inside the sheet.
  void caret_follows_deleted_rows(int first, int end);
  // With first = 2 and end = 5 three columns go: a caret at column 7 moves to 4, and one at 3
  // moves to 2, the first column left after the gap.
  void caret_follows_deleted_columns(int first, int end);
  int check_protected_status(int count, const ds_select_s* cells);
  int find_next_non_read_only_cell(int* row, int* column);
  int find_previous_non_read_only_cell(int* row, int* column);

  // Clearing, cloning, merging and updates.
  int clear_cells(int to_empty);
  int clear_create_empty_cells(std::vector<ds_cell_s>& work, int count, int row, int column);
  int clone_cells(const dc_clone_s* request);
  int merge_region(wm_packet_s* packet);
  int merge_region(const ds_select_s* start, const ds_select_s* end);
  int split_region(wm_packet_s* packet);
  int split_region(const ds_select_s* start, const ds_select_s* end);
  int update_cells(wm_packet_s* packet);
  // A negative result means failure. list_choose calls this inside a sheet transaction, and tells
  // the parent of a change when the result isn't negative.
  int set_cell_text(int row, int column, const char* text);
  int set_cell_type(int row, int column, int type);

  // Styles, attributes, names, states and radio groups.
  int group_refresh();
  static int group_entry_compare(const dc_radio_group_s& a, const dc_radio_group_s& b);
  int group_find(const char* name);
  int group_get_name_from_cell(int row, int column, char* out);
  static int group_find_delimeter(const char* text);
  int get_style_record(wm_packet_s* packet);
  int set_style_record(wm_packet_s* packet);
  int get_cell_style(wm_packet_s* packet);
  int set_cell_style(wm_packet_s* packet);
  int set_cell_style(ds_set_style_s* request);
  int get_style_array(wm_packet_s* packet);
  int get_style_references(wm_packet_s* packet);
  int set_row_color(int row, unsigned long color);
  int set_row_style(int row, ds_set_style_s* request);
  int get_aggregate_attributes(wm_packet_s* packet);
  int get_aggregate_attributes(ds_attributes* set);
  int set_aggregate_attributes(wm_packet_s* packet);
  int set_aggregate_attributes(const ds_select_s* cells, int count, bool selection, ds_attributes* set);
  int set_attribute(wm_packet_s* packet);
  int find_cell(wm_packet_s* packet);
  int get_cell_by_name(dc_cell_by_name_s* request);
  int set_cell_by_name(dc_cell_by_name_s* request);
  int set_cell_name(int row, int column, const char* name);
  int get_named_cell_list(xStringPool* pool, unsigned long value);
  int set_cell_state(int row, int column, int state);
  int set_cell_dog_ear_tip(int row, int column, unsigned long tip);
  int get_cell_dog_ear_tip(int row, int column, unsigned long* tip);
  int set_cell_highlight(int row, int column, int index);
  int get_cell_highlight(int row, int column, int* index);
  int set_column_state(int column, int state);
  int set_row_state(int row, int state);
  int get_row_state(int row);

  // Layout and scrolling.
  int window_size_set(int height, int width) override;
  int size_update_viewport_size();
  LRESULT vertical_scroll_message(wm_packet_s* packet) override;
  LRESULT horizontal_scroll_message(wm_packet_s* packet) override;
  int update_scrollbar() override;
  int scrollbar_update(int full);
  int total_row_height() const;
  int total_column_width() const;
  int row_top(int row) const;
  int row_height(int row) const;
  int bottom_row_from(int top) const;
  void after_scroll();
  void place_own_bars();

  // The view.
  int update_position(int row, int column, uint32_t flags);
  int set_viewport_top_row(int row);
  int adjust_viewport_to_caret();
  int64_t freeze_cells(int rows, int unused);
  int update_legends(int no_update);
  int update_column_legend(int no_update);
  int update_row_legend(int unused);
  int scrolled_view_height() const;

  // The mouse region table.
  int mrt_realloc();
  int mrt_reset() override;
  int mrt_add_region(wfc_mrt_entry_s* entry) override;
  int mrt_find_region(win::POINT* point) override;
  int mrt_find_region(win::POINT* point, uint32_t precedence);
  int mrt_find_region_with_precedence(win::POINT* point);
  // Gives an index for region(), or a negative number if no region with that code lies under the
  // point. The point is in sheet-area coordinates, not client ones. A held page area asks this
  // again at timer ticks to find out whether the pointer is still over it.
  int mrt_find_region_exact(win::POINT* point, uint32_t code);
  int mrt_process_item(int index, int action);
  int mrt_reset_region();
  int mrt_dump();
  // The position is in sheet-area coordinates; code that invalidates a region first adds the left
  // and top of sheet_area. An object of -1 marks a region that belongs to no list, -2 one of the
  // open drop-down.
  int add_region(const win::RECT& position, int action, int item, int object, int row, int column);
  // Null when there is no such region. The entry belongs to the table, which mrt_reset and
  // repaints may rebuild, so handlers copy it before they notify the parent or start a tracking
  // loop.
  dc_region_s* region(int index);
  int region_count() const;
  // Action 0 repaints the region and action 3 presses it, provided its code is that of a push
  // button. Other actions do nothing.
  int button_action(int index, int action);
  // Asks the parent first, then tracks the mouse until release. DCN_BUTTON_CLICK is sent if the
  // button was still shown pressed when let go, so dragging off it cancels the click.
  int button_action_push(int index);
  // Action 0 clears the hover mark, 2 moves it to the item under the pointer, and 3 is a press. A
  // press on an arrow or page area makes its first step here and leaves the repeats to
  // list_box_action_push.
  int list_box_action(int index, int action);
  // Runs the loop that repeats a step while the button is held. It doesn't return until tracking
  // ends, and by then the region table has been reset and the index is stale.
  int64_t list_box_action_push(int index, int part);
  // Like list_box_action_push, but the list follows the thumb's position and no timer is used.
  int64_t list_box_action_track(int index, int part);
  int list_box_wheel_track();
  // Works as a toggle on drop_column and drop_row: with nothing open it records this cell as the
  // open one, otherwise it sets both to -1.
  int combo_drop_press(const dc_region_s& region);
  // With force 0 nothing happens unless a drop-down is open, so that form can be called freely.
  // Force 1 clears the record in either case; list_choose uses it after an item was taken.
  int combo_box_drop_reset(int force);

  // The lists shown in cells: list-box cells and the open drop-down.
  int paint_list_box(dcp_paint_s* context);
  int paint_combo_box(dcp_paint_s* context);
  int paint_list(dcp_paint_s* context, ds_object_s* record, const std::vector<const char*>& items, int object,
                 int bottom);
  int list_item_height(const dcp_paint_s* context) const;
  // The record and items of a list (-2 the drop-down, else a list object).
  ds_object_s* list_record(int object, std::vector<const char*>* items);
  win::RECT list_window_rect(const ds_object_s& record) const;
  // Changing top_item, hot_item or selected in a record shows nothing by itself; call this
  // afterwards.
  void redraw_list(const ds_object_s& record);
  // A positive step moves towards the end of the list. The top item is held between 0 and the
  // start of the last full page, and the result is ERROR_EOD if the object has no record.
  int list_scroll(int object, int step);
  // Writes the item's text or its index into the cell, depending on a flag of the cell, and groups
  // the change for undo when no transaction is open yet.
  int list_choose(const dc_region_s& region);
  int create_list_object(ds_measure_cell_s* measure, int row, int column);
  int clean_up_object_references();

  // The paint pass.
  LRESULT paint_message(wm_packet_s* packet) override;
  LRESULT non_client_paint_message(wm_packet_s* packet) override;
  int paint();
  int paint_row(dcp_paint_s* context, int* y);
  int paint_borders(dcp_paint_s* context, draw_border_line_s* line, int* y);
  int paint_get_cell_rect(dcp_paint_s* context, win::RECT* rect);
  int get_cell_edit_rect(int row, int column, win::RECT* rect, int inset);
  int build_row_paint_array();
  int is_cell_visible(int row, int column, int* parts);
  int row_paint_index_of(int row) const;

  // Cell contents.
  int paint_cell(dcp_paint_s* context);
  int paint_cell_text(dcp_paint_s* context);
  int paint_cell_numeric(dcp_paint_s* context);
  int paint_cell_progress(dcp_paint_s* context);
  int paint_cell_get_text_point(dcp_paint_s* context);
  int paint_cell_lines(dcp_paint_s* context, win::RECT* rect, int x, int y, int width);
  int paint_cell_dog_ears(dcp_paint_s* context);
  win::HFONT paint_font(int style_index);
  void release_paint_fonts();

  // The in-place editor.
  int edit_control_activate();
  int edit_control_open(int row, int column, int key);
  int edit_control_update_cell();
  int edit_control_destroy();
  int edit_control_reposition();
  static int edit_control_check_status_string(const char* format);
  LRESULT edit_control_command_message(uint64_t wparam);
  LRESULT edit_key_message(WPARAM key);
  int editor_rect(int row, int column, win::RECT* rect);
  // Static for the same reason as message_proc. A subclass procedure hands what it doesn't treat
  // itself to the former procedure, here edit_old_proc, through CallWindowProc.
  static LRESULT edit_subclass_proc(HWND editor, UINT message, WPARAM wparam, LPARAM lparam);

  // Mouse clicks and selection.
  int translate_position(int x, int y, int* column, int* row);
  int translate_position(win::POINT* point);
  bool resolve_merged(int row, int* column);
  int sheet_area_region(int x, int y);
  LRESULT mouse_move_message(wm_packet_s* packet) override;
  LRESULT mouse_leave_message(wm_packet_s* packet) override;
  LRESULT left_button_down_message(wm_packet_s* packet) override;
  LRESULT left_button_up_message(wm_packet_s* packet) override;
  int click_single(int row, int column, int right_click);
  int click_double(int row, int column);
  int click_select(int row, int column, uint32_t type);
  void select_rectangle(int row_a, int column_a, int row_b, int column_b);
  int extend_selection_to(int x, int y);
  void emit_selection();
  int toggle_cell(int row, int column);
  int select_in_group(int row, int column);

  // Selection operations of the headings, the corner and the menus.
  int select_reset();
  int select_all();
  int select_all_toggle();
  int select_row_toggle(int row);
  int select_column_toggle(int column);
  int select_line_toggle(int line, bool rows);
  int is_cell_selected(int row, int column) const;
  int select_row(int first, int count);
  int select_column(int first, int count);
  int select_lines(int first, int count, bool rows);
  int select_areas(const edx_select_s* areas, int count);
  int select_array(const dc_select_array_s* request);
  int select_message(uint64_t wparam, int64_t lparam);
  int find_select_entry(int row, int column) const;
  int delete_select_entry(int index);
  int add_select_entry(int* index);
  int sort_select_array();
  int get_select_row_groups(mem_object* out);
  int get_select_column_groups(mem_object* out);
  int get_select_groups(mem_object* out, bool rows);

  // Pop-up menus and the wheel.
  int present_menu(win::HMENU menu, uint32_t bit, int code, const win::POINT* at);
  LRESULT right_button_down_message(wm_packet_s* packet) override;
  LRESULT right_button_up_message(wm_packet_s* packet) override;
  LRESULT context_menu_message(wm_packet_s* packet) override;
  LRESULT mouse_wheel_move_message(wm_packet_s* packet) override;
  int heading_popup(int column);
  int row_popup_menu(int row);
  int corner_popup_menu();
  win::POINT caret_menu_point() const;

  // The grid as a list box.
  std::string row_text(int row, uint32_t mode) const;
  // No buffer size is passed, so the caller must provide room for the whole text and its
  // terminator. get_text_length takes the same row and mode.
  int get_row_text(int row, char* buffer, int mode);
  int get_text_length(int row, int mode);
  void lb_repaint_after_add(int row);
  int lb_addstring(uint64_t wparam, const char* text);
  int lb_insertstring(uint64_t wparam, const char* text);
  int lb_deletestring(int row);
  int lb_set_sel(bool select, int row);
  int lb_set_single_select(int row);
  int lb_get_multiple_select_list(int capacity, int* buffer);
  int lb_find(int start, const char* text, bool exact);
  int lb_set_tab_stops(int count, const int32_t* stops);
  int lb_replace_string(int row, int mode, const char* text);
  int lb_dir(uint64_t wparam, int64_t lparam);
  static int lb_dir_translate_field(const WIN32_FIND_DATAA* entry, char code, char* out);
  static int lb_dir_return_label(char code, char* out, int* width);

  // The item lists of combo-box and list-box cells (message 3274).
  int list_box_command(dc_list_box_s* request);
  int combo_command(dc_list_box_s* request, const ds_cell_s& cell);
  int list_object_command(dc_list_box_s* request, const ds_cell_s& cell);

  // The keyboard.
  LRESULT key_down_message(wm_packet_s* packet) override;
  LRESULT key_char_message(wm_packet_s* packet) override;
  LRESULT system_key_down_message(wm_packet_s* packet) override;
  int key_down_for_sheet(wm_packet_s* packet);
  int key_up_down_for_combo_box(ds_cell_s* cell, int key);
  int caret_moved(int row, int column, uint32_t hint, bool shift);
  int pass_key_on(wm_packet_s* packet, bool system);
  bool column_skipped(int column) const;
  bool cell_covered(int row, int column) const;

  // Sorting and type-ahead.
  int column_sort(int column, int descending);
  int column_sort_message(int64_t direction, int64_t column);
  // A static comparison has no object of its own, so whatever it needs beyond the two ints must
  // come through context.
  static int column_sort_compare(void* context, int a, int b);
  static const char* column_sort_skip_icons(const char* text);
  int check_sorted_column(char key);

  // Headings and column setup.
  int ensure_column(int column);
  int set_column_defaults(int column, const ds_col_style_s* defaults, int flags);
  int set_column_flags(const uint32_t* flags);
  int column_heading_refresh_array();
  dc_header_link_s* header_link();
  int set_column_headings();
  int set_row_headings();
  int refresh_headings(uint32_t which);
  int set_column_heading_text(uint32_t count_and_flags, const char* const* texts);
  LRESULT command_message(wm_packet_s* packet) override;
  int column_message_processor(wm_packet_s* packet);
  int heading_drag(uint64_t wparam, int64_t lparam);
  int row_drag(uint64_t wparam, int64_t lparam);

  // Fields after the base part.
  HWND column_header_window = nullptr;
  HWND row_header_window = nullptr;
  HWND corner_window = nullptr;
  uint32_t grid_flags = 0;
  // The origin of sheet-area coordinates within the client area. Mouse code subtracts left and
  // top, drawing code adds them back: with left = 40 and top = 18, client point (100, 60) is sheet
  // point (60, 42).
  win::RECT sheet_area{};
  int32_t paint_lock_count = 0;
  HWND edit_window = nullptr;
  // Must stay valid as long as the editor window is subclassed, because its unhandled messages
  // have to end there.
  win::WNDPROC edit_old_proc = nullptr;
  int32_t edit_cancelled = 0;
  int32_t edit_aux = 0;
  uint32_t html_dtd_type = 0;
  char html_base_path[4096]{};
  int32_t edit_kind = 0;
  char* changing_text = nullptr;
  int32_t view_height = 0, view_width = 0;
  int32_t row_legend_width = 40;
  int32_t column_legend_height = 18;
  int32_t rows_in_view = 0;
  int32_t scroll_extra_rows = 5;
  int32_t scroll_extra_width = 50;
  dc_viewport_s viewport{};
  int32_t last_painted_row = 0;
  int32_t frozen_rows = 0, frozen_height = 0;
  // COLORREF values are written 0xBBGGRR, with blue in the high byte. So 0xC04040 below is a blue
  // and 0x8080FF a light red, the reverse of how HTML colours read.
  COLORREF text_color = 0;
  COLORREF disabled_text_color = 0x808080;
  COLORREF disabled_back_color = 0xE0E0E0;
  COLORREF select_text_color = 0xE0E0E0;
  COLORREF select_back_color = 0xC04040;
  COLORREF select_back_color_inactive = 0x808080;
  COLORREF hot_back_color = 0xFFD0D0;
  COLORREF hot_select_back_color = 0xE0B0B0;
  // Valid indexes are 0 to 15. The entries start at 0, which is black and not "no colour".
  COLORREF highlight_colors[16]{};
  COLORREF grid_color = 0xC0C0C0;
  uint32_t grid_mode = 0;
  int32_t marked_row = -1;
  int32_t marker_style = 0;
  COLORREF marker_color = 0xC02020;
  COLORREF caret_color_inactive = 0x8080FF;
  // A GDI brush keeps the colour it was made with, so a change of edit_back_color shows in the
  // brush after a new one has been made.
  win::HBRUSH edit_back_brush = nullptr;
  COLORREF edit_back_color = 0;
  dc_dog_ear_s dog_ears[4]{};
  int32_t legend_highlight = 0;
  ds_attributes attributes;
  int32_t wheel_mode = 0;
  uint32_t select_mode = 0;
  int32_t select_kind = DS_SELECT_CELLS;
  std::vector<ds_select_s> selection;
  int32_t anchor_column = 0, anchor_row = 0;
  int32_t mark_column = -1, mark_row = -1;
  int32_t caret_column = 0, caret_row = 0;
  // Cell of the open drop-down. Both at -1 mean that none is open; the two are set and cleared
  // together, since the tests look at the pair.
  int32_t drop_column = -1, drop_row = -1;
  int32_t no_highlight_column = -1, no_highlight_row = -1;
  // The cell and part drawn as pressed while a control is held. They go to -1 when the pointer
  // leaves the control or the button is released.
  int32_t pressed_column = -1, pressed_row = -1, pressed_part = 0;
  // Filled in before DCN_BUTTON_CLICK is sent, so that the parent can read the cell, point and
  // modifier keys while it handles the notification.
  dc_click_pos_s click_data{};
  data_sheet own_sheet;
  // Cell access goes through this pointer and not through own_sheet, which is just its starting
  // target. Code that names own_sheet directly would miss a sheet set here later.
  data_sheet* sheet = &own_sheet;
  std::vector<dc_row_paint_s> row_paint_list;
  int32_t first_scrolled_row = 0;
  // An index into the mouse region table, -1 for none. It goes stale when the table is rebuilt or
  // a list scrolls, so set it to -1 at those points.
  int32_t active_region = -1;
  HWND size_box_window = nullptr;
  dc_header_link_s heading_link{};
  // Pairs of a number and a font handle. An HFONT has no destructor, so clearing the vector
  // releases no font; the handles have to be deleted first.
  std::vector<std::pair<int, win::HFONT>> paint_fonts;
  // The open drop-down: its record (cell, counts, selected item), items,
  // top and hot items and where it was painted.
  ds_object_s drop_list{0, 0, 0, 0, 0, 0, 0, -1, -1, -1, {}, 0, 0, 0, 0, 0, -1, 0, 0};
  // Owns the storage of the drop-down's items. Item pointers taken from it last no longer than
  // this object.
  std::unique_ptr<mem_object> drop_items;
  int32_t edit_row = -1, edit_column = -1;
  int32_t edit_no_update = 0, edit_multi_line = 0, edit_maximum = 0, edit_top_row = 0;
  COLORREF edit_status_color = 0;
  bool row_paint_list_made = false;
  std::vector<dc_radio_group_s> radio_groups;
  int32_t radio_groups_dirty = 1;
  uint32_t measure_limit = 0x40000000;
  // A bare pointer carries no length, so icons and icon_count must be changed together.
  HICON* icons = nullptr;
  int32_t icon_count = 0;
  win::HMENU cell_popup = nullptr, column_popup = nullptr, row_popup = nullptr, corner_popup = nullptr;
  uint32_t popup_notify = 0;
  int32_t sort_column = -1, sort_mode = -1;
  uint64_t type_ahead_time = 0;
  int32_t type_ahead_column = -1, type_ahead_count = 1, type_ahead_row = -1;
  // Room for 63 characters and the terminator.
  char type_ahead_text[64]{};
  int32_t sort_option = 0;
  char edit_status_text[256]{};
  int32_t edit_status_value = 0;
  HWND edit_status_window = nullptr;
  uint32_t default_pvalue_unit = PT_PX;
  // The caller's change counter of message 3210.
  unsigned long undo_counter = 0;
  // Only the address of the caller's variable is kept, so that variable must outlive its use by
  // the grid. Null, the starting value, means there is none.
  uint32_t* caller_counter = nullptr;

 private:
  // Unlike the fields above, this and grid_class_name have no initial value here. The constructor
  // must set both, because is_valid_class recognises a live grid by them.
  uint32_t grid_stamp;
  char grid_class_name[16];
  void close_dropped_combo() { combo_box_drop_reset(0); }
  void reset_selection();
  // Reads a bit of state_flags, which comes from the base class. The no_update argument of
  // update_window depends on this distinction.
  bool in_dialog() const { return (state_flags & WS_DIALOG_CONTROL) != 0; }
  int rows_in_selection(std::vector<int>& rows) const;
  int columns_in_selection(std::vector<int>& columns) const;
  int replace_block(int row, int column, int count, int to_empty, std::vector<ds_cell_s>& work);
  // An LRESULT of 0 can be a genuine answer, so the result alone can't show whether a handler knew
  // the message; that is what found is for.
  LRESULT content_message(wm_packet_s* p, int* code, bool* found);
  LRESULT state_message(wm_packet_s* p, int* code, bool* found);
  LRESULT layout_message(wm_packet_s* p, int* code, bool* found);
  LRESULT behaviour_message(wm_packet_s* p, int* code, bool* found);
  LRESULT list_box_message(wm_packet_s* p);
};
