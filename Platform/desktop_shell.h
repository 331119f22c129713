// Handing things to the desktop: an address opened with the program the
// desktop chooses for it (xdg-open), and a file shown selected in its
// folder (the file manager's D-Bus ShowItems through gdbus when it answers,
// else xdg-open of the folder). Programs start from an argument vector,
// never a shell, and are waited for a bounded time.
#pragma once

#include <string>

namespace platform {

// True when xdg-open could be started; what it answers is the desktop's.
bool desktop_open(const std::string& address);

// True when the file manager answered or the folder was handed to xdg-open.
bool desktop_show_in_folder(const std::string& path);

}  // namespace platform
