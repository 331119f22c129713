// Reading a packed measure from its text form. The number is kept in
// hundredths (inches in ten-thousandths) so that the word needs no float.
#include "FrameWork/Support/strings/xstring_pvalue.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_pvalue_units.h"

namespace xString {

namespace {

bool is_measure_space(char c) { return c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == ' '; }

const char* skip_measure_space(const char* p) {
  while (is_measure_space(*p)) ++p;
  return p;
}

struct measure_number {
  long long digits = 0;    // the digits read, without the point
  int fraction = 0;        // fraction digits kept in `digits`
  bool negative = false;
  bool has_sign = false;
};

// Steps 1 to 3: sign, digits and at most one point. Returns 0 or a failure
// and leaves `p` after the number.
int read_number(const char*& p, measure_number& number) {
  p = skip_measure_space(p);
  if (*p == '+' || *p == '-') {
    number.has_sign = true;
    number.negative = (*p == '-');
    ++p;
  }
  if (!(*p == '.' || (*p >= '0' && *p <= '9'))) return PV_ERROR_SYNTAX;
  bool point = false, dropping = false;
  for (;; ++p) {
    if (*p == '.') {
      if (point) return PV_ERROR_SYNTAX;
      if (!(p[1] >= '0' && p[1] <= '9')) return PV_ERROR_SYNTAX;
      point = true;
    } else if (*p >= '0' && *p <= '9') {
      if (dropping) continue;
      if (number.digits > 13421772) {
        if (!point) return PV_ERROR_OVERFLOW;
        dropping = true;  // further fraction digits add nothing the word can keep
        continue;
      }
      number.digits = number.digits * 10 + (*p - '0');
      if (point) ++number.fraction;
    } else {
      return 0;
    }
  }
}

// Step 4: the digits scaled to 10^-places units, truncated.
long long scale(const measure_number& number, int places) {
  long long value = number.digits;
  for (int f = number.fraction; f < places; ++f) value *= 10;
  for (int f = number.fraction; f > places; --f) value /= 10;
  return value;
}

// Steps 6 to 8: the unit (lower-cased, at most five characters) and an
// optional "!important".
int read_unit(const char*& p, char* unit, bool& important) {
  p = skip_measure_space(p);
  int length = 0;
  while (*p && *p != '!' && !is_measure_space(*p)) {
    if (length == 5) return PV_ERROR_UNKNOWN_UNITS;
    char c = *p++;
    unit[length++] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  }
  unit[length] = 0;
  p = skip_measure_space(p);
  if (*p == '!') {
    p = skip_measure_space(p + 1);
    char word[31];
    int n = 0;
    while (*p && !is_measure_space(*p)) {
      if (n == 30) return PV_ERROR_KEYWORD;
      word[n++] = *p++;
    }
    word[n] = 0;
    if (!detail::equal_no_case(word, "important")) return PV_ERROR_KEYWORD;
    important = true;
  }
  p = skip_measure_space(p);
  return *p ? PV_ERROR_UNKNOWN_UNITS : 0;
}

// The signed value must fit the 26-bit field: a plain unsigned number may
// use all 26 bits, everything else is read back sign-extended.
int fit_field(long long scaled, const measure_number& number, uint32_t unit_class, uint32_t* field) {
  long long value = number.negative ? -scaled : scaled;
  long long high = (unit_class == PT_INT) ? 0x3FFFFFF : 0x1FFFFFF;
  if (value > high || value < -0x2000000) return PV_ERROR_OVERFLOW;
  *field = static_cast<uint32_t>(value) & PT_VALUE_MASK;
  return 0;
}

}  // namespace

int string_to_pvalue(const char* text, uint32_t* value) {
  if (text == nullptr) return PV_ERROR_SYNTAX;
  const char* p = text;
  measure_number number;
  int result = read_number(p, number);
  if (result) return result;
  long long hundredths = scale(number, 2);
  if (number.negative && hundredths > 33554431) return PV_ERROR_OVERFLOW;

  char unit[6];
  bool important = false;
  result = read_unit(p, unit, important);
  if (result) return result;

  uint32_t unit_class = 0;
  long long scaled = hundredths;
  if (unit[0] == 0) {
    unit_class = number.has_sign ? PT_SIGNED_INT : PT_INT;
  } else if (std::strcmp(unit, "in") == 0) {
    unit_class = PT_IN;
    scaled = scale(number, 4);
  } else if (!detail::unit_to_class(unit, &unit_class)) {
    return PV_ERROR_UNKNOWN_UNITS;
  }
  uint32_t field = 0;
  result = fit_field(scaled, number, unit_class, &field);
  if (result) return result;
  if (value) *value = field | unit_class | (important ? PT_IMPORTANT : 0);
  return 0;
}

namespace {

// Step 4: the number with two decimals (four for inches), trailing zeros
// and a bare point dropped. A plain number uses the whole unsigned field,
// as the reader stores it.
int write_number(uint32_t value, char* text) {
  uint32_t unit_class = value & PT_MASK;
  uint32_t field = value & PT_VALUE_MASK;
  long long number = field;
  if (unit_class != PT_INT && (field & PT_SIGN_BIT)) number = static_cast<long long>(field) - 0x4000000LL;
  bool inches = unit_class == PT_IN;
  long long scale = inches ? 10000 : 100;
  long long magnitude = number < 0 ? -number : number;
  // The whole part, then the fraction without its trailing zeros (the
  // texts of "%lld.%0*lld" with those zeros and a bare point taken off);
  // tags write a value or two each, and printf's setup cost more than this.
  int length = 0;
  if (number < 0) text[length++] = '-';
  char digits[24];
  int count = 0;
  long long whole = magnitude / scale;
  do {
    digits[count++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole > 0);
  while (count > 0) text[length++] = digits[--count];
  long long fraction = magnitude % scale;
  if (fraction != 0) {
    int places = inches ? 4 : 2;
    while (fraction % 10 == 0) {
      fraction /= 10;
      --places;
    }
    text[length++] = '.';
    for (int i = places - 1; i >= 0; --i) {
      text[length + i] = static_cast<char>('0' + fraction % 10);
      fraction /= 10;
    }
    length += places;
  }
  text[length] = 0;
  if (unit_class == PT_SIGNED_INT && number > 0) {
    memmove(text + 1, text, static_cast<size_t>(length) + 1);
    text[0] = '+';
  }
  return number > 0 ? 1 : 0;
}

// Step 5 for the classes whose text is not a number.
int write_special(uint32_t value, char* output) {
  switch (value & PT_MASK) {
    case PT_CHAR:
      output[0] = static_cast<char>(value & PT_CHAR_MASK);
      output[1] = 0;
      return 0;
    case PT_BOOL:
      strcpy(output, (value & PT_VALUE_MASK) ? "true" : "false");
      return 0;
    case PT_RGB:
      if (value & PT_RGB_HEAP_FLAG) return ERROR_EOD;
      snprintf(output, 8, "#%02X%02X%02X", value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
      return 0;
    default:
      return ERROR_FUNCTION_NOT_SUPPORTED;
  }
}

}  // namespace

int pvalue_to_string(uint32_t value, char* output) {
  if (output == nullptr) return ERROR_PARAMETER;
  output[0] = 0;
  if (value == PT_MIXED || value == PT_IMPLIED) {
    strcpy(output, value == PT_MIXED ? "(mixed)" : "(default)");
    return 0;
  }
  uint32_t unit_class = value & PT_MASK;
  if (unit_class == PT_ERROR) {
    strcpy(output, detail::error_kind_text(value));
    return ERROR_SOFT;
  }
  if (unit_class == PT_KEYWORD) {
    const char* keyword = detail::keyword_text(value & PT_KEYWORD_MASK);
    if (keyword == nullptr) return ERROR_FUNCTION_NOT_SUPPORTED;
    strcpy(output, keyword);
  } else if (unit_class == PT_CHAR || unit_class == PT_BOOL || unit_class == PT_RGB) {
    int result = write_special(value, output);
    if (result) return result;
  } else {
    write_number(value, output);
    const char* suffix = detail::class_suffix(unit_class);
    if (suffix == nullptr) return ERROR_FUNCTION_NOT_SUPPORTED;
    strcat(output, suffix);
  }
  // Step 6. Longest text: "-335544.32grad !important" within 32 bytes.
  if (value & PT_IMPORTANT) strcat(output, " !important");
  return 0;
}

}  // namespace xString
