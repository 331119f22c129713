// ISO 8601 durations ("P1Y2M10DT2H30M"): reading them into ticks or packed
// amounts, writing them from four kinds of record, and moving a date by one.
#pragma once

#include <cstdint>

#include "Platform/win_types.h"

// Positions of the seven amounts in every duration record.
enum duration_amount { DURATION_YEARS, DURATION_MONTHS, DURATION_WEEKS, DURATION_DAYS, DURATION_HOURS,
                       DURATION_MINUTES, DURATION_SECONDS, DURATION_AMOUNTS };

// Packed measures (the number times 100 in the low bits); -1 is absent.
struct iso_duration_pv_s {
  char sign[2];          // "-" or empty
  char alternative[18];  // written when every amount is absent
  int32_t amount[DURATION_AMOUNTS];
};

// Whole amounts; 0 is absent.
struct iso_duration_int_s {
  char sign[2];
  char alternative[18];
  uint32_t amount[DURATION_AMOUNTS];
};

// Floating-point amounts; 0 or less is absent.
struct iso_duration_float_s {
  char sign[2];
  char alternative[18];
  float amount[DURATION_AMOUNTS];
};

// Number texts; an empty text is absent.
struct iso_duration_s {
  char sign[2];
  char alternative[16];
  char amount[DURATION_AMOUNTS][12];
};

// A unit found by words_to_iso_duration: its letter and its position.
struct duration_word_unit_s {
  char letter;
  int position;
};

namespace date {

// Unit lengths in ticks: a year of 365 days, a month of 30.42 days.
constexpr int64_t duration_year_ticks = 315360000000000LL;
constexpr int64_t duration_month_ticks = 26282880000000LL;
constexpr int64_t duration_week_ticks = 6048000000000LL;

// Reads a duration into one tick count and breaks it down into the record
// (years in wYear, months in wMonth ... milliseconds; wDayOfWeek unset).
// Fractions other than of seconds need fractions != 0; no_months != 0
// leaves the months in the days. "P" and a date is read as that date.
// 0, ERROR_SYNTAX (| 1 for a fraction not allowed), ERROR_OVERFLOW for a
// total beyond 64 bits.
int iso_duration_to_date_time(const char* text, SYSTEMTIME* st, int fractions, int no_months);
// Reads each amount as a packed measure (the later of two equal letters
// wins). 0, ERROR_SYNTAX, or the packed-measure reader's failure.
int iso_duration_to_structure(const char* text, iso_duration_pv_s* duration);

// Writers: an optional "-", "P", the date amounts and "T" with the time
// amounts; the alternative text when every amount is absent; ERROR_EOD when
// that is empty too; ERROR_OVERFLOW when an amount's text passes 11
// characters. The output needs 96 bytes.
int duration_to_iso_string(const iso_duration_s* duration, char* output);
int duration_to_iso_string(const iso_duration_pv_s* duration, char* output);
int duration_to_iso_string(const iso_duration_int_s* duration, char* output);
int duration_to_iso_string(const iso_duration_float_s* duration, char* output);
// Amounts in words ("1 year 2 hours"); empty when all are zero. 0. The
// output needs 128 bytes.
int duration_to_iso_string(const SYSTEMTIME* amounts, char* output);

// Words to ISO ("2 years, 3 months and 5 days" to "P2Y3M5D") by unit words
// read with the word scanner. Amounts are numbers or numbers in words.
// With fractions 0 a fraction passes down to the next unit (a year's to
// months when whole, else days); with whole_days 1 a fraction of a day
// rounds to whole days and drops the time. 0, or ERROR_SYNTAX for a text
// without a unit or an amount. The output needs 128 bytes.
int duration_to_iso_string(const char* words, char* output, int fractions, int whole_days);
// Words to ISO by searching the unit words (" day", " month", " year",
// " week", " hour", " min", " sec"); amounts that are all zero give "P0D".
// 0 or ERROR_SYNTAX. The output needs 96 bytes.
int words_to_iso_duration(const char* words, char* output);

// Orders found units by position: -1, 0 or 1 (qsort's form).
int words_to_iso_duration_sort_compare(const void* a, const void* b);

// Moves the date by the duration, in place: days, hours, minutes and seconds
// through ticks, then months (the last day of a month stays the last day),
// then years. A week counts seven days. 0.
int add_date_and_iso_duration(SYSTEMTIME* st, const iso_duration_pv_s* duration);
int subtract_iso_duration_from_date(SYSTEMTIME* st, const iso_duration_pv_s* duration);

}  // namespace date
