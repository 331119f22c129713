// Mounted volumes, which stand for the drives of the file library: the
// mount that holds a path (from /proc/self/mountinfo), its kind, space,
// serial number and label, and the network share behind it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Drive types as the system numbers them.
enum : int {
  DRIVE_UNKNOWN = 0,
  DRIVE_NO_ROOT_DIR = 1,
  DRIVE_REMOVABLE = 2,
  DRIVE_FIXED = 3,
  DRIVE_REMOTE = 4,
  DRIVE_CDROM = 5,
  DRIVE_RAMDISK = 6,
};

struct volume_info {
  std::string mount_point;  // without a closing '/' except for "/"
  std::string fs_type;
  std::string source;       // "//server/share" for a network share
  uint64_t device = 0;      // major:minor as (major << 32) | minor
};

// The mount holding `path` (an absolute name); false with 3 when none does.
bool volume_find(const char* path, volume_info* volume);
// Every mount, in the table's order.
bool volume_list(std::vector<volume_info>* volumes);
// The drive type of a mount, judged by its file-system type.
int volume_drive_type(const volume_info& volume);
// Bytes free to the caller and the whole size of the volume holding `path`.
bool volume_space(const char* path, uint64_t* free_bytes, uint64_t* total_bytes);
// A 32-bit number that tells the volume from others: the file-system id.
bool volume_serial(const char* path, uint32_t* serial);
// The label of a block device by /dev/disk/by-label; false with 2 when the
// volume has none.
bool volume_label(const volume_info& volume, std::string* label);
// Tests replace the mount table with a text of their own; null restores
// /proc/self/mountinfo.
void volume_set_mount_table(const char* text);

}  // namespace platform
