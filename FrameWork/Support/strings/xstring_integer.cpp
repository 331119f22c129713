// The forgiving whole-number reader: decimal with commas and size suffixes,
// or hexadecimal and octal through the hex readers, into every width.
#include "FrameWork/Support/strings/xstring_integer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_decimal.h"
#include "FrameWork/Support/strings/xstring_hex.h"
#include "FrameWork/Support/strings/xstring_unit_words_data.h"

namespace xString {

namespace {

constexpr int DIGIT_LIMIT = 61;
constexpr int SUFFIX_LIMIT = 61;

using detail::is_white;

const char* skip_white(const char* text) {
  while (is_white(*text)) ++text;
  return text;
}

// A reading: the sign seen and the magnitude (hex and octal are never
// negative).
struct reading {
  bool negative = false;
  unsigned long long magnitude = 0;
};

// The factor of a suffix word, or 0 when the word is none.
unsigned long long suffix_factor(const char* word, size_t length) {
  // (A word longer than every suffix is none: the rest of a text after its
  // digits, mostly, is not folded and compared with each.)
  static const size_t longest = [] {
    size_t most = 0;
    for (int i = 0; i < unit_words::size_suffix_count; ++i)
      most = std::max(most, std::strlen(unit_words::size_suffixes[i].name));
    return most;
  }();
  if (length > longest) return 0;
  char folded[SUFFIX_LIMIT + 1];
  for (size_t i = 0; i < length; ++i) {
    const char c = word[i];
    folded[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  folded[length] = 0;
  // (A suffix's first byte is compared before the whole: the rest of a
  // text after its digits, "12.34" or "3rd", is most often none.)
  for (int i = 0; i < unit_words::size_suffix_count; ++i)
    if (unit_words::size_suffixes[i].name[0] == folded[0] &&
        std::strcmp(unit_words::size_suffixes[i].name, folded) == 0)
      return unit_words::size_suffixes[i].factor;
  return 0;
}

// Step 3: the sign and the digits, commas between them dropped.
int collect_digits(const char** cursor, bool* negative, char* digits, int* count) {
  const char* p = *cursor;
  if (*p == '-') {
    *negative = true;
    ++p;
  } else if (*p == '+') {
    ++p;
  }
  *count = 0;
  for (;; ++p) {
    if (is_digit(*p)) {
      if (*count == DIGIT_LIMIT) return ERROR_OVERFLOW;
      digits[(*count)++] = *p;
    } else if (*p != ',' || *count == 0) {
      break;
    }
  }
  *cursor = p;
  return 0;
}

// Step 5: the digits as the strict reader takes them.
int digits_to_value(const char* digits, int count, unsigned long long* magnitude) {
  unsigned long long value = 0;
  for (int i = 0; i < count; ++i) {
    const unsigned digit = static_cast<unsigned>(digits[i] - '0');
    if (value > DIGIT_GUARD || (value == DIGIT_GUARD && digit > 5)) return ERROR_OVERFLOW;
    value = value * 10 + digit;
  }
  *magnitude = value;
  return 0;
}

// Step 6: nothing, or one size suffix and white space.
int apply_suffix(const char* p, unsigned long long* magnitude) {
  if (*p == 0) return 0;
  size_t length = 0;
  // (A word longer than the limit is refused alike however long it is.)
  while (p[length] && !is_white(p[length]) && length <= SUFFIX_LIMIT) ++length;
  if (length > SUFFIX_LIMIT) return ERROR_OVERFLOW;
  const unsigned long long factor = suffix_factor(p, length);
  if (factor == 0 || *skip_white(p + length) != 0) return ERROR_SYNTAX;
  if (*magnitude > std::numeric_limits<unsigned long long>::max() / factor) return ERROR_OVERFLOW;
  *magnitude *= factor;
  return 0;
}

// Every step from the start: white space, hexadecimal and octal, commas,
// a suffix. (Out of line, so that the common text's way below has no
// frame to make.)
[[gnu::noinline]] int read_number_steps(const char* text, reading* out) {
  const char* p = skip_white(text);
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) return hex_to_int(p, &out->magnitude);
  if (p[0] == '0') return octal_to_int(p, &out->magnitude);
  char digits[DIGIT_LIMIT];
  int count = 0;
  int result = collect_digits(&p, &out->negative, digits, &count);
  if (result < 0) return result;
  p = skip_white(p);
  if (count == 0) return *p == 0 ? ERROR_EOD : ERROR_SYNTAX;
  result = digits_to_value(digits, count, &out->magnitude);
  if (result < 0) return result;
  return apply_suffix(p, &out->magnitude);
}

// The common text, a sign and decimal digits to its end, read at once: no
// white space, commas or suffix to look for, no hexadecimal or octal (no
// 0 first), and too few digits (18) to overflow. Anything else takes the
// steps from the start.
int read_number(const char* text, reading* out) {
  if (text == nullptr) return ERROR_SYNTAX;
  const bool signed_text = *text == '-' || *text == '+';
  const char* const q = text + signed_text;
  unsigned digit = static_cast<unsigned char>(*q) - unsigned('1');
  if (digit < 9) {
    // (Read up to the first other character or the 19th digit: a longer
    // run is the steps' to read.)
    unsigned long long value = digit + 1;
    int n = 1;
    for (; n < 19 && (digit = static_cast<unsigned char>(q[n]) - unsigned('0')) < 10; ++n) value = value * 10 + digit;
    if (n < 19 && q[n] == 0) {
      out->negative = *text == '-';
      out->magnitude = value;
      return 0;
    }
  }
  return read_number_steps(text, out);
}

// The typed forms: the reading, then the output's range as the strict
// reader checks it.
template <typename Out>
int read_typed(const char* text, Out* value) {
  if (value) *value = 0;
  reading number;
  int result = read_number(text, &number);
  if (result < 0) return result;
  using limits = std::numeric_limits<Out>;
  if (number.negative) {
    if (!limits::is_signed) return ERROR_SYNTAX;
    const unsigned long long lowest = 0ull - static_cast<unsigned long long>(static_cast<long long>(limits::min()));
    if (number.magnitude == 0 || number.magnitude > lowest) return ERROR_OVERFLOW;
  } else if (number.magnitude > static_cast<unsigned long long>(limits::max())) {
    return ERROR_OVERFLOW;
  }
  if (value) *value = static_cast<Out>(number.negative ? 0ull - number.magnitude : number.magnitude);
  return 0;
}

}  // namespace

int text_to_int(const char* text, unsigned long long* value) {
  if (value) *value = 0;
  reading number;
  const int result = read_number(text, &number);
  if (value) *value = number.negative ? 0ull - number.magnitude : number.magnitude;
  return result;
}

int text_to_int(const char* text, short* value) { return read_typed(text, value); }
int text_to_int(const char* text, unsigned short* value) { return read_typed(text, value); }
int text_to_int(const char* text, int* value) { return read_typed(text, value); }
int text_to_int(const char* text, uint32_t* value) { return read_typed(text, value); }
int text_to_int(const char* text, long long* value) { return read_typed(text, value); }

}  // namespace xString
