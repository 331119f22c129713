// ISO durations: reading into amounts and packed values, writing the four
// records and amounts in words, and moving dates by a duration.
#include "FrameWork/Support/strings/date_duration.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

namespace {

// Writes the fields as plain amounts, not as a calendar date, so zero months or days are valid
// here. The day of week is left out.
std::string amounts(const SYSTEMTIME& st) {
  char text[64];
  snprintf(text, sizeof text, "%dY %dM %dD %dh %dm %ds %dms", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute,
           st.wSecond, st.wMilliseconds);
  return text;
}

// A date at midnight. The day of week stays 0 and is not worked out from the date.
SYSTEMTIME day(int year, int month, int d) {
  SYSTEMTIME st = {};
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(d);
  return st;
}

// Uses EXPECT and not ASSERT because a fatal assertion can't be used in a function that returns a
// value.
iso_duration_pv_s pv(const char* text) {
  iso_duration_pv_s duration;
  EXPECT_EQ(date::iso_duration_to_structure(text, &duration), 0) << text;
  return duration;
}

}  // namespace

TEST(IsoDurationToDateTime, ReadsAndBreaksDown) {
  // Amounts are carried into larger units: PT90M becomes 1h 30m and, with fractions allowed, P1.5D
  // becomes 1D 12h. With no_months a month counts as 30.42 days, so P2M is 60.84 days: 60D, then
  // 0.84 * 24 = 20.16h, which gives 20h 9m 36s. A repeated designator adds up here, PT1H1H being
  // 2h.
  struct Case {
    const char* text;
    int fractions, no_months;
    // Compared exactly, including the low bits that some rows add to ERROR_SYNTAX.
    int result;
    const char* expected;
  } cases[] = {
      {"P1Y2M10DT2H30M", 0, 0, 0, "1Y 2M 10D 2h 30m 0s 0ms"},
      {"PT90M", 0, 0, 0, "0Y 0M 0D 1h 30m 0s 0ms"},
      {"P1.5D", 0, 0, ERROR_SYNTAX | 1, "0Y 0M 0D 0h 0m 0s 0ms"},
      {"P1.5D", 1, 0, 0, "0Y 0M 1D 12h 0m 0s 0ms"},
      {"P1,5D", 1, 0, 0, "0Y 0M 1D 12h 0m 0s 0ms"},
      {"PT0.5S", 0, 0, 0, "0Y 0M 0D 0h 0m 0s 500ms"},
      {"P2M", 0, 1, 0, "0Y 0M 60D 20h 9m 36s 0ms"},
      {"P2W", 0, 0, 0, "0Y 0M 14D 0h 0m 0s 0ms"},
      {"P1DT", 0, 0, 0, "0Y 0M 1D 0h 0m 0s 0ms"},
      {"PT1H1H", 0, 0, 0, "0Y 0M 0D 2h 0m 0s 0ms"},
      {"P1H", 0, 0, ERROR_SYNTAX, "0Y 0M 0D 0h 0m 0s 0ms"},
      {"PT1Y", 0, 0, ERROR_SYNTAX, "0Y 0M 0D 0h 0m 0s 0ms"},
      {"P1DT2HT", 0, 0, ERROR_SYNTAX, "0Y 0M 0D 0h 0m 0s 0ms"},
      {"P1T2H", 0, 0, ERROR_SYNTAX, "0Y 0M 0D 0h 0m 0s 0ms"},
      {"PD", 0, 0, ERROR_SYNTAX, "0Y 0M 0D 0h 0m 0s 0ms"},
      {"P1D2", 0, 0, ERROR_SYNTAX, "0Y 0M 0D 0h 0m 0s 0ms"},
      {"P1X", 0, 0, ERROR_SYNTAX | 2, "0Y 0M 0D 0h 0m 0s 0ms"},
      {"P1..5DS", 1, 0, ERROR_SYNTAX, "0Y 0M 0D 0h 0m 0s 0ms"},
      {"1D", 0, 0, ERROR_SYNTAX, "0Y 0M 0D 0h 0m 0s 0ms"},
      {"P5", 0, 0, ERROR_SYNTAX | 2, "0Y 0M 0D 0h 0m 0s 0ms"},
      {"P2024-01-05T10:00:00", 0, 0, 0, "2024Y 1M 5D 10h 0m 0s 0ms"},
      {"P99999999999Y", 0, 0, ERROR_OVERFLOW, "0Y 0M 0D 0h 0m 0s 0ms"},
      {"P1234567890123456789012345678901234D", 0, 0, ERROR_SYNTAX, "0Y 0M 0D 0h 0m 0s 0ms"},
  };
  for (const Case& c : cases) {
    SYSTEMTIME st;
    EXPECT_EQ(date::iso_duration_to_date_time(c.text, &st, c.fractions, c.no_months), c.result) << c.text;
    // On a negative result neither st, which starts uninitialised, nor the expected column is
    // looked at.
    if (c.result >= 0) { EXPECT_EQ(amounts(st), c.expected) << c.text; }
  }
  // A text of 256 characters, P and D around 254 digits, is refused as a syntax error. The output
  // pointer may be null on this path.
  EXPECT_EQ(date::iso_duration_to_date_time(("P" + std::string(254, '1') + "D").c_str(), nullptr, 0, 0), ERROR_SYNTAX);
}

TEST(IsoDurationToStructure, PackedAmounts) {
  // The packed form keeps each amount as it was given: 2.5 months stay 2.5 and are not broken down
  // into days, so the text survives the round trip.
  iso_duration_pv_s d = pv("P1Y2.5MT3H");
  char text[96];
  EXPECT_EQ(date::duration_to_iso_string(&d, text), 0);
  EXPECT_STREQ(text, "P1Y2.5MT3H");
  d = pv("PT1H2H");  // the later designator replaces the earlier
  EXPECT_EQ(date::duration_to_iso_string(&d, text), 0);
  EXPECT_STREQ(text, "PT2H");
  // An amount that the text does not name is -1, which keeps it apart from a stated zero.
  EXPECT_EQ(d.amount[DURATION_YEARS], -1);

  // Misplaced or missing designators give ERROR_SYNTAX, while a number that can't be packed gives
  // one of xString's own codes, so callers have to expect both sets. The null output makes this a
  // pure check of the text.
  struct Fault {
    const char* text;
    int result;
  } faults[] = {{"P5", ERROR_SYNTAX}, {"P1H", ERROR_SYNTAX}, {"PT1DT", ERROR_SYNTAX}, {"P1D2", ERROR_SYNTAX},
                {"X1D", ERROR_SYNTAX}, {"P1.2.3D", xString::PV_ERROR_SYNTAX}, {"P999999999D", xString::PV_ERROR_OVERFLOW}};
  for (const Fault& f : faults) EXPECT_EQ(date::iso_duration_to_structure(f.text, nullptr), f.result) << f.text;
}

TEST(DurationToIsoString, RecordsOfEveryKind) {
  char text[96];
  // In the integer record a zero amount is absent, so clearing the record with {} is enough to
  // start a new duration.
  iso_duration_int_s i = {};
  i.amount[DURATION_DAYS] = 1;
  i.amount[DURATION_HOURS] = 2;
  EXPECT_EQ(date::duration_to_iso_string(&i, text), 0);
  EXPECT_STREQ(text, "P1DT2H");
  i = {};
  strcpy(i.sign, "-");
  i.amount[DURATION_WEEKS] = 3;
  EXPECT_EQ(date::duration_to_iso_string(&i, text), 0);
  EXPECT_STREQ(text, "-P3W");
  i = {};
  // With no amount and no alternative text there is nothing to write, and that is reported as
  // ERROR_EOD and not as an empty success.
  EXPECT_EQ(date::duration_to_iso_string(&i, text), ERROR_EOD);
  strcpy(i.alternative, "P0D");
  EXPECT_EQ(date::duration_to_iso_string(&i, text), 0);
  EXPECT_STREQ(text, "P0D");
  i = {};
  // The largest 32-bit unsigned value; printed as a signed number it would come out as -1.
  i.amount[DURATION_SECONDS] = 4294967295u;
  EXPECT_EQ(date::duration_to_iso_string(&i, text), 0);
  EXPECT_STREQ(text, "PT4294967295S");

  iso_duration_float_s f = {};
  f.amount[DURATION_MONTHS] = 1.5f;
  f.amount[DURATION_MINUTES] = 2.0f;
  f.amount[DURATION_DAYS] = -1.0f;  // 0 or less is absent
  EXPECT_EQ(date::duration_to_iso_string(&f, text), 0);
  EXPECT_STREQ(text, "P1.5MT2M");
  f.amount[DURATION_YEARS] = 1e30f;  // an amount text that cannot fit its 12 characters
  EXPECT_EQ(date::duration_to_iso_string(&f, text), ERROR_OVERFLOW);

  iso_duration_s s = {};
  memcpy(s.amount[DURATION_YEARS], "123456789012", 12);  // no terminator inside the field
  EXPECT_EQ(date::duration_to_iso_string(&s, text), ERROR_OVERFLOW);
  // Two bytes put a terminator right after the 7, so the digits still lying behind it from the
  // previous copy are ignored.
  memcpy(s.amount[DURATION_YEARS], "7\0", 2);
  // Four bytes take the terminator along. Seconds are a time unit, so the writer has to put the T
  // before them although no hours or minutes are set.
  memcpy(s.amount[DURATION_SECONDS], "0.5", 4);
  EXPECT_EQ(date::duration_to_iso_string(&s, text), 0);
  EXPECT_STREQ(text, "P7YT0.5S");
}

TEST(DurationToIsoString, AmountsInWords) {
  struct Case {
    // Initialisers follow SYSTEMTIME's field order: year, month, day of week, day, hour, minute,
    // second, milliseconds. In {0, 2, 5, 1, ...} the 5 is therefore the day of week and the 1 is
    // the day.
    SYSTEMTIME amounts;
    const char* text;
  } cases[] = {
      {{1, 0, 0, 0, 2, 0, 0, 0}, "1 year 2 hours"},
      {{0, 0, 0, 0, 0, 3, 0, 0}, "3 minutes"},
      {{0, 0, 0, 0, 2, 0, 0, 0}, "2 hours"},
      {{0, 2, 5, 1, 0, 0, 1, 999}, "2 months 1 day 1 second"},  // day of week and milliseconds unwritten
      {{0, 0, 0, 0, 0, 0, 0, 500}, ""},
  };
  for (const Case& c : cases) {
    // The old contents show that a duration with nothing to write still clears the output.
    char text[128] = "junk";
    EXPECT_EQ(date::duration_to_iso_string(&c.amounts, text), 0);
    EXPECT_STREQ(text, c.text);
  }
}

TEST(AddDateAndIsoDuration, MonthEndsAndCarries) {
  // Starting on the last day of a month lands on the last day of the target month: 30 November
  // plus two months is 31 January, while 29 November gives 29 January. Any other day is only cut
  // back where the month is too short. Years and months move first, then days and time: 5 January
  // 2024 plus P1Y2DT36H goes to 5 January 2025, then the 7th, then the 8th at 12:00.
  struct Case {
    SYSTEMTIME start;
    const char* duration;
    int direction;
    SYSTEMTIME expected;
  } cases[] = {
      {day(2024, 1, 31), "P1M", 1, day(2024, 2, 29)},
      {day(2023, 1, 31), "P1M", 1, day(2023, 2, 28)},
      {day(2024, 11, 30), "P2M", 1, day(2025, 1, 31)},
      {day(2024, 11, 29), "P2M", 1, day(2025, 1, 29)},
      {day(2023, 12, 31), "P1M", 1, day(2024, 1, 31)},
      {day(2024, 1, 30), "P1M", 1, day(2024, 2, 29)},   // no 30 February
      {day(2024, 1, 31), "P13M", 1, day(2025, 2, 28)},  // February of the year it lands in
      {day(2024, 2, 29), "P1Y", 1, day(2025, 2, 28)},
      {day(2024, 1, 5), "P1Y2DT36H", 1, SYSTEMTIME{2025, 1, 0, 8, 12, 0, 0, 0}},
      {day(2024, 1, 5), "P3W", 1, day(2024, 1, 26)},    // a week is seven days
      {day(2024, 1, 1), "P600D", 1, day(2025, 8, 23)},  // past 497 days without wrapping
      {day(2024, 3, 31), "P1M", -1, day(2024, 2, 29)},
      {day(2024, 3, 15), "P15M", -1, day(2022, 12, 15)},
      {day(2024, 3, 15), "P3M", -1, day(2023, 12, 15)},
      {day(2024, 1, 5), "PT12H", -1, SYSTEMTIME{2024, 1, 4, 4, 12, 0, 0, 0}},
      {day(2025, 8, 23), "P600D", -1, day(2024, 1, 1)},
  };
  for (const Case& c : cases) {
    // The date is moved in place, so each row works on its own copy.
    SYSTEMTIME st = c.start;
    iso_duration_pv_s d = pv(c.duration);
    int result = c.direction > 0 ? date::add_date_and_iso_duration(&st, &d) : date::subtract_iso_duration_from_date(&st, &d);
    EXPECT_EQ(result, 0);
    // Only year, month, day and hour are compared; most expected dates come from day(), which
    // leaves the day of week at 0.
    EXPECT_EQ(st.wYear, c.expected.wYear) << c.duration;
    EXPECT_EQ(st.wMonth, c.expected.wMonth) << c.duration;
    EXPECT_EQ(st.wDay, c.expected.wDay) << c.duration;
    EXPECT_EQ(st.wHour, c.expected.wHour) << c.duration;
  }
}

TEST(DurationToIsoString, UnitWords) {
  struct Case {
    const char* words;
    // Without fractions, a part of a year becomes months if that comes out whole: 0.25 * 12 = 3.
    // Otherwise it becomes days: 0.1 * 365 = 36.5, written as 36DT12H. Seconds keep their fraction
    // either way. whole_days rounds to the nearest day, with 0.5 going up to 1.
    int fractions, whole_days;
    int result;
    const char* text;
  } cases[] = {
      {"2 years, 3 months and 5 days", 0, 0, 0, "P2Y3M5D"},
      {"two weeks", 0, 0, 0, "P2W"},
      {"1.5 years", 1, 0, 0, "P1.5Y"},
      {"1.25 years", 1, 0, 0, "P1.25Y"},
      {"1.5 years", 0, 0, 0, "P1Y6M"},
      {"1.25 years", 0, 0, 0, "P1Y3M"},
      {"1.1 years", 0, 0, 0, "P1Y36DT12H"},  // not whole months: 36.5 days
      {"0.5 days", 0, 1, 0, "P1D"},
      {"2.25 days", 0, 1, 0, "P2D"},
      {"0.5 days", 0, 0, 0, "PT12H"},
      {"90 seconds", 0, 0, 0, "PT90S"},
      {"1.5 sec", 0, 0, 0, "PT1.5S"},
      {"one hundred and five days 3 hrs", 0, 0, 0, "P105DT3H"},
      {"3 days 4 days", 0, 0, 0, "P4D"},  // the later amount replaces the earlier
      {"1 Yr. 2 Mos.", 0, 0, 0, "P1Y2M"},
      {"days", 0, 0, ERROR_SYNTAX, ""},
      {"0 days", 0, 0, ERROR_SYNTAX, ""},
      {"five apples days", 0, 0, ERROR_SYNTAX, ""},
      {"3 days 4", 0, 0, ERROR_SYNTAX, ""},
      {"99999999999999999 days", 0, 0, ERROR_SYNTAX, ""},
      {"", 0, 0, ERROR_SYNTAX, ""},
  };
  for (const Case& c : cases) {
    char output[128] = "junk";
    EXPECT_EQ(date::duration_to_iso_string(c.words, output, c.fractions, c.whole_days), c.result) << c.words;
    // Failing rows expect an empty text, so the output must be cleared on an error too.
    EXPECT_STREQ(output, c.text) << c.words;
  }
}

TEST(WordsToIsoDuration, SearchedUnits) {
  // Units may come in any order in the words, but they are written from the largest down: "10 sec
  // 1 day" gives P1DT10S. Each unit needs a readable number before it. "no" counts as zero and
  // gives P0D, whereas duration_to_iso_string refuses "0 days".
  struct Case {
    const char* words;
    int result;
    const char* text;
  } cases[] = {
      {"no days", 0, "P0D"},
      {"3 hours 20 minutes", 0, "PT3H20M"},
      {"Two Years and six Months", 0, "P2Y6M"},
      {"five-year, 3 weeks", 0, "P5Y3W"},
      {"10 sec 1 day", 0, "P1DT10S"},
      {"two days and 3.5 hours", 0, "P2DT3.5H"},  // a fraction stays
      {"1.2.3 days", ERROR_SYNTAX, ""},
      {"days 3", ERROR_SYNTAX, ""},
      {"lots of days", ERROR_SYNTAX, ""},
      {" day", ERROR_SYNTAX, ""},
      {"5000000000 days", ERROR_SYNTAX, ""},
      {"nothing here", ERROR_SYNTAX, ""},
  };
  for (const Case& c : cases) {
    char output[96] = "junk";
    EXPECT_EQ(date::words_to_iso_duration(c.words, output), c.result) << c.words;
    EXPECT_STREQ(output, c.text) << c.words;
  }
  // Both members of a are lower than those of b, so the checks pin the sign of the result, in the
  // manner of a qsort comparison, but not which member decides it.
  duration_word_unit_s a = {'D', 4}, b = {'Y', 9};
  EXPECT_EQ(date::words_to_iso_duration_sort_compare(&a, &b), -1);
  EXPECT_EQ(date::words_to_iso_duration_sort_compare(&b, &a), 1);
  EXPECT_EQ(date::words_to_iso_duration_sort_compare(&a, &a), 0);
}
