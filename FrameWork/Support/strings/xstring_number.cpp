// Whole-string number tests: plain, signed and formatted numbers, real and
// scientific notation, percentages, footnote markers, Roman numerals,
// section numbers and ordinal suffixes. The 8-bit forms and their UTF-16
// twins share one template each: both compare the same numeric codes.
#include "FrameWork/Support/strings/xstring_number.h"

#include <type_traits>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_number_data.h"

namespace xString {

namespace {

template <typename C>
uint32_t code(C c) {
  return static_cast<uint32_t>(static_cast<std::make_unsigned_t<C>>(c));
}
template <typename C>
bool digit(C c) {
  return c >= '0' && c <= '9';
}
uint32_t lower(uint32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

template <typename C>
int all_digits(const C* text) {
  if (!text || !*text) return 0;
  for (; *text; ++text)
    if (!digit(*text)) return 0;
  return 1;
}

template <typename C>
int real_test(const C* text, int mode) {
  if (!text || !*text) return 0;
  int digits = 0, points = 0;
  for (; *text; ++text) {
    if (digit(*text))
      ++digits;
    else if (*text == '.')
      ++points;
    else
      return 0;
  }
  return mode != 1 || (digits > 0 && points <= 1) ? 1 : 0;
}

template <typename C>
int scientific_test(const C* text, int mode) {
  if (!text) return 0;
  int digits = 0, points = 0;
  for (; digit(*text) || *text == '.'; ++text) (digit(*text) ? digits : points)++;
  if (digits == 0 || points > 1) return 0;
  if (!*text) return mode != 1 ? 1 : 0;
  if (*text != 'E' && *text != 'e') return 0;
  ++text;
  if (*text == '+' || *text == '-') ++text;
  return all_digits(text);
}

template <typename C>
int percentage_test(const C* text) {
  if (!text) return 0;
  if (*text == '-') ++text;
  int digits = 0;
  for (; digit(*text) || *text == '.'; ++text)
    if (digit(*text)) ++digits;
  return digits > 0 && text[0] == '%' && text[1] == 0 ? 1 : 0;
}

template <typename C>
bool accounting_char(C c) {
  return digit(c) || c == '(' || c == ')' || c == ',' || c == '-' || c == '.';
}

template <typename C>
int accounting_test(const C* text) {
  if (!text || !*text) return 0;
  for (; *text; ++text)
    if (!accounting_char(*text)) return 0;
  return 1;
}

template <typename C>
bool footnote_mark(C c) {
  for (const unsigned char* mark = number_data::footnote_marks; *mark; ++mark)
    if (code(c) == *mark) return true;
  return false;
}

template <typename C>
int footnote_test(const C* text) {
  if (!text || !*text) return 0;
  if (*text != '(') {
    for (; *text; ++text)
      if (!footnote_mark(*text)) return 0;
    return 1;
  }
  // '(' then one or two characters, ')' and the end.
  int inner = 0;
  while (inner < 3 && text[1 + inner] && text[1 + inner] != ')') ++inner;
  if (inner < 1 || inner > 2 || text[1 + inner] != ')' || text[2 + inner] != 0) return 0;
  if (inner == 1 && !digit(text[1])) return is_alpha(static_cast<C>(text[1])) ? 1 : 0;
  if (!digit(text[1]) || (inner == 2 && !digit(text[2]))) return 0;
  int value = inner == 1 ? text[1] - '0' : (text[1] - '0') * 10 + (text[2] - '0');
  return value >= 1 && value <= 20 ? 1 : 0;
}

// True when the text, lower-cased, equals `word` exactly.
bool equals_without_case(const char* text, const char* word) {
  for (; *text && *word; ++text, ++word)
    if (lower(code(*text)) != code(*word)) return false;
  return *text == 0 && *word == 0;
}

// is_numeric's scan: 1 for a number whose features `options` allows.
int numeric_scan(const char* text, uint32_t options, uint32_t* seen) {
  const char* p = text;
  if (*p == '-') {
    *seen |= NUMERIC_SEEN_MINUS;
    ++p;
  }
  bool opened = *p == '(';
  if (opened) {
    *seen |= NUMERIC_SEEN_PARENTHESIS;
    ++p;
  }
  if (!*p) return 0;
  int digits = 0, points = 0;
  for (; *p; ++p) {
    if (digit(*p)) {
      ++digits;
    } else if (*p == ')') {
      if (!opened || p[1]) return 0;
    } else if (*p == '.') {
      if (!digit(p[1])) return 0;
      ++points;
      *seen |= NUMERIC_SEEN_POINT;
    } else if (*p == ',') {
      if (!digit(p[1]) || !digit(p[2]) || !digit(p[3])) return 0;
      if (digits > 0 && !digit(p[-1])) return 0;
      *seen |= NUMERIC_SEEN_COMMA;
    } else {
      return 0;
    }
  }
  if (digits == 0 || points > 1) return 0;
  if ((*seen & NUMERIC_SEEN_MINUS) && (*seen & NUMERIC_SEEN_PARENTHESIS)) return 0;
  if ((*seen & NUMERIC_SEEN_MINUS) && !(options & NUMERIC_ALLOW_MINUS)) return 0;
  if ((*seen & NUMERIC_SEEN_PARENTHESIS) && !(options & NUMERIC_ALLOW_PARENTHESES)) return 0;
  if ((*seen & NUMERIC_SEEN_POINT) && !(options & NUMERIC_ALLOW_POINT)) return 0;
  if ((*seen & NUMERIC_SEEN_COMMA) && !(options & NUMERIC_ALLOW_COMMAS)) return 0;
  return 1;
}

}  // namespace

int is_numeric(const char* text) { return all_digits(text); }
int is_numeric(const char16_t* text) { return all_digits(text); }

int is_numeric_optional_sign(const char* text) {
  if (!text) return 0;
  return all_digits(*text == '-' ? text + 1 : text);
}

// The features seen are reported however far the scan got.
int is_numeric(const char* text, uint32_t* flags) {
  if (!text) return 0;
  uint32_t seen = 0;
  int result = numeric_scan(text, flags ? *flags : 0, &seen);
  if (flags) *flags |= seen;
  return result;
}

int is_real(const char* text, int mode) { return real_test(text, mode); }
int is_real(const char16_t* text, int mode) { return real_test(text, mode); }
int is_scientific_notation(const char* text, int mode) { return scientific_test(text, mode); }
int is_scientific_notation(const char16_t* text, int mode) { return scientific_test(text, mode); }
int is_percentage(const char* text) { return percentage_test(text); }
int is_percentage(const char16_t* text) { return percentage_test(text); }
int is_accounting(const char* text) { return accounting_test(text); }
int is_accounting(const char16_t* text) { return accounting_test(text); }
int is_footnote_reference(const char* text) { return footnote_test(text); }
int is_footnote_reference(const char16_t* text) { return footnote_test(text); }

int is_hex(const char* text) {
  if (!text || !*text) return 0;
  for (; *text; ++text)
    if (!is_hex(*text)) return 0;
  return 1;
}

int is_roman(const char* text) {
  if (!text || !*text) return 0;
  // Every letter must have the case of the first.
  bool upper = text[0] >= 'A' && text[0] <= 'Z';
  for (const char* p = text; *p; ++p) {
    bool letter_upper = *p >= 'A' && *p <= 'Z';
    bool letter_lower = *p >= 'a' && *p <= 'z';
    if (!(upper ? letter_upper : letter_lower)) return 0;
  }
  char numeral[16];
  for (int tens = 0; tens < 10; ++tens) {
    for (int units = 0; units < 10; ++units) {
      if (tens == 0 && units == 0) continue;
      int n = 0;
      for (const char* part = number_data::roman_tens[tens]; *part;) numeral[n++] = *part++;
      for (const char* part = number_data::roman_units[units]; *part;) numeral[n++] = *part++;
      numeral[n] = 0;
      if (equals_without_case(text, numeral)) return 1;
    }
  }
  return 0;
}

int is_section_number(const char* text, int* levels) {
  if (!text) return 0;
  int runs = 0;
  for (const char* p = text; *p; ++p) {
    if (digit(*p)) {
      if (p == text || !digit(p[-1])) ++runs;
    } else if (*p != '.') {
      return 0;
    }
  }
  if (runs == 0) return 0;
  if (levels) *levels = runs;
  return 1;
}

int is_numeric_suffix(const char* text, int* index) {
  for (int i = 0; text && i < 4; ++i) {
    if (equals_without_case(text, number_data::ordinal_suffixes[i])) {
      if (index) *index = i;
      return 1;
    }
  }
  if (index) *index = ERROR_EOD;
  return 0;
}

}  // namespace xString
