// Creating, opening, closing and deleting files by handle: the flags become
// the system's access, share and disposition, with the retries while
// another open holds a file.
#include <chrono>
#include <cstring>
#include <thread>

#include "FrameWork/Support/app_record.h"
#include "FrameWork/Support/file_io.h"
#include "FrameWork/Support/file_wide.h"
#include "FrameWork/Support/mb.h"
#include "FrameWork/Support/result_codes.h"
#include "Platform/clock.h"
#include "Platform/file_handle.h"
#include "Platform/module_path.h"
#include "Platform/win_error.h"

namespace file {

namespace {

constexpr uint32_t ACCESS_WRITE = 0x0012019F;  // generic write with reading
constexpr uint32_t ACCESS_READ = 0x00120089;   // generic read
// The pause comes only between tries, so 30 tries make 29 pauses of 500 ms: create gives up after
// about 14.5 seconds.
constexpr int DELAY_TRIES = 30;
constexpr uint32_t DELAY_PAUSE_MS = 500;
constexpr uint32_t WAIT_PAUSE_MS = 1000;
// Tested after a failed try and only when exceeded. With pauses of 1000 ms, the try at 15000 ms
// still leads to one more pause, and the last try comes at about 16 seconds.
constexpr uint64_t WAIT_LIMIT_MS = 15000;
// The top bit is set, so both codes are negative as int and count as failures in a "< 0" test.
constexpr int URL_WRITE_REFUSED = int(0x85400005u);
constexpr int URL_NOT_A_FILE = int(0x85400032u);
constexpr int URI_SCHEME_FILE = 8;

void real_sleep(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
const wait_clock real_clock = {platform::tick_count_ms, real_sleep};
// The retries in create and open take time and pauses from here, so a replaced clock can run them
// without real waiting.
const wait_clock* clock_in_force = &real_clock;

void store(int* result, int value) {
  if (result) *result = value;
}

// Must run directly after the failed call, before another system call changes the last error. Only
// the low 16 bits are kept, so the error cannot spill into the class bits.
int open_error() { return ERROR_FILE | ERROR_CT_WINDOWS | int(win_error::get_last() & 0xFFFF); }

// The two share flags lie four bits above the system's share bits. Masking before the shift keeps
// other flags out.
uint32_t share_of(int flags) { return uint32_t(flags & (FO_SHARE_READ | FO_SHARE_WRITE)) >> 4; }

// The scheme of a URL name: 0 for a path (a drive letter is no scheme),
// URI_SCHEME_FILE for "file:", -1 for any other; *path gets a file URL's
// path.
int scheme_of(const char* name, const char** path) {
  int length = 0;
  while ((name[length] >= 'a' && name[length] <= 'z') || (name[length] >= 'A' && name[length] <= 'Z') ||
         (length > 0 && ((name[length] >= '0' && name[length] <= '9') || std::strchr("+-.", name[length]))))
    ++length;
  // "C:/x" stops at length 1 and so counts as a path; a scheme needs at least two characters
  // before the colon.
  if (length < 2 || name[length] != ':') return 0;
  // Setting bit 0x20 folds ASCII capitals to small letters, so "FILE:" is accepted too.
  bool file_word = length == 4 && (name[0] | 0x20) == 'f' && (name[1] | 0x20) == 'i' && (name[2] | 0x20) == 'l' &&
                   (name[3] | 0x20) == 'e';
  if (file_word) {
    const char* rest = name + 5;
    if (rest[0] == '/' && rest[1] == '/') {
      rest += 2;
      // "file://host/path" keeps its host only when it is empty or local.
      if (std::strncmp(rest, "localhost/", 10) == 0) rest += 9;
    }
    *path = rest;
    return URI_SCHEME_FILE;
  }
  return -1;
}

// Step 3 of creating: a unique name in the temporary folder with the
// application's prefix, made (empty) by the system.
int make_temporary_name(char* name) {
  dll_control_s* record = support::app();
  // The folder is looked up once and then kept in the application record, where later calls find
  // it. A folder that does not fit together with its terminating zero is refused, not cut.
  if (!record->tmp_path[0]) {
    std::string folder = platform::temp_folder();
    if (folder.empty() || folder.size() >= sizeof record->tmp_path) return ERROR_WINDOWS_API | win_error::path_not_found;
    std::memcpy(record->tmp_path, folder.c_str(), folder.size() + 1);
  }
  if (!record->tmp_base[0]) {
    mb::internal("file::create", 1, 0);
    return ERROR_PARAMETER;
  }
  // Writes the full path into the caller's buffer without being told its size, so the buffer must
  // have room for any temporary name. A return of 0 means failure.
  if (wapi_get_temp_filename(record->tmp_path, record->tmp_base, 0, name) == 0) {
    // Taken before the report, which could change the last error.
    int error = int(win_error::get_last() & 0xFFFF);
    mb::internal("file::create", 2, error);
    return ERROR_WINDOWS_API | error;
  }
  return 0;
}

}  // namespace

// The pointer is kept and not copied, so the clock must live until another is set; null puts the
// real one back.
void set_wait_clock(const wait_clock* clock) { clock_in_force = clock ? clock : &real_clock; }

// Casting const away is possible because the other overload writes to the name only when it is
// empty, and empty names are refused here.
HANDLE create(const char* name, int flags, int* result, const char* owner) {
  if (name && *name) return create(const_cast<char*>(name), flags, result, owner);
  // A temporary name needs the caller's buffer to come back in.
  mb::internal("file::create", 1, 0);
  store(result, ERROR_PARAMETER);
  return INVALID_HANDLE_VALUE;
}

HANDLE create(char* name, int flags, int* result, const char*) {
  SECURITY_ATTRIBUTES inherit = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  SECURITY_ATTRIBUTES* security = (flags & FO_ALLOW_INHERIT_HANDLE) ? &inherit : nullptr;
  if (!name) {
    win_error::set_last(win_error::invalid_parameter);
    store(result, open_error());
    return INVALID_HANDLE_VALUE;
  }
  // An empty name asks for a temporary file; the name made for it goes into the caller's buffer
  // and is then opened below like a given one.
  if (!*name) {
    int made = make_temporary_name(name);
    if (made < 0) {
      store(result, made);
      return INVALID_HANDLE_VALUE;
    }
  }
  uint32_t access = ACCESS_WRITE | ((flags & FO_WANT_RENAME) ? uint32_t(DELETE_ACCESS) : 0u);
  HANDLE handle = INVALID_HANDLE_VALUE;
  for (int tries = 1;; ++tries) {
    // CREATE_ALWAYS empties a file that already exists. It is also what lets the temporary file,
    // already made by the system, be opened here.
    handle = wapi_create_file(name, access, share_of(flags), security, CREATE_ALWAYS, 0, nullptr);
    if (handle != INVALID_HANDLE_VALUE || !(flags & FO_DELAY_FLAG)) break;
    // Only a sharing violation can pass with time; for any other error, waiting would merely delay
    // the answer.
    if (win_error::get_last() != win_error::sharing_violation || tries >= DELAY_TRIES) break;
    clock_in_force->sleep_ms(DELAY_PAUSE_MS);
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
  SECURITY_ATTRIBUTES inherit = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  SECURITY_ATTRIBUTES* security = (flags & FO_ALLOW_INHERIT_HANDLE) ? &inherit : nullptr;
  const char* path = name;
  int scheme = scheme_of(name, &path);
  if (scheme == URI_SCHEME_FILE) {
    uint32_t access = (flags & FO_WRITE) ? (GENERIC_READ | GENERIC_WRITE) : GENERIC_READ;
    // A file URL is tried once, with plain read or write access: the rename and attribute rights
    // and the wait for a sharing violation apply only to ordinary paths.
    HANDLE handle = wapi_create_file(path, access, share_of(flags), security, OPEN_EXISTING, 0, nullptr);
    store(result, handle == INVALID_HANDLE_VALUE ? open_error() : 0);
    return handle;
  }
  if (scheme != 0) {
    // Web addresses are read through the download cache; nothing else is a file.
    if (flags & FO_WRITE) {
      store(result, URL_WRITE_REFUSED);
    } else {
      // The report does not change the outcome; the open is refused with the same code either way.
      if (flags & FO_WANT_OVERLAPPED) mb::internal("file::open", 1, 0);
      store(result, URL_NOT_A_FILE);
    }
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
    // The elapsed time is an unsigned difference, so only the distance from the start matters and
    // not the clock's own value.
    if (clock_in_force->tick_ms() - start > WAIT_LIMIT_MS) break;
    clock_in_force->sleep_ms(WAIT_PAUSE_MS);
  }
  store(result, handle == INVALID_HANDLE_VALUE ? open_error() : 0);
  return handle;
}

int close(HANDLE handle, uint32_t) {
  if (platform::file_close(handle)) return 0;
  mb::internal("file::close", 1, int(win_error::get_last()));
  // The result carries the class alone; the system's error number goes only into the report.
  return ERROR_WINDOWS_API;
}

// The invalid handle tells the other overload that there is nothing to close first.
int delete_file(const char* name, int flags) { return delete_file(name, INVALID_HANDLE_VALUE, flags); }

int delete_file(const char* name, HANDLE handle, int flags) {
  if (handle != INVALID_HANDLE_VALUE) {
    // The caller's handle is closed before the delete and must not be used afterwards. If closing
    // fails, the file is not deleted.
    int result = close(handle, uint32_t(flags));
    if (result < 0) return result;
  }
  if (wapi_delete_file(name)) return 0;
  int error = int(win_error::get_last() & 0xFFFF);
  // The quiet result has a different class from the reported one, so a caller after the cause
  // should compare the low 16 bits, which hold the system's error in both.
  if (flags & FO_NO_ERROR_REPORT) return int(0x85400000u) | error;
  mb::internal("file::delete_file", 2, error);
  return ERROR_WINDOWS_API | error;
}

}  // namespace file
