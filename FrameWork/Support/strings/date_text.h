// The date class on dates written as text: day arithmetic, comparisons,
// periods, holidays and zone conversions over parsed texts, and the day
// numbers of spreadsheets (the 1900 and 1904 systems) turned into dates.
#pragma once

#include <cstdint>

#include "Platform/win_types.h"

namespace date {

// Texts are read by string_to_date with flags 0; a text that does not parse
// gives the parser's code and leaves the outputs as they were.

// Adds (subtracts) days and writes the result back into the same buffer by
// the picture ("Y-m-d" when null); the buffer must hold the result.
int add_days(char* text, int days, const char* picture);
int subtract_days(char* text, int days, const char* picture);
// Whole days from b to a, truncated toward zero. 0 or a parse failure.
int subtract_dates(const char* a, const char* b, int* days);
// -1, 0 or 1 to the tick. A null b is "utc"; the words "utc" and "local"
// (exactly, lower case) stand for the current time. ERROR_CONDITION when a
// date cannot be converted to ticks.
int compare_dates(const char* a, const char* b);
// A total order over texts that may or may not be dates: non-dates first,
// dates by time, non-dates among themselves byte by byte.
int compare_dates_loose(const char* a, const char* b);
// 1 when start <= day <= end; 0 otherwise or when any text does not parse.
int date_in_period(const char* start, const char* end, const char* day);
int is_business_day(const char* text);
int is_trading_day(const char* text);
int is_federal_holiday(const char* text);
int is_trading_holiday(const char* text);
// ISO 8601 text converted and written as "YYYY-MM-DDThh:mm:ss" into the
// output (20 bytes), or back into the text when the output is null.
int utc_to_local_time(char* text, char* output);
int local_to_utc_time(char* text, char* output);
// The relative form of a text date; a text that does not parse is copied
// unchanged and the parser's code returned.
int date_to_short_by_current(const char* text, char* output);

// Spreadsheet serial numbers. Both outputs are optional and cleared first:
// the date text (32 bytes: "YYYY-MM-DD", then "T" and the time of day when
// the fraction matters) and the ticks. In the 1900 system serial 60 stands
// for 29 February 1900, which does not exist: it gives 1 March 1900 with
// ERROR_RANGE. Negative serials, and serials past the last date ticks can
// hold, give ERROR_RANGE; texts that are no number ERROR_SYNTAX.
int ms1900_to_date(int serial, char* text, uint64_t* ticks);
int ms1900_to_date(double serial, char* text, uint64_t* ticks);
int ms1900_to_date(const char* serial, char* text, uint64_t* ticks);
int ms1904_to_date(int serial, char* text, uint64_t* ticks);
int ms1904_to_date(double serial, char* text, uint64_t* ticks);
int ms1904_to_date(const char* serial, char* text, uint64_t* ticks);

}  // namespace date
