// The translation library's module object: the post-start-up hook and the
// "ConvertFile" command verb.
#pragma once
#include "FrameWork/Support/core/dll_control.h"

class command_line;

class xl_dll_control : public dll_control {
 public:
  int post_startup() override;
  int verb_process_command(int verb_index, const char* verb, char* value, command_line* line) override;
  int convert_file_verb();

  // The request while a verb runs.
  command_line* request_line = nullptr;
  const char* verb_value = nullptr;
};

xl_dll_control* translate_module_control();
