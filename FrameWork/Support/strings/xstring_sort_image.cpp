// Sort images for natural ordering of texts holding numbers.
#include "FrameWork/Support/strings/xstring_sort_image.h"

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_case.h"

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

// Image trimming, section-number templates and the two comparisons that
// sorted listings and document tools use beside the sort images.
namespace {

bool is_loose_letter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

bool is_word_space(unsigned char c) { return c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }

// The next word of `*text` with only its letters kept; empty words are
// passed over. False when the text runs out.
bool next_loose_word(const char** text, std::string* word) {
  while (**text != 0) {
    while (is_word_space(static_cast<unsigned char>(**text))) ++*text;
    word->clear();
    for (; **text != 0 && !is_word_space(static_cast<unsigned char>(**text)); ++*text) {
      unsigned char c = static_cast<unsigned char>(**text);
      if (is_loose_letter(c)) {
        *word += static_cast<char>(c);
      } else if (c == '-' || c == '\\' || c == '/') {
        *word += ' ';
      }
    }
    if (word->find_first_not_of(' ') != std::string::npos) return true;
  }
  return false;
}

}  // namespace

namespace xString {

int normalize_string_image(char* image, int length) {
  if (image == nullptr || length < 1) return 0;
  image[length - 1] = 0;
  int at = length - 1;
  for (; at >= 1; --at) {
    if (image[at] == ' ') image[at] = 0;
    if (image[at] != 0) break;
  }
  if (at < 1) return 0;
  for (int i = at; i >= 0; --i) {
    if (image[i] == 0) image[i] = ' ';
  }
  return at + 1;
}

int normalize_non_breaking_spaces(char* text, char* out) {
  if (text == nullptr) return 0;
  char* target = out != nullptr ? out : text;
  size_t i = 0;
  for (; text[i] != 0; ++i) target[i] = static_cast<unsigned char>(text[i]) == 0xA0 ? ' ' : text[i];
  target[i] = 0;
  return 0;
}

int create_section_number_template(const char* number, char* templ, int* values) {
  constexpr int TEMPLATE_LIMIT = 21;
  constexpr int VALUES_ROOM = 8;
  int own_values[VALUES_ROOM];
  if (values == nullptr) values = own_values;
  if (templ == nullptr || number == nullptr) return ERROR_PARAMETER;
  int length = 0;
  int count = 0;
  templ[0] = 0;
  values[0] = -1;
  for (const char* at = number; *at != 0 && length < TEMPLATE_LIMIT;) {
    if (is_digit(*at)) {
      char digits[32];
      int n = 0;
      while (is_digit(*at) && n < 31) digits[n++] = *at++;
      digits[n] = 0;
      // Room for the values and the closing -1 is the caller's eight entries.
      if (count < VALUES_ROOM - 1) values[count++] = std::atoi(digits);
      else ++count;
      std::memcpy(templ + length, "%d", 3);
      length += 2;
    } else if (*at == '.') {
      templ[length++] = '.';
      templ[length] = 0;
      ++at;
    } else {
      return ERROR_EOD;
    }
  }
  templ[length] = 0;
  values[count < VALUES_ROOM - 1 ? count : VALUES_ROOM - 1] = -1;
  return count > 0 ? count : ERROR_EOD;
}

int compare_strings(const char* a, const char* b) {
  const unsigned char* x = reinterpret_cast<const unsigned char*>(a != nullptr ? a : "");
  const unsigned char* y = reinterpret_cast<const unsigned char*>(b != nullptr ? b : "");
  for (; *x != 0 && *x == *y; ++x, ++y) {}
  return *x < *y ? -1 : (*x > *y ? 1 : 0);
}

int compare_loose(const char* a, const char* b) {
  if (a == nullptr) a = "";
  if (b == nullptr) b = "";
  std::string word_a;
  std::string word_b;
  while (next_loose_word(&b, &word_b)) {
    if (!next_loose_word(&a, &word_a)) return 1;
    size_t n = std::max(word_a.size(), word_b.size());
    for (size_t i = 0; i < n; ++i) {
      int x = i < word_a.size() ? ansi_upper(static_cast<unsigned char>(word_a[i])) : 0;
      int y = i < word_b.size() ? ansi_upper(static_cast<unsigned char>(word_b[i])) : 0;
      if (x != y) return x - y;
    }
  }
  return 0;
}

}  // namespace xString
