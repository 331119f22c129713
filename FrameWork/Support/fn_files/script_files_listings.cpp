// Listings for scripts: the files and folders of a folder (as names or as a
// table of details), the places a file browser starts from, the shares of a
// server, the file objects open in the process, and the entry-by-entry walk
// of a Folder Enum Object.
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/folder_list.h"
#include "FrameWork/Support/fn_files/script_files_detail.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/xstring_byte_units.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/win_error.h"

namespace {

constexpr int ALL_ATTRIBUTES = -1;
constexpr int DS_FILETIME_UTC = 0x00000100;
constexpr uint32_t FO_TEMP_FILE = 0x10001;
constexpr int NOT_A_FOLDER_ENUM = static_cast<int>(0x85000006u);
// The string pool grows once by this much per row before a details table.
constexpr int DETAIL_ROW_BYTES = 232;

using row_s = std::vector<std::pair<const char*, std::string>>;

std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string printed(const char* format, ...) {
  char text[128];
  va_list values;
  va_start(values, format);
  std::vsnprintf(text, sizeof text, format, values);
  va_end(values);
  return text;
}

std::string time_text(FILETIME time, int flags) {
  char text[128] = "";
  if (file_ticks(time) == 0) return "(n/a)";
  date::file_time_to_string(time, text, flags);
  return text;
}

std::string file_time_hex(FILETIME time) { return printed("0x%08X%08X", time.dwHighDateTime, time.dwLowDateTime); }

// A listing that found nothing to add (0x80000002 after its search ran) is
// an empty list; a search that could not start (the same code for a
// folder that is not there) is a failure.
bool listing_failed(const folder& listing, int outcome) {
  constexpr int NOTHING_ADDED = static_cast<int>(0x80000002u);
  return outcome < 0 && (outcome != NOTHING_ADDED || listing.discovered_count == 0);
}

// A path that names an existing folder, with no wildcard, lists what the
// folder holds: "/usr" is read as "/usr/" rather than as the pattern "usr"
// in "/" (which would list "/" and, recursively, the whole disk).
void listed_folder_path(char* path, size_t size) {
  size_t length = std::strlen(path);
  if (length == 0 || path[length - 1] == '/' || path[length - 1] == '\\') return;
  if (std::strpbrk(path, "*?") != nullptr || length + 1 >= size) return;
  uint32_t error = win_error::get_last();
  bool is_folder = file::is_folder(path) == 1;
  win_error::set_last(error);
  if (!is_folder) return;
  const char* back = std::strrchr(path, '\\');
  path[length] = (back != nullptr && std::strchr(back, '/') == nullptr) ? '\\' : '/';
  path[length + 1] = 0;
}

void release_folder_enum(script*, void* object) {
  auto* walk = static_cast<sl_folder_enum_s*>(object);
  if (walk->search != INVALID_HANDLE_VALUE) file::find_close(walk->search);
  delete walk;
}

int is_valid_folder_enum(const void* object) {
  return object != nullptr && static_cast<const sl_folder_enum_s*>(object)->stamp == sl_folder_enum_s::STAMP;
}

// The registry learns once how to free a walk (which closes its search).
void register_folder_enum_kind() {
  sl_handle_kind_s& kind = sl_handles_s::kinds[SL_HANDLE_FOLDER_ENUM];
  if (kind.release == nullptr) kind = {release_folder_enum, is_valid_folder_enum};
}

// The 25 values of one open file object, read while the table is locked.
row_s open_file_row(const file_object* file) {
  auto handle_text = [](const void* handle) {
    return printed("0x%" PRIX64, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle)));
  };
  row_s row;
  row.emplace_back("file_name", file->file_name != nullptr ? file->file_name : "");
  row.emplace_back("handle", handle_text(file->handle));
  row.emplace_back("c_flags", printed("0x%08X", file->c_flags));
  row.emplace_back("last_error", printed("0x%08X", file->last_error));
  row.emplace_back("o_id", std::string(file->o_id, strnlen(file->o_id, sizeof file->o_id)));
  row.emplace_back("temp_name", file->temp_name != nullptr ? file->temp_name : "");
  row.emplace_back("target_handle", handle_text(file->target_handle));
  row.emplace_back("fo_mode", printed("0x%08X", file->fo_mode));
  row.emplace_back("file_size", printed("%" PRId64, static_cast<int64_t>(file->file_size)));
  row.emplace_back("file_create_time", time_text(file->file_create_time, date::DS_ISO_8601));
  row.emplace_back("file_modified_time", time_text(file->file_modified_time, date::DS_ISO_8601));
  row.emplace_back("read_count", printed("%" PRId64, static_cast<int64_t>(file->read_count)));
  row.emplace_back("write_count", printed("%" PRId64, static_cast<int64_t>(file->write_count)));
  row.emplace_back("other_count", printed("%" PRId64, static_cast<int64_t>(file->other_count)));
  row.emplace_back("create_tick", printed("%" PRId64, static_cast<int64_t>(file->create_tick)));
  row.emplace_back("read_tick", printed("%" PRId64, static_cast<int64_t>(file->read_tick)));
  row.emplace_back("write_tick", printed("%" PRId64, static_cast<int64_t>(file->write_tick)));
  row.emplace_back("other_tick", printed("%" PRId64, static_cast<int64_t>(file->other_tick)));
  row.emplace_back("c_c_acts", file->c_c_acts != nullptr ? printed("%d", *file->c_c_acts) : std::string());
  row.emplace_back("c_i1", printed("%d", file->c_i1));
  row.emplace_back("c_i2", printed("%d", file->c_i2));
  row.emplace_back("c_d1", printed("0x%08X", file->c_d1));
  row.emplace_back("c_d2", printed("0x%08X", file->c_d2));
  row.emplace_back("c_p1", handle_text(file->c_p1));
  row.emplace_back("c_p2", handle_text(file->c_p2));
  return row;
}

}  // namespace

// ---- Folder listings ----

// Reads the path and the optional load flags, and fills the listing.
int script::file_listing(sp_call_s* call, folder* listing, int attribute_mask, uint32_t default_flags,
                         uint32_t added_flags, int* outcome) {
  char path[file::PATH_BUFFER_SIZE];
  int flags = static_cast<int>(default_flags);
  int n = 0;
  int result = get_parameter(call, &n, path, sizeof path);
  if (result < 0 || (result = get_optional_parameter(call, &n, &flags)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  uint32_t load = static_cast<uint32_t>(flags) | added_flags;
  if ((load & FOLDER_USE_PROGRESS) && progress::is_valid_class(progress_state.object))
    listing->progress = progress_state.object;
  listed_folder_path(path, sizeof path);
  *outcome = listing->append_to_list(path, attribute_mask, load, 0);
  return 0;
}

// A list of the entries' names, folders or not as asked.
int script::file_name_list(sp_call_s* call, int attribute_mask, uint32_t default_flags, uint32_t added_flags,
                           bool folders) {
  folder listing;
  int outcome = 0;
  int result = file_listing(call, &listing, attribute_mask, default_flags, added_flags, &outcome);
  if (result < 0) return result;
  if (listing_failed(listing, outcome)) {
    set_last_error(outcome);
    return set_cluster_data(call, nullptr, nullptr, 0);
  }
  int written = 0;
  for (int i = 0; i < listing.count() && result >= 0; ++i) {
    const folder_file_s* entry = listing.entry(i);
    if (((entry->attributes & platform::FILE_ATTRIBUTE_DIRECTORY) != 0) != folders) continue;
    result = set_return_cluster_pair(call, nullptr, entry->name, 0);
    ++written;
  }
  if (result < 0) return result;
  return written > 0 ? 0 : set_cluster_data(call, nullptr, nullptr, 0);
}

int script::enumerate_files(sp_call_s* call) {
  return file_name_list(call, ALL_ATTRIBUTES, FOLDER_LOAD_RECURSE, 0, false);
}

int script::enumerate_folders(sp_call_s* call) {
  return file_name_list(call, static_cast<int>(platform::FILE_ATTRIBUTE_DIRECTORY), FOLDER_LOAD_NO_FOLDER_NAV, FOLDER_LOAD_FOLDER_NAMES,
                        true);
}

int script::enumerate_folder_details(sp_call_s* call) {
  folder listing;
  int outcome = 0;
  // Every entry has a row, folders too.
  int result = file_listing(call, &listing, ALL_ATTRIBUTES, FOLDER_LOAD_NO_FOLDER_NAV, FOLDER_LOAD_FOLDER_NAMES,
                            &outcome);
  if (result < 0) return result;
  if (listing_failed(listing, outcome)) {
    set_last_error(outcome);
    return set_cluster_data(call, nullptr, nullptr, 0);
  }
  int rows = listing.count();
  if (rows == 0) {
    set_last_error(ERROR_EOD);
    return set_cluster_data(call, nullptr, nullptr, 0);
  }
  int room = rows * DETAIL_ROW_BYTES + listing.name_pool.get_pool_size();
  if (working_pool()->test_pool_realloc(room)) working_pool()->pool_realloc(room);
  result = set_return_cluster_table_start(call, rows, 11);
  for (int i = 0; i < rows && result >= 0; ++i) {
    const folder_file_s* entry = listing.entry(i);
    bool is_folder = (entry->attributes & platform::FILE_ATTRIBUTE_DIRECTORY) != 0;
    char attributes[16];
    get_file_attribute_string(entry->attributes, attributes);
    uint64_t size = (static_cast<uint64_t>(entry->size_high) << 32) | entry->size_low;
    char units[64] = "";
    if (!is_folder) xString::int_to_binary_units(size, units, 0);
    row_s row;
    row.emplace_back("Name", entry->name);
    row.emplace_back("AttributeBits", printed("0x%08X", entry->attributes));
    row.emplace_back("Attributes", attributes);
    row.emplace_back("CreateTime", time_text(entry->create_time, date::DS_ISO_8601 | DS_FILETIME_UTC));
    row.emplace_back("CreateFileTime", file_time_hex(entry->create_time));
    row.emplace_back("AccessTime", time_text(entry->access_time, date::DS_ISO_8601 | DS_FILETIME_UTC));
    row.emplace_back("AccessFileTime", file_time_hex(entry->access_time));
    row.emplace_back("ModifiedTime", time_text(entry->modified_time, date::DS_ISO_8601 | DS_FILETIME_UTC));
    row.emplace_back("ModifiedFileTime", file_time_hex(entry->modified_time));
    row.emplace_back("Size", units);
    row.emplace_back("Bytes", is_folder ? std::string() : printed("%" PRId64, static_cast<int64_t>(size)));
    result = set_return_cluster_table_row_start(call, -1);
    for (const auto& value : row)
      if (result >= 0) result = set_return_cluster_pair(call, value.first, value.second.c_str(), 0);
  }
  if (result >= 0) result = set_return_cluster_table_row_end(call);
  if (result >= 0) result = set_return_cluster_table_end(call);
  return result < 0 ? result : 0;
}

// ---- Open files, places and shares ----

int script::enumerate_open_files(sp_call_s* call) {
  int all = 0;
  int n = 0;
  int result = get_optional_parameter(call, &n, &all);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  // The rows are copied while the table is locked, so that no object is
  // destroyed on another thread while its fields are read.
  std::vector<row_s> rows;
  bool any = file_object::for_each_open_object([&rows, all](const file_object* file) {
    if (file->handle == INVALID_HANDLE_VALUE && file->target_handle == INVALID_HANDLE_VALUE) return;
    if (all == 0 && (file->fo_mode & FO_TEMP_FILE) == FO_TEMP_FILE) return;
    rows.push_back(open_file_row(file));
  });
  if (!any) {
    set_last_error(ERROR_EOD);
    return set_cluster_data(call, nullptr, nullptr, 0);
  }
  if (rows.empty()) return set_cluster_data(call, nullptr, nullptr, 0);
  result = set_return_cluster_table_start(call, 0, 0);
  for (const row_s& row : rows) {
    if (result >= 0) result = set_return_cluster_table_row_start(call, -1);
    for (const auto& value : row)
      if (result >= 0) result = set_return_cluster_pair(call, value.first, value.second.c_str(), 0);
  }
  if (result >= 0) result = set_return_cluster_table_row_end(call);
  if (result >= 0) result = set_return_cluster_table_end(call);
  return result < 0 ? result : 0;
}

int script::enumerate_places(sp_call_s* call) {
  uint32_t unused = 0;
  uint32_t flags = FOLDER_LOAD_PLACES_GROUP;
  int n = 0;
  int result = get_optional_parameter(call, &n, &unused);
  if (result < 0 || (result = get_optional_parameter(call, &n, &flags)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  folder listing;
  int outcome = listing.load_places(flags, "DVCNT");
  if (outcome < 0) {
    set_last_error(outcome);
    return set_cluster_data(call, nullptr, nullptr, 0);
  }
  if (listing.place_count() == 0) return set_cluster_data(call, nullptr, nullptr, 0);
  result = set_return_cluster_table_start(call, 0, 0);
  folder_place_s place;
  for (int i = 0; result >= 0 && listing.get_place(i, &place); ++i) {
    result = set_return_cluster_table_row_start(call, -1);
    if (result >= 0) result = set_return_cluster_pair(call, "name", place.place_name, 0);
    if (result >= 0) result = set_return_cluster_pair(call, "d_path", place.detail, 0);
    if (result >= 0) result = set_return_cluster_pair(call, "f_path", place.path, 0);
    if (result >= 0) result = set_return_cluster_pair(call, "p_type", printed("0x%08X", place.kind).c_str(), 0);
    if (result >= 0) result = set_return_cluster_pair(call, "f_type", printed("0x%08X", place.file_type).c_str(), 0);
  }
  if (result >= 0) result = set_return_cluster_table_row_end(call);
  if (result >= 0) result = set_return_cluster_table_end(call);
  return result < 0 ? result : 0;
}

int script::enumerate_shares(sp_call_s* call) {
  char server[file::PATH_BUFFER_SIZE];
  int result = file_path_parameters(call, server, nullptr);
  if (result < 0) return result;
  folder listing;
  int outcome = listing.append_share_list(server);
  if (outcome < 0) {
    set_last_error(outcome);
    return set_cluster_data(call, nullptr, nullptr, 0);
  }
  for (int i = 0; i < listing.count() && result >= 0; ++i)
    result = set_return_cluster_pair(call, nullptr, listing.entry(i)->name, 0);
  if (result < 0) return result;
  return listing.count() > 0 ? 0 : set_cluster_data(call, nullptr, nullptr, 0);
}

// ---- The walk of a Folder Enum Object ----

sl_folder_enum_s* script::find_folder_enum(const void* object) {
  register_folder_enum_kind();
  return static_cast<sl_folder_enum_s*>(find_object(object, SL_HANDLE_FOLDER_ENUM));
}

int script::get_first_file(sp_call_s* call) {
  char* pattern = nullptr;
  int n = 0;
  int result = get_parameter_string(call, &n, &pattern, nullptr);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  register_folder_enum_kind();
  auto walk = std::make_unique<sl_folder_enum_s>();
  walk->search = file::find_first_file(pattern != nullptr ? pattern : "", &walk->data);
  if (walk->search == INVALID_HANDLE_VALUE) {
    // The system's own error number, not a result code.
    uint32_t error = win_error::get_last();
    set_last_error(static_cast<int>(error != 0 ? error : win_error::file_not_found));
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  walk->count = 1;
  if ((result = register_object(walk.get(), SL_HANDLE_FOLDER_ENUM, 0, 0)) < 0) return result;
  return set_return_value(call, static_cast<void*>(walk.release()));
}

int script::get_next_file(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  sl_folder_enum_s* walk = find_folder_enum(handle);
  if (walk == nullptr) return file_code_result(call, NOT_A_FOLDER_ENUM);
  if (walk->ended) return file_code_result(call, ERROR_EOD);
  if (file::find_next_file(walk->search, &walk->data)) {
    ++walk->count;
    return set_return_value(call, 0u);
  }
  walk->ended = true;
  walk->data = WIN32_FIND_DATAA{};
  return file_code_result(call, ERROR_EOD);
}
