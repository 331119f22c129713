// Settings storage over POSIX: the XDG configuration folder, whole-file
// reads, folder locks with flock, and replacement through the platform's
// whole-file save.
#include "Platform/settings_storage.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "Platform/file_save.h"
#include "Platform/user_folders.h"
#include "Platform/win_error.h"

namespace platform {

namespace {

std::mutex folder_override_lock;
std::string folder_override;
std::atomic<int> pending_write_faults{0};

std::string folder_of(const std::string& name) {
  size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return name.substr(0, slash);
}

// The file that a name finally stands for, so that replacing a symbolic
// link rewrites its target instead of replacing the link.
std::string resolve_target(const char* name) {
  char resolved[PATH_MAX];
  struct stat st{};
  if (lstat(name, &st) == 0 && S_ISLNK(st.st_mode) && realpath(name, resolved)) return resolved;
  return name;
}

// Writes the new text; an armed test fault stops it half-way, as a full
// disk would.
bool fill(file_save* save, const char* data, size_t size) {
  int faults = pending_write_faults.load();
  while (faults > 0 && !pending_write_faults.compare_exchange_weak(faults, faults - 1)) {
  }
  if (faults > 0) {
    save->write(data, size / 2);
    win_error::set_last(win_error::disk_full);
    return false;
  }
  return save->write(data, size);
}

}  // namespace

std::string with_slash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string user_config_folder() {
  {
    std::lock_guard<std::mutex> hold(folder_override_lock);
    if (!folder_override.empty()) return folder_override;
  }
  const char* xdg = getenv("XDG_CONFIG_HOME");
  // The XDG rules ignore a relative setting.
  if (xdg && xdg[0] == '/') return with_slash(xdg);
  return with_slash(home_folder()) + ".config/";
}

void set_user_config_folder(const char* folder) {
  std::lock_guard<std::mutex> hold(folder_override_lock);
  folder_override = (folder && folder[0]) ? with_slash(folder) : std::string();
}

bool create_folders(const std::string& path) {
  if (path.empty()) return true;
  // Most calls find the folder there: one look instead of a call per level.
  struct stat present{};
  if (stat(path.c_str(), &present) == 0 && S_ISDIR(present.st_mode)) return true;
  std::string partial;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    partial = path.substr(0, slash);
    start = slash + 1;
    if (partial.empty()) continue;
    if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
      win_error::set_last_from_errno();
      return false;
    }
  }
  struct stat st{};
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    win_error::set_last(win_error::path_not_found);
    return false;
  }
  return true;
}

bool read_whole_file(const char* name, std::string* text, size_t max_size) {
  text->clear();
  // Non-blocking, so that a FIFO without a writer is refused below instead
  // of waiting for one; a regular file reads the same either way.
  int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    struct stat st{};
    // A socket cannot be opened at all; it is refused like a folder.
    if (errno == ENXIO && stat(name, &st) == 0 && S_ISSOCK(st.st_mode)) win_error::set_last(win_error::access_denied);
    else win_error::set_last_from_errno();
    return false;
  }
  struct stat st{};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // A folder, a device or a pipe is no settings file.
    win_error::set_last(win_error::access_denied);
    close(fd);
    return false;
  }
  // Read into the text itself: the first read asks for the file's size and
  // a byte more, so getting less is the end and getting all of it means the
  // file grew meanwhile. A buffer of its own on the stack took pages of it
  // that nothing else of a run reaches.
  constexpr size_t STEP = 16384;
  const size_t limit = max_size < SIZE_MAX ? max_size + 1 : max_size;
  size_t want = std::min(static_cast<size_t>(st.st_size) + 1, limit);
  for (;;) {
    const size_t at = text->size();
    want = std::max<size_t>(want, 1);
    text->resize(at + want);
    const ssize_t n = read(fd, text->data() + at, want);
    const int read_error = errno;
    text->resize(at + static_cast<size_t>(n > 0 ? n : 0));
    if (n < 0 && read_error == EINTR) continue;
    if (n < 0) {
      errno = read_error;
      win_error::set_last_from_errno();
      close(fd);
      text->clear();
      return false;
    }
    if (n == 0) break;
    if (text->size() > max_size) {
      win_error::set_last(win_error::not_enough_memory);
      close(fd);
      text->clear();
      return false;
    }
    // A regular file that gave less than asked, and at least the size it
    // had, is at its end: the read that would find nothing is not made. (A
    // file that tells no size, as the system's own do, is read to its end.)
    if (static_cast<size_t>(n) < want && st.st_size > 0 && text->size() >= static_cast<size_t>(st.st_size)) break;
    // The end most often follows at once: a small read finds it; a file
    // that goes on is read in steps that double up to STEP.
    want = std::min(std::clamp<size_t>(text->size(), 512, STEP), limit - text->size());
  }
  close(fd);
  win_error::set_last(win_error::success);
  return true;
}

int append_open(const char* name) {
  if (!name) return -1;
  int descriptor;
  do descriptor = open(name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

bool append_bytes(int descriptor, const char* bytes, size_t length) {
  return write_whole(descriptor, bytes, length);
}

bool append_close(int descriptor) { return close(descriptor) == 0; }

settings_write_lock::settings_write_lock(const char* file_name) : descriptor(-1) {
  if (!file_name) return;
  std::string folder = folder_of(resolve_target(file_name));
  descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  // The lock guards writers against each other; a folder where it cannot be
  // had (some network file systems) is still written, unguarded.
  while (flock(descriptor, LOCK_EX) != 0 && errno == EINTR) {
  }
}

settings_write_lock::~settings_write_lock() {
  if (descriptor >= 0) close(descriptor);  // closing releases the lock
}

bool write_file_atomic(const char* name, const void* data, size_t size) {
  if (!name || !name[0] || (!data && size)) {
    win_error::set_last(win_error::invalid_parameter);
    return false;
  }
  file_save save;
  if (!save.begin(name)) {
    // A missing folder is a missing path, as Windows reports it.
    if (win_error::get_last() == win_error::file_not_found) win_error::set_last(win_error::path_not_found);
    return false;
  }
  if (!fill(&save, static_cast<const char*>(data), size) || !save.commit()) return false;
  win_error::set_last(win_error::success);
  return true;
}

void fail_next_atomic_writes(int count) { pending_write_faults.store(count < 0 ? 0 : count); }

}  // namespace platform
