// The frame library's module object: of the module interface it serves only
// the command verbs, which report facts about the application and its
// settings into the command line's result file.
#pragma once
#include "FrameWork/Support/core/dll_control.h"

class xStringPool;

class fw_dll_control : public dll_control {
 public:
  // Verb indexes 0 and 1 give the application's information, 2 its
  // settings. 1 when the verb ran, 0 without a result file, 0x86000000 for
  // other indexes, or the failing operation's code.
  int verb_process_command(int verb_index, const char* verb, char* parameters, command_line* line) override;

  // The library's one module object.
  static fw_dll_control& module_object();

 private:
  int write_application_information(command_line* line);
  int write_settings(command_line* line);
};
