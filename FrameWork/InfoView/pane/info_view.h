// info_view: the information pane's static operations. The library's start-up,
// the pane window (a docked pane of the frame holding a tab rack), its tabs
// (log tabs and table tabs, each a view window), and the ways a log tab is
// made from another source: a message log, a document's line records, a
// saved XML log file and the script logs left in the application folder.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/window_message.h"
#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

struct dll_control_s;
struct file_data_s;
class log;
class mapped_data;
class xStringPool;
class iv_log_proc;
class iv_table_proc;
class quick_keys;

// Window types the pane's views answer to WM_GET_WINDOW_TYPE.
constexpr uint32_t IV_LOG_WINDOW_TYPE = 0x40000050;
constexpr uint32_t IV_TABLE_WINDOW_TYPE = 0x40000060;
// The one file type the pane opens: the message log's XML form.
constexpr uint32_t IV_XML_LOG_FILE_TYPE = 23056;
constexpr const char* IV_LOG_WINDOW_CLASS = "info_view_log_window";
constexpr const char* IV_TABLE_WINDOW_CLASS = "info_view_table_window";
// Tab names are shorter than this.
constexpr int IV_TAB_NAME_SIZE = 128;

// Icon codes a model's tab_icon may hold instead of an icon handle.
constexpr intptr_t IV_TAB_ICON_INFO = 1;
constexpr intptr_t IV_TAB_ICON_ERROR = 4;
constexpr intptr_t IV_TAB_ICON_FATAL = 5;

// Private messages of the support library these operations send or answer.
constexpr UINT WM_GET_MAP_CLASS = 2312;
constexpr UINT WM_GET_WINDOW_TYPE_IV = 2328;
constexpr UINT WM_SET_FONT_REQUEST = 2332;
constexpr UINT WM_POSITION_NOTIFY = 2364;
constexpr UINT WM_KEY_STATE_CHAR = 2368;
constexpr UINT WM_EDIT_SET_CARET_POS = 2436;
constexpr UINT WM_EDIT_GET_EDX = 2442;
constexpr UINT WM_EDIT_SHOW_POSITION = 2444;
constexpr UINT WM_EDIT_SHOW_EMBEDDED = 2446;
constexpr UINT WM_EDIT_FIND_TEXT = 2448;
constexpr UINT WM_EDIT_SET_EDX = 2450;
constexpr UINT WM_EDIT_SELECT_LINE = 2456;
constexpr UINT WM_UPDATE_WINDOW = 2472;
constexpr UINT WM_EDIT_SELECT = 2482;
constexpr UINT WM_SET_CALLER_NOFIFY = 2722;

// A free parameter of the program's command line as mdi_open_tab reads it:
// the name, the value and the taken flag that makes it apply to one file.
struct info_view_parameter_s {
  const char* name;
  const char* value;
  int32_t taken;
};

class info_view {
 public:
  // Start-up with the program's record; the record the library keeps.
  static int set_app_data(dll_control_s* record);
  static dll_control_s* app();
  // Library unload: classes, icons and the quick-key table go.
  static void dll_destroy();
  static HINSTANCE instance();
  // The tab icons loaded at start-up (null before).
  static HICON pane_icon();
  static HICON info_icon();
  static HICON error_icon();
  // The library's quick-key table "Info View" of the log view; its default
  // definitions (string 1250 on) are read on first use, which needs the
  // program's menu object.
  static quick_keys* quick_key_table();

  static int get_container_class(char* buffer);
  static int open_view();
  static int close_view();
  static int show_view(int mode);
  // The pane's tab rack, or null (the pane is not created for it).
  static HWND tab_rack_window();
  // Makes room for one more view: asks the pane's capacity and, when it is
  // full, closes the last tab not kept. 0, or 1 for a pane without room.
  static int make_room(HWND tab_rack);

  static int tab_new(int kind, const char* name, HICON icon, HWND* view_out, int keep);
  static int tab_close(const char* name);
  static int tab_close(int index);
  static int tab_activate(int index);
  static int tab_activate(HWND view);
  static int tab_disable(HWND view);
  static int tab_enable(HWND view);

  static int tab_create_from_log_class(class log* source, const char* target, HWND owner, const char* name, HICON icon);
  static int tab_create_from_mapped_data(mapped_data* document, HWND owner, const char* name, HICON icon,
                                         int first_line, int end_line);
  static int tab_count_available_messages(mapped_data* document, int* errors, int* warnings, int* advisories);
  static int mdi_open_tab(const char* file_name, uint32_t file_type);
  static int script_present_logs();

  static int log_check_handle(HWND window);
  static iv_log_proc* log_get_class_pointer(HWND window);
  static int log_give_data(HWND view, mapped_data* document, xStringPool* index);

  // The command line's free parameters by name (any case), as the program's
  // parser keeps them; null until the program installs its look-up.
  static void set_parameter_seam(info_view_parameter_s* (*find)(const char* name));
  // A tab record for the rack: name, view, icon and keep flag.
  static int insert_tab(HWND rack, const char* name, HWND view, HICON icon, bool keep);
  // A view window of a class added to the pane, or null.
  static HWND add_view(const char* class_name);

  // The tab functions both views share: 12404 close this tab, 12405 close
  // all, 12406 keep the active tab (toggled), 12407 and 12408 the next and
  // previous tab (ERROR_CANCEL at the ends). `name` names a missing rack.
  static int tab_command(HWND view, int function, const char* name);

  // ---- Table tabs (info_view_table.cpp) ----
  static int table_check_handle(HWND window);
  static iv_table_proc* table_get_class_pointer(HWND window);
  static int table_set_popup(HWND window, win::HMENU menu);
  static int table_set_is_function_available(HWND window, int (*callback)(HWND view, int function_id));
  static int table_get_select_count(HWND window);
  static int table_get_select_actual_index(HWND window);
  static uint32_t table_get_select_table_dword(HWND window);
  static int table_get_select_table_dwords(HWND window, uint32_t* values);
  static const int* table_get_select_state_pointer(HWND window);
  static int table_select_row(HWND window, int row);
  static int table_select_rows(HWND window, const int* rows, int count);
  // Column names up to an empty one; widths (80) and format flags (0x400) may be null.
  static int table_set_header(HWND window, const char* const* names, const int* widths, const uint32_t* flags);
  static int table_insert_row(HWND window, uint32_t value, const char* target, int column, int line,
                              const char* cells);
  static int table_reset(HWND window);
  // Lines "value,target,column,line,cells..."; bad and blank lines are skipped.
  static int table_load(HWND window, const char* text);
  static int table_set_sort(HWND window, int column, int direction);
  static int table_set_sort_secondary(HWND window, int column);
  static int table_get_sort(HWND window, int* column, int* direction);

  // The "Info View" script group.
  static int script_register();
};

// The index pool a log view's document carries: the information pane
// attaches it when it hands the document over and the view frees both.
void iv_attach_index(mapped_data* document, xStringPool* index);
xStringPool* iv_attached_index(mapped_data* document);
// Forgets the attachment and hands the pool back (null when none).
xStringPool* iv_detach_index(mapped_data* document);
