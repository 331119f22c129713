// The EDGAR settings block and its lock: one record for the process, zeroed
// at load; the shell's settings object gives it its defaults.
#include "Modules/EDGAR/access/edgar_preferences.h"

#include <cstdio>

#include "FrameWork/Support/files/file_path.h"

namespace edgar_prefs {

namespace {
qvxedgar_pref_s block{};
}  // namespace

qvxedgar_pref_s& preferences() { return block; }

mutex& preferences_lock() {
  static mutex lock;
  return lock;
}

int api_rate_limit_mode() {
  auto_mutex hold(&preferences_lock());
  return block.api_rate_limit_mode;
}

int api_cache_override() {
  auto_mutex hold(&preferences_lock());
  return block.api_cache_override;
}

void get_api_cache_path(char* out, int size) {
  auto_mutex hold(&preferences_lock());
  if (block.api_cache_path[0] == 0) {
    char folder[EDGAR_PATH_SIZE] = {};
    file::get_application_data_path(folder, 0);
    std::string joined = folder;
    if (!joined.empty() && joined.back() != '/' && joined.back() != '\\') joined += '/';
    joined += "API Cache";
    std::snprintf(block.api_cache_path, sizeof block.api_cache_path, "%s", joined.c_str());
  }
  std::snprintf(out, size, "%s", block.api_cache_path);
}

}  // namespace edgar_prefs
