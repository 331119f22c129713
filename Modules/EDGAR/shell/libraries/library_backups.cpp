/*
 * Builds the numbered backup names of a data file and shifts the existing backups up by one, so
 * that number 0 is free for the content just replaced.
 */
#include "Modules/EDGAR/shell/libraries/library_backups.h"

#include <cstdio>

#include "Platform/file_handle.h"
#include "Platform/file_save.h"
#include "Platform/file_system.h"

namespace library_backups {

std::string backup_name(const std::string& path, int number) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  std::string base = path;
  std::string extension;
  // A dot counts as the extension's only after the last slash: "a.b/data" has no extension, and
  // the dot stays in the folder's name.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    base = path.substr(0, dot);
    extension = path.substr(dot + 1);
  }
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, " (%02d).bak", number);
  return base + " " + extension + suffix;
}

bool rotate(const std::string& path, const std::string& old_content) {
  platform::file_delete(backup_name(path, GENERATIONS - 1).c_str());
  // Runs from the highest number down, so each target has been moved on or deleted before the next
  // rename needs its name.
  for (int n = GENERATIONS; n >= 1; --n) {
    const std::string target = backup_name(path, n);
    platform::file_delete(target.c_str());
    platform::fs_rename(backup_name(path, n - 1).c_str(), target.c_str());
  }
  // A stray (05) left by the last step is more than the five kept.
  platform::file_delete(backup_name(path, GENERATIONS).c_str());
  return platform::save_whole_file(backup_name(path, 0).c_str(), old_content.data(), old_content.size());
}

}  // namespace library_backups
