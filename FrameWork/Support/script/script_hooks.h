// Script hooks: a table that binds numeric event codes to functions of Cadrel
// script files, so that a component can let a script take part in its events.
// Hook scripts load on first use, stay loaded, and reload when their file
// changes; hooks naming one file share one loaded script.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class log;
class script;
class xStringPool;
struct sl_function_s;

constexpr int SL_HOOK_RELATED_ID_SIZE = 32;
constexpr int SL_HOOK_SCRIPT_NAME_SIZE = 512;  // 511 characters and the NUL
constexpr int SL_HOOK_FUNCTION_SIZE = 64;      // 63 characters and the NUL
// Record flag: the script failed to load or its hook function is missing.
constexpr uint32_t SL_HOOK_FAILED = 0x1;

// One hook; a free record has code 0 and an empty script name.
struct sl_hook_s {
  int32_t code;                                // "RelatedCode"
  char related_id[SL_HOOK_RELATED_ID_SIZE];    // "RelatedID", set by the owner
  uint32_t flags;                              // "Flags"
  char script_name[SL_HOOK_SCRIPT_NAME_SIZE];  // "ScriptName"
  char hook_function[SL_HOOK_FUNCTION_SIZE];   // "HookFunction"
  int32_t function_start;                      // first statement of the body, 0 until found
  uint8_t reserved_a[4];
  script* loaded;                              // shared by the records of one file
  uint64_t script_file_time;                   // "ScriptFileTime", FILETIME ticks
  uint8_t reserved_b[88];
};

class sl_hook_control {
 public:
  static constexpr int INLINE_CAPACITY = 8;
  static constexpr int GROWTH = 10;
  // Thread last-error values of the log accessors.
  static constexpr uint32_t NO_SCRIPT_LOADED = 0x8A000001u;
  static constexpr uint32_t NO_SUCH_LOG = 0x8A000002u;

  sl_hook_control();
  ~sl_hook_control();
  sl_hook_control(const sl_hook_control&) = delete;
  sl_hook_control& operator=(const sl_hook_control&) = delete;

  int init();
  // Destroys every loaded script (without "wrap_up") and empties the table.
  int release();
  // The new record's index, or 0x80000001 (code in use), 0x80000002 (bad
  // script name), 0x80000003 (bad function name) or a memory error.
  int add_hook(int code, const char* script_name, const char* function);
  int delete_hook(int code);
  int find_id(int code);
  int find_id(const char* related_id);
  int get_hook_count() const { return count; }
  // out holds SL_HOOK_SCRIPT_NAME_SIZE bytes.
  int get_script_name(int code, char* out);
  // The hook function's integer result, or with a result buffer its text;
  // 0x80000001 for an unknown code.
  int run(int code, const char* text1, const char* text2, const char* text3, char* result, int result_size);
  int run_entry(int index, const char* text1, const char* text2, const char* text3, char* result,
                int result_size);
  class log* get_output_log(int code);
  class log* get_error_log(int code);
  class log* get_output_log_for_entry(int index);
  class log* get_error_log_for_entry(int index);
  // The record at index (0 to count - 1), for owners that set its related id.
  sl_hook_s* entry(int index) { return index >= 0 && index < count ? &table[index] : nullptr; }

 private:
  struct loaded_script_s;

  int run_setup(int index);
  int run_script(int index, int code, const char* text1, const char* text2, const char* text3, char* result,
                 int result_size);
  int find_script(const char* name);
  int load_script(int index);
  int release_script(int index);
  int wind_down(int index);
  int get_script_filename(int index, char* out, int size);
  int grow();
  uint64_t script_file_time(int index);
  class log* log_of(int index, bool errors);
  bool same_file(int a, int b) const;

  sl_hook_s* table;
  int32_t count;
  int32_t capacity;
  sl_hook_s inline_area[INLINE_CAPACITY];
  std::vector<sl_hook_s> heap;
  // The loaded scripts with the source pools they run from.
  std::vector<std::unique_ptr<loaded_script_s>> scripts;
};

// Steps shared by the script hooks here and the command hooks of the menu
// functions: both run a named function of a loaded hook script.
namespace sl_hooks {
// The first statement of the script's user function, or -1.
int function_start(script* object, const char* name);
// A failed hook or wrap-up run: its message to the application log, its code
// kept as the script's last error; returns the code.
int report_run_error(script* object, int code);
// A top-level call record of the function that starts at start.
std::unique_ptr<sl_function_s> new_call(int start, const char* name);
// Runs the script's "wrap_up" function when it has one; run_name names the
// run in the trace. 0, or the failed run's code.
int run_wrap_up(script* object, const char* run_name);
}  // namespace sl_hooks
