// File access by handle for the base library, over the platform's file
// handles; failures become the system's result codes and reports.
#include "FrameWork/Support/file_io.h"

#include <atomic>

#include "FrameWork/Support/mb.h"
#include "FrameWork/Support/result_codes.h"
#include "Platform/file_handle.h"
#include "Platform/win_error.h"

namespace file {

namespace {

constexpr int FLAG_WRITE = 0x1;
constexpr int FLAG_INHERITABLE = 0x400000;

// One read-error box at a time.
std::atomic<bool> read_box_showing{false};

// Joins a result class with the last error's low 16 bits. Call it before anything that may set the
// last error again, reports included.
int with_error(int result_class) { return result_class | static_cast<int>(win_error::get_last() & 0xFFFF); }

const char* error_text(uint32_t code) {
  switch (code) {
    case win_error::file_not_found: return "The file was not found.";
    case win_error::path_not_found: return "The folder was not found.";
    case win_error::access_denied: return "Access to the file was denied.";
    case win_error::invalid_handle: return "The file handle is not valid.";
    case win_error::not_enough_memory: return "There was not enough memory.";
    case win_error::disk_full: return "The disk is full.";
    case win_error::invalid_parameter: return "A parameter was not valid.";
    default: return "The file system reported an error.";
  }
}

void store(int* result, int value) {
  if (result) *result = value;
}

}  // namespace

// Of the flags only the write bit has an effect here. A failure is told through the result and the
// invalid handle, without a box.
HANDLE open(const char* name, int flags, int* result) {
  HANDLE handle = platform::file_open(name, (flags & FLAG_WRITE) != 0);
  store(result, handle == INVALID_HANDLE_VALUE ? with_error(ERROR_FILE_EXTERNAL) : 0);
  return handle;
}

// Linux has no deny modes, so the retry while another process holds the
// file (flag 0x20000) never has cause to wait.
HANDLE create(const char* name, int flags, int* result, const char*) {
  HANDLE handle = platform::file_create(name, true, (flags & FLAG_INHERITABLE) != 0);
  store(result, handle == INVALID_HANDLE_VALUE ? with_error(ERROR_FILE_EXTERNAL) : 0);
  return handle;
}

int close(HANDLE handle, uint32_t) {
  if (platform::file_close(handle)) return 0;
  // The result is built before the report, so that showing it cannot change the returned error.
  int result = with_error(ERROR_WINDOWS_API);
  mb::internal("file::close", 1, static_cast<int>(win_error::get_last()));
  return result;
}

int read(HANDLE handle, void* buffer, int count, int* done) {
  // Set to 0 first, so that the count is valid on every failing path.
  if (done) *done = 0;
  // A count of 0 may come with a null buffer.
  if (count < 0 || (count > 0 && !buffer)) {
    win_error::set_last(win_error::invalid_parameter);
    return with_error(ERROR_FILE_IO);
  }
  int64_t n = platform::file_read(handle, buffer, size_t(count));
  if (n < 0) {
    int result = with_error(ERROR_FILE_IO);
    // exchange returns the earlier value, so only the caller that finds it false shows a box.
    // Another read failing meanwhile still returns its error, just without a box.
    if (!read_box_showing.exchange(true)) {
      mb::ok(nullptr, 7021, error_text(win_error::get_last()));
      read_box_showing = false;
    }
    return result;
  }
  if (done) *done = static_cast<int>(n);
  // A short read is no failure: asking for 100 bytes with 40 left stores 40 and returns ERROR_EOD,
  // and those 40 bytes are valid. Asking for 0 returns 0.
  return n == count ? 0 : ERROR_EOD;
}

int write(HANDLE handle, const void* data, int count, uint64_t position) {
  bool bad = count < 0 || (count > 0 && !data);
  if (bad) win_error::set_last(win_error::invalid_parameter);
  // Starts as a failure, so bad parameters and a failed seek, which both skip the write, end in
  // the same error branch below.
  int64_t n = -1;
  // CURRENT_POSITION skips the seek and writes where the handle stands; any other position moves
  // the handle first.
  if (!bad && (position == CURRENT_POSITION || platform::file_seek(handle, position)))
    n = platform::file_write(handle, data, size_t(count));
  if (n < 0) {
    int result = with_error(ERROR_FILE_IO);
    mb::ok(nullptr, 7022, error_text(win_error::get_last()));
    return result;
  }
  // Fewer bytes written than asked for gives ERROR_EOD without a box.
  return n == count ? 0 : ERROR_EOD;
}

int set_position(HANDLE handle, int position, int quiet) {
  // The position is an int, so nothing beyond 2147483647 can be reached this way, whereas write
  // takes a 64-bit position.
  if (position >= 0 && platform::file_seek(handle, uint64_t(position))) return 0;
  if (position < 0) win_error::set_last(win_error::invalid_parameter);
  int result = with_error(ERROR_FILE_IO);
  // Quiet drops only the report; the result is the same.
  if (!quiet) mb::internal("file::set_position", 1, static_cast<int>(win_error::get_last()));
  return result;
}

int get_size(HANDLE handle, uint32_t* size) {
  uint64_t bytes = 0;
  if (!platform::file_size(handle, &bytes)) {
    int result = with_error(ERROR_WINDOWS_API);
    mb::internal("file::get_size", 1, static_cast<int>(win_error::get_last()));
    return result;
  }
  // Sizes are 32-bit here: a larger file cannot be told.
  if (bytes > 0xFFFFFFFFull) {
    // A file of exactly 4294967295 bytes stores the same value but returns 0, so only the result
    // tells the two apart.
    if (size) *size = 0xFFFFFFFFu;
    return ERROR_OVERFLOW;
  }
  if (size) *size = static_cast<uint32_t>(bytes);
  return 0;
}

bool get_size_and_position(HANDLE handle, uint64_t* size, uint64_t* position) {
  // Both pointers must be given. The position is not asked for when the size fails, so on false
  // neither value should be used.
  return platform::file_size(handle, size) && platform::file_tell(handle, position);
}

int get_position(HANDLE handle, uint64_t* position) {
  uint64_t at = 0;
  // Fails without a report and leaves the caller's position unchanged.
  if (!platform::file_tell(handle, &at)) return with_error(ERROR_FILE_IO);
  if (position) *position = at;
  return 0;
}

HANDLE create_temporary(const char* name, std::string* temporary, int* result) {
  std::string ignored;
  // The file is made beside the target, ready for commit_temporary to put it in the target's
  // place. With a null temporary its name is lost, and neither commit_temporary nor
  // discard_temporary could then find it.
  HANDLE handle = platform::file_create_beside(name, temporary ? temporary : &ignored);
  store(result, handle == INVALID_HANDLE_VALUE ? with_error(ERROR_FILE_EXTERNAL) : 0);
  return handle;
}

// Flush, close and replace run in this order, so the target is replaced only once the new contents
// are written out; any earlier failure leaves it as it was. The handle is used up whatever the
// result, so discard_temporary must not follow.
int commit_temporary(HANDLE handle, const std::string& temporary, const char* name) {
  int result = 0;
  if (!platform::file_flush(handle)) result = with_error(ERROR_FILE_IO);
  // The close runs even after a failed flush, so the handle is not left open, but the first error
  // is the one returned.
  if (!platform::file_close(handle) && result == 0) result = with_error(ERROR_FILE_IO);
  if (result == 0 && !platform::file_replace(temporary.c_str(), name)) result = with_error(ERROR_FILE_EXTERNAL);
  // The error is already in the result, so the delete cannot change what the caller sees.
  if (result < 0) platform::file_delete(temporary.c_str());
  return result;
}

void discard_temporary(HANDLE handle, const std::string& temporary) {
  // An invalid handle or an empty name is skipped, so this can also follow a create_temporary that
  // failed. The file is closed before it is deleted.
  if (handle != INVALID_HANDLE_VALUE) platform::file_close(handle);
  if (!temporary.empty()) platform::file_delete(temporary.c_str());
}

}  // namespace file
