// Mounted volumes read from /proc/self/mountinfo, with statvfs for space and
// the file-system id, and /dev/disk/by-label for labels.
#include "Platform/volumes.h"

#include <dirent.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "Platform/win_error.h"

namespace platform {
namespace {

// Answers questions about mounted volumes by parsing the mount table afresh on each lookup, with
// no cache. volume_find and volume_list take their text from mount_table, which returns the
// replacement text if one is set and the kernel's table otherwise, and parse_line turns each line
// into a volume_info. That record then feeds volume_drive_type and volume_label, while
// volume_space and volume_serial ask statvfs about a path directly. The mutex guards only the
// replacement pointer.
std::mutex table_lock;
std::string* replacement = nullptr;

std::string mount_table() {
  {
    std::lock_guard<std::mutex> hold(table_lock);
    // Returns a copy made under the lock, since volume_set_mount_table may delete the string right
    // afterwards.
    if (replacement) return *replacement;
  }
  std::ifstream in("/proc/self/mountinfo");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Fields of mountinfo escape blanks, tabs, newlines and backslashes as
// three octal digits.
std::string unescape(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // An escape needs three characters after the backslash; a shorter tail is copied as it stands.
    // "\040" gives (0 << 6) | (4 << 3) | 0 = 32, a blank.
    if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '7') {
      out += char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

// One line: id parent major:minor root mount-point options [optional...] -
// fs-type source super-options.
bool parse_line(const std::string& line, volume_info* volume) {
  std::istringstream in(line);
  std::vector<std::string> fields;
  // Splitting at blanks comes before unescaping, so a mount point with an escaped blank stays one
  // field.
  for (std::string field; in >> field;) fields.push_back(field);
  size_t dash = 0;
  while (dash < fields.size() && fields[dash] != "-") ++dash;
  // Six fixed fields come before any optional ones, so the dash is at index 6 or later. In "25 1
  // 8:2 / /data rw shared:1 - ext4 /dev/sda2 rw" it is at 7, with the type at 8 and the source at
  // 9.
  if (fields.size() < 5 || dash < 6 || dash + 2 >= fields.size()) return false;
  volume->mount_point = unescape(fields[4]);
  volume->fs_type = fields[dash + 1];
  volume->source = unescape(fields[dash + 2]);
  unsigned major = 0, minor = 0;
  if (sscanf(fields[2].c_str(), "%u:%u", &major, &minor) == 2) volume->device = (uint64_t(major) << 32) | minor;
  return true;
}

bool holds(const std::string& mount, const std::string& path) {
  // The root needs its own case: the general test would look for a '/' at index 1 and refuse
  // "/home".
  if (mount == "/") return !path.empty() && path[0] == '/';
  // The match must end at a name boundary: "/mnt/a" holds "/mnt/a" and "/mnt/a/b" but not
  // "/mnt/ab".
  return path.compare(0, mount.size(), mount) == 0 && (path.size() == mount.size() || path[mount.size()] == '/');
}

}  // namespace

// Compares the path as text, without resolving symbolic links or "..", so a caller who wants the
// target's volume must resolve the name first.
bool volume_find(const char* path, volume_info* volume) {
  if (!path || path[0] != '/' || !volume) {
    win_error::set_last(win_error::path_not_found);
    return false;
  }
  std::istringstream lines(mount_table());
  bool found = false;
  size_t best = 0;
  volume_info candidate;
  // The last mount over the longest matching point is the one in force.
  for (std::string line; std::getline(lines, line);) {
    if (!parse_line(line, &candidate) || !holds(candidate.mount_point, path)) continue;
    // With >=, a later mount on the same point replaces the earlier one, while a shorter point
    // never displaces a longer one.
    if (!found || candidate.mount_point.size() >= best) {
      *volume = candidate;
      best = candidate.mount_point.size();
      found = true;
    }
  }
  if (!found) win_error::set_last(win_error::path_not_found);
  return found;
}

// Lines that do not parse are skipped, and mounts hidden beneath later ones are listed too. A
// table without usable lines gives an empty list and still true.
bool volume_list(std::vector<volume_info>* volumes) {
  if (!volumes) return false;
  volumes->clear();
  std::istringstream lines(mount_table());
  volume_info volume;
  for (std::string line; std::getline(lines, line);)
    if (parse_line(line, &volume)) volumes->push_back(volume);
  return true;
}

// Type names must match exactly. A type in none of the lists counts as fixed, so DRIVE_UNKNOWN is
// never returned.
int volume_drive_type(const volume_info& volume) {
  static const char* const remote[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs", "9p", "afs"};
  static const char* const ram[] = {"tmpfs", "ramfs"};
  static const char* const optical[] = {"iso9660", "udf"};
  for (const char* kind : remote)
    if (volume.fs_type == kind) return DRIVE_REMOTE;
  for (const char* kind : ram)
    if (volume.fs_type == kind) return DRIVE_RAMDISK;
  for (const char* kind : optical)
    if (volume.fs_type == kind) return DRIVE_CDROM;
  if (volume.fs_type == "vfat" || volume.fs_type == "exfat") {
    // A FAT volume on a device the kernel marks removable is a stick.
    char link[64];
    snprintf(link, sizeof link, "/sys/dev/block/%u:%u/removable", unsigned(volume.device >> 32),
             unsigned(volume.device & 0xFFFFFFFF));
    std::ifstream in(link);
    int removable = 0;
    // When the flag cannot be read, the volume falls through to fixed.
    if (in >> removable && removable) return DRIVE_REMOVABLE;
  }
  return DRIVE_FIXED;
}

bool volume_space(const char* path, uint64_t* free_bytes, uint64_t* total_bytes) {
  struct statvfs info{};
  if (!path || statvfs(path, &info) != 0) {
    if (path) win_error::set_last_from_errno();
    else win_error::set_last(win_error::invalid_parameter);
    return false;
  }
  // f_bavail leaves out blocks reserved for privileged users, and counts are in units of f_frsize:
  // 1000 blocks of 4096 bytes make 4096000. Widening before the product avoids overflow where the
  // counts are 32 bits wide.
  if (free_bytes) *free_bytes = uint64_t(info.f_bavail) * info.f_frsize;
  if (total_bytes) *total_bytes = uint64_t(info.f_blocks) * info.f_frsize;
  return true;
}

bool volume_serial(const char* path, uint32_t* serial) {
  struct statvfs info{};
  if (!path || statvfs(path, &info) != 0) {
    if (path) win_error::set_last_from_errno();
    else win_error::set_last(win_error::invalid_parameter);
    return false;
  }
  // Folds both halves of the id into 32 bits, so either half affects the result:
  // 0x0000000100000002 gives 3.
  uint64_t id = info.f_fsid;
  *serial = uint32_t(id ^ (id >> 32));
  return true;
}

bool volume_label(const volume_info& volume, std::string* label) {
  // Each link in /dev/disk/by-label is named for a label (escaped as in
  // udev: \x20 for a blank) and points at its device.
  char resolved[PATH_MAX];
  // Sources outside /dev/, such as network shares or tmpfs, have no label here. Both sides are
  // resolved with realpath, so a source that is itself a link still matches.
  if (volume.source.compare(0, 5, "/dev/") != 0 || !realpath(volume.source.c_str(), resolved)) {
    win_error::set_last(win_error::file_not_found);
    return false;
  }
  std::string folder = "/dev/disk/by-label/";
  std::vector<std::string> names;
  // A missing folder leaves the list empty and ends in file_not_found below.
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir))
      if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    closedir(dir);
  }
  for (const std::string& name : names) {
    char target[PATH_MAX];
    if (!realpath((folder + name).c_str(), target) || strcmp(target, resolved) != 0) continue;
    std::string text;
    for (size_t i = 0; i < name.size(); ++i) {
      unsigned code = 0;
      // Turns "USB\x20DISK" into "USB DISK"; an incomplete escape at the end is copied unchanged.
      if (name.compare(i, 2, "\\x") == 0 && i + 3 < name.size() && sscanf(name.c_str() + i + 2, "%2x", &code) == 1) {
        text += char(code);
        i += 3;
      } else {
        text += name[i];
      }
    }
    *label = text;
    return true;
  }
  win_error::set_last(win_error::file_not_found);
  return false;
}

void volume_set_mount_table(const char* text) {
  std::lock_guard<std::mutex> hold(table_lock);
  // The text is copied and owned here, so the caller's buffer may go away; deleting a null pointer
  // does nothing.
  delete replacement;
  replacement = text ? new std::string(text) : nullptr;
}

}  // namespace platform
