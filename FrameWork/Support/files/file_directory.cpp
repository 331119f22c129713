// Folders and volumes. A name beginning with '/' lies on the mounted volume
// that holds it; a UNC name is looked up among the mounted network shares;
// drive letters never reach the system and have no root here.
#include "FrameWork/Support/files/file_directory.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/files/file_cloud_seam.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_path_detail.h"
#include "FrameWork/Support/files/windows_error_detail.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/files/file_wide.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/file_system.h"
#include "Platform/volumes.h"
#include "Platform/win_error.h"

namespace file {
namespace {

constexpr uint32_t NOT_CONNECTED = 2250;
constexpr uint32_t BAD_NET_NAME = 67;
// The Windows error is ORed into these bits to form the failure code of the folder and volume
// calls.
constexpr int WINDOWS_FAILURE = ERROR_FILE | ERROR_CT_WINDOWS;

using detail::windows_error;
using detail::is_delimiter;

// Works on a copy, so the caller's path keeps its backslashes. The parsing below and the mount
// points it is matched with use forward slashes only.
std::string slashed(const char* path) {
  std::string text(path);
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

bool is_drive(const char* path) {
  // Setting bit 0x20 folds upper case to lower, so 'C' (0x43) tests as 'c' (0x63). The second
  // character is read only after a letter was found, so an empty path is not read past its end.
  return ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') && path[1] == ':';
}

// The share a UNC name ("//server/share/...") names, as a mount source
// "//server/share"; empty for any other text.
std::string unc_root(const std::string& text) {
  // For "//srv/pub/a/b" the server ends at 5 and the share at 9, giving "//srv/pub". A name that
  // stops after the share is returned whole, and one with an empty server, such as "///x", gives
  // an empty text.
  if (text.size() < 3 || text[0] != '/' || text[1] != '/') return std::string();
  size_t server_end = text.find('/', 2);
  if (server_end == std::string::npos || server_end == 2) return std::string();
  size_t share_end = text.find('/', server_end + 1);
  return text.substr(0, share_end);
}

// The network name of a mount's source: "//server/share" for SMB, and the
// "server:/export" form of NFS written the same way.
std::string network_source(const platform::volume_info& volume) {
  // Local volumes have no network name, and an empty result is how callers recognise them. An NFS
  // source "nas:/export/home" has its colon at 3 and becomes "//nas/export/home", so both kinds of
  // share can be compared and joined alike.
  if (platform::volume_drive_type(volume) != platform::DRIVE_REMOTE) return std::string();
  const std::string& source = volume.source;
  if (source.compare(0, 2, "//") == 0) return source;
  size_t colon = source.find(":/");
  if (colon != std::string::npos && colon > 0) return "//" + source.substr(0, colon) + source.substr(colon + 1);
  return std::string();
}

// The mounted volume a UNC name stands for: the mount of that share
// (server and share names compare without case, as on the network).
bool find_share_mount(const std::string& root, platform::volume_info* volume) {
  std::vector<platform::volume_info> volumes;
  platform::volume_list(&volumes);
  // The first mount whose network name equals the whole root wins, so a share mounted twice
  // resolves to the mount listed first.
  for (const platform::volume_info& candidate : volumes) {
    std::string network = network_source(candidate);
    if (!network.empty() && xString::detail::equal_no_case(network.c_str(), root.c_str())) {
      *volume = candidate;
      return true;
    }
  }
  // volume_root builds its result from the last error, so the reason for finding no mount has to
  // be left there.
  win_error::set_last(BAD_NET_NAME);
  return false;
}

// The root of a volume query, or a result code: ERROR_CONTEXT for a drive
// without a root, ERROR_PARAMETER | 1 for a name of no volume.
int volume_root(const char* path, platform::volume_info* volume) {
  if (!path) return ERROR_PARAMETER;
  // Drive names are turned away before any look-up. The UNC test then has to come before the test
  // for a leading '/', since "//server/share" would pass that one too and be searched for as a
  // local path.
  if (is_drive(path)) return ERROR_CONTEXT;
  std::string text = slashed(path);
  if (is_path_unc(path)) {
    std::string root = unc_root(text);
    if (root.empty() || !find_share_mount(root, volume)) return WINDOWS_FAILURE | windows_error();
    return 0;
  }
  if (text.empty() || text[0] != '/') return ERROR_PARAMETER | 1;
  if (!platform::volume_find(text.c_str(), volume)) return ERROR_CONTEXT;
  return 0;
}

// The mounted share that holds a local path and its network name.
int share_of(const char* local_path, std::string* network, std::string* rest) {
  platform::volume_info volume;
  if (!local_path || local_path[0] != '/' || !platform::volume_find(slashed(local_path).c_str(), &volume))
    return ERROR_WINDOWS_API | int(NOT_CONNECTED);
  *network = network_source(volume);
  // A local volume gives the same code as a path on no volume, so callers have one answer to test
  // for "not on a share".
  if (network->empty()) return ERROR_WINDOWS_API | int(NOT_CONNECTED);
  // The mount point is cut off the path to leave what lies below the share: "/mnt/pub/a.txt" on
  // the mount "/mnt/pub" leaves "/a.txt". A mount at "/" keeps the whole text, because cutting one
  // character would lose the leading slash needed when the parts are joined.
  std::string text = slashed(local_path);
  *rest = volume.mount_point == "/" ? text : text.substr(volume.mount_point.size());
  return 0;
}

}  // namespace

// ---- Folders ----

int create_directory(const char* path) {
  if (!path) return ERROR_PARAMETER;
  if (is_file_cloud(path)) return file_cloud::create_directory(path);
  // A name that exists already counts as success, so callers may ask for a folder without testing
  // for it first.
  if (wapi_create_directory(path, nullptr) || win_error::get_last() == win_error::already_exists) return 0;
  return WINDOWS_FAILURE | windows_error();
}

int create_directory_path(const char* path) {
  if (!path) return ERROR_PARAMETER;
  if (is_file_cloud(path)) return file_cloud::create_directory_path(path);
  // The count stops at PATH_BUFFER_SIZE, so an overlong path is refused with ERROR_OVERFLOW before
  // any folder is made.
  size_t length = strnlen(path, PATH_BUFFER_SIZE);
  if (length >= PATH_BUFFER_SIZE) return ERROR_OVERFLOW;
  // The split points start after the root: "/", "X:\" or "\\server\share\".
  size_t start = 0;
  if (is_drive(path) && is_delimiter(path[2])) {
    start = 3;
  } else if (is_delimiter(path[0]) && is_delimiter(path[1])) {
    int delimiters = 0;
    // Two more delimiters are passed, the one after the server and the one after the share. For
    // "\\srv\pub\a" the start becomes 10, so the server and the share are never themselves created
    // as folders.
    for (start = 2; start < length && delimiters < 2; ++start)
      if (is_delimiter(path[start])) ++delimiters;
  } else if (is_delimiter(path[0])) {
    start = 1;
  }
  std::string prefix;
  // The index runs up to and including the length, so the last component is made even without a
  // closing slash. "/a/b" starts at 1 and creates "/a" at 2 and "/a/b" at 4.
  for (size_t i = start; i <= length; ++i) {
    if (i < length && !is_delimiter(path[i])) continue;
    // Doubled and closing slashes would otherwise ask for the same folder twice: in "/a//b" the
    // second slash follows another and is passed over.
    if (i == start || is_delimiter(path[i - 1])) continue;  // empty component
    prefix.assign(path, i);
    // Levels that exist are passed. The first other failure ends the walk, and folders made up to
    // then stay.
    if (!wapi_create_directory(prefix.c_str(), nullptr) && win_error::get_last() != win_error::already_exists)
      return WINDOWS_FAILURE | windows_error();
  }
  return 0;
}

int delete_directory(const char* path) {
  if (!path) return ERROR_PARAMETER;
  if (is_file_cloud(path)) return file_cloud::delete_directory(path);
  // Drive and UNC names are answered with path_not_found without asking the system. The cloud test
  // stands before this, so a name owned by a connection is not refused for its form.
  if (is_drive(path) || is_path_unc(path)) return ERROR_FILE | int(win_error::path_not_found);
  if (platform::fs_remove_directory(slashed(path).c_str())) return 0;
  return ERROR_FILE | windows_error();
}

// ---- Volumes ----

int get_volume_serial_number(const char* path, uint32_t* serial) {
  if (!serial) return ERROR_PARAMETER;
  *serial = 0;
  platform::volume_info volume;
  // The output was cleared beforehand, so a failure leaves a serial of 0. The serial is asked of
  // the mount point, hence every path on one volume gives the same number.
  int code = volume_root(path, &volume);
  if (code) return code;
  if (!platform::volume_serial(volume.mount_point.c_str(), serial)) return WINDOWS_FAILURE | windows_error();
  return 0;
}

int get_volume_serial_number(const char* path, char* text) {
  if (!text) return ERROR_PARAMETER;
  *text = 0;
  uint32_t serial = 0;
  int code = get_volume_serial_number(path, &serial);
  if (code) return code;
  // Nine characters and the ending zero fill exactly 10 bytes, which `text` must hold. A serial of
  // 0x1A2B3C4D reads "1A2B-3C4D".
  snprintf(text, 10, "%04X-%04X", serial >> 16, serial & 0xFFFF);
  return 0;
}

int get_volume_label(const char* path, char* label) {
  if (!label) return ERROR_PARAMETER;
  *label = 0;
  platform::volume_info volume;
  int code = volume_root(path, &volume);
  if (code) return code;
  // A remote volume is labelled with the name of its share; the volume's own label is not asked
  // for.
  if (platform::volume_drive_type(volume) == platform::DRIVE_REMOTE) {
    code = get_unc_label_only(volume.mount_point.c_str(), label);
    return code ? int(0x85400000u) | code : 0;
  }
  std::string text;
  if (platform::volume_label(volume, &text)) {
    snprintf(label, PATH_BUFFER_SIZE, "%s", text.c_str());
    return 0;
  }
  // The error is saved before the second attempt, which may change the last error. If that attempt
  // fails too, the caller gets the reason for the failed label look-up.
  int error = windows_error();
  if (get_unc_label_only(volume.mount_point.c_str(), label) == 0) return 0;
  return WINDOWS_FAILURE | error;
}

int get_disk_free_space(const char* path, uint64_t* bytes) {
  if (!bytes) return ERROR_PARAMETER;
  *bytes = 0;
  if (!path || is_drive(path) || !platform::volume_space(slashed(path).c_str(), bytes, nullptr)) {
    // The volume was never queried for a drive name, so the error that goes into the result has to
    // be set by hand.
    if (path && is_drive(path)) win_error::set_last(win_error::path_not_found);
    *bytes = 0;
    return ERROR_FILE | windows_error();
  }
  return 0;
}

int get_disk_size(const char* path, uint64_t* bytes) {
  if (!bytes) return ERROR_PARAMETER;
  *bytes = 0;
  // The same steps as get_disk_free_space, but the pointer goes into the last argument, which
  // receives the total size instead of the free bytes.
  if (!path || is_drive(path) || !platform::volume_space(slashed(path).c_str(), nullptr, bytes)) {
    if (path && is_drive(path)) win_error::set_last(win_error::path_not_found);
    *bytes = 0;
    return ERROR_FILE | windows_error();
  }
  return 0;
}

int get_disk_type(const char* path) {
  platform::volume_info volume;
  // The path goes to the look-up as given, without turning backslashes, so a name starting with
  // one is answered as having no root.
  if (!path || path[0] != '/' || !platform::volume_find(path, &volume)) return ERROR_EOD | platform::DRIVE_NO_ROOT_DIR;
  return platform::volume_drive_type(volume);
}

// ---- Network names ----

int path_to_unc(const char* local_path, char* unc_path) {
  if (!unc_path) return ERROR_PARAMETER;
  *unc_path = 0;
  std::string network, rest;
  int code = share_of(local_path, &network, &rest);
  if (code) return code;
  // The rest begins with its own slash, so the parts join without a separator: "//srv/pub" and
  // "/a.txt" give "//srv/pub/a.txt". A longer result is cut to fit PATH_BUFFER_SIZE.
  snprintf(unc_path, PATH_BUFFER_SIZE, "%s%s", network.c_str(), rest.c_str());
  return 0;
}

int get_unc_label_only(const char* local_path, char* share) {
  if (!share) return ERROR_PARAMETER;
  *share = 0;
  std::string network, rest;
  int code = share_of(local_path, &network, &rest);
  if (code) return code;
  while (network.size() > 2 && network.back() == '/') network.pop_back();
  // Closing slashes are gone by now; with them, the text after the last slash would be empty.
  // "//srv/pub/" gives "pub".
  snprintf(share, PATH_BUFFER_SIZE, "%s", network.substr(network.rfind('/') + 1).c_str());
  return 0;
}

int get_unc_label(const char* local_path, char* label) {
  if (!label) return ERROR_PARAMETER;
  *label = 0;
  std::string network, rest;
  int code = share_of(local_path, &network, &rest);
  if (code) return code;
  // Everything between the leading slashes and the last component counts as the server:
  // "//srv/pub" reads "pub on 'srv'", and "//nas/export/home" reads "home on 'nas/export'". The
  // test for more than 2 keeps the length from wrapping below zero.
  size_t last = network.rfind('/');
  std::string share = network.substr(last + 1);
  std::string server = network.substr(2, last > 2 ? last - 2 : 0);
  snprintf(label, PATH_BUFFER_SIZE, "%s on '%s'", share.c_str(), server.c_str());
  return 0;
}

}  // namespace file
