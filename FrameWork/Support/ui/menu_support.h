// The application's table of menu functions: every menu entry, toolbar
// button, quick key and dispatched command is a function definition loaded
// from a module's string table, looked up by id or code name, described in
// menus, tooltips and status lines and listed for command-bar customisation.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

// One function definition. It crosses module boundaries, so its fields and
// widths are fixed; the names are also the keys scripts see.
struct menu_function_s {
  int32_t FunctionID;
  char FunctionCode[48];
  uint32_t PassToCode;
  uint32_t ControlFlags;
  int32_t KeyCode;
  uint32_t KeyFlags;
  char RibbonShortcut[4];
  char QuickKey[24];
  win::HMENU PopupHandle;
  char EnableState[8];
  char FunctionClass[64];
  char MenuEntryText[64];
  char RibbonText[64];
  char ShortDescription[48];
  char LongDescription[512];
  char BitmapName[48];
  win::HBITMAP SmallIconHandle;
  win::HBITMAP LargeIconHandle;
  win::HBITMAP SmallIconGrayedHandle;
  win::HBITMAP LargeIconGrayedHandle;
};

class script;
class xStringPool;
class edit_data_exchange;

// One rule of the derived class's status table; a zero id ends the table.
struct menu_status_s {
  int32_t id;
  uint8_t rules;  // MSR_ bits
};
constexpr uint8_t MSR_FRAME = 0x1;         // ask get_function_status_for_frame
constexpr uint8_t MSR_APP_WINDOW = 0x2;    // ask the frame window with a query
constexpr uint8_t MSR_PROJECT = 0x4;       // a project is open
constexpr uint8_t MSR_PROJECT_ITEM = 0x8;  // and it has a current item
constexpr uint8_t MSR_EDGAR = 0x10;        // the EDGAR library is there
constexpr uint8_t MSR_INFO_VIEW = 0x20;    // checked while the information view shows
constexpr uint8_t MSR_MGMT_VIEW = 0x40;    // checked while the management view shows

// Function status values.
constexpr int MS_DISABLED = 0;
constexpr int MS_ENABLED = 1;
constexpr int MS_CHECKED = 0x11;

// The state against which the items of a menu are enabled.
struct menu_app_state_s {
  HWND window;
  int32_t kind;  // 7 when filled from an edit exchange
  int32_t selection;
  int32_t undo;
  int32_t redo;
  int32_t paste;
  int32_t changes;
  int32_t find_string;
  win::HMENU menu;
  win::HMENU history_menu;
  int32_t history_id;
};

// Asks an edit window whether it has a find string.
constexpr UINT WM_GET_FIND_STRING = 2484;
// The frame's answer to a status query: WM_COMMAND with this wParam and a
// menu_status_query_s in lParam.
constexpr WPARAM MS_STATUS_QUERY_COMMAND = 10103;
struct menu_status_query_s {
  int32_t size;  // 12
  int32_t id;
  int32_t result;
};

// One command hook: a script function run before and after a menu function.
struct menu_hook_s {
  int32_t function_id;
  uint32_t flags;  // MH_FAILED
  char script_name[256];
  char function_name[64];
  int32_t function_index;  // the function's first statement, 0 until looked up
  script* loaded;          // shared by hooks of the same script file
  FILETIME file_time;      // of the script file at its last load
};
// The last load of the hook's script or look-up of its function failed.
constexpr uint32_t MH_FAILED = 0x1;

// ControlFlags bits: 0x1 is set by the menu state code, the others by the
// flag letters of a definition.
constexpr uint32_t MF_IN_MAIN_MENU = 0x1;
constexpr uint32_t MF_DOCK = 0x10000;         // D
constexpr uint32_t MF_BOLD = 0x20000;         // B
constexpr uint32_t MF_V = 0x40000;            // V
constexpr uint32_t MF_TBD = 0x100000;         // T
constexpr uint32_t MF_OMIT = 0x200000;        // O
constexpr uint32_t MF_TOP_POPUP = 0x400000;   // G
constexpr uint32_t MF_SUBMENU = 0x800000;     // S
constexpr uint32_t MF_Z = 0x1000000;          // Z
constexpr uint32_t MF_CUSTOMISE = 0x2000000;  // C
constexpr uint32_t MF_KEY = 0x4000000;        // K

// Filter bits of the customisation lists.
constexpr int MS_FILTER_OMIT = 0x1;
constexpr int MS_FILTER_TBD = 0x2;
constexpr int MS_FILTER_ONLY_C = 0x4;
constexpr int MS_FILTER_FUNCTIONS = 0x8;
constexpr int MS_LIST_IDS = 0x1000;
constexpr int MS_LIST_CLASS_BREAKS = 0x2000;

// File history: ids 9001 to 9010.
constexpr int MS_HISTORY_FIRST_ID = 9001;
constexpr int MS_HISTORY_COUNT = 10;

class menu_support {
 public:
  menu_support();
  virtual ~menu_support();
  menu_support(const menu_support&) = delete;
  menu_support& operator=(const menu_support&) = delete;

  static int is_valid_class(const menu_support* object);
  static int is_pseudo_function(int id);

  // Definitions of ids first_id to end_id - 1 from the module's string
  // table. Search mode 0 replaces records of the same id; any other mode
  // searches on from the previous entry's place (an ascending append).
  int load_functions(HINSTANCE module, int first_id, int end_id, int search_mode);
  int add_function_record(const menu_function_s* record);
  int get_function_record(int position, menu_function_s* record);
  int find_function(const char* code, int* id, menu_function_s* record);
  int find_function(int id, char* code, menu_function_s* record);
  int get_function_count() const { return static_cast<int>(functions_.size()); }
  int change_function_menu_name(int id, const char* text);
  int change_function_ribbon_name(int id, const char* text);

  int get_function_description(int kind, const char* code, char* text);
  int get_function_description(int kind, int id, char* text);
  static int translate_description(int kind, const char* text, char* out);

  int set_quick_key_text(int position, const char* text);
  int get_adjusted_menu_text(int position, char* text);
  // The output must hold the description and 26 more characters.
  int get_adjusted_popup_text(int position, char* text);

  int get_functions_in_group(const char* function_class, int* ids, int max);
  int cb_add_classes(HWND dialog, int control_id, int filter);
  int lb_add_functions(HWND dialog, int control_id, int filter, const char* function_class, const int* exclude);
  int dump_fuction_list();

  // Command hooks.
  int hook_init();
  int hook_add_hook(int function_id, const char* script_name, const char* function_name);
  int hook_delete_hook(int function_id);
  int hook_find_id(int function_id);
  int hook_find_script(const char* script_name);
  int hook_get_hook_count() const { return static_cast<int>(hooks_.size()); }
  int hook_get_hook_data(int position, menu_hook_s* record);
  script* hook_get_script(int function_id);
  int hook_get_script_name(int position, char* path);
  int hook_get_last_error(int function_id, int* error);
  // "preprocess", "postprocess" or "postprocess error: 0x%08X".
  int hook_run(int function_id, const char* text);
  int hook_run_script(int position, int function_id, const char* text);
  int hook_load_script(int position);
  int hook_release_script(int position);
  int hook_wind_down(int position);
  int hook_release();

  // Menu state and status texts. The derived class answers for the frame,
  // docks, views and windows.
  virtual int get_function_status(int id, uint32_t flags);
  virtual int get_function_status_for_frame(int id, uint32_t flags);
  virtual int get_function_status_for_dock(int id, uint32_t flags);
  virtual int get_function_status_for_view(int id, uint32_t flags);
  virtual HICON draw_window_item_get_icon(int index);
  virtual int set_menu_state(win::HMENU menu);
  virtual int set_status(const char* text);

  int sync_menu(win::HMENU main_menu);
  int get_popup_handles(win::HMENU menu);
  int get_popup_count() const { return popup_count_; }
  static int get_default_app_state(menu_app_state_s* state, edit_data_exchange* exchange);
  int init_menu(const menu_app_state_s* state);
  int menu_select(WPARAM wparam, LPARAM lparam);
  void set_status_table(const menu_status_s* table) { status_table_ = table; }
  void set_status_window(HWND window, int control_id) {
    status_window_ = window;
    status_control_id_ = control_id;
  }

  // File history entries of a menu (ids from first_id, ten at most).
  int append_file_history(win::HMENU menu, int first_id);
  int append_file_history(const menu_app_state_s* state);
  int get_file_history_entry(int index, char* path);
  int get_file_history_menu_entry(int command_id, char* path);

  // Waits up to 5 s for the second key of a chord; its code or ERROR_EOD.
  static int catch_control_key(const char* prompt);

  int get_next_function_id() const { return next_function_id_; }
  void set_next_function_id(int id) { next_function_id_ = id; }

 protected:
  uint32_t size_stamp_;
  char class_name_[16];
  std::vector<menu_function_s> functions_;
  bool table_ready_ = false;
  HINSTANCE resource_module_1_ = nullptr;
  HINSTANCE resource_module_2_ = nullptr;
  int next_function_id_ = 0;
  char history_[MS_HISTORY_COUNT][4096] = {};
  const menu_status_s* status_table_ = nullptr;
  win::HMENU popups_[64] = {};
  int popup_count_ = 0;
  HWND status_window_ = nullptr;
  int status_control_id_ = 0;
  std::vector<menu_hook_s> hooks_;
  bool hooks_ready_ = false;
  // Loaded hook scripts with the source pools they run from.
  struct loaded_hook_script;
  std::vector<std::unique_ptr<loaded_hook_script>> hook_scripts_;

 private:
  int load_one(int id, const char* entry, int* search_from);
  int change_text(const char* name, int id, const char* text, bool menu_text);
  bool left_out(const menu_function_s& record, int filter) const;
  uint64_t hook_file_time(int position);
  bool hook_same_script(int a, int b) const;
};
