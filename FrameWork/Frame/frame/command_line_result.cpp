// The command line's result file (created at the first need, lines ending in
// CR LF), its line forms, and the dispatch of a verb to its module.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Frame/frame/command_line.h"
#include "FrameWork/Frame/frame/frame_detail.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/xstring_shorten.h"

using frame_detail::RESULT_DATE_FLAGS;

namespace {

int write_text(HANDLE file, const char* data, size_t length) {
  if (file == INVALID_HANDLE_VALUE) return ERROR_SOFT;
  if (length == 0) return 0;
  return file::write(file, data, static_cast<int>(length));
}

int vprint_line(HANDLE file, const char* format, va_list args) {
  if (file == INVALID_HANDLE_VALUE) return ERROR_SOFT;
  char line[command_line::RESULT_LINE_SIZE + 2];
  int length = std::vsnprintf(line, command_line::RESULT_LINE_SIZE, format, args);
  if (length < 0) length = 0;
  if (length >= command_line::RESULT_LINE_SIZE) length = command_line::RESULT_LINE_SIZE - 1;
  line[length++] = '\r';
  line[length++] = '\n';
  return write_text(file, line, static_cast<size_t>(length));
}

int add_message(HANDLE file, const char* text, int no_line_end) {
  if (file == INVALID_HANDLE_VALUE) return ERROR_SOFT;
  int result = text ? write_text(file, text, std::strlen(text)) : 0;
  if (result < 0 || no_line_end) return result;
  return write_text(file, "\r\n", 2);
}

// The label of a log entry's kind; null for kinds that are never written.
const char* kind_label(uint32_t kind) {
  static const char* const labels[] = {"Message:", "Info:", "Advisory:", "Warning:",
                                       "Error:",   "Fatal Error:", "Message:"};
  return kind < sizeof labels / sizeof labels[0] ? labels[kind] : nullptr;
}

}  // namespace

int command_line::result_create_file() {
  if (is_result_file_open() || result_file_name == nullptr || *result_file_name == 0) return 0;
  int error = 0;
  HANDLE file = file::create(result_file_name, file::FO_WRITE, &error);
  if (file == INVALID_HANDLE_VALUE) return error < 0 ? error : ERROR_FILE;
  result_file = file;
  support::app()->hResult = file;
  return 0;
}

int command_line::result_close() {
  if (!is_result_file_open()) return 0;
  dll_control_s* record = support::app();
  if (record->hResult == result_file) record->hResult = INVALID_HANDLE_VALUE;
  file::close(result_file);
  result_file = INVALID_HANDLE_VALUE;
  return 0;
}

int command_line::result_print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = vprint_line(result_file, format, args);
  va_end(args);
  return result;
}

int command_line::result_add_message(const char* message, int no_line_end) {
  return add_message(result_file, message, no_line_end);
}

int command_line::result_set_error(const char* message) { return result_print("Error: %s", message); }

int command_line::result_set_result(int code) { return result_print("Result: 0x%08X", static_cast<unsigned>(code)); }

int command_line::file_print(HANDLE file, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = vprint_line(file, format, args);
  va_end(args);
  return result;
}

int command_line::file_add_message(HANDLE file, const char* message, int no_line_end) {
  return add_message(file, message, no_line_end);
}

int command_line::result_append_log(log* entries, unsigned long kinds) {
  if (entries == nullptr) return ERROR_PARAMETER;
  const int count = entries->get_message_count(0);
  if (count <= 0) return ERROR_SOFT;
  if (kinds == 0) kinds = 0x10;
  for (int i = 0; i < count; ++i) {
    log_entry_s entry{};
    if (entries->get_message_entry(i, &entry) < 0) return ERROR_CONDITION;
    const uint32_t kind = entry.type & LOG_TYPE_MASK;
    const char* label = kind_label(kind);
    if (label == nullptr || (kinds & (1ul << kind)) == 0) continue;
    const char* message = entries->get_message_pointer(i);
    if (message == nullptr) return ERROR_CONDITION;
    int result = result_print("%s %s", label, message);
    if (result < 0) return result;
  }
  return 0;
}

int command_line::dispatch_verbs(const char* command_line_text) {
  // 1.
  if (!is_result_file_open()) result_create_file();
  // 2. The first free parameter that names a registered verb.
  dll_control* module = nullptr;
  int verb_index = -1;
  const parameter_s* verb = nullptr;
  for (int i = 0; i < MAX_PARAMETERS && parameters[i].name && module == nullptr; ++i) {
    module = app_control::get_dll_control_class_for_verb(parameters[i].name, &verb_index);
    if (module != nullptr) verb = &parameters[i];
  }
  if (module == nullptr) return 2;
  // 3, 4.
  result_print("Request: %s", verb->name);
  char date_text[128] = {};
  date::date_to_string(date_text, RESULT_DATE_FLAGS);
  result_print("Date: %s", date_text);
  if (command_line_text != nullptr) {
    char shortened[MAX_QUOTED_COMMAND_LINE];
    xString::trail_off(command_line_text, shortened, sizeof shortened);
    result_print("Command Line: %s", shortened);
  }
  // 5, 6. The module writes its own lines; 1 means done.
  int answer = module->verb_process_command(verb_index, verb->name, verb->value, this);
  result_set_result(answer == 1 ? 0 : answer);
  return answer;
}

int command_line::is_non_frame_command() const {
  return open_file_count == 0 && result_file_name != nullptr && *result_file_name ? 1 : 0;
}
