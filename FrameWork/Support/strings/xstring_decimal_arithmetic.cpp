// Decimal string arithmetic: strip, normalise, add, subtract, multiply,
// compare and round numbers held as text, digit by digit.
#include "FrameWork/Support/strings/xstring_decimal_arithmetic.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_char_class.h"

namespace xString {
namespace {

// Works on signed decimal numbers held as text, without ever converting them to a binary number.
// The public functions check their pointers, build the whole result in a std::string and hand it
// to write_result, which enforces the SM_MAX limit. Signs are split off first: add_texts and
// subtract_texts turn each sign case into a sum or difference of magnitudes. Those helpers bring
// both operands to the same number of decimals through normalized, so that digits of equal weight
// line up from the right.
bool is_negative(const std::string& s) { return !s.empty() && s[0] == '-'; }

// Copies a result to the caller's buffer; never writes past SM_MAX + 1 bytes.
int write_result(const std::string& result, char* out) {
  // The size is tested before copying, so 63 characters plus the terminator exactly fill a buffer
  // of SM_MAX + 1 bytes.
  if (static_cast<int>(result.size()) > SM_MAX) {
    out[0] = '\0';
    return ERROR_OVERFLOW;
  }
  std::memcpy(out, result.c_str(), result.size() + 1);
  return 0;
}

// The characters after the first ".", 0 without one.
int decimals_of(const std::string& s) {
  size_t point = s.find('.');
  return point == std::string::npos ? 0 : static_cast<int>(s.size() - point - 1);
}

// Step 1: the integer part; step 2: exactly `decimals` fraction digits.
std::string normalized(const std::string& s, int decimals) {
  // With 2 decimals "12.345" gives "12.34" and "7" gives "7.00". Extra digits are cut, not
  // rounded.
  std::string result;
  size_t i = 0;
  if (s.empty() || s[0] != '.') {
    bool digit_seen = false;
    for (; i < s.size() && s[i] != '.'; ++i) {
      if (is_digit(s[i])) digit_seen = true;
      if (is_digit(s[i]) || s[i] == '-') result += s[i];
    }
    // Gives "-.5" the integer part "-0", so an integer digit is there even when the text has none.
    if (!digit_seen) result += '0';
  } else {
    result = "0";
  }
  if (decimals <= 0) return result;
  result += '.';
  int copied = 0;
  // The first ++i steps over the point. Without a point i is already at the end, nothing is copied
  // and the padding below supplies every decimal.
  for (++i; i < s.size() && copied < decimals; ++i) {
    if (is_digit(s[i])) {
      result += s[i];
      ++copied;
    }
  }
  result.append(static_cast<size_t>(decimals - copied), '0');
  return result;
}

// Digit-wise sum of two magnitudes normalised to the same decimals; the "."
// passes through at its common place and leading zeros stay.
std::string add_magnitudes(const std::string& x, const std::string& y) {
  int decimals = std::max(decimals_of(x), decimals_of(y));
  std::string a = normalized(x, decimals), b = normalized(y, decimals);
  std::string sum;
  int carry = 0;
  for (size_t k = 0; k < std::max(a.size(), b.size()); ++k) {
    char ca = k < a.size() ? a[a.size() - 1 - k] : '0';
    char cb = k < b.size() ? b[b.size() - 1 - k] : '0';
    // Equal decimals put both points at the same k, so skipping the column keeps the carry for the
    // next digit. "9.5" and "0.75" become "9.50" and "0.75" and give "10.25", the carry crossing
    // the point.
    if (ca == '.' || cb == '.') {
      sum.insert(sum.begin(), '.');
      continue;
    }
    int d = (ca - '0') + (cb - '0') + carry;
    carry = d / 10;
    sum.insert(sum.begin(), static_cast<char>('0' + d % 10));
  }
  // Two digits and a carry make at most 19, so the last carry can only be 1.
  if (carry) sum.insert(sum.begin(), '1');
  return sum;
}

// Digit-wise difference x - y of magnitudes with x not smaller than y; high
// zeros go up to the first other character (the "." stops it).
std::string subtract_magnitudes(const std::string& x, const std::string& y) {
  int decimals = std::max(decimals_of(x), decimals_of(y));
  std::string a = normalized(x, decimals), b = normalized(y, decimals);
  std::string diff;
  int borrow = 0;
  for (size_t k = 0; k < a.size(); ++k) {
    char ca = a[a.size() - 1 - k];
    char cb = k < b.size() ? b[b.size() - 1 - k] : '0';
    if (ca == '.') {
      diff.insert(diff.begin(), '.');
      continue;
    }
    // A negative column borrows 10 from the next one: "10.00" less "0.25" gives the columns 5, 7,
    // point, 9, 0, read from the right. A borrow left after the top digit would be lost, hence the
    // condition that x is not smaller than y.
    int d = (ca - '0') - (cb - '0') - borrow;
    borrow = d < 0;
    diff.insert(diff.begin(), static_cast<char>('0' + (d + 10) % 10));
  }
  // Stops before the last character, so "00" gives "0" and not an empty text; "09.75" becomes
  // "9.75" and "0.25" becomes ".25".
  size_t zeros = 0;
  while (zeros + 1 < diff.size() && diff[zeros] == '0') ++zeros;
  return diff.substr(zeros);
}

std::string negated(const std::string& s) { return "-" + s; }

std::string add_texts(const std::string& a, const std::string& b);

// With magnitudes x and y, -x - -y is y - x, -x - y is -(x + y), and x - -y is x + y. Only two
// non-negative operands reach the comparison.
std::string subtract_texts(const std::string& a, const std::string& b) {
  bool na = is_negative(a), nb = is_negative(b);
  std::string x = na ? a.substr(1) : a, y = nb ? b.substr(1) : b;
  if (na && nb) return subtract_texts(y, x);
  if (na) return negated(add_magnitudes(x, y));
  if (nb) return add_magnitudes(x, y);
  // Swapping the operands keeps the larger magnitude first, as subtract_magnitudes requires: "3"
  // less "10" is worked out as 10 - 3 and negated to "-7".
  if (sm_lessthan(x.c_str(), y.c_str())) return negated(subtract_magnitudes(y, x));
  return subtract_magnitudes(x, y);
}

// Mixed signs become a subtraction of magnitudes, and subtract_texts then settles the sign of the
// result: "-5" plus "3" is worked out as 3 - 5.
std::string add_texts(const std::string& a, const std::string& b) {
  bool na = is_negative(a), nb = is_negative(b);
  std::string x = na ? a.substr(1) : a, y = nb ? b.substr(1) : b;
  if (na && nb) return negated(add_magnitudes(y, x));
  if (na) return subtract_texts(y, x);
  if (nb) return subtract_texts(x, y);
  return add_magnitudes(x, y);
}

// Digits only, leading zeros removed (possibly empty).
std::string significant_digits(const std::string& s) {
  std::string digits;
  for (char c : s)
    if (is_digit(c) && !(digits.empty() && c == '0')) digits += c;
  return digits;
}

// Long multiplication: each multiplier digit's shifted partial product is
// added to the running product.
std::string multiply_digits(const std::string& x, const std::string& y) {
  // Taking the shorter factor as multiplier keeps the number of partial products, and so of
  // additions, low.
  const std::string& multiplicand = x.size() >= y.size() ? x : y;
  const std::string& multiplier = x.size() >= y.size() ? y : x;
  std::string product = "0";
  for (size_t k = 0; k < multiplier.size(); ++k) {
    int digit = multiplier[multiplier.size() - 1 - k] - '0';
    std::string partial;
    int carry = 0;
    for (size_t j = multiplicand.size(); j-- > 0;) {
      // At most 9 * 9 + 8 = 89, so the carry stays a single digit and can be written as one
      // character after the loop.
      int d = (multiplicand[j] - '0') * digit + carry;
      carry = d / 10;
      partial.insert(partial.begin(), static_cast<char>('0' + d % 10));
    }
    if (carry) partial.insert(partial.begin(), static_cast<char>('0' + carry));
    // The k zeros give the partial product its weight: for 12 * 34 the partials are "48" and
    // "360", which add up to "408".
    partial.append(k, '0');
    product = add_magnitudes(product, partial);
  }
  // Partial products of a zero digit leave leading zeros, which go here. An empty factor stands
  // for zero and also ends as "0".
  return significant_digits(product).empty() ? "0" : significant_digits(product);
}

// Places the "." so that `decimals` digits follow it.
std::string place_point(const std::string& digits, int decimals) {
  int p = static_cast<int>(digits.size());
  if (decimals <= 0) return digits;
  // "12345" with 2 decimals gives "123.45". With too few digits the line below pads: "5" with 3
  // decimals gives "0.005".
  if (p > decimals) return digits.substr(0, p - decimals) + "." + digits.substr(p - decimals);
  return "0." + std::string(static_cast<size_t>(decimals - p), '0') + digits;
}

// Shared strip: keeps the wanted characters, then drops leading zeros.
int strip(char* text, char* out, bool keep_point, bool accounting) {
  // The text is filtered into a string of its own before anything is written, which is what makes
  // a null out, meaning in place, work.
  if (!text) return ERROR_PARAMETER;
  std::string kept;
  for (const char* p = text; *p; ++p) {
    char c = *p;
    if (accounting && c == '(') c = '-';
    if (is_digit(c) || c == '-' || (keep_point && c == '.')) kept += c;
  }
  std::string result;
  for (size_t i = 0; i < kept.size(); ++i) {
    bool last = i + 1 == kept.size();
    bool before_point = keep_point && !last && kept[i + 1] == '.';
    // A zero is dropped only while nothing has been kept, and not when it is the last character or
    // stands before the point: "0012.50" gives "12.50", "0.5" stays and "000" gives "0".
    if (result.empty() && kept[i] == '0' && !last && !before_point) continue;
    result += kept[i];
  }
  return write_result(result, out ? out : text);
}

// Unlike normalized, adds no "0" when digits are missing: ".5" gives an empty text.
std::string integer_part(const std::string& s) {
  std::string part;
  for (size_t i = 0; i < s.size() && s[i] != '.'; ++i)
    if (is_digit(s[i]) || s[i] == '-') part += s[i];
  return part;
}

}  // namespace

// The flags choose whether the point is kept and whether "(" becomes a minus: "(1,234.50)" gives
// "123450" here, "1234.50" in the decimal form and "-1234.50" in the accounting form.
int sm_strip_format(char* text, char* out) { return strip(text, out, false, false); }
int sm_strip_format_decimal(char* text, char* out) { return strip(text, out, true, false); }
int sm_strip_format_accounting(char* text, char* out) { return strip(text, out, true, true); }

int sm_normalize(char* text, int decimals, char* out) {
  if (!text) return ERROR_PARAMETER;
  // Tested first, so that a huge count is refused before normalized builds padding of that length.
  if (decimals >= SM_MAX) {  // no room for the point and the padding
    (out ? out : text)[0] = '\0';
    return ERROR_OVERFLOW;
  }
  return write_result(normalized(text, decimals), out ? out : text);
}

// out is written only after the sum is complete, so it may be the buffer of a or b. The same holds
// for sm_subtract.
int sm_add(const char* a, const char* b, char* out) {
  if (!a || !b || !out) return ERROR_PARAMETER;
  return write_result(add_texts(a, b), out);
}

int sm_subtract(const char* a, const char* b, char* out) {
  if (!a || !b || !out) return ERROR_PARAMETER;
  return write_result(subtract_texts(a, b), out);
}

int sm_multiply(const char* a, const char* b, char* out) {
  if (!a || !b || !out) return ERROR_PARAMETER;
  bool na = a[0] == '-', nb = b[0] == '-';
  std::string sign = na != nb ? "-" : "";
  // out is emptied before the operands are measured and copied, so it must not share a buffer with
  // either of them.
  out[0] = '\0';
  if (std::strlen(a) > static_cast<size_t>(SM_MAX) || std::strlen(b) > static_cast<size_t>(SM_MAX))
    return ERROR_OVERFLOW;
  std::string x = a + (na ? 1 : 0), y = b + (nb ? 1 : 0);
  // The factors are multiplied as whole numbers and their decimals added: "1.5" * "0.25" is 15 *
  // 25 = 375 with 3 decimals, "0.375".
  int decimals = decimals_of(x) + decimals_of(y);
  std::string digits = multiply_digits(significant_digits(x), significant_digits(y));
  return write_result(sign + place_point(digits, decimals), out);
}

int sm_lessthan(const char* a, const char* b) {
  std::string x = a ? a : "", y = b ? b : "";
  bool nx = is_negative(x), ny = is_negative(y);
  if (nx != ny) return nx ? 1 : 0;
  int decimals = std::max(decimals_of(x), decimals_of(y));
  x = normalized(x, decimals);
  y = normalized(y, decimals);
  // With equal decimals the longer text has more integer digits, so "9.0" is below "10.5" by
  // length alone. This needs operands without leading zeros. For negatives the answer turns round:
  // "-10" is longer than "-9" and therefore less.
  if (x.size() != y.size()) return (x.size() < y.size()) != nx ? 1 : 0;
  int order = x.compare(y);
  return (nx ? order > 0 : order < 0) ? 1 : 0;
}

int sm_equal(const char* a, const char* b) {
  std::string x = a ? a : "", y = b ? b : "";
  if (is_negative(x) != is_negative(y)) return 0;
  int decimals = std::max(decimals_of(x), decimals_of(y));
  // Padding makes "1.5" equal to "1.50", and an empty text equal to "0".
  return normalized(x, decimals) == normalized(y, decimals) ? 1 : 0;
}

// A null or empty text and "-0.00" count as zero, while "0.0.0" does not because of its second
// point.
int sm_is_zero(const char* text) {
  if (!text) return 1;
  const char* p = text + (text[0] == '-' ? 1 : 0);
  int points = 0;
  for (; *p; ++p) {
    if (*p == '.') ++points;
    else if (*p != '0') return 0;
  }
  return points <= 1 ? 1 : 0;
}

int sm_get_decimal_count(const char* text) {
  if (!text || !std::strchr(text, '.')) return 0;
  int length = static_cast<int>(std::strlen(text));
  if (length > SM_MAX) return 0;
  int end = length;
  while (end > 0 && !is_digit(text[end - 1]) && text[end - 1] != '.') --end;
  int count = 0;
  for (int i = end - 1; i >= 0 && text[i] != '.'; --i) ++count;
  return count;
}

int sm_remove_trailing_precision(char* text, char* out) {
  if (!text) return ERROR_PARAMETER;
  std::string s = text;
  // Without a point zeros are significant and "100" must stay. With one, the point stops the loop:
  // "12.500" gives "12.5" and "3.00" gives "3".
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return write_result(s, out ? out : text);
}

int sm_round(char* text, int decimals, char* out) {
  if (!text) return ERROR_PARAMETER;
  std::string s = text;
  // No text has more fraction digits than characters: a larger count copies
  // the whole fraction either way, and the unit below stays small.
  decimals = std::min(decimals, static_cast<int>(s.size()));
  std::string copy = integer_part(s);
  std::string unit = "1";
  size_t point = s.find('.');
  size_t next = s.size();  // the first digit that is not copied
  if (point != std::string::npos) {
    size_t i = point + 1;
    if (decimals > 0) {
      copy += '.';
      for (int copied = 0; i < s.size() && copied < decimals; ++i)
        if (is_digit(s[i])) {
          copy += s[i];
          ++copied;
        }
      // One unit of the last kept place, ".01" for 2 decimals.
      unit = "." + std::string(static_cast<size_t>(decimals - 1), '0') + "1";
    }
    while (i < s.size() && !is_digit(s[i])) ++i;
    next = i;
  }
  // The first dropped digit alone decides, as halves go away from zero: "2.345" to 2 decimals is
  // "2.34" plus ".01", "2.35". A negative number moves down instead, "-1.25" to 1 decimal giving
  // "-1.3".
  if (next < s.size() && s[next] >= '5')
    copy = is_negative(copy) ? subtract_texts(copy, unit) : add_texts(copy, unit);
  return write_result(copy, out ? out : text);
}

int sm_round(char* text, char* out) {
  if (!text) return ERROR_PARAMETER;
  char trimmed[SM_MAX + 1];
  if (std::strlen(text) > static_cast<size_t>(SM_MAX)) return write_result(text, out ? out : text);
  // Trailing zeros must go first, so that an exact half such as "2.500" leaves the fraction "5"
  // for the test below.
  sm_remove_trailing_precision(text, trimmed);
  std::string s = trimmed;
  std::string whole = integer_part(s);
  // Guarantees a final digit for the parity test on whole.back().
  if (whole.empty() || whole == "-") whole += '0';
  size_t point = s.find('.');
  std::string fraction = point == std::string::npos ? "" : s.substr(point + 1);
  bool away = false;
  if (!fraction.empty() && fraction[0] >= '5') {
    bool half = fraction == "5";
    // "2.5" stays at "2", "3.5" goes to "4", and "2.51" is above the half and goes to "3".
    away = !half || (whole.back() - '0') % 2 == 1;
  }
  if (away) whole = is_negative(whole) ? subtract_texts(whole, "1") : add_texts(whole, "1");
  return write_result(whole, out ? out : text);
}

}  // namespace xString
