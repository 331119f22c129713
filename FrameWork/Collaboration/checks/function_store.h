// The menu-function store: one process-wide table that maps menu function
// ids to the open tasks that block them, the notifications they raise and
// the project lock, rebuilt only when a data file or the project changed.
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

struct cm_fxm_entry_s {
  uint32_t function_id;
  char item[16];   // the task's or notification's identifier, or "Lock"
  uint32_t flags;  // a notification's mode (1 to 3), or one of the bits below
};

constexpr uint32_t CM_FXM_MODE_MASK = 0xF;
constexpr uint32_t CM_FXM_PRE_POPUP = 1, CM_FXM_POST_POPUP = 2, CM_FXM_POST_EMAIL = 3;
constexpr uint32_t CM_FXM_TASK_BLOCK = 0x10000;
constexpr uint32_t CM_FXM_LOCK = 0x100000;

namespace collab_checks {

// Every file-time read of the checks goes through this; tests count them.
typedef int (*file_time_reader)(const char* name, FILETIME* time);
void set_file_time_reader(file_time_reader reader);  // null: the file layer's

// The store as built (sorted by function id), and its entry count.
const cm_fxm_entry_s* entries(int* count);
// The load-error latch: 0, or the error of a failed build.
int load_error();
// Forgets the store, the latch and the remembered times (tests start afresh).
void reset();
// Makes the next build fail with code, as a store that cannot be made does.
void fail_next_build(int code);

}  // namespace collab_checks
