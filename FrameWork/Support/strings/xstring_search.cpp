// Literal search in NUL-terminated strings. Without case only ASCII letters
// fold, in both widths: a UTF-16 unit above 0x7F compares as it stands, so
// no two different letters can meet through one of their bytes.
#include "FrameWork/Support/strings/xstring_search.h"

#include <cstring>
#include <string_view>
#include <type_traits>

#include "FrameWork/Support/core/result_codes.h"

namespace xString {

namespace search_detail {

template <typename C>
unsigned fold(C c) {
  unsigned u = static_cast<std::make_unsigned_t<C>>(c);
  return u >= 'A' && u <= 'Z' ? u + 32 : u;
}

template <typename C>
bool equal_units(const C* a, const C* b, int n, bool with_case) {
  if (with_case) return std::basic_string_view<C>(a, n) == std::basic_string_view<C>(b, n);
  for (int i = 0; i < n; ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

bool equal_at(const char* a, const char* b, int n, bool with_case) { return equal_units(a, b, n, with_case); }
bool equal_at(const char16_t* a, const char16_t* b, int n, bool with_case) { return equal_units(a, b, n, with_case); }

// Where `unit` next occurs in [at, end), or end.
template <typename C>
const C* next_unit(const C* at, const C* end, C unit) {
  const C* found = at < end ? std::char_traits<C>::find(at, static_cast<size_t>(end - at), unit) : nullptr;
  return found ? found : end;
}

// With case find_units skips to each first character with the library's
// character search. Without, the same search runs for both cases of the
// first character (each one's next place kept until passed), and the rest
// is compared folded.
template <typename C>
long next_units(const C* text, long length, const C* pattern, long n, long from, bool with_case) {
  if (with_case) {
    size_t at = find_units(std::basic_string_view<C>(text, static_cast<size_t>(length)),
                           std::basic_string_view<C>(pattern, static_cast<size_t>(n)), static_cast<size_t>(from));
    return at == std::basic_string_view<C>::npos ? -1 : static_cast<long>(at);
  }
  if (from + n > length) return -1;
  const C lower = static_cast<C>(fold(pattern[0]));
  const C upper = lower >= 'a' && lower <= 'z' ? static_cast<C>(lower - 32) : lower;
  const C* const end = text + (length - n + 1);  // past the last place a match can start
  const C* next_lower = next_unit(text + from, end, lower);
  const C* next_upper = upper == lower ? end : next_unit(text + from, end, upper);
  while (true) {
    const C* at = next_lower < next_upper ? next_lower : next_upper;
    if (at == end) return -1;
    if (equal_units(at + 1, pattern + 1, static_cast<int>(n - 1), false)) return static_cast<long>(at - text);
    if (at == next_lower) next_lower = next_unit(at + 1, end, lower);
    if (at == next_upper) next_upper = next_unit(at + 1, end, upper);
  }
}

long next_match(const char* text, long length, const char* pattern, long n, long from, bool with_case) {
  return next_units(text, length, pattern, n, from, with_case);
}
long next_match(const char16_t* text, long length, const char16_t* pattern, long n, long from, bool with_case) {
  return next_units(text, length, pattern, n, from, with_case);
}

}  // namespace search_detail

namespace {

// Whether a pattern holds an ASCII letter, the only characters folding
// changes: one without any finds the same places with case or without.
bool folds(const char* pattern) {
  for (; *pattern != 0; ++pattern) {
    const unsigned c = static_cast<unsigned char>(*pattern) | 0x20u;
    if (c >= 'a' && c <= 'z') return true;
  }
  return false;
}

// The longest pattern found by a scan for its first character: each place
// the scan stops at costs a compare of at most this many bytes.
constexpr size_t SHORT_PATTERN = 32;

// (Out of line: the one-character search below needs none of its frame.)
template <typename C>
[[gnu::noinline]] int find_forward(const C* text, const C* pattern, int start, int with_case) {
  if (text == nullptr || pattern == nullptr) return ERROR_PARAMETER;
  if constexpr (std::is_same_v<C, char>) {
    // An 8-bit pattern that compares as it stands, searched from start up to
    // the text's terminator without measuring the text first: the same
    // places, the same range error (start past the end) and the same end.
    if (start >= 0 && *pattern != 0 && (with_case != 0 || !folds(pattern))) {
      if (start > 0 && strnlen(text, static_cast<size_t>(start)) < static_cast<size_t>(start)) return ERROR_RANGE;
      // A short pattern, the common one, by the library's search for its
      // first character and a compare of the rest at each place found,
      // which a NUL in the text ends (the library's substring search sets
      // up its tables at each call, which costs more than a short text's
      // scan); a longer one by the substring search. (A pattern of one
      // character, a separator mostly, is found by that search alone.)
      if (pattern[1] == 0) {
        const char* const at = std::strchr(text + start, pattern[0]);
        return at != nullptr ? static_cast<int>(at - text) : ERROR_EOD;
      }
      size_t n = 2;
      while (n <= SHORT_PATTERN && pattern[n] != 0) ++n;
      if (n <= SHORT_PATTERN) {
        for (const char* at = text + start;; ++at) {
          if ((at = std::strchr(at, pattern[0])) == nullptr) return ERROR_EOD;
          size_t i = 1;
          while (i < n && at[i] == pattern[i]) ++i;
          if (i == n) return static_cast<int>(at - text);
        }
      }
      const char* const found = std::strstr(text + start, pattern);
      return found != nullptr ? static_cast<int>(found - text) : ERROR_EOD;
    }
  }
  const int length = static_cast<int>(std::basic_string_view<C>(text).size());
  const int n = static_cast<int>(std::basic_string_view<C>(pattern).size());
  if (start < 0 || start > length) return ERROR_RANGE;
  if (n == 0) return start < length ? start : ERROR_EOD;
  long at = search_detail::next_match(text, length, pattern, n, start, with_case != 0);
  return at < 0 ? ERROR_EOD : static_cast<int>(at);
}

template <typename C>
int find_backward(const C* text, const C* pattern, int start, int with_case) {
  if (text == nullptr || pattern == nullptr) return ERROR_PARAMETER;
  const int length = static_cast<int>(std::basic_string_view<C>(text).size());
  const int n = static_cast<int>(std::basic_string_view<C>(pattern).size());
  if (start < 0 || start > length) return ERROR_RANGE;
  for (int i = start; i >= 0; --i)
    if (i + n <= length && search_detail::equal_at(text + i, pattern, n, with_case != 0)) return i;
  return ERROR_EOD;
}

}  // namespace

int find_in_string(const char* text, const char* pattern, int start, int with_case) {
  // A pattern of one character that compares as it stands (a separator
  // mostly), found by the library's character search alone, before the
  // general search sets up anything.
  if (text != nullptr && pattern != nullptr && start >= 0 && pattern[0] != 0 && pattern[1] == 0) [[likely]] {
    const unsigned folded = static_cast<unsigned char>(pattern[0]) | 0x20u;
    if (with_case != 0 || folded < 'a' || folded > 'z') {
      if (start > 0 && strnlen(text, static_cast<size_t>(start)) < static_cast<size_t>(start)) return ERROR_RANGE;
      const char* const at = std::strchr(text + start, pattern[0]);
      return at != nullptr ? static_cast<int>(at - text) : ERROR_EOD;
    }
  }
  return find_forward(text, pattern, start, with_case);
}
int find_in_string(const char16_t* text, const char16_t* pattern, int start, int with_case) {
  return find_forward(text, pattern, start, with_case);
}
int find_in_string_look_back(const char* text, const char* pattern, int start, int with_case) {
  return find_backward(text, pattern, start, with_case);
}
int find_in_string_look_back(const char16_t* text, const char16_t* pattern, int start, int with_case) {
  return find_backward(text, pattern, start, with_case);
}

}  // namespace xString
