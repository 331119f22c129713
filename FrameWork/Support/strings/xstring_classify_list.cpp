// get_list_type (8-bit and UTF-16 alike, by one template) and
// get_numeric_type: list-item markers and the parts of a number text.
#include <climits>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_classify.h"
#include "FrameWork/Support/strings/xstring_classify_data.h"
#include "FrameWork/Support/strings/xstring_column_letters.h"
#include "FrameWork/Support/strings/xstring_decimal.h"
#include "FrameWork/Support/strings/xstring_roman.h"

namespace xString {

namespace {

constexpr int MARKER_LIMIT = 20;

template <typename Unit>
using text_of = std::basic_string<Unit>;

unsigned unit_value(char c) { return static_cast<unsigned char>(c); }
unsigned unit_value(char16_t c) { return c; }

bool is_bullet(char c) { return std::strchr(reinterpret_cast<const char*>(classify_data::bullets), c) && c; }
bool is_bullet(char16_t c) {
  for (const char16_t* b = classify_data::bullets_wide; *b; ++b)
    if (*b == c) return true;
  return false;
}

template <typename Unit>
bool equals_ascii_nc(const text_of<Unit>& text, const char* word) {
  size_t i = 0;
  for (; word[i]; ++i) {
    if (i >= text.size()) return false;
    unsigned a = unit_value(text[i]), b = static_cast<unsigned char>(word[i]);
    if (a >= 'a' && a <= 'z') a -= 32;
    if (a != b) return false;
  }
  return i == text.size();
}

// Step 2: "[_]", "(_)", "[X]" and "(X)".
template <typename Unit>
uint32_t check_box(const text_of<Unit>& text) {
  for (int i = 0; *classify_data::check_boxes[i]; ++i)
    if (equals_ascii_nc(text, classify_data::check_boxes[i])) return LT_TYPE_CHECKBOX | (i >= 2 ? 1u : 0u);
  return 0;
}

// A part as the converters read it: ASCII only (other units make it fail).
template <typename Unit>
std::string narrow(const text_of<Unit>& part) {
  std::string out;
  for (Unit c : part) out += unit_value(c) < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

bool reads_as_decimal(const std::string& part) {
  size_t i = part.size() > 1 && part[0] == '-' ? 1 : 0;
  if (i == part.size()) return false;
  long long value = 0;
  for (; i < part.size(); ++i) {
    if (part[i] < '0' || part[i] > '9') return false;
    value = value * 10 + (part[i] - '0');
    if (value > INT_MAX) return false;
  }
  return true;
}

// Step 6: parts separated by "."; one readable part makes a composite.
template <typename Unit>
bool is_composite(const text_of<Unit>& left) {
  size_t start = 0;
  for (;;) {
    size_t dot = left.find(Unit('.'), start);
    std::string part = narrow<Unit>(left.substr(start, dot == text_of<Unit>::npos ? text_of<Unit>::npos : dot - start));
    int value = 0;
    if (!part.empty() && (reads_as_decimal(part) || roman_to_int(part.c_str(), &value) >= 0 ||
                          alpha_to_int(part.c_str(), &value) >= 0))
      return true;
    if (dot == text_of<Unit>::npos) return false;
    start = dot + 1;
  }
}

// The punctuation no marker holds, as a table of the ASCII codes.
struct forbidden_marks {
  bool of[0x80] = {};
  constexpr forbidden_marks() {
    for (const char* c = "!\"$%&',;=?^`"; *c; ++c) of[static_cast<unsigned char>(*c)] = true;
  }
};
constexpr forbidden_marks FORBIDDEN_MARKS;

bool is_forbidden(unsigned c) { return c < 0x80 && FORBIDDEN_MARKS.of[c]; }

uint32_t capped_count(long long value) { return static_cast<uint32_t>(value < 0 ? 0 : value > 255 ? 255 : value); }

bool is_lower(unsigned c) { return c >= 'a' && c <= 'z'; }

template <typename Unit>
uint32_t list_type(const Unit* source, bool wide) {
  if (!source) return 0;
  // Step 1: read no further than one unit past the limit.
  text_of<Unit> text;
  for (const Unit* p = source; *p && text.size() <= static_cast<size_t>(MARKER_LIMIT); ++p) text += *p;
  if (text.empty() || text.size() > static_cast<size_t>(MARKER_LIMIT)) return 0;
  if (uint32_t box = check_box<Unit>(text)) return box;
  // Step 3: enclosures, then a trailing mark.
  uint32_t format = LT_FORMAT_NONE;
  bool enclosed = false;
  text_of<Unit> left = text;
  const unsigned first = unit_value(text.front()), last = unit_value(text.back());
  if (text.size() >= 3) {
    if (first == '(' && last == ')') format = LT_FORMAT_IN_HOLE;
    else if (first == '[' && last == ']') format = LT_FORMAT_IN_BRACKET;
    else if (first == '{' && last == '}') format = LT_FORMAT_IN_BRACE;
    else if (first == '-' && last == '-') format = LT_FORMAT_WINGS;
    if (format) {
      left = text.substr(1, text.size() - 2);
      enclosed = true;
    }
  } else if (first == '(' || first == '[' || first == '{' || first == '-') {
    return 0;
  }
  if (left.size() > 1) {
    const unsigned end = unit_value(left.back());
    uint32_t trail = end == '.' ? LT_FORMAT_PERIOD_TRAIL : end == ')' ? LT_FORMAT_PAREN_TRAIL
                     : end == ']' ? LT_FORMAT_BRACKET_TRAIL : 0;
    if (trail) {
      format = trail;
      left.pop_back();
    }
  }
  if (left.empty()) return 0;
  // Step 4: bullets.
  if (is_bullet(left.front())) {
    for (Unit c : left)
      if (c != left.front()) return 0;
    return LT_TYPE_BULLET | format | (unit_value(left.front()) & 0xFF);
  }
  // Step 5: punctuation that no marker holds.
  for (Unit c : left)
    if (is_forbidden(unit_value(c))) return 0;
  // Step 6: composites.
  size_t inner = left.find(Unit('.'));
  if (inner != text_of<Unit>::npos && inner > 0 && inner + 1 < left.size())
    return is_composite<Unit>(left) ? (LT_TYPE_COMPOSITE | format) : 0;
  // Step 7: a number, a roman numeral or letters.
  const std::string plain = narrow<Unit>(left);
  const unsigned lead = unit_value(left.front());
  int value = 0;
  if (decimal_to_int(plain.c_str(), &value) >= 0) return LT_TYPE_ARABIC | format | capped_count(value);
  if (roman_to_int(plain.c_str(), &value) >= 0) {
    if (plain == "I") return LT_TYPE_AMBIGUOUS_I | format | 1;
    return (is_lower(lead) ? LT_TYPE_LOWER_ROMAN : LT_TYPE_UPPER_ROMAN) | format | capped_count(value);
  }
  if (text.size() - (enclosed ? 1 : 0) > 2) return 0;
  int letters = 0;
  if constexpr (sizeof(Unit) == 1) {
    if (alpha_to_int(left.c_str(), &letters) < 0) return 0;
  } else {
    if (alpha_to_int(reinterpret_cast<const wchar16*>(left.c_str()), &letters) < 0) return 0;
  }
  if (!wide && !enclosed && left.size() > 1 && !is_lower(lead) && is_lower(unit_value(left[1]))) return 0;
  // The column-letter value counts from 0 at "a"; list letters from 1.
  return (is_lower(lead) ? LT_TYPE_LOWER_ALPHA : LT_TYPE_UPPER_ALPHA) | format | capped_count(letters + 1LL);
}

}  // namespace

uint32_t get_list_type(const char* text) { return list_type(text, false); }
uint32_t get_list_type(const wchar16* text) { return list_type(text, true); }

}  // namespace xString
