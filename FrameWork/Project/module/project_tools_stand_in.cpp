// The project tools' job-number file and next value, as far as the option
// pages need them (see project_tools.h).
#include "FrameWork/Project/module/project_tools.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FrameWork/Project/module/project_module.h"
#include "FrameWork/Support/core/result_codes.h"

namespace project_tools {

// Keeps the shared job number as four bytes in a file whose folder is worked out afresh on each
// call: the override when it is set, else the settings' default project path. The reader and the
// writer both get the name from the same function, so they meet in one file as long as neither
// folder changes between them. Setting the next value can also go to the settings' local number
// and leave the file alone.
char overPath[OVER_PATH_SIZE] = "";

std::string shared_file_name() {
  std::string folder = overPath[0] ? overPath : project::settings_object()->tools.default_project_path;
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder + SHARED_FILE;
}

// The output is zeroed before anything can fail, so after an error it holds 0. A null pointer is
// accepted and turns the call into a test that four bytes can be read.
int sf_read_value(int32_t* value, int) {
  if (value != nullptr) *value = 0;
  std::FILE* file = std::fopen(shared_file_name().c_str(), "rb");
  if (file == nullptr) return ERROR_WINDOWS_API | (errno == ENOENT || errno == ENOTDIR ? 2 : 5);
  unsigned char bytes[4] = {};
  const size_t read = std::fread(bytes, 1, sizeof bytes, file);
  std::fclose(file);
  if (read != sizeof bytes) return ERROR_WINDOWS_API | 38;  // end of file
  if (value != nullptr)
    *value = static_cast<int32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
  return 0;
}

int set_serial_value(const char* text, int method) {
  if (text == nullptr) return ERROR_SYNTAX;
  char* end = nullptr;
  errno = 0;
  const long long number = std::strtoll(text, &end, 10);
  // The whole text must be one number: "4x" stops at the x and "" has no digits, so both are
  // refused.
  if (end == text || *end != 0 || errno != 0 || number < INT32_MIN || number > INT32_MAX) return ERROR_SYNTAX;
  project_dll_options* settings = project::settings_object();
  if (method == 15 || method == -1) method = static_cast<int>(settings->tools.flags & project_dll_options::FLAGS_MODE_MASK);
  if (method == 1) {
    settings->tools.project_number = static_cast<int32_t>(number);
    return 0;
  }
  // Other methods store nothing and still answer 0.
  if (method != 0) return 0;
  std::FILE* file = std::fopen(shared_file_name().c_str(), "wb");
  if (file == nullptr) return ERROR_WINDOWS_API | (errno == ENOENT || errno == ENOTDIR ? 3 : 5);
  const auto value = static_cast<uint32_t>(number);
  const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                  static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
  const bool written = std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
  const bool closed = std::fclose(file) == 0;
  // Closing flushes the buffer, so a full disk may show only there.
  return written && closed ? 0 : ERROR_WINDOWS_API | 112;
}

}  // namespace project_tools
