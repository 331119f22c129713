// The shared number file "Penmarq.sjn": four bytes, the next number, in the
// default project path (or the options page's override folder). One take is
// a read and a write under one exclusive open, which other workstations'
// opens meet as "in use" (32); a waiting open tries again for ten seconds.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "FrameWork/Project/tools/project_tools.h"
#include "FrameWork/Project/tools/project_tools_detail.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/files/file_directory.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/file_handle.h"
#include "Platform/file_save.h"
#include "Platform/volumes.h"
#include "Platform/win_error.h"

namespace {

// Windows' code for a sharing violation, which an open gets while another open holds the file
// without sharing.
constexpr uint32_t SHARED_IN_USE = 32;
// Windows' code for reaching the end of a file; shared_read answers it itself when fewer than four
// bytes are there.
constexpr uint32_t SHARED_END_OF_FILE = 38;
int shared_wait_attempts = 10;
int shared_wait_interval_ms = 1000;
// How often a busy file is tried within one attempt.
constexpr int SHARED_POLL_MS = 5;

// The Windows code sits in the low 20 bits and ERROR_WINDOWS_API above them, so a missing file (2)
// becomes ERROR_WINDOWS_API | 2.
int shared_error(uint32_t windows_error) { return ERROR_WINDOWS_API | static_cast<int>(windows_error & 0xFFFFF); }

bool shared_in_use(int rc) { return rc < 0 && (rc & 0xFFFFF) == static_cast<int>(SHARED_IN_USE); }

// Ends in a separator so that the file name can be appended directly. An empty path stays empty,
// since adding '/' would turn it into the root folder.
std::string shared_folder() {
  std::string folder = project_tools::overPath[0] ? project_tools::overPath
                                                  : project_tools_detail::settings()->default_project_path;
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

// Sharing neither reads nor writes is what makes a take exclusive: two workstations can't both
// read 41 before one of them writes 42.
HANDLE shared_try_open(const char* name, uint32_t* error) {
  platform::file_open_request request;
  request.read = true;
  request.write = true;
  request.share_read = false;
  request.share_write = false;
  HANDLE handle = platform::file_open_shared(name, request);
  *error = handle == INVALID_HANDLE_VALUE ? win_error::get_last() : 0;
  return handle;
}

void shared_put(unsigned char* bytes, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(v >> (8 * i));
}

// The top byte is widened to unsigned before its shift, because 0x80 or more shifted by 24 does
// not fit an int. FF FF FF FF reads back as -1.
int32_t shared_get(const unsigned char* bytes) {
  return static_cast<int32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
}

// Sets the value only on success. A file of two bytes is an error, not a small number.
int shared_read(HANDLE handle, int32_t* value) {
  unsigned char bytes[4] = {};
  const int64_t read = platform::file_read_at(handle, bytes, sizeof bytes, 0);
  if (read < 0) return shared_error(win_error::get_last());
  if (read != static_cast<int64_t>(sizeof bytes)) return shared_error(SHARED_END_OF_FILE);
  *value = shared_get(bytes);
  return 0;
}

int shared_write(HANDLE handle, int32_t value) {
  unsigned char bytes[4];
  shared_put(bytes, value);
  if (platform::file_write_at(handle, bytes, sizeof bytes, 0) != static_cast<int64_t>(sizeof bytes))
    return shared_error(win_error::get_last());
  return 0;
}

// Closes the handle on every way out.
struct shared_handle {
  // Starts invalid, so a return before the open succeeds closes nothing. Closing is also what lets
  // the next workstation in.
  HANDLE handle = INVALID_HANDLE_VALUE;
  ~shared_handle() {
    if (handle != INVALID_HANDLE_VALUE) platform::file_close(handle);
  }
};

// A folder without a leading '/' or without a known volume counts as not on the network, which
// makes the set-up ask.
bool shared_on_network(const std::string& folder) {
  platform::volume_info volume;
  if (folder.empty() || folder[0] != '/' || !platform::volume_find(folder.c_str(), &volume)) return false;
  return platform::volume_drive_type(volume) == platform::DRIVE_REMOTE;
}

}  // namespace

// Both values are kept at 1 or more, so a waiting open gets at least one round of retries.
void project_tools::set_wait(int attempts, int interval_ms) {
  shared_wait_attempts = attempts > 0 ? attempts : 1;
  shared_wait_interval_ms = interval_ms > 0 ? interval_ms : 1;
}

std::string project_tools::shared_file_name() { return shared_folder() + SHARED_FILE; }

// On success the caller owns the handle and must close it; on failure it stays -1. The first try
// comes before the progress window, so a free file opens without one.
int project_tools::sf_open(intptr_t* handle, int waiting) {
  *handle = -1;
  const std::string name = shared_file_name();
  uint32_t error = 0;
  HANDLE opened = shared_try_open(name.c_str(), &error);
  if (opened == INVALID_HANDLE_VALUE && error == SHARED_IN_USE && waiting) {
    // Another workstation holds the file: try again, telling the user
    // after a second.
    progress window;
    window.create("Project Numbering...", 1000, nullptr, nullptr);
    window.set_message("Reading Number...");
    const auto poll = std::chrono::milliseconds(SHARED_POLL_MS);
    // Ends as soon as the error is no longer "in use", whether the open succeeded or failed for
    // another reason. With set_wait(2, 50) it gives up after about 100 ms.
    for (int attempt = 0; attempt < shared_wait_attempts && error == SHARED_IN_USE; ++attempt) {
      window.update(attempt * 10);
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(shared_wait_interval_ms);
      while (error == SHARED_IN_USE && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(poll);
        opened = shared_try_open(name.c_str(), &error);
      }
    }
    window.destroy();
  }
  if (opened == INVALID_HANDLE_VALUE) return shared_error(error != 0 ? error : win_error::file_not_found);
  *handle = reinterpret_cast<intptr_t>(opened);
  return 0;
}

// The value may be null, when the caller wants just the result code; otherwise it is 0 after a
// failure.
int project_tools::sf_read_value(int32_t* value, int waiting) {
  if (value != nullptr) *value = 0;
  shared_handle file;
  intptr_t raw = -1;
  if (const int rc = sf_open(&raw, waiting); rc < 0) return rc;
  file.handle = reinterpret_cast<HANDLE>(raw);
  int32_t read = 0;
  if (const int rc = shared_read(file.handle, &read); rc < 0) return rc;
  if (value != nullptr) *value = read;
  return 0;
}

// The handle stays open from the read to the write. The number is handed out after the write
// succeeded, so a failed take gives none: 41 in the file answers 41 and leaves 42.
int project_tools::sf_read_next_value(int* number, int take) {
  shared_handle file;
  intptr_t raw = -1;
  if (const int rc = sf_open(&raw, 1); rc < 0) return rc;
  file.handle = reinterpret_cast<HANDLE>(raw);
  int32_t value = 0;
  if (const int rc = shared_read(file.handle, &value); rc < 0) return rc;
  if (take) {
    // Added as unsigned, since a signed addition at the largest int32 would overflow.
    if (const int rc = shared_write(file.handle, static_cast<int32_t>(static_cast<uint32_t>(value) + 1)); rc < 0)
      return rc;
  }
  *number = value;
  return 0;
}

int project_tools::sf_set_serial_value(int32_t value) {
  {
    // A probe that doesn't wait, to learn whether the file must be made. It is closed before the
    // open below, which would otherwise meet this process's own exclusive hold.
    intptr_t raw = -1;
    const int rc = sf_open(&raw, 0);
    if (rc == 0) platform::file_close(reinterpret_cast<HANDLE>(raw));
    // A file that is there but busy is never made again.
    if (rc < 0 && !shared_in_use(rc)) {
      if (const int setup = sf_run_setup(); setup < 0) return setup;
    }
  }
  shared_handle file;
  intptr_t raw = -1;
  if (const int rc = sf_open(&raw, 1); rc < 0) return rc;
  file.handle = reinterpret_cast<HANDLE>(raw);
  return shared_write(file.handle, value);
}

// Puts the number back if nobody took another since: with 42 in the file, 41 is written back, but
// with 43 the file stays as it is. Both answer 0.
int project_tools::sf_roll_back_value(int32_t value) {
  shared_handle file;
  intptr_t raw = -1;
  if (const int rc = sf_open(&raw, 1); rc < 0) return rc;
  file.handle = reinterpret_cast<HANDLE>(raw);
  int32_t next = 0;
  if (const int rc = shared_read(file.handle, &next); rc < 0) return rc;
  if (next != static_cast<int32_t>(static_cast<uint32_t>(value) + 1)) return 0;
  return shared_write(file.handle, value);
}

int project_tools::sf_is_setup() {
  intptr_t raw = -1;
  const int rc = sf_open(&raw, 0);
  if (rc == 0) {
    platform::file_close(reinterpret_cast<HANDLE>(raw));
    return 1;
  }
  return shared_in_use(rc) ? 1 : 0;
}

// The checks that refuse come before anything is made on disk, so a relative folder or a No leaves
// no trace.
int project_tools::sf_run_setup() {
  const std::string folder = shared_folder();
  if (!file::is_path_root(folder.c_str())) {
    mb::ok(project_tools_detail::instance(), NOT_ROOTED);
    return ERROR_CONDITION;
  }
  if (!shared_on_network(folder) &&
      mb::query_yes_no(project_tools_detail::instance(), NOT_NETWORK, folder.c_str()) != mb::IDYES)
    return ERROR_CONDITION;
  // 183 is Windows' "already exists", the normal case for a folder in use, and is let through.
  if (const int rc = file::create_directory_path(folder.c_str()); rc < 0 && (rc & 0xFFFF) != 183) {
    char text[support::WINDOWS_ERROR_TEXT_SIZE] = "";
    support::translate_windows_error(rc, text, 1);
    mb::ok(project_tools_detail::instance(), NOT_CREATED, text);
    return rc;
  }
  unsigned char bytes[4];
  // The file starts from the local next number; sf_set_serial_value then writes its own value over
  // it.
  shared_put(bytes, project_tools_detail::settings()->project_number);
  if (!platform::save_whole_file(shared_file_name().c_str(), bytes, sizeof bytes)) {
    // Fetched first, before the calls below can change the last error.
    const int rc = shared_error(win_error::get_last());
    char text[support::WINDOWS_ERROR_TEXT_SIZE] = "";
    support::translate_windows_error(rc, text, 1);
    mb::ok(project_tools_detail::instance(), NOT_CREATED, text);
    return rc;
  }
  return 0;
}
