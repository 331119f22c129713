// Numbers written as text: the floating-point writer that durations and
// measures share, formatted in the C locale's way (snprintf never sees a
// process locale here, as nothing sets one).
#include "FrameWork/Support/xstring_number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/result_codes.h"
#include "FrameWork/Support/xstring_money.h"
#include "FrameWork/Support/xstring_number.h"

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

template <typename Char, typename Out>
int read_float(const Char* text, Out* value, int scientific) {
  if (text == nullptr || *text == 0 || !is_float_text(text, scientific)) return ERROR_SYNTAX;
  std::string narrow;
  for (; *text; ++text) narrow.push_back(static_cast<char>(*text));  // ASCII only, checked above
  Out number{};
  const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), number);
  if (error == std::errc::result_out_of_range) return ERROR_OVERFLOW;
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

namespace xString {

namespace {

// Values of the words below one hundred.
const char* const small_numbers[] = {"zero",    "one",     "two",       "three",    "four",
                                     "five",    "six",     "seven",     "eight",    "nine",
                                     "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                     "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
const char* const tens[] = {"twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
const struct {
  const char* word;
  unsigned long long scale;
} scales[] = {{"thousand", 1000ull}, {"million", 1000000ull}, {"billion", 1000000000ull},
              {"trillion", 1000000000000ull}};

// The running total of a cardinal number: completed groups and the group
// being read.
struct cardinal {
  unsigned long long total = 0;
  unsigned long long group = 0;
  bool any = false;
};

// Takes one lower-cased word; false for a word that is no part of a number.
bool take_word(const std::string& word, cardinal* number) {
  if (word == "and") return number->any;
  for (int i = 0; i < 20; ++i) {
    if (word == small_numbers[i]) {
      number->group += static_cast<unsigned long long>(i);
      number->any = true;
      return true;
    }
  }
  for (int i = 0; i < 8; ++i) {
    if (word == tens[i]) {
      number->group += static_cast<unsigned long long>(20 + 10 * i);
      number->any = true;
      return true;
    }
  }
  if (word == "hundred") {
    if (!number->any || number->group >= 1000) return false;
    number->group *= 100;
    return true;
  }
  for (const auto& s : scales) {
    if (word == s.word) {
      if (!number->any || number->group == 0 || number->group >= 1000) return false;
      if (number->group > (~0ull - number->total) / s.scale) return false;
      number->total += number->group * s.scale;
      number->group = 0;
      return true;
    }
  }
  return false;
}

}  // namespace

int cardinal_string_to_int(const char* text, unsigned long long* value) {
  if (text == nullptr) return ERROR_SYNTAX;
  cardinal number;
  std::string word;
  for (const char* p = text;; ++p) {
    char c = *p;
    if (c == 0 || c == ' ' || c == '-' || c == ',' || c == '\t') {
      if (!word.empty() && !take_word(word, &number)) return ERROR_SYNTAX;
      word.clear();
      if (c == 0) break;
    } else {
      if (word.size() > 16) return ERROR_SYNTAX;
      word.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
  }
  if (!number.any) return ERROR_SYNTAX;
  if (value) *value = number.total + number.group;
  return 0;
}

}  // namespace xString
