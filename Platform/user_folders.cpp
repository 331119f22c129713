// Well-known folders over POSIX and XDG: home, data and configuration
// folders, xdg-user-dirs, environment expansion and volume flags.
#include "Platform/user_folders.h"

#include <errno.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <fstream>

#include "Platform/settings_storage.h"
#include "Platform/win_error.h"

namespace platform {

namespace {

// A value of user-dirs.dirs: "$HOME/Desktop" or an absolute path, quoted.
std::string user_dirs_value(const std::string& line, size_t start) {
  std::string value = line.substr(start);
  // For "$HOME/Desktop" in quotes the closing quote is at 14, so 13 characters are kept. Without a
  // closing quote the rest of the line is taken.
  if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.find('"', 1) - 1);
  if (value.rfind("$HOME", 0) == 0) value = home_folder() + value.substr(5);
  return value;
}

}  // namespace

std::string home_folder() {
  const char* home = getenv("HOME");
  if (home && home[0]) return home;
  struct passwd entry{};
  struct passwd* found = nullptr;
  // Holds the strings that entry points to, so the folder must be copied out before returning.
  char buffer[4096];
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return "/tmp";
}

std::string user_data_folder() {
  const char* data = getenv("XDG_DATA_HOME");
  // A relative path is ignored in favour of the default.
  if (data && data[0] == '/') return with_slash(data);
  return with_slash(home_folder()) + ".local/share/";
}

std::string all_users_config_folder() { return "/etc/xdg/"; }
std::string system_folder() { return "/etc/"; }
std::string font_folder() { return "/usr/share/fonts"; }
std::string program_files_folder() { return "/opt/"; }

// The first matching line with an absolute path wins. A missing file simply yields no lines and
// leads to the fallback.
std::string user_dir(const char* key, const char* fallback) {
  std::ifstream dirs(user_config_folder() + "user-dirs.dirs");
  std::string wanted = std::string("XDG_") + key + "_DIR=";
  std::string line;
  while (std::getline(dirs, line)) {
    // The match must begin the line and include the '=', which passes over comments and longer
    // keys.
    if (line.rfind(wanted, 0) != 0) continue;
    std::string value = user_dirs_value(line, wanted.size());
    if (!value.empty() && value[0] == '/') return with_slash(value);
  }
  return with_slash(with_slash(home_folder()) + fallback);
}

std::string expand_environment(const std::string& text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    size_t close = text[i] == '%' ? text.find('%', i + 1) : std::string::npos;
    // A '%' with no partner, or directly followed by another, is copied alone; the second of a
    // pair is then examined afresh.
    if (close == std::string::npos || close == i + 1) {
      out += text[i++];
      continue;
    }
    std::string name = text.substr(i + 1, close - i - 1);
    const char* value = name.find('=') == std::string::npos ? getenv(name.c_str()) : nullptr;
    if (value) {
      // The value is not scanned again, so a '%' inside it stays literal.
      out += value;
      i = close + 1;
    } else {
      // An unknown name stays; its closing '%' may open the next name.
      out.append(text, i, close - i);
      // With NOPE unset, "%NOPE%HOME%" keeps "%NOPE" and then expands %HOME%.
      i = close;
    }
  }
  return out;
}

int volume_is_writable(const std::string& path) {
  std::string probe = path.empty() ? "/" : path;
  struct statvfs info{};
  while (statvfs(probe.c_str(), &info) != 0) {
    // Only a missing path or a non-folder part sends the search upwards; other errors end it.
    if (errno != ENOENT && errno != ENOTDIR) {
      win_error::set_last_from_errno();
      return -1;
    }
    // Starts before a trailing slash: "/a/b/" becomes "/a", then "/".
    size_t slash = probe.find_last_of('/', probe.size() > 1 ? probe.size() - 2 : 0);
    if (slash == std::string::npos) {
      win_error::set_last_from_errno();
      return -1;
    }
    probe.resize(slash ? slash : 1);
  }
  // Tells how the volume is mounted, not whether this user may write to the folder.
  return (info.f_flag & ST_RDONLY) ? 0 : 1;
}

bool folder_exists(const std::string& path) {
  struct stat info{};
  // stat follows links, so a link to a folder counts; a failed lookup is false.
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace platform
