// Folder flushes for durable saves.
#include "Platform/file_durable.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "Platform/win_error.h"

namespace platform {

bool fs_flush_folder_of(const char* name) {
  std::string folder = name ? name : "";
  const size_t slash = folder.find_last_of('/');
  // Without a slash, as for a null or empty name, this is the current folder; "/a" gives "/" and
  // "/x/a" gives "/x".
  folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : folder.substr(0, slash));
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    win_error::set_last_from_errno();
    return false;
  }
  const bool flushed = ::fsync(fd) == 0;
  // The error is recorded before the close, which could overwrite errno.
  if (!flushed) win_error::set_last_from_errno();
  ::close(fd);
  return flushed;
}

}  // namespace platform
