// The general date parser with its day/month tie-breaks, times of day,
// compact digits, month-and-year texts, month names and the rewrites
// between year-first and month-first orders.
#include "FrameWork/Support/strings/date_parse.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_parse_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_regex.h"

namespace date {

using detail::is_digit;
using detail::is_letter;

namespace detail {

bool all_digits(const char* text, size_t n) {
  if (n == 0) return false;
  for (size_t i = 0; i < n; ++i)
    if (!is_digit(text[i])) return false;
  return true;
}

int digits_value(const char* text, size_t n) {
  int value = 0;
  for (size_t i = 0; i < n; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > 999999) return 999999;
  }
  return value;
}

namespace {

bool same_without_case(const char* name, size_t n, const char* entry) {
  size_t i = 0;
  for (; i < n && entry[i]; ++i) {
    char a = name[i], b = entry[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return i == n && entry[i] == 0;
}

// Index 1 to 12 within a table of month names, or 0.
int find_in(const char* const* table, int first, const char* name, size_t n) {
  for (int month = 1; month <= 12; ++month)
    if (same_without_case(name, n, table[month - 1 + first])) return month;
  return 0;
}

}  // namespace

int lookup_month(const char* name, size_t n, int mode) {
  if (n == 0) return 0;
  int month = 0;
  if (mode == 2) {  // the RSS order: short names, then press names
    month = find_in(short_month_names, 1, name, n);
    return month ? month : find_in(press_month_names, 0, name, n);
  }
  month = find_in(month_names, 1, name, n);
  if (month || mode == 1) return month;
  month = find_in(press_month_names, 0, name, n);
  return month ? month : find_in(short_month_names, 1, name, n);
}

int lookup_short_day(const char* name, size_t n) {
  for (int day = 0; day < 7; ++day)
    if (same_without_case(name, n, short_day_names[day])) return day;
  return -1;
}

}  // namespace detail

namespace {

constexpr size_t FIELD_MAX = 127;

// The day, month and year found so far; -1 for unknown.
struct date_fields {
  int day = -1;
  int month = -1;
  int year = -1;
};

// One field of text: its start and length.
struct field {
  const char* text = nullptr;
  size_t length = 0;
  bool digits() const { return detail::all_digits(text, length); }
  int value() const { return detail::digits_value(text, length); }
};

// The field from *cursor up to the first of the stop characters (or the
// end); *cursor is left on the stop character.
field take_field(const char** cursor, const char* stops) {
  field f;
  f.text = *cursor;
  const char* p = *cursor;
  while (*p && strchr(stops, *p) == nullptr) ++p;
  f.length = static_cast<size_t>(p - f.text);
  *cursor = p;
  return f;
}

// A month name field, a trailing '.' dropped; 0 when unknown.
int month_of_name(field f) {
  if (f.length > 0 && f.text[f.length - 1] == '.') --f.length;
  return detail::lookup_month(f.text, f.length, 0);
}

// Parsing state of the general parser's numbers-first path.
enum class step_result { next, restart, fail };

// Step 3.1: the role of the first field.
bool first_field_role(const field& f, bool day_first, date_fields* d) {
  int v = f.value();
  if (f.length >= 3 || v >= 32) d->year = v;
  else if (v >= 13 && v <= 31) d->day = v;
  else if (v >= 1 && v <= 12) (day_first ? d->day : d->month) = v;
  else return false;
  return true;
}

// Step 3.3: the role of a second field of digits. A day met twice asks for
// the second reading of a rewritten text.
step_result second_field_role(const field& f, date_fields* d) {
  int v = f.value();
  if (f.length >= 3 && d->year < 0) {
    d->year = v;
  } else if (v >= 32) {
    if (d->year >= 0) return step_result::fail;
    if (d->day >= 0) return step_result::restart;
    d->year = v;
  } else if (v >= 1 && v <= 12) {
    if (d->day >= 0 || d->year >= 0) d->month = v;
    else d->day = v;
  } else if (v >= 13 && v <= 31) {
    if (d->year >= 0) return step_result::fail;  // a month of 13 or more
    if (d->day >= 0) return step_result::restart;
    d->day = v;
  } else {
    return step_result::fail;
  }
  return step_result::next;
}

// Step 3.6: the role of the third field.
bool third_field_role(const field& f, date_fields* d) {
  int v = f.value();
  if (d->year < 0) {
    d->year = v;
  } else if (v >= 1 && v <= 12) {
    (d->day < 0 ? d->day : d->month) = v;
  } else if (v >= 13 && v <= 31 && d->day < 0) {
    d->day = v;
  } else {
    return false;
  }
  return true;
}

// Hour rule of "am" and "pm".
void apply_meridiem(const std::string& word, int* hour) {
  if (word == "pm" && *hour < 12) *hour += 12;
  if (word == "am" && *hour == 12) *hour = 0;
}

std::string lowered(const char* text, size_t n) {
  std::string s(text, n);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

struct clock_fields {
  int hour = 0, minute = 0, second = 0, ms = 0;
};

// Step 5: the time of day after a date; the zone, when one follows, goes
// to the zone word.
int general_time(const char* p, clock_fields* t, WORD* zone) {
  while (*p == ' ') ++p;
  if (*p == 'T') ++p;
  while (*p == ' ') ++p;
  if (*p == 0) return 0;
  field hour = take_field(&p, ":.");
  if (*p == 0 || !hour.digits() || hour.length > 2) return ERROR_SYNTAX;
  ++p;
  field minute = take_field(&p, " .:");
  if (!minute.digits() || minute.length > 2) return ERROR_SYNTAX;
  t->hour = hour.value();
  t->minute = minute.value();
  if (*p == 0) return 0;
  ++p;
  // Seconds and a meridiem word, as "15", "15pm" or "pm".
  field part = take_field(&p, " +-.:Z");
  std::string word = lowered(part.text, part.length);
  size_t digits = 0;
  while (digits < word.size() && is_digit(word[digits])) ++digits;
  std::string letters = word.substr(digits);
  if (digits > 2 || (!letters.empty() && letters != "am" && letters != "pm")) return ERROR_SYNTAX;
  t->second = detail::digits_value(word.data(), digits);
  apply_meridiem(letters, &t->hour);
  if (*p == '+' || *p == '-' || *p == 'Z') {
    int result = string_to_zone(p, zone);
    return result < 0 ? result : 0;
  }
  if (*p == 0) return 0;
  ++p;
  // Milliseconds or a meridiem word, then perhaps a meridiem word.
  part = take_field(&p, " :.");
  if (part.digits() && part.length <= 3) {
    t->ms = part.value();
  } else if (part.length > 0) {
    std::string word = lowered(part.text, part.length);
    if (word != "am" && word != "pm") return ERROR_SYNTAX;
    apply_meridiem(word, &t->hour);
  }
  while (*p == ' ' || *p == ':' || *p == '.') ++p;
  if (*p == 0) return 0;
  std::string rest = lowered(p, strlen(p));
  while (!rest.empty() && rest.back() == ' ') rest.pop_back();
  if (rest != "am" && rest != "pm") return ERROR_SYNTAX;
  apply_meridiem(rest, &t->hour);
  return 0;
}

// Step 6: completes the year, checks the day against the month and fills
// the record.
int finish_date(date_fields d, const clock_fields& t, SYSTEMTIME* st) {
  if (d.year < 0 || d.month < 1 || d.month > 12 || d.day < 1) return ERROR_SYNTAX;
  d.year = detail::complete_year(d.year);
  if (d.year > 3000) return ERROR_SYNTAX;
  int length = month_length[d.month - 1];
  if (d.month == 2 && is_leap_year(d.year)) length = 29;
  if (d.day > length) return ERROR_SYNTAX;
  if (t.hour > 23 || t.minute > 59 || t.second > 59 || t.ms > 999) return ERROR_SYNTAX;
  st->wDay = static_cast<WORD>(d.day);
  st->wMonth = static_cast<WORD>(d.month);
  st->wHour = static_cast<WORD>(t.hour);
  st->wMinute = static_cast<WORD>(t.minute);
  st->wYear = static_cast<WORD>(d.year <= 1600 ? 1601 : d.year);
  st->wSecond = static_cast<WORD>(t.second);
  st->wMilliseconds = static_cast<WORD>(t.ms);
  return 0;
}

int finish_with_time(const date_fields& d, const char* rest, SYSTEMTIME* st, WORD* zone) {
  clock_fields t;
  int result = general_time(rest, &t, zone);
  if (result < 0) return result;
  return finish_date(d, t, st);
}

// A lone year with flag bit 16: only wYear is set.
int lone_year(int value, SYSTEMTIME* st) {
  int year = detail::complete_year(value);
  if (value == 0 || year > 3000) return ERROR_SYNTAX;
  st->wYear = static_cast<WORD>(year);
  return 0;
}

int parse_general(const char* text, SYSTEMTIME* st, int flags, WORD* zone, bool rewritten);

// Step 7: a rewritten eight-digit text read once more as year first.
int second_reading(const char* text, SYSTEMTIME* st, int flags, WORD* zone, bool rewritten) {
  if (!rewritten) return ERROR_SYNTAX;
  char again[128];
  if (xString::regex_replace("([0-9]{2})-([0-9]{2})-([0-9]{2})([0-9]{2})", text, "$1$2-$3-$4", again,
                             sizeof again, 1) == 0)
    return ERROR_SYNTAX;
  *st = SYSTEMTIME{};
  return parse_general(again, st, flags, zone, false);
}

// Step 3: the text begins with a digit.
int numbers_first(const char* text, SYSTEMTIME* st, int flags, WORD* zone, bool rewritten) {
  const char* p = text;
  date_fields d;
  field f = take_field(&p, "-./");
  if (f.length > FIELD_MAX) return ERROR_OVERFLOW;
  if (!f.digits() || !first_field_role(f, (flags & DATE_PARSE_FORM_MASK) != 0, &d)) return ERROR_SYNTAX;
  if (*p == 0) return (flags & DATE_PARSE_YEAR_ALONE) ? lone_year(f.value(), st) : ERROR_SYNTAX;
  ++p;
  f = take_field(&p, "-./");
  if (f.length > FIELD_MAX) return ERROR_OVERFLOW;
  if (f.digits()) {
    step_result step = second_field_role(f, &d);
    if (step == step_result::restart) return second_reading(text, st, flags, zone, rewritten);
    if (step == step_result::fail) return ERROR_SYNTAX;
  } else {
    int month = month_of_name(f);
    if (month == 0) return ERROR_SYNTAX;
    if (d.month >= 0) d.day = d.month;
    d.month = month;
  }
  if (*p == 0) {
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) return ERROR_SYNTAX;
    st->wMonth = static_cast<WORD>(d.month);
    st->wDay = static_cast<WORD>(d.day);
    return ERROR_EOD;
  }
  ++p;
  f = take_field(&p, " -/T");
  if (f.length > FIELD_MAX) return ERROR_OVERFLOW;
  if (!f.digits() || !third_field_role(f, &d)) return ERROR_SYNTAX;
  return finish_with_time(d, p, st, zone);
}

// Step 4: the text begins with a month name.
int name_first(const char* text, SYSTEMTIME* st, int flags, WORD* zone) {
  const char* p = text;
  field name;
  name.text = p;
  while (is_letter(*p)) ++p;
  name.length = static_cast<size_t>(p - name.text);
  if (name.length > FIELD_MAX) return ERROR_OVERFLOW;
  if (*p == '-' || *p == '.') ++p;
  date_fields d;
  d.month = detail::lookup_month(name.text, name.length, 0);
  while (*p == ' ') ++p;
  if (d.month == 0 || *p == 0) return ERROR_SYNTAX;
  field day = take_field(&p, ",-. ");
  if (day.length > FIELD_MAX) return ERROR_OVERFLOW;
  if (!day.digits()) return ERROR_SYNTAX;
  if (*p == 0) {
    if (!(flags & DATE_PARSE_YEAR_ALONE)) return ERROR_SYNTAX;
    int year = detail::complete_year(day.value());
    if (year > 3000) return ERROR_SYNTAX;
    st->wYear = static_cast<WORD>(year);
    st->wMonth = static_cast<WORD>(d.month);
    st->wDay = 0;
    return 0;
  }
  d.day = day.value();
  ++p;
  while (*p == ' ') ++p;
  field year = take_field(&p, " ");
  if (year.length > FIELD_MAX) return ERROR_OVERFLOW;
  if (!year.digits()) return ERROR_SYNTAX;
  d.year = year.value();
  return finish_with_time(d, p, st, zone);
}

int parse_general(const char* text, SYSTEMTIME* st, int flags, WORD* zone, bool rewritten) {
  if (is_digit(text[0])) return numbers_first(text, st, flags, zone, rewritten);
  if (is_letter(text[0])) return name_first(text, st, flags, zone);
  return ERROR_SYNTAX;
}

}  // namespace

int string_to_date(const char* text, SYSTEMTIME* st, int flags, WORD* zone) {
  int form = flags & DATE_PARSE_FORM_MASK;
  if (form == DATE_PARSE_ISO_8601) return iso_string_to_date_time(text, st, zone);
  if (form == DATE_PARSE_RFC_2822) return rfc_2822_string_to_date_time(text, st, zone);
  SYSTEMTIME scratch;
  if (st == nullptr) st = &scratch;
  *st = SYSTEMTIME{};
  if (zone) *zone = 0;
  if (text == nullptr || text[0] == 0) return 0;
  if (strlen(text) == 8 && detail::all_digits(text, 8)) {
    char rewritten[128];
    xString::regex_replace("([0-9]{2})([0-9]{2})([0-9]{4})", text, "$1-$2-$3", rewritten, sizeof rewritten, 1);
    return parse_general(rewritten, st, flags, zone, true);
  }
  return parse_general(text, st, flags, zone, false);
}

int is_valid_date_format(const char* text, int flags) {
  return string_to_date(text, nullptr, flags, nullptr) >= 0 ? 1 : 0;
}

namespace {

bool is_time_separator(char c) { return c == ' ' || c == '.' || c == ':'; }

// The final word of a time: "pm" or "am" in any case, spaces around.
void time_final_word(const char* word, size_t n, int* hour) {
  while (n > 0 && word[0] == ' ') ++word, --n;
  while (n > 0 && word[n - 1] == ' ') --n;
  apply_meridiem(lowered(word, n), hour);
}

}  // namespace

int string_to_time(const char* text, SYSTEMTIME* st) {
  if (text == nullptr) return ERROR_SYNTAX;
  const char* p = text;
  while (*p == ' ') ++p;
  if (!is_digit(*p)) return ERROR_SYNTAX;
  int fields[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (!is_time_separator(*p) || !is_digit(p[1])) break;
      ++p;
    }
    for (int n = 0; n < 2 && is_digit(*p); ++n, ++p) fields[i] = fields[i] * 10 + (*p - '0');
  }
  int ms = 0;
  if (is_time_separator(*p)) ++p;
  field part = take_field(&p, ":. ");
  if (part.digits() && part.length <= 5) {
    ms = part.value();
    if (*p) ++p;
    time_final_word(p, strlen(p), &fields[0]);
  } else {
    time_final_word(part.text, strlen(part.text), &fields[0]);
  }
  if (st) {
    st->wHour = static_cast<WORD>(fields[0]);
    st->wMinute = static_cast<WORD>(fields[1]);
    st->wSecond = static_cast<WORD>(fields[2]);
    st->wMilliseconds = static_cast<WORD>(ms > 65535 ? 65535 : ms);
  }
  return 0;
}

int is_valid_time_format(const char* text) {
  SYSTEMTIME st = {};
  if (string_to_time(text, &st) < 0) return 0;
  return st.wHour <= 23 && st.wMinute < 60 && st.wSecond < 60 ? 1 : 0;
}

int compact_string_to_date(const char* text, SYSTEMTIME* st) {
  SYSTEMTIME scratch;
  if (st == nullptr) st = &scratch;
  *st = SYSTEMTIME{};
  if (text == nullptr) return 0;
  size_t length = strnlen(text, 15);
  static const struct {
    size_t end, width;
    int low, high;
    WORD SYSTEMTIME::*member;
  } fields[] = {{4, 4, 1600, 2200, &SYSTEMTIME::wYear}, {6, 2, 1, 12, &SYSTEMTIME::wMonth},
                {8, 2, 1, 31, &SYSTEMTIME::wDay},       {10, 2, 0, 23, &SYSTEMTIME::wHour},
                {12, 2, 0, 59, &SYSTEMTIME::wMinute},   {14, 2, 0, 59, &SYSTEMTIME::wSecond}};
  for (const auto& f : fields) {
    if (length < f.end) break;
    const char* start = text + f.end - f.width;
    if (!detail::all_digits(start, f.width)) return ERROR_SYNTAX;
    int value = detail::digits_value(start, f.width);
    if (value < f.low || value > f.high) return ERROR_SYNTAX;
    st->*f.member = static_cast<WORD>(value);
  }
  return 0;
}

namespace {

// Step 1 of month and year: fields of digits separated by '-' or '/'.
int month_year_numbers(const char* p, date_fields* d, int* count) {
  field f = take_field(&p, "-/");
  if (f.length > FIELD_MAX) return ERROR_OVERFLOW;
  if (!f.digits()) return ERROR_SYNTAX;
  int v = f.value();
  if (f.length >= 3 || v >= 32) d->year = v;
  else if (v >= 13) d->day = v;
  else if (v >= 1) d->month = v;
  else return ERROR_SYNTAX;
  *count = 1;
  if (*p == 0) return 0;
  ++p;
  f = take_field(&p, "-/");
  if (f.length > FIELD_MAX) return ERROR_OVERFLOW;
  *count = 2;
  if (f.digits()) {
    v = f.value();
    if (f.length >= 3 && d->year < 0) d->year = v;
    else if (v >= 32) {
      if (d->year >= 0 || d->day >= 0) return ERROR_SYNTAX;
      d->year = v;
    } else if (v >= 13) {
      if (d->day >= 0 || d->year >= 0) return ERROR_SYNTAX;  // a day twice, or month 13 on
      d->day = v;
    } else if (v >= 1) {
      (d->day >= 0 || d->year >= 0 ? d->month : d->day) = v;
    } else {
      return ERROR_SYNTAX;
    }
  } else {
    int month = month_of_name(f);
    if (month == 0) return ERROR_SYNTAX;
    if (d->month >= 0) d->day = d->month;
    d->month = month;
  }
  if (*p == 0) return 0;
  ++p;
  f = take_field(&p, " -/T");
  if (f.length > FIELD_MAX) return ERROR_OVERFLOW;
  if (!f.digits()) return ERROR_SYNTAX;
  *count = 3;
  v = f.value();
  if (d->year < 0) d->year = v;
  else if (v >= 32 || v == 0) return ERROR_SYNTAX;
  else if (v <= 12) (d->day >= 0 ? d->month : d->day) = v;
  else if (d->day >= 0) return ERROR_SYNTAX;
  else d->day = v;
  return 0;
}

// Step 2 of month and year: a month name, a number, perhaps a year.
int month_year_name(const char* p, date_fields* d) {
  field name = take_field(&p, " ");
  d->month = month_of_name(name);
  if (d->month == 0 || *p == 0) return ERROR_SYNTAX;
  while (*p == ' ') ++p;
  field number = take_field(&p, ", ");
  if (number.length > FIELD_MAX) return ERROR_OVERFLOW;
  if (!number.digits()) return ERROR_SYNTAX;
  if (*p == 0) {
    d->year = number.value();
    return 0;
  }
  d->day = number.value();
  ++p;
  while (*p == ' ') ++p;
  field year = take_field(&p, " ");
  if (year.length > FIELD_MAX) return ERROR_OVERFLOW;
  if (!year.digits()) return ERROR_SYNTAX;
  d->year = year.value();
  return 0;
}

}  // namespace

int month_year_string_to_date(const char* text, SYSTEMTIME* st) {
  SYSTEMTIME scratch;
  if (st == nullptr) st = &scratch;
  *st = SYSTEMTIME{};
  if (text == nullptr || text[0] == 0) return 0;
  date_fields d;
  int count = 0;
  bool by_name = !is_digit(text[0]);
  int result = by_name ? month_year_name(text, &d) : month_year_numbers(text, &d, &count);
  if (result < 0) return result;
  if (d.year < 0 && d.month < 0) return ERROR_SYNTAX;
  if (d.month > 12) return ERROR_SYNTAX;
  int year = d.year < 0 ? 2000 : detail::complete_year(d.year);
  if (year > 30827) return ERROR_SYNTAX;
  if ((count == 3 || by_name) && d.day > 0) {
    int length = d.month < 1 ? 31 : month_length[d.month - 1];
    if (d.month == 2 && year % 4 == 0) length = 29;
    if (d.day > length) return ERROR_SYNTAX;
  }
  if (d.day > 31) return ERROR_SYNTAX;
  st->wYear = static_cast<WORD>(year);
  st->wMonth = static_cast<WORD>(d.month < 0 ? 0 : d.month);
  st->wDay = static_cast<WORD>(d.day < 0 ? 0 : d.day);
  return 0;
}

int is_month(const char* text, int mode) {
  if (text == nullptr) return 0;
  return detail::lookup_month(text, strlen(text), mode == 1 ? 1 : 0) ? 1 : 0;
}

int is_month(const wchar16* text, int mode) {
  if (text == nullptr) return 0;
  char narrow[32];
  size_t n = 0;
  for (; text[n]; ++n) {
    if (n >= 31) return 0;
    narrow[n] = text[n] > 255 ? '?' : static_cast<char>(text[n]);
  }
  narrow[n] = 0;
  return is_month(narrow, mode);
}

int month_string_to_ordinal(const char* text, int mode) {
  if (text == nullptr) return ERROR_EOD;
  int month = detail::lookup_month(text, strlen(text), mode == 1 ? 1 : 0);
  return month ? month : ERROR_EOD;
}

namespace {

// Splits at '/' or '-' into two fields and the rest, each under 32
// characters, read as decimal integers (no digits read as 0).
bool split_three(const char* text, int values[3]) {
  if (text == nullptr) return false;
  const char* p = text;
  for (int i = 0; i < 3; ++i) {
    field f = take_field(&p, i < 2 ? "/-" : "");
    if (f.length >= 32) return false;
    std::string copy(f.text, f.length);
    long value = 0;
    if (sscanf(copy.c_str(), "%ld", &value) != 1) value = 0;
    if (value > 99999 || value < -99999) value = 0;
    values[i] = static_cast<int>(value);
    if (*p) ++p;
  }
  return true;
}

}  // namespace

int sql_to_date(const char* text, char* output) {
  int v[3];
  if (output == nullptr) return ERROR_PARAMETER;
  output[0] = 0;
  if (!split_three(text, v)) return ERROR_OVERFLOW;
  snprintf(output, 24, "%d/%d/%d", v[1], v[2], v[0]);
  return 0;
}

int date_to_sql(const char* text, char* output) {
  int v[3];
  if (output == nullptr) return ERROR_PARAMETER;
  output[0] = 0;
  if (!split_three(text, v)) return ERROR_OVERFLOW;
  snprintf(output, 24, "%d/%d/%d", v[2], v[0], v[1]);
  return 0;
}

}  // namespace date
