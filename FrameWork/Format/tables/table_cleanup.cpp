// Column clean-up's text rules: spaces removed from cell text, and the
// widths and non-breaking-space padding that line up a column's currency
// signs and trailing gutters.
#include <cstring>
#include <string>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_cleanup.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Support/strings/xstring_char_class.h"

namespace {

// Widths here are counted in padding units: a digit is 2, a comma, period or parenthesis 1, a
// percent sign 3, and one cc_pad fills one unit. The byte is the non-breaking space of the
// single-byte code page, so UTF-8 text has to be converted before these rules see it.
constexpr char cc_pad = '\xA0';

bool cc_digit(char c) { return c >= '0' && c <= '9'; }

// Where the leading scan of a financial text ends, and its width.
size_t cc_leading_scan(const char* text, int* width) {
  // Counting starts at the first digit; a currency sign, space or "(" before it is passed over at
  // no width. "$1,234)" adds 2 + 1 + 6 and stops at the ")", giving width 9 and index 6.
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
  // cleanup_column takes a count above 0 as the sign that the cell's content changed.
  return static_cast<int>(before - text->size());
}

int table::cc_get_financial_stats(const char* text, int* leading, int* trailing) {
  int l = 0, t = 0;
  if (text != nullptr) {
    // Starts where the leading scan stopped, so no character is measured twice. Digits met here
    // come after the number: "1,234(2)" gives 9 leading and 1 + 2 + 1 = 4 trailing.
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
      // The loop's own step passes the third byte.
      p += 2;
    }
  }
  return d;
}

namespace {

void cc_adjust(const char* source, std::string* target, int currency, int width, int gutter, int gutter_pads) {
  // The target is emptied before the source is read, so the source must not point into the
  // target's buffer.
  target->clear();
  const char* rest = source != nullptr ? source : "";
  if (xString::is_currency(rest[0])) {
    *target += rest[0];
    ++rest;
    // The padding goes between sign and number. With a target of 9, "$5" measures 2 and gets 7
    // pads, which puts its sign under that of "$1,234".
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
  // The whole gutter target is added, since a nil text's trailing width is not measured.
  cc_adjust(source, target, currency, cc_get_nil_width(source), gutter, gutter);
  return 0;
}

// ---- Options ----

table_cc_options_s& cleanup_column_options() {
  // Built on the first call and shared by reference: the choices accepted in one clean-up are
  // where the next one starts.
  static table_cc_options_s options{
      2, {static_cast<uint32_t>(CC_KEEP), static_cast<uint32_t>(CC_KEEP), static_cast<uint32_t>(CC_KEEP),
          static_cast<uint32_t>(CC_KEEP)},
      CC_KEEP, CC_KEEP, 0, 0};
  return options;
}

int cc_read_padding(const char* text, uint32_t* value) {
  if (text == nullptr || value == nullptr) return table_messages::CC_INVALID_VALUE;
  if (text[0] == '(') {
    if (std::strcmp(text, "(keep as is)") == 0) {
      *value = static_cast<uint32_t>(CC_KEEP);
      return 0;
    }
    if (std::strcmp(text, "(default)") == 0) {
      *value = static_cast<uint32_t>(CC_DEFAULT);
      return 0;
    }
    return table_messages::CC_INVALID_VALUE;
  }
  uint32_t measure = 0;
  if (text[0] == 0 || xString::string_to_pvalue(text, &measure) < 0) return table_messages::CC_INVALID_VALUE;
  *value = measure;
  return 0;
}

int cc_read_spacing(const char* text, int32_t* value) {
  if (text == nullptr || value == nullptr) return table_messages::CC_INVALID_VALUE;
  if (std::strcmp(text, "(keep as is)") == 0) {
    *value = CC_KEEP;
    return 0;
  }
  if (std::strcmp(text, "(none)") == 0) {
    *value = CC_DEFAULT;
    return 0;
  }
  const char* p = text;
  while (*p == ' ') ++p;
  const bool negative = *p == '-' || *p == '+' ? *p++ == '-' : false;
  if (!cc_digit(*p)) return table_messages::CC_INVALID_VALUE;
  long number = 0;
  // Digits past the fourth are dropped, so a long number cannot overflow: "99999" stops at 9999
  // and is still out of range.
  for (; cc_digit(*p); ++p)
    if (number < 1000) number = number * 10 + (*p - '0');
  while (*p == ' ') ++p;
  if (*p != 0) return table_messages::CC_INVALID_VALUE;
  if (negative) number = -number;
  // Checked after the syntax, so "50" and "-3" give CC_RANGE but "50x" gives CC_INVALID_VALUE.
  if (number < 0 || number > 20) return table_messages::CC_RANGE;
  *value = static_cast<int32_t>(number);
  return 0;
}

void cc_column_targets(int max_leading, int max_trailing, const table_cc_options_s& options, int* currency,
                       int* gutter) {
  auto target = [](int width, int32_t spacing) {
    if (spacing > 0) return width + spacing;
    if (spacing == CC_DEFAULT) return -1;
    // CC_KEEP and 0 both line up to the widest cell: a width of 9 stays 9, where a spacing of 2
    // makes it 11.
    return width;
  };
  if (currency != nullptr) *currency = target(max_leading, options.currency_spacing);
  if (gutter != nullptr) *gutter = target(max_trailing, options.gutter_spacing);
}
