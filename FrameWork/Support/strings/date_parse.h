// Reading dates and times from 8-bit text: the general parser with its
// day/month tie-breaks, strict ISO 8601, RFC 2822 and RSS forms, compact
// digits, month-and-year texts, times of day, zone suffixes and month names.
#pragma once

#include "Platform/win_types.h"

namespace date {

// Form choices in bits 0 to 3 of the general parser's flags; any value other
// than 0, 2 and 3 reads numbers day first.
constexpr int DATE_PARSE_MONTH_FIRST = 0;
constexpr int DATE_PARSE_DAY_FIRST = 1;
constexpr int DATE_PARSE_ISO_8601 = 2;
constexpr int DATE_PARSE_RFC_2822 = 3;
constexpr int DATE_PARSE_FORM_MASK = 0xF;
// Also accept a lone year, and a month name with a year and no day.
constexpr int DATE_PARSE_YEAR_ALONE = 0x10000;

// The result of string_to_zone for "Z".
constexpr int ZONE_IS_UTC = 90;

// The general parser. 0; ERROR_EOD for a month and day without a year (the
// record gets them); ERROR_SYNTAX for text that is no date; ERROR_OVERFLOW
// for a field of 128 characters or more. Record and zone may be null.
int string_to_date(const char* text, SYSTEMTIME* st, int flags, WORD* zone);
int is_valid_date_format(const char* text, int flags);

// A time of day into the time fields only; ranges are not checked.
int string_to_time(const char* text, SYSTEMTIME* st);
int is_valid_time_format(const char* text);

// A zone suffix ("Z", "+hh", "+hhmm", "+hh:mm", "+hh:mm:ss" ...): 0, 90 for
// "Z", or ERROR_SYNTAX / ERROR_RANGE with a detail in the low byte.
int string_to_zone(const char* text, WORD* zone);

// ISO 8601 with detail codes; the fields are stored as they are read.
int iso_string_to_date_time(const char* text, SYSTEMTIME* st, WORD* zone);
// Parses and writes the result by layout flags; a null output only checks.
int iso_string_to_date_time(const char* text, char* output, int layout_flags);
int iso_string_to_time(const char* text, SYSTEMTIME* st, WORD* zone);
int iso_string_to_file_time(const char* text, FILETIME* ft);

int rfc_2822_string_to_date_time(const char* text, SYSTEMTIME* st, WORD* zone);
// The RSS date, moved to local time when its zone is known. The zone buffer
// (254 bytes) receives the zone token when it is not one the parser knows.
int rss_to_date(const char* text, SYSTEMTIME* st, char* zone_text);
int compact_string_to_date(const char* text, SYSTEMTIME* st);
int month_year_string_to_date(const char* text, SYSTEMTIME* st);

// Month names: full, press and short names without case; mode 1 accepts
// only full names.
int is_month(const char* text, int mode);
int is_month(const wchar16* text, int mode);
int month_string_to_ordinal(const char* text, int mode);

// Year-first to month-first ("2024-01-05" to "1/5/2024") and back. 0;
// ERROR_OVERFLOW (empty output) for a field of 32 characters or more.
int sql_to_date(const char* text, char* output);
int date_to_sql(const char* text, char* output);

}  // namespace date
