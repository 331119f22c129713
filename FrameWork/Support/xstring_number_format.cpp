// Thousands commas for number texts and integers.
#include "FrameWork/Support/xstring_number_format.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/result_codes.h"

namespace xString {

int number_with_comma(char* number, char* out) {
  if (!number) return ERROR_PARAMETER;
  char* target = out ? out : number;
  const size_t length = std::strlen(number);
  bool plain = length > 0 && std::strspn(number, "0123456789.") == length;
  if (!plain) {
    if (out) std::memcpy(out, number, length + 1);
    return ERROR_EOD;
  }
  const size_t whole = std::strcspn(number, ".");
  std::string text;
  text.reserve(length + whole / 3);
  for (size_t i = 0; i < whole; ++i) {
    if (i > 0 && (whole - i) % 3 == 0) text.push_back(',');
    text.push_back(number[i]);
  }
  text.append(number + whole);
  std::memcpy(target, text.c_str(), text.size() + 1);
  return 0;
}

int number_with_comma(int64_t value, char* out) {
  if (!out) return ERROR_PARAMETER;
  std::snprintf(out, 24, "%" PRId64, value);
  return value < 0 ? ERROR_EOD : number_with_comma(out, nullptr);
}

}  // namespace xString
