// The record operations of the date class offered on text dates: each text
// is parsed by the general parser, the record operation does the work, and
// results go back as text through pictures or layout flags.
#include <cstring>

#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/date_text.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/core/result_codes.h"

namespace date {

namespace {

// Four-digit year, month and day joined by "-", "T", hours, minutes and
// seconds joined by ":".
constexpr int ISO_LAYOUT = 0x5010028;

// Callers here treat a negative result as failure; a result of zero or more means the record was
// filled.
int parse(const char* text, SYSTEMTIME* st) { return string_to_date(text, st, 0, nullptr); }

// A parse that counts as a date: no bit set in the result's top byte.
bool parses_as_date(const char* text, SYSTEMTIME* st) {
  if (text == nullptr || text[0] == 0) return false;
  // Stricter than the sign test used elsewhere: a negative code has the top bit set and is
  // refused, and so is a positive code such as 0x01000000, which a test for below zero would
  // accept.
  return (static_cast<uint32_t>(parse(text, st)) & 0xFF000000u) == 0;
}

// Comparing ticks ignores the day-of-week field, which the conversion does not read.
int compare_to_tick(const SYSTEMTIME* a, const SYSTEMTIME* b) {
  FILETIME fa, fb;
  if (systemtime_to_filetime(a, &fa) < 0 || systemtime_to_filetime(b, &fb) < 0) return ERROR_CONDITION;
  return compare_file_times(fa, fb);
}

// Only the sign of direction matters. The text is overwritten after both the parse and the day
// step succeed, so a failure leaves it as it was.
int shift_days(char* text, int days, const char* picture, int direction) {
  if (text == nullptr) return ERROR_SYNTAX;
  SYSTEMTIME st;
  int result = parse(text, &st);
  if (result < 0) return result;
  result = direction > 0 ? add_days(&st, days) : subtract_days(&st, days);
  if (result < 0) return result;
  date_to_string(st, picture ? picture : "Y-m-d", text);
  return 0;
}

// Parses ISO 8601, converts with the record form and writes the result.
int convert_iso(char* text, char* output, int (*convert)(const SYSTEMTIME*, SYSTEMTIME*)) {
  SYSTEMTIME st;
  int result = iso_string_to_date_time(text, &st, nullptr);
  if (result < 0) return result;
  // A null second argument makes the record form write its result back into st, which is why st
  // must be a plain, writable local.
  result = convert(&st, nullptr);
  if (result < 0) return result;
  // No size is passed, so when the text is also the target it needs the full 20 bytes, even if the
  // text read was shorter.
  char* target = output ? output : text;
  if (target == nullptr) return ERROR_PARAMETER;
  date_to_string(st, target, ISO_LAYOUT);
  return 0;
}

// The record test is a template argument, so one body serves the four day tests. A text that does
// not parse gives 0, the same answer as a plain "no".
template <int (*Test)(const SYSTEMTIME*)>
int test_text(const char* text) {
  SYSTEMTIME st;
  if (text == nullptr || parse(text, &st) < 0) return 0;
  return Test(&st);
}

}  // namespace

int add_days(char* text, int days, const char* picture) { return shift_days(text, days, picture, 1); }

int subtract_days(char* text, int days, const char* picture) { return shift_days(text, days, picture, -1); }

int subtract_dates(const char* a, const char* b, int* days) {
  SYSTEMTIME sa, sb;
  int result = parse(a, &sa);
  if (result < 0) return result;
  if ((result = parse(b, &sb)) < 0) return result;
  int count = 0;
  // Record pointers select the record overload, so this is not a recursive call.
  subtract_dates(&sa, &sb, &count);
  if (days) *days = count;
  return 0;
}

int compare_dates(const char* a, const char* b) {
  SYSTEMTIME sa, sb;
  int result = parse(a, &sa);
  if (result < 0) return result;
  // The null test must come first, since strcmp may not be given a null pointer. The two words are
  // matched before the parser sees the text.
  if (b == nullptr || strcmp(b, "utc") == 0) {
    wapi_get_system_time(&sb);
  } else if (strcmp(b, "local") == 0) {
    // The 0 lets the time-zone override apply to "local".
    wapi_get_local_time(&sb, 0);
  } else if ((result = parse(b, &sb)) < 0) {
    return result;
  }
  return compare_to_tick(&sa, &sb);
}

int compare_dates_loose(const char* a, const char* b) {
  SYSTEMTIME sa, sb;
  bool date_a = parses_as_date(a, &sa);
  bool date_b = parses_as_date(b, &sb);
  if (date_a && date_b) return compare_to_tick(&sa, &sb);
  // Exactly one text is a date here, and the date is the greater: "abc" against "2024-01-05" gives
  // -1.
  if (date_a != date_b) return date_a ? 1 : -1;
  // A null text sorts as an empty one.
  int order = strcmp(a ? a : "", b ? b : "");  // strcmp compares as unsigned char
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int date_in_period(const char* start, const char* end, const char* day) {
  SYSTEMTIME s, e, d;
  // Nulls and unparsed texts answer 0 before the records are read, since they hold nothing until
  // parsed.
  if (start == nullptr || end == nullptr || day == nullptr) return 0;
  if (parse(start, &s) < 0 || parse(end, &e) < 0 || parse(day, &d) < 0) return 0;
  return date_in_period(&s, &e, &d);
}

// The template parameter's type picks the record overload of the name, not this text overload.
int is_business_day(const char* text) { return test_text<is_business_day>(text); }
int is_trading_day(const char* text) { return test_text<is_trading_day>(text); }
int is_federal_holiday(const char* text) { return test_text<is_federal_holiday>(text); }
int is_trading_holiday(const char* text) { return test_text<is_trading_holiday>(text); }

int utc_to_local_time(char* text, char* output) { return convert_iso(text, output, utc_to_local_time); }

int local_to_utc_time(char* text, char* output) { return convert_iso(text, output, local_to_utc_time); }

int date_to_short_by_current(const char* text, char* output) {
  if (output == nullptr) return ERROR_PARAMETER;
  SYSTEMTIME st;
  int result = text ? parse(text, &st) : ERROR_SYNTAX;
  if (result < 0) {
    // memmove allows output and text to be the same buffer or to overlap; the extra byte carries
    // the terminator.
    if (text) memmove(output, text, strlen(text) + 1);
    else output[0] = 0;
    return result;
  }
  return date_to_short_by_current(&st, output);
}

}  // namespace date
