// The script's own log lines: the start-up line of a run, information
// entries in the error log and lines of the debug trace file.
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/script/script.h"

namespace {

constexpr char ENGINE_VERSION[] = "1.6b";
constexpr int LOCAL_DATE_TIME = 0x5010028;
constexpr int STARTUP_INDENT = 5;
constexpr int LOG_TEXT_SIZE = 4096;

}  // namespace

const char* script::engine_version() { return ENGINE_VERSION; }

int script::log_startup_message(const char* name) {
  char when[64] = "";
  date::date_to_string(when, LOCAL_DATE_TIME);
  const char* form = compile_only ? "%s %s Preprocess/Compile at %s for: %s" : "%s %s Startup at %s for: %s";
  int result = errors->add_message(LOG_INFO, form, script_name, ENGINE_VERSION, when, name ? name : "");
  // Every later entry of the run sits under the start-up line.
  errors->indent += STARTUP_INDENT;
  if (errors->indent > log::MAX_INDENT) errors->indent = log::MAX_INDENT;
  return result;
}

int script::log_message(const char* format, ...) {
  char text[LOG_TEXT_SIZE];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format ? format : "", args);
  va_end(args);
  return errors->add_message(LOG_INFO, "%s", text);
}

int script::trace_message(const char* format, ...) {
  if (trace_file == INVALID_HANDLE_VALUE) return 0;
  // A line cut at 4093 characters still ends with its CR LF.
  char text[4096];
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(text, 4094, format ? format : "", args);
  va_end(args);
  if (length < 0) length = 0;
  if (length > 4093) length = 4093;
  text[length++] = '\r';
  text[length++] = '\n';
  // Write errors of the trace file are not the run's concern.
  file::write(trace_file, text, length);
  return 0;
}
