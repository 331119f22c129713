// Prints the text of each insert-date format for one moment given as Unix
// seconds (taken as the local time of a UTC clock), one "code<TAB>text" line
// per format: the 49 of the date list, the four time layouts, the orders
// that join a date and a time, and ISO 8601.
// tools/insert_date_gnu_check.py compares them with GNU date.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FrameWork/Editing/editing/editing.h"

namespace {

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civil_from_days(int64_t days, int* year, int* month, int* day) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t day_of_era = days - era * 146097;
  const int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int64_t shifted_month = (5 * day_of_year + 2) / 153;
  *day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  *month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  *year = static_cast<int>(year_of_era + era * 400 + (*month <= 2 ? 1 : 0));
}

void print(const SYSTEMTIME& time, int32_t code) {
  char text[EDITING_DATE_TEXT_SIZE];
  editing::insert_date_text(time, code, text);
  std::printf("0x%08X\t%s\n", static_cast<unsigned>(code), text);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const int64_t seconds = std::strtoll(argv[1], nullptr, 10);
  const int64_t days = (seconds >= 0 ? seconds : seconds - 86399) / 86400;
  const int64_t in_day = seconds - days * 86400;
  int year = 0, month = 0, day = 0;
  civil_from_days(days, &year, &month, &day);
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(year);
  time.wMonth = static_cast<WORD>(month);
  time.wDay = static_cast<WORD>(day);
  time.wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  time.wHour = static_cast<WORD>(in_day / 3600);
  time.wMinute = static_cast<WORD>(in_day / 60 % 60);
  time.wSecond = static_cast<WORD>(in_day % 60);
  int count = 0;
  const int32_t* codes = editing::insert_date_codes(&count);
  for (int i = 0; i < count; ++i) print(time, codes[i]);
  for (int32_t layout = 0; layout < 4; ++layout) print(time, 0x01000000 | layout << 4);
  for (int32_t order = 2; order <= 4; ++order) print(time, order << 24 | 0x11);
  print(time, 0x05000000);
  return 0;
}
