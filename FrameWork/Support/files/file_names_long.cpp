// Corrected, long and short names: the names the file system keeps, with
// their stored letter case.
#include <cstring>
#include <string>

#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/file_wide.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win_error.h"

namespace file {

namespace {

constexpr uint32_t LONG_NAME_SIZE = 4096;

int file_error() { return ERROR_FILE | int(win_error::get_last() & 0xFFFF); }

void copy_name(char* target, const char* source) {
  if (target != source) std::memmove(target, source, std::strlen(source) + 1);
}

int path_form(const char* path, char* out, uint32_t (*form)(const char*, char*, uint32_t)) {
  if (!path || !out) return ERROR_PARAMETER;
  if (form(path, out, LONG_NAME_SIZE) != 0) return 0;
  *out = 0;
  return file_error();
}

}  // namespace

int get_file_long_name(const char* name, char* file_name) {
  if (!name || !file_name) return ERROR_PARAMETER;
  if (is_file_cloud(name)) {
    int result = get_filename(name, file_name, int(LONG_NAME_SIZE));
    return result < 0 ? result : 0;
  }
  WIN32_FIND_DATAA data;
  HANDLE find = wapi_find_first_file(name, &data);
  if (find == INVALID_HANDLE_VALUE) {
    *file_name = 0;
    return file_error();
  }
  wapi_find_close(find);
  copy_name(file_name, data.cFileName);
  return 0;
}

// The file system here keeps no 8.3 names: the long name serves.
int get_file_short_name(const char* name, char* file_name) {
  int result = get_file_long_name(name, file_name);
  return result < 0 ? result : 0;
}

int get_path_long_name(const char* path, char* long_path) { return path_form(path, long_path, wapi_get_long_path_name); }

int get_path_short_name(const char* path, char* short_path) {
  return path_form(path, short_path, wapi_get_short_path_name);
}

int get_corrected_filename(char* name, char* corrected) {
  if (!name) return ERROR_PARAMETER;
  char* target = corrected ? corrected : name;
  if (is_file_cloud(name)) return file_cloud::get_corrected_filename(name, target);
  if (get_uri_scheme(name, nullptr) != URI_SCHEME_NONE) {
    copy_name(target, name);
    return ERROR_FUNCTION_NOT_SUPPORTED;
  }
  char long_form[LONG_NAME_SIZE];
  if (wapi_get_long_path_name(name, long_form, LONG_NAME_SIZE) == 0) {
    int result = file_error();
    copy_name(target, name);
    return result;
  }
  // The last part as a folder search returns it, with its stored case.
  char stored[LONG_NAME_SIZE];
  if (get_file_long_name(long_form, stored) == 0) {
    char* last = std::strrchr(long_form, '/');
    size_t folder = last ? size_t(last + 1 - long_form) : 0;
    if (folder + std::strlen(stored) < LONG_NAME_SIZE) std::memcpy(long_form + folder, stored, std::strlen(stored) + 1);
  }
  if (long_form[0] && long_form[1] == ':' && long_form[0] >= 'a' && long_form[0] <= 'z') long_form[0] -= 'a' - 'A';
  copy_name(target, long_form);
  return 0;
}

}  // namespace file
