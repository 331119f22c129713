// Finding and loading template files: the program folder for "%\" names,
// then the user's copies, then the installed templates.
#include "FrameWork/Support/core/template_data.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

namespace fs = std::filesystem;

std::string slashed(std::string text) {
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

std::string folder_of(const char* field, size_t size) {
  std::string folder = slashed(std::string(field, strnlen(field, size)));
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// A name with a root or a drive of its own is never a template name.
bool is_rooted(const std::string& name) {
  return !name.empty() && (name[0] == '/' || name.find(':') != std::string::npos);
}

// The candidate root + relative, with "." and ".." resolved, when it is an
// existing file that stays inside root; empty otherwise.
std::string candidate(const std::string& root, const std::string& relative) {
  if (root.empty()) return std::string();
  std::string full = root + relative;
  if (full.size() >= static_cast<size_t>(template_data::PATH_SIZE)) return std::string();
  fs::path normal = fs::path(full).lexically_normal();
  fs::path inside = normal.lexically_relative(fs::path(root).lexically_normal());
  if (inside.empty() || *inside.begin() == "..") return std::string();
  std::error_code error;
  return fs::is_regular_file(normal, error) ? normal.string() : std::string();
}

std::string find_template(const char* name_text, const char* suffix_text) {
  std::string name = slashed(name_text);
  std::string suffix = suffix_text ? suffix_text : "";
  const dll_control_s* record = support::app();
  if (name.compare(0, 2, "%/") == 0) {
    std::string found = candidate(folder_of(record->app_path, sizeof record->app_path), name.substr(2) + suffix);
    if (!found.empty()) return found;
  }
  if (is_rooted(name)) return std::string();
  std::string base = name.compare(0, 3, "../") == 0 ? name.substr(3) : name;
  char app_data[APP_PATH_SIZE];
  std::string user_folder;
  if (file::get_application_data_path(app_data, 0) == 0) user_folder = std::string(app_data) + "Templates/";
  std::string templates = folder_of(record->template_path, sizeof record->template_path);
  const std::string candidates[][2] = {
      {user_folder, base + suffix},
      {templates, "User/" + base + suffix},
      {templates, "user" + base + suffix},
      {templates, "EDGAR/" + name + suffix},
      {templates, name + suffix},
  };
  for (const auto& c : candidates) {
    std::string found = candidate(c[0], c[1]);
    if (!found.empty()) return found;
  }
  return std::string();
}

}  // namespace

int template_data::get_filename(const char* name, char* out, const char* suffix, int show_error) {
  if (!out) return ERROR_PARAMETER;
  *out = 0;
  std::string found = name ? find_template(name, suffix) : std::string();
  if (found.empty()) {
    if (show_error) mb::ok(nullptr, 7121, name ? name : "");
    return ERROR_EOD;
  }
  std::memcpy(out, found.c_str(), found.size() + 1);
  return 0;
}

int template_data::load_pool(const char* name, xStringPool* pool, const char* suffix, int show_error) {
  if (!pool) return ERROR_PARAMETER;
  char file_name[PATH_SIZE];
  int result = get_filename(name, file_name, suffix, 0);
  if (result < 0) {
    if (show_error) mb::ok(nullptr, 7121, name ? name : "");
    return result;
  }
  result = pool->append_from_file(file_name);
  if (result < 0) {
    mb::ok(nullptr, 7122, result, name);
    return result;
  }
  return 0;
}
