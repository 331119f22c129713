// format_number: a number text read leniently (group separators, currency
// signs and blanks skipped, negative and percent marks found) and written
// back with the separators, decimals, rounding and negative style asked for.
#include "FrameWork/Support/strings/xstring_number_format.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_decimal_arithmetic.h"

namespace xString {

namespace {

constexpr size_t PART_DIGIT_LIMIT = 63;
constexpr unsigned char EN_DASH = 0x96;
constexpr unsigned char EM_DASH = 0x97;

// The number as format_number reads it.
struct number_parts {
  std::string whole;
  std::string fraction;
  bool negative = false;
  bool percent = false;
};

bool is_negative_mark(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return c == '-' || c == ')' || u == EN_DASH || u == EM_DASH;
}

// Steps 1 and 2: the decimal mark and a leading negative mark.
const char* read_leading_marks(const char* p, number_parts* parts) {
  if (*p == '-' || *p == '(') {
    parts->negative = true;
    ++p;
  }
  const unsigned char u = static_cast<unsigned char>(*p);
  if (u == EN_DASH || u == EM_DASH) {
    parts->negative = true;
    ++p;
  }
  return p;
}

// Step 3: the integer part; returns the text after it, or null with the code.
const char* read_whole(const char* p, char mark, number_parts* parts, int* code) {
  for (; *p; ++p) {
    if (*p == mark) return p;
    if (*p == '%') {
      parts->percent = true;
      return p + 1;
    }
    if (is_negative_mark(*p)) {
      parts->negative = true;
      if (p[1] != 0) *code = ERROR_SYNTAX;
      return p + 1;
    }
    if (is_digit(*p)) {
      if (parts->whole.size() == PART_DIGIT_LIMIT) {
        *code = ERROR_OVERFLOW;
        return p;
      }
      parts->whole.push_back(*p);
    }
  }
  return p;
}

// Step 4: the fraction after the decimal mark.
const char* read_fraction(const char* p, number_parts* parts, int* code) {
  for (; *p; ++p) {
    if (is_digit(*p)) {
      if (parts->fraction.size() == PART_DIGIT_LIMIT) {
        *code = ERROR_OVERFLOW;
        return p;
      }
      parts->fraction.push_back(*p);
      continue;
    }
    if (is_negative_mark(*p) || *p == '%') {
      (*p == '%' ? parts->percent : parts->negative) = true;
      if (p[1] != 0) *code = ERROR_SYNTAX;
      return p + 1;
    }
    *code = ERROR_SYNTAX;
    return p;
  }
  return p;
}

int read_number(const char* text, uint32_t options, number_parts* parts) {
  const char mark = (options & FN_EU_SOURCE) ? ',' : '.';
  const char* p = read_leading_marks(text, parts);
  int code = 0;
  p = read_whole(p, mark, parts, &code);
  if (code == 0 && *p == mark) p = read_fraction(p + 1, parts, &code);
  if (code == 0 && *p != 0) code = ERROR_SYNTAX;  // step 5
  if (code < 0) return code;
  // Leading zeros say nothing to a reader; one stays for a zero.
  const size_t first = parts->whole.find_first_not_of('0');
  parts->whole.erase(0, first == std::string::npos ? parts->whole.size() : first);
  if (parts->whole.empty()) parts->whole = "0";
  return 0;
}

// Step 6 for the percent form: the value times 100.
int scale_to_percent(number_parts* parts) {
  std::string joined = parts->whole + "." + parts->fraction;
  char product[SM_MAX + 1];
  if (sm_multiply(joined.c_str(), "100", product) < 0) return ERROR_OVERFLOW;
  std::string text = product;
  const size_t point = text.find('.');
  parts->whole = text.substr(0, point);
  parts->fraction = point == std::string::npos ? "" : text.substr(point + 1);
  if (parts->whole.empty()) parts->whole = "0";
  return 0;
}

// Adds one to the last digit, carrying leftwards; a carry out of the first
// digit gives a new leading "1".
void round_up(number_parts* parts) {
  for (std::string* digits : {&parts->fraction, &parts->whole}) {
    for (size_t i = digits->size(); i-- > 0;) {
      if ((*digits)[i] != '9') {
        ++(*digits)[i];
        return;
      }
      (*digits)[i] = '0';
    }
  }
  parts->whole.insert(0, "1");
}

// Step 7: the fraction cut or padded to the decimals, rounding when asked.
void apply_decimals(number_parts* parts, uint32_t options) {
  const size_t decimals = options & FN_DECIMALS_MASK;
  const bool rounding = (options & FN_ROUNDING_MASK) != 0;
  bool up = false;
  if (parts->fraction.size() > decimals) {
    up = rounding && parts->fraction[decimals] >= '5';
    parts->fraction.resize(decimals);
  } else {
    parts->fraction.resize(decimals, '0');
  }
  if (up) round_up(parts);  // step 9, on the digits before they are grouped
}

// Step 6: separators into the integer part.
std::string group_whole(const std::string& whole, uint32_t format) {
  if (format != FN_US_FORMAT && format != FN_EU_FORMAT) return whole;
  const char separator = format == FN_US_FORMAT ? ',' : '.';
  std::string out;
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out.push_back(separator);
    out.push_back(whole[i]);
  }
  return out;
}

// Steps 8, 10 and 11: marks, parts and the percent sign.
std::string build_output(const number_parts& parts, uint32_t options) {
  const uint32_t format = options & FN_FORMAT_MASK;
  const uint32_t style = options & FN_NEGATIVE_MASK;
  std::string out;
  if (parts.negative && style == FN_NEGATIVE_LEADING_DASH) out = "-";
  if (parts.negative && style == FN_NEGATIVE_PAREN) out = "(";
  out += group_whole(parts.whole, format);
  if (!parts.fraction.empty()) {
    out.push_back(format == FN_EU_FORMAT ? ',' : '.');
    out += parts.fraction;
  }
  if (parts.negative && style == FN_NEGATIVE_TRAILING_DASH) out.push_back('-');
  if (parts.negative && style == FN_NEGATIVE_PAREN) out.push_back(')');
  if (parts.percent || format == FN_PERCENT) {
    out.push_back('%');
    if (out.size() >= 2 && out.compare(out.size() - 2, 2, ")%") == 0) out.replace(out.size() - 2, 2, "%)");
  }
  return out;
}

}  // namespace

int format_number(const char* number, char* out, uint32_t options) {
  if (number == nullptr || out == nullptr) return ERROR_PARAMETER;
  out[0] = 0;
  number_parts parts;
  int result = read_number(number, options, &parts);
  if (result < 0) return result;
  if ((options & FN_FORMAT_MASK) == FN_PERCENT && !parts.percent) {
    result = scale_to_percent(&parts);
    if (result < 0) return result;
  }
  apply_decimals(&parts, options);
  const std::string text = build_output(parts, options);
  if (text.size() >= FN_OUT_SIZE) return ERROR_OVERFLOW;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return 0;
}

int format_number(int64_t value, char* out, uint32_t options) {
  char text[32];
  std::snprintf(text, sizeof text, "%" PRId64, value);
  return format_number(text, out, options);
}

int format_number(double value, char* out, uint32_t options) {
  if (out == nullptr) return ERROR_PARAMETER;
  out[0] = 0;
  if (!std::isfinite(value)) return ERROR_SYNTAX;
  const int length = std::snprintf(nullptr, 0, "%.9f", value);
  std::string text(static_cast<size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, "%.9f", value);
  return format_number(text.c_str(), out, options);
}

}  // namespace xString
