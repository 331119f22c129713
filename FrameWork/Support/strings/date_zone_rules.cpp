// Conversions by a zone record's own yearly rules: the bias, the daylight
// bias and the two switch dates ("the n-th weekday of a month at a time").
#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win_error.h"

namespace date {
namespace {

// Converts by the rules inside a zone record alone, applying the same two yearly switches to
// whatever year the time falls in. Both directions turn the record into ticks, ask in_daylight
// which bias holds, shift and turn the ticks back. in_daylight compares UTC moments, which
// switch_ticks works out for the year in question. Ticks are signed here so that a shift below
// 1601 shows as a negative number and is refused. A null zone record goes to the system-zone
// conversions instead.
constexpr int64_t minute_ticks = static_cast<int64_t>(ticks_per_minute);

bool record_ticks(const SYSTEMTIME& st, int64_t* ticks) {
  FILETIME ft;
  if (IsError(systemtime_to_filetime(&st, &ft))) return false;
  *ticks = static_cast<int64_t>(file_time_to_qword(ft));
  return true;
}

bool ticks_record(int64_t ticks, SYSTEMTIME* st) {
  if (ticks < 0) return false;
  FILETIME ft;
  qword_to_file_time(static_cast<uint64_t>(ticks), &ft);
  return IsNotError(filetime_to_systemtime(&ft, st));
}

// The UTC moment of a yearly switch, read with the bias in force before it.
bool switch_ticks(int year, const SYSTEMTIME& rule, int bias_before, int64_t* ticks) {
  SYSTEMTIME day{};
  day.wYear = static_cast<WORD>(year);
  day.wMonth = rule.wMonth;
  day.wDay = 1;
  int64_t first = 0;
  if (!record_ticks(day, &first)) return false;
  SYSTEMTIME check;
  // The way back from ticks supplies the weekday of the first of the month.
  ticks_record(first, &check);
  int length = month_length[rule.wMonth - 1] + (rule.wMonth == 2 && is_leap_year(year) ? 1 : 0);
  // For the second Sunday of March 2024, the 1st is a Friday: 1 + (0 - 5 + 7) % 7 + 7 = 10. Week 5
  // means the last one: for October 2024 the sum is 34, and the loop below brings it to 27.
  int d = 1 + (rule.wDayOfWeek - check.wDayOfWeek + 7) % 7 + (rule.wDay - 1) * 7;
  while (d > length) d -= 7;
  day.wDay = static_cast<WORD>(d);
  day.wHour = rule.wHour;
  day.wMinute = rule.wMinute;
  day.wSecond = rule.wSecond;
  // 02:00 on 10 March with a bias of 300 minutes becomes 07:00 UTC.
  int64_t local = 0;
  if (!record_ticks(day, &local)) return false;
  *ticks = local + bias_before * minute_ticks;
  return true;
}

bool has_daylight_rules(const TIME_ZONE_INFORMATION& tzi) {
  // Month 0 marks a zone without switches; the range test also protects the month table lookup in
  // switch_ticks.
  return tzi.DaylightDate.wMonth >= 1 && tzi.DaylightDate.wMonth <= 12 && tzi.StandardDate.wMonth >= 1 &&
         tzi.StandardDate.wMonth <= 12 && tzi.DaylightDate.wDay >= 1 && tzi.StandardDate.wDay >= 1;
}

bool in_daylight(const TIME_ZONE_INFORMATION& tzi, int64_t utc) {
  if (!has_daylight_rules(tzi)) return false;
  int standard = tzi.Bias + tzi.StandardBias;
  int daylight = tzi.Bias + tzi.DaylightBias;
  SYSTEMTIME local;
  // The rules belong to local years, so the year is taken from local standard time; around New
  // Year it can differ from the UTC year.
  if (!ticks_record(utc - standard * minute_ticks, &local)) return false;
  int64_t start = 0, end = 0;
  // Daylight time starts while standard time is in force and ends while daylight time is, so each
  // switch gets the other period's bias.
  if (!switch_ticks(local.wYear, tzi.DaylightDate, standard, &start) ||
      !switch_ticks(local.wYear, tzi.StandardDate, daylight, &end))
    return false;
  // When the start falls after the end, as in southern zones, daylight time spans New Year and is
  // everything outside the stretch from end to start.
  return start < end ? (utc >= start && utc < end) : !(utc >= end && utc < start);
}

int fail() {
  win_error::set_last(win_error::invalid_parameter);
  return 0;
}

}  // namespace

int system_time_to_tz_specific_local_time(const TIME_ZONE_INFORMATION* tzi, const SYSTEMTIME* utc,
                                          SYSTEMTIME* local) {
  if (!utc || !local) return fail();
  if (!tzi) return IsNotError(utc_to_local_time(utc, local)) ? 1 : 0;
  int64_t ticks = 0;
  if (!record_ticks(*utc, &ticks)) return fail();
  int bias = tzi->Bias + (in_daylight(*tzi, ticks) ? tzi->DaylightBias : tzi->StandardBias);
  return ticks_record(ticks - bias * minute_ticks, local) ? 1 : fail();
}

// A local time skipped by the spring switch is read in standard time; a
// repeated one in the autumn as standard time.
int tz_specific_local_time_to_system_time(const TIME_ZONE_INFORMATION* tzi, const SYSTEMTIME* local,
                                          SYSTEMTIME* utc) {
  if (!local || !utc) return fail();
  if (!tzi) return IsNotError(local_to_utc_time(local, utc)) ? 1 : 0;
  int64_t ticks = 0;
  if (!record_ticks(*local, &ticks)) return fail();
  int64_t as_standard = ticks + (tzi->Bias + tzi->StandardBias) * minute_ticks;
  int64_t as_daylight = ticks + (tzi->Bias + tzi->DaylightBias) * minute_ticks;
  // With biases 300 and 240 on 10 March 2024, the skipped 02:30 reads as 07:30 or 06:30 UTC; the
  // latter precedes the 07:00 switch, so standard wins. Daylight is chosen when both readings fall
  // within it.
  int64_t chosen = in_daylight(*tzi, as_standard) && in_daylight(*tzi, as_daylight) ? as_daylight : as_standard;
  return ticks_record(chosen, utc) ? 1 : fail();
}

}  // namespace date
