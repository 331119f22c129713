// FIFOs, socket files and device nodes over POSIX, and a non-blocking FIFO
// reader.
#include "Platform/non_regular_files.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Platform/win_error.h"

namespace platform {

bool mount_small_file_system(const char* folder, size_t bytes) {
  std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  // A null folder skips the mount, and the line below then reports invalid_parameter without
  // consulting errno. The other calls here follow the same pattern.
  if (folder && ::mount("tmpfs", folder, "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) return true;
  win_error::set_last(folder ? win_error::from_errno(errno) : win_error::invalid_parameter);
  return false;
}

bool bind_file(const char* source, const char* target) {
  if (source && target && ::mount(source, target, nullptr, MS_BIND, nullptr) == 0) return true;
  win_error::set_last(source && target ? win_error::from_errno(errno) : win_error::invalid_parameter);
  return false;
}

bool unmount_file_system(const char* folder) {
  // MNT_DETACH takes the folder out of the tree at once, even while files in it are open; the file
  // system itself goes when its last user does.
  if (folder && ::umount2(folder, MNT_DETACH) == 0) return true;
  win_error::set_last(folder ? win_error::from_errno(errno) : win_error::invalid_parameter);
  return false;
}

bool make_fifo(const char* name) {
  if (name && ::mkfifo(name, 0600) == 0) return true;
  win_error::set_last(name ? win_error::from_errno(errno) : win_error::invalid_parameter);
  return false;
}

bool make_socket_file(const char* name) {
  sockaddr_un address{};
  // The name needs room for its closing zero: with Linux's 108-byte sun_path, 107 characters fit
  // and 108 are refused. The strcpy below relies on this.
  if (!name || std::strlen(name) >= sizeof address.sun_path) {
    win_error::set_last(name ? win_error::filename_exceed_range : win_error::invalid_parameter);
    return false;
  }
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, name);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    win_error::set_last_from_errno();
    return false;
  }
  // Binding creates the file, which stays after the descriptor is closed.
  bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  // Recorded before close, which may change errno.
  if (!bound) win_error::set_last_from_errno();
  ::close(fd);
  return bound;
}

bool make_null_device(const char* name) {
  if (name && ::mknod(name, S_IFCHR | 0666, makedev(1, 3)) == 0) return true;
  win_error::set_last(name ? win_error::from_errno(errno) : win_error::invalid_parameter);
  return false;
}

// With O_NONBLOCK the open returns at once even when no writer has the FIFO open.
fifo_reader::fifo_reader(const char* name)
    : descriptor(name ? ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1) {}

fifo_reader::~fifo_reader() {
  if (descriptor >= 0) ::close(descriptor);
}

std::string fifo_reader::drain() {
  std::string text;
  char buffer[4096];
  for (;;) {
    // Zero means no writer is left, and a negative result with EAGAIN means a writer has sent
    // nothing more; both end the loop, and a later call can read on. A reader that failed to open
    // yields an empty string.
    ssize_t n = descriptor < 0 ? 0 : ::read(descriptor, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, size_t(n));
  }
  return text;
}

}  // namespace platform
