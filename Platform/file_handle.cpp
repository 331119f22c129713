// POSIX file descriptors behind the system's file handles.
#include "Platform/file_handle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "Platform/win_error.h"

namespace platform {

namespace {

int descriptor_of(HANDLE handle) {
  intptr_t value = reinterpret_cast<intptr_t>(handle);
  return (handle == INVALID_HANDLE_VALUE || value < 0 || value > 0x7FFFFFFF) ? -1 : static_cast<int>(value);
}

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd)); }

HANDLE open_with(const char* name, int flags) {
  if (!name || !*name) {
    win_error::set_last(win_error::file_not_found);
    return INVALID_HANDLE_VALUE;
  }
  int fd;
  do fd = ::open(name, flags, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    win_error::set_last_from_errno();
    return INVALID_HANDLE_VALUE;
  }
  return handle_of(fd);
}

bool bad_handle(int fd) {
  if (fd >= 0) return false;
  win_error::set_last(win_error::invalid_handle);
  return true;
}

}  // namespace

HANDLE file_open(const char* name, bool write) { return open_with(name, (write ? O_RDWR : O_RDONLY) | O_CLOEXEC); }

HANDLE file_create(const char* name, bool read, bool inheritable) {
  return open_with(name, (read ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC | (inheritable ? 0 : O_CLOEXEC));
}

bool file_close(HANDLE handle) {
  int fd = descriptor_of(handle);
  if (bad_handle(fd)) return false;
  if (::close(fd) == 0) return true;
  win_error::set_last_from_errno();
  return false;
}

int64_t file_read(HANDLE handle, void* buffer, size_t count) {
  int fd = descriptor_of(handle);
  if (bad_handle(fd)) return -1;
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::read(fd, static_cast<char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      win_error::set_last_from_errno();
      return -1;
    }
    if (n == 0) break;
    done += size_t(n);
  }
  return int64_t(done);
}

int64_t file_write(HANDLE handle, const void* data, size_t count) {
  int fd = descriptor_of(handle);
  if (bad_handle(fd)) return -1;
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::write(fd, static_cast<const char*>(data) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      win_error::set_last_from_errno();
      return -1;
    }
    if (n == 0) break;
    done += size_t(n);
  }
  return int64_t(done);
}

bool file_seek(HANDLE handle, uint64_t position) {
  int fd = descriptor_of(handle);
  if (bad_handle(fd)) return false;
  if (position > uint64_t(INT64_MAX) || ::lseek(fd, off_t(position), SEEK_SET) < 0) {
    win_error::set_last(position > uint64_t(INT64_MAX) ? win_error::invalid_parameter : win_error::from_errno(errno));
    return false;
  }
  return true;
}

bool file_size(HANDLE handle, uint64_t* size) {
  int fd = descriptor_of(handle);
  if (bad_handle(fd)) return false;
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    win_error::set_last_from_errno();
    return false;
  }
  *size = uint64_t(info.st_size);
  return true;
}

bool file_tell(HANDLE handle, uint64_t* position) {
  int fd = descriptor_of(handle);
  if (bad_handle(fd)) return false;
  off_t at = ::lseek(fd, 0, SEEK_CUR);
  if (at < 0) {
    win_error::set_last_from_errno();
    return false;
  }
  *position = uint64_t(at);
  return true;
}

// The temporary name hides the file (a leading dot) and names the process,
// so that an interrupted save is recognisable beside the file it was for.
HANDLE file_create_beside(const char* target, std::string* temporary) {
  static std::atomic<unsigned> counter{0};
  if (!target || !*target || !temporary) {
    win_error::set_last(win_error::invalid_parameter);
    return INVALID_HANDLE_VALUE;
  }
  std::string path(target);
  size_t slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  struct stat info;
  bool replacing = ::stat(target, &info) == 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%ld-%u.tmp", static_cast<long>(::getpid()), counter++);
    *temporary = folder + "." + base + suffix;
    int fd;
    do fd = ::open(temporary->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
      if (replacing) ::fchmod(fd, info.st_mode & 07777);
      return handle_of(fd);
    }
    if (errno != EEXIST) break;
  }
  win_error::set_last_from_errno();
  temporary->clear();
  return INVALID_HANDLE_VALUE;
}

bool file_flush(HANDLE handle) {
  int fd = descriptor_of(handle);
  if (bad_handle(fd)) return false;
  if (::fsync(fd) == 0) return true;
  win_error::set_last_from_errno();
  return false;
}

bool file_replace(const char* source, const char* target) {
  if (!source || !target) {
    win_error::set_last(win_error::invalid_parameter);
    return false;
  }
  if (::rename(source, target) == 0) return true;
  win_error::set_last_from_errno();
  return false;
}

bool file_delete(const char* name) {
  if (!name || ::unlink(name) != 0) {
    if (name) win_error::set_last_from_errno();
    else win_error::set_last(win_error::invalid_parameter);
    return false;
  }
  return true;
}

}  // namespace platform
