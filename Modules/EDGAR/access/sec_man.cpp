// The session manager's existence, mode and expiry checks (see sec_man.h).
#include "Modules/EDGAR/access/sec_man.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/strings/xstring_case.h"

namespace sec_man {

namespace {

std::atomic<bool> manager_exists{false};
std::atomic<int> en_mode{0};
std::atomic<int> logouts{0};

// The override of section "EDGAR Next", lower-cased; empty when none.
bool override_names(const char* word) {
  char value[64] = {};
  ini::get_single_entry(nullptr, "EDGAR Next", "EDGAR Next Transition Override", value, sizeof value);
  for (char& c : value)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return value[0] != 0 && std::strstr(value, word) != nullptr;
}

// Now (UTC) as a 100-ns count, and an ISO text as one (its zone applied).
int64_t now_ticks() {
  FILETIME ft;
  date::wapi_get_system_time_as_file_time(&ft);
  return (static_cast<int64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

bool iso_ticks(const char* text, int64_t* ticks) {
  SYSTEMTIME st{};
  WORD zone = 0;
  if (date::iso_string_to_date_time(text, &st, &zone) < 0) return false;
  date::adjust_time_by_iso_zone(&st, zone);
  FILETIME ft;
  if (date::systemtime_to_filetime(&st, &ft) < 0) return false;
  *ticks = (static_cast<int64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  return true;
}

}  // namespace

int create() {
  if (!manager_exists.exchange(true)) en_mode = 0;
  return 0;
}

int shutdown() {
  manager_exists = false;
  return 0;
}

bool exists() { return manager_exists; }

int get_en_beta_mode() { return manager_exists ? en_mode.load() : 0; }

void set_en_beta_mode(int mode) {
  if (manager_exists) en_mode = mode;
}

int force_logout() {
  ++logouts;
  return 0;
}

int logout_count() { return logouts; }

// The EDGAR Next beta ended and the transitional period closed with the
// cut-over of 2025; only the override turns either back on.
int is_edgar_next_system_beta() { return override_names("beta") ? 1 : 0; }
int is_edgar_next_system_transitional() { return override_names("transitional") ? 1 : 0; }

int check_expire_api(const char* expiry, const char* name, char* out, int limit_days) {
  char scratch[256];
  if (!out) out = scratch;
  if (!expiry || !expiry[0]) {
    std::snprintf(out, 256, "%s Token expiration not checked.", name);
    return 0;
  }
  int64_t at = 0;
  if (!iso_ticks(expiry, &at)) {
    std::snprintf(out, 256, "%s Token expiration date is invalid.", name);
    return 0;
  }
  std::snprintf(out, 256, "Your %s Token will expire on %s", name, expiry);
  const int64_t remaining = at - now_ticks();
  if (remaining <= 0) return 4095;
  const int64_t day = 864000000000LL;
  const int64_t days = remaining / day;
  if (days < limit_days) return static_cast<int>(days) + 1;
  return 0;
}

}  // namespace sec_man
