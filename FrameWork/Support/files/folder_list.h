// folder: a listing of files and folders under one base path, filled from
// folder searches or dropped names, sorted, searched and formatted, worked
// on in bulk, and the list of places that file browsers start from.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/file_system.h"
#include "Platform/win_types.h"

class progress;
class log;

// Load flags of append_to_list (script SDK values).
constexpr uint32_t FOLDER_LOAD_NO_RECURSE = 0x00000000;
constexpr uint32_t FOLDER_LOAD_RECURSE = 0x00000001;
constexpr uint32_t FOLDER_LOAD_FOLDER_TO_BRACKETS = 0x00000002;
constexpr uint32_t FOLDER_LOAD_FOLDER_NAMES = 0x00000004;
constexpr uint32_t FOLDER_LOAD_RECENT_30 = 0x00000008;
constexpr uint32_t FOLDER_LOAD_NO_FOLDER_NAV = 0x00000010;
constexpr uint32_t FOLDER_LOAD_NO_HIDDEN = 0x00000020;
constexpr uint32_t FOLDER_LOAD_NO_SYSTEM = 0x00000040;
constexpr uint32_t FOLDER_LOAD_CASE_SENSITIVE = 0x00000080;
constexpr uint32_t FOLDER_LOAD_MATCH_FOLDERS = 0x00000100;
constexpr uint32_t FOLDER_LOAD_USER_MASK = 0xFFFF0000;

// Sort keys (low four bits) and options of sort_list.
constexpr uint32_t FOLDER_SORT_TYPE_MASK = 0x0000000F;
constexpr uint32_t FOLDER_SORT_NAME = 0;
constexpr uint32_t FOLDER_SORT_EXT = 1;
constexpr uint32_t FOLDER_SORT_LAST_ACCESS = 2;
constexpr uint32_t FOLDER_SORT_LAST_MODIFIED = 3;
constexpr uint32_t FOLDER_SORT_CREATE = 4;
constexpr uint32_t FOLDER_SORT_SIZE = 5;
constexpr uint32_t FOLDER_SORT_CALLER_DWORD = 6;
constexpr uint32_t FOLDER_SORT_CALLER_STRING = 7;
constexpr uint32_t FOLDER_SORT_DESCENDING = 0x01000000;
constexpr uint32_t FOLDER_SORT_SIMPLE = 0x02000000;
constexpr uint32_t FOLDER_SORT_CASE = 0x04000000;
constexpr uint32_t FOLDER_SORT_UNGROUP_DIRECTORIES = 0x08000000;

// Field codes of translate_field and translate_entry.
constexpr char FOLDER_FIELD_NAME = 1;
constexpr char FOLDER_FIELD_NAME_COMPOSITE = 2;
constexpr char FOLDER_FIELD_NAME_ICON = 3;
constexpr char FOLDER_FIELD_NAME_SHORT = 4;
constexpr char FOLDER_FIELD_SIZE = 5;
constexpr char FOLDER_FIELD_SIZE_APX = 6;
constexpr char FOLDER_FIELD_SIZE_KB = 7;
constexpr char FOLDER_FIELD_TYPE = 8;
constexpr char FOLDER_FIELD_MODIFIED_TIME = 9;
constexpr char FOLDER_FIELD_CREATE_TIME = 10;
constexpr char FOLDER_FIELD_ATTRIBUTES = 11;
constexpr char FOLDER_FIELD_STATUS = 12;

constexpr uint32_t FOLDER_QUERY_ERROR_FILES = 0x00000001;
constexpr uint32_t FOLDER_USE_PROGRESS = 0x00100000;
constexpr uint32_t FOLDER_UTF_NAMES = 0x00001000;
constexpr uint32_t FOLDER_LOAD_PLACES_GROUP = 0x00000001;
constexpr uint32_t FOLDER_LOAD_PLACES_SPACER = 0x00000002;

// Attribute bit of an entry that stands for a network share.
constexpr uint32_t FOLDER_ATTRIBUTE_SHARE = 0x10000000;

// One entry of a listing.
struct folder_file_s {
  char* name;            // in the name pool, relative to base_path
  uint32_t name_offset;  // the name's offset in the pool
  uint32_t attributes;
  FILETIME create_time;
  FILETIME access_time;
  FILETIME modified_time;
  uint32_t size_high;
  uint32_t size_low;
  int status;      // result of the last bulk operation
  HANDLE handle;   // from open_files; INVALID_HANDLE_VALUE when closed
  uint32_t item_type;
  uint32_t owner_1, owner_2;
  uint16_t copied;
  uint16_t copy_error;
  uint32_t owner_3, owner_4;
  uint64_t owner_q[5];  // owner_q[2] holds the sort key while sort_list runs
  uint32_t owner_5;     // the caller text's place in the name pool + 1; 0 for none
};

// One place: a drive, a server, a share or a cloud connection.
struct folder_place_s {
  uint32_t kind;  // FOLDER_PLACE_HEADER set: a header or spacer
  char place_name[256];
  char detail[256];
  char path[256];
  uint32_t file_type;
  uint8_t reserved[72];
};
constexpr uint32_t FOLDER_PLACE_HEADER = 0x10000000;

// Copy options; a null pointer means all zero.
struct folder_options_s {
  uint32_t overwrite;   // existing destination files may be replaced
  uint32_t newer_only;  // only by a newer source
  int count;            // destinations that exist, counted by overwite_test
  mem_acd_s* list;      // optional overwrite records (folder_overwrite_s)
};

// One file that a copy would replace.
struct folder_overwrite_s {
  uint64_t approve;  // set by the caller to let copy_files replace it
  char* source_name;
  FILETIME source_modified;
  uint64_t source_size;
  FILETIME destination_modified;
  uint64_t destination_size;
};

class folder {
 public:
  folder();
  virtual ~folder();
  folder(const folder&) = delete;
  folder& operator=(const folder&) = delete;

  // Filling. 0; 0x80000002 when nothing was added; failures.
  virtual int append_to_list(const char* path, int attribute_mask, uint32_t flags, uint32_t item_type);
  // A double-NUL-terminated wide list of names (null: the clipboard's).
  virtual int append_dropped_files(const char16_t* names, uint32_t item_type);
  virtual int append_share_list(const char* server);
  virtual int normalize_path(char* out);
  // Bulk operations on the entries selected by mask.
  virtual int check_status(int open_mode, uint32_t mask);
  virtual int open_files(int open_mode, uint32_t mask);
  virtual int close_files(uint32_t mask);
  virtual int delete_files(uint32_t mask);
  virtual int recycle_files(uint32_t mask);
  virtual int overwite_test(const char* destination, uint32_t mask, folder_options_s* options);
  virtual int copy_files(const char* destination, uint32_t mask, folder_options_s* options);
  // Places.
  virtual int get_place_name(int index, char* out);
  virtual int find_place(const char* path, int start);
  virtual int load_places(uint32_t flags, const char* codes);

  int reset_list();
  int allocate_list();
  int normalize_pointers();
  int get_item_count(uint32_t mask);
  int get_file_count();
  int get_folder_count();
  int is_folder(int index);
  int add_entry(const char* name, int unused = 0);
  int find_entry(const char* name, int start);
  int find_entry_exact(const char* name, int start);
  int find_entry_sorted(const char* name);
  static int find_compare(const void* a, const void* b);
  int find_filename(const char* name, int start);
  int find_filename_exact(const char* name, int start);
  int search_list_no_path(const char* pattern, uint32_t mask);
  int sort_list(uint32_t flags);
  int write_list_text(xStringPool* pool, int* only_line_ends, uint32_t mask);
  // Adds the names of the selected entries (those not beginning with ".")
  // to a combo box or list box of a dialog page. 0.
  int cb_load_list(HWND window, int control_id, uint32_t mask);
  // Shows the selected entries (with FOLDER_QUERY_ERROR_FILES: every entry
  // whose status is an error, with the error's text) for the user to
  // accept or cancel; the box's answer (1 OK, 2 Cancel).
  int query_list(uint32_t flags, uint32_t mask);
  // The user-interface layer's "FolderClass01Dlg" page, when a windowed
  // program installs it; without one the query is a message box.
  typedef int (*query_runner)(folder* list, uint32_t flags, uint32_t mask);
  static void set_query_runner(query_runner runner);
  int lb_load_list(HWND window, int control_id, uint32_t mask);
  int translate_field(const folder_file_s* entry, char code, char* out);
  int translate_entry(const folder_file_s* entry, char* out, const char* codes, int size);
  int get_qualified_filename(int index, char* out);

  // The caller text of an entry: a text the listing's owner attaches to
  // it (such as the new name of a rename list), kept in the name pool.
  // set: 0, ERROR_EOD outside the list, or the pool's error; null or ""
  // removes it. get: the text, "" when there is none.
  int set_caller_text(int index, const char* text);
  const char* get_caller_text(int index);

  int count();
  folder_file_s* entry(int index);
  int place_count();
  // A copy of place `index` taken under the lock; false outside the list.
  bool get_place(int index, folder_place_s* out);

  // The description of an extension ("Text (ANSI)"), supplied by the
  // file-type library when it is loaded; null leaves "XYZ File".
  using extension_describer = int (*)(const char* extension, char* out);
  static void set_extension_describer(extension_describer describer);

  char base_path[4096];
  mem_object entries;
  xStringPool name_pool;
  uint32_t load_flags = 0;
  int added_count = 0;
  mem_object places;
  mutex lock;
  HINSTANCE dialog_instance = nullptr;
  const char* dialog_caption = "List of Files";
  const char* dialog_name = "FolderClass01Dlg";
  ::progress* progress = nullptr;
  class log* log = nullptr;
  uint32_t discovered_count = 0;
  uint32_t stop_state = 0;
  uint32_t reserved[8] = {};
  // How many append_to_list calls of this listing are running (recursion).
  int search_depth = 0;

 protected:
  // Appends an entry from search data; the pool and block grow as needed.
  int add_found_entry(const char* name, const WIN32_FIND_DATAA& data, uint32_t item_type);
  // Overrides of the places' loaders that tests and the window layer use.
  virtual int load_drives();
  virtual int load_network();
  virtual int load_ts_shares(void* container);
  virtual int load_vfc();
  int load_add_place(const folder_place_s* place);
  int load_sort_region(int first, int end);
  bool selected(const folder_file_s& entry, uint32_t mask) const {
    return mask == 0xFFFFFFFFu || (entry.item_type & mask) != 0;
  }
  // The percentage of the bulk loops, sent when it changes.
  void report_percentage(int index, int* last);
  int search_folder(const char* path, int attribute_mask, uint32_t flags, uint32_t item_type);
};
