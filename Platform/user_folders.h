// The user's and the system's well-known folders on this platform: XDG
// folders, xdg-user-dirs, the environment, and volume facts for path tests.
#pragma once
#include <string>

namespace platform {

// $HOME, else the password entry's home folder, else /tmp (no trailing '/').
std::string home_folder();
// $XDG_DATA_HOME (default ~/.local/share), ending in '/'.
std::string user_data_folder();
// The all-users configuration folder, /etc/xdg/.
std::string all_users_config_folder();
// The system's own configuration folder (/etc/), the font folder
// (/usr/share/fonts, no trailing '/') and the add-on program folder (/opt/).
std::string system_folder();
std::string font_folder();
std::string program_files_folder();
// A folder of xdg-user-dirs ("DESKTOP", "DOCUMENTS") from user-dirs.dirs in
// the configuration folder, else home_folder() + "/" + fallback; ending '/'.
std::string user_dir(const char* key, const char* fallback);

// Expands %NAME% forms from the environment; an unknown name stays as it
// stands, as does a lone '%'.
std::string expand_environment(const std::string& text);

// 1 for a writable volume, 0 for a read-only one, -1 with the last error set
// when the volume of the path (or its nearest existing folder) cannot be read.
int volume_is_writable(const std::string& path);
// True when the path names an existing folder.
bool folder_exists(const std::string& path);

}  // namespace platform
