// The date class: the current UTC and local time, conversions between UTC
// and local time, time zones by name, the time-zone override of the
// settings file, and holidays, business days and trading days.
#pragma once

#include "FrameWork/Support/strings/date.h"
#include "Platform/win_types.h"

namespace date {

// Current time. Local time goes through the time-zone override unless
// system_only is nonzero.
void wapi_get_local_time(SYSTEMTIME* st, int system_only);
void wapi_get_system_time(SYSTEMTIME* st);
void wapi_get_system_time_as_file_time(FILETIME* ft);

// The system's zone: the platform's zone state (0 unknown, 1 standard, 2
// daylight) as it comes, and the checked form (record cleared first).
DWORD wapi_get_time_zone_information(TIME_ZONE_INFORMATION* tzi);
int get_time_zone_information(TIME_ZONE_INFORMATION* tzi);
// A zone by IANA or Windows name: 0; ERROR_OVERFLOW for a name too long
// for a zone key; ERROR_WINDOWS_API | 2 for an unknown zone.
int get_time_zone_information(const char* name, TIME_ZONE_INFORMATION* tzi);
int get_time_zone_name(char* output);
int get_time_zone_bias(int* bias);
int get_time_zone_bias(const char* name, int* bias);
int get_local_time_for_zone(const char* name, SYSTEMTIME* st);

// Moves a time by minutes (a bias turns local time into UTC); 0.
int adjust_time_by_tz_bias(SYSTEMTIME* st, int minutes);
// Zone words handed back by the parsers: 0 none, 0x4000 "Z", else bit 15,
// bit 14 for a negative offset, hours in bits 8-13, minutes in bits 0-5.
int adjust_time_by_iso_zone(SYSTEMTIME* st, WORD zone);

// The override's state text and zone name (either buffer may be null;
// state text up to 300 bytes, name up to 256); 1 in the error state.
int get_time_zone_override(char* state, char* name);

// UTC and local time by the system zone's rules for that date. A null out
// converts in place. 0, or ERROR_SOFT | the platform error.
int utc_to_local_time(const SYSTEMTIME* in, SYSTEMTIME* out);
int utc_to_local_time(const FILETIME* in, FILETIME* out);
int local_to_utc_time(const SYSTEMTIME* in, SYSTEMTIME* out);
int local_to_utc_time(const FILETIME* in, FILETIME* out);

// The zone record's own conversions, as the platform's
// SystemTimeToTzSpecificLocalTime and TzSpecificLocalTimeToSystemTime:
// nonzero on success, 0 with the last error set. A null record is the
// system's zone.
int system_time_to_tz_specific_local_time(const TIME_ZONE_INFORMATION* tzi, const SYSTEMTIME* utc, SYSTEMTIME* local);
int tz_specific_local_time_to_system_time(const TIME_ZONE_INFORMATION* tzi, const SYSTEMTIME* local, SYSTEMTIME* utc);

// United States federal and stock-market holidays, as observed.
int is_business_day(const SYSTEMTIME* st);
int is_trading_day(const SYSTEMTIME* st);
int is_federal_holiday(const SYSTEMTIME* st);
int is_trading_holiday(const SYSTEMTIME* st);
int ih_adjust_to_weekday(SYSTEMTIME* st);
int ih_adjust_to_day_of_week(SYSTEMTIME* st, int day_of_week);
int ih_get_easter_for_year(int year, SYSTEMTIME* st);

}  // namespace date
