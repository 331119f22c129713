// The date class's writers: dates and times as 8-bit text by layout flags,
// by date pictures (one letter per element) and by percent codes, plus
// fixed forms, elapsed times and names. Buffers are the caller's and must
// hold the longest text asked for; no writer takes a size.
#pragma once

#include "FrameWork/Support/strings/date.h"
#include "Platform/win_types.h"

namespace date {

// Name tables. Month tables have 13 entries, index 0 "---"; the press names
// (12 entries, January first) are for the parsers; day tables start Sunday.
extern const char* const month_names[13];
extern const char* const short_month_names[13];
extern const char* const press_month_names[12];
extern const char* const day_names[7];
extern const char* const short_day_names[7];

// Layout flags: bits 0-3 date layout, 4-7 time layout, bit 8 "Z" / UTC,
// 16-19 separator, 24-27 combination, 28-29 letter case, bit 31 unpadded.
constexpr int DATE_FLAG_UTC = 0x100;
constexpr int DATE_FLAG_UNPADDED = static_cast<int>(0x80000000u);
// The layout scripts name DS_ISO_8601: "yyyy-mm-ddThh:mm:ss".
constexpr int DS_ISO_8601 = 0x05010028;

int date_to_string(SYSTEMTIME st, char* output, int flags);
int date_to_string(char* output, int flags);
int date_to_string(SYSTEMTIME st, const char* picture, char* output);
int date_to_string(const char* picture, char* output);

// Percent codes (%D %M %H %h %m %Y %y %N %W %A, modifiers %S and %Z); a
// null record is the current local time. The length written.
int format_date(const char* picture, char* output, const SYSTEMTIME* st);
int format_date_append(char* text, int value, int zero, int space);

int date_to_rss(const SYSTEMTIME* st, char* output);
int date_to_compact_string(const SYSTEMTIME* st, char* output);
int file_time_to_string(FILETIME time, char* output, int flags);
int unix_to_string(int seconds, char* output, int flags);

int seconds_to_time(int seconds, char* output);
int ms_to_time(int ms, char* output);
int ms_to_minutes(int ms, char* output, int mode);

int month_ordinal_to_string(int month, char* output, int short_name);
int day_of_week_ordinal_to_string(int day, char* output, int short_name);
int date_to_short_by_current(const SYSTEMTIME* st, char* output);

}  // namespace date
