// Date value forms: broken-down records, ticks since 1601, Unix seconds and
// hexadecimal ticks, converted by our own proleptic Gregorian arithmetic.
#include <cinttypes>
#include <cstdio>

#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_decimal.h"
#include "FrameWork/Support/strings/xstring_hex.h"
#include "Platform/win_error.h"

namespace date {

// Turns calendar records into 64-bit tick counts and back by way of a whole day count plus the
// time of day, and ties those ticks to Unix seconds and hexadecimal text. FILETIME halves are
// joined and split by one pair of functions, so the arithmetic runs on a single integer. Records
// are checked before they are converted, because the day arithmetic indexes its month tables
// without a check of its own. The month lengths are those of a common year; code that reads them
// adds the leap day for February itself.
const int month_length[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

namespace {

// The platform's conversions fail with "invalid parameter" as last error.
int conversion_failure() {
  // The code goes out both as the last error and in the result; ms_dos_to_filetime rebuilds its
  // own result from the last error.
  win_error::set_last(win_error::invalid_parameter);
  return ERROR_SOFT | static_cast<int>(win_error::invalid_parameter);
}

// Days from 1601-01-01 to the given Gregorian date (year >= 1601). 1601
// starts a 400-year cycle, so the count is the classic cycle arithmetic.
int64_t days_since_1601(int year, int month, int day) {
  // y counts the complete years before this one, and the quotients count their leap days. For
  // 2000-03-01, y is 399: 145635 + 99 - 3 + 0 = 145731, plus 59 for the months and 1 for the leap
  // day gives 145791.
  int64_t y = year - 1601;
  int64_t days = y * 365 + y / 4 - y / 100 + y / 400;
  static const int before_month[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  days += before_month[month - 1] + (day - 1);
  // The quotients leave out the current year, so its leap day is added here, once February is
  // past.
  if (month > 2 && is_leap_year(year)) ++days;
  return days;
}

// The date of a day count from 1601-01-01.
void date_from_days(int64_t days, int* year, int* month, int* day) {
  int64_t cycles = days / 146097;  // 400-year cycles
  int64_t rest = days % 146097;
  int64_t centuries = rest / 36524;
  // Day 146096 is 2000-12-31: dividing by 36524 gives 4, which would run into the next cycle. Held
  // at 3, the rest is 36524, then 24 spans and 1460 days; years is likewise held at 3, leaving day
  // index 365 of year 2000.
  if (centuries == 4) centuries = 3;  // the last day of a 400-year cycle
  rest -= centuries * 36524;
  int64_t quads = rest / 1461;
  rest -= quads * 1461;
  int64_t years = rest / 365;
  if (years == 4) years = 3;  // the last day of a four-year span
  rest -= years * 365;
  int y = static_cast<int>(1601 + cycles * 400 + centuries * 100 + quads * 4 + years);
  int m = 1;
  // rest is the zero-based day of the year. Index 59 is 29 February in a leap year (28 < 29) and 1
  // March in a common one.
  for (; m <= 12; ++m) {
    int length = month_length[m - 1] + (m == 2 && is_leap_year(y) ? 1 : 0);
    if (rest < length) break;
    rest -= length;
  }
  *year = y;
  *month = m;
  *day = static_cast<int>(rest) + 1;
}

bool fields_valid(const SYSTEMTIME* st) {
  // The lower bound keeps the day count from going negative; the upper one keeps the ticks below
  // 2^63, the limit filetime_to_systemtime accepts.
  if (st->wYear < 1601 || st->wYear > 30827) return false;
  // Must precede the table lookup below, which uses the month as an index.
  if (st->wMonth < 1 || st->wMonth > 12) return false;
  int length = month_length[st->wMonth - 1] + (st->wMonth == 2 && is_leap_year(st->wYear) ? 1 : 0);
  if (st->wDay < 1 || st->wDay > length) return false;
  return st->wHour < 24 && st->wMinute < 60 && st->wSecond < 60 && st->wMilliseconds < 1000;
}

}  // namespace

uint64_t file_time_to_qword(FILETIME time) {
  // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
  return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

void qword_to_file_time(uint64_t ticks, FILETIME* time) {
  if (!time) return;
  time->dwLowDateTime = static_cast<DWORD>(ticks);
  time->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
}

int systemtime_to_filetime(const SYSTEMTIME* st, FILETIME* ft) {
  // On failure ft is left untouched.
  if (!st || !ft || !fields_valid(st)) return conversion_failure();
  uint64_t days = static_cast<uint64_t>(days_since_1601(st->wYear, st->wMonth, st->wDay));
  uint64_t ticks = days * ticks_per_day + st->wHour * ticks_per_hour + st->wMinute * ticks_per_minute +
                   st->wSecond * ticks_per_second + st->wMilliseconds * ticks_per_ms;
  qword_to_file_time(ticks, ft);
  return 0;
}

int filetime_to_systemtime(const FILETIME* ft, SYSTEMTIME* st) {
  if (!ft || !st) return conversion_failure();
  uint64_t ticks = file_time_to_qword(*ft);
  if (ticks >= 0x8000000000000000ull) return conversion_failure();
  int64_t days = static_cast<int64_t>(ticks / ticks_per_day);
  uint64_t rest = ticks % ticks_per_day;
  int year, month, day;
  date_from_days(days, &year, &month, &day);
  st->wYear = static_cast<WORD>(year);
  st->wMonth = static_cast<WORD>(month);
  st->wDay = static_cast<WORD>(day);
  // Sunday is 0, so day 0 gives 1, Monday.
  st->wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
  st->wHour = static_cast<WORD>(rest / ticks_per_hour);
  st->wMinute = static_cast<WORD>(rest % ticks_per_hour / ticks_per_minute);
  st->wSecond = static_cast<WORD>(rest % ticks_per_minute / ticks_per_second);
  // Ticks below a millisecond are dropped, so a round trip through a record can lose up to 9999
  // ticks.
  st->wMilliseconds = static_cast<WORD>(rest % ticks_per_second / ticks_per_ms);
  return 0;
}

int unix_to_filetime(int seconds, FILETIME* ft) {
  if (!ft) return ERROR_PARAMETER;
  // seconds is widened before the multiplication; a 32-bit product would overflow from 215 seconds
  // on.
  int64_t ticks = static_cast<int64_t>(unix_epoch_ticks) + static_cast<int64_t>(seconds) * 10000000;
  qword_to_file_time(static_cast<uint64_t>(ticks), ft);
  return 0;
}

int unix_to_filetime(const char* text, FILETIME* ft) {
  int seconds = 0;
  int result = xString::decimal_to_int(text, &seconds);
  if (IsError(result)) return result;
  return unix_to_filetime(seconds, ft);
}

// Signed division, so times before 1970 give negative seconds rather than
// the meaningless value of an unsigned division.
int filetime_to_unix(const FILETIME* ft, int* seconds) {
  if (!ft || !seconds) return ERROR_PARAMETER;
  // The unsigned difference wraps for times before 1970 and the cast makes it negative. The
  // division then truncates toward zero, so half a second before 1970 gives 0.
  int64_t delta = static_cast<int64_t>(file_time_to_qword(*ft) - unix_epoch_ticks);
  *seconds = static_cast<int>(static_cast<uint32_t>(delta / 10000000));
  return 0;
}

int filetime_to_unix(const FILETIME* ft, char* text) {
  if (!text) return ERROR_PARAMETER;
  int seconds = 0;
  int result = filetime_to_unix(ft, &seconds);
  if (IsError(result)) return result;
  // 12 bytes hold the longest value, "-2147483648", and its terminator.
  std::snprintf(text, 12, "%d", seconds);
  return 0;
}

int file_time_to_hex(FILETIME time, char* text, int prefix) {
  if (!text) return ERROR_PARAMETER;
  // 19 bytes are the prefix, 16 digits and the terminator; without the prefix 17 are enough. Zero
  // padding of both halves keeps the width fixed.
  std::snprintf(text, 19, "%s%08" PRIX32 "%08" PRIX32, prefix ? "0x" : "", time.dwHighDateTime,
                time.dwLowDateTime);
  return 0;
}

int hex_to_file_time(const char* text, FILETIME* ft) {
  unsigned long long value = 0;
  int result = xString::hex_to_int(text, &value);
  // ft is written before the result is known to the caller, so its content counts only when the
  // result is a success.
  qword_to_file_time(value, ft);
  return result;
}

}  // namespace date
