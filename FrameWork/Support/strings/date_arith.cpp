// Date arithmetic, comparisons and calendar tests on date records and ticks.
// Day products are formed in 64 bits: the 32-bit form overflowed beyond
// about 24,855 days.
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/core/result_codes.h"

namespace date {
namespace {

bool to_ticks(const SYSTEMTIME* st, int64_t* ticks) {
  FILETIME ft;
  if (IsError(systemtime_to_filetime(st, &ft))) return false;
  *ticks = static_cast<int64_t>(file_time_to_qword(ft));
  return true;
}

// Moves the record by a signed tick count; ERROR_RANGE (record unchanged)
// when the result falls before 1601 or past what a record holds.
int move_by_ticks(SYSTEMTIME* st, int64_t delta) {
  int64_t ticks = 0;
  if (!to_ticks(st, &ticks)) return ERROR_SOFT | 87;
  int64_t moved = 0;
  if (__builtin_add_overflow(ticks, delta, &moved) || moved < 0) return ERROR_RANGE;
  FILETIME ft;
  qword_to_file_time(static_cast<uint64_t>(moved), &ft);
  SYSTEMTIME result;
  if (IsError(filetime_to_systemtime(&ft, &result)) || result.wYear > 30827) return ERROR_RANGE;
  *st = result;
  return 0;
}

int sign_of(int64_t value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

}  // namespace

// A move of more days than 64-bit ticks can hold is out of range anyway
// (1601 to 30827 is about 10.7 million days).
constexpr int64_t MAX_DAY_MOVE = INT64_MAX / static_cast<int64_t>(ticks_per_day);

int add_days(SYSTEMTIME* st, int days) {
  if (st && (days > MAX_DAY_MOVE || days < -MAX_DAY_MOVE)) return ERROR_RANGE;
  return move_by_ticks(st, static_cast<int64_t>(days) * static_cast<int64_t>(ticks_per_day));
}

int subtract_days(SYSTEMTIME* st, int days) {
  if (st && (days > MAX_DAY_MOVE || days < -MAX_DAY_MOVE)) return ERROR_RANGE;
  return move_by_ticks(st, -static_cast<int64_t>(days) * static_cast<int64_t>(ticks_per_day));
}

int subtract_dates(const SYSTEMTIME* a, const SYSTEMTIME* b, int* days) {
  int64_t ta = 0, tb = 0;
  if (!days) return ERROR_PARAMETER;
  *days = 0;
  if (!to_ticks(a, &ta) || !to_ticks(b, &tb)) return ERROR_CONDITION;
  *days = static_cast<int>((ta - tb) / static_cast<int64_t>(ticks_per_day));
  return 0;
}

int subtract_dates_ms(const SYSTEMTIME* a, const SYSTEMTIME* b, int64_t* ms) {
  int64_t ta = 0, tb = 0;
  if (!ms) return ERROR_PARAMETER;
  *ms = 0;
  if (!to_ticks(a, &ta) || !to_ticks(b, &tb)) return ERROR_CONDITION;
  *ms = (ta - tb) / static_cast<int64_t>(ticks_per_ms);
  return 0;
}

int subtract_dates_ms(const SYSTEMTIME* a, const SYSTEMTIME* b, int* ms) {
  int64_t wide = 0;
  if (!ms) return ERROR_PARAMETER;
  int result = subtract_dates_ms(a, b, &wide);
  *ms = static_cast<int>(static_cast<uint32_t>(wide));
  return result;
}

int compare_system_times(const SYSTEMTIME* a, const SYSTEMTIME* b) {
  int64_t ta = 0, tb = 0;
  if (!to_ticks(a, &ta) || !to_ticks(b, &tb)) return ERROR_CONDITION;
  return sign_of(ta - tb);
}

int date_in_period(const SYSTEMTIME* start, const SYSTEMTIME* end, const SYSTEMTIME* day) {
  int after_start = compare_system_times(day, start);
  int before_end = compare_system_times(day, end);
  if (after_start == ERROR_CONDITION || before_end == ERROR_CONDITION) return 0;
  return after_start >= 0 && before_end <= 0 ? 1 : 0;
}

int compare_file_times(FILETIME a, FILETIME b) {
  if (a.dwHighDateTime != b.dwHighDateTime) return a.dwHighDateTime < b.dwHighDateTime ? -1 : 1;
  if (a.dwLowDateTime != b.dwLowDateTime) return a.dwLowDateTime < b.dwLowDateTime ? -1 : 1;
  return 0;
}

// MS-DOS times keep even seconds only, so two-second spans compare equal.
int compare_file_times_apx(FILETIME a, FILETIME b) {
  const uint64_t span = 2 * ticks_per_second;
  uint64_t ta = file_time_to_qword(a) / span;
  uint64_t tb = file_time_to_qword(b) / span;
  return ta < tb ? -1 : (ta > tb ? 1 : 0);
}

int is_zero_file_time(FILETIME time) {
  return time.dwLowDateTime == 0 && time.dwHighDateTime == 0 ? 1 : 0;
}

int is_leap_year(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0;
}

// 28 February counts as the end of February in every year.
int is_at_end_of_month(const SYSTEMTIME* st) {
  if (!st || st->wMonth < 1 || st->wMonth > 12) return 0;
  return st->wDay >= month_length[st->wMonth - 1] ? 1 : 0;
}

int to_last_day_of_month(SYSTEMTIME* st) {
  if (!st || st->wMonth < 1 || st->wMonth > 12) return ERROR_PARAMETER;
  int length = month_length[st->wMonth - 1];
  if (st->wMonth == 2 && st->wYear != 0 && is_leap_year(st->wYear)) length = 29;
  st->wDay = static_cast<WORD>(length);
  return 0;
}

// Years before 1600 keep 29 February whatever the year.
int is_day_in_month(int day, int month, int year) {
  if (day < 1 || day > 31 || month < 1 || month > 12) return 0;
  int length = month == 2 ? 29 : month_length[month - 1];
  if (day > length) return 0;
  if (month == 2 && day == 29 && year >= 1600 && !is_leap_year(year)) return 0;
  return 1;
}

// One day less for every three whole years approximates the leap days.
int days_to_months(int days) {
  int years = days / 365;
  int rest = days - 365 * years - years / 3;
  return 12 * years + rest / 30 + (rest % 30 > 15 ? 1 : 0);
}

}  // namespace date
