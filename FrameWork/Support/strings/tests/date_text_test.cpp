// Text dates and spreadsheet serial numbers: the record operations over
// parsed texts, and the 1900 and 1904 day numbers with serial 60.
#include "FrameWork/Support/strings/date_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Ticks at midnight of a date, by the value layer.
uint64_t ticks_of(int year, int month, int day) {
  // Zeroed so that the time of day is midnight; only the date is filled in.
  SYSTEMTIME st = {};
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  FILETIME ft;
  EXPECT_EQ(date::systemtime_to_filetime(&st, &ft), 0);
  return date::file_time_to_qword(ft);
}

// Ticks in one hour: 3,600 seconds of 10,000,000 ticks each.
constexpr uint64_t hours = 36000000000ull;

}  // namespace

// The 1900 numbering counts a February 29, 1900 that never existed. Serial 60 therefore returns
// ERROR_RANGE but still writes March 1, the same day as serial 61, and from 61 on the serial runs
// one ahead of the true day count. The 1904 numbering starts at 0 on January 1, 1904 and has no
// such gap: its serial 59 is a real February 29.
TEST(SerialNumbers, WholeDays) {
  struct Case {
    bool ms1904;
    int serial;
    int result;
    const char* text;
    uint64_t ticks;
  } cases[] = {
      {false, 0, 0, "1899-12-31", ticks_of(1899, 12, 31)},
      {false, 1, 0, "1900-01-01", ticks_of(1900, 1, 1)},
      {false, 59, 0, "1900-02-28", ticks_of(1900, 2, 28)},
      {false, 60, ERROR_RANGE, "1900-03-01", ticks_of(1900, 3, 1)},
      {false, 61, 0, "1900-03-01", ticks_of(1900, 3, 1)},
      {false, 45296, 0, "2024-01-05", ticks_of(2024, 1, 5)},
      {false, -1, ERROR_RANGE, "", 0},
      {false, 2147483647, ERROR_RANGE, "", 0},
      {true, 0, 0, "1904-01-01", ticks_of(1904, 1, 1)},
      {true, 1, 0, "1904-01-02", ticks_of(1904, 1, 2)},
      {true, 59, 0, "1904-02-29", ticks_of(1904, 2, 29)},
      {true, 60, 0, "1904-03-01", ticks_of(1904, 3, 1)},
      {true, 61, 0, "1904-03-02", ticks_of(1904, 3, 2)},
      {true, 1462, 0, "1908-01-02", ticks_of(1908, 1, 2)},
      {true, -5, ERROR_RANGE, "", 0},
  };
  for (const Case& c : cases) {
    // The junk text and the 77 below must be replaced on each row, including refused ones, which
    // leave an empty text and 0 ticks.
    char text[32] = "junk";
    uint64_t ticks = 77;
    int result = c.ms1904 ? date::ms1904_to_date(c.serial, text, &ticks) : date::ms1900_to_date(c.serial, text, &ticks);
    EXPECT_EQ(result, c.result) << c.serial;
    EXPECT_STREQ(text, c.text) << c.serial;
    EXPECT_EQ(ticks, c.ticks) << c.serial;
    // The double and text forms agree on whole days.
    char again[32];
    EXPECT_EQ(c.ms1904 ? date::ms1904_to_date(static_cast<double>(c.serial), again, nullptr)
                       : date::ms1900_to_date(static_cast<double>(c.serial), again, nullptr),
              c.serial == 0 ? 0 : c.result)
        << c.serial;
    // Serial 0 is left out because the double form treats a serial from 0 up to 1 as a time of day
    // without a date, as 0.5 shows in the next test.
    if (c.serial != 0) { EXPECT_STREQ(again, c.text) << c.serial; }
    EXPECT_EQ(c.ms1904 ? date::ms1904_to_date(std::to_string(c.serial).c_str(), again, nullptr)
                       : date::ms1900_to_date(std::to_string(c.serial).c_str(), again, nullptr),
              c.result)
        << c.serial;
    // The text form is compared for 0 too, so the text "0" gives the date 1899-12-31 as the int
    // form does.
    EXPECT_STREQ(again, c.text) << c.serial;
  }
  // Both outputs may be null when only the result matters.
  EXPECT_EQ(date::ms1900_to_date(1, nullptr, nullptr), 0);
}

// The fraction is a share of 86,400 seconds, rounded to whole seconds. 1.000005 is 0.432 seconds
// past midnight and drops to the bare date, while one and a half seconds become 2, or 20,000,000
// ticks. Below 1 there is no date, so the ticks of 0.5 are just 12 hours. 60.5 reports ERROR_RANGE
// and still fills both outputs.
TEST(SerialNumbers, Fractions) {
  struct Case {
    bool ms1904;
    double serial;
    int result;
    const char* text;
    uint64_t ticks;
  } cases[] = {
      {false, 0.5, 0, "T12:00:00", 12 * hours},
      {false, 1.25, 0, "1900-01-01T6:00:00", ticks_of(1900, 1, 1) + 6 * hours},
      {false, 1.000005, 0, "1900-01-01", ticks_of(1900, 1, 1)},
      {false, 1 + 1.5 / 86400, 0, "1900-01-01T0:02", ticks_of(1900, 1, 1) + 20000000},  // rounds up
      {false, 60.5, ERROR_RANGE, "1900-03-01T12:00:00", ticks_of(1900, 3, 1) + 12 * hours},
      {false, -0.5, ERROR_RANGE, "", 0},
      {true, 0.75, 0, "T18:00:00", 18 * hours},
      {true, 1.5, 0, "1904-01-02T12:00:00", ticks_of(1904, 1, 2) + 12 * hours},
      {true, 1e300, ERROR_RANGE, "", 0},
  };
  for (const Case& c : cases) {
    char text[32] = "junk";
    uint64_t ticks = 77;
    int result = c.ms1904 ? date::ms1904_to_date(c.serial, text, &ticks) : date::ms1900_to_date(c.serial, text, &ticks);
    EXPECT_EQ(result, c.result) << c.serial;
    EXPECT_STREQ(text, c.text) << c.serial;
    EXPECT_EQ(ticks, c.ticks) << c.serial;
  }
}

// Digits may be missing on one side of the point but not on both. Exponents, blanks and a second
// point are syntax errors. A well-formed negative number is a range error instead, and 99999999999
// overflows because it does not fit an int.
TEST(SerialNumbers, Texts) {
  struct Case {
    const char* serial;
    int result;
    const char* text;
  } cases[] = {
      {"0.5", 0, "T12:00:00"},  {"1.25", 0, "1900-01-01T6:00:00"}, {"61", 0, "1900-03-01"},
      {"1.", 0, "1900-01-01"},  {".5", 0, "T12:00:00"},
      {"1..2", ERROR_SYNTAX, ""}, {"1.2.3", ERROR_SYNTAX, ""}, {"-", ERROR_SYNTAX, ""}, {"", ERROR_SYNTAX, ""},
      {"-.", ERROR_SYNTAX, ""},   {"1e5", ERROR_SYNTAX, ""},   {" 1", ERROR_SYNTAX, ""}, {"-5", ERROR_RANGE, ""},
      {"-5.5", ERROR_RANGE, ""},  {"99999999999", ERROR_OVERFLOW, ""},
  };
  for (const Case& c : cases) {
    char text[32] = "junk";
    uint64_t ticks = 77;
    EXPECT_EQ(date::ms1900_to_date(c.serial, text, &ticks), c.result) << c.serial;
    EXPECT_STREQ(text, c.text) << c.serial;
    // A refused text clears the ticks as well as the output text.
    if (c.result < 0) { EXPECT_EQ(ticks, 0u) << c.serial; }
  }
  char text[32] = "junk";
  // Null text is a syntax error here, whereas string_to_date takes it as empty and returns 0.
  EXPECT_EQ(date::ms1900_to_date(static_cast<const char*>(nullptr), text, nullptr), ERROR_SYNTAX);
  EXPECT_STREQ(text, "");
}

TEST(TextDates, DayArithmetic) {
  char text[40] = "01/30/2024";
  // The text is rewritten in place, so the buffer needs room for the result. A null format writes
  // year-month-day whatever layout the input had.
  EXPECT_EQ(date::add_days(text, 2, nullptr), 0);
  EXPECT_STREQ(text, "2024-02-01");
  // Works on the text left by the previous call, so these steps depend on their order.
  EXPECT_EQ(date::subtract_days(text, 1, "d/m/Y"), 0);
  EXPECT_STREQ(text, "31/01/2024");
  strcpy(text, "1601-01-02");
  EXPECT_EQ(date::subtract_days(text, 2, nullptr), ERROR_RANGE);
  // A refused change leaves the text alone, both for a date out of range and for one that cannot
  // be read.
  EXPECT_STREQ(text, "1601-01-02");
  strcpy(text, "not a date");
  EXPECT_EQ(date::add_days(text, 1, nullptr), ERROR_SYNTAX);
  EXPECT_STREQ(text, "not a date");

  int days = 77;
  EXPECT_EQ(date::subtract_dates("2024-03-01", "2024-02-01", &days), 0);
  EXPECT_EQ(days, 29);
  EXPECT_EQ(date::subtract_dates("2024-02-01", "2024-03-01 12:00", &days), 0);
  // The difference is 29 and a half days, cut toward zero.
  EXPECT_EQ(days, -29);
  // The parser's ERROR_EOD for a date without a year is passed on.
  EXPECT_EQ(date::subtract_dates("05/06", "2024-03-01", &days), ERROR_EOD);
}

TEST(TextDates, Comparisons) {
  EXPECT_EQ(date::compare_dates("2024-01-05", "01/05/2024"), 0);
  EXPECT_EQ(date::compare_dates("2024-01-05 10:00", "2024-01-05"), 1);
  EXPECT_EQ(date::compare_dates("2000-01-01", nullptr), -1);  // now, in UTC
  EXPECT_EQ(date::compare_dates("2000-01-01", "utc"), -1);
  EXPECT_EQ(date::compare_dates("2999-01-01", "local"), 1);
  // The words for the current time are matched in lower case only; UTC is read as a date and
  // fails.
  EXPECT_EQ(date::compare_dates("2000-01-01", "UTC"), ERROR_SYNTAX);
  EXPECT_EQ(date::compare_dates("junk", "utc"), ERROR_SYNTAX);

  // The loose comparison has an answer where compare_dates returns an error: text that is no date
  // sorts before a date, and two such texts compare byte by byte. \xE9 is 233 and so follows a,
  // which is 97; as a signed char it would be negative and come first.
  struct Case {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"abc", "2024-01-05", -1}, {"2024-01-05", "abc", 1}, {"abc", "abd", -1}, {"abd", "abc", 1},
      {"abc", "abc", 0},         {"", "2024-01-05", -1},   {"05/06", "2024-01-05", -1},  // a day without a year
      {"2024-01-04", "2024-01-05", -1}, {"\xE9", "a", 1},  // bytes compare unsigned
  };
  for (const Case& c : cases) EXPECT_EQ(date::compare_dates_loose(c.a, c.b), c.order) << c.a << " " << c.b;

  EXPECT_EQ(date::date_in_period("2024-01-01", "2024-01-31", "2024-01-31"), 1);
  EXPECT_EQ(date::date_in_period("2024-01-01", "2024-01-31", "2024-02-01"), 0);
  // An unreadable end gives 0, so the answer does not tell "outside" from "not a date".
  EXPECT_EQ(date::date_in_period("2024-01-01", "junk", "2024-01-05"), 0);
}

TEST(TextDates, HolidaysAndZones) {
  // July 4, 2026 is a Saturday, so the holiday is observed on the Friday before.
  EXPECT_EQ(date::is_federal_holiday("2026-07-03"), 1);
  EXPECT_EQ(date::is_business_day("2026-07-03"), 0);
  // Good Friday, when the stock exchanges close although it is no federal holiday.
  EXPECT_EQ(date::is_trading_holiday("2024-03-29"), 1);
  EXPECT_EQ(date::is_trading_day("2024-03-28"), 1);
  EXPECT_EQ(date::is_business_day("junk"), 0);

  // Local time and back is the identity, whatever the system's zone.
  char text[40] = "2024-01-05T12:00:00";
  char local[40];
  EXPECT_EQ(date::utc_to_local_time(text, local), 0);
  // With a null output the result replaces the input, which is why the next line looks at local
  // again.
  EXPECT_EQ(date::local_to_utc_time(local, nullptr), 0);
  EXPECT_STREQ(local, "2024-01-05T12:00:00");
  // The strict ISO form is required, and a blank in place of T fails with the parser's detail 4. A
  // separate output is passed, since writing into a string literal would be undefined.
  EXPECT_EQ(date::utc_to_local_time(const_cast<char*>("2024-01-05 12:00"), local), ERROR_SYNTAX | 4);

  char output[64] = "junk";
  EXPECT_EQ(date::date_to_short_by_current("not a date", output), ERROR_SYNTAX);
  // An unreadable date is copied to the output as it stands, so a caller that displays the output
  // still has the original words.
  EXPECT_STREQ(output, "not a date");
}
