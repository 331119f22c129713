// The numeric rules of the Inline XBRL transformations: the number reader
// shared by all of them, dot-, comma- and Indian-grouped decimals, amounts
// with unit words, and durations given as numbers of years to hours.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_transform_detail.h"
#include "FrameWork/Support/strings/date_duration.h"
#include "FrameWork/Support/strings/xstring.h"
#include "FrameWork/Support/strings/xstring_regex.h"

using namespace xm_xfrm;

// Turns written numbers into plain decimals and ISO durations. load_ixbrl_xfrm_implied_number
// strips the permitted tags and joins the words, and the decimal rules reach it through
// read_number, test the outcome against their own pattern, remove separators with without and end
// in finish. A number found in pieces is a soft warning: it travels beside the value in a flag,
// and finish returns ERROR_SOFT although result is filled. The duration rules do not use this
// reader; they convert the text to a floating-point value and share number_duration.
int xbrl_model::load_ixbrl_xfrm_implied_number(const char* text, char* result, char* message, int limit) {
  if (result == nullptr) return ERROR_PARAMETER;
  char lost[MESSAGE_LIMIT] = {0};
  if (message == nullptr) message = lost;
  result[0] = 0;
  // A null text gives an empty result and success, leaving it to the calling rule to decide
  // whether a value is required.
  if (text == nullptr) return 0;
  if (limit <= 0) limit = 0x3FFFFF;
  // The scanner cuts in place, so it reads a copy; short texts, the usual
  // ones, stay on the stack.
  const size_t length = std::strlen(text);
  char small_data[256], small_word[256], small_space[256];
  std::string large_data, large_word, large_space;
  char *data = small_data, *word = small_word, *space = small_space;
  // The comparison includes equality because the ending zero needs a byte too: 255 characters
  // still fit in the stack buffers, 256 do not. The word and space buffers get the same size,
  // since no piece can be longer than the text.
  if (length >= sizeof small_data) {
    large_data.assign(length + 1, '\0');
    large_word.assign(length + 1, '\0');
    large_space.assign(length + 1, '\0');
    data = large_data.data();
    word = large_word.data();
    space = large_space.data();
  }
  std::memcpy(data, text, length + 1);
  next_word_s cursor{};
  cursor.data = data;
  cursor.word = word;
  cursor.word_size = static_cast<int32_t>(length + 1);
  cursor.space = space;
  cursor.space_size = static_cast<int32_t>(length + 1);
  // With this option tags come back as items of their own, which the test for '<' below relies on.
  cursor.flags = NW_OPTION_SGML;
  std::string out;
  int words = 0;
  bool warned = false;
  while (xString::next_word(&cursor, 0) > 0) {
    // White space before an item is kept for now, so that a rule's pattern can still see it when
    // the number is in one piece.
    if (cursor.space_count > 0) out.append(cursor.space, static_cast<size_t>(cursor.space_count));
    const char* item = cursor.word;
    if (item[0] == '<') {
      char name[256] = {0};
      xString::sgml_get_element(item, name, sizeof name, 0);
      // Opening and closing nonFraction tags are skipped and do not count as words, so a number
      // wrapped in them still counts as contiguous. Another element is a hard error.
      if (std::strcmp(name, "nonFraction") == 0 || std::strcmp(name, "/nonFraction") == 0) continue;
      append_message(message, "Invalid elements within fact data");
      return ERROR_MISFIT;
    }
    // The second word triggers the warning, and reading goes on, because the pieces may still make
    // up a usable number.
    if (++words == 2 && !warned) {
      append_message(message, "Number should be contiguous, check for a space or tag in value");
      warned = true;
    }
    out += item;
    if (static_cast<int>(out.size()) > limit) {
      append_message(message, "Item exceeds expected size");
      return ERROR_MISFIT;
    }
  }
  // Only a number in pieces loses its blanks: "1 234" becomes "1234" and is returned with the soft
  // code. Tabs and line breaks stay for the rule to deal with.
  if (warned) {
    std::string joined;
    for (char c : out)
      if (c != ' ') joined.push_back(c);
    out.swap(joined);
  }
  std::memcpy(result, out.c_str(), out.size() + 1);
  return warned ? (ERROR_SOFT | 1) : 0;
}

namespace {

// The number reader into a work buffer; a hard error is answered, a
// warning remembered in *warned.
int read_number(const char* text, char* work, char* message, bool* warned) {
  // The limit counts characters without the ending zero, hence one less than the buffer. A soft
  // result is recognised by its top byte alone, since the low bits carry a detail, and is turned
  // into 0 plus the flag. Callers can then treat a negative answer as final.
  const int read = xbrl_model::load_ixbrl_xfrm_implied_number(text, work, message, NUMBER_WORK_SIZE - 1);
  *warned = read < 0 && (read & 0xFF000000) == (ERROR_SOFT & 0xFF000000);
  if (read < 0 && !*warned) return read;
  trim_trailing_white(work);
  return 0;
}

// The text is appended, so an earlier warning about a number in pieces stays in front of it.
int fact_syntax_error(char* message, const char* value) {
  char text[MESSAGE_LIMIT];
  std::snprintf(text, sizeof text, "Syntax error in fact '%s'", quoted(value, NUMBER_QUOTE_SIZE).c_str());
  append_message(message, text);
  return ERROR_MISFIT;
}

// Takes out every character of `set` and the white space around the digits.
std::string without(const char* value, const char* set) {
  std::string out;
  for (const char* p = value; *p; ++p) {
    // The cast matters where char is signed: the byte A0 would otherwise be negative and never
    // equal 0xA0.
    const unsigned char c = static_cast<unsigned char>(*p);
    if (in_set(*p, set) || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0xA0) continue;
    out.push_back(*p);
  }
  return out;
}

// With warned set the code is negative although result holds a complete value, so a caller must
// tell ERROR_SOFT from the hard errors before discarding result.
int finish(char* result, const std::string& value, bool warned) {
  copy_cut(value.c_str(), result, NUMBER_WORK_SIZE);
  return warned ? ERROR_SOFT : 0;
}

// The canonical decimal: no leading zeros but the one before a point or of
// a zero, a point led by "0", no trailing zeros after a point.
std::string canonical_decimal(std::string value) {
  // The loop stops at the last digit and before a point, so "000" becomes "0" and "0.5" keeps its
  // zero, while "007" becomes "7".
  size_t lead = 0;
  while (lead + 1 < value.size() && value[lead] == '0' && value[lead + 1] != '.') ++lead;
  value.erase(0, lead);
  if (!value.empty() && value[0] == '.') value.insert(0, "0");
  // Trailing zeros go only when there is a point, or "100" would shrink to "1". "5.00" loses its
  // zeros and then the bare point, giving "5".
  if (value.find('.') != std::string::npos) {
    while (!value.empty() && value.back() == '0') value.pop_back();
    if (!value.empty() && value.back() == '.') value.pop_back();
  }
  return value;
}

}  // namespace

int xbrl_model::load_ixbrl_xfrm_numdotdecimal(const char* text, char* result, char* message) {
  if (result == nullptr) return ERROR_PARAMETER;
  message_sink sink(message);
  message = sink;
  char work[NUMBER_WORK_SIZE];
  bool warned = false;
  const int read = read_number(text, work, message, &warned);
  if (read < 0) return read;
  // Commas and blanks may stand anywhere before the point, as group lengths are not checked. The
  // literal is split after \xA0 because a hexadecimal escape would otherwise take in the digits
  // that follow it.
  static const xString::trusted_regex* const pattern = xString::regex_trusted("^[ \t\n\r]*[, \xA0" "0-9]*(\\.[ \xA0" "0-9]+)?[ \t\n\r]*$", 1);
  const int matched = matches(pattern, work);
  if (matched < 0) return pattern_error(message, text);
  if (!matched) return fact_syntax_error(message, work);
  // The pattern also accepts an empty text or separators alone, such as ",", so at least one digit
  // is demanded here.
  if (std::strpbrk(work, "0123456789") == nullptr) {
    char quoted_value[MESSAGE_LIMIT];
    if (xString::is_empty(work))
      append_message(message, "Value required for fact");
    else {
      std::snprintf(quoted_value, sizeof quoted_value, "Syntax error in fact, not a number '%s'",
                    quoted(work, NUMBER_QUOTE_SIZE).c_str());
      append_message(message, quoted_value);
    }
    return ERROR_MISFIT;
  }
  // As a full example, "1,234.50" loses its comma and then its last zero and gives "1234.5".
  return finish(result, canonical_decimal(without(work, ",")), warned);
}

int xbrl_model::load_ixbrl_xfrm_numcommadecimal(const char* text, char* result, char* message) {
  if (result == nullptr) return ERROR_PARAMETER;
  message_sink sink(message);
  message = sink;
  char work[NUMBER_WORK_SIZE];
  bool warned = false;
  const int read = read_number(text, work, message, &warned);
  if (read < 0) return read;
  static const xString::trusted_regex* const pattern = xString::regex_trusted("^[ \t\n\r]*[\\. \xA0" "0-9]*(,[ \xA0" "0-9]+)?[ \t\n\r]*$", 1);
  const int matched = matches(pattern, work);
  if (matched < 0) return pattern_error(message, text);
  if (!matched) return fact_syntax_error(message, work);
  // The grouping points must be removed before the comma becomes a point, or the decimal point
  // would go with them. "1.234,50" becomes "1234,50" and then "1234.50"; zeros are kept, as
  // canonical_decimal is not applied here.
  std::string value = without(work, ".");
  for (char& c : value)
    if (c == ',') c = '.';
  return finish(result, value, warned);
}

namespace {

// The UTF-8 no-break space as the one byte A0, as the Indian patterns hold it.
void nbsp_to_byte(char* text) { xm_xfrm::replace_all(text, "\xC2\xA0", "\xA0"); }

}  // namespace

int xbrl_model::load_ixbrl_xfrm_numdotdecimalin(const char* text, char* result, char* message) {
  if (result == nullptr) return ERROR_PARAMETER;
  message_sink sink(message);
  message = sink;
  char work[NUMBER_WORK_SIZE];
  bool warned = false;
  const int read = read_number(text, work, message, &warned);
  if (read < 0) return read;
  // This must come before the match: the pattern and without both know the no-break space only as
  // the single byte A0.
  nbsp_to_byte(work);
  // Either plain digits, or Indian groups: three digits last, pairs before them, and one or two
  // digits in front. "12,34,567.80" is accepted and gives "1234567.80", while "1,234,567" is
  // refused.
  static const xString::trusted_regex* const pattern = xString::regex_trusted("^(([0-9]{1,2}[, \xA0])?([0-9]{2}[, \xA0])*[0-9]{3})([.][0-9]+)?$|^([0-9]+)([.][0-9]+)?$", 1);
  const int matched = matches(pattern, work);
  if (matched < 0) return pattern_error(message, text);
  if (!matched) return fact_syntax_error(message, work);
  return finish(result, without(work, ","), warned);
}

// Reads an amount with a main unit and a sub-unit, where the unit names may be any text without
// digits. "1,23,456 rupees 5 paise" arrives joined as "1,23,456rupees5paise", gives 123456 and 05,
// and ends as "123456.05" with the soft warning for its blanks.
int xbrl_model::load_ixbrl_xfrm_numunitdecimalin(const char* text, char* result, char* message) {
  if (result == nullptr) return ERROR_PARAMETER;
  message_sink sink(message);
  message = sink;
  char work[NUMBER_WORK_SIZE];
  bool warned = false;
  const int read = read_number(text, work, message, &warned);
  if (read < 0) return read;
  nbsp_to_byte(work);
  static const xString::trusted_regex* const pattern = xString::regex_trusted("^(([0-9]{1,2}[, \xA0])?([0-9]{2}[, \xA0])*[0-9]{3})([^0-9]+)([0-9]{1,2})([^0-9]*)$|"
      "^([0-9]+)([^0-9]+)([0-9]{1,2})([^0-9]*)$", 1);
  const int matched = matches(pattern, work);
  if (matched < 0) return pattern_error(message, text);
  if (!matched) return fact_syntax_error(message, work);
  // The whole amount runs to the first character that is no digit or group
  // separator; the sub-unit is the next run of digits, in hundredths.
  const char* p = work;
  std::string whole;
  // The test of *p has to come first, because std::strchr also finds the ending zero of its string
  // and the loop would run past the text.
  for (; *p && (std::strchr("0123456789, ", *p) || static_cast<unsigned char>(*p) == 0xA0); ++p)
    if (*p >= '0' && *p <= '9') whole.push_back(*p);
  while (*p && (*p < '0' || *p > '9')) ++p;
  std::string fraction;
  for (; *p >= '0' && *p <= '9'; ++p) fraction.push_back(*p);
  // The sub-unit counts hundredths, so a single digit needs a zero in front: 5 means .05 and not
  // .5.
  if (fraction.size() == 1) fraction.insert(0, "0");
  return finish(result, canonical_decimal(whole + "." + fraction), warned);
}

// ---- Durations ----

int xbrl_model::load_ixbrl_string_to_float(const char* text, double* value, char* sign, char* message) {
  if (text == nullptr || value == nullptr) return ERROR_PARAMETER;
  if (sign) sign[0] = 0;
  // A value that parses but is infinite or not a number is refused as well, since the arithmetic
  // on durations needs a finite one.
  if (xString::decimal_to_float(text, value, 1) < 0 || !std::isfinite(*value)) {
    if (message) set_quoted(message, "Syntax error in real number: ", text);
    return ERROR_MISFIT;
  }
  // The sign is split off only for a caller that supplies sign; without it the value stays
  // negative.
  if (sign && *value < 0) {
    std::strcpy(sign, "-");
    *value = -*value;
  }
  return 0;
}

namespace {

enum duration_unit { YEARS, MONTHS, WEEKS, DAYS, HOURS };

// The five sec-dur rules: a number of the unit as an ISO duration, each
// finer part cut towards zero from what the coarser ones left.
int number_duration(const char* text, char* result, char* message, duration_unit unit) {
  if (result == nullptr) return ERROR_PARAMETER;
  message_sink sink(message);
  message = sink;
  char work[WORK_SIZE];
  nbsp_to_spaces(text ? text : "", work, sizeof work);
  trim_trailing_white(work);
  double value = 0;
  iso_duration_int_s duration{};
  // The sign goes straight into the duration, which leaves value at zero or above. That is why
  // std::floor below cuts towards zero for negative input too.
  const int read = xbrl_model::load_ixbrl_string_to_float(work, &value, duration.sign, message);
  if (read < 0) return read;
  std::strcpy(duration.alternative, "P0Y");
  // A part past what a 32-bit amount holds (a week count of 7e9 days)
  // makes the number unusable as a duration.
  bool too_large = false;
  // Converting a double that does not fit in 32 bits is undefined behaviour, so the range is
  // tested first. The flag lets the switch finish and is examined once after it.
  auto whole = [&too_large](double v) {
    if (!(v < 4294967296.0)) {
      too_large = true;
      return 0u;
    }
    return static_cast<uint32_t>(std::floor(v));
  };
  switch (unit) {
    case YEARS: {
      // The fraction of a year becomes months, and the fraction of a month becomes days at 30.4375
      // a month. For 1.55 years that is 6.6 months, so 1 year, 6 months and, from 0.6 of a month
      // (18.26), 18 days.
      const double months = (value - std::floor(value)) * 12;
      duration.amount[DURATION_YEARS] = whole(value);
      duration.amount[DURATION_MONTHS] = whole(months);
      duration.amount[DURATION_DAYS] = whole((months - std::floor(months)) * 30.4375);
      break;
    }
    case MONTHS:
      // Months are not carried into years: 18 stays 18 months. For 2.5 the half month is 15.2 days
      // and is cut to 15.
      duration.amount[DURATION_MONTHS] = whole(value);
      duration.amount[DURATION_DAYS] = whole((value - std::floor(value)) * 30.4375);
      break;
    case WEEKS:
      // Weeks are stored as days, and a part of a day is dropped: 1.5 weeks are 10.5 days and give
      // 10.
      duration.amount[DURATION_DAYS] = whole(value * 7);
      break;
    case DAYS:
      duration.amount[DURATION_DAYS] = whole(value);
      // Days are the only unit refined into hours: 2.25 gives 2 days and 6 hours.
      duration.amount[DURATION_HOURS] = whole((value - std::floor(value)) * 24);
      break;
    case HOURS:
      duration.amount[DURATION_HOURS] = whole(value);
      break;
  }
  // Tested before the duration is written out, so an amount replaced by 0 in whole never reaches
  // result.
  if (too_large) {
    set_quoted(message, "Syntax error in real number: ", work);
    return ERROR_MISFIT;
  }
  char written[128];
  const int made = date::duration_to_iso_string(&duration, written);
  if (made < 0) return made;
  std::snprintf(result, WORK_SIZE, "%s", written);
  return 0;
}

}  // namespace

// This rule and the four after it differ only in the unit, so null handling, sign and range checks
// belong in number_duration. The input "1.5" shows the difference: 1 year and 6 months, 1 month
// and 15 days, 10 days, 1 day and 12 hours, or 1 hour.
int xbrl_model::load_ixbrl_xfrm_sec_duryear(const char* text, char* result, char* message) {
  return number_duration(text, result, message, YEARS);
}
int xbrl_model::load_ixbrl_xfrm_sec_durmonth(const char* text, char* result, char* message) {
  return number_duration(text, result, message, MONTHS);
}
int xbrl_model::load_ixbrl_xfrm_sec_durweek(const char* text, char* result, char* message) {
  return number_duration(text, result, message, WEEKS);
}
int xbrl_model::load_ixbrl_xfrm_sec_durday(const char* text, char* result, char* message) {
  return number_duration(text, result, message, DAYS);
}
// Hours are the finest part kept, so 5.75 gives 5 hours, and 48 is handed on as 48 hours and not
// as 2 days.
int xbrl_model::load_ixbrl_xfrm_sec_durhour(const char* text, char* result, char* message) {
  return number_duration(text, result, message, HOURS);
}
