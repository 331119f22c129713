// One followed folder over inotify: the watch is set before the listing, so
// a name that comes or goes while the folder is read is seen in the notices
// that follow, and each notice is checked against the file itself.
#include "Platform/folder_watch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>
#include <vector>

#include "Platform/file_system.h"
#include "Platform/win_error.h"

namespace platform {

namespace {

constexpr uint32_t WATCHED = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                             IN_ONLYDIR;

struct followed_folder_s {
  std::mutex lock;
  int notices = -1;  // the inotify descriptor, opened on first need
  int watch = -1;
  bool current = false;  // the names are the folder's as of the last notice read
  std::string folder;
  dev_t device = 0;
  ino_t number = 0;
  std::set<std::string> names;  // in order, so that the names of a stem are found at once
};

followed_folder_s& followed() {
  static followed_folder_s kept;
  return kept;
}

bool is_regular(const std::string& folder, const char* name) {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Applies the notices waiting; false when the names can no longer be
// trusted (notices lost, the folder itself removed or moved).
bool read_notices(followed_folder_s& f) {
  alignas(struct inotify_event) char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(f.notices, buffer, sizeof buffer);
    if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
    if (got == 0) return false;
    for (ssize_t at = 0; at < got;) {
      const auto* notice = reinterpret_cast<const struct inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(struct inotify_event) + notice->len);
      if (notice->mask & IN_Q_OVERFLOW) return false;
      if (notice->wd != f.watch) continue;  // a folder followed before
      if (notice->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) return false;
      if (notice->len == 0 || (notice->mask & IN_ISDIR)) continue;
      if ((notice->mask & (IN_CREATE | IN_MOVED_TO)) && is_regular(f.folder, notice->name))
        f.names.insert(notice->name);
      else
        f.names.erase(notice->name);
    }
  }
}

// Follows `folder` from now on: the watch first, then the listing.
bool start(followed_folder_s& f, const char* folder, const struct stat& info) {
  f.current = false;
  f.names.clear();
  if (f.watch >= 0) {
    ::inotify_rm_watch(f.notices, f.watch);
    f.watch = -1;
  }
  if (f.notices < 0) f.notices = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (f.notices >= 0) f.watch = ::inotify_add_watch(f.notices, folder, WATCHED);
  std::vector<std::string> listed;
  if (!fs_regular_file_names(folder, &listed)) return false;
  f.folder = folder;
  f.device = info.st_dev;
  f.number = info.st_ino;
  f.names.insert(listed.begin(), listed.end());
  // Without notices the listing serves this one question.
  f.current = f.watch >= 0 && read_notices(f);
  return true;
}

}  // namespace

bool fs_watched_file_names(const char* folder, const std::function<void(const std::string& name)>& visit) {
  return fs_watched_file_names_starting(folder, "", visit);
}

bool fs_watched_file_names_starting(const char* folder, const std::string& beginning,
                                    const std::function<void(const std::string& name)>& visit) {
  if (!folder || !*folder) {
    win_error::set_last(folder ? win_error::path_not_found : win_error::invalid_parameter);
    return false;
  }
  followed_folder_s& f = followed();
  std::lock_guard<std::mutex> hold(f.lock);
  // The same name may stand for another folder now (a relative name after
  // a change of folder, a folder made anew).
  struct stat info;
  if (::stat(folder, &info) != 0) {
    win_error::set_last_from_errno();
    return false;
  }
  const bool same = f.current && f.folder == folder && f.device == info.st_dev && f.number == info.st_ino;
  if (!same || !read_notices(f)) {
    if (!start(f, folder, info)) return false;
  }
  for (auto at = f.names.lower_bound(beginning);
       at != f.names.end() && at->compare(0, beginning.size(), beginning) == 0; ++at)
    visit(*at);
  return true;
}

}  // namespace platform
