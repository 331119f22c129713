// Numbers written as text: the floating-point writer that durations and
// measures share, formatted in the C locale's way (snprintf never sees a
// process locale here, as nothing sets one).
#include "FrameWork/Support/xstring_number_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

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
