// The file history list: every document opened or saved, with the time of
// its last use and a use count, kept in the settings file's section "File
// History List" and shared between instances through it.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/locks.h"

namespace file {

struct fhl_entry_s {
  char time_stamp[16];   // local time of the last use, "YYYYMMDDhhmmss"
  int pool_offset;       // where the name is kept in the list's name store
  const char* filename;  // the full name; valid until fhl_destroy
  int open_count;        // stops growing once its low 16 bits are all ones
};

// Orders of fhl_get_array (the low four bits of the mode).
enum : int { FHL_ORDER_TABLE = 0, FHL_ORDER_NEWEST = 1, FHL_ORDER_NAME_DESCENDING = 2, FHL_ORDER_PATH = 3,
             FHL_ORDER_EXTENSION = 4 };

// Records a use of a file (temporary and backup files are never recorded).
int fhl_add_file(const char* name);
int fhl_delete_file(const char* name);
// The entry's index (names compare without case), or ERROR_EOD.
int fhl_find_file(const char* name);
// Raised by every add or delete, so that menus rebuild only on change.
int fhl_get_action_number();
int fhl_get_array_size();
// Copies at most *count entries in the mode's order; *count is set to the
// number copied. ERROR_EOD with *count 0 when there is no list.
int fhl_get_array(fhl_entry_s* entries, int* count, int mode);
// The table itself, or null; callers that read it hold fhl_get_lock().
const fhl_entry_s* fhl_get_array();
int fhl_load();
int fhl_save();
int fhl_set_pointers();
int fhl_init();
int fhl_destroy();
// Turns the recording off for the whole application (the history-off
// setting of the application).
void fhl_set_history_off(bool off);
// The list's lock (the list is reached from several threads).
mutex* fhl_get_lock();

}  // namespace file
