// File status, times, permissions, folder searches, renames, folders and
// temporary names over POSIX calls, with Windows error numbers.
#include "Platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>

#include "Platform/clock.h"
#include "Platform/link_safety.h"
#include "Platform/file_handle.h"
#include "Platform/win_error.h"

namespace platform {

namespace {

// 1970-01-01 lies 11,644,473,600 seconds after 1601-01-01.
constexpr uint64_t UNIX_EPOCH_TICKS = 116444736000000000ull;

// Converts to 100 ns ticks since 1601; a time before 1970 becomes 0. A stamp of 1 s and 250 ns
// gives UNIX_EPOCH_TICKS + 10000002, the last 50 ns being cut off.
uint64_t ticks_of(const struct statx_timestamp& at) {
  if (at.tv_sec < 0) return 0;
  return UNIX_EPOCH_TICKS + uint64_t(at.tv_sec) * 10000000ull + at.tv_nsec / 100;
}

// Closing slashes go first, so "/a/b/" gives "b". The root "/" keeps its one slash through the
// loop and then yields an empty string, as null does.
std::string last_component(const char* name) {
  std::string text(name ? name : "");
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  size_t slash = text.find_last_of('/');
  return slash == std::string::npos ? text : text.substr(slash + 1);
}

// `base` serves the hidden test alone and is passed separately, because a status taken through a
// handle has no name to test.
void fill_status(const struct statx& info, const std::string& base, file_status* status) {
  uint32_t attributes = S_ISDIR(info.stx_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  // Read-only reflects the owner's write bit, whoever runs the process; fs_set_attributes changes
  // the same bit, so the two agree.
  if (!(info.stx_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
  // ".git" counts as hidden. The size test keeps out "." and the empty base, and ".." is excluded
  // by name.
  if (base.size() > 1 && base[0] == '.' && base != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;
  status->attributes = attributes;
  status->size = S_ISDIR(info.stx_mode) ? 0 : info.stx_size;
  status->accessed = ticks_of(info.stx_atime);
  status->modified = ticks_of(info.stx_mtime);
  // The mask tells whether the file system filled in a birth time; without that test stx_btime
  // could not be relied on.
  status->created = ticks_of((info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime);
  status->changed = ticks_of(info.stx_ctime);
  // The major number takes the high 32 bits and the minor the low 32, so two devices cannot share
  // a value.
  status->identity.device = uint64_t(info.stx_dev_major) << 32 | info.stx_dev_minor;
  status->identity.number = info.stx_ino;
}

// On failure errno is left as statx set it and `status` is untouched; callers turn errno into the
// last error, so nothing may run in between that could change it.
bool status_at(int folder, const char* name, int flags, const std::string& base, file_status* status) {
  struct statx info;
  if (::statx(folder, name, flags, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) return false;
  fill_status(info, base, status);
  return true;
}

// Windows wildcards on one name: * any run, ? any one byte.
bool wildcard_match(const char* pattern, const char* name) {
  // `star` is the last * met and `resume` the place in the name where its run currently ends. On a
  // mismatch the run grows by one byte and matching restarts just after the star. With "*.txt" and
  // "a.b.txt", the first dot matches, 't' against 'b' fails, and the run grows until it covers
  // "a.b". Going back to the latest star is enough, since an earlier one could gain nothing by
  // taking more.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == '?' || *pattern == *name) {
      ++pattern;
      ++name;
    } else if (star) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  // The name is used up here, so it matches if nothing but stars was left in the pattern: "a*"
  // accepts "a", while "a?" does not.
  return *pattern == 0;
}

// The object behind a search handle. fs_find_first allocates it, and once it is in the live set it
// belongs to the caller until fs_find_close closes the listing and frees it.
struct folder_search {
  DIR* folder = nullptr;  // null for a name looked up without a listing
  std::string path;       // ending in '/'
  std::string pattern;
};

// The lock and the set are function-local statics, built on first use, so a search begun during
// static initialisation elsewhere finds them ready. Hold this lock for every access to searches().
std::mutex& searches_lock() {
  static std::mutex lock;
  return lock;
}
std::set<folder_search*>& searches() {
  static std::set<folder_search*> live;
  return live;
}

// The pointer is compared with the live set and not dereferenced, so a handle of another kind is
// simply not found. The lock covers the lookup alone: a caller must not close a search while
// another thread is still stepping it.
folder_search* search_of(HANDLE find) {
  std::lock_guard<std::mutex> hold(searches_lock());
  auto* search = static_cast<folder_search*>(find);
  return searches().count(search) ? search : nullptr;
}

// Advances the listing to the next matching name. A search with a null `folder` ends at once,
// which is how a single looked-up name yields one entry and then error 18. "." and ".." are
// reported too when the pattern matches them.
bool next_match(folder_search* search, find_entry* entry) {
  while (struct dirent* item = search->folder ? ::readdir(search->folder) : nullptr) {
    if (!wildcard_match(search->pattern.c_str(), item->d_name)) continue;
    entry->name = item->d_name;
    // Callers reuse one entry for many steps; without this reset, a failed status query would
    // leave the previous file's values beside the new name.
    entry->status = file_status();
    // An entry that vanished meanwhile still reports its name.
    status_at(::dirfd(search->folder), item->d_name, AT_SYMLINK_NOFOLLOW, entry->name, &entry->status);
    return true;
  }
  win_error::set_last(18);  // no more files
  return false;
}

}  // namespace

bool fs_status(const char* name, file_status* status) {
  if (!name || !*name || !status) {
    win_error::set_last(name ? win_error::file_not_found : win_error::invalid_parameter);
    return false;
  }
  // Flags of 0 follow a link, so the status is the target's, but the hidden bit comes from the
  // name as given. The folder searches pass AT_SYMLINK_NOFOLLOW instead and describe the link
  // itself.
  if (status_at(AT_FDCWD, name, 0, last_component(name), status)) return true;
  set_last_error_for_path(name);
  return false;
}

bool fs_status(HANDLE handle, file_status* status) {
  // The handle value is itself the descriptor number. The range test comes before the cast to int,
  // which would otherwise cut a larger value down to some unrelated descriptor.
  intptr_t fd = reinterpret_cast<intptr_t>(handle);
  if (handle == INVALID_HANDLE_VALUE || fd < 0 || fd > 0x7FFFFFFF || !status) {
    win_error::set_last(win_error::invalid_handle);
    return false;
  }
  // An empty name with AT_EMPTY_PATH makes statx describe the descriptor itself. The empty base
  // means that a status taken by handle does not carry the hidden bit.
  if (status_at(int(fd), "", AT_EMPTY_PATH, std::string(), status)) return true;
  win_error::set_last_from_errno();
  return false;
}

bool fs_set_modified_time(HANDLE handle, uint64_t modified) {
  intptr_t fd = reinterpret_cast<intptr_t>(handle);
  if (handle == INVALID_HANDLE_VALUE || fd < 0 || fd > 0x7FFFFFFF) {
    win_error::set_last(win_error::invalid_handle);
    return false;
  }
  struct timespec times[2];
  times[0].tv_sec = 0;
  // Leaves the access time as it is; the seconds beside UTIME_OMIT are ignored.
  times[0].tv_nsec = UTIME_OMIT;
  // The subtraction below is unsigned and would wrap for a time before 1970, so such times are set
  // to the start of 1970.
  if (modified < UNIX_EPOCH_TICKS) {
    times[1].tv_sec = 0;
    times[1].tv_nsec = 0;
  } else {
    // The reverse of ticks_of: UNIX_EPOCH_TICKS + 15000000 gives 1 s and 500000000 ns.
    uint64_t since = modified - UNIX_EPOCH_TICKS;
    times[1].tv_sec = time_t(since / 10000000ull);
    times[1].tv_nsec = long(since % 10000000ull) * 100;
  }
  if (::futimens(int(fd), times) == 0) return true;
  win_error::set_last_from_errno();
  return false;
}

bool fs_set_attributes(const char* name, uint32_t attributes) {
  struct stat info;
  if (!name || ::stat(name, &info) != 0) {
    if (name) set_last_error_for_path(name);
    else win_error::set_last(win_error::invalid_parameter);
    return false;
  }
  // Drops the file-type bits but keeps set-id and sticky bits, so chmod hands them back unchanged.
  mode_t mode = info.st_mode & 07777;
  // Setting read-only clears write permission for all three classes, while clearing it restores
  // the owner's alone: 0664 becomes 0444 and then 0644. Other attribute bits are ignored without
  // an error.
  mode = (attributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
  if (::chmod(name, mode) == 0) return true;
  win_error::set_last_from_errno();
  return false;
}

bool fs_owner(const char* name, uint32_t* user, uint32_t* group) {
  struct stat info;
  if (!name || ::stat(name, &info) != 0) {
    if (name) set_last_error_for_path(name);
    else win_error::set_last(win_error::invalid_parameter);
    return false;
  }
  // Either result may be null when the caller wants just the other.
  if (user) *user = info.st_uid;
  if (group) *group = info.st_gid;
  return true;
}

bool fs_set_owner(const char* name, uint32_t user, uint32_t group) {
  // An id of 0xFFFFFFFF converts to -1, which chown takes as "leave this one unchanged". Links are
  // followed.
  if (name && ::chown(name, user, group) == 0) return true;
  if (name) set_last_error_for_path(name);
  else win_error::set_last(win_error::invalid_parameter);
  return false;
}

namespace {

// A failed rename's error: a missing name is told apart (the source gone,
// or the target's folder), anything else is the system's own.
bool rename_failed(const char* old_name, const char* new_name) {
  // Call this directly after the failed system call, while errno is still its own. The stat below
  // may overwrite errno, so it runs after this test.
  if (errno == ENOENT) {
    struct stat info;
    set_last_error_for_path(::stat(old_name, &info) != 0 ? old_name : new_name);
  } else {
    win_error::set_last_from_errno();
  }
  return false;
}

}  // namespace

bool fs_rename(const char* old_name, const char* new_name) {
  if (!old_name || !new_name || !*old_name || !*new_name) {
    win_error::set_last(win_error::invalid_parameter);
    return false;
  }
  // The check for an existing target and the rename are one step in the kernel; a separate test
  // beforehand would let another process create the target in between.
  if (::renameat2(AT_FDCWD, old_name, AT_FDCWD, new_name, RENAME_NOREPLACE) == 0) return true;
  if (errno == EINVAL || errno == ENOSYS) {
    // A file system without the no-replace rename: link and unlink keep
    // the promise for files.
    if (::link(old_name, new_name) == 0) {
      if (::unlink(old_name) == 0) return true;
      win_error::set_last_from_errno();
      return false;
    }
  }
  // Reached with errno from the rename, or from link when the fallback was tried; link refuses an
  // existing target with EEXIST, so that case still reports the target as taken.
  return rename_failed(old_name, new_name);
}

bool fs_rename_over(const char* old_name, const char* new_name) {
  if (!old_name || !new_name || !*old_name || !*new_name) {
    win_error::set_last(win_error::invalid_parameter);
    return false;
  }
  // When both names are already hard links to the same file, rename succeeds without doing
  // anything, and the old name remains.
  if (::rename(old_name, new_name) == 0) return true;
  return rename_failed(old_name, new_name);
}

bool fs_is_symbolic_link(const char* name) {
  struct stat info;
  return name && *name && ::lstat(name, &info) == 0 && S_ISLNK(info.st_mode);
}

fs_kind fs_entry_kind(const char* name) {
  struct stat info;
  if (!name || !*name) return fs_kind::missing;
  // Just these two errors prove that nothing is there. Any other failure, such as a folder that
  // may not be searched, answers `other`, so a caller does not take the name for free.
  if (::lstat(name, &info) != 0) return (errno == ENOENT || errno == ENOTDIR) ? fs_kind::missing : fs_kind::other;
  if (S_ISLNK(info.st_mode)) return fs_kind::link;
  if (S_ISDIR(info.st_mode)) return fs_kind::folder;
  return S_ISREG(info.st_mode) ? fs_kind::file : fs_kind::other;
}

// Names are appended, so whatever the vector already holds stays in it.
bool fs_regular_file_names(const char* folder, std::vector<std::string>* names, const char* prefix) {
  if (!folder || !*folder || !names) {
    win_error::set_last(folder && names ? win_error::path_not_found : win_error::invalid_parameter);
    return false;
  }
  DIR* listing = ::opendir(folder);
  if (!listing) {
    win_error::set_last_from_errno();
    return false;
  }
  std::string path(folder);
  if (path.back() != '/') path += '/';
  // The length of the folder part, slash included: 5 for "logs/". Each name that needs a stat is
  // written after this point, so one buffer serves the whole listing.
  const size_t stem = path.size();
  const size_t prefix_size = prefix ? std::strlen(prefix) : 0;
  while (const dirent* entry = ::readdir(listing)) {
    // Tested before the type, so names that do not qualify cost no stat call.
    if (prefix_size && std::strncmp(entry->d_name, prefix, prefix_size) != 0) continue;
    if (entry->d_type != DT_REG) {
      // A link, or a file system that does not tell the kind: asked about
      // the file itself.
      if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) continue;
      path.resize(stem);
      path += entry->d_name;
      struct stat info;
      if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    }
    names->emplace_back(entry->d_name);
  }
  ::closedir(listing);
  return true;
}

bool fs_remove_directory(const char* path) {
  if (!path || !*path) {
    win_error::set_last(path ? win_error::path_not_found : win_error::invalid_parameter);
    return false;
  }
  if (::rmdir(path) == 0) return true;
  // POSIX lets rmdir report a folder with contents by either of these codes.
  if (errno == ENOTEMPTY || errno == EEXIST)
    win_error::set_last(145);  // the folder is not empty
  else
    win_error::set_last_from_errno();
  return false;
}

bool fs_make_directory(const char* path) {
  if (!path || !*path) {
    win_error::set_last(path ? win_error::path_not_found : win_error::invalid_parameter);
    return false;
  }
  // The process's umask still takes bits away from 0777. Parents are not created.
  if (::mkdir(path, 0777) == 0) return true;
  if (errno == EEXIST) win_error::set_last(win_error::already_exists);
  else if (errno == ENOENT) {
    // With mkdir, ENOENT means that a parent is missing. It is handed on as ENOTDIR so that it is
    // translated as a path error, not as a missing file.
    errno = ENOTDIR;
    win_error::set_last_from_errno();
  } else {
    win_error::set_last_from_errno();
  }
  return false;
}

// Takes one of two ways: a plain name is looked up directly, a pattern opens the folder and steps
// to its first match. The search enters the live set as the last step before success, so a failure
// path has just its own object to release.
HANDLE fs_find_first(const char* pattern, find_entry* entry) {
  if (!pattern || !*pattern || !entry) {
    win_error::set_last(pattern ? win_error::file_not_found : win_error::invalid_parameter);
    return INVALID_HANDLE_VALUE;
  }
  std::string text(pattern);
  size_t slash = text.find_last_of('/');
  auto* search = new folder_search;
  search->path = slash == std::string::npos ? std::string("./") : text.substr(0, slash + 1);
  search->pattern = slash == std::string::npos ? text : text.substr(slash + 1);
  // The matcher would take the dot literally and miss names without one, such as "Makefile".
  if (search->pattern == "*.*") search->pattern = "*";
  // A name without wildcards can match only itself: it is looked up, not
  // searched for, so finding one file costs the same in a folder of ten
  // entries or of ten thousand.
  if (!search->pattern.empty() && search->pattern.find_first_of("*?") == std::string::npos) {
    entry->name = search->pattern;
    entry->status = file_status();
    if (status_at(AT_FDCWD, (search->path + search->pattern).c_str(), AT_SYMLINK_NOFOLLOW, entry->name,
                  &entry->status)) {
      std::lock_guard<std::mutex> hold(searches_lock());
      searches().insert(search);
      return search;
    }
    // Kept aside because the stat of the folder below may overwrite it.
    const int missing = errno;
    struct stat folder;
    // ENOENT can mean that the name or its folder is missing. Looking at the folder tells them
    // apart: file_not_found if it exists, path_not_found if not.
    if (missing != ENOENT) {
      errno = missing;
      win_error::set_last_from_errno();
    } else if (::stat(search->path.c_str(), &folder) == 0 && S_ISDIR(folder.st_mode)) {
      win_error::set_last(win_error::file_not_found);
    } else {
      win_error::set_last(win_error::path_not_found);
    }
    delete search;
    return INVALID_HANDLE_VALUE;
  }
  // A pattern ending in '/' leaves nothing to match, so no folder is opened and the search fails
  // with file_not_found.
  search->folder = search->pattern.empty() ? nullptr : ::opendir(search->path.c_str());
  if (!search->folder) {
    if (search->pattern.empty()) win_error::set_last(win_error::file_not_found);
    else if (errno == ENOENT) win_error::set_last(win_error::path_not_found);
    else win_error::set_last_from_errno();
    delete search;
    return INVALID_HANDLE_VALUE;
  }
  if (!next_match(search, entry)) {
    ::closedir(search->folder);
    delete search;
    // Replaces the 18 that next_match has just set: a first search without a match reports a
    // missing file, not the end of a list.
    win_error::set_last(win_error::file_not_found);
    return INVALID_HANDLE_VALUE;
  }
  std::lock_guard<std::mutex> hold(searches_lock());
  searches().insert(search);
  return search;
}

bool fs_find_next(HANDLE find, find_entry* entry) {
  folder_search* search = search_of(find);
  if (!search || !entry) {
    win_error::set_last(win_error::invalid_handle);
    return false;
  }
  return next_match(search, entry);
}

bool fs_find_close(HANDLE find) {
  auto* search = static_cast<folder_search*>(find);
  {
    std::lock_guard<std::mutex> hold(searches_lock());
    // Erasing under the lock decides who frees the search. If a handle is closed twice, the second
    // call finds nothing in the set and fails without touching the memory. After the erase no new
    // lookup can find it, so the listing is closed outside the lock.
    if (!searches().erase(search)) {
      win_error::set_last(win_error::invalid_handle);
      return false;
    }
  }
  if (search->folder) ::closedir(search->folder);
  delete search;
  return true;
}

bool fs_is_find_handle(HANDLE find) { return search_of(find) != nullptr; }

// With folder "/tmp", prefix "report", process id 1234 and `unique` 0x1A, the name is
// "/tmp/rep-1234-1A.TMP", and no file is created. An empty folder gives a name relative to the
// current one.
uint32_t fs_temp_filename(const char* folder, const char* prefix, uint32_t unique, std::string* name) {
  if (!folder || !name) {
    win_error::set_last(win_error::invalid_parameter);
    return 0;
  }
  std::string base(folder);
  if (!base.empty() && base.back() != '/') base += '/';
  // strnlen reads at most three bytes, so the prefix may be longer; the limit counts bytes, not
  // characters.
  base.append(prefix ? prefix : "", prefix ? strnlen(prefix, 3) : 0);
  // The process id in the name lets the start-up sweep tell a crashed run's
  // leftovers from the files of a run still going.
  base += "-" + std::to_string(::getpid()) + "-";
  auto build = [&](uint32_t number) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X.TMP", number & 0xFFFF);
    *name = base + hex;
  };
  if (unique != 0) {
    build(unique);
    return unique & 0xFFFF;
  }
  // The search starts from the tick, as the system's does, but never below
  // the number this process was given last: names asked for within one
  // tick would otherwise meet the same numbers again, and a caller that
  // frees one name while asking for the next (to give it an extension of
  // its own) would be handed it back.
  static std::atomic<uint32_t> last{0};
  // Relaxed order is enough, as the value is just a place to start. Two threads may read the same
  // one, and the exclusive create below then gives them different files.
  const uint32_t given = last.load(std::memory_order_relaxed);
  uint32_t number = given != 0 ? (given + 1) & 0xFFFF : uint32_t((tick_count_ms() ^ uint64_t(::getpid())) & 0xFFFF);
  // 0x10000 steps with wrap-around visit each 16-bit number once, whatever the start. After 0xFFFF
  // comes 0, which is passed over because a result of 0 means failure.
  for (int tries = 0; tries < 0x10000; ++tries, number = (number + 1) & 0xFFFF) {
    if (number == 0) continue;
    build(number);
    // O_EXCL makes creating the file the test of whether the name is free, with no gap between
    // looking and taking.
    int fd = ::open(name->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      last.store(number, std::memory_order_relaxed);
      return number;
    }
    // Any other error, such as a missing folder, would come back for the next numbers as well.
    if (errno != EEXIST) break;
  }
  // The path is needed for the error, so the name is cleared afterwards.
  set_last_error_for_path(name->c_str());
  name->clear();
  return 0;
}

namespace {

// Read and written under trash_lock; empty means that the environment decides.
std::string trash_override;
std::mutex trash_lock;

// Returns a copy, so the caller can use it after the lock is released. A relative XDG_DATA_HOME is
// passed over in favour of HOME; with neither usable the result is empty, which fs_move_to_trash
// reports as path_not_found.
std::string trash_folder() {
  std::lock_guard<std::mutex> hold(trash_lock);
  if (!trash_override.empty()) return trash_override;
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && *data == '/') return std::string(data) + "/Trash";
  const char* home = std::getenv("HOME");
  return home && *home ? std::string(home) + "/.local/share/Trash" : std::string();
}

// Creates the last component alone, so the parent must exist. A name already present counts as
// success, and on failure errno is left for the caller.
bool make_folder(const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST; }

// The Path= value: the absolute name with every byte outside the plain
// set written as %XX.
std::string trash_path_text(const std::string& absolute) {
  std::string text;
  // Unsigned bytes keep values above 0x7F positive, so each prints as two hex digits: "/a b%"
  // becomes "/a%20b%25", and a two-byte UTF-8 letter becomes two escapes.
  for (unsigned char c : absolute) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || std::strchr("/-_.~", c)) {
      text += char(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      text += hex;
    }
  }
  return text;
}

// Local time without a zone suffix, as the Trash record format expects.
std::string deletion_date() {
  time_t now = ::time(nullptr);
  struct tm local;
  ::localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

}  // namespace

void fs_set_trash_folder(const char* folder) {
  std::lock_guard<std::mutex> hold(trash_lock);
  // An empty string has the same effect as null.
  trash_override = folder ? folder : "";
}

bool fs_move_to_trash(const char* name) {
  struct stat info;
  if (!name || !*name || ::lstat(name, &info) != 0) {
    if (name && *name) set_last_error_for_path(name);
    else win_error::set_last(win_error::file_not_found);
    return false;
  }
  char* resolved = ::realpath(name, nullptr);
  std::string absolute = resolved ? resolved : name;
  std::free(resolved);
  std::string trash = trash_folder();
  if (trash.empty() || !make_folder(trash) || !make_folder(trash + "/files") || !make_folder(trash + "/info")) {
    win_error::set_last(trash.empty() ? win_error::path_not_found : win_error::from_errno(errno));
    return false;
  }
  std::string base = last_component(absolute.c_str());
  // Tries "a.txt", then "a.txt.2", "a.txt.3" and so on up to 9999. The record file and the moved
  // file must share one name, so a clash on either side moves both on to the next number.
  for (int attempt = 1; attempt < 10000; ++attempt) {
    std::string entry = attempt == 1 ? base : base + "." + std::to_string(attempt);
    std::string info_name = trash + "/info/" + entry + ".trashinfo";
    // Creating the record exclusively reserves the name before anything is moved, so two processes
    // discarding files of the same name cannot both take it.
    int fd = ::open(info_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      win_error::set_last_from_errno();
      return false;
    }
    std::string record = "[Trash Info]\nPath=" + trash_path_text(absolute) + "\nDeletionDate=" + deletion_date() + "\n";
    // The record is written in full before the move, so a file does not reach the Trash without
    // its original path. A short write counts as failure and is reported as EIO.
    bool written = ::write(fd, record.data(), record.size()) == ssize_t(record.size());
    ::close(fd);
    std::string target = trash + "/files/" + entry;
    if (written && ::renameat2(AT_FDCWD, absolute.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Saved before the record is removed, since close and unlink may change errno.
    int error = written ? errno : EIO;
    ::unlink(info_name.c_str());
    // The files folder already holds this name without a record; the reservation has been
    // withdrawn, and the next number is tried.
    if (error == EEXIST) continue;
    errno = error;
    win_error::set_last_from_errno();
    return false;
  }
  win_error::set_last(win_error::file_exists);
  return false;
}

std::string fs_current_folder() {
  std::string folder(4096, '\0');
  if (!::getcwd(folder.data(), folder.size())) {
    win_error::set_last_from_errno();
    return std::string();
  }
  // getcwd ends its text with a zero byte; this cuts the 4096-byte buffer back to the text itself.
  folder.resize(std::strlen(folder.c_str()));
  return folder;
}

bool fs_set_current_folder(const char* path) {
  if (!path || !*path) {
    win_error::set_last(win_error::path_not_found);
    return false;
  }
  // The change holds for the whole process, so relative names given to the other functions, on any
  // thread, resolve from the new folder.
  if (::chdir(path) == 0) return true;
  // A folder that is not there is a path that was not found.
  if (errno == ENOENT) {
    win_error::set_last(win_error::path_not_found);
    return false;
  }
  win_error::set_last_from_errno();
  return false;
}

std::string fs_temp_path() {
  const char* folder = std::getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to "/tmp", so `path` is not empty when back() is called.
  // Whether the folder exists is not checked.
  std::string path = folder && *folder ? folder : "/tmp";
  if (path.back() != '/') path += '/';
  return path;
}

}  // namespace platform
