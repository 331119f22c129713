// The date rules of the Inline XBRL transformations: numeric and English
// day-month-year, month-day-year, month-day, month-year and year-month-day
// texts to ISO dates, gMonthDay and gYearMonth values.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_transform_detail.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/xstring.h"
#include "FrameWork/Support/strings/xstring_regex.h"

using namespace xm_xfrm;

namespace {

// The patterns are put together when a transform first needs them, not at
// the program's start.
const std::string& month_day_year_en_pattern() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid. The year group takes four digits or else one or two, with no branch for three. The day
  // group takes a digit run of any length and leaves its range to the caller.
  static const std::string text =
      std::string("(") + MONTH_ALTERNATION + ")[^0-9]+([0-9]+)[^0-9]+([0-9]{4}|[0-9]{1,2})";
  return text;
}
const std::string& month_day_en_pattern() {
  // The two optional letters let a day such as "31st" through. The caller cuts them off before it
  // reads the number.
  static const std::string text = std::string("(") + MONTH_ALTERNATION + ")[^0-9]+([0-9]{1,2})[A-Za-z]{0,2}";
  return text;
}
const char* const numeric_date_pattern =
    "^[ \t\n\r]*([0-9]{1,2})[^0-9]+([0-9]{1,2})[^0-9]+([0-9]{4}|[0-9]{1,2})[ \t\n\r]*$";

// Zero stands for "no month", so a caller can store the month and test the word in one expression.
// An ordinal outside 1 to 12 is folded into that zero.
int month_of(const std::string& word) {
  const int month = date::month_string_to_ordinal(word.c_str(), 0);
  return month >= 1 && month <= 12 ? month : 0;
}

// Writes the value as "%0*d" does: at least `width` characters, a sign
// counted among them, zeros after it.
char* put_digits(char* out, int value, int width) {
  // Digits are gathered from the last to the first and copied out in reverse. A 32-bit value has
  // at most ten of them.
  char digits[12];
  int n = 0;
  const bool negative = value < 0;
  // The subtraction is done in unsigned arithmetic because negating the lowest int would overflow.
  unsigned magnitude = negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  // The body runs once even for 0, which therefore yields one digit instead of none.
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) *out++ = '-';
  // For -5 in width 4, one digit and the sign leave two zeros, giving "-005". For 12345 in width 4
  // the count is negative, so no zero is added and the value is written whole.
  for (int pad = width - n - (negative ? 1 : 0); pad > 0; --pad) *out++ = '0';
  while (n > 0) *out++ = digits[--n];
  // The end is returned without a terminating NUL, so that the next part can be written straight
  // after it.
  return out;
}

// Year 2022, month 3 and day 7 become "2022-03-07". With a four-digit year the result needs 11
// bytes, the NUL included; no size is passed, so the caller must provide the room.
void write_date(char* result, int year, int month, int day) {
  char* out = put_digits(result, year, 4);
  *out++ = '-';
  out = put_digits(out, month, 2);
  *out++ = '-';
  out = put_digits(out, day, 2);
  *out = 0;
}

// A well-formed date: the ISO date, or the day-in-month message when the
// day does not exist in that month and year.
int in_month_date(const char* text, char* result, char* message, int year, int month, int day) {
  // Callers have already checked that the month is 1 to 12 and the day 1 to 31. What is left to
  // catch here is a day such as 30 February, and then the result is not written.
  if (!date::is_day_in_month(day, month, year)) {
    set_quoted(message, "Syntax error in date, day must be in month: ", text);
    return ERROR_MISFIT;
  }
  write_date(result, year, month, day);
  return 0;
}

// The wrong-form answer: the value-required text for an empty input, else
// the form's message with the input.
int malformed(char* message, const char* input, const char* required, const char* form) {
  // The result buffer is not touched on this path; callers return this code directly.
  if (xString::is_empty(input))
    set_message(message, required);
  else
    set_quoted(message, form, input);
  return ERROR_MISFIT;
}

// Day-month-year or month-day-year in digits.
int numeric_date(const char* text, char* result, char* message, bool day_first) {
  // Both orders share the parsing below. The flag picks the messages here and, near the end, which
  // of the first two numbers is the day.
  const char* const form = day_first ? "Syntax error in date, must be in the form of ''day-month-year'' ie, "
                                       "'31-Dec-2022': "
                                     : "Syntax error in date, must be in the form of ''mm-dd-yyyy'' ie, "
                                       "'12-31-2022': ";
  const char* const extra = day_first ? "Extraneous data after date ('day-month-year'): "
                                      : "Extraneous data after date ('mm-dd-yyyy'): ";
  // A failed test is remembered instead of returned, so that a pattern error, a year error or the
  // extra-words message can still take precedence over the general form message.
  bool bad = xbrl_model::load_ixbrl_xfrm_test_nbsp_wrap(text) != 0;
  char work[WORK_SIZE];
  xbrl_model::load_ixbrl_xfrm_clean_dashes(text, work, sizeof work);
  // The pattern is prepared on the first call and shared by both orders and by later calls.
  static const xString::trusted_regex* const pattern = xString::regex_trusted(numeric_date_pattern, 1);
  const int matched = matches(pattern, work);
  if (matched < 0) return pattern_error(message, text);
  bad = bad || !matched;
  // Blanking comes after the pattern test, which has to see the separators. "31/12/2022" then
  // splits into the words "31", "12" and "2022".
  blank_characters(work, "-/.");
  const word_list words = words_of(work);
  int first = 0, second = 0, year = 0;
  // The size test stands before the indexing, so a short list is never read past its end. Where
  // the chain stops early the numbers stay 0 and bad is set.
  bad = bad || words.size() < 3 || !strict_int(words[0], &first) || !strict_int(words[1], &second);
  // Kept outside the chain above so that the year is read even when an earlier part was wrong. A
  // negative answer is passed on as it is, while 1 means the word is no usable year and ends in
  // the form message.
  if (words.size() >= 3) {
    const int read = xbrl_model::load_ixbrl_xfrm_string_to_year(words[2].c_str(), &year, message);
    if (read < 0) return read;
    bad = bad || read == 1;
  }
  // Tested before bad, because a fourth word also fails the pattern and would otherwise get the
  // general form message.
  if (words.size() > 3) {
    set_quoted(message, extra, text);
    return ERROR_MISFIT;
  }
  // For "12-31-2022" with the month first, first is 12 and becomes the month, and second is 31 and
  // becomes the day.
  const int day = day_first ? first : second, month = day_first ? second : first;
  if (bad || month < 1 || month > 12 || day < 1 || day > 31)
    return malformed(message, text, "Syntax error in date, value required", form);
  return in_month_date(text, result, message, year, month, day);
}

// The part before and after the first "/", else "-", else ".", else blank,
// each without its trailing white space; false when there is none.
bool split_month_part(const char* text, std::string* before, std::string* after) {
  const char* at = nullptr;
  // The separators are tried by rank, not by position: "1-2/3" is cut at "/" into "1-2" and "3",
  // though the "-" comes earlier. The blank is last because it may merely surround a real
  // separator.
  for (const char* separator : {"/", "-", ".", " "})
    if ((at = std::strstr(text, separator)) != nullptr) break;
  if (at == nullptr) return false;
  char left[WORK_SIZE], right[WORK_SIZE];
  copy_cut(std::string(text, static_cast<size_t>(at - text)).c_str(), left, sizeof left);
  copy_cut(at + 1, right, sizeof right);
  trim_trailing_white(left);
  trim_trailing_white(right);
  *before = left;
  *after = right;
  return true;
}

}  // namespace

// The result pointer is checked before the message is touched. The sink must live until the call
// returns, since message may point into its own buffer. A null text is read as an empty one and
// gets the value-required message.
int xbrl_model::load_ixbrl_xfrm_datedaymonthyear(const char* text, char* result, char* message) {
  if (result == nullptr) return ERROR_PARAMETER;
  message_sink sink(message);
  message = sink;
  return numeric_date(text ? text : "", result, message, true);
}

int xbrl_model::load_ixbrl_xfrm_datemonthdayyear(const char* text, char* result, char* message) {
  if (result == nullptr) return ERROR_PARAMETER;
  message_sink sink(message);
  message = sink;
  return numeric_date(text ? text : "", result, message, false);
}

int xbrl_model::load_ixbrl_xfrm_datedaymonthyearen(const char* text, char* result, char* message) {
  if (result == nullptr) return ERROR_PARAMETER;
  message_sink sink(message);
  message = sink;
  if (text == nullptr) text = "";
  const char* const form = "Syntax error in date, must be in the form of ''day-month-year'' ie, '31-Dec-2022': ";
  bool bad = load_ixbrl_xfrm_test_nbsp_wrap(text) != 0;
  char work[WORK_SIZE];
  load_ixbrl_xfrm_clean_dashes(text, work, sizeof work);
  // A pattern absent from the pattern file counts as a match, so the word, month and year checks
  // below must hold without it.
  const int matched = file_pattern_matches(DAY_MONTH_YEAR_EN, work);
  if (matched < 0) return pattern_error(message, text);
  bad = bad || !matched;
  blank_characters(work, "-/.");
  const word_list words = words_of(work);
  int day = 0, year = 0, month = 0;
  bad = bad || words.size() < 3 || !strict_int(words[0], &day) || (month = month_of(words[1])) == 0 ||
        !strict_int(words[2], &year);
  // Two-digit years fall between 1950 and 2049: 75 becomes 1975, while 22 becomes 1922 and then
  // 2022. Year 0 is left alone and fails the range test below.
  if (!bad && year >= 1 && year <= 99) {
    year += 1900;
    if (year < 1950) year += 100;
  }
  if (words.size() > 3) {
    set_quoted(message, "Extraneous data after date ('day-month-year'): ", text);
    return ERROR_MISFIT;
  }
  if (bad || year < 1900 || year > 2199 || month < 1 || month > 12 || day < 1 || day > 31)
    return malformed(message, text, "Syntax error in date, value required", form);
  return in_month_date(text, result, message, year, month, day);
}

int xbrl_model::load_ixbrl_xfrm_datemonthdayyearen(const char* text, char* result, char* message) {
  if (result == nullptr) return ERROR_PARAMETER;
  message_sink sink(message);
  message = sink;
  if (text == nullptr) text = "";
  const char* const form =
      "Syntax error in date, must be in the form of 'Month Day, Year' ie, 'December 31, 2022': ";
  char work[WORK_SIZE];
  xm_xfrm::nbsp_to_spaces(text, work, sizeof work);
  // The pattern ends with the year and has no room for white space after it, so trailing blanks
  // must go before the match.
  trim_trailing_white(work);
  static const xString::trusted_regex* const pattern = xString::regex_trusted(month_day_year_en_pattern().c_str(), 1);
  const int matched = matches(pattern, work);
  if (matched < 0) return pattern_error(message, text);
  bool bad = !matched;
  // "Dec. 31, 2022" becomes the words "Dec", "31" and "2022". A dash is not blanked here, unlike
  // in the day-month-year rules.
  blank_characters(work, ",.");
  const word_list words = words_of(work);
  int month = 0, day = 0, year = 0;
  std::string day_text = words.size() > 1 ? words[1] : "";
  // "31st" is cut to "31" so that the strict integer test accepts it. The length test keeps a bare
  // "st" whole, which then fails as a number.
  for (const char* suffix : {"st", "nd", "rd", "th"}) {
    if (day_text.size() > 2 && day_text.compare(day_text.size() - 2, 2, suffix) == 0) {
      day_text.resize(day_text.size() - 2);
      break;
    }
  }
  bad = bad || words.size() < 3 || (month = month_of(words[0])) == 0 || !strict_int(day_text, &day) ||
        !strict_int(words[2], &year);
  if (!bad) {
    const std::string& year_text = words[2];
    // A year of three or more characters with a leading zero is taken as written, so "0050" stays
    // year 50 and is printed as "0050". The century rule below does not apply to it.
    if (year_text.size() > 2 && year_text[0] == '0') {
      if (year > 9999) {
        set_quoted(message, "Syntax error in year, date must be less than 9999: ", text);
        return ERROR_MISFIT;
      }
    } else {
      // The order matters: 22 becomes 2022 and passes the second test unchanged, while 75 skips
      // the first and becomes 1975. "00" gives 2000 here.
      if (year < 50) year += 2000;
      if (year < 100) year += 1900;
      if (year < 1600 || year > 9999) {
        set_quoted(message, "Syntax error in year, date must be 1600 to 9999: ", text);
        return ERROR_MISFIT;
      }
    }
  }
  // The year range was tested first, so a text with both a bad year and extra words reports the
  // year.
  if (words.size() > 3) {
    set_quoted(message, "Extraneous data after date ('Month Day, Year'): ", text);
    return ERROR_MISFIT;
  }
  if (bad || day < 1 || day > 31) return malformed(message, text, "Syntax error in date, value required", form);
  return in_month_date(text, result, message, year, month, day);
}

int xbrl_model::load_ixbrl_xfrm_datemonthday(const char* text, char* result, char* message) {
  if (result == nullptr) return ERROR_PARAMETER;
  message_sink sink(message);
  message = sink;
  if (text == nullptr) text = "";
  char work[WORK_SIZE];
  xm_xfrm::nbsp_to_spaces(text, work, sizeof work);
  std::string month_text, day_text;
  int month = 0, day = 0;
  // No regular expression is used here; the split and the strict integers enforce the form. The
  // value has no year, so 0 is passed for it. An impossible day gets the same message as a wrong
  // form.
  const bool sound = split_month_part(work, &month_text, &day_text) && strict_int(month_text, &month) &&
                     strict_int(day_text, &day) && date::is_day_in_month(day, month, 0) && day < 32 && month < 13;
  if (!sound)
    return malformed(message, text, "Syntax error in date, value required",
                     "Syntax error in month/day, must be in the form of 'mm/dd' ie, '12/31': ");
  // "12/31" becomes "--12-31". The bound of 48 bytes includes the NUL, so the result buffer must
  // be at least that large for the bound to protect it.
  std::snprintf(result, 48, "--%02d-%02d", month, day);
  return 0;
}

int xbrl_model::load_ixbrl_xfrm_datemonthdayen(const char* text, char* result, char* message) {
  if (result == nullptr) return ERROR_PARAMETER;
  message_sink sink(message);
  message = sink;
  if (text == nullptr) text = "";
  const char* const form = "Syntax error in date, must be in the form of 'Month Day' ie, 'December 31': ";
  char work[WORK_SIZE];
  xm_xfrm::nbsp_to_spaces(text, work, sizeof work);
  trim_trailing_white(work);
  static const xString::trusted_regex* const pattern = xString::regex_trusted(month_day_en_pattern().c_str(), 1);
  const int matched = matches(pattern, work);
  if (matched < 0) return pattern_error(message, text);
  blank_characters(work, ",.-");
  const word_list words = words_of(work);
  int month = 0, day = 0;
  std::string day_text = words.size() > 1 ? words[1] : "";
  const size_t digits = day_text.find_first_not_of("0123456789");
  // "31st" keeps its leading digits, "31". A word that starts with another character is left
  // whole, so that the integer test rejects it.
  if (digits != std::string::npos && digits > 0) day_text.resize(digits);
  // Exactly two words are required, so a trailing year or other extra word is answered with the
  // form message.
  const bool bad = !matched || words.size() != 2 || (month = month_of(words[0])) == 0 || !strict_int(day_text, &day);
  if (bad) return malformed(message, text, "Syntax error in date, value required", form);
  // "December 45" has the right form and reaches this test, so its message speaks of the day and
  // not of the form.
  if (day < 1 || day > 31 || !date::is_day_in_month(day, month, 0)) {
    set_quoted(message, "Syntax error in date, day must be in month: ", text);
    return ERROR_MISFIT;
  }
  std::snprintf(result, 48, "--%02d-%02d", month, day);
  return 0;
}

int xbrl_model::load_ixbrl_xfrm_datemonthyear(const char* text, char* result, char* message) {
  if (result == nullptr) return ERROR_PARAMETER;
  message_sink sink(message);
  message = sink;
  if (text == nullptr) text = "";
  char work[WORK_SIZE];
  xm_xfrm::nbsp_to_spaces(text, work, sizeof work);
  std::string month_text, year_text;
  // read starts at 1, the answer for an unusable year, so a text without a separator counts as
  // malformed although no year was read.
  int month = 0, year = 0, read = 1;
  const bool split = split_month_part(work, &month_text, &year_text);
  if (split) {
    read = load_ixbrl_xfrm_string_to_year(year_text.c_str(), &year, message);
    // A hard year error is returned before the month is looked at, with the code the year reader
    // gave.
    if (read < 0) return read;
  }
  if (!split || !strict_int(month_text, &month) || month < 1 || month > 12 || read == 1)
    return malformed(message, text, "Syntax error in month-year, value required",
                     "Syntax error in month-year, must be in the form of 'mm/yyyy' or 'mm-yyyy': ");
  std::snprintf(result, 48, "%04d-%02d", year, month);
  return 0;
}

int xbrl_model::load_ixbrl_xfrm_datemonthyearen(const char* text, char* result, char* message) {
  if (result == nullptr) return ERROR_PARAMETER;
  message_sink sink(message);
  message = sink;
  if (text == nullptr) text = "";
  bool bad = load_ixbrl_xfrm_test_nbsp_wrap(text) != 0;
  char work[WORK_SIZE];
  load_ixbrl_xfrm_clean_dashes(text, work, sizeof work);
  const int matched = file_pattern_matches(MONTH_YEAR_EN, work);
  if (matched < 0) return pattern_error(message, text);
  bad = bad || !matched;
  blank_characters(work, "-/.,");
  const word_list words = words_of(work);
  int month = 0, year = 0, read = 1;
  // With fewer than two words, month stays 0 and read stays 1, and either one leads to the form
  // message below.
  if (words.size() >= 2) {
    month = month_of(words[0]);
    read = load_ixbrl_xfrm_string_to_year(words[1].c_str(), &year, message);
    if (read < 0) return read;
  }
  if (bad || month < 1 || month > 12 || read == 1)
    return malformed(message, text, "Syntax error in month-year, value required",
                     "Syntax error in month-year, must be in the form of 'month yyyy': ");
  std::snprintf(result, 48, "%04d-%02d", year, month);
  return 0;
}

int xbrl_model::load_ixbrl_xfrm_dateyearmonthday(const char* text, char* result, char* message) {
  if (result == nullptr) return ERROR_PARAMETER;
  message_sink sink(message);
  message = sink;
  if (text == nullptr) text = "";
  // The test looks at the text as it was given, before the non-breaking spaces are replaced for
  // the pattern.
  bool bad = load_ixbrl_xfrm_test_nbsp_wrap(text) != 0;
  char spaced[WORK_SIZE], work[WORK_SIZE];
  xm_xfrm::nbsp_to_spaces(text, spaced, sizeof spaced);
  load_ixbrl_xfrm_clean_dashes(spaced, work, sizeof work);
  const int matched = file_pattern_matches(YEAR_MONTH_DAY, work);
  if (matched < 0) return pattern_error(message, text);
  bad = bad || !matched;
  blank_characters(work, "-/.");
  const word_list words = words_of(work);
  int year = 0, month = 0, day = 0;
  // An empty text has no first word to read as a year. It is marked bad and ends in the
  // value-required message.
  if (words.empty()) {
    bad = true;
  } else {
    const int read = load_ixbrl_xfrm_string_to_year(words[0].c_str(), &year, message);
    if (read < 0) return read;
    bad = bad || read == 1;
  }
  bad = bad || words.size() < 3 || !strict_int(words[1], &month) || !strict_int(words[2], &day);
  // The ranges are tested first, so the day-in-month check sees a month from 1 to 12 and a day
  // from 1 to 31. A day such as 30 February gets the form message here, not a message of its own.
  if (bad || month < 1 || month > 12 || day < 1 || day > 31 || !date::is_day_in_month(day, month, year))
    return malformed(message, text, "Syntax error in year-month-day, value required",
                     "Syntax error in year-month-day, must be in the form of 'yyyy-mm-dd': ");
  write_date(result, year, month, day);
  return 0;
}
