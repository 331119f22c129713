// The browse requests every library fills to ask for a file or a folder,
// and `browse`: the open, save and folder requests, the process-wide path
// scopes, the folders and filters remembered per dialog title, filter
// lists, default extensions, the EDGAR name test and the log lines.
#pragma once
#include <cstdint>
#include <string>

#include "Platform/win_types.h"

// Request flags.
constexpr uint32_t FB_KEEP_PATH = 0x1, FB_CLOUD = 0x2, FB_EDGAR_NAME = 0x100, FB_NO_OVERWRITE_CHECK = 0x200,
                   FB_OWN_FLAGS = 0x8000, FB_ADD_EXTENSION = 0x10000, FB_NO_EDGAR_NAME = 0x100000;

// The sizes of a request's own text fields.
constexpr int FB_PATH_SIZE = 4096;
// The room a filter list loaded from the string table may fill.
constexpr int FB_FILTER_LIST_SIZE = 4096;

// One browse request, zero-filled by its caller; texts are UTF-8.
struct file_browse_s {
  HINSTANCE instance;
  uint32_t flags;
  uint32_t scope_mode;
  HWND owner;
  uint32_t filter_id;
  int32_t filter_index;
  char* filters;
  uint32_t title_id;
  char* title;
  char* template_name;
  char* default_extension;
  char path[FB_PATH_SIZE];
  char file_name[FB_PATH_SIZE];
  char* multi_list;
  uint32_t multi_list_size;
  char* existing_name;
};

// Scope modes of a folder request and of test_and_report_path_scope.
constexpr uint32_t BROWSE_EXPLORE = 0, BROWSE_OPEN = 1, BROWSE_SAVE = 2, BROWSE_ADMIN = 3;
// The scopes' limits.
constexpr int BROWSE_SCOPE_ENTRIES = 10;
constexpr int BROWSE_SCOPE_AREA = 2048;

// Flags of save_file_exist.
constexpr int SFE_OFFER_LOCKED = 0x1, SFE_OFFER_NO_RIGHTS = 0x2, SFE_EXISTING_IS_ERROR = 0x10;

// The section and key suffixes of the remembered folders and filters.
constexpr char BROWSE_SETTINGS_SECTION[] = "Persistent Data";
constexpr char BROWSE_LAST_OPEN_PATH[] = " Last Open Path", BROWSE_LAST_OPEN_FILTER[] = " Last Open Filter",
               BROWSE_LAST_SAVE_PATH[] = " Last Save Path", BROWSE_LAST_SAVE_FILTER[] = " Last Save Filter";

class browse {
 public:
  // ---- Requests (browse_open_save.cpp, browse_folder.cpp) ----
  // The open dialog: 0 with `file_name` (or `multi_list`: the folder, NUL,
  // each name, NUL, a second NUL, also for one file) and `filter_index`;
  // ERROR_CANCEL; 0xC5000000 | the dialog's error; 0x82100001 outside the
  // open scope.
  static int open_file(file_browse_s* request);
  // The save dialog: 0 with the full `file_name` and `filter_index`;
  // ERROR_CANCEL for a cancel or any failure of the dialog; the refusals of
  // save_file_exist; 0x82100001 outside the save scope.
  static int save_file(file_browse_s* request);
  // Runs the dialog of a save request over its filter list and title: 0
  // with `file_name` and `filter_index` set, else ERROR_CANCEL.
  static int save_file_common(file_browse_s* request, const char* filters, const char* title);
  // The folder dialog: 0 with the folder in `path`, ERROR_CANCEL, or
  // 0x82100001 when the folder lies outside the scope of `scope_mode`.
  static int open_folder(file_browse_s* request);
  // Short forms: this library's "All Files" list, the active window, and
  // the folder and name taken from `path` (4096 bytes), into which the
  // choice is copied back; `list` of open_multuple_files holds 0xFFFF bytes.
  static int open_file(char* path, const char* title);
  static int open_multuple_files(char* list, const char* title);
  static int save_file(char* path, const char* title, uint32_t flags);
  static int open_folder(char* path, const char* title, int scope_mode);
  // The folder dialog reads volume labels on a thread of its own through
  // this reader (null: the volume's own label); tests put a slow one in.
  typedef bool (*volume_label_reader)(const char* mount_point, std::string* label);
  static void set_volume_label_reader(volume_label_reader reader);

  // ---- Path scopes (browse_scopes.cpp) ----
  // A folder added to a scope (null or empty empties it): 0; ERROR_OVERFLOW
  // + 1 with ten folders held, + 2 when the text area is full.
  static int add_open_path_scope(const char* path);
  static int add_save_path_scope(const char* path);
  // 1 when the scope is empty or the path lies in one of its folders.
  // Both sides are compared as the folders they lead to: "." and ".."
  // folded, links of what exists resolved, case kept, and a folder
  // boundary required ("/data/pub" holds "/data/pub/x", not "/data/public").
  static int is_open_in_scope(const char* path);
  static int is_save_in_scope(const char* path);
  // Folder number index (0..9) into out (4096 bytes), emptied first:
  // ERROR_RANGE outside 0..9, ERROR_EOD for an empty entry.
  static int get_open_scope_path(char* out, int index);
  static int get_save_scope_path(char* out, int index);
  // Mode 0 open or save scope, 1 open, 2 save, any other passes; a failure
  // shows 5031 and returns 0x82100001 + mode.
  static int test_and_report_path_scope(const char* path, int mode);
  // 1 when a folder dialog may show the node: it lies in a folder of the
  // scope of `mode` (as test_and_report_path_scope reads it) or holds one.
  static int is_scope_node_allowed(const char* path, int mode);
  // Shows 5032 when the path is outside the save scope; 0.
  static int test_and_warn_edit_scope(const char* path);

  // ---- Remembered settings and the log (browse_settings.cpp) ----
  // "Persistent Data" keys of a title: `path` (size bytes) takes the folder
  // when it is empty, `*filter_index` the number when it is 0. Nothing is
  // read for an empty title; a missing key changes nothing; a severe read
  // failure is returned.
  static int read_remembered(const char* title, const char* path_suffix, char* path, int size,
                             const char* filter_suffix, int32_t* filter_index);
  // Writes the folder (with its closing delimiter) and the filter number;
  // a severe failure is returned.
  static int write_remembered(const char* title, const char* path_suffix, const char* folder,
                              const char* filter_suffix, int32_t filter_index);
  // The browse lines of the application log (on while the record's fnLog
  // is set): "    Browse: %s - %s " opens an entry, "Exit Browse %s "
  // (the path cut to 512 bytes) and the code close it.
  static int application_log_open(const char* operation, const char* title);
  static int application_log_close(int code, const char* path);
  // Conversions between a request and parameter text: nothing, 0.
  static int file_browse_to_parameters(file_browse_s* request, char* parameters);
  static int parameters_to_file_browse(const char* parameters, file_browse_s* request);

  // ---- A file about to be written (browse_save_exist.cpp) ----
  // 0 to go ahead; a refusal (5020..5026) 0x85800000 | the Windows error;
  // an existing file asks 5027 (0 for Yes, else ERROR_CANCEL), or with
  // SFE_EXISTING_IS_ERROR answers 0x80000050 at once.
  static int save_file_exist(const char* path, int flags);

  // The strings first_id, first_id + 1, ... of the module's string table
  // as one filter list (every "|" a NUL, each string ended by NUL, the list
  // by one more), up to a missing string or 4,094 bytes; 0.
  static int get_filter_list(HINSTANCE module, int first_id, char* out);
  // Pair n (from 0) of a filter list: its description or its pattern, or
  // null when the list has no such pair.
  static char* get_filter_list_description(char* list, int n);
  static char* get_filter_list_extension(char* list, int n);
  // The 1-based pair whose patterns name "*." + the extension (that of
  // `file_name` when `extension` is empty) as one of their ";"-separated
  // patterns; 0 when none does or there is nothing to look for.
  static int filter_index_of_extension(const char* list, const char* extension, const char* file_name);
  // A `file_name` without an extension gets the first pattern of pair
  // `filter_index` without its "*" (nothing for a pattern holding ".*");
  // 0, or ERROR_EOD when there is no list or no such pair.
  static int add_default_extension(file_browse_s* request);
  // 1 when the name may be used in an EDGAR submission, else 0 with the
  // reason in `reason` (null allowed; emptied first, 256 bytes).
  static int is_valid_edgar_name(const char* name, char* reason);
};
