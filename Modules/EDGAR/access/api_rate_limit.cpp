// The pacing of EDGAR Next API requests: a minimum interval within the
// process (Local), or at most ten marker files younger than a second in a
// folder shared by processes and workstations (Filestore).
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "FrameWork/Support/core/progress_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_directory.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/sec_api.h"
#include "Platform/clock_seam.h"
#include "Platform/process.h"
#include "Platform/random.h"

namespace api_rate_limit {

namespace {

sleep_function sleeper = nullptr;

void pause(uint32_t milliseconds) {
  if (sleeper) sleeper(milliseconds);
  else platform::sleep_milliseconds(milliseconds);
}

constexpr uint64_t ONE_SECOND = 10000000;  // in 100-ns units
constexpr int MARKER_LIMIT = 10;
constexpr uint32_t FILESTORE_CYCLE_MS = 150;

uint64_t utc_now() {
  FILETIME ft;
  date::wapi_get_system_time_as_file_time(&ft);
  return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

// The time stamp of a marker name (sixteen hexadecimal digits first).
bool marker_time(const std::string& name, uint64_t* time) {
  if (name.size() < 16) return false;
  uint64_t value = 0;
  for (int i = 0; i < 16; ++i) {
    const char c = name[static_cast<size_t>(i)];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    value = (value << 4) | static_cast<uint64_t>(digit);
  }
  *time = value;
  return true;
}

// The names of "*.txt" in the folder; false when it cannot be listed.
bool list_markers(const std::string& folder, std::vector<std::string>* names) {
  names->clear();
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  if (error) return false;
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) break;
    const std::string name = it->path().filename().string();
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".txt") == 0) names->push_back(name);
  }
  return true;
}

// An entry is young when its name carries a time stamp less than a second
// ago; other names, and stamps in the future, count as old.
bool is_young(const std::string& name, uint64_t now) {
  uint64_t stamp = 0;
  return marker_time(name, &stamp) && now - stamp < ONE_SECOND;
}

std::string marker_name(uint64_t now) {
  char id[16];
  sec_api::crl_make_id(id);
  char name[64];
  std::snprintf(name, sizeof name, "%08x%08x-%s.txt", static_cast<uint32_t>(now >> 32),
                static_cast<uint32_t>(now & 0xFFFFFFFFu), id);
  return name;
}

}  // namespace

void set_sleep_function(sleep_function function) { sleeper = function; }

}  // namespace api_rate_limit

using namespace api_rate_limit;

int sec_api::check_rate_limit() {
  const int mode = edgar_prefs::api_rate_limit_mode();
  if (mode == API_RATE_LOCAL) {
    const uint64_t now = platform::seam_tick_count_ms();
    const uint64_t wait = wait_time;
    if (now - last_used < wait) {
      if (progress_window) progress_seam::set_submessage(progress_window, "Rate limited...");
      pause(static_cast<uint32_t>(wait));
      if (progress_window) progress_seam::set_submessage(progress_window, "%s", "");
    }
  } else if (mode == API_RATE_FILESTORE) {
    crl_use_filestore();
  }
  return 0;
}

int sec_api::cleanup_rate_limit() {
  return edgar_prefs::api_rate_limit_mode() == API_RATE_FILESTORE ? crl_clean_filestore() : 0;
}

int sec_api::crl_make_id(char* out) {
  // A 64-bit number from our own generator, written in base 62 least
  // significant digit first after a "z"; 0 is replaced by 1.
  static const char symbols[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  uint64_t number = 0;
  if (!platform::random_bytes(&number, sizeof number)) number = platform::seam_tick_count_ms();
  if (number == 0) number = 1;
  int at = 0;
  out[at++] = 'z';
  while (number) {
    out[at++] = symbols[number % 62];
    number /= 62;
  }
  out[at] = 0;
  return 0;
}

int sec_api::get_filestore_name(char* out) {
  char cache[EDGAR_PATH_SIZE];
  edgar_prefs::get_api_cache_path(cache, sizeof cache);
  std::string folder = cache;
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  std::snprintf(out, EDGAR_PATH_SIZE, "%sFilestore", folder.c_str());
  return 0;
}

int sec_api::crl_use_filestore() {
  // 1-2.
  char folder_text[EDGAR_PATH_SIZE];
  get_filestore_name(folder_text);
  const std::string folder = folder_text;
  uint64_t now = utc_now();
  std::string name = marker_name(now);
  // 3-5. Wait while ten or more markers are younger than a second.
  std::vector<std::string> names;
  if (list_markers(folder, &names)) {
    while (names.size() >= MARKER_LIMIT) {
      size_t young = 0;
      for (const std::string& entry : names)
        if (is_young(entry, now)) ++young;
      if (young < MARKER_LIMIT) break;
      if (progress_window) progress_seam::set_submessage(progress_window, "Rate limited...");
      pause(FILESTORE_CYCLE_MS);
      if (progress_window) progress_seam::set_submessage(progress_window, "%s", "");
      now = utc_now();
      name = marker_name(now);
      if (!list_markers(folder, &names)) break;
    }
  }
  // 6. Failures here are ignored: the request goes on.
  file::create_directory_path(folder.c_str());
  if (FILE* marker = std::fopen((folder + "/" + name).c_str(), "wx")) std::fclose(marker);
  return 0;
}

int sec_api::crl_clean_filestore() {
  char folder_text[EDGAR_PATH_SIZE];
  get_filestore_name(folder_text);
  const std::string folder = folder_text;
  std::vector<std::string> names;
  if (!list_markers(folder, &names)) return ERROR_FILE;
  const uint64_t now = utc_now();
  for (const std::string& entry : names) {
    uint64_t stamp = 0;
    if (!marker_time(entry, &stamp) || now - stamp < ONE_SECOND) continue;
    std::error_code error;
    std::filesystem::remove(folder + "/" + entry, error);
  }
  return 0;
}
