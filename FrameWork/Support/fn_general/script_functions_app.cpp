// Application functions of scripts: the application's code, name, version,
// parameters, command line, script folders and the request to exit.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/field_text.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/cl_parameters.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"

namespace {

constexpr uint64_t APP_CONSOLE_PROGRAM = 0x2;
constexpr uint64_t APP_DESKTOP_RUNNING = 0x10;
constexpr int PARAMETER_NAME_SIZE = 4096;
constexpr int PARAMETER_VALUE_SIZE = 1048575;
constexpr int STATIC_A_SIZE = 65535;
constexpr int STATIC_OTHER_SIZE = 256;
constexpr int APPLICATION_NAME_SIZE = 250;
constexpr int VENDOR_URI_SIZE = 128;
constexpr int COMMAND_LINE_SIZE = 1048575;
constexpr int MODULE_FOLDER_LIMIT = 1024;

// The static string a parameter name stands for: its buffer and size, or
// null (size 0) when the name is not one of them.
char** static_string(const char* name, int* size) {
  static const char* const names[] = {"AppStaticStringA", "AppStaticStringB", "AppStaticStringC", "AppStaticStringD"};
  dll_control_s* record = support::app();
  char** buffers[] = {&record->asd_a, &record->asd_b, &record->asd_c, &record->asd_d};
  for (int k = 0; k < 4; k++) {
    if (std::strcmp(name, names[k]) != 0) continue;
    *size = k == 0 ? STATIC_A_SIZE : STATIC_OTHER_SIZE;
    return buffers[k];
  }
  *size = 0;
  return nullptr;
}

// Backspace, tab, line feed, form feed, carriage return and blanks go from
// the end.
void trim_end(char* text) {
  size_t length = std::strlen(text);
  while (length > 0 && std::strchr("\b\t\n\f\r ", text[length - 1]) != nullptr) text[--length] = 0;
}

}  // namespace

int script::no_parameters(sp_call_s* call) { return check_last_parameter(call, 0); }

// ---- Code, name and version ----

int script::get_application_code(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  const dll_control_s* record = support::app();
  return set_return_value(call, record->app_code, static_cast<int>(sizeof record->app_code));
}

int script::get_application_name(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  const dll_control_s* record = support::app();
  return set_return_value(call, record->app_name, static_cast<int>(sizeof record->app_name));
}

int script::get_application_version(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  const dll_control_s* record = support::app();
  return set_return_value(call, record->app_version, static_cast<int>(sizeof record->app_version));
}

int script::set_application_name(sp_call_s* call) {
  char name[APPLICATION_NAME_SIZE];
  int n = 0;
  int result = get_parameter(call, &n, name, sizeof name);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  trim_end(name);
  if (name[0] == 0) return log_refused(call, ERROR_RANGE, SL_RESULT_CODE);
  dll_control_s* record = support::app();
  support::copy_to_field(record->app_name, sizeof record->app_name, name);
  char version[sizeof record->app_version + 1];
  support::copy_to_field(version, sizeof version, record->app_version);
  std::snprintf(record->app_title, sizeof record->app_title, "%s %s", name, version);
  return set_return_value(call, 0u);
}

int script::set_application_vendor_uri(sp_call_s* call) {
  char uri[VENDOR_URI_SIZE];
  int n = 0;
  int result = get_parameter(call, &n, uri, sizeof uri);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  trim_end(uri);
  if (uri[0] == 0) return log_refused(call, ERROR_RANGE, SL_RESULT_CODE);
  dll_control_s* record = support::app();
  support::copy_to_field(record->vendor_uri, sizeof record->vendor_uri, uri);
  return set_return_value(call, 0u);
}

// ---- Parameters ----

int script::get_application_parameter(sp_call_s* call) {
  char name[PARAMETER_NAME_SIZE];
  int n = 0;
  int result = get_parameter(call, &n, name, sizeof name);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  if (name[0] == 0) return log_refused(call, ERROR_FUNCTION_NOT_SUPPORTED, SL_RESULT_STRING);
  int size = 0;
  if (char** buffer = static_string(name, &size)) {
    if (*buffer == nullptr) return log_refused(call, ERROR_FUNCTION_NOT_SUPPORTED, SL_RESULT_STRING);
    return set_return_value(call, *buffer, size - 1);
  }
  std::string answer(PARAMETER_VALUE_SIZE + 1, '\0');
  result = app_settings::get_environment_variable(name, answer.data(), PARAMETER_VALUE_SIZE + 1);
  if (result < 0) return log_refused(call, ERROR_EOD, SL_RESULT_STRING);
  return set_return_value(call, answer.c_str());
}

int script::set_application_parameter(sp_call_s* call) {
  char name[PARAMETER_NAME_SIZE];
  std::string value(PARAMETER_VALUE_SIZE, '\0');
  int n = 0;
  int result = get_parameter(call, &n, name, sizeof name);
  if (result >= 0) result = get_parameter(call, &n, value.data(), PARAMETER_VALUE_SIZE);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  if (name[0] == 0) return log_refused(call, ERROR_FUNCTION_NOT_SUPPORTED, SL_RESULT_CODE);
  int size = 0;
  if (char** buffer = static_string(name, &size)) {
    if (*buffer == nullptr) return log_refused(call, ERROR_FUNCTION_NOT_SUPPORTED, SL_RESULT_CODE);
    size_t length = std::strlen(value.c_str());
    size_t kept = std::min(length, static_cast<size_t>(size) - 1);
    std::memcpy(*buffer, value.data(), kept);
    (*buffer)[kept] = 0;
    if (length >= static_cast<size_t>(size)) return log_refused(call, ERROR_OVERFLOW, SL_RESULT_CODE);
    return set_return_value(call, static_cast<uint32_t>(length));
  }
  result = app_settings::set_environment_variable(name, value.c_str());
  if (result < 0) return log_refused(call, ERROR_EOD, SL_RESULT_CODE);
  return set_return_code_value(call, result);
}

// ---- Exit and the desktop ----

int script::exit_application(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  const dll_control_s* record = support::app();
  if ((record->flags & APP_CONSOLE_PROGRAM) || record->hwFrame == nullptr)
    return log_refused(call, ERROR_FUNCTION_NOT_SUPPORTED, SL_RESULT_CODE);
  // The application closes when this script object ends.
  if (record->flags & APP_DESKTOP_RUNNING) run_flags |= RF_END_APPLICATION;
  return set_return_value(call, 0u);
}

int script::is_desktop_running(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  return set_return_value(call, (support::app()->flags & APP_DESKTOP_RUNNING) ? 1 : 0);
}

// ---- The command line ----

int script::get_command_line(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  const char* text = support::app()->command_line_text;
  if (text == nullptr) return log_refused(call, ERROR_FUNCTION_NOT_SUPPORTED, SL_RESULT_STRING);
  return set_return_value(call, text);
}

int script::command_line_to_table(sp_call_s* call) {
  std::string text(COMMAND_LINE_SIZE, '\0');
  int n = 0;
  int result = get_optional_parameter(call, &n, text.data(), COMMAND_LINE_SIZE);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  text.resize(std::strlen(text.c_str()));
  if (text.empty()) {
    const char* line = support::app()->command_line_text;
    if (line == nullptr || line[0] == 0) return log_refused(call, ERROR_EOD, SL_RESULT_CLUSTER);
    if (std::strlen(line) >= static_cast<size_t>(COMMAND_LINE_SIZE)) {
      set_last_error("Error copying string to internal buffer.");
      return log_refused(call, ERROR_OVERFLOW, SL_RESULT_CLUSTER);
    }
    text = line;
  }
  auto parsed = std::make_unique<cl_parameters>();
  int parse = parsed->load_parameters(text.c_str());
  int count = 0;
  while (count < cl_parameters::MAX_ENTRIES && parsed->entries[count].name != nullptr) count++;
  bool has_default = parsed->first != nullptr;
  if (count == 0 && !has_default) {
    if (parse < 0) {
      set_last_error("Synaxt error located at %d.", parsed->get_error_position());
      return log_refused(call, parse, SL_RESULT_CLUSTER);
    }
    set_last_error("No parameters found.");
    return log_refused(call, ERROR_EOD, SL_RESULT_CLUSTER);
  }
  if (parse < 0) {
    set_last_error(ERROR_SYNTAX | parsed->get_error_position());
    set_last_error("Synaxt error located at %d.", parsed->get_error_position());
  }
  if (call->result.result_type_fixed) return 0;
  result = set_return_cluster_table_start(call, count + (has_default ? 1 : 0), 3);
  if (result >= 0 && has_default) {
    result = set_return_cluster_table_row_start(call, -1);
    if (result >= 0) result = set_return_cluster_pair(call, "param", "(default)", 0);
    if (result >= 0) result = set_return_cluster_pair(call, "value", parsed->first, 0);
  }
  for (int k = 0; result >= 0 && k < count; k++) {
    const cl_parameters::entry& entry = parsed->entries[k];
    result = set_return_cluster_table_row_start(call, -1);
    if (result >= 0) result = set_return_cluster_pair(call, "param", entry.name, 0);
    if (result >= 0) result = set_return_cluster_pair(call, "value", entry.value, 0);
    if (result >= 0) result = set_return_cluster_pair(call, "x", entry.position);
  }
  if (result >= 0) result = set_return_cluster_table_row_end(call);
  if (result >= 0) result = set_return_cluster_table_end(call);
  return result < 0 ? result : 0;
}

// ---- Script folders ----

int script::get_scripts_subfolder(sp_call_s* call, const char* tail) {
  int result = no_parameters(call);
  if (result < 0) return result;
  std::string folder(file::PATH_BUFFER_SIZE, '\0');
  std::string corrected(file::PATH_BUFFER_SIZE, '\0');
  std::string made;
  if (file::get_module_path(folder.data(), support::app()->hAppInst) >= 0) {
    folder.resize(strnlen(folder.c_str(), MODULE_FOLDER_LIMIT));
    if (file::get_corrected_filename(folder.data(), corrected.data()) >= 0 && corrected[0]) made = corrected.c_str();
    else made = folder;
  }
  made += tail;
  return set_return_value(call, made.c_str());
}

int script::get_scripts_folder(sp_call_s* call) { return get_scripts_subfolder(call, "Scripts/"); }

int script::get_scripts_ext_folder(sp_call_s* call) { return get_scripts_subfolder(call, "Scripts/Extensions/"); }

int script::get_scripts_user_folder(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  std::string folder(file::PATH_BUFFER_SIZE, '\0');
  if (file::get_application_data_path(folder.data(), 0) < 0) folder[0] = 0;
  std::string made = folder.c_str();
  made += "Scripts/";
  return set_return_value(call, made.c_str());
}
