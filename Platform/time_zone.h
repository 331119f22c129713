// Time zones from the system's tzdata: zones by IANA name (Windows zone
// names through a fixed map), the system's own zone, offsets at a moment,
// local-to-UTC conversion and the yearly rules a zone follows now.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// A yearly switch: the week'th day_of_week (0 Sunday) of the month, week 5
// meaning the last, at a local wall-clock time in seconds.
struct zone_switch {
  int month = 0;
  int week = 0;
  int day_of_week = 0;
  int seconds = 0;
};

// The rules a zone follows from now on, as a Windows zone record needs them.
// Offsets are seconds east of UTC. daylight_start is read in standard
// time, standard_start in daylight time.
struct zone_rules {
  std::string standard_name;
  std::string daylight_name;
  int standard_offset = 0;
  int daylight_offset = 0;
  bool has_daylight = false;
  zone_switch daylight_start;
  zone_switch standard_start;
};

// The offset in force at one moment.
struct zone_offset {
  int utc_offset = 0;  // seconds east of UTC
  bool is_daylight = false;
  std::string abbreviation;
};

class time_zone;

// Loads a zone by IANA name ("America/New_York") or Windows name ("Eastern
// Standard Time"). 0 with the zone, or a Windows error number: 2 for an
// unknown name, 13 for a damaged zone file, 87 for a malformed name.
uint32_t load_time_zone(const char* name, std::shared_ptr<const time_zone>* zone);

// Reads zone data held in memory (a TZif image) under the given name.
// 0, or 13 when the data is no zone.
uint32_t load_time_zone_data(const char* name, const void* data, size_t size, std::shared_ptr<const time_zone>* zone);

// The system's zone: the one set by set_system_time_zone, else $TZ, else
// /etc/localtime, else UTC. Never null.
std::shared_ptr<const time_zone> system_time_zone();
// Replaces the system's zone for this process (tests, embedders); a null or
// empty name returns to the environment's zone. 0 or a load_time_zone error.
uint32_t set_system_time_zone(const char* name);

const std::string& time_zone_name(const time_zone& zone);
zone_offset time_zone_offset_at(const time_zone& zone, int64_t unix_seconds);
// The UTC moment of a local wall-clock time; a time skipped by a forward
// switch is read with the offset before it, a repeated one as the first.
int64_t time_zone_local_to_utc(const time_zone& zone, int64_t local_seconds);
// The rules in force at the moment (fixed-offset zones have no daylight).
zone_rules time_zone_rules_at(const time_zone& zone, int64_t unix_seconds);

// The IANA name for a Windows zone name (ASCII case ignored), or null.
const char* windows_zone_to_iana(const char* windows_name);
// The Windows zone names of the map in its order, one by index; null past
// the last.
const char* windows_zone_name_at(int index);

}  // namespace platform
