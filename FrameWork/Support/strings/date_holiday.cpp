// United States federal and stock-market holidays as observed, business and
// trading days, and the date of Easter. The checks look only at the date's
// own month, so an observed day that falls into the month before is missed.
#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/core/result_codes.h"

namespace date {
namespace {

enum { sunday = 0, monday = 1, thursday = 4, friday = 5, saturday = 6 };

// The day of the week from the date itself; -1 for an invalid date.
int day_of_week(const SYSTEMTIME* st) {
  SYSTEMTIME day{};
  day.wYear = st->wYear;
  day.wMonth = st->wMonth;
  day.wDay = st->wDay;
  FILETIME ft;
  if (IsError(systemtime_to_filetime(&day, &ft)) || IsError(filetime_to_systemtime(&ft, &day))) return -1;
  return day.wDayOfWeek;
}

SYSTEMTIME day_in(int year, int month, int day) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  return st;
}

bool same_day(const SYSTEMTIME& a, const SYSTEMTIME* b) {
  return a.wYear == b->wYear && a.wMonth == b->wMonth && a.wDay == b->wDay;
}

// A fixed-date holiday, moved off the weekend.
bool is_observed(const SYSTEMTIME* st, int month, int day) {
  SYSTEMTIME holiday = day_in(st->wYear, month, day);
  ih_adjust_to_weekday(&holiday);
  return same_day(holiday, st);
}

// The first given weekday on or after a day of the month.
bool is_first_on_or_after(const SYSTEMTIME* st, int month, int day, int weekday) {
  SYSTEMTIME holiday = day_in(st->wYear, month, day);
  return IsNotError(ih_adjust_to_day_of_week(&holiday, weekday)) && same_day(holiday, st);
}

bool is_good_friday(const SYSTEMTIME* st) {
  SYSTEMTIME easter;
  ih_get_easter_for_year(st->wYear, &easter);
  return IsNotError(subtract_days(&easter, 2)) && same_day(easter, st);
}

// The holidays both calendars share, by month.
bool is_common_holiday(const SYSTEMTIME* st) {
  switch (st->wMonth) {
    case 1: return is_observed(st, 1, 1) || is_first_on_or_after(st, 1, 15, monday);
    case 2: return is_first_on_or_after(st, 2, 15, monday);
    case 5: return is_first_on_or_after(st, 5, 25, monday);
    case 6: return is_observed(st, 6, 19);
    case 7: return is_observed(st, 7, 4);
    case 9: return is_first_on_or_after(st, 9, 1, monday);
    case 11: return is_first_on_or_after(st, 11, 22, thursday);
    case 12: return is_observed(st, 12, 25);
    default: return false;
  }
}

bool is_weekday(const SYSTEMTIME* st) {
  int weekday = day_of_week(st);
  return weekday >= monday && weekday <= friday;
}

}  // namespace

int is_federal_holiday(const SYSTEMTIME* st) {
  if (!st || day_of_week(st) < 0) return 0;
  if (is_common_holiday(st)) return 1;
  if (st->wMonth == 10) return is_first_on_or_after(st, 10, 8, monday) ? 1 : 0;
  if (st->wMonth == 11) return is_observed(st, 11, 11) ? 1 : 0;
  return 0;
}

int is_trading_holiday(const SYSTEMTIME* st) {
  if (!st || day_of_week(st) < 0) return 0;
  if (is_common_holiday(st)) return 1;
  if (st->wMonth == 3 || st->wMonth == 4) return is_good_friday(st) ? 1 : 0;
  return 0;
}

int is_business_day(const SYSTEMTIME* st) {
  return st && is_weekday(st) && !is_federal_holiday(st) ? 1 : 0;
}

int is_trading_day(const SYSTEMTIME* st) {
  return st && is_weekday(st) && !is_trading_holiday(st) ? 1 : 0;
}

int ih_adjust_to_weekday(SYSTEMTIME* st) {
  if (!st) return ERROR_PARAMETER;
  int weekday = day_of_week(st);
  if (weekday == saturday) subtract_days(st, 1);
  if (weekday == sunday) add_days(st, 1);
  return 0;
}

int ih_adjust_to_day_of_week(SYSTEMTIME* st, int day_of_week_wanted) {
  if (day_of_week_wanted < 0 || day_of_week_wanted > 6) return ERROR_PARAMETER | 2;
  if (!st) return ERROR_PARAMETER;
  for (int step = 0; step < 7; ++step) {
    if (day_of_week(st) == day_of_week_wanted) return 0;
    if (IsError(add_days(st, 1))) break;
  }
  return ERROR_CONDITION;
}

// The anonymous Gregorian algorithm (Meeus, Jones and Butcher).
int ih_get_easter_for_year(int year, SYSTEMTIME* st) {
  if (!st) return ERROR_PARAMETER;
  int a = year % 19, b = year / 100, c = year % 100;
  int d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
  int h = (19 * a + b - d - g + 15) % 30;
  int i = c / 4, k = c % 4;
  int l = (32 + 2 * e + 2 * i - h - k) % 7;
  int m = (a + 11 * h + 22 * l) / 451;
  *st = SYSTEMTIME{};
  st->wYear = static_cast<WORD>(year);
  st->wMonth = static_cast<WORD>((h + l - 7 * m + 114) / 31);
  st->wDay = static_cast<WORD>((h + l - 7 * m + 114) % 31 + 1);
  return 0;
}

}  // namespace date
