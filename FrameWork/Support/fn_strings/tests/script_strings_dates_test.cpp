// Date functions: day arithmetic on ISO texts, Unix times both sides of
// 1970, FormatDate codes and pictures, components and the serial dates of
// the 1900 and 1904 systems.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_strings/tests/strings_fixture.h"

namespace {

// Checks the date functions on two forms of date: ISO texts and 64-bit counts of 100-nanosecond
// ticks since 1601-01-01. Expected tick values mostly come from ticks_of, which itself calls
// STRING_TO_DATE, so a fault in that parser would show in many tests at once; StringToDate ties it
// to the fixed UNIX_EPOCH. An unreadable date still returns status 0 and is reported in last(),
// while a parameter of the wrong type fails the call itself.
constexpr uint32_t ADD_DAYS = 0x400301;
constexpr uint32_t DATE_TO_UNIX = 0x400304;
constexpr uint32_t FORMAT_DATE = 0x400309;
constexpr uint32_t GET_DATE_TIME_COMPONENTS = 0x40030A;
constexpr uint32_t GET_DAY_OF_WEEK = 0x400311;
constexpr uint32_t MS1900_TO_DATE = 0x400321;
constexpr uint32_t MS1900_TO_STRING = 0x40032B;
constexpr uint32_t MS1904_TO_STRING = 0x40032D;
constexpr uint32_t STRING_TO_DATE = 0x400323;
constexpr uint32_t SUBTRACT_DATES = 0x400326;
constexpr uint32_t SUBTRACT_DAYS = 0x400327;
constexpr uint32_t UNIX_TO_DATE = 0x400333;

// The ticks from 1601-01-01 to 1970-01-01: 134774 days times 864000000000.
constexpr uint64_t UNIX_EPOCH = 116444736000000000ull;
// 86400 seconds of 10000000 ticks each.
constexpr uint64_t DAY = 864000000000ull;

// The status isn't checked, and an unreadable text gives 0. Two bad texts would therefore compare
// equal, so pass in well-formed dates.
uint64_t ticks_of(const char* iso) {
  strings_call c;
  c.text(iso);
  c.run(STRING_TO_DATE);
  return static_cast<uint64_t>(c.number());
}

TEST(StringDates, DayArithmetic) {
  // The result keeps the shape of the input: a date alone stays a date alone, and a time of day is
  // carried over unchanged.
  struct {
    uint32_t code;
    const char* date;
    int days;
    const char* result;
    uint32_t last;
  } rows[] = {
      {ADD_DAYS, "2024-02-28", 1, "2024-02-29", 0},
      {ADD_DAYS, "2024-02-28T10:00:00", 1, "2024-02-29T10:00:00", 0},
      {ADD_DAYS, "2023-12-31", 1, "2024-01-01", 0},
      {SUBTRACT_DAYS, "2024-03-01", 1, "2024-02-29", 0},
      {SUBTRACT_DAYS, "1601-01-02", 5, "1601-01-02", 0},  // before 1601 the date stays
      {ADD_DAYS, "not a date", 1, "", uint32_t(ERROR_SYNTAX)},
  };
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.date).integer(r.days);
    EXPECT_EQ(c.run(r.code), 0);
    EXPECT_EQ(c.str(), r.result) << r.date;
    // The mask keeps the high byte, which holds the kind of error, and ignores the detail in the
    // lower bits.
    EXPECT_EQ(c.last() & 0xFF000000u, r.last) << r.date;
  }
  strings_call c;
  // The result is the first date minus the second, so swapping them changes the sign. February
  // 2024 has 29 days.
  c.text("2024-03-01").text("2024-02-01");
  EXPECT_EQ(c.run(SUBTRACT_DATES), 0);
  EXPECT_EQ(c.number(), 29);
  c.reset().text("2024-02-01").text("2024-03-01");
  EXPECT_EQ(c.run(SUBTRACT_DATES), 0);
  EXPECT_EQ(c.number(), -29);
  c.reset().text("bad").text("2024-03-01");
  EXPECT_EQ(c.run(SUBTRACT_DATES), 0);
  // On failure the number repeats the last error, with bit 1 set for a bad first date and bit 2
  // for a bad second one. A valid difference such as 29 has bit 1 set as well, so read last()
  // before trusting the bits.
  EXPECT_EQ(c.number() & 1, 1);
  EXPECT_EQ(static_cast<uint32_t>(c.number()), c.last());
  c.reset().text("2024-03-01").text("bad");
  EXPECT_EQ(c.run(SUBTRACT_DATES), 0);
  EXPECT_EQ(c.number() & 2, 2);
}

TEST(StringDates, UnixTimes) {
  struct {
    int64_t seconds;
    uint64_t ticks;
  } rows[] = {{0, UNIX_EPOCH}, {86400, UNIX_EPOCH + DAY}, {-86400, UNIX_EPOCH - DAY}};
  // Each row is run in both directions, so the two functions are also shown to undo each other.
  for (const auto& r : rows) {
    strings_call c;
    c.integer(r.seconds);
    EXPECT_EQ(c.run(UNIX_TO_DATE), 0);
    EXPECT_EQ(static_cast<uint64_t>(c.number()), r.ticks);
    c.reset().date(r.ticks);
    EXPECT_EQ(c.run(DATE_TO_UNIX), 0);
    EXPECT_EQ(c.number(), r.seconds);  // negative before 1970
  }
  strings_call c;
  // Unlike the day functions, this one takes ticks and refuses a date given as text.
  c.text("2024-01-01");
  EXPECT_EQ(c.run(DATE_TO_UNIX), SP_ERROR_TYPE);
  EXPECT_EQ(c.extended(), "Parameter 1, must be compatible qword.");
  c.reset();
  EXPECT_EQ(c.run(DATE_TO_UNIX), SP_ERROR_MISSING);
  EXPECT_EQ(c.extended(), "Parameter 1, expected log/qword value.");
}

TEST(StringDates, StringToDate) {
  // A missing month and day default to January 1, and a missing time to midnight.
  EXPECT_EQ(ticks_of("2024"), ticks_of("2024-01-01T00:00:00"));
  EXPECT_EQ(ticks_of("1970-01-01"), UNIX_EPOCH);
  EXPECT_EQ(ticks_of("12:00:00"), DAY / 2);  // a time alone: 1601-01-01
  strings_call c;
  // The format parameter 0 reads slashed dates month first, so 03/05 is March 5 and not May 3.
  c.text("03/05/2024").integer(0);
  EXPECT_EQ(c.run(STRING_TO_DATE), 0);
  EXPECT_EQ(static_cast<uint64_t>(c.number()), ticks_of("2024-03-05"));
  c.reset().text("nonsense");
  EXPECT_EQ(c.run(STRING_TO_DATE), 0);
  // 0 is also the tick value of midnight on 1601-01-01, so the error is recognised by last() and
  // not by the number.
  EXPECT_EQ(c.number(), 0);
  EXPECT_EQ(c.last() & 0xFF000000u, uint32_t(ERROR_SYNTAX));
}

TEST(StringDates, FormatDateCodesAndPictures) {
  uint64_t when = ticks_of("2024-03-05T14:30:00");
  struct {
    // Negative values aren't passed on: -1 rows supply a picture, and the -2 row supplies neither,
    // which shows the default.
    int64_t code;  // -1: a picture instead
    const char* picture;
    const char* text;
  } rows[] = {
      {0x0A, nullptr, "March 5, 2024"},
      {0x3000010, nullptr, "03/05/24 at 02:30 PM"},
      {-2, nullptr, "2024-03-05T14:30:00"},  // the default code
      {0x100, nullptr, "2024-03-05T14:30:00Z"},
      {0x20000000 | 0x0B, nullptr, "TUESDAY, MARCH 5, 2024"},
      {0x1000030, nullptr, "02:30:00 PM"},
      {-1, "l jS F Y", "Tuesday 5th March 2024"},
      {-1, "t L", "31 1"},
  };
  for (const auto& r : rows) {
    strings_call c;
    c.date(when);
    if (r.code >= 0) c.integer(r.code);
    if (r.picture) c.text(r.picture);
    EXPECT_EQ(c.run(FORMAT_DATE), 0);
    EXPECT_EQ(c.str(), r.text);
  }
  // The picture letters S, t and L follow the calendar.
  struct {
    const char* date;
    const char* picture;
    const char* text;
  } pictures[] = {{"2024-02-11", "jS t L", "11th 29 1"}, {"1900-02-12", "jS t L", "12th 28 0"},
                  {"2023-02-13", "jS t L", "13th 28 0"}, {"2000-02-22", "jS t L", "22nd 29 1"}};
  for (const auto& p : pictures) {
    strings_call c;
    c.text(p.date).text(p.picture);
    EXPECT_EQ(c.run(FORMAT_DATE), 0);
    EXPECT_EQ(c.str(), p.text) << p.date;
  }
  strings_call c;
  c.text("bad date");
  EXPECT_EQ(c.run(FORMAT_DATE), 0);
  EXPECT_EQ(c.str(), "");
  EXPECT_NE(c.last(), 0u);
}

TEST(StringDates, ComponentsAndDayOfWeek) {
  strings_call c;
  c.text("2024-03-05T14:30:15");
  EXPECT_EQ(c.run(GET_DATE_TIME_COMPONENTS), 0);
  std::string cluster = c.cluster_text();
  for (const char* name : {"Year", "Month", "DayOfWeek", "Day", "Hour", "Minute", "Second", "Milliseconds"})
    EXPECT_NE(cluster.find(name), std::string::npos) << name;
  EXPECT_LT(cluster.find("Year"), cluster.find("Milliseconds"));
  c.reset().date(ticks_of("2024-03-05"));
  EXPECT_EQ(c.run(GET_DAY_OF_WEEK), 0);
  // Days count from Sunday as 0, so Tuesday is 2.
  EXPECT_EQ(c.number(), 2);
  c.reset().text("2024-03-10");
  EXPECT_EQ(c.run(GET_DAY_OF_WEEK), 0);
  EXPECT_EQ(c.number(), 0);
  c.reset().date(ticks_of("2024-03-05")).integer(2);
  EXPECT_EQ(c.run(GET_DAY_OF_WEEK), SP_ERROR_EXTRA);
  c.reset().text("garbage");
  EXPECT_EQ(c.run(GET_DAY_OF_WEEK), 0);
  // An unreadable date returns the error value in place of a day, so a caller has to check last()
  // or the range 0 to 6.
  EXPECT_EQ(static_cast<uint32_t>(c.number()), c.last());
  EXPECT_NE(c.last(), 0u);
}

TEST(StringDates, SerialDates) {
  // The 1900 system starts at 1 and counts a February 29, 1900 that never existed. So 59 is
  // February 28 and 61 is March 1, while 60 names the missing day and gives March 1 with
  // ERROR_RANGE. The 1904 system starts at 0. A fraction is a part of a day, so 1.5 is noon on day
  // 1, and a value below 1 gives a time without a date.
  struct {
    uint32_t code;
    double serial;
    bool real;
    const char* text;
    uint32_t last;
  } rows[] = {
      {MS1900_TO_STRING, 1, false, "1900-01-01", 0},
      {MS1900_TO_STRING, 59, false, "1900-02-28", 0},
      {MS1900_TO_STRING, 61, false, "1900-03-01", 0},
      {MS1900_TO_STRING, 60, false, "1900-03-01", uint32_t(ERROR_RANGE)},
      {MS1900_TO_STRING, 1.5, true, "1900-01-01T12:00:00", 0},
      {MS1900_TO_STRING, 0.25, true, "T6:00:00", 0},
      {MS1900_TO_STRING, -1, false, "", uint32_t(ERROR_RANGE)},
      {MS1904_TO_STRING, 0, false, "1904-01-01", 0},
      {MS1904_TO_STRING, 1.5, true, "1904-01-02T12:00:00", 0},
  };
  for (const auto& r : rows) {
    strings_call c;
    // The same serial can go in as a float or an integer, and the parameter type is part of what
    // is tested.
    if (r.real)
      c.real(r.serial);
    else
      c.integer(static_cast<int64_t>(r.serial));
    EXPECT_EQ(c.run(r.code), 0);
    EXPECT_EQ(c.str(), r.text) << r.serial;
    EXPECT_EQ(c.last(), r.last) << r.serial;
  }
  strings_call c;
  // A serial may also be given as text. Besides the ticks, the call leaves the date as ISO text in
  // last_text().
  c.text("61");
  EXPECT_EQ(c.run(MS1900_TO_DATE), 0);
  EXPECT_EQ(static_cast<uint64_t>(c.number()), ticks_of("1900-03-01"));
  EXPECT_EQ(c.last_text(), "1900-03-01");
  c.reset().text("6x");
  EXPECT_EQ(c.run(MS1900_TO_DATE), 0);
  EXPECT_EQ(c.last(), uint32_t(ERROR_SYNTAX));
  c.reset().handle(&c);
  EXPECT_EQ(c.run(MS1900_TO_DATE), SP_ERROR_TYPE);
  EXPECT_EQ(c.extended(), "Parameter 1, parameter must be float, string or int.");
}

}  // namespace
