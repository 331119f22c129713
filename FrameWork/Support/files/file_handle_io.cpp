// Reading, writing and positioning open files, with the system's boxes for
// failed reads and writes and the internal-error reports of moves.
#include <atomic>
#include <cstdio>

#include "FrameWork/Support/files/file_cloud_seam.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text_data.h"
#include "FrameWork/Support/files/windows_error_detail.h"
#include "Platform/file_handle.h"
#include "Platform/win_error.h"

namespace file {

namespace {

// Set while a read-error box is on screen, so that the reads that fail
// meanwhile add no boxes of their own.
std::atomic<bool> read_box_showing{false};

using detail::windows_error;

// The system's text for a Windows error, within 256 bytes.
std::string error_text(uint32_t code) {
  const char* text = support::result_text::system_error_text(int(code));
  char buffer[256];
  if (!text) {
    std::snprintf(buffer, sizeof buffer, "System error %u.", code);
    text = buffer;
  }
  return std::string(text).substr(0, 255);
}

bool bad_buffer(const void* buffer, int count) {
  if (count >= 0 && (count == 0 || buffer)) return false;
  win_error::set_last(win_error::invalid_parameter);
  return true;
}

// Moves before a read or write; 0, or ERROR_FILE_IO with the error.
int move_to(HANDLE handle, uint64_t position) {
  if (position == CURRENT_POSITION || platform::file_seek(handle, position)) return 0;
  if (windows_error() != 0) mb::internal("file::set_position", handle, 1, windows_error());
  return ERROR_FILE_IO | windows_error();
}

}  // namespace

int read(HANDLE handle, void* buffer, int count, int* done) {
  return read(handle, buffer, count, done, CURRENT_POSITION);
}

int read(HANDLE handle, void* buffer, int count, int* done, uint32_t position) {
  return read(handle, buffer, count, done, uint64_t(position));
}

int read(HANDLE handle, void* buffer, int count, int* done, uint64_t position) {
  if (done) *done = 0;
  int moved = move_to(handle, position);
  if (moved < 0) return moved;
  int64_t n = bad_buffer(buffer, count) ? -1 : platform::file_read(handle, buffer, size_t(count));
  if (n < 0) {
    int error = windows_error();
    if (read_box_showing.exchange(true)) return ERROR_FILE_IO;
    mb::ok(nullptr, 7021, error_text(uint32_t(error)).c_str());
    read_box_showing = false;
    return ERROR_FILE_IO | error;
  }
  if (done) *done = int(n);
  return n == count ? 0 : ERROR_EOD;
}

int write(HANDLE handle, const void* data, int count, uint64_t position) {
  int moved = move_to(handle, position);
  if (moved < 0) return moved;
  int64_t n = bad_buffer(data, count) ? -1 : platform::file_write(handle, data, size_t(count));
  if (n < 0) {
    int error = windows_error();
    mb::ok(nullptr, 7022, error_text(uint32_t(error)).c_str());
    return ERROR_FILE_IO | error;
  }
  // A written cloud copy is uploaded when it is closed.
  if (n > 0 && file_cloud::is_cloud_handle(handle)) file_cloud::file_write_dirty(handle);
  return n == count ? 0 : ERROR_EOD;
}

int get_position(HANDLE handle, uint64_t* position, int silent) {
  uint64_t at = 0;
  if (!platform::file_tell(handle, &at)) {
    if (!silent) mb::internal("file::get_position", handle, 1, windows_error());
    return ERROR_FILE_IO | windows_error();
  }
  if (position) *position = at;
  return 0;
}

// The 32-bit form passes the low word on, as the system's call does.
int get_position(HANDLE handle, int* position, int silent) {
  uint64_t at = 0;
  int result = get_position(handle, &at, silent);
  if (result == 0 && position) *position = int(uint32_t(at));
  return result;
}

int set_position(HANDLE handle, uint64_t position, int silent) {
  if (platform::file_seek(handle, position)) return 0;
  if (!silent) mb::internal("file::set_position", handle, 1, windows_error());
  return ERROR_FILE_IO | windows_error();
}

// A negative position is refused: the system would take it as a move from
// the start by a huge unsigned value.
int set_position(HANDLE handle, int position, int silent) {
  if (position >= 0) return set_position(handle, uint64_t(position), silent);
  win_error::set_last(win_error::invalid_parameter);
  if (!silent) mb::internal("file::set_position", handle, 1, windows_error());
  return ERROR_FILE_IO | windows_error();
}

int set_position_end(HANDLE handle, int* position) {
  if (!platform::file_seek_end(handle, nullptr)) {
    mb::internal("file::set_position_end", 1, windows_error());
    return ERROR_FILE_IO;
  }
  if (!position) return 0;
  return get_position(handle, position, 0);
}

int set_end_of_file(HANDLE handle, int position) {
  if (position < 0 || !platform::file_seek(handle, uint64_t(position))) {
    if (position < 0) win_error::set_last(win_error::invalid_parameter);
    mb::internal("file::set_end_of_file", 1, windows_error());
    return ERROR_FILE_IO;
  }
  if (!platform::file_truncate(handle, uint64_t(position))) {
    mb::internal("file::set_end_of_file", 2, windows_error());
    return ERROR_FILE_IO;
  }
  return 0;
}

int get_size(HANDLE handle, uint32_t* size) {
  uint64_t bytes = 0;
  if (!platform::file_size(handle, &bytes)) {
    if (size) *size = 0;
    mb::internal("file::get_size", 1, windows_error());
    return ERROR_WINDOWS_API;
  }
  // Past 4 GB the 32-bit form has no answer.
  if (bytes > 0xFFFFFFFFull) {
    if (size) *size = 0xFFFFFFFFu;
    return ERROR_OVERFLOW;
  }
  if (size) *size = uint32_t(bytes);
  return 0;
}

bool get_size_and_position(HANDLE handle, uint64_t* size, uint64_t* position) {
  return platform::file_size(handle, size) && platform::file_tell(handle, position);
}

}  // namespace file
