// Time zone, local time and holiday functions of group 4: the current
// local and UTC time, conversions between them, zones by name, zone
// offsets in texts, and business days and US holidays.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_strings/script_strings.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/strings/unicode.h"
#include "Platform/time_zone.h"
#include "Platform/win_error.h"

namespace {

constexpr int DS_TIME_HHMM_12 = 0x1000010;
constexpr int ZONE_NAME_LIMIT = 255;
constexpr int ZONE_TEXT_LIMIT = 127;
// The cast makes the code negative, which the failure < 0 tests depend on.
constexpr int UNREADABLE_ZONE = static_cast<int>(0xC6000001u);
// Base of an error code whose low 16 bits take the system's error number.
constexpr int SYSTEM_CALL = static_cast<int>(0xC5000000u);
constexpr int STTZ_UTC = 0x4000;
constexpr int STTZ_MINUS = 0xC000;

// The result counts only when *ok is true, so a caller has to look at it before using the ticks.
uint64_t ticks_of(const SYSTEMTIME& st, bool* ok) {
  FILETIME ft{};
  *ok = date::systemtime_to_filetime(&st, &ft) >= 0;
  return date::file_time_to_qword(ft);
}

// "Second Sunday of March at 02:00 AM", or "none" for no switch-over.
std::string switch_over(const SYSTEMTIME& when) {
  static const char* const weeks[] = {"First", "Second", "Third", "Fourth", "Fifth"};
  // A month of 0 marks a zone without a switch-over; this test also keeps the index into
  // month_names within 1 to 12.
  if (when.wMonth == 0 || when.wMonth > 12) return "none";
  // wDay is here the week within the month, not a date: 2 gives index 1, "Second". Values outside
  // 1 to 5 fall to the last entry.
  int week = when.wDay >= 1 && when.wDay <= 5 ? when.wDay - 1 : 4;
  std::string text = std::string(weeks[week]) + " " + date::day_names[when.wDayOfWeek % 7] + " of " +
                     date::month_names[when.wMonth] + " at ";
  // The switch record holds no real date, so the time is formatted on a fixed, valid one; only
  // hour and minute come from the record.
  SYSTEMTIME at{};
  at.wYear = 2000;
  at.wMonth = 1;
  at.wDay = 1;
  at.wHour = when.wHour;
  at.wMinute = when.wMinute;
  return text + sl_strings::written_date(at, DS_TIME_HHMM_12);
}

std::string utf_8_name(const wchar16* name, int units) {
  std::u16string wide(name, static_cast<size_t>(units));
  // The field has a fixed size and the name ends at its first zero, so the padding is cut off. A
  // name that fills the field keeps all its units, since c_str() adds a terminator.
  wide.resize(std::u16string_view(wide.c_str()).size());
  // Large enough for the 32 units that the callers pass: at three bytes a unit they need at most
  // 96.
  char out[256] = "";
  unicode::unicode_to_utf_8(wide.c_str(), out, 255);
  return out;
}

}  // namespace

// GetLocalTime (0x400312) and GetUTCTime: a count, or a text by DS_ code.
int script::get_local_time(sp_call_s* call, uint32_t code) {
  int n = 0, format = 0;
  // Has to be asked before the argument is read, as the read moves n on. Its presence decides, not
  // its value: a format of 0 still gives a text.
  bool formatted = !is_last_parameter(call, n);
  int result = get_optional_parameter(call, &n, &format);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  SYSTEMTIME st{};
  if (code == 0x400312)
    date::wapi_get_local_time(&st, 0);
  else
    date::wapi_get_system_time(&st);
  if (formatted) return set_return_text(call, sl_strings::written_date(st, format));
  bool ok = false;
  uint64_t ticks = ticks_of(st, &ok);
  if (!ok) {
    set_last_error(static_cast<int>(ERROR_SOFT | win_error::invalid_parameter));
    // A failed conversion returns a count of 0, with the reason in the last error.
    ticks = 0;
  }
  return set_return_value(call, ticks);
}

int script::get_local_time_for_zone(sp_call_s* call) {
  int n = 0, format = 0;
  std::string zone;
  int result = string_copied(call, &n, ZONE_NAME_LIMIT, &zone);
  if (result < 0) return result;
  bool formatted = !is_last_parameter(call, n);
  if ((result = get_optional_parameter(call, &n, &format)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  SYSTEMTIME st{};
  TIME_ZONE_INFORMATION tzi{};
  int failure = 0;
  // This lookup only tests the name; its record is not used afterwards. It lets a script tell an
  // unknown zone from a failure to get the time.
  if (date::get_time_zone_information(zone.c_str(), &tzi) < 0)
    failure = UNREADABLE_ZONE;
  else if (date::get_local_time_for_zone(zone.c_str(), &st) < 0)
    failure = SYSTEM_CALL | static_cast<int>(win_error::get_last() & 0xFFFF);
  if (failure < 0) {
    set_last_error(failure);
    // A failure keeps the type that was asked for: an empty text with a format, a count of 0
    // without.
    return formatted ? set_return_value(call, "") : set_return_value(call, uint64_t{0});
  }
  if (formatted) return set_return_text(call, sl_strings::written_date(st, format));
  bool ok = false;
  return set_return_value(call, ticks_of(st, &ok));
}

int script::get_time_zone_bias(sp_call_s* call) {
  int n = 0;
  std::string zone;
  if (!is_last_parameter(call, n)) {
    int result = string_copied(call, &n, ZONE_NAME_LIMIT, &zone);
    if (result < 0) return result;
  }
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  int bias = 0;
  // A missing and an empty name both mean the current zone.
  result = zone.empty() ? date::get_time_zone_bias(&bias) : date::get_time_zone_bias(zone.c_str(), &bias);
  if (result < 0) {
    set_last_error(result);
    // 0 is also a valid bias, so only the last error tells a failure from a zone without an
    // offset.
    bias = 0;
  }
  return set_return_value(call, bias);
}

int script::get_time_zone_information(sp_call_s* call) {
  int n = 0;
  std::string zone;
  if (!is_last_parameter(call, n)) {
    int result = string_copied(call, &n, ZONE_NAME_LIMIT, &zone);
    if (result < 0) return result;
  }
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  TIME_ZONE_INFORMATION tzi{};
  result = zone.empty() ? date::get_time_zone_information(&tzi) : date::get_time_zone_information(zone.c_str(), &tzi);
  if (result < 0) {
    set_last_error(result);
    return set_empty_cluster(call);
  }
  // The numbers are sent as text like the names, and the order here is the order of the keys in
  // the cluster.
  const std::string values[][2] = {
      {"current_bias", std::to_string(tzi.Bias)},
      {"standard_name", utf_8_name(tzi.StandardName, 32)},
      {"standard_bias", std::to_string(tzi.StandardBias)},
      {"standard_switch_over", switch_over(tzi.StandardDate)},
      {"daylight_name", utf_8_name(tzi.DaylightName, 32)},
      {"daylight_bias", std::to_string(tzi.DaylightBias)},
      {"daylight_switch_over", switch_over(tzi.DaylightDate)},
  };
  for (const auto& v : values)
    if ((result = set_return_cluster_pair(call, v[0].c_str(), v[1].c_str(), 0)) < 0) return result;
  return 0;
}

int script::get_time_zone_override(sp_call_s* call) {
  int result = check_last_parameter(call, 0);
  if (result < 0) return result;
  // Both start empty, so the name returned is an empty text when the library writes none.
  char state[300] = "", name[256] = "";
  if (date::get_time_zone_override(state, name) == 1) {
    set_last_error(static_cast<int>(ERROR_SOFT));
    // The state is passed as an argument and not as the format, so a percent sign in it is printed
    // as it is.
    set_last_error("%s", state);
  }
  return set_return_value(call, name);
}

int script::is_daylight_savings_time(sp_call_s* call) {
  int result = check_last_parameter(call, 0);
  if (result < 0) return result;
  TIME_ZONE_INFORMATION tzi{};
  DWORD state = date::wapi_get_time_zone_information(&tzi);
  // -1 means that the zone has no daylight time at all. The test has to come before the state,
  // which would otherwise give a plain 0.
  if (tzi.DaylightDate.wMonth == 0) return set_return_value(call, -1);
  // State 2 is the Windows value for daylight time in force.
  return set_return_value(call, state == 2 ? 1 : 0);
}

// LocalToUTC (to_utc) and UTCToLocal: a count stays a count, a text is
// converted by the zone's rules for its own date.
int script::zone_answer(sp_call_s* call, int to_utc) {
  int n = 0;
  std::string text;
  uint64_t ticks = 0;
  // The kind is 0 for a count, which arrives in ticks, and negative for a failure; otherwise the
  // argument is in text.
  int kind = date_argument(call, &n, ZONE_NAME_LIMIT, &ticks, &text);
  if (kind < 0) return kind;
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  if (kind == 0) {
    FILETIME in{}, out{};
    date::qword_to_file_time(ticks, &in);
    result = to_utc ? date::local_to_utc_time(&in, &out) : date::utc_to_local_time(&in, &out);
    if (result < 0) {
      // Only the low 16 bits of the library's error are kept, under ERROR_SOFT.
      set_last_error(static_cast<int>(ERROR_SOFT | (static_cast<uint32_t>(result) & 0xFFFF)));
      return set_return_value(call, uint64_t{0});
    }
    return set_return_value(call, date::file_time_to_qword(out));
  }
  SYSTEMTIME in{}, out{};
  result = date::iso_string_to_date_time(text.c_str(), &in, nullptr);
  if (result >= 0) {
    // A month or day left at 0 is no date that can be converted, so it becomes 1: a text that
    // gives just the year 2024 stands for 1 January 2024.
    if (in.wMonth == 0) in.wMonth = 1;
    if (in.wDay == 0) in.wDay = 1;
    result = to_utc ? date::local_to_utc_time(&in, &out) : date::utc_to_local_time(&in, &out);
  }
  // Reached by a text that cannot be read as well as by a failed conversion; both return an empty
  // text with the error.
  if (result < 0) {
    return sl_strings::empty_text_with_error(*this, call, result);
  }
  return set_return_text(call, sl_strings::written_date(out, date::DS_ISO_8601));
}

int script::local_to_utc(sp_call_s* call) { return zone_answer(call, 1); }
int script::utc_to_local(sp_call_s* call) { return zone_answer(call, 0); }

int script::enumerate_time_zones(sp_call_s* call) {
  int result = check_last_parameter(call, 0);
  if (result < 0) return result;
  int count = 0;
  // count is both the index of the next name and the number added so far; a null name ends the
  // list. The entries have no key.
  for (const char* name; (name = platform::windows_zone_name_at(count)) != nullptr; ++count)
    if ((result = set_return_cluster_pair(call, nullptr, name, 0)) < 0) return result;
  return count == 0 ? set_empty_cluster(call) : 0;
}

// ---- Zone texts ----

int script::string_to_time_zone(sp_call_s* call) {
  int n = 0;
  std::string text;
  int result = string_copied(call, &n, ZONE_TEXT_LIMIT, &text);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  WORD zone = 0;
  result = date::string_to_zone(text.c_str(), &zone);
  if (result < 0) {
    set_last_error(result);
    // The error code is returned as the value too, so a script can test for a negative number
    // without asking for the last error.
    return set_return_value(call, result);
  }
  // UTC is known from the result code and not from the zone word, so a fixed word is put in its
  // place.
  return set_return_value(call, result == date::ZONE_IS_UTC ? STTZ_UTC : static_cast<int>(zone));
}

int script::string_to_time_zone_bias(sp_call_s* call) {
  int n = 0;
  std::string text;
  int result = string_copied(call, &n, ZONE_TEXT_LIMIT, &text);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  WORD zone = 0;
  result = date::string_to_zone(text.c_str(), &zone);
  if (result < 0) {
    set_last_error(result);
    return set_return_value(call, result);
  }
  int word = result == date::ZONE_IS_UTC ? STTZ_UTC : zone;
  // A success leaves the packed zone word in the last error, next to the minutes that are
  // returned.
  set_last_error(word);
  if (result == date::ZONE_IS_UTC) return set_return_value(call, 0);
  // Bits 8 to 13 hold the hours, bits 0 to 5 the minutes and the top two bits the sign. 0xC51E has
  // 5 hours and 0x1E = 30 minutes, which makes 330, and its top bits equal STTZ_MINUS, so -330 is
  // returned.
  int minutes = ((word >> 8) & 0x3F) * 60 + (word & 0x3F);
  return set_return_value(call, (word & 0xC000) == STTZ_MINUS ? -minutes : minutes);
}

// ---- Business days and holidays ----

// kind: 0 business day, 1 federal holiday, 2 trading holiday.
namespace {

int holiday_answer(script& s, sp_call_s* call, int kind) {
  int n = 0;
  std::string text;
  uint64_t ticks = 0;
  int source = s.date_argument(call, &n, ZONE_NAME_LIMIT, &ticks, &text);
  if (source < 0) return source;
  if (s.check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  SYSTEMTIME st{};
  int failure = 0;
  if (source == 1) {
    failure = date::string_to_date(text.c_str(), &st, 0, nullptr);
    if (failure >= 0) {
      bool ok = false;
      // The way through ticks and back rebuilds st just as the count branch below does, so both
      // kinds of argument reach the day tests in the same form. A date that fails on the way
      // becomes ERROR_SYNTAX.
      uint64_t count = ticks_of(st, &ok);
      FILETIME ft{};
      date::qword_to_file_time(count, &ft);
      if (!ok || date::filetime_to_systemtime(&ft, &st) < 0) failure = ERROR_SYNTAX;
    }
  } else {
    FILETIME ft{};
    date::qword_to_file_time(ticks, &ft);
    if (date::filetime_to_systemtime(&ft, &st) < 0) failure = static_cast<int>(ERROR_SOFT | win_error::invalid_parameter);
  }
  if (failure < 0) {
    s.set_last_error(failure);
    // -1 stands for a date that could not be read, apart from the 0 and 1 of a real answer.
    return s.set_return_value(call, -1);
  }
  int answer = kind == 0 ? date::is_business_day(&st) : kind == 1 ? date::is_federal_holiday(&st) : date::is_trading_holiday(&st);
  return s.set_return_value(call, answer ? 1 : 0);
}

}  // namespace

int script::is_business_day(sp_call_s* call) { return holiday_answer(*this, call, 0); }
int script::is_us_federal_holiday(sp_call_s* call) { return holiday_answer(*this, call, 1); }
int script::is_us_trading_holiday(sp_call_s* call) { return holiday_answer(*this, call, 2); }
