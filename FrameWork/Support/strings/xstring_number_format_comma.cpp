// Thousands commas for 8-bit and UTF-16 number texts and integers: one
// template serves both widths.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_number_format.h"

namespace xString {

namespace {

template <typename Char>
bool is_plain_number(const std::basic_string<Char>& text) {
  if (text.empty()) return false;
  for (Char c : text)
    if ((c < '0' || c > '9') && c != '.') return false;
  return true;
}

// Read from the end: the digits after the last '.' stay as they are, and a
// ',' goes before every further group of three digits (a stray '.' before
// the last one starts a new run of groups).
template <typename Char>
std::basic_string<Char> with_commas(const std::basic_string<Char>& text) {
  size_t whole = text.rfind(Char('.'));
  if (whole == std::basic_string<Char>::npos) whole = text.size();
  std::basic_string<Char> reversed;
  int digits = 0;
  for (size_t i = whole; i-- > 0;) {
    if (text[i] == '.') {
      reversed.push_back(text[i]);
      digits = 0;
      continue;
    }
    if (digits > 0 && digits % 3 == 0) reversed.push_back(Char(','));
    reversed.push_back(text[i]);
    ++digits;
  }
  return std::basic_string<Char>(reversed.rbegin(), reversed.rend()) + text.substr(whole);
}

template <typename Char>
int comma_text(Char* number, Char* out) {
  if (number == nullptr) return ERROR_PARAMETER;
  const std::basic_string<Char> text(number);
  Char* target = out ? out : number;
  if (!is_plain_number(text)) {
    if (out) text.copy(out, text.size()), out[text.size()] = 0;
    return ERROR_EOD;
  }
  const std::basic_string<Char> result = with_commas(text);
  result.copy(target, result.size());
  target[result.size()] = 0;
  return 0;
}

}  // namespace

int number_with_comma(char* number, char* out) { return comma_text(number, out); }
int number_with_comma(wchar16* number, wchar16* out) { return comma_text(number, out); }

int number_with_comma(int64_t value, char* out) {
  if (!out) return ERROR_PARAMETER;
  std::snprintf(out, 24, "%" PRId64, value);
  return value < 0 ? ERROR_EOD : number_with_comma(out, nullptr);
}

}  // namespace xString
