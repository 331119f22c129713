// Whole-file saves over POSIX: what the name stands for is looked at with
// lstat, links are followed by hand, and only a regular (or missing) file is
// ever renamed over; devices and FIFOs are opened and written in place.
#include "Platform/file_save.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "Platform/file_handle.h"
#include "Platform/win_error.h"

namespace platform {

namespace {

constexpr int LINK_HOPS = 40;          // as many as the kernel follows
constexpr size_t TEMPORARY_BASE = 200;  // keeps the new file's name within NAME_MAX

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd)); }

std::string folder_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string base_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool fail(uint32_t code) {
  win_error::set_last(code);
  return false;
}

bool fail_from_errno() {
  win_error::set_last_from_errno();
  return false;
}

// What a name finally stands for: each symbolic link of the chain is read
// and followed, relative targets from the link's own folder. *exists is
// false for a missing name (or a dangling link), which a save creates.
bool resolve_links(const std::string& name, std::string* resolved, struct stat* info, bool* exists) {
  std::string path = name;
  for (int hop = 0; hop <= LINK_HOPS; ++hop) {
    if (::lstat(path.c_str(), info) != 0) {
      if (errno != ENOENT) {
        set_last_error_for_path(path.c_str());
        return false;
      }
      *resolved = path;
      *exists = false;
      return true;
    }
    if (!S_ISLNK(info->st_mode)) {
      *resolved = path;
      *exists = true;
      return true;
    }
    std::string target(size_t(info->st_size > 0 ? info->st_size : PATH_MAX) + 1, '\0');
    ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0) return fail_from_errno();
    if (size_t(length) >= target.size()) return fail(win_error::cant_resolve_filename);  // changed while read
    target.resize(size_t(length));
    path = (target[0] == '/') ? target : folder_of(path) + target;
  }
  return fail(win_error::cant_resolve_filename);
}

bool is_in_place_kind(mode_t mode) { return S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode); }

// A device or pipe has nothing to flush to a disk.
bool sync_failure_matters(int error) { return error != EINVAL && error != EROFS && error != ENOTSUP; }

}  // namespace

file_save::~file_save() { abandon(); }

HANDLE file_save::handle() const { return descriptor < 0 ? INVALID_HANDLE_VALUE : handle_of(descriptor); }

bool file_save::begin(const char* name) {
  abandon();
  if (!name || !*name) return fail(name ? win_error::file_not_found : win_error::invalid_parameter);
  struct stat info{};
  bool exists = false;
  if (!resolve_links(name, &final_name, &info, &exists)) return false;
  if (!exists) return open_beside(false, 0, 0, 0);
  if (is_in_place_kind(info.st_mode)) return open_in_place(info.st_mode);
  if (!S_ISREG(info.st_mode)) return fail(win_error::access_denied);  // a folder or a socket
  // A file the user may not write is not replaced, though its folder allows it.
  if (::faccessat(AT_FDCWD, final_name.c_str(), W_OK, AT_EACCESS) != 0) return fail_from_errno();
  return open_beside(true, info.st_mode, info.st_uid, info.st_gid);
}

bool file_save::open_in_place(uint32_t kind) {
  HANDLE opened_handle = file_open_without_waiting(final_name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (opened_handle == INVALID_HANDLE_VALUE) return false;
  int fd = static_cast<int>(reinterpret_cast<intptr_t>(opened_handle));
  struct stat opened{};
  if (::fstat(fd, &opened) != 0 || !is_in_place_kind(opened.st_mode)) {
    // The name was replaced between the look and the open.
    ::close(fd);
    return fail(win_error::sharing_violation);
  }
  if (S_ISFIFO(kind)) {
    // A reader that goes away must give the broken-pipe error, not end the
    // process: SIGPIPE is held on this thread for the save.
    sigset_t pipe_signal, previous, pending;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
    sigpending(&pending);
    pipe_signal_was_blocked = sigismember(&previous, SIGPIPE) == 1;
    pipe_signal_was_pending = sigismember(&pending, SIGPIPE) == 1;
    guards_broken_pipe = true;
  }
  descriptor = fd;
  temporary.clear();
  return true;
}

// The new file's name hides it (a leading dot) and names the process, so an
// interrupted save is recognisable beside the file it was for.
bool file_save::open_beside(bool replacing, uint32_t mode, uint32_t owner, uint32_t group) {
  static std::atomic<unsigned> counter{0};
  std::string folder = folder_of(final_name);
  std::string base = base_of(final_name).substr(0, TEMPORARY_BASE);
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%ld-%u.tmp", static_cast<long>(::getpid()), counter++);
    std::string name = folder + "." + base + suffix;
    int fd;
    // An old file's text stays private until its own mode is given back.
    do fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      set_last_error_for_path(name.c_str());
      final_name.clear();
      return false;
    }
    if (replacing) {
      // The owner where this user may give it (root may); then the mode,
      // which a change of owner could have cut.
      if ((owner != ::geteuid() || group != ::getegid()) && ::fchown(fd, owner, group) != 0)
        (void)::fchown(fd, uid_t(-1), group);
      ::fchmod(fd, mode & 07777);
    }
    descriptor = fd;
    temporary = name;
    return true;
  }
  final_name.clear();
  return fail(win_error::file_exists);
}

bool file_save::write(const void* data, size_t size) {
  if (descriptor < 0) return fail(win_error::invalid_handle);
  if (size && !data) return fail(win_error::invalid_parameter);
  int64_t written = file_write(handle(), data, size);
  if (written < 0) return false;
  // A device that takes nothing more is full.
  if (size_t(written) != size) return fail(win_error::disk_full);
  return true;
}

bool file_save::commit() {
  if (descriptor < 0) return fail(win_error::invalid_handle);
  int fd = descriptor;
  descriptor = -1;
  uint32_t error = 0;
  if (::fsync(fd) != 0 && sync_failure_matters(errno)) error = win_error::from_errno(errno);
  if (::close(fd) != 0 && error == 0) error = win_error::from_errno(errno);
  if (error == 0 && !temporary.empty()) {
    // Only a regular or missing file is renamed over, also when the name
    // changed while the new file was written.
    struct stat now{};
    if (::lstat(final_name.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) error = win_error::access_denied;
    else if (::rename(temporary.c_str(), final_name.c_str()) != 0) error = win_error::from_errno(errno);
    else {
      temporary.clear();
      if (!flush_folder_of(final_name.c_str())) error = win_error::get_last();
    }
  }
  if (error != 0) {
    abandon();
    return fail(error);
  }
  release_signal_guard();
  temporary.clear();
  return true;
}

void file_save::abandon() {
  uint32_t kept = win_error::get_last();
  if (descriptor >= 0) ::close(descriptor);
  descriptor = -1;
  if (!temporary.empty()) ::unlink(temporary.c_str());
  temporary.clear();
  release_signal_guard();
  win_error::set_last(kept);
}

void file_save::release_signal_guard() {
  if (!guards_broken_pipe) return;
  guards_broken_pipe = false;
  sigset_t pipe_signal, pending;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  sigpending(&pending);
  if (!pipe_signal_was_pending && sigismember(&pending, SIGPIPE) == 1) {
    // Take back the signal that a broken pipe raised during the save.
    struct timespec now = {0, 0};
    while (sigtimedwait(&pipe_signal, nullptr, &now) < 0 && errno == EINTR) {
    }
  }
  if (!pipe_signal_was_blocked) pthread_sigmask(SIG_UNBLOCK, &pipe_signal, nullptr);
}

bool flush_folder_of(const char* name) {
  std::string folder = folder_of(name ? name : "");
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;
  bool flushed = ::fsync(fd) == 0 || !sync_failure_matters(errno);
  if (!flushed) win_error::set_last_from_errno();
  ::close(fd);
  return flushed;
}

bool save_whole_file(const char* name, const void* data, size_t size) {
  file_save save;
  return save.begin(name) && save.write(data, size) && save.commit();
}

}  // namespace platform
