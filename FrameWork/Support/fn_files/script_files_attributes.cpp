// File attributes, times and lock status for scripts: the attribute word and
// its letters, creation and last-write times of a name or of an object's
// current file or entry, setting the times, and whether a file is locked.
#include <cstdint>
#include <cstring>
#include <memory>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/files/ftp.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/fn_files/script_files_detail.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_parse.h"

namespace {

// The letters, in their places, and the bit each stands for.
struct attribute_letter_s {
  char letter;
  uint32_t bit;
};
constexpr attribute_letter_s ATTRIBUTE_LETTERS[8] = {{'r', 0x1},   {'h', 0x2},   {'s', 0x4},   {'d', 0x10},
                                                     {'a', 0x20},  {'t', 0x100}, {'c', 0x800}, {'e', 0x4000}};

constexpr int HANDLE_ATTRIBUTE_FAILURE = static_cast<int>(0x85400000u);
constexpr int TIME_TEXT_SIZE = 64;
constexpr int BAD_CREATED_TIME = static_cast<int>(0x84000002u);
constexpr int BAD_MODIFIED_TIME = static_cast<int>(0x84000003u);

FILETIME file_time(uint64_t ticks) {
  return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

}  // namespace

const WIN32_FIND_DATAA* sl_ftp_current_entry(const ftp* connection) {
  if (connection == nullptr || connection->hFind == nullptr || connection->find_data.cFileName[0] == 0) return nullptr;
  return &connection->find_data;
}

int script::get_file_attribute_string(uint32_t attributes, char* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  for (int i = 0; i < 8; ++i)
    out[i] = (attributes & ATTRIBUTE_LETTERS[i].bit) ? ATTRIBUTE_LETTERS[i].letter : '-';
  out[8] = 0;
  return 0;
}

// ---- Where the attributes and times come from ----

// The first parameter of the attribute and time functions: a name (read
// whole) or a handle; the source's attributes and times, or the code that
// says why there are none.
int script::file_info_source(sp_call_s* call, int* n, file_info_s* info) {
  if (is_base_type_astring(call, *n)) {
    char* name = nullptr;
    int result = get_parameter_string(call, n, &name, nullptr);
    if (result < 0) return result;
    info->name = name != nullptr ? name : "";
    info->by_name = true;
    return 0;
  }
  return get_parameter(call, n, &info->handle);
}

int script::file_info_attributes(file_info_s* info, uint32_t* attributes) {
  *attributes = 0;
  if (info->by_name) return file::get_file_attributes(info->name.c_str(), attributes);
  if (file_object* file = find_file_object(info->handle)) {
    int result = file::get_file_attributes(file->handle, attributes);
    return result < 0 ? (HANDLE_ATTRIBUTE_FAILURE | (result & 0xFFFF)) : 0;
  }
  if (sl_folder_enum_s* walk = find_folder_enum(info->handle)) {
    if (walk->ended) return ERROR_EOD;
    *attributes = walk->data.dwFileAttributes;
    return 0;
  }
  if (ftp* connection = find_ftp_object(info->handle)) {
    const WIN32_FIND_DATAA* entry = sl_ftp_current_entry(connection);
    if (entry == nullptr) return ERROR_EOD;
    *attributes = entry->dwFileAttributes;
    return 0;
  }
  return NOT_A_FILE;
}

int script::file_info_time(file_info_s* info, bool created, FILETIME* time) {
  *time = FILETIME{};
  if (info->by_name)
    return created ? file::get_create_time(info->name.c_str(), time) : file::get_modified_time(info->name.c_str(), time);
  if (file_object* file = find_file_object(info->handle))
    return created ? file::get_create_time(file->handle, time, 0) : file::get_modified_time(file->handle, time, 0);
  if (sl_folder_enum_s* walk = find_folder_enum(info->handle)) {
    if (walk->ended) return ERROR_EOD;
    *time = created ? walk->data.ftCreationTime : walk->data.ftLastWriteTime;
    return 0;
  }
  if (ftp* connection = find_ftp_object(info->handle)) {
    const WIN32_FIND_DATAA* entry = sl_ftp_current_entry(connection);
    if (entry == nullptr) return ERROR_EOD;
    *time = created ? entry->ftCreationTime : entry->ftLastWriteTime;
    return 0;
  }
  return NOT_A_FILE;
}

// ---- Attributes ----

int script::file_attribute_query(sp_call_s* call, bool as_text) {
  file_info_s info;
  int n = 0;
  int result = file_info_source(call, &n, &info);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  uint32_t attributes = 0;
  int outcome = file_info_attributes(&info, &attributes);
  if (outcome < 0) {
    set_last_error(outcome);
    return as_text ? set_return_value(call, "") : set_return_value(call, 0xFFFFFFFFu);
  }
  if (!as_text) return set_return_value(call, attributes);
  char text[9];
  get_file_attribute_string(attributes, text);
  return set_return_value(call, text);
}

int script::get_file_attribute_bits(sp_call_s* call) { return file_attribute_query(call, false); }

int script::get_file_attribute_string(sp_call_s* call) { return file_attribute_query(call, true); }

// ---- Times ----

int script::file_time_query(sp_call_s* call, bool created, bool as_text) {
  file_info_s info;
  int format = date::DS_ISO_8601;
  int n = 0;
  int result = file_info_source(call, &n, &info);
  if (result < 0) return result;
  if (as_text && (result = get_optional_parameter(call, &n, &format)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  FILETIME time;
  int outcome = file_info_time(&info, created, &time);
  if (outcome < 0) {
    set_last_error(outcome);
    return as_text ? set_return_value(call, "") : set_return_value(call, static_cast<int64_t>(-1));
  }
  if (!as_text) return set_return_value(call, file_ticks(time));
  // A zero time has no text: "(n/a)" and a failure, so the result is empty.
  char text[TIME_TEXT_SIZE] = "";
  outcome = file_ticks(time) == 0 ? ERROR_SOFT : date::file_time_to_string(time, text, format);
  if (outcome < 0) {
    set_last_error(outcome);
    return set_return_value(call, "");
  }
  return set_return_value(call, text);
}

int script::get_file_create_time(sp_call_s* call) { return file_time_query(call, true, false); }
int script::get_file_create_time_string(sp_call_s* call) { return file_time_query(call, true, true); }
int script::get_file_modified_time(sp_call_s* call) { return file_time_query(call, false, false); }
int script::get_file_modified_time_string(sp_call_s* call) { return file_time_query(call, false, true); }

// A time given as ISO 8601 text (at most 63 characters) or a FILETIME qword.
// `bad_text` is the code for a text that is not a date.
int script::file_time_parameter(sp_call_s* call, int* n, uint64_t* time, int bad_text, int* outcome) {
  if (is_base_type_astring(call, *n)) {
    char text[TIME_TEXT_SIZE];
    int result = get_parameter(call, n, text, sizeof text);
    if (result < 0) return result;
    FILETIME parsed;
    if (date::iso_string_to_file_time(text, &parsed) < 0) *outcome = bad_text;
    *time = file_ticks(parsed);
    return 0;
  }
  if (is_last_parameter(call, *n)) {
    set_parameter_error(*n, "expected int value");
    return SP_ERROR_MISSING;
  }
  if (!is_base_type_integer(call, *n)) {
    set_parameter_error(*n, "must be compatible integer (qword)");
    return SP_ERROR_TYPE;
  }
  return get_parameter(call, n, time);
}

int script::set_file_time(sp_call_s* call) {
  void* handle = nullptr;
  char name[PATH_SIZE] = "";
  int n = 0;
  int result;
  if (is_base_type_astring(call, 0)) {
    result = get_parameter(call, &n, name, sizeof name);
  } else if (is_base_type_handle(call, 0)) {
    result = get_parameter(call, &n, &handle);
  } else {
    set_parameter_error(0, is_last_parameter(call, 0) ? "expected ANSI string" : "must be compatible ANSI string");
    result = is_last_parameter(call, 0) ? SP_ERROR_MISSING : SP_ERROR_TYPE;
  }
  if (result < 0) return result;
  uint64_t created = 0;
  uint64_t modified = 0;
  int outcome = 0;
  if ((result = file_time_parameter(call, &n, &created, BAD_CREATED_TIME, &outcome)) < 0) return result;
  if (!is_last_parameter(call, n) &&
      (result = file_time_parameter(call, &n, &modified, outcome < 0 ? outcome : BAD_MODIFIED_TIME, &outcome)) < 0)
    return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (outcome < 0) return file_code_result(call, outcome);
  if (modified == 0) modified = created;
  FILETIME created_time = file_time(created);
  FILETIME modified_time = file_time(modified);
  if (name[0] == 0) {
    file_object* file = find_file_object(handle);
    if (file == nullptr) return file_code_result(call, NOT_A_FILE);
    return file_code_result(call, file::set_file_times(file->handle, &created_time, &modified_time));
  }
  return file_code_result(call, file::set_file_times(name, &created_time, &modified_time));
}

// ---- Lock status ----

int script::get_file_lock_meta_data(sp_call_s* call) {
  char name[PATH_SIZE];
  int result = file_path_parameters(call, name, nullptr);
  if (result < 0) return result;
  auto status = std::make_unique<file::file_status_s>();
  int outcome = file::get_file_open_status(name, status.get());
  if (outcome < 0) {
    set_last_error(outcome);
    return set_cluster_data(call, nullptr, nullptr, 0);
  }
  const std::pair<const char*, const char*> values[] = {
      {"app_name", status->app_name},       {"filename", status->filename},
      {"last_modified", status->last_modified}, {"opened_at", status->opened_at},
      {"user_short_name", status->user_short_name}, {"user_full_name", status->user_full_name},
      {"domain", status->domain},           {"workstation", status->workstation},
      {"notes", status->notes},             {"editing_view", status->editing_view},
  };
  for (const auto& value : values) {
    result = set_return_cluster_pair(call, value.first, value.second != nullptr ? value.second : "", 0);
    if (result < 0) return result;
  }
  return 0;
}

int script::get_file_open_status(sp_call_s* call) {
  char* name = nullptr;
  int mode = 0;
  int n = 0;
  int result = get_parameter_string(call, &n, &name, nullptr);
  if (result < 0 || (result = get_optional_parameter(call, &n, &mode)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  int outcome = file::get_file_open_status(name != nullptr ? name : "", mode);
  if (outcome < 0) set_last_error(outcome);
  return set_return_value(call, static_cast<uint32_t>(outcome < 0 ? outcome : 0));
}

int script::report_file_open_status(sp_call_s* call) {
  char name[PATH_SIZE];
  int result = file_path_parameters(call, name, nullptr);
  if (result < 0) return result;
  // No current lock information: 0x80000000, and no last error.
  int outcome = file::report_open_status(name);
  return set_return_value(call, static_cast<uint32_t>(outcome < 0 ? ERROR_SOFT : 0));
}
