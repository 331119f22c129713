// Time zones read from tzdata (TZif files under /usr/share/zoneinfo or
// $TZDIR): transitions for the past, the POSIX rule of the file's footer for
// the years after its last transition. Loaded zones are cached per name.
#include "Platform/time_zone.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace platform {

// The zone's own types have the linkage of the zone that holds them.
struct local_type {
  // Seconds east of UTC: local time is UTC plus this value, so New York's standard time has
  // -18000.
  int utc_offset = 0;
  bool is_daylight = false;
  std::string abbreviation;
};

// The POSIX TZ rule of a file's footer ("EST5EDT,M3.2.0,M11.1.0").
struct posix_rule {
  // Set only when the whole text was understood. The other members may be half filled while it is
  // false, so it is tested first.
  bool valid = false;
  local_type standard;
  local_type daylight;
  bool has_daylight = false;
  // Both switches are in wall-clock time: the start of daylight time is read on the standard
  // clock, the return to standard time on the daylight clock.
  zone_switch daylight_start;
  zone_switch standard_start;
};

namespace {

// The limit holds for files and for data handed over in memory.
constexpr size_t max_zone_file = 1 << 20;
constexpr int64_t seconds_per_day = 86400;

// Days from 1970-01-01 to a proleptic Gregorian date.
int64_t days_from_civil(int64_t y, int m, int d) {
  // Years are counted from March, so that a leap day falls at the end of a year. January and
  // February belong to the year before.
  y -= m <= 2;
  // An era is 400 years or 146097 days, after which the calendar repeats. The adjustment for
  // negative years makes the division round down.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the number of days from 0000-03-01 to 1970-01-01. For 1970-01-01 itself, era 4 gives
  // 584388 and the day of the era is 135080, together 719468, so the result is 0.
  return era * 146097 + doe - 719468;
}

// The inverse of days_from_civil, as far as the year is concerned.
int64_t year_of_days(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  // Months count from March as 0, so 10 and 11 are January and February, which belong to the next
  // calendar year.
  return yoe + era * 400 + (mp >= 10 ? 1 : 0);
}

// C++ division rounds toward zero, but a second before 1970 must fall on day -1, not on day 0.
int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool is_leap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Local seconds since 1970 at which a yearly switch happens in that year.
int64_t switch_local_seconds(int64_t year, const zone_switch& s) {
  static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int64_t first = days_from_civil(year, s.month, 1);
  // Adding 11 (4 for Thursday plus a full week) keeps the sum positive for days before 1970, whose
  // remainder is negative. Sunday is 0.
  int first_weekday = static_cast<int>(((first % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  // The first such weekday of the month, then whole weeks. M3.2.0 in 2024: March 1 is a Friday
  // (5), so 1 + 2 + 7 gives March 10.
  int day = 1 + (s.day_of_week - first_weekday + 7) % 7 + (s.week - 1) * 7;
  // Week 5 means the last such weekday and may overshoot the month. M10.5.0 in 2024 first gives
  // October 34, and a week less is the 27th.
  int length = lengths[s.month - 1] + (s.month == 2 && is_leap(year) ? 1 : 0);
  while (day > length) day -= 7;
  return (first + day - 1) * seconds_per_day + s.seconds;
}

// --- POSIX TZ strings -------------------------------------------------

bool parse_name(const char*& p, std::string* name) {
  const char* start = p;
  if (*p == '<') {
    start = ++p;
    while (*p && *p != '>') ++p;
    if (*p != '>') return false;
    name->assign(start, p - start);
    ++p;
    return true;
  }
  while ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z')) ++p;
  if (p - start < 3) return false;
  name->assign(start, p - start);
  return true;
}

// [+-]hh[:mm[:ss]] into seconds.
bool parse_hms(const char*& p, int* seconds) {
  int sign = 1;
  // The sign applies to the whole value: "-3:30" is -12600 seconds.
  if (*p == '+' || *p == '-') sign = (*p++ == '-') ? -1 : 1;
  int parts[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    if (i && *p != ':') break;
    if (i) ++p;
    // A colon must be followed by a digit. Parts that are left out count as 0.
    if (*p < '0' || *p > '9') return false;
    int value = 0;
    for (int digits = 0; *p >= '0' && *p <= '9' && digits < 3; ++digits) value = value * 10 + (*p++ - '0');
    parts[i] = value;
  }
  *seconds = sign * (parts[0] * 3600 + parts[1] * 60 + parts[2]);
  return true;
}

int parse_small_number(const char*& p) {
  int value = 0;
  int digits = 0;
  while (*p >= '0' && *p <= '9' && digits++ < 3) value = value * 10 + (*p++ - '0');
  // -1 stands for no digits at all and fails the range checks in parse_switch.
  return digits ? value : -1;
}

// Only the Mm.w.d form is used by tzdata's footers for real zones.
bool parse_switch(const char*& p, zone_switch* s) {
  // After a mismatch p may stand beyond the end of the text, so callers must give up and not read
  // on.
  if (*p++ != 'M') return false;
  s->month = parse_small_number(p);
  if (*p++ != '.') return false;
  s->week = parse_small_number(p);
  if (*p++ != '.') return false;
  s->day_of_week = parse_small_number(p);
  if (s->month < 1 || s->month > 12 || s->week < 1 || s->week > 5 || s->day_of_week < 0 || s->day_of_week > 6)
    return false;
  // A switch without a time of its own happens at 02:00.
  s->seconds = 2 * 3600;
  if (*p == '/') {
    ++p;
    if (!parse_hms(p, &s->seconds)) return false;
  }
  return true;
}

posix_rule parse_posix_rule(const std::string& text) {
  posix_rule rule;
  const char* p = text.c_str();
  int west = 0;
  if (!parse_name(p, &rule.standard.abbreviation) || !parse_hms(p, &west)) return rule;
  // POSIX counts offsets west of Greenwich as positive, so the sign is turned: "EST5" gives
  // -18000.
  rule.standard.utc_offset = -west;
  if (*p == 0) {
    rule.valid = true;
    return rule;
  }
  if (!parse_name(p, &rule.daylight.abbreviation)) return rule;
  rule.daylight.is_daylight = true;
  // Daylight time without an offset of its own is one hour ahead of standard: -14400 for
  // "EST5EDT".
  rule.daylight.utc_offset = rule.standard.utc_offset + 3600;
  if (*p && *p != ',') {
    if (!parse_hms(p, &west)) return rule;
    rule.daylight.utc_offset = -west;
  }
  if (*p++ != ',' || !parse_switch(p, &rule.daylight_start)) return rule;
  if (*p++ != ',' || !parse_switch(p, &rule.standard_start)) return rule;
  rule.has_daylight = true;
  // Text left over after the second switch makes the rule invalid, although has_daylight is
  // already set.
  rule.valid = *p == 0;
  return rule;
}

const local_type& posix_type_at(const posix_rule& rule, int64_t t) {
  if (!rule.has_daylight) return rule.standard;
  // The year is taken from the local standard date, since the rule's switches belong to local
  // years.
  int64_t year = year_of_days(floor_div(t + rule.standard.utc_offset, seconds_per_day));
  // Each switch is turned into UTC with the offset in force just before it. For
  // "EST5EDT,M3.2.0,M11.1.0" daylight time starts at 07:00 UTC and ends at 06:00 UTC.
  int64_t start = switch_local_seconds(year, rule.daylight_start) - rule.standard.utc_offset;
  int64_t end = switch_local_seconds(year, rule.standard_start) - rule.daylight.utc_offset;
  // In the southern hemisphere daylight time runs across the new year, so its start comes after
  // its end within a year. Then everything outside the span from end to start is daylight time.
  bool daylight = start < end ? (t >= start && t < end) : !(t >= end && t < start);
  return daylight ? rule.daylight : rule.standard;
}

// --- TZif files ---------------------------------------------------------

struct reader {
  const unsigned char* data;
  size_t size;
  size_t at = 0;
  // Written as a subtraction so that a large n cannot overflow the sum. The reading methods do no
  // check; a caller must first ask need for all the bytes it will take.
  bool need(size_t n) const { return n <= size && at <= size - n; }
  uint32_t u32() {
    uint32_t v = (uint32_t(data[at]) << 24) | (uint32_t(data[at + 1]) << 16) | (uint32_t(data[at + 2]) << 8) |
                 data[at + 3];
    at += 4;
    return v;
  }
  int64_t i64() {
    // Two statements fix the order of the reads: the high half comes first in the file.
    uint64_t v = (uint64_t(u32()) << 32);
    v |= u32();
    return static_cast<int64_t>(v);
  }
};

struct tzif_counts {
  // In the order in which the header stores them.
  uint32_t isut, isstd, leap, time, type, chars;
};

bool read_header(reader& r, char* version, tzif_counts* c) {
  if (!r.need(44) || std::memcmp(r.data + r.at, "TZif", 4) != 0) return false;
  *version = static_cast<char>(r.data[r.at + 4]);
  // Passes the 4-byte mark, the version and 15 reserved bytes. The six counts of 4 bytes each make
  // up the 44.
  r.at += 20;
  c->isut = r.u32();
  c->isstd = r.u32();
  c->leap = r.u32();
  c->time = r.u32();
  c->type = r.u32();
  c->chars = r.u32();
  // At least one type must exist, because type_at falls back on types.front(). The upper limits
  // keep the sum in block_size small.
  return c->type >= 1 && c->type <= 256 && c->chars <= 4096 && c->time <= 100000 && c->leap <= 10000 &&
         c->isut <= c->type && c->isstd <= c->type;
}

size_t block_size(const tzif_counts& c, size_t time_size) {
  // Each transition has a time and a one-byte type index; each type takes 6 bytes: offset,
  // daylight flag and abbreviation index. With 2 transitions, 2 types and 8 characters, 4-byte
  // times give 8 + 2 + 12 + 8 = 30.
  return c.time * time_size + c.time + c.type * 6 + c.chars + c.leap * (time_size + 4) + c.isstd + c.isut;
}

}  // namespace

class time_zone {
 public:
  std::string name;
  std::vector<int64_t> transitions;
  // Runs parallel to transitions: entry i is the index in types of the local time that begins at
  // transition i.
  std::vector<uint8_t> transition_types;
  std::vector<local_type> types;
  posix_rule footer;

  // The reference points into this zone, so the caller must keep the zone alive while using it.
  const local_type& type_at(int64_t t) const;
  bool parse(const unsigned char* data, size_t size);
};

const local_type& time_zone::type_at(int64_t t) const {
  if (transitions.empty() || t < transitions.front()) {
    if (transitions.empty() && footer.valid) return posix_type_at(footer, t);
    // Before the first transition the first standard type applies, or the first type when all are
    // daylight types.
    for (const local_type& type : types)
      if (!type.is_daylight) return type;
    return types.front();
  }
  // The last transition itself already belongs to the footer. Without a valid footer, the last
  // type simply goes on.
  if (t >= transitions.back() && footer.valid) return posix_type_at(footer, t);
  // Finds the last transition not later than t. With transitions at 100 and 200, t = 100 gives
  // index 0 and t = 199 does too.
  size_t i = std::upper_bound(transitions.begin(), transitions.end(), t) - transitions.begin() - 1;
  return types[transition_types[i]];
}

// Appends to the members, so it must run on a new zone. After a failure the zone is half filled
// and has to be dropped.
bool time_zone::parse(const unsigned char* data, size_t size) {
  reader r{data, size};
  char version = 0;
  tzif_counts c{};
  if (!read_header(r, &version, &c)) return false;
  size_t time_size = 4;
  if (version >= '2') {
    // Skip the 32-bit block; the 64-bit block and footer follow it.
    if (!r.need(block_size(c, 4))) return false;
    r.at += block_size(c, 4);
    if (!read_header(r, &version, &c)) return false;
    time_size = 8;
  }
  // This one check covers all reads up to the footer.
  if (!r.need(block_size(c, time_size))) return false;
  for (uint32_t i = 0; i < c.time; ++i)
    transitions.push_back(time_size == 8 ? r.i64() : static_cast<int32_t>(r.u32()));
  for (uint32_t i = 0; i < c.time; ++i) {
    uint8_t type = r.data[r.at++];
    // Checked here because type_at uses the index without a test.
    if (type >= c.type) return false;
    transition_types.push_back(type);
  }
  std::vector<uint8_t> abbreviation_index;
  for (uint32_t i = 0; i < c.type; ++i) {
    local_type type;
    type.utc_offset = static_cast<int32_t>(r.u32());
    type.is_daylight = r.data[r.at++] != 0;
    abbreviation_index.push_back(r.data[r.at++]);
    if (type.utc_offset < -26 * 3600 || type.utc_offset > 26 * 3600) return false;
    types.push_back(type);
  }
  const char* chars = reinterpret_cast<const char*>(r.data + r.at);
  for (uint32_t i = 0; i < c.type; ++i) {
    // The index points into one shared block of characters, and types may share a string or its
    // tail. The length is bounded in case the last string lacks its zero byte.
    size_t start = abbreviation_index[i];
    if (start >= c.chars) return false;
    types[i].abbreviation.assign(chars + start, strnlen(chars + start, c.chars - start));
  }
  // The binary search in type_at needs ascending times.
  if (!std::is_sorted(transitions.begin(), transitions.end())) return false;
  // Leap seconds and the standard/UT indicators are not used, only passed over to reach the
  // footer.
  r.at += c.chars + c.leap * (time_size + 4) + c.isstd + c.isut;
  if (time_size == 8 && r.need(2) && r.data[r.at] == '\n') {
    const char* start = reinterpret_cast<const char*>(r.data + r.at + 1);
    const void* end = std::memchr(start, '\n', r.size - r.at - 1);
    // A footer that is missing or not understood is no failure: the zone loads, and its last type
    // holds from then on.
    if (end) footer = parse_posix_rule(std::string(start, static_cast<const char*>(end) - start));
  }
  return true;
}

namespace {

// Guards the cache, the override and the statics of environment_zone. It is not recursive, so no
// function may hold it while calling load_time_zone.
std::mutex zone_lock;
// Keyed by the tzdata name. The zones are const and shared, so a caller may use one without the
// lock.
std::map<std::string, std::shared_ptr<const time_zone>> zone_cache;
// Empty means that no zone was chosen and the environment decides.
std::string system_zone_override;

std::string zone_folder() {
  const char* dir = std::getenv("TZDIR");
  return dir && *dir ? dir : "/usr/share/zoneinfo";
}

// Names are relative paths of letters, digits and "_+-/", no "..".
bool is_safe_zone_name(const char* name) {
  size_t length = std::strlen(name);
  if (length == 0 || length > 255 || name[0] == '/' || std::strstr(name, "..")) return false;
  for (const char* p = name; *p; ++p) {
    char c = *p;
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '+' ||
              c == '-' || c == '/';
    if (!ok) return false;
  }
  return true;
}

uint32_t read_zone_file(const std::string& path, std::vector<unsigned char>* data) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 2;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<size_t>(info.st_size) > max_zone_file) {
    ::close(fd);
    return 2;
  }
  data->resize(static_cast<size_t>(info.st_size));
  size_t done = 0;
  while (done < data->size()) {
    ssize_t n = ::read(fd, data->data() + done, data->size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  // A file that ends early or fails while being read is refused as a whole, not parsed in part.
  return done == data->size() ? 0 : 13;
}

// The name is only the label of the zone; it can differ from the path, as it does for
// /etc/localtime.
uint32_t load_from_path(const std::string& name, const std::string& path, std::shared_ptr<const time_zone>* zone) {
  std::vector<unsigned char> data;
  uint32_t error = read_zone_file(path, &data);
  if (error) return error;
  return load_time_zone_data(name.c_str(), data.data(), data.size(), zone);
}

// The zone has no transitions and no valid footer, so type_at always falls back on its single type
// with offset 0.
std::shared_ptr<const time_zone> utc_zone() {
  auto zone = std::make_shared<time_zone>();
  zone->name = "UTC";
  local_type utc;
  utc.abbreviation = "UTC";
  zone->types.push_back(utc);
  return zone;
}

// The environment's zone: $TZ (a name or an absolute file), /etc/localtime.
std::shared_ptr<const time_zone> read_environment_zone(const char* tz) {
  std::shared_ptr<const time_zone> zone;
  if (tz && *tz) {
    if (*tz == ':') ++tz;
    if (*tz == '/' ? load_from_path(tz, tz, &zone) == 0 : load_time_zone(tz, &zone) == 0) return zone;
    // A $TZ that cannot be loaded means UTC. /etc/localtime counts only when $TZ is unset or
    // empty.
    return utc_zone();
  }
  char target[512];
  ssize_t n = ::readlink("/etc/localtime", target, sizeof target - 1);
  std::string name = "localtime";
  if (n > 0) {
    // readlink writes no final zero; the buffer keeps one byte free for it.
    target[n] = 0;
    const char* marker = std::strstr(target, "zoneinfo/");
    // Skips the 9 characters of "zoneinfo/": a link to /usr/share/zoneinfo/Europe/Paris gives
    // "Europe/Paris". Where no such link exists the name stays "localtime".
    if (marker) name = marker + 9;
  }
  if (load_from_path(name, "/etc/localtime", &zone) == 0) return zone;
  return utc_zone();
}

// Read once per value of $TZ; a change of /etc/localtime during the run is
// not seen, as the platform's own zone cache does not see it either.
std::shared_ptr<const time_zone> environment_zone() {
  static std::shared_ptr<const time_zone> cached;
  static std::string cached_tz;
  const char* tz = std::getenv("TZ");
  // The "=" tells a $TZ that is set but empty from one that is not set.
  std::string key = tz ? std::string("=") + tz : std::string();
  {
    std::lock_guard<std::mutex> hold(zone_lock);
    if (cached && key == cached_tz) return cached;
  }
  // Runs without the lock, since it may call load_time_zone, which takes it. Two threads may both
  // read the zone; each gets a valid one and the later one stays cached.
  std::shared_ptr<const time_zone> zone = read_environment_zone(tz);
  std::lock_guard<std::mutex> hold(zone_lock);
  cached = zone;
  cached_tz = key;
  return zone;
}

}  // namespace

uint32_t load_time_zone_data(const char* name, const void* data, size_t size, std::shared_ptr<const time_zone>* zone) {
  if (!data || !zone) return 87;
  auto loaded = std::make_shared<time_zone>();
  loaded->name = name ? name : "";
  // *zone is left untouched on failure.
  if (size > max_zone_file || !loaded->parse(static_cast<const unsigned char*>(data), size)) return 13;
  *zone = loaded;
  return 0;
}

uint32_t load_time_zone(const char* name, std::shared_ptr<const time_zone>* zone) {
  if (!name || !zone) return 87;
  const char* iana = windows_zone_to_iana(name);
  // A Windows name and its tzdata name end at the same key and so share one cache entry.
  std::string key = iana ? iana : name;
  if (!is_safe_zone_name(key.c_str())) return iana ? 2 : (std::strlen(name) ? 2 : 87);
  {
    std::lock_guard<std::mutex> hold(zone_lock);
    auto found = zone_cache.find(key);
    if (found != zone_cache.end()) {
      *zone = found->second;
      return 0;
    }
  }
  std::shared_ptr<const time_zone> loaded;
  // The file is read outside the lock, so that a slow disk does not hold up threads whose zone is
  // cached. Failures are not cached; a later call tries again.
  uint32_t error = load_from_path(key, zone_folder() + "/" + key, &loaded);
  if (error) return error;
  std::lock_guard<std::mutex> hold(zone_lock);
  // If another thread loaded the same zone meanwhile, its entry is replaced, but the copy it
  // handed out lives on through its own pointer.
  zone_cache[key] = loaded;
  *zone = loaded;
  return 0;
}

std::shared_ptr<const time_zone> system_time_zone() {
  std::string chosen;
  {
    std::lock_guard<std::mutex> hold(zone_lock);
    // Copied, because the lock must be free again before load_time_zone is called.
    chosen = system_zone_override;
  }
  std::shared_ptr<const time_zone> zone;
  if (!chosen.empty() && load_time_zone(chosen.c_str(), &zone) == 0) return zone;
  return environment_zone();
}

uint32_t set_system_time_zone(const char* name) {
  std::shared_ptr<const time_zone> zone;
  if (name && *name) {
    // The zone is loaded before the name is kept, so an unknown name leaves the earlier choice in
    // place. A null or empty name removes the choice.
    uint32_t error = load_time_zone(name, &zone);
    if (error) return error;
  }
  std::lock_guard<std::mutex> hold(zone_lock);
  system_zone_override = name ? name : "";
  return 0;
}

const std::string& time_zone_name(const time_zone& zone) { return zone.name; }

zone_offset time_zone_offset_at(const time_zone& zone, int64_t unix_seconds) {
  const local_type& type = zone.type_at(unix_seconds);
  return zone_offset{type.utc_offset, type.is_daylight, type.abbreviation};
}

int64_t time_zone_local_to_utc(const time_zone& zone, int64_t local_seconds) {
  // The offsets in force a day either side bound every candidate.
  int before = zone.type_at(local_seconds - seconds_per_day).utc_offset;
  int after = zone.type_at(local_seconds + seconds_per_day).utc_offset;
  // An offset fits when it is really in force at the UTC time it leads to. Where clocks go back,
  // both fit and the earlier offset wins: 01:30 in New York on 2024-11-03 is taken as daylight
  // time, 05:30 UTC.
  for (int offset : {before, after})
    if (zone.type_at(local_seconds - offset).utc_offset == offset) return local_seconds - offset;
  // The local time was skipped as clocks went forward. 02:30 in New York on 2024-03-10 becomes
  // 07:30 UTC, which the clock shows as 03:30.
  return local_seconds - before;
}

zone_rules time_zone_rules_at(const time_zone& zone, int64_t unix_seconds) {
  zone_rules rules;
  const posix_rule& footer = zone.footer;
  bool past_table = zone.transitions.empty() || unix_seconds >= zone.transitions.back();
  // A footer with daylight time describes the zone for earlier times too. One without it counts
  // only after the last transition, as the zone may have had other offsets before.
  if (footer.valid && (past_table || footer.has_daylight)) {
    rules.standard_name = footer.standard.abbreviation;
    rules.standard_offset = footer.standard.utc_offset;
    rules.has_daylight = footer.has_daylight;
    if (footer.has_daylight) {
      rules.daylight_name = footer.daylight.abbreviation;
      rules.daylight_offset = footer.daylight.utc_offset;
      rules.daylight_start = footer.daylight_start;
      rules.standard_start = footer.standard_start;
    }
    return rules;
  }
  // Otherwise the type in force at that time is reported as a fixed offset without daylight rules.
  const local_type& type = zone.type_at(unix_seconds);
  rules.standard_name = type.abbreviation;
  rules.standard_offset = type.utc_offset;
  return rules;
}

}  // namespace platform
