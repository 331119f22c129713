// Padding, reversing, trailing dots and path shortening.
#include "FrameWork/Support/strings/xstring_shorten.h"

#include <algorithm>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"

namespace xString {
namespace {

template <typename Char>
size_t length_of(const Char* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

template <typename Char>
int pad_text(Char* text, const char* fill, int end_length) {
  if (!text || !fill || !*fill) return ERROR_SOFT;
  size_t n = length_of(text);
  if (end_length < 0 || n >= static_cast<size_t>(end_length)) return 0;
  for (const char* f = fill; n < static_cast<size_t>(end_length); ++n) {
    text[n] = static_cast<Char>(static_cast<unsigned char>(*f));
    if (!*++f) f = fill;
  }
  text[n] = 0;
  return 0;
}

// Reversing in place keeps the limit of the work area its callers know.
constexpr size_t reverse_limit = 1024;

template <typename Char>
int reverse_text(const Char* text, Char* output) {
  if (!text) {
    if (output) *output = 0;
    return 0;
  }
  size_t n = length_of(text);
  if (!output || output == text) {
    if (n >= reverse_limit) return ERROR_OVERFLOW;
    Char* in_place = const_cast<Char*>(text);
    std::reverse(in_place, in_place + n);
    return 0;
  }
  for (size_t i = 0; i < n; ++i) output[i] = text[n - 1 - i];
  output[n] = 0;
  return 0;
}

bool is_full_space(char c) { return c == ' ' || (c >= 8 && c <= 13 && c != 11); }

}  // namespace

int get_double_zero_string_length(const char* list) {
  if (!list) return 0;
  size_t at = 0;
  while (list[at]) at += std::strlen(list + at) + 1;
  return at > 0 ? static_cast<int>(at - 1) : 0;
}

int pad(char* text, const char* fill, int end_length) { return pad_text(text, fill, end_length); }
int pad(char16_t* text, const char* fill, int end_length) { return pad_text(text, fill, end_length); }

int pad_with_tab_fill(char* text, int end_column, int tab_width) {
  if (!text || tab_width < 1) return ERROR_PARAMETER;
  int length = static_cast<int>(std::strlen(text));
  while (length > 0 && is_full_space(text[length - 1])) --length;
  text[length] = 0;
  if (length < end_column) {
    std::memset(text + length, 8, static_cast<size_t>(end_column - length));
    text[end_column] = 0;
  }
  int at = end_column - 1;
  if (end_column % tab_width != 0) {
    // Spaces fill from the end column back to the tab stop before it.
    for (; at >= length; --at) {
      text[at] = ' ';
      if (at % tab_width == 0) {
        --at;
        break;
      }
    }
  }
  for (; at > length; --at)
    if (at % tab_width == 0) text[at] = '\t';
  if (at >= 0 && text[at] == 8) text[at] = '\t';
  return 0;
}

int reverse(const char* text, char* output) { return reverse_text(text, output); }
int reverse(const char16_t* text, char16_t* output) { return reverse_text(text, output); }

int trail_before(char* text, int size) {
  if (!text || size < 5) return ERROR_SOFT;
  size_t n = std::strlen(text);
  if (n < static_cast<size_t>(size)) return ERROR_SOFT;
  size_t keep = static_cast<size_t>(size) - 4;
  std::memmove(text + 3, text + n - keep, keep);
  std::memcpy(text, "...", 3);
  text[keep + 3] = 0;
  return 0;
}

int trail_before(const char* text, char* output, int size) {
  if (!output) return ERROR_SOFT;
  if (!text) text = "";
  size_t n = std::strlen(text);
  if (size < 5 || n < static_cast<size_t>(size)) {
    // The unchanged copy still stays inside the output's size bytes.
    if (size < 1) return ERROR_SOFT;
    size_t copy = std::min(n, static_cast<size_t>(size) - 1);
    std::memmove(output, text, copy);
    output[copy] = 0;
    return ERROR_SOFT;
  }
  size_t keep = static_cast<size_t>(size) - 4;
  std::memmove(output + 3, text + n - keep, keep);
  std::memcpy(output, "...", 3);
  output[keep + 3] = 0;
  return 0;
}

int trail_off(char* text, int size) {
  if (!text || size < 5 || !*text) return ERROR_SOFT;
  if (std::strlen(text) < static_cast<size_t>(size)) return ERROR_SOFT;
  std::memcpy(text + size - 4, "...", 4);
  return 0;
}

namespace {

char narrowed(char c) { return c; }
char narrowed(char16_t c) { return c < 256 ? static_cast<char>(c) : '?'; }

// The copying trail_off of both widths: at most size - 1 characters, then
// the cut when the text reaches size - 3 characters.
template <typename C>
int trail_off_copy(const C* text, char* output, int size) {
  if (!output || size < 1) return ERROR_SOFT;
  size_t n = 0;
  for (; text && text[n] && n + 1 < static_cast<size_t>(size); ++n) output[n] = narrowed(text[n]);
  output[n] = 0;
  if (size < 8 || n < static_cast<size_t>(size) - 3) return ERROR_SOFT;
  std::memcpy(output + size - 7, "...", 4);
  return 0;
}

}  // namespace

int trail_off(const char* text, char* output, int size) { return trail_off_copy(text, output, size); }
int trail_off(const char16_t* text, char* output, int size) { return trail_off_copy(text, output, size); }

int trail_off_always(char* text, int size) {
  if (!text || size < 5) return ERROR_SOFT;
  size_t n = std::min(std::strlen(text), static_cast<size_t>(size) - 1);
  if (n < 3) return ERROR_SOFT;
  std::memcpy(text + n - 3, "...", 4);
  return 0;
}

namespace {

// Front separators (at most five) and the last one.
struct separators {
  int front[5];
  int count = 0;
  int last = -1;
};

separators find_separators(const char* text, char separator) {
  separators s;
  for (int i = 0; text[i]; ++i) {
    if (text[i] != separator) continue;
    if (s.count < 5) s.front[s.count++] = i;
    s.last = i;
  }
  return s;
}

// The front separator to cut after, or -1. A cut whose dots would be longer
// than the part they stand for is passed over: the text must not grow.
int pick_front(const separators& s, int n, int max_length) {
  if (s.count < 2 || n + s.front[0] - s.last > max_length) return -1;
  int candidates = s.count == 5 ? 5 : s.count - 1;
  for (int i = candidates - 1; i >= 0; --i) {
    int f = s.front[i];
    if (n + f - s.last < max_length && s.last - f > 3) return f;
  }
  return -1;
}

}  // namespace

int shorten(char* text, char separator, int max_length) {
  if (!text || max_length < 5) return ERROR_SOFT;
  int n = static_cast<int>(std::strlen(text));
  if (n < max_length) return ERROR_SOFT;
  separators s = find_separators(text, separator);
  int f = pick_front(s, n, max_length);
  if (f >= 0) {
    std::memcpy(text + f + 1, "...", 3);
    std::memmove(text + f + 4, text + s.last, static_cast<size_t>(n - s.last) + 1);
    return 0;
  }
  // The middle cut: a third of the maximum, but never fewer characters than
  // the dots that replace them.
  int p = max_length / 3;
  int cut = std::max(p, 3);
  std::memcpy(text + p, "...", 3);
  std::memmove(text + p + 3, text + p + cut, static_cast<size_t>(n - p - cut) + 1);
  return 0;
}

}  // namespace xString
