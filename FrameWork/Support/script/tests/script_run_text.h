// A program's run as the comparisons of the ways a statement runs (the
// back-to-back test, the fuzz target) read it: its result, the int it
// returned, its error log and its output, without the start-up and timing
// lines that differ from run to run.
#pragma once
#include <cstdio>
#include <string>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"

namespace script_run_text {

// A log's lines, one a line.
inline std::string log_text(class log* messages) {
  std::string text;
  if (messages == nullptr) return text;
  char line[4096];
  for (int n = 0; n < messages->get_message_count(LOG_NONE); ++n) {
    line[0] = 0;
    messages->get_message(n, line, sizeof line);
    const std::string shown(line);
    if (shown.find("Total Time") == std::string::npos && shown.find("Cadrel Script") == std::string::npos)
      text += shown;
    text += '\n';
  }
  return text;
}

// Runs text on object (which loads it at its first run) from entry (null:
// the default one), with the switches as the caller set them; *errors, when
// given, gets the error log alone.
inline std::string run(script& object, const std::string& text, const char* entry = nullptr,
                       std::string* errors = nullptr) {
  xStringPool pool("test source");
  pool.append_string(text.data(), static_cast<int>(text.size()));
  sl_run_s request{};
  std::snprintf(request.run_name, sizeof request.run_name, "%s", "RunScript");
  request.source = &pool;
  request.entry = entry;
  const int result = object.run(&request);
  const std::string error_text = log_text(request.error_log);
  if (errors != nullptr) *errors = error_text;
  return std::to_string(result) + " " + std::to_string(request.result) + "\n" + error_text + "--\n" +
         log_text(request.default_output_log);
}

}  // namespace script_run_text
