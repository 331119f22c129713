// What the collaboration tests share: an application record of their own
// (with an application name, a shared folder and an open project as a test
// asks), and a stand-in for the project library that answers the project
// variables ("ProjectInfo...", "EntryInfo...", "Project-Name",
// "Project-Description") through app_settings.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "FrameWork/Collaboration/core/collab_app.h"
#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/dll_settings.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/process.h"

namespace collab_testing {

// Each test program keeps the user's application-data folder in a scratch
// folder of its own, set before anything asks for it.
inline const std::string& config_home() {
  static const std::string folder = [] {
    // A worker started by a test shares its parent's folder.
    if (const char* inherited = std::getenv("COLLAB_TEST_CONFIG_HOME")) return std::string(inherited);
    const char* base = std::getenv("TMPDIR");
    std::string name = std::string(base != nullptr ? base : "/tmp") + "/collab-config-" +
                       std::to_string(platform::current_process_id());
    std::filesystem::create_directories(name);
    setenv("XDG_CONFIG_HOME", name.c_str(), 1);
    setenv("COLLAB_TEST_CONFIG_HOME", name.c_str(), 1);
    // The folder goes at the exit. Its name is kept where no destructor
    // reaches it: the string itself is gone by the time exit handlers run.
    static char removed_at_exit[4096];
    std::snprintf(removed_at_exit, sizeof removed_at_exit, "%s", name.c_str());
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(removed_at_exit, ignored);
    });
    return name;
  }();
  return folder;
}
inline const bool config_home_is_set = !config_home().empty();

class project_stand_in : public dll_settings {
 public:
  std::map<std::string, std::string> values;  // "name" or "group|name"
  int deletions = 0;
  // The answer to "ProjectInfoSelectList": the number of entries selected.
  int selected_entries = 1;

  static bool is_mine(const char* variable) {
    return std::strncmp(variable, "ProjectInfo", 11) == 0 || std::strncmp(variable, "EntryInfo", 9) == 0 ||
           std::strcmp(variable, "Project-Name") == 0 || std::strcmp(variable, "Project-Description") == 0;
  }
  static std::string key(const char* variable, const char* group) {
    return group != nullptr ? std::string(group) + "|" + variable : std::string(variable);
  }

  int set_environment_variable(const char* variable, const char* group, const char* value) override {
    if (!is_mine(variable)) return ERROR_EOD;
    const std::string name = key(variable, group);
    if (value == nullptr || value[0] == 0) {
      if (!name.empty() && name.back() == '*') {
        const std::string prefix = name.substr(0, name.size() - 1);
        for (auto it = values.begin(); it != values.end();)
          it = it->first.compare(0, prefix.size(), prefix) == 0 ? (++deletions, values.erase(it)) : std::next(it);
      } else {
        values.erase(name);
      }
      return 0;
    }
    values[name] = value;
    return 0;
  }
  int set_environment_variable(const char* variable, const char* value) override {
    return set_environment_variable(variable, nullptr, value);
  }
  int get_environment_variable(const char* variable, const char* group, char* out, int size) override {
    if (!is_mine(variable)) return ERROR_EOD;
    if (out != nullptr && size > 0) out[0] = 0;
    auto found = values.find(key(variable, group));
    if (found == values.end()) return 0;
    const int n = static_cast<int>(std::min<size_t>(found->second.size(), static_cast<size_t>(size - 1)));
    std::memcpy(out, found->second.data(), static_cast<size_t>(n));
    out[n] = 0;
    return std::strcmp(variable, "ProjectInfoSelectList") == 0 ? selected_entries : n;
  }
  int get_environment_variable(const char* variable, char* out, int size) override {
    return get_environment_variable(variable, nullptr, out, size);
  }
};

// The stand-in, registered once for the test program.
inline project_stand_in& project() {
  static project_stand_in* made = [] {
    auto* object = new project_stand_in;
    std::strcpy(object->name, "Project");
    app_settings::register_dll(object);
    return object;
  }();
  return *made;
}

// A test's own application record, kept by the library for the test.
class record_scope {
 public:
  record_scope() : record(std::make_unique<dll_control_s>()) {
    std::memset(record.get(), 0, sizeof *record);
    record->cs_size = APP_RECORD_SIZE;
    std::strcpy(record->app_name, "Cadrel");
    collab_app::keep_record(record.get());
    project().values.clear();
    project().selected_entries = 1;
  }
  ~record_scope() { collab_app::keep_record(nullptr); }
  void open_project(const char* file) { std::strcpy(record->fnProject, file); }
  void set_shared_folder(const std::string& folder) { std::strcpy(record->qvxedgar_path, folder.c_str()); }

  std::unique_ptr<dll_control_s> record;
};

}  // namespace collab_testing
