// Descriptions of file extensions from the freedesktop shared-mime-info
// database (globs2 and the per-type XML files), the platform's counterpart
// of the extension classes a system registry keeps.
#pragma once
#include <string>
#include <vector>

namespace platform {

struct mime_extension_s {
  std::string extension;    // with its period, as the glob spells it (".txt")
  std::string description;  // the type's untranslated comment
};

// The "mime" folders to read, most important first: $XDG_DATA_HOME/mime,
// then each folder of $XDG_DATA_DIRS (default /usr/local/share:/usr/share).
std::vector<std::string> mime_database_folders();

// Every simple "*.ext" glob of the folders with its type's description; an
// extension named by several globs keeps the heaviest (the first among
// equals). False when no folder has a globs2 file.
bool mime_extension_descriptions(const std::vector<std::string>& folders, std::vector<mime_extension_s>* out);

}  // namespace platform
