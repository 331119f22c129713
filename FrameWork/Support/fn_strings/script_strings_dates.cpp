// Date functions of group 4: FILETIME counts to and from texts, calendar
// fields, day arithmetic, Unix times and spreadsheet serial dates.
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_strings/script_strings.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_call_table.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/date_text.h"
#include "Platform/win_error.h"

namespace {

// A flag beside the date:: format codes. format_date accepts it alone and then adds ISO 8601 to
// it.
constexpr int DS_AS_UTC = 0x100;
constexpr int DATE_TEXT_LIMIT = 255;   // 256-byte buffers
constexpr int SHORT_TEXT_LIMIT = 127;  // 128-byte buffers
constexpr int DATE_TEXT = 512;         // room for any written date
constexpr int PARSE_ISO = 2;

// A year alone, or a time alone, made a whole date: month and day 1, and
// 1601-01-01 when no date was given at all.
void complete_fields(SYSTEMTIME* st) {
  // This test must stay first: once the next two lines have filled month and day it could no
  // longer tell that no date was given. A year of 0 with a month or day present is left as it is.
  if (st->wYear == 0 && st->wMonth == 0 && st->wDay == 0) st->wYear = 1601;
  if (st->wMonth == 0) st->wMonth = 1;
  if (st->wDay == 0) st->wDay = 1;
}

// Gives exactly 0 or a negative code, which lets callers test for == 0. On failure *ticks is not
// touched.
int fields_to_ticks(const SYSTEMTIME& st, uint64_t* ticks) {
  FILETIME ft{};
  int result = date::systemtime_to_filetime(&st, &ft);
  if (result < 0) return result;
  *ticks = date::file_time_to_qword(ft);
  return 0;
}

// Passes on the converter's own result, so callers test for a negative value here.
int ticks_to_fields(uint64_t ticks, SYSTEMTIME* st) {
  FILETIME ft{};
  date::qword_to_file_time(ticks, &ft);
  return date::filetime_to_systemtime(&ft, st);
}

// ISO 8601 text to ticks, the fields completed.
int iso_ticks(const std::string& text, uint64_t* ticks) {
  SYSTEMTIME st{};
  int result = date::iso_string_to_date_time(text.c_str(), &st, nullptr);
  if (result < 0) return result;
  // The fields must be completed before the count is made, since a month or day of 0 is no
  // calendar date. A text that gives just the year 2024 counts as 2024-01-01.
  complete_fields(&st);
  return fields_to_ticks(st, ticks);
}

}  // namespace

// A date parameter: a qword count, or (when `text_limit` is not 0) an ANSI
// date text of at most that many characters.
int script::date_argument(sp_call_s* call, int* n, int text_limit, uint64_t* ticks, std::string* text) {
  // The result tells callers where to look: 1 means the date is in *text, still unread, 0 means
  // *ticks holds it, and a negative value is a parameter error. *n moves past the parameter on
  // success.
  text->clear();
  if (text_limit > 0 && is_base_type_astring(call, *n)) {
    int result = string_copied(call, n, text_limit, text);
    return result < 0 ? result : 1;
  }
  // Date values are taken straight from the parameter; other types go through the FILETIME
  // conversion at the end.
  if (get_parameter_base_type(call, *n) == VP_BASE_DATE) {
    *ticks = call->parameter[(*n)++].date_value;
    return 0;
  }
  // Wide text is refused by name here, so the script gets a message about the type it passed.
  if (is_base_type_wstring(call, *n)) {
    set_parameter_error(*n, "must be compatible ANSI string");
    return SP_ERROR_TYPE;
  }
  FILETIME ft{};
  int result = get_parameter(call, n, &ft);
  if (result < 0) return result;
  *ticks = date::file_time_to_qword(ft);
  return 0;
}

// ---- Day arithmetic ----

// AddDays and SubtractDays: the ISO text moved by whole days.
int script::move_days(sp_call_s* call, int sign) {
  int n = 0, days = 0;
  std::string text;
  int result = string_copied(call, &n, DATE_TEXT_LIMIT, &text);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &days)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  uint64_t ticks = 0;
  if ((result = iso_ticks(text, &ticks)) < 0) {
    return sl_strings::empty_text_with_error(*this, call, result);
  }
  // The days are widened to 64 bits before the multiplication, since a day in 100 ns ticks is
  // 864,000,000,000 and does not fit an int. The sum is signed so that a move to before 1601 shows
  // as a negative number.
  int64_t moved = static_cast<int64_t>(ticks) + sign * int64_t{days} * static_cast<int64_t>(date::ticks_per_day);
  if (moved >= 0) ticks = static_cast<uint64_t>(moved);  // before 1601 the date stays
  SYSTEMTIME st{};
  if ((result = ticks_to_fields(ticks, &st)) < 0) {
    return sl_strings::empty_text_with_error(*this, call, result);
  }
  std::string out = sl_strings::written_date(st, date::DS_ISO_8601);
  // The answer keeps the form of the question: a time is written only when the input had one. The
  // search looks at the input from index 2 on, in either case, while the cut below looks for the
  // capital T of the written text. So "2024-02-28" and 2 days give "2024-03-01".
  size_t t = text.find_first_of("Tt", 2);
  if (t == std::string::npos) out = out.substr(0, out.find('T'));
  return set_return_text(call, out);
}

int script::add_days(sp_call_s* call) { return move_days(call, 1); }
int script::subtract_days(sp_call_s* call) { return move_days(call, -1); }

int script::subtract_dates(sp_call_s* call) {
  int n = 0;
  std::string first, second;
  int result = string_copied(call, &n, DATE_TEXT_LIMIT, &first);
  if (result < 0) return result;
  if ((result = string_copied(call, &n, DATE_TEXT_LIMIT, &second)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  uint64_t a = 0, b = 0;
  if ((result = iso_ticks(first, &a)) < 0) {
    // Bit 1 marks the first text as the bad one, bit 2 the second. The code is both the last error
    // and the returned value, so a script must look at the last error to tell it from a day count.
    set_last_error(result | 1);
    return set_return_value(call, result | 1);
  }
  if ((result = iso_ticks(second, &b)) < 0) {
    set_last_error(result | 2);
    return set_return_value(call, result | 2);
  }
  // Both counts are made signed first, so a later second date gives a negative number. The
  // division cuts toward zero: 36 hours apart is 1 day, or -1 the other way round.
  int64_t days = (static_cast<int64_t>(a) - static_cast<int64_t>(b)) / static_cast<int64_t>(date::ticks_per_day);
  return set_return_value(call, static_cast<int>(days));
}

// ---- Unix times ----

// Dates before 1970 give negative seconds; counts past 32 bits wrap.
int script::date_to_unix(sp_call_s* call) {
  int n = 0;
  std::string unused;
  uint64_t ticks = 0;
  // The limit of 0 switches off the text branch of date_argument, which is why the string is only
  // a placeholder.
  int result = date_argument(call, &n, 0, &ticks, &unused);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  // Signed before the subtraction, as an unsigned difference would wrap for dates before 1970.
  // Parts of a second are cut toward zero, so half a second before 1970 gives 0.
  int64_t seconds = (static_cast<int64_t>(ticks) - static_cast<int64_t>(date::unix_epoch_ticks)) /
                    static_cast<int64_t>(date::ticks_per_second);
  // The first moment past the signed range, 2038-01-19 03:14:08, is 2147483648 seconds and comes
  // back as -2147483648.
  return set_return_value(call, static_cast<int>(static_cast<uint32_t>(seconds)));
}

int script::unix_to_date(sp_call_s* call) {
  int n = 0, seconds = 0;
  int result = get_parameter(call, &n, &seconds);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  // The product is made in 64 bits because an int would overflow after 214 seconds. A negative
  // product wraps when it turns unsigned, and the unsigned sum wraps back, so -1 gives one second
  // before the epoch.
  uint64_t ticks = date::unix_epoch_ticks + static_cast<uint64_t>(int64_t{seconds} * 10000000);
  return set_return_value(call, ticks);
}

// ---- Texts and fields ----

int script::string_to_date(sp_call_s* call) {
  int n = 0, mode = PARSE_ISO;
  std::string text;
  int result = string_copied(call, &n, SHORT_TEXT_LIMIT, &text);
  if (result < 0) return result;
  if ((result = get_optional_parameter(call, &n, &mode)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  SYSTEMTIME st{};
  result = date::string_to_date(text.c_str(), &st, mode, nullptr);
  // A text that cannot be read returns the count 0 with the parser's code as the last error. As 0
  // is itself the count of 1601-01-01, the last error is what tells the two apart.
  if (result < 0) {
    set_last_error(result);
    return set_return_value(call, uint64_t{0});
  }
  complete_fields(&st);
  uint64_t ticks = 0;
  // Text can parse and still have no FILETIME, so this second test is needed after the fields are
  // completed.
  if (fields_to_ticks(st, &ticks) < 0) {
    set_last_error(static_cast<int>(ERROR_SOFT | win_error::invalid_parameter));
    set_last_error("Error in translation to filetime");
    return set_return_value(call, uint64_t{0});
  }
  return set_return_value(call, ticks);
}

// The fields of a date parameter (qword, or text read with an optional
// mode): a parameter error, or 0 with the work's code in *failure.
int script::date_fields_argument(sp_call_s* call, SYSTEMTIME* st, int* failure) {
  int n = 0, mode = PARSE_ISO;
  std::string text;
  uint64_t ticks = 0;
  *failure = 0;
  int kind = date_argument(call, &n, DATE_TEXT_LIMIT, &ticks, &text);
  if (kind < 0) return kind;
  // The mode belongs to texts only. After a qword date, a second parameter is left unread and the
  // check below refuses it.
  if (kind == 1 && !is_last_parameter(call, n)) {
    // Whatever is wrong with the mode, the caller gets SP_ERROR_EXTRA and not the code of
    // get_parameter.
    if (get_parameter(call, &n, &mode) < 0) return SP_ERROR_EXTRA;
  }
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (kind == 1) {
    *failure = date::string_to_date(text.c_str(), st, mode, nullptr);
    if (*failure >= 0) {
      complete_fields(st);
      // The day of the week comes from the count.
      uint64_t count = 0;
      // The fields go to a count and back, which fills in the day of the week from the date
      // itself. If the count cannot be made, the parsed fields stay and no failure is reported.
      if (fields_to_ticks(*st, &count) == 0) ticks_to_fields(count, st);
    }
  } else if (ticks_to_fields(ticks, st) < 0) {
    *failure = static_cast<int>(ERROR_SOFT | win_error::invalid_parameter);
  }
  if (*failure < 0) set_last_error(*failure);
  return 0;
}

int script::get_date_time_components(sp_call_s* call) {
  SYSTEMTIME st{};
  int failure = 0;
  int result = date_fields_argument(call, &st, &failure);
  if (result < 0) return result;
  // A date that could not be read still counts as a successful call with an empty cluster;
  // date_fields_argument has already set the last error.
  if (failure < 0) return set_empty_cluster(call);
  const struct {
    const char* name;
    int value;
  } pairs[] = {{"Year", st.wYear}, {"Month", st.wMonth},   {"DayOfWeek", st.wDayOfWeek},
               {"Day", st.wDay},   {"Hour", st.wHour},     {"Minute", st.wMinute},
               {"Second", st.wSecond}, {"Milliseconds", st.wMilliseconds}};
  // All eight fields are written, zeros included, in the order of the table.
  for (const auto& pair : pairs)
    if ((result = set_return_cluster_pair(call, pair.name, pair.value)) < 0) return result;
  return 0;
}

int script::get_day_of_week(sp_call_s* call) {
  SYSTEMTIME st{};
  int failure = 0;
  int result = date_fields_argument(call, &st, &failure);
  if (result < 0) return result;
  // One value carries either the day, 0 for Sunday to 6, or the failure code in its unsigned form.
  return set_return_value(call, static_cast<uint32_t>(failure < 0 ? failure : st.wDayOfWeek));
}

int script::format_date(sp_call_s* call) {
  int n = 0;
  std::string text, picture;
  uint64_t ticks = 0;
  int kind = date_argument(call, &n, DATE_TEXT_LIMIT, &ticks, &text);
  if (kind < 0) return kind;
  int code = date::DS_ISO_8601, result = 0;
  // The type of the second parameter decides its meaning: an ANSI text is a picture, anything else
  // is read as an optional number. This must be asked after date_argument has moved n past the
  // date.
  bool pictured = is_base_type_astring(call, n);
  if (pictured) {
    if ((result = string_copied(call, &n, DATE_TEXT_LIMIT, &picture)) < 0) return result;
  } else if ((result = get_optional_parameter(call, &n, &code)) < 0) {
    return result;
  }
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (code == DS_AS_UTC) code = date::DS_ISO_8601 | DS_AS_UTC;
  SYSTEMTIME st{};
  if (kind == 1) {
    // A text date is always read as ISO 8601 here; unlike date_fields_argument, this function
    // takes no reading mode.
    if ((result = date::iso_string_to_date_time(text.c_str(), &st, nullptr)) < 0) {
      return sl_strings::empty_text_with_error(*this, call, result);
    }
    complete_fields(&st);
    uint64_t count = 0;
    // The trip through the count sets the day of the week, which a picture or a format may need.
    if (fields_to_ticks(st, &count) == 0) ticks_to_fields(count, &st);
  } else if (ticks_to_fields(ticks, &st) < 0) {
    st = SYSTEMTIME{};  // a count the calendar cannot hold: the text of no date
  }
  char out[DATE_TEXT * 2] = "";
  if (pictured) {
    // The longest letter writes 32 characters: a picture of 255 fits.
    result = picture.size() * 32 < sizeof out ? date::date_to_string(st, picture.c_str(), out) : ERROR_OVERFLOW;
  } else {
    result = date::date_to_string(st, out, code);
  }
  // A failure sets the last error and the text is returned all the same; the buffer starts empty,
  // so it is "" unless something was written.
  if (result < 0) set_last_error(result);
  return set_return_value(call, out);
}

// ---- Spreadsheet serial dates ----

// The serial of the MS1900 and MS1904 functions: int, float or text.
int script::serial_date(sp_call_s* call, bool system_1904, std::string* text, uint64_t* ticks) {
  int n = 0;
  char out[64] = "";
  int failure = 0;
  *ticks = 0;
  // The three branches differ in the type of serial, and that type picks the overload of
  // ms1900_to_date or ms1904_to_date. Each fills both the text and the count, and the two callers
  // below return one of them.
  if (is_base_type_integer(call, n)) {
    int serial = 0;
    int result = get_parameter(call, &n, &serial);
    if (result < 0) {
      // Replaces the message of the failed read, because a script may pass any of three types
      // here.
      set_parameter_error(0, "parameter must be float, string or int");
      return result;
    }
    if ((result = check_last_parameter(call, n)) < 0) return result;
    failure = system_1904 ? date::ms1904_to_date(serial, out, ticks) : date::ms1900_to_date(serial, out, ticks);
  } else if (is_base_type_float(call, n)) {
    double serial = call->parameter[n++].float_value;
    int result = check_last_parameter(call, n);
    if (result < 0) return result;
    failure = system_1904 ? date::ms1904_to_date(serial, out, ticks) : date::ms1900_to_date(serial, out, ticks);
  } else {
    std::string serial;
    int result = string_copied(call, &n, DATE_TEXT_LIMIT, &serial);
    if (result < 0) {
      set_parameter_error(0, "parameter must be float, string or int");
      return result;
    }
    if ((result = check_last_parameter(call, n)) < 0) return result;
    failure = system_1904 ? date::ms1904_to_date(serial.c_str(), out, ticks)
                          : date::ms1900_to_date(serial.c_str(), out, ticks);
  }
  *text = out;
  // A serial that cannot be converted is no parameter error: the call goes on with what the
  // conversion left in the text and the count.
  if (failure < 0) set_last_error(failure);
  return 0;
}

int script::serial_to_date(sp_call_s* call, bool system_1904) {
  std::string text;
  uint64_t ticks = 0;
  int result = serial_date(call, system_1904, &text, &ticks);
  if (result < 0) return result;
  // The last error carries the written date beside the returned count. It goes through "%s" so
  // that a percent sign in it is not taken as a format.
  set_last_error("%s", text.c_str());
  return set_return_value(call, ticks);
}

int script::serial_to_string(sp_call_s* call, bool system_1904) {
  std::string text;
  uint64_t ticks = 0;
  int result = serial_date(call, system_1904, &text, &ticks);
  if (result < 0) return result;
  return set_return_text(call, text);
}

// The flag picks the date system, 1900 or 1904; everything else is shared.
int script::ms_1900_to_date(sp_call_s* call) { return serial_to_date(call, false); }
int script::ms_1900_to_string(sp_call_s* call) { return serial_to_string(call, false); }
int script::ms_1904_to_date(sp_call_s* call) { return serial_to_date(call, true); }
int script::ms_1904_to_string(sp_call_s* call) { return serial_to_string(call, true); }

std::string sl_strings::written_date(const SYSTEMTIME& st, int code) {
  // Starts empty because the writer's result is not looked at: if it writes nothing, the caller
  // gets "".
  char out[DATE_TEXT] = "";
  date::date_to_string(st, out, code);
  return out;
}
