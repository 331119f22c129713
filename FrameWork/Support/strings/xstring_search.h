// Finding literal text in a string, forwards and backwards, with or without
// regard to (ASCII) case, in 8-bit and UTF-16 forms.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace xString {

// Position (in characters) of the first occurrence of the pattern at or
// after start; ERROR_EOD when there is none, ERROR_RANGE for a start below
// 0 or beyond the end, ERROR_PARAMETER for a null argument. with_case 0
// folds ASCII letters. An empty pattern matches at start unless start is
// the end of the text.
int find_in_string(const char* text, const char* pattern, int start, int with_case);
int find_in_string(const char16_t* text, const char16_t* pattern, int start, int with_case);

// The highest position at or before start where the pattern occurs.
int find_in_string_look_back(const char* text, const char* pattern, int start, int with_case);
int find_in_string_look_back(const char16_t* text, const char16_t* pattern, int start, int with_case);

namespace search_detail {
// Whether the n characters at a and b are equal, folding ASCII letters when
// with_case is false.
bool equal_at(const char* a, const char* b, int n, bool with_case);
bool equal_at(const char16_t* a, const char16_t* b, int n, bool with_case);
// Where the first occurrence of the pattern at or after `from` begins in the
// text of `length` characters; -1 when there is none. The pattern is not
// empty.
long next_match(const char* text, long length, const char* pattern, long n, long from, bool with_case);
long next_match(const char16_t* text, long length, const char16_t* pattern, long n, long from, bool with_case);
}  // namespace search_detail

// Where the units of a non-empty pattern next occur in the text at or after
// `from` (npos when nowhere), with case. Each candidate first unit is found
// with the library's character search (memchr for 8-bit text) and only
// there the rest is compared: string_view::find compares at every position.
template <typename C>
size_t find_units(std::basic_string_view<C> text, std::basic_string_view<C> pattern, size_t from) {
  using traits = std::char_traits<C>;
  const size_t n = pattern.size();
  if (n == 0 || n > text.size()) return std::basic_string_view<C>::npos;
  const C* const last = text.data() + (text.size() - n);  // the last place a match can start
  const C* at = text.data() + from;
  while (at <= last) {
    at = traits::find(at, static_cast<size_t>(last - at) + 1, pattern[0]);
    if (at == nullptr) break;
    if (traits::compare(at + 1, pattern.data() + 1, n - 1) == 0) return static_cast<size_t>(at - text.data());
    ++at;
  }
  return std::basic_string_view<C>::npos;
}

}  // namespace xString
