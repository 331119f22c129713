// Percent-code formatting, fixed text forms (RSS, compact digits), elapsed
// times, month and day names by ordinal, and the relative form for lists.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_format_detail.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/core/result_codes.h"

namespace date {
namespace {

// Modifiers of the percent codes, in force until a number or name is written.
struct modifiers {
  // Pads numbers to two digits with a zero; for %N and %W it selects the short name instead.
  bool zero = false;
  // Pads numbers to two places with a blank; when zero is set as well, neither padding applies.
  bool space = false;
};

// One percent code at *text into the output; true when it consumed its
// modifiers.
bool write_code(char code, const SYSTEMTIME& st, modifiers* mods, char* output, int* length) {
  // Returning true makes format_date reset the modifiers, so they apply to one number or name
  // only.
  auto number = [&](int value) {
    *length = format_date_append(output, value, mods->zero, mods->space);
    return true;
  };
  auto words = [&](const char* text) {
    std::strcpy(output + *length, text);
    *length += static_cast<int>(std::strlen(text));
    return true;
  };
  char digits[16];
  switch (code) {
    case 'D': return number(st.wDay);
    case 'M': return number(st.wMonth);
    case 'H': return number(st.wHour);
    case 'h': return number(st.wHour > 12 ? st.wHour - 12 : st.wHour);
    case 'm': return number(st.wMinute);
    case 'Y':
      std::snprintf(digits, sizeof digits, "%d", st.wYear);
      return words(digits);
    case 'y':
      std::snprintf(digits, sizeof digits, "%d", st.wYear < 2000 ? st.wYear - 1900 : st.wYear - 2000);
      return words(digits);
    case 'N': return words(mods->zero ? detail::short_month_name(st.wMonth) : detail::full_month_name(st.wMonth));
    case 'W': return words(mods->zero ? detail::short_day_name(st.wDayOfWeek) : detail::full_day_name(st.wDayOfWeek));
    case 'A':
      words(st.wHour < 12 ? "AM" : "PM");
      // False leaves the modifiers standing for a later code, as AM or PM does not use them.
      return false;
    case 'S': mods->space = true; return false;
    case 'Z': mods->zero = true; return false;
    // An unknown code writes its own letter, which is how "%%" gives "%".
    default:
      output[(*length)++] = code;
      output[*length] = 0;
      return false;
  }
}

void append_unit(std::string* text, int count, const char* unit) {
  if (!text->empty()) *text += ", ";
  char part[48];
  // The plural form adds the "s" itself: 1 gives "1 hour", 3 gives "3 hours".
  std::snprintf(part, sizeof part, count == 1 ? "%d %s" : "%d %ss", count, unit);
  *text += part;
}

}  // namespace

int format_date_append(char* text, int value, int zero, int space) {
  if (!text) return ERROR_PARAMETER;
  size_t length = std::strlen(text);
  // For 7: "07" with zero, " 7" with space, and "7" with both or neither.
  const char* form = (zero && !space) ? "%02d" : (space && !zero) ? "%2d" : "%d";
  std::sprintf(text + length, form, value);
  // The length of the whole text, not of the part added; write_code stores it as its new end
  // position.
  return static_cast<int>(std::strlen(text));
}

int format_date(const char* picture, char* output, const SYSTEMTIME* st) {
  if (!output) return ERROR_PARAMETER;
  SYSTEMTIME now;
  if (!st) {
    wapi_get_local_time(&now, 0);
    st = &now;
  }
  int length = 0;
  output[0] = 0;
  modifiers mods;
  for (const char* p = picture ? picture : ""; *p; ++p) {
    if (*p != '%') {
      output[length++] = *p;
      output[length] = 0;
      continue;
    }
    if (!p[1]) break;  // a lone '%' at the end writes nothing
    // Stepping p here consumes the code letter. On 5 March "%Z%D/%M" gives "05/3": %Z holds until
    // %D is written, then the reset leaves %M unpadded.
    if (write_code(*++p, *st, &mods, output, &length)) mods = modifiers{};
  }
  return length;
}

int date_to_rss(const SYSTEMTIME* st, char* output) {
  if (!st || !output) return ERROR_PARAMETER;
  // "GMT" is fixed text and no field is converted, so the record must already hold UTC. The day
  // name comes from wDayOfWeek, which must match the date.
  std::sprintf(output, "%s, %02d %s %04d %02d:%02d:%02d GMT", detail::short_day_name(st->wDayOfWeek), st->wDay,
               detail::short_month_name(st->wMonth), st->wYear, st->wHour, st->wMinute, st->wSecond);
  return 0;
}

int date_to_compact_string(const SYSTEMTIME* st, char* output) {
  if (!st || !output) return ERROR_PARAMETER;
  // Fixed widths give 14 digits for years up to 9999, so the texts sort in time order.
  std::sprintf(output, "%04d%02d%02d%02d%02d%02d", st->wYear, st->wMonth, st->wDay, st->wHour, st->wMinute,
               st->wSecond);
  return 0;
}

int seconds_to_time(int seconds, char* output) {
  if (!output) return ERROR_PARAMETER;
  // Widened first because the lowest int has no positive counterpart in an int.
  long long magnitude = std::llabs(static_cast<long long>(seconds));
  const char* sign = seconds < 0 ? "-" : "";
  // 3725 seconds give 1, 2 and 5, written "1:02:05"; -75 gives "-1:15".
  long long hours = magnitude / 3600, minutes = magnitude / 60 % 60, rest = magnitude % 60;
  if (hours) std::sprintf(output, "%s%lld:%02lld:%02lld", sign, hours, minutes, rest);
  else std::sprintf(output, "%s%lld:%02lld", sign, minutes, rest);
  return 0;
}

// The division drops part seconds toward zero, so 1999 ms is written as "0:01".
int ms_to_time(int ms, char* output) { return seconds_to_time(ms / 1000, output); }

int ms_to_minutes(int ms, char* output, int mode) {
  if (!output) return ERROR_PARAMETER;
  int hours = ms / 3600000;
  int minutes = ms / 60000 - 60 * hours;
  // Total seconds less those in whole minutes: 3725000 ms gives 3725 - 3720 = 5.
  int seconds = ms / 1000 - 60 * (ms / 60000);
  std::string text;
  if (hours) append_unit(&text, hours, "hour");
  if (minutes) append_unit(&text, minutes, "minute");
  // Seconds appear only below one minute, so 3725000 ms reads "1 hour, 2 minutes". Zero ms leaves
  // the text empty unless mode is 1.
  if (seconds && !hours && !minutes) append_unit(&text, seconds, "second");
  if (mode == 1 && !hours && !minutes) text = "Less than 1 minute";
  std::memcpy(output, text.c_str(), text.size() + 1);
  return 0;
}

int month_ordinal_to_string(int month, char* output, int short_name) {
  if (!output) return ERROR_PARAMETER;
  *output = 0;
  if (month < 1 || month > 12) return ERROR_RANGE;
  std::strcpy(output, short_name ? short_month_names[month] : month_names[month]);
  return 0;
}

int day_of_week_ordinal_to_string(int day, char* output, int short_name) {
  if (!output) return ERROR_PARAMETER;
  *output = 0;
  if (day < 1 || day > 7) return ERROR_RANGE;
  // Days count from 1 for Sunday here, unlike wDayOfWeek, which starts at 0; hence the shift by
  // one.
  std::strcpy(output, short_name ? short_day_names[day - 1] : day_names[day - 1]);
  return 0;
}

// Today: the time; this week: the time and day; else the date as well.
int date_to_short_by_current(const SYSTEMTIME* st, char* output) {
  if (!st || !output) return ERROR_PARAMETER;
  SYSTEMTIME now;
  wapi_get_local_time(&now, 0);
  int days = 0;
  subtract_dates(&now, st, &days);
  // Dropping the sign gives future dates the same forms as past ones.
  days = days < 0 ? -days : days;
  // The year is compared only beyond six days, so a date three days back across New Year still
  // gets the weekday form.
  const char* picture = days == 0 ? "h:i a"
                        : days <= 6 ? "h:i a \\o\\n D"
                        : now.wYear == st->wYear ? "h:i a \\o\\n M d"
                                                 : "h:i a \\o\\n M d y";
  return date_to_string(*st, picture, output);
}

}  // namespace date
