// The process-wide script manager: the table of running scripts (background
// scripts own their script object and buffers through their slot) and the
// list of finished scripts that keeps a background run's results and logs.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/script_run.h"
#include "Platform/win_types.h"

class log;
class script;
class xStringPool;

constexpr int SM_PATH_SIZE = 4096;
constexpr int SM_FUNCTION_NAME_SIZE = 256;
constexpr int SM_NAME_SIZE = 48;
constexpr int SM_DESCRIPTION_SIZE = 512;
constexpr int SM_RUN_NAME_SIZE = 32;
// A finished record is dropped when a later script ends this long after it.
constexpr int SM_FINISHED_KEEP_SECONDS = 120;

// Owned parts of a running slot.
constexpr uint32_t SM_OWNS_SCRIPT = 0x1;
constexpr uint32_t SM_OWNS_PARAMETERS = 0x2;
constexpr uint32_t SM_OWNS_RUN_REQUEST = 0x4;
constexpr uint32_t SM_OWNS_SOURCE = 0x8;
constexpr uint32_t SM_OWNS_ARGUMENT_POOL = 0x10;
constexpr uint32_t SM_OWNS_FILE_NAME = 0x20;
constexpr uint32_t SM_OWNS_FUNCTION_NAME = 0x40;
constexpr uint32_t SM_SLOT_FREEING = 0x10000;

constexpr int32_t SM_KIND_RUNNING = 1;
constexpr int32_t SM_KIND_FINISHED = 2;

// The copy of a running or finished script's record handed to callers. The
// pointers still belong to the manager.
struct sm_info_s {
  int32_t kind;
  uint64_t script_handle;
  uint64_t thread_handle;
  char file_path[SM_PATH_SIZE];
  char script_name[SM_NAME_SIZE];
  char description[SM_DESCRIPTION_SIZE];
  char run_name[SM_RUN_NAME_SIZE];
  int32_t start_time;
  int32_t end_time;
  int32_t result;
  sl_run_return_s return_block;
  xStringPool* string_result;
  class log* error_log;
  class log* default_output_log;
};

// One slot of the running table.
struct sm_running_slot_s {
  script* object;
  sl_run_param_s* parameters;
  sl_run_s* run_request;
  xStringPool* source;
  xStringPool* argument_pool;
  char* file_name;
  char* function_name;
  uint32_t owned;
  int32_t start_time;
  HANDLE thread_handle;
  int32_t result;
  sl_run_return_s return_block;
  xStringPool* string_result;
  class log* error_log;
  class log* default_output_log;
};

// One record of the finished list; it owns its pool and its two logs.
struct sm_finished_s {
  bool used;
  uint64_t script_handle;
  uint64_t thread_handle;
  char file_path[SM_PATH_SIZE];
  char script_name[SM_NAME_SIZE];
  char description[SM_DESCRIPTION_SIZE];
  char run_name[SM_RUN_NAME_SIZE];
  int32_t start_time;
  int32_t end_time;
  int32_t result;
  sl_run_return_s return_block;
  xStringPool* string_result;
  class log* error_log;
  class log* default_output_log;
};

// Creates the process-wide manager (once) and destroys it: the destroy step
// waits for every background thread, then frees every slot and record.
int script_manager_create();
int script_manager_destroy();
// 1 while the manager exists.
int script_manager_exists();

// Lock held across several calls (re-entrant for the same thread).
void script_manager_lock();
void script_manager_unlock();
// The session data pool (item records), null without a manager; used only
// while holding the manager's lock.
xStringPool* script_manager_session_pool();
// Empties the session data (a new pool with "--" as its first string).
int script_manager_session_reset();

int script_manager_add_background_slot();
int script_manager_register_running(script* object);
int script_manager_free_background_slot(int index);
int script_manager_retire_script(script* object);
int script_manager_free_finished_record(int index);
int script_manager_find_running(uint64_t handle);
int script_manager_find_finished(uint64_t handle);
int script_manager_get_running_info(int index, sm_info_s* info);
int script_manager_get_finished_info(int index, sm_info_s* info);
script* script_manager_get_slot_script(int index);
sl_run_param_s* script_manager_get_slot_parameters(int index);
sl_run_s* script_manager_get_slot_run_record(int index);
xStringPool* script_manager_get_slot_source_pool(int index);
char* script_manager_get_slot_file_name(int index);
char* script_manager_get_slot_function_name(int index);
// The slot's argument pool, made (with "--" as its first string) when asked.
xStringPool* script_manager_get_slot_argument_pool(int index, bool create);
// The thread's start routine: runs the slot's request and retires the script.
int script_manager_thread_start(int index);
// Takes a finished record's error log or default output log out of it (the
// record no longer owns it): null when not found or already taken.
class log* script_manager_take_finished_log(uint64_t handle, bool error_log);

// ---- Background threads ----
// Starts the slot's thread: 0 with the handle stored in the slot,
// ERROR_RANGE for a bad index, ERROR_CONTEXT when the slot has a thread, or
// ERROR_WINDOWS_API with the system's code when the thread cannot start.
int script_manager_start_thread(int index, HANDLE* thread);
// 1 when the handle is one of the manager's background threads.
int script_manager_is_thread(HANDLE thread);
// Waits for a background thread's end: 0 when it ended, 258 on time-out
// (milliseconds INFINITE waits without limit), -1 for an unknown handle.
int script_manager_wait_thread(HANDLE thread, uint32_t milliseconds);
