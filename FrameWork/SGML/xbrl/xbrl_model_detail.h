// Inside the XBRL model: the checks and stores that the sources adding its
// records share.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_transform_detail.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_word.h"

namespace xm_model {

// No text, or blanks only.
inline bool empty(const char* text) { return xString::is_empty_or_null(text) != 0; }

// Writes the fault's message (when a buffer is given) and answers its code.
inline int fault(char* msg, int code, const char* text) {
  if (msg) std::snprintf(msg, xm_xfrm::MESSAGE_LIMIT, "%s", text);
  return code;
}

// Puts the text (none: the empty text) into the pool; its offset in *offset.
inline int store(xStringPool& pool, const char* text, uint32_t* offset) {
  int at = 0;
  const int result = pool.put_string(text ? text : "", -1, &at);
  if (result < 0) return result;
  *offset = static_cast<uint32_t>(at);
  return 0;
}

// XML Schema 1.0 writes the end of a day as "T24:00:00" (fractions all
// zero): the same instant as "T00:00:00" of the next day, which is what the
// date readers understand. Any other text comes back unchanged.
inline std::string end_of_day_as_next_day(const char* text) {
  const char* t = text ? std::strstr(text, "T24:00:00") : nullptr;
  if (t == nullptr) return text ? text : "";
  const char* rest = t + 9;
  if (*rest == '.') {
    do ++rest;
    while (*rest == '0');
    if (rest[-1] == '.') return text;
  }
  if (*rest && *rest != 'Z' && *rest != '+' && *rest != '-') return text;
  // The date before the "T": an optional sign, four or more year digits,
  // two month and two day digits.
  const std::string date(text, t);
  const bool negative = !date.empty() && date[0] == '-';
  const std::size_t dash = date.find('-', negative ? 1 : 0);
  if (dash == std::string::npos || date.size() != dash + 6 || date[dash + 3] != '-') return text;
  const std::string year_text = date.substr(negative ? 1 : 0, dash - (negative ? 1 : 0));
  if (year_text.size() < 4 || year_text.size() > 9 || year_text.find_first_not_of("0123456789") != std::string::npos ||
      date.find_first_not_of("0123456789", dash + 1) != dash + 3 ||
      date.find_first_not_of("0123456789", dash + 4) != std::string::npos)
    return text;
  long year = std::strtol(year_text.c_str(), nullptr, 10) * (negative ? -1 : 1);
  int month = std::atoi(date.c_str() + dash + 1), day = std::atoi(date.c_str() + dash + 4);
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1 || day > lengths[month - 1] + (month == 2 && leap)) return text;
  if (++day > lengths[month - 1] + (month == 2 && leap)) {
    day = 1;
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  char next[64];
  std::snprintf(next, sizeof next, "%s%04ld-%02d-%02dT00:00:00", year < 0 ? "-" : "", year < 0 ? -year : year, month,
                day);
  return next + std::string(rest);
}

}  // namespace xm_model
