// ZIP archives for scripts: archives built from files and written out, and
// archives opened for reading, whose entries are listed, looked up and
// extracted to strings, files, file and pool objects or a whole folder.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_directory.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/filetypes/pk_zip.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/xstring_word.h"
#include "Platform/file_save.h"
#include "Platform/link_safety.h"
#include "Platform/process.h"
#include "Platform/win_error.h"

namespace {

// The maker of a ZIP object, kept in its owner mark.
constexpr uint32_t MADE_BY_CREATE = 0x300142;
constexpr uint32_t MADE_BY_OPEN = 0x300154;
constexpr int ZIP_NAME_SIZE = 4096;
constexpr int UNKNOWN_HANDLE = ERROR_FILE | 6;
constexpr int EXTRACT_UNKNOWN_HANDLE = ERROR_FILE | 0x100006;
constexpr int TARGET_UNKNOWN = ERROR_FILE | 0x200006;
constexpr int WRONG_MAKER = ERROR_FUNCTION_NOT_SUPPORTED | 6;
constexpr int NAME_NOT_FOUND = ERROR_EOD | 2;
constexpr uint32_t ENTRY_TIME_FLAGS = 0x5000000 | 0x10000 | 0x8 | 0x20;
constexpr int WRITE_ATTEMPTS = 30;
constexpr int WRITE_RETRY_MS = 500;
constexpr int SHARING_VIOLATION = 32;

void release_zip(script*, void* object) { delete static_cast<pk_zip*>(object); }

int is_valid_zip(const void* object) {
  const auto* zip = static_cast<const pk_zip*>(object);
  return zip->owner_mark == MADE_BY_CREATE || zip->owner_mark == MADE_BY_OPEN;
}

void register_zip_kind() {
  sl_handle_kind_s& kind = sl_handles_s::kinds[SL_HANDLE_ZIP];
  if (kind.release == nullptr) kind = {release_zip, is_valid_zip};
}

bool is_folder_name(const char* name) {
  size_t length = std::strlen(name);
  return length > 0 && (name[length - 1] == '/' || name[length - 1] == '\\');
}

std::string with_backslashes(const char* name) {
  std::string text = name;
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

std::string lower_ascii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The folder part of an entry's name without its closing delimiter.
std::string folder_part(const char* name) {
  std::string text = name;
  size_t cut = text.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : text.substr(0, cut);
}

// The distinct folders of the entries, in the order they first appear.
std::vector<std::string> archive_folders(pk_zip* zip) {
  std::vector<std::string> folders, seen;
  for (int i = 0; i < zip->entry_count(); ++i) {
    std::string folder = folder_part(zip->entry(i)->name);
    if (folder.empty()) continue;
    std::string key = lower_ascii(folder);
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
    seen.push_back(key);
    folders.push_back(folder);
  }
  return folders;
}

// An entry's data in memory, owned for the caller.
struct extracted_s {
  mem_acd_s block{};
  ~extracted_s() {
    if (mem::is_allocated(&block)) mem::release(&block);
  }
  const char* data() const { return static_cast<const char*>(block.pointer); }
  int size() const { return block.used; }
};

// The entry is saved: a name that was free when the save began is never
// taken from a link or anything else that appears there meanwhile, and one
// that is taken (overwrite asked) is replaced honouring the share locks of
// whoever holds it. A failure leaves no part of the entry behind.
int write_new_file(const char* name, const void* data, int count) {
  int code = 0;
  HANDLE output = file::create(name, 0, &code);
  if (output == INVALID_HANDLE_VALUE) return code < 0 ? code : ERROR_FILE;
  const int result = file::finish(output, count > 0 ? file::write(output, data, count) : 0);
  return result < 0 ? result : 0;
}

// Whether `path` lies inside `folder` (both with '/'), with no step that
// climbs and no absolute or drive-letter name. Links on the way are the
// concern of extraction_folders.
bool name_stays_inside(const std::string& folder, const std::string& entry_name, const std::string& path) {
  if (entry_name.empty() || entry_name[0] == '\\' || entry_name[0] == '/') return false;
  if (entry_name.size() > 1 && entry_name[1] == ':') return false;
  size_t start = 0;
  while (start <= entry_name.size()) {
    size_t end = entry_name.find_first_of("\\/", start);
    if (end == std::string::npos) end = entry_name.size();
    if (entry_name.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0;
}

// The folders below an extraction folder that one extraction has made or
// found to be real folders (no symbolic link), so that each is looked at
// once however many entries lie in it, instead of every component of every
// entry's path being looked at again.
class extraction_folders {
 public:
  static constexpr int SKIP = 1;  // a component is a link: the entry is left out

  explicit extraction_folders(std::string root) : root_(std::move(root)) {}

  // Makes every folder of `relative` ("a/b", no delimiter at the ends)
  // below the root that is missing. 0; SKIP; or the failure of making one.
  // A component that is a file is left for the write to fail on.
  int ensure(const std::string& relative) {
    if (relative.empty() || known_.count(relative) != 0) return 0;
    size_t last = relative.find_last_of('/');
    if (last != std::string::npos) {
      int result = ensure(relative.substr(0, last));
      if (result != 0) return result;
    }
    std::string path = root_ + relative;
    platform::fs_kind kind = platform::fs_entry_kind(path.c_str());
    if (kind == platform::fs_kind::missing) {
      int result = file::create_directory(path.c_str());
      if (result < 0) return result;
      kind = platform::fs_entry_kind(path.c_str());
    }
    if (kind == platform::fs_kind::link) return SKIP;
    if (kind == platform::fs_kind::folder) known_.insert(relative);
    return 0;
  }

 private:
  std::string root_;
  std::unordered_set<std::string> known_;
};

// The last error of a failed extraction; an entry past the size limit says so.
void set_extract_error(script* owner, int outcome, const pk_zip_entry_s* entry) {
  owner->set_last_error(outcome);
  if (outcome == ERROR_OVERFLOW && entry != nullptr)
    owner->set_last_error("Entry size %" PRIu32 " exceeds the extraction limit of %" PRIu64 " bytes",
                          entry->uncompressed_size, pk_zip::extract_size_limit());
}

// An extraction to a folder writes at most the setting "Extract Total
// Limit" (bytes) of [Application Control], 8 GB when it is not set, and no
// more than the folder's volume has free: 0, or the code (also the last
// error) of a refusal made before anything is written.
constexpr uint64_t DEFAULT_EXTRACT_TOTAL = uint64_t(8) << 30;

int check_extraction_room(script* owner, const std::string& folder, uint64_t total) {
  const uint64_t limit = pk_zip::limit_setting("Extract Total Limit", DEFAULT_EXTRACT_TOTAL);
  if (total > limit) {
    owner->set_last_error(ERROR_OVERFLOW);
    owner->set_last_error("Entries total %" PRIu64 " bytes, more than the extraction limit of %" PRIu64 " bytes",
                          total, limit);
    return ERROR_OVERFLOW;
  }
  uint64_t free_bytes = 0;
  if (total > 0 && file::get_disk_free_space(folder.c_str(), &free_bytes) >= 0 && total > free_bytes) {
    owner->set_last_error(ERROR_FILE | 112);
    owner->set_last_error("Entries total %" PRIu64 " bytes, more than the %" PRIu64 " bytes free in the folder",
                          total, free_bytes);
    return ERROR_FILE | 112;
  }
  return 0;
}

}  // namespace

// ---- Shared steps ----

// The ZIP object of a handle made by the given function; else null with
// *code set (unknown handle or wrong maker).
pk_zip* script::find_zip_object(const void* object, uint32_t maker, int unknown, int* code) {
  register_zip_kind();
  auto* zip = static_cast<pk_zip*>(find_object(object, SL_HANDLE_ZIP));
  if (zip == nullptr) {
    *code = unknown;
    return nullptr;
  }
  if (zip->owner_mark != maker) {
    *code = WRONG_MAKER;
    return nullptr;
  }
  return zip;
}

// Reads the archive handle of a reading function and its ZIP object: 0 with
// *zip set, 0 with *zip null and the last error set, or a parameter error.
int script::zip_reading_object(sp_call_s* call, int* n, pk_zip** zip, int unknown) {
  void* handle = nullptr;
  int result = get_parameter(call, n, &handle);
  if (result < 0) return result;
  int code = 0;
  *zip = find_zip_object(handle, MADE_BY_OPEN, unknown, &code);
  if (*zip == nullptr) set_last_error(code);
  return 0;
}

// The entry parameter, an index or a name: 0 with *index set (or with
// *index negative and *code the failure), or a parameter error.
int script::zip_entry_parameter(sp_call_s* call, int* n, pk_zip* zip, bool ansi_detail, int* index, int* code) {
  *index = -1;
  *code = 0;
  uint32_t type = get_parameter_base_type(call, *n);
  if (type == VP_BASE_ASTRING) {
    std::string name(ZIP_NAME_SIZE, '\0');
    int result = get_parameter(call, n, name.data(), ZIP_NAME_SIZE);
    if (result < 0) return result;
    if (zip == nullptr) return 0;
    *index = zip->find_entry(name.c_str());
    if (*index < 0) *code = NAME_NOT_FOUND;
    return 0;
  }
  if (type == VP_BASE_WSTRING) {
    set_parameter_error(*n, ansi_detail ? "must be compatible 8-bit (ANSI) string" : "must be compatible ANSI string");
    return SP_ERROR_TYPE;
  }
  int value = 0;
  int result = get_parameter(call, n, &value);
  if (result < 0) return result;
  if (zip == nullptr) return 0;
  if (value < 0 || value >= zip->entry_count()) {
    *code = ERROR_RANGE;
    return 0;
  }
  *index = value;
  return 0;
}

int script::zip_dword_result(sp_call_s* call, int code) {
  set_last_error(code);
  return set_return_value(call, static_cast<uint32_t>(code));
}

// ---- Building ----

int script::zip_create(sp_call_s* call) {
  int result = check_last_parameter(call, 0);
  if (result < 0) return result;
  register_zip_kind();
  auto zip = std::make_unique<pk_zip>();
  zip->owner_mark = MADE_BY_CREATE;
  if ((result = register_object(zip.get(), SL_HANDLE_ZIP, static_cast<int>(MADE_BY_CREATE), 0)) < 0) return result;
  return set_return_value(call, static_cast<void*>(zip.release()));
}

int script::zip_add_file(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  char name[ZIP_NAME_SIZE], folder[ZIP_NAME_SIZE] = "";
  int result = get_parameter(call, &n, &handle);
  if (result < 0 || (result = get_parameter(call, &n, name, ZIP_NAME_SIZE)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, folder, ZIP_NAME_SIZE)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  int code = 0;
  pk_zip* zip = find_zip_object(handle, MADE_BY_CREATE, UNKNOWN_HANDLE, &code);
  if (zip == nullptr) return zip_dword_result(call, code);
  int outcome = zip->add_file(name, folder, 1, 0);
  if (outcome < 0) set_last_error(outcome);
  return set_return_value(call, static_cast<uint32_t>(outcome < 0 ? outcome : 0));
}

int script::zip_write(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  char name[ZIP_NAME_SIZE];
  int result = get_parameter(call, &n, &handle);
  if (result < 0 || (result = get_parameter(call, &n, name, ZIP_NAME_SIZE)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  int code = 0;
  pk_zip* zip = find_zip_object(handle, MADE_BY_CREATE, UNKNOWN_HANDLE, &code);
  if (zip == nullptr) return zip_dword_result(call, code);
  // Another process holding the file gets a while to let it go.
  int outcome = 0;
  for (int attempt = 0; attempt < WRITE_ATTEMPTS; ++attempt) {
    outcome = zip->write_zip(name);
    if (outcome >= 0 || (outcome & 0xFFFF) != SHARING_VIOLATION) break;
    platform::sleep_milliseconds(WRITE_RETRY_MS);
  }
  set_last_error(outcome < 0 ? outcome : 0);
  return set_return_value(call, static_cast<uint32_t>(outcome < 0 ? outcome : 0));
}

// ---- Reading ----

int script::zip_open(sp_call_s* call) {
  int n = 0;
  char name[ZIP_NAME_SIZE];
  int result = get_parameter(call, &n, name, ZIP_NAME_SIZE);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  register_zip_kind();
  auto zip = std::make_unique<pk_zip>();
  zip->owner_mark = MADE_BY_OPEN;
  int outcome = zip->index_file(name);
  if (outcome < 0) {
    set_last_error(outcome);
    if (zip->last_error[0] != 0) set_last_error("%s", zip->last_error);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  if ((result = register_object(zip.get(), SL_HANDLE_ZIP, static_cast<int>(MADE_BY_OPEN), 0)) < 0) return result;
  return set_return_value(call, static_cast<void*>(zip.release()));
}

int script::zip_get_entry_count(sp_call_s* call) {
  int n = 0;
  pk_zip* zip = nullptr;
  int result = zip_reading_object(call, &n, &zip, UNKNOWN_HANDLE);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  if (zip == nullptr) return set_return_value(call, static_cast<uint32_t>(last_error_code));
  return set_return_value(call, static_cast<uint32_t>(zip->entry_count()));
}

int script::zip_enumerate_entries(sp_call_s* call) { return zip_list(call, 0); }

int script::zip_enumerate_files(sp_call_s* call) { return zip_list(call, 1); }

int script::zip_enumerate_folders(sp_call_s* call) { return zip_list(call, 2); }

// The three listings: kind 0 every entry as stored, 1 the file entries with
// '\' delimiters, 2 the distinct folders.
int script::zip_list(sp_call_s* call, int kind) {
  int n = 0;
  pk_zip* zip = nullptr;
  int result = zip_reading_object(call, &n, &zip, UNKNOWN_HANDLE);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  if (zip == nullptr) return set_cluster_data(call, nullptr, nullptr, 0);
  std::vector<std::string> values;
  if (kind == 2) {
    values = archive_folders(zip);
  } else {
    for (int i = 0; i < zip->entry_count(); ++i) {
      const char* name = zip->entry(i)->name;
      if (kind == 0) values.emplace_back(name);
      else if (!is_folder_name(name)) values.push_back(with_backslashes(name));
    }
  }
  if (values.empty()) {
    if (kind != 2) set_last_error(ERROR_EOD);
    return set_cluster_data(call, nullptr, nullptr, 0);
  }
  for (const std::string& value : values)
    if ((result = set_return_cluster_pair(call, nullptr, value.c_str(), 0)) < 0) return result;
  return 0;
}

int script::zip_get_folder_count(sp_call_s* call) {
  int n = 0;
  pk_zip* zip = nullptr;
  int result = zip_reading_object(call, &n, &zip, UNKNOWN_HANDLE);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  if (zip == nullptr) return set_return_value(call, static_cast<uint32_t>(last_error_code));
  return set_return_value(call, static_cast<uint32_t>(archive_folders(zip).size()));
}

int script::zip_find_entry(sp_call_s* call) {
  int n = 0;
  pk_zip* zip = nullptr;
  char name[ZIP_NAME_SIZE];
  int result = zip_reading_object(call, &n, &zip, UNKNOWN_HANDLE);
  if (result < 0 || (result = get_parameter(call, &n, name, ZIP_NAME_SIZE)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (zip == nullptr) return set_return_value(call, static_cast<uint32_t>(last_error_code));
  int index = zip->find_entry(name);
  if (index < 0) return zip_dword_result(call, ERROR_EOD);
  return set_return_value(call, static_cast<uint32_t>(index));
}

int script::zip_get_entry_name(sp_call_s* call) {
  int n = 0, index = 0;
  pk_zip* zip = nullptr;
  int result = zip_reading_object(call, &n, &zip, UNKNOWN_HANDLE);
  if (result < 0 || (result = get_parameter(call, &n, &index)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (zip == nullptr) return set_return_value(call, "");
  if (index < 0 || index >= zip->entry_count()) {
    set_last_error(ERROR_RANGE);
    return set_return_value(call, "");
  }
  std::string name = with_backslashes(zip->entry(index)->name);
  if (name.size() >= size_t(ZIP_NAME_SIZE)) {
    set_last_error(ERROR_OVERFLOW);
    return set_return_value(call, "");
  }
  return set_return_value(call, name.c_str());
}

// The entry's size or compression method.
int script::zip_entry_number(sp_call_s* call, bool size) {
  int n = 0, index = 0, code = 0;
  pk_zip* zip = nullptr;
  int result = zip_reading_object(call, &n, &zip, UNKNOWN_HANDLE);
  if (result < 0 || (result = zip_entry_parameter(call, &n, zip, false, &index, &code)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (zip == nullptr) return set_return_value(call, static_cast<uint32_t>(last_error_code));
  if (index < 0) return zip_dword_result(call, code);
  pk_zip_entry_s* e = zip->entry(index);
  return set_return_value(call, size ? e->uncompressed_size : e->method);
}

int script::zip_get_entry_size(sp_call_s* call) { return zip_entry_number(call, true); }

int script::zip_get_entry_compression_type(sp_call_s* call) { return zip_entry_number(call, false); }

int script::zip_get_entry_props(sp_call_s* call) {
  int n = 0, index = 0, code = 0;
  pk_zip* zip = nullptr;
  int result = zip_reading_object(call, &n, &zip, UNKNOWN_HANDLE);
  if (result < 0 || (result = zip_entry_parameter(call, &n, zip, false, &index, &code)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (zip == nullptr) return set_cluster_data(call, nullptr, nullptr, 0);
  if (index < 0) {
    set_last_error(code);
    // A name not found answers with its code as an integer.
    if (code == NAME_NOT_FOUND) return set_return_value(call, code);
    return set_cluster_data(call, nullptr, nullptr, 0);
  }
  pk_zip_entry_s* e = zip->entry(index);
  char text[64];
  auto hex = [&](uint32_t value) {
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
  };
  if ((result = set_return_cluster_pair(call, "Type", is_folder_name(e->name) ? "Folder" : "File", 0)) < 0 ||
      (result = set_return_cluster_pair(call, "Name", e->name, 0)) < 0)
    return result;
  std::string adjusted = with_backslashes(e->name);
  if (adjusted.size() < size_t(ZIP_NAME_SIZE) &&
      (result = set_return_cluster_pair(call, "AdjustedName", adjusted.c_str(), 0)) < 0)
    return result;
  if ((result = set_return_cluster_pair(call, "Mode", static_cast<int>(e->method))) < 0 ||
      (result = set_return_cluster_pair(call, "Position", hex(static_cast<uint32_t>(e->offset)), 0)) < 0 ||
      (result = set_return_cluster_pair(call, "CompressedSize", static_cast<int64_t>(e->compressed_size))) < 0 ||
      (result = set_return_cluster_pair(call, "ActualSize", static_cast<int64_t>(e->uncompressed_size))) < 0)
    return result;
  if (e->modified.dwLowDateTime != 0 || e->modified.dwHighDateTime != 0) {
    char when[64] = {};
    date::file_time_to_string(e->modified, when, static_cast<int>(ENTRY_TIME_FLAGS));
    if ((result = set_return_cluster_pair(call, "ModifiedTime", when, 0)) < 0) return result;
  }
  return set_return_cluster_pair(call, "CRC", hex(e->crc32), 0);
}

int script::zip_extract_to_string(sp_call_s* call) {
  int n = 0, index = 0, code = 0;
  pk_zip* zip = nullptr;
  int result = zip_reading_object(call, &n, &zip, EXTRACT_UNKNOWN_HANDLE);
  if (result < 0 || (result = zip_entry_parameter(call, &n, zip, false, &index, &code)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (zip == nullptr) return set_return_value(call, "");
  if (index < 0) {
    set_last_error(code);
    return set_return_value(call, "");
  }
  extracted_s data;
  int outcome = zip->extract_file(index, &data.block);
  if (outcome < 0) {
    set_extract_error(this, outcome, zip->entry(index));
    return set_return_value(call, "");
  }
  // The text ends at the first 0 byte.
  return set_return_value(call, data.data(), data.size());
}

int script::zip_extract_file(sp_call_s* call) {
  int n = 0, index = 0, code = 0;
  pk_zip* zip = nullptr;
  int result = zip_reading_object(call, &n, &zip, EXTRACT_UNKNOWN_HANDLE);
  if (result < 0 || (result = zip_entry_parameter(call, &n, zip, true, &index, &code)) < 0) return result;
  std::string target_name;
  void* target = nullptr;
  bool by_name = get_parameter_base_type(call, n) == VP_BASE_ASTRING;
  if (by_name) {
    target_name.assign(ZIP_NAME_SIZE, '\0');
    if ((result = get_parameter(call, &n, target_name.data(), ZIP_NAME_SIZE)) < 0) return result;
    target_name.resize(std::strlen(target_name.c_str()));
  } else if ((result = get_parameter(call, &n, &target)) < 0) {
    return result;
  }
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (zip == nullptr) return set_return_value(call, static_cast<uint32_t>(last_error_code));
  if (index < 0) return zip_dword_result(call, code);
  if (by_name && target_name.empty()) return zip_dword_result(call, ERROR_RANGE);
  xStringPool* pool = nullptr;
  file_object* file = nullptr;
  if (!by_name) {
    int kind = get_object_type(target);
    if (kind == SL_HANDLE_POOL) pool = find_pool_object(target);
    else if (kind == SL_HANDLE_FILE) file = find_file_object(target);
    else return zip_dword_result(call, TARGET_UNKNOWN);
    if (pool == nullptr && file == nullptr) {
      mb::internal("script::zip_extract_file", kind == SL_HANDLE_POOL ? 1 : 2, -1);
      return ERROR_CONDITION;
    }
  }
  extracted_s data;
  int outcome = zip->extract_file(index, &data.block);
  if (outcome >= 0) {
    if (by_name) {
      outcome = write_new_file(target_name.c_str(), data.data(), data.size());
    } else if (pool != nullptr) {
      pool->reset();
      int written = data.size() > 0 ? pool->append_string(data.data(), data.size()) : 0;
      if (written < 0) outcome = written;
    } else {
      int written = data.size() > 0 ? file->write(data.data(), data.size()) : 0;
      if (written < 0) outcome = written;
    }
  }
  if (outcome < 0) {
    set_extract_error(this, outcome, zip->entry(index));
    return set_return_value(call, static_cast<uint32_t>(outcome));
  }
  return set_return_value(call, 0u);
}

int script::zip_extract_to_folder(sp_call_s* call) {
  int n = 0;
  pk_zip* zip = nullptr;
  std::unique_ptr<pk_zip> own;
  int result = 0;
  if (get_parameter_base_type(call, 0) == VP_BASE_ASTRING) {
    char archive[ZIP_NAME_SIZE];
    if ((result = get_parameter(call, &n, archive, ZIP_NAME_SIZE)) < 0) return result;
    own = std::make_unique<pk_zip>();
    own->owner_mark = MADE_BY_OPEN;
    int outcome = own->index_file(archive);
    if (outcome < 0) {
      // Parameters are still checked before the failure is told.
      zip = nullptr;
      own.reset();
      result = outcome;
    } else {
      zip = own.get();
    }
  } else {
    if ((result = zip_reading_object(call, &n, &zip, EXTRACT_UNKNOWN_HANDLE)) < 0) return result;
    result = zip == nullptr ? last_error_code : 0;
  }
  int failure = result;
  char folder_text[ZIP_NAME_SIZE], filter_text[ZIP_NAME_SIZE] = "";
  int overwrite = 0;
  bool filtered = false;
  if ((result = get_parameter(call, &n, folder_text, ZIP_NAME_SIZE)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &overwrite)) < 0) return result;
  if (!is_last_parameter(call, n)) {
    if ((result = get_parameter(call, &n, filter_text, ZIP_NAME_SIZE)) < 0) return result;
    filtered = true;
  }
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (zip == nullptr) return zip_dword_result(call, failure);

  std::string folder = with_backslashes(folder_text);
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  std::string os_folder = folder;
  std::replace(os_folder.begin(), os_folder.end(), '\\', '/');
  if (!file::is_folder(os_folder.c_str())) {
    int outcome = file::create_directory_path(os_folder.c_str());
    if (outcome < 0) return zip_dword_result(call, outcome);
  }
  std::string filter = lower_ascii(filter_text);
  bool wild = filter.find_first_of("*?") != std::string::npos;
  // The entries to write, and the bytes they hold, before anything is written.
  struct planned_s {
    int index;
    std::string path, relative;
    bool folder;
  };
  std::vector<planned_s> plan;
  uint64_t total = 0;
  for (int i = 0; i < zip->entry_count(); ++i) {
    std::string name = with_backslashes(zip->entry(i)->name);
    if (filtered) {
      std::string lower = lower_ascii(name);
      bool match = wild ? xString::is_wild_match(lower.c_str(), filter.c_str()) == 0 : lower == filter;
      if (!match) continue;
    }
    char joined[ZIP_NAME_SIZE] = {};
    if (file::add_paths(folder.c_str(), name.c_str(), joined, ZIP_NAME_SIZE) < 0) continue;
    std::string path = joined;
    std::replace(path.begin(), path.end(), '\\', '/');
    // Nothing is written outside the folder: climbing, absolute and
    // drive-letter names are skipped, and so are paths through a link.
    if (!name_stays_inside(os_folder, name, path)) continue;
    std::string relative = path.substr(os_folder.size());
    while (!relative.empty() && relative.back() == '/') relative.pop_back();
    const bool is_folder = is_folder_name(name.c_str()) != 0;
    if (is_folder && filtered) continue;
    if (!is_folder) total += zip->entry(i)->uncompressed_size;
    plan.push_back({i, std::move(path), std::move(relative), is_folder});
  }
  if (const int refused = check_extraction_room(this, os_folder, total); refused < 0)
    return set_return_value(call, static_cast<uint32_t>(refused));

  extraction_folders folders(os_folder);
  int written = 0;
  // Each entry is saved whole; the disk is flushed once for all of them.
  platform::batched_flushes one_flush;
  for (const planned_s& item : plan) {
    const int i = item.index;
    const std::string& path = item.path;
    const std::string& relative = item.relative;
    int outcome = 0;
    if (item.folder) {
      outcome = folders.ensure(relative);
      if (outcome == extraction_folders::SKIP) continue;
    } else {
      size_t last = relative.find_last_of('/');
      outcome = folders.ensure(last == std::string::npos ? std::string() : relative.substr(0, last));
      if (outcome == extraction_folders::SKIP) continue;
      platform::fs_kind kind = platform::fs_entry_kind(path.c_str());
      if (kind == platform::fs_kind::link) continue;
      if (outcome >= 0 && (overwrite != 0 || kind == platform::fs_kind::missing)) {
        extracted_s data;
        outcome = zip->extract_file(i, &data.block);
        if (outcome >= 0)
          outcome = write_new_file(path.c_str(), data.data(), data.size());
        if (outcome >= 0) ++written;
      }
    }
    if (outcome < 0) {
      set_extract_error(this, outcome, zip->entry(i));
      return set_return_value(call, static_cast<uint32_t>(i) | 0x80000000u);
    }
  }
  return set_return_value(call, static_cast<uint32_t>(written));
}
