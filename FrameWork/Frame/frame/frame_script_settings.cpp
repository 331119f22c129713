// "Frame" script functions on the application's command line and its
// preferences (the settings of every library, through the application
// manager's settings file).
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Frame/frame/app_manager.h"
#include "FrameWork/Frame/frame/command_line.h"
#include "FrameWork/Frame/frame/frame_script.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/strings/xstring_ascii.h"

namespace {

constexpr int NAME_SIZE = 256;
constexpr int VALUE_LIMIT = 1023;
constexpr int FILE_SIZE = 4096;

command_line* shared_command_line() {
  auto* line = static_cast<command_line*>(support::app()->command_line);
  return command_line::is_valid_class(line) ? line : nullptr;
}

app_manager* shared_app_manager() {
  auto* manager = static_cast<app_manager*>(support::app()->amc);
  return app_manager::is_valid_class(manager) ? manager : nullptr;
}

bool named(const char* name, const char* option) { return xString::detail::equal_no_case(name, option); }

// What GetCommandLineParameter gives for a name: *found false for nothing
// (ERROR_EOD), *range for an index outside a list.
const char* command_line_value(command_line* line, const char* name, int index, bool* found, bool* range) {
  *found = true;
  *range = false;
  const struct {
    const char* option;
    uint8_t set;
  } switches[] = {{"newinstance", line->new_instance}, {"noframe", line->no_frame}, {"nologo", line->no_logo},
                  {"nomenu", line->no_menu},          {"openmenu", line->open_menus}, {"progress", line->progress},
                  {"client", line->client},           {"?", line->help}};
  for (const auto& s : switches)
    if (named(name, s.option)) {
      *found = s.set != 0;
      return s.set ? s.option : "";
    }
  if (named(name, "nogui")) {
    *found = line->no_gui != 0;
    return line->no_gui ? "NoGUI" : "";
  }
  if (named(name, "infile") || named(name, "openfile")) {
    const bool in = named(name, "infile");
    char** list = in ? line->input_files : line->open_files;
    const int count = in ? line->input_file_count : line->open_file_count;
    if (index < 0 || index >= count) {
      *range = true;
      return "";
    }
    return list[index];
  }
  const struct {
    const char* option;
    const char* value;
  } values[] = {{"openinfofile", line->information_file}, {"openprojectfile", line->project},
                {"project", line->project},               {"outfile", line->output_file},
                {"result", line->result_file_name},       {"runscript", line->script},
                {"scriptparams", line->script_parameters}, {"decode", line->decode},
                {"preferences", line->preferences},       {"parameters", line->parameters_text},
                {"parameterfile", line->parameter_file}};
  for (const auto& v : values)
    if (named(name, v.option)) {
      *found = v.value != nullptr;
      return v.value ? v.value : "";
    }
  if (named(name, "commandfile")) {
    *found = false;
    return "";
  }
  const int at = line->find_parameter(name, 0);
  if (at < 0) {
    *found = false;
    return "";
  }
  const char* value = line->parameters[at].value;
  return value ? value : "";
}

}  // namespace

namespace frame {

namespace {

// The shared application manager; without one the call is answered with
// ERROR_FUNCTION_NOT_SUPPORTED, its code left in *answered.
app_manager* manager_for(script* owner, sp_call_s* call, int* answered) {
  app_manager* manager = shared_app_manager();
  if (manager == nullptr) *answered = fail_with_code(owner, call, ERROR_FUNCTION_NOT_SUPPORTED);
  return manager;
}

// LoadPreferences' and SavePreferences' optional settings file, then the manager.
app_manager* preferences_file_call(script* owner, sp_call_s* call, char* file, int size, int* answered) {
  int n = 0;
  int result = owner->get_optional_parameter(call, &n, file, size);
  if (result < 0 || (result = owner->check_last_parameter(call, n)) < 0) {
    *answered = result;
    return nullptr;
  }
  return manager_for(owner, call, answered);
}

}  // namespace

int sk_get_command_line_parameter(script* owner, sp_call_s* call) {
  int n = 0, index = 0;
  char name[NAME_SIZE] = {};
  int result = owner->get_parameter(call, &n, name, sizeof name);
  if (result < 0 || (result = owner->get_optional_parameter(call, &n, &index)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  command_line* line = shared_command_line();
  if (line == nullptr) {
    owner->set_last_error(ERROR_FUNCTION_NOT_SUPPORTED);
    return owner->set_return_value(call, "");
  }
  bool found = false, range = false;
  std::string value = command_line_value(line, name, index, &found, &range);
  if (range || !found) {
    owner->set_last_error(range ? ERROR_RANGE : ERROR_EOD);
    return owner->set_return_value(call, "");
  }
  if (value.size() > static_cast<size_t>(VALUE_LIMIT)) {
    value.resize(VALUE_LIMIT);
    owner->set_last_error(ERROR_OVERFLOW);
  }
  return owner->set_return_value(call, value.c_str());
}

int sk_get_preference_data(script* owner, sp_call_s* call) {
  int result = owner->check_last_parameter(call, 0);
  if (result < 0) return result;
  xStringPool pool("FramePreferences");
  result = app_settings::collect_dll_settings(&pool);
  if (result < 0) {
    owner->set_last_error(result);
    return owner->set_return_value(call, "");
  }
  if (pool.get_pool_size() <= 0) {
    owner->set_last_error(ERROR_EOD);
    return owner->set_return_value(call, "");
  }
  return owner->set_return_value(call, pool.get_string_pointer(0));
}

int sk_get_preference_file(script* owner, sp_call_s* call) {
  int result = owner->check_last_parameter(call, 0);
  if (result < 0) return result;
  app_manager* manager = shared_app_manager();
  if (manager == nullptr) {
    owner->set_last_error(ERROR_FUNCTION_NOT_SUPPORTED);
    return owner->set_return_value(call, "");
  }
  char name[FILE_SIZE] = {};
  result = manager->get_application_settings_file(name, 0);
  owner->set_last_error(result);
  return owner->set_return_value(call, result < 0 ? "" : name);
}

int sk_load_preferences(script* owner, sp_call_s* call) {
  char file[FILE_SIZE] = {};
  int result = 0;
  app_manager* manager = preferences_file_call(owner, call, file, sizeof file, &result);
  if (manager == nullptr) return result;
  int refused = 0;
  if (file[0] && file::can_access_file(file, file::FO_READ, &refused) == 0) {
    if (refused >= 0) refused = ERROR_FILE;
    owner->set_last_error(refused);
    return owner->set_return_code_value(call, refused);
  }
  app_settings::settings_to_default();
  result = manager->application_settings_load(file[0] ? file : static_cast<const char*>(nullptr));
  if (result < 0) owner->set_last_error(result);
  return owner->set_return_code_value(call, result);
}

int sk_reset_preferences(script* owner, sp_call_s* call) {
  int result = owner->check_last_parameter(call, 0);
  if (result < 0) return result;
  if (manager_for(owner, call, &result) == nullptr) return result;
  app_settings::settings_to_default();
  return owner->set_return_value(call, 0);
}

int sk_save_preferences(script* owner, sp_call_s* call) {
  char file[FILE_SIZE] = {};
  int result = 0;
  app_manager* manager = preferences_file_call(owner, call, file, sizeof file, &result);
  if (manager == nullptr) return result;
  if (file[0]) {
    xStringPool pool("FramePreferences");
    result = app_settings::collect_dll_settings(&pool);
    if (result >= 0) result = pool.write_to_file(file);
  } else {
    result = manager->application_settings_save(1);
  }
  if (result < 0) owner->set_last_error(result);
  return owner->set_return_code_value(call, result);
}

int sk_set_preferences(script* owner, sp_call_s* call) {
  int n = 0, error = 0;
  char* text = owner->get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  int result = owner->check_last_parameter(call, n);
  if (result < 0) return result;
  app_manager* manager = manager_for(owner, call, &result);
  if (manager == nullptr) return result;
  std::string settings = text ? text : "";
  if (settings.find_first_not_of(" \t\r\n") == std::string::npos) return owner->set_return_value(call, 0);
  xStringPool pool("FramePreferences");
  if ((result = pool.append_string(settings.c_str())) < 0) owner->set_last_error(result);
  manager->project_settings = 0;
  result = app_settings::distribute_dll_settings(&pool);
  if (result < 0) owner->set_last_error(result);
  return owner->set_return_code_value(call, result);
}

}  // namespace frame
