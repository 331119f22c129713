// Numbers, money amounts and dates as EDGAR submissions carry them: the
// value checks of numeric fields, the number test that scripts call with
// their own digit limits, the money conversions (currency, precision,
// signed and plain texts, counts of cents) and the date reading with its
// range flags.
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/validation.h"
#include "Modules/EDGAR/submission/value_checks_detail.h"
#include "Platform/clock_seam.h"

using namespace value_checks;

namespace {

// The longest money text that is read; a longer one is refused, not shortened.
constexpr size_t money_text_limit = 127;
// write_money passes this size for the out buffers, so callers of the money conversions must
// supply 256 bytes. Even 127 digits with 42 commas, a point and four decimals need only 174
// characters.
constexpr size_t money_out_size = 256;

// The digits of a money text with '$' and ',' dropped: whole part, the
// fraction after one '.', and whether a '-' was met (signed forms only).
struct money_digits {
  std::string whole, fraction;
  bool point = false, negative = false;
};

bool read_money_digits(const char* text, bool allow_signs, money_digits* out) {
  // A null text counts as an empty one and leaves all parts empty, which money_form turns into
  // zero.
  if (!text) return true;
  // Looking one character past the limit is enough to tell a text that is too long, without
  // reading all of it.
  size_t n = strnlen(text, money_text_limit + 1);
  if (n > money_text_limit) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = text[i];
    // '$' and ',' are dropped wherever they stand, so the grouping is not checked: "1,2,3" reads
    // as 123.
    if (c == '$' || c == ',') continue;
    if (allow_signs && (c == '-' || c == '+')) {
      if (c == '-') out->negative = true;
      continue;
    }
    if (c == '.') {
      if (out->point) return false;
      out->point = true;
    } else if (is_digit(c)) {
      (out->point ? out->fraction : out->whole) += c;
    } else {
      return false;
    }
  }
  return true;
}

std::string group_thousands(const std::string& digits) {
  std::string result;
  size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // A comma goes before a digit when the count of digits still to come, itself included, is a
    // multiple of 3. For "1234567" that is i = 1 (6 left) and i = 4 (3 left), giving "1,234,567";
    // testing i keeps a comma from the front.
    if (i && (n - i) % 3 == 0) result += ',';
    result += digits[i];
  }
  return result;
}

std::string fixed_fraction(std::string fraction, size_t decimals) {
  // Short fractions are filled with zeros and long ones are cut without rounding: with two
  // decimals "5" becomes "50" and "129" becomes "12".
  fraction.resize(decimals, '0');
  return fraction;
}

int write_money(char* out, const std::string& text) {
  qvxedgar_text::copy(out, money_out_size, text);
  return 0;
}

int money_form(const char* text, char* out, bool signs, bool commas, const char* lead, size_t decimals) {
  if (!out) return ERROR_PARAMETER;
  // Emptied first, so a refused text leaves "" in out and not an earlier amount.
  out[0] = 0;
  money_digits d;
  if (!read_money_digits(text, signs, &d)) return ERROR_SYNTAX;
  std::string whole = d.whole.empty() ? "0" : d.whole;
  // The order is lead, sign, whole part, point, fraction. With signs, commas and two decimals
  // "-1234.5" becomes "-1,234.50", and ".5" becomes "0.50" because an empty whole part is written
  // as "0".
  std::string result = lead;
  if (d.negative) result += '-';
  result += commas ? group_thousands(whole) : whole;
  result += '.';
  result += fixed_fraction(d.fraction, decimals);
  return write_money(out, result);
}

void today_utc(SYSTEMTIME* today) {
  if (!platform::seam_local_time(today)) date::wapi_get_system_time(today);
}

}  // namespace

int qvxedgar::string_to_money(const char* text, char* out, int mode) {
  // "1234.5" gives "$1,234.50", or "1,234.5000" without the '$' in mode 1. Signs are refused in
  // both.
  return money_form(text, out, false, true, mode == 1 ? "" : "$", mode == 1 ? 4 : 2);
}

int qvxedgar::string_to_money_negative(const char* text, char* out) {
  return money_form(text, out, true, true, "", 2);
}

int qvxedgar::string_to_money_13_2(const char* text, char* out) { return money_form(text, out, true, false, "", 2); }

int qvxedgar::string_to_money_only_numbers(const char* text, char* out, int decimals) {
  // The count is brought into 1 to 32, so a point and at least one decimal are always written: "5"
  // with 0 decimals gives "5.0".
  if (decimals < 1) decimals = 1;
  if (decimals > 32) decimals = 32;
  return money_form(text, out, false, false, "", static_cast<size_t>(decimals));
}

int qvxedgar::int_to_money(int64_t amount, char* out) {
  if (!out) return ERROR_PARAMETER;
  // The negation is done unsigned, because the lowest int64_t has no positive counterpart.
  uint64_t magnitude = amount < 0 ? 0 - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
  char plain[32];
  // The amount counts cents, and %02u keeps the zero of 5 cents: 105 becomes "1.05".
  std::snprintf(plain, sizeof plain, "%" PRIu64 ".%02u", magnitude / 100, static_cast<unsigned>(magnitude % 100));
  string_to_money(plain, out, 0);
  if (amount < 0) {
    size_t n = std::strlen(out);
    // The sign goes behind the '$': -123456 is first written as "$1,234.56" and then becomes
    // "$-1,234.56". Starting at out + 1, n bytes include the terminator.
    std::memmove(out + 2, out + 1, n);
    out[1] = '-';
  }
  return 0;
}

int64_t qvxedgar::money_to_int(const char* text) {
  // Texts outside the money forms (signs, letters, a second point) are
  // refused rather than guessed at.
  if (!text) return 0;
  money_digits d;
  if (!read_money_digits(text, false, &d)) return ERROR_SYNTAX;
  uint64_t value = 0;
  for (char c : d.whole) {
    // Tested before the multiplication: up to this bound value * 10 + 9 still fits in an int64_t.
    if (value > (UINT64_C(0x7FFFFFFFFFFFFFFF) - 9) / 10) return ERROR_SYNTAX;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  uint64_t cents = 0;
  // A missing decimal counts as 0 and those after the second are ignored: "1.5" gives 150 and
  // "1.239" gives 123.
  for (size_t i = 0; i < 2; ++i) cents = cents * 10 + (i < d.fraction.size() ? d.fraction[i] - '0' : 0);
  // The same kind of guard for the step to cents, where up to 99 is added after multiplying by
  // 100.
  if (value > (UINT64_C(0x7FFFFFFFFFFFFFFF) - 99) / 100) return ERROR_SYNTAX;
  return static_cast<int64_t>(value * 100 + cents);
}

int qvxedgar::string_to_date(const char* text, char* iso_out) {
  SYSTEMTIME st{};
  int result = date::string_to_date(text ? text : "", &st, date::DATE_PARSE_MONTH_FIRST, nullptr);
  if (result < 0) return result;
  // iso_out must hold 11 bytes. The remainders keep each part within its width, so the text is
  // always ten characters and the terminator.
  if (iso_out) std::snprintf(iso_out, 11, "%04u-%02u-%02u", st.wYear % 10000u, st.wMonth % 100u, st.wDay % 100u);
  int flags = 0;
  // The year flags exclude each other, and the test for 2500 must come before the one for 2050,
  // which would also match. 1979 gives 1, 2051 gives 2 and 2501 gives 16; 1980 to 2050 give none.
  if (st.wYear < 1980)
    flags |= 1;
  else if (st.wYear > 2500)
    flags |= 16;
  else if (st.wYear > 2050)
    flags |= 2;
  SYSTEMTIME today{};
  today_utc(&today);
  // Year, month and day become one number, such as 20240131, so that comparing numbers compares
  // dates. Flag 4 marks a date after today and 8 today itself, both added to the year flags.
  long a = st.wYear * 10000L + st.wMonth * 100L + st.wDay;
  long b = today.wYear * 10000L + today.wMonth * 100L + today.wDay;
  if (a > b) flags |= 4;
  if (a == b) flags |= 8;
  return flags;
}

int qvxedgar::validate_number(qvxedgar_validate_s* record) {
  int result = required_and_length(record, 12);
  if (result != PASS) return result;
  if (!all_digits({record->value, value_length(record)})) return reason(record, "must contain only digits.");
  return characters(record);
}

namespace {

int number_fails(char* message_out, int code, const char* format, ...) __attribute__((format(printf, 3, 4)));
int number_fails(char* message_out, int code, const char* format, ...) {
  // The message is optional, but a buffer given for it must hold 256 bytes.
  if (message_out) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(message_out, 256, format, args);
    va_end(args);
  }
  return code;
}

}  // namespace

int qvxedgar::validate_number(const char* text, unsigned whole, unsigned fraction, int flags, char* message_out) {
  if (message_out) message_out[0] = 0;
  // The flag bits as tested below: 0x1 allows a sign and 0x2 then demands one; 0x4 wants a whole
  // digit and with 0x8 exactly the full count; 0x10 wants a point and a fraction, with 0x20 of
  // full length; 0x10000 refuses zero, 0x20000 asks for negative and 0x40000 refuses a minus.
  const bool may_sign = flags & 0x1;
  if (!text || !text[0]) return number_fails(message_out, ERROR_SYNTAX, "Must be numeric.");
  // Added up in 64 bits so that large digit limits cannot wrap. Five whole digits, two decimals,
  // the point and a sign make 9, the length of "+12345.67".
  uint64_t limit = uint64_t{whole} + fraction + (fraction > 0 ? 1 : 0) + (may_sign ? 1 : 0);
  size_t n = strnlen(text, limit + 1);
  if (n > limit) return number_fails(message_out, ERROR_EOD, "Field is too large (%d max).", static_cast<int>(limit));
  size_t i = 0;
  if (text[0] == '+' || text[0] == '-') {
    if (!may_sign) return number_fails(message_out, ERROR_SYNTAX, "Cannot be signed.");
    if (text[0] == '-' && (flags & 0x40000)) return number_fails(message_out, ERROR_SYNTAX, "Must be positive.");
    if (text[0] == '+' && (flags & 0x20000)) return number_fails(message_out, ERROR_SYNTAX, "Must be negative.");
    i = 1;
  } else if (may_sign && (flags & 0x2)) {
    return number_fails(message_out, ERROR_SYNTAX, "Must be signed (start with + or -).");
  }
  size_t whole_start = i;
  while (i < n && is_digit(text[i])) ++i;
  size_t whole_digits = i - whole_start;
  if (i < n && text[i] != '.') return number_fails(message_out, ERROR_SYNTAX, "Must be numeric.");
  if (whole_digits > whole)
    return number_fails(message_out, ERROR_SYNTAX, "Too many whole digits (%d max).", static_cast<int>(whole));
  if (whole > 0) {
    if (whole_digits == 0 && (flags & 0x4))
      return number_fails(message_out, ERROR_SYNTAX, "Must have at least 1 whole digit.");
    if (whole_digits != whole && (flags & 0x4) && (flags & 0x8))
      return number_fails(message_out, ERROR_SYNTAX, "Must have exactly %d whole digits.", static_cast<int>(whole));
  }
  bool point = i < n && text[i] == '.';
  if (!point && (flags & 0x10)) return number_fails(message_out, ERROR_SYNTAX, "Must have a decimal point.");
  size_t fraction_digits = 0;
  if (point) {
    // The increment steps over the point, so start is the first fraction digit.
    size_t start = ++i;
    while (i < n && is_digit(text[i])) ++i;
    fraction_digits = i - start;
    if (i < n) return number_fails(message_out, ERROR_SYNTAX, "Must be numeric.");
  }
  if (fraction_digits > fraction)
    return number_fails(message_out, ERROR_SYNTAX, "Too many fractional digits (%d max).", static_cast<int>(fraction));
  if (fraction_digits == 0 && fraction > 0 && (flags & 0x10))
    return number_fails(message_out, ERROR_SYNTAX, "Must have at least 1 fractional digit.");
  if (fraction_digits > 0 && fraction_digits != fraction && (flags & 0x10) && (flags & 0x20))
    return number_fails(message_out, ERROR_SYNTAX, "Must have exactly %d fractional digits.", static_cast<int>(fraction));
  // Reached by "5." when no fraction was demanded; with 0x10 and a fraction limit above 0 the
  // earlier test has already answered.
  if (point && fraction_digits == 0) return number_fails(message_out, ERROR_SYNTAX, "has an extraneous decimal.");
  // A lone sign gets this far, having neither digits nor a point.
  if (whole_digits + fraction_digits == 0)
    return number_fails(message_out, ERROR_SYNTAX, "Must contain at least 1 digit.");
  bool zero = true;
  for (size_t k = whole_start; k < n; ++k)
    if (is_digit(text[k]) && text[k] != '0') zero = false;
  // Zero is settled before the test for negative numbers, so a plain "0" passes under 0x20000
  // unless 0x10000 refuses it.
  if (zero) return (flags & 0x10000) ? number_fails(message_out, ERROR_SYNTAX, "Must be non-zero.") : 0;
  // A plus sign was refused further up, so this catches non-zero numbers without a sign. Without
  // 0x1 no sign can be given, and the flag is not applied.
  if ((flags & 0x20000) && may_sign && text[0] != '-')
    return number_fails(message_out, ERROR_SYNTAX, "Must be negative.");
  return 0;
}

namespace {

// An optional sign, whole digits (at most 12), then a fraction: exact
// decides between exactly `decimals` digits after a required point and 1
// to `decimals` digits after an optional one.
bool is_signed_decimal(std::string_view v, size_t decimals, bool exact) {
  size_t i = (!v.empty() && (v[0] == '+' || v[0] == '-')) ? 1 : 0;
  size_t start = i;
  while (i < v.size() && is_digit(v[i])) ++i;
  if (i - start > 12) return false;
  // Whole digits alone are enough only in the form with an optional point, and an empty text or a
  // lone sign fails here.
  if (i == v.size()) return !exact && i > start;
  if (v[i] != '.') return false;
  std::string_view fraction = v.substr(i + 1);
  // This refuses a second point as well. A missing whole part is allowed, so ".50" passes the
  // exact form with two decimals.
  if (!all_digits(fraction)) return false;
  return exact ? fraction.size() == decimals : (!fraction.empty() && fraction.size() <= decimals);
}

}  // namespace

int qvxedgar::validate_decimal_type_14_2(qvxedgar_validate_s* record) {
  int result = required(record);
  if (result != PASS) return result;
  // Twelve whole digits and exactly two decimals make up the 14. No length step is needed, as a
  // longer value fails the form.
  if (!is_signed_decimal({record->value, value_length(record)}, 2, true))
    return reason(record, "must be +/- 0.00 up to 14 digits.");
  return characters(record);
}

int qvxedgar::validate_decimal_type_20_8(qvxedgar_validate_s* record) {
  int result = required(record);
  if (result != PASS) return result;
  // Twelve whole digits and up to eight decimals make up the 20.
  if (!is_signed_decimal({record->value, value_length(record)}, 8, false))
    return reason(record, "must be +/- 0.00 up to 20 digits/8 decimals.");
  return characters(record);
}

namespace {

int check_money(qvxedgar_validate_s* record, int mode, size_t limit, int required_id) {
  // The empty value is handled here and not by required, because the message id differs between
  // callers.
  if (!record->value[0]) {
    if (!record->required) return 0;
    char text[qvxedgar_validate_s::MESSAGE_SIZE];
    const char* format = edgar_strings::get_string(required_id);
    std::snprintf(text, sizeof text, format ? format : "", record->label);
    return qvxedgar::validate_write(text, record);
  }
  int result = length(record, limit);
  if (result != PASS) return result;
  char money[money_out_size];
  if (qvxedgar::string_to_money(record->value, money, mode) < 0) {
    result = reason(record, "has invalid currency format.");
    // The unreadable text is removed from the record, but only after the message has been written.
    record->value[0] = 0;
    return result;
  }
  // Measured again because commas, '$' and decimals are added: 22 plain digits pass the first test
  // but grow to 33 characters. The value then stays as typed.
  if (std::strlen(money) > limit) return too_long(record, limit, 6025);
  // On success the record holds the formatted amount, so "1234.5" is replaced by "$1,234.50" in
  // mode 0.
  qvxedgar_text::copy(record->value, money);
  return characters(record);
}

}  // namespace

int qvxedgar::validate_money(qvxedgar_validate_s* record, int fee_rate) {
  // fee_rate changes only the message for a missing required value, not the format or the limit.
  return check_money(record, 0, 22, fee_rate == 1 ? 6075 : 6023);
}

int qvxedgar::validate_precision_money(qvxedgar_validate_s* record) { return check_money(record, 1, 20, 6023); }
