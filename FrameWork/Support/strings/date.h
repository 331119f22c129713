// The date class: date and time values (broken-down records, ticks, Unix
// and MS-DOS times), conversions between them and calendar arithmetic.
// Formatting, zones and holidays have their own headers (date_format.h,
// date_zone.h).
#pragma once

#include <cstdint>

#include "Platform/win_types.h"

namespace date {

// Fixed units of ticks (100 ns).
constexpr uint64_t ticks_per_ms = 10000ull;
constexpr uint64_t ticks_per_second = 10000000ull;
constexpr uint64_t ticks_per_minute = 600000000ull;
constexpr uint64_t ticks_per_hour = 36000000000ull;
constexpr uint64_t ticks_per_day = 864000000000ull;
// 1970-01-01 00:00 in ticks since 1601-01-01.
constexpr uint64_t unix_epoch_ticks = 116444736000000000ull;

// Month lengths of a common year, index 0 January.
extern const int month_length[12];

// Value forms.
uint64_t file_time_to_qword(FILETIME time);
void qword_to_file_time(uint64_t ticks, FILETIME* time);
// 0, or ERROR_SOFT | the platform error (87) for fields out of range,
// years before 1601 or (the other way) tick counts past the signed range.
int systemtime_to_filetime(const SYSTEMTIME* st, FILETIME* ft);
int filetime_to_systemtime(const FILETIME* ft, SYSTEMTIME* st);
int unix_to_filetime(int seconds, FILETIME* ft);
int unix_to_filetime(const char* text, FILETIME* ft);
int filetime_to_unix(const FILETIME* ft, int* seconds);
int filetime_to_unix(const FILETIME* ft, char* text);
int ms_dos_to_filetime(WORD date_word, WORD time_word, FILETIME* ft);
int file_time_to_hex(FILETIME time, char* text, int prefix);
int hex_to_file_time(const char* text, FILETIME* ft);

// Arithmetic and comparison.
int add_days(SYSTEMTIME* st, int days);
int subtract_days(SYSTEMTIME* st, int days);
int subtract_dates(const SYSTEMTIME* a, const SYSTEMTIME* b, int* days);
int subtract_dates_ms(const SYSTEMTIME* a, const SYSTEMTIME* b, int* ms);
int subtract_dates_ms(const SYSTEMTIME* a, const SYSTEMTIME* b, int64_t* ms);
int compare_system_times(const SYSTEMTIME* a, const SYSTEMTIME* b);
int date_in_period(const SYSTEMTIME* start, const SYSTEMTIME* end, const SYSTEMTIME* day);
int compare_file_times(FILETIME a, FILETIME b);
int compare_file_times_apx(FILETIME a, FILETIME b);
int is_zero_file_time(FILETIME time);

// Calendar operations.
int is_leap_year(int year);
int is_at_end_of_month(const SYSTEMTIME* st);
int to_last_day_of_month(SYSTEMTIME* st);
int is_day_in_month(int day, int month, int year);
int days_to_months(int days);

}  // namespace date
