// Batch folder mode: the "runams" root's "In/" folder polled for request
// files, each line of each file dispatched as a command line of verbs, a
// log per request and the request moved into "Out/", until "quitams".
#pragma once
#include <cstdint>
#include <string>

#include "Platform/win_types.h"

class command_line;
struct dll_control_s;

namespace ide {

// Results of the start; each has its application-log line.
constexpr uint32_t AMS_NO_RESULT_FILE = 0x80000001u;
constexpr uint32_t AMS_PATH_SIZE = 0x80000002u;
constexpr uint32_t AMS_NO_DELIMITER = 0x80000003u;
constexpr uint32_t AMS_NO_ROOT = 0x80000004u;
constexpr uint32_t AMS_NO_INPUT = 0x80000005u;
constexpr uint32_t AMS_NO_OUTPUT = 0x80000006u;

constexpr size_t AMS_ROOT_SIZE = 4095;
constexpr int AMS_READ_LIMIT = 0xFFFFF;
constexpr int AMS_IDLE_MS = 500;
constexpr int AMS_LOG_RETRY_MS = 1000;

// What the mode waits with and what it dispatches through; tests replace
// them (a recording verb module, a clock that does not sleep).
struct batch_hooks {
  void (*sleep)(uint32_t milliseconds);
  // The verbs of the line parsed into the command line: the dispatch's
  // answer (2 when no module serves them).
  int (*dispatch)(command_line* line);
};
void set_batch_hooks(const batch_hooks& hooks);

class batch_folder {
 public:
  batch_folder(command_line& line, dll_control_s& record) : line(line), record(record) {}

  // 0 without a "runams" value; 1 when the mode ran and ended on a quit
  // request; a negative code (above) when it could not start.
  int run_batch_folder(const char* command_text);
  // The polling loop: 0 once a quit request has been handled.
  int process_batch_folder(HANDLE result_file, const std::string& input, const std::string& output);

 private:
  // One request file: true when it was processed (moved to "Out/").
  bool process_request(HANDLE result_file, const std::string& input, const std::string& output,
                       const std::string& name);
  void dispatch_line(HANDLE result_file, HANDLE log_file, const std::string& log_name, const std::string& text,
                     int* counted);

  command_line& line;
  dll_control_s& record;
  int sequence = 1;
  bool quit = false;
};

}  // namespace ide
