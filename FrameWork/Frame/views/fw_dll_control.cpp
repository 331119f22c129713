// The frame module's verbs: application information (verbs 0 and 1) and the
// settings of every module (verb 2), written to the command line's result.
#include "FrameWork/Frame/views/fw_dll_control.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Frame/frame/command_line.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_path.h"

namespace {

// A verb's index selects a writer, the writer puts its report into the command line's result file,
// and its code becomes the verb's answer. Application information is sent as one block. Settings
// are first collected in a pool, then go either whole into the output file named on the command
// line or line by line into the result. A failing writer's negative code goes back to the caller
// unchanged.
constexpr int VERB_APPLICATION_DATA = 0;
constexpr int VERB_APPLICATION_INFORMATION = 1;
constexpr int VERB_PREFERENCES = 2;
// The pool's read limit and the line buffer, which adds one byte for the closing zero, both come
// from this value and must stay in step.
constexpr int LONGEST_SETTINGS_LINE = 0xFFFFF;

// The label may be empty, which makes the value a line of its own; the value must not be null,
// since std::string cannot append a null pointer.
void add_line(std::string* text, const char* label, const char* value) {
  *text += label;
  *text += value;
  *text += "\r\n";
}

// A line of nothing but blanks gives "". For "  a b\r\n", first is 2 and last is 4, so three
// characters, "a b", are kept.
std::string trimmed(const char* line) {
  std::string text(line);
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

fw_dll_control& fw_dll_control::module_object() {
  // The lambda fills in the fields before the object can be seen, and the static makes this happen
  // once, on first use.
  static fw_dll_control module = [] {
    fw_dll_control made;
    std::snprintf(made.name, sizeof made.name, "%s", "Frame");
    made.description = "Frame";
    std::snprintf(made.file_name, sizeof made.file_name, "%s", "qvxframe.dll");
    made.set_version(DLL_VERSION_WORD);
    return made;
  }();
  return module;
}

int fw_dll_control::verb_process_command(int verb_index, const char*, char*, command_line* line) {
  // 1. Nothing to do without an open result file.
  if (line == nullptr || !line->is_result_file_open()) return 0;
  int result;
  switch (verb_index) {
    case VERB_APPLICATION_DATA:
    case VERB_APPLICATION_INFORMATION: result = write_application_information(line); break;
    case VERB_PREFERENCES: result = write_settings(line); break;
    // An unknown index is reported only when a result file is open; without one the answer was
    // already 0.
    default: return ERROR_FUNCTION_NOT_SUPPORTED;
  }
  // 4. Success is 1; a severe error is echoed into the result.
  if (result >= 0) return 1;
  if (IsSevere(result)) {
    // The text takes 41 characters with its eight hex digits, so it fits with its closing zero.
    char text[64];
    std::snprintf(text, sizeof text, "Internal Error 0x%08X Processing Verb", static_cast<unsigned>(result));
    line->result_print("Error: %s", text);
  }
  return result;
}

int fw_dll_control::write_application_information(command_line* line) {
  const dll_control_s* record = frame_module::app();
  std::string text;
  add_line(&text, "Application Name: ", record->app_name);
  add_line(&text, "Version: ", record->app_version);
  add_line(&text, "Application Path: ", record->app_path);
  // An empty version text is skipped so that no blank line appears in the report.
  if (record->sup_version_info[0] != 0) add_line(&text, "", record->sup_version_info);
  char path[4096] = {};
  file::get_temp_path(path);
  add_line(&text, "Temporary File Path: ", path);
  // Emptied so that the temporary path cannot show up under the next label if the call writes
  // nothing.
  path[0] = 0;
  file::get_application_data_path(path, 0);
  add_line(&text, "Application Data Path: ", path);
  add_line(&text, "User Name: ", record->user_name);
  char computer[1024] = {};
  sysman::get_computer_name(computer, nullptr, nullptr);
  add_line(&text, "Computer Name: ", computer);
  return line->result_add_message(text.c_str(), 1);
}

int fw_dll_control::write_settings(command_line* line) {
  xStringPool settings("fw_verb_settings");
  int result = app_settings::collect_dll_settings(&settings);
  if (result < 0) return result;
  if (line->output_file != nullptr) {
    // The message goes out before the file is created, so it is in the result even when the
    // creation fails.
    result = line->result_print("Message: Result to Outfile %s", line->output_file);
    if (result < 0) return result;
    int error = 0;
    HANDLE out = file::create(line->output_file, file::FO_WRITE, &error);
    if (out == INVALID_HANDLE_VALUE) return error < 0 ? error : ERROR_FILE;
    const int size = settings.get_pool_size();
    result = size > 0 ? file::write(out, settings.get_string_pointer(0), size) : 0;
    int closed = file::close(out);
    // The file is closed after a failed write too, and the write's error takes precedence over the
    // code from closing.
    return result < 0 ? result : closed;
  }
  settings.set_max_read_size(LONGEST_SETTINGS_LINE);
  settings.read_line_set_position(0);
  // This buffer holds 1,048,576 bytes, so it lives on the heap rather than the stack.
  std::string buffer(static_cast<size_t>(LONGEST_SETTINGS_LINE) + 1, '\0');
  while (true) {
    int read = settings.read_line(buffer.data());
    if (read == ERROR_EOD) break;
    // The code 0x80000002 passes this test: its line is still written like the others, and the
    // loop then ends at the bottom.
    if (read < 0 && read != static_cast<int>(0x80000002u)) return read;
    std::string kept = trimmed(buffer.c_str());
    if (!kept.empty()) {
      // Tested for each line, so a result file closed in the meantime ends the report with an
      // error.
      if (!line->is_result_file_open()) return ERROR_SOFT;
      // The trimmed copy only decides whether the line is blank; the line itself is written with
      // its indentation.
      std::string out = "Data: " + std::string(buffer.c_str()) + "\r\n";
      result = line->result_add_message(out.c_str(), 1);
      if (result < 0) return result;
    }
    if (read == static_cast<int>(0x80000002u)) break;
  }
  return 0;
}
