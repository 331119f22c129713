// Money strings: currency signs and group commas dropped from amounts, and
// trailing zeros dropped from decimals, for reports and the float writer.
#include "FrameWork/Support/strings/xstring_money.h"

#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"

namespace xString {

int money_to_number(char* text, char* out) {
  if (text == nullptr) return ERROR_PARAMETER;
  if (out == nullptr) out = text;
  std::string number;
  for (const char* p = text; *p; ++p) {
    if (*p == '$' || *p == ',') continue;
    if ((*p < '0' || *p > '9') && *p != '.') return ERROR_SYNTAX;
    number.push_back(*p);
  }
  std::memcpy(out, number.c_str(), number.size() + 1);
  return 0;
}

int money_remove_trailing_zeros(char* text, char* out) {
  if (text == nullptr) return ERROR_PARAMETER;
  if (out == nullptr) out = text;
  size_t length = std::strlen(text);
  if (std::strchr(text, '.') != nullptr) {
    while (length > 0 && text[length - 1] == '0') --length;
    if (length > 0 && text[length - 1] == '.') --length;
  }
  std::memmove(out, text, length);
  out[length] = 0;
  return 0;
}

}  // namespace xString
