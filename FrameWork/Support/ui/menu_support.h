// The application's table of menu functions: every menu entry, toolbar
// button, quick key and dispatched command is a function definition loaded
// from a module's string table, looked up by id or code name, described in
// menus, tooltips and status lines and listed for command-bar customisation.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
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

// The application's menu flag word (menu_flags of the record).
constexpr uint32_t MENU_OWNER_DRAW = 0x1;     // menus are drawn by menu_support
constexpr uint32_t MENU_ICONS = 0x2;          // function icons are drawn in menus
constexpr uint32_t MENU_MARK_POPUP = 0x10;    // mark a tracked popup with MENU_POPUP_OPEN
constexpr uint32_t MENU_POPUP_OPEN = 0x100000;

// Item data of owner-drawn items; any other value is a command entry.
constexpr uintptr_t MI_MENU_BAR = 0xF0000001u;
constexpr uintptr_t MI_SUBMENU = 0xF0000002u;
constexpr uintptr_t MI_SEPARATOR_FIRST = 0xF0000003u;
constexpr uintptr_t MI_SEPARATOR = 0xF0000005u;
constexpr uintptr_t MI_WINDOW_LIST = 0xF0000006u;

// create_menu flags.
constexpr int CM_MENU_BAR = 0x1;       // the entries go into the bar itself
constexpr int CM_NO_OWNER_DRAW = 0x2;  // leave the items to the system
// create_menu (ids): list codes besides function ids.
constexpr int CM_SEPARATOR = 1, CM_POPUP = 2, CM_END_POPUP = 3;
// Popup flags.
constexpr int PP_NO_MENU_STATE = 0x1;
constexpr int PP_RETURN_COMMAND = 0x2;  // track_popup (menu): return the chosen id
constexpr int PP_SEND_COMMAND = 0x4;    // present_popup_menu: the system sends the command

// Command ids of the menus.
constexpr int EXTENSION_NONE = 17001;
constexpr int MS_SPELLING_FIRST_ID = 13451;
constexpr int MS_TEXT_MENU_FIRST_ID = 0x8000;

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

  // Menu building. A non-zero no_owner_draw leaves the item to the system.
  static int append_item(win::HMENU menu, int id, const char* text, int no_owner_draw);
  static int append_item(win::HMENU menu, int id, int no_owner_draw);  // a separator
  static int append_item_popup(win::HMENU menu, const char* text);
  static int insert_item(win::HMENU menu, int position, int id, const char* text, int no_owner_draw);
  static int insert_item(win::HMENU menu, int position, int id, int no_owner_draw);
  static int insert_item_popup(win::HMENU menu, int position, const char* text);
  static int delete_item(win::HMENU menu, int id);
  static int enable_item(win::HMENU menu, int id);
  static int disable_item(win::HMENU menu, int id);
  static int delete_duplicate_separators(win::HMENU menu);
  static int find_command(win::HMENU menu, int id);
  static int find_submenu(win::HMENU menu, const char* name);
  // From texts ("popup NAME", "endpopup", "separator", "-grayed", entries)
  // or from a zero-terminated id list; null with the thread's last error.
  static win::HMENU create_menu(const char* const* texts, int flags, const int* ids);
  win::HMENU create_menu(const int* ids, int flags);

  // Resources and named substitutes for them.
  win::HMENU load_menu_object(HINSTANCE module, const char* name);
  int add_substitute_menu(const char* name, const int* ids);
  int find_substitute_menu(const char* name);
  int find_substitute_slot();
  int delete_substitute_menu(const char* name);

  // Popups.
  // Loads the menu resource `name` of `module` and gives its first popup; 0, or
  // ERROR_WINDOWS_API with the system's code after an internal-error box for
  // `where` (1: no such menu, 2: no popup in it; the menu destroyed again).
  // The caller destroys *menu.
  static int load_first_popup(HINSTANCE module, const char* name, const char* where, win::HMENU* menu,
                              win::HMENU* popup);
  static int present_popup_menu(HINSTANCE module, const char* name, HWND dialog, int control_id, int flags);
  static int present_popup_menu(HINSTANCE module, const char* name, const win::POINT* point, int flags);
  int track_popup(const char* name, const win::POINT* point, HWND window);
  int track_popup(HINSTANCE module, const char* name, const win::POINT* point, HWND window);
  int track_popup(win::HMENU menu, const win::POINT* point, HWND window, int flags);
  int track_popup_return_code(HINSTANCE module, const char* name, const win::POINT* point);
  int track_popup_return_code(win::HMENU menu, const win::POINT* point);
  int display_extensions_popup(const win::POINT* point, const char* function_class = nullptr);
  int append_extensions_popup(win::HMENU menu, const char* function_class = nullptr, int separator_first = 0);
  win::HMENU get_current_popup_menu() const { return current_popup_; }

  // Sends function buttons and spacers of a zero-terminated list to a tool
  // control.
  int tool_control_load(HWND tool_control, const int* ids);

  // Owner-drawn menus and the icon cache.
  static int is_owner_draw_enabled();
  int setup_owner_draw(win::HMENU menu, int mode, uintptr_t item_data);
  int get_icon(int id, uint32_t which, win::HBITMAP* bitmap);  // which: 0x1 small, 0x2 large, 0x10000000 grayed
  int create_grayed_icons(int position, COLORREF transparent);  // 0xFFFFFFFF: the top-left pixel's colour
  int release_icon_cache();
  // WM_MEASUREITEM and WM_DRAWITEM of menus (wParam 0) for the window that
  // received them.
  int measure_item_message(HWND window, WPARAM wparam, LPARAM lparam);
  int draw_item_message(HWND window, WPARAM wparam, LPARAM lparam);
  int draw_root(const win::DRAWITEMSTRUCT* item, const char* text);
  int draw_submenu(const win::DRAWITEMSTRUCT* item, const char* text);
  int draw_separator(const win::DRAWITEMSTRUCT* item);
  int draw_menu_item(const win::DRAWITEMSTRUCT* item);
  int draw_window_item(const win::DRAWITEMSTRUCT* item, HWND window);
  // The entry text up to its tab; the letter after a single '&' in the
  // mnemonic font.
  static int draw_menu_text(win::HDC hdc, const win::RECT* rect, const char* text, win::HFONT font,
                            win::HFONT mnemonic_font);
  static int draw_menu_arrow(win::HDC hdc, const win::RECT* rect, win::HBRUSH brush);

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
  // Named substitute menus: a free entry has an empty name; the id lists
  // of all entries share one array and are never reclaimed.
  struct substitute_menu_s {
    char name[64];
    int32_t start;
  };
  std::vector<substitute_menu_s> substitutes_;
  std::vector<int32_t> substitute_ids_;
  bool substitutes_ready_ = false;
  win::HMENU current_popup_ = nullptr;
  HWND last_draw_window_ = nullptr;  // the window of the WM_DRAWITEM being drawn

 private:
  int load_one(int id, const char* entry, int* search_from);
  int change_text(const char* name, int id, const char* text, bool menu_text);
  bool left_out(const menu_function_s& record, int filter) const;
  uint64_t hook_file_time(int position);
  bool hook_same_script(int a, int b) const;
  std::string owner_item_text(HWND window, UINT item_id, bool by_function, size_t limit);
  void draw_common(const win::DRAWITEMSTRUCT* item, bool selection);
  void draw_label(const win::DRAWITEMSTRUCT* item, const char* text, int font, int mnemonic_font);
  int track_loaded(win::HMENU loaded, const win::POINT* point, HWND owner, unsigned track_flags, bool menu_state);
};

// Owns one menu handle; destroys it with the object.
class menu_object {
 public:
  menu_object() = default;
  ~menu_object();
  menu_object(const menu_object&) = delete;
  menu_object& operator=(const menu_object&) = delete;
  win::HMENU menu = nullptr;
  uint64_t value = 0;
};
