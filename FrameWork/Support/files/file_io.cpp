// Whole-file saving for the file layer: the platform's save routine with
// its failures turned into the system's result codes.
#include "FrameWork/Support/files/file_io.h"

#include "FrameWork/Support/core/result_codes.h"
#include "Platform/file_save.h"
#include "Platform/win_error.h"

namespace file {

namespace {

int with_error(int result_class) { return result_class | static_cast<int>(win_error::get_last() & 0xFFFF); }

}  // namespace

HANDLE begin_save(const char* name, platform::file_save* save, int* result) {
  bool opened = save && save->begin(name);
  if (!save) win_error::set_last(win_error::invalid_parameter);
  if (result) *result = opened ? 0 : with_error(ERROR_FILE_EXTERNAL);
  return opened ? save->handle() : INVALID_HANDLE_VALUE;
}

int commit_save(platform::file_save* save) {
  if (!save) return ERROR_PARAMETER;
  return save->commit() ? 0 : with_error(ERROR_FILE_IO);
}

}  // namespace file
