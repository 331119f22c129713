// The command line's result file and the verb request's output file name.
#include "FrameWork/Frame/frame/command_line.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"

command_line::command_line() : result_file(INVALID_HANDLE_VALUE) {}

command_line::~command_line() { close_result_file(); }

int command_line::open_result_file(const char* name) {
  close_result_file();
  int result = 0;
  HANDLE handle = file::create(name, file::FO_WRITE, &result);
  if (handle == INVALID_HANDLE_VALUE) return result < 0 ? result : ERROR_FILE;
  result_file = handle;
  return 0;
}

int command_line::close_result_file() {
  if (result_file == INVALID_HANDLE_VALUE) return 0;
  int result = file::close(result_file);
  result_file = INVALID_HANDLE_VALUE;
  return result;
}

int command_line::result_write(const char* text, int length) {
  if (result_file == INVALID_HANDLE_VALUE) return ERROR_SOFT;
  return file::write(result_file, text, length);
}

int command_line::result_print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string line(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);
  va_end(args);
  line += "\r\n";
  return result_write(line.data(), static_cast<int>(line.size()));
}
