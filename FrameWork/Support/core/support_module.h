// The base library's own start-up and unload: the base module descriptor,
// the running-script table, and the process-wide services it releases.
// Services built in other libraries plug in through the named hooks below.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/string_pool.h"

struct dll_control_s;

// The script engine's record of running and background scripts; the base
// library makes it empty and tears it down, the engine fills it.
struct running_script_table_s {
  mem_acd_s scripts{};
  mem_acd_s background{};
  xStringPool names{"running_script_table"};
  mutex lock;
};

namespace support {

// Start-up and unload steps served by other libraries, in the order they run.
enum class base_hook : int {
  adm_create,                    // start: the diagnostic file
  theme_create,                  // start: the theme object into the record
  register_console_window,       // start: window class "console_window"
  register_wfc_example,          // start: window class "wfc_example"
  register_clipboard_formats,    // start: the system's clipboard formats
  release_default_paint_buffer,  // unload 1
  theme_destroy,                 // unload 2: libraries, fonts and the object
  font_shutdown,                 // unload 3
  release_file_history,          // unload 5: history tables, open-file cache, temporary files
  close_internet_session,        // unload 7
  unregister_window_classes,     // unload 8
  release_running_script,        // unload 9: one entry of either block
  release_open_file_cache,       // unload 10
  count
};

typedef int (*base_hook_function)();
// The engine's release routine for an entry of the running-script table.
typedef int (*running_script_release)(running_script_table_s* table, int block, int index);

void set_base_hook(base_hook which, base_hook_function function);
// The function in force for a step (null when none), so that a caller that
// swaps one can put it back.
base_hook_function get_base_hook(base_hook which);
void set_running_script_release(running_script_release function);

// 0, or ERROR_PARAMETER (after the start-up box) for a record of the wrong size.
int set_app_data(dll_control_s* record);
// Always 0.
int unwind_module();

// The base module descriptor ("Support") and the running-script table.
dll_control* base_dll_control();
running_script_table_s* get_running_script_table();

}  // namespace support
