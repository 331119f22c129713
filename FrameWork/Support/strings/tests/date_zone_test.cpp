// Time zones, UTC and local time across daylight-saving switches, the
// time-zone override, and holidays. Every test names its zone itself.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/strings/date_zone_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/settings_test_folder.h"
#include "Platform/time_zone.h"
#include "FrameWork/Support/strings/tests/system_time.h"

using date_testing::system_time;

namespace {

// Checks conversion between UTC and local time, zone records, the time-zone override, packed DOS
// times and the holiday rules. The zone tests share two pieces of process-wide state, the system
// zone and the stored override, and the fixture resets both after each test. Within a test the
// order matters: set the system zone, reset the override with a reader, then ask for local time,
// because that request is what reads the override. Fixed moments are compared as text; values
// taken from the running clock are compared as differences in milliseconds, with a minute's
// tolerance.
std::string text_of(const SYSTEMTIME& st) {
  char text[40];
  // Milliseconds and the day of the week are left out, so records that differ only in those fields
  // compare equal.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour,
                st.wMinute, st.wSecond);
  return text;
}

// Sets the system zone for one test and puts the environment's back.
class ZoneTest : public ::testing::Test {
 protected:
  // A failed assertion here returns from this helper only: the failure is recorded and the calling
  // test runs on.
  void use_zone(const char* name) { ASSERT_EQ(0u, platform::set_system_time_zone(name)) << name; }
  void TearDown() override {
    platform::set_system_time_zone(nullptr);
    // The override is read once and then kept, so without this reset a later test would still see
    // the zone named by an earlier one.
    date::detail::reset_time_zone_override(nullptr);
  }
};

// One instant in both forms. The conversion to local time is checked for each row, the way back
// only where the local time stands for a single instant.
struct SwitchCase {
  const char* zone;
  SYSTEMTIME utc;
  SYSTEMTIME local;
  bool repeated = false;  // an autumn hour that the local clock shows twice
};

// Moments either side of each switch, and dates past the zone files' tables.
const SwitchCase switch_cases[] = {
    {"America/New_York", system_time(2024, 3, 10, 6, 59, 59), system_time(2024, 3, 10, 1, 59, 59)},
    {"America/New_York", system_time(2024, 3, 10, 7, 0), system_time(2024, 3, 10, 3, 0)},
    {"America/New_York", system_time(2024, 11, 3, 5, 59), system_time(2024, 11, 3, 1, 59)},
    {"America/New_York", system_time(2024, 11, 3, 6, 0), system_time(2024, 11, 3, 1, 0), true},
    {"America/New_York", system_time(2024, 1, 5, 14, 30), system_time(2024, 1, 5, 9, 30)},
    {"America/New_York", system_time(2050, 7, 1, 12, 0), system_time(2050, 7, 1, 8, 0)},
    {"America/New_York", system_time(2050, 12, 1, 12, 0), system_time(2050, 12, 1, 7, 0)},
    {"Europe/London", system_time(2024, 3, 31, 0, 59), system_time(2024, 3, 31, 0, 59)},
    {"Europe/London", system_time(2024, 3, 31, 1, 0), system_time(2024, 3, 31, 2, 0)},
    {"Europe/London", system_time(2024, 10, 27, 0, 59), system_time(2024, 10, 27, 1, 59)},
    {"Europe/London", system_time(2024, 10, 27, 1, 0), system_time(2024, 10, 27, 1, 0), true},
    {"Europe/London", system_time(2060, 8, 1, 0, 30), system_time(2060, 8, 1, 1, 30)},
    {"Asia/Tokyo", system_time(2024, 7, 1, 20, 0), system_time(2024, 7, 2, 5, 0)},
    {"Europe/Dublin", system_time(2050, 7, 1, 12, 0), system_time(2050, 7, 1, 13, 0)},  // summer is its standard time
    {"Europe/Dublin", system_time(2050, 1, 1, 12, 0), system_time(2050, 1, 1, 12, 0)},
    {"Australia/Sydney", system_time(2024, 1, 1, 0, 0), system_time(2024, 1, 1, 11, 0)},
    {"Australia/Sydney", system_time(2024, 7, 1, 0, 0), system_time(2024, 7, 1, 10, 0)},
};

// Takes each row through the SYSTEMTIME and the FILETIME overloads. In New York 06:59:59 UTC on 10
// March 2024 is 01:59:59 at five hours behind, and one second later the clock shows 03:00 at four
// hours behind, so an error in the switch moment shows up as a whole hour.
TEST_F(ZoneTest, SystemZoneConversionsAcrossSwitches) {
  for (const SwitchCase& c : switch_cases) {
    use_zone(c.zone);
    SYSTEMTIME local{};
    ASSERT_EQ(0, date::utc_to_local_time(&c.utc, &local)) << c.zone;
    EXPECT_EQ(text_of(c.local), text_of(local)) << c.zone << " " << text_of(c.utc);
    FILETIME utc_ticks, local_ticks, back_ticks;
    // The same instant as ticks. Turned back into a record, the local ticks must show the same
    // fields as the direct conversion above.
    date::systemtime_to_filetime(&c.utc, &utc_ticks);
    ASSERT_EQ(0, date::utc_to_local_time(&utc_ticks, &local_ticks));
    ASSERT_EQ(0, date::local_to_utc_time(&local_ticks, &back_ticks));
    SYSTEMTIME as_record;
    date::filetime_to_systemtime(&local_ticks, &as_record);
    EXPECT_EQ(text_of(c.local), text_of(as_record)) << c.zone;
    // A repeated local time is read as its first occurrence.
    SYSTEMTIME back{};
    ASSERT_EQ(0, date::local_to_utc_time(&local, &back));
    // New York's 01:00 on 3 November 2024 comes first at 05:00 UTC and again at 06:00 UTC. The row
    // holds 06:00, so reading the local time back as the first occurrence cannot return it.
    if (!c.repeated) {
      EXPECT_EQ(text_of(c.utc), text_of(back)) << c.zone << " " << text_of(c.local);
    }
  }
}

// The zone record's yearly rules give the same answers as the zone data.
TEST_F(ZoneTest, ZoneRecordConversionsAcrossSwitches) {
  // No system zone is set here: the answer must come from the record alone.
  for (const SwitchCase& c : switch_cases) {
    TIME_ZONE_INFORMATION tzi;
    ASSERT_EQ(0, date::get_time_zone_information(c.zone, &tzi)) << c.zone;
    SYSTEMTIME local{};
    // The two conversions that take a zone record return non-zero on success, the reverse of the 0
    // used by most calls in these tests.
    ASSERT_NE(0, date::system_time_to_tz_specific_local_time(&tzi, &c.utc, &local));
    EXPECT_EQ(text_of(c.local), text_of(local)) << c.zone << " " << text_of(c.utc);
  }
  TIME_ZONE_INFORMATION tzi;
  date::get_time_zone_information("America/New_York", &tzi);
  // 02:30 does not exist on this day, since the clock jumps from 02:00 to 03:00. It is read with
  // the standard offset of 300 minutes: 02:30 plus 5 hours is 07:30 UTC.
  SYSTEMTIME gap = system_time(2024, 3, 10, 2, 30), utc{};
  ASSERT_NE(0, date::tz_specific_local_time_to_system_time(&tzi, &gap, &utc));
  EXPECT_EQ("2024-03-10 07:30:00", text_of(utc));
  // In July the daylight offset applies: 300 - 60 = 240 minutes, so 12:00 becomes 16:00 UTC.
  SYSTEMTIME summer = system_time(2024, 7, 4, 12, 0);
  ASSERT_NE(0, date::tz_specific_local_time_to_system_time(&tzi, &summer, &utc));
  EXPECT_EQ("2024-07-04 16:00:00", text_of(utc));
}

// Zone names of both the IANA and the Windows kind lead to the same record, and the lower-case row
// shows that letter case does not matter for a Windows name.
TEST_F(ZoneTest, ZoneRecordsByName) {
  struct Case {
    const char* name;
    // Minutes to add to local time to get UTC, so zones east of Greenwich are negative: Kolkata,
    // 5:30 ahead, is -330. The daylight value is added on top in summer.
    int bias, daylight_bias;
    // The week number sits in wDay and counts the weekday's occurrences in the month, with 5 for
    // the last one: London starts on the last Sunday of March. All zeros mean that the zone has no
    // yearly switch.
    int start_month, start_week, start_hour, end_month, end_week, end_hour;
    const char* standard_name;
  } cases[] = {
      {"America/New_York", 300, -60, 3, 2, 2, 11, 1, 2, "EST"},
      {"Eastern Standard Time", 300, -60, 3, 2, 2, 11, 1, 2, "EST"},
      {"Europe/London", 0, -60, 3, 5, 1, 10, 5, 2, "GMT"},
      {"gmt standard time", 0, -60, 3, 5, 1, 10, 5, 2, "GMT"},
      {"Asia/Tokyo", -540, 0, 0, 0, 0, 0, 0, 0, "JST"},
      {"Asia/Kolkata", -330, 0, 0, 0, 0, 0, 0, 0, "IST"},
  };
  for (const Case& c : cases) {
    TIME_ZONE_INFORMATION tzi;
    ASSERT_EQ(0, date::get_time_zone_information(c.name, &tzi)) << c.name;
    EXPECT_EQ(c.bias, tzi.Bias) << c.name;
    EXPECT_EQ(0, tzi.StandardBias) << c.name;
    EXPECT_EQ(c.daylight_bias, tzi.DaylightBias) << c.name;
    EXPECT_EQ(c.start_month, tzi.DaylightDate.wMonth) << c.name;
    EXPECT_EQ(c.start_week, tzi.DaylightDate.wDay) << c.name;
    EXPECT_EQ(c.start_hour, tzi.DaylightDate.wHour) << c.name;
    EXPECT_EQ(c.end_month, tzi.StandardDate.wMonth) << c.name;
    EXPECT_EQ(c.end_week, tzi.StandardDate.wDay) << c.name;
    EXPECT_EQ(c.end_hour, tzi.StandardDate.wHour) << c.name;
    // The record holds 16-bit characters, so the expected name is widened one character at a time,
    // which is exact for these ASCII names.
    EXPECT_EQ(std::u16string(c.standard_name, c.standard_name + std::strlen(c.standard_name)),
              std::u16string(tzi.StandardName));
  }
}

TEST_F(ZoneTest, BadZoneNames) {
  TIME_ZONE_INFORMATION tzi;
  EXPECT_EQ(ERROR_WINDOWS_API | 2, date::get_time_zone_information("Mars/Olympus_Mons", &tzi));
  // A path that climbs out of its folder, an absolute path, an empty name and a null pointer must
  // all fail. Just the failure is checked, not its code.
  EXPECT_NE(0, date::get_time_zone_information("../../../etc/passwd", &tzi));
  EXPECT_NE(0, date::get_time_zone_information("/etc/localtime", &tzi));
  EXPECT_NE(0, date::get_time_zone_information("", &tzi));
  EXPECT_NE(0, date::get_time_zone_information(nullptr, &tzi));
  // The zone key path holds 255 characters: 56 of prefix and 199 of name.
  EXPECT_EQ(ERROR_OVERFLOW, date::get_time_zone_information(std::string(200, 'A').c_str(), &tzi));
  // 56 + 199 = 255 still fits, so this name gets as far as the look-up and fails there as unknown.
  // One character more stops at the length check.
  EXPECT_EQ(ERROR_WINDOWS_API | 2, date::get_time_zone_information(std::string(199, 'A').c_str(), &tzi));
  SYSTEMTIME st;
  // The same kind of unknown name is a parameter error from this call, but a Windows error from
  // the bias and record calls.
  EXPECT_EQ(ERROR_PARAMETER | 1, date::get_local_time_for_zone("Nowhere/Land", &st));
  // Starts at a value that is not 0, so the check below proves that a failed call clears the
  // output.
  int bias = 7;
  EXPECT_EQ(ERROR_WINDOWS_API | 2, date::get_time_zone_bias("Nowhere/Land", &bias));
  EXPECT_EQ(0, bias);
}

// A damaged zone file is refused, not read past its end.
TEST_F(ZoneTest, DamagedZoneFilesAreRefused) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "date_zone_test_damaged";
  std::filesystem::create_directories(dir);
  std::string folder = dir.string();
  const char* saved = std::getenv("TZDIR");
  // Copied before the variable is changed, because the pointer from getenv may no longer be valid
  // after setenv.
  std::string saved_value = saved ? saved : "";
  setenv("TZDIR", folder.c_str(), 1);
  // The first two images are 5 + 15 + 24 = 44 bytes, the length of a TZif header, with nothing
  // behind it, so data that the header announces is absent. The explicit length 24 keeps the zero
  // bytes, which would otherwise end the string at once. The third image lacks the TZif mark.
  const std::string contents[] = {
      std::string("TZif2") + std::string(15, '\0') + std::string(24, '\xFF'),
      std::string("TZif2") + std::string(15, '\0') + std::string("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x09\0\0\0\x01\0\0\0\x04", 24),
      "not a zone file at all",
  };
  int index = 0;
  for (const std::string& data : contents) {
    std::string name = "Broken_Zone" + std::to_string(index++);
    FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
    ASSERT_NE(nullptr, file);
    std::fwrite(data.data(), 1, data.size(), file);
    std::fclose(file);
    TIME_ZONE_INFORMATION tzi;
    // Code 13 tells a file that was found and refused from a name that was not found, which gives
    // 2.
    EXPECT_EQ(ERROR_WINDOWS_API | 13, date::get_time_zone_information(name.c_str(), &tzi)) << name;
  }
  // A variable that was not set is removed again, since being set to an empty value is a different
  // state from being unset.
  if (saved) setenv("TZDIR", saved_value.c_str(), 1);
  else unsetenv("TZDIR");
  std::filesystem::remove_all(dir);
}

// Cut copies of a real zone file: every cut inside the data is refused.
TEST(ZoneData, TruncatedImagesAreRefused) {
  FILE* file = std::fopen("/usr/share/zoneinfo/America/New_York", "rb");
  ASSERT_NE(nullptr, file);
  std::string image(8192, '\0');
  // The buffer shrinks to the bytes actually read, so that image.size() is the length of the
  // file's data.
  image.resize(std::fread(&image[0], 1, image.size(), file));
  std::fclose(file);
  std::shared_ptr<const platform::time_zone> zone;
  // The whole image has to load first; only then do the refusals below say something about the
  // cuts.
  ASSERT_EQ(0u, platform::load_time_zone_data("Cut/Zone", image.data(), image.size(), &zone));
  // The cuts surround the 44-byte header: nothing, the mark alone, one byte short of a header, the
  // exact header without data, and then points inside the data.
  for (size_t cut : {size_t(0), size_t(4), size_t(43), size_t(44), size_t(100), size_t(1000), image.size() / 2}) {
    EXPECT_EQ(13u, platform::load_time_zone_data("Cut/Zone", image.data(), cut, &zone)) << cut;
  }
  // A null image with a size that is not 0 gets a code of its own, not the 13 of damaged data.
  EXPECT_EQ(87u, platform::load_time_zone_data("Cut/Zone", nullptr, 10, &zone));
}

TEST_F(ZoneTest, SystemZoneBiasAndName) {
  use_zone("Asia/Tokyo");
  int bias = 0;
  EXPECT_EQ(0, date::get_time_zone_bias(&bias));
  EXPECT_EQ(-540, bias);
  TIME_ZONE_INFORMATION tzi;
  EXPECT_EQ(0, date::get_time_zone_information(&tzi));  // no daylight rules: unknown
  char name[64];
  EXPECT_EQ(0, date::get_time_zone_name(name));
  EXPECT_STREQ("JST", name);

  // Changing the system zone takes effect on the next call, and half-hour offsets are kept to the
  // minute.
  use_zone("Asia/Kolkata");
  EXPECT_EQ(0, date::get_time_zone_bias(&bias));
  EXPECT_EQ(-330, bias);
  // The overload with a name answers for that zone whatever the system zone is: Phoenix is 7 hours
  // behind, 7 * 60 = 420.
  EXPECT_EQ(0, date::get_time_zone_bias("America/Phoenix", &bias));
  EXPECT_EQ(420, bias);

  use_zone("America/New_York");
  int state = date::get_time_zone_information(&tzi);
  // The answer depends on the day the test runs: 1 in standard time, 2 in daylight time. The bias
  // expected below follows from it.
  EXPECT_TRUE(state == 1 || state == 2);
  EXPECT_EQ(0, date::get_time_zone_bias(&bias));
  // The bias is the one in force now, with daylight time included: 300 - 60 = 240 in summer.
  EXPECT_EQ(state == 2 ? 240 : 300, bias);
  int named = 0;
  EXPECT_EQ(0, date::get_time_zone_bias("America/New_York", &named));
  EXPECT_EQ(bias, named);
}

// The clock is read three times, moments apart, so the differences are allowed to be up to 60000
// ms off.
TEST_F(ZoneTest, CurrentTimesAgree) {
  use_zone("Asia/Tokyo");
  SYSTEMTIME utc, local, zone_time;
  date::wapi_get_system_time(&utc);
  // The 1 asks for the system's own local time, without the override; the override tests pass 0.
  date::wapi_get_local_time(&local, 1);
  EXPECT_EQ(0, date::get_local_time_for_zone("Asia/Kolkata", &zone_time));
  int64_t ms = 0;
  // The result is the first time minus the second, so a zone ahead of UTC gives a positive value:
  // 9 * 3600000 = 32400000 ms for Tokyo.
  date::subtract_dates_ms(&local, &utc, &ms);
  EXPECT_NEAR(9 * 3600000, ms, 60000);
  date::subtract_dates_ms(&zone_time, &utc, &ms);
  EXPECT_NEAR(330 * 60000, ms, 60000);
}

// The zone word carries hours in its high byte and minutes in its low byte, below the flag bits.
// In these rows 0x8000 takes the offset away, 10:30 - 5:30 = 05:00, and 0xC000 adds it, 10:30 +
// 8:00 = 18:30. 0x4000 leaves the time as it is but still returns 1, while a word of 0 returns 0.
// The last row passes midnight: 10:30 + 14:00 is 00:30 on the next day.
TEST(DateZoneWord, AdjustTimeByIsoZone) {
  struct Case {
    WORD zone;
    int result;
    const char* after;
  } cases[] = {
      {0x8000 + 0x0500 + 30, 1, "2024-01-05 05:00:00"},
      {0xC000 + 0x0800, 1, "2024-01-05 18:30:00"},
      {0x4000, 1, "2024-01-05 10:30:00"},
      {0, 0, "2024-01-05 10:30:00"},
      {0xC000 + 0x0E00, 1, "2024-01-06 00:30:00"},
  };
  for (const Case& c : cases) {
    SYSTEMTIME st = system_time(2024, 1, 5, 10, 30);
    EXPECT_EQ(c.result, date::adjust_time_by_iso_zone(&st, c.zone)) << std::hex << c.zone;
    EXPECT_EQ(c.after, text_of(st)) << std::hex << c.zone;
  }
  SYSTEMTIME st = system_time(2024, 1, 1, 0, 10);
  // The bias is added as minutes, and the borrow runs through day, month and year: 00:10 - 20
  // minutes falls in the previous year.
  EXPECT_EQ(0, date::adjust_time_by_tz_bias(&st, -20));
  EXPECT_EQ("2023-12-31 23:50:00", text_of(st));
}

TEST_F(ZoneTest, MsDosTimesAreLocal) {
  use_zone("Europe/London");
  // A DOS date packs the years since 1980 from bit 9, the month from bit 5 and the day in the low
  // five bits.
  WORD day = static_cast<WORD>(((2024 - 1980) << 9) | (7 << 5) | 1);
  // DOS seconds count in steps of two, so 5 stands for 10 seconds. 12:30:10 in London's summer
  // time is 11:30:10 UTC.
  WORD time = static_cast<WORD>((12 << 11) | (30 << 5) | 5);
  FILETIME ft;
  EXPECT_EQ(0, date::ms_dos_to_filetime(day, time, &ft));
  SYSTEMTIME st;
  date::filetime_to_systemtime(&ft, &st);
  EXPECT_EQ("2024-07-01 11:30:10", text_of(st));
  // 13 fits the four bits of the month field but is not a month, so the conversion must check the
  // value and report an error.
  EXPECT_EQ(ERROR_SOFT | 87, date::ms_dos_to_filetime(static_cast<WORD>((44 << 9) | (13 << 5) | 1), 0, &ft));
}

// The reader is a plain function without a context argument, so the test passes the zone name to
// it through this variable, which must be set before local time is first asked for.
std::string override_name;
// Cuts a name that is too long and still terminates it within size. An empty name means that no
// override is wanted.
void named_reader(char* name, int size) { std::snprintf(name, static_cast<size_t>(size), "%s", override_name.c_str()); }

TEST_F(ZoneTest, OverrideNotRequested) {
  use_zone("America/New_York");
  override_name = "";
  date::detail::reset_time_zone_override(named_reader);
  char state[300], name[256];
  // Asking for the state does not read the setting: it stays uninitialized until local time is
  // requested below.
  EXPECT_EQ(0, date::get_time_zone_override(state, name));
  EXPECT_STREQ("Not Initialized", state);
  SYSTEMTIME local, system;
  date::wapi_get_local_time(&local, 0);
  date::wapi_get_local_time(&system, 1);
  EXPECT_EQ(0, date::get_time_zone_override(state, name));
  EXPECT_STREQ("Not Requested", state);
  EXPECT_STREQ("", name);
  int64_t ms = 0;
  date::subtract_dates_ms(&local, &system, &ms);
  EXPECT_NEAR(0, ms, 60000);
}

// An unknown zone must not stop the clock: local time falls back to the system zone, and the
// failure is kept as text for whoever asks for the state.
TEST_F(ZoneTest, OverrideWithUnknownZoneFallsBackToSystem) {
  use_zone("America/New_York");
  override_name = "Nowhere/Land";
  date::detail::reset_time_zone_override(named_reader);
  SYSTEMTIME local, system;
  date::wapi_get_local_time(&local, 0);
  date::wapi_get_local_time(&system, 1);
  char state[300], name[256];
  // Returns 1 here, where the states without an error return 0. The name stays empty because no
  // override is in force.
  EXPECT_EQ(1, date::get_time_zone_override(state, name));
  char expected[300];
  std::snprintf(expected, sizeof expected, "Error 0x%08X Failed to retrieve time zone info for 'Nowhere/Land'",
                static_cast<unsigned>(ERROR_WINDOWS_API | 2));
  EXPECT_STREQ(expected, state);
  EXPECT_STREQ("", name);
  int64_t ms = 0;
  date::subtract_dates_ms(&local, &system, &ms);
  EXPECT_NEAR(0, ms, 60000);
}

TEST_F(ZoneTest, OverrideTranslatesToTheNamedZone) {
  use_zone("America/New_York");
  override_name = "Asia/Tokyo";
  date::detail::reset_time_zone_override(named_reader);
  SYSTEMTIME local, utc;
  date::wapi_get_local_time(&local, 0);
  date::wapi_get_system_time(&utc);
  char state[300], name[256];
  EXPECT_EQ(0, date::get_time_zone_override(state, name));
  EXPECT_STREQ("Translate", state);
  EXPECT_STREQ("Asia/Tokyo", name);
  int64_t ms = 0;
  date::subtract_dates_ms(&local, &utc, &ms);
  // Nine hours ahead of UTC can only come from the override, since the system zone, New York, is
  // behind UTC.
  EXPECT_NEAR(9 * 3600000, ms, 60000);
}

// Atomic, because several threads would enter the reader at once if the single read were not kept.
std::atomic<int> override_reads{0};
void counting_reader(char* name, int size) {
  ++override_reads;
  std::snprintf(name, static_cast<size_t>(size), "%s", "Asia/Tokyo");
}

// Threads that ask for local time at once read the settings only once.
TEST_F(ZoneTest, OverrideIsReadOncePerProcess) {
  use_zone("America/New_York");
  override_reads = 0;
  date::detail::reset_time_zone_override(counting_reader);
  std::vector<std::thread> threads;
  // 8 threads with 20 requests each make 160 chances to read the setting, and the threads' first
  // requests may well overlap.
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([] {
      SYSTEMTIME local;
      for (int k = 0; k < 20; ++k) date::wapi_get_local_time(&local, 0);
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(override_reads.load(), 1);
  char state[300];
  // The name buffer may be null when only the state is wanted.
  date::get_time_zone_override(state, nullptr);
  EXPECT_STREQ("Translate", state);
}

// The zone comes from the application's settings file when no reader is set.
TEST_F(ZoneTest, OverrideReadFromTheSettingsFile) {
  use_zone("America/New_York");
  settings_test_folder temp;
  dll_control_s saved;
  // The whole application record is copied, so that one copy back undoes both names changed below.
  std::memcpy(&saved, support::app(), sizeof saved);
  std::filesystem::create_directories(temp.path("Quorvane"));
  settings_test_folder::put(temp.path("Quorvane/zone.ini"), "[Locale Override]\r\nTime Zone = Asia/Tokyo\r\n");
  std::strcpy(support::app()->vendor_name, "Quorvane");
  std::strcpy(support::app()->ini_name, "zone.ini");
  // With a null reader the file is used. The names must be in place before the first request for
  // local time, which reads it.
  date::detail::reset_time_zone_override(nullptr);
  SYSTEMTIME local, utc;
  date::wapi_get_local_time(&local, 0);
  date::wapi_get_system_time(&utc);
  // The record can go back already: the override has been read and kept, so the checks below no
  // longer need the file names.
  std::memcpy(support::app(), &saved, sizeof saved);
  char state[300], name[256];
  EXPECT_EQ(0, date::get_time_zone_override(state, name));
  EXPECT_STREQ("Translate", state);
  EXPECT_STREQ("Asia/Tokyo", name);
  int64_t ms = 0;
  date::subtract_dates_ms(&local, &utc, &ms);
  EXPECT_NEAR(9 * 3600000, ms, 60000);
}

TEST(DateHoliday, EasterDates) {
  struct Case {
    int year, month, day;
  } cases[] = {{2024, 3, 31}, {2025, 4, 20}, {1943, 4, 25}, {1818, 3, 22}, {2038, 4, 25}, {2000, 4, 23}};
  for (const Case& c : cases) {
    SYSTEMTIME st;
    // Filled with a pattern that is no valid date, so a field the call leaves unset shows up in
    // the comparison.
    std::memset(&st, 0xFF, sizeof st);
    EXPECT_EQ(0, date::ih_get_easter_for_year(c.year, &st));
    EXPECT_EQ(text_of(system_time(c.year, c.month, c.day)), text_of(st));
    EXPECT_EQ(0, st.wMilliseconds);
  }
}

// Business days leave out weekends and federal holidays; trading days leave out weekends and
// trading holidays. The two lists differ: Good Friday stops only trading, while Veterans Day and
// the second Monday of October are only federal. A holiday that is moved off a weekend counts on
// the new day alone: for 2026 that is Friday 3 July, not Saturday 4 July.
TEST(DateHoliday, FederalTradingAndBusinessDays) {
  struct Case {
    SYSTEMTIME day;
    int federal, trading_holiday, business, trading;
  } cases[] = {
      {system_time(2024, 3, 29), 0, 1, 1, 0},   // Good Friday
      {system_time(2026, 7, 3), 1, 1, 0, 0},    // 4 July 2026 is a Saturday
      {system_time(2026, 7, 4), 0, 0, 0, 0},
      {system_time(2027, 7, 5), 1, 1, 0, 0},    // 4 July 2027 is a Sunday
      {system_time(2021, 12, 31), 0, 0, 1, 1},  // 1 January 2022 observed: not seen
      {system_time(2024, 11, 11), 1, 0, 0, 1},  // Veterans Day
      {system_time(2024, 10, 14), 1, 0, 0, 1},  // second Monday of October
      {system_time(2024, 11, 28), 1, 1, 0, 0},  // fourth Thursday of November
      {system_time(2023, 11, 23), 1, 1, 0, 0},
      {system_time(2024, 11, 21), 0, 0, 1, 1},
      {system_time(2024, 1, 1), 1, 1, 0, 0},
      {system_time(2024, 1, 15), 1, 1, 0, 0},   // third Monday of January
      {system_time(2024, 2, 19), 1, 1, 0, 0},
      {system_time(2024, 5, 27), 1, 1, 0, 0},   // last Monday of May
      {system_time(2024, 6, 19), 1, 1, 0, 0},
      {system_time(2024, 9, 2), 1, 1, 0, 0},
      {system_time(2024, 12, 25), 1, 1, 0, 0},
      {system_time(2022, 12, 26), 1, 1, 0, 0},  // Christmas 2022 on a Sunday
      {system_time(2024, 1, 6), 0, 0, 0, 0},    // a Saturday
      {system_time(2024, 1, 8), 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SYSTEMTIME day = c.day;
    day.wDayOfWeek = 3;  // ignored: the day of the week comes from the date
    // A time of day must not change the answer, as only the date counts.
    day.wHour = 17;
    EXPECT_EQ(c.federal, date::is_federal_holiday(&day)) << text_of(day);
    EXPECT_EQ(c.trading_holiday, date::is_trading_holiday(&day)) << text_of(day);
    EXPECT_EQ(c.business, date::is_business_day(&day)) << text_of(day);
    EXPECT_EQ(c.trading, date::is_trading_day(&day)) << text_of(day);
  }
  // 30 February does not exist. Both calls answer 0, so a 0 from is_business_day does not by
  // itself mean a weekend or a holiday.
  SYSTEMTIME invalid = system_time(2024, 2, 30);
  EXPECT_EQ(0, date::is_business_day(&invalid));
  EXPECT_EQ(0, date::is_federal_holiday(&invalid));
}

TEST(DateHoliday, WeekdayAdjustments) {
  SYSTEMTIME saturday = system_time(2026, 7, 4), sunday = system_time(2027, 7, 4), monday = system_time(2024, 1, 8);
  // Saturday moves back a day and Sunday moves on a day, so the result is the nearest weekday; a
  // weekday stays put.
  date::ih_adjust_to_weekday(&saturday);
  date::ih_adjust_to_weekday(&sunday);
  date::ih_adjust_to_weekday(&monday);
  EXPECT_EQ("2026-07-03 00:00:00", text_of(saturday));
  EXPECT_EQ("2027-07-05 00:00:00", text_of(sunday));
  EXPECT_EQ("2024-01-08 00:00:00", text_of(monday));

  // Moves forward to the first such weekday on or after the date, with 0 for Sunday and 4 for
  // Thursday. From Friday 22 November that is six days on, the 28th. Starting at the 22nd gives
  // the month's fourth Thursday.
  SYSTEMTIME st = system_time(2024, 11, 22);
  EXPECT_EQ(0, date::ih_adjust_to_day_of_week(&st, 4));
  EXPECT_EQ("2024-11-28 00:00:00", text_of(st));
  EXPECT_EQ(0, date::ih_adjust_to_day_of_week(&st, 4));  // already a Thursday
  EXPECT_EQ("2024-11-28 00:00:00", text_of(st));
  // Only 0 to 6 are weekdays; the values just outside are refused as the second parameter.
  EXPECT_EQ(ERROR_PARAMETER | 2, date::ih_adjust_to_day_of_week(&st, 7));
  EXPECT_EQ(ERROR_PARAMETER | 2, date::ih_adjust_to_day_of_week(&st, -1));
  SYSTEMTIME invalid = system_time(2024, 13, 1);
  // Here the weekday is valid and the date is not, which gives a different error.
  EXPECT_EQ(ERROR_CONDITION, date::ih_adjust_to_day_of_week(&invalid, 1));
}

}  // namespace
