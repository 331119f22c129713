// The change watch over inotify: each file's folder is watched for the
// name coming, going or being replaced, and the file itself for writes and
// changes of its times. A watch is always set before the caller reads the
// file's time, so a change made meanwhile shows in the next answer.
#include "Platform/file_change_watch.h"

#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>

namespace platform {

namespace {

constexpr uint32_t FOLDER_EVENTS =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr uint32_t FILE_EVENTS = IN_MODIFY | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
constexpr uint32_t GONE = IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

// File systems whose notices report every change of their files, whoever
// makes it: local disks and memory. Network and user-space file systems
// change under other machines' and daemons' hands without a notice here.
bool notices_are_complete(const std::string& folder) {
  struct statfs info;
  if (::statfs(folder.c_str(), &info) != 0) return false;
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53UL:      // ext2, ext3, ext4
    case 0x58465342UL:  // xfs
    case 0x9123683EUL:  // btrfs
    case 0x01021994UL:  // tmpfs
    case 0x858458F6UL:  // ramfs
    case 0xF2F52010UL:  // f2fs
    case 0x2FC12FC1UL:  // zfs
    case 0xCA451A4EUL:  // bcachefs
    case 0x3153464AUL:  // jfs
    case 0x794C7630UL:  // overlay
      return true;
    default:
      return false;
  }
}

// A process made by fork shares the parent's notice queue: what one reads,
// the other never sees. The child therefore starts a queue of its own the
// first time it asks.
std::atomic<unsigned> forks_seen{0};

void count_fork_in_child() { forks_seen.fetch_add(1, std::memory_order_relaxed); }

unsigned fork_generation() {
  static const int registered = ::pthread_atfork(nullptr, nullptr, count_fork_in_child);
  (void)registered;
  return forks_seen.load(std::memory_order_relaxed);
}

}  // namespace

file_change_watch::file_change_watch() = default;

file_change_watch::~file_change_watch() { close_notices(); }

void file_change_watch::close_notices() {
  if (notices >= 0) ::close(notices);
  notices = -1;
}

void file_change_watch::arm_folder(followed_s& f) {
  f.folder_watch = ::inotify_add_watch(notices, f.folder.c_str(), FOLDER_EVENTS);
  f.certain = f.folder_watch >= 0 && notices_are_complete(f.folder);
}

void file_change_watch::release_file_watch(followed_s& f) {
  if (f.file_watch < 0) return;
  // Two names may stand for one file; its watch stays while one needs it.
  int users = 0;
  for (const followed_s& other : files) users += other.file_watch == f.file_watch ? 1 : 0;
  if (users == 1) ::inotify_rm_watch(notices, f.file_watch);
  f.file_watch = -1;
}

void file_change_watch::arm_file(followed_s& f) {
  release_file_watch(f);
  f.rearm_file = false;
  const std::string name = f.folder + "/" + f.base;
  struct stat info;
  if (::lstat(name.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    // The file it names lives in a folder not watched here.
    f.certain = false;
    return;
  }
  if (only_names) return;
  f.file_watch = ::inotify_add_watch(notices, name.c_str(), FILE_EVENTS | IN_DONT_FOLLOW);
  // A missing file is told of by its folder when it comes.
  if (f.file_watch < 0 && errno != ENOENT) f.certain = false;
}

void file_change_watch::follow(const std::vector<std::string>& wanted, bool names_only) {
  if (wanted == names && names_only == only_names && notices >= 0 && generation == fork_generation()) return;
  // (Only closed: removing the watches would remove them from a queue a
  // parent process may share.)
  close_notices();
  generation = fork_generation();
  names = wanted;
  only_names = names_only;
  files.assign(names.size(), followed_s{});
  pending = 0;
  for (size_t i = 0; i < names.size() && i < MAX_FILES; ++i) pending |= 1u << i;
  if (names.size() > MAX_FILES) return;
  notices = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (notices < 0) return;
  for (size_t i = 0; i < names.size(); ++i) {
    followed_s& f = files[i];
    const std::string& name = names[i];
    const size_t slash = name.find_last_of('/');
    if (name.empty() || name[0] != '/' || slash == name.size() - 1) continue;
    f.folder = slash == 0 ? "/" : name.substr(0, slash);
    f.base = name.substr(slash + 1);
    arm_folder(f);
    if (f.certain) arm_file(f);
  }
}

uint32_t file_change_watch::changed_files() {
  if (generation != fork_generation() && notices >= 0) {
    const std::vector<std::string> again = names;
    names.clear();
    follow(again, only_names);
  }
  uint32_t changed = pending;
  pending = 0;
  const size_t count = files.size() < MAX_FILES ? files.size() : MAX_FILES;
  for (size_t i = 0; i < count; ++i)
    if (!files[i].certain || notices < 0) changed |= 1u << i;
  if (notices < 0) return changed;
  alignas(struct inotify_event) char buffer[8192];
  bool lost = false;
  for (;;) {
    const ssize_t got = ::read(notices, buffer, sizeof buffer);
    if (got <= 0) {
      if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) lost = true;
      break;
    }
    for (ssize_t at = 0; at < got;) {
      const auto* notice = reinterpret_cast<const struct inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(struct inotify_event) + notice->len);
      if (notice->mask & IN_Q_OVERFLOW) {
        lost = true;
        continue;
      }
      for (size_t i = 0; i < count; ++i) {
        followed_s& f = files[i];
        if (notice->wd == f.folder_watch) {
          if (notice->mask & GONE) {
            // The folder itself went away or moved: what the name stands
            // for now is learnt afresh.
            if (!(notice->mask & IN_IGNORED)) ::inotify_rm_watch(notices, f.folder_watch);
            f.folder_watch = -1;
            f.certain = false;
            changed |= 1u << i;
          } else if (notice->len > 0 && f.base == notice->name) {
            f.rearm_file = true;
            changed |= 1u << i;
          }
        }
        if (notice->wd == f.file_watch) {
          changed |= 1u << i;
          if (notice->mask & GONE) {
            // The system drops the watch of a file that is gone.
            if (notice->mask & IN_IGNORED) f.file_watch = -1;
            f.rearm_file = true;
          }
        }
      }
    }
    // A short read took every notice there was.
    if (static_cast<size_t>(got) + sizeof(struct inotify_event) + NAME_MAX + 1 <= sizeof buffer) break;
  }
  for (size_t i = 0; i < count; ++i) {
    followed_s& f = files[i];
    if (lost) {
      f.rearm_file = true;
      changed |= 1u << i;
    }
    if (f.folder_watch < 0 && !f.folder.empty()) {
      arm_folder(f);
      f.rearm_file = f.certain;
    }
    if (f.rearm_file) arm_file(f);
  }
  return changed;
}

}  // namespace platform
