// The date and time picker: a value (or none, with DTS_SHOWNONE), an
// allowed range, a display format with the Windows picture letters, keys
// that move the day or tick the box, and DTN_DATETIMECHANGE to the parent.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "Platform/win/controls_detail.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace win::detail {

namespace {

// A picker holds one SYSTEMTIME, a flag telling whether it counts, and an optional range, and it
// formats the text anew each time it is asked for. Messages from the application and key presses
// both pass through the same validity and range checks, but only key presses notify the parent.
// Stepping by a day converts the date to a day number and back, so month and year ends need no
// special case. Painting gets its text by sending the control WM_GETTEXT, so the screen and a
// caller see the same format.
const char* const month_names[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char* const day_names[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Century years are leap years only when divisible by 400: 2000 is one, 1900 is not.
bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
// The month must be 1 to 12, as it indexes the table directly.
int days_in_month(int year, int month) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leap(year) ? 29 : days[month - 1];
}

// Days since 1970-01-01 of a civil date, and back.
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
  // Counts years from March, so that a leap day falls at the end of the year. January and February
  // belong to the year before.
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year; the 153 / 5 step reproduces the 31 and 30 day pattern of the
  // months. For 1970-01-01 the month term is 10, giving (1530 + 2) / 5 = 306.
  unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // A 400-year era has 146097 days. For 1970-01-01, era is 4 and doe is 135080, so 584388 + 135080
  // - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Reverses days_from_civil: 11017 gives era 5 and doe 0, which is 2000-03-01. It writes only year,
// month and day; the time of day stays, and the caller has to renew the day of the week.
void civil_from_days(int64_t z, SYSTEMTIME* st) {
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  unsigned doe = static_cast<unsigned>(z - era * 146097);
  unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = static_cast<int64_t>(yoe) + era * 400;
  unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  unsigned mp = (5 * doy + 2) / 153;
  unsigned d = doy - (153 * mp + 2) / 5 + 1;
  unsigned m = mp + (mp < 10 ? 3 : -9);
  st->wYear = static_cast<WORD>(y + (m <= 2));
  st->wMonth = static_cast<WORD>(m);
  st->wDay = static_cast<WORD>(d);
}

// The month is tested before the day because days_in_month needs a valid month; the && chain stops
// in time. The day of the week is not examined, since it is recomputed.
bool valid_time(const SYSTEMTIME& st) {
  return st.wYear >= 1601 && st.wYear <= 30827 && st.wMonth >= 1 && st.wMonth <= 12 && st.wDay >= 1 &&
         st.wDay <= days_in_month(st.wYear, st.wMonth) && st.wHour < 24 && st.wMinute < 60 && st.wSecond < 60 &&
         st.wMilliseconds < 1000;
}

void set_day_of_week(SYSTEMTIME* st) {
  int64_t days = days_from_civil(st->wYear, st->wMonth, st->wDay);
  // Day 0 gives 11 % 7 = 4, Thursday with Sunday as 0. Adding 11 and not 4 keeps the sum positive
  // for earlier dates: day -1 gives (-1 + 11) % 7 = 3, a Wednesday.
  st->wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
}

// Maps a time to milliseconds since 1970, so two times compare as plain numbers. The time of day
// counts, the day of the week does not. The date must be valid.
int64_t sort_key(const SYSTEMTIME& st) {
  return ((((days_from_civil(st.wYear, st.wMonth, st.wDay) * 24 + st.wHour) * 60 + st.wMinute) * 60 + st.wSecond) *
          1000) + st.wMilliseconds;
}

// value stays a valid time even while has_value is false, so ticking the box again brings the old
// date back. An element of range has meaning only while its bit in range_flags is set.
struct picker_state : handle_object {
  SYSTEMTIME value{};
  bool has_value = true;
  SYSTEMTIME range[2]{};
  UINT range_flags = 0;
  std::string format;  // empty: the style's default
};

std::string default_format(uint32_t style) {
  // DTS_TIMEFORMAT consists of more than one bit and shares one with DTS_UPDOWN, so the whole mask
  // has to match.
  if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT) return "h:mm:ss tt";
  if (style & DTS_LONGDATEFORMAT) return "dddd, MMMM d, yyyy";
  return "M/d/yyyy";
}

// The Windows picture letters: d dd ddd dddd, M MM MMM MMMM, y yy yyyy,
// h hh H HH, m mm, s ss, t tt, and 'quoted' text.
std::string format_value(const std::string& format, const SYSTEMTIME& st) {
  std::string out;
  for (size_t i = 0; i < format.size();) {
    char c = format[i];
    // Letters are handled in runs, as the length of a run selects the form: for 5 March 2024, "d"
    // gives 5, "dd" gives 05, and "M/d/yyyy" gives 3/5/2024.
    size_t run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    auto number = [&](int value, size_t width) {
      char text[16];
      std::snprintf(text, sizeof text, "%0*d", static_cast<int>(width), value);
      out += text;
    };
    switch (c) {
      case 'd':
        if (run >= 4) out += day_names[st.wDayOfWeek % 7];
        else if (run == 3) out += std::string(day_names[st.wDayOfWeek % 7], 3);
        else number(st.wDay, run);
        break;
      case 'M':
        // Month 1 maps to index 0 and month 12 to 23 % 12 = 11.
        if (run >= 4) out += month_names[(st.wMonth + 11) % 12];
        else if (run == 3) out += std::string(month_names[(st.wMonth + 11) % 12], 3);
        else number(st.wMonth, run);
        break;
      case 'y':
        // One or two letters give the year within its century, so 2005 becomes "5" or "05"; three
        // or more give 2005.
        if (run <= 2) number(st.wYear % 100, run);
        else number(st.wYear, 4);
        break;
      // On the 12-hour clock both 0 and 12 show as 12, and 13 shows as 1.
      case 'h': number(st.wHour % 12 == 0 ? 12 : st.wHour % 12, std::min<size_t>(run, 2)); break;
      case 'H': number(st.wHour, std::min<size_t>(run, 2)); break;
      case 'm': number(st.wMinute, std::min<size_t>(run, 2)); break;
      case 's': number(st.wSecond, std::min<size_t>(run, 2)); break;
      case 't': out += run >= 2 ? (st.wHour < 12 ? "AM" : "PM") : (st.wHour < 12 ? "A" : "P"); break;
      case '\'': {
        // Copies quoted text without its quotes: "d 'de' MMMM" gives "5 de March". A quote that is
        // never closed takes the rest of the format. The position is moved here, so the common
        // step by run is skipped.
        size_t end = format.find('\'', i + 1);
        out += format.substr(i + 1, (end == std::string::npos ? format.size() : end) - i - 1);
        i = end == std::string::npos ? format.size() : end + 1;
        continue;
      }
      default: out.append(run, c); break;
    }
    i += run;
  }
  return out;
}

// Both limits are inclusive, and a limit whose flag is clear does not restrict anything.
bool in_range(const picker_state& s, const SYSTEMTIME& st) {
  if ((s.range_flags & GDTR_MIN) && sort_key(st) < sort_key(s.range[0])) return false;
  if ((s.range_flags & GDTR_MAX) && sort_key(st) > sort_key(s.range[1])) return false;
  return true;
}

// Runs after the state has been updated, so the parent sees the new value if it queries the picker
// from its handler. Without a value the structure's time stays zero.
void changed_by_user(HWND hwnd, picker_state& s) {
  InvalidateRect(hwnd, nullptr, TRUE);
  NMDATETIMECHANGE change{};
  change.dwFlags = s.has_value ? GDT_VALID : GDT_NONE;
  if (s.has_value) change.st = s.value;
  notify_parent(hwnd, &change.nmhdr, DTN_DATETIMECHANGE);
}

// The keys and the DTM_ messages work on the same state, which WM_NCCREATE must have attached
// first.
LRESULT picker_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto state = std::make_shared<picker_state>();
    // A new picker shows the local date and time.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    state->value.wYear = static_cast<WORD>(local.tm_year + 1900);
    state->value.wMonth = static_cast<WORD>(local.tm_mon + 1);
    state->value.wDay = static_cast<WORD>(local.tm_mday);
    state->value.wHour = static_cast<WORD>(local.tm_hour);
    state->value.wMinute = static_cast<WORD>(local.tm_min);
    // A leap second may be reported as 60, which valid_time would reject.
    state->value.wSecond = static_cast<WORD>(std::min(local.tm_sec, 59));
    set_day_of_week(&state->value);
    attach_control_state(hwnd, state);
  }
  auto state = control_state<picker_state>(hwnd);
  if (!state) return DefWindowProcA(hwnd, message, wparam, lparam);
  picker_state& s = *state;
  switch (message) {
    case DTM_GETSYSTEMTIME: {
      auto* out = reinterpret_cast<SYSTEMTIME*>(lparam);
      if (!out) return GDT_ERROR;
      // The caller's structure is left untouched when the picker has no value.
      if (!s.has_value) return GDT_NONE;
      *out = s.value;
      return GDT_VALID;
    }
    case DTM_SETSYSTEMTIME: {
      // Tested before lparam is looked at, because GDT_NONE needs no time. It is refused unless
      // DTS_SHOWNONE allows an empty picker.
      if (wparam == GDT_NONE) {
        if (!(window_style(hwnd) & DTS_SHOWNONE)) return FALSE;
        s.has_value = false;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
      }
      auto* in = reinterpret_cast<const SYSTEMTIME*>(lparam);
      if (wparam != GDT_VALID || !in || !valid_time(*in) || !in_range(s, *in)) return FALSE;
      s.value = *in;
      // The caller's day of the week is not relied on; it is derived from the date.
      set_day_of_week(&s.value);
      s.has_value = true;
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case DTM_GETRANGE: {
      auto* out = reinterpret_cast<SYSTEMTIME*>(lparam);
      if (out) {
        // A limit that is not set is returned as an all-zero time.
        out[0] = (s.range_flags & GDTR_MIN) ? s.range[0] : SYSTEMTIME{};
        out[1] = (s.range_flags & GDTR_MAX) ? s.range[1] : SYSTEMTIME{};
      }
      return s.range_flags;
    }
    case DTM_SETRANGE: {
      auto* in = reinterpret_cast<const SYSTEMTIME*>(lparam);
      UINT flags = static_cast<UINT>(wparam) & (GDTR_MIN | GDTR_MAX);
      if (flags && !in) return FALSE;
      // Both limits are checked before anything is stored, so a refused call leaves the old range
      // in force. Flags of 0 remove the range and need no pointer.
      if (((flags & GDTR_MIN) && !valid_time(in[0])) || ((flags & GDTR_MAX) && !valid_time(in[1]))) return FALSE;
      s.range_flags = flags;
      if (flags & GDTR_MIN) s.range[0] = in[0];
      if (flags & GDTR_MAX) s.range[1] = in[1];
      // The value is kept inside the new range.
      if ((flags & GDTR_MIN) && sort_key(s.value) < sort_key(s.range[0])) s.value = s.range[0];
      // A value of 10 June under a maximum of 31 May becomes that maximum, its time of day
      // included. The parent is not notified.
      if ((flags & GDTR_MAX) && sort_key(s.value) > sort_key(s.range[1])) s.value = s.range[1];
      set_day_of_week(&s.value);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case DTM_SETFORMATA:
      // The text is copied into the string, so the caller's buffer need not outlive the message.
      s.format = lparam ? reinterpret_cast<const char*>(lparam) : "";
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      std::string text = s.has_value ? format_value(s.format.empty() ? default_format(window_style(hwnd)) : s.format, s.value)
                                     : std::string();
      if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
      // The size is limited before the cast to int, so a very large wparam cannot turn negative.
      return copy_out(text, reinterpret_cast<char*>(lparam), static_cast<int>(std::min<WPARAM>(wparam, 0x7FFFFFFF)));
    }
    case WM_KEYDOWN: {
      if (wparam == VK_SPACE && (window_style(hwnd) & DTS_SHOWNONE)) {
        s.has_value = !s.has_value;
        changed_by_user(hwnd, s);
      } else if ((wparam == VK_UP || wparam == VK_DOWN) && s.has_value) {
        // Works on a copy, so a step that leaves the allowed range changes nothing and sends
        // nothing. Down from 2024-03-01 gives 2024-02-29 with the same time of day.
        SYSTEMTIME next = s.value;
        civil_from_days(days_from_civil(next.wYear, next.wMonth, next.wDay) + (wparam == VK_UP ? 1 : -1), &next);
        set_day_of_week(&next);
        if (valid_time(next) && in_range(s, next)) {
          s.value = next;
          changed_by_user(hwnd, s);
        }
      }
      return 0;
    }
    case WM_LBUTTONDOWN: SetFocus(hwnd); return 0;
    case WM_GETDLGCODE: return 0x0001;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (HDC hdc = BeginPaint(hwnd, &paint)) {
        control_font_scope font_scope(hwnd, hdc);
        RECT rect;
        GetClientRect(hwnd, &rect);
        FillRect(hdc, &rect, GetSysColorBrush(COLOR_WINDOW));
        paint_field_frame(hdc, rect);
        char text[128];
        // Text longer than the buffer is cut for display. A picker without a value paints no date.
        SendMessageA(hwnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        RECT area{rect.left + 4, rect.top, rect.right - 18, rect.bottom};
        if (window_style(hwnd) & DTS_SHOWNONE) {
          // Centres the 13 pixel box: at height 23 it spans 5 to 18. The text then starts 17
          // pixels further right, the box plus a gap of 4.
          RECT box{area.left, (rect.bottom - 13) / 2, area.left + 13, (rect.bottom - 13) / 2 + 13};
          DrawFrameControl(hdc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | (s.has_value ? UINT{DFCS_CHECKED} : 0u));
          area.left += 17;
        }
        paint_text(hdc, text, area, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                   GetSysColor(s.has_value ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        RECT button{rect.right - 18, rect.top + 2, rect.right - 2, rect.bottom - 2};
        DrawFrameControl(hdc, &button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
        EndPaint(hwnd, &paint);
      }
      return 0;
    }
    default: return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

}  // namespace

void register_date_picker_class() { register_control_class(DATETIMEPICK_CLASS, picker_proc, CS_DBLCLKS); }

}  // namespace win::detail

namespace win {

// Returns the WM_GETTEXT result, the text in the picker's current format, and goes through
// SendMessageA, so it needs no access to the state.
int date_picker_text(HWND picker, char* buffer, int size) {
  return static_cast<int>(SendMessageA(picker, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

}  // namespace win
