// Duration functions of group 4: ISO 8601 durations read, split, applied to
// dates and written from words, and seconds as a clock text.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_strings/script_strings.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_duration.h"
#include "FrameWork/Support/strings/date_duration_detail.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_parse.h"

namespace {

// The larger limit is for the functions that take a duration apart, the smaller for those that
// apply one to a date or read one from words.
constexpr int DURATION_LIMIT = 2047;
constexpr int SHORT_LIMIT = 255;

// The duration text without its leading '-', and whether there was one.
std::string unsigned_duration(const std::string& text, bool* negative) {
  *negative = !text.empty() && text[0] == '-';
  // For "-P1D" the flag is set and "P1D" goes on to the parser. The caller must put the sign back,
  // as a Negative pair or a minus.
  return *negative ? text.substr(1) : text;
}

}  // namespace

// AddDuration and SubtractDuration: the base moved by the duration.
int script::duration_answer(sp_call_s* call, int direction) {
  int n = 0;
  std::string base_text, duration;
  uint64_t ticks = 0;
  // The base may be an ISO text or a qword count. The choice is remembered because it also decides
  // later whether a time is written.
  bool text_base = is_base_type_astring(call, n);
  if (text_base) {
    int error = 0;
    base_text = get_parameter_as_astring(call, &n, &error);
  } else if (!is_base_type_integer(call, n)) {
    // A parameter that is not there and one of the wrong type get different messages and codes.
    set_parameter_error(n, "%s", is_last_parameter(call, n) ? "expected int value" : "must be compatible integer (qword)");
    return is_last_parameter(call, n) ? SP_ERROR_MISSING : SP_ERROR_TYPE;
  } else {
    ticks = static_cast<uint64_t>(call->parameter[n++].integer_value);
  }
  int result = string_copied(call, &n, SHORT_LIMIT, &duration);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  iso_duration_pv_s parsed{};
  // The duration is parsed before the base is converted, so when both are bad the script hears
  // about the duration. The text goes in whole, without the sign handling of unsigned_duration.
  if ((result = date::iso_duration_to_structure(duration.c_str(), &parsed)) < 0) {
    set_last_error(result);
    set_last_error("Error cracking duration string.");
    return set_return_value(call, "");
  }
  SYSTEMTIME st{};
  if (text_base) {
    result = date::iso_string_to_date_time(base_text.c_str(), &st, nullptr);
    // A base such as a year alone gets month 1 and day 1, since date arithmetic needs a real day.
    // The year is not filled in.
    if (result >= 0 && st.wMonth == 0) st.wMonth = 1;
    if (result >= 0 && st.wDay == 0) st.wDay = 1;
  } else {
    FILETIME ft{};
    date::qword_to_file_time(ticks, &ft);
    result = date::filetime_to_systemtime(&ft, &st) < 0 ? static_cast<int>(ERROR_SOFT | 87) : 0;
  }
  if (result < 0) {
    set_last_error(result);
    set_last_error("Error converting base date string.");
    return set_return_value(call, "");
  }
  // The base is changed in place; the direction comes from the function the script called.
  result = direction > 0 ? date::add_date_and_iso_duration(&st, &parsed)
                         : date::subtract_iso_duration_from_date(&st, &parsed);
  if (result < 0) {
    set_last_error(result);
    set_last_error("Error performing date math.");
    return set_return_value(call, "");
  }
  char out[64] = "";
  date::date_to_string(st, out, date::DS_ISO_8601);
  // An amount of -1 means the duration did not name that part, so even "PT0H" counts as timed.
  // With a text base, a capital T in it keeps the time as well. A qword base moved by "P1D" is
  // written as a date only.
  bool timed = parsed.amount[DURATION_HOURS] != -1 || parsed.amount[DURATION_MINUTES] != -1 ||
               parsed.amount[DURATION_SECONDS] != -1 || (text_base && base_text.find('T') != std::string::npos);
  std::string written(out);
  // Cuts before the T: "2024-03-01T00:00:00" becomes "2024-03-01". Without a T, find gives npos
  // and the whole text stays.
  if (!timed) written = written.substr(0, written.find('T'));
  return set_return_text(call, written);
}

int script::add_duration(sp_call_s* call) { return duration_answer(call, 1); }
int script::subtract_duration(sp_call_s* call) { return duration_answer(call, -1); }

int script::duration_to_components(sp_call_s* call) {
  int n = 0;
  std::string text;
  int result = string_copied(call, &n, DURATION_LIMIT, &text);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  bool negative = false;
  std::string body = unsigned_duration(text, &negative);
  iso_duration_pv_s parsed{};
  if ((result = date::iso_duration_to_structure(body.c_str(), &parsed)) < 0) {
    set_last_error(result);
    return set_empty_cluster(call);
  }
  // Indexed by the same i as parsed.amount, so the order must follow the DURATION_ constants.
  static const char* const names[] = {"Years", "Months", "Weeks", "Days", "Hours", "Minutes", "Seconds"};
  if (negative && (result = set_return_cluster_pair(call, "Negative", 1)) < 0) return result;
  // Parts the duration did not name, marked -1, are left out; a part named with 0 is still
  // written.
  for (int i = 0; i < DURATION_AMOUNTS; ++i)
    if (parsed.amount[i] != -1 &&
        (result = set_return_cluster_pair(call, names[i], static_cast<int>(date::detail::hundredths(parsed.amount[i])))) < 0)
      return result;
  // No pair written means no cluster exists yet, so an empty one is set to keep the type of the
  // answer the same.
  return call->result.cluster_index == 0 ? set_empty_cluster(call) : 0;
}

int script::duration_to_time_components(sp_call_s* call) {
  int n = 0, no_months = 1;
  std::string text;
  int result = string_copied(call, &n, DURATION_LIMIT, &text);
  if (result < 0) return result;
  if ((result = get_optional_parameter(call, &n, &no_months)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  bool negative = false;
  std::string body = unsigned_duration(text, &negative);
  SYSTEMTIME st{};
  if ((result = date::iso_duration_to_date_time(body.c_str(), &st, 1, no_months)) < 0) {
    set_last_error(result);
    return set_empty_cluster(call);
  }
  const struct {
    const char* name;
    int value;
  } fields[] = {{"Year", st.wYear}, {"Month", st.wMonth},   {"DayOfWeek", st.wDayOfWeek}, {"Day", st.wDay},
                {"Hour", st.wHour}, {"Minute", st.wMinute}, {"Second", st.wSecond},       {"Milliseconds", st.wMilliseconds}};
  if (negative && (result = set_return_cluster_pair(call, "Negative", 1)) < 0) return result;
  // Fields of 0 are left out, unlike in get_date_time_components, so a script must take a missing
  // name as 0.
  for (const auto& f : fields)
    if (f.value != 0 && (result = set_return_cluster_pair(call, f.name, f.value)) < 0) return result;
  return call->result.cluster_index == 0 ? set_empty_cluster(call) : 0;
}

int script::duration_to_days(sp_call_s* call) {
  int n = 0;
  std::string text;
  int result = string_copied(call, &n, DURATION_LIMIT, &text);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  bool negative = false;
  std::string body = unsigned_duration(text, &negative);
  iso_duration_pv_s parsed{};
  if ((result = date::iso_duration_to_structure(body.c_str(), &parsed)) < 0) {
    set_last_error(result);
    // Also the answer for a duration of no length, so only the last error shows that the text was
    // bad.
    return set_return_value(call, 0.0);
  }
  // The amounts are counted in hundredths, which lets fractions through: 150 hundredths of a day
  // are 1.5 days.
  auto part = [&](int i) { return static_cast<double>(date::detail::hundredths(parsed.amount[i])) / 100.0; };
  // Fixed lengths stand in for the calendar: 365 days a year and 30 a month. "P1Y2M3D" gives 365 +
  // 60 + 3 = 428, and "PT12H" gives 0.5.
  double days = part(DURATION_YEARS) * 365 + part(DURATION_MONTHS) * 30 + part(DURATION_WEEKS) * 7 +
                part(DURATION_DAYS) + part(DURATION_HOURS) / 24 + part(DURATION_MINUTES) / 1440 +
                part(DURATION_SECONDS) / 86400;
  if (parsed.amount[DURATION_HOURS] != -1 || parsed.amount[DURATION_MINUTES] != -1 ||
      parsed.amount[DURATION_SECONDS] != -1) {
    // A notice and not a failure: the code is positive and the hours, minutes and seconds are
    // already part of the returned value.
    set_last_error(1);
    set_last_error("Contained Time Components");
  }
  return set_return_value(call, negative ? -days : days);
}

int script::string_to_duration(sp_call_s* call) {
  int n = 0;
  std::string text;
  int result = string_copied(call, &n, SHORT_LIMIT, &text);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  char out[128] = "";
  // An empty text is turned down here as ERROR_SYNTAX and never reaches the word parser.
  result = text.empty() ? ERROR_SYNTAX : date::words_to_iso_duration(text.c_str(), out);
  if (result < 0) {
    return sl_strings::empty_text_with_error(*this, call, result);
  }
  return set_return_value(call, out);
}

int script::seconds_to_time(sp_call_s* call) {
  int n = 0, seconds = 0;
  int result = get_parameter(call, &n, &seconds);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  // Widened before the minus, because -2147483648 has no positive counterpart in an int.
  int64_t magnitude = seconds < 0 ? -int64_t{seconds} : seconds;
  char out[40];
  const char* sign = seconds < 0 ? "-" : "";
  // Hours appear only from 3600 on and are not limited to a day. The leading number is not padded,
  // the rest has two digits: 59 gives "0:59", -75 gives "-1:15" and 3725 gives "1:02:05". The
  // longest answer, "-596523:14:08", is far below the buffer's 40 bytes.
  if (magnitude >= 3600)
    std::snprintf(out, sizeof out, "%s%lld:%02lld:%02lld", sign, static_cast<long long>(magnitude / 3600),
                  static_cast<long long>(magnitude / 60 % 60), static_cast<long long>(magnitude % 60));
  else
    std::snprintf(out, sizeof out, "%s%lld:%02lld", sign, static_cast<long long>(magnitude / 60),
                  static_cast<long long>(magnitude % 60));
  return set_return_value(call, out);
}

// ---- Durations from their components ----

namespace {

// The position of a key is the index into the amount arrays, so the order must follow the
// DURATION_ constants. Keys are compared exactly, in lower case.
constexpr const char* COMPONENT_KEYS[] = {"years", "months", "weeks", "days", "hours", "minutes", "seconds"};

int component_index(const char* key) {
  for (int i = 0; i < DURATION_AMOUNTS; ++i)
    if (std::strcmp(key, COMPONENT_KEYS[i]) == 0) return i;
  // The sign gets the index just past the last amount. Callers must test for it before they use
  // the index on an amount array.
  return std::strcmp(key, "sign") == 0 ? DURATION_AMOUNTS : -1;
}

}  // namespace

int script::duration_to_string(sp_call_s* call) {
  int axes = 0;
  // The keys can be read only through the variable's pool, so a plain value will not do.
  if (!(call->parameter[0].kind & SP_KIND_VARIABLE) || call->parameter[0].pool == nullptr) {
    set_parameter_error(0, "expected variable");
    return SP_ERROR_MISSING;
  }
  if (!is_parameter_array(call, 0, &axes) || axes != 1) {
    set_parameter_error(0, "array must be single axis list");
    return SP_ERROR_TYPE;
  }
  // The element type of the array, 0 for text, 1 for int and 2 for float, decides which of the
  // three structures below is filled and written.
  int kind = is_base_type_astring_array(call, 1, 0) ? 0 : is_base_type_integer_array(call, 1, 0) ? 1
             : is_base_type_float_array(call, 1, 0) ? 2 : -1;
  if (kind < 0) {
    set_parameter_error(0, "array must be string, int or float type");
    return SP_ERROR_TYPE;
  }
  int n = 1;
  std::string zero;
  if (!is_last_parameter(call, n)) {
    int result = string_copied(call, &n, 15, &zero);
    if (result < 0) return result;
  }
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  variable_pool* pool = call->parameter[0].pool;
  int entry = call->parameter[0].variable_index;
  // Only the structure that matches kind gets amounts, but all three get the optional second
  // parameter as their alternative, which saves a branch here.
  iso_duration_s texts{};
  iso_duration_int_s ints{};
  iso_duration_float_s floats{};
  std::snprintf(texts.alternative, sizeof texts.alternative, "%s", zero.c_str());
  std::snprintf(ints.alternative, sizeof ints.alternative, "%s", zero.c_str());
  std::snprintf(floats.alternative, sizeof floats.alternative, "%s", zero.c_str());
  int used = pool->get_array_used_elements(entry, 0);
  for (int i = 0; i < used; ++i) {
    char key[VP_KEY_SIZE] = "";
    // One unnamed or unknown key ends the whole call with "" and a message, so a script never gets
    // a duration with parts silently missing.
    if (pool->array_key_get_name(entry, 0, i, key) < 0 || key[0] == 0) {
      set_last_error(ERROR_PARAMETER);
      set_last_error("Non-keyed field at position %d", i);
      return set_return_value(call, "");
    }
    int at = component_index(key);
    if (at < 0) {
      set_last_error(ERROR_PARAMETER);
      set_last_error("Invalid key name '%s'", key);
      return set_return_value(call, "");
    }
    if (kind == 0) {
      const char* value = get_array_parameter_as_astring(call, 0, i, -1, -1);
      // A null element becomes "", as a std::string must not be built from a null pointer.
      std::string text(value ? value : "");
      // For a text only a leading minus counts as a sign. In an int array, the sign is any
      // negative number.
      if (at == DURATION_AMOUNTS)
        std::snprintf(texts.sign, sizeof texts.sign, "%s", text.substr(0, 1) == "-" ? "-" : "");
      else
        std::snprintf(texts.amount[at], sizeof texts.amount[at], "%s", text.substr(0, 11).c_str());
    } else if (kind == 1) {
      int64_t value = 0;
      get_array_parameter(call, 0, &value, i, -1, -1);
      if (at == DURATION_AMOUNTS)
        std::snprintf(ints.sign, sizeof ints.sign, "%s", value < 0 ? "-" : "");
      else
        ints.amount[at] = static_cast<uint32_t>(value);
    } else if (at < DURATION_AMOUNTS) {
      // Only real amounts come this far, so the index stays inside floats.amount. A sign key in a
      // float array is accepted and passed over.
      double value = 0;
      get_array_parameter(call, 0, &value, i, -1, -1);
      floats.amount[at] = static_cast<float>(value);
    }
  }
  char out[128] = "";
  result = kind == 0 ? date::duration_to_iso_string(&texts, out)
           : kind == 1 ? date::duration_to_iso_string(&ints, out) : date::duration_to_iso_string(&floats, out);
  // ERROR_EOD returns "" without touching the last error; other failures return "" and set it.
  if (result < 0 && result != ERROR_EOD) set_last_error(result);
  return set_return_value(call, result < 0 ? "" : out);
}
