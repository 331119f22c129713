// Numbers written as text: the floating-point writer that durations and
// measures share, formatted in the C locale's way (snprintf never sees a
// process locale here, as nothing sets one).
#include "FrameWork/Support/strings/xstring_number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_money.h"
#include "FrameWork/Support/strings/xstring_number.h"

namespace xString {

namespace {

constexpr int FLOAT_TEXT_LIMIT = 63;
constexpr int MOST_DECIMALS = 10;

// Cuts or pads the fraction of a plain number text to `decimals` digits.
void shape_decimals(std::string& text, int decimals) {
  if (decimals < 0 || decimals > MOST_DECIMALS) decimals = MOST_DECIMALS;
  size_t point = text.find('.');
  if (point == std::string::npos) {
    point = text.size();
    text.push_back('.');
  }
  text.resize(point + 1 + static_cast<size_t>(decimals), '0');
}

// The optional '-' and the digits of a plain or scientific number.
template <typename Char>
bool is_float_text(const Char* text, int scientific) {
  if (*text == '-') ++text;
  return scientific ? is_scientific_notation(text, 0) == 1 : is_real(text, 1) == 1;
}

// For a text out of the output's range: true when the value is too small
// rather than too large (the power of ten of its first significant digit
// is negative).
bool is_underflow(const std::string& text) {
  size_t i = text[0] == '-' ? 1 : 0;
  long long power = 0;
  bool significant = false;
  for (bool fraction = false; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      fraction = true;
    } else if (significant || text[i] != '0') {
      if (!significant && fraction) break;
      significant = true;
      if (!fraction) ++power;
    } else if (fraction) {
      --power;
    }
  }
  if (!significant) power -= 1;
  const size_t e = text.find_first_of("eE");
  if (e != std::string::npos) {
    long long exponent = 0;
    const char* p = text.c_str() + e + 1;
    const bool minus = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    for (; *p && exponent < 100000; ++p) exponent = exponent * 10 + (*p - '0');
    power += minus ? -exponent : exponent;
  }
  return power <= 0;
}

template <typename Char, typename Out>
int read_float(const Char* text, Out* value, int scientific) {
  if (text == nullptr || *text == 0 || !is_float_text(text, scientific)) return ERROR_SYNTAX;
  std::string narrow;
  for (; *text; ++text) narrow.push_back(static_cast<char>(*text));  // ASCII only, checked above
  Out number{};
  const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), number);
  if (error == std::errc::result_out_of_range) {
    // Too small a value reads as zero, as the C library's input gives it.
    if (!is_underflow(narrow)) return ERROR_OVERFLOW;
    number = narrow[0] == '-' ? -Out(0) : Out(0);
    if (value) *value = number;
    return 0;
  }
  if (error != std::errc() || end != narrow.data() + narrow.size()) return ERROR_SYNTAX;
  if (value) *value = number;
  return 0;
}

}  // namespace

int float_to_string(double value, char* output, int decimals, const char* format) {
  if (output == nullptr) return ERROR_PARAMETER;
  output[0] = 0;
  char scratch[FLOAT_TEXT_LIMIT + 1];
  const int printed = std::snprintf(scratch, sizeof scratch, format ? format : "%1.6f", value);
  if (printed < 0) return ERROR_SYNTAX;
  if (printed > FLOAT_TEXT_LIMIT) return ERROR_OVERFLOW;
  std::string text = scratch;
  if (text.find("nan") != std::string::npos || text.find("inf") != std::string::npos) return ERROR_CONTEXT;
  // An exponent's digits are no fraction: "1.5e+00" keeps its zeros.
  if (text.find_first_of("eE") == std::string::npos) {
    money_remove_trailing_zeros(text.data(), nullptr);
    text.resize(std::strlen(text.c_str()));
    if (decimals != 0) shape_decimals(text, decimals);
  }
  // Padding may lengthen a long whole number past the 64-byte output.
  if (text.size() > FLOAT_TEXT_LIMIT) return ERROR_OVERFLOW;
  std::memcpy(output, text.c_str(), text.size() + 1);
  return 0;
}

int decimal_to_float(const char* text, double* value, int scientific) { return read_float(text, value, scientific); }
int decimal_to_float(const char* text, float* value, int scientific) { return read_float(text, value, scientific); }
int decimal_to_float(const char16_t* text, double* value, int scientific) {
  return read_float(text, value, scientific);
}
int decimal_to_float(const char16_t* text, float* value, int scientific) {
  return read_float(text, value, scientific);
}

}  // namespace xString
