// Date writers: layout flags, pictures, percent codes, fixed forms, elapsed
// times and names. Zone-dependent letters run in zones the tests name.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/strings/date_zone_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/time_zone.h"
#include "FrameWork/Support/strings/tests/system_time.h"

using date_testing::system_time;

namespace {

// 5 January 2024, a Friday, 09:30.
const SYSTEMTIME jan5 = system_time(2024, 1, 5, 9, 30, 0, 0, 5);

// Answers with an empty name, so that no override competes with the zone a test sets.
void no_override(char* name, int) { name[0] = 0; }

class DateFormatZone : public ::testing::Test {
 protected:
  void SetUp() override { date::detail::reset_time_zone_override(no_override); }
  // The ASSERT ends only this helper; after a failure the test itself goes on.
  void use_zone(const char* name) { ASSERT_EQ(0u, platform::set_system_time_zone(name)) << name; }
  void TearDown() override {
    // The zone and the override are set through free functions and outlive the fixture object.
    // Left in place, they would reach the tests that run afterwards.
    platform::set_system_time_zone(nullptr);
    date::detail::reset_time_zone_override(nullptr);
  }
};

TEST(DateLayout, FlagsTable) {
  struct Case {
    SYSTEMTIME st;
    // The value is a sum of independent choices, as the rows show: 0x5010028 is 0x5000000 (date,
    // T, time) + 0x10000 (dashes) + 0x20 (seconds) + 0x8 (year first), giving 2024-01-05T09:30:00.
    // 0x80000000 drops leading zeros, and 0x10000000, 0x20000000 and 0x30000000 give lower case,
    // upper case and capitalised words. It is unsigned because values with the top bit set would
    // not fit an int in a braced list.
    uint32_t flags;
    const char* text;
  } cases[] = {
      {jan5, 0x0, "01/05/24"},
      {jan5, 0x1, "01/05/2024"},
      {jan5, 0x2, "05/01/24"},
      {jan5, 0x3, "05/01/2024"},
      {jan5, 0x4, "Jan/05/24"},
      {jan5, 0x5, "Jan/05/2024"},
      {jan5, 0x6, "05/Jan/24"},
      {jan5, 0x7, "05/Jan/2024"},
      {jan5, 0x8, "2024/01/05"},
      {jan5, 0x9, "Jan. 5, 2024"},
      {jan5, 0xA, "January 5, 2024"},
      {jan5, 0xB, "Friday, January 5, 2024"},
      {jan5, 0xC, ""},
      {jan5, 0x80000000u, "1/5/24"},
      {jan5, 0x80000004u, "Jan/5/24"},
      {jan5, 0x80000008u, "2024/1/5"},
      // Separators.
      {jan5, 0x10008, "2024-01-05"},
      {jan5, 0x20000, "01 05 24"},
      {jan5, 0x30005, "Jan 05, 2024"},
      {jan5, 0x30004, "Jan 05, 24"},
      {jan5, 0x30001, "01 05 2024"},
      {jan5, 0x40003, "05.01.2024"},
      {jan5, 0x1000A, "January 5, 2024"},
      // Times and combinations.
      {jan5, 0x1000000, "09:30"},
      {jan5, 0x1000010, "09:30 AM"},
      {jan5, 0x1000020, "09:30:00"},
      {jan5, 0x1000030, "09:30:00 AM"},
      {jan5, 0x1000040, "093000"},
      {jan5, 0x1000050, "30:00"},
      {jan5, 0x1000060, ""},
      {jan5, 0x81000000u, "9:30"},
      {jan5, 0x81000010u, "9:30 AM"},
      {jan5, 0x81000040u, " 93000"},
      {jan5, 0x2000000, "01/05/24 09:30"},
      {jan5, 0x3000010, "01/05/24 at 09:30 AM"},
      {jan5, 0x4000000, "09:30 01/05/24"},
      {jan5, 0x5010028, "2024-01-05T09:30:00"},
      {jan5, 0x5010128, "2024-01-05T09:30:00Z"},
      {jan5, 0x5000128 & ~0x100u, "2024/01/05T09:30:00"},
      {jan5, 0x6000000, ""},
      // Letter case.
      {jan5, 0x13000010, "01/05/24 at 09:30 am"},
      {jan5, 0x2300001B, "FRIDAY, JANUARY 5, 2024 AT 09:30 AM"},
      {jan5, 0x33000010, "01/05/24 At 09:30 AM"},
      {system_time(2024, 1, 5, 13, 5), 0x33000014, "Jan/05/24 At 01:05 PM"},
      {system_time(2024, 1, 5, 13, 5), 0x1300000A, "january 5, 2024 at 13:05"},
      // Two-digit years and the 12-hour clock.
      {system_time(2005, 1, 5), 0x0, "01/05/05"},
      {system_time(1999, 1, 5), 0x0, "01/05/99"},
      {system_time(2105, 1, 5), 0x0, "01/05/105"},
      {system_time(2024, 1, 5, 0, 0), 0x1000010, "12:00 AM"},
      {system_time(2024, 1, 5, 12, 0), 0x1000010, "12:00 PM"},
      {system_time(2024, 1, 5, 13, 5), 0x1000010, "01:05 PM"},
      {system_time(2024, 1, 5, 23, 59, 59), 0x1000030, "11:59:59 PM"},
      {system_time(2024, 1, 5, 12, 0, 7), 0x81000030u, "12:00:07 PM"},
      // Fields out of range never fail.
      {system_time(2024, 13, 5), 0x4, "Err/05/24"},
      {system_time(2024, 0, 5), 0xA, "--- 5, 2024"},
      {system_time(2024, 1, 5, 0, 0, 0, 0, 7), 0xB, ", January 5, 2024"},
      {system_time(2024, 1, 5, 0, 0, 0, 0, 9), 0xB, "Error, January 5, 2024"},
  };
  for (const Case& c : cases) {
    char text[128];
    // Leaves no terminator in the buffer, so even the rows that expect an empty text pass only if
    // the writer stores one.
    std::memset(text, 'x', sizeof text);
    // The result is 0 for every row, including layouts that write nothing and months that don't
    // exist; a caller can't detect either from it.
    EXPECT_EQ(0, date::date_to_string(c.st, text, static_cast<int>(c.flags)));
    EXPECT_STREQ(c.text, text) << std::hex << c.flags;
  }
}

TEST(DatePicture, LettersTable) {
  // The weekday letters use the day-of-week field as given and do not derive it from the date, so
  // rows that print a weekday set it. Sunday is 0 for "w" but 7 for "N".
  struct Case {
    SYSTEMTIME st;
    // A backslash makes the next character literal, and one at the very end writes nothing.
    // Letters without a meaning, such as Q, are copied. "z" counts from 0, so 1 March 2024 is 31 +
    // 29 = 60, and "u" writes milliseconds as microseconds: 42 gives 042000.
    const char* picture;
    const char* text;
  } cases[] = {
      {system_time(2024, 1, 11, 0, 0, 0, 0, 4), "l, F jS, Y", "Thursday, January 11th, 2024"},
      {system_time(2024, 1, 12), "jS", "12th"},
      {system_time(2024, 1, 13), "jS", "13th"},
      {system_time(2024, 1, 21), "jS", "21st"},
      {system_time(2024, 1, 2, 0, 0, 0, 0, 2), "jS D", "2nd Tue"},
      {system_time(2024, 1, 23), "jS", "23rd"},
      {system_time(2024, 1, 14), "jS", "14th"},
      {jan5, "\\Y", "Y"},
      {jan5, "Y\\", "2024"},
      {jan5, "\\\\", "\\"},
      {jan5, "d/m/y H:i", "05/01/24 09:30"},
      {jan5, "j.n.o", "5.1.2024"},
      {system_time(2024, 2, 10), "t", "29"},  // a leap February
      {system_time(2023, 2, 10), "t", "28"},
      {system_time(1900, 2, 10), "t", "28"},
      {system_time(2024, 1, 10), "t", "31"},
      {system_time(2024, 13, 10), "t", "30"},
      {system_time(1900, 1, 1), "L", "0"},  // the Gregorian rule
      {system_time(2000, 1, 1), "L", "1"},
      {system_time(2024, 1, 1), "L", "1"},
      {system_time(2023, 1, 1), "L", "0"},
      {system_time(2024, 1, 7, 0, 0, 0, 0, 0), "N w", "7 0"},
      {system_time(2024, 1, 8, 0, 0, 0, 0, 1), "N w", "1 1"},
      {system_time(2024, 1, 5, 12), "B", "499"},
      {system_time(2024, 1, 5, 0), "B", "000"},
      {system_time(2024, 1, 5, 23, 59, 59, 999), "B", "999"},
      {system_time(2024, 1, 1), "z", "0"},
      {system_time(2024, 3, 1), "z", "60"},
      {system_time(2023, 12, 31), "z", "364"},
      {system_time(2024, 1, 5, 0, 5, 7, 42), "g h G H i s u a A", "12 12 0 00 05 07 042000 am AM"},
      {system_time(2024, 1, 5, 15, 5), "g h G H a A", "3 03 15 15 pm PM"},
      {system_time(2024, 1, 5, 12), "g a", "12 pm"},
      {system_time(2005, 1, 5), "y", "05"},
      {system_time(2024, 1, 5, 0, 0, 0, 0, 9), "D|l", "Err|Error"},
      {system_time(2024, 1, 5, 0, 0, 0, 0, 7), "D|l|", "Err||"},
      {system_time(2024, 0, 5), "F|M", "---|---"},
      {system_time(2024, 13, 5), "F|M", "Error|Err"},
      {jan5, "T-W-e", "--"},
      {jan5, "Q:k!", "Q:k!"},
  };
  for (const Case& c : cases) {
    char text[128];
    EXPECT_EQ(0, date::date_to_string(c.st, c.picture, text));
    EXPECT_STREQ(c.text, text) << c.picture;
  }
}

// "I", "O", "P" and "Z" describe the system's zone now, not the date's.
TEST_F(DateFormatZone, ZoneLetters) {
  // None of these zones observes daylight saving, so the texts hold on whatever day the test runs.
  // "Z" counts seconds west of UTC, against the sign of "O": Kolkata at +05:30 gives -19800 and
  // Phoenix at -07:00 gives 25200.
  struct Case {
    const char* zone;
    const char* text;
  } cases[] = {
      {"Asia/Kolkata", "0 +0530 +05:30 -19800"},
      {"Etc/UTC", "0 -0000 -00:00 0"},
      {"America/Phoenix", "0 -0700 -07:00 25200"},
      {"Asia/Kathmandu", "0 +0545 +05:45 -20700"},
  };
  for (const Case& c : cases) {
    // Must come before the formatting call, because the letters read the system's zone at that
    // moment.
    use_zone(c.zone);
    char text[64];
    EXPECT_EQ(0, date::date_to_string(jan5, "I O P Z", text));
    EXPECT_STREQ(c.text, text) << c.zone;
  }
}

TEST(DatePercent, CodesTable) {
  // %Z and %S are modifiers that write nothing themselves. For day numbers %Z pads with a zero and
  // %S with a space, and both together cancel out; for names %Z picks the short form. Case
  // matters: %M is the month and %m the minute. An unknown code writes its own letter, and a lone
  // % at the end is dropped.
  struct Case {
    SYSTEMTIME st;
    const char* picture;
    const char* text;
  } cases[] = {
      {jan5, "%Z%D/%Z%M/%Y", "05/01/2024"},
      {jan5, "%S%D", " 5"},
      {jan5, "%D", "5"},
      {jan5, "%S%Z%D", "5"},
      {jan5, "%Z-%D", "-05"},     // plain characters leave modifiers in force
      {jan5, "%Z%A%D", "AM05"},   // so does %A
      {jan5, "%Z%D%D", "055"},    // a number clears them
      {jan5, "%Z%Y%D", "20245"},  // so does a year
      {jan5, "%N %Z%N", "January Jan"},
      {jan5, "%W %Z%W", "Friday Fri"},
      {jan5, "%y", "24"},
      {system_time(1999, 1, 5), "%y", "99"},
      {system_time(2105, 1, 5), "%y", "105"},
      {jan5, "%H:%Z%m %A", "9:30 AM"},
      {system_time(2024, 1, 5, 15, 7), "%h:%Z%m %A", "3:07 PM"},
      {system_time(2024, 1, 5, 12, 7), "%h %A", "12 PM"},
      {system_time(2024, 1, 5, 0, 7), "%h %A", "0 AM"},
      {jan5, "100%%", "100%"},
      {jan5, "%q", "q"},
      {jan5, "abc%", "abc"},
      {system_time(2024, 13, 5, 0, 0, 0, 0, 8), "%N %Z%N %W", "Error Err Error"},
  };
  for (const Case& c : cases) {
    char text[128];
    // On success the result is the length of the written text, unlike date_to_string, which
    // returns 0.
    EXPECT_EQ(static_cast<int>(std::strlen(c.text)), date::format_date(c.picture, text, &c.st)) << c.picture;
    EXPECT_STREQ(c.text, text) << c.picture;
  }
  char text[32] = "x";
  // Appends to the text already there and returns the new total length: "x" plus "05" is 3, then "
  // 7" makes it 5. The last two arguments ask for padding with a zero or a space.
  EXPECT_EQ(3, date::format_date_append(text, 5, 1, 0));
  EXPECT_STREQ("x05", text);
  EXPECT_EQ(5, date::format_date_append(text, 7, 0, 1));
  EXPECT_STREQ("x05 7", text);
}

TEST(DateFixedForms, RssAndCompact) {
  char text[64];
  // The fields are written as they stand with GMT after them and no conversion, so the caller has
  // to pass a UTC time.
  EXPECT_EQ(0, date::date_to_rss(&jan5, text));
  EXPECT_STREQ("Fri, 05 Jan 2024 09:30:00 GMT", text);
  // A year below 1000 is padded to four digits.
  SYSTEMTIME st = system_time(987, 12, 31, 23, 59, 8, 0, 6);
  EXPECT_EQ(0, date::date_to_rss(&st, text));
  EXPECT_STREQ("Sat, 31 Dec 0987 23:59:08 GMT", text);
  EXPECT_EQ(0, date::date_to_compact_string(&jan5, text));
  EXPECT_STREQ("20240105093000", text);
}

TEST_F(DateFormatZone, FileAndUnixTimes) {
  use_zone("America/New_York");
  char text[64];
  // A zero FILETIME still produces a readable text, so a caller that ignores the result shows
  // "(n/a)" and not a date in 1601.
  EXPECT_EQ(ERROR_SOFT, date::file_time_to_string(FILETIME{0, 0}, text, 0));
  EXPECT_STREQ("(n/a)", text);
  struct Case {
    // 1704447000 is 09:30 UTC on 5 January 2024, which is 04:30 in New York; adding flag 0x100
    // keeps it in UTC and writes the Z. The offset is the one in force on the date itself, hence
    // UTC-5 in January and UTC-4 in July, whenever the test runs.
    int seconds;
    uint32_t flags;
    const char* text;
  } cases[] = {
      {1704447000, 0x5010028, "2024-01-05T04:30:00"},
      {1704447000, 0x5010128, "2024-01-05T09:30:00Z"},
      {1720087200, 0x3000010, "07/04/24 at 06:00 AM"},  // daylight time: UTC-4
      {0, 0x2000001, "12/31/1969 19:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(0, date::unix_to_string(c.seconds, text, static_cast<int>(c.flags)));
    EXPECT_STREQ(c.text, text) << c.seconds;
  }
}

TEST(DateElapsed, SecondsAndWords) {
  // Hours appear only once there are any, and the leading number is not padded. INT_MIN has no
  // positive counterpart in an int, so its magnitude needs a wider or unsigned type: 2147483648
  // seconds are 596523 hours, 14 minutes and 8 seconds.
  struct Time {
    int seconds;
    const char* text;
  } times[] = {{59, "0:59"},      {3600, "1:00:00"},   {-75, "-1:15"},
               {0, "0:00"},       {86399, "23:59:59"}, {INT_MIN, "-596523:14:08"}};
  for (const Time& c : times) {
    char text[32];
    EXPECT_EQ(0, date::seconds_to_time(c.seconds, text));
    EXPECT_STREQ(c.text, text) << c.seconds;
  }
  char text[64];
  // Milliseconds are cut off, not rounded: 61999 ms counts as 61 seconds.
  date::ms_to_time(61999, text);
  EXPECT_STREQ("1:01", text);

  struct Words {
    // Seconds are dropped as soon as there is a full minute: 3725000 ms is 1 h 2 min 5 s but reads
    // "1 hour, 2 minutes". Below a minute, mode 0 writes the seconds, or nothing for 0 ms, and
    // mode 1 writes "Less than 1 minute".
    int ms, mode;
    const char* text;
  } words[] = {
      {3725000, 0, "1 hour, 2 minutes"}, {45000, 1, "Less than 1 minute"}, {45000, 0, "45 seconds"},
      {60000, 0, "1 minute"},            {7200000, 1, "2 hours"},            {1000, 0, "1 second"},
      {7260000, 0, "2 hours, 1 minute"}, {0, 0, ""},                         {999, 1, "Less than 1 minute"},
  };
  for (const Words& c : words) {
    EXPECT_EQ(0, date::ms_to_minutes(c.ms, text, c.mode));
    EXPECT_STREQ(c.text, text) << c.ms;
  }
}

TEST(DateNames, Ordinals) {
  char text[32] = "x";
  EXPECT_EQ(0, date::month_ordinal_to_string(1, text, 1));
  EXPECT_STREQ("Jan", text);
  EXPECT_EQ(0, date::month_ordinal_to_string(12, text, 0));
  EXPECT_STREQ("December", text);
  // An ordinal out of range also empties the output, so the name from the previous call can't be
  // taken for an answer.
  EXPECT_EQ(ERROR_RANGE, date::month_ordinal_to_string(0, text, 0));
  EXPECT_STREQ("", text);
  EXPECT_EQ(ERROR_RANGE, date::month_ordinal_to_string(13, text, 1));
  // Ordinals start at 1 for Sunday, whereas SYSTEMTIME's wDayOfWeek has Sunday as 0, so such a
  // field needs one added before it is passed here.
  EXPECT_EQ(0, date::day_of_week_ordinal_to_string(1, text, 0));
  EXPECT_STREQ("Sunday", text);
  EXPECT_EQ(0, date::day_of_week_ordinal_to_string(7, text, 1));
  EXPECT_STREQ("Sat", text);
  EXPECT_EQ(ERROR_RANGE, date::day_of_week_ordinal_to_string(0, text, 0));
  EXPECT_STREQ("", text);
  EXPECT_EQ(ERROR_RANGE, date::day_of_week_ordinal_to_string(8, text, 0));
}

// The relative form picks its picture by the whole days from now.
TEST_F(DateFormatZone, RelativeToNow) {
  use_zone("Europe/London");
  SYSTEMTIME now;
  date::wapi_get_local_time(&now, 1);
  // The same day shows only the time, dates 3 days back and 6 days ahead add the weekday, and one
  // 400 days back adds the full date. The backslashes are needed because "o" and "n" are picture
  // letters for the year and the month number.
  struct Case {
    int days_back;
    const char* picture;
  } cases[] = {{0, "h:i a"}, {3, "h:i a \\o\\n D"}, {-6, "h:i a \\o\\n D"}, {400, "h:i a \\o\\n M d y"}};
  for (const Case& c : cases) {
    SYSTEMTIME st = now;
    // A negative count moves the date forward, which is how the -6 row gets a day in the future.
    date::subtract_days(&st, c.days_back);
    char text[64], expected[64];
    EXPECT_EQ(0, date::date_to_short_by_current(&st, text));
    date::date_to_string(st, c.picture, expected);
    EXPECT_STREQ(expected, text) << c.days_back;
  }
  SYSTEMTIME st = system_time(2024, 7, 1, 9, 5, 0, 0, 1);
  char text[64];
  // The loop builds its expected texts with the same picture writer, so this fixed date checks the
  // longest picture against literal text.
  date::date_to_string(st, "h:i a \\o\\n M d y", text);
  EXPECT_STREQ("09:05 am on Jul 01 24", text);
}

}  // namespace
