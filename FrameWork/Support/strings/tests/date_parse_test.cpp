// Date parsing: the general parser's layouts and tie-breaks, the strict
// ISO 8601, RFC 2822 and RSS forms with their detail codes, compact digits,
// month-and-year texts, times of day, zone suffixes and month names.
#include "FrameWork/Support/strings/date_parse.h"

#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Fields stand in reading order so that table rows can be brace-initialized. There is no weekday
// here, so a test that cares about it must check it separately.
struct ymd {
  int year, month, day, hour, minute, second, ms;
};

// Renders a record as text so that two dates compare in one EXPECT_EQ and a mismatch prints
// readably. The weekday is left out, so a wrong wDayOfWeek goes unnoticed here. Seven WORD fields
// of at most 5 digits, 6 separators and the terminator need 42 bytes, which fit in the 64.
std::string show(const SYSTEMTIME& st) {
  char text[64];
  snprintf(text, sizeof text, "%d-%d-%d %d:%d:%d.%d", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond,
           st.wMilliseconds);
  return text;
}

std::string show(const ymd& d) {
  // SYSTEMTIME keeps wDayOfWeek between month and day, hence the 0 in third place. Without it the
  // day would land in the weekday and every later field would shift by one.
  SYSTEMTIME st = {static_cast<WORD>(d.year), static_cast<WORD>(d.month), 0, static_cast<WORD>(d.day),
                   static_cast<WORD>(d.hour), static_cast<WORD>(d.minute), static_cast<WORD>(d.second),
                   static_cast<WORD>(d.ms)};
  return show(st);
}

}  // namespace

// The rows fix the tie-breaks. 01/05/2024 is January 5 with flags 0 and May 1 with flags 1, but
// 13/05/2024 is May 13 under both, because 13 cannot be a month. Eight digits are tried as month,
// day, year first: 01052024 fits, while 20240105 would need month 20 and so falls to year, month,
// day. Two-digit years turn at 70 (69 gives 2069, 70 gives 1970), and the year 1200 is raised to
// 1601.
TEST(StringToDate, AcceptedLayouts) {
  struct Case {
    const char* text;
    // 0 reads an ambiguous numeric date month first and 1 reads it day first; the
    // DATE_PARSE_YEAR_ALONE rows let a text without a day through, with 0 in the missing fields.
    int flags;
    int result;
    ymd expected;
    // Packed offset: 0x8000 marks a numeric offset, 0x4000 a minus sign, the hours sit from bit 8
    // up and the minutes in the low byte. +05:30 is 0x8000 + 0x0500 + 0x1E = 0x851E. Z is 0x4000
    // alone, and 0 means that the text named no zone.
    WORD zone;
  } cases[] = {
      {"01/05/2024", 0, 0, {2024, 1, 5, 0, 0, 0, 0}, 0},
      {"01/05/2024", 1, 0, {2024, 5, 1, 0, 0, 0, 0}, 0},
      {"13/05/2024", 0, 0, {2024, 5, 13, 0, 0, 0, 0}, 0},
      {"13/05/2024", 1, 0, {2024, 5, 13, 0, 0, 0, 0}, 0},
      {"2024-05-06", 0, 0, {2024, 5, 6, 0, 0, 0, 0}, 0},
      {"2024/5/6", 0, 0, {2024, 5, 6, 0, 0, 0, 0}, 0},
      {"6.5.2024", 1, 0, {2024, 5, 6, 0, 0, 0, 0}, 0},
      {"5-Jan-2024", 0, 0, {2024, 1, 5, 0, 0, 0, 0}, 0},
      {"5-Sept-2024", 1, 0, {2024, 9, 5, 0, 0, 0, 0}, 0},
      {"Jan 5, 2024", 0, 0, {2024, 1, 5, 0, 0, 0, 0}, 0},
      {"january 5 2024 10:30 pm", 0, 0, {2024, 1, 5, 22, 30, 0, 0}, 0},
      {"01052024", 0, 0, {2024, 1, 5, 0, 0, 0, 0}, 0},
      {"20240105", 0, 0, {2024, 1, 5, 0, 0, 0, 0}, 0},  // the second reading
      {"20240105", 1, 0, {2024, 1, 5, 0, 0, 0, 0}, 0},
      {"02/29/2024", 0, 0, {2024, 2, 29, 0, 0, 0, 0}, 0},
      {"1/5/69", 0, 0, {2069, 1, 5, 0, 0, 0, 0}, 0},
      {"1/5/70", 0, 0, {1970, 1, 5, 0, 0, 0, 0}, 0},
      {"1/5/1200", 0, 0, {1601, 1, 5, 0, 0, 0, 0}, 0},
      {"1/5/2024 12:00 am", 0, 0, {2024, 1, 5, 0, 0, 0, 0}, 0},
      {"1/5/2024 12:00 pm", 0, 0, {2024, 1, 5, 12, 0, 0, 0}, 0},
      {"1/5/2024 1:00 pm", 0, 0, {2024, 1, 5, 13, 0, 0, 0}, 0},
      {"1/5/2024 1:00:05pm", 0, 0, {2024, 1, 5, 13, 0, 5, 0}, 0},
      {"2024-01-05T10:30:15.250", 0, 0, {2024, 1, 5, 10, 30, 15, 250}, 0},
      {"2024-01-05 10:30:00+05:30", 0, 0, {2024, 1, 5, 10, 30, 0, 0}, 0x851E},
      {"2024-01-05 10:30:00Z", 0, 0, {2024, 1, 5, 10, 30, 0, 0}, 0x4000},
      {"2024", date::DATE_PARSE_YEAR_ALONE, 0, {2024, 0, 0, 0, 0, 0, 0}, 0},
      {"January 2024", date::DATE_PARSE_YEAR_ALONE, 0, {2024, 1, 0, 0, 0, 0, 0}, 0},
      {"05/06", 0, ERROR_EOD, {0, 5, 6, 0, 0, 0, 0}, 0},
      {"", 0, 0, {0, 0, 0, 0, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    // Left without values, so the parser has to fill the record on each row; the empty text
    // returns 0 and must still produce all zeros.
    SYSTEMTIME st;
    // No row expects 0xFFFF, so a text without a zone passes only if the parser itself stores 0.
    WORD zone = 0xFFFF;
    EXPECT_EQ(date::string_to_date(c.text, &st, c.flags, &zone), c.result) << c.text;
    EXPECT_EQ(show(st), show(c.expected)) << c.text;
    EXPECT_EQ(zone, c.zone) << c.text;
    // The validity test must follow the sign of the parser's result under the same flags, which
    // keeps the two functions in step.
    EXPECT_EQ(date::is_valid_date_format(c.text, c.flags), c.result >= 0 ? 1 : 0) << c.text;
  }
}

// These texts lie close to accepted ones. A year or month without a day needs
// DATE_PARSE_YEAR_ALONE, 5 Jan 2024 fails with blanks where 5-Jan-2024 passes, and year 3001 is
// refused although 1200 is raised. A zone may follow only seconds: 10:30+99 is a plain syntax
// error, while 10:30:00+99 reaches the zone reader and brings back its detail, ERROR_RANGE | 2.
TEST(StringToDate, Refusals) {
  struct Case {
    const char* text;
    int flags;
    int result;
  } cases[] = {
      {"2024-05", 0, ERROR_SYNTAX},     {"2024", 0, ERROR_SYNTAX},        {"January 2024", 0, ERROR_SYNTAX},
      {"02/29/2023", 0, ERROR_SYNTAX},  {"02/29/1900", 0, ERROR_SYNTAX},  {"1/5/3001", 0, ERROR_SYNTAX},
      {"2024-13-01", 0, ERROR_SYNTAX},  {"00/05/2024", 0, ERROR_SYNTAX},  {"5 Jan 2024", 0, ERROR_SYNTAX},
      {"Foo 5, 2024", 0, ERROR_SYNTAX}, {"January", 0, ERROR_SYNTAX},     {"1/5/2024 25:00", 0, ERROR_SYNTAX},
      {"1/5/2024 10:61", 0, ERROR_SYNTAX}, {"1/5/2024 10", 0, ERROR_SYNTAX}, {"1/5/2024 10:30 xm", 0, ERROR_SYNTAX},
      {"1/5/2024 10:30+99", 0, ERROR_SYNTAX}, {"1/5/2024 10:30:00+99", 0, ERROR_RANGE | 2}, {"1/5/2024 10:30:00+25:00", 0, ERROR_RANGE | 2},
      {"-1/5/2024", 0, ERROR_SYNTAX},   {"12345678x", 0, ERROR_SYNTAX},   {"31991234", 0, ERROR_SYNTAX},
  };
  for (const Case& c : cases) {
    SYSTEMTIME st;
    EXPECT_EQ(date::string_to_date(c.text, &st, c.flags, nullptr), c.result) << c.text;
  }
  // The 207 characters are refused for their length with ERROR_OVERFLOW, not as bad syntax. The
  // record pointer may be null here.
  EXPECT_EQ(date::string_to_date((std::string(200, '1') + "/5/2024").c_str(), nullptr, 0, nullptr), ERROR_OVERFLOW);
  // Null text counts as empty text: result 0, no error.
  EXPECT_EQ(date::string_to_date(nullptr, nullptr, 0, nullptr), 0);
}

// With these flags the strict parser's own result comes back, detail included. The general parser
// answers a plain ERROR_SYNTAX for month 13, whereas the ISO form names the month through the 2 in
// ERROR_RANGE | 2.
TEST(StringToDate, FormsHandedOn) {
  SYSTEMTIME st;
  WORD zone = 0;
  EXPECT_EQ(date::string_to_date("2024-13", &st, date::DATE_PARSE_ISO_8601, &zone), ERROR_RANGE | 2);
  EXPECT_EQ(date::string_to_date("Fri, 5 Jan 2024 10:30:00 -0500", &st, date::DATE_PARSE_RFC_2822, &zone), 0);
  // -0500 packs as 0x8000 + 0x4000 + 0x0500.
  EXPECT_EQ(zone, 0xC500);
}

// Parsing and validity are separate questions: 25:00 and 10:75 parse with result 0 and keep their
// values, and only is_valid_time_format refuses them. 12 AM becomes hour 0, 12 pm stays 12, and
// other pm hours gain 12. In 10.30.15 the points separate fields, so 15 is seconds and not a
// fraction.
TEST(StringToTime, FieldsAndMeridiem) {
  struct Case {
    const char* text;
    int result;
    int hour, minute, second, ms;
    int valid;
  } cases[] = {
      {"10:30", 0, 10, 30, 0, 0, 1},         {" 9", 0, 9, 0, 0, 0, 1},
      {"10:30:15.250", 0, 10, 30, 15, 250, 1}, {"10:30 pm", 0, 22, 30, 0, 0, 1},
      {"12:05 AM", 0, 0, 5, 0, 0, 1},        {"12:05 pm", 0, 12, 5, 0, 0, 1},
      {"10:30:15.250 PM", 0, 22, 30, 15, 250, 1}, {"10.30.15", 0, 10, 30, 15, 0, 1},
      {"25:00", 0, 25, 0, 0, 0, 0},          {"10:75", 0, 10, 75, 0, 0, 0},
      {"x", ERROR_SYNTAX, 0, 0, 0, 0, 0},    {"", ERROR_SYNTAX, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Zeroed because show also prints the date fields, which have to match the zeros in the
    // expected ymd.
    SYSTEMTIME st = {};
    EXPECT_EQ(date::string_to_time(c.text, &st), c.result) << c.text;
    EXPECT_EQ(show(st), show(ymd{0, 0, 0, c.hour, c.minute, c.second, c.ms})) << c.text;
    EXPECT_EQ(date::is_valid_time_format(c.text), c.valid) << c.text;
  }
}

// Z in either case returns 90, the character code of the capital letter, so success is not always
// 0 and callers must test for a negative result. The detail in the low bits is 1 for the sign or
// surplus text, 2 for hours, 3 for minutes and 4 for unreadable seconds, but seconds above 59 also
// report 3. Valid seconds are checked and then dropped: +05:30:15 packs like +05:30.
TEST(StringToZone, WordsAndDetails) {
  struct Case {
    const char* text;
    int result;
    WORD zone;
  } cases[] = {
      {"Z", 90, 0x4000},           {"z", 90, 0x4000},          {"+0530", 0, 0x851E},
      {"+05:30", 0, 0x851E},       {"-08:00", 0, 0xC800},      {"+05", 0, 0x8500},
      {"+05:30:15", 0, 0x851E},    {"+053015", 0, 0x851E},     {"05:30", ERROR_SYNTAX | 1, 0},
      {"+05:30:00:0", ERROR_SYNTAX | 1, 0}, {"+5", ERROR_SYNTAX | 2, 0}, {"+24", ERROR_RANGE | 2, 0},
      {"+05x0", ERROR_SYNTAX | 3, 0}, {"+0560", ERROR_RANGE | 3, 0}, {"+05:30:x1", ERROR_SYNTAX | 4, 0},
      {"+05:30:61", ERROR_RANGE | 3, 0}, {"", ERROR_SYNTAX | 1, 0},
  };
  for (const Case& c : cases) {
    WORD zone = 0;
    EXPECT_EQ(date::string_to_zone(c.text, &zone), c.result) << c.text;
    EXPECT_EQ(zone, c.zone) << c.text;
  }
}

// The low bits tell where parsing stopped: 1 year, 2 month, 3 day, 4 hour, 5 minute, 6 second, 7
// the text after the seconds, 8 the zone, 14 a bad fraction of an hour. A fraction belongs to the
// last field given, so T10.25 is 10:15 and T10:30.5 is 10:30:30. Fraction digits past the
// milliseconds are cut, so .1234567891234 gives 123.
TEST(IsoStringToDateTime, FieldsAndDetails) {
  struct Case {
    const char* text;
    int result;
    // Fields read before the fault keep their values and later ones are 0: 2024-01-32 leaves 2024
    // and 1. A field can also be lost to the separator behind it, as in 2024-01x05, which keeps
    // the year but not the month.
    ymd expected;
    WORD zone;
  } cases[] = {
      {"2024", 0, {2024, 0, 0, 0, 0, 0, 0}, 0},
      {"1600", ERROR_RANGE | 1, {0, 0, 0, 0, 0, 0, 0}, 0},
      {"2024-01", 0, {2024, 1, 0, 0, 0, 0, 0}, 0},
      {"2024-13", ERROR_RANGE | 2, {2024, 0, 0, 0, 0, 0, 0}, 0},
      {"2024-xx", ERROR_SYNTAX | 2, {2024, 0, 0, 0, 0, 0, 0}, 0},
      {"2024x01", ERROR_SYNTAX | 2, {0, 0, 0, 0, 0, 0, 0}, 0},
      {"20x4-01", ERROR_SYNTAX | 1, {0, 0, 0, 0, 0, 0, 0}, 0},
      {"3001-01", ERROR_RANGE | 1, {0, 0, 0, 0, 0, 0, 0}, 0},
      {"2024-xx-05", ERROR_SYNTAX | 1, {2024, 0, 0, 0, 0, 0, 0}, 0},
      {"2024-01x05", ERROR_SYNTAX | 3, {2024, 0, 0, 0, 0, 0, 0}, 0},
      {"2024/01/05", 0, {2024, 1, 5, 0, 0, 0, 0}, 0},
      {"2024-01-32", ERROR_RANGE | 3, {2024, 1, 0, 0, 0, 0, 0}, 0},
      {"2024-01-05 10:30", ERROR_SYNTAX | 4, {2024, 1, 5, 0, 0, 0, 0}, 0},
      {"2024-01-05T24", ERROR_RANGE | 4, {2024, 1, 5, 0, 0, 0, 0}, 0},
      {"2024-01-05T10", 0, {2024, 1, 5, 10, 0, 0, 0}, 0},
      {"2024-01-05T10-30", ERROR_SYNTAX | 5, {2024, 1, 5, 10, 0, 0, 0}, 0},
      {"2024-01-05T10.5", 0, {2024, 1, 5, 10, 30, 0, 0}, 0},
      {"2024-01-05T10.25Z", 0, {2024, 1, 5, 10, 15, 0, 0}, 0x4000},
      {"2024-01-05T10.x", ERROR_SYNTAX | 14, {2024, 1, 5, 10, 0, 0, 0}, 0},
      {"2024-01-05T10:60", ERROR_RANGE | 5, {2024, 1, 5, 10, 0, 0, 0}, 0},
      {"2024-01-05T10:30Z", ERROR_SYNTAX | 6, {2024, 1, 5, 10, 30, 0, 0}, 0},
      {"2024-01-05T10:30.5", 0, {2024, 1, 5, 10, 30, 30, 0}, 0},
      {"2024-01-05T10:30:60", ERROR_RANGE | 6, {2024, 1, 5, 10, 30, 0, 0}, 0},
      {"2024-01-05T10:30:15x", ERROR_SYNTAX | 7, {2024, 1, 5, 10, 30, 15, 0}, 0},
      {"2024-01-05T10:30:15.25Z", 0, {2024, 1, 5, 10, 30, 15, 250}, 0x4000},
      {"2024-01-05T10:30:15.1234567891234", 0, {2024, 1, 5, 10, 30, 15, 123}, 0},
      {"2024-01-05T10:30:15-08:00", 0, {2024, 1, 5, 10, 30, 15, 0}, 0xC800},
      {"2024-01-05T10:30:15+25:00", ERROR_RANGE | 8, {2024, 1, 5, 10, 30, 15, 0}, 0},
      {"2024-01-05T10:30:15+0", ERROR_SYNTAX | 8, {2024, 1, 5, 10, 30, 15, 0}, 0},
      {"10:30:15", 0, {0, 0, 0, 10, 30, 15, 0}, 0},
  };
  for (const Case& c : cases) {
    SYSTEMTIME st;
    // A value no row expects, so a successful parse without a zone has to store 0 itself.
    WORD zone = 0xFFFF;
    EXPECT_EQ(date::iso_string_to_date_time(c.text, &st, &zone), c.result) << c.text;
    EXPECT_EQ(show(st), show(c.expected)) << c.text;
    // The zone is compared on success only; rows with a fault promise nothing about it.
    if (c.result >= 0) { EXPECT_EQ(zone, c.zone) << c.text; }
  }
  // An overlong text is refused with ERROR_SYNTAX and no detail number, unlike the faults in the
  // table.
  EXPECT_EQ(date::iso_string_to_date_time(std::string(255, '2').c_str(), static_cast<SYSTEMTIME*>(nullptr), nullptr),
            ERROR_SYNTAX);
}

// Details count from the hour here: 1 hour, 2 minute, 3 second, 4 zone or trailing text. The same
// fault therefore has another number than in the date and time form, where minute 60 reports 5.
// Seconds need two digits, so 10:30:1 fails.
TEST(IsoStringToTime, Details) {
  struct Case {
    const char* text;
    int result;
  } cases[] = {
      {"10:30", 0},  {"10:30:15", 0},  {"10:30:15Z", 0}, {"10:30:15+01", 0},
      {"x0:30", ERROR_SYNTAX | 1}, {"24:00", ERROR_RANGE | 1}, {"10:3x", ERROR_SYNTAX | 2},
      {"10:60", ERROR_RANGE | 2}, {"10:30x", ERROR_SYNTAX | 3}, {"10:30:1", ERROR_SYNTAX | 3},
      {"10:30:60", ERROR_RANGE | 3}, {"10:30:15x", ERROR_SYNTAX | 4},
  };
  for (const Case& c : cases) {
    SYSTEMTIME st;
    // Passed to show that a zone is accepted; neither its value nor the record is compared, only
    // the result code.
    WORD zone = 7;
    EXPECT_EQ(date::iso_string_to_time(c.text, &st, &zone), c.result) << c.text;
  }
}

TEST(IsoStringToDateTime, IntoTicksAndText) {
  // Starts nonzero so that the zero high half below, and later the cleared value, must have been
  // written by the call.
  FILETIME ft = {1, 1};
  EXPECT_EQ(date::iso_string_to_file_time("1601-01-01T00:00:01", &ft), 0);
  // One second after the start of 1601 is 10,000,000 units of 100 ns.
  EXPECT_EQ(ft.dwLowDateTime, 10000000u);
  EXPECT_EQ(ft.dwHighDateTime, 0u);
  EXPECT_EQ(date::iso_string_to_file_time("2024-13", &ft), ERROR_RANGE | 2);
  // A failed parse clears both halves, so no time from the earlier call survives.
  EXPECT_EQ(ft.dwLowDateTime | ft.dwHighDateTime, 0u);

  char text[40];
  EXPECT_EQ(date::iso_string_to_date_time("2024-01-05T09:30:00", text, 0x5010028), 0);
  EXPECT_STREQ(text, "2024-01-05T09:30:00");
  // A null output only checks the text. The cast names the text overload, since a bare nullptr
  // would fit the record pointer as well.
  EXPECT_EQ(date::iso_string_to_date_time("2024-01-05T09:30:00", static_cast<char*>(nullptr), 0), 0);
  // The text form passes on the same detail as the record form, 5 for the minute.
  EXPECT_EQ(date::iso_string_to_date_time("2024-01-05T09:3x", static_cast<char*>(nullptr), 0), ERROR_SYNTAX | 5);
}

// Details run 1 weekday, 2 day, 3 month, 4 year, 5 time, 6 zone, and 99 for text left over after
// the zone and its comment in parentheses. The weekday is optional, but once given it needs its
// comma. An absent zone gives 0, whereas GMT and +0000 give 0x8000, so a caller can tell "none"
// from "zero offset".
TEST(Rfc2822StringToDateTime, FieldsAndDetails) {
  struct Case {
    const char* text;
    int result;
    ymd expected;
    // Taken from the text and not worked out from the date: 5 Jan 24 was a Friday, yet without a
    // name the field is 0, the same value as Sunday.
    int weekday;
    WORD zone;
  } cases[] = {
      {"Fri, 5 Jan 2024 10:30:00 -0500", 0, {2024, 1, 5, 10, 30, 0, 0}, 5, 0xC500},
      {"5 Jan 24 10:30 EST", 0, {2024, 1, 5, 10, 30, 0, 0}, 0, 0xC500},
      {"5 January 2024 10:30 gmt", 0, {2024, 1, 5, 10, 30, 0, 0}, 0, 0x8000},
      {"5 Jan 2024 10:30 +0100 (CET)", 0, {2024, 1, 5, 10, 30, 0, 0}, 0, 0x8100},
      {"5 Jan 2024 10:30", 0, {2024, 1, 5, 10, 30, 0, 0}, 0, 0},
      {"Fri 5 Jan 2024", ERROR_SYNTAX | 1, {0, 0, 0, 0, 0, 0, 0}, 0, 0},
      {"", ERROR_SYNTAX | 1, {0, 0, 0, 0, 0, 0, 0}, 0, 0},
      {"Xyz, 5 Jan 2024 10:30", ERROR_SYNTAX | 1, {0, 0, 0, 0, 0, 0, 0}, 0, 0},
      {"Fri, 32 Jan 2024 10:30", ERROR_RANGE | 2, {0, 0, 0, 0, 0, 0, 0}, 5, 0},
      {"Fri, 5", ERROR_SYNTAX | 3, {0, 0, 5, 0, 0, 0, 0}, 5, 0},
      {"Fri, 5 Jam 2024 10:30", ERROR_SYNTAX | 3, {0, 0, 5, 0, 0, 0, 0}, 5, 0},
      {"5 Jan 2201 10:30", ERROR_RANGE | 4, {0, 1, 5, 0, 0, 0, 0}, 0, 0},
      {"Fri, 5 Jan 2024", ERROR_SYNTAX | 5, {2024, 1, 5, 0, 0, 0, 0}, 5, 0},
      {"Fri, 5 Jan 2024 xx", ERROR_SYNTAX | 5, {2024, 1, 5, 0, 0, 0, 0}, 5, 0},
      {"Fri, 5 Jan 2024 10:30 XYZ", ERROR_SYNTAX | 6, {2024, 1, 5, 10, 30, 0, 0}, 5, 0},
      {"5 Jan 2024 10:30 +0000 (UTC) extra", ERROR_SYNTAX | 99, {2024, 1, 5, 10, 30, 0, 0}, 0, 0x8000},
  };
  for (const Case& c : cases) {
    SYSTEMTIME st;
    WORD zone = 0;
    EXPECT_EQ(date::rfc_2822_string_to_date_time(c.text, &st, &zone), c.result) << c.text;
    EXPECT_EQ(show(st), show(c.expected)) << c.text;
    // Checked apart because show leaves the weekday out.
    EXPECT_EQ(st.wDayOfWeek, c.weekday) << c.text;
    if (c.result >= 0) { EXPECT_EQ(zone, c.zone) << c.text; }
  }
}

// The RSS form moves known zones to UTC and then to local time; the test
// compares with the zone layer's own conversion of the same UTC time.
TEST(RssToDate, KnownAndUnknownZones) {
  // 15:00 at +0545 is 09:15 UTC, and 15:00 EST is 20:00 UTC. The weekday must be a known name but
  // need not fit the date: 5 September 2024 was a Thursday, and the row says fri.
  struct Case {
    const char* text;
    int result;
    ymd utc;  // the time in UTC when the zone is known, else as written
    // Empty when the zone is known, which also decides below whether the expected time is
    // converted; otherwise the zone's words as returned, without the surrounding line end.
    const char* zone_text;
  } cases[] = {
      {"Fri, 05 Jan 2024 15:00:00 GMT", 0, {2024, 1, 5, 15, 0, 0, 0}, ""},
      {"Fri, 05 Jan 2024 15:00:00 +0545", 0, {2024, 1, 5, 9, 15, 0, 0}, ""},
      {"fri, 05 Sept 2024 15:00:00 EST", 0, {2024, 9, 5, 20, 0, 0, 0}, ""},
      {"Fri, 05 Jan 2024 15:00:00 XYZ", 0, {2024, 1, 5, 15, 0, 0, 0}, "XYZ"},
      {"  Fri, 05 Jan 2024 15:00:00 Central Time\r\n", 0, {2024, 1, 5, 15, 0, 0, 0}, "Central Time"},
  };
  for (const Case& c : cases) {
    SYSTEMTIME st;
    // Filled beforehand so that a known zone passes only if the call empties the buffer.
    char zone[254] = "junk";
    EXPECT_EQ(date::rss_to_date(c.text, &st, zone), c.result) << c.text;
    SYSTEMTIME expected = {static_cast<WORD>(c.utc.year), static_cast<WORD>(c.utc.month), 0,
                           static_cast<WORD>(c.utc.day), static_cast<WORD>(c.utc.hour),
                           static_cast<WORD>(c.utc.minute), 0, 0};
    // An unknown zone gives no offset to work with, so its time is expected exactly as written.
    if (c.zone_text[0] == 0) date::utc_to_local_time(&expected, nullptr);
    EXPECT_EQ(show(st), show(expected)) << c.text;
    EXPECT_STREQ(zone, c.zone_text) << c.text;
  }
  // Holds std::string because the overlong text is built at run time. Seconds are required in this
  // form: 15:00 GMT is a syntax error, while a text that ends before its zone gives ERROR_EOD.
  struct Fault {
    std::string text;
    int result;
  } faults[] = {
      {"", ERROR_EOD},
      {"Fri, 05 Jan", ERROR_EOD},
      {"Xyz, 05 Jan 2024 15:00:00 GMT", ERROR_EOD},
      {"Fri, 05 Foo 2024 15:00:00 GMT", ERROR_EOD},
      {"Fri, 05 Jan 2024 15:00 GMT", ERROR_SYNTAX},
      {"Fri, 05 Jan 2024 15:00:00", ERROR_EOD},
      {"Fri, " + std::string(300, '1'), ERROR_OVERFLOW | 300},
  };
  for (const Fault& f : faults) {
    SYSTEMTIME st;
    // The zone buffer may be null. Cutting the message to 30 characters keeps the overlong text
    // out of the failure output.
    EXPECT_EQ(date::rss_to_date(f.text.c_str(), &st, nullptr), f.result) << f.text.substr(0, 30);
  }
}

// Fields have fixed widths, four digits for the year and two for each later one, and reading ends
// where the text does. Fewer than four characters give zeros and no error, and digits after the
// seconds are ignored. On a fault the earlier fields remain: 2024010524 fails at hour 24 but keeps
// January 5.
TEST(CompactStringToDate, FieldsByPosition) {
  struct Case {
    const char* text;
    int result;
    ymd expected;
  } cases[] = {
      {"20240105", 0, {2024, 1, 5, 0, 0, 0, 0}},
      {"202401051230", 0, {2024, 1, 5, 12, 30, 0, 0}},
      {"20240105123045999", 0, {2024, 1, 5, 12, 30, 45, 0}},
      {"2024", 0, {2024, 0, 0, 0, 0, 0, 0}},
      {"202", 0, {0, 0, 0, 0, 0, 0, 0}},
      {"15990105", ERROR_SYNTAX, {0, 0, 0, 0, 0, 0, 0}},
      {"20241305", ERROR_SYNTAX, {2024, 0, 0, 0, 0, 0, 0}},
      {"2024-105", ERROR_SYNTAX, {2024, 0, 0, 0, 0, 0, 0}},
      {"2024010524", ERROR_SYNTAX, {2024, 1, 5, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SYSTEMTIME st;
    EXPECT_EQ(date::compact_string_to_date(c.text, &st), c.result) << c.text;
    EXPECT_EQ(show(st), show(c.expected)) << c.text;
  }
}

// The size of a number decides its role. 15 cannot be a month, so 15/3/2024 and 3/15/2024 agree;
// in 3/99 the 99 becomes the year 1999, while 3/5 takes 5 as the day and falls back to the year
// 2000. A missing day is stored as 0.
TEST(MonthYearStringToDate, Layouts) {
  struct Case {
    const char* text;
    int result;
    int year, month, day;
  } cases[] = {
      {"March 2024", 0, 2024, 3, 0},   {"Mar. 5, 2024", 0, 2024, 3, 5}, {"3/2024", 0, 2024, 3, 0},
      {"2024-03", 0, 2024, 3, 0},      {"15/3/2024", 0, 2024, 3, 15},   {"3/15/2024", 0, 2024, 3, 15},
      {"Feb 29, 2023", ERROR_SYNTAX, 0, 0, 0}, {"Feb 29, 2024", 0, 2024, 2, 29},
      {"2/29/1900", 0, 1900, 2, 29},   // the four-year rule alone
      {"5/Jan/24", 0, 2024, 1, 5},     {"3/99", 0, 1999, 3, 0},         {"3/5", 0, 2000, 3, 5},
      {"March", ERROR_SYNTAX, 0, 0, 0}, {"Foo 2024", ERROR_SYNTAX, 0, 0, 0}, {"15/45", ERROR_SYNTAX, 0, 0, 0},
      {"2024-13", ERROR_SYNTAX, 0, 0, 0}, {"", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SYSTEMTIME st;
    EXPECT_EQ(date::month_year_string_to_date(c.text, &st), c.result) << c.text;
    // Only successful rows compare the record, so what a refused text leaves behind is not pinned
    // down.
    if (c.result == 0) { EXPECT_EQ(show(st), show(ymd{c.year, c.month, c.day, 0, 0, 0, 0})) << c.text; }
  }
}

// Mode 0 takes full and short names in any case, while mode 1 takes january but refuses sept. A
// name has to match as a whole: Janu is no month.
TEST(MonthNames, TablesAndModes) {
  struct Case {
    const char* text;
    int mode;
    int ordinal;
  } cases[] = {
      {"January", 0, 1},  {"january", 1, 1}, {"sept", 0, 9},  {"sept", 1, ERROR_EOD},
      {"MAR", 0, 3},      {"March", 0, 3},   {"Jun", 0, 6},   {"Janu", 0, ERROR_EOD},
      {"", 0, ERROR_EOD},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(date::month_string_to_ordinal(c.text, c.mode), c.ordinal) << c.text;
    EXPECT_EQ(date::is_month(c.text, c.mode), c.ordinal > 0 ? 1 : 0) << c.text;
  }
  EXPECT_EQ(date::is_month(u"Sept", 0), 1);
  EXPECT_EQ(date::is_month(u"M\u0101y", 0), 0);  // a unit above 255 counts as '?'
  // The text begins with a valid name, so cutting an overlong input to its first letters would
  // wrongly turn it into May.
  EXPECT_EQ(date::is_month(u"Mayyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy", 0), 0);
}

// The two rewrites are not exact inverses: 2024-01-05 becomes 1/5/2024 and comes back as 2024/1/5,
// with slashes and no leading zeros.
TEST(SqlRewrites, BothDirections) {
  char output[32];
  EXPECT_EQ(date::sql_to_date("2024-01-05", output), 0);
  EXPECT_STREQ(output, "1/5/2024");
  EXPECT_EQ(date::date_to_sql("1/5/2024", output), 0);
  EXPECT_STREQ(output, "2024/1/5");
  EXPECT_EQ(date::sql_to_date("2024", output), 0);
  // Missing month and day are written as 0, not refused.
  EXPECT_STREQ(output, "0/0/2024");
  EXPECT_EQ(date::sql_to_date((std::string(40, '1') + "-1-1").c_str(), output), ERROR_OVERFLOW);
  // On overflow the output is emptied, so the previous result cannot be mistaken for a new one.
  EXPECT_STREQ(output, "");
}
