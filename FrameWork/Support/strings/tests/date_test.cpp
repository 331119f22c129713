// Date values, conversions, day arithmetic and calendar tests.
#include <gtest/gtest.h>

#include <cstring>

#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/tests/system_time.h"

using date_testing::system_time;

namespace {

// Gives the 100 ns ticks since 1601 as one integer, the yardstick of the tests below. A failed
// conversion marks the test as failed but does not stop it.
uint64_t ticks_of(const SYSTEMTIME& st) {
  FILETIME ft{};
  EXPECT_EQ(0, date::systemtime_to_filetime(&st, &ft));
  return date::file_time_to_qword(ft);
}

// Round trips through ticks, with day of week and day counts checked against
// known dates (1601-01-01 was a Monday, the Unix epoch a Thursday).
TEST(DateValue, RecordsAndTicksRoundTrip) {
  struct Case {
    int y, mo, d, h, mi, s, ms;
    uint64_t ticks;
    int day_of_week;
  } cases[] = {
      {1601, 1, 1, 0, 0, 0, 0, 0, 1},
      {1970, 1, 1, 0, 0, 0, 0, date::unix_epoch_ticks, 4},
      {2000, 2, 29, 12, 30, 15, 250, 0, 2},
      {2024, 1, 5, 9, 30, 0, 0, 0, 5},
      {1900, 3, 1, 0, 0, 0, 0, 0, 4},
      {2100, 12, 31, 23, 59, 59, 999, 0, 5},
      {30827, 12, 31, 23, 59, 59, 999, 0, 5},
  };
  for (const Case& c : cases) {
    SYSTEMTIME st = system_time(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
    uint64_t ticks = ticks_of(st);
    // A 0 in the table means that no tick count is given for the row, except for 1601-01-01, whose
    // true count is 0 and must still be compared.
    if (c.ticks || c.y == 1601) {
      EXPECT_EQ(c.ticks, ticks) << c.y;
    }
    FILETIME ft;
    date::qword_to_file_time(ticks, &ft);
    SYSTEMTIME back{};
    // Stops the test on failure, because the record compared below would not have been filled.
    ASSERT_EQ(0, date::filetime_to_systemtime(&ft, &back)) << c.y;
    // Set only now, after the forward conversion, because the way back works out the weekday and
    // memcmp covers the whole record. SYSTEMTIME is eight WORDs without padding, so comparing
    // bytes is exact.
    st.wDayOfWeek = static_cast<WORD>(c.day_of_week);
    EXPECT_EQ(0, std::memcmp(&st, &back, sizeof st)) << c.y << "-" << c.mo << "-" << c.d;
  }
}

// Each record breaks one limit, such as the day before 1601-01-01, a February 29 outside a leap
// year, or hour 24.
TEST(DateValue, ConversionsRejectFieldsOutOfRange) {
  SYSTEMTIME bad[] = {system_time(1600, 12, 31),         system_time(2023, 2, 29),
                      system_time(2024, 13, 1),          system_time(2024, 4, 31),
                      system_time(2024, 1, 0),           system_time(2024, 1, 1, 24),
                      system_time(2024, 1, 1, 0, 60),    system_time(2024, 1, 1, 0, 0, 60),
                      system_time(2024, 1, 1, 0, 0, 0, 1000)};
  for (const SYSTEMTIME& st : bad) {
    FILETIME ft{};
    EXPECT_EQ(ERROR_SOFT | 87, date::systemtime_to_filetime(&st, &ft)) << st.wYear << "-" << st.wMonth;
  }
  // The top bit of the high half is set, which makes the value 2^63, one more than a signed 64-bit
  // count can hold.
  FILETIME huge{0, 0x80000000u};
  SYSTEMTIME out{};
  EXPECT_EQ(ERROR_SOFT | 87, date::filetime_to_systemtime(&huge, &out));
  // A null record is reported with the same code as a bad field.
  EXPECT_EQ(ERROR_SOFT | 87, date::systemtime_to_filetime(nullptr, &huge));
}

// Only digits with an optional leading minus are accepted; a plus sign, a trailing blank or empty
// text is a syntax error. 2147483648 is one above the largest 32-bit int and reports overflow.
TEST(DateValue, UnixTimes) {
  struct Case {
    const char* text;
    int result;
    int seconds;
  } cases[] = {
      {"0", 0, 0},
      {"1704447000", 0, 1704447000},
      {"-86400", 0, -86400},
      {"2147483647", 0, 2147483647},
      {"2147483648", ERROR_OVERFLOW, 0},
      {"", ERROR_SYNTAX, 0},
      {"+5", ERROR_SYNTAX, 0},
      {"12 ", ERROR_SYNTAX, 0},
  };
  for (const Case& c : cases) {
    FILETIME ft{};
    EXPECT_EQ(c.result, date::unix_to_filetime(c.text, &ft)) << c.text;
    // Refused texts have no time to convert back.
    if (c.result) continue;
    // Starts at 7 so that the row for 0 passes only if the call writes its result.
    int back = 7;
    EXPECT_EQ(0, date::filetime_to_unix(&ft, &back));
    EXPECT_EQ(c.seconds, back) << c.text;
    char text[16];
    EXPECT_EQ(0, date::filetime_to_unix(&ft, text));
    // The text overload must reproduce the input character for character, minus sign included.
    EXPECT_STREQ(c.text, text);
  }
  // 2024-01-05 09:30 UTC.
  FILETIME ft{};
  date::unix_to_filetime(1704447000, &ft);
  EXPECT_EQ(ticks_of(system_time(2024, 1, 5, 9, 30)), date::file_time_to_qword(ft));
}

TEST(DateValue, HexTicks) {
  // The low half comes first in FILETIME, while the text starts with the high half, so 01234567
  // precedes 89ABCDEF.
  FILETIME ft{0x89ABCDEFu, 0x01234567u};
  char text[32];
  EXPECT_EQ(0, date::file_time_to_hex(ft, text, 1));
  EXPECT_STREQ("0x0123456789ABCDEF", text);
  // Two characters of prefix and always 16 digits, with the leading zero kept.
  EXPECT_EQ(18u, std::strlen(text));
  EXPECT_EQ(0, date::file_time_to_hex(ft, text, 0));
  EXPECT_STREQ("0123456789ABCDEF", text);

  FILETIME back{};
  EXPECT_EQ(0, date::hex_to_file_time("0x0123456789abcdef", &back));
  EXPECT_EQ(0, date::compare_file_times(ft, back));
  // Reading stops at G, after 1 and 2 have been taken. A caller must go by the result, since the
  // output has changed even though the call failed.
  EXPECT_EQ(ERROR_SYNTAX, date::hex_to_file_time("12G4", &back));
  EXPECT_EQ(0x12u, back.dwLowDateTime);  // the value read so far is stored
  // The 19 digits, 17 without the leading zeros, exceed the 16 that fit in 64 bits.
  EXPECT_EQ(ERROR_OVERFLOW, date::hex_to_file_time("0x0011223344556677889", &back));
}

// Day arithmetic far beyond 24,855 days: a 32-bit days x 86,400 product
// would wrap there.
TEST(DateArithmetic, AddAndSubtractDays) {
  // 24856 days are 2,147,558,400 seconds, just above the 32-bit limit of 2,147,483,647. The other
  // rows cross a leap day, a century and a year's end, and keep the time of day.
  struct Case {
    SYSTEMTIME from;
    int days;
    SYSTEMTIME to;
  } cases[] = {
      {system_time(2024, 2, 28, 13, 5), 1, system_time(2024, 2, 29, 13, 5)},
      {system_time(2023, 2, 28), 1, system_time(2023, 3, 1)},
      {system_time(2024, 3, 1), -1, system_time(2024, 2, 29)},
      {system_time(1999, 12, 31, 23, 59, 59, 999), 1, system_time(2000, 1, 1, 23, 59, 59, 999)},
      {system_time(1601, 1, 1), 24856, system_time(1669, 1, 20)},
      {system_time(2000, 1, 1), 100000, system_time(2273, 10, 16)},
      {system_time(2000, 1, 1), -100000, system_time(1726, 3, 18)},
      {system_time(1601, 1, 1), 2000000, system_time(7076, 10, 25)},
  };
  for (const Case& c : cases) {
    SYSTEMTIME st = c.from;
    EXPECT_EQ(0, date::add_days(&st, c.days));
    EXPECT_EQ(ticks_of(c.to), ticks_of(st)) << c.days;
    int between = 0;
    // The first argument minus the second, so the same signed number of days has to come back.
    EXPECT_EQ(0, date::subtract_dates(&st, &c.from, &between));
    EXPECT_EQ(c.days, between);
    // Undoes the addition in place; a negative count here moves forward.
    EXPECT_EQ(0, date::subtract_days(&st, c.days));
    EXPECT_EQ(ticks_of(c.from), ticks_of(st)) << c.days;
  }
}

TEST(DateArithmetic, BeforeSixteenOOneIsRefusedAndUnchanged) {
  SYSTEMTIME st = system_time(1601, 1, 2, 10);
  SYSTEMTIME before = st;
  // January 2 less two days is December 31, 1600, before the first representable day.
  EXPECT_EQ(ERROR_RANGE, date::subtract_days(&st, 2));
  EXPECT_EQ(0, std::memcmp(&st, &before, sizeof st));
  EXPECT_EQ(ERROR_RANGE, date::add_days(&st, -2));
  // The largest int is nearly six million years, far past the last year a record can hold.
  EXPECT_EQ(ERROR_RANGE, date::add_days(&st, 2147483647));
  // A refused call leaves the record as it was, so the caller can go on using it.
  EXPECT_EQ(0, std::memcmp(&st, &before, sizeof st));
  EXPECT_EQ(0, date::subtract_days(&st, 1));
  EXPECT_EQ(1, st.wDay);
}

// January 5 18:00 to January 10 06:00 is four and a half days. Both directions drop the half,
// giving 4 and -4; rounding down would give -5 for the second.
TEST(DateArithmetic, DifferencesTruncateTowardZero) {
  SYSTEMTIME a = system_time(2024, 1, 10, 6);
  SYSTEMTIME b = system_time(2024, 1, 5, 18);
  int days = 0;
  EXPECT_EQ(0, date::subtract_dates(&a, &b, &days));
  EXPECT_EQ(4, days);
  EXPECT_EQ(0, date::subtract_dates(&b, &a, &days));
  EXPECT_EQ(-4, days);
  // The pointer type picks the overload. An int of milliseconds covers just under 25 days, enough
  // for the 388,800,000 here but not for the century below.
  int ms = 0;
  int64_t wide = 0;
  EXPECT_EQ(0, date::subtract_dates_ms(&a, &b, &ms));
  EXPECT_EQ(4 * 86400000 + 12 * 3600000, ms);
  // 100 years in milliseconds needs 64 bits.
  SYSTEMTIME c = system_time(2100, 1, 1), d = system_time(2000, 1, 1);
  EXPECT_EQ(0, date::subtract_dates_ms(&c, &d, &wide));
  // 100 years of 365 days plus 25 leap days, 2000 to 2096.
  EXPECT_EQ(36525ll * 86400000, wide);
  SYSTEMTIME invalid = system_time(2024, 2, 30);
  // An impossible date such as February 30 gives ERROR_CONDITION here, not the code that the
  // conversion itself returns.
  EXPECT_EQ(ERROR_CONDITION, date::subtract_dates(&invalid, &b, &days));
}

TEST(DateArithmetic, Comparisons) {
  // One millisecond apart, so a comparison by whole seconds would call them equal.
  SYSTEMTIME a = system_time(2024, 1, 5, 9, 30, 0, 1), b = system_time(2024, 1, 5, 9, 30);
  EXPECT_EQ(1, date::compare_system_times(&a, &b));
  EXPECT_EQ(-1, date::compare_system_times(&b, &a));
  EXPECT_EQ(0, date::compare_system_times(&a, &a));
  SYSTEMTIME invalid = system_time(2024, 0, 5);
  EXPECT_EQ(ERROR_CONDITION, date::compare_system_times(&invalid, &a));

  SYSTEMTIME start = system_time(2024, 1, 1), end = system_time(2024, 1, 31);
  SYSTEMTIME inside = system_time(2024, 1, 15), after = system_time(2024, 2, 1);
  // Both ends belong to the period.
  EXPECT_EQ(1, date::date_in_period(&start, &end, &start));
  EXPECT_EQ(1, date::date_in_period(&start, &end, &end));
  EXPECT_EQ(1, date::date_in_period(&start, &end, &inside));
  EXPECT_EQ(0, date::date_in_period(&start, &end, &after));
  // A reversed period contains nothing; its ends are not swapped.
  EXPECT_EQ(0, date::date_in_period(&end, &start, &inside));  // start after end

  // The high half has to decide: x is below y although its low half is the largest possible.
  FILETIME x{0xFFFFFFFFu, 1}, y{0, 2};
  EXPECT_EQ(-1, date::compare_file_times(x, y));
  EXPECT_EQ(1, date::compare_file_times(y, x));
  EXPECT_EQ(1, date::is_zero_file_time(FILETIME{0, 0}));
  EXPECT_EQ(0, date::is_zero_file_time(FILETIME{1, 0}));

  // 1.9 seconds apart inside one even two-second span, then across a span.
  uint64_t base = ticks_of(system_time(2024, 1, 5, 9, 30, 10));
  FILETIME p, q;
  date::qword_to_file_time(base, &p);
  date::qword_to_file_time(base + 19000000, &q);
  // What counts is the shared span, not the distance. The base lies on second 10, the start of a
  // span; from second 11 the same 1.9 seconds would already cross into the next.
  EXPECT_EQ(0, date::compare_file_times_apx(p, q));
  date::qword_to_file_time(base + 20000000, &q);
  EXPECT_EQ(-1, date::compare_file_times_apx(p, q));
}

// Century years are leap years only when 400 divides them, so 1900 and 2100 are not, while 2000
// is.
TEST(DateCalendar, LeapYearsAndMonthEnds) {
  struct Leap {
    int year, leap;
  } leaps[] = {{1600, 1}, {1700, 0}, {1900, 0}, {2000, 1}, {2023, 0}, {2024, 1}, {2100, 0}, {2400, 1}};
  for (const Leap& c : leaps) EXPECT_EQ(c.leap, date::is_leap_year(c.year)) << c.year;

  // February 29 is refused for 1900 but accepted for 1500, so the century exception does not reach
  // that early year.
  struct InMonth {
    int day, month, year, result;
  } in_month[] = {{29, 2, 1900, 0}, {29, 2, 2000, 1}, {29, 2, 1500, 1}, {29, 2, 2023, 0},
                  {30, 2, 2024, 0}, {31, 4, 2024, 0}, {31, 12, 2024, 1}, {0, 1, 2024, 0},
                  {1, 13, 2024, 0}, {32, 1, 2024, 0}};
  for (const InMonth& c : in_month)
    EXPECT_EQ(c.result, date::is_day_in_month(c.day, c.month, c.year)) << c.day << "/" << c.month << "/" << c.year;

  // February 28 counts as a month's end even in the leap year 2024, yet to_last_day_of_month moves
  // it to the 29th. The questions come first because those later calls change the records in
  // place.
  SYSTEMTIME feb24 = system_time(2024, 2, 28), feb23 = system_time(2023, 2, 3), apr = system_time(2024, 4, 29);
  EXPECT_EQ(1, date::is_at_end_of_month(&feb24));
  EXPECT_EQ(0, date::is_at_end_of_month(&apr));
  // Month 0 has no last day: the question answers 0, while the change is refused with
  // ERROR_PARAMETER.
  SYSTEMTIME no_month = system_time(2024, 0, 31);
  EXPECT_EQ(0, date::is_at_end_of_month(&no_month));
  EXPECT_EQ(0, date::to_last_day_of_month(&feb24));
  EXPECT_EQ(29, feb24.wDay);
  EXPECT_EQ(0, date::to_last_day_of_month(&feb23));
  EXPECT_EQ(28, feb23.wDay);
  EXPECT_EQ(0, date::to_last_day_of_month(&apr));
  EXPECT_EQ(30, apr.wDay);
  EXPECT_EQ(ERROR_PARAMETER, date::to_last_day_of_month(&no_month));
}

// The rows fit rounding to the nearest month of about 30.4 days: 45 days are 1.48 months and give
// 1, 46 are 1.51 and give 2.
TEST(DateCalendar, DaysToMonths) {
  struct Case {
    int days, months;
  } cases[] = {{0, 0}, {365, 12}, {45, 1}, {46, 2}, {1095, 36}, {730, 24}, {15, 0}, {16, 1}};
  for (const Case& c : cases) EXPECT_EQ(c.months, date::days_to_months(c.days)) << c.days;
}

}  // namespace
