// Pseudo-terminal pairs from the system's multiplexer (/dev/ptmx).
#include "Platform/pseudo_terminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

#include "Platform/win_error.h"

namespace platform {

uint32_t pseudo_terminal_open(serial_handle* near_end, std::string* far_path) {
  *near_end = invalid_serial;
  far_path->clear();
  int fd = posix_openpt(O_RDWR | O_NOCTTY);
  if (fd < 0) return win_error::from_errno(errno);
  char name[128];
  if (grantpt(fd) != 0 || unlockpt(fd) != 0 || ptsname_r(fd, name, sizeof name) != 0 ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) != 0 || fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) {
    uint32_t code = win_error::from_errno(errno);
    ::close(fd);
    return code;
  }
  *near_end = fd;
  *far_path = name;
  return 0;
}

}  // namespace platform
