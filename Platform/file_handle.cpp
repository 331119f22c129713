// POSIX file descriptors behind the system's file handles.
#include "Platform/file_handle.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "Platform/file_save.h"
#include "Platform/link_safety.h"
#include "Platform/win_error.h"

namespace platform {

namespace {

// The share-mode bytes, far past any real data: an open holds a read lock
// on the byte of each access it has and of each sharing it denies. While an
// open tests the bytes and takes its own it holds the file's flock (which
// any descriptor may take, a read-only one too, and which no byte lock
// meets), so that two opens never both pass the test before either has
// taken its bytes.
constexpr off_t SHARE_BYTES = off_t(0x7FFFFFFFFFFFFF00ll);
constexpr int GUARD_TRIES = 2000;  // 1 ms apart: another open's test takes microseconds
enum share_byte { has_read, has_write, denies_read, denies_write };

bool lock_bytes(int fd, off_t at, off_t count, short type) {
  struct flock lock = {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = at;
  lock.l_len = count;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool someone_holds(int fd, share_byte byte) {
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = SHARE_BYTES + byte;
  lock.l_len = 1;
  if (::fcntl(fd, F_OFD_GETLK, &lock) != 0) return false;  // no locking here: no sharing rules
  return lock.l_type != F_UNLCK;
}

// 0 when taken, 1 when the file system keeps no locks (then there are no
// sharing rules), -1 when another open held it too long.
int take_guard(int fd) {
  for (int tries = 0; tries < GUARD_TRIES; ++tries) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno != EWOULDBLOCK && errno != EINTR) return 1;
    ::usleep(1000);
  }
  return -1;
}

bool share_conflicts(int fd, const file_open_request& request) {
  return (request.read && someone_holds(fd, denies_read)) || (request.write && someone_holds(fd, denies_write)) ||
         (!request.share_read && someone_holds(fd, has_read)) || (!request.share_write && someone_holds(fd, has_write));
}

// The request's own access and denials, recorded on the file.
// Neighbouring bytes are locked by one call: a lock is kept byte by byte,
// so a run of them is the same record as its bytes one at a time.
void record_share(int fd, const file_open_request& request) {
  const bool wanted[4] = {request.read, request.write, !request.share_read, !request.share_write};
  for (int first = 0; first < 4;) {
    if (!wanted[first]) {
      ++first;
      continue;
    }
    int end = first + 1;
    while (end < 4 && wanted[end]) ++end;
    lock_bytes(fd, SHARE_BYTES + first, end - first, F_RDLCK);
    first = end;
  }
}

// True when the request may share the file with the opens that hold it;
// then its bytes are recorded (`record`), all under the guard.
bool take_share(int fd, const file_open_request& request, bool record = true) {
  int guard = take_guard(fd);
  if (guard < 0) return false;
  if (guard > 0) return true;
  bool conflict = share_conflicts(fd, request);
  if (!conflict && record) record_share(fd, request);
  ::flock(fd, LOCK_UN);
  return !conflict;
}

// Whether the name still stands for the open file: a save may have renamed
// a new file over it between the open and the share test.
bool still_named(int fd, const char* name) {
  struct stat opened, named;
  if (::fstat(fd, &opened) != 0 || ::stat(name, &named) != 0) return true;
  return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

bool bad_handle(int fd) {
  if (fd >= 0) return false;
  win_error::set_last(win_error::invalid_handle);
  return true;
}

}  // namespace

// O_NONBLOCK keeps a FIFO from waiting for its other end (a reader refuses
// at once, a writer finds the end of the data), and is taken off again so
// that reads and writes wait as usual.
HANDLE file_open_without_waiting(const char* name, int flags, unsigned mode) {
  if (!name || !*name) {
    win_error::set_last(win_error::file_not_found);
    return INVALID_HANDLE_VALUE;
  }
  int fd;
  do fd = ::open(name, flags | O_NONBLOCK, static_cast<mode_t>(mode));
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    struct stat info;
    if (errno == ENXIO && ::stat(name, &info) == 0 && S_ISFIFO(info.st_mode)) win_error::set_last(win_error::pipe_not_connected);
    else set_last_error_for_path(name);
    return INVALID_HANDLE_VALUE;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return handle_of(fd);
}

HANDLE file_open_shared(const char* name, const file_open_request& request) {
  // Locks need a readable descriptor, so every open may read.
  int flags = (request.write ? O_RDWR : O_RDONLY) | (request.create ? O_CREAT : 0) | (request.exclusive ? O_CREAT | O_EXCL : 0) | (request.inheritable ? 0 : O_CLOEXEC);
  for (int attempt = 0;; ++attempt) {
    HANDLE handle = file_open_without_waiting(name, flags, request.owner_only ? 0600 : 0666);
    if (handle == INVALID_HANDLE_VALUE) return handle;
    int fd = descriptor_of(handle);
    struct stat info;
    uint32_t error = 0;
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) error = win_error::access_denied;
    else if (!take_share(fd, request)) error = win_error::sharing_violation;
    else if (!still_named(fd, name)) {
      // The file this open holds was replaced under its name: open the new one.
      ::close(fd);
      if (attempt < 20) continue;
      error = win_error::sharing_violation;
    } else if (request.truncate && ::ftruncate(fd, 0) != 0) error = win_error::from_errno(errno);
    if (error == 0) return handle;
    ::close(fd);
    win_error::set_last(error);
    return INVALID_HANDLE_VALUE;
  }
}

bool file_hold_share(HANDLE handle, const file_open_request& request) {
  int fd = descriptor_of(handle);
  if (bad_handle(fd)) return false;
  if (take_share(fd, request)) return true;
  win_error::set_last(win_error::sharing_violation);
  return false;
}

bool file_record_share(HANDLE handle, const file_open_request& request) {
  int fd = descriptor_of(handle);
  if (bad_handle(fd)) return false;
  record_share(fd, request);
  return true;
}

bool file_hold_share_of(const char* name, const file_open_request& request, HANDLE* holder) {
  *holder = INVALID_HANDLE_VALUE;
  int fd;
  do fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return true;  // nothing there (or nothing readable) holds share bytes
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return true;
  }
  if (!take_share(fd, request)) {
    ::close(fd);
    win_error::set_last(win_error::sharing_violation);
    return false;
  }
  *holder = handle_of(fd);
  return true;
}

HANDLE file_open(const char* name, bool write) { return file_open_without_waiting(name, (write ? O_RDWR : O_RDONLY) | O_CLOEXEC); }

HANDLE file_create(const char* name, bool read, bool inheritable) {
  return file_open_without_waiting(name, (read ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC | (inheritable ? 0 : O_CLOEXEC));
}

HANDLE file_create_new(const char* name) {
  if (!name || !*name) {
    win_error::set_last(win_error::invalid_parameter);
    return INVALID_HANDLE_VALUE;
  }
  int fd;
  do fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    set_last_error_for_path(name);
    return INVALID_HANDLE_VALUE;
  }
  return handle_of(fd);
}

bool file_close(HANDLE handle) {
  int fd = descriptor_of(handle);
  if (bad_handle(fd)) return false;
  bool committed = false;
  if (save_close(handle, &committed)) return committed;
  if (::close(fd) == 0) return true;
  win_error::set_last_from_errno();
  return false;
}

namespace {

// Reads until `count` bytes or the end; `step` is one system read of the
// rest at `done` bytes in.
template <typename Step>
int64_t read_all(size_t count, Step step) {
  size_t done = 0;
  while (done < count) {
    ssize_t n = step(done);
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

// The most one system write takes: a large buffer goes in blocks, so that a
// whole-file save can start putting the first blocks on the disk while the
// later ones are still copied in.
constexpr size_t WRITE_BLOCK = size_t(4) << 20;

// Writes `count` bytes through `step` (one system write of `length` bytes at
// `done` bytes in); a failed or short write is noted for the whole-file save
// that may hold the file, and each block written is told to it.
template <typename Step>
int64_t write_all(int fd, size_t count, Step step) {
  if (!save_write_allowed(fd)) return -1;
  size_t done = 0;
  bool waited_for_storage = false;
  while (done < count) {
    ssize_t n = step(done, std::min(count - done, WRITE_BLOCK));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == ENOSPC && !waited_for_storage) {
      // The blocks of a file a save just replaced may still be on their way
      // back to the file system.
      waited_for_storage = true;
      if (wait_for_released_storage()) continue;
      errno = ENOSPC;
    }
    if (n < 0) {
      win_error::set_last_from_errno();
      save_note_failed_write(fd);
      return -1;
    }
    if (n == 0) break;
    done += size_t(n);
    save_note_written(fd, size_t(n));
  }
  if (done < count) save_note_failed_write(fd);  // a short write is a full device
  return int64_t(done);
}

bool addressable(uint64_t position, size_t count) {
  if (position <= uint64_t(INT64_MAX) - count) return true;
  win_error::set_last(win_error::invalid_parameter);
  return false;
}

}  // namespace

int64_t file_read(HANDLE handle, void* buffer, size_t count) {
  int fd = descriptor_of(handle);
  if (bad_handle(fd)) return -1;
  char* at = static_cast<char*>(buffer);
  return read_all(count, [&](size_t done) { return ::read(fd, at + done, count - done); });
}

int64_t file_write(HANDLE handle, const void* data, size_t count) {
  int fd = descriptor_of(handle);
  if (bad_handle(fd)) return -1;
  const char* from = static_cast<const char*>(data);
  return write_all(fd, count, [&](size_t done, size_t length) { return ::write(fd, from + done, length); });
}

int64_t file_read_at(HANDLE handle, void* buffer, size_t count, uint64_t position) {
  int fd = descriptor_of(handle);
  if (bad_handle(fd) || !addressable(position, count)) return -1;
  char* at = static_cast<char*>(buffer);
  return read_all(count, [&](size_t done) { return ::pread(fd, at + done, count - done, off_t(position + done)); });
}

int64_t file_write_at(HANDLE handle, const void* data, size_t count, uint64_t position) {
  int fd = descriptor_of(handle);
  if (bad_handle(fd) || !addressable(position, count)) return -1;
  const char* from = static_cast<const char*>(data);
  return write_all(fd, count,
                   [&](size_t done, size_t length) { return ::pwrite(fd, from + done, length, off_t(position + done)); });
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

bool file_seek_end(HANDLE handle, uint64_t* position) {
  int fd = descriptor_of(handle);
  if (bad_handle(fd)) return false;
  off_t at = ::lseek(fd, 0, SEEK_END);
  if (at < 0) {
    win_error::set_last_from_errno();
    return false;
  }
  if (position) *position = uint64_t(at);
  return true;
}

bool file_truncate(HANDLE handle, uint64_t size) {
  int fd = descriptor_of(handle);
  if (bad_handle(fd)) return false;
  if (size > uint64_t(INT64_MAX)) {
    win_error::set_last(win_error::invalid_parameter);
    return false;
  }
  int result;
  do result = ::ftruncate(fd, off_t(size));
  while (result != 0 && errno == EINTR);
  if (result == 0) return true;
  win_error::set_last_from_errno();
  return false;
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

bool file_is_regular(HANDLE handle) {
  int fd = descriptor_of(handle);
  if (bad_handle(fd)) return false;
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    win_error::set_last_from_errno();
    return false;
  }
  if (S_ISREG(info.st_mode)) return true;
  win_error::set_last(win_error::access_denied);
  return false;
}

bool file_flush(HANDLE handle) {
  int fd = descriptor_of(handle);
  if (bad_handle(fd)) return false;
  if (::fsync(fd) == 0) return true;
  win_error::set_last_from_errno();
  return false;
}

bool file_delete(const char* name) {
  if (!name || !*name) {
    win_error::set_last(name ? win_error::file_not_found : win_error::invalid_parameter);
    return false;
  }
  if (::unlink(name) == 0) return true;
  if (errno == EISDIR) win_error::set_last(win_error::access_denied);
  else set_last_error_for_path(name);
  return false;
}

uint32_t set_last_error_for_path(const char* name) {
  int error = errno;
  if (error == ENOENT && name) {
    // Windows tells a missing folder on the way from a missing file.
    std::string folder(name);
    size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
      folder.resize(slash);
      struct stat info;
      if (::stat(folder.c_str(), &info) != 0) error = ENOTDIR;
    }
  }
  win_error::set_last(win_error::from_errno(error));
  return win_error::get_last();
}

}  // namespace platform
