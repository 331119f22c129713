// ISO 8601 durations: the reader into one tick count and its break-down,
// the reader into packed amounts, the writers of the four records and of
// amounts in words, and moving a date by a duration.
#include "FrameWork/Support/strings/date_duration.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_duration_detail.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_number_text.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

namespace date {

namespace {

constexpr size_t DURATION_MAX_TEXT = 254;
constexpr size_t NUMBER_MAX = 31;

// One designator met while reading: its amount and the number's text.
struct designator {
  duration_amount amount;
  std::string number;
};

// The amount a designator letter names in the date or the time part, or
// DURATION_AMOUNTS when the letter is not allowed there.
duration_amount amount_of(char letter, bool time_part) {
  switch (letter) {
    case 'Y': return time_part ? DURATION_AMOUNTS : DURATION_YEARS;
    case 'M': return time_part ? DURATION_MINUTES : DURATION_MONTHS;
    case 'W': return time_part ? DURATION_AMOUNTS : DURATION_WEEKS;
    case 'D': return time_part ? DURATION_AMOUNTS : DURATION_DAYS;
    case 'H': return time_part ? DURATION_HOURS : DURATION_AMOUNTS;
    case 'S': return time_part ? DURATION_SECONDS : DURATION_AMOUNTS;
    default: return DURATION_AMOUNTS;
  }
}

// Reads the designators after "P" in order and hands each to the visitor,
// which answers 0 or a failure. The reading rules of both readers.
template <typename Visit>
int read_designators(const char* text, Visit visit) {
  bool time_part = false;
  std::string number;
  for (const char* p = text + 1; *p; ++p) {
    char c = *p;
    if ((c >= '0' && c <= '9') || c == '.' || c == ',') {
      if (number.size() >= NUMBER_MAX) return ERROR_SYNTAX;
      number.push_back(c == ',' ? '.' : c);
    } else if (c == 'T') {
      if (time_part || !number.empty()) return ERROR_SYNTAX;
      time_part = true;
    } else {
      duration_amount amount = amount_of(c, time_part);
      if (amount == DURATION_AMOUNTS || number.empty()) return ERROR_SYNTAX;
      int result = visit(designator{amount, number});
      if (result < 0) return result;
      number.clear();
    }
  }
  return number.empty() ? 0 : ERROR_SYNTAX;
}

bool has_designator(const char* text) { return strpbrk(text, "YMWDHS") != nullptr; }

// 0 when the text may be a duration at all: short enough and led by "P".
int check_duration_text(const char* text) {
  if (text == nullptr || strnlen(text, DURATION_MAX_TEXT + 1) > DURATION_MAX_TEXT || text[0] != 'P')
    return ERROR_SYNTAX;
  return 0;
}

const int64_t unit_ticks[DURATION_AMOUNTS] = {duration_year_ticks, duration_month_ticks, duration_week_ticks,
                                              864000000000LL,      36000000000LL,        600000000LL,
                                              10000000LL};

// Adds number times the unit's ticks to the total; ERROR_OVERFLOW beyond
// the signed 64-bit range.
int add_ticks(const designator& d, int fractions, int64_t* total) {
  bool has_point = d.number.find('.') != std::string::npos;
  if (has_point && !fractions && d.amount != DURATION_SECONDS) return ERROR_SYNTAX | 1;
  double value = 0;
  const char* end = d.number.data() + d.number.size();
  auto parsed = std::from_chars(d.number.data(), end, value);
  if (parsed.ec != std::errc() || parsed.ptr != end) return ERROR_SYNTAX;
  double product = value * static_cast<double>(unit_ticks[d.amount]);
  if (product >= 9.2e18 || static_cast<double>(*total) + product >= 9.2e18) return ERROR_OVERFLOW;
  *total += static_cast<int64_t>(product);
  return 0;
}

// Step 4: the total broken down into amounts.
void break_down(int64_t total, int no_months, SYSTEMTIME* st) {
  st->wYear = static_cast<WORD>(total / duration_year_ticks);
  total %= duration_year_ticks;
  if (!no_months) {
    st->wMonth = static_cast<WORD>(total / duration_month_ticks);
    total %= duration_month_ticks;
  }
  const int64_t steps[] = {864000000000LL, 36000000000LL, 600000000LL, 10000000LL, 10000LL};
  WORD SYSTEMTIME::*fields[] = {&SYSTEMTIME::wDay, &SYSTEMTIME::wHour, &SYSTEMTIME::wMinute, &SYSTEMTIME::wSecond,
                                &SYSTEMTIME::wMilliseconds};
  for (int i = 0; i < 5; ++i) {
    int64_t count = total / steps[i];
    st->*fields[i] = static_cast<WORD>(count > 65535 ? 65535 : count);
    total %= steps[i];
  }
}

// The writer all records share: amount texts in order, empty when absent.
int write_duration(const char* sign, const char* alternative, const std::string (&amounts)[DURATION_AMOUNTS],
                   char* output) {
  static const char letters[DURATION_AMOUNTS] = {'Y', 'M', 'W', 'D', 'H', 'M', 'S'};
  std::string date_part, time_part;
  for (int i = 0; i < DURATION_AMOUNTS; ++i) {
    if (amounts[i].empty()) continue;
    if (amounts[i].size() > 11) return ERROR_OVERFLOW;
    std::string& part = i < DURATION_HOURS ? date_part : time_part;
    part += amounts[i];
    part.push_back(letters[i]);
  }
  std::string text;
  if (date_part.empty() && time_part.empty()) {
    if (alternative[0] == 0) return ERROR_EOD;
    text = alternative;
  } else {
    if (strcmp(sign, "-") == 0) text = "-";
    text += "P" + date_part;
    if (!time_part.empty()) text += "T" + time_part;
  }
  memcpy(output, text.c_str(), text.size() + 1);
  return 0;
}

// Sign and alternative texts of a record, cut at their own sizes.
template <size_t SIGN, size_t ALTERNATIVE>
void head_texts(const char (&sign)[SIGN], const char (&alternative)[ALTERNATIVE], std::string* s, std::string* a) {
  s->assign(sign, strnlen(sign, SIGN));
  a->assign(alternative, strnlen(alternative, ALTERNATIVE));
}

// True when the day is the last of its month: 29 February, 28 February of
// a common year, or the common-year length of any other month.
bool at_month_end(const SYSTEMTIME* st) {
  if (st->wMonth < 1 || st->wMonth > 12) return false;
  if (st->wMonth == 2) return st->wDay == 29 || (st->wDay == 28 && !is_leap_year(st->wYear));
  return st->wDay == month_length[st->wMonth - 1];
}

// Moves the date's time fields by hundredths of a second through ticks.
// Weeks count as seven days each. The day products are formed in 64 bits,
// so that amounts beyond 497 days do not wrap.
void move_by_time(SYSTEMTIME* st, const iso_duration_pv_s* duration, int direction) {
  using detail::hundredths;
  int64_t total = hundredths(duration->amount[DURATION_WEEKS]) * 7 * 86400 +
                  hundredths(duration->amount[DURATION_DAYS]) * 86400 +
                  hundredths(duration->amount[DURATION_HOURS]) * 3600 +
                  hundredths(duration->amount[DURATION_MINUTES]) * 60 + hundredths(duration->amount[DURATION_SECONDS]);
  if (total == 0) return;
  FILETIME ft;
  if (systemtime_to_filetime(st, &ft) < 0) return;
  uint64_t ticks = file_time_to_qword(ft) + static_cast<uint64_t>(direction * total * 100000);
  qword_to_file_time(ticks, &ft);
  filetime_to_systemtime(&ft, st);
}

// Moves the date by whole months and years. The last day of a month stays
// the last day; any other day past the new month's end is brought back to
// that end, and February's length is taken from the year the date lands
// in, so the result is always a real date.
void move_by_months(SYSTEMTIME* st, int64_t months, int64_t years) {
  if (st->wMonth < 1 || st->wMonth > 12) return;
  bool was_end = at_month_end(st);
  int64_t index = static_cast<int64_t>(st->wYear) * 12 + (st->wMonth - 1) + months + years * 12;
  if (index < 0 || index / 12 > 30827) return;
  int year = static_cast<int>(index / 12);
  int month = static_cast<int>(index % 12) + 1;
  int length = month_length[month - 1] + (month == 2 && is_leap_year(year) ? 1 : 0);
  st->wYear = static_cast<WORD>(year);
  st->wMonth = static_cast<WORD>(month);
  if (was_end || st->wDay > length) st->wDay = static_cast<WORD>(length);
}

int move_by_duration(SYSTEMTIME* st, const iso_duration_pv_s* duration, int direction) {
  if (st == nullptr || duration == nullptr) return ERROR_PARAMETER;
  move_by_time(st, duration, direction);
  int64_t months = detail::hundredths(duration->amount[DURATION_MONTHS]) / 100;
  int64_t years = detail::hundredths(duration->amount[DURATION_YEARS]) / 100;
  move_by_months(st, direction * months, direction * years);
  return 0;
}

}  // namespace

namespace detail {

// Hundredths of a packed amount, sign-extended as the packed reader wrote
// it; 0 when absent.
int64_t hundredths(int32_t amount) {
  if (amount == -1) return 0;
  uint32_t word = static_cast<uint32_t>(amount);
  uint32_t field = word & xString::PT_VALUE_MASK;
  if ((word & xString::PT_MASK) != xString::PT_INT && (field & xString::PT_SIGN_BIT))
    return static_cast<int64_t>(field) - 0x4000000LL;
  return field;
}

}  // namespace detail

int iso_duration_to_date_time(const char* text, SYSTEMTIME* st, int fractions, int no_months) {
  SYSTEMTIME scratch;
  if (st == nullptr) st = &scratch;
  *st = SYSTEMTIME{};
  int result = check_duration_text(text);
  if (result < 0) return result;
  if (!has_designator(text)) return iso_string_to_date_time(text + 1, st, nullptr);
  int64_t total = 0;
  result = read_designators(text, [&](const designator& d) { return add_ticks(d, fractions, &total); });
  if (result < 0) return result;
  break_down(total, no_months, st);
  return 0;
}

int iso_duration_to_structure(const char* text, iso_duration_pv_s* duration) {
  iso_duration_pv_s scratch;
  if (duration == nullptr) duration = &scratch;
  memset(duration->sign, 0, sizeof duration->sign);
  memset(duration->alternative, 0, sizeof duration->alternative);
  for (int32_t& amount : duration->amount) amount = -1;
  int result = check_duration_text(text);
  if (result < 0) return result;
  if (!has_designator(text)) return ERROR_SYNTAX;
  return read_designators(text, [&](const designator& d) {
    uint32_t value = 0;
    int read = xString::string_to_pvalue(d.number.c_str(), &value);
    if (read < 0) return read;
    duration->amount[d.amount] = static_cast<int32_t>(value);
    return 0;
  });
}

int duration_to_iso_string(const iso_duration_s* duration, char* output) {
  if (duration == nullptr || output == nullptr) return ERROR_PARAMETER;
  std::string sign, alternative, amounts[DURATION_AMOUNTS];
  head_texts(duration->sign, duration->alternative, &sign, &alternative);
  for (int i = 0; i < DURATION_AMOUNTS; ++i) amounts[i].assign(duration->amount[i], strnlen(duration->amount[i], 12));
  return write_duration(sign.c_str(), alternative.c_str(), amounts, output);
}

int duration_to_iso_string(const iso_duration_pv_s* duration, char* output) {
  if (duration == nullptr || output == nullptr) return ERROR_PARAMETER;
  std::string sign, alternative, amounts[DURATION_AMOUNTS];
  head_texts(duration->sign, duration->alternative, &sign, &alternative);
  for (int i = 0; i < DURATION_AMOUNTS; ++i) {
    if (duration->amount[i] == -1) continue;
    char text[16];
    xString::pvalue_to_string(static_cast<uint32_t>(duration->amount[i]), text);
    amounts[i] = text;
  }
  return write_duration(sign.c_str(), alternative.c_str(), amounts, output);
}

int duration_to_iso_string(const iso_duration_int_s* duration, char* output) {
  if (duration == nullptr || output == nullptr) return ERROR_PARAMETER;
  std::string sign, alternative, amounts[DURATION_AMOUNTS];
  head_texts(duration->sign, duration->alternative, &sign, &alternative);
  for (int i = 0; i < DURATION_AMOUNTS; ++i)
    if (duration->amount[i] != 0) amounts[i] = std::to_string(duration->amount[i]);
  return write_duration(sign.c_str(), alternative.c_str(), amounts, output);
}

int duration_to_iso_string(const iso_duration_float_s* duration, char* output) {
  if (duration == nullptr || output == nullptr) return ERROR_PARAMETER;
  std::string sign, alternative, amounts[DURATION_AMOUNTS];
  head_texts(duration->sign, duration->alternative, &sign, &alternative);
  for (int i = 0; i < DURATION_AMOUNTS; ++i) {
    if (!(duration->amount[i] > 0)) continue;
    char text[400];
    if (xString::float_to_string(duration->amount[i], text, 0) < 0) continue;
    amounts[i] = text;
  }
  return write_duration(sign.c_str(), alternative.c_str(), amounts, output);
}

int duration_to_iso_string(const SYSTEMTIME* amounts, char* output) {
  if (amounts == nullptr || output == nullptr) return ERROR_PARAMETER;
  static const char* const units[] = {"year", "month", "day", "hour", "minute", "second"};
  const WORD values[] = {amounts->wYear, amounts->wMonth,  amounts->wDay,
                         amounts->wHour, amounts->wMinute, amounts->wSecond};
  std::string text;
  for (int i = 0; i < 6; ++i) {
    if (values[i] == 0) continue;
    if (!text.empty()) text.push_back(' ');
    text += std::to_string(values[i]) + " " + units[i] + (values[i] == 1 ? "" : "s");
  }
  memcpy(output, text.c_str(), text.size() + 1);
  return 0;
}

int add_date_and_iso_duration(SYSTEMTIME* st, const iso_duration_pv_s* duration) {
  return move_by_duration(st, duration, 1);
}

int subtract_iso_duration_from_date(SYSTEMTIME* st, const iso_duration_pv_s* duration) {
  return move_by_duration(st, duration, -1);
}

}  // namespace date
