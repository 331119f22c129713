// Dates and times written by layout flags: a date layout, a time layout, a
// separator, the way the two are joined, and a letter case.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_format_detail.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_case.h"

namespace date {

namespace detail {

const char* full_month_name(int month) {
  if (month >= 0 && month <= 12) return month_names[month];
  return "Error";
}

const char* short_month_name(int month) {
  if (month >= 0 && month <= 12) return short_month_names[month];
  return "Err";
}

const char* full_day_name(int day) {
  if (day >= 0 && day <= 6) return day_names[day];
  return day == 7 ? "" : "Error";
}

const char* short_day_name(int day) { return day >= 0 && day <= 6 ? short_day_names[day] : "Err"; }

}  // namespace detail

namespace {

// Year less 1900 before 2000, less 2000 from then on (2105 gives 105).
int short_year(int year) { return year < 2000 ? year - 1900 : year - 2000; }

// Step 1: the date text by bits 0-3; comma is "," only for separator 3.
std::string date_text(const SYSTEMTIME& st, int layout, bool padded, const char* comma) {
  char text[128] = "";
  const int y = st.wYear, m = st.wMonth, d = st.wDay, yy = short_year(y);
  const char* mon = detail::short_month_name(m);
  switch (layout) {
    case 0: std::snprintf(text, sizeof text, padded ? "%02d/%02d/%02d" : "%d/%d/%d", m, d, yy); break;
    case 1: std::snprintf(text, sizeof text, padded ? "%02d/%02d/%d" : "%d/%d/%d", m, d, y); break;
    case 2: std::snprintf(text, sizeof text, padded ? "%02d/%02d/%02d" : "%d/%d/%d", d, m, yy); break;
    case 3: std::snprintf(text, sizeof text, padded ? "%02d/%02d/%d" : "%d/%d/%d", d, m, y); break;
    case 4: std::snprintf(text, sizeof text, padded ? "%s/%02d%s/%02d" : "%s/%d%s/%d", mon, d, comma, yy); break;
    case 5: std::snprintf(text, sizeof text, padded ? "%s/%02d%s/%d" : "%s/%d%s/%d", mon, d, comma, y); break;
    case 6: std::snprintf(text, sizeof text, padded ? "%02d/%s/%02d" : "%d/%s/%d", d, mon, yy); break;
    case 7: std::snprintf(text, sizeof text, padded ? "%02d/%s/%d" : "%d/%s/%d", d, mon, y); break;
    case 8: std::snprintf(text, sizeof text, padded ? "%04d/%02d/%02d" : "%d/%d/%d", y, m, d); break;
    case 9: std::snprintf(text, sizeof text, "%s. %d, %d", mon, d, y); break;
    case 10: std::snprintf(text, sizeof text, "%s %d, %d", detail::full_month_name(m), d, y); break;
    case 11:
      std::snprintf(text, sizeof text, "%s, %s %d, %d", detail::full_day_name(st.wDayOfWeek),
                    detail::full_month_name(m), d, y);
      break;
    default: break;
  }
  return text;
}

// Step 2: every "/" of the date text by the separator of bits 16-19.
void apply_separator(std::string* text, int separator) {
  char replacement = separator == 1 ? '-' : (separator == 2 || separator == 3) ? ' ' : separator == 4 ? '.' : '/';
  for (char& c : *text)
    if (c == '/') c = replacement;
}

// Noon is "12" PM and midnight 12 AM; afternoon hours lose 12.
std::string twelve_hour_text(int h, int m, int s, bool seconds, bool padded) {
  char hour[16] = "12";
  if (h != 12) std::snprintf(hour, sizeof hour, padded ? "%02d" : "%d", h > 12 ? h - 12 : (h == 0 ? 12 : h));
  const char* suffix = h >= 12 ? "PM" : "AM";
  char text[64];
  if (seconds) std::snprintf(text, sizeof text, "%s:%02d:%02d %s", hour, m, s, suffix);
  else std::snprintf(text, sizeof text, "%s:%02d %s", hour, m, suffix);
  return text;
}

// Step 3: the time text by bits 4-7.
std::string time_text(const SYSTEMTIME& st, int layout, bool padded) {
  char text[64] = "";
  const int h = st.wHour, m = st.wMinute, s = st.wSecond;
  if (layout == 0x10 || layout == 0x30) return twelve_hour_text(h, m, s, layout == 0x30, padded);
  switch (layout) {
    case 0x00: std::snprintf(text, sizeof text, padded ? "%02d:%02d" : "%d:%02d", h, m); break;
    case 0x20: std::snprintf(text, sizeof text, padded ? "%02d:%02d:%02d" : "%d:%02d:%02d", h, m, s); break;
    case 0x40: std::snprintf(text, sizeof text, padded ? "%02d%02d%02d" : "%2d%02d%02d", h, m, s); break;
    case 0x50: std::snprintf(text, sizeof text, "%02d:%02d", m, s); break;
    default: break;
  }
  return text;
}

// Step 4: the two joined by bits 24-27.
std::string join(const std::string& day, const std::string& time, int combination, bool zulu) {
  switch (combination) {
    case 0: return day;
    case 1: return time;
    case 2: return day + " " + time;
    case 3: return day + " at " + time;
    case 4: return time + " " + day;
    case 5: return day + "T" + time + (zulu ? "Z" : "");
    default: return std::string();
  }
}

// Step 5: the letter case of bits 28-29.
void apply_case(char* text, int letter_case) {
  if (letter_case == 1 || letter_case == 2) {
    for (char* p = text; *p; ++p) {
      if (letter_case == 1 && *p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p + 32);
      if (letter_case == 2 && *p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 32);
    }
  } else if (letter_case == 3) {
    xString::initial_caps(text);
    char* am = std::strstr(text, "Am");
    char* pm = std::strstr(text, "Pm");
    char* first = !am ? pm : (!pm ? am : (am < pm ? am : pm));
    if (first) first[1] = 'M';
  }
}

}  // namespace

int date_to_string(SYSTEMTIME st, char* output, int flags) {
  if (!output) return ERROR_PARAMETER;
  const uint32_t bits = static_cast<uint32_t>(flags);
  const bool padded = !(bits & 0x80000000u);
  const int separator = (bits >> 16) & 0xF;
  std::string day = date_text(st, bits & 0xF, padded, separator == 3 ? "," : "");
  apply_separator(&day, separator);
  std::string time = time_text(st, bits & 0xF0, padded);
  std::string joined = join(day, time, (bits >> 24) & 0xF, bits & 0x100);
  std::memcpy(output, joined.c_str(), joined.size() + 1);
  apply_case(output, (bits >> 28) & 0x3);
  return 0;
}

int date_to_string(char* output, int flags) {
  SYSTEMTIME st;
  if (flags & DATE_FLAG_UTC) wapi_get_system_time(&st);
  else wapi_get_local_time(&st, 0);
  return date_to_string(st, output, flags);
}

int file_time_to_string(FILETIME time, char* output, int flags) {
  if (!output) return ERROR_PARAMETER;
  SYSTEMTIME st;
  if (is_zero_file_time(time) || IsError(filetime_to_systemtime(&time, &st))) {
    std::strcpy(output, "(n/a)");
    return ERROR_SOFT;
  }
  if (!(flags & DATE_FLAG_UTC)) utc_to_local_time(&st, nullptr);
  return date_to_string(st, output, flags);
}

int unix_to_string(int seconds, char* output, int flags) {
  FILETIME ft;
  unix_to_filetime(seconds, &ft);
  return file_time_to_string(ft, output, flags);
}

}  // namespace date
