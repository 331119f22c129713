// Hostile date and duration texts: every parser must end inside its
// buffers, whatever the bytes, and what it accepts must be a real date.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_duration.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/date_text.h"

namespace {

// A record the general parser accepted with 0 must convert to ticks.
void check_real_date(const SYSTEMTIME& st) {
  FILETIME ft;
  if (date::systemtime_to_filetime(&st, &ft) < 0) abort();
}

void parse_dates(const char* text) {
  SYSTEMTIME st;
  WORD zone = 0;
  const int flags[] = {0, 1, 2, 3, 0x10000, 0x10001};
  for (int f : flags) {
    int result = date::string_to_date(text, &st, f, &zone);
    if (result == 0 && (f == 0 || f == 1) && text[0] != 0) check_real_date(st);
  }
  date::string_to_time(text, &st);
  date::is_valid_time_format(text);
  date::string_to_zone(text, &zone);
  date::iso_string_to_time(text, &st, &zone);
  FILETIME ft;
  date::iso_string_to_file_time(text, &ft);
  char output[256];
  date::iso_string_to_date_time(text, output, 0x5010028);
  char zone_text[254];
  date::rss_to_date(text, &st, zone_text);
  date::compact_string_to_date(text, &st);
  date::month_year_string_to_date(text, &st);
  date::is_month(text, 0);
  date::month_string_to_ordinal(text, 1);
  date::sql_to_date(text, output);
  date::date_to_sql(text, output);
  uint64_t ticks = 0;
  date::ms1900_to_date(text, output, &ticks);
  date::ms1904_to_date(text, output, &ticks);
  // The same text as a serial read by the C library, and as the other
  // operand of text-date operations.
  double serial = strtod(text, nullptr);
  date::ms1900_to_date(serial, output, &ticks);
  date::ms1904_to_date(serial, output, &ticks);
  date::ms1900_to_date(std::isfinite(serial) && std::fabs(serial) < 2e9 ? static_cast<int>(serial) : 0, output, &ticks);
  date::compare_dates_loose(text, "2024-01-05");
  int days = 0;
  date::subtract_dates(text, "2024-01-05", &days);
  char copy[320];
  snprintf(copy, sizeof copy, "%.200s", text);
  date::add_days(copy, 40000, nullptr);
}

void parse_durations(const char* text) {
  SYSTEMTIME amounts;
  for (int fractions = 0; fractions < 2; ++fractions)
    for (int no_months = 0; no_months < 2; ++no_months) date::iso_duration_to_date_time(text, &amounts, fractions, no_months);
  char output[128];
  date::duration_to_iso_string(&amounts, output);
  date::duration_to_iso_string(text, output, 0, 0);
  date::duration_to_iso_string(text, output, 1, 0);
  date::duration_to_iso_string(text, output, 0, 1);
  date::words_to_iso_duration(text, output);
  iso_duration_pv_s duration;
  if (date::iso_duration_to_structure(text, &duration) == 0) {
    char written[96];
    date::duration_to_iso_string(&duration, written);
    SYSTEMTIME st = {2024, 1, 0, 31, 12, 0, 0, 0};
    date::add_date_and_iso_duration(&st, &duration);
    date::subtract_iso_duration_from_date(&st, &duration);
  }
}

// The text as a date picture, and its first bytes as a DS_ code, over a
// date with every field at an edge; the writers must stay in their buffer.
void format_dates(const std::string& text) {
  const SYSTEMTIME dates[] = {{2024, 2, 4, 29, 23, 59, 59, 999}, {1601, 1, 1, 1, 0, 0, 0, 0},
                              {30827, 12, 6, 31, 12, 0, 0, 0}, {2023, 0, 0, 0, 0, 0, 0, 0}};
  uint32_t code = 0;
  for (size_t i = 0; i < 4 && i < text.size(); ++i) code |= static_cast<uint32_t>(static_cast<unsigned char>(text[i])) << (8 * i);
  // The longest picture letter writes 32 characters.
  std::string picture = text.substr(0, 255);
  static char output[255 * 32 + 64];
  for (const SYSTEMTIME& st : dates) {
    date::date_to_string(st, output, static_cast<int>(code));
    date::date_to_string(st, picture.c_str(), output);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\0'));
  parse_dates(text.c_str());
  parse_durations(text.c_str());
  format_dates(text);
  return 0;
}
