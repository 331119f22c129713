// Sort images for natural ordering of texts holding numbers.
#include "FrameWork/Support/xstring_sort_image.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/result_codes.h"

namespace {

constexpr int DEFAULT_SIZE = 256;
constexpr int PRIVATE_SIZE = 1024;
constexpr int MAX_DIGITS = 64;  // a wider pad only fills the image with zeros

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads a run of digits as an unsigned 64-bit value, saturating as the C
// library's reader does; *text moves past the run.
uint64_t read_number(const char** text) {
  uint64_t value = 0;
  bool saturated = false;
  for (; is_digit(**text); ++*text) {
    unsigned digit = static_cast<unsigned>(**text - '0');
    if (value > (UINT64_MAX - digit) / 10) saturated = true;
    if (!saturated) value = value * 10 + digit;
  }
  return saturated ? UINT64_MAX : value;
}

int build_image(const char* text, char* image, int size, int digits) {
  int used = 0;
  while (*text != 0) {
    if (!is_digit(*text)) {
      if (used + 1 >= size) {
        image[used] = 0;
        return ERROR_OVERFLOW;
      }
      image[used++] = *text++;
      continue;
    }
    char number[MAX_DIGITS + 24];
    int length = std::snprintf(number, sizeof number, "%0*llu", digits,
                               static_cast<unsigned long long>(read_number(&text)));
    if (used + length >= size) {
      image[used] = 0;
      return ERROR_OVERFLOW;
    }
    if (used > 0) number[0] = static_cast<char>(0xFF);
    std::memcpy(image + used, number, size_t(length));
    used += length;
  }
  image[used] = 0;
  return 0;
}

}  // namespace

namespace xString {

int create_sort_image(char* text, char* image, int size, int digits) {
  if (text == nullptr || size < 0) return ERROR_PARAMETER;
  if (size == 0) size = DEFAULT_SIZE;
  if (digits < 0) digits = 0;
  if (digits > MAX_DIGITS) digits = MAX_DIGITS;
  if (image != nullptr) return build_image(text, image, size, digits);
  if (size > PRIVATE_SIZE) return ERROR_PARAMETER;
  char buffer[PRIVATE_SIZE];
  int result = build_image(text, buffer, size, digits);
  std::memcpy(text, buffer, std::strlen(buffer) + 1);
  return result;
}

}  // namespace xString
