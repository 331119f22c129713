// The browse requests every library fills to ask for a file or a folder,
// and the parts of `browse` that need no dialog: filter lists from the
// string table and their pairs, the filter of a default extension, the
// default extension added to a chosen name, and the EDGAR name test.
#pragma once
#include <cstdint>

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

class browse {
 public:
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
