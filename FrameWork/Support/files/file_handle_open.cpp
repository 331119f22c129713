// Creating, opening, closing and deleting files by handle: the flags become
// the system's access, share and disposition, with the retries while
// another open holds a file.
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_cache.h"
#include "FrameWork/Support/files/file_cloud_seam.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_temporary.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/file_wide.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/clock.h"
#include "Platform/file_handle.h"
#include "Platform/file_save.h"
#include "Platform/win_error.h"

namespace file {

namespace {

constexpr uint32_t ACCESS_WRITE = 0x0012019F;  // generic write with reading
constexpr uint32_t ACCESS_READ = 0x00120089;   // generic read
constexpr int DELAY_TRIES = 30;
constexpr uint32_t DELAY_PAUSE_MS = 500;
constexpr uint32_t WAIT_PAUSE_MS = 1000;
constexpr uint64_t WAIT_LIMIT_MS = 15000;
constexpr int URL_WRITE_REFUSED = int(0x85400005u);
constexpr int URL_NOT_A_FILE = int(0x85400032u);

thread_local int stream_create_depth = 0;

void real_sleep(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
const wait_clock real_clock = {platform::tick_count_ms, real_sleep};
const wait_clock* clock_in_force = &real_clock;

void store(int* result, int value) {
  if (result) *result = value;
}

int open_error() { return ERROR_FILE | ERROR_CT_WINDOWS | int(win_error::get_last() & 0xFFFF); }

uint32_t share_of(int flags) { return uint32_t(flags & (FO_SHARE_READ | FO_SHARE_WRITE)) >> 4; }

// The path part of a file: URL ("file:///x", "file://localhost/x", "file:/x"),
// with its %XX escapes decoded. Another host stays a UNC name, which never
// reaches the file system here.
std::string file_url_path(const char* name) {
  const char* rest = name + 5;
  if (rest[0] == '/' && rest[1] == '/' && rest[2] == '/') rest += 2;
  else if (std::strncmp(rest, "//localhost/", 12) == 0) rest += 11;
  std::string path(rest);
  decode_url(path.data(), nullptr);
  path.resize(std::strlen(path.c_str()));
  return path;
}

// Drops the temporary-file manager's entry of a deleted file (step 4 of
// deleting); `lenient` lets a missing entry pass without a report.
int forget_temporary(const char* name, const char* who, bool lenient) {
  int index = -1;
  int found = tfm_find_file(name, &index);
  if (found < 0 && IsSevere(found)) return found;
  if (found < 0) {
    if (lenient) return 0;
    mb::internal(who, 3, found);
    return ERROR_PARAMETER;
  }
  int removed = tfm_delete_entry(found);
  return removed < 0 ? removed : 0;
}

// Step 3 of creating: a unique name in the temporary folder with the
// application's prefix, made (empty) by the system.
int make_temporary_name(char* name, const char* owner) {
  dll_control_s* record = support::app();
  if (!record->tmp_path[0]) {
    int filled = get_temp_path(record->tmp_path);
    if (filled < 0) return filled;
  }
  if (!record->tmp_base[0]) {
    mb::internal("file::create", 1, 0);
    return ERROR_PARAMETER;
  }
  if (wapi_get_temp_filename(record->tmp_path, record->tmp_base, 0, name) == 0) {
    int error = int(win_error::get_last() & 0xFFFF);
    mb::internal("file::create", 2, error);
    return ERROR_WINDOWS_API | error;
  }
  get_corrected_filename(name, nullptr);
  int added = tfm_add_entry(name, owner);
  if (added < 0) wapi_delete_file(name);
  return added < 0 ? added : 0;
}

}  // namespace

stream_creates::stream_creates() { ++stream_create_depth; }
stream_creates::~stream_creates() { --stream_create_depth; }

void set_wait_clock(const wait_clock* clock) { clock_in_force = clock ? clock : &real_clock; }

HANDLE create(const char* name, int flags, int* result, const char* owner) {
  if (name && *name) return create(const_cast<char*>(name), flags, result, owner);
  // A temporary name needs the caller's buffer to come back in.
  mb::internal("file::create", 1, 0);
  store(result, ERROR_PARAMETER);
  return INVALID_HANDLE_VALUE;
}

HANDLE create(char* name, int flags, int* result, const char* owner) {
  // A cloud name gets a local copy that the connector uploads on close.
  if (name && *name && is_file_cloud(name)) return file_cloud::file_create(name, flags, result);
  SECURITY_ATTRIBUTES inherit = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  SECURITY_ATTRIBUTES* security = (flags & FO_ALLOW_INHERIT_HANDLE) ? &inherit : nullptr;
  if (!name) {
    win_error::set_last(win_error::invalid_parameter);
    store(result, open_error());
    return INVALID_HANDLE_VALUE;
  }
  const bool made_temporary = !*name;
  if (!*name) {
    int made = make_temporary_name(name, owner);
    if (made < 0) {
      store(result, made);
      return INVALID_HANDLE_VALUE;
    }
  }
  uint32_t access = ACCESS_WRITE | ((flags & FO_WANT_RENAME) ? uint32_t(DELETE_ACCESS) : 0u);
  // A file of this process's own (a temporary) or one a child writes as its
  // output is emptied and written in place; any other is saved as a whole,
  // the old file kept until the handle is closed (file::discard drops it).
  const bool in_place =
      has_flag(flags, FO_TEMP_FILE) || (flags & FO_ALLOW_INHERIT_HANDLE) || made_temporary || stream_create_depth > 0;
  HANDLE handle = INVALID_HANDLE_VALUE;
  for (int tries = 1;; ++tries) {
    handle = wapi_create_file(name, access, share_of(flags), security, in_place ? OPEN_ALWAYS : CREATE_ALWAYS, 0, nullptr);
    if (handle != INVALID_HANDLE_VALUE || !(flags & FO_DELAY_FLAG)) break;
    if (win_error::get_last() != win_error::sharing_violation || tries >= DELAY_TRIES) break;
    clock_in_force->sleep_ms(DELAY_PAUSE_MS);
  }
  if (handle != INVALID_HANDLE_VALUE && in_place && !platform::file_truncate(handle, 0)) {
    platform::file_close(handle);
    handle = INVALID_HANDLE_VALUE;
  }
  store(result, handle == INVALID_HANDLE_VALUE ? open_error() : 0);
  return handle;
}

HANDLE open(const char* name, int flags, int* result) {
  store(result, 0);
  if (!name) {
    win_error::set_last(win_error::invalid_parameter);
    store(result, open_error());
    return INVALID_HANDLE_VALUE;
  }
  if (is_file_cloud(name)) return file_cloud::file_open(name, flags, result);
  SECURITY_ATTRIBUTES inherit = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  SECURITY_ATTRIBUTES* security = (flags & FO_ALLOW_INHERIT_HANDLE) ? &inherit : nullptr;
  // Step 1: what kind of name this is. A plain path longer than a path
  // buffer is no failure: the wide layer takes long paths.
  auto components = std::make_unique<uri_components_s>();
  int split = get_uri_components(name, components.get());
  int scheme = components->scheme_type;
  if (split < 0 && !(split == URI_ERROR_PATH_OVERFLOW && scheme == URI_SCHEME_NONE)) {
    store(result, (split & 0xFFFF) ? split : split | 111);
    return INVALID_HANDLE_VALUE;
  }
  if (scheme == URI_SCHEME_FILE) {
    uint32_t access = (flags & FO_WRITE) ? (GENERIC_READ | GENERIC_WRITE) : GENERIC_READ;
    HANDLE handle = wapi_create_file(file_url_path(name).c_str(), access, share_of(flags), security, OPEN_EXISTING, 0, nullptr);
    store(result, handle == INVALID_HANDLE_VALUE ? open_error() : 0);
    return handle;
  }
  if (scheme != URI_SCHEME_NONE) {
    if (flags & FO_WRITE) {
      store(result, URL_WRITE_REFUSED);
      return INVALID_HANDLE_VALUE;
    }
    if (flags & FO_WANT_OVERLAPPED) {
      mb::internal("file::open", 1, 0);
      store(result, URL_NOT_A_FILE);
      return INVALID_HANDLE_VALUE;
    }
    // Web addresses are read through the open-file cache; nothing else is a file.
    if (scheme == URI_SCHEME_HTTP || scheme == URI_SCHEME_HTTPS) return icm_open_url(name, uint32_t(flags), result);
    store(result, URL_NOT_A_FILE);
    return INVALID_HANDLE_VALUE;
  }
  uint32_t access = (flags & FO_WRITE) ? ACCESS_WRITE : ACCESS_READ;
  if (flags & FO_WANT_RENAME) access |= DELETE_ACCESS;
  if (flags & FO_WANT_ATTRIBUTES) access |= FILE_WRITE_ATTRIBUTES;
  uint64_t start = clock_in_force->tick_ms();
  HANDLE handle;
  for (;;) {
    handle = wapi_create_file(name, access, share_of(flags), security, OPEN_EXISTING, 0, nullptr);
    if (handle != INVALID_HANDLE_VALUE || !(flags & FO_WAIT_OPEN)) break;
    if (win_error::get_last() != win_error::sharing_violation) break;
    if (clock_in_force->tick_ms() - start > WAIT_LIMIT_MS) break;
    clock_in_force->sleep_ms(WAIT_PAUSE_MS);
  }
  store(result, handle == INVALID_HANDLE_VALUE ? open_error() : 0);
  return handle;
}

int close(HANDLE handle, uint32_t flags) {
  if (!(flags & uint32_t(FO_CLOUD_EXCLUDE)) && file_cloud::is_cloud_handle(handle))
    return file_cloud::file_close(handle, 0);
  // A handle of the open-file cache loses one user and stays open.
  if (!(flags & uint32_t(FO_ICM_EXCLUDE))) {
    int released = icm_release_handle(handle);
    if (released != ERROR_EOD) return released;
  }
  // Closing a save puts the file in place; a failure there is the write's.
  const bool saving = platform::is_save_handle(handle);
  if (platform::file_close(handle)) return 0;
  if (saving) return ERROR_FILE_IO | int(win_error::get_last() & 0xFFFF);
  mb::internal("file::close", 1, int(win_error::get_last()));
  return ERROR_WINDOWS_API;
}

bool discard(HANDLE handle) { return platform::save_discard(handle); }

int finish(HANDLE handle, int outcome) {
  if (outcome < 0) {
    if (!discard(handle)) close(handle);
    return outcome;
  }
  const int closed = close(handle);
  return closed < 0 ? closed : outcome;
}

int delete_file(const char* name, int flags) { return delete_file(name, INVALID_HANDLE_VALUE, flags); }

int delete_file(const char* name, HANDLE handle, int flags) {
  if (name && is_file_cloud(name)) return file_cloud::delete_file(name, handle, flags);
  if (handle != INVALID_HANDLE_VALUE) {
    // A file being saved is dropped: the name still stands for the old one.
    if (platform::save_discard(handle)) return 0;
    if (!(flags & FO_ICM_EXCLUDE) && icm_find_handle(handle) >= 0) {
      mb::internal("file::delete_file", 1, 0);
      return ERROR_CONDITION;
    }
    int result = close(handle, uint32_t(flags));
    if (result < 0) return result;
  }
  if (!wapi_delete_file(name)) {
    int error = int(win_error::get_last() & 0xFFFF);
    if (flags & FO_NO_ERROR_REPORT) return int(0x85400000u) | error;
    mb::internal("file::delete_file", 2, error);
    return ERROR_WINDOWS_API | error;
  }
  if (!has_flag(flags, FO_TEMP_FILE)) return 0;
  return forget_temporary(name, "file::delete_file", (flags & FO_NO_ERROR_REPORT) != 0);
}

int delete_file_recycle(const char* name, int flags) { return delete_file_recycle(name, INVALID_HANDLE_VALUE, flags); }

int delete_file_recycle(const char* name, HANDLE handle, int flags) {
  // A cloud server has no recycle bin; the given handle stays open.
  if (name && is_file_cloud(name)) return delete_file(name, INVALID_HANDLE_VALUE, flags);
  if (handle != INVALID_HANDLE_VALUE) {
    if (!(flags & FO_ICM_EXCLUDE) && icm_find_handle(handle) >= 0) {
      mb::internal("file::delete_file_recycle", 1, 0);
      return ERROR_CONDITION;
    }
    int result = close(handle, 0);
    if (result < 0) return result;
  }
  if (!name) return ERROR_PARAMETER;
  // The shell takes a list of names: this one, then two NUL bytes.
  std::string list(name);
  list.append(2, '\0');
  shell_operation_s operation = {};
  operation.hwnd = support::app()->hwFrame;
  operation.wFunc = SHELL_FO_DELETE;
  operation.pFrom = list.c_str();
  operation.fFlags = SHELL_FOF_ALLOWUNDO | SHELL_FOF_NOCONFIRMATION | SHELL_FOF_SILENT | SHELL_FOF_NOERRORUI;
  int failure = wapi_shell_operation(&operation);
  if (failure == 0 && operation.fAnyOperationsAborted) failure = 0x100002;
  if (failure != 0) {
    if (flags & FO_NO_ERROR_REPORT) return int(0x85400000u) | failure;
    mb::internal("file::delete_file_recycle", 2, failure);
    return ERROR_WINDOWS_API | failure;
  }
  if (!has_flag(flags, FO_TEMP_FILE)) return 0;
  return forget_temporary(name, "file::delete_file_recycle", false);
}

}  // namespace file
