// Spreadsheet day numbers to dates: the 1900 system with its serial 60 for
// a 29 February 1900 that never was, and the 1904 system. Whole days give
// the date, the fraction the time of day rounded up to whole seconds.
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_text.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_decimal.h"

namespace date {

namespace {

// Date layout: four-digit year, month and day joined by hyphens.
constexpr int SERIAL_DATE_LAYOUT = 0x10008;
// A fraction at or below this adds no time.
constexpr double SERIAL_NO_TIME = 0.00001;

enum class serial_system { ms1900, ms1904 };

struct serial_outputs {
  char* text;
  uint64_t* ticks;
  void clear() const {
    if (text) text[0] = 0;
    if (ticks) *ticks = 0;
  }
};

// Ticks at midnight of a year's 1 January.
uint64_t new_year_ticks(int year) {
  SYSTEMTIME st = {};
  st.wYear = static_cast<WORD>(year);
  st.wMonth = 1;
  st.wDay = 1;
  FILETIME ft = {};
  systemtime_to_filetime(&st, &ft);
  return file_time_to_qword(ft);
}

// Writes the date that lies the given days after 1 January of the base
// year; ERROR_RANGE (nothing written) when ticks cannot hold it.
int write_day(int base_year, int64_t days, const serial_outputs& out) {
  // Ticks end near 29,000 years; further day counts cannot be dates.
  if (days > 10000000 || days < -10000000) return ERROR_RANGE;
  int64_t ticks = static_cast<int64_t>(new_year_ticks(base_year)) + days * static_cast<int64_t>(ticks_per_day);
  FILETIME ft;
  SYSTEMTIME st;
  qword_to_file_time(static_cast<uint64_t>(ticks), &ft);
  if (ticks < 0 || filetime_to_systemtime(&ft, &st) < 0) return ERROR_RANGE;
  if (out.text) date_to_string(st, out.text, SERIAL_DATE_LAYOUT);
  if (out.ticks) *out.ticks = static_cast<uint64_t>(ticks);
  return 0;
}

// The whole-day rule of both systems (outputs already cleared).
int whole_days(serial_system system, int64_t serial, const serial_outputs& out) {
  if (serial < 0) return ERROR_RANGE;
  if (system == serial_system::ms1904) return write_day(1904, serial, out);
  // 1900: serial 1 is 1 January 1900; the missing 29 February is serial 60.
  int result = write_day(1900, serial <= 60 ? serial - 1 : serial - 2, out);
  if (result < 0) return result;
  return serial == 60 ? ERROR_RANGE : 0;
}

int from_int(serial_system system, int serial, const serial_outputs& out) {
  out.clear();
  return whole_days(system, serial, out);
}

// Seconds of a day fraction; any remainder after whole seconds counts as
// one more second.
int fraction_seconds(double fraction) {
  int seconds = static_cast<int>(fraction * 86400.0);
  if (fraction - seconds / 86400.0 > 0) ++seconds;
  return seconds;
}

int from_double(serial_system system, double serial, const serial_outputs& out) {
  out.clear();
  if (std::isnan(serial) || serial < 0 || serial >= 2147483648.0) return ERROR_RANGE;
  int64_t whole = static_cast<int64_t>(serial);
  int result = 0;
  if (whole != 0) {
    result = whole_days(system, whole, out);
    // Serial 60 of the 1900 system still has its date (and time) written.
    if (result < 0 && !(system == serial_system::ms1900 && whole == 60)) return result;
  }
  double fraction = serial - static_cast<double>(whole);
  if (fraction > SERIAL_NO_TIME) {
    int seconds = fraction_seconds(fraction);
    if (out.text) {
      size_t length = strlen(out.text);
      out.text[length] = 'T';
      seconds_to_time(seconds, out.text + length + 1);
    }
    if (out.ticks) *out.ticks += static_cast<uint64_t>(seconds) * ticks_per_second;
  }
  return result;
}

// A text serial: a decimal number with one point is read as a double, else
// the text must be a signed 32-bit decimal.
int from_text(serial_system system, const char* serial, const serial_outputs& out) {
  out.clear();
  if (serial == nullptr || serial[0] == 0) return ERROR_SYNTAX;
  if (strchr(serial, '.') == nullptr) {
    if (std::strcmp(serial, "-") == 0) return ERROR_SYNTAX;  // a sign is no number
    int value = 0;
    int result = xString::decimal_to_int(serial, &value);
    return result < 0 ? result : from_int(system, value, out);
  }
  const char* p = serial[0] == '-' ? serial + 1 : serial;
  int digits = 0, points = 0;
  for (const char* q = p; *q; ++q) {
    if (*q == '.') ++points;
    else if (*q >= '0' && *q <= '9') ++digits;
    else return ERROR_SYNTAX;
  }
  if (digits == 0 || points > 1) return ERROR_SYNTAX;
  double value = 0;
  const char* end = serial + strlen(serial);
  auto parsed = std::from_chars(serial, end, value);
  if (parsed.ec == std::errc::result_out_of_range) return ERROR_RANGE;
  if (parsed.ec != std::errc() || parsed.ptr != end) return ERROR_SYNTAX;
  return from_double(system, value, out);
}

}  // namespace

int ms1900_to_date(int serial, char* text, uint64_t* ticks) {
  return from_int(serial_system::ms1900, serial, {text, ticks});
}

int ms1900_to_date(double serial, char* text, uint64_t* ticks) {
  return from_double(serial_system::ms1900, serial, {text, ticks});
}

int ms1900_to_date(const char* serial, char* text, uint64_t* ticks) {
  return from_text(serial_system::ms1900, serial, {text, ticks});
}

int ms1904_to_date(int serial, char* text, uint64_t* ticks) {
  return from_int(serial_system::ms1904, serial, {text, ticks});
}

int ms1904_to_date(double serial, char* text, uint64_t* ticks) {
  return from_double(serial_system::ms1904, serial, {text, ticks});
}

int ms1904_to_date(const char* serial, char* text, uint64_t* ticks) {
  return from_text(serial_system::ms1904, serial, {text, ticks});
}

}  // namespace date
