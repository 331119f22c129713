// The time-zone override: a zone named in the settings file that replaces
// the system's zone for every local time the date class gives. Process-wide:
// the settings are read once under std::call_once, and the state (a zone that
// stops converting changes it) is read and written under a lock.
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/strings/date_zone_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win_error.h"

namespace date {
namespace {

enum override_state { not_initialized = 0, not_requested = 1, failed = 2, translate = 3 };

struct time_zone_override {
  char name[256] = {};
  int state = not_initialized;
  int error_code = 0;
  char message[256] = {};
  detail::override_reader reader = detail::read_override_from_settings;
};

time_zone_override tz_override;
// The once-flag of the first read; the test hook replaces it with a new one.
std::unique_ptr<std::once_flag> first_read = std::make_unique<std::once_flag>();
std::mutex state_lock;

void system_local_time(SYSTEMTIME* st) {
  SYSTEMTIME utc;
  wapi_get_system_time(&utc);
  if (IsError(utc_to_local_time(&utc, st))) *st = utc;
}

void fail_override(int code, const char* message) {
  std::lock_guard<std::mutex> hold(state_lock);
  tz_override.state = failed;
  tz_override.error_code = code;
  std::snprintf(tz_override.message, sizeof tz_override.message, "%s", message);
  tz_override.name[0] = 0;
}

}  // namespace

namespace detail {

void reset_time_zone_override(override_reader reader) {
  std::lock_guard<std::mutex> hold(state_lock);
  first_read = std::make_unique<std::once_flag>();
  tz_override = time_zone_override{};
  if (reader) tz_override.reader = reader;
}

}  // namespace detail

namespace {

// The first local-time request reads the settings: no zone named leaves the
// computer's local time for good; a zone that cannot be read is an error.
void read_override_once() {
  char name[sizeof tz_override.name] = {};
  tz_override.reader(name, sizeof name);
  name[sizeof name - 1] = 0;
  if (!name[0]) {
    std::lock_guard<std::mutex> hold(state_lock);
    tz_override.state = not_requested;
    return;
  }
  TIME_ZONE_INFORMATION tzi;
  int result = get_time_zone_information(name, &tzi);
  if (IsError(result)) {
    char message[sizeof tz_override.message];
    // The message keeps 255 characters; names that long are no zone anyway.
    std::snprintf(message, sizeof message, "Failed to retrieve time zone info for '%.214s'", name);
    fail_override(result, message);
    return;
  }
  std::lock_guard<std::mutex> hold(state_lock);
  std::memcpy(tz_override.name, name, sizeof name);
  tz_override.state = translate;
}

}  // namespace

void wapi_get_local_time(SYSTEMTIME* st, int system_only) {
  if (!st) return;
  if (system_only) {
    system_local_time(st);
    return;
  }
  std::call_once(*first_read, read_override_once);
  // Another thread may fail the zone meanwhile: work from a copy.
  char name[sizeof tz_override.name];
  {
    std::lock_guard<std::mutex> hold(state_lock);
    if (tz_override.state != translate) name[0] = 0;
    else std::memcpy(name, tz_override.name, sizeof name);
  }
  if (!name[0]) {
    system_local_time(st);
    return;
  }
  TIME_ZONE_INFORMATION tzi;
  SYSTEMTIME utc;
  wapi_get_system_time(&utc);
  if (IsError(get_time_zone_information(name, &tzi)) ||
      !system_time_to_tz_specific_local_time(&tzi, &utc, st)) {
    fail_override(static_cast<int>(win_error::get_last()), "Failed to translate time zone data");
    system_local_time(st);
  }
}

int get_time_zone_override(char* state, char* name) {
  std::lock_guard<std::mutex> hold(state_lock);
  if (name) std::snprintf(name, 256, "%s", tz_override.name);
  if (state) {
    switch (tz_override.state) {
      case not_initialized: std::strcpy(state, "Not Initialized"); break;
      case not_requested: std::strcpy(state, "Not Requested"); break;
      case failed:
        std::snprintf(state, 300, "Error 0x%08X %s", static_cast<unsigned>(tz_override.error_code),
                      tz_override.message);
        break;
      default: std::strcpy(state, "Translate"); break;
    }
  }
  return tz_override.state == failed ? 1 : 0;
}

}  // namespace date
