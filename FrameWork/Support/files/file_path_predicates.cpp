// Tests on path texts: rooted, qualified, drive and UNC shapes, valid file
// names, and whether two names share a folder or a scope.
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_path_detail.h"
#include "FrameWork/Support/core/result_codes.h"

namespace file {

using namespace file::detail;

namespace {
cloud_file_test cloud_test = nullptr;

// True when a and b are equal over `length` bytes under the path rules.
bool same_text(const char* a, const char* b, size_t length, bool fold, bool delimiters_alike) {
  for (size_t i = 0; i < length; ++i)
    if (!same_char(a[i], b[i], fold, delimiters_alike)) return false;
  return true;
}
}  // namespace

void set_cloud_file_test(cloud_file_test test) { cloud_test = test; }

int is_file_cloud(const char* text) { return text && cloud_test && cloud_test(text) > 0 ? 1 : 0; }

int is_path(const char* text) { return text && strpbrk(text, "/\\:") ? 1 : 0; }

int is_path_only(const char* text) {
  if (!text || !strpbrk(text, "/\\")) return 0;
  return is_delimiter(text[strlen(text) - 1]) ? 1 : 0;
}

int is_path_root(const char* text) {
  if (!text) return 0;
  return is_drive_path(text) || is_delimiter(text[0]) || has_uri_scheme(text) ? 1 : 0;
}

int is_path_windows_root(const char* text) {
  if (!text) return 0;
  return is_drive_path(text) || text[0] == '\\' ? 1 : 0;
}

int is_path_windows_qualified(const char* text) {
  if (!text) return 0;
  bool drive = is_ascii_letter(text[0]) && text[1] == ':' && text[2] == '\\';
  return drive || is_unc(text) || is_file_cloud(text) ? 1 : 0;
}

int is_path_windows_root_top(const char* text) {
  if (!text) return 0;
  if (is_ascii_letter(text[0]) && text[1] == ':' && text[2] == '\\' && !text[3]) return 1;
  if (!is_unc(text) || !text[2] || is_delimiter(text[2])) return 0;
  size_t i = 2;
  while (text[i] && !is_delimiter(text[i])) ++i;
  return !text[i] || (text[i] == '\\' && !text[i + 1]) ? 1 : 0;
}

int is_path_drive(const char* text, char* out) {
  if (!text || !is_ascii_letter(text[0]) || text[1] != ':') return 0;
  if (out) {
    out[0] = text[0];
    out[1] = ':';
    out[2] = 0;
  }
  return 1;
}

int is_path_unc(const char* text, char* server_out) {
  if (server_out) *server_out = 0;
  if (!text || !is_unc(text)) return 0;
  size_t i = 2;
  while (text[i] && !is_delimiter(text[i]) && i - 2 < 4096) ++i;
  size_t length = i - 2;
  if (length == 0 || length > 4095 || (text[i] && !is_delimiter(text[i]))) return 0;
  if (server_out) copy_text(text + 2, length, server_out, MAX_PATH_TEXT);
  return 1;
}

int is_path_web_root(const char* text) {
  if (!text) return 0;
  return text[0] == '/' || has_uri_scheme(text) ? 1 : 0;
}

int is_uri_scheme(const char* text) { return text && has_uri_scheme(text) ? 1 : 0; }

int is_filename_valid(const char* name) {
  if (!name || !name[0] || name[0] == ' ') return 0;
  size_t length = 0;
  for (const char* p = name; *p; ++p, ++length) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c < 32 || strchr("\\/:*?\"<>|", c) || length >= 255) return 0;
  }
  return name[length - 1] == '.' ? 0 : 1;
}

// The folder parts of two names (empty when a name has none) compared under
// the path rules.
static bool same_folder(const char* a, const char* b, bool allow_empty) {
  char folder_a[MAX_PATH_TEXT], folder_b[MAX_PATH_TEXT];
  get_path(a, folder_a, MAX_PATH_TEXT);
  get_path(b, folder_b, MAX_PATH_TEXT);
  size_t length = strlen(folder_a);
  if (length != strlen(folder_b) || (!length && !allow_empty)) return false;
  return same_text(folder_a, folder_b, length, folds_case(a, b), false);
}

int is_file_temp_path(const char* name) {
  if (!name) return 0;
  const dll_control_s* record = support::app();
  std::string temp(record->tmp_path, strnlen(record->tmp_path, sizeof record->tmp_path));
  char folder[MAX_PATH_TEXT];
  get_path(name, folder, MAX_PATH_TEXT);
  size_t length = strlen(folder);
  if (length != temp.size()) return 0;
  return same_text(folder, temp.c_str(), length, folds_case(folder, temp.c_str()), false) ? 1 : 0;
}

int is_same_path(const char* a, const char* b) {
  if (!a || !b) return 0;
  return same_folder(a, b, false) ? 1 : 0;
}

int is_path_in_scope(const char* scope, const char* path) {
  if (!scope || !path) return 0;
  size_t length = strlen(scope);
  if (strnlen(path, length) < length) return 0;
  return same_text(scope, path, length, folds_case(scope, path), true) ? 1 : 0;
}

int is_qualified_filename(const char* text) {
  if (!is_path_root(text) || strpbrk(text, "*?")) return 0;
  char name[MAX_PATH_TEXT];
  return get_filename(text, name, MAX_PATH_TEXT) > 0 ? 1 : 0;
}

int is_folder_nav(const char* name) {
  if (!name || name[0] != '.') return 0;
  return !name[1] || (name[1] == '.' && !name[2]) ? 1 : 0;
}

}  // namespace file
