// Current time, UTC/local conversions by the system zone's rules, and zone
// records built from the platform's zone data.
#include "FrameWork/Support/strings/date_zone.h"

#include <cstring>
#include <memory>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/unicode.h"
#include "Platform/clock.h"
#include "Platform/time_zone.h"
#include "Platform/win_error.h"

namespace date {
namespace {

// Reads the platform clock and moves times between UTC and local time along two routes. For the
// system's zone, a time becomes ticks and then Unix seconds, the platform gives the shift for that
// very moment, and the leftover ticks are added back. For a named zone, the platform's data is
// first flattened into a TIME_ZONE_INFORMATION with the rules in force now, and the record
// conversion applies those. The second route therefore describes the present, while the first
// follows the date it is given.
constexpr int invalid_parameter = 87;
// Zone keys were kept under this path; names must leave it within 255.
const char zone_key_path[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones\\";

int soft_failure(uint32_t code) {
  win_error::set_last(code);
  return ERROR_SOFT | static_cast<int>(code);
}

// Whole Unix seconds (rounded down) and the ticks left over.
void ticks_to_unix(uint64_t ticks, int64_t* seconds, int64_t* rest) {
  int64_t delta = static_cast<int64_t>(ticks - unix_epoch_ticks);
  int64_t s = delta / static_cast<int64_t>(ticks_per_second);
  int64_t r = delta % static_cast<int64_t>(ticks_per_second);
  // Division truncates toward zero, so a negative remainder is moved up by one second. One tick
  // before 1970 gives 0 and -1, which become second -1 and rest 9999999.
  if (r < 0) {
    r += static_cast<int64_t>(ticks_per_second);
    --s;
  }
  *seconds = s;
  *rest = r;
}

// The inverse of ticks_to_unix; adding rest back keeps the fraction of a second that the zone
// functions do not see.
uint64_t unix_to_ticks(int64_t seconds, int64_t rest) {
  return static_cast<uint64_t>(static_cast<int64_t>(unix_epoch_ticks) +
                               seconds * static_cast<int64_t>(ticks_per_second) + rest);
}

// Moves ticks by the system zone's rules for that moment, to local time or
// back to UTC.
int shift_ticks(uint64_t in, uint64_t* out, bool to_local) {
  // The same upper limit as filetime_to_systemtime, and it keeps the signed arithmetic below in
  // range.
  if (in >= 0x8000000000000000ull) return soft_failure(invalid_parameter);
  int64_t seconds = 0, rest = 0;
  ticks_to_unix(in, &seconds, &rest);
  auto zone = platform::system_time_zone();
  // A UTC second names one moment, so its offset can be looked up directly. A local second may
  // occur twice or not at all around a switch, so that choice is left to the platform.
  int64_t moved = to_local ? seconds + platform::time_zone_offset_at(*zone, seconds).utc_offset
                           : platform::time_zone_local_to_utc(*zone, seconds);
  uint64_t ticks = unix_to_ticks(moved, rest);
  // Early on 1601-01-01 a zone west of UTC would move the time below zero; as unsigned ticks that
  // would look like a huge date.
  if (static_cast<int64_t>(ticks) < 0) return soft_failure(invalid_parameter);
  *out = ticks;
  return 0;
}

int shift_record(const SYSTEMTIME* in, SYSTEMTIME* out, bool to_local) {
  FILETIME ft;
  if (!in) return soft_failure(invalid_parameter);
  if (IsError(systemtime_to_filetime(in, &ft))) return soft_failure(invalid_parameter);
  uint64_t ticks = 0;
  int result = shift_ticks(file_time_to_qword(ft), &ticks, to_local);
  if (IsError(result)) return result;
  qword_to_file_time(ticks, &ft);
  // The result is built in a separate record, so a failure leaves the input intact. With a null
  // out it is then written over the input despite its const type, so the caller must own a
  // writable record.
  SYSTEMTIME moved;
  if (IsError(filetime_to_systemtime(&ft, &moved))) return soft_failure(invalid_parameter);
  *(out ? out : const_cast<SYSTEMTIME*>(in)) = moved;
  return 0;
}

void copy_name(const std::string& name, wchar16* field) {
  size_t i = 0;
  // Stops at 31 to leave room for the terminator in a 32-unit field. The unsigned cast keeps bytes
  // from 128 up from being sign-extended.
  for (; i < name.size() && i < 31; ++i) field[i] = static_cast<unsigned char>(name[i]);
  field[i] = 0;
}

SYSTEMTIME switch_record(const platform::zone_switch& s) {
  // The year stays 0, which marks a rule that recurs yearly; wDay then holds the week of the
  // month, not a day.
  SYSTEMTIME st{};
  // A switch at 24:00 (86400) becomes 23:59:59, and one before midnight becomes 00:00:00.
  int seconds = s.seconds < 0 ? 0 : (s.seconds > 86399 ? 86399 : s.seconds);  // the record holds one day
  st.wMonth = static_cast<WORD>(s.month);
  st.wDayOfWeek = static_cast<WORD>(s.day_of_week);
  st.wDay = static_cast<WORD>(s.week);
  st.wHour = static_cast<WORD>(seconds / 3600);
  // 7500 seconds give hour 2, minute 125 % 60 = 5 and second 0.
  st.wMinute = static_cast<WORD>(seconds / 60 % 60);
  st.wSecond = static_cast<WORD>(seconds % 60);
  return st;
}

int64_t now_unix_seconds() {
  int64_t seconds = 0, rest = 0;
  ticks_to_unix(platform::system_time_ticks(), &seconds, &rest);
  return seconds;
}

// Fills the record with the rules a zone follows now; the zone state.
DWORD fill_zone_record(const platform::time_zone& zone, TIME_ZONE_INFORMATION* tzi) {
  // Clearing matters beyond tidiness: StandardBias is never set here and must be 0, and month 0 in
  // the switch dates tells the record conversions that there is no daylight time.
  std::memset(tzi, 0, sizeof *tzi);
  int64_t now = now_unix_seconds();
  platform::zone_rules rules = platform::time_zone_rules_at(zone, now);
  // Offsets are seconds east of UTC, while a bias is the minutes to add to local time to reach
  // UTC, hence the sign: -18000 gives 300 and 19800 gives -330.
  tzi->Bias = -rules.standard_offset / 60;
  copy_name(rules.standard_name, tzi->StandardName);
  if (!rules.has_daylight) {
    copy_name(rules.standard_name, tzi->DaylightName);
    return TIME_ZONE_ID_UNKNOWN;
  }
  copy_name(rules.daylight_name, tzi->DaylightName);
  // Relative to standard time, not to UTC: a daylight offset one hour ahead gives -60.
  tzi->DaylightBias = -(rules.daylight_offset - rules.standard_offset) / 60;
  tzi->StandardDate = switch_record(rules.standard_start);
  tzi->DaylightDate = switch_record(rules.daylight_start);
  return platform::time_zone_offset_at(zone, now).is_daylight ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

}  // namespace

void wapi_get_system_time_as_file_time(FILETIME* ft) {
  if (ft) qword_to_file_time(platform::system_time_ticks(), ft);
}

void wapi_get_system_time(SYSTEMTIME* st) {
  if (!st) return;
  FILETIME ft;
  wapi_get_system_time_as_file_time(&ft);
  // Goes through ticks, so the record's weekday is filled in too and the time is cut to whole
  // milliseconds.
  filetime_to_systemtime(&ft, st);
}

DWORD wapi_get_time_zone_information(TIME_ZONE_INFORMATION* tzi) {
  if (!tzi) {
    win_error::set_last(invalid_parameter);
    return TIME_ZONE_ID_INVALID;
  }
  return fill_zone_record(*platform::system_time_zone(), tzi);
}

int get_time_zone_information(TIME_ZONE_INFORMATION* tzi) {
  DWORD state = wapi_get_time_zone_information(tzi);
  // The invalid state is an unsigned marker, so it is replaced by an error code before the
  // conversion to int. A success can be 0, 1 or 2; callers must test with IsError, not against 0.
  if (state == TIME_ZONE_ID_INVALID) return ERROR_WINDOWS_API | static_cast<int>(win_error::get_last());
  return static_cast<int>(state);
}

int get_time_zone_information(const char* name, TIME_ZONE_INFORMATION* tzi) {
  if (!tzi) return ERROR_PARAMETER;
  // Cleared before the name is checked, so a failed lookup leaves a zeroed record.
  std::memset(tzi, 0, sizeof *tzi);
  // The path takes 56 characters, so a name of 199 passes and one of 200 gives ERROR_OVERFLOW.
  size_t length = std::strlen(zone_key_path) + (name ? std::strlen(name) : 0);
  if (length > 255) return ERROR_OVERFLOW;
  std::shared_ptr<const platform::time_zone> zone;
  uint32_t error = platform::load_time_zone(name ? name : "", &zone);
  if (error) {
    win_error::set_last(error);
    return ERROR_WINDOWS_API | static_cast<int>(error);
  }
  // The zone state is dropped, so unlike the system form a success here is 0.
  fill_zone_record(*zone, tzi);
  return 0;
}

int get_time_zone_name(char* output) {
  if (!output) return ERROR_PARAMETER;
  *output = 0;
  TIME_ZONE_INFORMATION tzi;
  int state = get_time_zone_information(&tzi);
  if (IsError(state)) return state;
  // The unknown state of a zone without daylight time also takes the standard name.
  const wchar16* name = state == TIME_ZONE_ID_DAYLIGHT ? tzi.DaylightName : tzi.StandardName;
  char* out = output;
  // The bound of 32 ends the loop even without a terminator. Names from copy_name hold units up to
  // 255, at most two bytes each in UTF-8, so 63 bytes hold the longest with its terminator.
  for (int i = 0; i < 32 && name[i]; ++i) {
    if (name[i] < 128) *out++ = static_cast<char>(name[i]);
    else out += unicode::unicode_to_utf_8(name[i], out);
  }
  *out = 0;
  return 0;
}

int get_time_zone_bias(int* bias) {
  if (!bias) return ERROR_PARAMETER;
  *bias = 0;
  TIME_ZONE_INFORMATION tzi;
  // The state decides which extra bias applies: 300 with a daylight bias of -60 gives 240 in
  // daylight time, and the unknown state uses Bias alone.
  int state = get_time_zone_information(&tzi);
  if (IsError(state)) return state;
  *bias = tzi.Bias + (state == TIME_ZONE_ID_DAYLIGHT ? tzi.DaylightBias
                                                     : (state == TIME_ZONE_ID_STANDARD ? tzi.StandardBias : 0));
  return 0;
}

int get_time_zone_bias(const char* name, int* bias) {
  if (!bias) return ERROR_PARAMETER;
  *bias = 0;
  TIME_ZONE_INFORMATION tzi;
  int result = get_time_zone_information(name, &tzi);
  if (IsError(result)) return result;
  SYSTEMTIME utc, local;
  // The named lookup returns no state, so the bias is measured: the current moment is converted
  // and the gap between the two records is taken.
  wapi_get_system_time(&utc);
  // This function returns nonzero on success, the reverse of the result codes around it.
  if (!system_time_to_tz_specific_local_time(&tzi, &utc, &local))
    return ERROR_WINDOWS_API | static_cast<int>(win_error::get_last());
  int64_t ms = 0;
  subtract_dates_ms(&utc, &local, &ms);
  // Whole minutes: the two records share their seconds.
  *bias = static_cast<int>(ms / 60000);
  return 0;
}

int get_local_time_for_zone(const char* name, SYSTEMTIME* st) {
  if (!st) return ERROR_PARAMETER;
  TIME_ZONE_INFORMATION tzi;
  // Whatever the lookup reported, a caller gets this one code.
  if (IsError(get_time_zone_information(name, &tzi))) return ERROR_PARAMETER | 1;
  SYSTEMTIME utc;
  wapi_get_system_time(&utc);
  if (!system_time_to_tz_specific_local_time(&tzi, &utc, st))
    return ERROR_WINDOWS_API | static_cast<int>(win_error::get_last());
  return 0;
}

int adjust_time_by_tz_bias(SYSTEMTIME* st, int minutes) {
  FILETIME ft;
  if (!st || IsError(systemtime_to_filetime(st, &ft))) return ERROR_SOFT | invalid_parameter;
  // Positive minutes move the time later. Widening to 64 bits comes before the product, which
  // would not fit an int.
  int64_t ticks = static_cast<int64_t>(file_time_to_qword(ft)) + minutes * static_cast<int64_t>(ticks_per_minute);
  if (ticks < 0) return ERROR_RANGE;
  qword_to_file_time(static_cast<uint64_t>(ticks), &ft);
  // st is replaced only once the moved time has proved valid.
  SYSTEMTIME moved;
  if (IsError(filetime_to_systemtime(&ft, &moved))) return ERROR_RANGE;
  *st = moved;
  return 0;
}

int adjust_time_by_iso_zone(SYSTEMTIME* st, WORD zone) {
  // Without bit 15 there is no offset to apply: the time stays as it is, and the result tells "Z"
  // (1) from no zone (0).
  if (!(zone & 0x8000)) return (zone & 0x4000) ? 1 : 0;
  int offset = ((zone >> 8) & 0x3F) * 60 + (zone & 0x3F);
  // Reaching UTC takes the opposite sign of the offset. 0x851E is +05:30, so 330 minutes are taken
  // off and 12:00 becomes 06:30; 0xC500 is -05:00, so 12:00 becomes 17:00.
  adjust_time_by_tz_bias(st, (zone & 0x4000) ? offset : -offset);
  return 1;
}

int utc_to_local_time(const SYSTEMTIME* in, SYSTEMTIME* out) { return shift_record(in, out, true); }
int local_to_utc_time(const SYSTEMTIME* in, SYSTEMTIME* out) { return shift_record(in, out, false); }

int utc_to_local_time(const FILETIME* in, FILETIME* out) {
  if (!in || !out) return soft_failure(invalid_parameter);
  uint64_t ticks = 0;
  // The input is read before out is written, so both pointers may name the same FILETIME; neither
  // may be null.
  int result = shift_ticks(file_time_to_qword(*in), &ticks, true);
  if (IsError(result)) return result;
  qword_to_file_time(ticks, out);
  return 0;
}

int local_to_utc_time(const FILETIME* in, FILETIME* out) {
  if (!in || !out) return soft_failure(invalid_parameter);
  uint64_t ticks = 0;
  int result = shift_ticks(file_time_to_qword(*in), &ticks, false);
  if (IsError(result)) return result;
  qword_to_file_time(ticks, out);
  return 0;
}

// MS-DOS times hold local time; they become UTC by the system's rules,
// or stay as they are when that fails.
int ms_dos_to_filetime(WORD date_word, WORD time_word, FILETIME* ft) {
  SYSTEMTIME st{};
  // The date word packs day, month and years since 1980 from the low bits up: 0x5825 is day 5,
  // month 1, year 44, so 2024-01-05.
  st.wDay = date_word & 0x1F;
  st.wMonth = (date_word >> 5) & 0x0F;
  st.wYear = static_cast<WORD>((date_word >> 9) + 1980);
  // Seconds are stored in units of two, so odd seconds cannot occur.
  st.wSecond = static_cast<WORD>((time_word & 0x1F) * 2);
  st.wMinute = (time_word >> 5) & 0x3F;
  st.wHour = time_word >> 11;
  SYSTEMTIME utc;
  if (IsNotError(local_to_utc_time(&st, &utc))) st = utc;
  int result = systemtime_to_filetime(&st, ft);
  // The last error is the one systemtime_to_filetime has just set; a date word of 0, with month
  // and day 0, ends here.
  return IsError(result) ? (ERROR_SOFT | static_cast<int>(win_error::get_last())) : 0;
}

}  // namespace date
