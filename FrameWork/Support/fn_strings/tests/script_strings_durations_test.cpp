// Durations, zones and holidays: durations applied to dates (months past a
// month's end included), split and summed; zone texts; the holiday rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_strings/tests/strings_fixture.h"
#include "Platform/time_zone.h"

namespace {

// Checks duration arithmetic, time zone texts and the United States holiday rules, using ISO 8601
// durations and literal expected results. Readable and unreadable texts alike give status 0; the
// failure then shows in last(), last_text() or, for some functions, in the returned number itself.
// Most tests don't depend on the machine's settings, but the named-zone test changes the
// platform's zone and has to put that setting back at its end.
constexpr uint32_t ADD_DURATION = 0x400302;
constexpr uint32_t DURATION_TO_COMPONENTS = 0x400305;
constexpr uint32_t DURATION_TO_TIME_COMPONENTS = 0x400307;
constexpr uint32_t DURATION_TO_DAYS = 0x40030B;
constexpr uint32_t SECONDS_TO_TIME = 0x400322;
constexpr uint32_t STRING_TO_TIME_ZONE = 0x400324;
constexpr uint32_t STRING_TO_TIME_ZONE_BIAS = 0x400325;
constexpr uint32_t STRING_TO_DURATION = 0x40032A;
constexpr uint32_t SUBTRACT_DURATION = 0x400328;
constexpr uint32_t GET_TIME_ZONE_INFORMATION = 0x400315;
constexpr uint32_t IS_BUSINESS_DAY = 0x400335;
constexpr uint32_t IS_US_FEDERAL_HOLIDAY = 0x400336;
constexpr uint32_t IS_US_TRADING_HOLIDAY = 0x400337;
constexpr uint32_t LOCAL_TO_UTC = 0x400319;

TEST(StringDurations, AppliedToDates) {
  // Months are added by the calendar and the day is then held to the end of the month: January 31
  // and January 30 both land on February 29, so subtracting the month again can't recover both.
  // Month sums carry over the year: 11 + 3 = 14 is February 2025, and 3 - 3 = 0 is December 2023.
  // A time part in the duration adds a time to a plain date.
  struct {
    uint32_t code;
    const char* base;
    const char* duration;
    const char* result;
  } rows[] = {
      {ADD_DURATION, "2024-01-31", "P1M", "2024-02-29"},   {ADD_DURATION, "2024-01-30", "P1M", "2024-02-29"},
      {ADD_DURATION, "2024-01-15", "P1M", "2024-02-15"},   {ADD_DURATION, "2024-11-15", "P3M", "2025-02-15"},
      {ADD_DURATION, "2024-05-10", "P1Y", "2025-05-10"},   {ADD_DURATION, "2024-01-01", "PT1H", "2024-01-01T01:00:00"},
      {ADD_DURATION, "2024-01-01", "P2W", "2024-01-15"},   {SUBTRACT_DURATION, "2024-03-15", "P3M", "2023-12-15"},
      {ADD_DURATION, "2024-01-01T10:00:00", "P1D", "2024-01-02T10:00:00"},
  };
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.base).text(r.duration);
    EXPECT_EQ(c.run(r.code), 0);
    EXPECT_EQ(c.str(), r.result) << r.base << " " << r.duration;
  }
  strings_call c;
  c.text("2024-01-01").text("P1X");
  EXPECT_EQ(c.run(ADD_DURATION), 0);
  EXPECT_EQ(c.str(), "");
  // The two texts tell which input was unreadable, the duration here or the base date in the next
  // call.
  EXPECT_EQ(c.last_text(), "Error cracking duration string.");
  c.reset().text("nonsense").text("P1D");
  EXPECT_EQ(c.run(ADD_DURATION), 0);
  EXPECT_EQ(c.last_text(), "Error converting base date string.");
  c.reset().real(1.0).text("P1D");
  EXPECT_EQ(c.run(ADD_DURATION), SP_ERROR_TYPE);
  EXPECT_EQ(c.extended(), "Parameter 1, must be compatible integer (qword).");
}

TEST(StringDurations, SplitAndSummed) {
  strings_call c;
  c.text("P1DT12H");
  EXPECT_EQ(c.run(DURATION_TO_DAYS), 0);
  EXPECT_DOUBLE_EQ(c.call->result.float_result, 1.5);
  // Here 1 is a note and not a failure: the duration had a time part, so the day count may hold a
  // fraction.
  EXPECT_EQ(c.last(), 1u);
  EXPECT_EQ(c.last_text(), "Contained Time Components");
  c.reset().text("PT86400S");
  c.run(DURATION_TO_DAYS);
  EXPECT_DOUBLE_EQ(c.call->result.float_result, 1.0);
  c.reset().text("-P2W");
  EXPECT_EQ(c.run(DURATION_TO_COMPONENTS), 0);
  EXPECT_NE(c.cluster_text().find("Negative"), std::string::npos) << c.cluster_text();
  EXPECT_NE(c.cluster_text().find("200"), std::string::npos) << c.cluster_text();
  // Weeks are reported as weeks and not turned into days.
  EXPECT_EQ(c.cluster_text().find("Days"), std::string::npos);
  // 400 days are split into one year of 365 days and 35 days.
  c.reset().text("P400D");
  EXPECT_EQ(c.run(DURATION_TO_TIME_COMPONENTS), 0);
  EXPECT_NE(c.cluster_text().find("Year"), std::string::npos) << c.cluster_text();
  EXPECT_NE(c.cluster_text().find("35"), std::string::npos) << c.cluster_text();
  c.reset().text("P1Q");
  EXPECT_EQ(c.run(DURATION_TO_COMPONENTS), 0);
  EXPECT_EQ(c.last() & 0xFF000000u, uint32_t(ERROR_SYNTAX));
  // A failed split still returns a cluster, so the result type doesn't reveal the error.
  EXPECT_EQ(c.type(), uint32_t(VP_BASE_CLUSTER));
  // Number words and decimal digits can be mixed in one phrase.
  c.reset().text("two days and 3.5 hours");
  EXPECT_EQ(c.run(STRING_TO_DURATION), 0);
  EXPECT_EQ(c.str(), "P2DT3.5H");
  c.reset().text("");
  EXPECT_EQ(c.run(STRING_TO_DURATION), 0);
  EXPECT_EQ(c.last(), uint32_t(ERROR_SYNTAX));
  struct {
    int seconds;
    const char* text;
  } clock[] = {{3725, "1:02:05"}, {65, "1:05"}, {-65, "-1:05"}, {0, "0:00"}, {-2147483647 - 1, "-596523:14:08"}};
  for (const auto& r : clock) {
    c.reset().integer(r.seconds);
    EXPECT_EQ(c.run(SECONDS_TO_TIME), 0);
    EXPECT_EQ(c.str(), r.text);
  }
}

TEST(StringZones, ZoneTexts) {
  // The bias is in minutes and positive east of UTC: 5 * 60 + 30 = 330.
  struct {
    const char* text;
    int64_t bias;
  } rows[] = {{"+05:30", 330}, {"-0800", -480}, {"Z", 0}, {"+00:45", 45}};
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.text);
    EXPECT_EQ(c.run(STRING_TO_TIME_ZONE_BIAS), 0);
    EXPECT_EQ(c.number(), r.bias) << r.text;
  }
  strings_call c;
  c.text("+24:00");
  EXPECT_EQ(c.run(STRING_TO_TIME_ZONE), 0);
  // Errors come back in the number itself, with different values for hours out of range and for
  // the missing sign in "05:00" below.
  EXPECT_EQ(static_cast<uint32_t>(c.number()), 0x87000002u);
  c.reset().text("05:00");
  EXPECT_EQ(c.run(STRING_TO_TIME_ZONE), 0);
  EXPECT_EQ(static_cast<uint32_t>(c.number()), 0x84000001u);
  c.reset().text("Z");
  EXPECT_EQ(c.run(STRING_TO_TIME_ZONE), 0);
  // Z has its own value here, distinct from a zero offset in minutes, while the bias function
  // above returns 0 for it.
  EXPECT_EQ(c.number(), 0x4000);
}

TEST(StringZones, InformationAndConversionInANamedZone) {
  // A fixed zone keeps the daylight rule and the UTC shift below independent of the machine
  // running the test.
  platform::set_system_time_zone("America/New_York");
  strings_call c;
  c.text("Asia/Tokyo");
  EXPECT_EQ(c.run(GET_TIME_ZONE_INFORMATION), 0);
  std::string tokyo = c.cluster_text();
  // The sign is the reverse of the bias function's: Tokyo is nine hours east of UTC and shows
  // -540.
  EXPECT_NE(tokyo.find("\"-540\""), std::string::npos) << tokyo;
  EXPECT_NE(tokyo.find("\"none\""), std::string::npos) << tokyo;
  // With no parameter the function describes the system zone, here New York.
  c.reset();
  EXPECT_EQ(c.run(GET_TIME_ZONE_INFORMATION), 0);
  EXPECT_NE(c.cluster_text().find("Second Sunday of March at 02:00 AM"), std::string::npos) << c.cluster_text();
  c.reset().text("2024-07-01T12:00:00");
  EXPECT_EQ(c.run(LOCAL_TO_UTC), 0);
  // In July New York is four hours behind UTC, so daylight time is applied; standard time would
  // give 17:00.
  EXPECT_EQ(c.str(), "2024-07-01T16:00:00");
  c.reset().text("Nowhere/Land");
  EXPECT_EQ(c.run(GET_TIME_ZONE_INFORMATION), 0);
  EXPECT_NE(c.last(), 0u);
  // The EXPECT_ checks carry on after a failure, so this line is still reached. An ASSERT_ above
  // it would return early and leave New York set for later tests.
  platform::set_system_time_zone(nullptr);
}

TEST(StringHolidays, Rules) {
  // July 4, 2026 is a Saturday, so the federal holiday moves to Friday the 3rd and the 4th itself
  // gives 0. New Year's Day 2022 is a Saturday too, but it isn't moved back into 2021. Good Friday
  // closes trading without being a federal holiday, and Columbus Day is the reverse. An unreadable
  // date gives -1, which a plain truth test would take for yes.
  struct {
    uint32_t code;
    const char* date;
    int64_t result;
  } rows[] = {
      {IS_US_FEDERAL_HOLIDAY, "07/03/2026", 1}, {IS_US_FEDERAL_HOLIDAY, "07/04/2026", 0},
      {IS_US_FEDERAL_HOLIDAY, "12/31/2021", 0}, {IS_US_TRADING_HOLIDAY, "03/29/2024", 1},
      {IS_US_FEDERAL_HOLIDAY, "03/29/2024", 0}, {IS_US_TRADING_HOLIDAY, "10/14/2024", 0},
      {IS_US_FEDERAL_HOLIDAY, "10/14/2024", 1}, {IS_BUSINESS_DAY, "03/02/2024", 0},
      {IS_BUSINESS_DAY, "03/04/2024", 1},       {IS_BUSINESS_DAY, "not a date", -1},
  };
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.date);
    EXPECT_EQ(c.run(r.code), 0);
    EXPECT_EQ(c.number(), r.result) << std::hex << r.code << " " << r.date;
  }
  strings_call c;
  c.text("07/03/2026").integer(1);
  EXPECT_EQ(c.run(IS_BUSINESS_DAY), SP_ERROR_EXTRA);
}

}  // namespace
