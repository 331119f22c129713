// file_object: one open file held by its owner for a while, with its name,
// recorded size and times, a sticky error state, handle recovery, the
// file-processing hooks and a process-wide table of live objects.
#pragma once
#include <cstdint>
#include <functional>
#include <mutex>

#include "Platform/win_types.h"

class sl_hook_control;

// The file-processing hooks in force (installed by the script function
// "FileProcessingSetHook"); control is null while none are installed.
struct file_hook_scope_s {
  sl_hook_control* control = nullptr;
  uint32_t scope_flags = 0;  // FOH_SCOPE_CLOUD: the hooks cover cloud files
  char wildcards[129] = {};  // file-name patterns separated by ';', empty: all
  // Held while the hooks are set, removed, or looked at and run.
  std::recursive_mutex lock;
};

class file_object {
 public:
  // Control flags (c_flags).
  enum : uint32_t {
    FOC_KIND_MASK = 0x0000000F,
    FOC_KIND_CLOUD = 3,
    FOC_ERROR_STATE = 0x00010000,
    FOC_TEMP_FILE = 0x00020000,
    FOC_DELETE_ON_DESTRUCT = 0x00040000,
    FOC_GIVEN_HANDLE = 0x00080000,
    FOC_SILENT = 0x00100000,
    FOC_SPOOL = 0x00200000,
  };
  enum : uint32_t { FOH_WATCHED = 0x10, FOH_SCOPE_CLOUD = 0x10000 };
  enum : int { HOOK_CLOSE = 1, HOOK_CREATE = 2, HOOK_DELETE = 3, HOOK_INFO = 4, HOOK_MANAGED = 5, HOOK_OPEN = 6,
               HOOK_RENAME = 7 };
  static constexpr int NAME_SIZE = 4096;
  static constexpr uint32_t MAX_RECOVERIES = 21;

  file_object();
  ~file_object();
  file_object(const file_object&) = delete;
  file_object& operator=(const file_object&) = delete;

  // Life cycle and identity.
  int initialize();
  static int is_valid_class(const file_object* object);
  int has_file(const char* caller);
  int set_owner_id(const char* id);
  int reset();

  // Getting a file.
  int create(const char* name, int mode, int* result, const char* caller_id);
  int create(int mode, const char* caller_id);
  int open(const char* name, int mode, int* result, const char* caller_id);
  int give_file(const char* name, HANDLE given, int not_owned);
  // Takes `saved`, an open handle on the file the object names (the new file
  // a save put in its place, holding the share rules of `mode`), as if the
  // object had opened it with `mode`: no moment passes without it open.
  int adopt_saved_file(HANDLE saved, int mode);
  int get_temp_filename(const char* extension, const char* owner);
  int replace_file(const char* name, HANDLE replacement);

  // Ending.
  int close();
  int destroy();
  int delete_file();

  // Questions.
  int is_file_open() const { return handle != INVALID_HANDLE_VALUE ? 1 : 0; }
  int is_file_cloud() const;
  static int is_file_cloud(const char* name);
  int is_file_changed();
  int update_actual_file_stats();
  int get_physical_filename(char* out);
  int is_in_error_state() const { return (c_flags & FOC_ERROR_STATE) ? 1 : 0; }
  int reset_error_state();

  // Attributes, times and sizes (guarded).
  int get_file_attributes(uint32_t* attributes);
  int get_create_time(FILETIME* time);
  int get_modified_time(FILETIME* time);
  int set_file_times(const FILETIME* created, const FILETIME* modified);
  int get_size(uint32_t* size);
  int get_size(uint64_t* size);

  // Reading, writing, positions.
  int read(void* buffer, int count, int* done, uint64_t position = ~0ull);
  int write(const void* buffer, int count, uint64_t position = ~0ull);
  int get_position(int* position);
  int get_position(uint64_t* position);
  int set_position(int position);
  int set_position(uint64_t position, int internal);
  int set_position_end(int* position);
  int set_position_end(uint64_t* position);
  int set_end_of_file(int position);
  int set_end_of_file(uint64_t position);
  // Takes position as the file's position without a seek: the first request
  // that reads, writes or reports the position seeks there first, and one
  // that sets the position replaces it. A reader that leaves the position
  // after each of many short reads pays for one seek, not one per read.
  int defer_position(uint64_t position);

  // Hooks.
  static int is_hooked_file_type(const char* name);
  static int is_hook_managed(const char* name);
  static int run_hook(int id, const char* function, const char* parameters);
  static file_hook_scope_s& hook_scope();

  int attempt_handle_recovery(int error);
  int report_error(const char* operation, int step, uint32_t code);

  // The live objects; slots of destroyed objects are null.
  static int open_object_count();
  static file_object* open_object(int index);
  // Calls `visit` for every live object while the table is locked, so that
  // none is destroyed while it is looked at; `visit` must neither make nor
  // destroy file objects. Slots whose object no longer passes
  // is_valid_class are cleared. False when the table holds no object.
  static bool for_each_open_object(const std::function<void(const file_object*)>& visit);

  // Fields, in the order the open-file listing knows them.
  uint32_t object_size;
  char class_name[32];
  char* file_name;
  HANDLE handle;
  uint32_t c_flags;
  uint32_t last_error;
  uint32_t recovery_count;
  char o_id[64];
  char* temp_name;
  HANDLE target_handle;
  uint32_t fo_mode;
  uint64_t file_size;
  FILETIME file_create_time;
  FILETIME file_modified_time;
  uint64_t read_count;
  uint64_t write_count;
  uint64_t other_count;
  uint64_t create_tick;
  uint64_t read_tick;
  uint64_t write_tick;
  uint64_t other_tick;
  uint32_t hook_state;
  int* c_c_acts;
  int c_i1, c_i2;
  uint32_t c_d1, c_d2;
  void* c_p1;
  void* c_p2;

 private:
  int guard();
  int refuse_when_open(const char* label);
  int refuse_when_used(const char* label);
  void record_mode(int mode);
  void record_stats_after_create(const char* caller_id);
  void register_object();
  void unregister_object();
  int delete_owned_temporary();
  int hook_preprocess(int id, const char* name, int mode, const char* caller_id);
  void hook_error(int id, const char* name, int code);
  int hook_postprocess(int id, bool handles_as_pairs);
  void close_hook_stats(FILETIME* modified, uint64_t* size);
  void close_hook(const char* function, int result, const FILETIME& modified, uint64_t size, HANDLE closed);
  // Before a read or write: a given position checked, else the deferred one
  // settled.
  int begin_transfer(uint64_t position);
  // The deferred position, for the handle it was taken on only.
  bool position_deferred() const { return deferred_handle != INVALID_HANDLE_VALUE && deferred_handle == handle; }
  void drop_deferred_position() { deferred_handle = INVALID_HANDLE_VALUE; }
  int settle_position();

  uint64_t deferred_position = 0;
  HANDLE deferred_handle = INVALID_HANDLE_VALUE;
};
