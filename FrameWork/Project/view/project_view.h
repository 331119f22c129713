// The project view: the window of class "project_view" in the project tab,
// owned by one `project_view` object (a `vic`), with a data grid of the
// project's entries and a property inspector below it. It answers the
// family's private messages for the project, handles the grid's
// notifications and keys, keeps the selection and moves entries.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Frame/views/vic.h"
#include "FrameWork/Project/filelist/pfl_class.h"
#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

class data_sheet;
class xStringPool;
class edit_data_exchange;
class pdb_class;
class folder;
class log;
struct pdb_entry_s;
struct pv_ep_setup_s;
struct pv_entry_props_s;
class mapped_data;
class info_view_log;

// A grid row's cross-reference, `pv_xa_entry_s`, is the file list's
// selection row (the entry it shows; flags bits 0-1: the row kind).

class project_view : public vic {
 public:
  static constexpr const char* CLASS_NAME = "project_view";
  static constexpr int GRID_ID = 0x707;
  static constexpr uint32_t WINDOW_TYPE = 0x20002080;
  static constexpr int INSPECTOR_HEIGHT = 180;
  // Row kinds.
  static constexpr uint32_t ROW_ENTRY = 0, ROW_DEPENDENCY = 1, ROW_CLOSING = 3;
  // Display bits.
  static constexpr uint32_t SHOWS_ALL_COLUMNS = 0x1, HAS_FOCUS = 0x10;
  static constexpr int COLUMN_COUNT = 13;
  static constexpr int ICON_SLOTS = 116;

  project_view();
  ~project_view() override;
  project_view(const project_view&) = delete;
  project_view& operator=(const project_view&) = delete;

  static int register_class();
  static int unregister_class();
  static int get_edit_class(char* out);
  // The object of a project view window, or null.
  static project_view* from_window(HWND window);

  // Display (rows, columns, inspector).
  int update_display_map();
  int load_project_map_as_map(pdb_class* project, const int* extra_icons);
  int load_project_map_as_map_no_depend(pdb_class* project);
  int append_expanded_pa_data(std::string* row, const pdb_entry_s* entry);
  int load_column_heading_array();
  // The heading of a column of the full set ("" outside it).
  static const char* column_heading(int column);
  static int append_icon(std::string* row, int slot);
  static int find_icon(uint32_t type);
  // The icon list the grid draws from (ICON_SLOTS slots, empty ones null),
  // loaded once: the named icons and the file types' icons.
  static int load_default_icons();
  static HICON* icon_list();
  int update_status_map();
  // Expands or collapses the entry of a clicked tree mark.
  int dependency_change(const dc_click_pos_s* click);
  int create_html_dependency_list(int entry);
  // The lines the inspector shows, as "label\tvalue" texts.
  std::vector<std::string> inspector_lines() const { return inspector; }

  // Frame status and selection.
  int refresh_data_control_set();
  int update_frame_status(int refresh);
  int update_select_array();
  int sort_select_array();
  int select_reset();
  int select_adjust_end_point();
  int select_file(int row, int reserved);
  int select_file(const char* path, int reserved);
  int set_caret_position(int row);
  int move_entries(int up);
  int get_project_select_list(char* out, int size);
  int get_named_item(const char* name, char* out);
  int set_row_cross_reference(int row, int entry, int kind);

  // The inspector's clicks (message 3585), the edit exchange (2442) and the
  // refresh of one saved file's entries (2350; null refreshes all).
  int control_window_action(WPARAM wparam, LPARAM lparam);
  int emx_get_edx(edit_data_exchange* exchange);
  using vic::view_refresh;
  int view_refresh(int reserved, const char* path);

  // The entry operations the grid's clicks and the messages lead to.
  int open_entries();
  int display_popup_menu(const dc_click_pos_s* click);
  int open_next(int function_id);
  int notify_user(int kind, const char* text);
  // The view commands its keys and the inspector reach.
  int project_entry_add(char* name) override;
  int project_entry_remove(int which) override;
  int project_entry_delete(int which) override;
  int project_entry_edit(int which) override;
  int project_properties() override;
  // The Project Properties sheet, the Base Path page alone (null: from the
  // project's base path) and Project Preferences: 0 after OK, else the
  // dialog's answer.
  int project_properties_query();
  int project_base_path_query(const char* initial_path);
  int project_preferences_query();
  int project_preferences() override;
  // Publishing (Update Fields always answers 0).
  int document_field_update() override;
  int project_publish_html_help() override;
  int project_publish_web() override;
  int project_publish_sitemap() override;

  // Window.
  LRESULT message(UINT message, WPARAM wparam, LPARAM lparam);
  int wm_create(HWND window, HWND parent);
  int wm_key_char(int code);
  int wm_sys_key_char(int code);
  int wm_command(WPARAM wparam, LPARAM lparam);
  int resize_child_windows();
  int ribbon_setup(int mode) override;

  // Availability and quick keys.
  int is_function_available_setup() override;
  int is_function_available(int id) override;
  int quick_key(int code) override;
  // The text of the last entry search (process-wide, empty at start).
  static std::string& last_search_text();
  // The defaults file's "Disable Delete File Option", as the module read it.
  static int delete_file_option_disabled;

  // The commands.
  int edit_select_all(int reset) override;
  // Copies the selected rows (cut copies alike).
  int edit_clipboard_copy(int cut) override;
  // Copies the one selected entry's name (13205) or full path (13206).
  int project_entry_copy_name(int id) override;
  int file_save(int flags) override;
  int file_save_as(int flags, char* name) override;
  int project_new() override;
  int project_save() override;
  int project_save_as(char* name) override;
  int project_open(char* name) override;
  int project_close() override;
  int project_close_tab() override;
  int file_print() override;
  int file_print_to_pdf() override;
  // The menus "FindEntryPopup", "ProjectPublishPopup" and "Select01Popup".
  int edit_find_popup(win::POINT* point) override;
  int project_publish_popup(win::POINT* point) override;
  int edit_select_popup(win::POINT* point) override;
  // The proof browsers' menu.
  int file_launch_popup(win::POINT* point) override;
  // Files dragged over the view: the accept test, its answer and the drop.
  int ddw_drag_target_enter() override;
  int ddw_drag_target_over() override;
  int ddw_drag_target_drop() override;
  // Adds files named relative to a source folder (the names of a drop).
  int add_dropped_files(xStringPool* names, const char* source_folder);
  // Brings the dependent files' links up to date ("Silent" shows nothing).
  int project_refresh_dependencies() override;
  // Validates the whole project, or the selected primary entries into a
  // tab "Check for Errors n".
  int project_display_errors() override;
  int project_entry_check_for_errors(char* name, int value) override;
  int project_entry_move(int id) override;
  int s16_row_down() override;
  int s16_row_up() override;
  int project_view_all_columns() override;
  int project_view_grid_lines() override;
  int project_view_file_path() override;
  int project_view_property_inspector() override;
  // Offered, with no behaviour: "Function not complete".
  int edit_select_wild() override;
  int project_entry_upload_to_server(int value) override;
  int project_export_list() override;
  int project_font_table() override;
  int project_help() override;
  int project_import_list(int value) override;
  int project_publish_book() override;
  int project_publish_user() override;
  int project_show_all() override;
  int project_show_book() override;
  int project_show_support() override;
  int project_show_tab() override;
  int project_view_dependency_order() override;
  int project_view_entry_order() override;
  int project_view_resource_order() override;
  int project_view_sorted_order() override;
  int select_area();
  // Offered, with no behaviour: "not complete".
  int file_properties() override;
  int file_versions() override;
  int go_to_position(int value, int other) override;
  int project_color_table() override;
  int project_entry_add_folder(char* name) override;

  // Adding files: from a list of names (each ended by a string end, an
  // empty name last) relative to a source folder, from a dialog when both
  // are empty; an edit window's document; the copy question and the copy
  // or move into the project folder; the graphics of added HTML files.
  int add_file(const char* file_list, const char* source_folder);
  int add_window(mapped_data* document);
  int add_folder(const char* folder);
  int add_files_copy_query();
  int add_files_copy(const char* source_folder, const char* file_list, int mode);
  int add_auto_add_graphics(pv_entry_props_s* added, info_view_log* log);
  int add_auto_add_graphics(const char* html_file, const char* image_list);
  int add_files_display_summary(pv_entry_props_s* added, int count);
  int project_entry_add_window() override;
  // Whether the last graphics scan was large enough to show its progress.
  bool scan_progress_shown = false;

  // The entry operations of the pop-up menu and the keys.
  int process_function(int function_id);
  int remove_entry(int delete_files);
  int remove_entry(const char* name, int delete_files);
  int rename_entry();
  int rename_entry(int index);
  // Renames the entries a listing names to the caller texts of its entries
  // (those without one are left), logging each failure when a log is
  // given; with rename_files the files are renamed on disk too. The number
  // of entries that could not be renamed.
  int rename_from_folder_list(folder* listing, log* log_object, int rename_files);
  int find_entry(const char* text, int ask);
  int find_entry_from_point(int first_row, int reserved);
  int entry_preview();
  int project_entry_rename(int value) override;
  int project_entry_preview(int value) override;
  int project_entry_find() override;
  int edit_find(char* text, win::POINT* point) override;
  int edit_find_again() override;
  int project_entry_properties(int value) override;
  int file_launch(int function_id) override;

  // The entry property pages: over a record, the selection or one entry.
  int entry_properties(pv_entry_props_s* record, int no_preprocess);
  int entry_properties();
  int entry_properties(int index);
  int setup_entry_properties(pv_ep_setup_s* setup);
  pv_ep_setup_s* entry_setup = nullptr;

  // The entry last opened, the entry a step opened itself (-1: none).
  int current_index = 0;
  int auto_opened_index = -1;

  // The caret row and row count of the grid.
  int caret_row() const;
  int row_count() const;

  HWND owner = nullptr;
  HWND view = nullptr;
  HWND grid = nullptr;
  HWND status = nullptr;
  int client_width = 0, client_height = 0;
  uint32_t display_flags = 0;
  int ribbon_set = 14;
  pdb_class* project = nullptr;
  std::vector<pv_xa_entry_s> rows;
  std::vector<pv_xa_entry_s> selection;
  std::vector<std::string> inspector;
  dc_state_data_s grid_state{};  // as last fetched by refresh_data_control_set
  data_sheet* data_sheet_pointer = nullptr;  // the grid's sheet
  void* grid_selection = nullptr;  // the grid's own selection list

 private:
  bool set_up_columns(pdb_class* project);
  void focus_notice(int code);
  int select_row(int row);
  std::string row_path(const pv_xa_entry_s& row) const;
};

LRESULT project_view_window(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
