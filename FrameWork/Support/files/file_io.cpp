// Whole-file saving: a new file beside the target, flushed and renamed
// into place, so that a failed save leaves the old file as it was.
#include "FrameWork/Support/files/file_io.h"

#include "FrameWork/Support/core/result_codes.h"
#include "Platform/file_handle.h"
#include "Platform/win_error.h"

namespace file {

namespace {

int with_error(int result_class) { return result_class | static_cast<int>(win_error::get_last() & 0xFFFF); }

void store(int* result, int value) {
  if (result) *result = value;
}

}  // namespace

HANDLE create_temporary(const char* name, std::string* temporary, int* result) {
  std::string ignored;
  HANDLE handle = platform::file_create_beside(name, temporary ? temporary : &ignored);
  store(result, handle == INVALID_HANDLE_VALUE ? with_error(ERROR_FILE_EXTERNAL) : 0);
  return handle;
}

int commit_temporary(HANDLE handle, const std::string& temporary, const char* name) {
  int result = 0;
  if (!platform::file_flush(handle)) result = with_error(ERROR_FILE_IO);
  if (!platform::file_close(handle) && result == 0) result = with_error(ERROR_FILE_IO);
  if (result == 0 && !platform::file_replace(temporary.c_str(), name)) result = with_error(ERROR_FILE_EXTERNAL);
  if (result < 0) platform::file_delete(temporary.c_str());
  return result;
}

void discard_temporary(HANDLE handle, const std::string& temporary) {
  if (handle != INVALID_HANDLE_VALUE) platform::file_close(handle);
  if (!temporary.empty()) platform::file_delete(temporary.c_str());
}

}  // namespace file
