// Cloud file operations: queries and changes by path as servlet requests,
// and open files worked on as local temporary copies that are downloaded on
// open and uploaded on close when written.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/file_save.h"
#include "Platform/win_error.h"

namespace file_cloud {
namespace {

constexpr int INVALID_NAME = result_code(0x8500007Bu);
constexpr int NOT_OPEN_ANYWHERE = result_code(0x85000050u);
constexpr int ACCESS_DENIED = result_code(0x85000005u);

// The file-name part of a cloud path: after its last slash or backslash
// (a "?" is part of the name here, not a query).
std::string last_part(const char* path) {
  std::string text = path ? path : "";
  size_t cut = text.find_last_of("/\\");
  return cut == std::string::npos ? text : text.substr(cut + 1);
}

// Split, log in and send one request by path.
int by_path(const char* path, cp_request_s* request, cp_response_s* response, std::string* target_out = nullptr) {
  reset_windows_last_error();
  char target[4096];
  int n = 0;
  int result = get_target_data(path, target, &n);
  if (result < 0) return result;
  result = server_open_connection(n);
  if (result < 0) return result;
  if (target_out) *target_out = target;
  request->connection = static_cast<uint32_t>(n);
  request->p1 = target;
  return server_request(request, response, 1);
}

int simple(const char* path, int number, const char* pool_name) {
  xStringPool reply(pool_name);
  cp_request_s request{};
  request.request = number;
  request.reply_pool = &reply;
  return by_path(path, &request, nullptr);
}

// A reply time in seconds since 1970 within 32 bits, else not stored.
void reply_time(const char* text, FILETIME* out) {
  const char* p = *text == '-' ? text + 1 : text;
  if (!*p) return;
  int64_t value = 0;
  for (; *p; ++p) {
    if (*p < '0' || *p > '9' || value > 0x80000000LL) return;
    value = value * 10 + (*p - '0');
  }
  if (*text == '-') value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return;
  date::unix_to_filetime(static_cast<int>(value), out);
}

std::string trimmed(const std::string& text) {
  size_t a = text.find_first_not_of(" \t\r\n\b\f");
  if (a == std::string::npos) return std::string();
  size_t b = text.find_last_not_of(" \t\r\n\b\f");
  return text.substr(a, b - a + 1);
}

// Calls fn(key, value) for each "key: value" line of the reply body.
template <typename F>
void each_line(xStringPool* pool, size_t value_limit, F fn) {
  int size = pool->get_pool_size();
  const char* text = size > 0 ? pool->get_string_pointer(0) : nullptr;
  std::string body = text ? std::string(text, static_cast<size_t>(size)) : std::string();
  size_t at = 0;
  while (at < body.size()) {
    size_t end = body.find_first_of("\r\n", at);
    if (end == std::string::npos) end = body.size();
    std::string line = body.substr(at, end - at);
    at = end + 1;
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = trimmed(line.substr(0, colon)).substr(0, 127);
    std::string value = trimmed(line.substr(colon + 1)).substr(0, value_limit);
    if (!fn(key, value)) return;
  }
}

HANDLE open_or_create(const char* path, int flags, int* result, int number) {
  int scratch = 0;
  if (!result) result = &scratch;
  if (!is_valid_name(last_part(path).c_str())) {
    *result = INVALID_NAME;
    win_error::set_last(static_cast<uint32_t>(INVALID_NAME));
    return INVALID_HANDLE_VALUE;
  }
  char target[4096];
  int n = 0;
  int code = get_target_data(path, target, &n);
  if (code >= 0) code = server_open_connection(n);
  if (code < 0) {
    *result = code;
    set_windows_last_error(static_cast<uint32_t>(code));
    return INVALID_HANDLE_VALUE;
  }
  int index = 0;
  HANDLE handle = handle_new(&index, result);
  if (handle == INVALID_HANDLE_VALUE) return handle;
  cp_handle_entry_s* e = handle_get_entry_at(index);
  e->kind = 2;
  e->mode = flags;
  e->connection = n;
  std::strcpy(e->cloud_path, target);
  char flag_text[16];
  std::snprintf(flag_text, sizeof flag_text, "%d", flags);
  xStringPool reply("Cloud Create");
  cp_request_s request{};
  request.request = number;
  request.connection = static_cast<uint32_t>(n);
  request.p1 = target;
  request.p2 = flag_text;
  if (number == 33)
    request.reply_file = handle;
  else
    request.reply_pool = &reply;
  cp_response_s response;
  code = server_request(&request, &response, 1);
  if (code < 0) {
    handle_close(index);
    *result = code;
    set_windows_last_error(static_cast<uint32_t>(code));
    return INVALID_HANDLE_VALUE;
  }
  e = handle_get_entry_at(index);
  e->dirty_count = 0;
  e->size = response.length;
  reply_time(response.value, &e->modified);
  if (number == 33) {
    reply_time(response.data, &e->created);
    file::set_position(handle, 0);
  } else {
    e->created = e->modified;
  }
  {
    auto_mutex hold(connection_lock());
    connection_slot(n)->open_handle_count++;
  }
  *result = 0;
  reset_windows_last_error();
  return handle;
}

// Request 35 for an entry; the entry is released unless an upload failed, in
// which case the local copy stays open so that its changes are not lost.
int close_entry(int index, int discard, const char* name) {
  cp_handle_entry_s* e = handle_get_entry_at(index);
  if (!e || (e->kind != 2 && e->kind != 3)) {
    mb::internal(name, 1, ERROR_WINDOWS_API);
    return ERROR_WINDOWS_API;
  }
  bool upload = e->dirty_count != 0 && !discard;
  std::string target = e->cloud_path;
  int n = e->connection;
  xStringPool reply("Cloud Close");
  cp_request_s request{};
  request.request = 35;
  request.connection = static_cast<uint32_t>(n);
  request.p1 = target.c_str();
  request.p2 = upload ? "1" : "0";
  if (upload) {
    request.p4 = target.c_str();
    if (e->stream) {
      std::fflush(e->stream);
      request.upload_stream = e->stream;
    } else {
      request.upload_handle = e->handle;
    }
  }
  request.reply_pool = &reply;
  int result = server_request(&request, nullptr, 1);
  if (result < 0 && upload) return result;
  handle_close(index);
  auto_mutex hold(connection_lock());
  if (connection_slot(n)->open_handle_count > 0) connection_slot(n)->open_handle_count--;
  return result < 0 ? result : 0;
}

int kind_of(int index) {
  cp_handle_entry_s* e = handle_get_entry_at(index);
  return e ? e->kind : -1;
}

}  // namespace

// ---- Queries by path ----

int get_info(const char* path, vfc_file_info_s* info) {
  if (!info) return ERROR_PARAMETER;
  std::memset(info, 0, sizeof *info);
  xStringPool reply("fc:gi");
  cp_request_s request{};
  request.request = 13;
  request.reply_pool = &reply;
  int result = by_path(path, &request, nullptr);
  if (result < 0) return result;
  each_line(&reply, 4095, [&](const std::string& key, const std::string& value) {
    auto is = [&](const char* name) { return same_name(key.c_str(), name); };
    if (is("File")) std::snprintf(info->name, sizeof info->name, "%s", value.c_str());
    if (is("Size")) {
      bool digits = !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
      if (digits && value.size() <= 10 && std::stoull(value) <= 0xFFFFFFFFull)
        info->size = static_cast<uint32_t>(std::stoull(value));
    }
    if (is("Attributes")) {
      uint32_t bits = 0;
      for (char c : value) bits |= c == 'd' ? 0x10 : c == 'r' ? 0x1 : 0;
      info->attributes = bits ? bits : 0x80;
    }
    if (is("Created")) reply_time(value.c_str(), &info->created);
    if (is("Accessed")) reply_time(value.c_str(), &info->accessed);
    if (is("Modified")) reply_time(value.c_str(), &info->modified);
    if (is("Lock User")) std::snprintf(info->lock_user, sizeof info->lock_user, "%s", value.c_str());
    if (is("Lock Time")) reply_time(value.c_str(), &info->lock_time);
    if (is("Lock Heartbeat")) reply_time(value.c_str(), &info->lock_heartbeat);
    return true;
  });
  return 0;
}

int get_file_attributes(const char* path, uint32_t* attributes) {
  vfc_file_info_s info;
  int result = get_info(path, &info);
  if (attributes) *attributes = result < 0 ? 0 : info.attributes;
  return result;
}

int get_create_time(const char* path, FILETIME* time) {
  vfc_file_info_s info;
  int result = get_info(path, &info);
  if (time) *time = result < 0 ? FILETIME{0, 0} : info.created;
  return result;
}

int get_modified_time(const char* path, FILETIME* time) {
  vfc_file_info_s info;
  int result = get_info(path, &info);
  if (time) *time = result < 0 ? FILETIME{0, 0} : info.modified;
  return result;
}

int get_size(const char* path, uint64_t* size) {
  vfc_file_info_s info;
  int result = get_info(path, &info);
  if (size) *size = result < 0 ? 0 : info.size;
  return result;
}

int does_file_exist(const char* path) {
  vfc_file_info_s info;
  return get_info(path, &info) >= 0 ? 1 : 0;
}

// ---- Lock status ----

int get_file_open_status(const char* path, file::file_status_s* status, void*) {
  if (!status) return ERROR_PARAMETER;
  static const char* const keys[] = {"Application Name", "Filename", "Last Modified", "Opened At", "User Short Name",
                                     "User Full Name", "Domain", "Workstation", "Notes", "Editing View"};
  const char** fields[] = {&status->app_name, &status->filename, &status->last_modified, &status->opened_at,
                           &status->user_short_name, &status->user_full_name, &status->domain,
                           &status->workstation, &status->notes, &status->editing_view};
  std::memset(status->text, 0, sizeof status->text);
  for (auto field : fields) *field = status->text;  // the empty text at the area's end
  xStringPool reply("fc:gfos1");
  cp_request_s request{};
  request.request = 12;
  request.reply_pool = &reply;
  int result = by_path(path, &request, nullptr);
  if (result < 0) return result;
  size_t used = 1;  // text[0] stays the empty text
  int answer = 0;
  each_line(&reply, 1023, [&](const std::string& key, const std::string& value) {
    if (same_name(key.c_str(), "Open Status")) {
      if (value.empty() || value[0] != '1') {
        answer = NOT_OPEN_ANYWHERE;
        return false;
      }
      return true;
    }
    for (int i = 0; i < 10; ++i) {
      if (!same_name(key.c_str(), keys[i])) continue;
      if (used + value.size() + 1 > sizeof status->text) {
        mb::internal("xStringPool::put_string", 1, ERROR_OVERFLOW);
        break;
      }
      std::memcpy(status->text + used, value.c_str(), value.size() + 1);
      *fields[i] = status->text + used;
      used += value.size() + 1;
    }
    return true;
  });
  return answer;
}

int get_file_open_status(const char* path, int) {
  file::file_status_s status;
  int result = get_file_open_status(path, &status, nullptr);
  return result == NOT_OPEN_ANYWHERE ? 0 : result;
}

// ---- Changes by path ----

int set_file_times(const char* path, const FILETIME* created, const FILETIME* modified) {
  auto seconds = [](const FILETIME* time, char* out) {
    uint64_t ticks = time ? (static_cast<uint64_t>(time->dwHighDateTime) << 32) | time->dwLowDateTime : 0;
    if (!ticks) return static_cast<const char*>(nullptr);
    std::snprintf(out, 16, "%d", static_cast<int>((ticks - 116444736000000000ull) / 10000000ull));
    return static_cast<const char*>(out);
  };
  char c[16], m[16];
  xStringPool reply("fc:gi");
  cp_request_s request{};
  request.request = 14;
  request.p2 = seconds(created, c);
  request.p3 = seconds(modified, m);
  request.reply_pool = &reply;
  int result = by_path(path, &request, nullptr);
  return result < 0 ? result : 0;
}

int create_directory(const char* path) {
  int result = simple(path, 51, "fc:cd");
  return result < 0 ? result : 0;
}

int create_directory_path(const char* path) {
  const char* authority = path ? std::strstr(path, "//") : nullptr;
  const char* slash = authority ? std::strchr(authority + 2, '/') : nullptr;
  if (!slash || std::strlen(path) > 4095) return INVALID_NAME;
  std::string prefix(path, slash);
  for (const char* p = slash + 1;; ++p) {
    if (*p == '/' || *p == 0) {
      std::string part(path, p);
      if (part.size() > prefix.size() + 1) {
        int result = create_directory(part.c_str());
        if (result < 0 && (result & 0xFFFF) != 183) return result;
      }
      if (!*p) return 0;
    }
  }
}

int delete_directory(const char* path) {
  int result = simple(path, 23, "fc:dd");
  return result < 0 ? result : 0;
}

int delete_file(const char* path, HANDLE handle, int flags) {
  if (handle && handle != INVALID_HANDLE_VALUE) {
    int result = file_close(handle, 0);
    if (result < 0) return result;
  }
  int result = simple(path, 23, "fc:df");
  if (result >= 0) return 0;
  if (file::has_flag(flags, file::FO_NO_ERROR_REPORT)) return result;
  mb::internal("file_cloud::delete_file", 2, result);
  return result | ERROR_WINDOWS_API;
}

int rename_file(const char* old_path, const char* new_path) {
  if (!is_valid_name(last_part(new_path).c_str())) return INVALID_NAME;
  char old_target[4096], new_target[4096];
  int a = 0, b = 0;
  int result = get_target_data(old_path, old_target, &a);
  if (result < 0) return result;
  result = get_target_data(new_path, new_target, &b);
  if (result < 0) return result;
  if (a != b) return ACCESS_DENIED;
  xStringPool reply("fc:df");
  cp_request_s request{};
  request.request = 24;
  request.p2 = new_target;
  request.reply_pool = &reply;
  result = by_path(old_path, &request, nullptr);
  return result < 0 ? result : 0;
}

int get_corrected_filename(const char* path, char* corrected) {
  if (path && corrected && corrected != path) std::strcpy(corrected, path);
  return 0;
}

// ---- Open files ----

HANDLE file_create(const char* path, int flags, int* result) { return open_or_create(path, flags, result, 31); }

HANDLE file_open(const char* path, int flags, int* result) { return open_or_create(path, flags, result, 33); }

int file_write_dirty(HANDLE handle) {
  auto_mutex hold(handle_lock());
  int index = handle_find(handle);
  if (index < 0) return NOT_IN_TABLE;
  cp_handle_entry_s* e = handle_get_entry_at(index);
  if (e->kind != 2 && e->kind != 3) {
    mb::internal("file_cloud::file_write_dirty", 1, ERROR_WINDOWS_API);
    return ERROR_WINDOWS_API;
  }
  e->dirty_count++;
  return 0;
}

int fwrite_dirty(FILE* stream) {
  auto_mutex hold(handle_lock());
  int index = handle_find(stream);
  if (index < 0) return NOT_IN_TABLE;
  cp_handle_entry_s* e = handle_get_entry_at(index);
  if (e->kind != 2 && e->kind != 3) {
    mb::internal("file_cloud::fwrite_dirty", 1, ERROR_WINDOWS_API);
    return ERROR_WINDOWS_API;
  }
  e->dirty_count++;
  return 0;
}

int file_update(HANDLE handle) {
  auto_mutex hold(handle_lock());
  int index = handle_find(handle);
  if (index < 0 || kind_of(index) != 2) {
    mb::internal("file_cloud::file_update", 1, ERROR_WINDOWS_API);
    return ERROR_WINDOWS_API;
  }
  cp_handle_entry_s* e = handle_get_entry_at(index);
  std::string target = e->cloud_path;
  xStringPool reply("fc:fu");
  cp_request_s request{};
  request.request = 34;
  request.connection = static_cast<uint32_t>(e->connection);
  request.p1 = target.c_str();
  request.p4 = target.c_str();
  request.upload_handle = handle;
  request.reply_pool = &reply;
  int result = server_request(&request, nullptr, 1);
  return result < 0 ? result : 0;
}

int file_close(HANDLE handle, int discard) {
  auto_mutex hold(handle_lock());
  int index = handle_find(handle);
  if (index < 0) return NOT_IN_TABLE;
  if (kind_of(index) != 2) {
    mb::internal("file_cloud::file_close", 1, ERROR_WINDOWS_API);
    return ERROR_WINDOWS_API;
  }
  return close_entry(index, discard, "file_cloud::file_close");
}

int get_create_time(HANDLE handle, FILETIME* time) {
  auto_mutex hold(handle_lock());
  cp_handle_entry_s* e = handle_get_entry(handle);
  if (time) *time = e ? e->created : FILETIME{0, 0};
  return e ? 0 : result_code(0x88000006u);
}

int get_modified_time(HANDLE handle, FILETIME* time) {
  auto_mutex hold(handle_lock());
  cp_handle_entry_s* e = handle_get_entry(handle);
  if (time) *time = e ? e->modified : FILETIME{0, 0};
  return e ? 0 : result_code(0x88000006u);
}

int get_size(HANDLE handle, uint64_t* size) {
  if (size) *size = 0;
  if (!is_cloud_handle(handle)) return result_code(0x88000006u);
  uint64_t value = 0;
  int result = file::get_size(handle, &value, 1);
  if (size) *size = result < 0 ? 0 : value;
  return result < 0 ? result : 0;
}

int replace_temp_file(HANDLE handle, const char* name, HANDLE replacement, HANDLE* out) {
  auto_mutex hold(handle_lock());
  int index = handle_find(handle);
  if (index < 0) {
    mb::internal("file_cloud::replace_temp_file", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  cp_handle_entry_s* e = handle_get_entry_at(index);
  if (e->stream || !name) {
    mb::internal("file_cloud::replace_temp_file", 2, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  file::close(e->handle, file::FO_CLOUD_EXCLUDE);
  if (file::delete_file(e->local_name, INVALID_HANDLE_VALUE, file::FO_TEMP_FILE) < 0)
    mb::internal("file::delete_file", 2, ERROR_FILE);
  if (!replacement || replacement == INVALID_HANDLE_VALUE) {
    int code = 0;
    replacement = file::open(name, file::FO_WRITE, &code);
    if (replacement == INVALID_HANDLE_VALUE) {
      e->handle = INVALID_HANDLE_VALUE;
      e->local_name[0] = 0;
      mb::internal("file_cloud::replace_temp_file", 3, code);
      return ERROR_CONDITION;
    }
  }
  if (out) *out = replacement;
  e->handle = replacement;
  std::snprintf(e->local_name, sizeof e->local_name, "%s", name);
  e->dirty_count++;
  return 0;
}

// ---- Streams ----

FILE* fopen(const char* path, const char* mode) {
  if (!mode) return nullptr;
  std::string open_mode = mode;
  HANDLE handle;
  int result = 0;
  if (mode[0] == 'r') {
    handle = file_open(path, open_mode.find('+') != std::string::npos ? file::FO_WRITE : file::FO_READ, &result);
  } else if (mode[0] == 'w') {
    if (open_mode.size() > 29) open_mode.resize(29);
    if (open_mode.find('+') == std::string::npos) open_mode += '+';
    handle = file_create(path, 1, &result);
  } else {
    return nullptr;
  }
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  auto_mutex hold(handle_lock());
  int index = handle_find(handle);
  if (index < 0) {
    mb::internal("file_cloud::fopen", mode[0] == 'r' ? 1 : 2, ERROR_CONDITION);
    win_error::set_last(1);
    return nullptr;
  }
  cp_handle_entry_s* e = handle_get_entry_at(index);
  file::close(e->handle, file::FO_CLOUD_EXCLUDE);
  e->handle = INVALID_HANDLE_VALUE;
  FILE* stream = std::fopen(e->local_name, open_mode.c_str());
  if (!stream) {
    // The entry holds neither handle nor stream now: drop its local copy.
    int n = e->connection;
    file::delete_file(e->local_name, INVALID_HANDLE_VALUE, file::FO_TEMP_FILE);
    std::memset(e, 0, sizeof *e);
    e->handle = INVALID_HANDLE_VALUE;
    auto_mutex connections(connection_lock());
    if (connection_slot(n)->open_handle_count > 0) connection_slot(n)->open_handle_count--;
    return nullptr;
  }
  e->stream = stream;
  e->kind = 3;
  return stream;
}

int fclose(FILE* stream, int discard) {
  auto_mutex hold(handle_lock());
  int index = handle_find(stream);
  if (index < 0) return NOT_IN_TABLE;
  if (kind_of(index) != 3) {
    mb::internal("file_cloud::file_close", 1, ERROR_WINDOWS_API);
    return ERROR_WINDOWS_API;
  }
  return close_entry(index, discard, "file_cloud::file_close");
}

int save_whole_file(const char* name, const void* data, size_t size) {
  if (!name || !*name) return ERROR_PARAMETER;
  if (is_cloud_file(name)) {
    errno = 0;
    FILE* file = file::fopen(name, "wb");
    if (!file) {
      const int error = errno;
      const uint32_t code = error ? win_error::from_errno(error) : win_error::get_last();
      return ERROR_WINDOWS_API | static_cast<int>(code & 0xFFFF);
    }
    const bool written = file::fwrite(data, 1, static_cast<int>(size), file) == static_cast<int>(size);
    const bool closed = file::fclose(file) == 0;
    return written && closed ? 0 : ERROR_WINDOWS_API | static_cast<int>(win_error::get_last() & 0xFFFF);
  }
  if (!platform::save_whole_file(name, data, size))
    return ERROR_WINDOWS_API | static_cast<int>(win_error::get_last() & 0xFFFF);
  return 0;
}

}  // namespace file_cloud
