// What a browse dialog remembers per title in the settings file's
// "Persistent Data" section, and the browse lines of the application log.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/trace_log.h"

namespace {

constexpr int LOG_PATH_LIMIT = 512;

std::string key_of(const char* title, const char* suffix) { return std::string(title) + suffix; }

}  // namespace

int browse::read_remembered(const char* title, const char* path_suffix, char* path, int size,
                            const char* filter_suffix, int32_t* filter_index) {
  if (!title || !*title) return 0;
  if (path && path_suffix && !path[0] && size > 0) {
    std::string value(static_cast<size_t>(size), '\0');
    int result = ini::get_single_entry(nullptr, BROWSE_SETTINGS_SECTION, key_of(title, path_suffix).c_str(),
                                       value.data(), size);
    if (result < 0 && IsSevere(result)) return result;
    if (result >= 0) std::snprintf(path, static_cast<size_t>(size), "%s", value.c_str());
  }
  if (filter_index && filter_suffix && *filter_index == 0) {
    char value[32] = {};
    int result = ini::get_single_entry(nullptr, BROWSE_SETTINGS_SECTION, key_of(title, filter_suffix).c_str(), value,
                                       sizeof value);
    if (result < 0 && IsSevere(result)) return result;
    int number = 0;
    const char* end = value + std::strlen(value);
    if (result >= 0 && std::from_chars(value, end, number).ptr == end && number > 0) *filter_index = number;
  }
  return 0;
}

int browse::write_remembered(const char* title, const char* path_suffix, const char* folder,
                             const char* filter_suffix, int32_t filter_index) {
  if (!title || !*title) return 0;
  int result = ini::put_single_entry(nullptr, BROWSE_SETTINGS_SECTION, key_of(title, path_suffix).c_str(),
                                     folder ? folder : "");
  if (result < 0 && IsSevere(result)) return result;
  const std::string number = std::to_string(filter_index);
  result = ini::put_single_entry(nullptr, BROWSE_SETTINGS_SECTION, key_of(title, filter_suffix).c_str(),
                                 number.c_str());
  if (result < 0 && IsSevere(result)) return result;
  return 0;
}

int browse::application_log_open(const char* operation, const char* title) {
  if (!support::app()->fnLog[0]) return 0;
  support::log_new_line(nullptr);
  return support::log_print(1, "    Browse: %s - %s ", operation ? operation : "", title ? title : "");
}

int browse::application_log_close(int code, const char* path) {
  if (!support::app()->fnLog[0]) return 0;
  if (path) support::log_print(1, "Exit Browse %.*s ", LOG_PATH_LIMIT, path);
  return support::log_wrap_up_entry(code, nullptr);
}

int browse::file_browse_to_parameters(file_browse_s*, char*) { return 0; }
int browse::parameters_to_file_browse(const char*, file_browse_s*) { return 0; }
