// Dates and times written by date pictures: each letter of the picture
// stands for one element of the date or time; other characters are copied.
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_format_detail.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/strings/xstring_number_words.h"
#include "FrameWork/Support/core/result_codes.h"

namespace date {
namespace {

// Whole days from 1 January of the date's year at 00:00.
int day_of_year(const SYSTEMTIME& st) {
  SYSTEMTIME first{};
  first.wYear = st.wYear;
  first.wMonth = 1;
  first.wDay = 1;
  int days = 0;
  subtract_dates(&st, &first, &days);
  return days;
}

int twelve_hour(int hour) { return hour % 12 == 0 ? 12 : hour % 12; }

// The system zone's bias in force now, in minutes west of UTC (0 unknown).
int current_bias() {
  int bias = 0;
  get_time_zone_bias(&bias);
  return bias;
}

// "O" and "P": a bias of zero or more is written with '-', so UTC is "-0000".
void write_offset(char* out, const char* form_sign_hh_mm) {
  int bias = current_bias();
  int magnitude = bias < 0 ? -bias : bias;
  std::sprintf(out, form_sign_hh_mm, bias < 0 ? '+' : '-', magnitude / 60, magnitude % 60);
}

// Writes one letter's output at out (NUL-terminated); false when the
// letter has no meaning and is to be copied.
bool write_letter(char letter, const SYSTEMTIME& st, char* out) {
  *out = 0;
  switch (letter) {
    case 'd': std::sprintf(out, "%02d", st.wDay); return true;
    case 'j': std::sprintf(out, "%d", st.wDay); return true;
    case 'D': std::strcpy(out, detail::short_day_name(st.wDayOfWeek)); return true;
    case 'l': std::strcpy(out, detail::full_day_name(st.wDayOfWeek)); return true;
    case 'N': std::sprintf(out, "%d", st.wDayOfWeek == 0 ? 7 : st.wDayOfWeek); return true;
    case 'w': std::sprintf(out, "%d", st.wDayOfWeek); return true;
    case 'S': std::strcpy(out, xString::ordinal_suffix(st.wDay)); return true;
    case 'z': std::sprintf(out, "%d", day_of_year(st)); return true;
    case 'F': std::strcpy(out, detail::full_month_name(st.wMonth)); return true;
    case 'M': std::strcpy(out, detail::short_month_name(st.wMonth)); return true;
    case 'm': std::sprintf(out, "%02d", st.wMonth); return true;
    case 'n': std::sprintf(out, "%d", st.wMonth); return true;
    case 't': {
      int days = st.wMonth >= 1 && st.wMonth <= 12 ? month_length[st.wMonth - 1] : 30;
      if (st.wMonth == 2 && is_leap_year(st.wYear)) days = 29;
      std::sprintf(out, "%d", days);
      return true;
    }
    case 'L': std::strcpy(out, is_leap_year(st.wYear) ? "1" : "0"); return true;
    case 'Y':
    case 'o': std::sprintf(out, "%d", st.wYear); return true;
    case 'y': std::sprintf(out, "%02d", st.wYear % 100); return true;
    case 'a': std::strcpy(out, st.wHour < 12 ? "am" : "pm"); return true;
    case 'A': std::strcpy(out, st.wHour < 12 ? "AM" : "PM"); return true;
    case 'B':
      std::sprintf(out, "%03d",
                   static_cast<int>(st.wMilliseconds * 0.00001157 + st.wSecond * 0.01157 + st.wMinute * 0.6944 +
                                    st.wHour * 41.666));
      return true;
    case 'g': std::sprintf(out, "%d", twelve_hour(st.wHour)); return true;
    case 'h': std::sprintf(out, "%02d", twelve_hour(st.wHour)); return true;
    case 'G': std::sprintf(out, "%d", st.wHour); return true;
    case 'H': std::sprintf(out, "%02d", st.wHour); return true;
    case 'i': std::sprintf(out, "%02d", st.wMinute); return true;
    case 's': std::sprintf(out, "%02d", st.wSecond); return true;
    case 'u': std::sprintf(out, "%03d000", st.wMilliseconds); return true;
    case 'I': {
      TIME_ZONE_INFORMATION tzi;
      std::strcpy(out, get_time_zone_information(&tzi) == TIME_ZONE_ID_DAYLIGHT ? "1" : "0");
      return true;
    }
    case 'O': write_offset(out, "%c%02d%02d"); return true;
    case 'P': write_offset(out, "%c%02d:%02d"); return true;
    case 'Z': std::sprintf(out, "%d", current_bias() * 60); return true;
    case 'T':
    case 'W':
    case 'e': return true;
    default: return false;
  }
}

}  // namespace

int date_to_string(SYSTEMTIME st, const char* picture, char* output) {
  if (!output) return ERROR_PARAMETER;
  char* out = output;
  *out = 0;
  if (!picture) return 0;
  for (const char* p = picture; *p; ++p) {
    if (*p == '\\') {
      if (!p[1]) break;  // a backslash at the very end writes nothing
      *out++ = *++p;
      continue;
    }
    if (write_letter(*p, st, out)) out += std::strlen(out);
    else *out++ = *p;
  }
  *out = 0;
  return 0;
}

int date_to_string(const char* picture, char* output) {
  SYSTEMTIME st;
  wapi_get_local_time(&st, 0);
  return date_to_string(st, picture, output);
}

}  // namespace date
