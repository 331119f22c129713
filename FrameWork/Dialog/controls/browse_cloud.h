// The cloud file browser: the library's own file dialog over one location
// at a time (a local folder or a file-cloud URI) in a data grid, with the
// places beside it loaded by a background thread, history, a file-name box
// with completion, a filter box, and the file operations of its grid
// (delete, properties, rename, new folder, copy path, paste).
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Support/ui/cb_auto_drop.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

class folder;
class progress;

// The request of the open and save modes; owned by the caller.
struct vfc_browse_s {
  char* result;          // out: the full path, or folder NUL names NUL NUL
  uint32_t result_size;  // 0 means 4096
  char* title;           // null or empty keeps the template's caption
  uint32_t vfc_flags;
  char* start_path;
  char* default_extension;  // without dot
  HINSTANCE instance;
  uint32_t filter_id;
  int32_t filter_index;  // 1-based, in and out; 0 in is taken as 1
  char* filters;         // list form; null: from filter_id or "All Files"
  char* existing_name;   // save: choosing it again asks nothing
};

constexpr uint32_t VFC_MULTIPLE = 0x1, VFC_NO_OVERWRITE_QUESTION = 0x200, VFC_ADD_EXTENSION = 0x400;
// The page's options.
constexpr uint32_t VFC_SHOW_HIDDEN = 0x10000;
// Function ids of the grid's pop-up menus and the options menu.
enum : int {
  FILE_COPY_PATH = 11207,
  FILE_TOOL_DELETE = 11372,
  FILE_TOOL_DOWNLOAD = 11373,
  FILE_TOOL_NEW_FILE = 11374,
  FILE_TOOL_NEW_FOLDER = 11375,
  FILE_TOOL_OPTION_HIDDEN = 11376,
  FILE_TOOL_PREVIEW = 11377,
  FILE_TOOL_PROPERTIES = 11378,
  FILE_TOOL_RENAME = 11379,
  FILE_TOOL_UPLOAD = 11381,
};

// What an OK press makes of the typed text (validate's first steps).
enum class vfc_text_kind {
  empty,      // nothing to act on
  wildcard,   // a pattern, perhaps with a folder before it
  qualified,  // a local path from "/", a UNC text or a URI
  drive,      // "X:" alone
  up,         // ".."
  rooted,     // "/..." or "\..." below a URI location's root
  name,       // a name in the location (or a CSV list of names)
};

struct vfc_text_s {
  vfc_text_kind kind = vfc_text_kind::empty;
  std::string text;     // expanded and unquoted
  std::string folder;   // wildcard: the folder part, with its delimiter
  std::string pattern;  // wildcard: the pattern part
};

class vfc_browse_page : public dialog_page {
 public:
  static constexpr int PATH_SIZE = 4096;
  static constexpr int SELECT_LIMIT = 512;
  // Control ids of both templates.
  enum : int {
    ID_PLACES = 201, ID_LOCATION = 202, ID_FILES = 203, ID_STATUS = 204, ID_FILTER = 205, ID_NAME = 206,
    ID_BACK = 207, ID_NEW_FOLDER = 208, ID_UP = 209, ID_OPTIONS = 210, ID_FORWARD = 211,
  };

  vfc_browse_page();
  ~vfc_browse_page() override;
  int load() override;
  int action() override;
  int validate() override;
  int timer() override;
  int dialog_moving() override;
  int dialog_moved() override;

  // The typed text of an OK press read as validate reads it: environment
  // variables expanded, one pair of enclosing quotes removed, then sorted by
  // its shape. `uri_location` says whether a leading delimiter is taken from
  // the location's URI root rather than being a local path.
  static vfc_text_s classify_text(const char* typed, bool uri_location, bool csv_allowed);

  // ---- Location (browse_cloud_location.cpp) ----
  int set_location(const char* path);
  std::string full_path() const;
  std::string full_path_of(const std::string& path) const;
  int load_location(const char* new_folder_path, bool quiet);
  int load_list();
  int load_list(const std::string& pattern);
  int write_status(bool repeat);
  int show_details(int row);
  int update_buttons();
  int go_back();
  int go_forward();
  int go_up();
  int open_folder_name(const std::string& name);
  int select_place_of_location();
  int fill_name_history();
  int move_history(int step);
  bool is_uri() const;
  int current_pattern(std::string* pattern) const;
  int filter_number() const;

  // ---- File operations (browse_cloud_operations.cpp) ----
  int copy_path();
  int delete_files();
  int file_properties();
  int rename_file();
  int new_folder();
  int paste_files();

  // State.
  int mode = 0;
  vfc_browse_s* request = nullptr;
  char root[PATH_SIZE] = {};
  char folder_path[PATH_SIZE] = {};
  std::unique_ptr<folder> listing;
  std::vector<std::string> history;
  int history_index = -1;
  bool may_go_up = false;
  int selected_count = 0;
  int last_entries = -1, last_folders = 0;
  uint64_t last_size = 0;
  char file_name[PATH_SIZE] = {};
  uint32_t options = 0;
  int places_shown = -1;
  win::HMENU popup_root = nullptr, popup = nullptr;
  win::HBITMAP bitmaps[5] = {};
  cb_auto_drop completion;
  std::string pattern_in_use;        // lower-cased, "" for everything
  std::vector<std::string> names;    // the completion list's texts
  std::vector<char> filter_list;     // the filters of open and save
  std::deque<std::string> renamed_names;  // names renamed entries point at
  progress* list_meter = nullptr;         // the load's progress, while it lasts
  std::thread places_thread;
  int places_slot = -1;

  int selected_rows(std::vector<int>* rows);
  int row_entry(int row) const;
  std::string entry_full_path(int entry) const;

 private:
  int action_file_grid();
  int action_places_grid();
  int action_keys(uint32_t key, bool file_grid);
  int action_menu_command(int command);
  int action_filter_change();
  int action_name_box();
  int show_options_menu();
  int validate_qualified(const std::string& text);
  int validate_name(const std::string& name);
  int validate_open_names(const std::string& text);
  int finish_with(const std::string& path);
  int finish_with_list(const std::string& location, const std::vector<std::string>& names);
  int add_extension(std::string* name) const;
  int fill_places();
};

// The places threads of every browser: 16 slots; a browser waits for one.
class vfc_places_table {
 public:
  static constexpr int SLOTS = 16;
  // A free slot taken, or -1 when all are busy.
  static int claim();
  static void release(int slot);
  static int busy_count();
};

class vfc_tools {
 public:
  vfc_tools() : word(0) {}
  ~vfc_tools() {}
  // Explore mode on `location`: 0 or the dialog's code.
  int browse_server(const char* location);
  // Open and save: 0 with `result` and `filter_index` set, or the dialog's
  // code (ERROR_CANCEL when cancelled). Save takes one file only.
  int browse_open_file(vfc_browse_s* request);
  int browse_save_file(vfc_browse_s* request);

  uint32_t word;

 private:
  int run(int mode, vfc_browse_s* request, const char* location);
};
