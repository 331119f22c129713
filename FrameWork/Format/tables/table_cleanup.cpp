// Column clean-up's text rules: spaces removed from cell text, and the
// widths and non-breaking-space padding that line up a column's currency
// signs and trailing gutters.
#include <string>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Support/strings/xstring_char_class.h"

namespace {

constexpr char cc_pad = '\xA0';

bool cc_digit(char c) { return c >= '0' && c <= '9'; }

// Where the leading scan of a financial text ends, and its width.
size_t cc_leading_scan(const char* text, int* width) {
  size_t i = 0;
  int l = 0;
  bool digits = false;
  for (; text[i] != 0; ++i) {
    const char c = text[i];
    if (cc_digit(c)) {
      l += 2;
      digits = true;
    } else if (digits && (c == ',' || c == '.')) {
      l += 1;
    } else if (digits) {
      break;
    } else if (c == '%' || c == ')' || c == '*') {
      break;
    }
  }
  *width = l;
  return i;
}

}  // namespace

int table::cc_process_spaces(std::string* text, int mode) {
  if (text == nullptr || (mode != 1 && mode != 2)) return 0;
  const size_t before = text->size();
  std::string kept;
  kept.reserve(before);
  for (const char c : *text)
    if (!(c == cc_pad || (mode == 2 && c == ' '))) kept += c;
  *text = std::move(kept);
  return static_cast<int>(before - text->size());
}

int table::cc_get_financial_stats(const char* text, int* leading, int* trailing) {
  int l = 0, t = 0;
  if (text != nullptr) {
    for (const char* p = text + cc_leading_scan(text, &l); *p != 0; ++p) {
      if (cc_digit(*p))
        t += 2;
      else if (*p == '%')
        t += 3;
      else if (*p == '(' || *p == ')')
        t += 1;
    }
  }
  if (leading != nullptr) *leading = l;
  if (trailing != nullptr) *trailing = t;
  return 0;
}

int table::cc_get_nil_width(const char* text) {
  int d = 0;
  for (const char* p = text; p != nullptr && *p != 0; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == 0x97) {
      d += 4;
    } else if (c == 0x96) {
      d += 2;
    } else if (c == '-') {
      d += 1;
    } else if (c == 0xE2 && static_cast<unsigned char>(p[1]) == 0x80 &&
               (static_cast<unsigned char>(p[2]) == 0x94 || static_cast<unsigned char>(p[2]) == 0x93)) {
      // The same dashes written in UTF-8.
      d += static_cast<unsigned char>(p[2]) == 0x94 ? 4 : 2;
      p += 2;
    }
  }
  return d;
}

namespace {

void cc_adjust(const char* source, std::string* target, int currency, int width, int gutter, int gutter_pads) {
  target->clear();
  const char* rest = source != nullptr ? source : "";
  if (xString::is_currency(rest[0])) {
    *target += rest[0];
    ++rest;
    if (currency >= 0 && currency - width > 0) target->append(static_cast<size_t>(currency - width), cc_pad);
  }
  *target += rest;
  if (gutter >= 0 && gutter_pads > 0) target->append(static_cast<size_t>(gutter_pads), cc_pad);
}

}  // namespace

int table::cc_financial_spacing_adjust(const char* source, std::string* target, int currency, int gutter) {
  if (target == nullptr) return 0;
  int l = 0, t = 0;
  cc_get_financial_stats(source, &l, &t);
  cc_adjust(source, target, currency, l, gutter, gutter - t);
  return 0;
}

int table::cc_nil_spacing_adjust(const char* source, std::string* target, int currency, int gutter) {
  if (target == nullptr) return 0;
  cc_adjust(source, target, currency, cc_get_nil_width(source), gutter, gutter);
  return 0;
}
