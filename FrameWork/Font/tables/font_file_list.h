// The list of installed TrueType font files with the family and style
// names read from each file's naming table.
#pragma once
#include "FrameWork/Font/tables/table_block.h"

struct font_file_entry_s {
  char family[256];  // zero-ended
  char path[4096];
  char style[256];  // the naming table's subfamily
};

class font_file_list : public table_block {
 public:
  static constexpr int STRING_MAX = 512;  // bytes of one name string

  int init();
  // ERROR_MEMORY when not allocated; 0 when two entries are free; else grows.
  int realloc();
  // Every "*.ttf" (extension caseless) under the system fonts folder and
  // the user's font folder, walked with their subfolders.
  int load();
  // Reads the names of one font file and appends an entry: 0 when added or
  // when the file has no suitable names; an ERROR_FILE code when it cannot
  // be read, is not a TrueType outline file or its names do not convert.
  int load_file(const char* path);
  // load over the given folders instead of the system's (tests, tools).
  int load_folder(const char* folder);

  font_file_entry_s* get_entry(int index) const { return static_cast<font_file_entry_s*>(entry_at(index)); }
};
