// Cloud paths and the table of open cloud handles: which texts name a
// connection, the server path they name, the local temporary files that
// stand for cloud files, and folder listings over the servlet's request 11.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/win_error.h"

namespace file_cloud {
namespace {

constexpr int NO_CONNECTION = result_code(0x85400043u);
constexpr int BAD_TARGET = result_code(0x8540007Bu);

std::vector<std::unique_ptr<cp_handle_entry_s>> entries;
mutex entries_lock;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool is_letter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

bool in_use(const cp_handle_entry_s& e) { return e.handle != INVALID_HANDLE_VALUE || e.stream != nullptr; }

void clear_entry(cp_handle_entry_s* e) {
  delete[] e->listing;
  std::memset(e, 0, sizeof *e);
  e->handle = INVALID_HANDLE_VALUE;
}

// A listing time: seconds since 1970 in the range of the servlet, else 0.
FILETIME listing_time(const char* text) {
  FILETIME time{};
  const char* p = text;
  bool negative = *p == '-';
  if (negative) ++p;
  if (!*p) return time;
  int64_t seconds = 0;
  for (; *p; ++p) {
    if (*p < '0' || *p > '9' || seconds > 4294967296LL) return time;
    seconds = seconds * 10 + (*p - '0');
  }
  if (negative) seconds = -seconds;
  if (seconds < -4294967296LL || seconds > 2147483647LL) return time;
  uint64_t ticks = static_cast<uint64_t>(116444736000000000LL + seconds * 10000000LL);
  time.dwLowDateTime = static_cast<uint32_t>(ticks);
  time.dwHighDateTime = static_cast<uint32_t>(ticks >> 32);
  return time;
}

uint32_t attribute_bits(const char* text) {
  uint32_t bits = 0;
  for (const char* p = text; *p; ++p) {
    if (*p == 'd' || *p == 'D') bits |= 0x10;
    if (*p == 'r' || *p == 'R') bits |= 0x1;
  }
  return bits ? bits : 0x80;
}

uint32_t size_value(const char* text) {
  uint64_t value = 0;
  if (!*text) return 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return 0;
    value = value * 10 + static_cast<uint64_t>(*p - '0');
    if (value > 0xFFFFFFFFull) return 0;
  }
  return static_cast<uint32_t>(value);
}

// One "Data:" line: name, attributes, size, created, modified, accessed.
bool read_data_line(const char* line, cp_listing_record_s* record) {
  while (*line && static_cast<unsigned char>(*line) <= ' ') ++line;
  if (!same_name(std::string(line, strnlen(line, 5)).c_str(), "Data:")) return false;
  csvString reader;
  reader.set_record(line + 5);
  std::string fields[6];
  for (auto& field : fields) {
    std::vector<char> buffer(4096);
    int got = reader.get_field(buffer.data(), 4096);
    if (got < 0 && got != ERROR_OVERFLOW) break;
    field = buffer.data();
  }
  if (fields[0].empty()) return false;
  std::memset(record, 0, sizeof *record);
  std::snprintf(record->name, sizeof record->name, "%s", fields[0].c_str());
  record->attributes = attribute_bits(fields[1].c_str());
  record->size = (record->attributes & 0x10) ? 0 : size_value(fields[2].c_str());
  record->created = listing_time(fields[3].c_str());
  record->modified = listing_time(fields[4].c_str());
  record->accessed = listing_time(fields[5].c_str());
  return true;
}

// Request 11 for the folder of the target path; records into `out`.
int load_listing(int n, const char* target, std::vector<cp_listing_record_s>* out) {
  int result = server_open_connection(n);
  if (result < 0) return result;
  {
    auto_mutex hold(connection_lock());
    if (connection_slot(n)->cloud_type_code != 0) return ERROR_SOFT;
  }
  std::string path = target;
  size_t slash = path.rfind('/');
  std::string folder = path.substr(0, slash + 1), pattern = path.substr(slash + 1);
  if (folder.size() > 1) folder.pop_back();
  if (pattern == "*.*" || pattern == "*") pattern.clear();
  xStringPool reply("Cloud Listing");
  cp_request_s request{};
  request.request = 11;
  request.connection = static_cast<uint32_t>(n);
  request.p1 = folder.c_str();
  request.p2 = pattern.c_str();
  request.reply_pool = &reply;
  cp_response_s response;
  result = server_request(&request, &response, 1);
  if (result < 0) return result;
  if (response.result) return response.result;
  bool wildcard = pattern.find_first_of("*?") != std::string::npos;
  if (folder != "/" && !pattern.empty() && wildcard) {
    cp_listing_record_s parent{};
    std::strcpy(parent.name, "..");
    parent.attributes = 0x10;
    out->push_back(parent);
  }
  int size = reply.get_pool_size();
  const char* text = size > 0 ? reply.get_string_pointer(0) : nullptr;
  std::string body = text ? std::string(text, static_cast<size_t>(size)) : std::string();
  size_t at = 0;
  while (at < body.size()) {
    size_t end = body.find_first_of("\r\n", at);
    if (end == std::string::npos) end = body.size();
    cp_listing_record_s record;
    if (read_data_line(std::string(body, at, end - at).c_str(), &record)) out->push_back(record);
    at = end + 1;
  }
  return 0;
}

void fill_find_data(const cp_listing_record_s& record, WIN32_FIND_DATAA* data) {
  std::memset(data, 0, sizeof *data);
  data->dwFileAttributes = record.attributes;
  data->ftCreationTime = record.created;
  data->ftLastAccessTime = record.accessed;
  data->ftLastWriteTime = record.modified;
  data->nFileSizeLow = record.size;
  size_t length = strnlen(record.name, sizeof data->cFileName - 1);
  std::memcpy(data->cFileName, record.name, length);
}

}  // namespace

bool same_name(const char* a, const char* b) {
  if (!a || !b) return false;
  for (; *a && *b; ++a, ++b)
    if (lower(*a) != lower(*b)) return false;
  return *a == *b;
}

int is_valid_name(const char* name) {
  if (!name || !*name || *name == ' ') return 0;
  size_t length = std::strlen(name);
  if (length > 255 || name[length - 1] == '.') return 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p)
    if (*p < 32 || std::strchr("\\/:*?\"<>|", *p)) return 0;
  return 1;
}

mutex* handle_lock() { return &entries_lock; }

int get_scheme(const char* path, char* scheme, char* name) {
  if (scheme) scheme[0] = 0;
  if (name) name[0] = 0;
  if (!path || !is_letter(static_cast<unsigned char>(path[0])) || path[1] == ':') return ERROR_SOFT;
  const char* colon = std::strchr(path, ':');
  if (!colon || colon - path > 32 || colon - path < 3 || colon[1] != '/' || colon[2] != '/') return ERROR_SOFT;
  std::string found_scheme(path, colon);
  for (char& c : found_scheme) c = lower(c);
  if (found_scheme == "http" || found_scheme == "https") return ERROR_SOFT;
  const char* start = colon + 3;
  const char* slash = std::strchr(start, '/');
  if (!slash || slash - start > 32) return ERROR_SOFT;
  std::string found_name(start, slash);
  for (char& c : found_name) c = lower(c);
  if (scheme) std::strcpy(scheme, found_scheme.c_str());
  if (name) std::strcpy(name, found_name.c_str());
  return static_cast<int>(slash - path);
}

int is_cloud_file(const char* path) {
  char scheme[33], name[33];
  if (get_scheme(path, scheme, name) < 0) return 0;
  auto_mutex hold(connection_lock());
  for (int n = 0; n < MAX_CONNECTIONS; ++n) {
    cloud_port_s* slot = connection_slot(n);
    if (!slot->cloud_name[0]) break;
    if (same_name(slot->cloud_name, name) && same_name(slot->scheme, scheme)) return 1;
  }
  return 0;
}

int get_target_data(const char* path, char* target, int* n) {
  char name[33];
  if (!target) return ERROR_PARAMETER;
  target[0] = 0;
  int slash = get_scheme(path, nullptr, name);
  if (slash < 0) return NO_CONNECTION;
  int found = -1;
  {
    auto_mutex hold(connection_lock());
    for (int i = 0; i < MAX_CONNECTIONS && found < 0; ++i) {
      cloud_port_s* slot = connection_slot(i);
      if (!slot->cloud_name[0]) break;
      if (same_name(slot->cloud_name, name)) found = i;
    }
  }
  if (found < 0) return NO_CONNECTION;
  if (n) *n = found;
  if (std::strlen(path) >= 4096) return BAD_TARGET;
  std::string rest = path + slash;
  for (char& c : rest) c = c == '\\' ? '/' : c;
  if (rest == "/") return BAD_TARGET;
  std::strcpy(target, rest.c_str());
  return 0;
}

int reset_windows_last_error() {
  win_error::set_last(0);
  return 0;
}

int set_windows_last_error(uint32_t code) {
  if (code <= 0xFFFFFF) {
    win_error::set_last(code);
    return 0;
  }
  uint32_t low = code & 0xFFFF;
  bool windows = (code & ERROR_CT_WINDOWS) || (code >> 24) == 0x88;
  win_error::set_last(low && windows ? low : 1);
  return 0;
}

HANDLE handle_new(int* index, int* result) {
  auto_mutex hold(&entries_lock);
  size_t at = 0;
  while (at < entries.size() && in_use(*entries[at])) ++at;
  if (at == entries.size()) {
    entries.push_back(std::make_unique<cp_handle_entry_s>());
    clear_entry(entries.back().get());
  }
  cp_handle_entry_s* e = entries[at].get();
  clear_entry(e);
  int code = 0;
  e->handle = file::create(e->local_name, file::FO_TEMP_FILE, &code);
  if (e->handle == INVALID_HANDLE_VALUE) {
    if (code >= 0) code = ERROR_FILE;
    set_windows_last_error(static_cast<uint32_t>(code));
    if (result) *result = code;
    clear_entry(e);
    return INVALID_HANDLE_VALUE;
  }
  if (index) *index = static_cast<int>(at);
  if (result) *result = 0;
  return e->handle;
}

int handle_close(int index) {
  auto_mutex hold(&entries_lock);
  if (index < 0 || static_cast<size_t>(index) >= entries.size() || !in_use(*entries[index])) return NOT_IN_TABLE;
  cp_handle_entry_s* e = entries[index].get();
  if (e->handle != INVALID_HANDLE_VALUE) file::close(e->handle, file::FO_CLOUD_EXCLUDE);
  if (e->stream) std::fclose(e->stream);
  if (e->local_name[0]) file::delete_file(e->local_name, INVALID_HANDLE_VALUE, file::FO_TEMP_FILE);
  clear_entry(e);
  return 0;
}

int handle_find(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE || !handle) return NOT_IN_TABLE;
  auto_mutex hold(&entries_lock);
  for (size_t i = 0; i < entries.size(); ++i)
    if (in_use(*entries[i]) && entries[i]->handle == handle) return static_cast<int>(i);
  return NOT_IN_TABLE;
}

int handle_find(FILE* stream) {
  if (!stream) return NOT_IN_TABLE;
  auto_mutex hold(&entries_lock);
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i]->stream == stream) return static_cast<int>(i);
  return NOT_IN_TABLE;
}

int handle_close(HANDLE handle) {
  auto_mutex hold(&entries_lock);
  int index = handle_find(handle);
  return index < 0 ? index : handle_close(index);
}

int handle_close(FILE* stream) {
  auto_mutex hold(&entries_lock);
  int index = handle_find(stream);
  return index < 0 ? index : handle_close(index);
}

cp_handle_entry_s* handle_get_entry(HANDLE handle) {
  auto_mutex hold(&entries_lock);
  int index = handle_find(handle);
  return index < 0 ? nullptr : entries[index].get();
}

cp_handle_entry_s* handle_get_entry_at(int index) {
  auto_mutex hold(&entries_lock);
  return index < 0 || static_cast<size_t>(index) >= entries.size() ? nullptr : entries[index].get();
}

int is_cloud_handle(FILE* stream) { return handle_find(stream) >= 0 ? 1 : 0; }

int get_local_filename(HANDLE handle, char* name) {
  if (name) name[0] = 0;
  auto_mutex hold(&entries_lock);
  cp_handle_entry_s* e = handle_get_entry(handle);
  if (!e) return NOT_IN_TABLE;
  if (name) std::strcpy(name, e->local_name);
  return 0;
}

HANDLE find_first_file(const char* path, WIN32_FIND_DATAA* data) {
  reset_windows_last_error();
  if (!data) {
    win_error::set_last(87);
    return INVALID_HANDLE_VALUE;
  }
  char target[4096];
  int n = 0;
  if (get_target_data(path, target, &n) < 0) {
    win_error::set_last(67);
    return INVALID_HANDLE_VALUE;
  }
  std::vector<cp_listing_record_s> records;
  int result = load_listing(n, target, &records);
  if (result < 0) {
    set_windows_last_error(static_cast<uint32_t>(result));
    return INVALID_HANDLE_VALUE;
  }
  if (records.empty()) {
    win_error::set_last(2);
    return INVALID_HANDLE_VALUE;
  }
  auto_mutex hold(&entries_lock);
  int index = 0;
  HANDLE handle = handle_new(&index, &result);
  if (handle == INVALID_HANDLE_VALUE) return handle;
  cp_handle_entry_s* e = entries[index].get();
  e->kind = 1;
  e->listing = new cp_listing_record_s[records.size()];
  std::memcpy(e->listing, records.data(), records.size() * sizeof records[0]);
  e->listing_count = static_cast<int32_t>(records.size());
  e->connection = n;
  e->mode = 1;
  fill_find_data(records[0], data);
  reset_windows_last_error();
  return handle;
}

int find_next_file(HANDLE find, WIN32_FIND_DATAA* data) {
  if (data) std::memset(data, 0, sizeof *data);
  auto_mutex hold(&entries_lock);
  cp_handle_entry_s* e = handle_get_entry(find);
  if (!e || e->kind != 1 || !data) {
    win_error::set_last(6);
    return 0;
  }
  if (e->mode >= e->listing_count) {
    win_error::set_last(18);
    return 0;
  }
  fill_find_data(e->listing[e->mode++], data);
  reset_windows_last_error();
  return 1;
}

int find_close(HANDLE find) {
  auto_mutex hold(&entries_lock);
  cp_handle_entry_s* e = handle_get_entry(find);
  if (!e || e->kind != 1) {
    win_error::set_last(6);
    return 0;
  }
  handle_close(find);
  reset_windows_last_error();
  return 1;
}

}  // namespace file_cloud
