// What each script object keeps for its built-in functions: the entry
// properties stamped on the messages it logs, the logs of the last script it
// ran, the next message box's detail, its progress window, its stopwatch and
// its permission words. The function groups above the engine fill them.
#pragma once
#include <cstdint>
#include <memory>

#include "FrameWork/Support/core/message_log.h"

class progress;
class script;

// Writes a line to a file object of the file functions; they install it.
// The result is the write's: 0 or a negative code.
typedef int (*sl_file_object_writer)(script* owner, void* object, const char* text, int length);

struct sl_functions_s {
  sl_functions_s();
  // Stamped on every message the script adds; positions start at -1.
  log_entry_s log_properties;
  // The error and default logs of the last script that RunScript ran.
  std::unique_ptr<class log> last_error_log;
  std::unique_ptr<class log> last_default_log;

  static sl_file_object_writer file_writer;
};

constexpr int SL_BOX_DETAIL_SIZE = 512;     // 511 characters and the NUL
constexpr int SL_BOX_IDENTIFIER_SIZE = 32;  // 31 characters and the NUL

// The detail and identifier that the script's next message box shows.
struct sl_box_state_s {
  char detail[SL_BOX_DETAIL_SIZE] = {};
  char identifier[SL_BOX_IDENTIFIER_SIZE] = {};
};

// Destroys a progress the script opened; defined where progress is complete.
struct sl_progress_release {
  void operator()(progress* object) const;
};

struct sl_progress_state_s {
  // The progress in use: owned's object, or the application's when attached
  // (the script flag RF_APPLICATION_PROGRESS marks that case).
  progress* object = nullptr;
  std::unique_ptr<progress, sl_progress_release> owned;
  int last_percentage = -1;
};

// The script's elapsed-time base; 0 until ResetElapsedTime, when the run's
// start tick serves.
struct sl_time_state_s {
  uint64_t elapsed_base = 0;
};

struct sl_script_tools_s {
  // Who sets the permission words is not settled; they keep these values.
  uint32_t permission_0 = 0;
  uint64_t permission[3] = {~uint64_t(0), ~uint64_t(0), ~uint64_t(0)};
};
