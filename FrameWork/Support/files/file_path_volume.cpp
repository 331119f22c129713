// Where a path lives: synchronised cloud-drive folders in the user's
// profile, and what the volume beneath a path allows.
#include <cstring>
#include <string>

#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_path_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_folders.h"
#include "Platform/win_error.h"

namespace file {

using namespace file::detail;

namespace {

// The user's profile folder: the desktop folder one level up.
std::string profile_folder() {
  char desktop[MAX_PATH_TEXT];
  if (get_desktop_path(desktop) < 0) return std::string();
  size_t length = strlen(desktop);
  if (length && is_delimiter(desktop[length - 1])) --length;
  int last = last_delimiter(desktop, length);
  return last < 0 ? std::string() : std::string(desktop, static_cast<size_t>(last) + 1);
}

// True when the path lies in the profile folder and its folder part, taken
// relative to the profile, holds the marker folder (matched with case).
bool in_cloud_drive(const char* path, const char* marker) {
  if (!path) return false;
  std::string profile = profile_folder();
  size_t length = profile.size();
  if (strnlen(path, length) < length) return false;
  bool fold = folds_case(profile.c_str(), path);
  for (size_t i = 0; i < length; ++i)
    if (!same_char(profile[i], path[i], fold, true)) return false;
  char folder[MAX_PATH_TEXT];
  if (get_path(path, folder, MAX_PATH_TEXT) < 0) return false;
  // The folder part is taken relative to the profile as the path itself
  // spells it, so that a '\' profile matches a '/' path.
  std::string relative(folder + length);
  size_t marker_length = strlen(marker);
  for (size_t at = relative.find(marker); at != std::string::npos; at = relative.find(marker, at + 1)) {
    bool starts = at == 0 || is_delimiter(relative[at - 1]);
    if (starts && is_delimiter(relative[at + marker_length])) return true;
  }
  return false;
}

}  // namespace

int is_drop_box_path(const char* path) { return in_cloud_drive(path, "Dropbox") ? 1 : 0; }
int is_one_drive_path(const char* path) { return in_cloud_drive(path, "OneDrive") ? 1 : 0; }
int is_google_drive_path(const char* path) { return in_cloud_drive(path, "Google Drive") ? 1 : 0; }

int is_cloud_path(const char* path) {
  return is_drop_box_path(path) || is_one_drive_path(path) || is_google_drive_path(path) ? 1 : 0;
}

// Drive letters are text only here; a name of this system's own file system
// begins with '/', and its volume is the one to ask.
int is_valid_drive(const char* text) {
  if (!text || text[0] != '/') return 0;
  return platform::volume_is_writable(text) >= 0 ? 1 : 0;
}

int does_volume_support_writing(const char* path) {
  if (!path) return 0;
  if (is_file_cloud(path)) return 1;
  if (has_uri_scheme(path) || path[0] != '/') return 0;
  int writable = platform::volume_is_writable(path);
  if (writable < 0) return result_code(0x85400000u) | static_cast<int>(win_error::get_last());
  return writable;
}

// The freedesktop Trash of the user's data folder takes the place of the
// drive's recycle bin.
int does_volume_support_recycling(const char* path) {
  if (!path || path[0] != '/' || is_file_cloud(path) || has_uri_scheme(path)) return 0;
  return platform::folder_exists(platform::user_data_folder() + "Trash") ? 1 : 0;
}

int does_volume_support_hidden(const char* path) { return is_file_cloud(path) ? 0 : 1; }
int does_volume_support_read_only(const char*) { return 1; }

}  // namespace file
