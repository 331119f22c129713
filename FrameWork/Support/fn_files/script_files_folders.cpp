// Where things live, for scripts: the application's and the system's folders,
// path pseudonyms and environment strings, the volumes and network shares
// that hold a path, and the process's working folder.
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_directory.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "Platform/file_system.h"
#include "Platform/win_error.h"

namespace {

// ExpandEnvironmentalStrings takes at most 524,287 bytes and answers in at
// most 1,048,575.
constexpr int EXPAND_INPUT_SIZE = 524288;
constexpr int EXPAND_RESULT_SIZE = 1048576;
constexpr int DRIVE_NO_ROOT = 1;

bool ends_with_delimiter(const char* path) {
  size_t length = std::strlen(path);
  return length > 0 && (path[length - 1] == '/' || path[length - 1] == '\\');
}

}  // namespace

// ---- Application and system folders ----

// A folder look-up with no parameters: the folder, or on a failure an empty
// text with the code kept as the last error.
int script::file_folder_result(sp_call_s* call, int (*look_up)(char*)) {
  int result = check_last_parameter(call, 0);
  if (result < 0) return result;
  char folder[file::PATH_BUFFER_SIZE] = "";
  return file_path_result(call, look_up(folder), folder);
}

// The application-data folders take one optional int: not 0 for the bare
// folder, 0 (the default) for the maker's folder beneath it.
int script::file_application_data_folder(sp_call_s* call, int (*look_up)(char*, int)) {
  int bare = 0;
  int n = 0;
  int result = get_optional_parameter(call, &n, &bare);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  char folder[file::PATH_BUFFER_SIZE] = "";
  return file_path_result(call, look_up(folder, bare), folder);
}

int script::get_application_data_folder(sp_call_s* call) {
  return file_application_data_folder(call, file::get_application_data_path);
}

int script::get_application_data_common_folder(sp_call_s* call) {
  return file_application_data_folder(call, file::get_global_application_data_path);
}

int script::get_application_data_local_folder(sp_call_s* call) {
  return file_application_data_folder(call, file::get_local_application_data_path);
}

int script::get_application_settings_name(sp_call_s* call) {
  int result = check_last_parameter(call, 0);
  if (result < 0) return result;
  char folder[file::PATH_BUFFER_SIZE] = "";
  result = file::get_application_data_path(folder, 0);
  if (result < 0) return file_path_result(call, result, "");
  const dll_control_s* record = support::app();
  std::string name = std::string(folder) + std::string(record->ini_name, strnlen(record->ini_name, sizeof record->ini_name));
  return set_return_value(call, name.c_str());
}

int script::get_application_execute_folder(sp_call_s* call) {
  int result = check_last_parameter(call, 0);
  if (result < 0) return result;
  // The library has already reported a failure; the script sees an empty text.
  char folder[file::PATH_BUFFER_SIZE] = "";
  if (file::get_module_path(folder) < 0) folder[0] = 0;
  return set_return_value(call, folder);
}

int script::get_application_filename(sp_call_s* call) {
  int result = check_last_parameter(call, 0);
  if (result < 0) return result;
  char name[file::PATH_BUFFER_SIZE] = "";
  if (file::get_module_filename(name) < 0) return file_path_result(call, ERROR_WINDOWS_API, "");
  return set_return_value(call, name);
}

int script::get_desktop_folder(sp_call_s* call) { return file_folder_result(call, file::get_desktop_path); }

int script::get_program_files_folder(sp_call_s* call) {
  int native = 1;
  int n = 0;
  int result = get_optional_parameter(call, &n, &native);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  char folder[file::PATH_BUFFER_SIZE] = "";
  result = file::get_program_files_path(folder, native);
  // This folder is given without its closing delimiter.
  while (result >= 0 && ends_with_delimiter(folder) && std::strlen(folder) > 1) folder[std::strlen(folder) - 1] = 0;
  return file_path_result(call, result, folder);
}

int script::get_system_folder(sp_call_s* call) { return file_folder_result(call, file::get_windows_path); }

int script::get_operating_system_folder(sp_call_s* call) { return get_system_folder(call); }

int script::get_temp_file_folder(sp_call_s* call) { return file_folder_result(call, file::get_temp_path); }

int script::is_in_temp_folder(sp_call_s* call) {
  char path[file::PATH_BUFFER_SIZE];
  int result = file_path_parameters(call, path, nullptr);
  if (result < 0) return result;
  // The record learns its temporary folder on first use.
  dll_control_s* record = support::app();
  if (record->tmp_path[0] == 0 && file::get_temp_path(record->tmp_path) < 0) record->tmp_path[0] = 0;
  return set_return_code_value(call, file::is_file_temp_path(path) ? 1 : 0);
}

int script::expand_environmental_strings(sp_call_s* call) {
  std::string text(EXPAND_INPUT_SIZE, '\0');
  int n = 0;
  int result = get_parameter(call, &n, text.data(), EXPAND_INPUT_SIZE);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  std::string out(EXPAND_RESULT_SIZE, '\0');
  int outcome = file::expand_environmental_strings(text.c_str(), out.data(), EXPAND_RESULT_SIZE);
  set_last_error(outcome < 0 ? outcome : 0);
  return set_return_value(call, out.c_str());
}

// ---- Volumes and shares ----

int script::file_volume_space(sp_call_s* call, int (*look_up)(const char*, uint64_t*)) {
  char path[file::PATH_BUFFER_SIZE];
  int result = file_path_parameters(call, path, nullptr);
  if (result < 0) return result;
  uint64_t bytes = 0;
  int outcome = look_up(path, &bytes);
  if (outcome < 0) {
    set_last_error(outcome);
    bytes = 0;
  }
  return set_return_value(call, bytes);
}

int script::get_volume_free_space(sp_call_s* call) { return file_volume_space(call, file::get_disk_free_space); }

int script::get_volume_size(sp_call_s* call) { return file_volume_space(call, file::get_disk_size); }

int script::get_volume_type(sp_call_s* call) {
  char path[file::PATH_BUFFER_SIZE];
  int result = file_path_parameters(call, path, nullptr);
  if (result < 0) return result;
  int type = file::get_disk_type(path);
  if (type < 0 || type <= DRIVE_NO_ROOT) {
    set_last_error(type < 0 ? type : (ERROR_EOD | type));
    return set_return_value(call, -1);
  }
  return set_return_value(call, type);
}

// A text about the path's volume or share, or an empty text and the code.
int script::file_volume_text(sp_call_s* call, int (*look_up)(const char*, char*)) {
  char path[file::PATH_BUFFER_SIZE];
  int result = file_path_parameters(call, path, nullptr);
  if (result < 0) return result;
  char text[file::PATH_BUFFER_SIZE] = "";
  return file_path_result(call, look_up(path, text), text);
}

int script::get_volume_label(sp_call_s* call) { return file_volume_text(call, file::get_volume_label); }

int script::get_volume_serial_number(sp_call_s* call) {
  return file_volume_text(call, [](const char* path, char* text) { return file::get_volume_serial_number(path, text); });
}

int script::get_unc_label(sp_call_s* call) { return file_volume_text(call, file::get_unc_label); }

int script::get_unc_label_only(sp_call_s* call) { return file_volume_text(call, file::get_unc_label_only); }

int script::get_unc_share_name(sp_call_s* call) { return file_volume_text(call, file::get_unc_share); }

// ---- The working folder ----

int script::get_working_directory(sp_call_s* call) {
  int result = check_last_parameter(call, 0);
  if (result < 0) return result;
  win_error::set_last(0);
  std::string folder = platform::fs_current_folder();
  if (folder.empty()) {
    set_last_error(ERROR_WINDOWS_API | static_cast<int>(win_error::get_last()));
    return set_return_value(call, "");
  }
  return set_return_value(call, folder.c_str());
}

int script::set_working_directory(sp_call_s* call) {
  char path[file::PATH_BUFFER_SIZE];
  int result = file_path_parameters(call, path, nullptr);
  if (result < 0) return result;
  if (platform::fs_set_current_folder(path)) return set_return_value(call, 0u);
  int code = ERROR_WINDOWS_API | static_cast<int>(win_error::get_last());
  set_last_error(code);
  return set_return_value(call, static_cast<uint32_t>(code));
}
