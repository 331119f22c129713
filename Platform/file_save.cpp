// Whole-file saves over POSIX: what the name stands for is looked at with
// lstat, links are followed by hand, and only a regular (or missing) file is
// ever renamed over; devices and FIFOs are opened and written in place.
#include "Platform/file_save.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "Platform/file_handle.h"
#include "Platform/win_error.h"

namespace platform {

namespace {

constexpr int LINK_HOPS = 40;          // as many as the kernel follows
constexpr size_t TEMPORARY_BASE = 200;  // keeps the new file's name within NAME_MAX
constexpr int NAME_ATTEMPTS = 100;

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

// ---- The descriptors of saves in progress ----
// Every save's descriptor is known here, so that file_write can note a
// failed write (and the test seam can make one), and so that the handles of
// handle-shaped saves find their save again at close.

// What is known of one save's descriptor while it is written.
struct save_progress {
  bool failed = false;             // a write failed
  bool starts_write_back = false;  // a new regular file, whose blocks go to the disk as they come
  uint64_t unstarted = 0;          // bytes written since its write-back was last started
  uint64_t started_to = 0;         // the write-back was started for the bytes before this
};

struct save_registry {
  std::mutex guard;
  std::unordered_map<int, save_progress> saves;                    // by descriptor
  std::unordered_map<int, std::unique_ptr<file_save>> handle_saves;  // owned by their handle
};

save_registry& registry() {
  static save_registry* saves = new save_registry;  // outlives every static file_save
  return *saves;
}

std::atomic<int> writes_until_fault{0};
// How many descriptors are registered: writes outside any save look at the
// registry only while one is open.
std::atomic<int> saves_open{0};

// Once this many bytes went into a new file since its write-back was last
// started, the disk is given them while the next ones are copied in, so the
// flush at commit waits only for the last of them. A smaller file waits for
// the flush alone.
constexpr uint64_t WRITE_BACK_STEP = uint64_t(4) << 20;

// Starts the disk writing a range of the file's dirty pages and returns at
// once. Only a start: the flush at commit still waits for every page and
// reports what failed, so nothing here can fail the save.
void start_write_back(int fd, uint64_t from, uint64_t length) {
  (void)::sync_file_range(fd, off_t(from), off_t(length), SYNC_FILE_RANGE_WRITE);
}

// The batch of this thread (batched_flushes): a folder of each file system
// its saves wrote, flushed when the batch ends.
struct flush_batch {
  int depth = 0;
  std::unordered_map<uint64_t, std::string> folders;  // device: a folder on it
};
thread_local flush_batch batch;

bool in_batch() { return batch.depth > 0; }

// The depth of this thread's unflushed_new_files scopes.
thread_local int unflushed_new_depth = 0;

// While a group of saves is put in place (grouped_saves): the folders its
// files went to, each flushed once after the last rename.
thread_local std::vector<std::string>* grouped_folder_notes = nullptr;

std::atomic<unsigned> flushes_made{0};

// fsync of a save's file or folder, counted for the tests.
int counted_fsync(int fd) {
  ++flushes_made;
  return ::fsync(fd);
}

void note_for_batch(const std::string& file) {
  std::string folder = folder_of(file);
  if (folder.empty()) folder = ".";
  struct stat info{};
  if (::stat(folder.c_str(), &info) == 0) batch.folders.emplace(uint64_t(info.st_dev), folder);
}

void register_descriptor(int fd, bool new_regular_file) {
  std::lock_guard<std::mutex> hold(registry().guard);
  auto [at, made] = registry().saves.try_emplace(fd);
  if (made) saves_open.fetch_add(1);
  at->second = save_progress{};
  at->second.starts_write_back = new_regular_file;
}

// Forgets the descriptor; answers whether a write into it failed.
bool forget_descriptor(int fd) {
  std::lock_guard<std::mutex> hold(registry().guard);
  auto found = registry().saves.find(fd);
  if (found == registry().saves.end()) return false;
  bool failed = found->second.failed;
  registry().saves.erase(found);
  saves_open.fetch_sub(1);
  return failed;
}

bool descriptor_failed(int fd) {
  std::lock_guard<std::mutex> hold(registry().guard);
  auto found = registry().saves.find(fd);
  return found != registry().saves.end() && found->second.failed;
}

std::unique_ptr<file_save> take_handle_save(int fd) {
  std::lock_guard<std::mutex> hold(registry().guard);
  auto found = registry().handle_saves.find(fd);
  if (found == registry().handle_saves.end()) return nullptr;
  std::unique_ptr<file_save> save = std::move(found->second);
  registry().handle_saves.erase(found);
  return save;
}

// ---- The storage of replaced files ----
// A file's blocks and pages are given back when the last reference to it
// goes, and the file system may wait for the disk there (a discard of every
// block freed). A save that replaces a large file holds it across the
// rename and lets this thread drop it, so that the save answers once the
// new file is in place and the old one's storage is given back behind it.

constexpr off_t RELEASE_APART_SIZE = off_t(1) << 20;  // smaller files are freed at once
constexpr size_t RELEASES_WAITING_MAX = 64;           // beyond this the saver closes them itself

struct release_queue {
  std::mutex guard;
  std::condition_variable ready;
  std::condition_variable drained;  // nothing waiting, nothing being closed
  std::deque<int> waiting;          // closed in this order, each by the thread
  bool closing = false;
  bool started = false;
  bool held = false;  // for tests: the thread closes nothing
};

// Never destroyed: the thread waits on it until the process ends.
release_queue* current_releases = new release_queue;

release_queue& releases() { return *current_releases; }

// A child made by fork has no such thread: it starts with an empty queue of
// its own (and closes its copies of what was waiting), and the queue is
// never copied while the thread holds it.
void hold_releases_for_fork() { current_releases->guard.lock(); }
void let_releases_go_after_fork() { current_releases->guard.unlock(); }
// The queue inherited stays locked and is never used again; it is kept
// where it can be found, as the first one is, rather than left unreachable.
release_queue* volatile inherited_releases = nullptr;  // (volatile: written only, yet kept)
void fresh_releases_in_child() {
  release_queue* inherited = current_releases;
  for (int fd : inherited->waiting) ::close(fd);
  inherited_releases = inherited;
  current_releases = new release_queue;
}

void close_released_files() {
  release_queue& queue = releases();
  for (;;) {
    std::unique_lock<std::mutex> hold(queue.guard);
    queue.ready.wait(hold, [&] { return !queue.waiting.empty() && !queue.held; });
    int fd = queue.waiting.front();
    queue.waiting.pop_front();
    queue.closing = true;
    hold.unlock();
    ::close(fd);
    hold.lock();
    queue.closing = false;
    if (queue.waiting.empty()) queue.drained.notify_all();
  }
}

// Holds the file about to be replaced when it is large and has no other
// name; -1 when it is not worth holding (or is no longer what was seen).
int hold_old_file(const std::string& name, const struct stat& seen) {
  if (!S_ISREG(seen.st_mode) || seen.st_size < RELEASE_APART_SIZE || seen.st_nlink != 1) return -1;
  int fd = ::open(name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat held{};
  if (::fstat(fd, &held) != 0 || held.st_dev != seen.st_dev || held.st_ino != seen.st_ino) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The held old file, closed at once unless it is handed to the thread.
struct held_old_file {
  int fd = -1;
  ~held_old_file() {
    if (fd >= 0) ::close(fd);
  }
};

// ---- Names ----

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

std::atomic<unsigned> names_made{0};

// A hidden name beside `path` that names the process, so that a save
// interrupted before its rename is recognisable afterwards.
std::string unique_name_beside(const std::string& path, const char* kind) {
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".%ld-%u.%s", static_cast<long>(::getpid()), names_made++, kind);
  return folder_of(path) + "." + base_of(path).substr(0, TEMPORARY_BASE) + suffix;
}

// After a name that was taken, the next tries leave the numbers near it:
// names made ahead (planted links among them) are passed in one step.
void skip_taken_names() {
  static thread_local uint32_t state = uint32_t(::getpid()) * 2654435761u ^ uint32_t(::time(nullptr));
  state = state * 1103515245u + 12345u;
  names_made += 1000 + (state >> 12) % 100000;
}

int open_new_file(const std::string& name, int flags, mode_t mode) {
  int fd;
  do fd = ::open(name.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// Copies the bytes of `from` (from its start) to `to` (at its start) and
// cuts `to` after them.
bool copy_descriptor(int from, int to) {
  char block[65536];
  off_t at = 0;
  for (;;) {
    ssize_t got = ::pread(from, block, sizeof block, at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    if (::lseek(to, at, SEEK_SET) < 0 || !write_whole(to, block, size_t(got))) return false;
    at += got;
  }
  return ::ftruncate(to, at) == 0;
}

// Where the file system mounts something on the file itself, a rename can
// never replace it.
bool rename_cannot_replace(int error) { return error == EXDEV || error == EBUSY; }

}  // namespace

file_save::~file_save() { abandon(); }

HANDLE file_save::handle() const { return descriptor < 0 ? INVALID_HANDLE_VALUE : handle_of(descriptor); }

void file_save::set_descriptor(int fd, bool new_regular_file) {
  descriptor = fd;
  register_descriptor(fd, new_regular_file);
}

bool file_save::begin(const char* name, uint32_t new_file_mode) {
  abandon();
  backup_name.clear();
  backup_waiting.clear();
  existed = false;
  if (!name || !*name) return fail(name ? win_error::file_not_found : win_error::invalid_parameter);
  struct stat info{};
  bool exists = false;
  if (!resolve_links(name, &final_name, &info, &exists)) return false;
  if (!exists) return open_beside(false, new_file_mode & 0777, 0, 0);
  if (is_in_place_kind(info.st_mode)) return open_in_place(info.st_mode);
  if (!S_ISREG(info.st_mode)) return fail(win_error::access_denied);  // a folder or a socket
  // A file the user may not write is not replaced, though its folder allows it.
  if (::faccessat(AT_FDCWD, final_name.c_str(), W_OK, AT_EACCESS) != 0) return fail_from_errno();
  existed = true;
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
  set_descriptor(fd, false);
  temporary.clear();
  unnamed = false;
  return true;
}

// The new file is made without a name (O_TMPFILE) where the file system
// allows it, so that a kill leaves nothing behind; it gets its name only at
// commit, just before the rename.
bool file_save::open_beside(bool replacing, uint32_t mode, uint32_t owner, uint32_t group) {
  std::string folder = folder_of(final_name);
  int fd;
  // An old file's text stays private until its own mode is given back.
  const mode_t first_mode = replacing ? 0600 : mode_t(mode);
  do fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, first_mode);
  while (fd < 0 && errno == EINTR);
  if (fd >= 0) {
    unnamed = true;
    temporary.clear();
  } else if (!open_named_beside(first_mode)) {
    final_name.clear();
    return false;
  } else {
    fd = descriptor;
  }
  if (replacing) {
    // The owner where this user may give it (root may); then the mode,
    // which a change of owner could have cut.
    if ((owner != ::geteuid() || group != ::getegid()) && ::fchown(fd, owner, group) != 0)
      (void)::fchown(fd, uid_t(-1), group);
    ::fchmod(fd, mode & 07777);
  }
  if (descriptor != fd) set_descriptor(fd, true);
  return true;
}

bool file_save::open_named_beside(uint32_t mode) {
  for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
    std::string name = unique_name_beside(final_name, "tmp");
    int fd = open_new_file(name, O_RDWR, mode_t(mode));
    if (fd < 0 && (errno == EEXIST || errno == ELOOP)) {  // taken, a planted link too
      skip_taken_names();
      continue;
    }
    if (fd < 0) {
      set_last_error_for_path(name.c_str());
      return false;
    }
    set_descriptor(fd, true);
    temporary = name;
    unnamed = false;
    return true;
  }
  return fail(win_error::file_exists);
}

// Links the unnamed new file under a unique name beside its target; a name
// that is taken (by anything, a planted link included) is never touched.
bool file_save::name_unnamed_file() {
  for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
    std::string name = unique_name_beside(final_name, "tmp");
    if (link_unnamed_file_as(name)) {
      temporary = name;
      unnamed = false;
      return true;
    }
    if (errno != EEXIST) return fail_from_errno();
    skip_taken_names();
  }
  return fail(win_error::file_exists);
}

// Gives the unnamed new file `name`; false with errno (EEXIST for a name
// that is taken, which is never touched).
bool file_save::link_unnamed_file_as(const std::string& name) const {
  char from[64];
  std::snprintf(from, sizeof from, "/proc/self/fd/%d", descriptor);
  int linked = ::linkat(AT_FDCWD, from, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
  if (linked != 0 && errno == ENOENT && ::access("/proc/self/fd", X_OK) != 0)
    linked = ::linkat(descriptor, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);  // no /proc mounted
  return linked == 0;
}

bool file_save::write(const void* data, size_t size) {
  if (descriptor < 0) return fail(win_error::invalid_handle);
  if (size && !data) return fail(win_error::invalid_parameter);
  int64_t written = file_write(handle(), data, size);
  if (written < 0) return false;
  // A device that takes nothing more is full.
  if (size_t(written) != size) {
    save_note_failed_write(descriptor);
    return fail(win_error::disk_full);
  }
  return true;
}

bool file_save::hold_share(const file_open_request& request) {
  if (descriptor < 0) return fail(win_error::invalid_handle);
  // A new file without a name has no other opens to meet.
  if (unnamed) return file_record_share(handle(), request);
  return file_hold_share(handle(), request);
}

bool file_save::share_with(const file_open_request& request) {
  if (descriptor < 0) return fail(win_error::invalid_handle);
  if (in_place()) return true;  // a device or pipe keeps no share rules
  // A name that stood for nothing when the save began has no old file to
  // share with; a file made there meanwhile is dealt with when the new one
  // is named, as one made after this point always was.
  const bool nothing_there = unnamed && !existed;
  if (!nothing_there && old_file_holder == INVALID_HANDLE_VALUE &&
      !file_hold_share_of(final_name.c_str(), request, &old_file_holder))
    return false;
  return hold_share(request);
}

bool file_save::keep_backup(const char* backup) {
  if (!backup || !*backup) return fail(win_error::invalid_parameter);
  if (descriptor < 0) return fail(win_error::invalid_handle);
  if (!existed || in_place()) return true;  // nothing to keep, or nothing replaced
  // A save its group will put in place keeps the backup then, just before
  // the old file is replaced (see grouped_saves).
  if (goes_to_group()) {
    backup_waiting = backup;
    return true;
  }
  return make_backup(backup);
}

bool file_save::make_backup(const std::string& backup_text) {
  const char* backup = backup_text.c_str();
  int old_file;
  do old_file = ::open(final_name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  while (old_file < 0 && errno == EINTR);
  if (old_file < 0) return errno == ENOENT ? true : fail_from_errno();
  struct stat info{};
  if (::fstat(old_file, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(old_file);
    return fail(win_error::sharing_violation);  // replaced since begin
  }
  std::string kept;
  bool made = false;
  uint32_t error = 0;
  for (int attempt = 0; attempt < NAME_ATTEMPTS && !made && error == 0; ++attempt) {
    kept = unique_name_beside(backup, "bak");
    char from[64];
    std::snprintf(from, sizeof from, "/proc/self/fd/%d", old_file);
    if (::linkat(AT_FDCWD, from, AT_FDCWD, kept.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      made = true;
      break;
    }
    if (errno == EEXIST) {
      skip_taken_names();
      continue;
    }
    // Another file system, or one without hard links: a copy of the bytes.
    int copy = open_new_file(kept, O_RDWR, 0600);
    if (copy < 0 && errno == EEXIST) {
      skip_taken_names();
      continue;
    }
    if (copy < 0) {
      error = win_error::from_errno(errno);
      break;
    }
    bool copied = copy_descriptor(old_file, copy) && (::fsync(copy) == 0 || !sync_failure_matters(errno));
    if (!copied) error = win_error::from_errno(errno);
    ::fchmod(copy, info.st_mode & 07777);
    ::close(copy);
    if (!copied) ::unlink(kept.c_str());
    made = copied;
  }
  ::close(old_file);
  if (!made) return fail(error ? error : win_error::file_exists);
  // Only the backup's own name is replaced: a link there is replaced as a
  // link, its target untouched.
  if (::rename(kept.c_str(), backup) != 0) {
    error = win_error::from_errno(errno);
    ::unlink(kept.c_str());
    return fail(error);
  }
  backup_name = backup;
  return true;
}

bool file_save::commit() {
  HANDLE kept = commit_keeping_open();
  if (kept == INVALID_HANDLE_VALUE) return false;
  int fd = descriptor_of(kept);
  if (::close(fd) != 0 && errno != EINTR) return fail_from_errno();
  return true;
}

HANDLE file_save::commit_keeping_open() {
  if (descriptor < 0) {
    fail(win_error::invalid_handle);
    return INVALID_HANDLE_VALUE;
  }
  uint32_t error = 0;
  if (descriptor_failed(descriptor)) error = win_error::disk_full;
  if (error == 0 && hand_to_group()) {
    int fd = descriptor;
    forget_descriptor(fd);
    descriptor = -1;
    release_signal_guard();
    return handle_of(fd);
  }
  // A backup left for a group that did not take the save is kept now.
  if (error == 0 && !backup_waiting.empty()) {
    const std::string backup = std::move(backup_waiting);
    backup_waiting.clear();
    if (!make_backup(backup)) error = win_error::get_last();
  }
  // A new file in an unflushed scope is flushed only if it turns out to
  // replace a file after all (put_in_place).
  flush_skipped = in_batch() || (unflushed_new_depth > 0 && !existed);
  if (error == 0 && !flush_skipped && counted_fsync(descriptor) != 0 && sync_failure_matters(errno))
    error = win_error::from_errno(errno);
  if (error == 0 && (unnamed || !temporary.empty())) put_in_place(&error);
  if (error != 0) {
    abandon();
    fail(error);
    return INVALID_HANDLE_VALUE;
  }
  int fd = descriptor;
  forget_descriptor(fd);
  descriptor = -1;
  release_old_file();
  release_signal_guard();
  temporary.clear();
  unnamed = false;
  return handle_of(fd);
}

// Names the new file and renames it over the old one. Only a regular or
// missing file is renamed over, also when the name changed while the new
// file was written; a name that another process took meanwhile for
// something else is left to it.
bool file_save::put_in_place(uint32_t* error) {
  // A name that stood for nothing takes the new file by one link, which
  // never follows or replaces what another writer put there meanwhile;
  // then the name is looked at as for any other file.
  if (unnamed && !existed && link_unnamed_file_as(final_name)) {
    unnamed = false;
    return flush_placed_file(error);
  }
  struct stat now{};
  bool present = ::lstat(final_name.c_str(), &now) == 0;
  if (present && !S_ISREG(now.st_mode)) {
    *error = win_error::sharing_violation;
    return false;
  }
  if (unnamed && !name_unnamed_file()) {
    *error = win_error::get_last();
    return false;
  }
  held_old_file old_file;
  if (present && existed) old_file.fd = hold_old_file(final_name, now);
  // A file is replaced after all: it is flushed first, as every replacement.
  if (present && flush_skipped && !in_batch() && counted_fsync(descriptor) != 0 && sync_failure_matters(errno)) {
    *error = win_error::from_errno(errno);
    return false;
  }
  if (present) flush_skipped = in_batch();
  // A name that stood for nothing is not taken from a file made meanwhile
  // by another writer unless that is an ordinary file too.
  unsigned how = existed ? 0 : RENAME_NOREPLACE;
  int renamed = ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, final_name.c_str(), how);
  if (renamed != 0 && errno == EEXIST && how == RENAME_NOREPLACE) {
    if (::lstat(final_name.c_str(), &now) == 0 && S_ISREG(now.st_mode))
      renamed = ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, final_name.c_str(), 0);
    else
      errno = EBUSY, *error = win_error::sharing_violation;
  }
  if (renamed != 0 && errno == EINVAL && how == RENAME_NOREPLACE)  // a file system without the flag
    renamed = ::rename(temporary.c_str(), final_name.c_str());
  if (renamed != 0) {
    int cause = errno;
    if (*error != 0) return false;
    if (rename_cannot_replace(cause) && !backup_name.empty()) return write_over_old_file(error);
    *error = win_error::from_errno(cause);
    return false;
  }
  temporary.clear();
  const bool flushed = flush_placed_file(error);
  if (old_file.fd >= 0) {
    close_apart(old_file.fd);
    old_file.fd = -1;
    // The share holder of the old file goes after it, so that the last
    // reference is dropped by the thread, not here.
    if (old_file_holder != INVALID_HANDLE_VALUE) close_apart(descriptor_of(old_file_holder));
    old_file_holder = INVALID_HANDLE_VALUE;
  }
  return flushed;
}

// The folder of a file just put in place: flushed now, noted for the
// batch, or left to the kernel for a new file in an unflushed scope.
bool file_save::flush_placed_file(uint32_t* error) {
  if (grouped_folder_notes != nullptr) {
    grouped_folder_notes->push_back(folder_of(final_name));
    return true;
  }
  if (in_batch()) {
    note_for_batch(final_name);
    return true;
  }
  if (flush_skipped) return true;
  if (!flush_folder_of(final_name.c_str())) {
    *error = win_error::get_last();
    return false;
  }
  return true;
}

// The old file cannot be replaced by a rename, and a copy of it is kept as
// the backup: the new bytes are written over it in place.
bool file_save::write_over_old_file(uint32_t* error) {
  struct stat old_info{}, backup_info{};
  if (::stat(final_name.c_str(), &old_info) != 0 || ::stat(backup_name.c_str(), &backup_info) != 0 ||
      (old_info.st_dev == backup_info.st_dev && old_info.st_ino == backup_info.st_ino)) {
    *error = win_error::not_same_device;  // the backup is no copy of its own
    return false;
  }
  int old_file;
  do old_file = ::open(final_name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  while (old_file < 0 && errno == EINTR);
  if (old_file < 0) {
    *error = win_error::from_errno(errno);
    return false;
  }
  bool written = copy_descriptor(descriptor, old_file) && (::fsync(old_file) == 0 || !sync_failure_matters(errno));
  if (!written) *error = win_error::from_errno(errno);
  ::close(old_file);
  if (!written) return false;
  ::unlink(temporary.c_str());
  temporary.clear();
  return true;
}

void file_save::abandon() {
  uint32_t kept = win_error::get_last();
  if (descriptor >= 0) {
    forget_descriptor(descriptor);
    ::close(descriptor);
  }
  descriptor = -1;
  if (!temporary.empty()) ::unlink(temporary.c_str());
  temporary.clear();
  unnamed = false;
  release_old_file();
  release_signal_guard();
  win_error::set_last(kept);
}

void file_save::release_old_file() {
  if (old_file_holder != INVALID_HANDLE_VALUE) ::close(descriptor_of(old_file_holder));
  old_file_holder = INVALID_HANDLE_VALUE;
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

void close_apart(int descriptor) {
  if (descriptor < 0) return;
  release_queue& queue = releases();
  {
    std::lock_guard<std::mutex> hold(queue.guard);
    if (!queue.started) {
      static const int fork_handlers =
          pthread_atfork(hold_releases_for_fork, let_releases_go_after_fork, fresh_releases_in_child);
      (void)fork_handlers;
      try {
        std::thread(close_released_files).detach();
        queue.started = true;
      } catch (const std::system_error&) {
        // No thread to be had: the saver closes its files itself.
      }
    }
    if (queue.started && queue.waiting.size() < RELEASES_WAITING_MAX) {
      queue.waiting.push_back(descriptor);
      queue.ready.notify_one();
      return;
    }
  }
  ::close(descriptor);
}

bool wait_for_released_storage() {
  release_queue& queue = releases();
  std::unique_lock<std::mutex> hold(queue.guard);
  if (queue.waiting.empty() && !queue.closing) return false;
  queue.drained.wait_for(hold, std::chrono::seconds(10), [&] { return queue.waiting.empty() && !queue.closing; });
  return true;
}

void hold_late_closes(bool held) {
  release_queue& queue = releases();
  std::lock_guard<std::mutex> hold(queue.guard);
  queue.held = held;
  queue.ready.notify_all();
}

bool file_close_apart(HANDLE handle) {
  int fd = descriptor_of(handle);
  if (fd < 0) return false;
  bool committed = false;
  if (save_close(handle, &committed)) return committed;  // a save is put in place here and now
  close_apart(fd);
  return true;
}

bool flush_folder_of(const char* name) {
  std::string folder = folder_of(name ? name : "");
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;
  bool flushed = counted_fsync(fd) == 0 || !sync_failure_matters(errno);
  if (!flushed) win_error::set_last_from_errno();
  ::close(fd);
  return flushed;
}

batched_flushes::batched_flushes() { ++batch.depth; }

batched_flushes::~batched_flushes() {
  if (--batch.depth > 0) return;
  for (const auto& [device, folder] : batch.folders) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) continue;
    ::syncfs(fd);
    ::close(fd);
  }
  batch.folders.clear();
}

unflushed_new_files::unflushed_new_files() { ++unflushed_new_depth; }
unflushed_new_files::~unflushed_new_files() { --unflushed_new_depth; }

// ---- Grouped saves ----

struct grouped_saves::held_save {
  std::unique_ptr<file_save> save;
  uint64_t device = 0, inode = 0;  // the file it replaces (0: none)
};

namespace {
thread_local grouped_saves* innermost_group = nullptr;
}  // namespace

// Hands a save that is ready to be put in place to this thread's group: the
// group keeps a descriptor of its own of the new file (the caller's stays
// open for it) and everything the rename needs; the disk starts writing the
// file now and is waited for when the group is put in place.
bool file_save::goes_to_group() const {
  return innermost_group != nullptr && !in_batch() && unflushed_new_depth == 0 && (unnamed || !temporary.empty());
}

bool file_save::hand_to_group() {
  grouped_saves* group = innermost_group;
  if (!goes_to_group()) return false;
  int kept = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  if (kept < 0) return false;
  uint64_t device = 0, inode = 0;
  struct stat old{};
  if (existed && ::stat(final_name.c_str(), &old) == 0) {
    device = uint64_t(old.st_dev);
    inode = uint64_t(old.st_ino);
  }
  auto later = std::make_unique<file_save>();
  later->descriptor = kept;
  later->final_name = final_name;
  later->temporary = temporary;
  later->backup_name = backup_name;
  later->backup_waiting = std::move(backup_waiting);
  backup_waiting.clear();
  later->unnamed = unnamed;
  later->existed = existed;
  later->old_file_holder = old_file_holder;
  old_file_holder = INVALID_HANDLE_VALUE;
  start_write_back(descriptor, 0, 0);
  temporary.clear();
  unnamed = false;
  group->take(std::move(later), device, inode);
  return true;
}

// The thread of a group of saves: it puts the full groups handed to it in
// place one after another, in the order they came, while the saver writes
// the next; at most two wait for it, so that a thread kept off the processor
// for a while does not stop the saver at once. What it is to put in place
// is known by name and file from the hand-over on, so holds() can answer
// for it.
struct grouped_saves::placing {
  struct known_file {
    std::string name;
    uint64_t device = 0, inode = 0;
  };
  static constexpr size_t HANDED_AT_MOST = 2;
  std::mutex guard;
  std::condition_variable wake;  // a group handed over, or the end
  std::condition_variable done;  // a group handed over is in place
  std::deque<std::vector<held_save>> waiting;   // handed, not yet taken by the thread
  std::deque<std::vector<known_file>> known;    // the files of each group not yet in place
  std::vector<failure> failed;  // the groups' failures, taken by the saver
  size_t handed = 0;            // groups handed and not yet in place
  bool ending = false;
  std::thread thread;
};

namespace {
std::atomic<bool> group_placing_held{false};
}  // namespace

void hold_group_placing(bool held) { group_placing_held.store(held); }

// Puts a group of held saves in place (see grouped_saves): every file
// flushed, then each renamed over its old one, then each folder flushed
// once. Files that fail keep their old versions and are added to `failed`.
void grouped_saves::place_group(std::vector<held_save>& group, std::vector<failure>& failed) {
  const uint32_t kept_error = win_error::get_last();
  // Every file is flushed first: the first flush commits the file system's
  // journal for the whole group, the others find their part done.
  std::vector<bool> flushed(group.size(), false);
  for (size_t i = 0; i < group.size(); ++i) {
    file_save& save = *group[i].save;
    if (counted_fsync(save.descriptor) != 0 && sync_failure_matters(errno)) {
      failed.push_back(failure{save.final_name, win_error::from_errno(errno)});
      save.abandon();
      continue;
    }
    flushed[i] = true;
  }
  // Then each takes its name, and its folder is noted.
  std::vector<std::string> folders;
  std::vector<std::pair<std::string, std::string>> placed;  // file, folder
  std::vector<std::string>* outer_notes = grouped_folder_notes;
  grouped_folder_notes = &folders;
  for (size_t i = 0; i < group.size(); ++i) {
    if (!flushed[i]) continue;
    file_save& save = *group[i].save;
    save.flush_skipped = false;
    uint32_t error = 0;
    const size_t noted = folders.size();
    // The backup first, of the old file as it is now; without it the old
    // file is not replaced.
    if (!save.backup_waiting.empty() && !save.make_backup(save.backup_waiting)) {
      failed.push_back(failure{save.final_name, win_error::get_last()});
      save.abandon();
      continue;
    }
    save.backup_waiting.clear();
    if (!save.put_in_place(&error)) {
      failed.push_back(failure{save.final_name, error != 0 ? error : win_error::get_last()});
      save.abandon();
      continue;
    }
    placed.emplace_back(save.final_name, folders.size() > noted ? folders.back() : std::string());
    const int fd = save.descriptor;
    save.descriptor = -1;
    save.temporary.clear();
    save.unnamed = false;
    save.release_old_file();
    ::close(fd);
  }
  grouped_folder_notes = outer_notes;
  // Each folder is flushed once; a folder that fails names its files.
  std::vector<std::string> done;
  for (const auto& [file, folder] : placed) {
    bool seen = false;
    for (const std::string& held : done) seen = seen || held == folder;
    if (seen) continue;
    done.push_back(folder);
    if (flush_folder_of(folder.empty() ? "./" : folder.c_str())) continue;
    const uint32_t error = win_error::get_last();
    for (const auto& [other, other_folder] : placed)
      if (other_folder == folder) failed.push_back(failure{other, error});
  }
  group.clear();
  win_error::set_last(kept_error);
}

grouped_saves::grouped_saves(size_t files_per_group)
    : limit(files_per_group > 0 ? files_per_group : 1), outer(innermost_group) {
  innermost_group = this;
}

grouped_saves::~grouped_saves() {
  put_in_place();
  if (thread_side != nullptr && thread_side->thread.joinable()) {
    {
      std::lock_guard<std::mutex> hold(thread_side->guard);
      thread_side->ending = true;
    }
    thread_side->wake.notify_all();
    thread_side->thread.join();
  }
  innermost_group = outer;
}

grouped_saves* grouped_saves::active() { return innermost_group; }

size_t grouped_saves::held() const { return saves.size(); }

void grouped_saves::take(std::unique_ptr<file_save> save, uint64_t device, uint64_t inode) {
  saves.push_back(held_save{std::move(save), device, inode});
  if (saves.size() < limit) return;
  if (!hand_to_thread()) put_in_place();
}

// Hands the held saves to the group's thread, once it has put the group
// before them in place; false (nothing handed) when no thread can be made.
bool grouped_saves::hand_to_thread() {
  if (thread_side == nullptr) {
    auto made = std::make_unique<placing>();
    placing* side = made.get();
    try {
      made->thread = std::thread([side] {
        std::unique_lock<std::mutex> hold(side->guard);
        for (;;) {
          side->wake.wait(hold, [side] { return !side->waiting.empty() || side->ending; });
          if (side->waiting.empty()) return;
          std::vector<held_save> group = std::move(side->waiting.front());
          side->waiting.pop_front();
          hold.unlock();
          while (group_placing_held.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          std::vector<failure> group_failures;
          place_group(group, group_failures);
          hold.lock();
          side->failed.insert(side->failed.end(), group_failures.begin(), group_failures.end());
          side->known.pop_front();
          --side->handed;
          side->done.notify_all();
        }
      });
    } catch (const std::system_error&) {
      return false;
    }
    thread_side = std::move(made);
  }
  std::vector<placing::known_file> known;
  known.reserve(saves.size());
  for (const held_save& held : saves) known.push_back(placing::known_file{held.save->final_name, held.device, held.inode});
  {
    std::unique_lock<std::mutex> hold(thread_side->guard);
    thread_side->done.wait(hold, [this] { return thread_side->handed < placing::HANDED_AT_MOST; });
    thread_side->waiting.push_back(std::move(saves));
    thread_side->known.push_back(std::move(known));
    ++thread_side->handed;
  }
  thread_side->wake.notify_all();
  saves.clear();
  return true;
}

// Waits until every group handed to the thread is in place and takes their
// failures.
void grouped_saves::wait_for_thread() {
  if (thread_side == nullptr) return;
  std::unique_lock<std::mutex> hold(thread_side->guard);
  thread_side->done.wait(hold, [this] { return thread_side->handed == 0; });
  failed.insert(failed.end(), thread_side->failed.begin(), thread_side->failed.end());
  thread_side->failed.clear();
}

bool grouped_saves::holds(const char* name) const {
  if (name == nullptr || *name == 0) return false;
  bool handed = false;
  if (thread_side != nullptr) {
    std::lock_guard<std::mutex> hold(thread_side->guard);
    handed = thread_side->handed > 0;
  }
  if (saves.empty() && !handed) return false;
  struct stat info{};
  const bool known = ::stat(name, &info) == 0;
  const auto same = [&](const std::string& file, uint64_t device, uint64_t inode) {
    return file == name ||
           (known && inode != 0 && uint64_t(info.st_dev) == device && uint64_t(info.st_ino) == inode);
  };
  for (const held_save& held : saves)
    if (same(held.save->final_name, held.device, held.inode)) return true;
  if (handed) {
    std::lock_guard<std::mutex> hold(thread_side->guard);
    for (const std::vector<placing::known_file>& group : thread_side->known)
      for (const placing::known_file& file : group)
        if (same(file.name, file.device, file.inode)) return true;
  }
  return false;
}

void grouped_saves::put_in_place() {
  wait_for_thread();
  if (saves.empty()) return;
  std::vector<held_save> group;
  group.swap(saves);
  place_group(group, failed);
}

bool save_whole_file(const char* name, const void* data, size_t size) {
  file_save save;
  return save.begin(name) && save.write(data, size) && save.commit();
}

// ---- Handle-shaped saves ----

HANDLE save_open(const char* name, const file_open_request& request) {
  auto save = std::make_unique<file_save>();
  if (!save->begin(name) || !save->share_with(request)) return INVALID_HANDLE_VALUE;
  HANDLE handle = save->handle();
  std::lock_guard<std::mutex> hold(registry().guard);
  registry().handle_saves[descriptor_of(handle)] = std::move(save);
  return handle;
}

bool is_save_handle(HANDLE handle) {
  std::lock_guard<std::mutex> hold(registry().guard);
  return registry().handle_saves.count(descriptor_of(handle)) != 0;
}

bool save_discard(HANDLE handle) {
  std::unique_ptr<file_save> save = take_handle_save(descriptor_of(handle));
  if (!save) return false;
  save->abandon();
  return true;
}

bool save_close(HANDLE handle, bool* committed) {
  std::unique_ptr<file_save> save = take_handle_save(descriptor_of(handle));
  if (!save) return false;
  *committed = save->commit();
  return true;
}

bool write_whole(int descriptor, const char* bytes, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(descriptor, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    bytes += n;
    size -= size_t(n);
  }
  return true;
}

bool save_write_allowed(int descriptor) {
  if (writes_until_fault.load() <= 0) return true;
  {
    std::lock_guard<std::mutex> hold(registry().guard);
    if (!registry().saves.count(descriptor)) return true;
  }
  if (writes_until_fault.fetch_sub(1) != 1) return true;
  save_note_failed_write(descriptor);
  win_error::set_last(win_error::disk_full);
  return false;
}

void save_note_failed_write(int descriptor) {
  std::lock_guard<std::mutex> hold(registry().guard);
  auto found = registry().saves.find(descriptor);
  if (found != registry().saves.end()) found->second.failed = true;
}

void save_note_written(int descriptor, size_t bytes) {
  if (saves_open.load(std::memory_order_relaxed) == 0) return;
  uint64_t from;
  {
    std::lock_guard<std::mutex> hold(registry().guard);
    auto found = registry().saves.find(descriptor);
    if (found == registry().saves.end() || !found->second.starts_write_back) return;
    save_progress& progress = found->second;
    progress.unstarted += bytes;
    if (progress.unstarted < WRITE_BACK_STEP) return;
    progress.unstarted = 0;
    from = progress.started_to;
  }
  // The bytes before the file's end that were not started yet; a writer
  // that went back to patch earlier bytes has them flushed at commit.
  struct stat info{};
  if (::fstat(descriptor, &info) != 0 || uint64_t(info.st_size) <= from) return;
  start_write_back(descriptor, from, uint64_t(info.st_size) - from);
  std::lock_guard<std::mutex> hold(registry().guard);
  auto found = registry().saves.find(descriptor);
  if (found != registry().saves.end()) found->second.started_to = uint64_t(info.st_size);
}

void set_save_write_fault(int n) { writes_until_fault.store(n > 0 ? n : 0); }

unsigned unique_names_made() { return names_made.load(); }

unsigned save_flushes_made() { return flushes_made.load(); }

}  // namespace platform
