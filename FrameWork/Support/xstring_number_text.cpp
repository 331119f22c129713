// Numbers written as text: the floating-point writer that durations and
// measures share, formatted in the C locale's way (snprintf never sees a
// process locale here, as nothing sets one).
#include "FrameWork/Support/xstring_number_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/result_codes.h"

namespace xString {

int float_to_string(double value, char* output, int decimals, const char* format) {
  if (output == nullptr) return ERROR_PARAMETER;
  output[0] = 0;
  if (std::isnan(value)) return ERROR_CONTEXT;
  char text[400];
  snprintf(text, sizeof text, format ? format : "%1.6f", value);
  size_t length = strlen(text);
  if (decimals != 0 && strchr(text, '.') != nullptr && strpbrk(text, "eE") == nullptr) {
    while (length > 0 && text[length - 1] == '0') text[--length] = 0;
    if (length > 0 && text[length - 1] == '.') text[--length] = 0;
  }
  memcpy(output, text, length + 1);
  return 0;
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
