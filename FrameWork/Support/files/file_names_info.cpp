// Attributes and their display text, creation and last-write times, sizes
// and existence of one file, by name or by handle. Cloud names are answered
// by the servlet, cloud handles from their entry in the cloud handle table.
#include <cstring>
#include <string>

#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/files/file_cloud_seam.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_names_detail.h"
#include "FrameWork/Support/files/file_wide.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/windows_error_detail.h"
#include "Platform/file_handle.h"
#include "Platform/win_error.h"

namespace file {

namespace {

constexpr int CT_FILE = ERROR_FILE | ERROR_CT_WINDOWS;

using detail::windows_error;

void set_time(FILETIME* time, uint64_t ticks) {
  time->dwLowDateTime = uint32_t(ticks);
  time->dwHighDateTime = uint32_t(ticks >> 32);
}

uint64_t ticks_of(const FILETIME* time) { return (uint64_t(time->dwHighDateTime) << 32) | time->dwLowDateTime; }

// Times by name: 0, or ERROR_SOFT with the error and the time zeroed.
int time_by_name(const char* name, FILETIME* time, bool created) {
  if (!time) return ERROR_PARAMETER;
  if (is_file_cloud(name))
    return created ? file_cloud::get_create_time(name, time) : file_cloud::get_modified_time(name, time);
  platform::file_status status;
  if (!wapi_get_file_status(name, &status)) {
    set_time(time, 0);
    return ERROR_SOFT | windows_error();
  }
  set_time(time, created ? status.created : status.modified);
  return 0;
}

int time_by_handle(HANDLE handle, FILETIME* time, int silent, bool created) {
  if (!time) return ERROR_PARAMETER;
  if (file_cloud::is_cloud_handle(handle))
    return created ? file_cloud::get_create_time(handle, time) : file_cloud::get_modified_time(handle, time);
  platform::file_status status;
  if (!platform::fs_status(handle, &status)) {
    set_time(time, 0);
    if (!silent) mb::internal(created ? "file::get_create_time" : "file::get_modified_time", 1, windows_error());
    return ERROR_WINDOWS_API | windows_error();
  }
  set_time(time, created ? status.created : status.modified);
  return 0;
}

}  // namespace

int get_file_attributes(HANDLE handle, uint32_t* attributes) {
  if (!attributes) return ERROR_PARAMETER;
  platform::file_status status;
  *attributes = 0;
  if (!platform::fs_status(handle, &status)) return CT_FILE | windows_error();
  *attributes = status.attributes;
  return 0;
}

int get_file_attributes(const char* name, uint32_t* attributes) {
  if (!attributes) return ERROR_PARAMETER;
  if (is_file_cloud(name)) {
    // A connection's root is a folder the servlet cannot be asked about.
    const int slash = file_cloud::get_scheme(name, nullptr, nullptr);
    if (slash >= 0 && name[slash + 1] == 0) {
      *attributes = 0x10;
      return 0;
    }
    return file_cloud::get_file_attributes(name, attributes);
  }
  platform::file_status status;
  *attributes = 0;
  if (!wapi_get_file_status(name, &status)) return CT_FILE | windows_error();
  *attributes = status.attributes;
  return 0;
}

// The servlet keeps no attributes that a client may set.
int set_file_attributes(const char* name, uint32_t attributes) {
  if (is_file_cloud(name)) return 0;
  return wapi_set_file_attributes(name, attributes) ? 0 : CT_FILE | windows_error();
}

int attribute_to_string(uint32_t attributes, char* text, int short_form) {
  if (!text) return ERROR_PARAMETER;
  std::string out;
  for (int i = 0; i < detail::attribute_name_count; ++i) {
    const detail::attribute_name& entry = detail::attribute_names[i];
    if (!(attributes & entry.bit)) continue;
    if (!out.empty()) out += short_form ? " " : ", ";
    out += short_form ? std::string(1, entry.letter) : std::string(entry.text);
  }
  std::memcpy(text, out.c_str(), out.size() + 1);
  return 0;
}

int get_create_time(HANDLE handle, FILETIME* time, int silent) { return time_by_handle(handle, time, silent, true); }
int get_create_time(const char* name, FILETIME* time) { return time_by_name(name, time, true); }
int get_modified_time(HANDLE handle, FILETIME* time, int silent) {
  return time_by_handle(handle, time, silent, false);
}
int get_modified_time(const char* name, FILETIME* time) { return time_by_name(name, time, false); }

// The creation time cannot be set on this file system; a failed change of
// the modified time is reported rather than passed over.
int set_file_times(HANDLE handle, const FILETIME*, const FILETIME* modified) {
  if (file_cloud::is_cloud_handle(handle)) return 0;  // the upload at the close stamps the file
  if (!modified || platform::fs_set_modified_time(handle, ticks_of(modified))) return 0;
  return ERROR_WINDOWS_API | windows_error();
}

int set_file_times(const char* name, const FILETIME* created, const FILETIME* modified) {
  if (is_file_cloud(name)) return file_cloud::set_file_times(name, created, modified);
  int result = 0;
  HANDLE handle = open(name, FO_WANT_ATTRIBUTES, &result);
  if (handle == INVALID_HANDLE_VALUE) return result;
  result = set_file_times(handle, created, modified);
  close(handle, uint32_t(FO_ICM_EXCLUDE));
  return result;
}

int get_size(const char* name, uint32_t* size) {
  uint64_t full = 0;
  int result = get_size(name, &full);
  if (size) *size = uint32_t(full);
  return result;
}

int get_size(const char* name, uint64_t* size) {
  if (!size) return ERROR_PARAMETER;
  if (is_file_cloud(name)) return file_cloud::get_size(name, size);
  platform::file_status status;
  *size = 0;
  if (!wapi_get_file_status(name, &status)) return ERROR_SOFT | windows_error();
  *size = status.size;
  return 0;
}

int get_size(HANDLE handle, uint64_t* size, int) {
  if (!size) return ERROR_PARAMETER;
  *size = 0;
  if (platform::file_size(handle, size)) return 0;
  mb::internal("file::get_size", 2, windows_error());
  return ERROR_WINDOWS_API | windows_error();
}

int does_file_exist(const char* name) {
  if (is_file_cloud(name)) return file_cloud::does_file_exist(name);
  platform::file_status status;
  return name && *name && wapi_get_file_status(name, &status) ? 1 : 0;
}

int does_path_exist(const char* path) {
  if (!path || !*path) return 0;
  // A made-up file in the folder: only "path not found" means no folder.
  char probe[PATH_BUFFER_SIZE];
  if (add_paths(path, "a_file_name_wigly.zzz", probe, PATH_BUFFER_SIZE) < 0) return 0;
  int result = 0;
  if (is_file_cloud(probe)) {
    result = file_cloud::get_file_open_status(probe, FO_READ);
    return result < 0 && (result & 0xFFFF) == 3 ? 0 : 1;
  }
  HANDLE handle = open(probe, FO_READ | FO_SHARE_READ | FO_SHARE_WRITE | FO_NO_ERROR_REPORT | FO_ICM_EXCLUDE, &result);
  if (handle != INVALID_HANDLE_VALUE) {
    close(handle, uint32_t(FO_ICM_EXCLUDE));
    return 1;
  }
  return result < 0 && (result & 0xFFFF) == 3 ? 0 : 1;
}

}  // namespace file
