// folder: the places list that file browsers start from: mounted volumes
// standing for drives, cloud connections, headers and spacers, kept under
// the folder's lock because a browsing thread fills it while a dialog reads.
#include <algorithm>
#include <cstring>
#include <vector>
#include <mutex>
#include <set>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/files/file_wide.h"
#include "FrameWork/Support/files/folder_list.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring.h"
#include "Platform/mounts.h"

namespace {

// File-type codes of places.
enum : uint32_t {
  FT_CLOUD = 0x8001,
  FT_COMPUTER = 0x8002,
  FT_LOCAL_CD_DVD = 0x8005,
  FT_LOCAL_CLOUD = 0x8006,
  FT_LOCAL_DISK = 0x8007,
  FT_LOCAL_NETWORK = 0x8009,
  FT_LOCAL_RAMDISK = 0x800A,
  FT_LOCAL_REMOVABLE = 0x800C,
  FT_NETWORK = 0x800E,
};
constexpr uint32_t KIND_SPACER = 0x10000002;
constexpr uint32_t KIND_DRIVE = 0x103;
constexpr uint32_t KIND_CLOUD = 11;
// Both places that allocate the list start it with this many entries; load_add_place asks for more
// as it fills.
constexpr int INITIAL_PLACES = 50;

// Both texts stay empty when the file or the entry cannot be read, and load_places takes an empty
// default_places as a sign to use its built-in order.
struct place_settings {
  std::string skip_letters;
  std::string default_places;
};

// The settings are read on the first call and kept for the life of the process. call_once makes a
// second thread wait until the first has filled them.
const place_settings& settings() {
  static place_settings values;
  static std::once_flag read_once;
  std::call_once(read_once, [] {
    const char* name = support::app()->ini_name;
    if (name[0] == 0) {
      mb::internal("ini::read", 1, ERROR_PARAMETER);
      // Returning normally counts as done for call_once, so a failed read is not tried again and
      // its box is not repeated.
      return;
    }
    ini file;
    char text[32];
    if (file.set_section("Folder Settings") < 0) {
      mb::internal("ini::read", 2, ERROR_FILE);
      return;
    }
    if (file.read("Skip Letters", text, sizeof(text)) == 0) {
      values.skip_letters = text;
      xString::make_upper_case(values.skip_letters.data());
    }
    if (file.read("Default Places", text, sizeof(text)) == 0) values.default_places = text;
  });
  return values;
}

// The record starts zeroed and each copy stops one short of its field, so a text that is too long
// is cut but still terminated.
folder_place_s make_place(uint32_t kind, uint32_t file_type, const std::string& name, const std::string& detail,
                          const std::string& path) {
  folder_place_s place{};
  place.kind = kind;
  place.file_type = file_type;
  std::strncpy(place.place_name, name.c_str(), sizeof(place.place_name) - 1);
  std::strncpy(place.detail, detail.c_str(), sizeof(place.detail) - 1);
  std::strncpy(place.path, path.c_str(), sizeof(place.path) - 1);
  return place;
}

bool compare_without_case(const char* a, const char* b) {
  // The loop runs until both texts have ended, so a shorter one fails at its terminator: "ab"
  // against "abc" compares 0 with 'c' and stops there.
  for (; *a != 0 || *b != 0; ++a, ++b)
    if (xString::ansi_lower(static_cast<unsigned char>(*a)) != xString::ansi_lower(static_cast<unsigned char>(*b)))
      return false;
  return true;
}

// The sign of the result gives the order, as with strcmp. The casts keep bytes above 127 positive,
// so accented letters sort behind the ASCII ones instead of before them.
int order_without_case(const char* a, const char* b) {
  for (;; ++a, ++b) {
    int x = xString::ansi_lower(static_cast<unsigned char>(*a));
    int y = xString::ansi_lower(static_cast<unsigned char>(*b));
    if (x != y || x == 0) return x - y;
  }
}

// rfind limited to position 0 tests the start alone and does not search the rest of the text.
bool starts_with(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }

// File systems of the kernel's own that are no place to keep documents.
bool is_system_volume(const platform::mounted_volume& volume) {
  static const std::set<std::string> pseudo = {
      "proc",  "sysfs",     "cgroup", "cgroup2",  "devpts",   "mqueue",      "debugfs", "tracefs",
      "securityfs", "pstore", "bpf",  "configfs", "fusectl",  "hugetlbfs",   "autofs",  "binfmt_misc",
      "nsfs",  "devtmpfs",  "rpc_pipefs", "efivarfs", "selinuxfs", "fuse.gvfsd-fuse", "fuse.portal",
  };
  if (pseudo.count(volume.fs_type) != 0) return true;
  const std::string& at = volume.mount_point;
  // The prefixes end in a slash so that "/device" is not taken for "/dev". A tmpfs is dropped
  // under /run only; one on "/tmp" stays and is listed as a RAM disk.
  return at == "/proc" || at == "/sys" || at == "/dev" || starts_with(at, "/proc/") || starts_with(at, "/sys/") ||
         starts_with(at, "/dev/") || (volume.fs_type == "tmpfs" && (at == "/run" || starts_with(at, "/run/")));
}

bool is_network_type(const std::string& type) {
  return type == "nfs" || type == "nfs4" || type == "cifs" || type == "smb3" || type == "smbfs" ||
         type == "fuse.sshfs" || type == "sshfs" || type == "9p" || type == "afs";
}

// Trailing separators go first, but a lone "/" is kept and then yields an empty name:
// "server:/export/docs/" gives "docs", "/" gives "". Callers supply a name for the empty case.
std::string last_element(const std::string& text) {
  std::string trimmed = text;
  while (trimmed.size() > 1 && (trimmed.back() == '/' || trimmed.back() == '\\')) trimmed.pop_back();
  size_t cut = trimmed.find_last_of("/\\");
  return cut == std::string::npos ? trimmed : trimmed.substr(cut + 1);
}

// The place of one mounted volume, by the table of drive kinds.
folder_place_s volume_place(const platform::mounted_volume& volume) {
  // The order of the tests decides the kind: file system types come before mount points, so an
  // iso9660 volume under /media is a CD/DVD and not a removable disk. What matches nothing is a
  // local disk.
  const std::string& at = volume.mount_point;
  const std::string label = at == "/" ? std::string() : last_element(at);
  // Every path ends in one slash; the root already has it, so "/mnt/data" becomes "/mnt/data/" and
  // "/" stays.
  const std::string path = at == "/" ? at : at + "/";
  if (is_network_type(volume.fs_type)) {
    // A share is named after its source, not its mount point: "//server/docs" mounted on /mnt/x is
    // called "docs", with /mnt/x as the detail.
    std::string name = last_element(volume.source);
    return make_place(KIND_DRIVE, FT_LOCAL_NETWORK, name.empty() ? "Network" : name, at, path);
  }
  if (volume.fs_type == "iso9660" || volume.fs_type == "udf")
    return make_place(KIND_DRIVE, FT_LOCAL_CD_DVD, label.empty() ? "CD/DVD" : label, at, path);
  if (volume.fs_type == "tmpfs" || volume.fs_type == "ramfs")
    return make_place(KIND_DRIVE, FT_LOCAL_RAMDISK, label.empty() ? "RAM Disk" : label, at, path);
  if (starts_with(at, "/media/") || starts_with(at, "/run/media/"))
    return make_place(KIND_DRIVE, FT_LOCAL_REMOVABLE, label.empty() ? "Removable" : label, at, path);
  return make_place(KIND_DRIVE, FT_LOCAL_DISK, label.empty() ? "Local Disk" : label, at, path);
}

// Ties one letter of the codes string to the heading shown above its group.
struct group_header {
  char code;
  uint32_t kind;
  uint32_t file_type;
  const char* name;
};
constexpr group_header group_headers[] = {
    {'C', 0x10000003, FT_COMPUTER, "Computer"},
    {'N', 0x10000007, FT_NETWORK, "Network"},
    {'T', 0x10000008, FT_NETWORK, "Redirected"},
    {'V', 0x1000000B, FT_CLOUD, "File Cloud"},
};

}  // namespace

// The count may be out of date once the lock is released, so a reader still has to heed the answer
// of get_place.
int folder::place_count() {
  auto_mutex hold(&lock);
  return places.is_allocated() ? static_cast<mem_acd_s*>(places)->used : 0;
}

// The entry is copied out under the lock, because a pointer into the list would dangle when a
// loading thread makes it grow.
bool folder::get_place(int index, folder_place_s* out) {
  auto_mutex hold(&lock);
  if (!places.is_allocated() || index < 0 || index >= static_cast<mem_acd_s*>(places)->used || out == nullptr)
    return false;
  *out = static_cast<folder_place_s*>(places.get_pointer())[index];
  return true;
}

// Takes the lock itself; load_places calls it without holding the lock, so readers get their turn
// between two entries.
int folder::load_add_place(const folder_place_s* place) {
  auto_mutex hold(&lock);
  if (!places.is_allocated()) {
    int result = places.alloc(sizeof(folder_place_s), "plm", "folder", INITIAL_PLACES);
    if (result < 0) return result;
    static_cast<mem_acd_s*>(places)->used = 0;
  }
  mem_acd_s* block = places;
  // The list is enlarged while two entries are still spare: with 50 allocated this happens at 48
  // used.
  if (block->used + 2 >= block->allocated) {
    int result = places.realloc(0);
    if (result < 0) return result;
  }
  // The pointer is fetched after the possible realloc, which may have moved the list. used counts
  // entries here, not bytes.
  static_cast<folder_place_s*>(places.get_pointer())[block->used++] = *place;
  return 0;
}

// Sorts the entries from first up to but not including end, with both limits clamped to the list,
// so a group can be sorted while its heading stays in place.
int folder::load_sort_region(int first, int end) {
  auto_mutex hold(&lock);
  if (!places.is_allocated()) return 0;
  folder_place_s* list = static_cast<folder_place_s*>(places.get_pointer());
  end = std::min(end, static_cast<mem_acd_s*>(places)->used);
  // An entry without a name is ordered by its path. The parameter must be a reference, as the
  // pointer returned points into the entry.
  auto key = [](const folder_place_s& p) { return p.place_name[0] != 0 ? p.place_name : p.path; };
  for (int i = std::max(first, 0); i < end; ++i) {
    int smallest = i;
    for (int j = i + 1; j < end; ++j)
      if (order_without_case(key(list[j]), key(list[smallest])) < 0) smallest = j;
    if (smallest != i) std::swap(list[i], list[smallest]);
  }
  return 0;
}

// out carries no size: it must hold a whole path, or a name and a detail plus four characters for
// the blank, the brackets and the terminator.
int folder::get_place_name(int index, char* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  out[0] = 0;
  folder_place_s place;
  if (!get_place(index, &place)) return ERROR_SOFT;
  std::string text;
  // A heading shows its bare name. Other entries add the detail, as in "docs (/mnt/docs)", and
  // those without a name show their path.
  if ((place.kind & FOLDER_PLACE_HEADER) || place.place_name[0] != 0) {
    text = place.place_name;
    if (!(place.kind & FOLDER_PLACE_HEADER) && place.detail[0] != 0) text += std::string(" (") + place.detail + ")";
  } else {
    text = place.path;
  }
  std::memcpy(out, text.c_str(), text.size() + 1);
  return 0;
}

// Returns the first match at or after start, so a search is continued with the last index plus
// one. Whole paths are compared: "/mnt/data" does not find "/mnt/data/".
int folder::find_place(const char* path, int start) {
  if (path == nullptr) return ERROR_EOD;
  auto_mutex hold(&lock);
  if (!places.is_allocated()) return ERROR_EOD;
  const folder_place_s* list = static_cast<folder_place_s*>(places.get_pointer());
  for (int i = std::max(start, 0); i < static_cast<mem_acd_s*>(places)->used; ++i)
    if (compare_without_case(list[i].path, path)) return i;
  return ERROR_EOD;
}

// Mounted volumes stand for drives; a volume mounted twice on one point is
// shown once, as the later mount hides the earlier.
int folder::load_drives() {
  std::vector<platform::mounted_volume> volumes = platform::fs_mounted_volumes();
  std::set<std::string> seen;
  std::vector<folder_place_s> found;
  // Walking backwards puts the later mount into seen first, and the earlier one on the same point
  // is then refused by insert.
  for (size_t i = volumes.size(); i-- > 0;) {
    const platform::mounted_volume& volume = volumes[i];
    if (is_system_volume(volume) || !seen.insert(volume.mount_point).second) continue;
    platform::file_status status;
    // A mount point whose status cannot be read, or that lacks the directory attribute 0x10, is
    // left out.
    if (!file::wapi_get_file_status(volume.mount_point.c_str(), &status) || !(status.attributes & 0x10)) continue;
    found.push_back(volume_place(volume));
  }
  // Drives by letter come in letter order; volumes come in path order.
  std::sort(found.begin(), found.end(),
            [](const folder_place_s& a, const folder_place_s& b) { return std::strcmp(a.path, b.path) < 0; });
  for (const folder_place_s& place : found) {
    int result = load_add_place(&place);
    if (result < 0) return result;
  }
  return 0;
}

// The network neighbourhood and terminal-session shares are Windows
// networking, which this platform does not offer.
int folder::load_network() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int folder::load_ts_shares(void*) { return ERROR_FUNCTION_NOT_SUPPORTED; }

// Each configured cloud connection is a place at its root; the connection
// table is copied slot by slot under its own lock, then added under ours.
int folder::load_vfc() {
  for (int n = 0; n < file_cloud::MAX_CONNECTIONS; ++n) {
    cloud_port_s port;
    // An empty slot is skipped and does not end the loop, since releasing a connection can leave a
    // gap before the ones in use.
    if (file_cloud::connection_get_data(n, &port) < 0 || port.cloud_name[0] == 0) continue;
    const std::string path = std::string(port.scheme) + "://" + port.cloud_name + "/";
    folder_place_s place = make_place(KIND_CLOUD, FT_LOCAL_CLOUD, port.display_name, "", path);
    int result = load_add_place(&place);
    if (result < 0) return result;
  }
  return 0;
}

// Works through the letters in the order given; each letter with a row in group_headers loads one
// group, and a letter without one adds no group. A null codes takes the configured order, or else
// the built-in one.
int folder::load_places(uint32_t flags, const char* codes) {
  const place_settings& values = settings();
  if (codes == nullptr) codes = values.default_places.empty() ? "DVCNT" : values.default_places.c_str();
  {
    auto_mutex hold(&lock);
    // The list is allocated even if nothing gets added, because the end of the loop reads the
    // block without testing for it.
    if (!places.is_allocated()) {
      int result = places.alloc(sizeof(folder_place_s), "plm", "folder", INITIAL_PLACES);
      if (result < 0) return result;
      static_cast<mem_acd_s*>(places)->used = 0;
    }
  }
  for (const char* code = codes; *code != 0; ++code) {
    // A spacer stands between groups, so none is added while the list is empty.
    if ((flags & FOLDER_LOAD_PLACES_SPACER) && place_count() > 0) {
      folder_place_s spacer = make_place(KIND_SPACER, 0, "", "", "");
      int result = load_add_place(&spacer);
      if (result < 0) return result;
    }
    for (const group_header& group : group_headers) {
      if (group.code != *code) continue;
      if (flags & FOLDER_LOAD_PLACES_GROUP) {
        folder_place_s header = make_place(group.kind, group.file_type, group.name, "", "");
        int result = load_add_place(&header);
        if (result < 0) return result;
      }
      // The results are dropped on purpose of the loop's progress: 'N' and 'T' return
      // ERROR_FUNCTION_NOT_SUPPORTED, and the letters after them are still loaded.
      if (*code == 'C') load_drives();
      else if (*code == 'N') load_network();
      else if (*code == 'T') load_ts_shares(nullptr);
      else load_vfc();
    }
    // A stop is noticed between two groups; what has been loaded stays in the list and the call
    // still returns 0.
    if (stop_state == 2) return 0;
    auto_mutex hold(&lock);
    mem_acd_s* block = places;
    folder_place_s* list = static_cast<folder_place_s*>(places.get_pointer());
    // Takes back headings that got no entries. With headings switched on, 'N' adds "Network" and
    // nothing below it, so that entry is removed again here.
    while (block->used > 0 && (list[block->used - 1].kind & FOLDER_PLACE_HEADER)) {
      list[block->used - 1].kind = 0;
      --block->used;
    }
  }
  return 0;
}
