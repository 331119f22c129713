// decimal: fixed-point amounts for the money functions.
#include "FrameWork/Support/documents/decimal.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_number.h"
#include "FrameWork/Support/strings/xstring_number_format.h"

namespace {

int64_t power_of_ten(int n) {
  int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// The record's value in units of 10^-precision, as a wide integer.
__int128 scaled(const decimal_s& v, int precision) {
  // The sign flag decides which way the fraction counts: whole -12 with fraction 34 at precision 2
  // gives -1200 - 34 = -1234.
  __int128 units = static_cast<__int128>(v.whole) * power_of_ten(precision);
  __int128 fraction = v.fraction & DECIMAL_FRACTION_MASK;
  return (v.fraction & DECIMAL_NEGATIVE) ? units - fraction : units + fraction;
}

// Splits the magnitude so that the remainder is never negative: -1234 at precision 2 gives whole
// -12, fraction 34 and the sign flag. The whole part must fit 64 bits, which add() checks
// beforehand.
void store(decimal_s& v, __int128 units, int precision) {
  int64_t unit = power_of_ten(precision);
  bool negative = units < 0;
  __int128 magnitude = negative ? -units : units;
  int64_t whole = static_cast<int64_t>(magnitude / unit);
  v.whole = negative ? -whole : whole;
  v.fraction = static_cast<uint32_t>(magnitude % unit) | (static_cast<uint32_t>(precision) << DECIMAL_PRECISION_SHIFT);
  if (negative) v.fraction |= DECIMAL_NEGATIVE;
}

}  // namespace

decimal::decimal() : value(&own), own{0, 2u << DECIMAL_PRECISION_SHIFT}, precision(2) {}

// Nothing is rescaled: the fraction digits and the sign flag are cleared while the whole part
// stays, so 12.34 set to precision 3 becomes 12.000.
int decimal::set_precision(int p) {
  if (p < 0 || p > 7) return ERROR_RANGE;
  precision = p;
  value->fraction = static_cast<uint32_t>(p) << DECIMAL_PRECISION_SHIFT;
  return 0;
}

int decimal::set(int64_t number, int scale) {
  // A scale of -1 means the number is already in units of this amount's precision.
  if (scale == -1) scale = precision;
  if (scale < 0 || scale > 7) return ERROR_RANGE;
  if (scale == 0) {
    value->whole = number;
    value->fraction = 0;
    return 0;
  }
  int64_t unit = power_of_ten(scale);
  // Division cuts toward zero, so -1234 at scale 2 gives -12 and a remainder of -34, whose sign is
  // dropped here and kept by the flag below.
  value->whole = number / unit;
  int64_t remainder = number % unit;
  if (remainder < 0) remainder = -remainder;
  // The fraction is kept in units of the precision: extra digits are cut,
  // as when a text is read.
  if (scale > precision) remainder /= power_of_ten(scale - precision);
  // Missing digits are filled up: 15 at scale 1 with precision 2 has remainder 5, stored as 50.
  if (scale < precision) remainder *= power_of_ten(precision - scale);
  value->fraction = static_cast<uint32_t>(remainder) |
                    (static_cast<uint32_t>(precision) << DECIMAL_PRECISION_SHIFT);
  if (number < 0) value->fraction |= DECIMAL_NEGATIVE;
  return 0;
}

int decimal::add(const decimal_s* other) {
  if (other == nullptr) return ERROR_PARAMETER;
  // A bare record knows its precision only from its packed bits.
  int other_precision = static_cast<int>((other->fraction & DECIMAL_PRECISION_MASK) >> DECIMAL_PRECISION_SHIFT);
  __int128 sum = scaled(*value, precision);
  __int128 added = scaled(*other, other_precision);
  // A value kept at another precision is brought to this one.
  if (other_precision < precision) added *= power_of_ten(precision - other_precision);
  // Surplus digits are cut, not rounded: adding 1.239 at precision 2 adds 1.23.
  if (other_precision > precision) added /= power_of_ten(other_precision - precision);
  sum += added;
  // Checked before store(), so an overflow leaves the amount unchanged.
  __int128 limit = static_cast<__int128>(INT64_MAX) * power_of_ten(precision);
  if (sum > limit || sum < -limit) return ERROR_OVERFLOW;
  store(*value, sum, precision);
  return 0;
}

// The number counts in units of this precision: 150 at precision 2 adds 1.50.
int decimal::add(int64_t number) {
  decimal other;
  other.precision = precision;
  int result = other.set(number, -1);
  if (result < 0) return result;
  return add(other.value);
}

int decimal::set_string(const char* text, int flags) {
  // Zeroed first, so a text that is refused leaves zero and not the former amount.
  value->whole = 0;
  value->fraction = static_cast<uint32_t>(precision) << DECIMAL_PRECISION_SHIFT;
  if (text == nullptr) return ERROR_SYNTAX;
  xString::is_financial_s record{};
  if (!xString::is_financial(text, &record)) return ERROR_SYNTAX;
  std::string plain;
  for (const char* c = record.number; *c; ++c)
    if (*c != ',' && *c != ' ') plain.push_back(*c);
  uint32_t fraction = 0;
  size_t point = plain.find('.');
  if (point != std::string::npos) {
    // At most seven digits are looked at. With flag 1 their count becomes the precision; otherwise
    // they are padded or cut to it, so at precision 2 "1.5" gives 50 and "1.239" gives 23.
    std::string digits = plain.substr(point + 1, 7);
    if (flags & 1) set_precision(static_cast<int>(digits.size()));
    digits.resize(precision, '0');
    for (char d : digits) {
      if (d < '0' || d > '9') return ERROR_SYNTAX;
      fraction = fraction * 10 + (d - '0');
    }
    plain.resize(point);
  }
  int64_t whole = 0;
  size_t i = 0;
  bool minus = i < plain.size() && plain[i] == '-';
  if (minus) ++i;
  for (; i < plain.size(); ++i) {
    if (plain[i] < '0' || plain[i] > '9') return ERROR_SYNTAX;
    if (whole > 922337203685477580ll) return ERROR_OVERFLOW;
    whole = whole * 10 + (plain[i] - '0');
  }
  bool negative = minus || record.negative != 0;
  value->whole = negative ? -whole : whole;
  value->fraction = fraction | (static_cast<uint32_t>(precision) << DECIMAL_PRECISION_SHIFT);
  // Zero gets no sign, so "-0.00" reads as plain zero.
  if (negative && (whole != 0 || fraction != 0)) value->fraction |= DECIMAL_NEGATIVE;
  return 0;
}

int decimal::get_string(char* buffer, int flags) const {
  char text[DECIMAL_TEXT_SIZE];
  int length = std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(value->whole));
  int digits = static_cast<int>((value->fraction & DECIMAL_PRECISION_MASK) >> DECIMAL_PRECISION_SHIFT);
  // Padded with zeros to the record's precision: fraction 5 at precision 2 prints as ".05".
  if (digits != 0)
    std::snprintf(text + length, sizeof(text) - length, ".%0*u", digits, value->fraction & DECIMAL_FRACTION_MASK);
  std::string out = text;
  // A whole part of zero prints without a sign, so the flag has to supply it for amounts such as
  // -0.50.
  if ((value->fraction & DECIMAL_NEGATIVE) && out[0] != '-') out.insert(out.begin(), '-');
  if ((flags & 0xF) == DECIMAL_COMMAS) {
    const size_t start = out[0] == '-' ? 1 : 0;
    std::string digits = out.substr(start);
    char grouped[DECIMAL_TEXT_SIZE];
    xString::number_with_comma(digits.data(), grouped);
    out = out.substr(0, start) + grouped;
  }
  if ((flags & DECIMAL_PARENTHESES) && out[0] == '-') out = "(" + out.substr(1) + ")";
  // No length is passed in, so the caller's buffer must have room for the longest text, for which
  // DECIMAL_TEXT_SIZE is meant.
  std::memcpy(buffer, out.c_str(), out.size() + 1);
  return 0;
}
