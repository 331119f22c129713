// The strict date parsers: zone suffixes, ISO 8601 at fixed positions,
// RFC 2822 and the RSS form by tokens. Failures carry a detail number in
// the low byte that tells which field broke.
#include <cstring>
#include <string>

#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/date_parse_detail.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_decimal.h"

namespace date {

using detail::is_digit;
using detail::is_white;

namespace {

// Turns strict date text into SYSTEMTIME fields and, for ISO and RFC 2822 text, a packed zone
// word. ISO text is read at fixed character positions, while RFC 2822 and RSS text is cut into
// white-space tokens by a cursor that each step moves on. The ISO date-time and RFC readers pass a
// zone suffix to string_to_zone and shift the detail number of its failure so that it follows the
// fields already read. Outputs are cleared first and fields are stored as they pass their checks,
// so a record may be partly filled after a failure.
constexpr size_t ISO_MAX_TEXT = 254;
// The longest suffix accepted is "+hh:mm:ss", nine characters.
constexpr size_t ZONE_MAX_TEXT = 9;
// With its terminating NUL such a token fills exactly the 254 bytes that rss_to_date asks of its
// zone buffer.
constexpr size_t TOKEN_MAX = 253;

// Reads text[from, to) (clipped to the text's length) with the 16-bit
// decimal reader; 0 or its failure.
int read_field(const char* text, size_t length, size_t from, size_t to, WORD* value) {
  if (from >= length) return ERROR_SYNTAX;
  // Clipping lets the last field of a text be one digit short: in "2024-01-5" the day spans
  // positions 8 to 10, but only "5" is there and the day is 5.
  if (to > length) to = length;
  // Callers ask for at most four characters, so the field and its NUL fit.
  char field[8];
  size_t n = to - from;
  memcpy(field, text + from, n);
  field[n] = 0;
  return xString::decimal_to_int(field, value);
}

// A decimal fraction from text[from] up to '+', '-', 'Z' or the end, scaled
// to 0 .. scale-1: (digits * scale / 10^count) mod scale. Digits beyond
// the ninth add no precision and are only checked. Sets *end past it.
int read_fraction(const char* text, size_t from, int scale, int* value, size_t* end) {
  // For ".75" with scale 60, digits becomes 75 and power 100, and 75 * 60 / 100 gives 45. The
  // division truncates, so the result never rounds up into the next unit.
  uint64_t digits = 0, power = 1;
  size_t i = from;
  for (; text[i] && text[i] != '+' && text[i] != '-' && text[i] != 'Z'; ++i) {
    if (!is_digit(text[i])) return ERROR_SYNTAX | 14;
    // Nine digits keep digits * scale far inside 64 bits: the largest product is 999999999 * 1000.
    if (i - from < 9) {
      digits = digits * 10 + static_cast<uint64_t>(text[i] - '0');
      power *= 10;
    }
  }
  // A point with no digit after it is an error, not a fraction of zero.
  if (i == from) return ERROR_SYNTAX | 14;
  *value = static_cast<int>((digits * static_cast<uint64_t>(scale) / power) % static_cast<uint64_t>(scale));
  *end = i;
  return 0;
}

// The zone after a time: a failure of the zone reader comes back with its
// detail moved up by 6.
int read_iso_zone(const char* rest, WORD* zone) {
  // Without a suffix the zone keeps the 0 that the public reader stored at its start.
  if (*rest == 0) return 0;
  int result = string_to_zone(rest, zone);
  // Failures are negative, so adding 6 only raises the detail: bad zone hours, 2 in
  // string_to_zone, come back as 8. The positive 90 for "Z" becomes plain success here.
  return result < 0 ? result + 6 : 0;
}

// Hour fraction at 14 or minute fraction at 17, then only a zone.
int iso_fraction_then_zone(const char* text, size_t from, int scale, WORD* field, WORD* zone) {
  int value = 0;
  size_t end = 0;
  int result = read_fraction(text, from, scale, &value, &end);
  if (result < 0) return result;
  *field = static_cast<WORD>(value);
  return read_iso_zone(text + end, zone);
}

// Hour, minutes, seconds and what follows them (positions 11 on).
int iso_time_part(const char* text, size_t length, SYSTEMTIME* st, WORD* zone) {
  WORD value = 0;
  // Details count on from the date: 4 is the hour, 5 the minutes, 6 the seconds and 7 a wrong
  // character after the seconds.
  if (read_field(text, length, 11, 13, &value) < 0) return ERROR_SYNTAX | 4;
  if (value > 23) return ERROR_RANGE | 4;
  st->wHour = value;
  // The text may end after any of the three fields; the later ones keep the zeros they were
  // cleared to.
  if (length <= 13) return 0;
  // A fraction of the hour sets the minutes: "T14.5" gives 14:30. Its seconds stay 0, since what
  // the minutes cannot hold is cut off.
  if (text[13] == '.') return iso_fraction_then_zone(text, 14, 60, &st->wMinute, zone);
  if (text[13] != ':') return ERROR_SYNTAX | 5;

  if (read_field(text, length, 14, 16, &value) < 0) return ERROR_SYNTAX | 5;
  if (value >= 60) return ERROR_RANGE | 5;
  st->wMinute = value;
  if (length <= 16) return 0;
  if (text[16] == '.') return iso_fraction_then_zone(text, 17, 60, &st->wSecond, zone);
  if (text[16] != ':') return ERROR_SYNTAX | 6;

  if (read_field(text, length, 17, 19, &value) < 0) return ERROR_SYNTAX | 6;
  if (value >= 60) return ERROR_RANGE | 6;
  st->wSecond = value;
  if (length <= 19) return 0;
  char mark = text[19];
  if (mark == '.') return iso_fraction_then_zone(text, 20, 1000, &st->wMilliseconds, zone);
  if (mark != '+' && mark != '-' && mark != 'Z') return ERROR_SYNTAX | 7;
  // The rest starts at the mark itself, because string_to_zone needs the sign or the "Z".
  return read_iso_zone(text + 19, zone);
}

// Year, month and day (positions 0 to 9).
int iso_date_part(const char* text, size_t length, SYSTEMTIME* st) {
  WORD value = 0;
  // A lone year is complete input; month and day stay 0, so callers must not take success to mean
  // a full date.
  if (length == 4 && detail::all_digits(text, 4)) {
    read_field(text, length, 0, 4, &value);
    if (value < 1601 || value > 3000) return ERROR_RANGE | 1;
    st->wYear = value;
    return 0;
  }
  // Each separator is checked by itself, so '-' and '/' may be mixed in one date.
  if (length <= 4 || (text[4] != '-' && text[4] != '/')) return ERROR_SYNTAX | 2;
  if (!detail::all_digits(text, 4) || read_field(text, length, 0, 4, &value) < 0) return ERROR_SYNTAX | 1;
  if (value <= 1600 || value > 3000) return ERROR_RANGE | 1;
  st->wYear = value;

  int read = read_field(text, length, 5, 7, &value);
  // Text that ends here gives year and month with the day left 0; "2024-1" is read as month 1
  // through the clipping in read_field.
  if (length <= 7) {
    if (read < 0) return ERROR_SYNTAX | 2;
    if (value < 1 || value > 12) return ERROR_RANGE | 2;
    st->wMonth = value;
    return 0;
  }
  if (read < 0) return ERROR_SYNTAX | 1;
  if (text[7] != '-' && text[7] != '/') return ERROR_SYNTAX | 3;
  if (value < 1 || value > 12) return ERROR_RANGE | 2;
  st->wMonth = value;

  read = read_field(text, length, 8, 10, &value);
  if (read < 0) return ERROR_SYNTAX | 3;
  // The limit is 31 for every month; the length of the month is not considered here.
  if (value < 1 || value > 31) return ERROR_RANGE | 3;
  st->wDay = value;
  return 0;
}

// Splits the next white-space separated token; false at the end.
bool next_token(const char** cursor, std::string* token) {
  const char* p = *cursor;
  while (*p && is_white(*p)) ++p;
  const char* start = p;
  while (*p && !is_white(*p)) ++p;
  token->assign(start, static_cast<size_t>(p - start));
  *cursor = p;
  // The cursor rests just behind the token, and only the end of the text can give an empty one.
  return !token->empty();
}

// A decimal integer with an optional leading '-'; false when it is none.
bool token_to_int(const std::string& token, int* value) {
  return xString::decimal_to_int(token.c_str(), value) == 0;
}

// RFC 2822 zone names rewritten as offsets.
const char* named_zone_offset(const std::string& name) {
  // The comparison is exact, so callers must pass the name in capitals.
  static const struct {
    const char* name;
    const char* offset;
  } zones[] = {{"GMT", "+0000"}, {"UT", "+0000"},  {"EST", "-0500"}, {"EDT", "-0400"},
               {"CST", "-0600"}, {"CDT", "-0500"}, {"MST", "-0700"}, {"MDT", "-0600"},
               {"PST", "-0800"}, {"PDT", "-0700"}};
  for (const auto& zone : zones)
    if (name == zone.name) return zone.offset;
  return nullptr;
}

// Adds the number of the last field read to the zone's own detail. After "Fri, 5 Jan 2024
// 10:00:00" the counter is 5, so an unknown zone name, detail 1, is reported as 6.
int rfc_zone(std::string token, WORD* zone, int counter) {
  for (char& c : token)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const char* offset = named_zone_offset(token);
  // A token that is no known name is tried as an offset, which also lets "Z" through.
  int result = string_to_zone(offset ? offset : token.c_str(), zone);
  return result < 0 ? result + counter : 0;
}

// Steps 3 to 6 of RFC 2822: day, month, year and time.
int rfc_fields(const char** cursor, std::string day, SYSTEMTIME* st, int* counter) {
  std::string token;
  int value = 0;
  // The day is empty when the first token was just "Fri,"; the day is then the next token.
  if (day.empty() && !next_token(cursor, &day)) return ERROR_SYNTAX | *counter;
  if (day.size() > TOKEN_MAX) return ERROR_OVERFLOW | *counter;
  if (!token_to_int(day, &value)) return ERROR_SYNTAX | *counter;
  if (value < 1 || value > 31) return ERROR_RANGE | *counter;
  st->wDay = static_cast<WORD>(value);
  // The counter came in as 2 after a day name and as 1 without one, so it stands at 5 or 4 when
  // the time is read.
  ++*counter;

  if (!next_token(cursor, &token)) return ERROR_SYNTAX | 3;
  int month = detail::lookup_month(token.data(), token.size(), 0);
  if (month == 0) return ERROR_SYNTAX | *counter;
  st->wMonth = static_cast<WORD>(month);
  ++*counter;

  if (!next_token(cursor, &token) || !token_to_int(token, &value)) return ERROR_SYNTAX | *counter;
  if (value > 2200 || value < 0) return ERROR_RANGE | 4;
  st->wYear = static_cast<WORD>(value < 100 ? value + 2000 : value);
  ++*counter;

  // string_to_time does not check ranges, so the time goes into a scratch record and reaches the
  // caller's record only after the checks below.
  SYSTEMTIME time = {};
  if (!next_token(cursor, &token) || token.size() > TOKEN_MAX || string_to_time(token.c_str(), &time) < 0 ||
      time.wHour > 23 || time.wMinute > 59 || time.wSecond > 59 || time.wMilliseconds > 999)
    return ERROR_SYNTAX | *counter;
  st->wHour = time.wHour;
  st->wMinute = time.wMinute;
  st->wSecond = time.wSecond;
  st->wMilliseconds = time.wMilliseconds;
  return 0;
}

// The RSS zone's offset in minutes (positive ahead of UTC); false for a
// zone the form does not know.
bool rss_zone_minutes(const std::string& zone, int* minutes) {
  if (zone.size() == 5 && (zone[0] == '+' || zone[0] == '-') && detail::all_digits(zone.data() + 1, 4)) {
    // "+0530" gives 5 * 60 + 30 = 330 and "-0800" gives -480.
    int offset = detail::digits_value(zone.data() + 1, 2) * 60 + detail::digits_value(zone.data() + 3, 2);
    *minutes = zone[0] == '+' ? offset : -offset;
    return true;
  }
  static const struct {
    const char* name;
    int minutes;
  } zones[] = {{"UT", 0},     {"GMT", 0},    {"EDT", -240}, {"EST", -300}, {"CDT", -300},
               {"CST", -360}, {"MDT", -360}, {"MST", -420}, {"PDT", -420}, {"PST", -480}};
  // Names match only in capitals; "gmt" counts as unknown and leads rss_to_date to hand the text
  // back instead of moving the time.
  for (const auto& known : zones) {
    if (zone == known.name) {
      *minutes = known.minutes;
      return true;
    }
  }
  return false;
}

// The next RSS token: ERROR_EOD when missing, ERROR_OVERFLOW | its length
// when too long.
int rss_token(const char** cursor, std::string* token) {
  if (!next_token(cursor, token)) return ERROR_EOD;
  // The mask keeps the length within the low 16 bits, so a huge token cannot disturb the error
  // code above them.
  if (token->size() > TOKEN_MAX) return ERROR_OVERFLOW | static_cast<int>(token->size() & 0xFFFF);
  return 0;
}

// Hours, ":", minutes, ":", seconds.
bool rss_time(const std::string& token, SYSTEMTIME* st) {
  size_t first = token.find(':');
  // A missing first colon is carried over as npos, so one test below covers both colons.
  size_t second = first == std::string::npos ? first : token.find(':', first + 1);
  if (second == std::string::npos) return false;
  std::string parts[3] = {token.substr(0, first), token.substr(first + 1, second - first - 1), token.substr(second + 1)};
  int values[3];
  // Empty parts fail the digit test, and so does a third colon, which ends up in the seconds part.
  // One digit is enough: "9:05:07" passes.
  for (int i = 0; i < 3; ++i)
    if (!detail::all_digits(parts[i].data(), parts[i].size()) || parts[i].size() > 2) return false;
  for (int i = 0; i < 3; ++i) values[i] = detail::digits_value(parts[i].data(), parts[i].size());
  if (values[0] > 23 || values[1] > 59 || values[2] > 59) return false;
  // The record is touched only once all three values have passed.
  st->wHour = static_cast<WORD>(values[0]);
  st->wMinute = static_cast<WORD>(values[1]);
  st->wSecond = static_cast<WORD>(values[2]);
  return true;
}

// Steps 2 to 4 of the RSS form: day name, day, month, year and time.
int rss_fields(const char** cursor, SYSTEMTIME* st) {
  std::string token;
  int result = rss_token(cursor, &token);
  if (result < 0) return result;
  size_t n = token.size();
  // The comma after the day name is optional and is left out of the look-up.
  if (n > 0 && token[n - 1] == ',') --n;
  int weekday = detail::lookup_short_day(token.data(), n);
  if (weekday < 0) return ERROR_EOD;
  st->wDayOfWeek = static_cast<WORD>(weekday);

  int day = 0, year = 0;
  if ((result = rss_token(cursor, &token)) < 0) return result;
  if (!token_to_int(token, &day) || day < 1 || day > 31) return ERROR_SYNTAX;
  if ((result = rss_token(cursor, &token)) < 0) return result;
  int month = detail::lookup_month(token.data(), token.size(), 2);
  if (month == 0) return ERROR_EOD;
  if ((result = rss_token(cursor, &token)) < 0) return result;
  // The bounds are the years a SYSTEMTIME supports. Two-digit years are not completed here, so
  // "24" fails.
  if (!token_to_int(token, &year) || year < 1601 || year > 30827) return ERROR_SYNTAX;
  // Day, month and year are stored together after the year has passed; only the weekday can be
  // left behind by a failure before that.
  st->wDay = static_cast<WORD>(day);
  st->wMonth = static_cast<WORD>(month);
  st->wYear = static_cast<WORD>(year);

  if ((result = rss_token(cursor, &token)) < 0) return result;
  return rss_time(token, st) ? 0 : ERROR_SYNTAX;
}

}  // namespace

int string_to_zone(const char* text, WORD* zone) {
  if (text == nullptr) return ERROR_SYNTAX | 1;
  if ((text[0] == 'Z' || text[0] == 'z') && text[1] == 0) {
    // This word has neither the sign bits of an offset nor the value 0, so UTC written as "Z"
    // differs both from "+00:00" and from no zone at all.
    if (zone) *zone = 0x4000;
    return ZONE_IS_UTC;
  }
  // Looking one character past the limit is enough to tell a text that is too long, without
  // scanning all of it.
  size_t length = strnlen(text, ZONE_MAX_TEXT + 1);
  if (length > ZONE_MAX_TEXT || (text[0] != '+' && text[0] != '-')) return ERROR_SYNTAX | 1;
  char copy[ZONE_MAX_TEXT + 1];
  memcpy(copy, text, length + 1);
  // Colons may stand before the minutes (3) and the seconds (6).
  if (length > 6 && copy[6] == ':') memmove(copy + 6, copy + 7, length-- - 6);
  // The colon at 6 has to go first: closing the gap at 3 moves everything behind it one place
  // left. "+05:30:15" becomes "+05:3015" and then "+053015".
  if (length > 3 && copy[3] == ':') memmove(copy + 3, copy + 4, length-- - 3);

  // The top bits hold the sign, the high byte below them the hours and the low byte the minutes:
  // "+05:30" gives 0x851E and "-08:00" gives 0xC800.
  WORD word = copy[0] == '-' ? 0xC000 : 0x8000;
  if (length < 3 || !detail::all_digits(copy + 1, 2)) return ERROR_SYNTAX | 2;
  int hours = detail::digits_value(copy + 1, 2);
  if (hours > 23) return ERROR_RANGE | 2;
  word = static_cast<WORD>(word | (hours << 8));
  if (length > 3) {
    if (length < 5 || !detail::all_digits(copy + 3, 2)) return ERROR_SYNTAX | 3;
    int minutes = detail::digits_value(copy + 3, 2);
    if (minutes >= 60) return ERROR_RANGE | 3;
    word = static_cast<WORD>(word | minutes);
  }
  // Seconds must be valid, but the word has no room for them and they are dropped.
  if (length > 5) {
    if (length != 7 || !detail::all_digits(copy + 5, 2)) return ERROR_SYNTAX | 4;
    if (detail::digits_value(copy + 5, 2) >= 60) return ERROR_RANGE | 3;
  }
  // Written only on success; a failure leaves the caller's value as it was.
  if (zone) *zone = word;
  return 0;
}

int iso_string_to_date_time(const char* text, SYSTEMTIME* st, WORD* zone) {
  SYSTEMTIME scratch;
  // A null record turns the call into a check, as the steps below can write to the scratch record
  // without testing for null.
  if (st == nullptr) st = &scratch;
  *st = SYSTEMTIME{};
  if (zone) *zone = 0;
  if (text == nullptr) return ERROR_SYNTAX;
  size_t length = strnlen(text, ISO_MAX_TEXT + 1);
  if (length > ISO_MAX_TEXT) return ERROR_SYNTAX;
  // A colon at position 2 can only belong to a time, since a date has a digit of its year there.
  if (length > 2 && text[2] == ':') return iso_string_to_time(text, st, zone);
  int result = iso_date_part(text, length, st);
  // Up to ten characters hold at most a date, so there is no time part to read.
  if (result < 0 || length <= 10) return result;
  if (text[10] != 'T') return ERROR_SYNTAX | 4;
  return iso_time_part(text, length, st, zone);
}

int iso_string_to_date_time(const char* text, char* output, int layout_flags) {
  SYSTEMTIME st;
  // The zone is not asked for: a suffix is still checked, but the written time is the one in the
  // text.
  int result = iso_string_to_date_time(text, &st, nullptr);
  if (output == nullptr) return result;
  if (result < 0) {
    output[0] = 0;
    return result;
  }
  return date_to_string(st, output, layout_flags);
}

int iso_string_to_time(const char* text, SYSTEMTIME* st, WORD* zone) {
  SYSTEMTIME scratch;
  if (st == nullptr) st = &scratch;
  *st = SYSTEMTIME{};
  if (zone) *zone = 0;
  if (text == nullptr) return ERROR_SYNTAX | 1;
  size_t length = strnlen(text, ISO_MAX_TEXT + 1);
  WORD value = 0;
  // Unlike the time part of a full date, hours, minutes and seconds need two digits here, and the
  // minutes are required: "14" alone fails with detail 2.
  if (length < 2 || !detail::all_digits(text, 2)) return ERROR_SYNTAX | 1;
  value = static_cast<WORD>(detail::digits_value(text, 2));
  if (value > 23) return ERROR_RANGE | 1;
  st->wHour = value;
  if (length < 5 || text[2] != ':' || !detail::all_digits(text + 3, 2)) return ERROR_SYNTAX | 2;
  value = static_cast<WORD>(detail::digits_value(text + 3, 2));
  if (value >= 60) return ERROR_RANGE | 2;
  st->wMinute = value;
  if (length == 5) return 0;
  if (text[5] != ':' || length < 8 || !detail::all_digits(text + 6, 2)) return ERROR_SYNTAX | 3;
  value = static_cast<WORD>(detail::digits_value(text + 6, 2));
  if (value >= 60) return ERROR_RANGE | 3;
  st->wSecond = value;
  if (length == 8 || text[8] == '+' || text[8] == '-' || text[8] == 'Z') return 0;
  return ERROR_SYNTAX | 4;
}

int iso_string_to_file_time(const char* text, FILETIME* ft) {
  if (ft == nullptr) return ERROR_PARAMETER;
  *ft = FILETIME{};
  SYSTEMTIME st;
  int result = iso_string_to_date_time(text, &st, nullptr);
  // The output was zeroed before parsing, so a text that does not parse leaves a zero file time.
  if (result < 0) return result;
  return systemtime_to_filetime(&st, ft);
}

int rfc_2822_string_to_date_time(const char* text, SYSTEMTIME* st, WORD* zone) {
  SYSTEMTIME scratch;
  if (st == nullptr) st = &scratch;
  *st = SYSTEMTIME{};
  if (zone) *zone = 0;
  if (text == nullptr) return ERROR_SYNTAX | 1;
  const char* cursor = text;
  std::string token, day;
  int counter = 1;
  if (!next_token(&cursor, &token)) return ERROR_SYNTAX | 1;
  if (token.size() > TOKEN_MAX) return ERROR_OVERFLOW | 1;
  size_t comma = token.find(',');
  // Without a comma the text has no day name: wDayOfWeek stays 0 and the first token is the day
  // itself.
  if (comma != std::string::npos) {
    int weekday = detail::lookup_short_day(token.data(), comma);
    if (weekday < 0) return ERROR_SYNTAX | 1;
    st->wDayOfWeek = static_cast<WORD>(weekday);
    counter = 2;
    day = token.substr(comma + 1);  // "Fri,5" carries the day in the same token
  } else {
    day = token;
  }
  int result = rfc_fields(&cursor, day, st, &counter);
  if (result < 0) return result;
  // The zone is optional; when it is missing, the call succeeds and the zone word stays 0.
  if (next_token(&cursor, &token)) {
    if (token.size() > TOKEN_MAX) return ERROR_OVERFLOW | counter;
    if ((result = rfc_zone(token, zone, counter)) < 0) return result;
    // One more token may follow the zone, such as the comment in "+0000 (UTC)"; a second one is an
    // error.
    if (next_token(&cursor, &token) && next_token(&cursor, &token)) return ERROR_SYNTAX | 99;
  }
  return 0;
}

int rss_to_date(const char* text, SYSTEMTIME* st, char* zone_text) {
  SYSTEMTIME scratch;
  if (st == nullptr) st = &scratch;
  *st = SYSTEMTIME{};
  if (zone_text) zone_text[0] = 0;
  if (text == nullptr) return ERROR_EOD;
  const char* cursor = text;
  int result = rss_fields(&cursor, st);
  if (result < 0) return result;
  while (*cursor && is_white(*cursor)) ++cursor;
  // Everything after the time is taken as the zone, inner spaces included, so several words reach
  // the caller as one text.
  std::string zone(cursor);
  while (!zone.empty() && is_white(zone.back())) zone.pop_back();
  if (zone.empty()) return ERROR_EOD;
  if (zone.size() > TOKEN_MAX) return ERROR_OVERFLOW | static_cast<int>(zone.size() & 0xFFFF);
  int minutes = 0;
  // An unknown zone is still a success: the record keeps the time as written, and a non-empty
  // zone_text tells the caller that it was not moved to local time.
  if (!rss_zone_minutes(zone, &minutes)) {
    if (zone_text) memcpy(zone_text, zone.c_str(), zone.size() + 1);
    return 0;
  }
  // The offset is positive ahead of UTC, so it is negated to get back to UTC: "+0200" passes -120.
  // This has to come before the step to local time, which starts from UTC.
  adjust_time_by_tz_bias(st, -minutes);
  utc_to_local_time(st, nullptr);
  return 0;
}

}  // namespace date
